#include "platform/gui/meter.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace gui {

Meter::Meter(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 1000);
    setValue(0);
    setTextVisible(false);
}

void Meter::set(double position)
{
    constexpr int kEnd = 1000;
    m_position = std::clamp(position, 0.0, 100.0);
    const int tenths = int(std::lround(m_position * 10));
    if (tenths == m_tenths)
        return;
    m_tenths = tenths;
    emit moved(tenths);
    // The end of a piece of work, and the first move after it (the next piece starting), are
    // shown at once; other moves wait for the interval, or for the events to run.
    const qint64 time = now();
    const bool atOnce = tenths == kEnd || value() == kEnd;
    if (!atOnce && m_drawnOnce && time - m_drawnAt < kRepaintInterval) {
        if (!m_drawPending) {
            m_drawPending = true;
            QTimer::singleShot(0, this, [this] { draw(); });
        }
        return;
    }
    m_drawnOnce = true;
    m_drawnAt = time;
    draw();
    ++m_dispatches;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

qint64 Meter::now() const
{
    if (m_clock)
        return m_clock();
    // A coarse clock (a few milliseconds fine) is plenty for the interval and costs a fraction
    // of the precise one: a meter over records read out of order asks on almost every record.
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

void Meter::draw()
{
    m_drawPending = false;
    if (value() == m_tenths)
        return;
    setValue(m_tenths); // repaints the bar when the change shows
}

void MeterLabel::say(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    repaint();
}

} // namespace gui
