// Showing a 2K 8-bit RGBA frame (2048 x 1080) through the viewer canvas,
// as during play (a new image every frame, the back buffer off), against
// the raw shared-memory put of the same number of bytes into a window of
// the same size. Printed: the canvas's and the raw time per frame and
// their ratio (canvas_to_raw; within 1.5 is the aim), at zoom 1 and at zoom
// -2 (not slower than at zoom 1). Needs an X server whose screen holds the
// window ($DISPLAY); without one the benchmark reports an error.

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
    RE_Render *r = RE_Render::get();

    // The raw put first, alone on the screen: the same number of bytes
    // already in a shared display image, into a window of the same size.
    double rawSeconds = 0.0;
    const int rawFrames = 200;
    {
        BenchWindow raw(MSG_Address{});
        raw.open(nullptr);
        raw.setDoubleBuffer(false);
        raw.show();
        RE_BaseDisplayImg *display = RE_BaseDisplayImg::create(W, H, 0);
        std::memset(display->getData(), 100, display->getDataSize());
        XSync(d, False);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < rawFrames; ++i)
        {
            r->begin(&raw, RE_Rect(), false);
            r->putImagePart(display, 0, 0, 0, 0, W, H);
            r->end();
            XSync(d, False);
        }
        rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        delete display;
    }
    XSync(d, False);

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
    XSync(d, False);

    double canvasSeconds = 0.0;
    int n = 0;
    for (auto _ : bench)
    {
        auto t0 = std::chrono::steady_clock::now();
        window->setImages(frames[n % 2].get(), IM_Region(W, H, 0, 0), nullptr, IM_Region());
        canvas->redraw(true, false);
        XSync(d, False);
        canvasSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++n;
    }
    canvas->setState(nullptr);
    bench.counters["canvas_ms"] = 1000.0 * canvasSeconds / n;
    bench.counters["raw_ms"] = 1000.0 * rawSeconds / rawFrames;
    bench.counters["canvas_to_raw"] = (canvasSeconds / n) / (rawSeconds / rawFrames);
    bench.counters["shared"] = window->getCurrentDisplayImage() &&
                               window->getCurrentDisplayImage()->isShared();
}

} // namespace

BENCHMARK(BM_CanvasAgainstRawPut)->Arg(1)->Arg(-2)->Unit(benchmark::kMillisecond);
