// The blitter's scan-line converters and row blend on a 2048x1556 8-bit
// RGBA frame into 4-byte display rows, the rows split over the display-image
// pool on every core. Each family, and whole blits into a display image in
// memory, are measured against a plain copy of the display bytes split the
// same way (BM_CopyDisplayBytes; BM_RatiosToCopy times both sides in the
// same iterations and prints the ratios). BM_ShmBlitVsBarePut blits the
// frame into a shared-memory display image of an X server ($DISPLAY, or an
// Xvfb of its own when that is unset) and puts it, beside a bare
// XShmPutImage of the converted bytes.

// Before the X headers, whose macros clash with its names.
#include "REBenchX.h"

#include "BenchMedian.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "RE_DisplayImg.h"
#include "RE_ImageBlit.h"
#include "RE_ImageOp.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const int W = 2048, H = 1556, NCH = 4, BPP = 4;

struct Frame
{
    std::vector<uint8_t> src, dst, other;
    Frame() : src(size_t(W) * H * NCH), dst(size_t(W) * H * BPP), other(dst.size())
    {
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = uint8_t(i * 131 + (i >> 11));
        for (size_t i = 0; i < other.size(); ++i)
            other[i] = uint8_t(i * 7);
    }
};

Frame &
frame()
{
    static Frame f;
    return f;
}

bool
startPool()
{
    static bool started = [] {
        UT_ErrorMgr::start();
        unsigned n = std::thread::hardware_concurrency();
        return RE_ImageOp::start(int(n ? n : 1));
    }();
    return started;
}

// One kind of row work over the whole frame.
class RowJob : public RE_ImageOp
{
public:
    enum Kind
    {
        COPY,
        CONVERT,
        BLEND
    };
    RowJob(Kind kind, RE_ImageBlit::Converter conv, int zoom, int view, int rgbOffsets[3])
        : myKind(kind), myConvert(conv), myView(view)
    {
        myBlit.setDestinationLayout(BPP, rgbOffsets[0], rgbOffsets[1], rgbOffsets[2]);
        myBlit.setZoom(zoom, 1);
        myZoom = zoom;
    }
    bool doWork(int threadIndex) override
    {
        int first = 0, last = H - 1;
        if (!divideRows(threadIndex, last, first))
            return true;
        Frame &f = frame();
        const size_t dstRow = size_t(W) * BPP, srcRow = size_t(W) * NCH;
        for (int y = last; y >= first; --y)
        {
            uint8_t *d = f.dst.data() + size_t(y) * dstRow;
            const uint8_t *s = f.src.data() + size_t(y) * srcRow;
            if (myKind == COPY)
            {
                memcpy(d, s, dstRow);
            }
            else if (myKind == BLEND)
            {
                RE_ImageBlit::blendLines(d, s, f.other.data() + size_t(y) * dstRow, 128, BPP, W);
            }
            else
            {
                // W display pixels: from W / zoom source pixels when magnifying.
                int count = myZoom > 1 ? W / myZoom : W;
                (myBlit.*myConvert)(d + myBlit.getStartByte(), s, BPP, NCH, count, myView, 1, 0, 0);
            }
        }
        return true;
    }

private:
    RE_ImageBlit myBlit;
    Kind myKind;
    RE_ImageBlit::Converter myConvert;
    int myView;
    int myZoom = 1;
};

// A job of one kind over the frame, its converter chosen as a blit does.
std::unique_ptr<RowJob>
makeJob(RowJob::Kind kind, RE_ImageBlit::Mode mode, int zoom, int view, int r, int g, int b)
{
    frame();
    int offsets[3] = {r, g, b};
    int start = 0;
    RE_ImageBlit::Layout layout = RE_ImageBlit::layoutFor(BPP, r, g, b, start);
    return std::make_unique<RowJob>(
        kind, RE_ImageBlit::getConverter(mode, RE_ImageBlit::zoomKindFor(zoom), layout), zoom, view, offsets);
}

void
runJob(benchmark::State &state, RowJob::Kind kind, RE_ImageBlit::Mode mode, int zoom, int view,
       int r, int g, int b)
{
    if (!startPool())
    {
        state.SkipWithError("display-image pool did not start");
        return;
    }
    std::unique_ptr<RowJob> job = makeJob(kind, mode, zoom, view, r, g, b);
    for (auto _ : state)
    {
        if (!RE_ImageOp::run(job.get()))
            state.SkipWithError("run failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * BPP);
}

void
BM_CopyDisplayBytes(benchmark::State &state)
{
    runJob(state, RowJob::COPY, RE_ImageBlit::MODE_COLOR, 1, -1, 0, 1, 2);
}
void
BM_ColorRGBBlockCopy(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_COLOR, 1, -1, 0, 1, 2);
}
void
BM_ColorBGR(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_COLOR, 1, -1, 2, 1, 0);
}
void
BM_LumBGR(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_LUM, 1, -2, 2, 1, 0);
}
void
BM_ChannelBGR(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_CHANNEL, 1, 1, 2, 1, 0);
}
void
BM_ColorMagnify4BGR(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_COLOR, 4, -1, 2, 1, 0);
}
void
BM_ColorShrink2BGR(benchmark::State &state)
{
    runJob(state, RowJob::CONVERT, RE_ImageBlit::MODE_COLOR, -2, -1, 2, 1, 0);
}
void
BM_BlendLines(benchmark::State &state)
{
    runJob(state, RowJob::BLEND, RE_ImageBlit::MODE_COLOR, 1, -1, 2, 1, 0);
}

// The processor time, in seconds, that the X server at the other end of
// the connection has used so far, summed over its threads from the
// kernel's account of each (/proc/<pid>/task/*/schedstat); negative when
// it cannot be read (a server on another machine or of another user).
double
serverSeconds(Display *d)
{
    static const int pid = [d] {
        ucred peer;
        socklen_t size = sizeof peer;
        return getsockopt(ConnectionNumber(d), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
                   ? int(peer.pid)
                   : -1;
    }();
    if (pid <= 0)
        return -1.0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1.0;
    double seconds = 0.0;
    bool read = false;
    while (const dirent *e = readdir(dir))
    {
        if (e->d_name[0] == '.')
            continue;
        if (FILE *f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r"))
        {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
            {
                seconds += double(ns) * 1e-9;
                read = true;
            }
            std::fclose(f);
        }
    }
    closedir(dir);
    return read ? seconds : -1.0;
}

// A display image in memory in the usual little-endian 24-bit layout.
class BenchDisplay : public RE_DisplayImg
{
public:
    BenchDisplay(int w, int h, const int offsets[4]) : RE_DisplayImg(w, h, 4, offsets) {}
};

// The frame as an 8-bit RGBA image.
IM_Img *
frameImage()
{
    static IM_Img *img = [] {
        IM_Img *i = new IM_Img(IM_ImgDesc(IM_Region(W, H, 0, 0), IM_BitDepth::UINT8, NCH), "bench");
        memcpy(i->getData(), frame().src.data(), frame().src.size());
        return i;
    }();
    return img;
}

// The whole blit of a 4-channel frame into a display image, at a zoom;
// with a wipe the frame is both image A and image B.
void
blitFrame(benchmark::State &state, int zoom, const int offsets[4], int wipe = 8)
{
    if (!startPool())
    {
        state.SkipWithError("display-image pool did not start");
        return;
    }
    IM_Img *img = frameImage();
    BenchDisplay display(W, H, offsets);
    RE_ImageBlit blit;
    blit.setZoom(zoom, zoom);
    blit.setWipeType(wipe);
    blit.setWipeAmount(0.5f);
    // The first blit into a new display image touches its memory for the
    // first time: its page faults, taken by every worker at once, cost far
    // more than a blit. That is set-up, paid once per display image.
    if (!blit.blit(&display, img, wipe == 8 ? nullptr : img, nullptr))
    {
        state.SkipWithError("blit failed");
        return;
    }
    for (auto _ : state)
    {
        if (!blit.blit(&display, img, wipe == 8 ? nullptr : img, nullptr))
            state.SkipWithError("blit failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * BPP);
}

void
BM_BlitBGR(benchmark::State &state)
{
    const int bgr[4] = {2, 1, 0, 3};
    blitFrame(state, 1, bgr);
}
void
BM_BlitRGBBlockCopy(benchmark::State &state)
{
    const int rgb[4] = {0, 1, 2, 3};
    blitFrame(state, 1, rgb);
}
void
BM_BlitMagnify2BGR(benchmark::State &state)
{
    const int bgr[4] = {2, 1, 0, 3};
    blitFrame(state, 2, bgr);
}
void
BM_BlitBlendWipeBGR(benchmark::State &state)
{
    const int bgr[4] = {2, 1, 0, 3};
    blitFrame(state, 1, bgr, 4);
}
void
BM_BlitIrisWipeBGR(benchmark::State &state)
{
    const int bgr[4] = {2, 1, 0, 3};
    blitFrame(state, 1, bgr, 6);
}

// Every family and whole blit beside the plain copy in the same
// iterations, so that the load of a shared machine falls on both sides:
// each counter is the summed wall time of its work over the copy's.
void
BM_RatiosToCopy(benchmark::State &state)
{
    if (!startPool())
    {
        state.SkipWithError("display-image pool did not start");
        return;
    }
    using RM = RE_ImageBlit;
    struct Work
    {
        const char *name;
        std::function<bool()> run;
        double seconds = 0;
    };
    std::vector<std::unique_ptr<RowJob>> jobs;
    std::vector<Work> work;
    auto rows = [&](const char *name, RowJob::Kind kind, RM::Mode mode, int zoom, int view, int r, int g,
                    int b) {
        jobs.push_back(makeJob(kind, mode, zoom, view, r, g, b));
        RowJob *job = jobs.back().get();
        work.push_back({name, [job] { return RE_ImageOp::run(job); }});
    };
    rows("copy", RowJob::COPY, RM::MODE_COLOR, 1, -1, 0, 1, 2);
    rows("rgb_block", RowJob::CONVERT, RM::MODE_COLOR, 1, -1, 0, 1, 2);
    rows("bgr", RowJob::CONVERT, RM::MODE_COLOR, 1, -1, 2, 1, 0);
    rows("lum", RowJob::CONVERT, RM::MODE_LUM, 1, -2, 2, 1, 0);
    rows("channel", RowJob::CONVERT, RM::MODE_CHANNEL, 1, 1, 2, 1, 0);
    rows("magnify4", RowJob::CONVERT, RM::MODE_COLOR, 4, -1, 2, 1, 0);
    rows("shrink2", RowJob::CONVERT, RM::MODE_COLOR, -2, -1, 2, 1, 0);
    rows("blend_lines", RowJob::BLEND, RM::MODE_COLOR, 1, -1, 2, 1, 0);
    const int bgr[4] = {2, 1, 0, 3};
    BenchDisplay display(W, H, bgr);
    IM_Img *img = frameImage();
    RE_ImageBlit plain, blend;
    blend.setWipeType(4);
    blend.setWipeAmount(0.5f);
    work.push_back({"blit_bgr", [&] { return plain.blit(&display, img, nullptr, nullptr); }});
    work.push_back({"blit_blend_wipe", [&] { return blend.blit(&display, img, img, nullptr); }});
    // Each piece of work once before timing: the first blits into the new
    // display image take its page faults (see blitFrame).
    for (Work &w : work)
    {
        if (!w.run())
        {
            state.SkipWithError((std::string(w.name) + " failed").c_str());
            return;
        }
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        for (Work &w : work)
        {
            const Clock::time_point t0 = Clock::now();
            if (!w.run())
            {
                state.SkipWithError((std::string(w.name) + " failed").c_str());
                return;
            }
            w.seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        benchmark::ClobberMemory();
    }
    const double copy = work[0].seconds;
    state.counters["copy_ms"] = copy * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
    for (size_t i = 1; i < work.size(); ++i)
        state.counters[work[i].name] = copy > 0 ? work[i].seconds / copy : 0;
}

// The blit a viewer makes of a frame, through shared memory: in a render
// pass (which ends with one XSync), the conversion on the pool into a
// display image in the server's layout, in strips that are put as each is
// done, so that the server copies one while the next is converted (as an
// image window paints); beside a bare XShmPutImage and XSync of the bytes
// already converted, in the same iterations, each first in every other
// one. "ratio" is the first's summed wall time over the second's;
// "convert_ms" is the time of a conversion alone, measured apart in the
// same iterations; "serial_ratio" is that of
// the conversion followed by one put of the whole frame. The same frame by
// frame: "median_ratio" is the median of each iteration's blit-and-put time
// over its bare put's, steadier on a loaded machine than the sums, beside
// the medians of the two times and the 0.1 and 0.9 points of the bare
// put's (bare_put_p10_ms, bare_put_p90_ms). Where the streamed blit's
// time goes, medians from its start: its first put (first_put_ms: the
// server starts copying), its last (last_put_ms: every row drawn and
// sent), and from the last put to the end of the pass (after_last_put_ms:
// what the server still had to copy). With a local server, the medians of
// the processor time the server used for each (server_blit_put_ms,
// server_bare_put_ms): the streamed blit's time less its server's is what
// the server waited for rows or for a processor.
void
BM_ShmBlitVsBarePut(benchmark::State &state)
{
    REBenchX::Session &x = REBenchX::Session::get();
    if (!x.isUp())
    {
        state.SkipWithError(x.getProblem().c_str());
        return;
    }
    if (!startPool())
    {
        state.SkipWithError("display-image pool did not start");
        return;
    }
    std::unique_ptr<RE_BaseDisplayImg> display(RE_BaseDisplayImg::create(W, H, 0));
    if (!display || !display->isShared())
    {
        state.SkipWithError("needs an X server with shared memory");
        return;
    }
    IM_Img *img = frameImage();
    RE_ImageBlit blit;
    Display *d = RE_Server::get()->getDisplay();
    Drawable target = x.getWindow()->getDrawable();
    GC gc = XCreateGC(d, target, 0, nullptr);
    RE_Render *r = RE_Render::get();
    // A new segment's first blit takes the page faults of the client's
    // pages and its first put those of the server's mapping (tens of
    // milliseconds together, against a few for a frame); the bare put
    // never pays them. A viewer pays them once per display image, not per
    // frame: one blit and put before timing.
    if (!blit.blit(display.get(), img, nullptr, nullptr))
    {
        state.SkipWithError("blit failed");
        XFreeGC(d, gc);
        return;
    }
    r->begin(x.getWindow(), RE_Rect(), false);
    r->putImage(display.get(), 0, 0, W, H);
    r->end();
    const IM_Region frame = RE_ImageBlit::imageFrame(img);
    using Clock = std::chrono::steady_clock;
    // When the streamed blit put its first and its last rows, from its
    // start; and when it ended.
    Clock::time_point start, firstPut, lastPut;
    auto putRows = [&](int first, int count) {
        lastPut = Clock::now();
        if (firstPut < start)
            firstPut = lastPut;
        r->putImagePart(display.get(), 0, first, 0, first, W, count);
        XFlush(d);
    };
    double whole = 0, conversion = 0, serial = 0, bare = 0;
    std::vector<double> frameRatios, frameWholes, frameBares, firstPuts, lastPuts, tails;
    std::vector<double> serverWholes, serverBares;
    // The server's processor time over a piece of work, when it can be read.
    auto serverTime = [d](std::vector<double> &out, const std::function<void()> &work) {
        const double before = serverSeconds(d);
        work();
        const double after = serverSeconds(d);
        if (before >= 0.0 && after >= before)
            out.push_back(after - before);
    };
    auto streamed = [&] {
        start = Clock::now();
        r->begin(x.getWindow(), RE_Rect(), false);
        const bool done = blit.blit(display.get(), img, frame, nullptr, IM_Region(), nullptr, putRows);
        r->end();
        const Clock::time_point end = Clock::now();
        if (firstPut >= start)
        {
            firstPuts.push_back(std::chrono::duration<double>(firstPut - start).count());
            lastPuts.push_back(std::chrono::duration<double>(lastPut - start).count());
            tails.push_back(std::chrono::duration<double>(end - lastPut).count());
        }
        return done;
    };
    auto barePut = [&] {
        XShmPutImage(d, target, gc, display->getXImage(), 0, 0, 0, 0, W, H, False);
        XSync(d, False);
    };
    int k = 0;
    for (auto _ : state)
    {
        // The streamed blit first in one iteration and the bare put first
        // in the next: whichever comes second finds the segment and the
        // pixmap where the first left them in the caches.
        bool ok;
        double w, b;
        const Clock::time_point t0 = Clock::now();
        if (k++ % 2 == 0)
        {
            ok = streamed();
            const Clock::time_point t1 = Clock::now();
            barePut();
            w = std::chrono::duration<double>(t1 - t0).count();
            b = std::chrono::duration<double>(Clock::now() - t1).count();
        }
        else
        {
            barePut();
            const Clock::time_point t1 = Clock::now();
            ok = streamed();
            b = std::chrono::duration<double>(t1 - t0).count();
            w = std::chrono::duration<double>(Clock::now() - t1).count();
        }
        // The server's share of each, apart from the timed ones: reading
        // its account takes a few system calls.
        if (k % 16 == 1)
        {
            serverTime(serverWholes, [&] { ok = streamed() && ok; });
            serverTime(serverBares, barePut);
        }
        const Clock::time_point t2 = Clock::now();
        const bool converted = blit.blit(display.get(), img, nullptr, nullptr);
        const Clock::time_point t3 = Clock::now();
        r->begin(x.getWindow(), RE_Rect(), false);
        r->putImage(display.get(), 0, 0, W, H);
        r->end();
        const Clock::time_point t4 = Clock::now();
        if (!ok || !converted)
        {
            state.SkipWithError("blit failed");
            break;
        }
        whole += w;
        bare += b;
        frameWholes.push_back(w);
        frameBares.push_back(b);
        frameRatios.push_back(b > 0 ? w / b : 0);
        conversion += std::chrono::duration<double>(t3 - t2).count();
        serial += std::chrono::duration<double>(t4 - t2).count();
    }
    XFreeGC(d, gc);
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["blit_put_ms"] = whole * 1000.0 / n;
    state.counters["convert_ms"] = conversion * 1000.0 / n;
    state.counters["bare_put_ms"] = bare * 1000.0 / n;
    state.counters["ratio"] = bare > 0 ? whole / bare : 0;
    state.counters["serial_ratio"] = bare > 0 ? serial / bare : 0;
    state.counters["median_ratio"] = benchMedian(frameRatios);
    state.counters["median_blit_put_ms"] = benchMedian(frameWholes) * 1000.0;
    state.counters["median_bare_put_ms"] = benchMedian(frameBares) * 1000.0;
    state.counters["first_put_ms"] = benchMedian(firstPuts) * 1000.0;
    state.counters["last_put_ms"] = benchMedian(lastPuts) * 1000.0;
    state.counters["after_last_put_ms"] = benchMedian(tails) * 1000.0;
    if (!serverWholes.empty())
    {
        state.counters["server_blit_put_ms"] = benchMedian(serverWholes) * 1000.0;
        state.counters["server_bare_put_ms"] = benchMedian(serverBares) * 1000.0;
    }
    state.counters["bare_put_p10_ms"] = benchQuantile(frameBares, 0.1) * 1000.0;
    state.counters["bare_put_p90_ms"] = benchQuantile(frameBares, 0.9) * 1000.0;
    state.SetLabel(x.getDisplayName() + (x.startedServer() ? " (Xvfb started here)" : ""));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(display->getDataSize()));
}

} // namespace

BENCHMARK(BM_RatiosToCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ShmBlitVsBarePut)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BlitBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitRGBBlockCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitMagnify2BGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitBlendWipeBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitIrisWipeBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyDisplayBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorRGBBlockCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LumBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChannelBGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorMagnify4BGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorShrink2BGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendLines)->Unit(benchmark::kMillisecond)->UseRealTime();
