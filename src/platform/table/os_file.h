#pragma once

#include <QString>

#include <cstdint>

namespace table {

// Faults a test injects under every OsFile of the process; the program never installs any.
class IoFaults
{
public:
    struct WriteFault
    {
        std::int64_t written = 0; // bytes that reach the file before the fault
        int error = 0;            // errno of the fault (ENOSPC: disk full, EIO); 0: no fault
    };
    virtual ~IoFaults() = default;
    // Before a write of size bytes at offset.
    virtual WriteFault beforeWrite(const QString &path, std::int64_t offset, std::int64_t size)
    {
        (void)path, (void)offset;
        return {size, 0};
    }
    // Before a read: how many of the size bytes the read returns (fewer: a short read).
    virtual std::int64_t beforeRead(const QString &path, std::int64_t offset, std::int64_t size)
    {
        (void)path, (void)offset;
        return size;
    }
};

// Thrown when a read held by a ReadGate cannot go on (see TableIndex::beginReadFromMemory()).
// Deliberately not a std::exception: only the code that held the reads catches it.
struct ReadsHeld
{
};

// Asked by a file before it reads while its reads are held: it makes the read possible (for
// example by taking a lock and stopping the hold) or throws ReadsHeld.
class ReadGate
{
public:
    virtual void beforeRead() = 0;

protected:
    ~ReadGate() = default;
};

// One open file descriptor with positioned I/O and open-file-description byte-range locks.
// OFD locks belong to this descriptor, not to the process: two OsFile objects on one file are two
// independent lockers, as two work areas on one table must be. I/O faults throw TableError.
class OsFile final
{
public:
    enum class Mode { ReadWrite, ReadOnly, CreateNew };
    enum class LockKind { Shared, Exclusive };

    OsFile() = default;
    ~OsFile();
    OsFile(const OsFile &) = delete;
    OsFile &operator=(const OsFile &) = delete;
    OsFile(OsFile &&other) noexcept;
    OsFile &operator=(OsFile &&other) noexcept;

    // False when the file does not exist (or, for CreateNew, already exists); throws on other
    // faults.
    bool open(const QString &path, Mode mode);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    // After the file was renamed: the name used in messages.
    void setPath(const QString &path) { m_path = path; }

    // While held (gate not null), every read and size query first calls gate->beforeRead():
    // code working from what it already read learns that it needs the file after all.
    void holdReads(ReadGate *gate) { m_gate = gate; }

    // The first length bytes of the file, mapped read-only and shared so that writes made through
    // any descriptor on this machine show at once, without a system call. Null where the file
    // system cannot promise that (network shares, where another machine writes, and anything not
    // known to be local), when the file is shorter, or when mapping fails. Unmapped by close().
    const std::uint8_t *mapStart(std::int64_t length);

    // Reads up to size bytes at offset; returns the number read (short at end of file).
    std::int64_t readAt(std::int64_t offset, void *data, std::int64_t size) const;
    // Reads exactly size bytes or throws naming the file ("file is shorter than expected").
    void readExactlyAt(std::int64_t offset, void *data, std::int64_t size) const;
    void writeAt(std::int64_t offset, const void *data, std::int64_t size);
    // Writes and size changes that succeeded in this process, on any file: a save that failed
    // with the count unchanged since it began changed nothing on disk.
    static std::uint64_t changesMade();
    // A write of bytes no reader looks at yet (records past a table's count): not a change.
    void writeUnseenAt(std::int64_t offset, const void *data, std::int64_t size);
    std::int64_t size() const;
    void truncate(std::int64_t size);
    void sync();

    // Non-blocking byte-range lock; false when another locker holds a conflicting lock.
    bool tryLock(std::int64_t offset, std::int64_t length, LockKind kind);
    // Blocks until the lock is granted.
    void lock(std::int64_t offset, std::int64_t length, LockKind kind);
    void unlock(std::int64_t offset, std::int64_t length);

    // Tests only: every file's reads and writes go through faults (null: none). Not owned.
    static void setFaults(IoFaults *faults);

private:
    void checkReads() const
    {
        if (m_gate)
            m_gate->beforeRead();
    }

    int m_fd = -1;
    QString m_path;
    ReadGate *m_gate = nullptr;
    void *m_map = nullptr;
    std::int64_t m_mapLength = 0;
};

} // namespace table
