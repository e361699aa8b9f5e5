/*
 * Times curve-based colour operations next to reference work done in the same loop, sums both
 * times over the iterations and turns them into counters afterwards. Two benchmarks run a filter
 * over a flat float array and then repeat the work value by value through direct(). The third
 * starts the operation pool, runs a look-up-table operation on whole images in three bit depths,
 * and stops the pool at the end. Both sides of the array comparisons get their settings from the
 * same small maker functions, so a number changed there changes both sides alike.
 */
#include "CCCurveModifier.h"
#include "COP_ColorCurvesFilter.h"
#include "IMBenchUtil.h"

#include "FC_BaseStatic.h"
#include "FC_Curve.h"
#include "IM_ApplyLUT.h"
#include "IM_BrightnessFilter.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "IM_Img.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The colour-curve filter over 65,536 four-channel pixels against
// evaluating the same curves directly (channel curve, then master) and
// against a memcpy of the same bytes, all in one run. Counters: "ratio" is
// filter time / direct time, "memcpy_ratio" filter time / memcpy time.
//
// The tone-range filter of the colour correction (brightness, contrast and
// gamma blended by a shadows curve) over the same pixels against its inner
// filters and curve evaluated directly ("ratio"); and a 2048x1556 image
// through a look-up-table operation holding it on every core, float (one
// curve evaluation per value) and 8- and 16-bit (the operation's table,
// built before the timing), each beside a pooled memcpy of its bytes.

namespace {

const int thePixels = 65536;
const int theChannels = 4;

// Builds six keys at 0, 0.2 up to 1.0 whose values step through multiples of 0.25. Seed 0 gives 0,
// 0.5, 1, 0.25, 0.75, 0 and seed 1 gives 0.75, 0, 0.5, 1, 0.25, 0.75. The modulo makes seeds five
// apart produce the same curve.
FC_Curve
makeCurve(int seed)
{
    FC_Curve curve(UT_Value::FLOAT);
    for (int i = 0; i < 6; ++i)
        curve.setKey(UT_Value(float((i * 7 + seed * 3) % 5) * 0.25f), float(i) * 0.2f,
                     FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

// Uses the pixel value as the curve's time axis, so input 0.4 reads the curve at frame 0.4.
float
direct(const FC_Curve &curve, float value)
{
    UT_Value out;
    curve.evaluate(out, UT_Frame(value));
    return out.getFloat();
}

void
BM_ColorCurves(benchmark::State &state)
{
    std::vector<FC_Curve> curves;
    for (int i = 0; i < 6; ++i)
        curves.push_back(makeCurve(i));
    // The filter is given addresses into the vector, so they are taken only after the last
    // push_back; a later reallocation would leave them dangling.
    const FC_Curve *pointers[6];
    for (int i = 0; i < 6; ++i)
        pointers[i] = &curves[size_t(i)];
    COP_ColorCurvesFilter filter;
    filter.setCurves(pointers);

    const size_t total = size_t(thePixels) * theChannels;
    std::vector<float> in(total), out(total), plain(total);
    // The ramp runs from 0 at index 0 to exactly 1 at index 1012, then restarts. Because 1013 is
    // not a multiple of four, a given value moves to another channel on each repeat.
    for (size_t i = 0; i < total; ++i)
        in[i] = float(i % 1013) / 1012.0f;

    using Clock = std::chrono::steady_clock;
    Clock::duration filterTime{}, directTime{}, copyTime{};
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        filter.apply(out.data(), in.data(), thePixels, theChannels);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        for (size_t i = 0; i < total; ++i)
            plain[i] = direct(curves[0], direct(curves[i % theChannels + 1], in[i]));
        // Keeps the direct results from being dropped as dead stores, since the memcpy below
        // overwrites the whole of plain.
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        std::memcpy(plain.data(), in.data(), total * sizeof(float));
        benchmark::ClobberMemory();
        auto t3 = Clock::now();
        filterTime += t1 - t0;
        directTime += t2 - t1;
        copyTime += t3 - t2;
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(plain.data());
    }
    const double f = std::chrono::duration<double>(filterTime).count();
    const double d = std::chrono::duration<double>(directTime).count();
    const double c = std::chrono::duration<double>(copyTime).count();
    // A clock difference of zero yields a counter of 0 instead of a division by zero.
    state.counters["ratio"] = d > 0 ? f / d : 0;
    state.counters["memcpy_ratio"] = c > 0 ? f / c : 0;
}

// Brightness, contrast and gamma on every channel.
std::vector<IM_ApplyLUTFilter *>
toneFilters()
{
    // Every slot gets the same numbers, so all channels are treated alike. The caller receives raw
    // pointers and the order brightness, contrast, gamma, which BM_CurveModifier relies on when it
    // chains them by index.
    auto *b = new IM_BrightnessFilter;
    auto *c = new IM_ContrastFilter;
    auto *g = new IM_GammaFilter;
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
    {
        b->setBrightness(k, 1.4f);
        b->setOffset(k, 0.02f);
        c->setContrast(k, 1.2f);
        c->setPivot(k, 0.5f);
        g->setGamma(k, 1.8f);
    }
    return {b, c, g};
}

// Weight 1 at 0 easing to 0 at 0.5.
FC_Curve *
shadowsCurve()
{
    auto *curve = new FC_Curve(UT_Value::FLOAT);
    curve->setKey(UT_Value(1.0f), 0.0f, FC_BaseStatic::SPLIT_AFTER);
    curve->setKey(UT_Value(0.0f), 0.5f, FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

CCCurveModifier *
makeModifier()
{
    auto *modifier = new CCCurveModifier;
    for (IM_ApplyLUTFilter *f : toneFilters())
        modifier->addFilter(f);
    modifier->setCurve(shadowsCurve());
    return modifier;
}

void
BM_CurveModifier(benchmark::State &state)
{
    std::unique_ptr<CCCurveModifier> modifier(makeModifier());
    // A second, separate set of filters and a second curve serve the direct path. This function
    // deletes that set itself after the loop, while the modifier's own set is not touched here.
    std::vector<IM_ApplyLUTFilter *> filters = toneFilters();
    std::unique_ptr<FC_Curve> curve(shadowsCurve());
    const size_t total = size_t(thePixels) * theChannels;
    std::vector<float> in(total), out(total), plain(total);
    for (size_t i = 0; i < total; ++i)
        in[i] = float(i % 1013) / 1012.0f;

    using Clock = std::chrono::steady_clock;
    Clock::duration modifierTime{}, directTime{};
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        modifier->apply(out.data(), in.data(), thePixels, theChannels);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        // The first filter reads the input and the others work in place on plain, so each one sees
        // its predecessor's result.
        filters[0]->apply(plain.data(), in.data(), thePixels, theChannels);
        for (size_t k = 1; k < filters.size(); ++k)
            filters[k]->apply(plain.data(), plain.data(), thePixels, theChannels);
        // Blends by the curve at the unfiltered value: weight 1 takes the filtered result and
        // weight 0 keeps the input. With input 0.25, filtered 0.65 and weight 0.5 the result is
        // 0.25 + 0.4 * 0.5 = 0.45.
        for (size_t i = 0; i < total; ++i)
            plain[i] = in[i] + (plain[i] - in[i]) * direct(*curve, in[i]);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        modifierTime += t1 - t0;
        directTime += t2 - t1;
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(plain.data());
    }
    for (IM_ApplyLUTFilter *f : filters)
        delete f;
    const double m = std::chrono::duration<double>(modifierTime).count();
    const double d = std::chrono::duration<double>(directTime).count();
    state.counters["ratio"] = d > 0 ? m / d : 0;
    // Compares the last iteration's arrays float by float with no tolerance, so one differing
    // rounding is enough to give 0.
    state.counters["equal"] = out == plain ? 1 : 0;
}

void
BM_CurveModifierImage(benchmark::State &state)
{
    using IMBench::Clock;
    using IMBench::seconds;
    UT_ErrorMgr::start();
    IM_Op::start(IMBench::allCores());
    struct Depth
    {
        int depth;
        const char *name;
        IM_Img *src, *dst;
        IM_ApplyLUT *lut;
        double lutTime, copyTime;
    } depths[] = {{IM_BitDepth::FLOAT32, "F", nullptr, nullptr, nullptr, 0, 0},
                  {IM_BitDepth::UINT16, "16", nullptr, nullptr, nullptr, 0, 0},
                  {IM_BitDepth::UINT8, "8", nullptr, nullptr, nullptr, 0, 0}};
    bool ok = true;
    for (Depth &d : depths)
    {
        IM_ImgDesc desc = IMBench::filmDesc();
        desc.setBitDepth(d.depth);
        d.src = IM_Img::create(desc, "source");
        d.dst = IM_Img::create(desc, "result");
        // Clearing writes the whole source before any timing. The integer sources stay zero; only
        // the float one gets a ramp.
        std::memset(d.src->getData(), 0, size_t(d.src->getDataSize()));
        if (d.depth == IM_BitDepth::FLOAT32)
            IMBench::fillRamp(d.src);
        d.lut = new IM_ApplyLUT;
        d.lut->addFilter(makeModifier());
        // Integer tables are built here, before the timing.
        ok = d.lut->execute(d.dst, d.src, nullptr) && ok;
    }
    for (auto _ : state)
    {
        double iteration = 0;
        for (Depth &d : depths)
        {
            // The copy job is set up before the clock is read, so only copy() itself is counted.
            // Copy and operation write to the same destination, and the operation runs last.
            IMBench::MemcpyJob copy(d.dst, d.src);
            Clock::time_point t0 = Clock::now();
            copy.copy();
            Clock::time_point t1 = Clock::now();
            ok = d.lut->execute(d.dst, d.src, nullptr) && ok;
            Clock::time_point t2 = Clock::now();
            benchmark::ClobberMemory();
            d.copyTime += seconds(t0, t1);
            d.lutTime += seconds(t1, t2);
            iteration += seconds(t0, t2);
        }
        // The iteration's time is the sum over three depths of copy plus operation, so the
        // headline figure is not the operation alone; the counters separate them.
        state.SetIterationTime(iteration);
    }
    if (!ok)
        state.SkipWithError("an execution failed");
    const double n = double(state.iterations());
    state.counters["workers"] = IMBench::allCores();
    for (Depth &d : depths)
    {
        // Summed seconds become milliseconds per iteration: 0.5 s over 100 iterations shows as 5.
        state.counters[std::string("memcpy") + d.name + "_ms"] = d.copyTime * 1000.0 / n;
        state.counters[std::string("lut") + d.name + "_ms"] = d.lutTime * 1000.0 / n;
        state.counters[std::string("lut") + d.name + "_ratio"] = d.lutTime / d.copyTime;
        // Operations and images are released while the pool is still running; the stop comes after
        // the loop.
        IM_Op::decRef(d.lut);
        delete d.src;
        delete d.dst;
    }
    IM_Op::stop();
}

} // namespace

BENCHMARK(BM_ColorCurves);
BENCHMARK(BM_CurveModifier);
BENCHMARK(BM_CurveModifierImage)->Unit(benchmark::kMillisecond)->UseManualTime();
