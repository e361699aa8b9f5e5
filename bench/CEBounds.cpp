// Fit in the curve editor: the bounds of one ease curve in an 800-pixel
// canvas, once with its keys at frames -1000000 and 1000000 and once with
// its keys at 0 and 100. The bounds of a segment come from its own form
// (an ease segment lies between its end values), so both curves take the
// same few samples and Fit costs the same however far apart the keys are.
//
// Printed for each run: samples (the evaluations Fit takes), ns_per_fit
// (the quickest Fit) and ns_per_sample; for the far
// run x_of_near, the ratio of the two Fit times (1 when the span does not
// matter), and x_of_near_per_sample, the ratio of the costs of one sample.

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
const int theBatch = 100;

// The ease curve, counting the samples taken while counting is on.
class CountingCurve : public EaseCurve
{
public:
    using EaseCurve::EaseCurve;
    bool evaluate(float time, float &value) const override
    {
        if (myCounting)
            ++mySamples;
        return EaseCurve::evaluate(time, value);
    }
    bool myCounting = false;
    mutable long mySamples = 0;
};

struct Run
{
    double seconds = 0.0;
    long samples = 0;
};

Run theRuns[2];

void
BM_CEBoundsFit(benchmark::State &state)
{
    const bool far = state.range(0) == 1;
    CE_State editor(nullptr);
    CE_CurvesFeel canvas(nullptr, &editor);
    canvas.setGeometry(0, 0, theCanvas, 300);
    auto *curve = far ? new CountingCurve(-1000000.0f, 1000000.0f)
                      : new CountingCurve(0.0f, 100.0f);
    canvas.addCurve(curve, nullptr, MSG_Address(1));
    float t0 = 0, v0 = 0, t1 = 0, v1 = 0;
    curve->myCounting = true;
    canvas.getBounds(t0, v0, t1, v1);
    curve->myCounting = false;
    const long samples = curve->mySamples;

    // A Fit takes well under a microsecond, so each timing covers a batch
    // of them, well above the clock's resolution.
    double best = 1e30;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < theBatch; ++i)
        {
            canvas.getBounds(t0, v0, t1, v1);
            benchmark::DoNotOptimize(v1);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / theBatch);
    }
    state.SetItemsProcessed(state.iterations() * theBatch);
    theRuns[far ? 1 : 0] = Run{best, samples};
    state.counters["samples"] = double(samples);
    state.counters["ns_per_fit"] = best * 1e9;
    state.counters["ns_per_sample"] = samples > 0 ? best * 1e9 / double(samples) : 0.0;
    const Run &near = theRuns[0];
    if (far && near.seconds > 0.0 && near.samples > 0 && samples > 0)
    {
        state.counters["x_of_near"] = best / near.seconds;
        state.counters["x_of_near_per_sample"] =
            (best / double(samples)) / (near.seconds / double(near.samples));
    }
}

} // namespace

BENCHMARK(BM_CEBoundsFit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
