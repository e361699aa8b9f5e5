// Drawing through the render context against a test X server ($DISPLAY,
// or an Xvfb of its own when that is unset):
// a 2048x1556 display image put in a pass beside a bare shared-memory put
// and sync, and 10,000 filled rectangles in 16 colours beside 10,000 in one
// colour (with the standard colormap, and through the per-screen cell cache).

#include "REBenchX.h"
#include "RE_DisplayImg.h"

#include <X11/extensions/XShm.h>

#include <chrono>
#include <memory>

namespace {
using REBenchX::theHeight;
using REBenchX::theWidth;

// The X layer up for the whole program, and a display image of the frame.
struct Setup
{
    Setup()
    {
        REBenchX::Session &x = REBenchX::Session::get();
        if (!x.isUp())
            return;
        window = x.getWindow();
        image.reset(RE_BaseDisplayImg::create(theWidth, theHeight, 0));
        ok = image != nullptr;
    }
    bool ok = false;
    REBenchX::Window *window = nullptr;
    std::unique_ptr<RE_BaseDisplayImg> image;
};

Setup &
setup()
{
    static Setup s;
    return s;
}

void
BM_PutImagePass(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok)
    {
        state.SkipWithError("needs an X server");
        return;
    }
    RE_Render *r = RE_Render::get();
    for (auto _ : state)
    {
        r->begin(s.window, RE_Rect(), false);
        r->putImage(s.image.get(), 0, 0, theWidth, theHeight);
        r->end();       // one XSync for the pass's shared puts
    }
    state.counters["shared"] = s.image->isShared();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.image->getDataSize()));
}
BENCHMARK(BM_PutImagePass)->Unit(benchmark::kMillisecond);

void
BM_BareShmPut(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok || !s.image->isShared())
    {
        state.SkipWithError("needs an X server with shared memory");
        return;
    }
    Display *d = RE_Server::get()->getDisplay();
    Drawable target = s.window->getDrawable();
    GC gc = XCreateGC(d, target, 0, nullptr);
    for (auto _ : state)
    {
        XShmPutImage(d, target, gc, s.image->getXImage(), 0, 0, 0, 0, theWidth, theHeight,
                     False);
        XSync(d, False);
    }
    XFreeGC(d, gc);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.image->getDataSize()));
}
BENCHMARK(BM_BareShmPut)->Unit(benchmark::kMillisecond);

// 10,000 8x8 rectangles; range(0): colours (1 or 16), range(1): 1 to go
// through the cell cache instead of the standard colormap.
void
BM_FillRects(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok)
    {
        state.SkipWithError("needs an X server");
        return;
    }
    const int colours = int(state.range(0));
    RE_BaseRender::setIgnoreStandardColormap(state.range(1) != 0);
    RE_Render *r = RE_Render::get();
    UT_Color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = UT_Color(UT_Color::HSV, float(i) * 22.5f, 0.8f, 0.9f);
    for (auto _ : state)
    {
        r->begin(s.window, RE_Rect(), false);
        for (int i = 0; i < 10000; ++i)
        {
            r->pushColor(palette[i % colours]);
            r->fillRectI((i * 37) % 2000, (i * 53) % 1500, 8, 8);
            r->popColor();
        }
        r->end();
        XSync(RE_Server::get()->getDisplay(), False);
    }
    RE_BaseRender::setIgnoreStandardColormap(false);
}
// Both sides of each comparison in the same iterations, so that the load of
// a shared machine falls on both: the counters are the ratios of the summed
// wall times.
void
BM_Ratios(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok || !s.image->isShared())
    {
        state.SkipWithError("needs an X server with shared memory");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Display *d = RE_Server::get()->getDisplay();
    Drawable target = s.window->getDrawable();
    GC gc = XCreateGC(d, target, 0, nullptr);
    RE_Render *r = RE_Render::get();
    UT_Color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = UT_Color(UT_Color::HSV, float(i) * 22.5f, 0.8f, 0.9f);
    auto rects = [&](int colours) {
        r->begin(s.window, RE_Rect(), false);
        for (int i = 0; i < 10000; ++i)
        {
            r->pushColor(palette[i % colours]);
            r->fillRectI((i * 37) % 2000, (i * 53) % 1500, 8, 8);
            r->popColor();
        }
        r->end();
        XSync(d, False);
    };
    RE_BaseRender::setIgnoreStandardColormap(true);
    double pass = 0, bare = 0, many = 0, one = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        r->begin(s.window, RE_Rect(), false);
        r->putImage(s.image.get(), 0, 0, theWidth, theHeight);
        r->end();
        auto t1 = Clock::now();
        XShmPutImage(d, target, gc, s.image->getXImage(), 0, 0, 0, 0, theWidth, theHeight,
                     False);
        XSync(d, False);
        auto t2 = Clock::now();
        rects(16);
        auto t3 = Clock::now();
        rects(1);
        auto t4 = Clock::now();
        pass += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
        many += std::chrono::duration<double>(t3 - t2).count();
        one += std::chrono::duration<double>(t4 - t3).count();
    }
    RE_BaseRender::setIgnoreStandardColormap(false);
    XFreeGC(d, gc);
    state.counters["put_pass_over_bare"] = pass / bare;
    state.counters["rects_16_over_1"] = many / one;
}
BENCHMARK(BM_Ratios)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK(BM_FillRects)
    ->ArgsProduct({ { 1, 16 }, { 0, 1 } })
    ->ArgNames({ "colours", "cache" })
    ->Unit(benchmark::kMillisecond);
} // namespace
