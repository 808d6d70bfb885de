#include "platform/gui/meter.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace gui {

Meter::Meter(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 1000);
    setValue(0);
    setTextVisible(false);
    m_timer.start();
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
