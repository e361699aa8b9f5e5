// The executioner's costs: submitting a one-operation list and receiving
// its "alldone" outcome on the main thread, and a 2048 x 1556 float RGBA
// frame through three chained conversions planned whole, as four bands and
// as a tiled render plans it (the banded and tiled runs must give the same
// bytes; it is checked once), with the ratios of their times in one run.
// The four bands of each step are computed in one job of the worker pool
// (the fill and the conversions run together), whose lines fall to the
// workers as the whole plan's do.

#include "EXEC_Executioner.h"
#include "EXEC_Instr.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "IM_ConvertBitDepth.h"
#include "IM_Img.h"
#include "IM_Set.h"
#include "IM_Slice.h"
#include "MSG_LockedQueue.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const int WIDTH = 2048;
const int HEIGHT = 1556;

void
startEngine()
{
    static bool started = [] {
        UT_ErrorMgr::start();
        int cores = int(std::thread::hardware_concurrency());
        return IM_Op::start(cores > 0 ? cores : 1) && MSG_Name::start() && MSG_Queue::start() &&
               MSG_LockedQueue::start() && EXEC_Executioner::start();
    }();
    (void)started;
}

// Does nothing, once.
class NullOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return 0; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = IM_ImgDesc(IM_Region(1, 1), IM_BitDepth::UINT8, 1);
        return true;
    }
    bool canCache() const override { return false; }
};

// A float RGBA frame filled with one value.
class Source : public IM_Set
{
public:
    Source() { setValue(0.25f); }
    int getNumInputs() const override { return 0; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = IM_ImgDesc(IM_Region(WIDTH, HEIGHT), IM_BitDepth::FLOAT32, 4);
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
};

class Outcome
{
public:
    Outcome() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *n = dynamic_cast<EXEC_Notify *>(msg))
            if (n->getType() == EXEC_Notify::ALLDONE)
                ++myDone;
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int myDone = 0;

private:
    MSG_OwnedInterface<Outcome> myInterface;
};

void
BM_SubmitEmptyFrame(benchmark::State &state)
{
    startEngine();
    Outcome outcome;
    IM_Op *op = new NullOp;
    for (auto _ : state)
    {
        auto *list = new EXEC_ProcessList;
        list->addOp(op);
        list->setResultRegion(IM_Region(1, 1));
        int before = outcome.myDone;
        EXEC_Executioner::get()->submit(list, outcome.address(), 10);
        while (outcome.myDone == before)
        {
            MSG_LockedQueue::get()->processEvents();
            MSG_Queue::get()->dispatch(0);
        }
    }
    IM_Op::decRef(op);
}
BENCHMARK(BM_SubmitEmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// How a frame is planned: whole; cut into a fixed number of bands; or as
// a tiled render plans it (memory-limited planning with a high slice limit
// and the machine's real memory figures).
enum class Plan
{
    WHOLE,
    BANDED,
    TILED
};

const int TILE_LIMIT = 256;

// Source and three conversions; bands is used by the banded plan.
std::vector<char>
runFrame(Plan how, int bands, bool keepBytes)
{
    EXEC_ProcessList list;
    IM_Op *ops[4] = {new Source, new IM_ConvertBitDepth, new IM_ConvertBitDepth,
                     new IM_ConvertBitDepth};
    EXEC_ProcessNode *s = list.addOp(ops[0]);
    for (int i = 1; i < 4; ++i)
        s = list.addOp(ops[i], s);
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    list.setResultRegion(IM_Region(WIDTH, HEIGHT));
    if (how == Plan::BANDED && bands > 1)
    {
        list.insertSlice(s);
        EXEC_ProcessNode *slice = list.getFinalStep();
        slice->setInputs(std::vector<EXEC_ProcessNode *>(size_t(bands), s));
        list.getSlices().begin()->second->setSliceCount(bands);
    }
    uint64_t bytes = 0;
    std::vector<char> out;
    const bool planned =
        how == Plan::TILED ? list.planWithinMemory(TILE_LIMIT) : list.plan(bytes);
    if (!planned || list.execute())
        return out;
    if (keepBytes)
    {
        const IM_Img *img = list.getInstr(list.getNumInstrs() - 1)->getResult();
        if (img)
            for (int y = img->getY(); y <= img->getTopY(); ++y)
            {
                auto *p = static_cast<const char *>(img->getLineAddr(y));
                out.insert(out.end(), p, p + img->getBytesPerRow());
            }
    }
    else
        out.push_back(1);
    return out;
}

void
BM_ConversionsFrame(benchmark::State &state)
{
    startEngine();
    const int bands = int(state.range(0));
    const Plan how = bands > 1 ? Plan::BANDED : Plan::WHOLE;
    if (bands > 1)
    {
        std::vector<char> whole = runFrame(Plan::WHOLE, 1, true),
                          banded = runFrame(how, bands, true);
        if (whole.empty() || whole != banded)
        {
            state.SkipWithError("banded bytes differ from the whole frame's");
            return;
        }
    }
    for (auto _ : state)
        if (runFrame(how, bands, false).empty())
        {
            state.SkipWithError("run failed");
            return;
        }
}
BENCHMARK(BM_ConversionsFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three plans of the frame in turn, so that all see the same machine
// load: "banded_ratio" is the four-band plan's time over the whole plan's,
// "tiled_ratio" the tiled render's (memory not short, so it plans whole
// after one check) over the whole plan's. The reported time is the whole
// plan's.
//
// In that order each plan runs after another one (the whole plan after the
// tiled one, which runs the same plan; the banded one after the whole
// one), and a 48 MiB frame is larger than the processor's caches: which
// rows each worker finds still cached from the frame before depends on
// how that frame was split over the workers. The "_steady" figures time
// each plan right after an untimed run of the same plan, as the frames of
// a render follow each other with one plan.
void
BM_ConversionsFramePlans(benchmark::State &state)
{
    startEngine();
    std::vector<char> whole = runFrame(Plan::WHOLE, 1, true);
    if (whole.empty() || runFrame(Plan::BANDED, 4, true) != whole ||
        runFrame(Plan::TILED, 1, true) != whole)
    {
        state.SkipWithError("banded or tiled bytes differ from the whole frame's");
        return;
    }
    typedef std::chrono::steady_clock Clock;
    double seconds[3] = {0, 0, 0}, steady[3] = {0, 0, 0};
    const Plan plans[3] = {Plan::WHOLE, Plan::BANDED, Plan::TILED};
    auto timed = [](Plan how, double &sum) {
        Clock::time_point t0 = Clock::now();
        if (runFrame(how, 4, false).empty())
            return -1.0;
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        sum += s;
        return s;
    };
    for (auto _ : state)
    {
        for (int i = 0; i < 3; ++i)
        {
            const double s = timed(plans[i], seconds[i]);
            if (s < 0)
            {
                state.SkipWithError("run failed");
                return;
            }
            if (i == 0)
                state.SetIterationTime(s);
        }
        for (int i = 0; i < 3; ++i)
            if (runFrame(plans[i], 4, false).empty() || timed(plans[i], steady[i]) < 0)
            {
                state.SkipWithError("run failed");
                return;
            }
    }
    const double n = double(state.iterations());
    state.counters["whole_ms"] = seconds[0] / n * 1000.0;
    state.counters["banded_ms"] = seconds[1] / n * 1000.0;
    state.counters["tiled_ms"] = seconds[2] / n * 1000.0;
    state.counters["banded_ratio"] = seconds[1] / seconds[0];
    state.counters["tiled_ratio"] = seconds[2] / seconds[0];
    state.counters["whole_ms_steady"] = steady[0] / n * 1000.0;
    state.counters["banded_ms_steady"] = steady[1] / n * 1000.0;
    state.counters["banded_ratio_steady"] = steady[1] / steady[0];
    state.counters["tiled_ratio_steady"] = steady[2] / steady[0];
}
BENCHMARK(BM_ConversionsFramePlans)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
