// The general convolution on a 2048x1556 RGBA image on every core, border
// mode hold, each kernel timed beside a memcpy of the result's bytes split
// over the same pool: float pixels under a general 7x3 kernel (21 taps),
// the symmetric 3x3 and 5x5 float workers and a general 7x7 (49 taps);
// 8-bit pixels under the symmetric 3x3 and 5x5 integer workers (their
// ratios against the memcpy of the 8-bit bytes). Within each iteration the
// copies and the convolutions run one after another, so that all see the
// same machine load.

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Convolve.h"
#include "IM_Img.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_Img *
makeImage(int depth)
{
    IM_ImgDesc desc = IMBench::filmDesc(4);
    desc.setBitDepth(depth);
    IM_Img *image = IM_Img::create(desc, "bench");
    unsigned char *p = static_cast<unsigned char *>(image->getData());
    size_t n = size_t(image->getDataSize());
    if (depth == IM_BitDepth::FLOAT32)
    {
        float *f = reinterpret_cast<float *>(p);
        for (size_t i = 0; i < n / 4; ++i)
            f[i] = float((i * 2654435761u) % 1000) * 0.001f;
    }
    else
    {
        for (size_t i = 0; i < n; ++i)
            p[i] = (unsigned char)((i * 2654435761u) >> 24);
    }
    return image;
}

std::vector<float>
randomKernel(int w, int h)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(-0.3f, 1.0f);
    std::vector<float> k(size_t(w * h));
    for (float &v : k)
        v = d(rng);
    return k;
}

std::vector<float>
symmetricKernel(int size)
{
    std::vector<float> k(size_t(size * size));
    int h = size / 2;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
        {
            int a = r > h ? r - h : h - r, b = c > h ? c - h : h - c;
            k[size_t(r * size + c)] = 1.0f / float(1 + a * a + b * b);
        }
    return k;
}

IM_Convolve *
makeConvolve(int w, int h, const std::vector<float> &k, bool integer)
{
    IM_Convolve *op = new IM_Convolve;
    op->setKernel(w, h, k.data());
    op->setIntegerMath(integer);
    op->setBorderMode(2);
    return op;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

static void BM_ConvolveVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *result = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *input8 = makeImage(IM_BitDepth::UINT8);
    IM_Img *result8 = makeImage(IM_BitDepth::UINT8);
    MemcpyJob copy(result, input), copy8(result8, input8);
    struct Case
    {
        const char *name;
        IM_Convolve *op;
        bool eightBit;
        double seconds;
    };
    Case cases[] = {
        {"general7x3", makeConvolve(7, 3, randomKernel(7, 3), false), false, 0},
        {"sym3x3", makeConvolve(3, 3, symmetricKernel(3), false), false, 0},
        {"sym5x5", makeConvolve(5, 5, symmetricKernel(5), false), false, 0},
        {"general7x7", makeConvolve(7, 7, randomKernel(7, 7), false), false, 0},
        {"int3x3_8bit", makeConvolve(3, 3, symmetricKernel(3), true), true, 0},
        {"int5x5_8bit", makeConvolve(5, 5, symmetricKernel(5), true), true, 0},
    };

    double copySeconds = 0, copy8Seconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copy.copy();
        Clock::time_point t1 = Clock::now();
        copy8.copy();
        Clock::time_point t2 = Clock::now();
        copySeconds += seconds(t0, t1);
        copy8Seconds += seconds(t1, t2);
        for (Case &c : cases)
        {
            Clock::time_point a = Clock::now();
            ok = (c.eightBit ? c.op->execute(result8, {input8, nullptr, nullptr})
                             : c.op->execute(result, {input, nullptr, nullptr})) &&
                 ok;
            c.seconds += seconds(a, Clock::now());
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a convolution failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["memcpy8_ms"] = copy8Seconds * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ratio"] =
            c.seconds / (c.eightBit ? copy8Seconds : copySeconds);
        IM_Op::decRef(c.op);
    }
    delete input;
    delete result;
    delete input8;
    delete result8;
    IM_Op::stop();
}
BENCHMARK(BM_ConvolveVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
