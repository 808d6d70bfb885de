#pragma once

#include "platform/table/dbf_field.h"
#include "platform/table/dbf_format.h"
#include "platform/table/field_spec.h"
#include "platform/table/os_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace table {

// The header, field list and records of one DBF file, through one descriptor (its OFD locks are
// this object's). Reads every variant (0x03, 0x83, 0xF5, 0x30/0x31 with the backlink); writes
// FoxPro 2.x. Damaged files throw TableError naming the file.
class DbfFile final
{
public:
    DbfFile() = default;
    ~DbfFile();
    DbfFile(const DbfFile &) = delete;
    DbfFile &operator=(const DbfFile &) = delete;

    // Writes an empty table with these fields (D of length 10 is stored in 8, memo fields get
    // 10, logical 1). Fails (TableError) when the file exists or the field list is unusable.
    static void create(const QString &path, const std::vector<FieldSpec> &fields);

    // False when the file does not exist.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const QString &path() const { return m_file.path(); }
    OsFile &file() { return m_file; }

    const std::vector<DbfField> &fields() const { return m_fields; }
    // -1 when there is no such field (names compare without case).
    int fieldIndex(QStringView name) const;
    bool hasMemo() const { return m_hasMemo; }
    int recordLength() const { return m_recordLength; }
    int headerLength() const { return m_headerLength; }
    std::uint8_t version() const { return m_version; }
    CodePage codePage() const { return m_codePage; }
    bool hasStructuralIndexFlag() const { return (m_flags & dbf::kFlagStructuralCdx) != 0; }
    void setStructuralIndexFlag(bool on);

    // With exclusive use nobody else writes the file: the count is not read again, and appended
    // records are gathered in memory and written in large pieces (see appendRecord()).
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }

    // The count as last read or written by this object (appended records included).
    std::uint32_t recordCount() const { return m_count; }
    // Reads the count again from the header (other workstations append); the known count under
    // exclusive use.
    std::uint32_t refreshRecordCount();
    // Writes the count and today's date into the header.
    void writeRecordCount(std::uint32_t count);

    // Requires: 1 <= record <= the file's record count; buffer holds recordLength() bytes.
    void readRecord(std::uint32_t record, char *buffer);
    // Navigation reads: the record comes with the block of about 16 KB of records it lies in,
    // kept (up to 16 MB of blocks) until dropReadAhead() or any write through this object, so
    // that walking records in any order costs about one read per block. The caller drops the
    // blocks whenever another workstation may have written since they were read.
    void readRecordAhead(std::uint32_t record, char *buffer);
    void dropReadAhead();
    // How many of records 1..count are not deleted, from their delete flags read in large
    // sequential pieces.
    std::uint32_t countLive(std::uint32_t count);
    void writeRecord(std::uint32_t record, const char *buffer);
    // Writes record number count + 1 and the end-of-file mark after it; the header count is
    // not changed (the caller writes it afterwards, so a crash in between leaves the old count).
    void writeRecordAfter(std::uint32_t count, const char *buffer);
    // Requires: exclusive use. Adds a record after the last one; it reaches the file, followed by
    // the header count, when enough have gathered or at flushAppends().
    void appendRecord(const char *buffer);
    // Writes the gathered appended records and the header count.
    void flushAppends();
    // Forgets the gathered records (after a failed write, before the locks go).
    void discardAppends();
    // A record of blanks, not deleted.
    QByteArray blankRecord() const;

private:
    std::int64_t recordOffset(std::uint32_t record) const
    {
        return m_headerLength + std::int64_t(record - 1) * m_recordLength;
    }
    [[noreturn]] void damaged(const QString &what) const;
    struct AheadBlock;
    // Where block number is read into: the walking buffer or its slot among the kept blocks;
    // null when no memory could be had.
    AheadBlock *aheadBlockFor(std::uint32_t number, std::size_t blockBytes);

    OsFile m_file;
    std::vector<DbfField> m_fields;
    std::uint8_t m_version = 0;
    std::uint8_t m_flags = 0;
    CodePage m_codePage = CodePage::Cp850;
    bool m_hasMemo = false;
    int m_headerLength = 0;
    int m_recordLength = 0;
    std::uint32_t m_count = 0;
    bool m_exclusive = false;
    // Blocks of records read ahead: valid while their generation is the current one.
    struct AheadBlock
    {
        std::uint32_t number = 0; // the block's place in the file: records number * n + 1...
        std::uint64_t generation = 0;
        std::size_t records = 0;
        char *data = nullptr;
    };
    struct SlabDeleter
    {
        void operator()(char *slab) const;
    };
    AheadBlock m_aheadStream; // a walk from block to block
    std::unique_ptr<char, SlabDeleter> m_aheadStreamBytes;
    std::vector<AheadBlock> m_aheadKept; // scattered blocks, each in the slot of its number
    std::unique_ptr<char, SlabDeleter> m_aheadSlab;
    std::uint64_t m_aheadGeneration = 1; // 0 marks a block being read
    bool m_aheadMissed = false;          // and m_aheadLastMiss is the block read last
    std::uint32_t m_aheadLastMiss = 0;
    QByteArray m_appended; // records not yet written, from m_firstAppended on
    std::uint32_t m_firstAppended = 0;
};

} // namespace table
