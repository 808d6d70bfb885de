#pragma once

#include <QString>

#include <cstdint>

namespace table {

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

    // Reads up to size bytes at offset; returns the number read (short at end of file).
    std::int64_t readAt(std::int64_t offset, void *data, std::int64_t size) const;
    // Reads exactly size bytes or throws naming the file ("file is shorter than expected").
    void readExactlyAt(std::int64_t offset, void *data, std::int64_t size) const;
    void writeAt(std::int64_t offset, const void *data, std::int64_t size);
    std::int64_t size() const;
    void truncate(std::int64_t size);
    void sync();

    // Non-blocking byte-range lock; false when another locker holds a conflicting lock.
    bool tryLock(std::int64_t offset, std::int64_t length, LockKind kind);
    // Blocks until the lock is granted.
    void lock(std::int64_t offset, std::int64_t length, LockKind kind);
    void unlock(std::int64_t offset, std::int64_t length);

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace table
