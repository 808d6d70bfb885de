#pragma once

#include "documents/document_kind.h"
#include "framework/edit_buffers.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class QWidget;

namespace table {
class WorkArea;
}

namespace documents {

// What one run of a document's dialog (or print) works on: the edit buffers of the header
// ("A" + field, with the old key "O" + field and the address lines NCL1..NCL5), the grid's
// rows and the exit flag NOK (1 until a save, 2 after it).
struct DocumentState
{
    framework::EditBuffers buffers;
    std::vector<LineRow> rows;
    int NOK = 1;
    // A save of this run that began (its save record written) and was cut short by a fault:
    // its record and the document it names. A further save finishes that one, from its record,
    // instead of saving the document again.
    QString begunSave;
    QString begunDocument;
    // A save of this run is under way (waiting, or asking): another one is not started.
    bool saving = false;
};

// Blank buffers for every header field, the empty old key and no rows.
void startBlank(const DocumentKind &kind, DocumentState &state);

// `*_RIE`: the document at header's current record into the buffers and the old key, its lines
// (found by the key on the line table's tag, in stored order) appended to the rows. False,
// changing nothing, at end of file, and when the line table could not be opened.
bool loadDocument(const DocumentKind &kind, const table::WorkArea &header, DocumentState &state);

// The party's current name and address read again from its register into the buffers. False
// (buffers kept) when the register cannot be opened or no longer holds the party.
bool readPartyAgain(const DocumentKind &kind, framework::EditBuffers &buffers);


// `*_REG`: the lock-first delete-and-append save of mode 1 (new), 2 (update) or 3 (delete).
// Nothing is written until every table is open, every old record is locked (modes 2 and 3), the
// number is held (mode 1), the date is there, no other document has the new key and the values
// fit; a refusal writes nothing and takes no number, is told, and the dialog stays. A new
// document's number is taken only then; one found in use under the same key is passed over,
// and a number other than the one shown is told under the saved message. Then the save writes
// its plan into a save record (see save_journal.h) and changes the tables: old header, lines
// and effects removed, then the new ones appended, so a colleague never loads the document with
// its lines twice. A save cut short is finished by the next start or "Verifica Archivi"; until
// then the saves of the same kind are refused. A table fault before the first write (an index
// left out of date by a save cut short elsewhere, a damaged memo file that would refuse the
// note) is a refusal like the others. A write fault is thrown, the record left behind and
// remembered in the state: the next save of the same state finishes that save from its record
// (or tells that the recovery did) and never stores the document a second time. A save of the
// state reached while its save is under way (from a wait or a question) does nothing.
enum class SaveOutcome {
    Saved,
    NotSaved, // nothing written
};
SaveOutcome saveDocument(const DocumentKind &kind, int mode, DocumentState &state,
                         QWidget *parent = nullptr);

// How long a save past its point of no return waits quietly for another workstation's append
// before it asks whether to wait on (30 s; tests shorten it).
void setAppendWaitMilliseconds(int milliseconds);

// Why a save was refused, to follow its "not saved" message: a table held by another
// workstation, or one of its records locked there. Nothing was written.
QString busyTable(const QString &table);
QString lockedRecord(const QString &table);

// The record numbers under one key of an order (a key built with WorkArea::tagKey from
// these field values), in the order's sequence.
std::vector<std::uint32_t> recordsWithKey(table::WorkArea &area, int order,
                                          const std::map<QString, xbase::Value> &key);
// Locks every record, each with the retry rule. False when one stayed refused.
bool lockAll(table::WorkArea &area, const std::vector<std::uint32_t> &records);
// `*_REG`: the save, and {number, letter, date} of the document as the buffers hold it
// afterwards.
struct SavedKey
{
    SaveOutcome outcome = SaveOutcome::NotSaved;
    int number = 0;
    QString letter;
    xbase::Date date;
};
SavedKey saveWithKey(const DocumentKind &kind, int mode, DocumentState &state,
                     QWidget *parent = nullptr);

// The key of a document as the tags hold it, for a seek through WorkArea::tagKey.
std::map<QString, xbase::Value> documentKey(const DocumentKind &kind,
                                            const framework::EditBuffers &buffers,
                                            const QString &prefix = QStringLiteral("A"));

} // namespace documents
