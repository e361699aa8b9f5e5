// Drawing the roto shape handles over an 800 x 600 viewer: 100, then 200
// closed shapes of 50 points each, every fifth point selected (so tangent
// lines and handles are drawn too), once in a plain pass and once in a
// pick pass over a few pixels. The cost is per shape, so twice the shapes
// take about twice the time; the ratio of the two draw times (the quickest
// of each run) is printed as x_of_100 (near-linear: within 2.2x). The
// drawing goes to an X server ($DISPLAY, or an Xvfb of its own when that
// is unset).

// Before the X headers, whose macros clash with its names.
#include "REBenchX.h"

#include "RE_Server.h"

#include "CIV_RotoBezierObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace {

const int thePoints = 50;

// A closed star-like shape of thePoints smooth points about (cx, cy).
CIV_ShapePoints
makeShape(float cx, float cy, float radius)
{
    CIV_ShapePoints out;
    for (int i = 0; i < thePoints; ++i)
    {
        const float a = float(2 * M_PI) * float(i) / float(thePoints);
        const float r = radius * (i % 2 ? 0.7f : 1.0f);
        const float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        const float tx = -std::sin(a) * radius * 0.05f, ty = std::cos(a) * radius * 0.05f;
        out.push_back(CIVshapeValue(x, y));
        out.push_back(CIVshapeValue(x + tx, y + ty));
        out.push_back(CIVshapeValue(x - tx, y - ty));  // next point's in-tangent stand-in
    }
    return out;
}

struct Setup
{
    std::unique_ptr<IV_State> state;
    Setup()
    {
        if (!REBenchX::Session::get().isUp())
            return;
        state = std::make_unique<IV_State>();
        state->setViewerSize(800, 600);
        state->updateViewInfo(800, 600);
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
BM_CIVShapes(benchmark::State &state)
{
    if (!setup().state)
    {
        state.SkipWithError(REBenchX::Session::get().getProblem().c_str());
        return;
    }
    const int count = int(state.range(0));
    const bool pick = state.range(1) != 0;
    IV_State *viewer = setup().state.get();
    CIV_BezierObject::List shapes;
    std::vector<std::unique_ptr<CIV_RotoBezierObject>> owned;
    CIV_ShapeSelection selection(thePoints, 0);
    for (int i = 0; i < thePoints; i += 5)
        selection[size_t(i)] = 1;
    for (int i = 0; i < count; ++i)
    {
        owned.push_back(std::make_unique<CIV_RotoBezierObject>(viewer, &shapes, nullptr, true));
        owned.back()->setPoints(makeShape(0.1f + 0.8f * float(i % 10) / 9.0f,
                                          0.1f + 0.8f * float(i / 10 % 10) / 9.0f, 0.05f),
                                selection);
        owned.back()->setColorIndex(i);
        shapes.push_back(owned.back().get());
    }
    RE_Render *r = RE_Render::get();
    REBenchX::Window *window = REBenchX::Session::get().getWindow();
    const IV_ViewInfo &view = viewer->getViewInfo();
    double best = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const bool begun = pick ? r->beginPick(window, RE_Rect{400, 300, 4, 4})
                                : r->begin(window, RE_Rect(), false);
        if (!begun)
        {
            state.SkipWithError("no drawing");
            break;
        }
        auto t0 = std::chrono::steady_clock::now();
        view.beginDraw(*r);
        for (CIV_BezierObject *s : shapes)
            s->drawCurve(*r, true, false);
        for (CIV_BezierObject *s : shapes)
            s->drawPoints(*r, false);
        for (CIV_BezierObject *s : shapes)
            s->drawSelectedPoints(*r);
        for (CIV_BezierObject *s : shapes)
            s->drawTangentLines(*r);
        for (CIV_BezierObject *s : shapes)
            s->drawTangentHandles(*r);
        view.endDraw(*r);
        // Until the server has drawn it all: the pick pass reads its pixels
        // back, the plain pass waits for the server.
        if (pick)
        {
            MSG_Address address;
            int value = 0;
            r->endPick(address, value);
        }
        else
        {
            r->end();
            XSync(RE_Server::get()->getDisplay(), False);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (runs == 0 || took < best)
            best = took;
        ++runs;
    }
    const int key = (pick ? 1000 : 0) + count;
    theSeconds[key] = best;
    const int base = (pick ? 1000 : 0) + 100;
    if (count == 200 && theSeconds.count(base))
        state.counters["x_of_100"] = best / theSeconds[base];
}

} // namespace

// (shapes, pick pass)
BENCHMARK(BM_CIVShapes)
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({100, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);
