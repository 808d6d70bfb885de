#pragma once

#include "platform/print/page_device.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPicture>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;

namespace print {
class PageStore;
}

namespace printing {

class TXReport;

// The printer object every page is drawn on: straight on a page device, or, in preview mode,
// recorded page by page into files of a private folder that the print preview shows.
// Positions are device pixels, row before column. Without a device (hDC() false) every drawing
// and page method does nothing.
class TPrinter final
{
public:
    // Opens the default page device (see setDeviceFactory), or with lUser the platform's printer
    // dialog; cModel names an installed printer instead.
    explicit TPrinter(const QString &cDocument = QStringLiteral("Report"), bool lUser = false,
                      bool lPreview = false, const QString &cModel = {}, bool lModal = false,
                      bool lSelection = false);
    // A printer object over a given device (nullptr: no device).
    TPrinter(std::unique_ptr<print::PageDevice> device, const QString &cDocument, bool lPreview,
             bool lModal = false);
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;
    ~TPrinter();

    // Where default printer objects get their device: the system's default printer unless a test
    // or the program installs another factory. Returns the previous factory.
    using DeviceFactory = std::function<std::unique_ptr<print::PageDevice>()>;
    static DeviceFactory setDeviceFactory(DeviceFactory factory);

    bool hDC() const { return m_device != nullptr; }
    print::PageDevice *device() const { return m_device.get(); }
    // The painter pages are drawn with: valid between StartPage and EndPage.
    QPainter *hDCOut() const { return m_out; }

    const QStringList &aMeta() const { return m_meta; }
    QString cDir() const;
    const QString &cDocument() const { return m_document; }
    const QString &cModel() const { return m_model; }
    int nPage() const { return m_page; }
    bool lMeta() const { return m_metaMode; }
    bool lPrvModal() const { return m_modal; }
    void setPrvModal(bool modal) { m_modal = modal; }

    void StartPage();
    void EndPage();
    // Ends the job: a started document goes to the printer, recorded pages are deleted, the
    // orientation of the start is restored and the device released.
    void End();

    void Say(double nRow, double nCol, const QString &cText, const QFont *oFont = nullptr,
             double nWidth = 0, std::optional<QColor> nClrText = {}, int nBkMode = 1,
             std::optional<int> nPad = {});
    void SayBitmap(double nRow, double nCol, const QString &cBitmap, double nWidth, double nHeight);
    void Line(double nTop, double nLeft, double nBottom, double nRight, const QPen *oPen = nullptr);
    void Box(double nTop, double nLeft, double nBottom, double nRight, const QPen *oPen = nullptr);
    void FillRect(const QRectF &rect, const QBrush &brush);

    // Centimetres, millimetres or inches from the page's corner to device pixels, less the
    // printable area's offset, never below 0: {row, column}.
    QPointF Cmtr2Pix(double nRow, double nCol) const;
    QPointF Mmtr2Pix(double nRow, double nCol) const;
    QPointF Inch2Pix(double nRow, double nCol) const;

    int nVertRes() const;
    int nHorzRes() const;
    int nVertSize() const;
    int nHorzSize() const;
    int nLogPixelX() const;
    int nLogPixelY() const;

    // The width of a text in a font measured on the device; the font becomes the default font.
    double GetTextWidth(const QString &cText, const QFont &oFont);
    // The font's height in device pixels; the font becomes the default font.
    double GetTextHeight(const QFont &oFont);
    // How far the font's descenders reach below a line of GetTextHeight() (0 when they fit).
    double GetDescentBelowLine(const QFont &oFont);
    // A font made for this printer: height in points scaled to the device.
    QFont MakeFont(const QString &face, double points, bool bold = false, bool italic = false,
                   bool underline = false) const;
    // Sets the default font; with none given and none set, "COURIER" 12 points for this printer.
    QFont SetFont(std::optional<QFont> oFont = {});

    int GetOrientation() const;
    void SetLandscape();
    void SetPortrait();
    void SetCopies(int nCopies);
    QString GetModel() const;
    // The printer set-up dialog of the device.
    void Setup(QWidget *parent = nullptr);
    void Rebuild();

    // Plays the form picture over the page, margins in 1/600 inch; false when the file is
    // missing or not a readable picture.
    bool EMF(const QString &cFile, double nLeft, double nRight, double nTop, double nBottom);

    // End of a preview job: the preview takes this object over when there are pages.
    static void Preview(std::unique_ptr<TPrinter> printer, std::shared_ptr<TXReport> report = {});

    // Where a page's file failure is told (tests replace it). Default: a warning box.
    using Notifier = std::function<void(const QString &text, const QString &caption)>;
    static Notifier setNotifier(Notifier notifier);

private:
    void begin(std::unique_ptr<print::PageDevice> device);
    QSize pageSize() const;

    std::unique_ptr<print::PageDevice> m_device;
    std::unique_ptr<print::PageStore> m_store;
    QPainter *m_out = nullptr;
    std::unique_ptr<QPainter> m_picturePainter;
    QPicture m_picture;
    QStringList m_meta;
    QFont m_font;
    bool m_hasFont = false;
    QString m_document;
    QString m_model;
    int m_page = 0;
    int m_pad = 0;
    print::Orientation m_orient = print::Orientation::Portrait;
    bool m_metaMode = false;
    bool m_started = false;
    bool m_modified = false;
    bool m_modal = false;
    QColor m_textColor = Qt::black;
    QBrush m_brush = QBrush(Qt::white); // the context's current brush, as a fresh GDI context
};

// The one current print job of the documents, the privacy letter and the balance.
// PRINTBEGIN makes it (replacing, and ending, any earlier one); PAGEBEGIN/PAGEEND begin and end a
// page; PRINTEND ends it: into the preview, or to the printer. The current job is owned here.
TPrinter *PRINTBEGIN(const QString &cDocument = QStringLiteral("Report"), bool lUser = false,
                     bool lPreview = false, const QString &printer = {}, bool lModal = false,
                     bool lSelection = false);
// The printer given by its number (from 1) among the installed printers.
TPrinter *PRINTBEGIN(const QString &cDocument, bool lUser, bool lPreview, int printer,
                     bool lModal = false, bool lSelection = false);
// Which installed printer a name chooses: the first equal to it ignoring case, else the first
// containing it; empty when none.
QString chooseInstalledPrinter(const QStringList &installed, const QString &name);
void PAGEBEGIN();
void PAGEEND();
void PRINTEND();
TPrinter *currentPrintJob();

// The rectangle of a form picture on a page: margins in 1/600 inch.
QRectF emfRectangle(int horzRes, int vertRes, int logPixelX, int logPixelY, double left,
                    double right, double top, double bottom);

} // namespace printing
