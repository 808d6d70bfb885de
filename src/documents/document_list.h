#pragma once

#include "framework/list_report.h"
#include "framework/list_window.h"
#include "framework/register_functions.h"
#include "framework/register_names.h"

#include <QString>

#include <functional>
#include <vector>

namespace framework {
struct WindowRecord;
}

namespace documents {

// ---- What every document list shares (invoices, credit notes, delivery notes, quotes,
// supplier orders, the job agenda); each kind states only its columns, colours and buttons.

// The lists' pictures of a document number and of a total.
inline constexpr const char16_t *kListNumberPicture = u"@E 999,999";
inline constexpr const char16_t *kListTotalPicture = u"@E 999,999,999.99";

// A list's cells: a date field as "dd-mm-yyyy", a text field as stored, a total field in the
// total picture.
std::function<QString(const table::WorkArea &)> listDateCell(const QString &field);
std::function<QString(const table::WorkArea &)> listTextCell(const QString &field);
std::function<QString(const table::WorkArea &)> listTotalCell(const QString &field);

// Declares a list's register functions under names.prefix: edit as GET, print as STA, search
// as SRC, and as INF the window's caption (its own when it has one, else names.caption).
void declareListFunctions(const framework::RegisterNames &names, framework::EditFunction edit,
                          framework::ListPrintFunction print, framework::SearchFunction search);

// A list's window: the table from the top in order 1, the columns in the entry font, the
// first five standard bar buttons and "Stampa   " over printBitmap, which prints the current
// document over its form. The kind adds its colours and buttons, then opens it.
framework::ListWindowSpec documentListWindow(
    const framework::RegisterNames &names, std::vector<framework::ListColumn> columns,
    const QString &printBitmap, std::function<bool(framework::WindowRecord &)> printDocument);

// A figure column of a list print: the field of the row printed, right-aligned in picture;
// total: summed on the total line.
framework::ListReportColumn listFigureColumn(const framework::WindowRecord &record,
                                             const QString &title, int width,
                                             const QString &field, const char16_t *picture,
                                             bool total = false);

// `*_SRC` of every list: the search prompt; a number other than 0 is sought on numberOrder,
// any other text upper-cased on nameOrder, soft, the last record past the end; the list stays
// in the order searched. True.
bool searchList(framework::WindowRecord &record, int key, int numberOrder, int nameOrder);

// ---- The invoice, credit-note and delivery-note lists.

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
// `*_SRC`: searchList on the spec's number and name orders. True.
bool searchDocumentList(const DocumentListSpec &spec, framework::WindowRecord &record, int key);

} // namespace documents
