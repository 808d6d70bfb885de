/*
 * Implements TPrinter, a print job that draws either straight onto a printer device or, in preview
 * (meta) mode, into one QPicture per page saved through a PageStore. It also implements the
 * PRINTBEGIN / PAGEBEGIN / PAGEEND / PRINTEND layer, which keeps one current job in a static.
 * Drawing calls take effect only between StartPage and EndPage, while m_out points at a painter.
 * End releases the device and, in meta mode, discards the stored pages. PRINTEND hands a meta-mode
 * job to Preview, which passes it to RPREVIEW when pages were recorded. The default device factory
 * and the notifier can be replaced; each setter returns the previous one.
 */
#include "printing/printer.h"

#include "platform/print/emf_picture.h"
#include "platform/print/page_store.h"
#include "platform/print/print_error.h"
#include "platform/print/printer_device.h"
#include "printing/rpreview.h"

#include "platform/gui/message_box.h"
#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace printing {

namespace {

TPrinter::DeviceFactory &deviceFactory()
{
    // Used when no model is given or the named printer cannot be opened.
    static TPrinter::DeviceFactory factory = [] {
        return std::unique_ptr<print::PageDevice>(print::PrinterDevice::openDefault());
    };
    return factory;
}

TPrinter::Notifier &notifier()
{
    // The constructor's missing-printer call passes an empty caption and so takes the stop branch;
    // EndPage's calls pass a caption and only alert.
    static TPrinter::Notifier notify = [](const QString &text, const QString &caption) {
        // The missing printer stops the print; the page file messages only warn.
        if (caption.isEmpty())
            gui::msgStop(text, caption);
        else
            gui::msgAlert(text, caption);
    };
    return notify;
}

// A printer font's height in device pixels.
double fontHeight(const QFont &font)
{
    // Fonts from MakeFont carry a pixel size; any other font's point size is taken as a pixel
    // count without conversion.
    return std::abs(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF());
}

std::unique_ptr<TPrinter> &currentJob()
{
    // Holds at most one job; PRINTBEGIN replaces it and PRINTEND takes it out.
    static std::unique_ptr<TPrinter> job;
    return job;
}

} // namespace

QRectF emfRectangle(int horzRes, int vertRes, int logPixelX, int logPixelY, double left,
                    double right, double top, double bottom)
{
    // Margins are in 1/600 inch, converted with the device resolution. At 600 dpi a left margin of
    // 300 is 300 pixels; at 300 dpi it is 150. Right and bottom margins are measured inward from
    // the page edges.
    const double p = logPixelX / 600.0;
    const double q = logPixelY / 600.0;
    return QRectF(QPointF(left * p, top * q), QPointF(horzRes - right * p, vertRes - bottom * q));
}

TPrinter::DeviceFactory TPrinter::setDeviceFactory(DeviceFactory factory)
{
    return std::exchange(deviceFactory(), std::move(factory));
}

TPrinter::Notifier TPrinter::setNotifier(Notifier notify)
{
    return std::exchange(notifier(), std::move(notify));
}

TPrinter::TPrinter(const QString &cDocument, bool lUser, bool lPreview, const QString &cModel,
                   bool lModal, bool lSelection)
    : m_document(cDocument), m_metaMode(lPreview), m_modal(lModal)
{
    Q_UNUSED(lSelection); // Qt's print dialog always offers the page selection it can
    std::unique_ptr<print::PageDevice> device;
    if (lUser) {
        // Whatever choose returns is kept; a null device here is not replaced by the default
        // printer, and begin then leaves the job inert.
        device = print::PrinterDevice::choose(QApplication::activeWindow());
    } else {
        if (!cModel.isEmpty())
            device = print::PrinterDevice::openNamed(cModel.section(u',', 0, 0));
        if (!device)
            device = deviceFactory()();
        if (!device)
            notifier()(QStringLiteral("Nessuna Stampante installata !\r\n"
                                      "Chiudere il programma ed installare una stampante."),
                       QString());
    }
    begin(std::move(device));
}

TPrinter::TPrinter(std::unique_ptr<print::PageDevice> device, const QString &cDocument,
                   bool lPreview, bool lModal)
    : m_document(cDocument), m_metaMode(lPreview), m_modal(lModal)
{
    begin(std::move(device));
}

void TPrinter::begin(std::unique_ptr<print::PageDevice> device)
{
    m_device = std::move(device);
    // Without a device, every page and drawing call returns early.
    if (!m_device)
        return;
    m_model = m_device->model();
    // The orientation is remembered so that End can restore it after SetLandscape or SetPortrait.
    m_orient = m_device->orientation();
    if (m_metaMode)
        m_store = std::make_unique<print::PageStore>();
}

TPrinter::~TPrinter()
{
    // Ending here means that dropping a job always closes the printer document and releases the
    // device.
    End();
}

QString TPrinter::cDir() const
{
    return m_store ? m_store->folder() : QString();
}

QSize TPrinter::pageSize() const
{
    return QSize(nHorzRes(), nVertRes());
}

void TPrinter::StartPage()
{
    if (!m_device)
        return;
    // The printer document is begun lazily at the first page, and again after Rebuild ends it. If
    // beginDocument fails, no page starts, m_out stays null and drawing is ignored.
    if (!m_metaMode && !m_started) {
        if (!m_device->beginDocument(m_document))
            return;
        m_started = true;
    }
    ++m_page;
    if (m_metaMode) {
        // Each page records into a fresh picture through its own painter.
        m_picture = QPicture();
        m_picturePainter = std::make_unique<QPainter>(&m_picture);
        m_out = m_picturePainter.get();
    } else {
        m_out = m_device->beginPage();
    }
}

void TPrinter::EndPage()
{
    if (!m_device || !m_out)
        return;
    if (m_metaMode) {
        // The painter is ended before the picture is stored, because a QPicture is complete only
        // once its painter has finished.
        m_picturePainter->end();
        m_picturePainter.reset();
        m_out = nullptr;
        QString file;
        try {
            // On a PrintError the page is lost and is not added to the list of page files.
            file = m_store->addPage(m_picture, pageSize());
        } catch (const print::PrintError &) {
            notifier()(QStringLiteral("The temporal metafile could not be created"),
                       QStringLiteral("Printer object Error"));
            return;
        }
        m_meta << file;
        // The name is listed even when the file is missing; the notice only warns.
        if (!QFileInfo::exists(file))
            notifier()(QStringLiteral("Could not create temporary file: ") + file +
                           QStringLiteral("\r\n\r\nPlease check your free space on your hard "
                                          "drive \r\nand the amount of files handles available."),
                       QStringLiteral("Print preview error"));
    } else {
        m_device->endPage();
        m_out = nullptr;
    }
}

void TPrinter::End()
{
    if (m_device) {
        // A page still open is closed first, so its content is stored or sent.
        if (m_out)
            EndPage();
        // The printer document is ended only if one was begun.
        if (!m_metaMode && m_started)
            m_device->endDocument();
        if (m_metaMode) {
            // In meta mode the stored page files are deleted here, so a job must reach the preview
            // before End runs.
            if (m_store)
                m_store->clear();
            m_meta.clear();
        }
        m_device->setOrientation(m_orient);
        m_device.reset();
        m_store.reset();
        m_started = false;
    }
    m_hasFont = false;
}

void TPrinter::Say(double nRow, double nCol, const QString &cText, const QFont *oFont,
                   double nWidth, std::optional<QColor> nClrText, int nBkMode,
                   std::optional<int> nPad)
{
    if (!m_out)
        return;
    // With no font given, the job's default font is used; the first time, it is created as Courier
    // 12.
    const QFont font = oFont ? *oFont : SetFont();
    const int pad = nPad.value_or(m_pad);
    if (nClrText)
        m_textColor = *nClrText;
    QPainter &p = *m_out;
    p.save();
    p.setFont(font);
    p.setPen(m_textColor);
    // Text is measured on the device's measuring device so that widths match the printed output.
    const QFontMetricsF fm(font, m_device->measureDevice());
    if (nWidth <= 0) {
        const double w = fm.horizontalAdvance(cText);
        double x = nCol;
        // Pad 1 ends the text at nCol: at column 1000 with width 300 it starts at 700. Pad 2
        // centres it on nCol. Both are clamped at 0.
        if (pad == 1)
            x = std::max(nCol - w, 0.0);
        else if (pad == 2)
            x = std::max(nCol - w / 2, 0.0);
        // Background mode 2 paints white behind the text; any other mode leaves the background
        // transparent.
        if (nBkMode == 2)
            p.fillRect(QRectF(x, nRow, w, fm.height()), Qt::white);
        // nRow is the top of the text; the baseline lies one ascent below it.
        p.drawText(QPointF(x, nRow + fm.ascent()), cText);
    } else {
        // The cell is one and a half font heights tall, and text outside it is clipped.
        const QRectF cell(nCol, nRow, nWidth, 1.5 * fontHeight(font));
        p.setClipRect(cell, Qt::IntersectClip);
        if (nBkMode == 2)
            p.fillRect(cell, Qt::white);
        int flags = Qt::AlignTop | Qt::TextSingleLine;
        flags |= pad == 1 ? Qt::AlignRight : pad == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        // Laid out by hand, not by drawText(rect): the cell's text must be measured as on the
        // device, and a text wider than the cell starts at its left edge when left-aligned.
        const double w = fm.horizontalAdvance(cText);
        double x = nCol;
        // In a cell at 100 that is 400 wide, a text 300 wide ends at 500 when right-aligned and
        // starts at 150 when centred.
        if (flags & Qt::AlignRight)
            x = nCol + nWidth - w;
        else if (flags & Qt::AlignHCenter)
            x = nCol + (nWidth - w) / 2;
        p.drawText(QPointF(x, nRow + fm.ascent()), cText);
    }
    p.restore();
}

void TPrinter::SayBitmap(double nRow, double nCol, const QString &cBitmap, double nWidth,
                         double nHeight)
{
    if (!m_out)
        return;
    QImage image(cBitmap);
    // An image that cannot be loaded is skipped silently.
    if (image.isNull())
        return;
    m_out->drawImage(QRectF(nCol, nRow, nWidth, nHeight), image);
}

void TPrinter::Line(double nTop, double nLeft, double nBottom, double nRight, const QPen *oPen)
{
    if (!m_out)
        return;
    m_out->save();
    // A pen of width 0 is Qt's cosmetic pen: one device pixel at any scale.
    m_out->setPen(oPen ? *oPen : QPen(Qt::black, 0));
    m_out->drawLine(QPointF(nLeft, nTop), QPointF(nRight, nBottom));
    m_out->restore();
}

void TPrinter::Box(double nTop, double nLeft, double nBottom, double nRight, const QPen *oPen)
{
    if (!m_out)
        return;
    m_out->save();
    m_out->setPen(oPen ? *oPen : QPen(Qt::black, 0));
    // The box is filled with the job's current brush.
    m_out->setBrush(m_brush);
    m_out->drawRect(QRectF(QPointF(nLeft, nTop), QPointF(nRight, nBottom)));
    m_out->restore();
}

void TPrinter::FillRect(const QRectF &rect, const QBrush &brush)
{
    if (m_out)
        m_out->fillRect(rect, brush);
}

QPointF TPrinter::Mmtr2Pix(double nRow, double nCol) const
{
    if (!m_device)
        return {};
    const print::PageMetrics m = m_device->metrics();
    // The point's x holds the row and its y the column. For example, 10 mm on a page 210 mm and
    // 4960 pixels wide is 236.2 pixels, less the offset and clamped at 0. A size of 0 mm is
    // treated as 1 mm.
    const double row = std::max(nRow * m.vertRes / std::max(m.vertSizeMm, 1) - m.offsetY, 0.0);
    const double col = std::max(nCol * m.horzRes / std::max(m.horzSizeMm, 1) - m.offsetX, 0.0);
    return QPointF(row, col);
}

QPointF TPrinter::Cmtr2Pix(double nRow, double nCol) const
{
    return Mmtr2Pix(nRow * 10, nCol * 10);
}

QPointF TPrinter::Inch2Pix(double nRow, double nCol) const
{
    return Mmtr2Pix(nRow * 25.4, nCol * 25.4);
}

int TPrinter::nVertRes() const
{
    // Without a device, every metric is 0.
    return m_device ? m_device->metrics().vertRes : 0;
}
int TPrinter::nHorzRes() const
{
    return m_device ? m_device->metrics().horzRes : 0;
}
int TPrinter::nVertSize() const
{
    return m_device ? m_device->metrics().vertSizeMm : 0;
}
int TPrinter::nHorzSize() const
{
    return m_device ? m_device->metrics().horzSizeMm : 0;
}
int TPrinter::nLogPixelX() const
{
    return m_device ? m_device->metrics().logPixelsX : 0;
}
int TPrinter::nLogPixelY() const
{
    return m_device ? m_device->metrics().logPixelsY : 0;
}

double TPrinter::GetTextWidth(const QString &cText, const QFont &oFont)
{
    // The measured font becomes the job's default even when there is no device.
    SetFont(oFont);
    if (!m_device)
        return 0;
    return QFontMetricsF(oFont, m_device->measureDevice()).horizontalAdvance(cText);
}

double TPrinter::GetTextHeight(const QFont &oFont)
{
    SetFont(oFont);
    return fontHeight(oFont);
}

double TPrinter::GetDescentBelowLine(const QFont &oFont)
{
    const QFontMetricsF fm(oFont, m_device->measureDevice());
    // Gives the part of ascent plus descent that exceeds the font height, never less than 0.
    return std::max(0.0, fm.ascent() + fm.descent() - fontHeight(oFont));
}

QFont TPrinter::MakeFont(const QString &face, double points, bool bold, bool italic,
                         bool underline) const
{
    QFont font(face);
    // 12 points at 600 dpi is 12 * 600 / 72 = 100 pixels. The size is at least 1, which is also
    // what it becomes without a device.
    font.setPixelSize(std::max(1, int(points * nLogPixelY() / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QFont TPrinter::SetFont(std::optional<QFont> oFont)
{
    if (oFont) {
        m_font = *oFont;
        m_hasFont = true;
    } else if (!m_hasFont) {
        // Created on first use so that it takes the device's resolution. End clears m_hasFont, so
        // the default is rebuilt for the next device.
        m_font = MakeFont(QStringLiteral("COURIER"), 12);
        m_hasFont = true;
    }
    return m_font;
}

int TPrinter::GetOrientation() const
{
    // 2 means landscape; 1 means portrait, and is also the answer when there is no device.
    return m_device && m_device->orientation() == print::Orientation::Landscape ? 2 : 1;
}

void TPrinter::SetLandscape()
{
    if (m_device)
        m_device->setOrientation(print::Orientation::Landscape);
    Rebuild();
}

void TPrinter::SetPortrait()
{
    if (m_device)
        m_device->setOrientation(print::Orientation::Portrait);
    Rebuild();
}

void TPrinter::SetCopies(int nCopies)
{
    if (m_device)
        m_device->setCopies(nCopies);
    Rebuild();
}

QString TPrinter::GetModel() const
{
    // Only the text before the first comma is returned.
    return m_model.section(u',', 0, 0);
}

void TPrinter::Setup(QWidget *parent)
{
    // The model is re-read only when setup reports true.
    if (m_device && m_device->setup(parent)) {
        m_model = m_device->model();
        Rebuild();
    }
}

void TPrinter::Rebuild()
{
    // Qt's devices take new settings in place; a document already started on the printer is
    // ended so the next page begins one with the new settings.
    if (!m_device)
        return;
    // A document is ended only when no page is open; in meta mode nothing is ended, but m_modified
    // is still set.
    if (m_started && !m_metaMode && !m_out) {
        m_device->endDocument();
        m_started = false;
    }
    m_modified = true;
}

bool TPrinter::EMF(const QString &cFile, double nLeft, double nRight, double nTop, double nBottom)
{
    // Gives false for a missing or unreadable file, and true without drawing anything when no page
    // is open.
    if (!QFileInfo::exists(cFile))
        return false;
    const std::optional<print::EmfPicture> picture = print::EmfPicture::fromFile(cFile);
    if (!picture)
        return false;
    if (!m_out)
        return true;
    picture->play(*m_out, emfRectangle(nHorzRes(), nVertRes(), nLogPixelX(), nLogPixelY(), nLeft,
                                       nRight, nTop, nBottom));
    return true;
}

void TPrinter::Preview(std::unique_ptr<TPrinter> printer, std::shared_ptr<TXReport> report)
{
    // The job goes to the preview only when it records pages, has at least one page and hDC() is
    // true. Otherwise End runs, which in meta mode deletes the page files.
    if (printer && printer->lMeta() && !printer->aMeta().isEmpty() && printer->hDC()) {
        RPREVIEW(std::move(printer), std::move(report));
        return;
    }
    if (printer)
        printer->End();
}

QString chooseInstalledPrinter(const QStringList &installed, const QString &name)
{
    // An exact match after trimming, ignoring case, wins. Only then does the first printer whose
    // name contains the text win: with "laser", a trimmed " Office Laser " is chosen.
    for (const QString &printer : installed)
        if (printer.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return printer.trimmed();
    for (const QString &printer : installed)
        if (printer.contains(name, Qt::CaseInsensitive))
            return printer.trimmed();
    return QString();
}

namespace {

TPrinter *beginJob(const QString &document, bool user, bool preview, bool given,
                   const QString &chosen, bool modal, bool selection)
{
    // A printer asked for and not found: a beep, then the printer dialog.
    if (given && chosen.isEmpty()) {
        // A printer that was asked for but not found turns the job into one that asks the user.
        gui::beep();
        user = true;
    }
    // Replacing the current job destroys the previous one, whose destructor ends it.
    currentJob() = std::make_unique<TPrinter>(document, user, preview, chosen, modal, selection);
    return currentJob().get();
}

} // namespace

TPrinter *PRINTBEGIN(const QString &cDocument, bool lUser, bool lPreview, const QString &printer,
                     bool lModal, bool lSelection)
{
    const bool given = !printer.isEmpty();
    const QString chosen =
        given ? chooseInstalledPrinter(print::PrinterDevice::installedPrinters(), printer)
              : QString();
    return beginJob(cDocument, lUser, lPreview, given, chosen, lModal, lSelection);
}

TPrinter *PRINTBEGIN(const QString &cDocument, bool lUser, bool lPreview, int printer, bool lModal,
                     bool lSelection)
{
    const QStringList installed = print::PrinterDevice::installedPrinters();
    const QString chosen =
        printer >= 1 && printer <= installed.size() ? installed[printer - 1].trimmed() : QString();
    return beginJob(cDocument, lUser, lPreview, true, chosen, lModal, lSelection);
}

TPrinter *currentPrintJob()
{
    TPrinter *job = currentJob().get();
    // Gives null when there is no job or when hDC() is false for it.
    return job && job->hDC() ? job : nullptr;
}

void PAGEBEGIN()
{
    if (TPrinter *job = currentJob().get())
        job->StartPage();
}

void PAGEEND()
{
    if (TPrinter *job = currentJob().get())
        job->EndPage();
}

void PRINTEND()
{
    // Moved out, so the current job is empty afterwards; in meta mode Preview takes ownership of
    // the job.
    std::unique_ptr<TPrinter> job = std::move(currentJob());
    if (!job)
        return;
    if (job->lMeta())
        TPrinter::Preview(std::move(job));
    else
        job->End();
}

} // namespace printing
