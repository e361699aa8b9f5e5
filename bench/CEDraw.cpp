// Drawing one ease curve in the curve editor's 800-pixel window showing
// its default frames (-5 to 100): once with its keys at frames -1000000
// and 1000000, once with its keys at 0 and 100. A sampled segment is
// sampled only across the window, at most one vertex per pixel column, so
// the far keys cost no more than the near ones; the ratio of the two draw
// times (the quickest of each run) is printed as x_of_near (within 1.5x).
// A third run zooms out onto the far keys' whole span: one vertex per
// pixel column, 800 in all. The drawing goes to an X server ($DISPLAY, or
// an Xvfb of its own when that is unset).

// Before the X headers, whose macros clash with its names.
#include "REBenchX.h"

#include "CEBenchCurve.h"
#include "CE_AttributesList.h"
#include "CE_CurveLook.h"
#include "CE_Viewport.h"
#include "FC_Curve.h"
#include "FC_Interp.h"
#include "LO_AttrCache.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "PREF_Manager.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

const int theWindow = 800;

struct Setup
{
    bool ready = false;
    Setup()
    {
        if (!REBenchX::Session::get().isUp())
            return;
        if (!PREF_Manager::start() || !LO_AttrCache::start() || !CE_AttributesList::start())
            return;
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        ready = true;
    }
};

Setup &
setup()
{
    static Setup *s = new Setup;
    return *s;
}

std::map<int, double> theSeconds;

void
BM_CEDrawEase(benchmark::State &state)
{
    if (!setup().ready)
    {
        state.SkipWithError(REBenchX::Session::get().isUp()
                                ? "the curve editor's looks did not start"
                                : REBenchX::Session::get().getProblem().c_str());
        return;
    }
    const int kind = int(state.range(0));
    const bool far = kind != 0;
    const float ta = far ? -1.0e6f : 0.0f, tb = far ? 1.0e6f : 100.0f;
    EaseCurve curve(ta, tb);
    CE_Viewport view;
    view.setPixelRect(0, 0, theWindow, 300);
    if (kind == 2)
        view.setTimeRange(ta, tb);
    else
        view.setTimeRange(-5.0f, 100.0f);
    view.setValueRange(1.5f, -1.5f);
    CE_CurveLook look(&curve, &view, UT_Color(UT_Color::RGB, 0, 0, 0), 0);
    RE_Render *r = RE_Render::get();
    // The quickest draw of the run: the X server and the machine's other
    // work only ever add to a draw.
    double best = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        if (!r->begin(REBenchX::Session::get().getWindow(), RE_Rect(), false))
        {
            state.SkipWithError("no drawing");
            break;
        }
        auto t0 = std::chrono::steady_clock::now();
        look.draw(r, 0, 0, theWindow, 300, nullptr);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (runs == 0 || took < best)
            best = took;
        r->end();
        ++runs;
    }
    state.counters["vertices"] = double(look.getSampleCount());
    theSeconds[kind] = best;
    if (kind != 2 && theSeconds.count(0) && theSeconds.count(1))
        state.counters["x_of_near"] = theSeconds[1] / theSeconds[0];
}

} // namespace

// 0: keys at 0 and 100; 1: keys at -1000000 and 1000000; both in the
// default window. 2: the far keys with the window on their whole span.
BENCHMARK(BM_CEDrawEase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
