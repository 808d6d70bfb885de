#pragma once

#include "platform/table/cdx_key.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace table {

class CdxNode;
class CdxPageStore;

// One tag's B-tree of (key, record) entries in key order, ties by record number. Reads and
// writes nodes only through the page store; a damaged tree (bad node, cycle, entries out of
// order) throws TableError naming the file, never loops or crashes.
class CdxTree final
{
public:
    // A position in the tree: the entry it stands on and a hint to step from it quickly. It
    // stays usable across writes (it is found again by its key and record).
    class Cursor
    {
    public:
        bool isValid() const { return m_valid; }
        // Requires: isValid().
        const IndexEntry &entry() const { return m_entry; }

    private:
        friend class CdxTree;
        IndexEntry m_entry;
        bool m_valid = false;
        std::shared_ptr<const CdxNode> m_node; // the leaf it stands in, decoded on first step
        std::int64_t m_leaf = -1;
        int m_index = 0;
        std::uint64_t m_generation = 0;
    };

    // headerOffset: the tag header (or 0 for the tag directory). Reads the key length there.
    // Requires: type is not Unknown. store: not owned.
    CdxTree(CdxPageStore &store, std::int64_t headerOffset, KeyType type);
    CdxTree(const CdxTree &) = delete;
    CdxTree &operator=(const CdxTree &) = delete;

    int keyLength() const { return m_keyLength; }
    KeyType keyType() const { return m_type; }
    std::int64_t headerOffset() const { return m_headerOffset; }

    // Requires: key.size() == keyLength(). Inserting an entry already present changes nothing.
    void insert(KeyView key, std::uint32_t record);
    // False when the entry is not in the tree.
    bool remove(KeyView key, std::uint32_t record);
    bool contains(KeyView key, std::uint32_t record) const;

    // Invalid cursors when the tree is empty.
    Cursor first() const;
    Cursor last() const;
    // First entry whose key is >= key (a shorter key compares as a prefix: "AB" finds the
    // first "AB..."); invalid past the last entry.
    Cursor seekAtLeast(KeyView key) const;
    // First entry >= (key, record).
    Cursor seekAtLeast(KeyView key, std::uint32_t record) const;
    // Step to the next / previous entry; the cursor becomes invalid past either end.
    // Requires: cursor.isValid().
    void next(Cursor &cursor) const;
    void previous(Cursor &cursor) const;

    // Replaces the whole content with entries, which must be sorted (operator<) and free of
    // duplicates; fills every leaf and interior node as full as it goes.
    void build(std::span<const IndexEntry> sorted);
    // The same from a sorted batch (KeyBatch::sort()) free of duplicates.
    void build(const KeyBatch &sorted);
    // Removes every entry; the pages go to the free list.
    void clear();

    // Every entry in order (for checks and small trees).
    std::vector<IndexEntry> entries() const;
    std::uint64_t count() const;
    // Walks the whole tree and throws TableError on any inconsistency (order, separators,
    // sibling links, depth).
    void check() const;

private:
    struct Step;
    using NodePtr = std::shared_ptr<const CdxNode>;

    NodePtr readNode(std::int64_t offset) const;
    const std::array<std::uint8_t, 512> &readPage(std::int64_t offset) const;
    void writeNode(std::int64_t offset, const CdxNode &node);
    void writeEncoded(std::int64_t offset, const std::array<std::uint8_t, 512> &page,
                      const CdxNode &node);
    std::int64_t root() const;
    void setRoot(std::int64_t offset);
    std::vector<Step> descend(KeyView key, std::uint32_t record) const;
    void storeGrown(std::vector<Step> &path, int level, CdxNode node, bool appended);
    void storeShrunk(std::vector<Step> &path, int level, CdxNode node);
    bool mergeWithSibling(std::vector<Step> &path, int level, const CdxNode &node);
    void setLeftLink(std::uint32_t offset, std::uint32_t left);
    void setRightLink(std::uint32_t offset, std::uint32_t right);
    void stepForward(Cursor &cursor) const;
    void stepBackward(Cursor &cursor) const;
    Cursor leafCursor(std::int64_t leaf, NodePtr node, int index) const;
    template <class Entries> void buildFrom(std::size_t count, const Entries &entryAt);
    std::int64_t maxSteps() const;

    CdxPageStore &m_store;
    std::int64_t m_headerOffset;
    KeyType m_type;
    char m_filler;
    int m_keyLength;
    // Decoded nodes, valid while the store's generation equals m_cacheGeneration.
    mutable std::unordered_map<std::int64_t, NodePtr> m_nodes;
    mutable std::uint64_t m_cacheGeneration = 0;
};

} // namespace table
