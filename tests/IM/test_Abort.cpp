#include "IMCompositeTestUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_ConvertBitDepth.h"
#include "IM_CopyOutside.h"
#include "IM_DissolveMask.h"
#include "IM_Filter.h"
#include "IM_FlipV.h"
#include "IM_GrainStats.h"
#include "IM_Interlace.h"
#include "IM_MinMax.h"
#include "IM_MultiplyFilter.h"
#include "IM_Over.h"
#include "IM_Polygon.h"
#include "IM_Scale.h"
#include "IM_SepConvolve.h"
#include "IM_StandardDev.h"
#include "IM_Transform.h"
#include "IM_TrinaryOp.h"
#include "IM_TrinaryOpLine.h"
#include "IM_UnaryLines.h"
#include "IM_UnsharpMask.h"
#include "IM_VideoSafe.h"
#include "IM_Zcomp.h"
#include "UT_Matrix3.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

using namespace imtest;

namespace {

using Inputs = std::vector<IM_Img *>;

struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

class IMAbortThreads : public OpsTest
{
};

// Copies A into the result (zero without A).
class CopyALine : public IM_TrinaryOpLine
{
public:
    explicit CopyALine(int bytesPerSample) : myBytes(bytesPerSample) {}
    void process(void *result, const void *a, const void *, const void *, int width, int channels,
                 int, int, int) const override
    {
        const size_t bytes = size_t(width) * size_t(channels) * size_t(myBytes);
        if (a)
            std::memcpy(result, a, bytes);
        else
            std::memset(result, 0, bytes);
    }

private:
    int myBytes;
};

class CopyAOp : public IM_TrinaryOp
{
public:
    IM_TrinaryOpLine *createLine(int resultDepth, int, int, int) override
    {
        return new CopyALine(IM_BitDepth::getBytesPerChannel(resultDepth));
    }
};

UT_Matrix3
scaleMatrix(float sx, float sy, float tx = 0.0f, float ty = 0.0f)
{
    UT_Matrix3 m;
    m.scale(sx, sy);
    m.translate(tx, ty);
    return m;
}

// A resampling operation (a scale or a transform) run on an input over
// 8 x 8 pixels (or the window given) into the window it describes, or an
// 8 x 8 result when it describes none.
template <typename Op>
bool
resample(Op *raw, const UT_Matrix3 &m, int depth, const IM_Region &inputWindow = IM_Region(8, 8, 0, 0))
{
    std::unique_ptr<Op, OpDeleter> op(raw);
    if (!op)
        return false;
    op->setMatrix(m);
    ImgPtr input(IM_Img::create(IM_ImgDesc(inputWindow, depth, 3), "input"));
    fillPattern(input.get(), 5);
    IM_ImgDesc desc;
    IM_ImgDesc inputDesc(inputWindow, depth, 3);
    if (!op->computeResultDesc({inputDesc}, desc))
        return false;
    if (desc.getWindow().getWidth() <= 0)
        desc.setWindow(IM_Region(8, 8, 0, 0));
    ImgPtr result(IM_Img::create(desc, "result"));
    return result && op->execute(result.get(), Inputs{input.get()});
}

IM_Scale *
scale(int kind)
{
    return IM_Scale::create(kind, IM_Filter::MITCHELL, IM_Filter::WINDOW_NONE, 1.0f, 1.0f / 3,
                            1.0f / 3, 6.5f);
}

IM_Transform *
transform(int kind)
{
    return IM_Transform::create(kind, IM_Filter::MITCHELL, IM_Filter::WINDOW_NONE, 1.0f, 1.0f / 3,
                                1.0f / 3, 6.5f);
}

// A over B, both over the same window so that only the computed part runs.
bool
over(float transparency)
{
    const IM_Region w(6, 5, 0, 0);
    ImgPtr a = filled(w, U8, 4, {200, 100, 50, 128}, {});
    ImgPtr b = filled(w, U16, 4, {1000, 2000, 3000, 65535}, {});
    IM_Over op;
    op.setTransparency(transparency);
    ImgPtr result = resultFor(op, {a.get(), b.get()});
    return result && op.execute(result.get(), Inputs{a.get(), b.get()});
}

bool
lookUp(bool masked)
{
    ImgPtr source = makeImage(6, 5, 0, 0, U8, 4);
    ImgPtr mask = makeImage(6, 5, 0, 0, U8, 1);
    ImgPtr result = makeImage(6, 5, 0, 0, U8, 4);
    fillPattern(source.get(), 2);
    fillPattern(mask.get(), 3);
    IM_ApplyLUT lut;
    auto *twice = new IM_MultiplyFilter;
    for (int k = 0; k < 5; ++k)
        twice->setFactor(k, 2.0f);
    lut.addFilter(twice);
    return lut.execute(result.get(), source.get(), masked ? mask.get() : nullptr);
}

bool
trinary()
{
    ImgPtr a = makeImage(6, 5, 0, 0, F32, 2);
    ImgPtr b = makeImage(6, 5, 0, 0, F32, 2);
    ImgPtr c = makeImage(6, 5, 0, 0, F32, 2);
    ImgPtr result = makeImage(6, 5, 0, 0, F32, 2);
    fillPattern(a.get(), 7);
    std::unique_ptr<CopyAOp, OpDeleter> op(new CopyAOp);
    return op->execute(result.get(), Inputs{a.get(), b.get(), c.get()});
}

// Two inputs blended line by line, and two dissolved through a mask: the
// bases of two and three inputs run their bands.
bool
twoAndThree(bool masked)
{
    ImgPtr a = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr b = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr m = makeImage(6, 5, 0, 0, U8, 1);
    ImgPtr result = makeImage(6, 5, 0, 0, U16, 3);
    fillPattern(a.get(), 4);
    fillPattern(b.get(), 5);
    fillPattern(m.get(), 6);
    if (masked)
    {
        std::unique_ptr<IM_DissolveMask, OpDeleter> op(new IM_DissolveMask);
        return op->execute(result.get(), Inputs{a.get(), b.get(), m.get()});
    }
    std::unique_ptr<IM_MinMax, OpDeleter> op(new IM_MinMax);
    op->setTypes({IM_MinMax::MAXIMUM});
    return op->execute(result.get(), Inputs{a.get(), b.get()});
}

// Two frames woven into one, or two fields.
bool
interlace(bool fields)
{
    ImgPtr a = makeImage(6, 4, 0, 0, U8, 3);
    ImgPtr b = makeImage(6, 4, 0, 0, U8, 3);
    ImgPtr result = makeImage(6, fields ? 8 : 4, 0, 0, U8, 3);
    fillPattern(a.get(), 8);
    fillPattern(b.get(), 9);
    std::unique_ptr<IM_Interlace, OpDeleter> op(new IM_Interlace);
    op->setInputsAreFields(fields);
    return op->execute(result.get(), Inputs{a.get(), b.get()});
}

// A blur whose result is its input's window, so that only the two passes
// run (no part outside the input to fill).
bool
blur(int depth, bool floatMath)
{
    ImgPtr input = makeImage(9, 7, 0, 0, depth, 4);
    ImgPtr result = makeImage(9, 7, 0, 0, depth, 4);
    fillPattern(input.get(), 4);
    std::unique_ptr<IM_SepConvolve, OpDeleter> op(new IM_SepConvolve);
    op->setKernelShape(IM_SepConvolve::GAUSSIAN);
    op->setKernelSize(5.0f);
    op->setFloatMath(floatMath ? 1 : 0);
    return op->execute(result.get(), Inputs{input.get()});
}

// A blur (or an unsharp mask) through a mask, of every channel or of some
// (channelMask), so that the column pass takes its groups of columns and
// writes them through the masked post loops.
bool
maskedBlur(bool sharpen, int channelMask)
{
    ImgPtr input = makeImage(23, 7, 0, 0, U16, 4);
    ImgPtr mask = makeImage(23, 7, 0, 0, U8, 1);
    ImgPtr result = makeImage(23, 7, 0, 0, U16, 4);
    fillPattern(input.get(), 3);
    fillPattern(mask.get(), 5);
    std::unique_ptr<IM_SepConvolve, OpDeleter> op(sharpen ? new IM_UnsharpMask : new IM_SepConvolve);
    op->setKernelShape(IM_SepConvolve::GAUSSIAN);
    op->setKernelSize(3.0f);
    op->setMaskMode(IM_UnaryMask::MASK_MIX);
    op->setChannelMask(channelMask);
    return op->execute(result.get(), Inputs{input.get(), mask.get()});
}

// A vertical flip of a window that is its own mirror, in place: its lines
// exchanged in pairs.
bool
flipInPlace()
{
    ImgPtr image = makeImage(5, 6, 0, 0, U8, 3);
    fillPattern(image.get(), 2);
    std::unique_ptr<IM_FlipV, OpDeleter> op(new IM_FlipV);
    op->setMirror(5);
    return op->execute(image.get(), Inputs{image.get()});
}

// Two layers composited by their depths.
bool
depthComposite()
{
    ImgPtr a = makeImage(6, 5, 0, 0, F32, 4);
    ImgPtr za = makeImage(6, 5, 0, 0, F32, 1);
    ImgPtr b = makeImage(6, 5, 0, 0, F32, 4);
    ImgPtr zb = makeImage(6, 5, 0, 0, F32, 1);
    ImgPtr result = makeImage(6, 5, 0, 0, F32, 4);
    fillPattern(a.get(), 1);
    fillPattern(za.get(), 2);
    fillPattern(b.get(), 3);
    fillPattern(zb.get(), 4);
    std::unique_ptr<IM_Zcomp, OpDeleter> op(new IM_Zcomp);
    return op->execute(result.get(), Inputs{a.get(), za.get(), b.get(), zb.get()});
}

// The grain statistics of two frames, whose sums an aborted run leaves at
// zero.
bool
grainStats()
{
    ImgPtr a = makeImage(24, 20, 0, 0, U8, 3);
    ImgPtr b = makeImage(24, 20, 0, 0, U8, 3);
    fillPattern(a.get(), 1);
    fillPattern(b.get(), 2);
    std::unique_ptr<IM_GrainStats, OpDeleter> op(new IM_GrainStats);
    return op->execute(nullptr, Inputs{a.get(), b.get()});
}

// A neighbourhood filter with the source's pixels kept at its edges
// (border mode 0) or read beyond them (border mode 2).
bool
localMean(int borderMode)
{
    ImgPtr input = makeImage(9, 7, 0, 0, F32, 3);
    ImgPtr result = makeImage(9, 7, 0, 0, F32, 3);
    fillPattern(input.get(), 9);
    std::unique_ptr<IM_StandardDev, OpDeleter> op(new IM_StandardDev(0, 3));
    op->setBorderMode(borderMode);
    return op->execute(result.get(), Inputs{input.get()});
}

// A change of depth, and a copy between equal depths.
bool
convert(int from, int to)
{
    ImgPtr source = makeImage(6, 5, 0, 0, from, 3);
    ImgPtr result = makeImage(6, 5, 0, 0, to, 3);
    fillPattern(source.get(), 8);
    IM_ConvertBitDepth op;
    return op.execute(result.get(), source.get());
}

bool
videoSafe(int depth)
{
    ImgPtr source = makeImage(6, 5, 0, 0, depth, 4);
    ImgPtr result = makeImage(6, 5, 0, 0, depth, 4);
    fillPattern(source.get(), 6);
    IM_VideoSafe op;
    return op.execute(result.get(), Inputs{source.get()});
}

bool
copyOutside(int depth)
{
    ImgPtr source = makeImage(8, 6, 0, 0, depth, 3);
    ImgPtr result = makeImage(10, 6, -1, 0, depth, 3);
    fillPattern(source.get(), 5);
    IM_CopyOutside op;
    op.setRegion(IM_Region(4, 2, 2, 2));
    return op.execute(result.get(), source.get());
}

bool
polygon(int depth)
{
    // In place, so that only the drawing has lines to stop.
    ImgPtr result = makeImage(12, 10, 0, 0, depth, 4);
    fillPattern(result.get(), 4);
    std::unique_ptr<IM_Polygon, OpDeleter> op(new IM_Polygon);
    op->beginContour(1.0f);
    for (float x : {1.0f, 11.0f})
        op->addPoint(x, 0.5f);
    op->addPoint(6.0f, 9.5f);
    op->closeContour();
    return op->execute(result.get(), Inputs{result.get()});
}

// Counts the lines it writes and sets the abort flag after the first, with
// a line kernel or a band kernel.
class AbortingLines : public IM_UnaryLines
{
public:
    explicit AbortingLines(bool bands) : myBands(bands) {}
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        static const Line lines[3] = {&line, &line, &line};
        static const BandKernel bands[3] = {&band, &band, &band};
        return myBands ? runLines(result, inputs[0], Rules(), bands)
                       : runLines(result, inputs[0], Rules(), lines);
    }
    static int theLines;

private:
    static void line(void *, const void *, int)
    {
        ++theLines;
        IM_Op::setAbort();
    }
    static bool band(const IM_UnaryLines &, Band &band)
    {
        void *result;
        const void *source;
        while (band.next(result, source))
            line(result, source, band.getWidth());
        return true;
    }
    bool myBands;
};

int AbortingLines::theLines = 0;

} // namespace

// The base reads the abort flag before every line, for line and band
// kernels alike: bands run one after the other, the flag set while the
// first line is written, nothing more is written and the run fails.
TEST_F(IMAbortThreads, BaseStopsBetweenLines)
{
    for (bool bands : {false, true})
    {
        ImgPtr source = makeImage(3, 40, 0, 0, U8, 4);
        ImgPtr result = makeImage(3, 40, 0, 0, U8, 4);
        AbortingLines::theLines = 0;
        bool ok;
        {
            IM_Op::SerialScope serial;
            AbortingLines op(bands);
            ok = op.execute(result.get(), Inputs{source.get()});
        }
        IM_Op::clearAbort();
        EXPECT_FALSE(ok) << bands;
        EXPECT_EQ(AbortingLines::theLines, 1) << bands;
    }
    EXPECT_EQ(messages(), "");
}

// A band kernel is told its band's range before it takes the lines: the
// lines it then gets are that range, highest first, and the bands of a run
// on any number of workers cover the window once.
class RangedBands : public IM_UnaryLines
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        static const BandKernel bands[3] = {&band, &band, &band};
        return runLines(result, inputs[0], Rules(), bands);
    }
    static std::atomic<int> theLines;
    static std::atomic<int> theMisses;

private:
    static bool band(const IM_UnaryLines &, Band &band)
    {
        int want = band.getLastLine();
        int y;
        while (band.next(y))
        {
            if (y != want--)
                ++theMisses;
            ++theLines;
        }
        if (want != band.getFirstLine() - 1)
            ++theMisses;
        return true;
    }
};

std::atomic<int> RangedBands::theLines{0};
std::atomic<int> RangedBands::theMisses{0};

TEST_F(IMAbortThreads, BandsTellTheirRange)
{
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        ImgPtr source = makeImage(3, 97, 0, -20, U8, 1);
        ImgPtr result = makeImage(3, 97, 0, -20, U8, 1);
        RangedBands::theLines = 0;
        RangedBands::theMisses = 0;
        RangedBands op;
        ASSERT_TRUE(op.execute(result.get(), Inputs{source.get()})) << workers;
        EXPECT_EQ(RangedBands::theLines, 97) << workers;
        EXPECT_EQ(RangedBands::theMisses, 0) << workers;
    }
}

// Every operation whose line loops stop on the abort flag fails an aborted
// run instead of answering true over a partly written result; the same run
// without the flag succeeds.
TEST_F(IMAbortThreads, AbortedRunsFail)
{
    struct Case
    {
        const char *name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"lookup", [] { return lookUp(false); }},
        {"masked lookup", [] { return lookUp(true); }},
        {"trinary", [] { return trinary(); }},
        {"min/max", [] { return twoAndThree(false); }},
        {"dissolve mask", [] { return twoAndThree(true); }},
        {"interlace frames", [] { return interlace(false); }},
        {"interlace fields", [] { return interlace(true); }},
        {"over", [] { return over(0.0f); }},
        {"over with transparency", [] { return over(0.5f); }},
        {"scale point", [] { return resample(scale(0), scaleMatrix(2.0f, 2.0f), U8); }},
        // Both factors need several taps; the cheaper order differs.
        {"scale x first", [] { return resample(scale(2), scaleMatrix(0.5f, 2.0f), U16); }},
        {"scale y first", [] { return resample(scale(2), scaleMatrix(2.0f, 0.5f), F32); }},
        {"scale empty input",
         [] { return resample(scale(1), scaleMatrix(2.0f, 2.0f), U8, IM_Region(0, 0, 0, 0)); }},
        {"transform point", [] { return resample(transform(0), scaleMatrix(1.5f, 1.0f, 0.5f), U8); }},
        {"transform bilinear",
         [] { return resample(transform(1), scaleMatrix(1.0f, 1.5f, 0.0f, 0.25f), F32); }},
        // The filtered transform's whole-pixel move and its scale pass.
        {"transform filtered move",
         [] { return resample(transform(2), scaleMatrix(1.0f, 1.0f, 2.0f, 1.0f), U8); }},
        {"transform filtered scale",
         [] { return resample(transform(3), scaleMatrix(1.5f, 0.75f, 0.5f), U16); }},
        {"blur float", [] { return blur(F32, true); }},
        {"blur integer", [] { return blur(U8, false); }},
        {"blur masked", [] { return maskedBlur(false, 15); }},
        {"blur masked, some channels", [] { return maskedBlur(false, 5); }},
        {"unsharp mask masked", [] { return maskedBlur(true, 15); }},
        // The filtered transform's skews before its scale.
        {"transform filtered rotation",
         [] {
             UT_Matrix3 m;
             m.rotate(0.3f);
             return resample(transform(2), m, F32);
         }},
        {"flip in place", [] { return flipInPlace(); }},
        {"depth composite", [] { return depthComposite(); }},
        {"grain statistics", [] { return grainStats(); }},
        {"local mean, edges kept", [] { return localMean(0); }},
        {"local mean, edges repeated", [] { return localMean(2); }},
        {"video safe", [] { return videoSafe(U16); }},
        {"copy outside", [] { return copyOutside(F32); }},
        {"polygon", [] { return polygon(U16); }},
        {"conversion", [] { return convert(U8, F32); }},
        {"conversion copy", [] { return convert(U16, U16); }},
    };
    for (const Case &c : cases)
    {
        IM_Op::setAbort();
        EXPECT_FALSE(c.run()) << c.name;
        IM_Op::clearAbort();
        EXPECT_TRUE(c.run()) << c.name;
    }
    EXPECT_EQ(messages(), "");
}
