#pragma once

#include "platform/table/os_file.h"
#include "platform/xbase/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace table {
class WorkArea;
}

// The save record of a document save. A document is several tables (header, lines, the ledger
// row, a job card's unloads and charge, the number's counter) and the engine's own crash safety
// ends at one table; so a save first writes down everything it is going to do, syncs it, and
// only then changes the tables. A workstation that dies half way leaves the record behind, and
// the next start or "Verifica Archivi" finishes the save from it: the whole new document with
// all its effects, never half of it.
//
// The record is a file "SAL<id>.JRN" in the data folder. Its writer holds an exclusive lock on
// it for as long as the save runs; the lock goes with the process, so a record whose lock can
// be taken belongs to a save that will never finish by itself. The file is written under
// another name and renamed only once complete and locked, so a record under its own name is
// always whole. What a save did is found again by record number: old records are marked
// deleted (checked against their stored fields first), and each table's new records follow the
// first record number noted just before they were appended (under the table's append lock, so
// they are contiguous). Recovery is idempotent: a record already written is written again with
// the same fields, one already deleted stays deleted.
namespace documents {

using FieldValues = std::vector<std::pair<QString, xbase::Value>>;

// Every field of the current record but its memos, as it holds them.
FieldValues storedFields(const table::WorkArea &area);
// Writes the fields into the current record, by name; a name the table lacks is passed over.
void writeFields(table::WorkArea &area, const FieldValues &fields);

// One record a save removes (mark deleted) or appends.
struct RecordChange
{
    QString table;
    // Removal: the record, and every field as it was read under its lock (the record is
    // removed only while it still holds them). Append: every field written.
    std::uint32_t record = 0;
    FieldValues fields;
    // Append: the fields that tell that a record is this one (its key); a record whose fields
    // of these are all empty is a blank just appended.
    QStringList identity;
};

// The counter a new document's number came from: field := number + 1 unless already beyond.
struct CounterChange
{
    QString table;
    std::uint32_t record = 0;
    QString field;
    int number = 0;
};

// Everything one save does, in order: the removals, then the appends (each table's appends
// together), and the counter.
struct SavePlan
{
    QString headerTable; // the kind's header table: what a later save of the kind waits on
    int mode = 1;        // 1 new, 2 update, 3 delete
    QString document;    // how the user knows it: "Fattura N. 15/A del 03-02-2025 - ROSSI MARIO"
    std::vector<RecordChange> removals;
    std::vector<RecordChange> appends;
    std::optional<CounterChange> counter;

    QStringList tables() const;
};

// The record of one running save, from begin() to finish().
class SaveJournal final
{
public:
    SaveJournal() = default;
    ~SaveJournal(); // a save left without finish() leaves its record for the recovery
    SaveJournal(const SaveJournal &) = delete;
    SaveJournal &operator=(const SaveJournal &) = delete;

    // Writes the plan, syncs it and puts it in place under its lock: from now on the save
    // will be finished, by this process or by the recovery. False when the file cannot be
    // written (nothing was changed).
    bool begin(const SavePlan &plan);
    // Before a table's appends, under its append lock: the record the first one gets.
    void noteAppends(const QString &table, std::uint32_t first);
    // All done: the record goes, its lock with it.
    void finish();
    // Cut short (a write fault): the record stays, unlocked, for the recovery.
    void abandon();
    bool active() const { return m_file.isOpen(); }
    // The record's file, once begun.
    const QString &path() const { return m_path; }

private:
    table::OsFile m_file;
    QString m_path;
};

// What the recovery did with the save records it found.
struct Recovery
{
    QStringList completed; // "Salvataggio interrotto completato (...): Fattura N. ..."
    QStringList waiting;   // records it could not finish now (a table in use elsewhere)
    // Records it could not finish for a fault of their tables: "Fattura N. ... : the fault".
    QStringList failed;
    // Tables that save records still to be finished refer to by record number (waiting ones,
    // failed ones and those of saves still running): they must not be packed meanwhile.
    QStringList keptTables;
    QStringList faults; // records that could not be read
    // Tables whose damaged memo file header was mended before their save was finished.
    QStringList memoRepaired;
    // The records of the completed saves, kept until the user was told of them.
    QStringList finishedRecords;
};

// Finishes every save record whose writer is gone, holding its tables exclusive while it
// works (a damaged memo file header among them is mended first, so the save's notes can be
// written). Run before the rebuild packs any table, so that the rebuild's stock recount and
// ledger rows see the finished documents. Saves still running are left alone. A finished record
// is kept aside as finished, never done again, until forgetToldSaves(): a process that dies
// before telling its user leaves it to be told by the next one. Also counts among the completed
// the saves finished earlier whose user was not told.
Recovery finishInterruptedSaves();

// Finishing one save record, at path: a save of this workstation that a fault cut short.
enum class Finishing {
    Finished, // finished now
    Gone,     // no record there any more: the recovery finished it
    Waiting,  // a save or recovery running now holds it, or one of its tables is in use
};
Finishing finishInterruptedSave(const QString &path);

// The saves finished by a recovery whose user was never told (the process ended first): in
// completed and finishedRecords.
Recovery finishedSavesNotTold();

// Removes the records of the completed saves once their user was told.
void forgetToldSaves(const Recovery &recovery);

// Removes the save records whose writer died while writing them (before the save changed
// anything).
void removeRecordsCutWhileWritten();

// The document of a save record whose writer is gone that will change this table (a save that
// meets the table must wait for it), empty when none.
QString interruptedSaveUsing(const QString &table);

// What a save cut short is and what finishes it, as its user is told: "Il salvataggio di " +
// document + " si è interrotto e va completato: ...".
QString cutSaveWords(const QString &document);

// Why this table (bare name) cannot be opened now, naming the document whose cut save will
// change it; empty when no such save is waiting.
QString tableWaitingForCutSave(const QString &table);

// Makes the opening of a table that a cut save left out of date name that save
// (framework::outOfDateTableWords). Run at start-up.
void nameCutSavesAtOpen();

// True when the data folder holds a save record whose writer is gone.
bool interruptedSavesPresent();

// The messages of a recovery, empty when there is nothing to tell.
QString recoveryMessage(const Recovery &recovery);

} // namespace documents
