// The colour operations on a 2048x1556 RGBA image on every core, each
// against a memcpy that reads and writes as many bytes as the operation
// (its inputs read, its result written), split over the same pool.
//
// Within 2x of the copy: on float images monochrome (mix, float mask), the
// mask operation (mix, float mask; its copy of the processed image into
// the result included) and the luma key; the indexed gradient on 8-bit
// and 16-bit images (tables built beforehand). Reported beside them: hue
// adjustment and the chroma key (a colour-space round trip per pixel) and
// the indexed gradient on float images (the ramp evaluated per pixel).
//
// Within each iteration every step runs once, one after another, so that
// all see the same machine load.

#include "IMBenchUtil.h"

#include "IM_ChromaKey.h"
#include "IM_HueAdjust.h"
#include "IM_Img.h"
#include "IM_IndexedGradient.h"
#include "IM_LumaKey.h"
#include "IM_MaskOp.h"
#include "IM_Monochrome.h"
#include "IM_UtilPixel.h"
#include "UT_Color.h"
#include "UT_ErrorMgr.h"
#include "UT_GradientColor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

// A frame of smooth ramps with grain.
IM_Img *
makeImage(int depth, int channels = 4)
{
    IM_ImgDesc desc = IMBench::filmDesc(channels);
    desc.setBitDepth(depth);
    IM_Img *image = IM_Img::create(desc, "bench");
    const int w = image->getWidth(), h = image->getHeight();
    uint32_t seed = 1;
    for (int y = 0; y < h; ++y)
    {
        void *row = image->getLineAddr(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                float ramp = float((x + y + 300 * c) % (w + h)) / float(w + h);
                float v = ramp * 0.98f + float(seed >> 8) / 16777216.0f / 64.0f;
                size_t i = size_t(x) * size_t(channels) + size_t(c);
                if (depth == IM_BitDepth::UINT8)
                    static_cast<uint8_t *>(row)[i] = IMquantize8(v);
                else if (depth == IM_BitDepth::UINT16)
                    static_cast<uint16_t *>(row)[i] = IMquantize16(v);
                else
                    static_cast<float *>(row)[i] = v;
            }
    }
    return image;
}

// A byte image whose memcpy reads and writes bytesPerPixel per pixel of
// the frame: half of them read, half written.
IM_Img *
makeBytes(int bytesPerPixel)
{
    IM_ImgDesc desc = IMBench::filmDesc(bytesPerPixel / 2);
    desc.setBitDepth(IM_BitDepth::UINT8);
    IM_Img *image = IM_Img::create(desc, "bytes");
    // Written before timing, so that the copy reads real pages.
    memset(image->getData(), 0x5a, size_t(image->getDataSize()));
    return image;
}

struct Step
{
    Step(const char *n, IM_Op *o, IM_Img *r, std::vector<IM_Img *> in, int bytes)
        : name(n), op(o), result(r), inputs(std::move(in)), bytesPerPixel(bytes)
    {
    }
    const char *name;
    IM_Op *op;
    IM_Img *result;
    std::vector<IM_Img *> inputs;
    int bytesPerPixel;  // read and written
    double opSeconds = 0, copySeconds = 0;
    std::unique_ptr<IM_Img> bytes[2];
    std::unique_ptr<MemcpyJob> copy;
};

UT_Gradient *
makeRamp()
{
    return new UT_GradientColor(UT_Color::HSV, UT_Color(UT_Color::HSV, 0.0f, 0.8f, 0.2f),
                                UT_Color(UT_Color::HSV, 300.0f, 0.3f, 1.0f));
}

} // namespace

static void
BM_ColorVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    std::unique_ptr<IM_Img> src8(makeImage(IM_BitDepth::UINT8)), dst8(makeImage(IM_BitDepth::UINT8));
    std::unique_ptr<IM_Img> src16(makeImage(IM_BitDepth::UINT16)), dst16(makeImage(IM_BitDepth::UINT16));
    std::unique_ptr<IM_Img> srcF(makeImage(IM_BitDepth::FLOAT32)), dstF(makeImage(IM_BitDepth::FLOAT32));
    std::unique_ptr<IM_Img> procF(makeImage(IM_BitDepth::FLOAT32));
    std::unique_ptr<IM_Img> maskF(makeImage(IM_BitDepth::FLOAT32, 1));

    auto *mono = new IM_Monochrome;
    mono->setMaskMode(IM_UnaryMask::MASK_MIX);
    mono->setAmount(0.8f);
    auto *maskOp = new IM_MaskOp;
    maskOp->setMaskMode(IM_UnaryMask::MASK_MIX);
    auto *luma = new IM_LumaKey;
    luma->setLuminanceType(1);
    auto *ramp8 = new IM_IndexedGradient;
    ramp8->setGradient(makeRamp());
    ramp8->setLuminanceType(1);
    auto *ramp16 = new IM_IndexedGradient;
    ramp16->setGradient(makeRamp());
    ramp16->setLuminanceType(1);
    auto *hue = new IM_HueAdjust;
    hue->setOffset(UT_Color(UT_Color::HSV, 60.0f, -0.1f, 0.0f));
    auto *chroma = new IM_ChromaKey;
    chroma->setLowColor(UT_Color(UT_Color::HSL, 100.0f, 0.3f, 0.2f));
    chroma->setHighColor(UT_Color(UT_Color::HSL, 140.0f, 1.0f, 0.8f));
    chroma->setSoftness(UT_Color(UT_Color::HSL, 36.0f, 0.1f, 0.1f));
    auto *rampF = new IM_IndexedGradient;
    rampF->setGradient(makeRamp());
    rampF->setLuminanceType(1);

    Step steps[] = {
        {"mono_mix", mono, dstF.get(), {srcF.get(), maskF.get()}, 16 + 4 + 16},
        {"maskop_mix", maskOp, dstF.get(), {procF.get(), srcF.get(), maskF.get()}, 16 + 16 + 4 + 16},
        {"lumakey", luma, dstF.get(), {srcF.get()}, 16 + 16},
        {"gradient8", ramp8, dst8.get(), {src8.get()}, 4 + 4},
        {"gradient16", ramp16, dst16.get(), {src16.get()}, 8 + 8},
        {"hueadjust", hue, dstF.get(), {srcF.get()}, 16 + 16},
        {"chromakey", chroma, dstF.get(), {srcF.get()}, 16 + 16},
        {"gradientF", rampF, dstF.get(), {srcF.get()}, 16 + 16},
    };
    bool ok = true;
    for (Step &step : steps)
    {
        step.bytes[0].reset(makeBytes(step.bytesPerPixel));
        step.bytes[1].reset(makeBytes(step.bytesPerPixel));
        step.copy.reset(new MemcpyJob(step.bytes[0].get(), step.bytes[1].get()));
        // The tables are built before the timing.
        ok = step.op->execute(step.result, step.inputs) && ok;
    }
    for (auto _ : state)
    {
        double total = 0;
        for (Step &step : steps)
        {
            double c = step.copy->run();
            Clock::time_point t0 = Clock::now();
            ok = step.op->execute(step.result, step.inputs) && ok;
            benchmark::ClobberMemory();
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            step.copySeconds += c;
            step.opSeconds += s;
            total += c + s;
        }
        state.SetIterationTime(total);
    }
    if (!ok)
        state.SkipWithError("an execution failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    for (Step &step : steps)
    {
        state.counters[std::string(step.name) + "_ms"] = step.opSeconds * 1000.0 / n;
        state.counters[std::string(step.name) + "_ratio"] = step.opSeconds / step.copySeconds;
        IM_Op::decRef(step.op);
    }
    IM_Op::stop();
}
BENCHMARK(BM_ColorVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
