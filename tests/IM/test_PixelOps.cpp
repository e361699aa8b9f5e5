#include "IMOpsTestUtil.h"

#include "IM_DissolveMask.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace imtest;

namespace {

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
template <typename T> using OpPtr = std::unique_ptr<T, OpDeleter>;

// An image whose every sample holds one value (a level or a float).
ImgPtr
constantImage(const IM_Region &window, int depth, int channels, double value)
{
    ImgPtr image = makeImage(window.getWidth(), window.getHeight(), window.getX(), window.getY(),
                             depth, channels);
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                setSample(image.get(), x, y, c, value);
    return image;
}

// ---------------------------------------------------------------------------
// Masked dissolve

class IMDissolveMask : public OpsTest
{
protected:
    // One pixel of A and B mixed by one mask value.
    double mix(int depth, int maskDepth, double a, double b, double m)
    {
        ImgPtr ia = constantImage(IM_Region(1, 1), depth, 1, a);
        ImgPtr ib = constantImage(IM_Region(1, 1), depth, 1, b);
        ImgPtr im = constantImage(IM_Region(1, 1), maskDepth, 1, m);
        ImgPtr result = makeImage(1, 1, 0, 0, depth, 1);
        OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
        EXPECT_TRUE(op->execute(result.get(), {ia.get(), ib.get(), im.get()}));
        return sample(result.get(), 0, 0, 0);
    }
};

// The reference of one sample, computed plainly from the rules of each
// pair of depths.
double
referenceMix(int depth, int maskDepth, double a, double b, double m)
{
    if (depth == F32)
    {
        double f = maskDepth == U8 ? double(IMtoFloat(uint8_t(m)))
                 : maskDepth == U16 ? double(IMtoFloat(uint16_t(m))) : m;
        return a + (b - a) * f;
    }
    const double top = depth == U8 ? 255.0 : 65535.0;
    if (maskDepth == F32)
    {
        long double v = (long double)m * ((long double)b - a) + ((long double)a + 0.5L);
        return !(v > 0) ? 0.0 : v >= top ? top : std::floor(double(v));
    }
    if (depth == U8 && maskDepth == U8)
        return std::floor((a * 255 + m * (b - a)) / 255 + 0.5);
    if (depth == U8)  // the high byte of the 16-bit rounding
        return double(int64_t(std::floor(256 * (a * 65535 + m * (b - a)) / 65535 + 0.5)) >> 8);
    double m16 = maskDepth == U8 ? m * 256 : m;
    return std::floor((a * 65535 + m16 * (b - a)) / 65535 + 0.5);
}

TEST_F(IMDissolveMask, EdgeValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int depth, maskDepth; double a, b, m, want; };
    const Case cases[] = {
        // An 8-bit mask of 0 keeps A, 255 gives B, except on 16 bits.
        {U8, U8, 17, 230, 0, 17},         {U8, U8, 17, 230, 255, 230},
        {F32, U8, 0.25, -0.75, 0, 0.25},   {F32, U8, 0.25, -0.75, 255, -0.75},
        {U16, U8, 0, 65535, 0, 0},         {U16, U8, 0, 65535, 255, 65280},
        // Half masks.
        {U8, U8, 0, 255, 128, 128},        {U16, U16, 0, 65535, 32768, 32768},
        // A full 16-bit mask on 8 bits gives B.
        {U8, U16, 255, 255, 65535, 255},   {U8, U16, 3, 200, 65535, 200},
        // Float masks beyond 0..1: floats unclamped, integers saturate.
        {F32, F32, 0.25, 0.5, 2.0, 0.75},  {U8, F32, 200, 250, 2.0, 255},
        {U8, F32, 10, 200, -1.0, 0},       {U16, F32, 60000, 65000, 3.0, 65535},
        {U8, F32, 10, 200, nan, 0},        {U16, F32, 8198, 65535, 8.720372534298804e-06, 8198},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mix(c.depth, c.maskDepth, c.a, c.b, c.m), c.want)
            << c.depth << "/" << c.maskDepth << " " << c.a << " " << c.b << " " << c.m;
}

// All nine pairs of image and mask depths on varied rows against the plain
// reference, with the per-count loops and the general one.
TEST_F(IMDissolveMask, NinePairsAgainstReference)
{
    for (int depth : {U8, U16, F32})
        for (int maskDepth : {U8, U16, F32})
            for (int channels : {1, 2, 3, 4, 5})
            {
                SCOPED_TRACE(std::to_string(depth) + "/" + std::to_string(maskDepth) + " x" +
                             std::to_string(channels));
                ImgPtr a = makeImage(37, 5, -3, 2, depth, channels);
                ImgPtr b = makeImage(37, 5, -3, 2, depth, channels);
                ImgPtr m = makeImage(37, 5, -3, 2, maskDepth, 1);
                fillPattern(a.get(), 1);
                fillPattern(b.get(), 2);
                fillPattern(m.get(), 3);
                ImgPtr result = makeImage(37, 5, -3, 2, depth, channels);
                OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
                ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), m.get()}));
                for (int y = 2; y < 7; ++y)
                    for (int x = -3; x < 34; ++x)
                        for (int c = 0; c < channels; ++c)
                        {
                            double want = referenceMix(depth, maskDepth, sample(a.get(), x, y, c),
                                                       sample(b.get(), x, y, c),
                                                       sample(m.get(), x, y, 0));
                            if (depth == F32)
                                ASSERT_NEAR(sample(result.get(), x, y, c), want, 1e-6) << x << "," << y;
                            else
                                ASSERT_EQ(sample(result.get(), x, y, c), want) << x << "," << y;
                        }
            }
}

// Where the mask has no data its backing value is the mix; where no input
// has data the result has A's backing colour.
TEST_F(IMDissolveMask, BackingValues)
{
    ImgPtr a = constantImage(IM_Region(8, 4), U8, 2, 40);
    ImgPtr b = constantImage(IM_Region(8, 4), U8, 2, 240);
    ImgPtr m = constantImage(IM_Region(4, 4), U16, 1, 0);
    a->setBackingColor({0.2f, 0.6f});
    m->setBackingColor({1.0f});
    IM_ImgDesc desc;
    OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
    ASSERT_TRUE(op->computeResultDesc({*a, *b, *m}, desc));
    IM_Region wide(10, 4);
    desc.setWindow(wide);
    ImgPtr result(IM_Img::create(desc, "result"));
    ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), m.get()}));
    for (int x = 0; x < 10; ++x)
    {
        double want0 = x < 4 ? 40 : x < 8 ? 240 : 51;
        double want1 = x < 4 ? 40 : x < 8 ? 240 : 153;
        EXPECT_EQ(sample(result.get(), x, 2, 0), want0) << x;
        EXPECT_EQ(sample(result.get(), x, 2, 1), want1) << x;
    }
}

TEST_F(IMDissolveMask, Descriptors)
{
    IM_ImgDesc a(IM_Region(4, 4, 0, 0), U8, 3);
    IM_ImgDesc b(IM_Region(4, 4, 2, 2), U16, 3);
    IM_ImgDesc m(IM_Region(2, 2, -5, 0), F32, 1);
    a.setBackingColor({0.1f, 0.2f, 0.3f});
    IM_ImgDesc result;
    OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
    ASSERT_TRUE(op->computeResultDesc({a, b, m}, result));
    EXPECT_EQ(result.getWindow(), IM_Region(11, 6, -5, 0));
    EXPECT_EQ(result.getBitDepth(), U16);
    EXPECT_EQ(result.getBackingColor(), a.getBackingColor());
    IM_ImgDesc unknown(IM_Region(4, 4), IM_BitDepth::UNKNOWN, 3);
    ASSERT_TRUE(op->computeResultDesc({unknown, a, m}, result));
    EXPECT_EQ(result.getBitDepth(), U8);
    ASSERT_TRUE(op->computeResultDesc({a, unknown, m}, result));
    EXPECT_EQ(result.getBitDepth(), U8);
    IM_ImgDesc untouched = result;
    EXPECT_FALSE(op->computeResultDesc({a, b}, result));
    EXPECT_FALSE(op->computeResultDesc({a, b, m, m}, result));
    EXPECT_EQ(result, untouched);
}

TEST_F(IMDissolveMask, RefusedInputsWriteNothing)
{
    ImgPtr a = constantImage(IM_Region(4, 2), U8, 3, 1);
    ImgPtr b = constantImage(IM_Region(4, 2), U8, 3, 2);
    ImgPtr b16 = constantImage(IM_Region(4, 2), U16, 3, 2);
    ImgPtr b4 = constantImage(IM_Region(4, 2), U8, 4, 2);
    ImgPtr m = constantImage(IM_Region(4, 2), U8, 1, 9);
    ImgPtr m2 = constantImage(IM_Region(4, 2), U8, 2, 9);
    struct Case { IM_Img *a, *b, *m; const char *message; };
    const Case cases[] = {
        {a.get(), b16.get(), m.get(), "Images result and sourceB don't have the same bit depth"},
        {a.get(), b4.get(), m.get(), "Images result and sourceB don't have the same number of channels"},
        {b4.get(), b.get(), m.get(), "Images result and sourceA don't have the same number of channels"},
        {a.get(), b.get(), m2.get(), "Image sourceC needs 1 channels"},
        {a.get(), b.get(), nullptr, "Image sourceC needs 1 channels"},
        {a.get(), nullptr, m.get(), ""},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = constantImage(IM_Region(4, 2), U8, 3, 77);
        std::vector<unsigned char> before = bytesOf(result.get());
        OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
        EXPECT_FALSE(op->execute(result.get(), {c.a, c.b, c.m}));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before);
    }
}

// ---------------------------------------------------------------------------
// Equal bytes on 1, 3 and 8 workers.

class IMPixelOpsWorkers : public OpsTest
{
};

TEST_F(IMPixelOpsWorkers, SameBytesOnEveryPool)
{
    struct Case
    {
        const char *name;
        std::function<bool(ImgPtr &)> run;
    };
    ImgPtr a = makeImage(61, 29, -2, -5, F32, 4);
    ImgPtr b = makeImage(61, 29, 3, -1, F32, 4);
    ImgPtr m = makeImage(40, 20, 0, 0, U16, 1);
    fillPattern(a.get(), 11);
    fillPattern(b.get(), 12);
    fillPattern(m.get(), 13);
    const std::vector<Case> cases = {
        {"masked dissolve",
         [&](ImgPtr &result) {
             OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
             IM_ImgDesc desc;
             if (!op->computeResultDesc({*a, *b, *m}, desc))
                 return false;
             result.reset(IM_Img::create(desc, "result"));
             return op->execute(result.get(), {a.get(), b.get(), m.get()});
         }},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            ImgPtr result;
            ASSERT_TRUE(c.run(result)) << c.name;
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << c.name << " on " << workers << " workers";
        }
    }
}

} // namespace
