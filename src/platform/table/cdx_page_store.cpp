#include "platform/table/cdx_page_store.h"

#include "platform/table/byte_order.h"
#include "platform/table/os_file.h"
#include "platform/table/table_error.h"

#include <cstring>

namespace table {

using namespace cdx;

// Past this many cached pages the cache starts again from empty: simple, and a tree walk
// refills it with the pages that matter.
static constexpr std::size_t kCacheLimit = 1u << 14; // 8 MB

CdxPageStore::CdxPageStore(OsFile &file) : m_file(file), m_fileSize(file.size()) {}

const QString &CdxPageStore::path() const
{
    return m_file.path();
}

const CdxPage &CdxPageStore::read(std::int64_t offset)
{
    auto found = m_cache.find(offset);
    if (found != m_cache.end())
        return *found->second;
    if (offset < 0 || offset % kPageSize != 0)
        throw indexFault(
            path(),
            QStringLiteral("indice danneggiato: posizione di pagina %1 non valida").arg(offset));
    if (offset + kPageSize > m_fileSize)
        m_fileSize = std::max(m_fileSize, m_file.size());
    if (offset + kPageSize > m_fileSize)
        throw indexFault(path(), QStringLiteral("indice danneggiato: la pagina alla posizione %1 è "
                                                "oltre la fine del file")
                                     .arg(offset));
    auto page = std::make_unique<CdxPage>();
    m_file.readExactlyAt(offset, page->data(), kPageSize);
    return keep(offset, std::move(page));
}

const CdxPage &CdxPageStore::keep(std::int64_t offset, std::unique_ptr<CdxPage> page)
{
    if (m_cache.size() >= kCacheLimit) {
        // The file header stays: it proves the other pages current (see refresh()).
        auto header = m_cache.extract(0);
        m_cache.clear();
        if (!header.empty())
            m_cache.insert(std::move(header));
    }
    return *m_cache.insert_or_assign(offset, std::move(page)).first->second;
}

void CdxPageStore::readAround(std::int64_t offset, bool forward)
{
    if (m_cache.count(offset) || offset < kHeaderSize || offset % kPageSize != 0 ||
        offset + kPageSize > m_fileSize)
        return; // cached, or a bad offset that read() reports
    constexpr std::int64_t kRunPages = 32; // 16 KB
    const std::int64_t first =
        forward ? offset : std::max<std::int64_t>(kHeaderSize, offset - (kRunPages - 1) * kPageSize);
    const std::int64_t end =
        forward ? std::min(m_fileSize, offset + kRunPages * kPageSize) : offset + kPageSize;
    m_run.resize(size_t(end - first));
    const std::int64_t got = m_file.readAt(first, m_run.data(), end - first);
    for (std::int64_t at = 0; at + kPageSize <= got; at += kPageSize) {
        if (m_cache.count(first + at))
            continue; // ours is as current (the cache writes through)
        auto page = std::make_unique<CdxPage>();
        std::memcpy(page->data(), m_run.data() + at, kPageSize);
        keep(first + at, std::move(page));
    }
}

void CdxPageStore::write(std::int64_t offset, const CdxPage &page)
{
    if (offset < 0 || offset % kPageSize != 0)
        throw indexFault(
            path(),
            QStringLiteral("indice danneggiato: posizione di pagina %1 non valida").arg(offset));
    m_file.writeAt(offset, page.data(), kPageSize);
    m_fileSize = std::max(m_fileSize, offset + kPageSize);
    if (offset != 0) // the file header holds no node: cursors and decoded nodes stay valid
        ++m_generation;
    auto found = m_cache.find(offset);
    if (found != m_cache.end()) {
        *found->second = page;
        return;
    }
    keep(offset, std::make_unique<CdxPage>(page));
}

std::uint32_t CdxPageStore::freeListHead()
{
    const std::uint32_t head = get32(read(0).data() + kHeaderFreeList);
    return head == kNoPage ? 0 : head;
}

void CdxPageStore::setFreeListHead(std::uint32_t offset)
{
    CdxPage header = read(0);
    put32(header.data() + kHeaderFreeList, offset);
    write(0, header);
}

std::int64_t CdxPageStore::allocate()
{
    const std::uint32_t head = freeListHead();
    if (head == 0)
        return allocateAtEnd(1);
    // A free page we wrote is its successor's offset and then zeros; a node never has zeros in
    // its sibling links (0 is the file header). A list entry that looks otherwise (another
    // writer's list, a damaged or cyclic list) could be a page in use: the list is dropped and
    // its pages are lost rather than handed out twice.
    bool usable = head >= kHeaderSize && head % kPageSize == 0 && head + kPageSize <= fileSize();
    std::uint32_t next = 0;
    if (usable) {
        const std::uint8_t *page = read(head).data();
        next = get32(page);
        usable = get32(page + 4) == 0 && get32(page + 8) == 0 && next != head &&
                 (next == 0 || (next >= kHeaderSize && next % kPageSize == 0));
    }
    if (!usable) {
        setFreeListHead(0);
        return allocateAtEnd(1);
    }
    setFreeListHead(next);
    return head;
}

std::int64_t CdxPageStore::allocateAtEnd(int count)
{
    m_fileSize = std::max(m_fileSize, m_file.size());
    const std::int64_t offset = (m_fileSize + kPageSize - 1) / kPageSize * kPageSize;
    // Claimed by moving the known end; the caller writes every page it allocates.
    m_fileSize = offset + static_cast<std::int64_t>(count) * kPageSize;
    return offset;
}

std::int64_t CdxPageStore::allocateRun(int wanted, int &got)
{
    if (freeListHead() != 0) {
        got = 1;
        return allocate();
    }
    got = wanted;
    return allocateAtEnd(wanted);
}

void CdxPageStore::returnUnused(std::int64_t offset, int count)
{
    if (count > 0 && offset + static_cast<std::int64_t>(count) * kPageSize == m_fileSize)
        m_fileSize = offset;
    else
        for (int i = 0; i < count; ++i)
            release(offset + static_cast<std::int64_t>(i) * kPageSize);
}

void CdxPageStore::writeRun(std::int64_t offset, const std::uint8_t *pages, int count)
{
    if (offset <= 0 || offset % kPageSize != 0)
        throw indexFault(
            path(),
            QStringLiteral("indice danneggiato: posizione di pagina %1 non valida").arg(offset));
    const std::int64_t bytes = static_cast<std::int64_t>(count) * kPageSize;
    m_file.writeAt(offset, pages, bytes);
    m_fileSize = std::max(m_fileSize, offset + bytes);
    ++m_generation;
    for (std::int64_t at = offset; at < offset + bytes; at += kPageSize)
        m_cache.erase(at);
}

void CdxPageStore::release(std::int64_t offset)
{
    CdxPage page{};
    put32(page.data(), freeListHead());
    write(offset, page);
    setFreeListHead(static_cast<std::uint32_t>(offset));
}

void CdxPageStore::bumpChangeCounter()
{
    CdxPage header = read(0);
    std::uint8_t *p = header.data() + kHeaderChangeCounter;
    std::uint32_t counter =
        (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    ++counter;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(counter >> (24 - 8 * i));
    write(0, header);
}

std::uint32_t CdxPageStore::changeCounter()
{
    const std::uint8_t *p = read(0).data() + kHeaderChangeCounter;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool CdxPageStore::refresh()
{
    std::uint8_t p[4];
    m_file.readExactlyAt(kHeaderChangeCounter, p, 4);
    const std::uint32_t onDisk =
        (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    // Without the header in the cache nothing proves the pages are current: drop them too.
    if (m_cache.count(0) && onDisk == changeCounter())
        return false;
    dropCache();
    return true;
}

void CdxPageStore::dropCache()
{
    m_cache.clear();
    m_fileSize = m_file.size();
    ++m_generation;
}

void CdxPageStore::truncate(std::int64_t size)
{
    m_file.truncate(size);
    dropCache();
}

} // namespace table
