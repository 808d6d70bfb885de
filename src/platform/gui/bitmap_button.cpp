/*
 * Builds a picture button whose tooltip also serves as accessible name and status-bar message, and
 * whose icon grows and shrinks with the button's height.
 */
#include "platform/gui/bitmap_button.h"

#include "platform/gui/resource_registry.h"

#include <QResizeEvent>

namespace gui {

BitmapButton::BitmapButton(const QString &resourceName, const QString &caption,
                           const QString &tooltip, QWidget *parent)
    : QToolButton(parent)
{
    setText(caption);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setStatusTip(tooltip);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::NoFocus);
    setPicture(resourceName);
}

void BitmapButton::setPicture(const QString &resourceName)
{
    m_picture = resourceName;
    setIcon(ResourceRegistry::icon(resourceName));
}

bool BitmapButton::event(QEvent *event)
{
    // Keeps the accessible name in step with later tooltip changes, not only the one set by the
    // constructor.
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QToolButton::event(event);
}

void BitmapButton::resizeEvent(QResizeEvent *event)
{
    // The picture takes most of the button's height, as on the bars.
    const int side = std::max(8, event->size().height() * 3 / 5);
    // The icon side is three fifths of the height, at least 8: a 30-pixel-high button gets an
    // 18-pixel icon.
    setIconSize(QSize(side, side));
    QToolButton::resizeEvent(event);
}

} // namespace gui
