// Display conversion of a 2048x1556 float RGBA frame to 8 bits through the
// plug-in converter (the linear look-up-table stand-in of the tests) on
// every core, against a memcpy of the source's bytes split over the same
// pool. The goal is a ratio within 2.
//
// The operation is the one the converter adds to a request; it runs on the
// engine's pool as a request would run it.

#include "IMBenchUtil.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_Context.h"
#include "IM_Img.h"
#include "IS_ImgConverterPlugin.h"
#include "PI_LUT.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::seconds;

} // namespace

static void BM_ConvertVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    PI_PluginMgr::FileList files;
    files.emplace_back(VONK_IS_LUT_PLUGIN);
    if (!PI_PluginMgr::start(PI_PluginMgr::LUT, PI_PluginMgr::FileList()) ||
        !PI_PluginMgr::get()->initialize(files))
    {
        state.SkipWithError("the look-up-table plug-in did not load");
        return;
    }

    IM_ImgDesc desc = IMBench::filmDesc(4);
    IM_Img *source = IM_Img::create(desc, "source");
    IMBench::fillRamp(source);
    IM_ImgDesc converted;
    PI_LUT plugin("islinear");
    IS_ImgConverterPlugin converter("islinear", plugin.createContext());
    converter.convertDesc(desc, converted);
    IM_Img *result = IM_Img::create(converted, "converted");
    IM_Img *copy = IM_Img::create(desc, "copy");
    MemcpyJob memcpyJob(copy, source);

    // Gone before the plug-in is unloaded.
    auto *list = new EXEC_ProcessList;
    EXEC_ProcessNode *input = list->addOp(nullptr);
    EXEC_ProcessNode *step = converter.buildSteps(IM_Context(), desc, input, list);
    auto *lut = step ? dynamic_cast<IM_ApplyLUT *>(step->getOp()) : nullptr;
    bool ok = lut && lut->execute(result, source, nullptr);

    double c = 0, l = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        memcpyJob.copy();
        Clock::time_point t1 = Clock::now();
        ok = lut && lut->execute(result, source, nullptr) && ok;
        Clock::time_point t2 = Clock::now();
        benchmark::ClobberMemory();
        c += seconds(t0, t1);
        l += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    if (!ok)
        state.SkipWithError("the conversion failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = c * 1000.0 / n;
    state.counters["convert_ms"] = l * 1000.0 / n;
    state.counters["ratio"] = l / c;
    delete list;
    delete source;
    delete result;
    delete copy;
    PI_PluginMgr::stop();
    IM_Op::stop();
}
BENCHMARK(BM_ConvertVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
