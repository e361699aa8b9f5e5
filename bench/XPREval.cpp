#include "FC_EvalContext.h"
#include "FC_Expression.h"
#include "XPR_ExprNode.h"
#include "XPR_Parse.h"
#include "XPR_Functions.h"

#include "UT_Frame.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <cmath>
#include <memory>

// A parameter expression of the time, evaluated as an animated parameter
// evaluates it on every frame, beside the same arithmetic written in C++
// (the trigonometric functions take degrees). The counter "ratio" is the
// time of one expression evaluation over one plain computation, both timed
// in the same run.

namespace {

const char *const theText = "sin($F*0.1)*10 + 5";
const int theFrames = 1000;

float plain(float frame)
{
    const float pi = 3.1415927f;
    return std::sin(frame * 0.1f * pi / 180.0f) * 10.0f + 5.0f;
}

// The calling thread's processor time: on a busy machine the wall-clock
// time mostly measures the other programs.
double cpuNow()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds per evaluation of f over theFrames frames, repeated.
template <class F>
double timeFrames(F f, int repeats)
{
    double start = cpuNow();
    for (int r = 0; r < repeats; ++r)
        for (int frame = 1; frame <= theFrames; ++frame)
            f(frame);
    return (cpuNow() - start) / (double(repeats) * theFrames);
}

} // namespace

static void BM_ExpressionVsPlain(benchmark::State &state)
{
    XPR_Functions::start();
    FC_Expression segment(theText);
    UT_Value out, none;
    float sum = 0;
    auto expression = [&](int frame) {
        segment.evaluate(out, UT_Frame(float(frame)), UT_Frame(), none, UT_Frame(), none);
        sum += out.getFloat();
    };
    auto computed = [&](int frame) {
        float v = plain(float(frame));
        benchmark::DoNotOptimize(v);
        sum += v;
    };
    // The two agree before anything is timed.
    expression(37);
    if (std::fabs(out.getFloat() - plain(37.0f)) > 1e-4f)
        state.SkipWithError("the expression and the plain computation disagree");
    double exprTime = 0, plainTime = 0;
    for (auto _ : state)
    {
        exprTime += timeFrames(expression, 20);
        plainTime += timeFrames(computed, 20);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["expr_ns"] = exprTime / double(state.iterations()) * 1e9;
    state.counters["plain_ns"] = plainTime / double(state.iterations()) * 1e9;
    state.counters["ratio"] = exprTime / plainTime;
    XPR_Functions::stop();
}
BENCHMARK(BM_ExpressionVsPlain)->Unit(benchmark::kMillisecond);

// The compiled tree alone, under the context an expression segment pushes.
static void BM_TreeVsPlain(benchmark::State &state)
{
    XPR_Functions::start();
    XPRsetInput(theText);
    std::unique_ptr<XPR_ExprNode> tree(XPRparse());
    XPRreleaseTokens();
    FC_EvalContext context;
    context.setFunctionsFromRegistry(true);
    XPR_EvalContext::push(&context);
    float sum = 0;
    float value = 0;
    auto expression = [&](int frame) {
        context.setTime(UT_Frame(float(frame)));
        tree->evaluate();
        XPR_ExprNode::getFloat(tree->getStoredValue(), value);
        sum += value;
    };
    auto computed = [&](int frame) {
        float v = plain(float(frame));
        benchmark::DoNotOptimize(v);
        sum += v;
    };
    expression(37);
    if (std::fabs(value - plain(37.0f)) > 1e-4f)
        state.SkipWithError("the expression and the plain computation disagree");
    double exprTime = 0, plainTime = 0;
    for (auto _ : state)
    {
        exprTime += timeFrames(expression, 20);
        plainTime += timeFrames(computed, 20);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["expr_ns"] = exprTime / double(state.iterations()) * 1e9;
    state.counters["plain_ns"] = plainTime / double(state.iterations()) * 1e9;
    state.counters["ratio"] = exprTime / plainTime;
    XPR_EvalContext::pop();
    tree.reset();
    XPR_Functions::stop();
}
BENCHMARK(BM_TreeVsPlain)->Unit(benchmark::kMillisecond);
