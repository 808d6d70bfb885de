#pragma once

#include <QLabel>
#include <QProgressBar>

namespace gui {

// A progress meter 0..100 with fractional positions. Long operations hand it (and its label)
// to the routines that do the work; moving it is the only moment pending window messages are
// processed, and user input is left queued so nothing else can be started meanwhile.
class Meter final : public QProgressBar
{
    Q_OBJECT
public:
    explicit Meter(QWidget *parent = nullptr);

    // Sets the position (clamped to 0..100); repaints and processes pending non-input events
    // only when the shown position changes.
    void set(double position);
    double position() const { return m_position; }
    // How many times moving it processed events (for tests and for the benchmarks).
    int dispatchCount() const { return m_dispatches; }

private:
    double m_position = 0;
    int m_dispatches = 0;
};

// The label that travels with a meter: a text change is shown at once.
class MeterLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit MeterLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    void say(const QString &text);
};

} // namespace gui
