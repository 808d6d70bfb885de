#pragma once

#include <QLabel>
#include <QProgressBar>

#include <functional>

namespace gui {

// A progress meter 0..100 with fractional positions. Long operations hand it (and its label)
// to the routines that do the work; moving it is the only moment pending window messages are
// processed, and user input is left queued so nothing else can be started meanwhile.
class Meter final : public QProgressBar
{
    Q_OBJECT
public:
    // The least time between two repaints while the meter moves: a meter that follows the
    // records of a table read out of record order moves on almost every record.
    static constexpr qint64 kRepaintInterval = 150; // milliseconds

    explicit Meter(QWidget *parent = nullptr);

    // Sets the position (clamped to 0..100). When the position in tenths changes, moved() is
    // emitted; the bar is repainted and pending non-input events are processed at most once per
    // kRepaintInterval, except that reaching 100 and the first move after it are repainted at
    // once. A move left undrawn is drawn when events next run.
    void set(double position);
    double position() const { return m_position; }
    // The position in tenths as last set; value() is the one the bar shows.
    int tenths() const { return m_tenths; }
    // How many times moving it repainted and processed events (for tests and benchmarks).
    int dispatchCount() const { return m_dispatches; }
    // The clock the repaints are paced by, in milliseconds: the coarse monotonic clock unless a
    // test sets its own.
    void setClock(std::function<qint64()> milliseconds) { m_clock = std::move(milliseconds); }

signals:
    void moved(int tenths);

private:
    qint64 now() const;
    void draw();

    double m_position = 0;
    int m_tenths = 0;
    int m_dispatches = 0;
    std::function<qint64()> m_clock;
    bool m_drawnOnce = false;
    qint64 m_drawnAt = 0;
    bool m_drawPending = false;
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
