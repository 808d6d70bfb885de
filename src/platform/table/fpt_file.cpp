/*
 * Reads and appends memos in an FPT memo file through one OsFile. create() writes a zeroed header
 * that holds the block size and a next-free pointer set to the first block after the header, and
 * open() reads the block size back. read() follows a record's block number to a length-prefixed
 * memo and checks that it lies inside the file. write() takes the allocation lock unless the
 * caller holds the table exclusively, refuses a damaged next-free pointer (see nextFreeDamage()),
 * appends the memo at the end of the file and then moves the pointer past it. repairNextFree()
 * resets a damaged pointer to the end of the file.
 */
#include "platform/table/fpt_file.h"

#include "platform/table/dbf_field.h"
#include "platform/table/fpt_format.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <cstring>

namespace table {

// Lock byte serialising the allocation of new blocks between workstations.
constexpr std::int64_t kAllocationLock = 0x7FFFFFFE;

static std::uint32_t be32(const unsigned char *b)
{
    // Puts four bytes together most significant first, as FPT stores its numbers: bytes 00 00 01
    // 02 give 258.
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
           std::uint32_t(b[3]);
}

static void putBe32(unsigned char *b, std::uint32_t v)
{
    // The inverse of be32(): 258 is stored as 00 00 01 02.
    b[0] = (unsigned char)(v >> 24);
    b[1] = (unsigned char)(v >> 16);
    b[2] = (unsigned char)(v >> 8);
    b[3] = (unsigned char)v;
}

// The first block after the header.
static std::uint32_t firstBlockAfterHeader(int blockSize)
{
    // Rounds the header size up to whole blocks. With 64-byte blocks this gives 512 / 64 = 8. With
    // 100-byte blocks it gives (512 + 99) / 100 = 6, so the first memo starts at byte 600, clear
    // of the header.
    return std::uint32_t((fpt::kHeaderSize + blockSize - 1) / blockSize);
}

void FptFile::create(const QString &path, int blockSize)
{
    unsigned char header[fpt::kHeaderSize] = {};
    // The pointer starts at the first data block, so the first write() lands right after the
    // header; every other header byte stays zero.
    putBe32(header + fpt::kNextFreeOffset, firstBlockAfterHeader(blockSize));
    // The block size is stored as two bytes, high byte first, at its header offset.
    header[fpt::kBlockSizeOffset] = (unsigned char)(blockSize >> 8);
    header[fpt::kBlockSizeOffset + 1] = (unsigned char)(blockSize & 0xFF);
    OsFile file;
    // CreateNew makes open() return false when the file already exists, and that case is reported
    // as an error here.
    if (!file.open(path, OsFile::Mode::CreateNew))
        throw TableError(path, QStringLiteral("il file esiste già"));
    file.writeAt(0, header, sizeof header);
}

bool FptFile::open(const QString &path)
{
    if (!m_file.open(path, OsFile::Mode::ReadWrite))
        return false;
    unsigned char header[8];
    // Only the first 8 bytes are needed, because the pointer and the block size both lie within
    // them.
    if (m_file.readAt(0, header, sizeof header) != sizeof header)
        throw TableError(path, QStringLiteral("file dei memo danneggiato: manca l'intestazione"));
    // Stored bytes 00 40 give blocks of 64 bytes.
    m_blockSize = header[fpt::kBlockSizeOffset] << 8 | header[fpt::kBlockSizeOffset + 1];
    if (m_blockSize == 0)
        m_blockSize = fpt::kHeaderSize; // some writers leave 0 for 512-byte blocks
    if (m_blockSize < 1)
        throw TableError(path, QStringLiteral("file dei memo danneggiato: blocchi di 0 byte"));
    return true;
}

QByteArray FptFile::read(std::uint32_t block) const
{
    if (block == 0)
        return QByteArray();
    if (block == DbfField::kDamagedMemoBlock)
        throw TableError(m_file.path(),
                         QStringLiteral("riferimento a un memo danneggiato nell'archivio: "
                                        "non è un numero di blocco"));
    // The product is computed in 64 bits because a block number near 0xFFFFFFFF times the block
    // size overflows 32 bits.
    const std::int64_t offset = std::int64_t(block) * m_blockSize;
    unsigned char head[fpt::kBlockHeaderSize];
    const std::int64_t size = m_file.size();
    // A memo must start past the header, and its 8-byte block header must lie inside the file.
    if (offset < fpt::kHeaderSize || offset + fpt::kBlockHeaderSize > size)
        throw TableError(
            m_file.path(),
            QStringLiteral("file dei memo danneggiato: blocco %1 fuori dal file").arg(block));
    m_file.readExactlyAt(offset, head, sizeof head);
    const std::uint32_t length = be32(head + 4);
    // The length comes from the file itself, so it is checked against the file size before any
    // buffer is allocated.
    if (offset + fpt::kBlockHeaderSize + std::int64_t(length) > size)
        throw TableError(
            m_file.path(),
            QStringLiteral("file dei memo danneggiato: il memo al blocco %1 va oltre la fine del "
                           "file")
                .arg(block));
    QByteArray bytes(qsizetype(length), '\0');
    m_file.readExactlyAt(offset + fpt::kBlockHeaderSize, bytes.data(), length);
    return bytes;
}

std::uint32_t FptFile::firstDataBlock() const
{
    return firstBlockAfterHeader(m_blockSize);
}

std::uint32_t FptFile::endBlock() const
{
    // Rounds the size up to whole blocks. The clamp keeps the result at least the first data
    // block, even for a file no longer than its header, and within uint32.
    const std::int64_t blocks = (m_file.size() + m_blockSize - 1) / m_blockSize;
    return std::uint32_t(std::clamp<std::int64_t>(blocks, firstDataBlock(), 0xFFFFFFFFll));
}

std::uint32_t FptFile::nextFreeBlock() const
{
    unsigned char head[4];
    m_file.readExactlyAt(fpt::kNextFreeOffset, head, 4);
    return be32(head);
}

void FptFile::setNextFreeBlock(std::uint32_t block)
{
    unsigned char head[4];
    putBe32(head, block);
    m_file.writeAt(fpt::kNextFreeOffset, head, 4);
}

std::uint32_t FptFile::write(const QByteArray &bytes, bool exclusive)
{
    if (bytes.isEmpty())
        return 0;
    // An exclusive caller is the only writer, so the allocation lock is skipped.
    if (!exclusive)
        m_file.lock(kAllocationLock, 1, OsFile::LockKind::Exclusive);
    try {
        const QString damage = nextFreeDamage();
        if (!damage.isEmpty())
            throw TableError(m_file.path(), damage, TableError::Remedy::RebuildIndexes);
        // The damage check has just placed next between the first data block and end, so the block
        // chosen below is end.
        const std::uint32_t next = nextFreeBlock();
        const std::uint32_t end = endBlock();
        // At the end of the file, never below it: a pointer left behind by a crash between a
        // memo and its pointer, or a damaged one, may point at memos in use.
        const std::uint32_t block = std::max(next, end);
        // A memo takes its 8-byte block header plus its bytes, rounded up to whole blocks. With
        // 64-byte blocks, 100 bytes make 108, so 2 blocks and 128 bytes are written, the last 20
        // of them zero filler.
        const std::int64_t total = fpt::kBlockHeaderSize + bytes.size();
        const std::int64_t blocks = (total + m_blockSize - 1) / m_blockSize;
        // The new next-free pointer, block + blocks, must still fit in a uint32 block number.
        if (std::int64_t(block) + blocks > 0xFFFFFFFFll)
            throw TableError(m_file.path(), QStringLiteral("file dei memo pieno"));
        QByteArray data(qsizetype(blocks * m_blockSize), '\0');
        auto *d = reinterpret_cast<unsigned char *>(data.data());
        putBe32(d, fpt::kTypeText);
        putBe32(d + 4, std::uint32_t(bytes.size()));
        std::memcpy(d + fpt::kBlockHeaderSize, bytes.constData(), size_t(bytes.size()));
        // The memo first, then the pointer to the next free block: a crash in between only
        // leaves unused space.
        m_file.writeAt(std::int64_t(block) * m_blockSize, data.constData(), data.size());
        // The next memo goes right after this one.
        setNextFreeBlock(std::uint32_t(block + blocks));
        if (!exclusive)
            m_file.unlock(kAllocationLock, 1);
        return block;
    } catch (...) {
        if (!exclusive)
            m_file.unlock(kAllocationLock, 1);
        throw;
    }
}

QString FptFile::nextFreeDamage() const
{
    const std::uint32_t next = nextFreeBlock();
    // Nothing we write leaves the pointer in the header: a damaged header, whose pointer
    // cannot be trusted to lead past the memos in use either.
    if (next < firstDataBlock())
        return QStringLiteral("file dei memo danneggiato: il primo blocco libero %1 \u00e8 dentro "
                              "l'intestazione")
            .arg(next);
    // Writing at a pointer past the end would grow the file by the distance: damage.
    if (next > endBlock())
        return QStringLiteral("file dei memo danneggiato: il primo blocco libero %1 \u00e8 oltre "
                              "la fine del file")
            .arg(next);
    return {};
}

bool FptFile::repairNextFree()
{
    const std::uint32_t next = nextFreeBlock();
    const std::uint32_t end = endBlock();
    // A pointer anywhere from the first data block to the end of the file is kept, even when it
    // lies below the end; only one outside that range is reset.
    if (next >= firstDataBlock() && next <= end)
        return false;
    setNextFreeBlock(end);
    return true;
}

} // namespace table
