// The look-up-table operation on a 2048x1556 RGBA image on every core.
//
// BM_LutVsMemcpy: a gamma-and-brightness chain on a
// 2048x1556 RGBA image on every core: 8-bit and 16-bit images through the
// table (built beforehand), each against a memcpy of that image's bytes
// split over the same pool. Beside them: the time to build the 8-bit and
// 16-bit tables, and the float image through the chain directly, against
// a memcpy of the float image.
//
// BM_MaskedLutVsMemcpy: the masked modes with a float mask of one channel:
// on/off and mix through the table (16-bit source, float result, the table
// built beforehand) and directly (float source and result, a multiply
// filter), each against a memcpy that reads and writes as many bytes as
// the operation (source, mask and result). Beside them: linear to log and
// log to linear on float images against a memcpy of the float image.
//
// Within each iteration every step runs once, one after another, so that
// all see the same machine load.

#include "IMBenchUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_BrightnessFilter.h"
#include "IM_GammaFilter.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_MultiplyFilter.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_ApplyLUT *
makeChain()
{
    IM_ApplyLUT *lut = new IM_ApplyLUT;
    auto *gamma = new IM_GammaFilter;
    auto *brightness = new IM_BrightnessFilter;
    for (int k = 0; k < 5; ++k)
    {
        gamma->setGamma(k, 2.2f);
        brightness->setBrightness(k, 1.2f);
        brightness->setOffset(k, 0.02f);
    }
    lut->addFilter(gamma);
    lut->addFilter(brightness);
    return lut;
}

// A frame of smooth ramps with grain: each channel a diagonal ramp over
// the whole range plus up to 1/64 of it of noise.
IM_Img *
makeImage(int depth, int channels = 4)
{
    IM_ImgDesc desc = IMBench::filmDesc(channels);
    desc.setBitDepth(depth);
    IM_Img *image = IM_Img::create(desc, "bench");
    const int w = image->getWidth(), h = image->getHeight();
    uint32_t seed = 1;
    for (int y = 0; y < h; ++y)
    {
        void *row = image->getLineAddr(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                float ramp = float((x + y + 300 * c) % (w + h)) / float(w + h);
                float v = ramp * 0.98f + float(seed >> 8) / 16777216.0f / 64.0f;
                size_t i = size_t(x) * size_t(channels) + size_t(c);
                if (depth == IM_BitDepth::UINT8)
                    static_cast<uint8_t *>(row)[i] = IMquantize8(v);
                else if (depth == IM_BitDepth::UINT16)
                    static_cast<uint16_t *>(row)[i] = IMquantize16(v);
                else
                    static_cast<float *>(row)[i] = v;
            }
    }
    return image;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The time of a first execution on a one-pixel image: the table build.
double
buildSeconds(int depth)
{
    IM_ImgDesc desc(IM_Region(1, 1), depth, 4);
    IM_Img *source = IM_Img::create(desc, "source");
    IM_Img *result = IM_Img::create(desc, "result");
    IM_ApplyLUT *lut = makeChain();
    Clock::time_point t0 = Clock::now();
    lut->execute(result, source, nullptr);
    double s = seconds(t0, Clock::now());
    IM_Op::decRef(lut);
    delete source;
    delete result;
    return s;
}

} // namespace

static void BM_LutVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *src8 = makeImage(IM_BitDepth::UINT8);
    IM_Img *dst8 = makeImage(IM_BitDepth::UINT8);
    IM_Img *src16 = makeImage(IM_BitDepth::UINT16);
    IM_Img *dst16 = makeImage(IM_BitDepth::UINT16);
    IM_Img *srcF = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *dstF = makeImage(IM_BitDepth::FLOAT32);
    MemcpyJob copy8(dst8, src8), copy16(dst16, src16), copyF(dstF, srcF);

    IM_ApplyLUT *lut8 = makeChain();
    IM_ApplyLUT *lut16 = makeChain();
    IM_ApplyLUT *lutF = makeChain();
    // The tables are built before the timing.
    bool ok = lut8->execute(dst8, src8, nullptr) && lut16->execute(dst16, src16, nullptr);

    double c8 = 0, l8 = 0, c16 = 0, l16 = 0, cF = 0, lF = 0, b8 = 0, b16 = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copy8.copy();
        Clock::time_point t1 = Clock::now();
        ok = lut8->execute(dst8, src8, nullptr) && ok;
        Clock::time_point t2 = Clock::now();
        copy16.copy();
        Clock::time_point t3 = Clock::now();
        ok = lut16->execute(dst16, src16, nullptr) && ok;
        Clock::time_point t4 = Clock::now();
        copyF.copy();
        Clock::time_point t5 = Clock::now();
        ok = lutF->execute(dstF, srcF, nullptr) && ok;
        Clock::time_point t6 = Clock::now();
        benchmark::ClobberMemory();
        c8 += seconds(t0, t1);
        l8 += seconds(t1, t2);
        c16 += seconds(t2, t3);
        l16 += seconds(t3, t4);
        cF += seconds(t4, t5);
        lF += seconds(t5, t6);
        b8 += buildSeconds(IM_BitDepth::UINT8);
        b16 += buildSeconds(IM_BitDepth::UINT16);
        state.SetIterationTime(seconds(t0, t4));
    }
    if (!ok)
        state.SkipWithError("an execution failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy8_ms"] = c8 * 1000.0 / n;
    state.counters["lut8_ms"] = l8 * 1000.0 / n;
    state.counters["lut8_ratio"] = l8 / c8;
    state.counters["memcpy16_ms"] = c16 * 1000.0 / n;
    state.counters["lut16_ms"] = l16 * 1000.0 / n;
    state.counters["lut16_ratio"] = l16 / c16;
    state.counters["build8_ms"] = b8 * 1000.0 / n;
    state.counters["build16_ms"] = b16 * 1000.0 / n;
    state.counters["memcpyF_ms"] = cF * 1000.0 / n;
    state.counters["directF_ms"] = lF * 1000.0 / n;
    state.counters["directF_ratio"] = lF / cF;
    IM_Op::decRef(lut8);
    IM_Op::decRef(lut16);
    IM_Op::decRef(lutF);
    delete src8;
    delete dst8;
    delete src16;
    delete dst16;
    delete srcF;
    delete dstF;
    IM_Op::stop();
}
BENCHMARK(BM_LutVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

namespace {

// A byte image whose memcpy reads and writes bytesPerPixel per pixel of
// the frame: half of them read, half written.
IM_Img *
makeBytes(int bytesPerPixel)
{
    IM_ImgDesc desc = IMBench::filmDesc(bytesPerPixel / 2);
    desc.setBitDepth(IM_BitDepth::UINT8);
    return IM_Img::create(desc, "bytes");
}

struct Step
{
    const char *name;
    IM_ApplyLUT *op;
    IM_Img *result, *source, *mask;
    MemcpyJob *copy;
    double opSeconds = 0, copySeconds = 0;
};

} // namespace

static void BM_MaskedLutVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *src16 = makeImage(IM_BitDepth::UINT16);
    IM_Img *srcF = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *mask = makeImage(IM_BitDepth::FLOAT32, 1);
    IM_Img *dstF = makeImage(IM_BitDepth::FLOAT32);
    IM_Img *tableBytes[2] = {makeBytes(2 * 4 + 4 + 16), makeBytes(2 * 4 + 4 + 16)};
    IM_Img *directBytes[2] = {makeBytes(16 + 4 + 16), makeBytes(16 + 4 + 16)};
    MemcpyJob tableCopy(tableBytes[0], tableBytes[1]);
    MemcpyJob directCopy(directBytes[0], directBytes[1]);
    MemcpyJob floatCopy(dstF, srcF);

    auto masked = [](int mode, bool table) {
        IM_ApplyLUT *op = table ? makeChain() : new IM_ApplyLUT;
        if (!table)
        {
            auto *multiply = new IM_MultiplyFilter;
            for (int k = 0; k < 5; ++k)
                multiply->setFactor(k, 0.8f);
            op->addFilter(multiply);
        }
        op->setMaskMode(mode);
        return op;
    };
    IM_ApplyLUT *toLog = new IM_ApplyLUT;
    toLog->addFilter(new IM_LinToLogFilter);
    IM_ApplyLUT *toLinear = new IM_ApplyLUT;
    toLinear->addFilter(new IM_LogToLinFilter);

    Step steps[] = {
        {"onoff_table", masked(IM_UnaryMask::MASK_ONOFF, true), dstF, src16, mask, &tableCopy},
        {"mix_table", masked(IM_UnaryMask::MASK_MIX, true), dstF, src16, mask, &tableCopy},
        {"onoff_direct", masked(IM_UnaryMask::MASK_ONOFF, false), dstF, srcF, mask, &directCopy},
        {"mix_direct", masked(IM_UnaryMask::MASK_MIX, false), dstF, srcF, mask, &directCopy},
        {"lintolog", toLog, dstF, srcF, nullptr, &floatCopy},
        {"logtolin", toLinear, dstF, srcF, nullptr, &floatCopy},
    };
    // The tables are built before the timing.
    bool ok = true;
    for (Step &step : steps)
        ok = step.op->execute(step.result, step.source, step.mask) && ok;

    // Each memcpy runs once an iteration, before the operations measured
    // against it.
    MemcpyJob *copies[] = {&tableCopy, &directCopy, &floatCopy};
    double copySeconds[3] = {0, 0, 0};
    for (auto _ : state)
    {
        double total = 0;
        for (int i = 0; i < 3; ++i)
        {
            double s = copies[i]->run();
            copySeconds[i] += s;
            total += s;
        }
        for (Step &step : steps)
        {
            Clock::time_point t0 = Clock::now();
            ok = step.op->execute(step.result, step.source, step.mask) && ok;
            benchmark::ClobberMemory();
            double s = seconds(t0, Clock::now());
            step.opSeconds += s;
            total += s;
        }
        state.SetIterationTime(total);
    }
    for (Step &step : steps)
        for (int i = 0; i < 3; ++i)
            if (step.copy == copies[i])
                step.copySeconds = copySeconds[i];
    if (!ok)
        state.SkipWithError("an execution failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    for (Step &step : steps)
    {
        std::string name(step.name);
        state.counters[name + "_ms"] = step.opSeconds * 1000.0 / n;
        state.counters[name + "_ratio"] = step.opSeconds / step.copySeconds;
        IM_Op::decRef(step.op);
    }
    delete src16;
    delete srcF;
    delete mask;
    delete dstF;
    for (int i = 0; i < 2; ++i)
    {
        delete tableBytes[i];
        delete directBytes[i];
    }
    IM_Op::stop();
}
BENCHMARK(BM_MaskedLutVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
