#pragma once

#include "platform/xbase/expression.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace table {

struct IndexEntry
{
    QByteArray key;
    std::uint32_t record = 0;
};

// One tag as the work area sees it: its definition and its compiled expressions.
struct TagInfo
{
    QString name;
    QString keyText;
    QString forText;              // empty: every record
    xbase::Expression key;
    xbase::Expression condition;  // null without FOR
    char keyType = 'C';           // C N D L
    int keyLength = 0;
};

// The compound index (CDX) of one table: its tags, their keys and their B-trees. Positions are
// (key, record) pairs, ordered by key bytes and then by record number, so equal keys keep the
// order of appending. Faults and damaged files throw TableError naming the CDX.
class TableIndex final
{
public:
    TableIndex();
    ~TableIndex();
    TableIndex(const TableIndex &) = delete;
    TableIndex &operator=(const TableIndex &) = delete;

    // Opens an existing CDX and compiles its tags against fields. False when it is missing.
    bool open(const QString &path, const xbase::ExpressionFields &fields, bool exclusive);
    // Creates an empty CDX (no tags), replacing nothing: fails when the file exists.
    void create(const QString &path, const xbase::ExpressionFields &fields, bool exclusive);
    void close();
    bool isOpen() const;
    const QString &path() const;

    int tagCount() const { return int(m_tags.size()); }
    const TagInfo &tag(int tag) const { return m_tags[size_t(tag)]; }

    // The key the tag stores for a record; nullopt when the record fails the tag's FOR.
    std::optional<QByteArray> recordKey(int tag, const xbase::ExpressionRecord &record) const;
    // A value of the key's type encoded as the tag stores it. Text is cut or blank-padded to the
    // key length unless prefix is set (then only cut). Nullopt when the type does not suit.
    std::optional<QByteArray> encode(int tag, const xbase::Value &value, bool prefix) const;

    std::optional<IndexEntry> first(int tag) const;
    std::optional<IndexEntry> last(int tag) const;
    // The first entry at or after (key, record); key may be shorter than the key length.
    std::optional<IndexEntry> atLeast(int tag, const QByteArray &key, std::uint32_t record) const;
    // The entry just after / just before position (which need not exist any more).
    std::optional<IndexEntry> after(int tag, const IndexEntry &position) const;
    std::optional<IndexEntry> before(int tag, const IndexEntry &position) const;

    // Writers hold the update lock around their changes (shared tables only).
    void beginUpdate();
    void endUpdate();
    void insert(int tag, const QByteArray &key, std::uint32_t record);
    void remove(int tag, const QByteArray &key, std::uint32_t record);

    // Adds a tag built from the given records' keys (the caller feeds every record in record
    // order; deleted records included). Throws ExpressionError for bad key or FOR text.
    using RecordFeed = std::function<void(const std::function<void(const xbase::ExpressionRecord &,
                                                                   std::uint32_t)> &)>;
    void addTag(const QString &name, const QString &keyText, const QString &forText,
                const xbase::ExpressionFields &fields, const RecordFeed &feed);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<TagInfo> m_tags;
};

} // namespace table
