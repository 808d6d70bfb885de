/*
 * Runs a columnar report over the current table source. The constructor makes or takes the printer
 * and scales fonts, pens and margins to it; Activate fills the hooks, lays out with Stabilize,
 * possibly retrying in landscape, and runs Play inside a progress dialog. Play walks records
 * through bWhile, bFor and Skip, printing each data line between StartLine and EndLine and summing
 * totals. StartLine and EndLine break pages through EndPage, which starts the next page unless End
 * has set lFinish.
 */
#include "printing/report.h"

#include "platform/gui/message_box.h"
#include "platform/gui/report_progress_dialog.h"
#include "platform/table/work_areas.h"
#include "printing/rptformat.h"
#include "printing/rptsource.h"

#include <QApplication>

namespace printing {

namespace {

// The yes/no question asked when the report is wider than the page; setQuestion swaps it, for
// example in tests, and returns the old one.
TReport::Question &question()
{
    static TReport::Question ask = [](const QString &text) {
        return gui::msgYesNo(text, QString());
    };
    return ask;
}

// Callbacks are guarded against re-entry; the flags are shared by all reports.
struct HookFlags
{
    // pageEnd guards bEndPage, bPostPage and bPostEnd together, so while one of them runs none of
    // the others can start.
    bool change = false, startPage = false, startLine = false, endLine = false, pageEnd = false;
};
HookFlags &flags()
{
    static HookFlags f;
    return f;
}

// A hook that triggers its own kind again, such as a bStartLine that prints a line, is not called
// recursively.
void callGuarded(bool &flag, const Hook &hook, TReport &report)
{
    if (!hook || flag)
        return;
    flag = true;
    hook(report);
    flag = false;
}

// Activate keeps hooks and conditions already set on the report and takes arguments only for empty
// slots.
template <typename T> void fillIfEmpty(T &field, const T &value)
{
    if (!field && value)
        field = value;
}

} // namespace

TReport::Question TReport::setQuestion(Question ask)
{
    return std::exchange(question(), std::move(ask));
}

TReport::TReport(const QList<TextBlock> &title, const QList<TextBlock> &header,
                 const QList<TextBlock> &footer, const QList<QFont> &fonts, const QList<QPen> &pens,
                 bool summary, const QString &, const QString &, bool print, bool preview,
                 const QString &, std::unique_ptr<TPrinter> device, const QString &name,
                 const QString &titleAlign, const QString &headerAlign, const QString &footerAlign)
    : lSummary(summary), m_source(currentTableSource(table::workAreas()))
{
    // The title is centred and header and footer left-aligned unless an alignment is given.
    const int titlePad =
        alignmentCode(titleAlign.isEmpty() ? QStringLiteral("CENTER") : titleAlign, 3);
    const int headerPad =
        alignmentCode(headerAlign.isEmpty() ? QStringLiteral("LEFT") : headerAlign, 1);
    const int footerPad =
        alignmentCode(footerAlign.isEmpty() ? QStringLiteral("LEFT") : footerAlign, 1);
    bStdFont = [] { return 1; };

    // A given printer decides the target: a recording device makes a screen report, any other a
    // printer report. Otherwise print wins over preview, and with neither the report goes to the
    // printer.
    if (device) {
        oDevice = std::move(device);
        lScreen = oDevice->lMeta();
        lPrinter = !lScreen;
    } else {
        // An unnamed report's printer keeps the printer's own default name.
        const QString document = name.isEmpty() ? QStringLiteral("Report") : name;
        if (print) {
            oDevice = std::make_unique<TPrinter>(document, false, false);
            lPrinter = true;
        } else if (preview) {
            oDevice = std::make_unique<TPrinter>(document, false, true);
            lScreen = true;
        } else {
            oDevice = std::make_unique<TPrinter>(document, false, false);
            lPrinter = true;
        }
    }
    // The name falls back to the device's document name, then to a fixed text; it titles the
    // progress dialog.
    cName = name;
    if (cName.isEmpty())
        cName = oDevice->cDocument();
    if (cName.isEmpty())
        cName = QStringLiteral("Printing report");

    // Without a device the measures stay 0 and lCreated stays false, so Activate ends at once.
    // Margins default to 0.2 inch: at 600 pixels per inch, 120 pixels.
    if (oDevice->hDC()) {
        lCreated = true;
        nWidth = oDevice->nHorzRes();
        nHeight = oDevice->nVertRes();
        nLogPixX = oDevice->nLogPixelX();
        nLogPixY = oDevice->nLogPixelY();
        makeFontsAndPens(fonts, pens);
        nLeftMargin = nRightMargin = int(nLogPixX * 0.2);
        nTopMargin = nDnMargin = int(nLogPixY * 0.2);
    }
    oHeader = std::make_unique<TRLine>(header, this, headerPad);
    oTitle = std::make_unique<TRLine>(title, this, titlePad);
    oFooter = std::make_unique<TRLine>(footer, this, footerPad);
}

TReport::~TReport() = default;

// Fonts and pens are re-created in device pixels; with none given, one 10-point Arial font and one
// black 1-point pen.
void TReport::makeFontsAndPens(const QList<QFont> &fonts, const QList<QPen> &pens)
{
    QList<QFont> given = fonts;
    if (given.isEmpty()) {
        QFont arial(QStringLiteral("ARIAL"));
        arial.setPointSize(10);
        given << arial;
    }
    for (const QFont &f : std::as_const(given)) {
        // The given font's height is in points; re-created in device pixels for the printer.
        const double h = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
        QFont font(f);
        font.setPixelSize(std::max(1, int(h * nLogPixY / 72.0)));
        aFont << font;
    }
    QList<QPen> givenPens = pens;
    if (givenPens.isEmpty())
        givenPens << QPen(Qt::black, 1);
    for (const QPen &p : std::as_const(givenPens)) {
        QPen pen(p);
        // Widths are truncated to whole pixels: a 1-point pen at 600 dpi becomes 8, while oPenHorz
        // keeps the unrounded 8.33 of the first pen.
        pen.setWidthF(int(p.widthF() * nLogPixX / 72.0));
        aPen << pen;
    }
    oPenHorz = QPen(givenPens.first().color(), givenPens.first().widthF() * nLogPixX / 72.0,
                    givenPens.first().style());
}

const QFont &TReport::font(int n) const
{
    // Numbers start at 1 and out of range give the first font; with no fonts a static default
    // keeps the returned reference valid.
    static const QFont fallback;
    if (aFont.isEmpty())
        return fallback;
    return n >= 1 && n <= aFont.size() ? aFont[n - 1] : aFont.first();
}

const QPen &TReport::pen(int n) const
{
    // Out-of-range pen numbers give oPenHorz.
    return n >= 1 && n <= aPen.size() ? aPen[n - 1] : oPenHorz;
}

void TReport::AddColumn(std::unique_ptr<TRColumn> column)
{
    aColumns.push_back(std::move(column));
}

// Only columns added so far get the grid; later columns keep their own setting.
void TReport::CellView()
{
    lJoin = lSeparator = lBoxOnTotal = true;
    for (auto &column : aColumns)
        column->lGrid = true;
}

void TReport::Margin(double value, int side, int unit)
{
    // Unit 2 means centimetres, else inches; sides 1, 2, 4 and 5 set left, right, top and bottom,
    // others are ignored. Example: 2 cm at 600 dpi is 472 pixels. The layout must be stabilised
    // again.
    const double inches = unit == 2 ? value / 2.54 : value;
    switch (side) {
    case 1:
        nLeftMargin = int(inches * nLogPixX);
        break;
    case 2:
        nRightMargin = int(inches * nLogPixX);
        break;
    case 4:
        nTopMargin = int(inches * nLogPixY);
        break;
    case 5:
        nDnMargin = int(inches * nLogPixY);
        break;
    default:
        break;
    }
    lStable = false;
}

void TReport::Say(int column, const xbase::Value &value, int fontNumber, int align,
                  std::optional<double> row, const QString &picture)
{
    // A column number out of range uses the first column; the picture applies only to numbers.
    // Align 2 ends the text at the column's right edge, 3 centres it, anything else starts at its
    // left edge.
    if (aColumns.empty() || !oDevice->hDC())
        return;
    const TRColumn &col = *aColumns[column >= 1 && column <= int(aColumns.size()) ? column - 1 : 0];
    QString text = value.isNumber() && !picture.isEmpty() ? rptTransform(value, picture)
                                                          : rptTransform(value, QString());
    while (text.endsWith(u' '))
        text.chop(1);
    const QFont &f = font(fontNumber);
    const double width = oDevice->GetTextWidth(text, f);
    double x = col.nCalCol;
    if (align == 2)
        x = col.right() - width;
    else if (align == 3)
        x = col.nCalCol + (col.nWidth - width) / 2;
    oDevice->Say(row.value_or(nRow), x, text, &f, 0, QColor(Qt::black), 1, 0);
}

void TReport::Stabilize()
{
    // With no columns nothing is laid out and lCreated becomes false.
    if (aColumns.empty()) {
        lCreated = false;
        return;
    }
    const QFont &stdFont = font(bStdFont ? bStdFont() : 1);
    // A separator width of 0 means one pattern character in the standard font.
    if (nSeparator == 0)
        nSeparator = oDevice->GetTextWidth(cCharPattern, stdFont);
    nStdLineHeight = oDevice->GetTextHeight(stdFont);
    nRuleDrop = oDevice->GetDescentBelowLine(stdFont);
    nMaxTitle = nMaxData = 0;
    for (const auto &column : aColumns) {
        nMaxTitle = std::max(nMaxTitle, int(column->aTitle.size()));
        nMaxData = std::max(nMaxData, int(column->aData.size()));
    }
    oHeader->Stabilize();
    oTitle->Stabilize();
    oFooter->Stabilize();
    for (size_t i = 0; i < aColumns.size(); ++i)
        aColumns[i]->Stabilize(int(i) + 1);
    lTotal = lShadow = lGrid = false;
    double width = 0;
    for (const auto &column : aColumns) {
        lTotal = lTotal || column->lTotal;
        lShadow = lShadow || column->lShadow;
        lGrid = lGrid || column->lGrid;
        width += column->nWidth;
    }
    // Example: columns 300, 200 and 400 with separator 50 give 900 + 2 * 50 = 1000; the report
    // takes the widest of this and the three text lines.
    width += nSeparator * double(aColumns.size() - 1);
    nRptWidth = std::max({width, oTitle->nWidth, oHeader->nWidth, oFooter->nWidth});

    // Too wide: with orientation code 1 and automatic landscape the first pass only sets lIsNarrow
    // and leaves the layout unstable for Activate to retry turned; otherwise a no to the question
    // leaves it unstable and Activate ends the report.
    if (nRptWidth > nWidth) {
        if (lAutoLand && !lIsNarrow && oDevice->GetOrientation() == 1) {
            lIsNarrow = true;
            lStable = false;
            return;
        }
        if (!question()(QStringLiteral("Larghezza"))) {
            lStable = false;
            return;
        }
    }
    nRptWidth = std::min(nRptWidth, nWidth);
    // Centred between the margins. Example: page 4800, margins 120 each, width 1000: (4800 - 240 -
    // 1000) / 2 = 1780, plus 120 gives nMargin 1900.
    nMargin = std::max(int((nWidth - nLeftMargin - nRightMargin - nRptWidth) / 2), 0) + nLeftMargin;

    double x = 0;
    for (size_t i = 0; i < aColumns.size(); ++i) {
        TRColumn &column = *aColumns[i];
        // A positive nCol places a column absolutely; otherwise the first starts at nMargin and
        // each next one a separator after the previous right edge.
        if (column.nCol > 0)
            x = column.nCol;
        else if (i == 0)
            x = nMargin;
        else
            x = aColumns[i - 1]->nCalCol + aColumns[i - 1]->nWidth + nSeparator;
        column.nCalCol = x;
    }
    oHeader->Stabilize(nTopMargin, nMargin);
    oTitle->Stabilize(oHeader->nHeight + nTopMargin, nMargin);
    oFooter->Stabilize(nHeight - nDnMargin - oFooter->nHeight, nMargin);
    nTitleRow = oHeader->nHeight + oTitle->nHeight + nTopMargin;

    double dataHeight = 0;
    for (const auto &column : aColumns)
        dataHeight = std::max(dataHeight, column->nDataHeight);
    // Room at the bottom: totals reserve a standard line plus the tallest data line, and one more
    // line with a box; without totals but with separators, ten pen widths for the closing rule.
    nBottomRow = nHeight - oFooter->nHeight - nDnMargin;
    if (lTotal)
        nBottomRow -= nStdLineHeight + dataHeight;
    if (!lTotal && lSeparator)
        nBottomRow -= 10 * oPenHorz.widthF();
    if (lTotal && lBoxOnTotal)
        nBottomRow -= nStdLineHeight;

    // Each title or data line is as tall as the tallest column having that line; aDataHeight holds
    // one height per data line for Play.
    nTitleHeight = 0;
    for (int line = 1; line <= nMaxTitle; ++line) {
        double h = 0;
        for (const auto &column : aColumns)
            if (line <= column->aTitle.size())
                h = std::max(h, column->nTitleHeight);
        nTitleHeight += h;
    }
    aDataHeight.clear();
    for (int line = 1; line <= nMaxData; ++line) {
        double h = 0;
        for (const auto &column : aColumns)
            if (line <= column->aData.size())
                h = std::max(h, column->nDataHeight);
        aDataHeight << h;
    }
    lStable = true;
    // Cleared so page ends start new pages again.
    lFinish = false;
}

void TReport::Activate(Condition bForArg, Condition bWhileArg, ActivateHooks hooks)
{
    fillIfEmpty(bFor, bForArg);
    fillIfEmpty(bWhile, bWhileArg);
    fillIfEmpty(bInit, hooks.bInit);
    fillIfEmpty(bEnd, hooks.bEnd);
    fillIfEmpty(bStartPage, hooks.bStartPage);
    fillIfEmpty(bEndPage, hooks.bEndPage);
    fillIfEmpty(bStartLine, hooks.bStartLine);
    fillIfEmpty(bEndLine, hooks.bEndLine);
    fillIfEmpty(bChange, hooks.bChange);
    fillIfEmpty(bPostEnd, hooks.bPostEnd);
    fillIfEmpty(bPostPage, hooks.bPostPage);
    // By default every record passes, and the loop runs while the source has an eof test that is
    // false; a source without one prints no records.
    if (!bFor)
        bFor = [](TReport &) { return true; };
    if (!bWhile)
        bWhile = [](TReport &r) { return r.m_source.eof && !r.m_source.eof(); };

    if (!lCreated || !oDevice->hDC()) {
        End();
        return;
    }
    Stabilize();
    // After a pass that asked for landscape the page is turned and remeasured; with lIsNarrow
    // already set, a second overflow goes to the question.
    if (lIsNarrow && !lStable && lCreated) {
        oDevice->SetLandscape();
        nWidth = oDevice->nHorzRes();
        nHeight = oDevice->nVertRes();
        Stabilize();
    }
    if (!lStable) {
        End();
        return;
    }
    // oRptWnd points at the dialog only while Play runs; cancelling is offered unless lNoCancel.
    gui::ReportProgressDialog::run(
        QApplication::activeWindow(), cName,
        lScreen ? gui::ReportProgressDialog::Target::Preview
                : gui::ReportProgressDialog::Target::Printer,
        [this](gui::ReportProgressDialog &dialog) {
            oRptWnd = &dialog;
            Play();
            oRptWnd = nullptr;
        },
        !lNoCancel);
    // A screen report hands its device to bPreview, which takes ownership and leaves oDevice
    // empty.
    if (lScreen && bPreview && oDevice && oDevice->hDC())
        bPreview(std::move(oDevice));
}

void TReport::Play()
{
    StartPage();
    if (bInit)
        bInit(*this);
    // The loop stops on lBreak, a cancelled dialog or a false bWhile; records failing bFor are
    // skipped unprinted.
    while (!lBreak && bWhile(*this)) {
        if (oRptWnd) {
            oRptWnd->pump();
            lBreak = lBreak || oRptWnd->isCancelled();
        }
        if (lBreak)
            break;
        if (!bFor(*this)) {
            Skip(1);
            continue;
        }
        if (bStartRecord)
            bStartRecord(*this);
        for (int line = 1; line <= nMaxData; ++line) {
            nDataLine = line;
            const double height = aDataHeight.value(line - 1);
            // Only a record's first data line gets a separator, and not on a page's first row.
            if (!lSummary)
                StartLine(height, lSeparator && line == 1 && !lFirstRow);
            for (auto &column : aColumns) {
                if (!lSummary)
                    column->SayData(nRow, column->nCalCol, line);
                // Totals add each numeric data value passing the column's total condition, even in
                // summary mode where nothing is printed per record.
                if (lTotal && column->lTotal && line <= column->aData.size() &&
                    (!column->lTotalExpr || column->bTotalExpr(*this))) {
                    const xbase::Value value = column->aData[line - 1](*this);
                    if (value.isNumber())
                        column->nTotal += value.number();
                }
            }
            if (!lSummary)
                EndLine(height);
        }
        Skip(1);
    }
    End();
}

int TReport::Skip(int n)
{
    // nCounter counts every skip, filtered records included; bSkip, when set, replaces moving the
    // source.
    ++nCounter;
    callGuarded(flags().change, bChange, *this);
    if (bSkip)
        return bSkip(*this, n);
    return m_source.skip ? m_source.skip(n) : 0;
}

void TReport::StartLine(std::optional<double> heightArg, bool separator)
{
    const double height = heightArg.value_or(nStdLineHeight);
    if (height == 0)
        return;
    // A line reaching the bottom row ends the page first, and on the fresh page the separator is
    // dropped. A height of 0 does nothing.
    if (nRow + height >= nBottomRow) {
        EndPage();
        separator = false;
    }
    if (separator)
        Separator();
    Shadow(height);
    Grid(height);
    callGuarded(flags().startLine, bStartLine, *this);
}

void TReport::EndLine(std::optional<double> heightArg)
{
    const double height = heightArg.value_or(nStdLineHeight);
    callGuarded(flags().endLine, bEndLine, *this);
    nRow += height;
    lFirstRow = false;
    if (nRow >= nBottomRow)
        EndPage();
}

void TReport::NewLine(std::optional<double> height)
{
    StartLine(height);
    // On a first row, right after page start or column titles, the line is started but nRow does
    // not advance.
    if (!lFirstRow)
        EndLine(height);
}

void TReport::StartPage()
{
    oDevice->StartPage();
    // The page number advances before the start hook, so it sees the new number; column titles
    // then set nRow below the titles.
    ++nPage;
    if (oRptWnd) {
        oRptWnd->setPage(nPage);
        lBreak = lBreak || oRptWnd->isCancelled();
    }
    callGuarded(flags().startPage, bStartPage, *this);
    oHeader->Say();
    oTitle->Say();
    ColTitle();
    lFirstRow = true;
}

void TReport::EndPage()
{
    callGuarded(flags().pageEnd, bEndPage, *this);
    PageTotal();
    oFooter->Say();
    callGuarded(flags().pageEnd, bPostPage, *this);
    // bPostEnd runs only on the final page of a report not broken off; every other page end starts
    // the next page at once.
    if (lFinish && !lBreak)
        callGuarded(flags().pageEnd, bPostEnd, *this);
    oDevice->EndPage();
    if (!lFinish)
        StartPage();
}

void TReport::ColTitle()
{
    nRow = nTitleRow;
    // Rules go above and below the titles; title lines get vertical grid only when there is a rule
    // above them.
    TotalLine(nTitleUpLine, 1);
    for (int line = 1; line <= nMaxTitle; ++line) {
        double h = 0;
        for (auto &column : aColumns) {
            column->SayTitle(nRow, column->nCalCol, line);
            if (line <= column->aTitle.size())
                h = std::max(h, column->nTitleHeight);
        }
        if (nTitleUpLine != 0)
            Grid(h, nRow);
        nRow += h;
    }
    TotalLine(nTitleDnLine, 2);
    lFirstRow = true;
}

void TReport::TotalLine(int kind, int placement)
{
    // Kind 1 draws one rule, kind 2 two; other kinds draw nothing and leave nRow. With pen width
    // 8.33, kind 1 uses a band of 83 with the rule at 41, kind 2 a band of 83.3 with rules at 33
    // and 49.
    if (kind != 1 && kind != 2)
        return;
    // With lJoin, rules extend half a separator past each column edge, closing the gaps.
    const double e = lJoin ? nSeparator / 2 : 0;
    const double w = oPenHorz.widthF();
    double t = 0;
    if (kind == 1) {
        t = int(10 * w);
        const double half = int(t * 0.5);
        if (placement == 0)
            Grid(half, nRow);
        else if (placement == 1)
            Grid(half, nRow + half);
        else
            Grid(t, nRow);
        for (auto &column : aColumns)
            oDevice->Line(nRow + half, column->nCalCol - e, nRow + half, column->right() + e,
                          &oPenHorz);
    } else {
        t = 10 * w;
        if (placement == 0)
            Grid(int(t * 0.6), nRow);
        else if (placement == 1)
            Grid(int(t * 0.6), nRow + int(t * 0.4));
        else
            Grid(t, nRow);
        for (auto &column : aColumns) {
            oDevice->Line(nRow + int(t * 0.4), column->nCalCol - e, nRow + int(t * 0.4),
                          column->right() + e, &oPenHorz);
            oDevice->Line(nRow + int(t * 0.6), column->nCalCol - e, nRow + int(t * 0.6),
                          column->right() + e, &oPenHorz);
        }
    }
    nRow += t;
}

void TReport::PageTotal()
{
    // Without totals, or on a page end neither final nor set for page totals, only a closing rule
    // is drawn, when separators or joins are on.
    if (!lTotal || (!lPageTotal && !lFinish)) {
        if (lSeparator || lJoin)
            TotalLine(nTotalLine, 0);
        return;
    }
    if (lBoxOnTotal) {
        TotalLine(nTotalLine, 2);
        Grid();
    } else {
        TotalLine(nTotalLine, 0);
    }
    // Totals are not reset here, so a page total shows the sum so far; the last page shows the
    // grand total label.
    const QString label = lFinish ? cGrandTotal : cPageTotal;
    if (!label.isEmpty()) {
        const QFont &f = font(bStdFont ? bStdFont() : 1);
        oDevice->Say(nRow, aColumns.front()->nCalCol, label, &f, 0, QColor(Qt::black), 2, 0);
    }
    for (auto &column : aColumns)
        column->SayTotal(nRow, column->nCalCol);
    nRow += nStdLineHeight;
    if (lBoxOnTotal)
        TotalLine(nTotalLine, 0);
}

void TReport::Grid(std::optional<double> heightArg, std::optional<double> rowArg)
{
    const double height = heightArg.value_or(nStdLineHeight);
    const double row = rowArg.value_or(nRow);
    // Vertical lines stand half a separator outside each gridded column, in that column's pen.
    if (!lGrid || height == 0)
        return;
    for (auto &column : aColumns) {
        if (!column->lGrid)
            continue;
        const QPen &p = pen(column->nPen);
        const double left = column->nCalCol - nSeparator / 2;
        const double right = column->right() + nSeparator / 2;
        oDevice->Line(row, left, row + height, left, &p);
        oDevice->Line(row, right, row + height, right, &p);
    }
}

void TReport::Separator(int penNumber, std::optional<double> rowArg)
{
    const double row = rowArg.value_or(nRow);
    // Rules drop by nRuleDrop so descenders stay above them; a line of four pen widths follows.
    for (auto &column : aColumns)
        column->Separator(row + nRuleDrop);
    const double w =
        penNumber > 0 && penNumber < aPen.size() ? aPen[penNumber - 1].widthF() : oPenHorz.widthF();
    NewLine(4 * w);
}

void TReport::Shadow(double height)
{
    if (!lShadow)
        return;
    for (auto &column : aColumns) {
        if (!column->lShadow)
            continue;
        // Shading spreads two pen widths past gridded columns to meet the grid lines.
        const double g = column->lGrid ? 2 * pen(column->nPen).widthF() : 0;
        oDevice->FillRect(
            QRectF(QPointF(column->nCalCol - g, nRow), QPointF(column->right() + g, nRow + height)),
            QBrush(nClrShadow));
    }
}

void TReport::End()
{
    // lFinish is set first, so the last EndPage prints grand totals, runs bPostEnd and starts no
    // page. Only a printer report ends its device here; a preview keeps it for bPreview.
    lFinish = true;
    if (!lCreated || !lStable || !oDevice || !oDevice->hDC()) {
        if (oDevice)
            oDevice->End();
        return;
    }
    if (!lBreak && bEnd)
        bEnd(*this);
    EndPage();
    if (lPrinter)
        oDevice->End();
}

TextBlock pageNumberFooter()
{
    return [](const TReport &report) {
        // The page number is right-justified to three places: page 7 prints as two spaces then 7.
        return QStringLiteral("Pag. ") + QString::number(report.nPage).rightJustified(3);
    };
}

} // namespace printing
