#pragma once

#include "platform/xbase/date.h"
#include "platform/xbase/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace gui {
class Meter;
class MeterLabel;
} // namespace gui

namespace table {
class WorkArea;
}

namespace accounts {

// The customer ledger's generated rows: one per saved invoice ("F") and credit note ("N"),
// marked "X" in LINK, dated with the document, carrying its reference and its total (negated
// for a credit note). Rows typed by hand (LINK blank) are never touched here.

// `AGG_CONT`: keeps the generated row of one document in step after its save. mode 1 (new)
// appends the row; 2 (modified) removes the row of the old key and appends the new one; 3
// (deleted) only removes. The old row is the first generated row whose type, date, number,
// letter and customer equal the old ones; none found removes nothing. Returns false when the
// work was not done: CONTACLI could not be opened, the old row could not be locked (then
// nothing is appended either, so a document never has two rows), or the append was refused.
// The caller tells the user; this shows only the retry questions of the open and the lock.
bool AGG_CONT(int mode, const QString &type, const xbase::Date &date, int number,
              const QString &letter, double total, int customer, const QString &customerName,
              const xbase::Date &oldDate, int oldNumber, const QString &oldLetter,
              int oldCustomer);

// The generated row of one document in an open CONTACLI, as AGG_CONT finds it: its record, 0
// when the document has none. Moves the area.
std::uint32_t generatedRowOf(table::WorkArea &ledger, const QString &type, const xbase::Date &date,
                             int number, const QString &letter, int customer);
// The fields of a document's generated row as AGG_CONT writes them (the total negated for a
// credit note), by field name.
std::vector<std::pair<QString, xbase::Value>>
generatedRowFields(const QString &type, const xbase::Date &date, int number, const QString &letter,
                   double total, int customer, const QString &customerName);

// `VER_CONT`: writes every generated row again from the invoice and credit-note headers, with
// the rebuild's label and meter. Reads FATTURE and NOTACRE first and holds CONTACLI exclusive
// before it changes anything: when one of the three cannot be opened nothing changes. Returns
// what could not be done (one Italian text naming the table), empty when all was done.
QStringList VER_CONT(gui::MeterLabel &label, gui::Meter &meter);

// `MOV_INF`: the reference text of the current row of a customer or supplier ledger table:
// "F 05/A del 15-03-2011 - description", or only its parts that are there.
QString MOV_INF(const table::WorkArea &area);
// A reference's document number as the reference texts show it: below 10 with a leading zero
// ("05"), otherwise as it is.
QString referenceNumberText(qint64 number);
// The same with one type letter written as a word: "Mur. 05/VI del ..." for the letter "L".
QString MOV_INF(const table::WorkArea &area, const QString &letter, const QString &word);
// The same for the table open under alias. Requires: a table is open under it.
QString MOV_INF(const QString &alias);

} // namespace accounts
