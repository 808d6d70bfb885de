#include "platform/gui/say.h"

namespace gui {

Say::Say(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Say::setColours(const QColor &text, const QColor &background)
{
    QPalette colours = palette();
    if (text.isValid())
        colours.setColor(QPalette::WindowText, text);
    if (background.isValid())
        colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(background.isValid());
}

} // namespace gui
