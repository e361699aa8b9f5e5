#include "FC_Curve.h"
#include "FC_Ease.h"
#include "FC_GradientCurve.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

// Filling one scanline of a gradient image from a curve of colour stops,
// against a plain copy of the same bytes. The row is 2048 pixels, the
// gradient four channels with five stops and mixed segments.

namespace {

const int theWidth = 2048;

void
makeGradient(FC_GradientCurve &gradient, int channels)
{
    FC_Curve curve(UT_Value::FLOATVEC);
    for (int i = 0; i < 5; ++i)
    {
        std::vector<float> colour(channels);
        for (int k = 0; k < channels; ++k)
            colour[k] = float((i + k) % 3) * 0.5f;
        UT_Value value;
        value.setFloatVector(colour);
        curve.setKey(value, float(i) / 4.0f, 0);
    }
    curve.setSegment(1, new FC_Ease);
    gradient.setCurve(&curve);
}

template <typename T>
void
fillRow(benchmark::State &state)
{
    int channels = int(state.range(0));
    FC_GradientCurve gradient;
    makeGradient(gradient, channels);
    std::vector<T> row(size_t(theWidth) * channels);
    for (auto _ : state)
    {
        gradient.fill(theWidth, row.data(), 0.0f, 1.0f, channels);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(row.size() * sizeof(T)));
}

void
copyRow(benchmark::State &state)
{
    int channels = int(state.range(0));
    std::vector<unsigned char> from(size_t(theWidth) * channels, 7), to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

} // namespace

BENCHMARK_TEMPLATE(fillRow, unsigned char)->Arg(1)->Arg(3)->Arg(4)->Arg(5);
BENCHMARK_TEMPLATE(fillRow, unsigned short)->Arg(4);
BENCHMARK_TEMPLATE(fillRow, float)->Arg(4);
BENCHMARK(copyRow)->Arg(4);
