#include "platform/gui/meter.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace gui {

Meter::Meter(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 1000);
    setValue(0);
    setTextVisible(false);
}

void Meter::set(double position)
{
    m_position = std::clamp(position, 0.0, 100.0);
    const int shown = int(std::lround(m_position * 10));
    if (shown == value())
        return;
    setValue(shown);
    repaint();
    ++m_dispatches;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MeterLabel::say(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    repaint();
}

} // namespace gui
