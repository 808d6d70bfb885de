#pragma once

#include "printing/printer.h"
#include "printing/rcolumn.h"
#include "printing/report_types.h"
#include "printing/rline.h"

#include <QFont>
#include <QPen>
#include <QPointer>

#include <memory>

namespace gui {
class ReportProgressDialog;
}

namespace printing {

// Where a report's default skip and loop condition find their records: the table of the current
// work area, or any list a caller or a test walks.
struct ReportSource
{
    std::function<int(int)> skip; // moves by n records, gives how many were moved
    std::function<bool()> eof;    // past the last record
    std::function<void()> goTop;  // back to the first record (used by the worksheet replay)
    std::function<bool()> isOpen; // a table is there now (none given: always)
};

// The callbacks of Activate after the record and loop conditions; each fills its field only
// when that field is still empty.
struct ActivateHooks
{
    Hook bInit, bEnd, bStartPage, bEndPage, bStartLine, bEndLine, bChange, bPostEnd, bPostPage;
};

// The engine of every list print: lays columns across the page, repeats header, title, column
// titles and footer on every page, walks records through callbacks, breaks pages, keeps running
// totals, shows its progress dialog, and hands a preview's pages to the print preview.
// Lengths are device pixels of the report's printer.
class TReport : public std::enable_shared_from_this<TReport>
{
public:
    TReport(const QList<TextBlock> &aTitle, const QList<TextBlock> &aHeader,
            const QList<TextBlock> &aFooter, const QList<QFont> &aFonts = {},
            const QList<QPen> &aPens = {}, bool lSummary = false, const QString &cRptFile = {},
            const QString &cResName = {}, bool lPrint = false, bool lPreview = false,
            const QString &cFile = {}, std::unique_ptr<TPrinter> oDevice = {},
            const QString &cName = {}, const QString &cTitleAlign = {},
            const QString &cHeaderAlign = {}, const QString &cFooterAlign = {});
    virtual ~TReport();
    TReport(const TReport &) = delete;
    TReport &operator=(const TReport &) = delete;

    void AddColumn(std::unique_ptr<TRColumn> column);
    void Activate(Condition bFor = {}, Condition bWhile = {}, ActivateHooks hooks = {});
    void CellView();
    // side 1 left, 2 right, 4 top, 5 bottom; unit 1 inches, 2 centimetres.
    void Margin(double value = 0.2, int side = 1, int unit = 1);
    // A value printed in a column (1-based, out of range counts as 1), font number, alignment
    // 1 left, 2 right, 3 centred, at a row (default the current row).
    virtual void Say(int column, const xbase::Value &value, int font = 1, int align = 1,
                     std::optional<double> row = {}, const QString &picture = {});

    // The layout and the record loop; public so that the worksheet replay and tests can step.
    void Stabilize();
    int Skip(int n = 1);
    void StartLine(std::optional<double> height = {}, bool separator = false);
    void EndLine(std::optional<double> height = {});
    void NewLine(std::optional<double> height = {});
    bool NeedNewPage() const { return nRow >= nBottomRow; }
    void BackLine(int lines = 1) { nRow -= lines * nStdLineHeight; }

    TPrinter *device() const { return oDevice.get(); }
    // The report font n (1-based, out of range gives font 1).
    const QFont &font(int n) const;
    const QPen &pen(int n) const;
    gui::ReportProgressDialog *progressDialog() const { return oRptWnd; }
    // The object whose life the report's callbacks depend on (a list window): once it is gone
    // the report no longer runs them (the preview's export is refused).
    void setOwner(QObject *owner)
    {
        m_owner = owner;
        m_hasOwner = owner != nullptr;
    }
    bool ownerAlive() const { return !m_hasOwner || !m_owner.isNull(); }
    void setSource(ReportSource source) { m_source = std::move(source); }
    const ReportSource &source() const { return m_source; }

    // The "Larghezza" yes/no question; tests and the GUI layer may replace it.
    using Question = std::function<bool(const QString &text)>;
    static Question setQuestion(Question question);

    // The report's state is open to its callers, as list prints and the worksheet replay tune
    // and read it (lJoin, lPageTotal, Cargo, the columns' totals...).
    std::unique_ptr<TPrinter> oDevice;
    std::unique_ptr<TRLine> oTitle, oHeader, oFooter;
    gui::ReportProgressDialog *oRptWnd = nullptr; // lives while the report runs
    QPen oPenHorz;
    std::vector<std::unique_ptr<TRColumn>> aColumns;
    QList<QFont> aFont;
    QList<QPen> aPen;
    QList<double> aDataHeight;

    Condition bFor, bWhile;
    Hook bInit, bEnd, bStartLine, bEndLine, bStartPage, bEndPage, bChange, bPostEnd, bPostPage,
        bStartRecord;
    SkipBlock bSkip;
    NumberBlock bStdFont;
    std::function<void(std::unique_ptr<TPrinter>)> bPreview;

    QString cName, cPageTotal, cGrandTotal;
    QString cCharPattern = QStringLiteral("B");
    double nWidth = 0, nHeight = 0, nMargin = 0, nRow = 0;
    int nPage = 0, nMaxTitle = 0, nMaxData = 0;
    double nSeparator = 0, nLeftMargin = 0, nRightMargin = 0, nTopMargin = 0, nDnMargin = 0;
    double nTitleRow = 0, nBottomRow = 0, nStdLineHeight = 0, nRptWidth = 0;
    double nRuleDrop = 0; // row rules sit this much lower, below the descenders of the row above
    int nLogPixX = 0, nLogPixY = 0;
    double nTitleHeight = 0;
    int nCounter = 0;
    int nTotalLine = 2, nTitleUpLine = 2, nTitleDnLine = 2;
    QColor nClrShadow = QColor(192, 192, 192);
    int nDataLine = 0;
    bool lSummary = false, lTotal = false, lFinish = false, lStable = false, lPrinter = false,
         lScreen = false, lFirstRow = false, lCreated = false, lBreak = false, lShadow = false,
         lGrid = false, lJoin = false, lSeparator = false, lAutoLand = true, lIsNarrow = false,
         lBoxOnTotal = false, lNoCancel = false, lPageTotal = true;
    xbase::Value Cargo;

protected:
    virtual void Play();
    virtual void End();
    void StartPage();
    void EndPage();
    void ColTitle();
    void TotalLine(int kind, int placement = 0);
    void PageTotal();
    void Grid(std::optional<double> height = {}, std::optional<double> row = {});
    void Separator(int penNumber = 1, std::optional<double> row = {});
    void Shadow(double height);

private:
    void makeFontsAndPens(const QList<QFont> &fonts, const QList<QPen> &pens);

    ReportSource m_source;
    QPointer<QObject> m_owner;
    bool m_hasOwner = false;
};

// The footer of every list print: "Pag. " and the page number right-aligned in three characters.
TextBlock pageNumberFooter();

} // namespace printing
