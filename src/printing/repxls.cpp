/*
 * Exports a TXReport's records into a worksheet file instead of onto pages. The constructor
 * rewinds the report's record source, runs bPreInit, turns every report font into a worksheet
 * font, registers one number format per distinct column picture, and then opens the TFileXLS. Save
 * runs Stabilize, FormatColumns and Play in that order under a wait box. Play writes the header,
 * the title and the column titles once, then one worksheet row per data line of each record that
 * passes bWhile and bFor, and ends with the totals row and a break. nRow is the row cursor that
 * each writer reads and then advances.
 */
#include "printing/repxls.h"

#include "printing/xreport.h"

#include "platform/gui/wait_box.h"
#include <QApplication>

#include <cmath>
#include <map>

namespace printing {

namespace {

// Report pads use 1 for left, 2 for right and 3 for centred, as in TReport::Say. This maps pad 3
// to 2 and pad 2 to 3, and every other pad to 1.
int xlsAlign(int reportPad)
{
    return reportPad == 3 ? 2 : reportPad == 2 ? 3 : 1;
}

} // namespace


// For type "N", the format keeps one zero per character after the picture's point, counted after
// trimming. "999,999.99" gives "#,##0.00", and a picture without a point gives "#,##0". Type "D"
// gives a day/month/year format, and any other type gives "General".
QString CHANGEPICTURE(const QString &picture, const QString &type)
{
    if (type == QStringLiteral("N")) {
        const qsizetype point = picture.indexOf(u'.');
        if (point < 0)
            return QStringLiteral("#,##0");
        const QString after = picture.mid(point + 1).trimmed();
        return QStringLiteral("#,##0.") + QString(after.size(), u'0');
    }
    if (type == QStringLiteral("D"))
        return QStringLiteral("dd/mm/yyyy");
    return QStringLiteral("General");
}

TRepXLS::TRepXLS(TXReport *report, const QString &file) : oRpt(report), cFile(file)
{
    oRpt->Cargo = xbase::Value(1);
    const ReportSource &records = oRpt->source();
    // The source counts as open when it has a goTop and either gives no isOpen or its isOpen says
    // yes. The same flag decides below whether data callbacks may be evaluated to learn their
    // value type.
    const bool tableOpen = records.goTop && (!records.isOpen || records.isOpen());
    if (tableOpen)
        oRpt->source().goTop();
    if (oRpt->bPreInit)
        oRpt->bPreInit(*oRpt);
    for (const QFont &f : std::as_const(oRpt->aFont)) {
        // Report fonts are sized in device pixels, so this converts them to points at the
        // printer's vertical resolution. For example, 50 pixels at 300 gives lround(50 * 72 / 300)
        // = 12. The max keeps the divisor at least 1 when nLogPixY is 0. aFont keeps the handles
        // in report font order, which cFont relies on.
        const int size = int(std::lround(f.pixelSize() * 72.0 / std::max(oRpt->nLogPixY, 1)));
        aFont << XLSFONT(f.family(), size, f.bold(), f.italic(), f.underline(), f.strikeOut());
    }
    for (const auto &column : oRpt->aColumns) {
        for (qsizetype line = 0; line < column->aPicture.size(); ++line) {
            const QString &picture = column->aPicture[line];
            if (picture.isEmpty())
                continue;
            QString type = QStringLiteral("C");
            // The type comes from evaluating the line's data callback on the current record, the
            // first one after goTop. Without an open table the picture is treated as character,
            // which gives "General".
            if (tableOpen && line < column->aData.size())
                type = xbase::typeLetter(column->aData[line](*oRpt));
            const QString format = CHANGEPICTURE(picture, type);
            // Each format string is registered only once. A later picture that yields the same
            // string reuses the first handle.
            bool known = false;
            for (const auto &pair : std::as_const(aFormat))
                known = known || pair.second == format;
            if (!known)
                aFormat << qMakePair(XLSFORMAT(format), format);
        }
        // Play adds into nTotal, so every column's total starts from zero for this export.
        column->nTotal = 0;
    }
    oXls = std::make_unique<TFileXLS>(cFile, true, 0, false, true, nullptr);
}

int TRepXLS::cFont(int n) const
{
    // Report font numbers are 1-based. Any number outside 1..aFont.size() gives 0.
    return n >= 1 && n <= aFont.size() ? aFont[n - 1] : 0;
}

int TRepXLS::cFormat(const QString &picture, const QString &type) const
{
    // This rebuilds the format string and looks up the handle the constructor registered for it. A
    // string that was never registered, for instance from a value whose type differs from the one
    // seen on the first record, gives 0.
    const QString format = CHANGEPICTURE(picture, type);
    for (const auto &pair : aFormat)
        if (pair.second == format)
            return pair.first;
    return 0;
}

bool TRepXLS::Save()
{
    {
        // The inner braces close the wait box before the display settings are written and the file
        // ends. processEvents lets the box paint before the replay starts.
        gui::WaitBox wait(QApplication::activeWindow(), QString(),
                          {QStringLiteral("Esportazione EXCEL ...")});
        QApplication::processEvents();
        Stabilize();
        FormatColumns();
        Play();
    }
    oXls->SetDisplay(0, 0, 200, 300, false, false, true, true, false);
    return oXls->End();
}

void TRepXLS::Stabilize()
{
    // This only counts title lines and data lines and notes whether any column totals. Unlike the
    // printed report, a worksheet needs no page layout.
    oRpt->nMaxTitle = oRpt->nMaxData = 0;
    oRpt->lTotal = false;
    for (const auto &column : oRpt->aColumns) {
        oRpt->nMaxTitle = std::max(oRpt->nMaxTitle, int(column->aTitle.size()));
        oRpt->nMaxData = std::max(oRpt->nMaxData, int(column->aData.size()));
        oRpt->lTotal = oRpt->lTotal || column->lTotal;
    }
    oRpt->lStable = true;
    oRpt->lFinish = false;
}

void TRepXLS::FormatColumns()
{
    // Report column i becomes worksheet column i + 1, with its device-pixel width divided by
    // 18.85.
    for (size_t i = 0; i < oRpt->aColumns.size(); ++i)
        oXls->_Col(int(i) + 1, int(i) + 1, oRpt->aColumns[i]->nWidth / 18.85, false);
}

void TRepXLS::SayHeader()
{
    const TRLine &header = *oRpt->oHeader;
    const int columns = int(oRpt->aColumns.size());
    QList<double> positions;
    int last = nRow;
    // Header lines that share a measured row (aRow from TRLine::Stabilize) land on the same
    // worksheet row. Each distinct aRow value takes the next row after nRow, in order of first
    // appearance, so aRow values {0, 0, 20} go to rows nRow+1, nRow+1 and nRow+2. Empty lines are
    // skipped and claim no row.
    for (qsizetype i = 0; i < header.aLine.size(); ++i) {
        const QString text = header.aLine[i](*oRpt);
        if (text.isEmpty())
            continue;
        if (!positions.contains(header.aRow[i]))
            positions << header.aRow[i];
        const int row = nRow + int(positions.indexOf(header.aRow[i])) + 1;
        XlsAttributes a;
        a.font = cFont(header.aFont[i]());
        int col = 1;
        // Centred lines go to the middle column and right-aligned lines go to the last one. For
        // example, 7 columns put a centred line in column lround(3.5) = 4.
        if (header.aPad[i] == 3)
            col = std::max(1, int(std::lround(columns / 2.0)));
        else if (header.aPad[i] == 2)
            col = columns;
        a.align = xlsAlign(header.aPad[i]);
        oXls->Say(row, col, xbase::Value(text), a);
        last = std::max(last, row);
    }
    // nRow ends on the last header row written, or stays unchanged when every line was empty.
    nRow = last;
}

void TRepXLS::SayTitle()
{
    const TRLine &title = *oRpt->oTitle;
    const int columns = int(oRpt->aColumns.size());
    int last = nRow;
    for (qsizetype i = 0; i < title.aLine.size(); ++i) {
        const QString text = title.aLine[i](*oRpt);
        if (text.isEmpty())
            continue;
        // Unlike the header, each title line keeps its own row at nRow + index + 1, so an empty
        // title line still leaves its row blank.
        const int row = nRow + int(i) + 1;
        XlsAttributes a;
        a.font = cFont(title.aFont[i]());
        int col = 1;
        if (title.aPad[i] == 3)
            col = std::max(1, int(std::lround(columns / 2.0)));
        else if (title.aPad[i] == 2)
            col = columns;
        a.align = xlsAlign(title.aPad[i]);
        oXls->Say(row, col, xbase::Value(text), a);
        last = row;
    }
    // The cursor moves to the row after the last title row written, or after the incoming nRow,
    // and never drops below 2.
    nRow = std::max(1, last) + 1;
}

void TRepXLS::ColTitle()
{
    // up marks the first column-title line and down marks the last; a zero nTitleUpLine or
    // nTitleDnLine drops the mark. A single title line gets both.
    const int up = oRpt->nTitleUpLine != 0 ? 32 : 0;
    const int down = oRpt->nTitleDnLine != 0 ? 64 : 0;
    const int lines = oRpt->nMaxTitle;
    for (int l = 1; l <= lines; ++l) {
        int border = 0;
        if (lines == 1)
            border = up | down;
        else if (l == 1)
            border = up;
        else if (l == lines)
            border = down;
        for (size_t c = 0; c < oRpt->aColumns.size(); ++c) {
            const TRColumn &column = *oRpt->aColumns[c];
            XlsAttributes a;
            a.border = border;
            const QString text =
                l <= column.aTitle.size() ? column.aTitle[l - 1](*oRpt) : QString();
            // A missing or empty title still gets a blank cell carrying the border, so the border
            // runs across every column.
            if (text.isEmpty()) {
                oXls->Blank(nRow + l, int(c) + 1, a);
                continue;
            }
            a.font = cFont(column.bTitleFont());
            a.align = xlsAlign(column.nPad);
            oXls->Say(nRow + l, int(c) + 1, xbase::Value(text), a);
        }
    }
    // Titles fill rows nRow+1 to nRow+lines, and the extra row leaves a blank row before the first
    // data row.
    nRow = nRow + lines + 2;
}

// StartPage runs only once, because the worksheet has no pages. Header, title and column titles
// are therefore written a single time.
void TRepXLS::StartPage()
{
    if (oRpt->bStartPage)
        oRpt->bStartPage(*oRpt);
    SayHeader();
    SayTitle();
    ColTitle();
    oRpt->lFirstRow = true;
}

void TRepXLS::SayData(int c, int line)
{
    const TRColumn &column = *oRpt->aColumns[c];
    // line is 1-based. A column with fewer data lines leaves its cell untouched on that row.
    if (line > column.aData.size())
        return;
    const xbase::Value value = column.aData[line - 1](*oRpt);
    XlsAttributes a;
    a.font = cFont(column.bDataFont());
    a.align = xlsAlign(column.nPad);
    const QString picture = column.aPicture.value(line - 1);
    // The format is looked up from this value's own type, so a number written under a picture
    // keeps its numeric format.
    a.format = picture.isEmpty() ? 0 : cFormat(picture, xbase::typeLetter(value));
    oXls->Say(nRow, c + 1, value, a);
}

void TRepXLS::Play()
{
    StartPage();
    // Records are walked until bWhile fails. Without a bWhile, no data rows are written. A record
    // that fails bFor is skipped without any output. processEvents on each record lets the wait
    // box repaint.
    while (oRpt->bWhile && oRpt->bWhile(*oRpt)) {
        QApplication::processEvents();
        if (oRpt->bFor && !oRpt->bFor(*oRpt)) {
            oRpt->Skip(1);
            continue;
        }
        if (oRpt->bStartRecord)
            oRpt->bStartRecord(*oRpt);
        for (int line = 1; line <= oRpt->nMaxData; ++line) {
            for (size_t c = 0; c < oRpt->aColumns.size(); ++c) {
                SayData(int(c), line);
                TRColumn &column = *oRpt->aColumns[c];
                // A column adds to its total only when the report totals at all, the column
                // totals, the column has this line, and its bTotalExpr accepts the record whenever
                // lTotalExpr is set. The data callback runs a second time here, and values that
                // are not numbers add nothing.
                if (oRpt->lTotal && column.lTotal && line <= column.aData.size() &&
                    (!column.lTotalExpr || column.bTotalExpr(*oRpt))) {
                    const xbase::Value value = column.aData[line - 1](*oRpt);
                    if (value.isNumber())
                        column.nTotal += value.number();
                }
            }
            // Each data line takes its own worksheet row. A record is therefore nMaxData rows tall
            // even in columns that have fewer lines.
            ++nRow;
        }
        oRpt->Skip(1);
    }
    // lFinish is raised before bEnd and the closing callbacks run.
    oRpt->lFinish = true;
    if (oRpt->bEnd)
        oRpt->bEnd(*oRpt);
    EndPage();
}

void TRepXLS::EndPage()
{
    // The order is bEndPage, the totals row, bPostPage, bPostEnd, and finally a break below the
    // totals row.
    if (oRpt->bEndPage)
        oRpt->bEndPage(*oRpt);
    PageTotal();
    if (oRpt->bPostPage)
        oRpt->bPostPage(*oRpt);
    if (oRpt->bPostEnd)
        oRpt->bPostEnd(*oRpt);
    oXls->AddBreak({nRow + 1});
}

void TRepXLS::PageTotal()
{
    // The totals go on nRow, the row after the last data line. Without any total, only a row of
    // bordered blanks is written, and only when lSeparator or lJoin is set.
    const int border = oRpt->lBoxOnTotal ? 120 : 32;
    const int columns = int(oRpt->aColumns.size());
    if (!oRpt->lTotal) {
        if (oRpt->lSeparator || oRpt->lJoin)
            for (int c = 1; c <= columns; ++c) {
                XlsAttributes a;
                a.border = border;
                oXls->Blank(nRow, c, a);
            }
        return;
    }
    int lastFont = 0;
    for (int c = 0; c < columns; ++c) {
        const TRColumn &column = *oRpt->aColumns[c];
        XlsAttributes a;
        a.border = border;
        if (!column.lTotal) {
            oXls->Blank(nRow, c + 1, a);
            continue;
        }
        a.font = cFont(column.bTotalFont());
        a.format = cFormat(column.cTotalPict, QStringLiteral("N"));
        a.align = xlsAlign(column.nPad);
        lastFont = a.font;
        oXls->Say(nRow, c + 1, xbase::Value(column.nTotal), a);
    }
    // The grand-total text overwrites column 1. It uses the font of the last totalled column, or 0
    // when no column totals.
    if (!oRpt->cGrandTotal.isEmpty()) {
        XlsAttributes a;
        a.border = border;
        a.align = 1;
        a.font = lastFont;
        oXls->Say(nRow, 1, xbase::Value(oRpt->cGrandTotal), a);
    }
}

} // namespace printing
