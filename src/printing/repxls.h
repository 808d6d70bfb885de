#pragma once

#include "printing/xlsfile.h"

#include <QList>
#include <QPair>

#include <memory>

namespace printing {

class TXReport;

// Replays a report's rows into an Excel 2.x worksheet: header, titles, column titles, one
// worksheet row per data line, totals; widths, fonts and number formats from the report.
class TRepXLS final
{
public:
    TRepXLS(TXReport *oRpt, const QString &cFile = QStringLiteral("MyFile.xls"));
    // Replays, writes the display settings and ends the file; false when it was not written.
    bool Save();

    const QList<int> &fonts() const { return aFont; }
    int lastRow() const { return nRow; }

private:
    int cFormat(const QString &picture, const QString &type) const;
    int cFont(int n) const;
    void FormatColumns();
    void SayHeader();
    void SayTitle();
    void Play();
    void ColTitle();
    void PageTotal();
    void StartPage();
    void EndPage();
    void SayData(int column, int line);
    void Stabilize();

    TXReport *oRpt; // not owned
    std::unique_ptr<TFileXLS> oXls;
    QString cFile;
    QList<int> aFont;
    QList<QPair<int, QString>> aFormat;
    int nRow = 0;
};

// A display picture and a value type letter to a spreadsheet number format.
QString CHANGEPICTURE(const QString &picture, const QString &type);


} // namespace printing
