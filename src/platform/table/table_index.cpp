#include "platform/table/table_index.h"

#include "platform/table/cdx_file.h"
#include "platform/table/cdx_format.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/table_error.h"
#include "platform/xbase/text.h"

#include <QFileInfo>

#include <algorithm>

namespace table {

static KeyType keyTypeOf(xbase::ValueType type)
{
    switch (type) {
    case xbase::ValueType::Text:
        return KeyType::Character;
    case xbase::ValueType::Number:
        return KeyType::Numeric;
    case xbase::ValueType::Date:
        return KeyType::Date;
    case xbase::ValueType::Logical:
        return KeyType::Logical;
    case xbase::ValueType::Nil:
        break;
    }
    return KeyType::Unknown;
}

TableIndex::TableIndex() = default;
TableIndex::~TableIndex() = default;

const QString &TableIndex::path() const
{
    static const QString none;
    return m_cdx ? m_cdx->path() : none;
}

bool TableIndex::open(const QString &path, const xbase::ExpressionFields &fields, bool exclusive)
{
    if (!QFileInfo::exists(path))
        return false;
    auto cdx = std::make_unique<CdxFile>();
    if (!cdx->open(path))
        return false;
    m_cdx = std::move(cdx);
    m_exclusive = exclusive;
    loadTags(fields);
    return true;
}

void TableIndex::create(const QString &path, bool exclusive)
{
    m_cdx = std::make_unique<CdxFile>();
    m_cdx->create(path);
    m_exclusive = exclusive;
    m_tags.clear();
}

void TableIndex::loadTags(const xbase::ExpressionFields &fields)
{
    m_tags.clear();
    for (int i = 0; i < m_cdx->tagCount(); ++i) {
        const CdxTagInfo &info = m_cdx->tag(i);
        TagInfo tag;
        tag.name = info.name;
        tag.keyText = info.keyExpression;
        tag.forText = info.forExpression;
        tag.keyLength = info.keyLength;
        try {
            tag.key = xbase::Expression::compile(info.keyExpression, &fields);
            if (info.hasFor())
                tag.condition = xbase::Expression::compile(info.forExpression, &fields);
        } catch (const xbase::ExpressionError &e) {
            throw TableError(m_cdx->path(), QStringLiteral("tag %1 does not suit the table: %2")
                                                .arg(info.name, QString::fromStdString(e.what())));
        }
        if (!tag.condition.isNull() && tag.condition.type() != xbase::ValueType::Logical)
            throw TableError(m_cdx->path(),
                             QStringLiteral("tag %1: the FOR condition is not logical").arg(info.name));
        tag.keyType = keyTypeOf(tag.key.type());
        if (info.keyType == KeyType::Unknown && tag.keyType != KeyType::Unknown)
            m_cdx->setKeyType(i, tag.keyType);
        else if (info.keyType != tag.keyType)
            throw TableError(m_cdx->path(),
                             QStringLiteral("tag %1: its keys are not of its expression's type")
                                 .arg(info.name));
        if ((tag.keyType == KeyType::Numeric || tag.keyType == KeyType::Date)
            && tag.keyLength != kNumericKeyLength)
            throw TableError(m_cdx->path(),
                             QStringLiteral("tag %1: bad key length %2").arg(info.name).arg(tag.keyLength));
        m_tags.push_back(std::move(tag));
    }
}

std::optional<std::string> TableIndex::encode(int tag, const xbase::Value &value, bool prefix) const
{
    const TagInfo &info = m_tags[size_t(tag)];
    switch (info.keyType) {
    case KeyType::Character: {
        if (!value.isText())
            return std::nullopt;
        const QByteArray bytes = xbase::collationKey(value.text());
        if (prefix) {
            return std::string(bytes.constData(),
                               size_t(std::min<qsizetype>(bytes.size(), info.keyLength)));
        }
        return characterKey(std::string_view(bytes.constData(), size_t(bytes.size())),
                            info.keyLength);
    }
    case KeyType::Numeric:
        if (!value.isNumber() || std::isnan(value.number()))
            return std::nullopt;
        return numericKey(value.number());
    case KeyType::Date:
        if (!value.isDate())
            return std::nullopt;
        return dateKey(value.date().julianDay());
    case KeyType::Logical:
        if (!value.isLogical())
            return std::nullopt;
        return logicalKey(value.logical());
    case KeyType::Unknown:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> TableIndex::recordKey(int tag,
                                                 const xbase::ExpressionRecord &record) const
{
    const TagInfo &info = m_tags[size_t(tag)];
    if (!info.condition.isNull() && !info.condition.evaluate(record).logical())
        return std::nullopt;
    return encode(tag, info.key.evaluate(record), false);
}

void TableIndex::syncWithOthers()
{
    if (!m_exclusive && !m_updating)
        m_cdx->refresh();
}

static std::optional<IndexEntry> entryOf(const CdxTree::Cursor &cursor)
{
    if (!cursor.isValid())
        return std::nullopt;
    return cursor.entry();
}

std::optional<IndexEntry> TableIndex::first(int tag)
{
    syncWithOthers();
    return entryOf(m_cdx->tree(tag).first());
}

std::optional<IndexEntry> TableIndex::last(int tag)
{
    syncWithOthers();
    return entryOf(m_cdx->tree(tag).last());
}

std::optional<IndexEntry> TableIndex::atLeast(int tag, const std::string &key,
                                              std::uint32_t record)
{
    syncWithOthers();
    return entryOf(m_cdx->tree(tag).seekAtLeast(key, record));
}

std::optional<IndexEntry> TableIndex::after(int tag, const IndexEntry &position)
{
    syncWithOthers();
    CdxTree &tree = m_cdx->tree(tag);
    CdxTree::Cursor cursor = tree.seekAtLeast(position.key, position.record);
    if (cursor.isValid() && cursor.entry() == position)
        tree.next(cursor);
    return entryOf(cursor);
}

std::optional<IndexEntry> TableIndex::before(int tag, const IndexEntry &position)
{
    syncWithOthers();
    CdxTree &tree = m_cdx->tree(tag);
    CdxTree::Cursor cursor = tree.seekAtLeast(position.key, position.record);
    if (!cursor.isValid())
        return entryOf(tree.last());
    tree.previous(cursor);
    return entryOf(cursor);
}

void TableIndex::beginUpdate()
{
    if (m_exclusive)
        return;
    m_cdx->file().lock(kUpdateLockByte, 1, OsFile::LockKind::Exclusive);
    m_cdx->refresh();
    m_updating = true;
}

void TableIndex::endUpdate()
{
    if (m_exclusive || !m_updating)
        return;
    m_updating = false;
    m_cdx->file().unlock(kUpdateLockByte, 1);
}

void TableIndex::insert(int tag, const std::string &key, std::uint32_t record)
{
    m_cdx->tree(tag).insert(key, record);
}

void TableIndex::remove(int tag, const std::string &key, std::uint32_t record)
{
    m_cdx->tree(tag).remove(key, record);
}

void TableIndex::addTag(const QString &name, const QString &keyText, const QString &forText,
                        const xbase::ExpressionFields &fields, const RecordFeed &feed)
{
    TagInfo tag;
    tag.name = name.trimmed().toUpper();
    tag.keyText = keyText;
    tag.forText = forText.trimmed();
    tag.key = xbase::Expression::compile(keyText, &fields);
    if (!tag.forText.isEmpty()) {
        tag.condition = xbase::Expression::compile(tag.forText, &fields);
        if (tag.condition.type() != xbase::ValueType::Logical)
            throw xbase::ExpressionError(tag.forText, 1, QStringLiteral("condizione non logica"));
    }
    tag.keyType = keyTypeOf(tag.key.type());
    if (tag.name.isEmpty() || tag.name.size() > cdx::kTagNameLength)
        throw TableError(path(), QStringLiteral("bad tag name \"%1\"").arg(name));
    for (const TagInfo &existing : m_tags) {
        if (existing.name == tag.name)
            throw TableError(path(), QStringLiteral("tag %1 exists already").arg(tag.name));
    }
    if (keyText.toLatin1().size() + tag.forText.toLatin1().size() + 2 > cdx::kPoolSize)
        throw TableError(path(), QStringLiteral("tag %1: expressions too long").arg(tag.name));

    switch (tag.keyType) {
    case KeyType::Character:
        tag.keyLength = tag.key.width();
        break;
    case KeyType::Numeric:
    case KeyType::Date:
        tag.keyLength = kNumericKeyLength;
        break;
    default:
        tag.keyLength = kLogicalKeyLength;
        break;
    }

    // Evaluate every key, then sort and build the tree in one pass.
    struct Pending
    {
        xbase::Value value;
        std::uint32_t record;
    };
    std::vector<IndexEntry> entries;
    std::vector<Pending> variable; // character keys of varying width, until the width is known
    const bool knownWidth = tag.keyType != KeyType::Character || tag.keyLength > 0;
    int widest = 1;
    m_tags.push_back(tag);
    const int position = int(m_tags.size()) - 1;
    try {
        if (knownWidth) {
            m_tags.back().keyLength = std::min(tag.keyLength, cdx::kMaxKeyLength);
            feed([&](const xbase::ExpressionRecord &record, std::uint32_t number) {
                if (auto key = recordKey(position, record))
                    entries.push_back({std::move(*key), number});
            });
        } else {
            feed([&](const xbase::ExpressionRecord &record, std::uint32_t number) {
                const TagInfo &info = m_tags.back();
                if (!info.condition.isNull() && !info.condition.evaluate(record).logical())
                    return;
                xbase::Value value = info.key.evaluate(record);
                widest = std::max(widest, int(value.text().size()));
                variable.push_back({std::move(value), number});
            });
            m_tags.back().keyLength = std::min(widest, cdx::kMaxKeyLength);
            entries.reserve(variable.size());
            for (const Pending &p : variable)
                entries.push_back({*encode(position, p.value, false), p.record});
        }
        std::sort(entries.begin(), entries.end());
        CdxTagSpec spec;
        spec.name = tag.name;
        spec.keyExpression = keyText;
        spec.forExpression = tag.forText;
        spec.keyLength = m_tags.back().keyLength;
        spec.keyType = tag.keyType;
        const int index = m_cdx->addTag(spec);
        m_cdx->tree(index).build(entries);
    } catch (...) {
        m_tags.pop_back();
        throw;
    }
}

} // namespace table
