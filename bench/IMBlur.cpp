// The separable convolution on a 2048x1556 float RGBA image on every core:
// a Gaussian of size 16 (21 x 21 taps as five box passes, float
// arithmetic) against a memcpy of the result's bytes split over the same
// pool, with an 8-bit box and an 8-bit fixed-point Gaussian of the same
// size reported beside it (their ratios against the memcpy of the 8-bit
// bytes), the same two on 16-bit pixels (against the memcpy of the 16-bit
// bytes), and the unsharp mask on the float Gaussian against the same float
// memcpy. Within each iteration the copies and the blurs run one after
// another, so that all see the same machine load.

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_SepConvolve.h"
#include "IM_UnsharpMask.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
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
        // Every byte of 16-bit levels too.
        for (size_t i = 0; i < n; ++i)
            p[i] = (unsigned char)((i * 2654435761u) >> 24);
    }
    return image;
}

IM_SepConvolve *
makeBlur(int shape, int floatMath)
{
    IM_SepConvolve *op = new IM_SepConvolve;
    op->setKernelShape(shape);
    op->setFloatMath(floatMath);
    op->setKernelSize(16.0f);
    op->setEdgeMode(IM_SepConvolve::EDGE_MIRROR);
    return op;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

static void BM_BlurVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *result = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *input8 = makeImage(IM_BitDepth::UINT8);
    IM_Img *result8 = makeImage(IM_BitDepth::UINT8);
    IM_Img *input16 = makeImage(IM_BitDepth::UINT16);
    IM_Img *result16 = makeImage(IM_BitDepth::UINT16);
    MemcpyJob copy(result, input), copy8(result8, input8), copy16(result16, input16);
    IM_SepConvolve *gaussian = makeBlur(IM_SepConvolve::GAUSSIAN, 1);
    IM_SepConvolve *box8 = makeBlur(IM_SepConvolve::BOX, 0);
    IM_SepConvolve *gaussian8 = makeBlur(IM_SepConvolve::GAUSSIAN, 0);
    IM_SepConvolve *box16 = makeBlur(IM_SepConvolve::BOX, 0);
    IM_SepConvolve *gaussian16 = makeBlur(IM_SepConvolve::GAUSSIAN, 0);
    IM_UnsharpMask *unsharp = new IM_UnsharpMask;
    unsharp->setKernelShape(IM_SepConvolve::GAUSSIAN);
    unsharp->setFloatMath(1);
    unsharp->setKernelSize(16.0f);
    unsharp->setEdgeMode(IM_SepConvolve::EDGE_MIRROR);
    unsharp->setAmount(1.0f);

    double copySeconds = 0, copy8Seconds = 0, gaussSeconds = 0, boxSeconds = 0, gauss8Seconds = 0,
           unsharpSeconds = 0, copy16Seconds = 0, box16Seconds = 0, gauss16bitSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copy.copy();
        Clock::time_point t1 = Clock::now();
        ok = gaussian->execute(result, {input, nullptr}) && ok;
        Clock::time_point t2 = Clock::now();
        copy8.copy();
        Clock::time_point t3 = Clock::now();
        ok = box8->execute(result8, {input8, nullptr}) && ok;
        Clock::time_point t4 = Clock::now();
        ok = gaussian8->execute(result8, {input8, nullptr}) && ok;
        Clock::time_point t5 = Clock::now();
        ok = unsharp->execute(result, {input, nullptr}) && ok;
        Clock::time_point t6 = Clock::now();
        copy16.copy();
        Clock::time_point t7 = Clock::now();
        ok = box16->execute(result16, {input16, nullptr}) && ok;
        Clock::time_point t8 = Clock::now();
        ok = gaussian16->execute(result16, {input16, nullptr}) && ok;
        Clock::time_point t9 = Clock::now();
        benchmark::ClobberMemory();
        copy16Seconds += seconds(t6, t7);
        box16Seconds += seconds(t7, t8);
        gauss16bitSeconds += seconds(t8, t9);
        unsharpSeconds += seconds(t5, t6);
        copySeconds += seconds(t0, t1);
        gaussSeconds += seconds(t1, t2);
        copy8Seconds += seconds(t2, t3);
        boxSeconds += seconds(t3, t4);
        gauss8Seconds += seconds(t4, t5);
        state.SetIterationTime(seconds(t0, t9));
    }
    if (!ok)
        state.SkipWithError("a blur failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["gauss16_ms"] = gaussSeconds * 1000.0 / n;
    state.counters["gauss16_ratio"] = gaussSeconds / copySeconds;
    state.counters["unsharp16_ms"] = unsharpSeconds * 1000.0 / n;
    state.counters["unsharp16_ratio"] = unsharpSeconds / copySeconds;
    state.counters["memcpy8_ms"] = copy8Seconds * 1000.0 / n;
    state.counters["box8_ms"] = boxSeconds * 1000.0 / n;
    state.counters["box8_ratio"] = boxSeconds / copy8Seconds;
    state.counters["gauss8_ms"] = gauss8Seconds * 1000.0 / n;
    state.counters["gauss8_ratio"] = gauss8Seconds / copy8Seconds;
    state.counters["memcpy16bit_ms"] = copy16Seconds * 1000.0 / n;
    state.counters["box16bit_ms"] = box16Seconds * 1000.0 / n;
    state.counters["box16bit_ratio"] = box16Seconds / copy16Seconds;
    state.counters["gauss16bit_ms"] = gauss16bitSeconds * 1000.0 / n;
    state.counters["gauss16bit_ratio"] = gauss16bitSeconds / copy16Seconds;
    IM_Op::decRef(gaussian);
    IM_Op::decRef(box8);
    IM_Op::decRef(gaussian8);
    IM_Op::decRef(box16);
    IM_Op::decRef(gaussian16);
    IM_Op::decRef(unsharp);
    delete input;
    delete result;
    delete input8;
    delete result8;
    delete input16;
    delete result16;
    IM_Op::stop();
}
BENCHMARK(BM_BlurVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
