/*
 * Gives a group box that never takes the keyboard focus and a title coloured through a style
 * sheet.
 */
#include "platform/gui/group_box.h"

namespace gui {

GroupBox::GroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GroupBox::setTitleColours(const QColor &text, const QColor &background)
{
    // The text colour is always set; the background only when valid.
    QString style = QStringLiteral("QGroupBox::title { color: %1; ").arg(text.name());
    if (background.isValid())
        style += QStringLiteral("background-color: %1; ").arg(background.name());
    style += QLatin1Char('}');
    setStyleSheet(style);
}

} // namespace gui
