// Drawing through the render context against a test X server ($DISPLAY):
// a 2048x1556 display image put in a pass beside a bare shared-memory put
// and sync, and 10,000 filled rectangles in 16 colours beside 10,000 in one
// colour (with the standard colormap, and through the per-screen cell cache).

#include <benchmark/benchmark.h>
// Before the X headers, whose macros clash with its names.
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "RE_DisplayImg.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_Window.h"

#include <X11/extensions/XShm.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {
const int theWidth = 2048, theHeight = 1556;

// An unmapped root child whose drawing surface is a pixmap of the frame.
class BenchWindow : public RE_Window
{
public:
    BenchWindow() : RE_Window(MSG_Address(), nullptr) {}
    ~BenchWindow() override
    {
        if (myPixmap)
            XFreePixmap(display(), myPixmap);
    }
    int getXScreen() const override { return 0; }
    int getScreen() const override { return 0; }
    void createXWindow() override
    {
        Display *d = display();
        setXWindow(XCreateSimpleWindow(d, RootWindow(d, 0), 0, 0, 64, 64, 0, 0, 0));
        myPixmap = XCreatePixmap(d, getXWindow(), theWidth, theHeight,
                                 unsigned(RE_Server::get()->getDepth(0)));
    }
    void getGeometry(int &x, int &y, int &width, int &height) const override
    {
        x = y = 0;
        width = theWidth;
        height = theHeight;
    }
    Drawable getDrawable() override { return myPixmap; }

private:
    Pixmap myPixmap = 0;
};

// The X layer up for the whole program.
struct Setup
{
    Setup()
    {
        if (!std::getenv("DISPLAY"))
            return;
        OS_Env::start();
        MSG_Name::start();
        MSG_Queue::start();
        ok = RE_Server::start(nullptr) && RE_Render::start();
        if (!ok)
            return;
        window = std::make_unique<BenchWindow>();
        window->open(nullptr);
        image.reset(RE_BaseDisplayImg::create(theWidth, theHeight, 0));
        ok = image != nullptr;
    }
    bool ok = false;
    std::unique_ptr<BenchWindow> window;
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
        state.SkipWithError("needs an X server in $DISPLAY");
        return;
    }
    RE_Render *r = RE_Render::get();
    for (auto _ : state)
    {
        r->begin(s.window.get(), RE_Rect(), false);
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
        state.SkipWithError("needs an X server with shared memory in $DISPLAY");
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
        state.SkipWithError("needs an X server in $DISPLAY");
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
        r->begin(s.window.get(), RE_Rect(), false);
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
        state.SkipWithError("needs an X server with shared memory in $DISPLAY");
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
        r->begin(s.window.get(), RE_Rect(), false);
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
        r->begin(s.window.get(), RE_Rect(), false);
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
