// Fit in the curve editor: the bounds of one ease curve in an 800-pixel
// canvas, once with its keys at frames -1000000 and 1000000 and once with
// its keys at 0 and 100. A curve is sampled at most once per pixel column,
// so the far keys cost at most a canvas width of samples (800, against the
// near curve's 101 whole frames) instead of two million; the ratio of the
// two times (the quickest of each run) is printed as x_of_near.

#include "CEBenchCurve.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "MSG_Address.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

const int theCanvas = 800;

double theSeconds[2] = {0.0, 0.0};

void
BM_CEBoundsFit(benchmark::State &state)
{
    const bool far = state.range(0) == 1;
    CE_State editor(nullptr);
    CE_CurvesFeel canvas(nullptr, &editor);
    canvas.setGeometry(0, 0, theCanvas, 300);
    canvas.addCurve(far ? new EaseCurve(-1000000.0f, 1000000.0f) : new EaseCurve(0.0f, 100.0f),
                    nullptr, MSG_Address(1));
    double best = 1e30;
    float t0 = 0, v0 = 0, t1 = 0, v1 = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        canvas.getBounds(t0, v0, t1, v1);
        benchmark::DoNotOptimize(v1);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    theSeconds[far ? 1 : 0] = best;
    if (far && theSeconds[0] > 0.0)
        state.counters["x_of_near"] = theSeconds[1] / theSeconds[0];
}

} // namespace

BENCHMARK(BM_CEBoundsFit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
