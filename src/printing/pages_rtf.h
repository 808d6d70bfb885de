#pragma once

#include <QSizeF>
#include <QStringList>

namespace printing {

// Writes the page files as one Word-readable document (RTF): each page a PNG picture of the
// page's printable size in millimetres, one page after the other, in landscape when asked.
// False when the file could not be written.
bool writePagesRtf(const QString &file, const QStringList &pages, const QSizeF &pageMm,
                   bool landscape);

} // namespace printing
