/*
 * Holds one node of a compact index tree in memory and converts it to and from a 512-byte page.
 * Keys sit in a flat buffer of keyLength-byte slots beside their record numbers, and interior
 * nodes also keep child page offsets. decode parses a page, checks its counts, bit widths and
 * offsets, and throws a TableError on damage. encode and encodeIfFits write the node back,
 * compressing each leaf key by the bytes it shares with the previous key and its trailing filler
 * bytes. searchInterior and searchLeaf find a key and record position directly in a raw page, and
 * insert, erase, splitOff and partition edit entries, partition cutting an oversized node into
 * pieces that each fit a page.
 */
#include "platform/table/cdx_node.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_format.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>

// A compressed leaf page:
//
//   0      12     24                      free space                         512
//   | head | bits | e0 e1 e2 ... e(n-1)  | ......... | k(n-1) ... k2 k1 k0 |
//
// Each entry e is an N-byte little-endian integer holding, from the low bits, the record
// number (R bits), the bytes shared with the previous key (D bits) and the filler bytes cut
// from the end (T bits). Key k holds only the remaining middle bytes; k0 sits at the very end.

namespace table {

using namespace cdx;

static std::uint32_t get32be(const std::uint8_t *p)
{
    // Only p[0] is widened first: shifting it by 24 as an int could reach the sign bit, while the
    // other shifts fit in an int.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

static void put32be(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Bit widths of a leaf: the common rule of compact indexes, N grown until the records fit.
struct LeafWidths
{
    int entryBytes;
    int recordBits;
    int duplicateBits;
    int trailBits;
};

// b bits hold any count from 0 to keyLength, and both the duplicate and trail fields use b bits.
// Example: keyLength 10 gives b = 4 and n = 3, so records get 24 − 8 = 16 bits. A largest record
// of 70000 needs 17 bits, so n grows to 4, giving {4, 24, 4, 4}. The record field is capped at 32
// bits, so the loop ends for any 32-bit record.
static LeafWidths leafWidths(int keyLength, std::uint32_t largestRecord)
{
    const int b = std::bit_width(static_cast<unsigned>(keyLength));
    int n = b <= 8 ? 3 : (b <= 12 ? 4 : 5);
    const int needed = std::bit_width(largestRecord);
    while (std::min(8 * n - 2 * b, 32) < needed)
        ++n;
    return {n, std::min(8 * n - 2 * b, 32), b, b};
}

CdxNode::CdxNode(int keyLength, char filler, bool leaf)
    : m_keyLength(keyLength), m_filler(filler), m_leaf(leaf)
{
    assert(keyLength > 0 && keyLength <= kMaxKeyLength);
}

KeyView CdxNode::key(int i) const
{
    return KeyView(m_keys.data() + static_cast<std::size_t>(i) * m_keyLength,
                   static_cast<std::size_t>(m_keyLength));
}

int CdxNode::interiorCapacity(int keyLength)
{
    // Each interior entry is the key plus a 4-byte record and a 4-byte child: keyLength 10 gives
    // 500 / 18 = 27 entries.
    return kInteriorSpace / (keyLength + 8);
}

int CdxNode::leafEntrySize(int keyLength, std::uint32_t largestRecord)
{
    return leafWidths(keyLength, largestRecord).entryBytes;
}

int CdxNode::leafEntryBytes() const
{
    // The entry width depends on the largest record in the node, so adding one large record can
    // widen every entry.
    std::uint32_t largest = 0;
    for (std::uint32_t r : m_records)
        largest = std::max(largest, r);
    return leafWidths(m_keyLength, largest).entryBytes;
}

// Filler bytes at the end of key, and bytes shared with previous (0 for the first key),
// limited so that both together never exceed the key length. Eight bytes at a time: this runs
// for every key of a leaf each time the leaf is written.
static void compression(KeyView key, const char *previous, char filler, int &duplicate, int &trail)
{
    const int length = static_cast<int>(key.size());
    const char *k = key.data();
    // The filler byte repeated in all eight bytes, to compare a whole word against it at once.
    const std::uint64_t fillers = 0x0101010101010101ull * static_cast<std::uint8_t>(filler);
    trail = 0;
    while (length - trail >= 8) {
        std::uint64_t word;
        // The last eight bytes not yet counted as trail.
        std::memcpy(&word, k + length - trail - 8, 8);
        const std::uint64_t diff = word ^ fillers;
        if (diff) {
            // Little-endian: the last byte of the key is the word's highest byte.
            trail += std::countl_zero(diff) / 8;
            goto trailDone;
        }
        trail += 8;
    }
    // Fewer than eight bytes remain, or the whole key so far is filler. A key made only of filler
    // gets trail = length, which leaves no room for duplicates.
    while (trail < length && k[length - 1 - trail] == filler)
        ++trail;
trailDone:
    duplicate = 0;
    if (!previous)
        return;
    // Shared bytes are counted only before the trail, so duplicate + trail never exceeds the
    // length. Example: "ABCD  " after "ABXY  " gives trail 2, limit 4, duplicate 2, and the fresh
    // bytes "CD".
    const int limit = length - trail;
    while (limit - duplicate >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, k + duplicate, 8);
        std::memcpy(&b, previous + duplicate, 8);
        if (a != b) {
            // On a little-endian word the lowest differing byte is the first key byte that
            // differs.
            duplicate += std::countr_zero(a ^ b) / 8;
            return;
        }
        duplicate += 8;
    }
    while (duplicate < limit && k[duplicate] == previous[duplicate])
        ++duplicate;
}

static_assert(std::endian::native == std::endian::little, "compression() reads words");

int CdxNode::leafKeyBytes(KeyView key, KeyView previous, char filler)
{
    int duplicate, trail;
    // An empty previous stands for the first key of a page, which shares no bytes.
    compression(key, previous.empty() ? nullptr : previous.data(), filler, duplicate, trail);
    return static_cast<int>(key.size()) - duplicate - trail;
}

int CdxNode::encodedSize() const
{
    const int n = count();
    if (!m_leaf)
        return kInteriorEntries + n * (m_keyLength + 8);
    // The 24-byte header, the fixed-width entries, and the fresh bytes of each key. encodeIfFits
    // lays the page out by the same sum, so fits() predicts it exactly.
    int size = kLeafEntries + n * leafEntryBytes();
    for (int i = 0; i < n; ++i) {
        int duplicate, trail;
        compression(key(i), i ? m_keys.data() + (i - 1) * m_keyLength : nullptr, m_filler,
                    duplicate, trail);
        size += m_keyLength - duplicate - trail;
    }
    return size;
}

bool CdxNode::fits() const
{
    return encodedSize() <= kPageSize;
}

void CdxNode::encode(std::uint8_t *page) const
{
    [[maybe_unused]] const bool fitted = encodeIfFits(page);
    assert(fitted);
}

bool CdxNode::encodeIfFits(std::uint8_t *page) const
{
    const int n = count();
    // Interior entries are stored uncompressed, so their size is known before the page is touched.
    // A leaf that does not fit returns false only after part of the page has been written.
    if (!m_leaf && kInteriorEntries + n * (m_keyLength + 8) > kPageSize)
        return false;
    std::memset(page, 0, kPageSize);
    std::uint16_t attribute = (m_leaf ? kAttributeLeaf : 0) | (m_root ? kAttributeRoot : 0);
    put16(page + kNodeAttribute, attribute);
    put16(page + kNodeKeyCount, static_cast<std::uint16_t>(n));
    put32(page + kNodeLeft, m_left);
    put32(page + kNodeRight, m_right);
    if (!m_leaf) {
        std::uint8_t *p = page + kInteriorEntries;
        for (int i = 0; i < n; ++i) {
            std::memcpy(p, key(i).data(), m_keyLength);
            put32be(p + m_keyLength, m_records[i]);
            put32be(p + m_keyLength + 4, m_children[i]);
            p += m_keyLength + 8;
        }
        return true;
    }
    std::uint32_t largest = 0;
    for (std::uint32_t r : m_records)
        largest = std::max(largest, r);
    const LeafWidths w = leafWidths(m_keyLength, largest);
    // A 32-bit record field is special-cased, because shifting 1 by 32 would overflow even the
    // 64-bit type.
    const std::uint64_t recordMask =
        w.recordBits >= 32 ? 0xFFFFFFFFull : (1ull << w.recordBits) - 1;
    put32(page + kLeafRecordMask, static_cast<std::uint32_t>(recordMask));
    page[kLeafDuplicateMask] = static_cast<std::uint8_t>((1u << w.duplicateBits) - 1);
    page[kLeafTrailMask] = static_cast<std::uint8_t>((1u << w.trailBits) - 1);
    page[kLeafRecordBits] = static_cast<std::uint8_t>(w.recordBits);
    page[kLeafDuplicateBits] = static_cast<std::uint8_t>(w.duplicateBits);
    page[kLeafTrailBits] = static_cast<std::uint8_t>(w.trailBits);
    page[kLeafEntryBytes] = static_cast<std::uint8_t>(w.entryBytes);
    // Entries grow upward from byte 24 and key bytes grow downward from 512. The two regions must
    // not cross.
    const int entriesEnd = kLeafEntries + n * w.entryBytes;
    if (entriesEnd > kPageSize)
        return false;
    int end = kPageSize;
    for (int i = 0; i < n; ++i) {
        int duplicate, trail;
        const KeyView k = key(i);
        compression(k, i ? m_keys.data() + (i - 1) * m_keyLength : nullptr, m_filler, duplicate,
                    trail);
        const int fresh = m_keyLength - duplicate - trail;
        end -= fresh;
        if (end < entriesEnd)
            return false;
        std::memcpy(page + end, k.data() + duplicate, fresh);
        // From the low bits: record, then duplicate count, then trail count, stored little-endian
        // in entryBytes bytes. Example: with 16 record bits and 4 duplicate bits, record 5,
        // duplicate 2 and trail 3 give 0x320005, stored as 05 00 32.
        const std::uint64_t v =
            m_records[i] | (static_cast<std::uint64_t>(duplicate) << w.recordBits) |
            (static_cast<std::uint64_t>(trail) << (w.recordBits + w.duplicateBits));
        std::uint8_t *e = page + kLeafEntries + i * w.entryBytes;
        for (int b = 0; b < w.entryBytes; ++b)
            e[b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    // The gap left between entries and key bytes, which decode compares with what it reads.
    put16(page + kLeafFree, static_cast<std::uint16_t>(end - entriesEnd));
    return true;
}

static TableError damagedNode(const QString &file, std::int64_t offset, const char *what)
{
    return indexFault(file, QStringLiteral("indice danneggiato: nodo alla posizione %1: %2")
                                .arg(offset)
                                .arg(QString::fromUtf8(what)));
}

namespace {

// Reads the entries of a leaf page one by one, checking every count and offset on the way.
class LeafReader
{
public:
    LeafReader(const std::uint8_t *page, int keyLength, char filler, const QString &file,
               std::int64_t offset)
        : m_page(page), m_keyLength(keyLength), m_filler(filler), m_file(file), m_offset(offset)
    {
        m_count = get16(page + kNodeKeyCount);
        m_recordMask = get32(page + kLeafRecordMask);
        m_duplicateMask = page[kLeafDuplicateMask];
        m_trailMask = page[kLeafTrailMask];
        m_recordBits = page[kLeafRecordBits];
        m_duplicateBits = page[kLeafDuplicateBits];
        m_entryBytes = page[kLeafEntryBytes];
        // These limits keep every shift in next() within 64 bits and every entry within one
        // uint64. The masks are used as the page stores them.
        if (m_entryBytes < 1 || m_entryBytes > 8 || m_recordBits > 32 ||
            m_recordBits + m_duplicateBits + page[kLeafTrailBits] > 8 * m_entryBytes)
            throw damagedNode(file, offset, "ampiezze dei campi di bit non valide");
        // Entries alone must fit in the 488 bytes after the leaf header.
        if (m_count * m_entryBytes > kLeafSpace)
            throw damagedNode(file, offset, "troppe chiavi");
        m_entriesEnd = kLeafEntries + m_count * m_entryBytes;
    }

    int count() const { return m_count; }
    // Bytes between the entries and the keys read so far.
    int unusedBytes() const { return m_end - m_entriesEnd; }

    // Reads the next entry into key (keyLength bytes); previous: the key before it, or null
    // for the first. Returns its record number.
    std::uint32_t next(char *key, const char *previous)
    {
        const std::uint8_t *e = m_page + kLeafEntries + m_index * m_entryBytes;
        std::uint64_t v = 0;
        // The entry is little-endian, so it is assembled from its highest byte down.
        for (int b = m_entryBytes - 1; b >= 0; --b)
            v = (v << 8) | e[b];
        const int duplicate = static_cast<int>((v >> m_recordBits) & m_duplicateMask);
        const int trail = static_cast<int>((v >> (m_recordBits + m_duplicateBits)) & m_trailMask);
        // The first key has nothing to share, and any entry whose counts sum past the key length
        // would overrun the key buffer.
        if (duplicate + trail > m_keyLength || (!previous && duplicate != 0))
            throw damagedNode(m_file, m_offset, "compressione delle chiavi non valida");
        const int fresh = m_keyLength - duplicate - trail;
        // Key bytes are consumed from the page end downward, in entry order, as encodeIfFits wrote
        // them.
        m_end -= fresh;
        if (m_end < m_entriesEnd)
            throw damagedNode(m_file, m_offset, "le chiavi invadono le voci");
        // When previous and key are the same buffer, as in searchLeaf, the shared prefix is
        // already in place and is not copied over itself.
        if (duplicate && previous != key)
            std::memcpy(key, previous, duplicate);
        std::memcpy(key + duplicate, m_page + m_end, fresh);
        std::memset(key + duplicate + fresh, m_filler, trail);
        ++m_index;
        return static_cast<std::uint32_t>(v & m_recordMask);
    }

private:
    const std::uint8_t *m_page;
    int m_keyLength;
    char m_filler;
    // A reference: the reader must not outlive the file name it was given.
    const QString &m_file;
    std::int64_t m_offset;
    int m_count;
    std::uint32_t m_recordMask, m_duplicateMask, m_trailMask;
    int m_recordBits, m_duplicateBits, m_entryBytes;
    int m_entriesEnd;
    int m_end = kPageSize;
    int m_index = 0;
};

} // namespace

bool CdxNode::pageIsLeaf(const std::uint8_t *page, const QString &file, std::int64_t offset)
{
    const std::uint16_t attribute = get16(page + kNodeAttribute);
    // Only the values 0 to 3 are valid: leaf and root bits, alone or together.
    if (attribute > (kAttributeLeaf | kAttributeRoot))
        throw damagedNode(file, offset, "tipo di nodo non valido");
    return attribute & kAttributeLeaf;
}

int CdxNode::searchInterior(const std::uint8_t *page, int keyLength, KeyView key,
                            std::uint32_t record, std::uint32_t &child, const QString &file,
                            std::int64_t offset)
{
    // A count above capacity would make the search read past the page.
    const int n = get16(page + kNodeKeyCount);
    if (n > interiorCapacity(keyLength))
        throw damagedNode(file, offset, "troppe chiavi");
    const int entrySize = keyLength + 8;
    const std::uint8_t *entries = page + kInteriorEntries;
    int low = 0;
    int high = n;
    // Finds the first entry whose key and record are not below the target. Each entry holds the
    // largest key of its child, so that child is the only one that can contain the target.
    // Example: entries (B, 4) and (D, 9) with target (C, 1) give index 1 and its child. When every
    // entry is smaller, it returns n and leaves child unchanged.
    while (low < high) {
        const int mid = (low + high) / 2;
        const std::uint8_t *e = entries + mid * entrySize;
        const KeyView midKey(reinterpret_cast<const char *>(e), keyLength);
        if (compareEntries(midKey, get32be(e + keyLength), key, record) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < n)
        child = get32be(entries + low * entrySize + keyLength + 4);
    return low;
}

int CdxNode::searchLeaf(const std::uint8_t *page, int keyLength, char filler, KeyView key,
                        std::uint32_t record, IndexEntry &found, const QString &file,
                        std::int64_t offset)
{
    // Compressed keys can only be rebuilt in order, so a leaf is scanned linearly instead of
    // searched by halves.
    LeafReader reader(page, keyLength, filler, file, offset);
    char buffer[kMaxKeyLength];
    for (int i = 0; i < reader.count(); ++i) {
        // The buffer is reused as both previous and destination, so each key is rebuilt over the
        // one before it.
        const std::uint32_t r = reader.next(buffer, i ? buffer : nullptr);
        const KeyView k(buffer, keyLength);
        if (compareEntries(k, r, key, record) >= 0) {
            found.key.assign(buffer, keyLength);
            found.record = r;
            return i;
        }
    }
    // No entry is at or past the target; found stays unchanged.
    return reader.count();
}

CdxNode CdxNode::decode(const std::uint8_t *page, int keyLength, char filler, const QString &file,
                        std::int64_t offset)
{
    const bool leaf = pageIsLeaf(page, file, offset);
    CdxNode node(keyLength, filler, leaf);
    node.m_root = get16(page + kNodeAttribute) & kAttributeRoot;
    node.m_left = get32(page + kNodeLeft);
    node.m_right = get32(page + kNodeRight);
    const int n = get16(page + kNodeKeyCount);
    if (!leaf) {
        if (n > interiorCapacity(keyLength))
            throw damagedNode(file, offset, "troppe chiavi");
        node.m_keys.resize(static_cast<std::size_t>(n) * keyLength);
        node.m_records.resize(n);
        node.m_children.resize(n);
        const std::uint8_t *p = page + kInteriorEntries;
        for (int i = 0; i < n; ++i) {
            std::memcpy(node.m_keys.data() + i * keyLength, p, keyLength);
            node.m_records[i] = get32be(p + keyLength);
            node.m_children[i] = get32be(p + keyLength + 4);
            p += keyLength + 8;
        }
        return node;
    }
    // The reader checks the leaf's count and bit widths before any slot is sized from n.
    LeafReader reader(page, keyLength, filler, file, offset);
    node.m_keys.resize(static_cast<std::size_t>(n) * keyLength);
    node.m_records.resize(n);
    char *keys = node.m_keys.data();
    for (int i = 0; i < n; ++i) {
        char *k = keys + i * keyLength;
        // The previous key is the slot just before, so each key is rebuilt directly in its place
        // in the node.
        node.m_records[i] = reader.next(k, i ? k - keyLength : nullptr);
    }
    // A count changed by damage reads other keys, or fewer: the free space gives it away.
    if (get16(page + kLeafFree) != reader.unusedBytes())
        throw damagedNode(file, offset, "lo spazio libero non corrisponde alle voci");
    return node;
}

int CdxNode::lowerBound(KeyView key, std::uint32_t record) const
{
    // The same ordering as searchInterior, here over a node that is already decoded.
    int low = 0;
    int high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (compareEntries(this->key(mid), m_records[mid], key, record) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void CdxNode::insert(int i, KeyView key, std::uint32_t record, std::uint32_t child)
{
    // Nothing checks that i keeps the entries in order; callers take it from lowerBound or a
    // search. In a leaf, child is ignored.
    assert(static_cast<int>(key.size()) == m_keyLength && i >= 0 && i <= count());
    m_keys.insert(static_cast<std::size_t>(i) * m_keyLength, key.data(), key.size());
    m_records.insert(m_records.begin() + i, record);
    if (!m_leaf)
        m_children.insert(m_children.begin() + i, child);
}

void CdxNode::append(KeyView key, std::uint32_t record, std::uint32_t child)
{
    assert(static_cast<int>(key.size()) == m_keyLength);
    m_keys.append(key.data(), key.size());
    m_records.push_back(record);
    if (!m_leaf)
        m_children.push_back(child);
}

void CdxNode::replace(int i, KeyView key, std::uint32_t record)
{
    assert(static_cast<int>(key.size()) == m_keyLength && i >= 0 && i < count());
    m_keys.replace(static_cast<std::size_t>(i) * m_keyLength, m_keyLength, key.data(), key.size());
    m_records[i] = record;
}

void CdxNode::erase(int i)
{
    assert(i >= 0 && i < count());
    m_keys.erase(static_cast<std::size_t>(i) * m_keyLength, m_keyLength);
    m_records.erase(m_records.begin() + i);
    if (!m_leaf)
        m_children.erase(m_children.begin() + i);
}

CdxNode CdxNode::splitOff(int from)
{
    // This node keeps entries [0, from) and the returned node takes [from, count).
    assert(from >= 0 && from <= count());
    CdxNode other(m_keyLength, m_filler, m_leaf);
    other.m_keys = m_keys.substr(static_cast<std::size_t>(from) * m_keyLength);
    other.m_records.assign(m_records.begin() + from, m_records.end());
    m_keys.resize(static_cast<std::size_t>(from) * m_keyLength);
    m_records.resize(from);
    if (!m_leaf) {
        other.m_children.assign(m_children.begin() + from, m_children.end());
        m_children.resize(from);
    }
    return other;
}

void CdxNode::clear()
{
    m_keys.clear();
    m_records.clear();
    m_children.clear();
}

std::vector<CdxNode> CdxNode::partition(CdxNode node, bool fillLeft)
{
    // Root flag and sibling links are cleared before cutting, so the caller must set them on each
    // piece.
    node.setRoot(false);
    node.setLeft(kNoPage);
    node.setRight(kNoPage);
    std::vector<CdxNode> pieces;
    const int n = node.count();
    if (!node.isLeaf()) {
        const int capacity = CdxNode::interiorCapacity(node.keyLength());
        // Example: capacity 27 and n = 61 give three parts. fillLeft gives sizes 27, 27 and 7;
        // otherwise the sizes are 61 / 3 = 20 each, and the first 61 % 3 pieces get one more: 21,
        // 20, 20.
        const int parts = (n + capacity - 1) / capacity;
        std::vector<int> sizes(parts, fillLeft ? capacity : n / parts);
        if (fillLeft)
            sizes.back() = n - capacity * (parts - 1);
        else
            for (int i = 0; i < n % parts; ++i)
                ++sizes[i];
        // Pieces are cut from the end so that each splitOff leaves the earlier entries in node.
        // reversed then restores their order.
        int start = n;
        std::vector<CdxNode> reversed;
        for (int p = parts - 1; p > 0; --p) {
            start -= sizes[p];
            reversed.push_back(node.splitOff(start));
        }
        pieces.push_back(std::move(node));
        pieces.insert(pieces.end(), std::make_move_iterator(reversed.rbegin()),
                      std::make_move_iterator(reversed.rend()));
        return pieces;
    }
    // Leaf: bytes of the prefix [0, m) and of the suffix [m, n) for every split point m.
    const int keyLength = node.keyLength();
    // alone is the size of key i as the first key of a page, where it shares nothing. withPrevious
    // is its size after key i − 1.
    std::vector<int> withPrevious(n), alone(n);
    for (int i = 0; i < n; ++i) {
        alone[i] = CdxNode::leafKeyBytes(node.key(i), KeyView(), node.filler());
        withPrevious[i] =
            i ? CdxNode::leafKeyBytes(node.key(i), node.key(i - 1), node.filler()) : alone[i];
    }
    std::vector<int> prefix(n + 1, kLeafEntries), suffix(n + 1, kLeafEntries);
    {
        std::uint32_t largest = 0;
        int bytes = 0;
        for (int m = 1; m <= n; ++m) {
            largest = std::max(largest, node.record(m - 1));
            bytes += withPrevious[m - 1];
            // prefix[m] is the encoded size of a leaf holding entries [0, m), with the entry width
            // set by the largest record among them.
            prefix[m] = kLeafEntries + m * CdxNode::leafEntrySize(keyLength, largest) + bytes;
        }
        largest = 0;
        bytes = 0;
        for (int m = n - 1; m >= 0; --m) {
            largest = std::max(largest, node.record(m));
            bytes += withPrevious[m];
            // suffix[m] is the size of a leaf holding [m, n). Entry m becomes that leaf's first
            // key, so its shared size is swapped for its alone size.
            suffix[m] = kLeafEntries + (n - m) * CdxNode::leafEntrySize(keyLength, largest) +
                        bytes - withPrevious[m] + alone[m];
        }
    }
    int best = -1;
    // m runs from 1 to n − 1, so both pieces hold entries. fillLeft keeps the largest left piece
    // that fits; otherwise the split with the closest byte sizes wins.
    for (int m = 1; m < n; ++m) {
        if (prefix[m] > kPageSize || suffix[m] > kPageSize)
            continue;
        if (fillLeft) {
            best = m; // the largest left piece that fits
        } else if (best < 0 ||
                   std::abs(prefix[m] - suffix[m]) < std::abs(prefix[best] - suffix[best])) {
            best = m;
        }
    }
    if (best < 0) {
        // No two-way split fits (long keys near the limit): as many pieces as needed.
        int m = 1;
        // The longest prefix that fits, and at least one entry. The rest is cut again with
        // fillLeft until every piece fits.
        while (m < n && prefix[m + 1] <= kPageSize)
            ++m;
        CdxNode rest = node.splitOff(m);
        pieces.push_back(std::move(node));
        if (rest.fits()) {
            pieces.push_back(std::move(rest));
        } else {
            std::vector<CdxNode> more = partition(std::move(rest), true);
            pieces.insert(pieces.end(), std::make_move_iterator(more.begin()),
                          std::make_move_iterator(more.end()));
        }
        return pieces;
    }
    CdxNode right = node.splitOff(best);
    pieces.push_back(std::move(node));
    pieces.push_back(std::move(right));
    return pieces;
}

} // namespace table
