// Per-pixel expressions on a 2048x1556 float RGBA image, run by the
// interpreter and as machine code, each on one thread (the operation does
// not split its lines over the pool) and timed in that thread's processor
// time, beside a memcpy of the bytes read and written split over the pool:
// a product with one input read, and a 20-operation expression with a sin
// call; beside them the latter without its sin call and a constant (the
// loop over the line's samples alone). Printed: each run's ratio to the
// memcpy, each run's time per sample, and the machine code's speed-up
// over the interpreter (goal: 5x for the first two); beside them the time
// of the sin routine alone per call, on the same values, which both runs
// pay in full. Then compiling a 2,000-term
// expression against a 1,000-term one, the best of nine in processor time
// (goal: within 2.2x, no quadratic step).

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Pixmath.h"
#include "IM_PixmathEmitter.h"
#include "IM_PixmathRuntime.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <time.h>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The processor time of the calling thread: compiles are timed by it, so
// that other work on a shared machine does not decide their ratio.
double
threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

IM_Pixmath *
makeOp(const char *text)
{
    IM_Pixmath *op = new IM_Pixmath;
    op->setBitDepth(IM_BitDepth::FLOAT32);
    op->setResolution(2048, 1556);
    op->setInputRegions({IM_Region(2048, 1556)});
    if (!op->compile(text))
    {
        IM_Op::decRef(op);
        return nullptr;
    }
    return op;
}

// n terms of a sum, a product with the column in each.
std::string
terms(int n)
{
    std::string text = "x * 0.5";
    for (int i = 1; i < n; ++i)
        text += i % 2 ? " + y * " + std::to_string(i) : " - x * 1.5";
    return text;
}

} // namespace

static void BM_PixmathVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = IM_Img::create(IMBench::filmDesc(4), "bench");
    IM_Img *result = IM_Img::create(IMBench::filmDesc(4), "bench");
    IMBench::fillRamp(input);
    MemcpyJob copy(result, input);
    struct Case
    {
        const char *name;
        const char *text;
        IM_Pixmath *op;
        double seconds;
        IM_Pixmath *emitted;
        double emittedSeconds;
    };
    Case cases[] = {
        {"half", "[1] * 0.5", nullptr, 0, nullptr, 0},
        {"twenty", "sin([1] * 90) * 0.5 + [1] * 0.25 - x * 0.001 + y * 0.002 "
                   "+ (c + 1) * 0.1 / (x + 1) + abs([1] - 0.5) * 0.3 + max([1], 0.2) - 0.1",
         nullptr, 0, nullptr, 0},
        // The same without its sin call, whose cost both runs share.
        {"twenty_nosin", "[1] * 90 * 0.5 + [1] * 0.25 - x * 0.001 + y * 0.002 "
                         "+ (c + 1) * 0.1 / (x + 1) + abs([1] - 0.5) * 0.3 + max([1], 0.2) - 0.1",
         nullptr, 0, nullptr, 0},
        // A constant: the per-line loop of every program alone.
        {"loop", "0.5", nullptr, 0, nullptr, 0},
    };
    bool ok = true;
    for (Case &c : cases)
    {
        IM_PixmathEmitter::setEnabled(false);
        c.op = makeOp(c.text);
        IM_PixmathEmitter::setEnabled(true);
        c.emitted = makeOp(c.text);
        ok = c.op && !c.op->isEmitted() && c.emitted && c.emitted->isEmitted() && ok;
    }
    copy.copy();

    // The sin routine alone, on the values the "twenty" case passes it,
    // through a pointer as the compiled code calls it.
    float (*volatile sine)(float) = &XprSinF;
    double sinSeconds = 0;
    float sinSum = 0;
    const size_t samples = size_t(input->getDataSize()) / sizeof(float);
    const float *values = static_cast<const float *>(input->getData());

    double copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        double best = 1e9;
        for (int k = 0; k < 3; ++k)
        {
            Clock::time_point a = Clock::now();
            copy.copy();
            best = std::min(best, seconds(a, Clock::now()));
        }
        copySeconds += best;
        // The interpreter runs on this thread alone: its processor time.
        for (Case &c : cases)
        {
            double a = threadSeconds();
            ok = c.op && c.op->execute(result, {input}) && ok;
            c.seconds += threadSeconds() - a;
            a = threadSeconds();
            ok = c.emitted && c.emitted->execute(result, {input}) && ok;
            c.emittedSeconds += threadSeconds() - a;
        }
        double a = threadSeconds();
        for (size_t i = 0; i < samples; ++i)
            sinSum += sine(values[i] * 90.0f);
        sinSeconds += threadSeconds() - a;
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    benchmark::DoNotOptimize(sinSum);
    if (!ok)
        state.SkipWithError("a pixmath run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["sin_ns"] = sinSeconds * 1e9 / (n * double(samples));
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds;
        state.counters[std::string(c.name) + "_emit_ms"] = c.emittedSeconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_emit_ratio"] = c.emittedSeconds / copySeconds;
        state.counters[std::string(c.name) + "_ns"] = c.seconds * 1e9 / (n * double(samples));
        state.counters[std::string(c.name) + "_emit_ns"] = c.emittedSeconds * 1e9 / (n * double(samples));
        state.counters[std::string(c.name) + "_speedup"] = c.seconds / c.emittedSeconds;
        if (c.op)
            IM_Op::decRef(c.op);
        if (c.emitted)
            IM_Op::decRef(c.emitted);
    }
    delete input;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_PixmathVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

static void BM_PixmathCompile(benchmark::State &state)
{
    UT_ErrorMgr::start();
    std::string small = terms(1000), large = terms(2000);
    bool ok = true;
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        double bestSmall = 1e9, bestLarge = 1e9;
        for (int k = 0; k < 9; ++k)
        {
            double a = threadSeconds();
            IM_Pixmath *op = makeOp(small.c_str());
            bestSmall = std::min(bestSmall, threadSeconds() - a);
            ok = op && ok;
            IM_Op::decRef(op);
            a = threadSeconds();
            op = makeOp(large.c_str());
            bestLarge = std::min(bestLarge, threadSeconds() - a);
            ok = op && ok;
            IM_Op::decRef(op);
        }
        smallSeconds += bestSmall;
        largeSeconds += bestLarge;
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a compile failed");
    double n = double(state.iterations());
    state.counters["terms1000_ms"] = smallSeconds * 1000.0 / n;
    state.counters["terms2000_ms"] = largeSeconds * 1000.0 / n;
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_PixmathCompile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
