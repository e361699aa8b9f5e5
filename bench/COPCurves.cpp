#include "COP_ColorCurvesFilter.h"

#include "FC_BaseStatic.h"
#include "FC_Curve.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

// The colour-curve filter over 65,536 four-channel pixels against
// evaluating the same curves directly (channel curve, then master) and
// against a memcpy of the same bytes, all in one run. Counters: "ratio" is
// filter time / direct time, "memcpy_ratio" filter time / memcpy time.

namespace {

const int thePixels = 65536;
const int theChannels = 4;

FC_Curve
makeCurve(int seed)
{
    FC_Curve curve(UT_Value::FLOAT);
    for (int i = 0; i < 6; ++i)
        curve.setKey(UT_Value(float((i * 7 + seed * 3) % 5) * 0.25f), float(i) * 0.2f,
                     FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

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
    const FC_Curve *pointers[6];
    for (int i = 0; i < 6; ++i)
        pointers[i] = &curves[size_t(i)];
    COP_ColorCurvesFilter filter;
    filter.setCurves(pointers);

    const size_t total = size_t(thePixels) * theChannels;
    std::vector<float> in(total), out(total), plain(total);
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
    state.counters["ratio"] = d > 0 ? f / d : 0;
    state.counters["memcpy_ratio"] = c > 0 ? f / c : 0;
}

} // namespace

BENCHMARK(BM_ColorCurves);
