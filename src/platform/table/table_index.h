#pragma once

#include "platform/table/cdx_key.h"
#include "platform/xbase/expression.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace table {

class CdxFile;

// One tag as the work area sees it: its definition and its compiled expressions.
struct TagInfo
{
    QString name;
    QString keyText;
    QString forText;              // empty: every record
    xbase::Expression key;
    xbase::Expression condition;  // null without FOR
    KeyType keyType = KeyType::Character;
    int keyLength = 0;
};

// The compound index (CDX) of one opened table: its tags with their compiled key and FOR
// expressions, kept coherent with other workstations' writes (the CDX change counter) and
// written under the CDX update lock. Positions are (key, record) entries ordered by key bytes,
// then record number. Faults and damaged files throw TableError naming the CDX.
class TableIndex final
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

    int tagCount() const { return int(m_tags.size()); }
    const TagInfo &tag(int tag) const { return m_tags[size_t(tag)]; }

    // The key the tag stores for a record; nullopt when the record fails the tag's FOR.
    std::optional<std::string> recordKey(int tag, const xbase::ExpressionRecord &record) const;
    // A value of the key's type encoded as the tag stores it. Text is cut or blank-padded to the
    // key length unless prefix is set (then only cut). Nullopt when the type does not suit.
    std::optional<std::string> encode(int tag, const xbase::Value &value, bool prefix) const;

    std::optional<IndexEntry> first(int tag);
    std::optional<IndexEntry> last(int tag);
    // The first entry at or after (key, record); key may be shorter than the key length.
    std::optional<IndexEntry> atLeast(int tag, const std::string &key, std::uint32_t record);
    // The entry just after / just before position (which need not exist any more).
    std::optional<IndexEntry> after(int tag, const IndexEntry &position);
    std::optional<IndexEntry> before(int tag, const IndexEntry &position);

    // Writers on a shared table hold the update lock around their changes; it also makes the
    // index current with other workstations' writes.
    void beginUpdate();
    void endUpdate();
    void insert(int tag, const std::string &key, std::uint32_t record);
    void remove(int tag, const std::string &key, std::uint32_t record);

    // Adds a tag built from every record's key. feed calls take(record view, record number) for
    // each record in record order, deleted ones included. Throws ExpressionError for bad texts.
    using Take = std::function<void(const xbase::ExpressionRecord &, std::uint32_t)>;
    using RecordFeed = std::function<void(const Take &)>;
    void addTag(const QString &name, const QString &keyText, const QString &forText,
                const xbase::ExpressionFields &fields, const RecordFeed &feed);

private:
    void loadTags(const xbase::ExpressionFields &fields);
    void syncWithOthers();
    std::optional<IndexEntry> fromCursor(int tag, const void *cursor) const;

    std::unique_ptr<CdxFile> m_cdx;
    std::vector<TagInfo> m_tags;
    bool m_exclusive = false;
    bool m_updating = false;
};

} // namespace table
