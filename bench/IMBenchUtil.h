#ifndef IMBenchUtil_h
#define IMBenchUtil_h

// What the image engine's benchmarks share: the number of cores, the film
// frame they run on, its content and the memcpy of an image's bytes, split
// into bands over the engine's pool, that their operations are measured
// against.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace IMBench {

typedef std::chrono::steady_clock Clock;

inline int
allCores()
{
    unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;
}

// The seconds from a to b.
inline double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The best of three runs of a job, in seconds; ok is cleared when a run
// fails.
inline double
bestOfThree(const std::function<bool()> &job, bool &ok)
{
    double best = 1e9;
    for (int k = 0; k < 3; ++k)
    {
        Clock::time_point a = Clock::now();
        ok = job() && ok;
        best = std::min(best, seconds(a, Clock::now()));
    }
    return best;
}

// A 2048x1556 float frame.
inline IM_ImgDesc
filmDesc(int channels = 4)
{
    return IM_ImgDesc(IM_Region(2048, 1556), IM_BitDepth::FLOAT32, channels);
}

// A repeating ramp from 0 to 1 over every sample of a float image.
inline void
fillRamp(IM_Img *image)
{
    float *p = static_cast<float *>(image->getData());
    for (size_t i = 0, n = size_t(image->getDataSize() / 4); i < n; ++i)
        p[i] = float(i % 1013) / 1012.0f;
}

// The bytes of src into dst as one memcpy per worker of the engine's pool,
// split into the same bands as the operations.
class MemcpyJob : public UT_MultiThreaded
{
public:
    MemcpyJob(IM_Img *dst, const IM_Img *src)
        : myPool(IM_Op::getThreadPool()), myDst(static_cast<char *>(dst->getData())),
          mySrc(static_cast<const char *>(src->getData())), myRowBytes(size_t(src->getBytesPerRow())),
          myRows(src->getHeight())
    {
    }
    bool doWork(int threadIndex) override
    {
        int first = 0, last = myRows - 1;
        myPool->divideRange(threadIndex, first, last);
        if (last >= first)
            memcpy(myDst + size_t(first) * myRowBytes, mySrc + size_t(first) * myRowBytes,
                   size_t(last - first + 1) * myRowBytes);
        return true;
    }
    // One copy on the pool; the pool's result.
    bool copy() { return myPool->run(this); }
    // One copy on the pool; its time in seconds.
    double run()
    {
        Clock::time_point t0 = Clock::now();
        myPool->run(this);
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

private:
    UT_ThreadPool *myPool;
    char *myDst;
    const char *mySrc;
    size_t myRowBytes;
    int myRows;
};

} // namespace IMBench

#endif
