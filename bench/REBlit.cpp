// The blitter's scan-line converters and row blend on a 2048x1556 8-bit
// RGBA frame into 4-byte display rows, the rows split over the display-image
// pool on every core. Each family, and whole blits into a display image in
// memory, are measured against a plain copy of the display bytes split the
// same way (BM_CopyDisplayBytes).

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "RE_DisplayImg.h"
#include "RE_ImageBlit.h"
#include "RE_ImageOp.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

void
runJob(benchmark::State &state, RowJob::Kind kind, RE_ImageBlit::Mode mode, int zoom, int view,
       int r, int g, int b)
{
    if (!startPool())
    {
        state.SkipWithError("display-image pool did not start");
        return;
    }
    frame();
    int offsets[3] = {r, g, b};
    int start = 0;
    RE_ImageBlit::Layout layout = RE_ImageBlit::layoutFor(BPP, r, g, b, start);
    RowJob job(kind, RE_ImageBlit::getConverter(mode, RE_ImageBlit::zoomKindFor(zoom), layout), zoom, view,
               offsets);
    for (auto _ : state)
    {
        if (!RE_ImageOp::run(&job))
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

// A display image in memory in the usual little-endian 24-bit layout.
class BenchDisplay : public RE_DisplayImg
{
public:
    BenchDisplay(int w, int h, const int offsets[4]) : RE_DisplayImg(w, h, 4, offsets) {}
};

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
    static IM_Img *img = [] {
        IM_Img *i = new IM_Img(IM_ImgDesc(IM_Region(W, H, 0, 0), IM_BitDepth::UINT8, NCH), "bench");
        memcpy(i->getData(), frame().src.data(), frame().src.size());
        return i;
    }();
    BenchDisplay display(W, H, offsets);
    RE_ImageBlit blit;
    blit.setZoom(zoom, zoom);
    blit.setWipeType(wipe);
    blit.setWipeAmount(0.5f);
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

} // namespace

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
