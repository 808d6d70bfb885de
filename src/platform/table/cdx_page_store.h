#pragma once

#include "platform/table/cdx_format.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace table {

class OsFile;

using CdxPage = std::array<std::uint8_t, cdx::kPageSize>;

// The only part of the index that does file I/O: 512-byte pages by offset, a cache of them,
// the free list and the change counter kept in the file header (offset 0). Faults throw
// TableError naming the file.
class CdxPageStore final
{
public:
    explicit CdxPageStore(OsFile &file); // not owned; must stay open while the store lives
    CdxPageStore(const CdxPageStore &) = delete;
    CdxPageStore &operator=(const CdxPageStore &) = delete;

    const QString &path() const;

    // The page at offset. Throws when the offset is not a page of the file (misaligned, past
    // the end, negative). The reference lives until the next call on the store.
    const CdxPage &read(std::int64_t offset);
    // Before a walk steps onto the page at offset (a sibling leaf): when it is not cached, reads
    // it together with up to 31 pages beyond it (after it going forward, before it going back)
    // in one read, since leaves built in bulk lie in key order. Cached pages stay as they are.
    void readAround(std::int64_t offset, bool forward);
    // Writes through the cache to the file.
    void write(std::int64_t offset, const CdxPage &page);

    // A page for a new node: the head of the free list, else a new page at the end of file.
    std::int64_t allocate();
    // count contiguous new pages at the end of the file (tag headers take two).
    std::int64_t allocateAtEnd(int count);
    // For bulk builds: up to wanted new pages in a row, from the free list (then only one) or
    // at the end of the file; got says how many. Pages left unused go back with
    // returnUnused() before anything else is allocated.
    std::int64_t allocateRun(int wanted, int &got);
    void returnUnused(std::int64_t offset, int count);
    // Writes count pages in a row from offset with one write, past the cache.
    void writeRun(std::int64_t offset, const std::uint8_t *pages, int count);
    // Puts a page on the free list.
    void release(std::int64_t offset);

    // Adds one to the change counter in the file header. Writers call it once per change.
    void bumpChangeCounter();
    // The change counter as the cache knows it.
    std::uint32_t changeCounter();
    // Reads the counter from the file, bypassing the cache; when it differs from the cached
    // one, another process wrote the file: drops every cached page and returns true.
    bool refresh();
    // Forgets every cached page.
    void dropCache();
    // Changes whenever a page other than the file header's first is written or the cache is
    // dropped; cursors and decoded nodes use it to know whether they are still valid.
    std::uint64_t generation() const { return m_generation; }

    // Size of the file in bytes (as the store last knew it).
    std::int64_t fileSize() const { return m_fileSize; }
    // Empties the file down to size bytes (used when every tag is dropped).
    void truncate(std::int64_t size);

private:
    const CdxPage &keep(std::int64_t offset, std::unique_ptr<CdxPage> page);
    std::uint32_t freeListHead();
    void setFreeListHead(std::uint32_t offset);

    OsFile &m_file;
    std::int64_t m_fileSize = 0;
    std::uint64_t m_generation = 0;
    std::unordered_map<std::int64_t, std::unique_ptr<CdxPage>> m_cache;
    std::vector<std::uint8_t> m_run; // pages read by readAround()
};

} // namespace table
