/*
 * Tests for the pixel operations of masked dissolve, interlace and time blur, with a slice run
 * added at the end. Most tests build small images whose samples are known, let the operation
 * describe its result or lay out the result window by hand, execute it, and compare samples,
 * windows and depths with values worked out in advance. The refusal tests copy the result's bytes
 * before a bad call and expect a false return, a given message and unchanged bytes. The last test
 * runs a table of operations on pools of 1, 3 and 8 workers and expects identical bytes.
 */
#include "IMOpsTestUtil.h"

#include "IM_DissolveMask.h"
#include "IM_Interlace.h"
#include "IM_Slice.h"
#include "IM_TimeBlur.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace imtest;

namespace {

// Plain int copies of the depth constants, so that depths can stand in case tables, be looped over
// and be passed to the image helpers as ints.
constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

// Lets a unique_ptr own an operation: at the end of the scope the reference is given back through
// IM_Op::decRef instead of a direct delete. Wrap each new operation in OpPtr at once, so that an
// ASSERT that leaves the test early still releases it.
struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
template <typename T> using OpPtr = std::unique_ptr<T, OpDeleter>;

// An image whose every sample holds one value (a level or a float).
ImgPtr
constantImage(const IM_Region &window, int depth, int channels, double value)
{
    // makeImage takes width, height, x, y, the same order as the IM_Region constructor, so the
    // size comes before the origin.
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
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so can't
        // be used in a function that returns a double. After a failed execute the sample is still
        // read and the caller's comparison runs as well.
        EXPECT_TRUE(op->execute(result.get(), {ia.get(), ib.get(), im.get()}));
        return sample(result.get(), 0, 0, 0);
    }
};

// The reference of one sample, computed plainly from the rules of each
// pair of depths.
double
referenceMix(int depth, int maskDepth, double a, double b, double m)
{
    // Float images take the mask as a factor and stay unclamped: 0.25 and 0.5 with mask 2.0 give
    // 0.25 + 0.25 * 2 = 0.75. The casts to uint8_t and uint16_t matter, as they select the
    // IMtoFloat conversion for the mask's own depth.
    if (depth == F32)
    {
        double f = maskDepth == U8 ? double(IMtoFloat(uint8_t(m)))
                 : maskDepth == U16 ? double(IMtoFloat(uint16_t(m))) : m;
        return a + (b - a) * f;
    }
    const double top = depth == U8 ? 255.0 : 65535.0;
    // With a float mask the integer result is a + m * (b - a) + 0.5, cut down to a whole level and
    // held to 0..top. The test is written !(v > 0) so that a NaN, which fails every ordered
    // comparison, gives 0 as well. Levels 10 and 200 with mask -1 make -179.5 and give 0; 200 and
    // 250 with mask 2 make 300.5 and give 255.
    if (maskDepth == F32)
    {
        long double v = (long double)m * ((long double)b - a) + ((long double)a + 0.5L);
        return !(v > 0) ? 0.0 : v >= top ? top : std::floor(double(v));
    }
    // Both on 8 bits: the mask is a fraction of 255 and the mix rounds to the nearest level.
    // Levels 0 and 255 with mask 128 give 128.
    if (depth == U8 && maskDepth == U8)
        return std::floor((a * 255 + m * (b - a)) / 255 + 0.5);
    // This pair does not round to the nearest 8-bit level. The mix is scaled by 256 and rounded
    // there, then the shift drops the low byte. With a = 0, b = 1 and m = 32768 the scaled mix is
    // 128.002, which rounds to 128 and shifts down to 0, where rounding the mix itself would give
    // 1.
    if (depth == U8)  // the high byte of the 16-bit rounding
        return double(int64_t(std::floor(256 * (a * 65535 + m * (b - a)) / 65535 + 0.5)) >> 8);
    // An 8-bit mask is widened by 256, not 257, so 255 becomes 65280 and falls short of the full
    // 65535. That is why levels 0 and 65535 under a mask of 255 give 65280 and not B.
    double m16 = maskDepth == U8 ? m * 256 : m;
    return std::floor((a * 65535 + m16 * (b - a)) / 65535 + 0.5);
}

TEST_F(IMDissolveMask, EdgeValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // want is compared exactly, also for float images. The float rows therefore use values such as
    // 0.25 and -0.75, which binary floating point holds without rounding; a row with 0.1 would
    // need a tolerance.
    struct Case { int depth, maskDepth; double a, b, m, want; };
    // The last row sits just below a rounding step: 8198 + 57337 * 8.720372534298804e-06 is about
    // 9e-13 less than 8198.5, so the right answer is 8198. Arithmetic that loses this tiny gap
    // arrives at 8198.5 and rounds up to 8199.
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
    // Nine depth pairs times five channel counts make 45 runs. Five channels are included so that
    // a count above the usual four is covered too.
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
                            // The mask is read from channel 0 for each image channel c, as one
                            // mask sample drives the whole pixel.
                            double want = referenceMix(depth, maskDepth, sample(a.get(), x, y, c),
                                                       sample(b.get(), x, y, c),
                                                       sample(m.get(), x, y, 0));
                            // Float results are stored as floats while the reference is computed
                            // in double, hence the tolerance. Integer results must match to the
                            // level, since the reference follows the rounding of each depth pair.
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
    // The backing colours are set before computeResultDesc runs, because the result's descriptor
    // takes its backing colour from A. The mask's backing of 1.0 stands for a full 16-bit mask,
    // which selects B where the mask has no data.
    a->setBackingColor({0.2f, 0.6f});
    m->setBackingColor({1.0f});
    IM_ImgDesc desc;
    OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
    ASSERT_TRUE(op->computeResultDesc({*a, *b, *m}, desc));
    // Two columns wider than A and B, so that columns 8 and 9 lie outside all three inputs.
    IM_Region wide(10, 4);
    desc.setWindow(wide);
    ImgPtr result(IM_Img::create(desc, "result"));
    ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), m.get()}));
    for (int x = 0; x < 10; ++x)
    {
        // Three zones along x. Columns 0 to 3 have mask 0 and keep A's 40. Columns 4 to 7 lie
        // beyond the mask, whose backing gives B's 240. From column 8 on A's backing colour shows
        // on the 8-bit scale: 0.2 * 255 = 51 in channel 0 and 0.6 * 255 = 153 in channel 1.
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
    // The window is the union of all three inputs, mask included: x runs from the mask's -5 to B's
    // 5, which is 11 columns, and y from 0 to 5, which is 6 lines. The mask's float depth has no
    // say in the result depth, which is the deeper of A's 8 and B's 16 bits.
    EXPECT_EQ(result.getWindow(), IM_Region(11, 6, -5, 0));
    EXPECT_EQ(result.getBitDepth(), U16);
    EXPECT_EQ(result.getBackingColor(), a.getBackingColor());
    // An input of unknown depth leaves the choice to the other one, whichever side it is on.
    IM_ImgDesc unknown(IM_Region(4, 4), IM_BitDepth::UNKNOWN, 3);
    ASSERT_TRUE(op->computeResultDesc({unknown, a, m}, result));
    EXPECT_EQ(result.getBitDepth(), U8);
    ASSERT_TRUE(op->computeResultDesc({a, unknown, m}, result));
    EXPECT_EQ(result.getBitDepth(), U8);
    // Kept to show that a call with two or four descriptors instead of three returns false without
    // altering the caller's descriptor.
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
    // The images here differ from the valid set in one respect per row. A null mask is reported as
    // a channel mismatch, while a null B is refused with no message at all.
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
        // The result is filled with 77, a level that none of the inputs holds, and made anew for
        // each case, so a write by one refused call can't hide in the next comparison.
        ImgPtr result = constantImage(IM_Region(4, 2), U8, 3, 77);
        std::vector<unsigned char> before = bytesOf(result.get());
        OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
        EXPECT_FALSE(op->execute(result.get(), {c.a, c.b, c.m}));
        // The whole text is compared, so each round relies on messages() not carrying over what
        // earlier rounds reported.
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before);
    }
}

// ---------------------------------------------------------------------------
// Interlace

// An image whose line y holds base + (y - window y) in every sample, so that
// a result line tells which line of which input it came from.
ImgPtr
linesImage(const IM_Region &window, int depth, int channels, double base)
{
    ImgPtr image = makeImage(window.getWidth(), window.getHeight(), window.getX(), window.getY(),
                             depth, channels);
    // Values count upwards from the window's lowest line, so the top line holds the largest: base
    // 100 over four lines gives 103 at the top. Bases 100 and 200 keep two inputs apart as long as
    // they have at most 100 lines.
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                setSample(image.get(), x, y, c, base + (y - window.getY()));
    return image;
}

// The value of every line of an image, from the top line down; -1 for a
// line whose samples differ.
std::vector<double>
lineValues(const IM_Img *image)
{
    std::vector<double> values;
    for (int y = image->getTopY(); y >= image->getY(); --y)
    {
        // The first sample of the line stands for the line. Once a sample differs v becomes -1 and
        // stays there, because no later sample of these images equals -1, so one stray pixel makes
        // the whole line mismatch.
        double v = sample(image, image->getX(), y, 0);
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int c = 0; c < image->getChannels(); ++c)
                if (sample(image, x, y, c) != v)
                    v = -1;
        values.push_back(v);
    }
    return values;
}

// The lines a fields result must hold, from its top down: the next line of
// A or B by each line's parity, each field from its top down.
std::vector<double>
expectedFields(const IM_Region &window, bool oddFromA, const IM_Img *a, const IM_Img *b)
{
    std::vector<double> values;
    // Each field has its own read position that moves down only when that field supplies a line.
    // The caller must make sure that both fields hold enough lines, since nothing here stops the
    // positions from passing the bottom; the Fields test skips the cases that don't fit before it
    // calls this.
    int lineA = a->getTopY(), lineB = b->getTopY();
    for (int y = window.getTopY(); y >= window.getY(); --y)
    {
        // The parity is that of the line's coordinate, not of its distance from the window's edge.
        // y & 1 also works below zero, where y % 2 would give -1 for odd lines: -3 & 1 is 1.
        bool fromA = ((y & 1) != 0) == oddFromA;
        values.push_back(fromA ? sample(a, a->getX(), lineA--, 0) : sample(b, b->getX(), lineB--, 0));
    }
    return values;
}

class IMInterlace : public OpsTest
{
protected:
    // Sets both switches each time, so tests that use it don't depend on the defaults of a new
    // operation.
    OpPtr<IM_Interlace> makeOp(bool fields, bool oddFromA)
    {
        OpPtr<IM_Interlace> op(new IM_Interlace);
        op->setInputsAreFields(fields);
        op->setOddLinesFromA(oddFromA);
        return op;
    }
};

TEST_F(IMInterlace, Frames)
{
    struct Case { int y; bool oddFromA; std::vector<double> want; };
    // A lines are 100 + k, B lines 200 + k; listed from the top line down.
    const Case cases[] = {
        {0, true, {103, 202, 101, 200}},   // lines 3 and 1 from A
        {0, false, {203, 102, 201, 100}},
        {-3, true, {203, 102, 201, 100}},  // lines 0 .. -3: -1 and -3 are odd
        {-3, false, {103, 202, 101, 200}},
    };
    for (int depth : {U8, U16, F32})
        for (const Case &c : cases)
        {
            // The window's y comes from the case, so the same four lines are tried with an odd
            // line at the top (3) and with an even one (0).
            IM_Region window(5, 4, 2, c.y);
            ImgPtr a = linesImage(window, depth, 3, 100);
            ImgPtr b = linesImage(window, depth, 3, 200);
            OpPtr<IM_Interlace> op = makeOp(false, c.oddFromA);
            IM_ImgDesc desc;
            ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
            EXPECT_EQ(desc.getWindow(), window);
            ImgPtr result(IM_Img::create(desc, "result"));
            ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get()}));
            EXPECT_EQ(lineValues(result.get()), c.want) << depth << " " << c.y << " " << c.oddFromA;
            // In place over A, and into a window inside the frames.
            EXPECT_TRUE(op->canRunInPlace(0));
            // Running in place works for frames because a line taken from A already lies at its
            // own position. Afterwards A holds the interlaced result, and its own lines are
            // unchanged, so the partial run below can use it as input and still expect the same
            // values.
            ASSERT_TRUE(op->execute(a.get(), {a.get(), b.get()}));
            EXPECT_EQ(lineValues(a.get()), c.want);
            // The part covers lines y + 1 and y + 2 of a four-line frame. Counted from the top
            // these are entries 2 and 1 of the wanted list.
            ImgPtr part = makeImage(2, 2, 3, c.y + 1, depth, 3);
            ASSERT_TRUE(op->execute(part.get(), {a.get(), b.get()}));
            EXPECT_EQ(lineValues(part.get()), (std::vector<double>{c.want[1], c.want[2]}));
        }
}

TEST_F(IMInterlace, Fields)
{
    struct Case { int heightA, heightB, y; bool oddFromA; };
    const Case cases[] = {
        {3, 3, 0, true},  {3, 3, 0, false}, {3, 3, 1, true},
        {3, 2, 0, true},  {3, 2, 1, false}, {2, 3, -4, true}, {1, 0, 7, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.heightA) + "+" + std::to_string(c.heightB) + " at " +
                     std::to_string(c.y) + (c.oddFromA ? " odd from A" : " even from A"));
        ImgPtr a = linesImage(IM_Region(4, c.heightA, 1, c.y), U16, 2, 100);
        ImgPtr b = c.heightB ? linesImage(IM_Region(4, c.heightB, 1, c.y), U16, 2, 200)
                             : makeImage(4, 0, 1, c.y, U16, 2);
        OpPtr<IM_Interlace> op = makeOp(true, c.oddFromA);
        // Unlike frames, a field line moves to another row: the top line of a three-line field,
        // row 2, can land on row 5 of the result. Writing over A could therefore destroy lines
        // that are still to be read.
        EXPECT_FALSE(op->canRunInPlace(0));
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
        // The result keeps the origin of the fields and is as high as both together.
        const IM_Region window(4, c.heightA + c.heightB, 1, c.y);
        EXPECT_EQ(desc.getWindow(), window);
        std::vector<IM_Region> regions;
        ASSERT_TRUE(op->computeInputDescs(window, regions));
        ASSERT_EQ(regions.size(), 2u);
        ImgPtr result(IM_Img::create(desc, "result"));
        // computeInputDescs says how many lines the window needs from each field, whether or not
        // the fields have them. Comparing that with the real heights tells in advance if execute
        // must succeed or refuse.
        bool fits = regions[0].getHeight() <= c.heightA && regions[1].getHeight() <= c.heightB;
        if (!fits)
        {
            // The top line's parity asks a field for a line it lacks.
            EXPECT_FALSE(op->execute(result.get(), {a.get(), b.get()}));
            // rfind with position 0 tests for a prefix. The rest of the message, which names the
            // input that is too small, is left open here.
            EXPECT_EQ(messages().rfind("Image Result is not inside of image Source", 0), 0u);
            continue;
        }
        EXPECT_EQ(regions[0], IM_Region(4, c.heightA, 1, c.y));
        EXPECT_EQ(regions[1], IM_Region(4, c.heightB, 1, c.y));
        ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get()}));
        EXPECT_EQ(lineValues(result.get()), expectedFields(window, c.oddFromA, a.get(), b.get()));
    }

    // Two 3-line fields, the top line (5) odd: A's top line first.
    ImgPtr a = linesImage(IM_Region(3, 3), U8, 1, 10);
    ImgPtr b = linesImage(IM_Region(3, 3), U8, 1, 20);
    ImgPtr result = makeImage(3, 6, 0, 0, U8, 1);
    ASSERT_TRUE(makeOp(true, true)->execute(result.get(), {a.get(), b.get()}));
    EXPECT_EQ(lineValues(result.get()), (std::vector<double>{12, 22, 11, 21, 10, 20}));
    ASSERT_TRUE(makeOp(true, false)->execute(result.get(), {a.get(), b.get()}));
    EXPECT_EQ(lineValues(result.get()), (std::vector<double>{22, 12, 21, 11, 20, 10}));

    // A 5-line region whose top line (14, even) belongs to A gives A 3
    // lines, B 2.
    std::vector<IM_Region> regions;
    ASSERT_TRUE(makeOp(true, false)->computeInputDescs(IM_Region(3, 5, 0, 10), regions));
    EXPECT_EQ(regions, (std::vector<IM_Region>{IM_Region(3, 3, 0, 10), IM_Region(3, 2, 0, 10)}));
    // Emptied so that the next comparison sees the regions of the second call alone.
    regions.clear();
    ASSERT_TRUE(makeOp(true, true)->computeInputDescs(IM_Region(3, 5, 0, 10), regions));
    EXPECT_EQ(regions, (std::vector<IM_Region>{IM_Region(3, 2, 0, 10), IM_Region(3, 3, 0, 10)}));
}

TEST_F(IMInterlace, RefusedInputsWriteNothing)
{
    ImgPtr frame = linesImage(IM_Region(720, 486), U8, 3, 1);
    ImgPtr half = linesImage(IM_Region(720, 243), U8, 3, 1);
    ImgPtr moved = linesImage(IM_Region(720, 486, 0, 1), U8, 3, 1);
    ImgPtr frame16 = linesImage(IM_Region(720, 486), U16, 3, 1);
    ImgPtr frame4 = linesImage(IM_Region(720, 486), U8, 4, 1);
    ImgPtr field = linesImage(IM_Region(720, 243), U8, 3, 1);
    ImgPtr shortField = linesImage(IM_Region(720, 242), U8, 3, 1);
    ImgPtr narrowField = linesImage(IM_Region(700, 243), U8, 3, 1);
    struct Case
    {
        bool fields;
        IM_Img *a, *b;
        IM_Region window;
        int depth;
        const char *message;
    };
    const IM_Region full(720, 486);
    const Case cases[] = {
        {false, frame.get(), half.get(), full, U8, "Images SourceA and SourceB are not the same size"},
        {false, frame.get(), moved.get(), full, U8, "Images SourceA and SourceB don't have the same offset"},
        {false, frame.get(), frame16.get(), full, U8, "Images SourceA and SourceB don't have the same bit depth"},
        {false, frame.get(), frame4.get(), full, U8,
         "Images SourceA and SourceB don't have the same number of channels"},
        {false, frame.get(), frame.get(), IM_Region(721, 486), U8, "Image Result is not inside of image SourceA"},
        {false, frame.get(), frame.get(), full, U16, "Images Result and Sources don't have the same bit depth"},
        {true, field.get(), field.get(), IM_Region(720, 487), U8, "Image Result is not inside of image Sources"},
        {true, field.get(), field.get(), full, U16, "Images Result and Sources don't have the same bit depth"},
        // A field one line short or narrower than the result is not read
        // past its data.
        {true, field.get(), shortField.get(), IM_Region(720, 485), U8,
         "Image Result is not inside of image SourceB"},
        {true, narrowField.get(), field.get(), IM_Region(720, 486), U8,
         "Image Result is not inside of image Sources"},
        {true, field.get(), narrowField.get(), IM_Region(720, 486), U8,
         "Image Result is not inside of image SourceB"},
        {true, field.get(), frame16.get(), full, U8, "Images SourceA and SourceB don't have the same bit depth"},
        {false, frame.get(), nullptr, full, U8, ""},
        {true, nullptr, field.get(), full, U8, ""},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(c.window.getWidth(), c.window.getHeight(), c.window.getX(),
                                  c.window.getY(), c.depth, 3);
        fillPattern(result.get(), 5);
        std::vector<unsigned char> before = bytesOf(result.get());
        OpPtr<IM_Interlace> op = makeOp(c.fields, true);
        EXPECT_FALSE(op->execute(result.get(), {c.a, c.b}));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before) << c.message;
    }
    IM_ImgDesc desc;
    // A single descriptor is refused, as the operation needs both inputs.
    EXPECT_FALSE(makeOp(true, true)->computeResultDesc({*field}, desc));
}

// ---------------------------------------------------------------------------
// Time blur

class IMTimeBlur : public OpsTest
{
protected:
    // One step: the result described by the operation from the source and
    // the previous accumulator (an empty descriptor when there is none).
    ImgPtr step(IM_Img *source, IM_Img *prev, float weight, bool final, int mask = 31,
                bool current = false)
    {
        // Each step uses a new operation, so no weight, mask or flag carries over from the frame
        // before.
        OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
        op->setWeight(weight);
        op->setFinal(final);
        op->setChannelMask(mask);
        op->setCurrentFrame(current);
        IM_ImgDesc desc;
        // The descriptor list has two entries even for the first frame, when an empty descriptor
        // takes the accumulator's place. execute gets a null pointer in that same position.
        EXPECT_TRUE(op->computeResultDesc({*source, prev ? IM_ImgDesc(*prev) : IM_ImgDesc()}, desc));
        ImgPtr result(IM_Img::create(desc, "result"));
        EXPECT_TRUE(op->execute(result.get(), {source, prev}));
        return result;
    }

    // The whole range: every frame's source and weight; current is the
    // index of the frame carrying the current-frame flag (-1: none). The
    // accumulators are kept in accs.
    ImgPtr blur(const std::vector<IM_Img *> &sources, const std::vector<float> &weights,
                int mask = 31, int current = -1, std::vector<ImgPtr> *accs = nullptr)
    {
        // Starts as null, which makes the first step run without an accumulator. The last source
        // is run as the final step, so a single source is first and final at once.
        ImgPtr prev;
        for (size_t i = 0; i < sources.size(); ++i)
        {
            ImgPtr next = step(sources[i], prev.get(), weights[i], i + 1 == sources.size(), mask,
                               int(i) == current);
            // The old accumulator is handed over only after step has read it. The first round has
            // none to keep and the final image is returned instead, so n sources leave n - 1
            // entries in accs.
            if (accs && prev)
                accs->push_back(std::move(prev));
            prev = std::move(next);
        }
        return prev;
    }
};

TEST_F(IMTimeBlur, AveragesFrames)
{
    struct Case
    {
        int depth;
        std::vector<double> values;
        std::vector<float> weights;
        std::vector<double> accs;
        double want;
    };
    // Accumulators are floats on the source's own scale. Row one runs 10 * 0.25 = 2.5, then 2.5 +
    // 20 * 0.5 = 12.5, then 12.5 + 30 * 0.25 = 20. The 16-bit row ends at 2000.25 and rounds to
    // 2000. The weights just under 1 end at about 19.999998, which plain truncation would turn
    // into 19.
    const Case cases[] = {
        {U8, {10, 20, 30}, {0.25f, 0.5f, 0.25f}, {2.5, 12.5}, 20},
        // Weights summing to a hair under 1 keep a constant image.
        {U8, {20, 20, 20}, {0.25f, 0.5f, 0.2499999f}, {5, 15}, 20},
        {U16, {1000, 2000, 3001}, {0.25f, 0.5f, 0.25f}, {250, 1250}, 2000},
        {F32, {0.5, 1.0, -2.0}, {0.5f, 0.25f, 0.5f}, {0.25, 0.5}, -0.5},
        // One frame, weight 1: the source; 0.5 of 201 truncates to 100.
        {U8, {201}, {1.0f}, {}, 201},
        {U8, {201}, {0.5f}, {}, 100},
        {U16, {65535}, {1.5f}, {}, 65535},
    };
    for (const Case &c : cases)
    {
        std::vector<ImgPtr> frames;
        std::vector<IM_Img *> sources;
        for (double v : c.values)
        {
            frames.push_back(constantImage(IM_Region(7, 3, 1, 1), c.depth, 4, v));
            sources.push_back(frames.back().get());
        }
        std::vector<ImgPtr> accs;
        ImgPtr result = blur(sources, c.weights, 31, -1, &accs);
        // An ASSERT, since the loop below indexes c.accs by the positions in accs.
        ASSERT_EQ(accs.size(), c.accs.size());
        for (size_t i = 0; i < accs.size(); ++i)
        {
            EXPECT_EQ(accs[i]->getBitDepth(), F32);
            EXPECT_NEAR(sample(accs[i].get(), 4, 2, 3), c.accs[i], 1e-4) << i;
        }
        EXPECT_EQ(result->getBitDepth(), c.depth);
        EXPECT_EQ(result->getWindow(), IM_Region(7, 3, 1, 1));
        // Looks at the last channel of a pixel in the middle, then at the first channel of the
        // window's corner (1, 1).
        EXPECT_EQ(sample(result.get(), 4, 2, 3), c.want) << c.depth << " " << c.values[0];
        EXPECT_EQ(sample(result.get(), 1, 1, 0), c.want);
    }
}

// The finish step rounds half up like the conversion outside the source,
// and both clamp to the levels.
TEST_F(IMTimeBlur, FinishAndCopyRound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // q is the accumulator's value before the final step. It is held as a float, so it can lie
    // between levels, below 0, above the top level or be NaN.
    struct Case { int depth; double q, want; };
    const Case cases[] = {
        {U8, 100.9, 101},   {U8, 100.4, 100},     {U8, 255.7, 255},  {U8, -0.3, 0},
        {U8, 254.6, 255},   {U8, nan, 0},         {U16, 1000.5, 1001}, {U16, 65535.7, 65535},
        {U16, -7, 0},       {F32, 100.9, 100.9},
    };
    for (const Case &c : cases)
    {
        ImgPtr prev = constantImage(IM_Region(3, 2), F32, 2, c.q);
        // Finish: the source adds nothing (weight 0).
        ImgPtr source = constantImage(IM_Region(3, 2), c.depth, 2, 7);
        ImgPtr result = step(source.get(), prev.get(), 0.0f, true);
        // The tolerance covers the float storage of 100.9, as neighbouring floats lie about 7.6e-6
        // apart there. For integer depths it still demands the exact level.
        EXPECT_NEAR(sample(result.get(), 1, 1, 1), c.want, 1e-5) << c.depth << " " << c.q;
        // Outside the source: the copy's conversion.
        ImgPtr elsewhere = constantImage(IM_Region(3, 2, 10, 10), c.depth, 2, 7);
        // Covers both inputs and the gap between them. Pixel (2, 1) lies only in the accumulator
        // and goes through the conversion, (11, 11) only in the source and gets 0 + 7 * 1, and (5,
        // 5) in neither.
        ImgPtr wide = makeImage(13, 12, 0, 0, c.depth, 2);
        OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
        op->setFinal(true);
        op->setWeight(1.0f);
        ASSERT_TRUE(op->execute(wide.get(), {elsewhere.get(), prev.get()}));
        EXPECT_NEAR(sample(wide.get(), 2, 1, 0), c.want, 1e-5) << c.depth << " " << c.q;
        EXPECT_EQ(sample(wide.get(), 11, 11, 0), 7);
        EXPECT_EQ(sample(wide.get(), 5, 5, 0), 0);  // the accumulator's backing colour

        // Runs the copy by itself, on one image instead of a list, and expects the same levels as
        // from the whole time blur.
        OpPtr<TimeBlurCopyOutside> copy(new TimeBlurCopyOutside);
        ImgPtr direct = makeImage(3, 2, 0, 0, c.depth, 2);
        ASSERT_TRUE(copy->execute(direct.get(), prev.get()));
        EXPECT_NEAR(sample(direct.get(), 0, 0, 1), c.want, 1e-5);
    }
    // The copy wants a float source.
    ImgPtr notFloat = constantImage(IM_Region(3, 2), U16, 2, 1);
    ImgPtr direct = makeImage(3, 2, 0, 0, U8, 2);
    OpPtr<TimeBlurCopyOutside> copy(new TimeBlurCopyOutside);
    EXPECT_FALSE(copy->execute(direct.get(), notFloat.get()));
    EXPECT_EQ(messages(), "Image source needs to be Float");
}

// Unselected channels keep the current frame's values, or the first
// frame's when no frame is current; channels from 4 on follow bit 4.
TEST_F(IMTimeBlur, ChannelMask)
{
    std::vector<ImgPtr> frames;
    std::vector<IM_Img *> sources;
    for (int f = 0; f < 3; ++f)
    {
        frames.push_back(makeImage(2, 2, 0, 0, U8, 6));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                for (int c = 0; c < 6; ++c)
                    setSample(frames.back().get(), x, y, c, 10 * (f + 1) + c);
        // The tens tell the frame and the units the channel: frame 1, channel 3 holds 23. With
        // weights 0.25, 0.5 and 0.25 the blurred tens come to 20, the same as frame 1's own, so
        // only the rows that keep frame 0 or 2 tell a kept channel from a blurred one.
        sources.push_back(frames.back().get());
    }
    const std::vector<float> weights = {0.25f, 0.5f, 0.25f};
    struct Case { int mask, current; std::vector<double> want; };
    // Mask 8 selects channel 3 alone, 15 channels 0 to 3, and 16 the channels 4 and 5 together.
    // With mask 15 and frame 0 current, channels 4 and 5 keep that frame's 14 and 15.
    const Case cases[] = {
        {31, -1, {20, 21, 22, 23, 24, 25}},
        {8, -1, {10, 11, 12, 23, 14, 15}},
        {8, 1, {20, 21, 22, 23, 24, 25}},
        {8, 2, {30, 31, 32, 23, 34, 35}},
        {15, 0, {20, 21, 22, 23, 14, 15}},
        {16, -1, {10, 11, 12, 13, 24, 25}},
        {0, 1, {20, 21, 22, 23, 24, 25}},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = blur(sources, weights, c.mask, c.current);
        for (int ch = 0; ch < 6; ++ch)
            EXPECT_EQ(sample(result.get(), 1, 0, ch), c.want[size_t(ch)])
                << "mask " << c.mask << " current " << c.current << " channel " << ch;
    }
    // A single frame: unselected channels are the source.
    ImgPtr single = step(sources[1], nullptr, 0.5f, true, 1);
    // Mask 1 selects channel 0, which is weighted to 20 * 0.5 = 10. Channel 5 is unselected and
    // keeps 25 without the weight.
    EXPECT_EQ(sample(single.get(), 0, 0, 0), 10);
    EXPECT_EQ(sample(single.get(), 0, 0, 5), 25);
}

// Windows: outside the source the first frame writes its backing colour on
// the source's scale, later frames the previous accumulator; inside the
// source but outside the accumulator, the accumulator counts as 0.
TEST_F(IMTimeBlur, Windows)
{
    // A white backing around an 8-bit source stays white.
    ImgPtr first = constantImage(IM_Region(4, 4, 2, 2), U8, 3, 100);
    first->setBackingColor({1.0f, 1.0f, 0.5f});
    ImgPtr wider(IM_Img::create(IM_ImgDesc(IM_Region(8, 8), F32, 3), "acc"));
    OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
    op->setWeight(0.5f);
    ASSERT_TRUE(op->execute(wider.get(), {first.get(), nullptr}));
    // The backing colour is written without the weight: 1.0 * 255 stays 255 although the weight is
    // 0.5. Later frames carry such pixels on unchanged and add nothing there, so a weighted value
    // would end up too dark. Inside the source the weight applies, and 100 * 0.5 gives 50.
    EXPECT_EQ(sample(wider.get(), 0, 0, 0), 255);
    EXPECT_EQ(sample(wider.get(), 0, 0, 2), 127.5);
    EXPECT_EQ(sample(wider.get(), 3, 3, 0), 50);
    ImgPtr last = constantImage(IM_Region(4, 4, 2, 2), U8, 3, 200);
    ImgPtr result = step(last.get(), wider.get(), 0.5f, true);
    EXPECT_EQ(result->getWindow(), IM_Region(8, 8));
    EXPECT_EQ(sample(result.get(), 7, 7, 0), 255);
    // The carried 127.5 rounds half up to 128 in the final 8-bit image. Inside the source the sum
    // is 50 + 200 * 0.5 = 150.
    EXPECT_EQ(sample(result.get(), 7, 7, 2), 128);
    EXPECT_EQ(sample(result.get(), 3, 3, 1), 150);

    // A later source reaching beyond the accumulator: the overlap adds,
    // the rest starts from 0 (unselected channels: the source when
    // current, else 0).
    ImgPtr acc = constantImage(IM_Region(4, 4), F32, 2, 40);
    // Columns 2 to 5, against the accumulator's 0 to 3. Columns 2 and 3 overlap, and the union is
    // 6 wide.
    ImgPtr beyond = constantImage(IM_Region(4, 4, 2, 0), U8, 2, 100);
    for (bool current : {false, true})
    {
        // Only channel 0 is selected. It becomes 40 + 100 * 0.25 = 65 in the overlap and 0 + 25
        // where there is only the source. Channel 1 takes the source's 100 unweighted when the
        // frame is current, and otherwise keeps what the accumulator holds.
        ImgPtr out = step(beyond.get(), acc.get(), 0.25f, false, 1, current);
        EXPECT_EQ(out->getWindow(), IM_Region(6, 4));
        EXPECT_EQ(sample(out.get(), 0, 1, 0), 40);      // outside the source
        EXPECT_EQ(sample(out.get(), 3, 1, 0), 65);      // both
        EXPECT_EQ(sample(out.get(), 5, 1, 0), 25);      // source only
        EXPECT_EQ(sample(out.get(), 3, 1, 1), current ? 100 : 40);
        EXPECT_EQ(sample(out.get(), 5, 1, 1), current ? 100 : 0);
    }

    // A source that misses the result: no kernel, the outside rule alone.
    ImgPtr far = constantImage(IM_Region(2, 2, 50, 50), U16, 2, 1000);
    far->setBackingColor({0.5f, 0.0f});
    ImgPtr start(IM_Img::create(IM_ImgDesc(IM_Region(3, 3), F32, 2), "acc"));
    op->setWeight(1.0f);
    ASSERT_TRUE(op->execute(start.get(), {far.get(), nullptr}));
    // 0.5 on the 16-bit scale is 32767.5. A float holds it exactly, so no tolerance is needed.
    EXPECT_EQ(sample(start.get(), 1, 1, 0), 0.5f * 65535.0f);
    ImgPtr later(IM_Img::create(IM_ImgDesc(IM_Region(3, 3), U16, 2), "final"));
    op->setFinal(true);
    // Reads the accumulator while it still holds 40. The in-place run below overwrites it, so it
    // has to come after this one.
    ASSERT_TRUE(op->execute(later.get(), {far.get(), acc.get()}));
    EXPECT_EQ(sample(later.get(), 1, 1, 0), 40);

    // Run in place over the accumulator.
    ImgPtr same = constantImage(IM_Region(4, 4), U8, 2, 100);
    OpPtr<IM_TimeBlur> inPlace(new IM_TimeBlur);
    inPlace->setWeight(0.5f);
    // Input 1 is the accumulator. The run then writes 40 + 100 * 0.5 = 90 into the image it reads
    // from.
    EXPECT_TRUE(inPlace->canRunInPlace(1));
    ASSERT_TRUE(inPlace->execute(acc.get(), {same.get(), acc.get()}));
    EXPECT_EQ(sample(acc.get(), 2, 2, 1), 90);
}

TEST_F(IMTimeBlur, Descriptors)
{
    IM_ImgDesc source(IM_Region(4, 4, 2, 2), U16, 3);
    source.setPixelAspect(2.0f);
    IM_ImgDesc prev(IM_Region(4, 4, 0, 0), F32, 3);
    OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
    IM_ImgDesc result;
    // Set before the call to show that the operation leaves the caller's data kind as it was. The
    // pixel aspect, by contrast, is taken from the source.
    result.setDataKind(IM_ImgDesc::LOG);
    ASSERT_TRUE(op->computeResultDesc({source, prev}, result));
    // The union of 0..3 and 2..5 in both directions. A step that is not final gives a float
    // accumulator with a black backing, whatever the source's depth.
    EXPECT_EQ(result.getWindow(), IM_Region(6, 6, 0, 0));
    EXPECT_EQ(result.getBitDepth(), F32);
    EXPECT_EQ(result.getChannels(), 3);
    EXPECT_EQ(result.getBackingColor(), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(result.getPixelAspect(), 2.0f);
    EXPECT_EQ(result.getDataKind(), IM_ImgDesc::LOG);
    op->setFinal(true);
    // An empty accumulator descriptor adds nothing to the window, and the final flag switches the
    // result back to the source's depth.
    ASSERT_TRUE(op->computeResultDesc({source, IM_ImgDesc()}, result));
    EXPECT_EQ(result.getWindow(), source.getWindow());
    EXPECT_EQ(result.getBitDepth(), U16);
    EXPECT_FALSE(op->computeResultDesc({}, result));
}

TEST_F(IMTimeBlur, RefusedInputsWriteNothing)
{
    ImgPtr source8 = constantImage(IM_Region(3, 3), U8, 3, 1);
    ImgPtr source4 = constantImage(IM_Region(3, 3), U8, 4, 1);
    ImgPtr acc = constantImage(IM_Region(3, 3), F32, 3, 1);
    ImgPtr acc4 = constantImage(IM_Region(3, 3), F32, 4, 1);
    ImgPtr acc16 = constantImage(IM_Region(3, 3), U16, 3, 1);
    struct Case { bool final; int resultDepth; IM_Img *source, *prev; const char *message; };
    // The depth rule depends on the final flag: an unfinished result must be float, a final one
    // must have the source's depth. The 8-bit result of row one would be accepted if the step were
    // final.
    const Case cases[] = {
        {false, U8, source8.get(), nullptr, "Image Accumulator needs to be Float"},
        {true, U16, source8.get(), nullptr, "Images Result and Source don't have the same bit depth"},
        {false, F32, source4.get(), nullptr,
         "Images Result and Source don't have the same number of channels"},
        {false, F32, source8.get(), acc16.get(), "Image Prev Accumulator needs to be Float"},
        {true, U8, source8.get(), acc4.get(),
         "Images Source and Prev Accumulator don't have the same number of channels"},
        {false, F32, nullptr, acc.get(), ""},
    };
    for (const Case &c : cases)
    {
        // One pixel larger than the source on each side, so the bytes also reveal a write to the
        // border outside the source that happens before the inputs are refused.
        ImgPtr result = constantImage(IM_Region(5, 5, -1, -1), c.resultDepth, 3, 3);
        std::vector<unsigned char> before = bytesOf(result.get());
        OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
        op->setFinal(c.final);
        op->setWeight(0.5f);
        EXPECT_FALSE(op->execute(result.get(), {c.source, c.prev}));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before) << c.message;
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
        // Creates the result image in its argument and returns false if a call or a check of its
        // own fails. The lambdas capture the images below by reference, so they may run only while
        // this test's locals exist.
        std::function<bool(ImgPtr &)> run;
    };
    // A and B overlap only in part, so the time blur and dissolve cases meet pixels that one input
    // has and the other lacks.
    ImgPtr a = makeImage(61, 29, -2, -5, F32, 4);
    ImgPtr b = makeImage(61, 29, 3, -1, F32, 4);
    ImgPtr m = makeImage(40, 20, 0, 0, U16, 1);
    fillPattern(a.get(), 11);
    fillPattern(b.get(), 12);
    fillPattern(m.get(), 13);
    ImgPtr fieldA = makeImage(45, 17, 1, -4, U8, 3);
    ImgPtr fieldB = makeImage(45, 16, 1, -4, U8, 3);
    fillPattern(fieldA.get(), 14);
    fillPattern(fieldB.get(), 15);
    const std::vector<Case> cases = {
        {"interlace frames",
         [&](ImgPtr &result) {
             OpPtr<IM_Interlace> op(new IM_Interlace);
             result = makeImage(61, 29, -2, -5, F32, 4);
             // The same frame serves as both inputs, so the result equals that frame whichever
             // input a line is taken from.
             return op->execute(result.get(), {a.get(), a.get()});
         }},
        {"interlace fields",
         [&](ImgPtr &result) {
             OpPtr<IM_Interlace> op(new IM_Interlace);
             // The odd-lines switch keeps its default here, and the check below expects even lines
             // from A. That suits the heights: lines -4 to 28 hold 17 even and 16 odd numbers,
             // just the lines of fieldA and fieldB.
             op->setInputsAreFields(true);
             IM_ImgDesc desc;
             if (!op->computeResultDesc({*fieldA, *fieldB}, desc))
                 return false;
             result.reset(IM_Img::create(desc, "result"));
             if (!op->execute(result.get(), {fieldA.get(), fieldB.get()}))
                 return false;
             // Every band finds its field lines.
             for (int y = result->getTopY(), la = fieldA->getTopY(), lb = fieldB->getTopY();
                  y >= result->getY(); --y)
             {
                 const IM_Img *from = (y & 1) ? fieldB.get() : fieldA.get();
                 int line = (y & 1) ? lb-- : la--;
                 // Fields and result have the same width, channels and depth, so the result's row
                 // size is valid for both addresses.
                 if (memcmp(result->getLineAddr(y), from->getLineAddr(line),
                            size_t(result->getBytesPerRow())) != 0)
                     return false;
             }
             return true;
         }},
        {"time blur accumulate",
         [&](ImgPtr &result) {
             OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
             op->setWeight(0.3f);
             op->setChannelMask(5);
             // Taller than either input. Where the columns of both overlap, lines -5 to -2 lie
             // only in the accumulator, 24 to 27 only in the source, and 28 and 29 in neither, so
             // the bands meet each of these situations.
             result = makeImage(61, 35, -2, -5, F32, 4);
             return op->execute(result.get(), {b.get(), a.get()});
         }},
        {"time blur finish",
         [&](ImgPtr &result) {
             OpPtr<IM_TimeBlur> op(new IM_TimeBlur);
             op->setWeight(0.7f);
             op->setFinal(true);
             result = makeImage(45, 33, 1, -4, U8, 3);
             ImgPtr acc = makeImage(45, 20, 1, -4, F32, 3);
             fillPattern(acc.get(), 16);
             return op->execute(result.get(), {fieldA.get(), acc.get()});
         }},
        {"slice of four bands",
         [&](ImgPtr &result) {
             OpPtr<IM_Slice> op(new IM_Slice);
             op->setSliceCount(4);
             std::vector<IM_Region> bands;
             if (!op->computeInputDescs(a->getWindow(), bands))
                 return false;
             std::vector<ImgPtr> parts;
             std::vector<IM_Img *> inputs;
             for (const IM_Region &band : bands)
             {
                 // Takes ownership of the sub-image. parts has to live until execute has returned,
                 // since inputs holds bare pointers into it, in the order of the bands.
                 parts.emplace_back(a->getSubImage(band));
                 inputs.push_back(parts.back().get());
             }
             result = makeImage(61, 29, -2, -5, F32, 4);
             // Putting the bands back together must give A again, so this case checks the content
             // as well as the agreement between pools.
             return op->execute(result.get(), inputs) && bytesOf(result.get()) == bytesOf(a.get());
         }},
        {"masked dissolve",
         [&](ImgPtr &result) {
             OpPtr<IM_DissolveMask> op(new IM_DissolveMask);
             IM_ImgDesc desc;
             if (!op->computeResultDesc({*a, *b, *m}, desc))
                 return false;
             // The described window is the union of the three inputs, x from -2 to 63 and y from
             // -5 to 27. Much of it lies outside the mask, so mixing by the mask's backing value
             // is compared across the pools too.
             result.reset(IM_Img::create(desc, "result"));
             return op->execute(result.get(), {a.get(), b.get(), m.get()});
         }},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            // The pool is restarted before each run, so the worker count is settled before the
            // operation starts.
            restartPool(workers);
            ImgPtr result;
            ASSERT_TRUE(c.run(result)) << c.name;
            // An empty list marks the first run, the one with a single worker. Its bytes are the
            // reference for the runs on 3 and 8 workers.
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << c.name << " on " << workers << " workers";
        }
    }
}

} // namespace
