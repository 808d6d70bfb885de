#pragma once

#include <QString>

namespace table {
class WorkArea;
}
namespace framework {
struct WindowRecord;
}

namespace accounts {

struct LedgerBook;

// How a window's row dialog differs from the movements window's.
struct RowDialogRules
{
    // A card: the party is the card's (its window record's party) and is never changed here.
    bool partyFixed = false;
    // A new row proposes the highest protocol number + 1 (where rows carry one).
    bool proposeProtocol = true;
};

// `MCLI_GET`, `MFOR_GET`, `SCLI_GET`, `SFOR_GET`: the row dialog in mode 1 to 4 over the
// window's current row. A row generated from a document opens read-only in a book that keeps
// them so, titled with its reference. False, with no dialog, when a row is needed and the list
// is empty.
bool editLedgerRow(const LedgerBook &book, int mode, framework::WindowRecord &record,
                   const RowDialogRules &rules);

// `MCLI_REPL`, `MFOR_REPL`: the dialog's buffers into the current row; a book that marks
// credits sets "X" when the credit is not 0. LINK is otherwise never written, nor the
// protocol number of a book without one. False when a value was refused.
bool copyLedgerRow(const LedgerBook &book, const QString &alias, framework::WindowRecord &record);

// The highest protocol number + 1 (1 in an empty table) of the window's table, read on the
// protocol order; the table is left in its order and on its row.
double nextProtocol(table::WorkArea &area, const QString &protocolField);

// `MFOR_SRC`: the protocol search. True.
bool searchProtocol(framework::WindowRecord &record, int key);

} // namespace accounts
