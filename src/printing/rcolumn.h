#pragma once

#include "printing/report_types.h"

#include <QFont>
#include <QStringList>

namespace printing {

// A column of a report: title lines, data lines evaluated per record, pictures, width in "B"
// characters of its data font, alignment, total, vertical rules.
class TRColumn final
{
public:
    // cAlign: "LEFT", "RIGHT", "CENTER"; empty: right-aligned when the first data line gives a
    // number now, else left-aligned.
    TRColumn(const QList<TextBlock> &aTitle, double nCol, const QList<DataBlock> &aData, int nSize,
             const QStringList &aPicture, const NumberBlock &bDataFont, bool lTotal,
             const Condition &bTotalExpr, const QString &cAlign, bool lShadow, bool lGrid, int nPen,
             TReport *oReport);

    void Stabilize(int position);
    void SayTitle(double nRow, double nCol, int nLine = 1);
    void SayData(double nRow, double nCol, int nLine = 1);
    void SayTotal(double nRow, double nCol);
    void Separator(double nRow, bool force = false);

    // The text a data line prints: formatted with its picture, trimmed on the right.
    QString dataText(int nLine) const;
    // Says a data or total text; see the definition for values wider than the column.
    void sayWhole(double row, double col, const QString &text, const QFont &font);
    double right() const { return nCalCol + nWidth; }

    TReport *oReport; // not owned
    QList<DataBlock> aData;
    QList<TextBlock> aTitle;
    QStringList aPicture;
    NumberBlock bDataFont;
    NumberBlock bTitleFont;
    NumberBlock bTotalFont;
    Condition bTotalExpr;
    QString cTotalPict;
    double nWidth = 0;
    double nDataHeight = 0;
    double nTitleHeight = 0;
    double nTotal = 0;
    double nCol = 0;
    int nSize = 0;
    int nPad = 1;
    int nPen = 1;
    int nOrder = 0;
    double nCalCol = 0;
    int nCurLine = 0;
    bool lTotal = false;
    bool lShadow = false;
    bool lGrid = false;
    bool lTotalExpr = false;
    bool lSeparator = true;
};

} // namespace printing
