#pragma once

#include "platform/print/page_device.h"

#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace print {

// A page device over Qt's printer: a CUPS printer or a PDF file.
class PrinterDevice final : public PageDevice
{
public:
    ~PrinterDevice() override;

    // The system's default printer. On a machine with no printer at all a PDF printer stands in
    // (A4, 600 dpi, each document written to a new "<document name>.pdf" in `standInFolder()`),
    // so previews, prints and exports still work. The system's default is never changed.
    static std::unique_ptr<PrinterDevice> openDefault();
    // An installed printer by its exact name; nullptr when there is none of that name.
    static std::unique_ptr<PrinterDevice> openNamed(const QString &name);
    // A PDF file, A4, 600 dpi, no margins.
    static std::unique_ptr<PrinterDevice> openPdf(const QString &fileName);
    // Qt's print dialog; nullptr when the user cancelled it.
    static std::unique_ptr<PrinterDevice> choose(QWidget *parent);
    // The names of the installed printers, in the platform's order.
    static QStringList installedPrinters();

    // Called with the file's path each time the stand-in has written a document.
    static void setStandInNotice(std::function<void(const QString &)> notice);

    // True for the PDF printer that stands in for a missing default printer.
    bool isStandIn() const { return m_standIn; }
    // The PDF file written (empty for a real printer).
    QString outputFile() const;

    QString model() const override;
    PageMetrics metrics() const override;
    QPaintDevice *measureDevice() override;
    bool beginDocument(const QString &name) override;
    QPainter *beginPage() override;
    void endPage() override;
    void endDocument() override;
    Orientation orientation() const override;
    void setOrientation(Orientation orientation) override;
    void setCopies(int copies) override;
    bool setup(QWidget *parent) override;

private:
    PrinterDevice(std::unique_ptr<QPrinter> printer, bool standIn);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter; // open while a document is begun
    bool m_standIn = false;
    int m_pagesBegun = 0;
};

// Where the stand-in PDF printer writes: the user's documents folder, else the home folder.
QString standInFolder();
// folder/base + suffix, or "base (2)", "base (3)"... when that name is taken.
QString freeFileName(const QString &folder, const QString &base, const QString &suffix);

// A file name made from a document name: no path separators, no "..", no control characters.
QString safeFileName(const QString &name);

} // namespace print
