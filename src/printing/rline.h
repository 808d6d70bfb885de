#pragma once

#include "printing/report_types.h"

#include <QList>

namespace printing {

// A block of text lines of a report: its header, title or footer.
class TRLine final
{
public:
    TRLine(const QList<TextBlock> &lines, TReport *report, int pad = 1);

    // Measures the lines from y down, the block placed at x. A block whose first line is ""
    // is empty: no height, nothing printed.
    void Stabilize(double y = 0, double x = 0);
    // Prints every line at its y + offset, aligned to the report's body.
    void Say(double offset = 0);
    void Add(const TextBlock &line, const NumberBlock &font = {}, int pad = 0);

    TReport *oReport; // not owned
    QList<TextBlock> aLine;
    QList<NumberBlock> aFont;
    QList<double> aRow;
    QList<double> aWidth;
    QList<int> aPad;
    double nCol = 0;
    double nHeight = 0;
    double nWidth = 0;
};

} // namespace printing
