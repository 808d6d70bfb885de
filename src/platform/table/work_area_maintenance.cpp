#include "platform/table/work_area.h"

#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/table_locks.h"
#include "platform/table/work_area_internal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Pack, tag building and index checks: the work area's maintenance, apart from its data path.
namespace table {

void WorkArea::pack()
{
    requireExclusive("compattazione");
    commit();
    const QString path = m_dbf->path();
    const QString temporary = path + QStringLiteral(".PACK");
    QFile::remove(temporary);
    {
        OsFile out;
        if (!out.open(temporary, OsFile::Mode::CreateNew))
            throw TableError(temporary, QStringLiteral("impossibile creare la copia compattata"));
        QByteArray header(m_dbf->headerLength(), '\0');
        m_dbf->file().readExactlyAt(0, header.data(), header.size());
        out.writeAt(0, header.constData(), header.size());
        const std::uint32_t count = m_dbf->refreshRecordCount();
        const int length = m_dbf->recordLength();
        // Records read and written in pieces of about a megabyte.
        const std::uint32_t batch = std::max(1, (1 << 20) / length);
        QByteArray block(qsizetype(batch) * length, '\0');
        QByteArray chunk;
        chunk.reserve(block.size() + 1);
        std::int64_t at = header.size();
        std::uint32_t kept = 0;
        for (std::uint32_t first = 1; first <= count; first += batch) {
            const std::uint32_t n = std::min(batch, count - first + 1);
            m_dbf->file().readExactlyAt(m_dbf->headerLength() + std::int64_t(first - 1) * length,
                                        block.data(), qsizetype(n) * length);
            chunk.resize(0);
            for (std::uint32_t i = 0; i < n; ++i) {
                const char *record = block.constData() + qsizetype(i) * length;
                if (record[0] == dbf::kDeletedFlag)
                    continue;
                chunk.append(record, length);
                ++kept;
            }
            out.writeAt(at, chunk.constData(), chunk.size());
            at += chunk.size();
        }
        const char end = char(dbf::kEndOfFile);
        out.writeAt(at, &end, 1);
        unsigned char countBytes[4] = {
            (unsigned char)(kept & 0xFF), (unsigned char)((kept >> 8) & 0xFF),
            (unsigned char)((kept >> 16) & 0xFF), (unsigned char)(kept >> 24)};
        out.writeAt(dbf::kCountOffset, countBytes, 4);
        out.sync();
    }
    // From the rename on, the index describes the old records until reindex() ends.
    if (m_index)
        m_index->beginRebuild();
    // Lock the copy before it takes the table's name, so no other opening slips in between.
    auto packed = std::make_unique<DbfFile>();
    if (!packed->open(temporary))
        throw TableError(temporary, QStringLiteral("la copia compattata è scomparsa"));
    packed->setExclusive(true);
    auto locks = std::make_unique<TableLocks>(packed->file());
    if (!locks->claimOpen(true))
        throw TableError(temporary, QStringLiteral("la copia compattata è in uso"));
    try {
        replaceFile(temporary, path);
    } catch (const TableError &) {
        if (m_index)
            m_index->settle(); // the table is as it was
        throw;
    }
    m_locks->releaseAll();
    m_locks = std::move(locks);
    m_dbf = std::move(packed);
    m_dbf->file().setPath(path); // same descriptor, same locks, the table's name
    m_fieldMap = std::make_unique<FieldMap>(*m_dbf);
    if (m_index) {
        m_index->setLayout(&m_dbf->fields());
        reindex();
    }
    goTop();
}

bool WorkArea::repairMemoFile()
{
    requireExclusive("riparazione del file dei memo");
    return m_fpt && m_fpt->repairNextFree();
}

QString WorkArea::memoFileDamage() const
{
    return m_fpt ? m_fpt->nextFreeDamage() : QString();
}

void WorkArea::createTag(const QString &name, const QString &keyText, const QString &forText)
{
    const TagDefinition definition{name, keyText, forText};
    createTags(std::span(&definition, 1));
}

void WorkArea::createTags(std::span<const TagDefinition> tags, const std::function<void(int)> &built)
{
    requireExclusive("creazione di un indice");
    commit();
    if (!m_index)
        openIndex(true);
    m_index->beginUpdate();
    try {
        buildTags(tags, built);
    } catch (...) {
        m_index->abandonUpdate();
        throw;
    }
    m_index->settle();
}

void WorkArea::buildTags(std::span<const TagDefinition> tags, const std::function<void(int)> &built)
{
    const std::uint32_t count = m_dbf->refreshRecordCount();
    const int length = m_dbf->recordLength();
    const auto feed = [&](const TableIndex::Take &take) {
        // Contiguous records in pieces of about a megabyte.
        const std::uint32_t batch = std::max(1, (1 << 20) / length);
        QByteArray chunk;
        for (std::uint32_t first = 1; first <= count; first += batch) {
            const std::uint32_t n = std::min(batch, count - first + 1);
            chunk.resize(qsizetype(n) * length);
            m_dbf->file().readExactlyAt(m_dbf->headerLength() + std::int64_t(first - 1) * length,
                                        chunk.data(), chunk.size());
            for (std::uint32_t i = 0; i < n; ++i) {
                RecordView view(*m_dbf, m_fpt.get(), chunk.constData() + qsizetype(i) * length,
                                first + i);
                take(view, first + i);
            }
        }
    };
    m_index->addTags(tags, *m_fieldMap, count, feed, built);
}

void WorkArea::reindex()
{
    requireExclusive("ricostruzione degli indici");
    flush(); // not commit(): a pack in progress keeps its save mark until the tags are rebuilt
    m_dbf->flushAppends();
    if (!m_index)
        return;
    std::vector<TagDefinition> definitions;
    for (int tag = 0; tag < m_index->tagCount(); ++tag) {
        const TagInfo &info = m_index->tag(tag);
        definitions.push_back({info.name, info.keyText, info.forText});
    }
    // In place, under the save mark: a crash before the last tag is built leaves the mark, and
    // never a file without tags or without the index at all.
    m_index->beginRebuild();
    m_index->removeAllTags();
    const int order = m_order;
    m_order = 0;
    buildTags(definitions);
    m_index->settle();
    m_order = order <= orderCount() ? order : 0;
}

bool WorkArea::indexMatchesTable()
{
    flush();
    if (!m_index)
        return true;
    const IndexRead reading(m_index.get());
    const std::uint32_t count = m_dbf->refreshRecordCount();
    QByteArray record(m_dbf->recordLength(), '\0');
    for (int tag = 0; tag < m_index->tagCount(); ++tag) {
        std::vector<IndexEntry> expected;
        for (std::uint32_t r = 1; r <= count; ++r) {
            m_dbf->readRecord(r, record.data());
            RecordView view(*m_dbf, m_fpt.get(), record.constData(), r);
            if (auto key = m_index->recordKey(tag, view))
                expected.push_back({*key, r});
        }
        std::sort(expected.begin(), expected.end());
        auto entry = m_index->first(tag);
        for (const IndexEntry &want : expected) {
            if (!entry || entry->key != want.key || entry->record != want.record)
                return false;
            entry = m_index->after(tag, *entry);
        }
        if (entry)
            return false;
    }
    return true;
}

void WorkArea::checkIndexAgainstLastRecords()
{
    // Under the read lock no save of another opening is half done: its record, count and keys
    // are all there or none is.
    const IndexRead reading(m_index.get());
    if (m_index->saveInterrupted())
        throw IndexOutOfDate(m_index->path(),
                             QStringLiteral("l'indice non è aggiornato (un salvataggio è stato "
                                            "interrotto)"));
    // Records appended by a program that does not keep our index show up at the end of the
    // table; a cheap look at the last few finds most such stale indexes at open time.
    const std::uint32_t count = m_dbf->refreshRecordCount();
    constexpr std::uint32_t kChecked = 3;
    QByteArray record(m_dbf->recordLength(), '\0');
    for (std::uint32_t r = count; r >= 1 && r + kChecked > count; --r) {
        m_dbf->readRecord(r, record.data());
        RecordView view(*m_dbf, m_fpt.get(), record.constData(), r);
        for (int tag = 0; tag < m_index->tagCount(); ++tag) {
            const auto key = m_index->recordKey(tag, view);
            if (!key)
                continue;
            const auto entry = m_index->atLeast(tag, *key, r);
            if (!entry || entry->key != *key || entry->record != r)
                throw IndexOutOfDate(m_index->path(),
                                     QStringLiteral("l'indice non è aggiornato (al tag %1 manca il "
                                                    "record %2)")
                                         .arg(m_index->tag(tag).name)
                                         .arg(r));
        }
    }
}

} // namespace table
