/*
 * Builds and draws one report column. The constructor fills in defaults for empty data, titles,
 * pictures and fonts and chooses the padding code, Stabilize measures heights and width on the
 * report's printer, and the Say methods print titles, formatted data and totals at positions the
 * report passes in. Every evaluation and drawing goes through oReport, so its fonts, pens, device
 * and cCharPattern must be ready before Stabilize. Stabilize must run before any Say, since the
 * width it computes bounds every printed text.
 */
#include "printing/rcolumn.h"

#include "printing/report.h"
#include "printing/rptformat.h"

namespace printing {

// Empty lists become one blank entry, so later first() and [line - 1] calls on aData, aTitle and
// aPicture always find something; a pen number of 0 or less becomes 1.
TRColumn::TRColumn(const QList<TextBlock> &title, double col, const QList<DataBlock> &data,
                   int size, const QStringList &pictures, const NumberBlock &dataFont, bool total,
                   const Condition &totalExpr, const QString &align, bool shadow, bool grid,
                   int pen, TReport *report)
    : oReport(report),
      aData(data.isEmpty() ? QList<DataBlock>{[](const TReport &) { return xbase::Value(""); }}
                           : data),
      aTitle(title.isEmpty() ? QList<TextBlock>{fixedText(QString())} : title),
      aPicture(pictures.isEmpty() ? QStringList{QString()} : pictures),
      bDataFont(dataFont ? dataFont : NumberBlock([] { return 1; })), bTitleFont([] { return 1; }),
      bTotalFont(bDataFont), bTotalExpr(totalExpr), nCol(col), nSize(size),
      nPen(pen <= 0 ? 1 : pen), lTotal(total), lShadow(shadow), lGrid(grid),
      lTotalExpr(bool(totalExpr))
{
    // The first picture also formats the total, and missing pictures are padded with it: with
    // pictures {"999"} and three data lines, every line uses "999".
    cTotalPict = aPicture.first();
    while (aPicture.size() < aData.size())
        aPicture << cTotalPict;
    // Padding code 1 is left, 2 right, anything else centred, as sayWhole reads it. With no
    // alignment, the first data line is evaluated now, so the choice follows the record current at
    // construction.
    if (align.trimmed().isEmpty())
        nPad = aData.first()(*oReport).isNumber() ? 2 : 1;
    else
        nPad = alignmentCode(align, 1);
}

void TRColumn::Stabilize(int position)
{
    TPrinter *device = oReport->device();
    const QFont &dataFont = oReport->font(bDataFont());
    const QFont &titleFont = oReport->font(bTitleFont());
    nDataHeight = device->GetTextHeight(dataFont);
    nTitleHeight = device->GetTextHeight(titleFont);
    const QString pattern = oReport->cCharPattern;
    // A fixed size measures nSize repetitions of the pattern character. Size 0 takes the widest
    // data line or title, each counted as pattern characters of its own length: a 5-character
    // title over 3-character values gives five pattern characters in the title font.
    if (nSize != 0) {
        nWidth = device->GetTextWidth(pattern.repeated(nSize), dataFont);
    } else {
        for (int line = 1; line <= aData.size(); ++line)
            nWidth = std::max(
                nWidth, device->GetTextWidth(pattern.repeated(dataText(line).size()), dataFont));
        for (const TextBlock &title : std::as_const(aTitle))
            nWidth = std::max(
                nWidth, device->GetTextWidth(pattern.repeated(title(*oReport).size()), titleFont));
    }
    nOrder = position;
}

QString TRColumn::dataText(int line) const
{
    // Lines count from 1; aPicture.value gives an empty picture out of range, and trailing spaces
    // are cut so right alignment ends at the last visible character.
    const xbase::Value value = aData[line - 1](*oReport);
    QString text = rptTransform(value, aPicture.value(line - 1));
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

void TRColumn::SayTitle(double row, double col, int line)
{
    // A column with fewer title lines than the report's tallest title prints nothing on the extra
    // lines.
    if (line > aTitle.size())
        return;
    nCurLine = line;
    const QFont &font = oReport->font(bTitleFont());
    oReport->device()->Say(row, col, aTitle[line - 1](*oReport), &font, nWidth, Qt::black, 1,
                           nPad - 1);
}

void TRColumn::SayData(double row, double col, int line)
{
    if (line > aData.size())
        return;
    nCurLine = line;
    sayWhole(row, col, dataText(line), oReport->font(bDataFont()));
}

void TRColumn::sayWhole(double row, double col, const QString &text, const QFont &font)
{
    // A right-aligned or centred value (a code, an amount) wider than its column is printed whole
    // over its left edge: a number must never lose digits. Left-aligned texts are cut as usual.
    double width = nWidth;
    // Example: right-aligned (nPad 2), width 100, text needing 130: it starts 30 pixels further
    // left and gets 130; centred, it moves 15 left.
    if (nPad != 1) {
        const double needed = oReport->device()->GetTextWidth(text, font);
        if (needed > width) {
            col -= nPad == 2 ? needed - width : (needed - width) / 2;
            width = needed;
        }
    }
    oReport->device()->Say(row, col, text, &font, width, Qt::black, 1, nPad - 1);
}

void TRColumn::SayTotal(double row, double col)
{
    if (!lTotal)
        return;
    sayWhole(row, col, rptTransform(xbase::Value(nTotal), cTotalPict), oReport->font(bTotalFont()));
}

void TRColumn::Separator(double row, bool force)
{
    // A column with lSeparator off draws its rule only when forced.
    if (!lSeparator && !force)
        return;
    // With a grid the rule reaches half a separator past each edge, meeting the vertical lines the
    // report draws there.
    const double g = lGrid ? int(oReport->nSeparator / 2) : 0;
    const QPen &pen = oReport->pen(nPen);
    oReport->device()->Line(row, nCalCol - g, row, nCalCol + nWidth + g, &pen);
}

} // namespace printing
