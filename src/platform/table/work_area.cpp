/*
 * Represents one open table: it owns the DBF, its memo file, its CDX index and its TableLocks, and
 * keeps a one-record buffer with the position state (record number, bof, eof, found and the key in
 * the current order). Changes go into the buffer and into pending memo texts, and only flush()
 * writes them, updating each tag by comparing the keys of the original bytes with those of the
 * changed bytes. Navigation, unlocking and filter changes flush first, and navigation commands run
 * through navigate(), which may start from memory and then rerun under the index read lock if
 * another workstation has written. open() must succeed before the other calls, and release()
 * resets all state on close or on a failed open.
 */
#include "platform/table/work_area.h"

#include "platform/os/file_rights.h"
#include "platform/table/table_error.h"
#include "platform/table/table_files.h"
#include "platform/table/table_locks.h"
#include "platform/table/work_area_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace table {

WorkArea::WorkArea() = default;

WorkArea::~WorkArea()
{
    try {
        close();
    } catch (...) {
        // a destructor cannot report; close() explicitly to see faults
    }
}

void WorkArea::create(const QString &name, const std::vector<FieldSpec> &fields)
{
    const QString path = tableFilePath(name, QStringLiteral("DBF"));
    DbfFile::create(path, fields);
    const bool memo =
        std::any_of(fields.begin(), fields.end(), [](const FieldSpec &f) { return f.type == 'M'; });
    if (memo) {
        const QString fpt = siblingFilePath(path, QStringLiteral("FPT"));
        QFile::remove(fpt); // a memo file left without its table belongs to nobody
        FptFile::create(fpt);
    }
}

OpenResult WorkArea::open(const QString &name, bool exclusive, const QString &alias, IndexUse index)
{
    assert(!isOpen());
    const QString path = tableFilePath(name, QStringLiteral("DBF"));
    auto dbf = std::make_unique<DbfFile>();
    // A file that exists but cannot be opened also counts as Missing; nothing is locked yet at
    // this point.
    if (!QFileInfo::exists(path) || !dbf->open(path))
        return OpenResult::Missing;
    auto locks = std::make_unique<TableLocks>(dbf->file());
    // On refusal the local unique_ptrs free the file and its locks, and no member has changed, so
    // the area stays closed.
    if (!locks->claimOpen(exclusive))
        return OpenResult::Refused;
    dbf->setExclusive(exclusive);
    m_dbf = std::move(dbf);
    m_locks = std::move(locks);
    m_alias = alias.isEmpty() ? tableBaseName(name).toUpper() : alias;
    m_fieldMap = std::make_unique<FieldMap>(*m_dbf);
    // From here the members hold the table, so any throw must go through release() to drop the
    // open claim before it is rethrown.
    try {
        if (m_dbf->hasMemo()) {
            const QString fptPath = siblingFilePath(path, QStringLiteral("FPT"));
            auto fpt = std::make_unique<FptFile>();
            if (fpt->open(fptPath))
                m_fpt = std::move(fpt);
            else
                throw TableError(fptPath, QStringLiteral("manca il file dei memo"));
        }
        if (index == IndexUse::Attach)
            openIndex(false);
        // Order 1 is the first tag by position; with no index, or an index without tags, the area
        // starts in record order 0.
        m_order = hasIndex() && orderCount() > 0 ? 1 : 0;
        goTop();
    } catch (...) {
        release();
        throw;
    }
    return OpenResult::Opened;
}

void WorkArea::openIndex(bool create)
{
    const QString cdxPath = siblingFilePath(m_dbf->path(), QStringLiteral("CDX"));
    auto index = std::make_unique<TableIndex>();
    index->setLayout(&m_dbf->fields());
    // A new index gets the table's rights and sets the table's structural-index flag; an existing
    // one that fails to open returns quietly with m_index left null, so the table works in record
    // order only.
    if (create) {
        index->create(cdxPath, true);
        // A new index is part of its table: whoever may change the table must be able to
        // keep its index (the rebuild erases and makes again the index of a shared folder).
        if (!os::copyRights(m_dbf->path(), cdxPath))
            throw TableError(
                cdxPath,
                QStringLiteral("impossibile dare all'indice i permessi del suo archivio: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
        m_dbf->setStructuralIndexFlag(true);
    } else if (!index->open(cdxPath, *m_fieldMap, m_locks->isExclusive())) {
        return;
    }
    m_index = std::move(index);
    if (!create)
        checkIndexAgainstLastRecords();
}

void WorkArea::close()
{
    if (!m_dbf)
        return;
    try {
        flush();
        m_dbf->flushAppends();
        if (m_index) {
            m_index->flush();
            m_index->settle();
        }
    } catch (...) {
        // What could not be written is dropped, never written after the locks are gone.
        m_dbf->discardAppends();
        if (m_index)
            m_index->abandonUpdate();
        release();
        throw;
    }
    release();
}

void WorkArea::release()
{
    // The locks are released before m_dbf is reset, because TableLocks refers to the DbfFile's own
    // OsFile.
    m_index.reset();
    m_fpt.reset();
    m_locks->releaseAll();
    m_locks.reset();
    m_dbf.reset();
    m_fieldMap.reset();
    m_filterExpression = xbase::Expression();
    m_filterPredicate = nullptr;
    m_record = 0;
    m_buffer.clear();
    m_original.clear();
    m_pendingMemos.clear();
    m_positionKey.clear();
    m_dirty = m_fresh = m_bof = m_found = false;
    // A closed area reads as end of file on record 0.
    m_eof = true;
    m_order = 0;
}

bool WorkArea::isOpen() const
{
    return m_dbf != nullptr;
}

bool WorkArea::isExclusive() const
{
    return m_locks && m_locks->isExclusive();
}

const QString &WorkArea::path() const
{
    static const QString none;
    // The static empty string keeps the returned reference valid while no table is open.
    return m_dbf ? m_dbf->path() : none;
}

int WorkArea::fieldCount() const
{
    // Like field() and fieldIndex(), this dereferences m_dbf unchecked: the table must be open.
    return int(m_dbf->fields().size());
}

const DbfField &WorkArea::field(int index) const
{
    return m_dbf->fields()[size_t(index)];
}

int WorkArea::fieldIndex(QStringView name) const
{
    return m_dbf->fieldIndex(name);
}

// ---- orders

bool WorkArea::hasIndex() const
{
    return m_index != nullptr;
}

int WorkArea::orderCount() const
{
    return m_index ? m_index->tagCount() : 0;
}

bool WorkArea::setOrder(int order)
{
    // Order 0 is record order; 1 through orderCount select tags by position.
    if (order < 0 || order > orderCount())
        return false;
    flush();
    m_order = order;
    // The position key is recomputed from the current record, so the next step in the new order
    // starts where this record sits in that tag.
    if (order > 0 && !m_eof) {
        RecordView view(*m_dbf, m_fpt.get(), m_buffer.constData(), m_record);
        const auto key = m_index->recordKey(order - 1, view);
        m_positionKey = key ? *key : std::string();
    }
    return true;
}

QString WorkArea::tagName(int order) const
{
    return order >= 1 && order <= orderCount() ? m_index->tag(order - 1).name : QString();
}

QString WorkArea::keyExpression(int order) const
{
    return order >= 1 && order <= orderCount() ? m_index->tag(order - 1).keyText : QString();
}

QString WorkArea::forExpression(int order) const
{
    return order >= 1 && order <= orderCount() ? m_index->tag(order - 1).forText : QString();
}

namespace {
// An expression record made from named values instead of stored bytes, so tagKey can compute the
// key a record with those values would have. Fields not given evaluate to their empty value, and
// the record is never deleted and has number 0.
class ValuesRecord final : public xbase::ExpressionRecord
{
public:
    ValuesRecord(const DbfFile &dbf, const std::map<QString, xbase::Value> &values) : m_dbf(dbf)
    {
        for (const auto &[name, value] : values) {
            const int index = dbf.fieldIndex(name);
            assert(index >= 0);
            if (index >= 0)
                m_values[index] = value;
        }
    }
    xbase::Value fieldValue(int index) const override
    {
        const auto it = m_values.find(index);
        const DbfField &f = m_dbf.fields()[size_t(index)];
        if (it == m_values.end())
            return f.emptyValue();
        // As stored: text padded to the width, numbers rounded to the decimals.
        if (f.type() == 'C')
            return xbase::Value(xbase::padRight(it->second.text(), f.length()));
        if (f.type() == 'N' && it->second.isNumber()) {
            // A scratch buffer just long enough to reach this field's bytes: encoding and decoding
            // the number returns it as the field would store it; if encoding fails, the value is
            // returned unchanged.
            QByteArray bytes(f.offset() + f.length(), ' ');
            if (f.encode(it->second, bytes.data()))
                return f.decode(bytes.constData());
        }
        return it->second;
    }
    bool isDeleted() const override { return false; }
    int recordNumber() const override { return 0; }

private:
    const DbfFile &m_dbf;
    std::map<int, xbase::Value> m_values;
};
} // namespace

xbase::Value WorkArea::tagKey(int order, const std::map<QString, xbase::Value> &values) const
{
    assert(order >= 1 && order <= orderCount());
    const ValuesRecord record(*m_dbf, values);
    return m_index->tag(order - 1).key.evaluate(record);
}

// ---- record buffer

void WorkArea::load(std::uint32_t record, Reading reading)
{
    // Loading replaces the buffer and clears the original bytes and pending memos, so any unsaved
    // change is lost: callers flush first.
    m_buffer.resize(m_dbf->recordLength());
    ++m_recordsRead;
    if (reading == Reading::Direct)
        m_dbf->readRecord(record, m_buffer.data());
    else
        m_dbf->readRecordAhead(record, m_buffer.data());
    m_original.clear();
    m_record = record;
    m_eof = false;
    m_pendingMemos.clear();
}

void WorkArea::setEof()
{
    // End of file sits one past the last record, e.g. 11 with 10 records, so stepNatural's
    // min(m_record, count + 1) - 1 steps back from end of file onto record 10.
    m_record = m_dbf->recordCount() + 1;
    m_eof = true;
    m_buffer.clear();
    m_original.clear();
    m_positionKey.clear();
    m_pendingMemos.clear();
}

std::vector<std::optional<std::string>> WorkArea::keysOf(const QByteArray &record,
                                                         std::uint32_t number) const
{
    // One entry per tag, in tag order: nullopt where recordKey gives this record no key in that
    // tag; the vector is empty without an index.
    std::vector<std::optional<std::string>> keys;
    if (!m_index)
        return keys;
    RecordView view(*m_dbf, m_fpt.get(), record.constData(), number);
    keys.reserve(size_t(m_index->tagCount()));
    for (int tag = 0; tag < m_index->tagCount(); ++tag)
        keys.push_back(m_index->recordKey(tag, view));
    return keys;
}

void WorkArea::flush()
{
    if (!m_dbf || !m_dirty || m_eof)
        return;
    // Memo texts are written first and their block numbers are put into the buffer, so the record
    // written below points to them; without a memo file the block is 0.
    for (const auto &[index, text] : m_pendingMemos) {
        const DbfField &f = field(index);
        const std::uint32_t block =
            m_fpt ? m_fpt->write(encodeText(text, f.codePage()), isExclusive()) : 0;
        f.setMemoBlock(block, m_buffer.data());
    }
    m_pendingMemos.clear();
    const bool shared = !isExclusive();
    // The record and its keys change together under the save mark (see work_area.h).
    if (m_index)
        m_index->beginUpdate();
    try {
        // Only an exclusive append reaches appendRecord; a shared append already wrote a blank
        // record in append(), so here it is overwritten in place.
        if (m_fresh && !shared) {
            // Exclusive appends are gathered and written in large pieces.
            m_dbf->appendRecord(m_buffer.constData());
        } else {
            m_dbf->writeRecord(m_record, m_buffer.constData());
        }
        if (m_index) {
            const auto newKeys = keysOf(m_buffer, m_record);
            // For a fresh record every old key is nullopt, so each new key is inserted and nothing
            // is removed; tags whose key did not change are left alone.
            const auto oldKeys =
                m_fresh ? decltype(newKeys)(newKeys.size()) : keysOf(m_original, m_record);
            for (int tag = 0; tag < m_index->tagCount(); ++tag) {
                if (oldKeys[size_t(tag)] == newKeys[size_t(tag)])
                    continue;
                if (oldKeys[size_t(tag)])
                    m_index->remove(tag, *oldKeys[size_t(tag)], m_record);
                if (newKeys[size_t(tag)])
                    m_index->insert(tag, *newKeys[size_t(tag)], m_record);
            }
            // The position key follows the record's new key in the current order, so stepping goes
            // on from where the record now sits.
            if (m_order > 0) {
                const auto &key = newKeys[size_t(m_order - 1)];
                m_positionKey = key ? *key : std::string();
            }
        }
    } catch (...) {
        if (m_index)
            m_index->abandonUpdate();
        throw;
    }
    if (m_index)
        m_index->endUpdate();
    // Only after success: if a write throws, m_dirty stays set and the buffer keeps the changes.
    m_original.clear();
    m_dirty = false;
    m_fresh = false;
}

void WorkArea::keepOriginal()
{
    // The record as the tags know it, taken before its first change (shares the bytes until
    // the change is made).
    if (!m_dirty && m_original.isEmpty())
        m_original = m_buffer;
}

void WorkArea::discardChanges()
{
    if (!m_dbf || m_eof || !m_dirty)
        return;
    // A fresh exclusive record goes back to blank but stays dirty (m_dirty = m_fresh), so the next
    // flush still appends it; any other record gets its original bytes back and is clean.
    if (m_fresh)
        m_buffer = m_dbf->blankRecord();
    else if (!m_original.isEmpty())
        m_buffer = m_original;
    m_original.clear();
    m_pendingMemos.clear();
    m_dirty = m_fresh;
}

// The same writes as close(), but the table stays open and the locks stay held; on failure the
// gathered appends are kept.
void WorkArea::commit()
{
    try {
        flush();
        m_dbf->flushAppends();
        if (m_index) {
            m_index->flush();
            m_index->settle();
        }
    } catch (...) {
        if (m_index)
            m_index->abandonUpdate();
        throw;
    }
}

// ---- visibility and navigation

bool WorkArea::visible() const
{
    // End of file and deleted records are never visible; a predicate filter is checked before an
    // expression filter, and the setFilter calls keep only one of the two.
    if (m_eof || m_buffer.isEmpty() || m_buffer[0] == dbf::kDeletedFlag)
        return false;
    if (m_filterPredicate)
        return m_filterPredicate(*this);
    if (!m_filterExpression.isNull()) {
        RecordView view(*m_dbf, m_fpt.get(), m_buffer.constData(), m_record);
        return m_filterExpression.evaluate(view).logical();
    }
    return true;
}

bool WorkArea::visibleAt(std::uint32_t record, Reading reading)
{
    load(record, reading);
    return visible();
}

// Called by every navigation command once it holds what it holds. Records read ahead stay good
// while no other workstation can have written them: under exclusive use always; in an index
// order, read under the lock, while the CDX change counter (bumped by every shared write) stands
// where it stood; in record order, where no lock is held, for one command only.
void WorkArea::settleReadAhead()
{
    if (isExclusive())
        return;
    if (m_order == 0 || !m_index) {
        m_dbf->dropReadAhead();
        m_aheadLocked = false;
        return;
    }
    const std::uint32_t counter = m_index->changeCounter();
    // The read-ahead is dropped when the counter has moved, or when the previous command read it
    // in record order without a lock; otherwise it survives into this command.
    if (counter != m_aheadCounter || !m_aheadLocked) {
        m_dbf->dropReadAhead();
        m_aheadCounter = counter;
        m_aheadLocked = true;
    }
}

// One navigation command: pending changes written first, then the command under the index's
// read (nested commands run inside the outer one's). In an index order of a shared table it
// begins from the pages and records already in memory when nothing can have changed since they
// were read (TableIndex::beginReadFromMemory()): no lock, no system call until it needs a file.
// If by then another workstation has written, the area goes back to where the command started
// and runs it again under the lock.
template <class Command> void WorkArea::navigate(Command command)
{
    flush();
    // A command run inside another one (goTop from stepNatural during skip) runs directly under
    // the outer command's read.
    if (m_navigating) {
        command();
        return;
    }
    struct Running
    {
        bool &flag;
        explicit Running(bool &running) : flag(running) { flag = true; }
        // The flag is reset on return and on throw alike.
        ~Running() { flag = false; }
    } running(m_navigating);
    TableIndex *index = m_order > 0 ? m_index.get() : nullptr;
    if (index && index->beginReadFromMemory(m_dbf->file())) {
        // The position is saved so that, if a memory read meets a write by another workstation
        // (ReadsHeld), the area can be restored and the command run again from the same start.
        m_commandStart.record = m_record;
        m_commandStart.buffer = m_buffer;
        m_commandStart.original = m_original;
        m_commandStart.key = m_positionKey;
        m_commandStart.bof = m_bof;
        m_commandStart.eof = m_eof;
        m_commandStart.found = m_found;
        struct Ending
        {
            TableIndex *index;
            ~Ending() { index->endRead(); }
        };
        try {
            // Ending ends the memory read on both return and throw, before the catch restores the
            // saved position.
            const Ending ending{index};
            settleReadAhead();
            command();
            return;
        } catch (const ReadsHeld &) {
            m_record = m_commandStart.record;
            m_buffer = m_commandStart.buffer;
            m_original = m_commandStart.original;
            m_positionKey = m_commandStart.key;
            m_bof = m_commandStart.bof;
            m_eof = m_commandStart.eof;
            m_found = m_commandStart.found;
        }
    }
    // In record order the index pointer is null here.
    const IndexRead reading(index);
    settleReadAhead();
    command();
}

void WorkArea::goTop()
{
    navigate([this] {
        m_bof = false;
        m_dbf->refreshRecordCount();
        if (m_order == 0) {
            // Record order scans from record 1 and stops on the first visible record; if there is
            // none, or the table is empty, the area goes to end of file.
            for (std::uint32_t r = 1; r <= m_dbf->recordCount(); ++r) {
                if (visibleAt(r, Reading::Forward))
                    return;
            }
            setEof();
            return;
        }
        // positionOnEntry skips entries whose records are not visible.
        positionOnEntry(m_index->first(m_order - 1), true);
    });
}

void WorkArea::goBottom()
{
    navigate([this] {
        m_bof = false;
        m_dbf->refreshRecordCount();
        if (m_order == 0) {
            for (std::uint32_t r = m_dbf->recordCount(); r >= 1; --r) {
                if (visibleAt(r, Reading::Backward))
                    return;
            }
            setEof();
            return;
        }
        positionOnEntry(m_index->last(m_order - 1), false);
    });
}

void WorkArea::positionOnEntry(const std::optional<IndexEntry> &start, bool forward,
                               bool seeking)
{
    const int tag = m_order - 1;
    std::optional<IndexEntry> entry = start;
    // A seek lands anywhere: its record is read alone; the steps after it read ahead.
    Reading reading = seeking ? Reading::Direct : (forward ? Reading::Forward : Reading::Backward);
    while (entry) {
        // Past the count known here, the header is read again: another workstation may have
        // appended since.
        if (entry->record < 1 ||
            (entry->record > m_dbf->recordCount() && entry->record > m_dbf->refreshRecordCount()))
            throw indexFault(m_index->path(),
                             QStringLiteral("l'indice non è aggiornato (il tag %1 rimanda al "
                                            "record %2, che non esiste)")
                                 .arg(m_index->tag(tag).name)
                                 .arg(entry->record));
        load(entry->record, reading);
        m_positionKey = entry->key;
        if (visible())
            return;
        // After the first record, the steps read ahead in the direction of travel.
        reading = forward ? Reading::Forward : Reading::Backward;
        entry = forward ? m_index->after(tag, *entry) : m_index->before(tag, *entry);
    }
    // Forward past the last entry is end of file; backward past the first entry lands on the first
    // visible record with bof set, and if no record is visible at all, both eof and bof are true.
    if (forward) {
        setEof();
    } else {
        // Nothing before: beginning of file, on the first visible record.
        positionOnEntry(m_index->first(tag), true);
        m_bof = true;
    }
}

void WorkArea::stepNatural(bool forward)
{
    const std::uint32_t count = m_dbf->recordCount();
    if (forward) {
        for (std::uint32_t r = m_record + 1; r <= count; ++r) {
            if (visibleAt(r, Reading::Forward))
                return;
        }
        setEof();
        return;
    }
    // Starts just before the current record: on record 4 it tries 3, 2, 1; at end of file with 10
    // records it tries 10 down. With nothing visible before, the area goes to the top with bof
    // set.
    for (std::uint32_t r = std::min(m_record, count + 1) - 1; r >= 1; --r) {
        if (visibleAt(r, Reading::Backward))
            return;
    }
    goTop();
    m_bof = true;
}

void WorkArea::stepIndexed(bool forward)
{
    const int tag = m_order - 1;
    // Forward at end of file stays there; backward from end of file goes to the last entry of the
    // tag.
    if (m_eof) {
        if (forward)
            return;
        positionOnEntry(m_index->last(tag), false);
        return;
    }
    // The step starts from the position key and record, so the search begins where this record
    // sits in the tag.
    const IndexEntry here{m_positionKey, m_record};
    if (forward) {
        positionOnEntry(m_index->after(tag, here), true);
        return;
    }
    const auto previous = m_index->before(tag, here);
    if (!previous) {
        goTop();
        m_bof = true;
        return;
    }
    positionOnEntry(previous, false);
}

void WorkArea::skip(int count)
{
    navigate([this, count] {
        m_bof = false;
        // In an order, entries past the known count read the count again themselves.
        if (m_order == 0)
            m_dbf->refreshRecordCount();
        if (count == 0) {
            // skip(0) reads the current record again from the file; any changes were already
            // written by navigate's flush.
            if (!m_eof)
                load(m_record); // read again from the file
            return;
        }
        const bool forward = count > 0;
        for (int i = 0; i < std::abs(count); ++i) {
            if (forward && m_eof)
                break;
            if (m_order == 0)
                stepNatural(forward);
            else
                stepIndexed(forward);
            // A backward skip past the top stops on the first record with bof set: skip(-3) from
            // record 2 in record order stops after the second step, on record 1.
            if (m_bof || (forward && m_eof))
                break;
        }
    });
}

void WorkArea::goTo(std::uint32_t record)
{
    // goTo bypasses navigate and visibility: it may land on a deleted or filtered record, and only
    // a number outside 1..count gives end of file, e.g. 0 or 11 with 10 records.
    flush();
    m_bof = false;
    const std::uint32_t count = m_dbf->refreshRecordCount();
    if (record < 1 || record > count) {
        setEof();
        return;
    }
    load(record);
    if (m_order > 0) {
        RecordView view(*m_dbf, m_fpt.get(), m_buffer.constData(), m_record);
        const auto key = m_index->recordKey(m_order - 1, view);
        m_positionKey = key ? *key : std::string();
    }
}

bool WorkArea::seek(const xbase::Value &value)
{
    assert(m_order > 0);
    flush();
    m_bof = false;
    m_found = false;
    // Reached only where assert is compiled out: record order finds nothing and ends at end of
    // file.
    if (m_order == 0) { // record order has no key: nothing is found
        setEof();
        return false;
    }
    navigate([this, &value] {
        m_dbf->refreshRecordCount();
        const int tag = m_order - 1;
        const auto key = m_index->encode(tag, value, true);
        // A value the tag cannot encode finds nothing and gives end of file.
        if (!key) {
            setEof();
            return;
        }
        // atLeast gives the first entry whose key is not below the sought one; as a seek, that
        // record is read directly.
        positionOnEntry(m_index->atLeast(tag, *key, 0), true, true);
        if (m_eof)
            return;
        // Found when the position key begins with the sought key, so a shorter key finds the first
        // longer key that starts with it; with soft seek off, a miss goes to end of file, and with
        // it on, the area stays on the next entry.
        m_found = m_positionKey.compare(0, key->size(), *key) == 0;
        if (!m_found && !m_softSeek)
            setEof();
    });
    return m_found;
}

std::uint32_t WorkArea::recordCount()
{
    flush(); // a record just appended counts
    return m_dbf->refreshRecordCount();
}

std::uint32_t WorkArea::visibleCount()
{
    flush();
    const std::uint32_t count = m_dbf->refreshRecordCount();
    // The position is reloaded afterwards, because the counting loop loads every record into the
    // buffer.
    const std::uint32_t here = m_eof ? 0 : m_record;
    std::uint32_t visibleRecords = 0;
    if (!hasFilter()) {
        // Only the delete flags matter: one sequential pass over them.
        visibleRecords = m_dbf->countLive(count);
    } else {
        if (!isExclusive())
            m_dbf->dropReadAhead();
        for (std::uint32_t r = 1; r <= count; ++r) {
            if (visibleAt(r, Reading::Forward))
                ++visibleRecords;
        }
        if (!isExclusive())
            m_dbf->dropReadAhead(); // read without a lock: good for this count only
    }
    if (here)
        load(here);
    else
        setEof();
    return visibleRecords;
}

std::optional<std::uint32_t> WorkArea::changeStamp()
{
    if (!m_index)
        return std::nullopt;
    return m_index->currentChangeCounter();
}

bool WorkArea::isDeleted() const
{
    return !m_eof && !m_buffer.isEmpty() && m_buffer[0] == dbf::kDeletedFlag;
}

// ---- fields

xbase::Value WorkArea::value(int index) const
{
    assert(index >= 0 && index < fieldCount());
    const DbfField &f = field(index);
    // At end of file a memo reads as empty text and any other field as its empty value.
    if (m_eof || m_buffer.isEmpty())
        return f.isMemo() ? xbase::Value(QString()) : f.emptyValue();
    if (f.isMemo()) {
        // Memo text set but not yet flushed is read back from the pending texts, not from the
        // file.
        const auto pending = m_pendingMemos.find(index);
        if (pending != m_pendingMemos.end())
            return xbase::Value(pending->second);
        if (!m_fpt)
            return xbase::Value(QString());
        return xbase::Value(
            decodeText(m_fpt->read(f.memoBlock(m_buffer.constData())), f.codePage()));
    }
    return f.decode(m_buffer.constData());
}

xbase::Value WorkArea::value(QStringView name) const
{
    const int index = fieldIndex(name);
    assert(index >= 0);
    return index >= 0 ? value(index) : xbase::Value();
}

bool WorkArea::setValue(int index, const xbase::Value &value)
{
    assert(index >= 0 && index < fieldCount());
    assert(!m_eof);
    assert(isLocked(m_record));
    // The asserts vanish in release builds; only the end-of-file check stays.
    if (m_eof)
        return false;
    // Kept before the first change, so flush can remove the keys the record had.
    keepOriginal();
    const DbfField &f = field(index);
    if (f.isMemo()) {
        // A memo accepts only text or nil; the text waits in m_pendingMemos until flush writes it.
        if (!value.isText() && !value.isNil())
            return false;
        m_pendingMemos[index] = value.text();
        m_dirty = true;
        return true;
    }
    if (!f.encode(value, m_buffer.data()))
        return false;
    m_dirty = true;
    return true;
}

bool WorkArea::setValue(QStringView name, const xbase::Value &value)
{
    const int index = fieldIndex(name);
    assert(index >= 0);
    return index >= 0 && setValue(index, value);
}

bool WorkArea::holds(int index, const xbase::Value &value) const
{
    assert(index >= 0 && index < fieldCount());
    if (m_eof || m_buffer.isEmpty())
        return false;
    return field(index).holds(value, m_buffer.constData());
}

bool WorkArea::holds(QStringView name, const xbase::Value &value) const
{
    const int index = fieldIndex(name);
    assert(index >= 0);
    return index >= 0 && holds(index, value);
}

// ---- expressions and filters

xbase::Expression WorkArea::compile(const QString &text,
                                    const xbase::VariableLookup &variables) const
{
    return xbase::Expression::compile(text, m_fieldMap.get(), variables);
}

xbase::Value WorkArea::evaluate(const xbase::Expression &expression) const
{
    const RecordView view(*m_dbf, m_fpt.get(), m_eof ? nullptr : m_buffer.constData(), m_record);
    return expression.evaluate(view);
}

void WorkArea::setFilter(const QString &text, const xbase::VariableLookup &variables)
{
    flush();
    m_filterPredicate = nullptr;
    // Text that is empty or only blanks clears the filter instead of compiling it.
    if (text.trimmed().isEmpty()) {
        m_filterExpression = xbase::Expression();
        return;
    }
    m_filterExpression = xbase::Expression::compile(text, m_fieldMap.get(), variables);
}

void WorkArea::setFilter(std::function<bool(const WorkArea &)> predicate)
{
    flush();
    m_filterExpression = xbase::Expression();
    m_filterPredicate = std::move(predicate);
}

void WorkArea::clearFilter()
{
    flush();
    m_filterExpression = xbase::Expression();
    m_filterPredicate = nullptr;
}

bool WorkArea::hasFilter() const
{
    return m_filterPredicate || !m_filterExpression.isNull();
}

// ---- writing

bool WorkArea::append()
{
    flush();
    // Other appenders hold the lock for a moment only; a longer refusal is a table held by
    // another user.
    const bool held = m_locks->holdsAppend();
    // A lock the caller already holds (lockAppend) is used as it is and not released here;
    // otherwise the lock is tried up to 101 times, 10 ms apart, about a second, before append
    // gives up.
    bool locked = held || m_locks->lockAppend();
    for (int attempt = 0; !locked && attempt < 100; ++attempt) {
        QThread::msleep(10);
        locked = m_locks->lockAppend();
    }
    if (!locked)
        return false;
    std::uint32_t count;
    const QByteArray blank = m_dbf->blankRecord();
    try {
        count = m_dbf->refreshRecordCount();
        // Under exclusive use nothing is written now: m_fresh below makes flush append the record.
        if (isExclusive()) {
            // Written once, with its contents, by flush().
        } else {
            // Record, count and keys under the update lock and the save mark: an open check
            // (under the read lock) sees all of them or none, and a crash leaves the mark.
            if (m_index)
                m_index->beginUpdate();
            try {
                // Shared: the blank record is written after the current count, the count goes up
                // by one, and the blank's keys are inserted, so other workstations see the new
                // record whole.
                m_dbf->writeRecordAfter(count, blank.constData());
                m_dbf->writeRecordCount(count + 1);
                m_locks->lockRecord(count + 1);
                if (m_index) {
                    const auto keys = keysOf(blank, count + 1);
                    for (int tag = 0; tag < int(keys.size()); ++tag) {
                        if (keys[size_t(tag)])
                            m_index->insert(tag, *keys[size_t(tag)], count + 1);
                    }
                }
            } catch (...) {
                if (m_index)
                    m_index->abandonUpdate();
                throw;
            }
            if (m_index)
                m_index->endUpdate();
        }
        // The new record is locked, so setValue may change it right away.
        m_locks->lockRecord(count + 1);
    } catch (...) {
        if (!held)
            m_locks->unlockAppend();
        throw;
    }
    if (!held)
        m_locks->unlockAppend();
    m_record = count + 1;
    m_buffer = blank;
    m_original.clear();
    m_pendingMemos.clear();
    m_eof = m_bof = false;
    // A shared append's blank is already on disk, so the buffer starts clean; an exclusive one
    // starts dirty, so flush appends it even if nothing is set.
    m_fresh = isExclusive();
    m_dirty = m_fresh;
    if (m_order > 0) {
        RecordView view(*m_dbf, m_fpt.get(), m_buffer.constData(), m_record);
        const auto key = m_index->recordKey(m_order - 1, view);
        m_positionKey = key ? *key : std::string();
    }
    return true;
}

bool WorkArea::lockAppend()
{
    return m_locks->lockAppend();
}

void WorkArea::unlockAppend()
{
    m_locks->unlockAppend();
}

bool WorkArea::holdsAppendLock() const
{
    return m_locks && m_locks->holdsAppend();
}

void WorkArea::markDeleted()
{
    assert(!m_eof && isLocked(m_record));
    if (m_eof)
        return;
    keepOriginal();
    m_buffer[0] = dbf::kDeletedFlag;
    m_dirty = true;
}

void WorkArea::recall()
{
    assert(!m_eof && isLocked(m_record));
    if (m_eof)
        return;
    keepOriginal();
    m_buffer[0] = dbf::kLiveFlag;
    m_dirty = true;
}

bool WorkArea::lockRecord()
{
    return !m_eof && lockRecord(m_record);
}

bool WorkArea::lockRecord(std::uint32_t record)
{
    if (!m_locks->lockRecord(record))
        return false;
    // Another workstation may have changed it before we held the lock.
    if (record == m_record && !m_eof && !m_dirty)
        load(record);
    return true;
}

void WorkArea::unlockRecord(std::uint32_t record)
{
    // The current record's changes are written while it is still locked.
    if (record == m_record)
        flush();
    m_locks->unlockRecord(record);
}

void WorkArea::unlockAll()
{
    flush();
    m_locks->unlockAllRecords();
    // Records are unlocked first, so unlockFile finds m_records empty and locks no record byte
    // again.
    m_locks->unlockFile();
}

bool WorkArea::lockFile()
{
    return m_locks->lockFile();
}

bool WorkArea::isLocked(std::uint32_t record) const
{
    // A closed area holds no locks.
    return m_locks && m_locks->holdsRecord(record);
}

void WorkArea::requireExclusive(const char *what) const
{
    if (!isExclusive())
        throw TableError(path(),
                         QStringLiteral("%1: l'archivio deve essere aperto in uso esclusivo")
                             .arg(QLatin1String(what)));
}

} // namespace table
