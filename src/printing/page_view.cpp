/*
 * Paints a recorded page into a widget, either fitted to it or zoomed. It does not act on clicks,
 * keys or wheel turns; it passes them out through the onClick, onKey and onWheel callbacks.
 * setFile loads the picture and its page size once. The zoom, factor and origin setters only
 * change the view state and repaint. With no page loaded, the widget paints plain white.
 */
#include "printing/page_view.h"

#include "platform/gui/resource_registry.h"
#include "platform/print/page_store.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace printing {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    const QPixmap lens = gui::ResourceRegistry::pixmap(QStringLiteral("FW_LENTE"), QSize(32, 32));
    // Falls back to a crosshair when the lens pixmap cannot be found.
    setCursor(lens.isNull() ? QCursor(Qt::CrossCursor) : QCursor(lens));
    setAutoFillBackground(false);
}

void PageView::setFile(const QString &file)
{
    m_file = file;
    m_picture = QPicture();
    m_pageSize = QSize();
    // When loading fails, the picture stays null and the size stays empty, so paintEvent paints
    // the white page.
    if (!file.isEmpty())
        print::PageStore::loadPage(file, &m_picture, &m_pageSize);
    update();
}

void PageView::zoomOut()
{
    m_zoomed = false;
    m_factor = 1;
    // The factor and origin are reset too, so the next zoomIn starts at one times the width, from
    // the top-left corner.
    m_originX = m_originY = 0;
    update();
}

void PageView::setFactor(int horizontal, int vertical)
{
    Q_UNUSED(vertical); // the view halves the vertical number, so both grow by the first
    // Values below 1 become 1, so the page is never drawn smaller than the view's width when
    // zoomed.
    m_factor = std::max(1, horizontal);
    update();
}

void PageView::setOrigin(double tenthsX, double tenthsY)
{
    // The origin is kept in tenths of the page, from 0 to 10.
    m_originX = std::clamp(tenthsX, 0.0, 10.0);
    m_originY = std::clamp(tenthsY, 0.0, 10.0);
    update();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull() || m_pageSize.isEmpty()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Whole page: kept in proportion and centred in the view; zoomed: n times the view's width.
    double scale =
        std::min(width() / double(m_pageSize.width()), height() / double(m_pageSize.height()));
    // For example, a 2480 x 3508 page in a 500 x 600 view has a scale of min(0.2016, 0.171) =
    // 0.171, is about 424 wide, and is shifted right by (500 - 424) / 2 = 38.
    QPointF offset((width() - m_pageSize.width() * scale) / 2, 0);
    if (m_zoomed) {
        scale = width() / double(m_pageSize.width()) * m_factor;
        // With factor 2 and an origin of 5 tenths across, the scale is twice the fit-to-width
        // scale and the offset is minus the view's width, so the view's left edge falls on the
        // middle of the page.
        offset = QPointF(-m_originX / 10 * m_pageSize.width() * scale,
                         -m_originY / 10 * m_pageSize.height() * scale);
    }
    p.translate(offset);
    p.scale(scale, scale);
    // Only the page area is filled white, below the picture.
    p.fillRect(QRect(QPoint(0, 0), m_pageSize), Qt::white);
    // Undo QPicture's own scaling from its resolution to the widget's.
    p.scale(double(m_picture.logicalDpiX()) / logicalDpiX(),
            double(m_picture.logicalDpiY()) / logicalDpiY());
    p.drawPicture(0, 0, m_picture);
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    if (onKey)
        onKey(event->key());
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (onWheel)
        onWheel(event->buttons() & Qt::MiddleButton ? 16 : 0, event->angleDelta().y());
}

} // namespace printing
