#pragma once

#include "documents/calc_iva.h"
#include "masterdata/counter_hold.h"
#include "platform/xbase/value.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace table {
struct TableSchema;
class WorkArea;
} // namespace table
namespace framework {
class EditBuffers;
}

namespace documents {

struct DocumentState;
struct SavePlan;

// One row of a document's line grid (the rows every kind keeps in memory while its dialog is
// open). A kind uses the parts it has: an invoice code, description, VAT code, quantity, price
// and amount; a delivery note code, description, quantity and unit; a job card all of them.
struct LineRow
{
    QString code;        // article code, 15 characters
    QString description; // 50 characters
    int vatCode = 0;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    QString unit;
    bool labour = false;
    double cost = 0;
    bool material = false;

    friend bool operator==(const LineRow &, const LineRow &) = default;
};

enum class LinePart
{
    Code,
    Description,
    VatCode,
    Quantity,
    Price,
    Amount,
    Unit,
    Labour,
    Cost,
    Material,
};

// Where a part of the row is stored in the line table.
struct LineField
{
    LinePart part;
    QString field;
    // A text stored cut to this many characters (0: as it stands); the field's width is part
    // of the file format, and a kind may keep less than its grid holds.
    int width = 0;
};

// A new document's number held for its save: read under its counter's record lock, so that no
// other workstation can get it meanwhile, and taken (counter.take) only once nothing can refuse
// the save any more.
struct HeldNumber
{
    int number = 0;
    QString letter;
    masterdata::CounterHold counter; // held whenever refusal is empty
    QString refusal; // not empty: no number; nothing is written and this is told
};

// What a save tells after its own message about the tables it keeps in step with the document.
struct EffectsOutcome
{
    QString warning; // told after the save's own message
};

// Other tables a kind's save keeps in step with the document (job cards: the warehouse unloads
// and the job-accounting charge; invoices and credit notes: the customer-ledger row), under the
// engine's all-or-nothing rule: everything they will change is held before the save writes
// anything, and what they write is part of the save's plan, so a save cut short is finished
// with them.
class SaveEffects
{
public:
    virtual ~SaveEffects() = default;
    // After the old document's records are locked and before the number is taken: opens and
    // locks every record the effects will change or remove (modes 2 and 3). Empty when all is
    // held; otherwise why not, and then nothing is written.
    virtual QString hold(int mode) = 0;
    // Lets go of everything held (a refused save, or the end of the save).
    virtual void release() = 0;
    // The records they remove and append for the document as the buffers and rows now hold it
    // (mode 1 or 2: its current content in place of what was held; mode 3: only removals).
    virtual void plan(int mode, const DocumentState &state, SavePlan &plan) = 0;
    // Their open table of this name (the save writes the planned records through it).
    virtual table::WorkArea *area(const QString &table) = 0;
    // After every planned record is written: what follows from them (the stock counters).
    virtual EffectsOutcome finish(int mode, const DocumentState &state) = 0;
};

// What a document kind is to the engine: its tables and keys, the row shape it stores, its
// words and messages, and its totals and ledger hooks. The engine's load, save, dialog and
// print read only this; a kind states its differences here and nowhere else.
struct DocumentKind
{
    const table::TableSchema *header = nullptr;
    const table::TableSchema *lines = nullptr;
    int headerKeyOrder = 0; // tag of date, number and party code in the header table
    int lineKeyOrder = 1;   // the same key in the line table

    // Header fields that make the key, and the letter.
    QString numberField; // "FATNUM"
    QString letterField; // "FATLET"; empty when the kind stores no letter
    QString dateField;   // "FATDEL"
    QString partyField;  // "CODCLI"
    QString memoField;   // "NOTEFAT"
    QString totalField;  // "TOTFAT": the figure the ledger row and the list carry
    // Header fields written into every line beside the row's parts (the key, the letter, a
    // reference), and kept as the old key ("O" + field) when a document is loaded.
    QStringList copiedToLines;

    // The party register the document copies its address from at opening and at saving, and
    // whose picker, address lines and change button the dialog uses.
    enum class Party { Customer, Supplier };
    Party party = Party::Customer;
    QString partyTable;        // "CLIENTI"
    QStringList partyCopied;   // the fields read again from it
    std::vector<LineField> lineFields;
    // Which grid rows become stored lines.
    std::function<bool(const LineRow &)> isSaved;

    QString seriesType; // "F": the numbering series of the kind
    QString singular;   // "Fattura": captions of the dialog and of its questions
    QString exitQuestion;
    std::array<QString, 3> doneMessages;    // modes 1, 2, 3: "FATTURA SALVATA !"...
    std::array<QString, 3> notDoneMessages; // modes 1, 2, 3: "FATTURA NON SALVATA !"...

    // The totals of the rows into the buffers (ATOTIMP, ...): the kind's own computation.
    // Kinds whose lines carry VAT codes return the buckets, so that a fifth code is refused.
    std::function<VatTotals(const std::vector<LineRow> &, framework::EditBuffers &)> totals;
    bool vatOnLines = false;

    // The customer-ledger row the kind posts ("F", "N"); empty: none.
    QString ledgerType;

    // A new document's number held from the kind's own counter; null: the series of seriesType.
    std::function<HeldNumber(const framework::EditBuffers &)> holdNumber;
    // Made once per save, before any table is opened (a question the save asks first goes
    // there); null, or a null result: the save keeps no other table in step.
    std::function<std::unique_ptr<SaveEffects>(int mode, const DocumentState &, QWidget *parent)>
        saveEffects;
    // A save refuses a document without a date (delivery notes may have none).
    bool dateRequired = true;

    // A new document takes its number from the series of seriesType, and without one of that
    // type it has no number: it is refused when its dialog would open and at its save.
    bool numberedBySeries() const { return !holdNumber && !seriesType.isEmpty(); }
};

// One part of a row as a value, and back (the store's and the pickers' view of a row).
xbase::Value rowPart(const LineRow &row, LinePart part);
void setRowPart(LineRow &row, LinePart part, const xbase::Value &value);

// The rows' VAT lines, as the totals read them.
std::vector<VatLine> vatLinesOf(const std::vector<LineRow> &rows);

} // namespace documents
