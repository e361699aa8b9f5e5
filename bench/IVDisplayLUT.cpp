// The viewer's built-in display look-up tables on a 2048x1556 float RGBA
// frame, run by the host's look-up-table filter on every core as a
// display conversion runs them, against a memcpy of the frame's bytes
// split over the same pool. The goals are a ratio within 2 for LHG with
// identity gammas and within 3 for LHG with gamma 2.2 and for the print
// emulation.

#include "IMBenchUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_FilterPlugin.h"
#include "IM_Img.h"
#include "IV_BuiltIns.h"
#include "PI_EvalContext.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"
#include "UT_Value.h"
#include "pilutDefaultContext.h"

#include <cstring>

#include <benchmark/benchmark.h>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::seconds;

// The plug-in's defaults with another colour gamma, as a viewer's
// converter would hand them over.
class GammaContext : public pilutDefaultContext
{
public:
    GammaContext(const PRM_DeclList *declarations, float gamma)
        : pilutDefaultContext(declarations), myDeclarations(declarations), myGamma(gamma)
    {
    }
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override
    {
        if (name && strcmp(name, "gamma") == 0)
        {
            value = UT_Value(myGamma);
            return true;
        }
        return pilutDefaultContext::getParmValue(value, name, time);
    }
    PI_EvalContext *clone() const override { return new GammaContext(myDeclarations, myGamma); }

private:
    const PRM_DeclList *myDeclarations;
    float myGamma;
};

void
runTable(benchmark::State &state, const char *name, float gamma)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    if (!PI_PluginMgr::start(PI_PluginMgr::LUT, PI_PluginMgr::FileList()) ||
        !IV_BuiltIns::start())
    {
        state.SkipWithError("the built-in look-up tables did not register");
        return;
    }

    IM_ImgDesc desc = IMBench::filmDesc(4);
    IM_Img *source = IM_Img::create(desc, "source");
    IMBench::fillRamp(source);
    IM_Img *result = IM_Img::create(desc, "converted");
    IM_Img *copy = IM_Img::create(desc, "copy");
    MemcpyJob memcpyJob(copy, source);

    bool ok = true;
    {
        PI_PluginLUT *record = PI_PluginMgr::get()->findLUT(name);
        PI_EvalContext *context =
            record ? new GammaContext(&record->getDeclarations(), gamma) : nullptr;
        ok = context != nullptr;
        IM_ApplyLUT lut;
        lut.addFilter(new IM_FilterPlugin(name, context, desc));
        ok = lut.execute(result, source, nullptr) && ok;

        double c = 0, l = 0;
        for (auto _ : state)
        {
            Clock::time_point t0 = Clock::now();
            memcpyJob.copy();
            Clock::time_point t1 = Clock::now();
            ok = lut.execute(result, source, nullptr) && ok;
            Clock::time_point t2 = Clock::now();
            benchmark::ClobberMemory();
            c += seconds(t0, t1);
            l += seconds(t1, t2);
            state.SetIterationTime(seconds(t1, t2));
        }
        double n = double(state.iterations());
        state.counters["workers"] = allCores();
        state.counters["memcpy_ms"] = c * 1000.0 / n;
        state.counters["lut_ms"] = l * 1000.0 / n;
        state.counters["ratio"] = l / c;
    }
    if (!ok)
        state.SkipWithError("the conversion failed");
    delete source;
    delete result;
    delete copy;
    IV_BuiltIns::stop();
    PI_PluginMgr::stop();
    IM_Op::stop();
}

} // namespace

static void BM_LHGIdentityVsMemcpy(benchmark::State &state)
{
    runTable(state, "LHG", 1.0f);
}
BENCHMARK(BM_LHGIdentityVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_LHGGamma22VsMemcpy(benchmark::State &state)
{
    runTable(state, "LHG", 2.2f);
}
BENCHMARK(BM_LHGGamma22VsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_KinopticVsMemcpy(benchmark::State &state)
{
    runTable(state, "kinoptic", 1.0f);
}
BENCHMARK(BM_KinopticVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
