#include "FM_PageCache.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// Pieces left over from a kept mapping smaller than this are unmapped
// rather than kept.
const size_t theSmallestPiece = size_t(64) << 10;

struct Cache
{
    std::mutex lock;
    // The kept mappings by length, the smallest first.
    std::multimap<size_t, char *> kept;
    size_t keptBytes = 0;
    // Read without the lock by arrays asking whether anything is kept.
    std::atomic<size_t> bound{0};
    int users = 0;
};

Cache &
cache()
{
    // Never destroyed: arrays let go while the program ends still find it.
    static Cache *theCache = new Cache;
    return *theCache;
}

size_t
pageBytes()
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

// Bytes rounded up to whole pages; 0 when that overflows.
size_t
wholePages(size_t bytes)
{
    const size_t page = pageBytes();
    if (bytes > SIZE_MAX - (page - 1))
        return 0;
    return (bytes + page - 1) / page * page;
}

using Pieces = std::vector<std::pair<char *, size_t>>;

void
unmapAll(const Pieces &pieces)
{
    for (const auto &piece : pieces)
        munmap(piece.first, piece.second);
}
} // namespace

void *
FM_PageCache::take(size_t bytes)
{
    const size_t length = wholePages(bytes);
    if (length == 0)
        return nullptr;
    Cache &c = cache();
    char *found = nullptr;
    Pieces drop;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        auto it = c.kept.lower_bound(length);
        if (it != c.kept.end())
        {
            // The smallest kept mapping that is large enough; what it has
            // past the length stays kept.
            found = it->second;
            const size_t had = it->first;
            c.kept.erase(it);
            c.keptBytes -= had;
            const size_t rest = had - length;
            if (rest >= theSmallestPiece)
            {
                c.kept.emplace(rest, found + length);
                c.keptBytes += rest;
            }
            else if (rest > 0)
                drop.emplace_back(found + length, rest);
        }
        else
        {
            // None is large enough: as much as is mapped afresh is given
            // back to the system first, the largest kept mappings first, so
            // that the cache never makes the process hold more.
            size_t freed = 0;
            while (freed < length && !c.kept.empty())
            {
                auto last = std::prev(c.kept.end());
                drop.emplace_back(last->second, last->first);
                freed += last->first;
                c.keptBytes -= last->first;
                c.kept.erase(last);
            }
        }
    }
    unmapAll(drop);
    if (found)
    {
        memset(found, 0, bytes);
        return found;
    }
    void *p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void
FM_PageCache::give(void *p, size_t bytes)
{
    if (!p)
        return;
    const size_t length = wholePages(bytes);
    Cache &c = cache();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.users > 0 && c.keptBytes + length <= c.bound.load(std::memory_order_relaxed))
        {
            c.kept.emplace(length, static_cast<char *>(p));
            c.keptBytes += length;
            return;
        }
    }
    munmap(p, length);
}

void
FM_PageCache::addUser()
{
    Cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    ++c.users;
}

void
FM_PageCache::removeUser()
{
    Cache &c = cache();
    Pieces drop;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (--c.users > 0)
            return;
        c.users = 0;
        for (const auto &piece : c.kept)
            drop.emplace_back(piece.second, piece.first);
        c.kept.clear();
        c.keptBytes = 0;
    }
    unmapAll(drop);
}

size_t
FM_PageCache::keptBytes()
{
    Cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.keptBytes;
}

void
FM_PageCache::setBound(size_t bytes)
{
    cache().bound.store(bytes, std::memory_order_relaxed);
}

size_t
FM_PageCache::bound()
{
    return cache().bound.load(std::memory_order_relaxed);
}
