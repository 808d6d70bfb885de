/*
 * Implements PageDevice on a QPrinter that prints either to a real printer or to a PDF file. The
 * open functions pick the printer; when none is installed, openDefault builds an A4 PDF printer
 * marked by m_standIn, and each beginDocument then derives a new file name from the document name
 * in the user's documents folder. One QPainter spans a whole document: beginDocument starts it,
 * beginPage and endPage only save and restore its state around each page, and endDocument ends it
 * and, for that PDF case, reports the written file through the callback set with setStandInNotice.
 */
#include "platform/print/printer_device.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

// With zero margins an A4 page at this resolution is about 4961 by 7016 pixels (210 mm and 297 mm
// at 600 per inch).
constexpr int kPdfResolution = 600;

std::unique_ptr<QPrinter> makePdfPrinter(const QString &fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Zero margins with setFullPage(false) make the paint rectangle the whole sheet, so metrics()
    // reports zero offsets for PDF output.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setFullPage(false);
    printer->setOutputFileName(fileName);
    return printer;
}

// A function-local static holds one callback shared by all devices; it starts empty and stays
// until replaced.
std::function<void(const QString &)> &standInNotice()
{
    static std::function<void(const QString &)> notice;
    return notice;
}

} // namespace

QString standInFolder()
{
    // Never the data folder: it is shared between workstations.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform names no documents folder or it is not a
    // directory.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString freeFileName(const QString &folder, const QString &base, const QString &suffix)
{
    const QDir dir(folder);
    QString name = dir.filePath(base + suffix);
    // Example: with Report.pdf taken, tries Report (2).pdf, then Report (3).pdf, and returns the
    // first name no file has.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return name;
}

void PrinterDevice::setStandInNotice(std::function<void(const QString &)> notice)
{
    standInNotice() = std::move(notice);
}

QString safeFileName(const QString &name)
{
    QString out;
    for (QChar c : name) {
        // Separators and control characters become underscores, e.g. "a/b" gives "a_b".
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            out += u'_';
        else
            out += c;
    }
    // Repeated until no ".." is left: "...." gives "__" in one pass, "..." gives "_.".
    while (out.contains(QStringLiteral("..")))
        out.replace(QStringLiteral(".."), QStringLiteral("_"));
    out = out.trimmed();
    // An empty result or a leading dot gets an underscore in front, e.g. "" gives "_" and ".x"
    // gives "_.x".
    if (out.isEmpty() || out.startsWith(u'.'))
        out.prepend(u'_');
    return out;
}

PrinterDevice::PrinterDevice(std::unique_ptr<QPrinter> printer, bool standIn)
    : m_printer(std::move(printer)), m_standIn(standIn)
{}

PrinterDevice::~PrinterDevice()
{
    // A document still open when the device goes is ended first, so the painter is not destroyed
    // while active.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

QStringList PrinterDevice::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<PrinterDevice> PrinterDevice::openDefault()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        return std::unique_ptr<PrinterDevice>(new PrinterDevice(std::move(printer), false));
    }
    const QStringList names = installedPrinters();
    if (!names.isEmpty())
        return openNamed(names.first());
    // Only with no printer listed at all does it build the PDF device; its file name is replaced
    // in each beginDocument.
    return std::unique_ptr<PrinterDevice>(new PrinterDevice(
        makePdfPrinter(QDir(standInFolder()).filePath(QStringLiteral("Report.pdf"))), true));
}

std::unique_ptr<PrinterDevice> PrinterDevice::openNamed(const QString &name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return std::unique_ptr<PrinterDevice>(new PrinterDevice(std::move(printer), false));
}

std::unique_ptr<PrinterDevice> PrinterDevice::openPdf(const QString &fileName)
{
    // An explicitly chosen PDF file keeps its name and sends no notice, since m_standIn is false.
    return std::unique_ptr<PrinterDevice>(new PrinterDevice(makePdfPrinter(fileName), false));
}

std::unique_ptr<PrinterDevice> PrinterDevice::choose(QWidget *parent)
{
    std::unique_ptr<PrinterDevice> device = openDefault();
    // Cancelling the dialog discards the device and returns null.
    if (!device->setup(parent))
        return nullptr;
    return device;
}

QString PrinterDevice::outputFile() const
{
    return m_printer->outputFileName();
}

QString PrinterDevice::model() const
{
    // For PDF output the third part carries the file name instead of a port.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF,,") + m_printer->outputFileName();
    return m_printer->printerName() + QStringLiteral(",CUPS,") + m_printer->printerName();
}

PageMetrics PrinterDevice::metrics() const
{
    const int res = m_printer->resolution();
    const QPageLayout layout = m_printer->pageLayout();
    // The paint rectangle in device pixels at the printer's resolution; its top-left is the margin
    // from the sheet edge.
    const QRect paint = layout.paintRectPixels(res);
    PageMetrics m;
    m.horzRes = paint.width();
    m.vertRes = paint.height();
    const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
    // Millimetre sizes are rounded, e.g. 209.9 mm gives 210.
    m.horzSizeMm = qRound(paintMm.width());
    m.vertSizeMm = qRound(paintMm.height());
    m.logPixelsX = res;
    m.logPixelsY = res;
    m.offsetX = paint.left();
    m.offsetY = paint.top();
    return m;
}

QPaintDevice *PrinterDevice::measureDevice()
{
    return m_printer.get();
}

bool PrinterDevice::beginDocument(const QString &name)
{
    // Requires that no document is already begun.
    Q_ASSERT(!m_painter);
    m_printer->setDocName(name);
    // Each document of the fallback PDF device gets its own file, numbered past any existing one.
    if (m_standIn)
        m_printer->setOutputFileName(
            freeFileName(standInFolder(), safeFileName(name), QStringLiteral(".pdf")));
    m_painter = std::make_unique<QPainter>();
    // Reset so the first beginPage of this document does not start a new sheet.
    m_pagesBegun = 0;
    if (!m_painter->begin(m_printer.get())) {
        // On failure no painter remains, so endDocument does nothing and beginPage must not be
        // called.
        m_painter.reset();
        return false;
    }
    return true;
}

QPainter *PrinterDevice::beginPage()
{
    Q_ASSERT(m_painter);
    // QPainter::begin already opened the first sheet, so only later pages call newPage.
    if (m_pagesBegun++ > 0)
        m_printer->newPage();
    // Saved here and restored in endPage, so a page's pen, transform or clip does not carry into
    // the next page.
    m_painter->save();
    return m_painter.get();
}

void PrinterDevice::endPage()
{
    Q_ASSERT(m_painter);
    m_painter->restore();
}

void PrinterDevice::endDocument()
{
    // Does nothing when no document is open, e.g. after a failed beginDocument.
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
    // The callback receives the file actually written, and only for the fallback PDF device when a
    // callback is set.
    if (m_standIn && standInNotice())
        standInNotice()(m_printer->outputFileName());
}

Orientation PrinterDevice::orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                           : Orientation::Portrait;
}

void PrinterDevice::setOrientation(Orientation orientation)
{
    m_printer->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

void PrinterDevice::setCopies(int copies)
{
    m_printer->setCopyCount(copies);
}

bool PrinterDevice::setup(QWidget *parent)
{
    QPrintDialog dialog(m_printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // After the dialog the device stays the fallback only if it still prints to PDF; choosing a
    // real printer clears the flag.
    m_standIn = m_standIn && m_printer->outputFormat() == QPrinter::PdfFormat;
    return true;
}

} // namespace print
