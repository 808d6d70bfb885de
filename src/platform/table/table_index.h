#pragma once

#include "platform/table/cdx_key.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/os_file.h"
#include "platform/table/tag_definition.h"
#include "platform/xbase/expression.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace table {

class CdxFile;
class DbfField;

// A record as a tag's key sees it: its values, and its stored bytes for keys that are a plain
// field (read without the expression evaluator).
class IndexRecord : public xbase::ExpressionRecord
{
public:
    // The record's bytes (delete flag first), or null when there are none.
    virtual const char *bytes() const = 0;
};

// One tag as the work area sees it: its definition and its compiled expressions.
struct TagInfo
{
    QString name;
    QString keyText;
    QString forText; // empty: every record
    xbase::Expression key;
    xbase::Expression condition; // null without FOR
    KeyType keyType = KeyType::Character;
    int keyLength = 0;
    int plainField = -1; // the key is this numeric or date field alone
    // A character key made of fields, DTOS(date field) and Str(number field[, width]) joined
    // with "-": built from the stored bytes without the evaluator. Empty: evaluate.
    struct Part
    {
        enum Kind { Text, DateText, NumberText } kind;
        int field;
        int width;
    };
    std::vector<Part> parts;
};

// The compound index (CDX) of one opened table: its tags with their compiled key and FOR
// expressions, kept coherent with other workstations' writes (the CDX change counter) and
// written under the CDX update lock. Positions are (key, record) entries ordered by key bytes,
// then record number. Faults and damaged files throw TableError naming the CDX.
class TableIndex final : private ReadGate
{
public:
    static constexpr std::int64_t kUpdateLockByte = 0x7FFFFFFE;

    TableIndex();
    ~TableIndex();
    TableIndex(const TableIndex &) = delete;
    TableIndex &operator=(const TableIndex &) = delete;

    // Opens an existing CDX and compiles its tags against fields. False when it is missing.
    bool open(const QString &path, const xbase::ExpressionFields &fields, bool exclusive);
    // Creates an empty CDX (no tags), replacing any file of that name.
    void create(const QString &path, bool exclusive);
    const QString &path() const;
    // The table's field layout, for keys that are a plain field. fields: not owned; set again
    // whenever the table's file object changes.
    void setLayout(const std::vector<DbfField> *fields);

    int tagCount() const { return int(m_tags.size()); }
    const TagInfo &tag(int tag) const { return m_tags[size_t(tag)]; }

    // The key the tag stores for a record; nullopt when the record fails the tag's FOR.
    std::optional<std::string> recordKey(int tag, const IndexRecord &record) const;
    // A value of the key's type encoded as the tag stores it. Text is cut or blank-padded to the
    // key length unless prefix is set (then only cut). Nullopt when the type does not suit.
    std::optional<std::string> encode(int tag, const xbase::Value &value, bool prefix) const;

    // Readers of a shared index hold a read lock on the update byte around each navigation
    // command (nested calls count), and see the index current with other workstations' writes.
    void beginRead();
    void endRead() noexcept;
    // A navigation command may instead begin from the pages and records already read under that
    // lock, while nothing can have changed since: the CDX header, mapped so that reading it
    // costs no system call, still shows the change counter of the last locked read and no save
    // mark (every shared write sets the mark first and moves the counter). The command sees the
    // tables as they stand at this check. Until endRead() the reads of the CDX and of records
    // are held: the first read the command needs takes the lock then, and goes on under it when
    // the counter still stands; when it moved, that read throws ReadsHeld (the lock released)
    // and the command must start again under beginRead(). False (nothing begun) when the lock
    // is needed: under exclusive use or while updating (no lock is needed at all then), on a file
    // system where the mapping would not show other workstations' writes, or when something
    // changed. records: not owned; open until endRead().
    bool beginReadFromMemory(OsFile &records);
    // The CDX change counter as last read. Every shared write bumps it (see beginUpdate()), so
    // a reader whose counter is unchanged since it read records knows they are still current.
    std::uint32_t changeCounter();
    // The change counter as the file holds it now, for a reader that only wants to know whether
    // anything was written since an earlier look: from the mapped header (no system call), else
    // read under the read lock. A save that is running has moved it already (its mark).
    std::uint32_t currentChangeCounter();

    std::optional<IndexEntry> first(int tag);
    std::optional<IndexEntry> last(int tag);
    // The first entry at or after (key, record); key may be shorter than the key length.
    std::optional<IndexEntry> atLeast(int tag, const std::string &key, std::uint32_t record);
    // The entry just after / just before position (which need not exist any more).
    std::optional<IndexEntry> after(int tag, const IndexEntry &position);
    std::optional<IndexEntry> before(int tag, const IndexEntry &position);

    // Writers on a shared table hold the update lock around their changes; it also makes the
    // index current with other workstations' writes. Every save runs under the save mark of the
    // CDX header: set before its first write, cleared after its last. On a shared table
    // endUpdate() clears it; under exclusive use it stays set until settle(), when the gathered
    // records and keys have reached the files. A mark found set when no save can be running
    // belongs to a save that never ended: the index is stale until it is rebuilt.
    void beginUpdate();
    void endUpdate();
    // After a failed write: releases the update lock. The mark is cleared only when nothing at
    // all was written since it was set; otherwise it stays and the index counts as stale.
    void abandonUpdate() noexcept;
    // Exclusive use: the save is complete on disk; clears the mark.
    void settle();
    // Before a rebuild of every tag: the mark is ours even when an ended save left it set, and
    // settle() clears it when the rebuild is done.
    void beginRebuild();
    // True when the mark is set on disk by a save that is not running (call it holding the read
    // lock on a shared table, or with exclusive use, and with no save of ours open).
    bool saveInterrupted();
    // Under exclusive use insertions are gathered and reach the trees in sorted batches (a
    // whole tag is rebuilt when the batch is large beside it); every read and flush() applies
    // them first, so the tags always answer as if written at once.
    void insert(int tag, const std::string &key, std::uint32_t record);
    void remove(int tag, const std::string &key, std::uint32_t record);
    void flush();

    // Adds tags built from every record's keys: the records are read once for all of them
    // (once per group when their keys together would not fit the memory budget), the keys of
    // each tag gathered in one reserved buffer, sorted (KeyBatch) and written with full leaves.
    // feed calls take(record view, record number) for each record in record order, deleted
    // ones included; records is how many it feeds (for reserving). built(i) is called once tag
    // i of tags is written. Throws ExpressionError for bad texts (then no tag is added).
    using Take = std::function<void(const IndexRecord &, std::uint32_t)>;
    using RecordFeed = std::function<void(const Take &)>;
    void addTags(std::span<const TagDefinition> tags, const xbase::ExpressionFields &fields,
                 std::uint32_t records, const RecordFeed &feed,
                 const std::function<void(int)> &built = {});
    // Exclusive use: drops every tag (the save mark stays as it is).
    void removeAllTags();
    void addTag(const QString &name, const QString &keyText, const QString &forText,
                const xbase::ExpressionFields &fields, const RecordFeed &feed);

private:
    void beforeRead() override;
    void stopHolding();
    std::uint32_t mappedChangeCounter() const;
    void loadTags(const xbase::ExpressionFields &fields);
    void findPlainField(TagInfo &tag) const;
    bool rawKey(const TagInfo &tag, const char *record, std::string &key) const;
    // recordKey() into key (reused, so that gathering many keys allocates nothing); false when
    // the record fails the tag's FOR.
    bool recordKeyInto(int tag, const IndexRecord &record, std::string &key) const;
    TagInfo compileTag(const TagDefinition &definition, const xbase::ExpressionFields &fields) const;

public:
    // The key as the evaluator computes it, bypassing the stored-bytes shortcuts (for checks).
    std::optional<std::string> evaluatedKey(int tag, const IndexRecord &record) const;

private:
    void applyGathered(int tag);
    std::optional<IndexEntry> remember(int tag, const CdxTree::Cursor &cursor);
    void flushTag(int tag);

    std::unique_ptr<CdxFile> m_cdx;
    const std::vector<DbfField> *m_layout = nullptr;
    char m_weights[256] = {}; // collation weight of each byte of the table's code page
    std::vector<TagInfo> m_tags;
    void markSave();

    bool m_exclusive = false;
    bool m_updating = false;
    bool m_markOwned = false;             // we set the save mark and clear it when done
    std::uint64_t m_changesAtMark = 0;    // OsFile::changesMade() just after the mark was set
    int m_reading = 0;
    bool m_fromMemory = false;                 // the current read holds no lock
    OsFile *m_heldRecords = nullptr;           // the table's file, its reads held meanwhile
    const std::uint8_t *m_header = nullptr;    // the CDX header, mapped; null: not possible
    std::optional<std::uint32_t> m_readCounter; // the change counter at the last locked read
    std::vector<std::vector<IndexEntry>> m_gathered; // per tag, exclusive use only
    std::vector<std::int64_t> m_sizes;               // entries per tag, -1 until counted
    std::vector<CdxTree::Cursor> m_cursors;          // per tag: where the last step ended
};

} // namespace table
