// A dock with 20 docking strips and areas on its four sides around a tiled
// work area of 40 and of 80 views in one row, laid out again and again as
// its window is resized, without a server. The time per layout should grow
// about linearly with the number of views: the ratio of the two times is
// printed (ratio_80_to_40, counter of the second run; near-linear is within
// 2.2). A whole update bracket of adds costs the dock one layout
// (layouts_per_update), as does one for a tiled work area on its own.

#include "DOCK_Dock.h"
#include "DOCK_DockingBase.h"
#include "DOCK_TiledWorkArea.h"
#include "SI_Container.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Counts the layouts of the dock that run.
class BenchDock : public DOCK_Dock
{
public:
    BenchDock()
        : DOCK_Dock(9, "bench", nullptr, nullptr, 0, nullptr,
                    new DOCK_TiledWorkArea(nullptr, false))
    {
        tiles()->setDock(this);
    }
    using DOCK_Dock::addLayer;
    DOCK_TiledWorkArea *tiles() const { return static_cast<DOCK_TiledWorkArea *>(getWorkArea()); }
    void layout() override
    {
        if (!isLayoutValid() && !isLayoutHeld() && getRequestedWidth() > 0)
            ++layouts;
        DOCK_Dock::layout();
    }
    int layouts = 0;
};

// The 20 containers: per side three strips and two tool areas.
void
addContainers(BenchDock &dock)
{
    for (int side : {1, 2, 4, 8})
    {
        for (int i = 0; i < 3; ++i)
            dock.addLayer(2, side, i);
        for (int i = 0; i < 2; ++i)
            dock.addLayer(0, side, i);
    }
}

std::unique_ptr<BenchDock>
makeDock(int views, bool bracket)
{
    auto dock = std::make_unique<BenchDock>();
    dock->setSize(1600, 1200);
    if (bracket)
        dock->beginUpdate();
    addContainers(*dock);
    for (int i = 0; i < views; ++i)
    {
        dock->tiles()->addChild(new SI_Container(true, 0, nullptr));
        dock->relayoutTop();
    }
    if (bracket)
        dock->endUpdate();
    else
        dock->layout();
    return dock;
}

// One layout after the window changed size, as a resize drag gives them.
void
resizeAndLayout(BenchDock &dock, int round)
{
    dock.setSize(1600 + (round & 1), 1200);
    dock.layout();
}

double
secondsPerLayout(BenchDock &dock, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        resizeAndLayout(dock, i);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / rounds;
}

void
BM_DockLayout(benchmark::State &state)
{
    const int views = int(state.range(0));
    auto dock = makeDock(views, false);
    int round = 0;
    for (auto _ : state)
        resizeAndLayout(*dock, round++);
    state.counters["per_view"] = benchmark::Counter(double(views) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate
                                                        | benchmark::Counter::kInvert);
    if (views == 80)
    {
        auto small = makeDock(40, false);
        auto large = makeDock(80, false);
        secondsPerLayout(*small, 200);
        secondsPerLayout(*large, 200);
        const double ratio = secondsPerLayout(*large, 2000) / secondsPerLayout(*small, 2000);
        state.counters["ratio_80_to_40"] = ratio;
        static bool printed = false;
        if (!printed)
            std::printf("dock layout, 80 views against 40: %.2fx (near-linear within 2.2x)\n",
                        ratio);
        printed = true;
    }
}
BENCHMARK(BM_DockLayout)->Arg(40)->Arg(80);

void
BM_UpdateBracket(benchmark::State &state)
{
    int layouts = 0;
    for (auto _ : state)
    {
        auto dock = makeDock(40, true);
        layouts = dock->layouts;
    }
    state.counters["layouts_per_update"] = layouts;
    static bool printed = false;
    if (!printed)
        std::printf("dock layouts per update bracket of 20 containers and 40 views: %d\n",
                    layouts);
    printed = true;
}
BENCHMARK(BM_UpdateBracket);

} // namespace
