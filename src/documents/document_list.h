#pragma once

#include "framework/register_names.h"

#include <QString>

#include <functional>

namespace framework {
struct WindowRecord;
}

namespace documents {

// A document list window (invoices, credit notes, delivery notes): its table in order 1 from
// the top, a column per date, number (with "/" and the letter), total when the kind has one,
// and party name; the standard first five bar buttons and "Stampa   ", which prints the
// current document over its form.
struct DocumentListSpec
{
    framework::RegisterNames names; // table, prefix, singular, plural, caption, icon
    QString dateHeader;             // "Fattura del"
    QString numberHeader;           // "Fattura N."
    QString totalHeader;            // "Totale Fattura"; empty: no total column
    QString dateField;              // "FATDEL"
    QString numberField;            // "FATNUM"
    QString letterField;            // "FATLET"
    QString totalField;             // "TOTFAT"
    int nameOrder = 4;              // the customer-name order ("Cliente" header, text search)
    int numberOrder = 2;
    QString printBitmap;            // "FAT_BAR"
    std::function<bool(framework::WindowRecord &)> printDocument; // `*_GUI`
    // List-print widths of the date, number, total and name columns, in characters.
    int dateWidth = 9;
    int numberWidth = 9;
    int totalWidth = 11;
    int nameWidth = 48;
};

// Declares the list's register functions (prefix + GET, INF, STA, SRC) with edit as its GET.
void declareDocumentList(const DocumentListSpec &spec,
                         std::function<bool(int mode, framework::WindowRecord &)> edit);
// `*_BRW`: opens the list window. True.
bool openDocumentList(const DocumentListSpec &spec);
// `*_STA`: the list print, into the preview or to the printer. False when no report started.
bool printDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record,
                       bool preview);
// `*_SRC`: the search prompt; a number other than 0 is sought on the number order, any other
// text upper-cased on the name order, soft, the last record past the end; the list stays in
// the order searched. True.
bool searchDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, int key);

} // namespace documents
