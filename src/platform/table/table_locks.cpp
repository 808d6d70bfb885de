/*
 * Takes and tracks the byte-range locks one opening of a table holds on its DBF through OsFile,
 * mapping each record, the append lock, the whole file and the open claim to one byte or one
 * range. claimOpen must succeed first: it sets m_exclusive, and under exclusive use the other lock
 * calls only set flags, since no other opening can then hold the table. Record numbers stay in
 * m_records even while the file lock covers their bytes, so unlockFile can take each byte back and
 * releaseAll can drop everything when the table closes.
 */
#include "platform/table/table_locks.h"

#include "platform/table/os_file.h"

namespace table {

// Record n's byte is kHeaderByte - n, so the file range (0x77FFFFFF plus 0x07FFFFFF ends at
// 0x7FFFFFFE) covers the bytes of records 1 through 0x07FFFFFF and stops just short of the header
// byte.
static_assert(TableLocks::kFileStart + TableLocks::kFileLength == TableLocks::kHeaderByte,
              "the file lock ends just below the header byte");

bool TableLocks::claimOpen(bool exclusive)
{
    const auto kind = exclusive ? OsFile::LockKind::Exclusive : OsFile::LockKind::Shared;
    // A shared claim coexists with other shared claims, and an exclusive one conflicts with any
    // claim; when the try fails, m_opened stays false, so releaseAll will not unlock a byte it
    // never held.
    if (!m_file.tryLock(kOpenByte, 1, kind))
        return false;
    m_opened = true;
    m_exclusive = exclusive;
    return true;
}

bool TableLocks::lockRecord(std::uint32_t record)
{
    if (m_exclusive)
        return true; // every record is ours
    // The file lock already covers the byte, and a record held already needs no second OS lock, so
    // both cases only record the number; inserting a duplicate leaves the set unchanged.
    if (m_fileLocked || m_records.count(record)) {
        m_records.insert(record);
        return true;
    }
    if (!m_file.tryLock(recordByte(record), 1, OsFile::LockKind::Exclusive))
        return false;
    m_records.insert(record);
    return true;
}

void TableLocks::unlockRecord(std::uint32_t record)
{
    // A record this opening never took is ignored, so no byte is unlocked for it.
    if (!m_records.erase(record))
        return;
    // Under a file lock the byte belongs to the file lock's range: unlocking it would punch a
    // hole in it.
    if (!m_exclusive && !m_fileLocked)
        m_file.unlock(recordByte(record), 1);
}

void TableLocks::unlockAllRecords()
{
    // Each pass removes the first element through unlockRecord, which erases it from the set, so
    // the loop never iterates a set it is changing.
    while (!m_records.empty())
        unlockRecord(*m_records.begin());
}

bool TableLocks::holdsRecord(std::uint32_t record) const
{
    return m_exclusive || m_fileLocked || m_records.count(record) != 0;
}

bool TableLocks::lockAppend()
{
    if (m_exclusive) {
        m_appendLocked = true;
        return true;
    }
    // The header byte is the append lock, so appenders to one table take turns on it.
    if (!m_file.tryLock(kHeaderByte, 1, OsFile::LockKind::Exclusive))
        return false;
    m_appendLocked = true;
    return true;
}

void TableLocks::unlockAppend()
{
    if (!m_appendLocked)
        return;
    m_appendLocked = false;
    if (!m_exclusive)
        m_file.unlock(kHeaderByte, 1);
}

bool TableLocks::lockFile()
{
    if (m_exclusive || m_fileLocked) {
        m_fileLocked = true;
        return true;
    }
    // Our own record locks lie inside the range and merge into it.
    if (!m_file.tryLock(kFileStart, kFileLength, OsFile::LockKind::Exclusive))
        return false;
    m_fileLocked = true;
    return true;
}

void TableLocks::unlockFile()
{
    if (!m_fileLocked)
        return;
    m_fileLocked = false;
    if (m_exclusive)
        return;
    // Unlocking the whole range also frees the record bytes inside it, including those locked
    // before the file lock merged them, so each record still in m_records is locked again one byte
    // at a time.
    m_file.unlock(kFileStart, kFileLength);
    // Record locks taken before or during the file lock are still wanted.
    for (std::uint32_t record : m_records)
        m_file.tryLock(recordByte(record), 1, OsFile::LockKind::Exclusive);
}

void TableLocks::releaseAll()
{
    if (m_file.isOpen()) {
        // A lock is unlocked only if this opening took it at OS level: under exclusive use, the
        // open byte is the only one actually locked.
        if (m_fileLocked && !m_exclusive)
            m_file.unlock(kFileStart, kFileLength);
        for (std::uint32_t record : m_records) {
            if (!m_exclusive)
                m_file.unlock(recordByte(record), 1);
        }
        if (m_appendLocked && !m_exclusive)
            m_file.unlock(kHeaderByte, 1);
        if (m_opened)
            m_file.unlock(kOpenByte, 1);
    }
    m_records.clear();
    m_fileLocked = m_appendLocked = m_opened = m_exclusive = false;
}

} // namespace table
