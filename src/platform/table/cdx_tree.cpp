/*
 * Keeps one tag's B+ tree of (key, record) entries on pages of the page store: seeks, cursors that
 * walk the linked leaves, single insertions and removals, bulk builds from sorted input, clearing
 * and a consistency check. Node reads go through readNode(), which caches decoded nodes by offset
 * and forgets them all whenever the store's generation changes; seeks instead search the raw
 * pages. Node writes go through writeNode() or writeEncoded(), which keep that cache in step. An
 * insertion or removal first descends to the leaf, recording the path, then storeGrown() or
 * storeShrunk() rewrite that leaf and climb the path to split, merge or fix parent entries.
 * Writers bump the change counter before any node page is written.
 */
#include "platform/table/cdx_tree.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_format.h"
#include "platform/table/cdx_node.h"
#include "platform/table/cdx_page_store.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <unordered_set>

// Each interior entry holds the largest (key, record) of its child, so a search goes down
// into the first child whose entry is >= the target. Writers keep those entries exact; readers
// also cope with a larger entry (they step right along the leaves). Every node of a level is
// linked to its neighbours, which is how cursors move and how other programs read the tags.

namespace table {

using namespace cdx;

// Deeper than any real tree: with the longest keys an interior node holds only two entries.
static constexpr int kMaxDepth = 64;
// Decoded nodes kept per tree; once this many are held, the whole cache is emptied before the next
// one is added.
static constexpr std::size_t kNodeCacheLimit = 1024;

// One level of a descent: the page offset, the node as decoded then (later writes do not update
// it), and the index taken in it, which is the child's entry for interior nodes and the lower
// bound for the leaf.
struct CdxTree::Step
{
    std::int64_t offset;
    NodePtr node;
    int index;
};

// The key length comes from the tag header, and the filler follows the key type.
CdxTree::CdxTree(CdxPageStore &store, std::int64_t headerOffset, KeyType type)
    : m_store(store), m_headerOffset(headerOffset), m_type(type), m_filler(keyFiller(type))
{
    const std::uint8_t *header = m_store.read(headerOffset).data();
    m_keyLength = header[kHeaderKeyLength] | (header[kHeaderKeyLength + 1] << 8);
    // Rejected here, before any node is decoded with a length outside 1..kMaxKeyLength.
    if (m_keyLength < 1 || m_keyLength > kMaxKeyLength)
        throw indexFault(m_store.path(),
                         QStringLiteral("indice danneggiato: lunghezza della chiave "
                                        "%1 non valida nel tag alla posizione %2")
                             .arg(m_keyLength)
                             .arg(headerOffset));
}

// A chain of leaves longer than the pages in the file must visit some page twice, so walks along
// sibling links stop with a fault past this many steps.
std::int64_t CdxTree::maxSteps() const
{
    return m_store.fileSize() / kPageSize + 1;
}

CdxTree::NodePtr CdxTree::readNode(std::int64_t offset) const
{
    // Any page write or cache drop in the store moves its generation, so nodes decoded before may
    // be stale; all of them are forgotten at once.
    if (m_cacheGeneration != m_store.generation()) {
        m_nodes.clear();
        m_cacheGeneration = m_store.generation();
    }
    auto found = m_nodes.find(offset);
    if (found != m_nodes.end())
        return found->second;
    // readPage() rejects header offsets before anything is decoded; when decode() throws, the
    // cache is left unchanged.
    const CdxPage &page = readPage(offset);
    // Shared and const: callers that change a node copy it first, so a cursor holding the pointer
    // keeps its snapshot.
    auto node = std::make_shared<const CdxNode>(
        CdxNode::decode(page.data(), m_keyLength, m_filler, m_store.path(), offset));
    if (m_nodes.size() >= kNodeCacheLimit)
        m_nodes.clear();
    m_nodes.emplace(offset, node);
    return node;
}

void CdxTree::writeNode(std::int64_t offset, const CdxNode &node)
{
    CdxPage page;
    node.encode(page.data());
    writeEncoded(offset, page, node);
}

void CdxTree::writeEncoded(std::int64_t offset, const CdxPage &page, const CdxNode &node)
{
    // When the cache was current before this write, the generation moved only because of this
    // page, so it is taken over and the new node replaces the cached copy. When the cache was
    // already stale, nothing is cached and the next readNode() clears it.
    const bool current = m_cacheGeneration == m_store.generation();
    m_store.write(offset, page);
    if (!current)
        return;
    m_cacheGeneration = m_store.generation();
    if (m_nodes.size() >= kNodeCacheLimit)
        m_nodes.clear();
    m_nodes[offset] = std::make_shared<const CdxNode>(node);
}

const CdxPage &CdxTree::readPage(std::int64_t offset) const
{
    // Node pages never lie in the file header (below kHeaderSize) or inside this tag's own header;
    // either offset means a damaged link.
    if (offset < kHeaderSize || (offset >= m_headerOffset && offset < m_headerOffset + kHeaderSize))
        throw indexFault(
            m_store.path(),
            QStringLiteral("indice danneggiato: posizione di nodo %1 non valida").arg(offset));
    return m_store.read(offset);
}

std::int64_t CdxTree::root() const
{
    // The root offset is a 32-bit value in the tag header.
    const std::int64_t offset = get32(m_store.read(m_headerOffset).data() + kHeaderRoot);
    // A header pointing into the tree would walk a subtree as if it were the whole.
    if (!(get16(readPage(offset).data() + kNodeAttribute) & kAttributeRoot))
        throw indexFault(m_store.path(),
                         QStringLiteral("indice danneggiato: la radice alla posizione %1 non è "
                                        "segnata come radice")
                             .arg(offset));
    return offset;
}

void CdxTree::setRoot(std::int64_t offset)
{
    CdxPage header = m_store.read(m_headerOffset);
    put32(header.data() + kHeaderRoot, static_cast<std::uint32_t>(offset));
    m_store.write(m_headerOffset, header);
}

std::vector<CdxTree::Step> CdxTree::descend(KeyView key, std::uint32_t record) const
{
    std::vector<Step> path;
    std::int64_t offset = root();
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: albero troppo profondo (un ciclo?)"));
        NodePtr node = readNode(offset);
        if (node->isLeaf()) {
            const int index = node->lowerBound(key, record);
            path.push_back({offset, std::move(node), index});
            return path;
        }
        if (node->count() == 0)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: nodo interno vuoto alla posizione %1")
                    .arg(offset));
        // Past every entry the search goes into the last child: entries "B" and "D" with target
        // "E" give lowerBound 2, clamped to 1. A new largest entry is inserted there, and
        // storeGrown() then raises the parent entries.
        const int index = std::min(node->lowerBound(key, record), node->count() - 1);
        const std::int64_t child = node->child(index);
        path.push_back({offset, std::move(node), index});
        offset = child;
    }
}

// Less than half the page used by entries: worth joining with a neighbour.
static bool underfull(const CdxNode &node)
{
    // With H the header bytes of the node kind, a node is underfull when its entries take at most
    // half of the 512 − H bytes left for them.
    const int header = node.isLeaf() ? kLeafEntries : kInteriorEntries;
    return 2 * (node.encodedSize() - header) <= kPageSize - header;
}

static void appendAll(CdxNode &to, const CdxNode &from)
{
    // Leaves carry no children, so 0 is passed for them.
    for (int i = 0; i < from.count(); ++i)
        to.append(from.key(i), from.record(i), from.isLeaf() ? 0 : from.child(i));
}

void CdxTree::setLeftLink(std::uint32_t offset, std::uint32_t left)
{
    // Rewrites one sibling link of the node at offset, reading it through the node cache.
    CdxNode node = *readNode(offset);
    node.setLeft(left);
    writeNode(offset, node);
}

void CdxTree::setRightLink(std::uint32_t offset, std::uint32_t right)
{
    CdxNode node = *readNode(offset);
    node.setRight(right);
    writeNode(offset, node);
}

void CdxTree::storeGrown(std::vector<Step> &path, int level, CdxNode node, bool appended)
{
    const std::int64_t offset = path[level].offset;
    CdxPage page;
    // Encoding once both tests the fit and produces the page to write.
    if (node.encodeIfFits(page.data())) {
        writeEncoded(offset, page, node);
        // The node's last entry may be new: carry it up while it is the last of its parent.
        for (int l = level; l > 0 && node.count() > 0; --l) {
            const Step &up = path[l - 1];
            const int last = node.count() - 1;
            // Stops as soon as the parent's entry already matches, since every level above then
            // matches too.
            if (up.node->key(up.index) == node.key(last) &&
                up.node->record(up.index) == node.record(last))
                break;
            CdxNode parent = *up.node;
            parent.replace(up.index, node.key(last), node.record(last));
            writeNode(up.offset, parent);
            node = std::move(parent);
        }
        return;
    }
    // Links and root mark are taken before partition() consumes the node, because the pieces carry
    // none of them.
    const bool wasRoot = node.isRoot();
    const std::uint32_t left = node.left();
    const std::uint32_t right = node.right();
    std::vector<CdxNode> pieces = CdxNode::partition(std::move(node), appended);
    // The first piece keeps the node's own page, so the parent's child pointer to it stays right;
    // only the extra pieces get new pages.
    std::vector<std::int64_t> offsets{offset};
    for (std::size_t j = 1; j < pieces.size(); ++j)
        offsets.push_back(m_store.allocate());
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        pieces[j].setRoot(false);
        pieces[j].setLeft(j ? static_cast<std::uint32_t>(offsets[j - 1]) : left);
        pieces[j].setRight(j + 1 < pieces.size() ? static_cast<std::uint32_t>(offsets[j + 1])
                                                 : right);
    }
    // The old right neighbour must now point back at the last piece instead of the node.
    if (right != kNoPage)
        setLeftLink(right, static_cast<std::uint32_t>(offsets.back()));
    for (std::size_t j = 0; j < pieces.size(); ++j)
        writeNode(offsets[j], pieces[j]);

    // Splitting the root adds a level: a new interior root holds one entry per piece (its last
    // entry and its page), and the tag header points at it. It goes through storeGrown() again in
    // case the pieces are too many for one page.
    if (wasRoot || level == 0) {
        CdxNode top(m_keyLength, m_filler, false);
        top.setRoot(true);
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const int last = pieces[j].count() - 1;
            top.append(pieces[j].key(last), pieces[j].record(last),
                       static_cast<std::uint32_t>(offsets[j]));
        }
        const std::int64_t topOffset = m_store.allocate();
        setRoot(topOffset);
        std::vector<Step> topPath{{topOffset, nullptr, 0}};
        storeGrown(topPath, 0, std::move(top), appended);
        return;
    }
    // Otherwise the parent's entry for the node takes the first piece's last entry and each
    // further piece gets its own entry right after it; the grown parent is stored the same way, so
    // splits can climb up to the root.
    const Step &up = path[level - 1];
    CdxNode parent = *up.node;
    const int first = pieces[0].count() - 1;
    parent.replace(up.index, pieces[0].key(first), pieces[0].record(first));
    for (std::size_t j = 1; j < pieces.size(); ++j) {
        const int last = pieces[j].count() - 1;
        parent.insert(up.index + static_cast<int>(j), pieces[j].key(last), pieces[j].record(last),
                      static_cast<std::uint32_t>(offsets[j]));
    }
    storeGrown(path, level - 1, std::move(parent), appended);
}

void CdxTree::storeShrunk(std::vector<Step> &path, int level, CdxNode node)
{
    const std::int64_t offset = path[level].offset;
    // A non-root node left empty is unlinked from both neighbours, its page is freed, and its
    // entry is erased from the parent, which may empty in turn.
    if (level > 0 && node.count() == 0) {
        if (node.left() != kNoPage)
            setRightLink(node.left(), node.right());
        if (node.right() != kNoPage)
            setLeftLink(node.right(), node.left());
        m_store.release(offset);
        const Step &up = path[level - 1];
        CdxNode parent = *up.node;
        parent.erase(up.index);
        storeShrunk(path, level - 1, std::move(parent));
        return;
    }
    if (level == 0) {
        // An interior root that lost all its children becomes an empty leaf root on the same page.
        if (!node.isLeaf() && node.count() == 0) {
            node = CdxNode(m_keyLength, m_filler, true);
            node.setRoot(true);
        }
        if (node.isLeaf() || node.count() > 1) {
            writeNode(offset, node);
            return;
        }
        // A root with one child: the child becomes the root (repeatedly).
        std::int64_t top = offset;
        CdxNode current = std::move(node);
        // Each one-child root page is freed before its child is read; the last node reached keeps
        // its page and becomes the root, with its sibling links cleared since a root has none.
        while (!current.isLeaf() && current.count() == 1) {
            const std::int64_t child = current.child(0);
            m_store.release(top);
            current = *readNode(child);
            top = child;
        }
        current.setRoot(true);
        current.setLeft(kNoPage);
        current.setRight(kNoPage);
        writeNode(top, current);
        setRoot(top);
        return;
    }
    // A successful merge writes the merged node and the parent itself, so nothing more is done
    // here.
    if (level > 0 && underfull(node) && mergeWithSibling(path, level, node))
        return;
    writeNode(offset, node);
    // Removing the last entry lowers the node's largest entry; parents are updated up the path
    // until one already matches.
    for (int l = level; l > 0; --l) {
        const Step &up = path[l - 1];
        const int last = node.count() - 1;
        if (up.node->key(up.index) == node.key(last) &&
            up.node->record(up.index) == node.record(last))
            break;
        CdxNode parent = *up.node;
        parent.replace(up.index, node.key(last), node.record(last));
        writeNode(up.offset, parent);
        node = std::move(parent);
    }
}

// Joins the node at level (changed, not yet written) with its left or right neighbour under the
// same parent when both fit one page; false when neither does. Keeps the tree shallow after
// many removals.
bool CdxTree::mergeWithSibling(std::vector<Step> &path, int level, const CdxNode &node)
{
    const std::int64_t offset = path[level].offset;
    const Step &up = path[level - 1];
    const CdxNode &parentNode = *up.node;
    if (up.index > 0) {
        const std::int64_t leftOffset = parentNode.child(up.index - 1);
        CdxNode merged = *readNode(leftOffset);
        // The left child is joined only when it is a node of the same kind whose right link names
        // this node, so the parent's order and the sibling chain agree.
        if (merged.isLeaf() == node.isLeaf() && merged.right() == offset) {
            appendAll(merged, node);
            // appendAll() ran on a copy, so when the result does not fit nothing has been written
            // and the right sibling is tried next.
            if (merged.fits()) {
                merged.setRight(node.right());
                if (node.right() != kNoPage)
                    setLeftLink(node.right(), static_cast<std::uint32_t>(leftOffset));
                writeNode(leftOffset, merged);
                // The node's page is freed only after the merged left node, which now links past
                // it, is written.
                m_store.release(offset);
                CdxNode parent = parentNode;
                // After the node's entry is erased, the left sibling's entry is still at up.index
                // − 1 and takes the merged node's last entry.
                parent.erase(up.index);
                const int last = merged.count() - 1;
                parent.replace(up.index - 1, merged.key(last), merged.record(last));
                storeShrunk(path, level - 1, std::move(parent));
                return true;
            }
        }
    }
    if (up.index + 1 < parentNode.count()) {
        const std::int64_t rightOffset = parentNode.child(up.index + 1);
        const NodePtr right = readNode(rightOffset);
        // Same guard for the right neighbour: it must be the node the current node's right link
        // names.
        if (right->isLeaf() == node.isLeaf() && node.right() == rightOffset) {
            CdxNode merged = node;
            appendAll(merged, *right);
            if (merged.fits()) {
                // Here the node absorbs its right sibling and keeps its own page; the right page
                // is freed and its parent entry erased.
                merged.setRight(right->right());
                if (right->right() != kNoPage)
                    setLeftLink(right->right(), static_cast<std::uint32_t>(offset));
                writeNode(offset, merged);
                m_store.release(rightOffset);
                CdxNode parent = parentNode;
                parent.erase(up.index + 1);
                const int last = merged.count() - 1;
                parent.replace(up.index, merged.key(last), merged.record(last));
                storeShrunk(path, level - 1, std::move(parent));
                return true;
            }
        }
    }
    return false;
}

void CdxTree::insert(KeyView key, std::uint32_t record)
{
    assert(static_cast<int>(key.size()) == m_keyLength);
    std::vector<Step> path = descend(key, record);
    const Step &leafStep = path.back();
    const CdxNode &leaf = *leafStep.node;
    const int index = leafStep.index;
    // An entry with the same key and record already present is left alone, and nothing is written,
    // not even the change counter.
    if (index < leaf.count() && leaf.record(index) == record && leaf.key(index) == key)
        return;
    m_store.bumpChangeCounter();
    CdxNode changed = leaf;
    changed.insert(index, key, record);
    // Only an entry going past the end of the rightmost leaf counts as appended; splits then fill
    // the left pieces, so entries arriving in ascending order leave full pages behind.
    const bool appended = index == leaf.count() && leaf.right() == kNoPage;
    storeGrown(path, static_cast<int>(path.size()) - 1, std::move(changed), appended);
}

bool CdxTree::remove(KeyView key, std::uint32_t record)
{
    std::vector<Step> path = descend(key, record);
    const Step &leafStep = path.back();
    const CdxNode &leaf = *leafStep.node;
    const int index = leafStep.index;
    // Returns false, writing nothing, when the exact pair is absent.
    if (index >= leaf.count() || leaf.record(index) != record || leaf.key(index) != key)
        return false;
    m_store.bumpChangeCounter();
    CdxNode changed = leaf;
    changed.erase(index);
    storeShrunk(path, static_cast<int>(path.size()) - 1, std::move(changed));
    return true;
}

bool CdxTree::contains(KeyView key, std::uint32_t record) const
{
    // The first entry at or after the pair is the pair itself exactly when it is present.
    const Cursor cursor = seekAtLeast(key, record);
    return cursor.isValid() && cursor.entry().record == record && cursor.entry().key == key;
}

CdxTree::Cursor CdxTree::leafCursor(std::int64_t leaf, NodePtr node, int index) const
{
    Cursor cursor;
    cursor.m_valid = true;
    cursor.m_entry = node->entry(index);
    cursor.m_node = std::move(node);
    cursor.m_leaf = leaf;
    cursor.m_index = index;
    // The generation stamp lets next() and previous() tell whether pages changed since the cursor
    // was made.
    cursor.m_generation = m_store.generation();
    return cursor;
}

// The entry at index in the leaf, or the first one after it along the right links. after:
// the entry every found one must exceed (a check against cyclic or misordered links).
static void checkOrder(const QString &file, const CdxNode &node, int index, const IndexEntry *bound,
                       int direction, std::int64_t offset)
{
    // Without a bound (a walk that starts fresh) nothing is checked. With direction 1 the found
    // entry must compare above the bound, with −1 below it: walking forward from ("K", 5) and
    // meeting ("K", 5) again gives c = 0 and a fault.
    if (!bound)
        return;
    const int c = compareEntries(node.key(index), node.record(index), bound->key, bound->record);
    if (c * direction <= 0)
        throw indexFault(file, QStringLiteral("indice danneggiato: voci fuori ordine nel nodo alla "
                                              "posizione %1 (collegamenti tra nodi danneggiati?)")
                                   .arg(offset));
}

CdxTree::Cursor CdxTree::first() const
{
    std::int64_t offset = root();
    NodePtr node;
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: albero troppo profondo (un ciclo?)"));
        node = readNode(offset);
        if (node->isLeaf())
            break;
        if (node->count() == 0)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: nodo interno vuoto alla posizione %1")
                    .arg(offset));
        offset = node->child(0);
    }
    Cursor cursor;
    cursor.m_node = node;
    cursor.m_leaf = offset;
    // Index −1 makes stepForward() start at entry 0; it also skips empty leaves and yields an
    // invalid cursor for an empty tree. The cursor is not yet valid, so no order bound applies.
    cursor.m_index = -1;
    stepForward(cursor);
    return cursor;
}

CdxTree::Cursor CdxTree::last() const
{
    std::int64_t offset = root();
    NodePtr node;
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: albero troppo profondo (un ciclo?)"));
        node = readNode(offset);
        if (node->isLeaf())
            break;
        if (node->count() == 0)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: nodo interno vuoto alla posizione %1")
                    .arg(offset));
        offset = node->child(node->count() - 1);
    }
    Cursor cursor;
    cursor.m_node = node;
    cursor.m_leaf = offset;
    // Index count() makes stepBackward() start at the last entry, skipping empty leaves the same
    // way.
    cursor.m_index = node->count();
    stepBackward(cursor);
    return cursor;
}

CdxTree::Cursor CdxTree::seekAtLeast(KeyView key) const
{
    // Record 0 is the smallest record, so this finds the first entry whose key is at least key.
    return seekAtLeast(key, 0);
}

CdxTree::Cursor CdxTree::seekAtLeast(KeyView key, std::uint32_t record) const
{
    // Searches the raw pages: a seek decodes no node.
    std::int64_t offset = root();
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxDepth)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: albero troppo profondo (un ciclo?)"));
        const std::uint8_t *page = readPage(offset).data();
        if (CdxNode::pageIsLeaf(page, m_store.path(), offset)) {
            Cursor cursor;
            const int index = CdxNode::searchLeaf(page, m_keyLength, m_filler, key, record,
                                                  cursor.m_entry, m_store.path(), offset);
            cursor.m_leaf = offset;
            cursor.m_generation = m_store.generation();
            // The entry found is returned without decoding the leaf; the first step decodes it.
            if (index < CdxNode::pageCount(page)) {
                cursor.m_valid = true;
                cursor.m_index = index;
                return cursor;
            }
            // Every entry of this leaf is smaller (its parent's entry may exceed its real last
            // one), so the walk goes on into the right neighbours from the leaf's end.
            cursor.m_node = readNode(offset);
            cursor.m_index = index - 1;
            stepForward(cursor);
            return cursor;
        }
        std::uint32_t child = 0;
        const int index =
            CdxNode::searchInterior(page, m_keyLength, key, record, child, m_store.path(), offset);
        // No entry of this node reaches the target, and an invalid cursor is returned without
        // looking further.
        if (index == CdxNode::pageCount(page))
            return Cursor();
        offset = child;
    }
}

// Moves from (m_leaf, m_index) to the next entry; the cursor's entry, when valid, bounds the
// order of what it finds.
void CdxTree::stepForward(Cursor &cursor) const
{
    if (!cursor.m_node) // a seek leaves the leaf undecoded until the first step
        cursor.m_node = readNode(cursor.m_leaf);
    // The bound is copied now because the cursor is overwritten once the entry is found.
    const IndexEntry bound = cursor.m_entry;
    const bool checked = cursor.m_valid;
    std::int64_t leaf = cursor.m_leaf;
    NodePtr node = cursor.m_node;
    int index = cursor.m_index + 1;
    const std::int64_t limit = maxSteps();
    for (std::int64_t steps = 0;; ++steps) {
        if (index < node->count()) {
            checkOrder(m_store.path(), *node, index, checked ? &bound : nullptr, 1, leaf);
            cursor = leafCursor(leaf, std::move(node), index);
            return;
        }
        const std::uint32_t right = node->right();
        if (right == kNoPage) {
            cursor = Cursor();
            return;
        }
        if (steps > limit)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: la catena delle foglie non finisce"));
        const std::int64_t from = leaf;
        leaf = right;
        // Leaves built in bulk lie in order on disk, so the neighbour is read together with the
        // pages after it.
        m_store.readAround(leaf, true);
        node = readNode(leaf);
        if (!node->isLeaf())
            throw indexFault(m_store.path(),
                             QStringLiteral("indice danneggiato: il nodo vicino alla "
                                            "posizione %1 non è una foglia")
                                 .arg(leaf));
        // A neighbour whose left link does not name the leaf it was reached from means the chain
        // is damaged or cyclic.
        if (node->left() != from)
            throw indexFault(m_store.path(),
                             QStringLiteral("indice danneggiato: le foglie alle posizioni %1 e %2 "
                                            "non sono collegate tra loro")
                                 .arg(from)
                                 .arg(leaf));
        index = 0;
    }
}

void CdxTree::stepBackward(Cursor &cursor) const
{
    if (!cursor.m_node) // a seek leaves the leaf undecoded until the first step
        cursor.m_node = readNode(cursor.m_leaf);
    const IndexEntry bound = cursor.m_entry;
    const bool checked = cursor.m_valid;
    std::int64_t leaf = cursor.m_leaf;
    NodePtr node = cursor.m_node;
    int index = cursor.m_index - 1;
    const std::int64_t limit = maxSteps();
    for (std::int64_t steps = 0;; ++steps) {
        // Index −1 (the leaf is used up going left) sends the walk to the left neighbour.
        if (index >= 0 && index < node->count()) {
            checkOrder(m_store.path(), *node, index, checked ? &bound : nullptr, -1, leaf);
            cursor = leafCursor(leaf, std::move(node), index);
            return;
        }
        const std::uint32_t left = node->left();
        if (left == kNoPage) {
            cursor = Cursor();
            return;
        }
        if (steps > limit)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: la catena delle foglie non finisce"));
        const std::int64_t from = leaf;
        leaf = left;
        m_store.readAround(leaf, false);
        node = readNode(leaf);
        if (!node->isLeaf())
            throw indexFault(m_store.path(),
                             QStringLiteral("indice danneggiato: il nodo vicino alla "
                                            "posizione %1 non è una foglia")
                                 .arg(leaf));
        // Mirror check: the left neighbour must link right back to the leaf it was reached from.
        if (node->right() != from)
            throw indexFault(m_store.path(),
                             QStringLiteral("indice danneggiato: le foglie alle posizioni %1 e %2 "
                                            "non sono collegate tra loro")
                                 .arg(leaf)
                                 .arg(from));
        // Entering a leaf from the right starts at its last entry; an empty leaf gives −1 and the
        // walk goes on left.
        index = node->count() - 1;
    }
}

void CdxTree::next(Cursor &cursor) const
{
    assert(cursor.isValid());
    // With unchanged pages the cursor's leaf and index still hold, so it steps directly.
    if (cursor.m_generation == m_store.generation()) {
        stepForward(cursor);
        return;
    }
    // Pages changed since: find the entry again (or the first one after it, if it is gone).
    Cursor found = seekAtLeast(cursor.m_entry.key, cursor.m_entry.record);
    // When the entry is gone, the first entry after it is already the next one, so no step is
    // taken.
    if (found.isValid() && found.m_entry == cursor.m_entry)
        stepForward(found);
    cursor = std::move(found);
}

void CdxTree::previous(Cursor &cursor) const
{
    assert(cursor.isValid());
    if (cursor.m_generation == m_store.generation()) {
        stepBackward(cursor);
        return;
    }
    // Stepping back from the first entry at or after the old one gives the entry before it whether
    // or not the old one survived; when nothing is at or after it, the entry before is the last of
    // the tree.
    Cursor found = seekAtLeast(cursor.m_entry.key, cursor.m_entry.record);
    if (found.isValid())
        stepBackward(found);
    else
        found = last();
    cursor = std::move(found);
}

std::vector<IndexEntry> CdxTree::entries() const
{
    std::vector<IndexEntry> all;
    // Walking with a cursor checks each entry against the one before it.
    for (Cursor c = first(); c.isValid(); next(c))
        all.push_back(c.entry());
    return all;
}

std::uint64_t CdxTree::count() const
{
    std::uint64_t total = 0;
    // Counts whole leaves along the right links instead of stepping entry by entry; empty leaves
    // before the first entry would add nothing anyway.
    Cursor c = first();
    if (!c.isValid())
        return 0;
    std::int64_t leaf = c.m_leaf;
    NodePtr node = c.m_node;
    const std::int64_t limit = maxSteps();
    for (std::int64_t steps = 0;; ++steps) {
        total += static_cast<std::uint64_t>(node->count());
        if (node->right() == kNoPage)
            return total;
        if (steps > limit)
            throw indexFault(
                m_store.path(),
                QStringLiteral("indice danneggiato: la catena delle foglie non finisce"));
        leaf = node->right();
        node = readNode(leaf);
        if (!node->isLeaf())
            throw indexFault(m_store.path(),
                             QStringLiteral("indice danneggiato: il nodo vicino alla "
                                            "posizione %1 non è una foglia")
                                 .arg(leaf));
    }
}

void CdxTree::clear()
{
    // The counter moves first, before any page of the tree is released or rewritten.
    m_store.bumpChangeCounter();
    const std::int64_t top = root();
    std::vector<std::int64_t> pages;
    try {
        // A breadth-first walk collects every page below the root; a child seen twice means the
        // tree is damaged, and freeing its pages would put one page on the free list twice.
        std::unordered_set<std::int64_t> seen{top};
        std::vector<std::int64_t> level{top};
        for (int depth = 0; !level.empty(); ++depth) {
            if (depth >= kMaxDepth)
                throw indexFault(m_store.path(),
                                 QStringLiteral("indice danneggiato: albero troppo profondo"));
            std::vector<std::int64_t> below;
            for (std::int64_t offset : level) {
                NodePtr node = readNode(offset);
                if (node->isLeaf())
                    continue;
                for (int i = 0; i < node->count(); ++i) {
                    if (!seen.insert(node->child(i)).second)
                        throw indexFault(
                            m_store.path(),
                            QStringLiteral("indice danneggiato: nodo usato due volte"));
                    below.push_back(node->child(i));
                    pages.push_back(node->child(i));
                }
            }
            level = std::move(below);
        }
    } catch (const TableError &) {
        // A damaged tree: leave its pages where they are rather than free pages in use.
        pages.clear();
        // The old pages stay unreachable and unreleased; a new empty leaf root is written on a
        // fresh page and the header points at it.
        CdxNode empty(m_keyLength, m_filler, true);
        empty.setRoot(true);
        const std::int64_t fresh = m_store.allocate();
        writeNode(fresh, empty);
        setRoot(fresh);
        return;
    }
    for (std::int64_t offset : pages)
        m_store.release(offset);
    CdxNode empty(m_keyLength, m_filler, true);
    empty.setRoot(true);
    // The root keeps its page and is rewritten as an empty leaf root, so the header needs no
    // change.
    writeNode(top, empty);
}

void CdxTree::build(std::span<const IndexEntry> sorted)
{
    assert(std::is_sorted(sorted.begin(), sorted.end()));
    // Entries must already be in index order; both overloads only adapt their input to
    // buildFrom().
    buildFrom(sorted.size(), [&](std::size_t i) {
        return std::pair<KeyView, std::uint32_t>(sorted[i].key, sorted[i].record);
    });
}

void CdxTree::build(const KeyBatch &sorted)
{
    assert(sorted.keyLength() == m_keyLength);
    buildFrom(sorted.size(), [&](std::size_t i) {
        return std::pair<KeyView, std::uint32_t>(sorted.key(i), sorted.record(i));
    });
}

// entryAt(i): the i-th (key, record) in index order, for i < count.
template <class Entries> void CdxTree::buildFrom(std::size_t count, const Entries &entryAt)
{
    // clear() leaves an empty leaf root, whose page the first leaf reuses.
    clear();
    if (count == 0)
        return;
    struct Built
    {
        std::string key;
        std::uint32_t record;
        std::uint32_t offset;
    };
    std::vector<Built> level;
    // Writes an interior node with its right link and root mark, then records its last entry and
    // offset for the level above.
    const auto finish = [&](CdxNode &node, std::int64_t offset, std::uint32_t right, bool top) {
        node.setRight(right);
        node.setRoot(top);
        writeNode(offset, node);
        const int last = node.count() - 1;
        level.push_back(
            {std::string(node.key(last)), node.record(last), static_cast<std::uint32_t>(offset)});
    };

    // Leaves go to runs of new pages written with one write each (the page store's free
    // pages first, one at a time).
    constexpr int kRun = 128;
    std::vector<std::uint8_t> run;
    std::int64_t runStart = 0;
    std::int64_t spare = 0; // next unused page of the last allocated run
    int spareCount = 0;
    // Hands out the pages of the current run one by one, taking a new run of up to kRun pages when
    // it is used up; a run from the free list holds one page.
    const auto nextLeafOffset = [&]() -> std::int64_t {
        if (spareCount == 0)
            spare = m_store.allocateRun(kRun, spareCount);
        --spareCount;
        const std::int64_t offset = spare;
        spare += kPageSize;
        return offset;
    };
    const auto flushRun = [&] {
        if (!run.empty())
            m_store.writeRun(runStart, run.data(), int(run.size() / kPageSize));
        run.clear();
    };
    // Every leaf but a lone root is encoded into the run buffer; a leaf whose page does not follow
    // the buffered ones, or a full buffer, first flushes it with one writeRun(). writeRun()
    // bypasses the page cache and moves the store's generation, so cached nodes are dropped on the
    // next read.
    const auto finishLeaf = [&](CdxNode &node, std::int64_t offset, std::uint32_t right, bool top) {
        node.setRight(right);
        node.setRoot(top);
        if (top) {
            writeNode(offset, node);
        } else {
            if (run.empty() || runStart + std::int64_t(run.size()) != offset ||
                run.size() >= std::size_t(kRun) * kPageSize) {
                flushRun();
                runStart = offset;
            }
            run.resize(run.size() + kPageSize);
            node.encode(run.data() + run.size() - kPageSize);
        }
        const int last = node.count() - 1;
        level.push_back(
            {std::string(node.key(last)), node.record(last), static_cast<std::uint32_t>(offset)});
    };

    std::int64_t offset = root(); // the empty root left by clear() becomes the first leaf
    CdxNode leaf(m_keyLength, m_filler, true);
    int keyBytes = 0;
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [key, record] = entryAt(i);
        assert(static_cast<int>(key.size()) == m_keyLength);
        const int held = leaf.count();
        // The new entry's cost: its stored key bytes after compression against the previous key,
        // plus the per-entry size N, which follows the largest record so far and applies to every
        // entry of the leaf.
        int fresh = CdxNode::leafKeyBytes(key, held ? leaf.key(held - 1) : KeyView(), m_filler);
        std::uint32_t newLargest = std::max(largest, record);
        // For example, with 40 entries held at N = 6 and 300 key bytes so far, a new entry with 8
        // key bytes gives header + 41 × 6 + 308 = header + 554 bytes.
        const int size = kLeafEntries +
                         (held + 1) * CdxNode::leafEntrySize(m_keyLength, newLargest) + keyBytes +
                         fresh;
        // The leaf is closed once the next entry would not fit; its right link names the page the
        // next leaf will take, so that page is claimed before the leaf is written. A leaf always
        // takes at least one entry.
        if (held > 0 && size > kPageSize) {
            const std::int64_t nextOffset = nextLeafOffset();
            finishLeaf(leaf, offset, static_cast<std::uint32_t>(nextOffset), false);
            leaf = CdxNode(m_keyLength, m_filler, true);
            leaf.setLeft(static_cast<std::uint32_t>(offset));
            offset = nextOffset;
            keyBytes = 0;
            // In the new leaf this key has no predecessor and the largest record is its own.
            fresh = CdxNode::leafKeyBytes(key, KeyView(), m_filler);
            newLargest = record;
        }
        leaf.append(key, record);
        keyBytes += fresh;
        largest = newLargest;
    }
    // The last leaf ends the chain; it is the root only when it is also the first and only leaf.
    finishLeaf(leaf, offset, kNoPage, level.empty());
    flushRun();
    // Pages of the last run that no leaf took go back to the store.
    m_store.returnUnused(spare, spareCount);

    const int capacity = CdxNode::interiorCapacity(m_keyLength);
    // Each pass builds the level above from the nodes just finished, filling each node to
    // capacity, until one node is left; finish() marks that node as root.
    while (level.size() > 1) {
        std::vector<Built> below = std::move(level);
        level.clear();
        CdxNode node(m_keyLength, m_filler, false);
        offset = m_store.allocate();
        for (const Built &child : below) {
            if (node.count() == capacity) {
                const std::int64_t nextOffset = m_store.allocate();
                finish(node, offset, static_cast<std::uint32_t>(nextOffset), false);
                node = CdxNode(m_keyLength, m_filler, false);
                node.setLeft(static_cast<std::uint32_t>(offset));
                offset = nextOffset;
            }
            node.append(child.key, child.record, child.offset);
        }
        finish(node, offset, kNoPage, level.empty());
    }
    // With a single leaf this is the page clear() left as root.
    setRoot(level.front().offset);
}

void CdxTree::check() const
{
    const QString &file = m_store.path();
    const auto fail = [&](const QString &what, std::int64_t offset) {
        return indexFault(file, QStringLiteral("indice danneggiato: %1 (nodo alla posizione %2)")
                                    .arg(what)
                                    .arg(offset));
    };
    std::unordered_set<std::int64_t> seen;
    // Walks level by level from the root; within a level the offsets are kept in order, left to
    // right.
    std::vector<std::int64_t> offsets{root()};
    std::vector<IndexEntry> separators; // expected last entry of each node of the level
    for (int depth = 0; !offsets.empty(); ++depth) {
        if (depth >= kMaxDepth)
            throw fail(QStringLiteral("albero troppo profondo"), offsets.front());
        std::vector<std::int64_t> below;
        std::vector<IndexEntry> belowSeparators;
        std::optional<IndexEntry> previous;
        bool leaves = false;
        for (std::size_t j = 0; j < offsets.size(); ++j) {
            const std::int64_t offset = offsets[j];
            // A node reached twice is shared between parents or part of a cycle.
            if (!seen.insert(offset).second)
                throw fail(QStringLiteral("nodo raggiunto due volte"), offset);
            NodePtr node = readNode(offset);
            if (j == 0)
                leaves = node->isLeaf();
            else if (node->isLeaf() != leaves)
                throw fail(QStringLiteral("foglie e nodi interni sullo stesso livello"), offset);
            if (node->isRoot() != (depth == 0))
                throw fail(QStringLiteral("segno di radice errato"), offset);
            // The expected links follow from the level order: the previous and next nodes of the
            // level, kNoPage at the ends.
            const std::uint32_t left = j ? static_cast<std::uint32_t>(offsets[j - 1]) : kNoPage;
            const std::uint32_t right =
                j + 1 < offsets.size() ? static_cast<std::uint32_t>(offsets[j + 1]) : kNoPage;
            if (node->left() != left || node->right() != right)
                throw fail(QStringLiteral("collegamenti tra nodi vicini errati"), offset);
            // Only the root may be empty.
            if (node->count() == 0 && depth > 0)
                throw fail(QStringLiteral("nodo vuoto"), offset);
            for (int i = 0; i < node->count(); ++i) {
                // previous spans the whole level, so entries must increase strictly across node
                // boundaries too.
                if (previous && compareEntries(previous->key, previous->record, node->key(i),
                                               node->record(i)) >= 0)
                    throw fail(QStringLiteral("voci fuori ordine"), offset);
                previous = node->entry(i);
                if (!node->isLeaf()) {
                    below.push_back(node->child(i));
                    belowSeparators.push_back(node->entry(i));
                }
            }
            // separators[j] is the parent's entry for the j-th node of this level; it must equal
            // the node's last entry exactly, a stricter rule than readers rely on.
            if (depth > 0 && node->entry(node->count() - 1) != separators[j])
                throw fail(QStringLiteral("la voce del nodo superiore differisce dall'ultima voce"),
                           offset);
        }
        offsets = std::move(below);
        separators = std::move(belowSeparators);
    }
}

} // namespace table
