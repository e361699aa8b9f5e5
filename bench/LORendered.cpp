// The colour fields of the colour editors computed into their 512x512
// display images: LO_HSVRectangle (one renderLine pass per row) and
// LO_HueCircle (one pass per row with the angle and radius of every pixel),
// each beside a memcpy of the same display bytes. Every benchmark reports
// the time per pixel; BM_RatiosToCopy times the three in the same
// iterations and prints the ratios (the goal is within 25x). The images
// are made on an X server ($DISPLAY, or an Xvfb of its own when that is
// unset), as a drawing makes them.

// Before the X headers, whose macros clash with its names.
#include "REBenchX.h"

#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_HSVRectangle.h"
#include "LO_HueCircle.h"
#include "RE_DisplayImg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

const int N = 512;

struct Fields
{
    LO_Attributes attributes;
    LO_HSVRectangle *hsv = nullptr;
    LO_HueCircle *circle = nullptr;
    std::vector<unsigned char> copy;
    bool ready = false;

    Fields()
    {
        REBenchX::Session &session = REBenchX::Session::get();
        if (!session.isUp())
            return;
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        attributes.setBackground(UT_Color(UT_Color::RGB, 0.3f, 0.3f, 0.3f));
        hsv = new LO_HSVRectangle(&attributes, LO_Look::KIND_FILL);
        circle = new LO_HueCircle(&attributes, 0.0f, true, LO_Look::KIND_FILL);
        RE_Render *r = RE_Render::get();
        // The first drawing makes each image on the window's screen.
        if (!r->begin(session.getWindow(), RE_Rect(), false))
            return;
        hsv->draw(r, 0, 0, N, N, nullptr);
        circle->draw(r, 0, 0, N, N, nullptr);
        r->end();
        ready = hsv->getImage() && circle->getImage();
        if (ready)
            copy.resize(hsv->getImage()->getDataSize());
    }
    ~Fields()
    {
        delete hsv;
        delete circle;
        LO_RenderStyle::deleteCurrent();
    }
};

Fields &
fields()
{
    static Fields f;
    return f;
}

bool
ready(benchmark::State &state)
{
    if (!REBenchX::Session::get().isUp())
    {
        state.SkipWithError(REBenchX::Session::get().getProblem().c_str());
        return false;
    }
    if (!fields().ready)
    {
        state.SkipWithError("no display image");
        return false;
    }
    return true;
}

void
perPixel(benchmark::State &state)
{
    state.counters["per_pixel"] = benchmark::Counter(
        double(N) * N, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void
copyBytes()
{
    Fields &f = fields();
    RE_DisplayImg *image = f.hsv->getImage();
    std::memcpy(f.copy.data(), image->getData(), f.copy.size());
    benchmark::DoNotOptimize(f.copy.data());
    benchmark::ClobberMemory();
}

void
BM_CopyDisplayBytes(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        copyBytes();
    perPixel(state);
}

void
BM_HSVRectangle(benchmark::State &state)
{
    if (!ready(state))
        return;
    Fields &f = fields();
    for (auto _ : state)
    {
        f.hsv->renderImage(RE_Render::get(), 0, 0, N, N, nullptr);
        benchmark::ClobberMemory();
    }
    perPixel(state);
}

void
BM_HueCircle(benchmark::State &state)
{
    if (!ready(state))
        return;
    Fields &f = fields();
    for (auto _ : state)
    {
        f.circle->renderImage(RE_Render::get(), 0, 0, N, N, nullptr);
        benchmark::ClobberMemory();
    }
    perPixel(state);
}

// The two fields and the copy in the same iterations; the ratios of their
// times.
void
BM_RatiosToCopy(benchmark::State &state)
{
    if (!ready(state))
        return;
    Fields &f = fields();
    typedef std::chrono::steady_clock Clock;
    Clock::duration copy{}, hsv{}, circle{};
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copyBytes();
        Clock::time_point t1 = Clock::now();
        f.hsv->renderImage(RE_Render::get(), 0, 0, N, N, nullptr);
        benchmark::ClobberMemory();
        Clock::time_point t2 = Clock::now();
        f.circle->renderImage(RE_Render::get(), 0, 0, N, N, nullptr);
        benchmark::ClobberMemory();
        Clock::time_point t3 = Clock::now();
        copy += t1 - t0;
        hsv += t2 - t1;
        circle += t3 - t2;
    }
    double c = double(copy.count());
    if (c > 0)
    {
        state.counters["hsv_x_copy"] = double(hsv.count()) / c;
        state.counters["circle_x_copy"] = double(circle.count()) / c;
    }
}

} // namespace

BENCHMARK(BM_CopyDisplayBytes);
BENCHMARK(BM_HSVRectangle);
BENCHMARK(BM_HueCircle);
BENCHMARK(BM_RatiosToCopy);
