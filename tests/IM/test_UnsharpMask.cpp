/*
 * Checks the unsharp rule, s + weight * amount * (s - blurred), at two levels. The post loops are
 * first driven directly: runPost sends one pixel through the loop picked by pixel type, mask type
 * and mask mode, and a second test compares whole float rows with the same arithmetic. The
 * fixture's tests then run the complete operation through computeResultDesc and execute, with a
 * plain IM_SepConvolve, set up alike, supplying the blurred values. They also cover settings that
 * copy, a refused mask mode and equal results for different numbers of workers.
 */
#include "IMEngineTestUtil.h"
#include "IM_UnsharpMask.h"
#include "IM_UnsharpMaskLoops.h"

#include <cstring>
#include <random>
#include <vector>

using namespace IMEngineTest;

namespace {

using IMTest::OpDeleter;
using IMTest::stored;
using IMTest::setStored;

// One pixel for a post loop: s is the source value, f the blurred one, m the mask's and want the
// result, in the units their types store, so 0 to 255 for UINT8. Without a mask, m is ignored.
struct PostCase
{
    int depth;
    int maskDepth;  // -1: the copy loop
    int maskMode;
    float amount;
    double s, f, m, want;
};

double
runPost(const PostCase &c)
{
    IM_Region w(1, 1, 0, 0);
    ImgPtr src = makeImage(w, c.depth, 1), out = makeImage(w, c.depth, 1);
    setStored(*src, 0, 0, 0, c.s);
    ImgPtr mask;
    if (c.maskDepth >= 0)
    {
        mask = makeImage(w, c.maskDepth, 1);
        setStored(*mask, 0, 0, 0, c.m);
    }
    // The buffered blurred value, one element.
    std::vector<uint8_t> buffer(4);
    // The result image serves first as a converter: storing f in it yields the bytes of the pixel
    // type, of which 1, 2 or 4 go to the buffer.
    IM_Img &res = *out;
    setStored(res, 0, 0, 0, c.f);
    memcpy(buffer.data(), res.getPixelAddr(0, 0), c.depth == IM_BitDepth::UINT8 ? 1
                                                  : c.depth == IM_BitDepth::UINT16 ? 2 : 4);
    std::unique_ptr<IM_SepConvolveVPostLoop> loop;
    // The argument only carries the pixel type, read back with decltype. byMask does the same for
    // the mask type, so two run-time depths select one template pair.
    auto make = [&](auto t) -> IM_SepConvolveVPostLoop * {
        using T = decltype(t);
        // Decided before the mask type is looked at: for maskDepth -1 the switch below would take
        // its default and build a float-mask loop on a null mask.
        if (c.maskDepth < 0)
            return new IM_UnsharpPostCopy<T>(src.get(), c.amount);
        auto byMask = [&](auto mv) -> IM_SepConvolveVPostLoop * {
            using M = decltype(mv);
            if (c.maskMode == IM_UnaryMask::MASK_ONOFF)
                return new IM_UnsharpPostOnOff<T, M>(src.get(), mask.get(), 0, c.amount);
            return new IM_UnsharpPostMix<T, M>(src.get(), mask.get(), 0, c.amount);
        };
        switch (c.maskDepth)
        {
        case IM_BitDepth::UINT8:
            return byMask(uint8_t());
        case IM_BitDepth::UINT16:
            return byMask(uint16_t());
        default:
            return byMask(float());
        }
    };
    switch (c.depth)
    {
    case IM_BitDepth::UINT8:
        loop.reset(make(uint8_t()));
        break;
    case IM_BitDepth::UINT16:
        loop.reset(make(uint16_t()));
        break;
    default:
        loop.reset(make(float()));
        break;
    }
    loop->writeColumns(1, 0, 0, 0, res, buffer.data(), 1, 0, 1);
    double single = stored(res, 0, 0, 0);
    // The all-channel sweep gives the same value.
    setStored(res, 0, 0, 0, -1);
    loop->writeChannels(1, 0, 0, 0, res, buffer.data(), 1, 1, 1);
    EXPECT_EQ(stored(res, 0, 0, 0), single);
    return single;
}

TEST(IMUnsharpPostLoops, KnownValues)
{
    const int U8 = IM_BitDepth::UINT8, U16 = IM_BitDepth::UINT16, F = IM_BitDepth::FLOAT32;
    const int ON = IM_UnaryMask::MASK_ONOFF, MIX = IM_UnaryMask::MASK_MIX;
    // Worked rows: 250 + 1 * (250 - 200) is 300 and is limited to 255; 10 + 1 * (10 - 50) is -30
    // and becomes 0. A float mask of 40 gives 100 + 40 * 20 = 900, so limiting must come before
    // the conversion to a byte. An on/off mask asks only whether the value is 0: a stored 1 in a
    // UINT16 mask counts in full, -0.0 is off and NaN is on.
    const PostCase cases[] = {
        {U8, -1, 0, 1.0f, 200, 180, 0, 220},
        {U8, -1, 0, 1.0f, 250, 200, 0, 255},   // limited
        {U8, -1, 0, 1.0f, 10, 50, 0, 0},       // limited
        {U8, -1, 0, 0.5f, 100, 99, 0, 101},    // 100.5 rounded to nearest
        {U8, -1, 0, 0.0f, 100, 30, 0, 100},
        {U16, -1, 0, 0.5f, 1000, 999, 0, 1001},
        {U16, -1, 0, 1.0f, 65000, 60000, 0, 65535},
        {U8, U8, MIX, 1.0f, 100, 80, 128, 110},  // 100 + 0.50196 * 20
        {U8, U8, MIX, 1.0f, 100, 80, 0, 100},
        {U8, F, MIX, 1.0f, 100, 80, 40.0, 255},  // a weight over 1 is limited, not wrapped
        {U8, F, MIX, 1.0f, 100, 80, -40.0, 0},
        {U8, U16, ON, 1.0f, 100, 80, 0, 100},
        {U8, U16, ON, 1.0f, 100, 80, 1, 120},
        {F, -1, 0, 2.0f, 0.5, 0.25, 0, 1.0},
        {F, -1, 0, 2.0f, 0.9, 0.8, 0, 1.1f},   // not limited
        {F, F, MIX, 2.0f, 0.9, 0.8, 2.0, 1.3f},
        {F, F, ON, 2.0f, 0.9, 0.8, -0.0, 0.9f},
        {F, F, ON, 2.0f, 0.9, 0.8, std::nan(""), 1.1f},
    };
    for (const PostCase &c : cases)
    {
        double got = runPost(c);
        if (c.depth == F)
            EXPECT_NEAR(got, c.want, 1e-6) << c.s << " " << c.f << " " << c.m;
        else
            EXPECT_EQ(got, c.want) << c.s << " " << c.f << " " << c.m;
    }
}

// The float copy loop over rows of whole pixels, four values at a time,
// against its arithmetic value by value: odd widths, rows partly beyond the
// source (its backing colour there), random sources and blurred values.
TEST(IMUnsharpPostLoops, FloatRowsMatchTheArithmetic)
{
    std::mt19937 random(165);
    std::uniform_real_distribution<float> spread(-0.5f, 1.5f);
    for (int width : {1, 3, 5, 17, 37})
        for (int shift : {0, 2, -3})
        {
            // For width 17 and shift -3 the source covers x -3 to 13, so x 14 to 16 take the
            // backing colour; for width 1 or 3 with that shift no result pixel has a source at
            // all.
            ImgPtr src = makeImage(IM_Region(width, 1, shift, 0), IM_BitDepth::FLOAT32, 4, {0.1f, 0.2f, 0.3f, 0.4f});
            ImgPtr out = makeImage(IM_Region(width, 1, 0, 0), IM_BitDepth::FLOAT32, 4);
            float *sp = static_cast<float *>(src->getData());
            for (int i = 0; i < width * 4; ++i)
                sp[i] = spread(random);
            std::vector<float> blurred(size_t(width) * 4);
            for (float &f : blurred)
                f = spread(random);
            const float amount = 1.7f;
            IM_UnsharpPostCopy<float> post(src.get(), amount);
            post.writeChannels(width, 0, 0, 0, *out, blurred.data(), 4, 1, 4);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    const bool inside = x >= shift && x < shift + width;
                    // The source row starts at x = shift, so result x 0 with shift -3 reads its
                    // fourth pixel. The backing term must give the very floats passed to
                    // makeImage, as bits are compared below.
                    const double s = inside ? double(sp[(x - shift) * 4 + c]) : double(0.1f * float(c + 1));
                    const double f = double(blurred[size_t(x * 4 + c)]);
                    // Computed in double and rounded to float once; rounding at an intermediate
                    // step could change the last bit and break the match.
                    const float want = float(s + double(amount) * (s - f));
                    const float got = static_cast<const float *>(out->getData())[x * 4 + c];
                    EXPECT_EQ(memcmp(&got, &want, 4), 0) << width << " " << shift << " " << x << " " << c;
                }
        }
}

class IMUnsharpMask : public Module
{
protected:
    // Takes the base class so that the blur and the unsharp mask go through the same steps. The
    // description comes first because it fixes the result's window, which can be larger than the
    // input's. Without a mask the second slot stays, holding a default description and a null
    // pointer.
    ImgPtr run(IM_SepConvolve &op, IM_Img *input, IM_Img *mask = nullptr)
    {
        IM_ImgDesc desc;
        std::vector<IM_ImgDesc> descs = {*input, mask ? IM_ImgDesc(*mask) : IM_ImgDesc()};
        EXPECT_TRUE(op.computeResultDesc(descs, desc));
        ImgPtr result(IM_Img::create(desc, "result"));
        EXPECT_TRUE(op.execute(result.get(), {input, mask})) << messages();
        return result;
    }
};

using UnsharpPtr = std::unique_ptr<IM_UnsharpMask, OpDeleter>;
using BlurPtr = std::unique_ptr<IM_SepConvolve, OpDeleter>;

// Both the sharpening and its reference blur are set up here, since the expected values hold only
// if the two filter alike.
template <typename OP>
void
setUp(OP &op, float size, int floatMath, int edge)
{
    op.setKernelSize(size);
    op.setKernelShape(IM_SepConvolve::GAUSSIAN);
    op.setFloatMath(floatMath);
    op.setEdgeMode(edge);
}

// Every (T, M) and mask use on random rows against the plain rule applied
// to the blur's own result; a channel mask leaves the other channels bit
// for bit. Edge mode 0, so the result reaches beyond the source, where
// the source's backing colour stands for s.
TEST_F(IMUnsharpMask, EveryTypeAgainstBlurReference)
{
    const int depths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    IM_Region w(29, 9, 0, 0);
    for (int depth : depths)
        for (int maskDepth : {-1, int(IM_BitDepth::UINT8), int(IM_BitDepth::UINT16),
                              int(IM_BitDepth::FLOAT32)})
            for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
                for (int channelMask : {int(IM_ChannelMask::ALL), 0x5})
                {
                    // Without a mask the mode has no effect, so a second pass would only repeat
                    // the first.
                    if (maskDepth < 0 && mode == IM_UnaryMask::MASK_MIX)
                        continue;
                    SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(maskDepth) + " " +
                                 std::to_string(mode) + " " + std::to_string(channelMask));
                    ImgPtr src = makeImage(w, depth, 3, {0.25f, 0.5f, 0.75f});
                    fillImage(*src, [&](int, int, int) { return value(rng); });
                    ImgPtr mask;
                    if (maskDepth >= 0)
                    {
                        // Covers x -5 to 34 and y -5 to 14, so it surrounds the 29 by 9 source.
                        // Exact zeros and ones stand beside random weights, to reach both outcomes
                        // of the on/off rule and both ends of the mix.
                        mask = makeImage(IM_Region(40, 20, -5, -5), maskDepth, 1);
                        fillImage(*mask, [&](int x, int, int) {
                            return x % 4 == 0 ? 0.0f : x % 4 == 1 ? 1.0f : value(rng);
                        });
                    }
                    const float amount = 0.8f;
                    UnsharpPtr op(new IM_UnsharpMask);
                    setUp(*op, 3.0f, 1, IM_SepConvolve::EDGE_BLACK);
                    op->setAmount(amount);
                    op->setMaskMode(mode);
                    op->setChannelMask(channelMask);
                    BlurPtr blur(new IM_SepConvolve);
                    setUp(*blur, 3.0f, 1, IM_SepConvolve::EDGE_BLACK);
                    blur->setChannelMask(channelMask);
                    ImgPtr out = run(*op, src.get(), mask.get());
                    ImgPtr f = run(*blur, src.get());
                    ASSERT_EQ(out->getWindow(), f->getWindow());
                    // Makes sure there are pixels outside the source, else the backing colour
                    // would never be tested.
                    ASSERT_GT(out->getWidth(), w.getWidth());
                    const IM_Region &r = out->getWindow();
                    for (int y = r.getY(); y <= r.getTopY(); ++y)
                        for (int x = r.getX(); x <= r.getLastX(); ++x)
                            for (int c = 0; c < 3; ++c)
                            {
                                bool inside = w.contains(x, y);
                                float back = src->getBackingColor(c);
                                // The rule works in the units of the pixel type, so the backing
                                // colour is quantized to them for integer images.
                                double s = inside ? stored(*src, x, y, c)
                                           : depth == IM_BitDepth::UINT8  ? IMquantize8(back)
                                           : depth == IM_BitDepth::UINT16 ? IMquantize16(back)
                                                                          : back;
                                double want;
                                // Mask 0x5 is binary 101: channels 0 and 2 are sharpened, while
                                // channel 1 must equal the blur's own output.
                                if (!(channelMask >> c & 1))
                                    want = stored(*f, x, y, c);  // copied as the blur copies
                                else
                                {
                                    double wgt = mask ? getValue(*mask, x, y, 0) : 1.0;
                                    if (mask && mode == IM_UnaryMask::MASK_ONOFF)
                                        wgt = wgt == 0.0 ? 0.0 : 1.0;
                                    double v = s + wgt * amount * (s - stored(*f, x, y, c));
                                    // Integer results are limited first and then rounded half up:
                                    // -3.2 becomes 0 and 104.8 becomes 105. Float results are not
                                    // limited.
                                    want = depth == IM_BitDepth::FLOAT32 ? double(float(v))
                                           : std::floor(std::min(std::max(v, 0.0),
                                                                 depth == IM_BitDepth::UINT8
                                                                     ? 255.0
                                                                     : 65535.0) +
                                                        0.5);
                                }
                                double got = stored(*out, x, y, c);
                                if (depth == IM_BitDepth::FLOAT32)
                                    ASSERT_NEAR(got, want, 1e-6) << x << "," << y << "," << c;
                                else
                                    ASSERT_EQ(got, want) << x << "," << y << "," << c;
                            }
                }
}

// Amount 0 gives the source back; sizes of 1 or less copy; a new amount
// keeps the built kernels and appliers.
TEST_F(IMUnsharpMask, AmountZeroSmallSizesAndKeptKernels)
{
    IM_Region w(23, 7, 0, 0);
    for (int depth : {int(IM_BitDepth::UINT8), int(IM_BitDepth::UINT16), int(IM_BitDepth::FLOAT32)})
    {
        ImgPtr src = makeImage(w, depth, 4);
        fillImage(*src, [](int x, int y, int c) { return float((x * 5 + y * 3 + c) % 11) / 10.0f; });
        UnsharpPtr op(new IM_UnsharpMask);
        setUp(*op, 5.0f, 0, IM_SepConvolve::EDGE_BORDER);
        op->setAmount(0.0f);
        ImgPtr out = run(*op, src.get());
        // s + 0 * (s - f) is s whatever the blur gives. Equal bytes also need a result of the
        // source's size, which EDGE_BLACK does not give in the type test above.
        EXPECT_EQ(bytesOf(*out), bytesOf(*src)) << depth;
        // Taken after a run, once the applier is built. The same pointer is expected right after
        // setAmount and after the next run, as the amount goes to the post loop and not into the
        // kernel.
        const IM_SepConvolvePels *applier = op->getApplier(0);
        op->setAmount(1.5f);
        EXPECT_EQ(op->getApplier(0), applier);
        ImgPtr sharp = run(*op, src.get());
        EXPECT_EQ(op->getApplier(0), applier);
        // Keeping the applier must not mean keeping the old amount: the new one has to show in the
        // pixels.
        EXPECT_NE(bytesOf(*sharp), bytesOf(*src));

        UnsharpPtr copy(new IM_UnsharpMask);
        // Size 1 copies whatever the amount, and must add no margin even with EDGE_BLACK.
        setUp(*copy, 1.0f, 0, IM_SepConvolve::EDGE_BLACK);
        copy->setAmount(3.0f);
        ImgPtr same = run(*copy, src.get());
        EXPECT_EQ(bytesOf(*same), bytesOf(*src)) << depth;
    }
}

// A mask mode without post loops fails before any band, for the blur as
// for the unsharp mask, and writes nothing.
TEST_F(IMUnsharpMask, UnknownMaskModeFailsUpFront)
{
    IM_Region w(12, 6, 0, 0);
    ImgPtr src = makeImage(w, IM_BitDepth::FLOAT32, 3);
    ImgPtr mask = makeImage(w, IM_BitDepth::UINT8, 1);
    ImgPtr out = makeImage(w, IM_BitDepth::FLOAT32, 3);
    fillImage(*src, [](int x, int, int) { return float(x) / 12.0f; });
    fillImage(*out, [](int, int, int) { return 0.5f; });
    // These bytes of the known fill reveal any write by a refused run.
    std::vector<uint8_t> before = bytesOf(*out);
    UnsharpPtr sharp(new IM_UnsharpMask);
    BlurPtr blur(new IM_SepConvolve);
    for (IM_SepConvolve *op : {static_cast<IM_SepConvolve *>(sharp.get()), blur.get()})
    {
        setUp(*op, 3.0f, 1, IM_SepConvolve::EDGE_BORDER);
        for (int mode : {-1, 3})
        {
            op->setMaskMode(mode);
            EXPECT_FALSE(op->execute(out.get(), {src.get(), mask.get()}));
            EXPECT_NE(messages().find("Mask mode is invalid"), std::string::npos);
            EXPECT_EQ(bytesOf(*out), before);
        }
        // Without a mask the mode is not looked at.
        EXPECT_TRUE(op->execute(out.get(), {src.get(), nullptr})) << messages();
        // The run without a mask wrote to out, so the fill is restored for the next operation,
        // which is compared with the same saved bytes.
        fillImage(*out, [](int, int, int) { return 0.5f; });
    }
}

// The same bytes on 1, 3 and 8 workers: edge mode 0 with a mix mask.
TEST_F(IMUnsharpMask, SameBytesOnAnyWorkerCount)
{
    IM_Region w(90, 37, 0, 0);
    ImgPtr src = makeImage(w, IM_BitDepth::UINT8, 4, {0.2f, 0.4f, 0.6f, 1.0f});
    // Covers only x 20 to 79 and y 10 to 39, so parts of the result lie beyond the mask, whose
    // backing value is 1.
    ImgPtr mask = makeImage(IM_Region(60, 30, 20, 10), IM_BitDepth::FLOAT32, 1, {1.0f});
    fillImage(*src, [](int x, int y, int c) { return float((x * 7 + y * 13 + c) % 17) / 16.0f; });
    fillImage(*mask, [](int x, int y, int) { return float((x + y) % 5) / 4.0f; });
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        // The operation is made anew after each restart, so nothing it built under one worker
        // count carries over to the next.
        restart(workers);
        UnsharpPtr op(new IM_UnsharpMask);
        setUp(*op, 6.0f, 1, IM_SepConvolve::EDGE_BLACK);
        op->setAmount(1.3f);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        ImgPtr out = run(*op, src.get(), mask.get());
        if (first.empty())
            first = bytesOf(*out);
        else
            EXPECT_EQ(bytesOf(*out), first) << workers;
    }
}

} // namespace
