// The line engines (masked one-input, three-input and compositing) on a
// 2048x1556 float RGBA image on every core, each against a memcpy of the
// result's bytes split over the same pool. Within each iteration the
// memcpy and the three operations run one after another, so that all see
// the same machine load; the counters give each operation's time over the
// memcpy's.

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Composite.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_Img.h"
#include "IM_MaskOpLine.h"
#include "IM_TrinaryOp.h"
#include "IM_TrinaryOpLine.h"
#include "IM_UnaryMaskOp.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::MemcpyJob;

// 1 - s, masked by mixing.
struct Invert
{
    // The subtraction is done in int and lies between 0 and 255, so the cast back loses nothing: 0
    // gives 255 and 200 gives 55. The second argument is ignored, so every channel is treated
    // alike.
    uint8_t operator()(uint8_t s, int) const { return uint8_t(255 - s); }
    uint16_t operator()(uint16_t s, int) const { return uint16_t(65535 - s); }
    // Not clamped: a sample of 1.2 gives -0.2.
    float operator()(float s, int) const { return 1.0f - s; }
};

// The masked one-input case. The base class runs the image, and this class supplies the line
// engine built around Invert.
class InvertOp : public IM_UnaryMaskOp
{
public:
    InvertOp() { setMaskMode(MASK_MIX); }
    // The depths and the mask mode are passed on unchanged, so one functor serves whichever of its
    // three sample types is asked for. The last two arguments are not used.
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode, int,
                              int) override
    {
        return IMcreateMaskOpLine(resultDepth, sourceDepth, maskDepth, maskMode, Invert());
    }
};

// A dissolve of A towards B by a one-channel C, all floats.
class DissolveLine : public IM_TrinaryOpLine
{
public:
    // Strides count floats, not bytes, and each input advances by its own, so a one-channel C can
    // run beside four-channel A and B.
    void process(void *result, const void *a, const void *b, const void *c, int width,
                 int channels, int strideA, int strideB, int strideC) const override
    {
        float *dst = static_cast<float *>(result);
        const float *pa = static_cast<const float *>(a);
        const float *pb = static_cast<const float *>(b);
        const float *pc = static_cast<const float *>(c);
        for (int x = 0; x < width; ++x, dst += channels, pa += strideA, pb += strideB, pc += strideC)
        {
            // One weight serves the whole pixel. 0 keeps A and 1 gives B; with A 0.2, B 0.6 and C
            // 0.4 the result is 0.2 + 0.4 * 0.4 = 0.36.
            float m = *pc;
            for (int ch = 0; ch < channels; ++ch)
                dst[ch] = pa[ch] + (pb[ch] - pa[ch]) * m;
        }
    }
};

class DissolveOp : public IM_TrinaryOp
{
public:
    // The inputs must be given in the order A, B, C; the count is not checked before indexing.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        return run(result, inputs[0], inputs[1], inputs[2]);
    }
    IM_TrinaryOpLine *createLine(int resultDepth, int depthA, int depthB, int depthC) override
    {
        // DissolveLine casts every pointer to float, so any other depth among the four must yield
        // no line.
        bool floats = resultDepth == IM_BitDepth::FLOAT32 && depthA == resultDepth &&
                      depthB == resultDepth && depthC == resultDepth;
        return floats ? new DissolveLine : nullptr;
    }
};

// Premultiplied A over B, floats, alpha in A's fourth channel.
class OverLine : public IM_CompositeLine
{
public:
    void processInPlace(void *result, const void *a, const void *alpha, bool premultiplyA,
                        int strideA, int strideAlpha, int width) const override
    {
        // The result doubles as B with a stride of four. This works because each sample of B is
        // read before the same position is written.
        process(result, a, alpha, premultiplyA, strideA, strideAlpha, result, 4, width);
    }
    void process(void *result, const void *a, const void *alpha, bool, int strideA, int strideAlpha,
                 const void *b, int strideB, int width) const override
    {
        float *dst = static_cast<float *>(result);
        const float *pa = static_cast<const float *>(a);
        // Points at the last channel of the alpha pixel: a stride of 4 adds 3 and reaches the
        // fourth channel, while a stride of 1 adds nothing.
        const float *pl = static_cast<const float *>(alpha) + (strideAlpha - 1);
        const float *pb = static_cast<const float *>(b);
        for (int x = 0; x < width; ++x, dst += 4, pa += strideA, pl += strideAlpha, pb += strideB)
        {
            // A is added unscaled because it is already premultiplied. With A 0.2, alpha 0.23 and
            // B 0.6 the sum is 0.2 + 0.6 * 0.77 = 0.662.
            float keep = 1.0f - *pl;
            for (int ch = 0; ch < 4; ++ch)
                dst[ch] = pa[ch] + pb[ch] * keep;
        }
    }
};

class OverOp : public IM_Composite
{
public:
    // On false, neither output argument has been touched. An alpha depth other than UNKNOWN is
    // refused, as is any depth but float.
    bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency) override
    {
        if (resultDepth != IM_BitDepth::FLOAT32 || depthA != resultDepth ||
            depthAlphaA != IM_BitDepth::UNKNOWN)
            return false;
        line = new OverLine;
        transparency = IM_CompositeTransparency::create(depthA, getTransparency());
        return true;
    }
};

IM_Img *
makeImage(int channels, float value)
{
    IM_Img *image = IM_Img::create(IMBench::filmDesc(channels), "bench");
    float *p = static_cast<float *>(image->getData());
    size_t n = size_t(image->getDataSize() / sizeof(float));
    // Samples cycle through seven steps, so a value of 0.2 gives 0.2 to 0.26. The caller deletes
    // the image.
    for (size_t i = 0; i < n; ++i)
        p[i] = value + float(i % 7) * 0.01f;
    return image;
}

} // namespace

static void BM_LineEnginesVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *a = makeImage(4, 0.2f);
    IM_Img *b = makeImage(4, 0.6f);
    IM_Img *mask = makeImage(1, 0.4f);
    IM_Img *result = makeImage(4, 0.0f);

    // The copy and all three operations write the same result image, each overwriting the one
    // before; a, b and mask are only read.
    MemcpyJob job(result, a);
    InvertOp *masked = new InvertOp;
    DissolveOp *dissolve = new DissolveOp;
    OverOp *over = new OverOp;

    typedef std::chrono::steady_clock Clock;
    double copySeconds = 0, maskSeconds = 0, dissolveSeconds = 0, overSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        // Neighbouring steps share a time stamp, so the four intervals add up to t4 - t0 with no
        // gap.
        Clock::time_point t0 = Clock::now();
        job.copy();
        Clock::time_point t1 = Clock::now();
        // The call stands left of the && so that it still runs, and is timed, after an earlier
        // failure.
        ok = masked->execute(result, {a, mask}) && ok;
        Clock::time_point t2 = Clock::now();
        ok = dissolve->execute(result, {a, b, mask}) && ok;
        Clock::time_point t3 = Clock::now();
        ok = over->execute(result, {a, b}) && ok;
        Clock::time_point t4 = Clock::now();
        benchmark::ClobberMemory();
        double copy = std::chrono::duration<double>(t1 - t0).count();
        copySeconds += copy;
        maskSeconds += std::chrono::duration<double>(t2 - t1).count();
        dissolveSeconds += std::chrono::duration<double>(t3 - t2).count();
        overSeconds += std::chrono::duration<double>(t4 - t3).count();
        // The reported time covers the memcpy and the three operations together; the separate
        // costs appear only in the counters.
        state.SetIterationTime(std::chrono::duration<double>(t4 - t0).count());
    }
    if (!ok)
        state.SkipWithError("an operation failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["mask_ms"] = maskSeconds * 1000.0 / n;
    state.counters["dissolve_ms"] = dissolveSeconds * 1000.0 / n;
    state.counters["over_ms"] = overSeconds * 1000.0 / n;
    // Ratios use the totals, since the iteration count cancels out. The memcpy reads one RGBA
    // image, whereas the dissolve reads two and a mask, so its ratio includes that extra reading.
    state.counters["mask_ratio"] = maskSeconds / copySeconds;
    state.counters["dissolve_ratio"] = dissolveSeconds / copySeconds;
    state.counters["over_ratio"] = overSeconds / copySeconds;
    // Operations are released through their reference count and images by delete, all before the
    // pool stops.
    IM_Op::decRef(masked);
    IM_Op::decRef(dissolve);
    IM_Op::decRef(over);
    delete a;
    delete b;
    delete mask;
    delete result;
    IM_Op::stop();
}
// UseManualTime makes the library use the value given to SetIterationTime. The millisecond unit
// applies to that time alone; the counters do their own scaling.
BENCHMARK(BM_LineEnginesVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
