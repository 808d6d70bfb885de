/*
 * Holds one block of report text lines, with a font number, a measured row, a width and a pad per
 * line, kept as parallel lists that the constructor and Add keep the same length. Stabilize
 * measures the block on the report's printer, stacking the lines downwards from y. Say then draws
 * each line at its stored row. Add reruns the whole report's Stabilize once the report is stable,
 * so a line added later is measured too.
 */
#include "printing/rline.h"

#include "printing/report.h"

namespace printing {

// An empty list becomes one line of fixed empty text, which marks the block as empty for both
// Stabilize and Say.
TRLine::TRLine(const QList<TextBlock> &lines, TReport *report, int pad)
    : oReport(report), aLine(lines.isEmpty() ? QList<TextBlock>{fixedText(QString())} : lines)
{
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        aFont << NumberBlock([] { return 1; });
        aRow << 0;
        aWidth << 0;
        aPad << pad;
    }
}

void TRLine::Stabilize(double y, double x)
{
    nCol = x;
    nWidth = 0;
    nHeight = 0;
    TPrinter *device = oReport->device();
    // With an empty first line or no printer, the width and height stay zero, so the block takes
    // no room; only nCol is set.
    if (aLine.first()(*oReport).isEmpty() || !device)
        return;
    double running = y;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const QFont &font = oReport->font(aFont[i]());
        aRow[i] = running;
        // Rows stack by each line's font height. For example, fonts 20 and 30 pixels high starting
        // at y = 100 give rows 100 and 120 and an nHeight of 50.
        running += device->GetTextHeight(font);
        aWidth[i] = device->GetTextWidth(aLine[i](*oReport), font);
        nWidth = std::max(nWidth, aWidth[i]);
    }
    nHeight = running - y;
}

void TRLine::Say(double offset)
{
    TPrinter *device = oReport->device();
    if (!device || aLine.first()(*oReport).isEmpty())
        return;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const QString text = aLine[i](*oReport);
        const QFont &font = oReport->font(aFont[i]());
        const double width = device->GetTextWidth(text, font);
        double x = nCol;
        // Pad 2 ends the text at the report's right edge. Pad 3 centres it in the report width,
        // truncating both halves: with nMargin 50, nRptWidth 1001 and a width of 201, x = 50 + 500
        // - 100 = 450. Any other pad starts at nCol.
        if (aPad[i] == 2)
            x = oReport->nMargin + oReport->nRptWidth - width;
        else if (aPad[i] == 3)
            x = oReport->nMargin + int(oReport->nRptWidth / 2) - int(width / 2);
        device->Say(aRow[i] + offset, x, text, &font, 0, QColor(Qt::black), 1, 0);
    }
}

void TRLine::Add(const TextBlock &line, const NumberBlock &font, int pad)
{
    aLine << line;
    aFont << (font ? font : NumberBlock([] { return 1; }));
    aRow << 0;
    aWidth << 0;
    // Pad 0 takes the first line's pad. The constructor always leaves at least one line, so the
    // fallback of 1 applies only if aPad has been emptied.
    aPad << (pad == 0 ? (aPad.isEmpty() ? 1 : aPad.first()) : pad);
    if (oReport->lStable)
        oReport->Stabilize();
}

} // namespace printing
