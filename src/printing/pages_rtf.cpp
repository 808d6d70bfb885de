/*
 * Renders each recorded page into a 150 dpi PNG and writes all of them as one RTF document. The
 * paper size equals the page size, with zero margins, and the document holds one picture per page
 * with page breaks between them. The whole document is built in memory and written through
 * QSaveFile, so the target file is replaced only when commit succeeds.
 */
#include "printing/pages_rtf.h"

#include "printing/page_playback.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace printing {

namespace {

constexpr double kPictureDpi = 150;

int twips(double millimetres)
{
    // For example, 210 mm is 210 / 25.4 * 1440 = 11905.5, which rounds to 11906 twips.
    return int(std::lround(millimetres / 25.4 * 1440));
}

} // namespace

bool writePagesRtf(const QString &file, const QStringList &pages, const QSizeF &pageMm,
                   bool landscape)
{
    // Paper of the pages' own size, no margins: a picture fills a page.
    const int width = twips(pageMm.width());
    const int height = twips(pageMm.height());
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    rtf += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0")
               .arg(width)
               .arg(height)
               .toLatin1();
    if (landscape)
        rtf += "\\landscape";
    rtf += "\n";
    // For example, 210 mm at 150 dpi is 1240.16, truncated to 1240 pixels.
    const QSize pixels(int(pageMm.width() / 25.4 * kPictureDpi),
                       int(pageMm.height() / 25.4 * kPictureDpi));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(int(kPictureDpi / 0.0254));
        image.setDotsPerMeterY(int(kPictureDpi / 0.0254));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // The result is not checked: a page file that cannot be read becomes a blank white
            // picture.
            playPage(painter, pages[i], pixels.width(), pixels.height());
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // A break goes only between pages, so no empty page follows the last one.
        if (i > 0)
            rtf += "\\page\n";
        // picw and pich give the image size in pixels; picwgoal and pichgoal give the full paper
        // size in twips, so each picture fills its page.
        rtf += QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                   .arg(pixels.width())
                   .arg(pixels.height())
                   .arg(width)
                   .arg(height)
                   .toLatin1();
        const QByteArray hex = png.toHex();
        // The hex data is written in lines of 128 characters.
        for (qsizetype at = 0; at < hex.size(); at += 128)
            rtf += hex.mid(at, 128) + "\n";
        rtf += "}\\par\n";
    }
    rtf += "}\n";
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(rtf);
    return out.commit();
}

} // namespace printing
