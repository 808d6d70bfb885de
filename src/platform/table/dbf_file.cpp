/*
 * Creates, opens, reads and writes DBF tables through one OsFile, and throws TableError through
 * damaged() whenever the header, the field list or the record count disagree with each other or
 * with the file's size. create() builds the whole header in memory and writes it once. open()
 * parses the header, rebuilds the field offsets and checks every count. Navigation reads go
 * through read-ahead blocks, a walking buffer plus a slab of numbered slots, and every write
 * forgets them by bumping a generation counter. Appended records gather in m_appended until
 * flushAppends() writes them, followed by the header count; close() and the destructor flush them
 * first.
 */
#include "platform/table/dbf_file.h"

#include "platform/table/byte_order.h"
#include "platform/table/dbf_format.h"
#include "platform/table/table_error.h"

#include <QDate>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace table {

// Stores the three header date bytes: the year as an offset from 1900, then the month and the day.
static void putToday(unsigned char *b)
{
    const QDate today = QDate::currentDate();
    b[0] = (unsigned char)(today.year() - 1900);
    b[1] = (unsigned char)today.month();
    b[2] = (unsigned char)today.day();
}

// A name needs 1 to 10 characters and must start with a letter. QChar::isLetter alone would accept
// accented letters, so the check above 127 keeps the name ASCII, which toLatin1() in create()
// relies on.
static bool validFieldName(const QString &name)
{
    if (name.isEmpty() || name.size() > 10 || !name.at(0).isLetter())
        return false;
    for (QChar c : name) {
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

// The header holds 32 bytes, 32 per field, then 2 more: the 0x0D terminator and a zero byte left
// by the zero fill. With 2 fields that makes 32 + 64 + 2 = 98 bytes, stored as the header length.
// The 0x1A end mark follows outside that count. CreateNew refuses an existing file, so nothing is
// ever overwritten.
void DbfFile::create(const QString &path, const std::vector<FieldSpec> &fields)
{
    if (fields.empty() || fields.size() > 255)
        throw TableError(path, QStringLiteral("un archivio deve avere da 1 a 255 campi"));
    QByteArray header(dbf::kHeaderSize + int(fields.size()) * dbf::kFieldSize + 2, '\0');
    auto *h = reinterpret_cast<unsigned char *>(header.data());
    // Starts at 1 because byte 0 of every record is the delete flag, so the first field's
    // displacement is 1.
    int recordLength = 1;
    bool memo = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A copy, so uppercasing the name and forcing lengths never touch the caller's list.
        FieldSpec f = fields[i];
        f.name = f.name.toUpper();
        if (!validFieldName(f.name))
            throw TableError(path, QStringLiteral("nome di campo \"%1\" non valido").arg(f.name));
        switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254)
                throw TableError(path,
                                 QStringLiteral("campo %1: larghezza da 1 a 254").arg(f.name));
            f.decimals = 0;
            break;
        case 'N':
            // Decimals need room for the point and at least one digit before it: a width of 5
            // allows at most 3 decimals.
            if (f.length < 1 || f.length > 20 || f.decimals < 0 ||
                (f.decimals > 0 && f.decimals > f.length - 2))
                throw TableError(
                    path, QStringLiteral("campo %1: larghezza o decimali non validi").arg(f.name));
            break;
        case 'D':
            f.length = 8; // also when the field list says 10
            f.decimals = 0;
            break;
        case 'L':
            f.length = 1;
            f.decimals = 0;
            break;
        case 'M':
            f.length = dbf::kMemoTextLength;
            f.decimals = 0;
            memo = true;
            break;
        default:
            throw TableError(path, QStringLiteral("campo %1: tipo sconosciuto").arg(f.name));
        }
        // Compares against the earlier fields as the caller gave them, ignoring case, so "abc" and
        // "ABC" count as the same field.
        for (size_t j = 0; j < i; ++j) {
            if (fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                throw TableError(path, QStringLiteral("il campo %1 compare due volte").arg(f.name));
        }
        unsigned char *d = h + dbf::kHeaderSize + i * dbf::kFieldSize;
        const QByteArray name = f.name.toLatin1();
        // The name is at most 10 ASCII bytes after validation, and the zero-filled header leaves
        // NUL padding after it, which open() uses to find where the name ends.
        std::memcpy(d + dbf::kFieldNameOffset, name.constData(), size_t(name.size()));
        d[dbf::kFieldTypeOffset] = (unsigned char)f.type;
        put32(d + dbf::kFieldDisplacementOffset, std::uint32_t(recordLength));
        d[dbf::kFieldLengthOffset] = (unsigned char)f.length;
        d[dbf::kFieldDecimalsOffset] = (unsigned char)f.decimals;
        recordLength += f.length;
    }
    // Checked only after the loop; 255 fields of 254 bytes still fit in an int.
    if (recordLength > dbf::kMaxRecordLength)
        throw TableError(path,
                         QStringLiteral("record più lunghi di %1 byte").arg(dbf::kMaxRecordLength));
    h[dbf::kVersionOffset] = memo ? dbf::kVersionFoxMemo : dbf::kVersionPlain;
    putToday(h + dbf::kUpdateOffset);
    put32(h + dbf::kCountOffset, 0);
    // The header length covers the terminator and the zero byte but not the trailing 0x1A.
    put16(h + dbf::kHeaderLengthOffset, std::uint16_t(header.size()));
    put16(h + dbf::kRecordLengthOffset, std::uint16_t(recordLength));
    h[dbf::kCodePageOffset] = dbf::kCodePage850;
    header[header.size() - 2] = char(dbf::kFieldTerminator);
    header.append(char(dbf::kEndOfFile));

    OsFile file;
    if (!file.open(path, OsFile::Mode::CreateNew))
        throw TableError(path, QStringLiteral("il file esiste già"));
    file.writeAt(0, header.constData(), header.size());
}

void DbfFile::damaged(const QString &what) const
{
    throw TableError(m_file.path(), QStringLiteral("archivio danneggiato: ") + what);
}

// Gathered records still get written when the object goes away; any error is swallowed here.
DbfFile::~DbfFile()
{
    try {
        flushAppends();
    } catch (...) {
        // close() reports; a destructor cannot
    }
}

// Flushes while the file is still open, then frees the read-ahead memory. dropReadAhead() would
// only invalidate it.
void DbfFile::close()
{
    flushAppends();
    m_file.close();
    m_aheadStream = {};
    m_aheadStreamBytes.reset();
    m_aheadKept = {};
    m_aheadSlab.reset();
}

// Reusing the object drops the previous file's gathered records without writing them and
// invalidates the read-ahead blocks. The method returns false only when the file cannot be opened;
// every later problem throws.
bool DbfFile::open(const QString &path)
{
    m_appended.clear();
    dropReadAhead();
    if (!m_file.open(path, OsFile::Mode::ReadWrite))
        return false;
    unsigned char h[dbf::kHeaderSize];
    if (m_file.readAt(0, h, sizeof h) != sizeof h)
        damaged(QStringLiteral("più corto di un'intestazione"));
    m_version = h[dbf::kVersionOffset];
    m_flags = h[dbf::kFlagsOffset];
    m_codePage = codePageFromMark(h[dbf::kCodePageOffset]);
    m_count = get32(h + dbf::kCountOffset);
    m_headerLength = get16(h + dbf::kHeaderLengthOffset);
    m_recordLength = get16(h + dbf::kRecordLengthOffset);
    switch (m_version) {
    case dbf::kVersionPlain:
    case dbf::kVersionFoxMemo:
    case dbf::kVersionDbase3Memo:
    case dbf::kVersionVisualFox:
    case dbf::kVersionVisualFoxAuto:
        break;
    default:
        damaged(QStringLiteral("byte di versione 0x%1 sconosciuto")
                    .arg(m_version, 2, 16, QLatin1Char('0')));
    }
    // The smallest header holds 32 bytes, one descriptor and the terminator. A record needs the
    // delete flag plus at least one byte.
    if (m_headerLength < dbf::kHeaderSize + dbf::kFieldSize + 1 || m_recordLength < 2)
        damaged(QStringLiteral("lunghezza dell'intestazione o dei record non valida"));
    const std::int64_t size = m_file.size();
    if (m_headerLength > size)
        damaged(QStringLiteral("intestazione più lunga del file"));

    // Reads the whole rest of the header, including any Visual FoxPro backlink; the scan stops at
    // the terminator.
    QByteArray descriptors(m_headerLength - dbf::kHeaderSize, '\0');
    m_file.readExactlyAt(dbf::kHeaderSize, descriptors.data(), descriptors.size());
    const auto *d = reinterpret_cast<const unsigned char *>(descriptors.constData());
    m_fields.clear();
    m_hasMemo = false;
    int offset = 1;
    int at = 0;
    for (;;) {
        if (at >= descriptors.size())
            damaged(QStringLiteral("elenco dei campi senza il segno di fine"));
        if (d[at] == dbf::kFieldTerminator)
            break;
        if (at + dbf::kFieldSize > descriptors.size())
            damaged(QStringLiteral("elenco dei campi senza il segno di fine"));
        const unsigned char *f = d + at;
        FieldSpec spec;
        int nameLength = 0;
        // Scans at most 11 bytes, up to the first NUL.
        while (nameLength < dbf::kFieldNameLength && f[nameLength] != 0)
            ++nameLength;
        spec.name =
            QString::fromLatin1(reinterpret_cast<const char *>(f), nameLength).trimmed().toUpper();
        spec.type = char(std::toupper(f[dbf::kFieldTypeOffset]));
        spec.length = f[dbf::kFieldLengthOffset];
        spec.decimals = f[dbf::kFieldDecimalsOffset];
        // A length byte of 0x2C with decimals 1 gives a 300-byte field.
        if (spec.type == 'C') { // long character fields keep the high byte in the decimals
            spec.length |= spec.decimals << 8;
            spec.decimals = 0;
        }
        if (spec.name.isEmpty() || spec.length == 0)
            damaged(QStringLiteral("il campo %1 non ha nome o larghezza").arg(m_fields.size() + 1));
        // The types of the dBase and FoxPro families; any other byte is damage.
        static const char kKnownTypes[] = "CNFDLMGBPIYTVQW0";
        if (spec.type == 0 || !std::strchr(kKnownTypes, spec.type))
            damaged(QStringLiteral("il campo %1 ha un tipo sconosciuto (byte 0x%2)")
                        .arg(spec.name)
                        .arg(unsigned(f[dbf::kFieldTypeOffset]), 2, 16, QLatin1Char('0')));
        // Offsets are recomputed from the lengths, starting after the delete flag; the
        // displacement stored in the descriptor is not read.
        DbfField field(spec, offset, m_codePage);
        m_hasMemo = m_hasMemo || field.isMemo();
        offset += spec.length;
        m_fields.push_back(field);
        at += dbf::kFieldSize;
    }
    if (m_fields.empty())
        damaged(QStringLiteral("nessun campo"));
    if (offset > m_recordLength)
        damaged(QStringLiteral("campi più lunghi del record"));
    // Only the deletion flag and the fields make a record.
    if (offset < m_recordLength)
        damaged(QStringLiteral("i campi occupano %1 byte, la lunghezza dei record dice %2")
                    .arg(offset - 1)
                    .arg(m_recordLength - 1));
    // Computed in 64 bits so that a huge count cannot overflow. A file longer than this is
    // accepted, and the extra bytes are ignored.
    const std::int64_t needed = m_headerLength + std::int64_t(m_count) * m_recordLength;
    if (needed > size)
        damaged(
            QStringLiteral("l'intestazione conta %1 record ma il file è più corto").arg(m_count));
    return true;
}

int DbfFile::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (name.compare(m_fields[i].name(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Writes only the flags byte, and only when the value actually changes.
void DbfFile::setStructuralIndexFlag(bool on)
{
    const std::uint8_t flags =
        on ? (m_flags | dbf::kFlagStructuralCdx) : (m_flags & ~dbf::kFlagStructuralCdx);
    if (flags == m_flags)
        return;
    m_flags = flags;
    m_file.writeAt(dbf::kFlagsOffset, &m_flags, 1);
}

// Re-reads the count only when others may write. A changed count that the file is too short to
// hold throws; an unchanged count is taken without a new check.
std::uint32_t DbfFile::refreshRecordCount()
{
    if (m_exclusive)
        return m_count;
    unsigned char b[4];
    m_file.readExactlyAt(dbf::kCountOffset, b, 4);
    const std::uint32_t count = get32(b);
    if (count != m_count && m_headerLength + std::int64_t(count) * m_recordLength > m_file.size())
        damaged(QStringLiteral("l'intestazione conta %1 record ma il file è più corto").arg(count));
    m_count = count;
    return m_count;
}

void DbfFile::writeRecordCount(std::uint32_t count)
{
    // The date (bytes 1 to 3) and the count (bytes 4 to 7) are adjacent, so a single 7-byte write
    // at offset 1 updates both.
    unsigned char b[7];
    putToday(b);
    put32(b + 3, count);
    m_file.writeAt(dbf::kUpdateOffset, b, sizeof b);
    m_count = count;
}

void DbfFile::readRecord(std::uint32_t record, char *buffer)
{
    // Records from m_firstAppended on exist only in memory; nothing here checks the upper bound.
    if (!m_appended.isEmpty() && record >= m_firstAppended) {
        std::memcpy(buffer,
                    m_appended.constData() + qsizetype(record - m_firstAppended) * m_recordLength,
                    size_t(m_recordLength));
        return;
    }
    m_file.readExactlyAt(recordOffset(record), buffer, m_recordLength);
}

namespace {

// The number of records per block is derived from this size in readRecordAhead() and countLive().
constexpr int kBlockBytes = 16 * 1024;
// An index order whose records lie scattered over the file visits each block many times: such
// blocks are kept, up to this much, so that each is read about once.
constexpr std::size_t kKeptBytes = 16 * 1024 * 1024;

} // namespace

void DbfFile::SlabDeleter::operator()(char *slab) const
{
    std::free(slab);
}

// next is true on the first miss, and whenever the block is the last missed one or a neighbour of
// it. So a walk in either direction reuses the walking buffer. A scattered access lazily allocates
// the slab once: 16 MB / 16 KB gives 1024 slots. Blocks whose numbers match modulo the slot count
// evict each other. If the slab cannot be allocated, the walking buffer serves instead.
DbfFile::AheadBlock *DbfFile::aheadBlockFor(std::uint32_t number, std::size_t blockBytes)
{
    // A walk from block to block reads into one buffer; a block away from the last one read is
    // kept in its slot among the others.
    const bool next =
        !m_aheadMissed || (number + 1 >= m_aheadLastMiss && number <= m_aheadLastMiss + 1);
    if (!next && m_aheadKept.empty()) {
        // One piece of memory, its pages taken only as blocks are read into it.
        const std::size_t slotCount = std::max<std::size_t>(1, kKeptBytes / blockBytes);
        m_aheadSlab.reset(static_cast<char *>(std::malloc(slotCount * blockBytes)));
        if (m_aheadSlab) {
            m_aheadKept.resize(slotCount);
            for (std::size_t slot = 0; slot < slotCount; ++slot)
                m_aheadKept[slot].data = m_aheadSlab.get() + slot * blockBytes;
        }
    }
    if (!next && !m_aheadKept.empty())
        return &m_aheadKept[number % m_aheadKept.size()];
    if (!m_aheadStream.data) {
        m_aheadStreamBytes.reset(static_cast<char *>(std::malloc(blockBytes)));
        m_aheadStream.data = m_aheadStreamBytes.get();
    }
    return m_aheadStream.data ? &m_aheadStream : nullptr;
}

// Example: with 100-byte records, perBlock is 16384 / 100 = 163. Record 200 then lies in block
// number 199 / 163 = 1, which starts at record 164, at position 36. Records beyond the header
// count, or still gathered in memory, take the plain readRecord() path.
void DbfFile::readRecordAhead(std::uint32_t record, char *buffer)
{
    // Only records the header counts, and none still gathered in memory.
    std::uint32_t last = m_count;
    if (!m_appended.isEmpty())
        last = std::min(last, m_firstAppended - 1);
    if (record < 1 || record > last) {
        readRecord(record, buffer);
        return;
    }
    const std::uint32_t perBlock = std::uint32_t(std::max(1, kBlockBytes / m_recordLength));
    const std::uint32_t number = (record - 1) / perBlock;
    const std::uint32_t first = number * perBlock + 1;
    const std::size_t at = record - first;
    // at < records guards the last block of the file, which may hold fewer than perBlock records.
    auto holds = [&](const AheadBlock *block) {
        return block && block->generation == m_aheadGeneration && block->number == number &&
               at < block->records;
    };
    AheadBlock *block = &m_aheadStream;
    if (!holds(block))
        block = m_aheadKept.empty() ? nullptr : &m_aheadKept[number % m_aheadKept.size()];
    if (!holds(block)) {
        block = aheadBlockFor(number, std::size_t(perBlock) * std::size_t(m_recordLength));
        if (!block) {
            readRecord(record, buffer); // no memory to read ahead into
            return;
        }
        m_aheadMissed = true;
        m_aheadLastMiss = number;
        const std::uint32_t end = std::min(last, first + perBlock - 1);
        // Generations start at 1 and only grow, so a block left at 0 by a throwing read never
        // matches.
        block->generation = 0; // a read that fails or is held leaves no half-made block
        const std::int64_t got = m_file.readAt(recordOffset(first), block->data,
                                               std::int64_t(end - first + 1) * m_recordLength);
        // A negative result from readAt counts as zero records.
        block->records = std::size_t(std::max<std::int64_t>(got, 0)) / m_recordLength;
        if (at >= block->records) {
            // The block keeps generation 0 here, so its partial contents are not used later.
            readRecord(record, buffer); // a short file: reported as readRecord reports it
            return;
        }
        block->number = number;
        block->generation = m_aheadGeneration;
    }
    std::memcpy(buffer, block->data + at * std::size_t(m_recordLength), size_t(m_recordLength));
}

void DbfFile::dropReadAhead()
{
    // The blocks' memory stays for the next reads; only their contents are forgotten.
    ++m_aheadGeneration;
}

// The count is clamped to the known record count. Records on disk are read in chunks of about 1 MB
// (10485 records of 100 bytes), bypassing the read-ahead blocks. Gathered records are counted from
// memory.
std::uint32_t DbfFile::countLive(std::uint32_t count)
{
    count = std::min(count, m_count);
    std::uint32_t onDisk = count;
    if (!m_appended.isEmpty())
        onDisk = std::min(onDisk, m_firstAppended - 1);
    const std::uint32_t block = std::uint32_t(std::max(1, (1 << 20) / m_recordLength));
    QByteArray chunk;
    std::uint32_t live = 0;
    for (std::uint32_t first = 1; first <= onDisk; first += block) {
        const std::uint32_t n = std::min(block, onDisk - first + 1);
        chunk.resize(qsizetype(n) * m_recordLength);
        m_file.readExactlyAt(recordOffset(first), chunk.data(), chunk.size());
        for (std::uint32_t i = 0; i < n; ++i)
            live += chunk[qsizetype(i) * m_recordLength] != char(dbf::kDeletedFlag);
    }
    for (std::uint32_t r = onDisk + 1; r <= count; ++r)
        live += m_appended[qsizetype(r - m_firstAppended) * m_recordLength] !=
                char(dbf::kDeletedFlag);
    return live;
}

void DbfFile::writeRecord(std::uint32_t record, const char *buffer)
{
    // Dropped first so that no block keeps the old copy of the record.
    dropReadAhead();
    // Gathered records are changed in memory and reach the file at the next flush.
    if (!m_appended.isEmpty() && record >= m_firstAppended) {
        std::memcpy(m_appended.data() + qsizetype(record - m_firstAppended) * m_recordLength,
                    buffer, size_t(m_recordLength));
        return;
    }
    m_file.writeAt(recordOffset(record), buffer, m_recordLength);
}

void DbfFile::writeRecordAfter(std::uint32_t count, const char *buffer)
{
    dropReadAhead();
    // The record and the end mark go out in a single write.
    QByteArray bytes(buffer, m_recordLength);
    bytes.append(char(dbf::kEndOfFile));
    m_file.writeUnseenAt(recordOffset(count + 1), bytes.constData(), bytes.size());
}

void DbfFile::appendRecord(const char *buffer)
{
    dropReadAhead();
    constexpr qsizetype kGathered = 1 << 20;
    // The first gathered record takes number count + 1. The count grows at once, so recordCount()
    // includes records not yet written. The buffer stays below 1 MB plus one record before a
    // flush, so the reserve covers it.
    if (m_appended.isEmpty()) {
        m_firstAppended = m_count + 1;
        m_appended.reserve(kGathered + m_recordLength + 1); // one allocation per piece
    }
    m_appended.append(buffer, m_recordLength);
    ++m_count;
    if (m_appended.size() >= kGathered)
        flushAppends();
}

void DbfFile::flushAppends()
{
    dropReadAhead();
    if (m_appended.isEmpty())
        return;
    // The records and the end mark in one write; kept gathered until it succeeds.
    const QByteArray bytes = m_appended + char(dbf::kEndOfFile);
    m_file.writeUnseenAt(recordOffset(m_firstAppended), bytes.constData(), bytes.size());
    m_appended.clear();
    writeRecordCount(m_count);
}

void DbfFile::discardAppends()
{
    dropReadAhead();
    if (m_appended.isEmpty())
        return;
    // Restores the count to what it was before the first gathered record.
    m_count = m_firstAppended - 1;
    m_appended.clear();
}

QByteArray DbfFile::blankRecord() const
{
    // Filling with spaces also makes the delete flag ' ', so the record is live. A 4-byte memo
    // pointer gets zeros (no block), and binary types get all-zero bytes.
    QByteArray record(m_recordLength, ' ');
    for (const DbfField &field : m_fields) {
        if (field.isMemo() && field.length() == dbf::kMemoBinaryLength)
            std::memset(record.data() + field.offset(), 0, 4);
        else if (field.type() == 'I' || field.type() == 'B' || field.type() == 'Y' ||
                 field.type() == 'T')
            std::memset(record.data() + field.offset(), 0, size_t(field.length()));
        else if (field.type() == 'N' || field.type() == 'F')
            // A new record holds 0, not blanks: other readers take blanks as "no value".
            field.encode(xbase::Value(0.0), record.data());
    }
    return record;
}

} // namespace table
