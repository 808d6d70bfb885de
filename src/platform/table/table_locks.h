#pragma once

#include <cstdint>
#include <set>

namespace table {

class OsFile;

// The locks one opening of a table holds on its DBF, at the FoxPro offsets, so every
// workstation's engine (and FoxPro programs reaching the same files) sees them:
//   record n      1 byte at 0x7FFFFFFE - n
//   append/header 1 byte at 0x7FFFFFFE
//   file          0x77FFFFFF, length 0x07FFFFFF (covers every record byte)
// Linux has no share modes, so opens use one more byte, 0x7FFFFFFF, which FoxPro leaves alone:
// a shared opening holds a read lock on it for as long as it is open, an exclusive opening a
// write lock. Exclusive is refused while anyone holds the table shared, and the reverse.
// The locks are OFD locks of the given descriptor: two openings in one process exclude each
// other like two workstations.
class TableLocks final
{
public:
    static constexpr std::int64_t kOpenByte = 0x7FFFFFFF;
    static constexpr std::int64_t kHeaderByte = 0x7FFFFFFE;
    static constexpr std::int64_t kFileStart = 0x77FFFFFF;
    static constexpr std::int64_t kFileLength = 0x07FFFFFF;

    explicit TableLocks(OsFile &file) : m_file(file) {} // file: not owned
    TableLocks(const TableLocks &) = delete;
    TableLocks &operator=(const TableLocks &) = delete;

    // False when another opening holds the table in a conflicting mode.
    bool claimOpen(bool exclusive);
    bool isExclusive() const { return m_exclusive; }

    // Record locks: one opening may hold several. Taking one that is already held succeeds.
    bool lockRecord(std::uint32_t record);
    void unlockRecord(std::uint32_t record);
    void unlockAllRecords();
    bool holdsRecord(std::uint32_t record) const;
    const std::set<std::uint32_t> &records() const { return m_records; }

    bool lockAppend();
    void unlockAppend();
    bool holdsAppend() const { return m_appendLocked; }

    // The whole table: refused while another opening holds any record lock.
    bool lockFile();
    void unlockFile();
    bool holdsFile() const { return m_fileLocked; }

    // Drops every lock, the open claim included (used by close).
    void releaseAll();

private:
    static std::int64_t recordByte(std::uint32_t record) { return kHeaderByte - record; }

    OsFile &m_file;
    std::set<std::uint32_t> m_records;
    bool m_opened = false;
    bool m_exclusive = false;
    bool m_appendLocked = false;
    bool m_fileLocked = false;
};

} // namespace table
