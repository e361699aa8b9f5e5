// Showing a 2K 8-bit RGBA frame (2048 x 1080) through the viewer canvas,
// as during play (a new image every frame, the back buffer off), against
// the raw shared-memory put of the same number of bytes into the canvas's
// window, the two alternating frame by frame. Printed: the canvas's and the
// raw time per frame and their ratio (canvas_to_raw, summed times; within
// 1.5 is the aim), the medians of the per-frame times and ratios, and the
// canvas's blit alone, at zoom 1 and zoomed out at -2 and -4, where every
// screen pixel averages the source pixels it covers (not slower than at
// zoom 1). Needs an X server whose screen holds the window ($DISPLAY); without
// one the benchmark reports an error.
//
// The windows have the visual the X layer chooses: on a 24-bit screen that
// offers a 32-bit visual (Xvfb does), that one, and such a window is
// redirected by the server's Composite extension, which copies every
// change once more to the screen (window_depth and screen_depth are
// printed). The server makes that copy when it next goes idle, which a
// round trip does not wait for: the copy of one side's frame then fell
// into the time of whichever came next, and the raw put measured either
// about 1 ms or twice that at 2048 x 1080, run by run. Each side here ends
// by reading one pixel of the root window, which has the server finish
// the copies to the screen first, so that each pays its own.

#include "BenchMedian.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IV_DockScrollArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "RE_DblBfrWindow.h"
#include "RE_DisplayImg.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_Event.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

const int W = 2048, H = 1080;

// An override-redirect window on the root of the default screen.
class BenchWindow : public RE_DblBfrWindow
{
public:
    explicit BenchWindow(const MSG_Address &owner) : RE_DblBfrWindow(owner, nullptr) {}
    int getScreen() const override { return 0; }
    int getXScreen() const override { return 0; }
    void createXWindow() override
    {
        RE_Server *server = RE_Server::get();
        Display *d = server->getDisplay();
        XVisualInfo *visual = RE_xlib(server->getVisualInfo(0));
        Window root = RootWindow(d, 0);
        XSetWindowAttributes a;
        a.override_redirect = True;
        a.background_pixmap = None;
        a.border_pixel = 0;
        a.event_mask = ExposureMask | StructureNotifyMask;
        a.colormap = XCreateColormap(d, root, visual->visual, AllocNone);
        setXWindow(XCreateWindow(d, root, 0, 0, W, H, 0, visual->depth, InputOutput,
                                 visual->visual,
                                 CWOverrideRedirect | CWBackPixmap | CWBorderPixel |
                                     CWEventMask | CWColormap,
                                 &a));
    }
};

struct Session
{
    bool ok = false;
    Session()
    {
        OS_Env::start();
        MSG_Name::start();
        MSG_Queue::start();
        IV_Notify::registerType();
        UI_Action::registerType();
        UI_Event::registerType();
        if (!std::getenv("DISPLAY") || !RE_Server::start(nullptr))
            return;
        RE_ImageOp::start(int(std::max(1u, std::thread::hardware_concurrency())));
        RE_Render::start();
        ok = true;
    }
    ~Session()
    {
        if (ok)
        {
            RE_Render::stop();
            RE_ImageOp::stop();
            RE_Server::stop();
        }
        UI_Event::unregisterType();
        UI_Action::unregisterType();
        IV_Notify::unregisterType();
        MSG_Queue::stop();
        MSG_Name::stop();
        OS_Env::stop();
    }
};

std::unique_ptr<IM_Img>
frame(unsigned char value)
{
    IM_ImgDesc desc(IM_Region(W, H), IM_BitDepth::UINT8, 4);
    std::unique_ptr<IM_Img> img(IM_Img::create(desc, "bench frame"));
    if (img)
        std::memset(img->getData(), value, size_t(img->getBytesPerRow()) * size_t(H));
    return img;
}

// Every iteration shows one frame through the canvas and puts the same
// number of bytes, already in a shared display image of their own, into the
// canvas's window with a bare XShmPutImage, the canvas first in one
// iteration and the put first in the next, so that the load of a shared
// machine and what one leaves in the caches fall on both alike. Each ends
// when its pixels are on the screen (see above). Printed:
// the summed times per frame and their ratio (canvas_ms, raw_ms,
// canvas_to_raw), the medians of the per-frame times and of the per-frame
// ratios (canvas_median_ms, raw_median_ms, median_ratio), the 0.1 and 0.9
// points of the raw put's (raw_p10_ms, raw_p90_ms), and the time of
// the canvas's blit alone into its display image (blit_ms, median).
void
BM_CanvasAgainstRawPut(benchmark::State &bench)
{
    const int zoom = int(bench.range(0));
    Session session;
    if (!session.ok)
    {
        bench.SkipWithError("no X server ($DISPLAY)");
        return;
    }
    Display *d = RE_Server::get()->getDisplay();

    // The canvas in a top container's window, its own window without a
    // back buffer, as while playing.
    IV_State state;
    UI_Container top(nullptr, nullptr, W, H);
    top.setWindow(new BenchWindow(top.getAddress()));
    auto *canvas = new IV_DockScrollArea(W, H);
    top.addChild(canvas);
    canvas->setGeometry(0, 0, W, H);
    top.layout();
    top.setOpen(true);
    canvas->setState(&state);
    state.setZoomFactor(zoom, zoom);
    RE_ImageWindow *window = canvas->getImageWindow();
    window->setDoubleBuffer(false);
    std::unique_ptr<IM_Img> frames[2] = {frame(60), frame(200)};

    // The raw bytes, in a display image of the window's screen.
    std::unique_ptr<RE_BaseDisplayImg> raw(RE_BaseDisplayImg::create(W, H, window->getXScreen()));
    if (!raw || !raw->isShared() || !window->getXWindow())
    {
        canvas->setState(nullptr);
        bench.SkipWithError("needs an X server with shared memory");
        return;
    }
    std::memset(raw->getData(), 100, raw->getDataSize());
    const Window target = Window(window->getXWindow());
    GC gc = XCreateGC(d, target, 0, nullptr);
    // One pixel of the root window: its reply comes once the server has
    // copied what changed in redirected windows to the screen.
    const Window root = RootWindow(d, window->getXScreen());
    auto onScreen = [&] {
        if (XImage *pixel = XGetImage(d, root, 0, 0, 1, 1, AllPlanes, ZPixmap))
            XDestroyImage(pixel);
    };
    // As a render pass puts it (ended by an XSync), then on the screen.
    auto rawPut = [&] {
        XShmPutImage(d, target, gc, raw->getXImage(), 0, 0, 0, 0, W, H, False);
        XSync(d, False);
        onScreen();
    };
    auto showFrame = [&](int k) {
        window->setImages(frames[k % 2].get(), IM_Region(W, H, 0, 0), nullptr, IM_Region());
        canvas->redraw(true, false);
        onScreen();
    };
    // The first blit and put of each segment take its page faults, once per
    // display image: before timing.
    showFrame(1);
    rawPut();

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    std::vector<double> canvasTimes, rawTimes, ratios, blitTimes;
    double canvasSeconds = 0.0, rawSeconds = 0.0;
    int n = 0;
    for (auto _ : bench)
    {
        double c, rw;
        const Clock::time_point t0 = Clock::now();
        if (n % 2 == 0)
        {
            showFrame(n);
            const Clock::time_point t1 = Clock::now();
            rawPut();
            c = seconds(t0, t1);
            rw = seconds(t1, Clock::now());
        }
        else
        {
            rawPut();
            const Clock::time_point t1 = Clock::now();
            showFrame(n);
            rw = seconds(t0, t1);
            c = seconds(t1, Clock::now());
        }
        const Clock::time_point t2 = Clock::now();
        // The blit alone, of the other frame, every eighth frame; shown by
        // the next frame's redraw.
        if (n % 8 == 0)
        {
            window->setImages(frames[(n + 1) % 2].get(), IM_Region(W, H, 0, 0), nullptr,
                              IM_Region());
            window->updateDisplayImage();
            blitTimes.push_back(seconds(t2, Clock::now()));
        }
        canvasSeconds += c;
        rawSeconds += rw;
        canvasTimes.push_back(c);
        rawTimes.push_back(rw);
        ratios.push_back(rw > 0 ? c / rw : 0.0);
        ++n;
    }
    XFreeGC(d, gc);
    canvas->setState(nullptr);
    n = std::max(n, 1);
    bench.counters["canvas_ms"] = 1000.0 * canvasSeconds / n;
    bench.counters["raw_ms"] = 1000.0 * rawSeconds / n;
    bench.counters["canvas_to_raw"] = rawSeconds > 0 ? canvasSeconds / rawSeconds : 0.0;
    bench.counters["canvas_median_ms"] = 1000.0 * benchMedian(canvasTimes);
    bench.counters["raw_median_ms"] = 1000.0 * benchMedian(rawTimes);
    bench.counters["median_ratio"] = benchMedian(ratios);
    bench.counters["raw_p10_ms"] = 1000.0 * benchQuantile(rawTimes, 0.1);
    bench.counters["raw_p90_ms"] = 1000.0 * benchQuantile(rawTimes, 0.9);
    bench.counters["blit_ms"] = 1000.0 * benchMedian(blitTimes);
    // A window deeper than its screen is copied once more by a compositing
    // server.
    bench.counters["window_depth"] = RE_Server::get()->getDepth(window->getXScreen());
    bench.counters["screen_depth"] = DefaultDepth(d, window->getXScreen());
    bench.counters["shared"] = window->getCurrentDisplayImage() &&
                               window->getCurrentDisplayImage()->isShared();
}

} // namespace

BENCHMARK(BM_CanvasAgainstRawPut)->Arg(1)->Arg(-2)->Arg(-4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
