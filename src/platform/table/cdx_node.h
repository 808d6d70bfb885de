#pragma once

#include "platform/table/cdx_key.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace table {

// One node of a CDX tree in memory: an interior node (entries with child offsets) or a leaf
// (entries with record numbers), with its sibling links. Encodes to and decodes from one
// 512-byte page; leaves use the compressed layout (see cdx_format.h).
class CdxNode final
{
public:
    // keyLength: 1..240; filler: the byte trail compression removes (keyFiller()).
    CdxNode(int keyLength, char filler, bool leaf);

    // Decodes a page. Reads the bit widths and masks each leaf states. Throws TableError naming
    // file and offset when the page is damaged (bad attribute, count, widths or key bytes).
    static CdxNode decode(const std::uint8_t *page, int keyLength, char filler, const QString &file,
                          std::int64_t offset);
    // Searches a page without building the node (the hot path of seeks); same checks as
    // decode(). pageIsLeaf() also checks the attribute.
    static bool pageIsLeaf(const std::uint8_t *page, const QString &file, std::int64_t offset);
    static int pageCount(const std::uint8_t *page) { return page[2] | (page[3] << 8); }
    // Index of the first entry >= (key, record), its child in child; count when none.
    static int searchInterior(const std::uint8_t *page, int keyLength, KeyView key,
                              std::uint32_t record, std::uint32_t &child, const QString &file,
                              std::int64_t offset);
    // Index of the first entry >= (key, record), that entry in found; count when none.
    static int searchLeaf(const std::uint8_t *page, int keyLength, char filler, KeyView key,
                          std::uint32_t record, IndexEntry &found, const QString &file,
                          std::int64_t offset);
    // Requires: fits().
    void encode(std::uint8_t *page) const;
    // Encodes in one pass; false (page contents undefined) when the entries do not fit.
    bool encodeIfFits(std::uint8_t *page) const;
    // True when the entries fit one page.
    bool fits() const;
    // Bytes the node needs (header included); more than 512 means it must be split.
    int encodedSize() const;

    bool isLeaf() const { return m_leaf; }
    bool isRoot() const { return m_root; }
    void setRoot(bool root) { m_root = root; }
    std::uint32_t left() const { return m_left; }
    std::uint32_t right() const { return m_right; }
    void setLeft(std::uint32_t offset) { m_left = offset; }
    void setRight(std::uint32_t offset) { m_right = offset; }
    int keyLength() const { return m_keyLength; }
    char filler() const { return m_filler; }

    int count() const { return static_cast<int>(m_records.size()); }
    KeyView key(int i) const;
    std::uint32_t record(int i) const { return m_records[i]; }
    // Interior nodes only.
    std::uint32_t child(int i) const { return m_children[i]; }
    IndexEntry entry(int i) const { return {std::string(key(i)), record(i)}; }

    // Index of the first entry >= (key, record); count() when every entry is smaller.
    // key may be shorter than the key length (then it compares as a prefix would).
    int lowerBound(KeyView key, std::uint32_t record) const;

    // Requires: key.size() == keyLength(); child only for interior nodes.
    void insert(int i, KeyView key, std::uint32_t record, std::uint32_t child = 0);
    void append(KeyView key, std::uint32_t record, std::uint32_t child = 0);
    void replace(int i, KeyView key, std::uint32_t record);
    void setChild(int i, std::uint32_t child) { m_children[i] = child; }
    void erase(int i);
    // Moves entries [from, count()) into a new node of the same kind (not root, no siblings).
    CdxNode splitOff(int from);
    void clear();

    // Splits an overfull node into pieces (usually two) that each fit a page, in order; the
    // pieces carry no root mark or sibling links. fillLeft: fill the left pieces up (entries
    // arriving in key order then leave full pages behind); otherwise split evenly.
    static std::vector<CdxNode> partition(CdxNode node, bool fillLeft);

    // Largest number of entries of an interior node.
    static int interiorCapacity(int keyLength);
    // Bytes per leaf entry (N) for the key length and the largest record of the leaf.
    static int leafEntrySize(int keyLength, std::uint32_t largestRecord);
    // Key bytes a leaf stores for key after previous (empty: the first key of the leaf).
    static int leafKeyBytes(KeyView key, KeyView previous, char filler);

private:
    int leafEntryBytes() const; // N, chosen from the key length and the largest record

    int m_keyLength;
    char m_filler;
    bool m_leaf;
    bool m_root = false;
    std::uint32_t m_left = 0xFFFFFFFFu;
    std::uint32_t m_right = 0xFFFFFFFFu;
    std::string m_keys; // count() keys of m_keyLength bytes, back to back
    std::vector<std::uint32_t> m_records;
    std::vector<std::uint32_t> m_children;
};

} // namespace table
