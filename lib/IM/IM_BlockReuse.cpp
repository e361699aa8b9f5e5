#include "IM_BlockReuse.h"

#include "IM_Op.h"
#include "OS_BigAlloc.h"
#include "OS_Mutex.h"
#include "UT_MultiThreaded.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Kept
{
    void *data;
    uint64_t size;
};

// The state behind one lock; made on first use and never destroyed, so
// that blocks freed by static destructors still find it.
struct State
{
    OS_Mutex lock;
    // Oldest first.
    std::vector<Kept> kept;
    uint64_t bytes = 0;
    // Frames marked by the running job, and the bytes requested in the
    // current one and in the largest one so far.
    bool framed = false;
    uint64_t frameBytes = 0;
    uint64_t largestFrame = 0;
    uint64_t largestBlock = 0;
};

State &
theState()
{
    static State *state = new State;
    return *state;
}

uint64_t
boundLocked(const State &s)
{
    if (s.framed)
        return 2 * std::max(s.largestFrame, s.frameBytes);
    return 2 * s.largestBlock;
}

// Takes kept blocks off the list, oldest first, until the kept bytes are
// at most the target; they are freed by the caller outside the lock.
void
shrinkLocked(State &s, uint64_t target, std::vector<Kept> &out)
{
    size_t n = 0;
    while (n < s.kept.size() && s.bytes > target)
    {
        s.bytes -= s.kept[n].size;
        out.push_back(s.kept[n]);
        ++n;
    }
    s.kept.erase(s.kept.begin(), s.kept.begin() + long(n));
}

uint64_t
freeBlocks(const std::vector<Kept> &blocks)
{
    uint64_t bytes = 0;
    for (const Kept &k : blocks)
    {
        OS_BigFree(k.data);
        bytes += k.size;
    }
    return bytes;
}

// Zeroes a block in bands, one per worker.
class ZeroJob : public UT_MultiThreaded
{
public:
    ZeroJob(UT_ThreadPool *pool, void *data, uint64_t size)
        : myPool(pool), myData(static_cast<char *>(data)), mySize(size)
    {
    }
    bool doWork(int threadIndex) override
    {
        // Bands of whole 64 KiB chunks, so that every band but the last
        // starts and ends on a cache line.
        constexpr uint64_t chunk = 65536;
        const int chunks = int((mySize + chunk - 1) / chunk);
        int start = 0, count = 0;
        myPool->divideCount(threadIndex, chunks, start, count);
        if (count == 0)
            return true;
        const uint64_t begin = uint64_t(start) * chunk;
        const uint64_t end = std::min(mySize, uint64_t(start + count) * chunk);
        memset(myData + begin, 0, size_t(end - begin));
        return true;
    }

private:
    UT_ThreadPool *myPool;
    char *myData;
    uint64_t mySize;
};

void
zero(void *data, uint64_t size)
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    if (!pool || pool->getNumThreads() < 2)
    {
        memset(data, 0, size_t(size));
        return;
    }
    ZeroJob job(pool, data, size);
    const int chunks = int((size + 65535) / 65536);
    pool->run(&job, chunks);
}

} // namespace

void *
IM_BlockReuse::take(uint64_t size, bool zeroed)
{
    State &s = theState();
    void *data = nullptr;
    s.lock.lock();
    s.frameBytes += size;
    s.largestBlock = std::max(s.largestBlock, size);
    // The most recently kept block of the size: the likeliest to be in the
    // processor's caches.
    for (size_t i = s.kept.size(); i-- > 0;)
    {
        if (s.kept[i].size == size)
        {
            data = s.kept[i].data;
            s.bytes -= size;
            s.kept.erase(s.kept.begin() + long(i));
            break;
        }
    }
    s.lock.unlock();
    if (data && zeroed)
        zero(data, size);
    return data;
}

bool
IM_BlockReuse::give(void *data, uint64_t size)
{
    if (!data || size < SMALLEST)
        return false;
    State &s = theState();
    std::vector<Kept> pushed;
    s.lock.lock();
    const uint64_t bound = boundLocked(s);
    const bool keep = size <= bound;
    if (keep)
    {
        shrinkLocked(s, bound - size, pushed);
        s.kept.push_back({data, size});
        s.bytes += size;
    }
    s.lock.unlock();
    freeBlocks(pushed);
    return keep;
}

uint64_t
IM_BlockReuse::release(uint64_t bytes)
{
    State &s = theState();
    std::vector<Kept> out;
    s.lock.lock();
    uint64_t target = s.bytes > bytes ? s.bytes - bytes : 0;
    shrinkLocked(s, target, out);
    s.lock.unlock();
    return freeBlocks(out);
}

void
IM_BlockReuse::releaseAll()
{
    release(UINT64_MAX);
}

void
IM_BlockReuse::beginFrame()
{
    State &s = theState();
    s.lock.lock();
    if (s.framed)
        s.largestFrame = std::max(s.largestFrame, s.frameBytes);
    s.framed = true;
    s.frameBytes = 0;
    s.lock.unlock();
}

void
IM_BlockReuse::endJob()
{
    State &s = theState();
    std::vector<Kept> out;
    s.lock.lock();
    s.framed = false;
    s.frameBytes = s.largestFrame = s.largestBlock = 0;
    shrinkLocked(s, 0, out);
    s.lock.unlock();
    freeBlocks(out);
}

uint64_t
IM_BlockReuse::getBound()
{
    State &s = theState();
    s.lock.lock();
    uint64_t bound = boundLocked(s);
    s.lock.unlock();
    return bound;
}

uint64_t
IM_BlockReuse::getBytes()
{
    State &s = theState();
    s.lock.lock();
    uint64_t bytes = s.bytes;
    s.lock.unlock();
    return bytes;
}

int
IM_BlockReuse::getNumBlocks()
{
    State &s = theState();
    s.lock.lock();
    int n = int(s.kept.size());
    s.lock.unlock();
    return n;
}
