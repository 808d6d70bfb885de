#pragma once

#include "platform/table/cdx_key.h"
#include "platform/table/dbf_file.h"
#include "platform/table/field_spec.h"
#include "platform/table/tag_definition.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace table {

class FptFile;
class TableIndex;
class TableLocks;

enum class OpenResult {
    Opened,
    Missing, // no such DBF
    Refused, // another opening holds the table in a conflicting mode (the "network error")
};

enum class IndexUse {
    Attach, // the table's CDX, when present
    Ignore, // left unread and unattached
};

// One opening of a table under an alias: its record buffer, order, filter and locks. Deleted
// records are hidden from navigation, seeks, filters and visible counts. Orders are tags by
// position (1..n); order 0 is record order. Field writes go to the record buffer and reach the
// file, the memo file and every tag on commit() or when the area moves to another record.
// Faults and damaged files throw TableError (ExpressionError for bad filter text).
//
// Crash consistency of a save. Every write that changes a record, the record count or a tag
// (append, replace, delete, recall, pack, tag build, reindex) runs under the save mark of the
// table's CDX: a byte of its header set before the first write and cleared after the last. On a
// shared table a save holds the CDX update lock from the mark to its clearing, so the record,
// the count and the keys of a save become visible together to any check made under the read
// lock. Under exclusive use the mark stays set from the first change until commit() or close()
// has written the gathered records and keys. An open (with the index attached) that finds the
// mark set while it holds the read lock knows that a save was cut off by a killed program or a
// lost workstation: it throws TableError ("the index is out of date ... rebuild the indexes")
// instead of using the index, without reading the table. A save that fails with a write fault
// leaves the mark set as well, unless nothing at all was written. The mark goes only with a
// rebuild of the tags (reindex(), or erasing the CDX and creating the tags again).
class WorkArea final
{
public:
    WorkArea();
    ~WorkArea();
    WorkArea(const WorkArea &) = delete;
    WorkArea &operator=(const WorkArea &) = delete;

    // Writes an empty table (DBF, and FPT when a field is a memo) with these fields.
    // name as in tableFilePath(); throws when the DBF exists or the list is unusable.
    static void create(const QString &name, const std::vector<FieldSpec> &fields);

    // Opens the DBF and, when present, its CDX (order 1 on the first record) and FPT.
    // With IndexUse::Ignore the CDX is not read at all: the index rebuild holds the table first
    // and then replaces an index that may be damaged. Requires: not open.
    OpenResult open(const QString &name, bool exclusive, const QString &alias = QString(),
                    IndexUse index = IndexUse::Attach);
    void close(); // commits, releases every lock
    bool isOpen() const;
    bool isExclusive() const;
    const QString &alias() const { return m_alias; }
    const QString &path() const;

    // Structure.
    int fieldCount() const;
    const DbfField &field(int index) const;
    int fieldIndex(QStringView name) const; // -1 when missing

    // Orders.
    bool hasIndex() const;
    int orderCount() const;
    int order() const { return m_order; }
    // False (order unchanged) when there is no such order. Keeps the current record.
    bool setOrder(int order);
    QString tagName(int order) const;
    QString keyExpression(int order) const;
    QString forExpression(int order) const;
    // The key the order's tag would hold for a record with these field values (missing fields
    // read empty), computed with the tag's own expression: seek() it to find such records.
    xbase::Value tagKey(int order, const std::map<QString, xbase::Value> &values) const;

    // Navigation. Every move commits pending changes first.
    void goTop();
    void goBottom();
    // Moves to a record by number, visible or not; beyond the count gives end of file.
    void goTo(std::uint32_t record);
    void skip(int count = 1);
    // Seeks value on the current order (texts: the key begins with the value, over the value's
    // length). Not found: soft seek stays on the next higher key (or end of file), else end of
    // file. A value of a type the key cannot hold finds nothing, and so does any seek in record
    // order (order 0). Returns found().
    bool seek(const xbase::Value &value);
    bool found() const { return m_found; }
    // The current record's key as the current order's tag stores it (empty in record order and
    // at end of file). While another workstation writes the record, its fields may already
    // differ from this key until its change reaches the tag.
    const std::string &currentKey() const { return m_positionKey; }
    void setSoftSeek(bool on) { m_softSeek = on; }
    bool softSeek() const { return m_softSeek; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    std::uint32_t recordNumber() const { return m_record; } // count + 1 at end of file
    // Records in the file, deleted included (read again from the header).
    std::uint32_t recordCount();
    // Records neither deleted nor filtered out.
    std::uint32_t visibleCount();
    // How many times a record was read into this opening's buffer (navigation, goTo, seeks):
    // what a walk over the records costs in reads.
    std::uint64_t recordsRead() const { return m_recordsRead; }
    // A number that any write to the table moves, by this opening, another one of the process
    // or another workstation: a reader that finds it where it stood when it read its records
    // knows they are still what the file holds. Costs no system call on a local file system
    // (one read under the lock on a network share). Nullopt for a table without an index, where
    // nothing tells.
    std::optional<std::uint32_t> changeStamp();
    bool isDeleted() const;

    // Fields of the current record; at end of file the type's empty value. Memo fields read their
    // text. Requires: 0 <= index < fieldCount().
    xbase::Value value(int index) const;
    xbase::Value value(QStringView name) const; // asserts the field exists
    // Requires: a current record held by this opening's lock (or exclusive use). False when the
    // value does not suit the field (wrong type, number too wide): the record is unchanged.
    bool setValue(int index, const xbase::Value &value);
    bool setValue(QStringView name, const xbase::Value &value);
    // True when the current record already stores value exactly as setValue() would (a blank
    // number reads 0 but does not hold 0): writing it would change no byte. False at end of
    // file and for memo fields.
    bool holds(int index, const xbase::Value &value) const;
    bool holds(QStringView name, const xbase::Value &value) const;

    // An expression over this table's fields (program variables bound now by value), and its
    // value for the current record (the empty values at end of file). Throws ExpressionError.
    xbase::Expression compile(const QString &text,
                              const xbase::VariableLookup &variables = {}) const;
    xbase::Value evaluate(const xbase::Expression &expression) const;

    // Filters: the text is compiled at once, program variables bound now by value.
    void setFilter(const QString &text, const xbase::VariableLookup &variables = {});
    void setFilter(std::function<bool(const WorkArea &)> predicate);
    void clearFilter();
    bool hasFilter() const;

    // Writing.
    // Appends a blank record under the append lock; it becomes current and locked. False (and
    // nothing written) when another opening keeps the append lock for more than a second.
    // An append lock held by lockAppend() before the call stays held after it.
    bool append();
    // Holds the append lock (as append() does for its moment) so that a check of the table and
    // the write it decides happen with no append of another opening in between. False when
    // another opening holds it or the whole table.
    bool lockAppend();
    void unlockAppend();
    bool holdsAppendLock() const;
    // Marks the current record deleted (it stays current until the area moves).
    void markDeleted();
    void recall();
    // Writes the pending record changes, the memos and every tag.
    void commit();
    // Drops the changes made to the current record since it was last written (a failed save):
    // it reads again as the file holds it; a record just appended by an exclusive opening reads
    // blank.
    void discardChanges();
    bool lockRecord(); // the current record; an area may hold several
    bool lockRecord(std::uint32_t record);
    void unlockRecord(std::uint32_t record);
    void unlockAll();
    bool lockFile();
    bool isLocked(std::uint32_t record) const;

    // Exclusive use only. Removes deleted records for good, through a new file that replaces the
    // old one (which keeps the old file's mode and group); rebuilds the tags when an index is
    // attached. Goes to the top.
    void pack();
    // Exclusive use only. Mends a damaged header of the memo file (a next-free-block pointer in
    // the header or past the end) so that new memos go after every one in use; true when it was
    // damaged. False for a table without memos.
    bool repairMemoFile();
    // Why the memo file would refuse a new memo now (the damaged header that repairMemoFile()
    // mends), empty when it would not or the table has no memos. Reads only.
    QString memoFileDamage() const;
    // Exclusive use only. Adds a tag to the table's CDX (created when missing), from its key
    // text and optional FOR text; tags are kept in the order they are created. Throws
    // ExpressionError for bad texts.
    void createTag(const QString &name, const QString &keyText, const QString &forText = {});
    // The same for several tags, in order, reading the records once for all of them; built(i)
    // is called once tag i is written.
    void createTags(std::span<const TagDefinition> tags,
                    const std::function<void(int)> &built = {});
    // Exclusive use only. Builds every tag again from its definition.
    void reindex();
    // True when every tag holds exactly the entries the records call for (slow: reads all).
    bool indexMatchesTable();

private:
    class RecordView;
    class FieldMap;

    // How a navigation step reads a record: at once from the file, or through the block of
    // records read ahead in its direction.
    enum class Reading { Direct, Forward, Backward };
    void load(std::uint32_t record, Reading reading = Reading::Direct);
    template <class Command> void navigate(Command command);
    void settleReadAhead();
    void setEof();
    void flush();
    void keepOriginal();
    void release();
    bool visible() const;
    bool visibleAt(std::uint32_t record, Reading reading);
    void positionOnEntry(const std::optional<IndexEntry> &entry, bool forward,
                         bool seeking = false);
    void stepIndexed(bool forward);
    void stepNatural(bool forward);
    void checkIndexAgainstLastRecords();
    void openIndex(bool create);
    void buildTags(std::span<const TagDefinition> tags, const std::function<void(int)> &built = {});
    std::vector<std::optional<std::string>> keysOf(const QByteArray &record,
                                                   std::uint32_t number) const;
    void requireExclusive(const char *what) const;

    QString m_alias;
    std::unique_ptr<DbfFile> m_dbf;
    std::unique_ptr<FptFile> m_fpt;
    std::unique_ptr<TableIndex> m_index;
    std::unique_ptr<TableLocks> m_locks;
    std::unique_ptr<FieldMap> m_fieldMap;

    std::uint32_t m_record = 0;
    std::uint64_t m_recordsRead = 0;
    QByteArray m_buffer;   // current record as it will be written
    QByteArray m_original; // before its first change, the record whose keys are in the tags
    std::map<int, QString> m_pendingMemos;
    bool m_dirty = false;
    bool m_fresh = false; // appended, its keys not yet in the tags
    bool m_bof = false;
    bool m_eof = true;
    bool m_found = false;
    bool m_softSeek = true;
    int m_order = 0;
    std::uint32_t m_aheadCounter = 0; // the CDX change counter when records were read ahead
    bool m_aheadLocked = false;       // and they were read in an index order, under the lock
    bool m_navigating = false;        // a navigation command is running
    // Where a navigation command run from memory started, to start again from there.
    struct Position
    {
        std::uint32_t record = 0;
        QByteArray buffer;
        QByteArray original;
        std::string key;
        bool bof = false;
        bool eof = true;
        bool found = false;
    } m_commandStart;
    std::string m_positionKey; // the current record's key in the current order

    xbase::Expression m_filterExpression;
    std::function<bool(const WorkArea &)> m_filterPredicate;
};

} // namespace table
