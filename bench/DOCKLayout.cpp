// A tiled work area of 40 and of 80 views in one row, laid out again and
// again without a server. The time per layout should grow about linearly
// with the number of views: the ratio of the two times is printed
// (ratio_80_to_40, counter of the second run; near-linear is within 2.2).
// A whole update bracket of adds costs one layout (layouts_per_update).

#include "DOCK_TiledWorkArea.h"
#include "SI_Container.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Counts the layouts that run.
class CountingArea : public DOCK_TiledWorkArea
{
public:
    CountingArea() : DOCK_TiledWorkArea(nullptr, false) {}
    void layout() override
    {
        if (!isUpdating())
            ++layouts;
        DOCK_TiledWorkArea::layout();
    }
    int layouts = 0;
};

std::unique_ptr<CountingArea>
makeArea(int views, bool bracket)
{
    auto area = std::make_unique<CountingArea>();
    area->setSize(1600, 900);
    if (bracket)
        area->beginUpdate();
    for (int i = 0; i < views; ++i)
    {
        area->addChild(new SI_Container(true, 0, nullptr));
        area->layout();
    }
    if (bracket)
        area->endUpdate();
    return area;
}

double
secondsPerLayout(CountingArea &area, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        area.setLayoutValid(false);
        area.layout();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / rounds;
}

void
BM_TiledLayout(benchmark::State &state)
{
    const int views = int(state.range(0));
    auto area = makeArea(views, false);
    for (auto _ : state)
    {
        area->setLayoutValid(false);
        area->layout();
    }
    state.counters["per_view"] = benchmark::Counter(double(views) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate
                                                        | benchmark::Counter::kInvert);
    if (views == 80)
    {
        auto small = makeArea(40, false);
        auto large = makeArea(80, false);
        const double ratio = secondsPerLayout(*large, 2000) / secondsPerLayout(*small, 2000);
        state.counters["ratio_80_to_40"] = ratio;
        static bool printed = false;
        if (!printed)
            std::printf("tiled layout, 80 views against 40: %.2fx (near-linear within 2.2x)\n",
                        ratio);
        printed = true;
    }
}
BENCHMARK(BM_TiledLayout)->Arg(40)->Arg(80);

void
BM_UpdateBracket(benchmark::State &state)
{
    int layouts = 0;
    for (auto _ : state)
    {
        auto area = makeArea(40, true);
        area->layout();
        layouts = area->layouts;
    }
    state.counters["layouts_per_update"] = layouts;
    static bool printed = false;
    if (!printed)
        std::printf("layouts per update bracket of 40 adds: %d\n", layouts);
    printed = true;
}
BENCHMARK(BM_UpdateBracket);

} // namespace
