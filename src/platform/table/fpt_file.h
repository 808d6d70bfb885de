#pragma once

#include "platform/table/os_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace table {

// An FPT memo file. Reads any block size; writes new memos at the end of the file (a memo is
// never rewritten in place, so a reader or a crash never sees half a memo: the record's block
// number switches to the new memo when the record is written). Faults throw TableError.
class FptFile final
{
public:
    FptFile() = default;
    FptFile(const FptFile &) = delete;
    FptFile &operator=(const FptFile &) = delete;

    // Writes an empty memo file (fails when it exists).
    static void create(const QString &path, int blockSize = 64);

    // False when the file does not exist.
    bool open(const QString &path);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    const QString &path() const { return m_file.path(); }
    int blockSize() const { return m_blockSize; }

    // The memo's bytes (code page 850 text); empty for block 0.
    QByteArray read(std::uint32_t block) const;
    // Stores bytes as a new memo; returns its block, 0 for empty bytes (no memo at all).
    // Requires: the caller holds the record's lock or the table exclusively; the file's own
    // allocation lock is taken here unless exclusive is set.
    // A next-free-block pointer in the header or past the end of the file is damage: the write
    // is refused and nothing is written.
    std::uint32_t write(const QByteArray &bytes, bool exclusive);
    // Why write() would refuse a new memo now (the damaged pointer), empty when it would not.
    QString nextFreeDamage() const;

    // Sets a damaged next-free-block pointer (in the header or past the end) to the end of the
    // file; true when it was damaged. Requires: the table held exclusively.
    bool repairNextFree();

private:
    std::uint32_t firstDataBlock() const;
    // The block after the file's last one (at least the first data block).
    std::uint32_t endBlock() const;
    std::uint32_t nextFreeBlock() const;
    void setNextFreeBlock(std::uint32_t block);

    OsFile m_file;
    int m_blockSize = 64;
};

} // namespace table
