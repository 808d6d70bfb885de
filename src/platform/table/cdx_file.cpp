/*
 * Manages a compound index file. The file header's root points to a directory B-tree keyed by
 * upper-case tag name, and each directory entry holds the offset of a tag's two-page header
 * (fields, then expression pool) whose root points to that tag's own B-tree. All page I/O goes
 * through one CdxPageStore over the OsFile, so trees are released before the store. m_tags and
 * m_trees stay index-aligned; tree() builds trees lazily and loadTags() carries them over when a
 * tag survives a refresh.
 */
#include "platform/table/cdx_file.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_format.h"
#include "platform/table/cdx_node.h"
#include "platform/table/cdx_page_store.h"
#include "platform/table/table_error.h"

#include <QFile>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace table {

using namespace cdx;

// The directory's root leaf sits in the page right after the file header; create() and
// removeAllTags() put it there.
static constexpr std::int64_t kDirectoryRoot = kHeaderSize;

// The directory key of a tag name: upper case, space-padded to ten bytes.
static std::string tagNameKey(const QString &name)
{
    return characterKey(name.toUpper().toLatin1().toStdString(), kTagNameLength);
}

// A fresh tree is one leaf, flagged as root, with no keys; the filler is what pads keys of that
// tree's type.
static CdxPage emptyRootLeaf(int keyLength, char filler)
{
    CdxNode node(keyLength, filler, true);
    node.setRoot(true);
    CdxPage page;
    node.encode(page.data());
    return page;
}

// The two pages of a header: fields, then the expression pool.
static void writeHeader(CdxPageStore &store, std::int64_t offset, std::uint32_t root, int keyLength,
                        std::uint8_t options, KeyType type, const QByteArray &keyExpression,
                        const QByteArray &forExpression)
{
    // Zero-initialised, so every header byte not set below reads back as zero.
    CdxPage fields{};
    put32(fields.data() + kHeaderRoot, root);
    put16(fields.data() + kHeaderKeyLength, static_cast<std::uint16_t>(keyLength));
    fields[kHeaderOptions] = options;
    fields[kHeaderSignature] = kSignature;
    // The mark and type letter are written only for a known type; loadTags() leaves keyType
    // Unknown when they are absent.
    if (type != KeyType::Unknown) {
        fields[kHeaderTypeMark] = 'M';
        fields[kHeaderTypeMark + 1] = 'R';
        fields[kHeaderTypeMark + 2] = static_cast<std::uint8_t>(type);
    }
    // Pool layout: key expression at 0, FOR expression right after its terminating NUL. For key
    // "NAME" and no FOR, keySize is 5 and the FOR text starts at 5 with length 1. loadTags() reads
    // it back as empty because the zeroed pool holds a NUL there.
    const int keySize = static_cast<int>(keyExpression.size()) + 1;
    const int forSize = static_cast<int>(forExpression.size()) + 1;
    put16(fields.data() + kHeaderForOffset, static_cast<std::uint16_t>(keySize));
    put16(fields.data() + kHeaderForLength, static_cast<std::uint16_t>(forSize));
    put16(fields.data() + kHeaderKeyExprOffset, 0);
    put16(fields.data() + kHeaderKeyExprLength, static_cast<std::uint16_t>(keySize));
    CdxPage pool{};
    std::memcpy(pool.data(), keyExpression.constData(), keyExpression.size());
    std::memcpy(pool.data() + keySize, forExpression.constData(), forExpression.size());
    store.write(offset, fields);
    store.write(offset + kPageSize, pool);
}

CdxFile::CdxFile() = default;

CdxFile::~CdxFile()
{
    close();
}

void CdxFile::create(const QString &path)
{
    close();
    if (QFile::exists(path) && !QFile::remove(path))
        throw TableError(path, QStringLiteral("impossibile sostituire il file indice"));
    if (!m_file.open(path, OsFile::Mode::CreateNew))
        throw TableError(path, QStringLiteral("impossibile creare il file indice"));
    m_readOnly = false;
    m_store = std::make_unique<CdxPageStore>(m_file);
    writeHeader(*m_store, 0, kDirectoryRoot, kTagNameLength, kFileOptions, KeyType::Unknown, {},
                {});
    m_store->write(kDirectoryRoot, emptyRootLeaf(kTagNameLength, ' '));
    m_directory = std::make_unique<CdxTree>(*m_store, 0, KeyType::Character);
}

bool CdxFile::open(const QString &path, OsFile::Mode mode)
{
    close();
    // Only an open failure returns false; a file that opens but does not validate throws after
    // close().
    if (!m_file.open(path, mode))
        return false;
    m_readOnly = mode == OsFile::Mode::ReadOnly;
    try {
        // At least the header and the directory's root page must exist.
        if (m_file.size() < kHeaderSize + kPageSize)
            throw indexFault(path, QStringLiteral("indice danneggiato: file troppo corto"));
        m_store = std::make_unique<CdxPageStore>(m_file);
        const std::uint8_t *header = m_store->read(0).data();
        // The header describes the directory tree, so a compound file has the compact option and a
        // key length equal to the tag-name length.
        if (!(header[kHeaderOptions] & kOptionCompact) ||
            get16(header + kHeaderKeyLength) != kTagNameLength)
            throw indexFault(path, QStringLiteral("indice danneggiato: non è un indice composto"));
        m_directory = std::make_unique<CdxTree>(*m_store, 0, KeyType::Character);
        loadTags();
    } catch (...) {
        close();
        throw;
    }
    return true;
}

void CdxFile::close()
{
    // Trees go before the store and the store before the file, because each reads through the
    // next.
    m_trees.clear();
    m_tags.clear();
    m_directory.reset();
    m_store.reset();
    m_file.close();
}

bool CdxFile::isOpen() const
{
    return m_file.isOpen();
}

const QString &CdxFile::path() const
{
    return m_file.path();
}

void CdxFile::loadTags()
{
    const QString &file = m_file.path();
    std::vector<CdxTagInfo> tags;
    for (CdxTree::Cursor c = m_directory->first(); c.isValid(); m_directory->next(c)) {
        CdxTagInfo info;
        info.name =
            QString::fromLatin1(c.entry().key.data(), static_cast<qsizetype>(c.entry().key.size()))
                .trimmed();
        while (info.name.endsWith(QChar(0)))
            info.name.chop(1);
        info.headerOffset = c.entry().record;
        // A header must lie past the file header, start on a page boundary and fit whole inside
        // the file.
        if (info.headerOffset < kHeaderSize || info.headerOffset % kPageSize != 0 ||
            info.headerOffset + kHeaderSize > m_store->fileSize())
            throw indexFault(file, QStringLiteral("indice danneggiato: l'intestazione del tag %2 "
                                                  "alla posizione %1 non è valida")
                                       .arg(info.headerOffset)
                                       .arg(info.name));
        // No file can hold more tag headers than its size divided by kHeaderSize, so a larger
        // count stops reading a damaged directory.
        if (tags.size() > static_cast<std::size_t>(m_store->fileSize() / kHeaderSize))
            throw indexFault(file, QStringLiteral("indice danneggiato: troppi tag"));
        const CdxPage fields = m_store->read(info.headerOffset);
        const CdxPage &pool = m_store->read(info.headerOffset + kPageSize);
        info.keyLength = get16(fields.data() + kHeaderKeyLength);
        if (info.keyLength < 1 || info.keyLength > kMaxKeyLength)
            throw indexFault(file, QStringLiteral("indice danneggiato: lunghezza della chiave %1 "
                                                  "del tag %2 non valida")
                                       .arg(info.keyLength)
                                       .arg(info.name));
        info.options = fields[kHeaderOptions];
        info.descending = get16(fields.data() + kHeaderDescending) != 0;
        if (fields[kHeaderTypeMark] == 'M' && fields[kHeaderTypeMark + 1] == 'R')
            info.keyType = keyTypeFromLetter(static_cast<char>(fields[kHeaderTypeMark + 2]));
        // Reads one expression. A zero length gives an empty string, a range outside the pool
        // throws, and the text ends at the first NUL within length.
        const auto poolText = [&](int offset, int length) {
            if (length <= 0)
                return QString();
            if (offset < 0 || offset + length > kPoolSize)
                throw indexFault(file, QStringLiteral("indice danneggiato: espressioni del tag %1 "
                                                      "illeggibili")
                                           .arg(info.name));
            const char *text = reinterpret_cast<const char *>(pool.data()) + offset;
            return QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, length)));
        };
        info.keyExpression = poolText(get16(fields.data() + kHeaderKeyExprOffset),
                                      get16(fields.data() + kHeaderKeyExprLength));
        info.forExpression = poolText(get16(fields.data() + kHeaderForOffset),
                                      get16(fields.data() + kHeaderForLength));
        tags.push_back(std::move(info));
    }
    // The directory yields tags in name order. Sorting by header offset restores creation order,
    // because addTag() always puts a new header at the end of the file.
    std::sort(tags.begin(), tags.end(), [](const CdxTagInfo &a, const CdxTagInfo &b) {
        return a.headerOffset < b.headerOffset;
    });
    // Keep the trees of tags that survive (same header, same type).
    std::vector<std::unique_ptr<CdxTree>> trees(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        for (std::size_t j = 0; j < m_tags.size(); ++j) {
            // An old tree is reused only for the same header offset and key length. A tag with no
            // stored type takes the type set earlier by setKeyType(), so that choice survives
            // refresh(). The tree then moves over only when the types match.
            if (m_trees[j] && m_tags[j].headerOffset == tags[i].headerOffset &&
                m_tags[j].keyLength == tags[i].keyLength) {
                if (tags[i].keyType == KeyType::Unknown)
                    tags[i].keyType = m_tags[j].keyType;
                if (tags[i].keyType == m_tags[j].keyType)
                    trees[i] = std::move(m_trees[j]);
            }
        }
    }
    m_tags = std::move(tags);
    m_trees = std::move(trees);
}

std::optional<int> CdxFile::tagIndex(const QString &name) const
{
    for (int i = 0; i < tagCount(); ++i)
        if (m_tags[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

int CdxFile::addTag(const CdxTagSpec &spec)
{
    // These preconditions are checked by assert only, so a release build does not check them.
    assert(isOpen() && !m_readOnly);
    assert(!spec.name.isEmpty() && spec.name.size() <= kTagNameLength);
    assert(spec.keyLength >= 1 && spec.keyLength <= kMaxKeyLength);
    assert(spec.keyType != KeyType::Unknown);
    assert(!tagIndex(spec.name));
    const QByteArray keyText = spec.keyExpression.toLatin1();
    const QByteArray forText = spec.forExpression.toLatin1();
    assert(keyText.size() + forText.size() + 2 <= kPoolSize);

    m_store->bumpChangeCounter();
    // Header pages go at the end, after every existing header, which keeps header order equal to
    // creation order; the root page comes from allocate().
    const std::int64_t header = m_store->allocateAtEnd(2);
    const std::int64_t root = m_store->allocate();
    std::uint8_t options = kTagOptions;
    if (!forText.isEmpty())
        options |= kOptionFor;
    writeHeader(*m_store, header, static_cast<std::uint32_t>(root), spec.keyLength, options,
                spec.keyType, keyText, forText);
    m_store->write(root, emptyRootLeaf(spec.keyLength, keyFiller(spec.keyType)));
    // The directory maps the padded upper-case name to the new header's offset.
    m_directory->insert(tagNameKey(spec.name), static_cast<std::uint32_t>(header));

    CdxTagInfo info;
    info.name = spec.name.toUpper();
    info.keyExpression = spec.keyExpression;
    info.forExpression = spec.forExpression;
    info.keyLength = spec.keyLength;
    info.keyType = spec.keyType;
    info.options = options;
    info.headerOffset = header;
    m_tags.push_back(info);
    m_trees.push_back(nullptr);
    return tagCount() - 1;
}

void CdxFile::setKeyType(int index, KeyType type)
{
    assert(index >= 0 && index < tagCount() && type != KeyType::Unknown);
    if (m_tags[index].keyType == type)
        return;
    m_tags[index].keyType = type;
    // The tree built with the old type is dropped, so the next tree() call makes one with this
    // type.
    m_trees[index].reset();
}

CdxTree &CdxFile::tree(int index)
{
    assert(index >= 0 && index < tagCount());
    assert(m_tags[index].keyType != KeyType::Unknown);
    if (!m_trees[index])
        m_trees[index] =
            std::make_unique<CdxTree>(*m_store, m_tags[index].headerOffset, m_tags[index].keyType);
    return *m_trees[index];
}

void CdxFile::removeAllTags()
{
    assert(isOpen() && !m_readOnly);
    // Trees are dropped first because their pages are about to be cut off; the file keeps only the
    // header and the directory root page.
    m_trees.clear();
    m_tags.clear();
    m_store->bumpChangeCounter();
    m_store->truncate(kDirectoryRoot + kPageSize);
    CdxPage header = m_store->read(0);
    put32(header.data() + kHeaderRoot, kDirectoryRoot);
    put32(header.data() + kHeaderFreeList, 0);
    m_store->write(0, header);
    m_store->write(kDirectoryRoot, emptyRootLeaf(kTagNameLength, ' '));
}

std::uint32_t CdxFile::changeCounter()
{
    assert(isOpen());
    return m_store->changeCounter();
}

void CdxFile::bumpChangeCounter()
{
    assert(isOpen() && !m_readOnly);
    m_store->bumpChangeCounter();
}

bool CdxFile::refresh()
{
    assert(isOpen());
    // Returns false when the counter on disk shows no change; the tag list is then left as it is.
    if (!m_store->refresh())
        return false;
    loadTags();
    return true;
}

bool CdxFile::saveMarkOnDisk()
{
    std::uint8_t mark = 0;
    // The mark is read straight from the file, past the page cache, so a mark written by another
    // process shows without refresh().
    m_file.readExactlyAt(kHeaderSaveMark, &mark, 1);
    return mark != 0;
}

void CdxFile::setSaveMark(bool on)
{
    assert(isOpen() && !m_readOnly);
    CdxPage header = m_store->read(0);
    header[kHeaderSaveMark] = on ? 1 : 0;
    m_store->write(0, header);
    m_store->bumpChangeCounter();
}

void CdxFile::sync()
{
    m_file.sync();
}

} // namespace table
