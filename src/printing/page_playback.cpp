#include "printing/page_playback.h"

#include "platform/print/page_store.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

namespace printing {

bool playPage(QPainter &painter, const QString &file, double width, double height)
{
    QPicture picture;
    QSize size;
    if (!print::PageStore::loadPage(file, &picture, &size) || size.isEmpty())
        return false;
    painter.save();
    painter.scale(width / size.width(), height / size.height());
    // QPicture replays scaled by the target's resolution over its own; pages are recorded in
    // device pixels already, so that scaling is undone.
    const QPaintDevice *target = painter.device();
    painter.scale(double(picture.logicalDpiX()) / target->logicalDpiX(),
                  double(picture.logicalDpiY()) / target->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
    return true;
}

} // namespace printing
