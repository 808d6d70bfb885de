/*
 * Sizes the label before loading, because setResource asks the registry for a pixmap at the
 * current size().
 */
#include "platform/gui/bitmap.h"

#include "platform/gui/resource_registry.h"

namespace gui {

Bitmap::Bitmap(const QString &resourceName, QSize size, QWidget *parent) : QLabel(parent)
{
    resize(size);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    setResource(resourceName);
}

void Bitmap::setResource(const QString &resourceName)
{
    m_name = resourceName;
    setPixmap(ResourceRegistry::pixmap(resourceName, size()));
}

} // namespace gui
