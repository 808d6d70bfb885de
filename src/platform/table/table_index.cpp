#include "platform/table/table_index.h"

#include "platform/table/table_error.h"

#include <QFileInfo>

namespace table {

struct TableIndex::Impl
{
    QString path;
};

TableIndex::TableIndex() = default;
TableIndex::~TableIndex() = default;

bool TableIndex::open(const QString &path, const xbase::ExpressionFields &, bool)
{
    if (!QFileInfo::exists(path))
        return false;
    throw TableError(path, QStringLiteral("compound indexes are not readable yet"));
}

void TableIndex::create(const QString &path, const xbase::ExpressionFields &, bool)
{
    throw TableError(path, QStringLiteral("compound indexes are not writable yet"));
}

void TableIndex::close() {}
bool TableIndex::isOpen() const { return false; }
const QString &TableIndex::path() const
{
    static const QString none;
    return m_impl ? m_impl->path : none;
}
std::optional<QByteArray> TableIndex::recordKey(int, const xbase::ExpressionRecord &) const
{
    return std::nullopt;
}
std::optional<QByteArray> TableIndex::encode(int, const xbase::Value &, bool) const
{
    return std::nullopt;
}
std::optional<IndexEntry> TableIndex::first(int) const { return std::nullopt; }
std::optional<IndexEntry> TableIndex::last(int) const { return std::nullopt; }
std::optional<IndexEntry> TableIndex::atLeast(int, const QByteArray &, std::uint32_t) const
{
    return std::nullopt;
}
std::optional<IndexEntry> TableIndex::after(int, const IndexEntry &) const { return std::nullopt; }
std::optional<IndexEntry> TableIndex::before(int, const IndexEntry &) const { return std::nullopt; }
void TableIndex::beginUpdate() {}
void TableIndex::endUpdate() {}
void TableIndex::insert(int, const QByteArray &, std::uint32_t) {}
void TableIndex::remove(int, const QByteArray &, std::uint32_t) {}
void TableIndex::addTag(const QString &, const QString &, const QString &,
                        const xbase::ExpressionFields &, const RecordFeed &)
{
}

} // namespace table
