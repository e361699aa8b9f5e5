/*
 * Runs the vector warp and the vector blur on small images and compares the results with
 * expectations worked out in plain loops. Builder functions make the images and the configured
 * operations; runOp asks an operation for its result description, allocates that image and
 * executes into it. The references pointRef, areaRef and blurRef recompute single samples, and
 * toStored brings them to the depth of the result. The remaining tests cover refusals, input
 * regions, backing colours, the samplers themselves, abort and the number of workers. The abort
 * flag is global, so the test that raises it must also clear it.
 */
#include "IMOpsTestUtil.h"

#include "IM_AreaSample.h"
#include "IM_Filter.h"
#include "IM_PointSample.h"
#include "IM_VectorBlur.h"
#include "IM_VectorOpLine.h"
#include "IM_VectorWarp.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using OpPtr = std::unique_ptr<IM_Op, OpDeleter>;

// The size comes first, then the origin, which may be negative: 7 by 5 at (-3, 2) covers columns
// -3 to 3 and rows 2 to 6.
ImgPtr
patterned(int w, int h, int x, int y, int depth, int channels, uint32_t seed)
{
    ImgPtr image = makeImage(w, h, x, y, depth, channels);
    fillPattern(image.get(), seed);
    return image;
}

// A float vector image with every vector (vx, vy).
ImgPtr
constantVectors(const IM_Region &window, float vx, float vy)
{
    // Float depth lets the components be negative, larger than 1 or not finite, which tests below
    // rely on. The origin is taken over too, because vectors and input are matched by coordinate
    // and not by offset into the image.
    ImgPtr v = makeImage(window.getWidth(), window.getHeight(), window.getX(), window.getY(), F32, 2);
    for (int y = v->getY(); y <= v->getTopY(); ++y)
        for (int x = v->getX(); x <= v->getLastX(); ++x)
        {
            setSample(v.get(), x, y, 0, vx);
            setSample(v.get(), x, y, 1, vy);
        }
    return v;
}

// A sample read as the kernels read it: levels / 255 or / 65535.
double
value(const IM_Img *image, int x, int y, int c)
{
    // The division is done in single precision before widening to double. The exact integer
    // comparisons further down depend on this rounding, so dividing in double could move a result
    // across a quantisation step.
    double s = sample(image, x, y, c);
    if (image->getBitDepth() == U8)
        return double(float(s) / 255.0f);
    if (image->getBitDepth() == U16)
        return double(float(s) / 65535.0f);
    return s;
}

// A component that is NaN or infinite counts as 0, so it gives no movement along its own axis
// while the other component still applies.
float
vectorComponent(const IM_Img *v, int x, int y, int c)
{
    float f = float(value(v, x, y, c));
    return std::isfinite(f) ? f : 0.0f;
}

// The plain samplers: clamp to the window, floor, and for the bilinear one
// blend with the next column and row inside the window.
double
pointRef(const IM_Img *in, double X, double Y, int c)
{
    // NaN has to be caught before the clamp, since comparisons with it are false and converting it
    // to int is undefined. It maps to the first column or row. After the clamp the floor cannot
    // leave the window.
    X = std::isnan(X) ? in->getX() : std::min<double>(std::max<double>(X, in->getX()), in->getLastX());
    Y = std::isnan(Y) ? in->getY() : std::min<double>(std::max<double>(Y, in->getY()), in->getTopY());
    return value(in, int(std::floor(X)), int(std::floor(Y)), c);
}

// Bilinear reference: blends two columns in each of two rows, then the two rows. With columns
// holding 10 and 20 and X a quarter past the first, fx is 0.25 and a row gives 0.75 * 10 + 0.25 *
// 20 = 12.5.
double
areaRef(const IM_Img *in, double X, double Y, int c)
{
    X = std::isnan(X) ? in->getX() : std::min<double>(std::max<double>(X, in->getX()), in->getLastX());
    Y = std::isnan(Y) ? in->getY() : std::min<double>(std::max<double>(Y, in->getY()), in->getTopY());
    int ix = int(std::floor(X)), iy = int(std::floor(Y));
    double fx = X - ix, fy = Y - iy;
    // On the last column or top row the neighbour is the pixel itself, so the blend returns that
    // pixel and nothing outside the window is read.
    int ix1 = std::min(ix + 1, in->getLastX()), iy1 = std::min(iy + 1, in->getTopY());
    double low = (1 - fx) * value(in, ix, iy, c) + fx * value(in, ix1, iy, c);
    double high = (1 - fx) * value(in, ix, iy1, c) + fx * value(in, ix1, iy1, c);
    // The blend runs in double and is rounded to single precision once, at the end.
    return float((1 - fy) * low + fy * high);
}

// The stored value of a float result in the result's depth.
double
toStored(int depth, float f)
{
    // Integer depths go through the library's own quantisers, so the references share their
    // rounding; a float result is kept unquantised.
    if (depth == U8)
        return IMquantize8(f);
    if (depth == U16)
        return IMquantize16(f);
    return f;
}

// Both images must be non-null, because their descriptions are copied to work out the result's
// size, depth and channels. The result is returned even when execute fails, and the expectations
// here don't stop the calling test.
ImgPtr
runOp(IM_Op &op, IM_Img *input, IM_Img *vector, bool expectOk = true)
{
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc({*input, *vector}, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    EXPECT_EQ(op.execute(result.get(), {input, vector}), expectOk);
    return result;
}

// The scale multiplies the vectors, so a vector of (1, 0) with scale 3 reads three columns to the
// right. The flag picks bilinear sampling when true and point sampling when false.
OpPtr
warp(float scaleX, float scaleY, bool area)
{
    auto *op = new IM_VectorWarp;
    op->setScale(scaleX, scaleY);
    op->setAreaSample(area);
    return OpPtr(op);
}

// The filter parameters must stay the same as those blurRef passes to IM_Filter, otherwise the
// weights of the two differ. The extents give the part of the streak that is used: -1 to 1 is both
// directions, 0 to 1 just the forward half.
OpPtr
blur(float scale, bool area, int filter = IM_Filter::TRIANGLE, float low = -1, float high = 1)
{
    auto *op = new IM_VectorBlur;
    op->setScale(scale, scale);
    op->setAreaSample(area);
    op->setFilter(filter, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    op->setExtents(low, high);
    return OpPtr(op);
}

class IMVector : public OpsTest
{
};

// Each case breaks one requirement while the other arguments are valid, so the expected message
// can be tied to that requirement. A missing vector image gives the same message as one with 1 or
// 3 channels.
TEST_F(IMVector, RefusalsWriteNothing)
{
    ImgPtr in = patterned(5, 4, 0, 0, U8, 3, 1);
    ImgPtr in16 = patterned(5, 4, 0, 0, U16, 3, 2);
    ImgPtr in4 = patterned(5, 4, 0, 0, U8, 4, 3);
    ImgPtr v2 = patterned(5, 4, 0, 0, F32, 2, 4);
    ImgPtr v1 = patterned(5, 4, 0, 0, F32, 1, 5);
    ImgPtr v3 = patterned(5, 4, 0, 0, F32, 3, 6);
    struct Case
    {
        IM_Img *input, *vector;
        bool result;
        std::string message;
    } cases[] = {
        {nullptr, v2.get(), true, "Input"},
        {in.get(), v2.get(), false, "Result"},
        {in16.get(), v2.get(), true, "bit depth"},
        {in4.get(), v2.get(), true, "number of channels"},
        {in.get(), nullptr, true, "Vector needs 2 channels"},
        {in.get(), v1.get(), true, "Vector needs 2 channels"},
        {in.get(), v3.get(), true, "Vector needs 2 channels"},
    };
    for (const Case &c : cases)
    {
        // The result starts with a pattern, and its bytes are saved before the call, so a refusal
        // that had already written or cleared pixels would show.
        ImgPtr result = patterned(5, 4, 0, 0, U8, 3, 7);
        std::vector<unsigned char> before = bytesOf(result.get());
        OpPtr op = warp(1, 1, true);
        EXPECT_FALSE(op->execute(c.result ? result.get() : nullptr, {c.input, c.vector}));
        EXPECT_NE(messages().find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(bytesOf(result.get()), before) << c.message;
    }
    // The blur also refuses a filter type it has none for.
    for (int type : {-1, 11, 12})
    {
        // The vector and input are valid here, which leaves the filter type as the reason for the
        // refusal.
        OpPtr op = blur(1, true, type);
        ImgPtr result = patterned(5, 4, 0, 0, U8, 3, 7);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {in.get(), v2.get()}));
        EXPECT_NE(messages().find("Filter type"), std::string::npos);
        EXPECT_EQ(bytesOf(result.get()), before);
    }
}

TEST_F(IMVector, RegionsModesAndFlags)
{
    OpPtr op = warp(2.1f, 0.5f, false);
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(10, 8, 3, 4), needed));
    ASSERT_EQ(needed.size(), 2u);
    // The input region grows on each side by the scale rounded up: 2.1 gives 3 columns and 0.5
    // gives 1 row. Columns 3 to 12 become 0 to 15 and rows 4 to 11 become 3 to 12. The vector
    // region is not enlarged, as vectors are read at the result pixel.
    EXPECT_EQ(needed[0], IM_Region(16, 10, 0, 3));
    EXPECT_EQ(needed[1], IM_Region(10, 8, 3, 4));

    auto *vop = static_cast<IM_VectorOp *>(op.get());
    const int backing = IM_VectorOp::LINES | IM_VectorOp::VECTOR_BACKING;
    // With a backing vector the whole area shares one vector, so a negligible one can turn the
    // mode into a copy. Both components must be below 0.00001 in magnitude; exactly 0.00001 in
    // either keeps the lines. With vector data the backing value has no say, so zeros change
    // nothing.
    EXPECT_EQ(vop->refineMode(backing, {0.000009f, -0.000009f}), IM_VectorOp::COPY);
    EXPECT_EQ(vop->refineMode(backing, {0.00001f, 0.0f}), backing);
    EXPECT_EQ(vop->refineMode(backing, {0.0f, -0.00001f}), backing);
    EXPECT_EQ(vop->refineMode(IM_VectorOp::LINES | IM_VectorOp::VECTOR_DATA, {0.0f, 0.0f}),
              IM_VectorOp::LINES | IM_VectorOp::VECTOR_DATA);
}

// A vector image over the left half only: with backing 0 the right half is
// a byte copy; with backing (0.5, 0) it is blurred as if its vectors were
// the 8-bit level 128 in x.
TEST_F(IMVector, HalfCoveringVectorImage)
{
    for (bool area : {false, true})
    {
        ImgPtr in = patterned(12, 5, 0, 0, U8, 3, 11);
        // The vectors cover columns 0 to 5 of a 12 column input, so columns 6 to 11 depend on the
        // backing colour alone.
        ImgPtr half = patterned(6, 5, 0, 0, U8, 2, 12);
        OpPtr op = blur(4, area);
        ImgPtr out = runOp(*op, in.get(), half.get());
        for (int y = 0; y < 5; ++y)
            for (int x = 6; x < 12; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(sample(out.get(), x, y, c), sample(in.get(), x, y, c));

        // For an 8-bit image 0.5 becomes 127.5 levels and rounds to 128, which is the level
        // written into the full-width image below.
        half->setBackingColor({0.5f, 0.0f});
        ImgPtr whole = makeImage(12, 5, 0, 0, U8, 2);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 12; ++x)
                for (int c = 0; c < 2; ++c)
                    setSample(whole.get(), x, y, c,
                              x < 6 ? sample(half.get(), x, y, c) : (c == 0 ? 128 : 0));
        ImgPtr a = runOp(*op, in.get(), half.get());
        ImgPtr b = runOp(*op, in.get(), whole.get());
        // The two results must agree in every byte, including near column 6 where covered and
        // uncovered pixels meet. The check after it makes sure that the backing vector changed
        // something, so that agreement is not just two plain copies.
        EXPECT_EQ(bytesOf(a.get()), bytesOf(b.get()));
        EXPECT_NE(bytesOf(a.get()), bytesOf(out.get()));
    }
}

// Result pixels without input data get the result's backing colour; the
// others are computed; a channel mask copies the unselected channels.
TEST_F(IMVector, BackingOutsideInputAndChannelFlags)
{
    // The input covers columns 2 to 7 and rows 1 to 4 of the 10 by 8 result, which leaves a border
    // on all four sides.
    ImgPtr in = patterned(6, 4, 2, 1, F32, 3, 21);
    in->setBackingColor({0.25f, 0.5f, 0.75f});
    ImgPtr vec = constantVectors(IM_Region(10, 8, 0, 0), 0.7f, -0.4f);
    OpPtr op = warp(1.5f, 1.5f, true);
    // The mask is a set of bits, so 1 selects channel 0 and leaves channels 1 and 2 to be copied.
    static_cast<IM_VectorOp *>(op.get())->setChannelMask(1);
    ImgPtr out = makeImage(10, 8, 0, 0, F32, 3);
    out->setBackingColor({0.25f, 0.5f, 0.75f});
    // The old contents differ from the backing colour, so a border pixel that was skipped would be
    // noticed.
    fillPattern(out.get(), 99);
    ASSERT_TRUE(op->execute(out.get(), {in.get(), vec.get()}));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
        {
            bool inside = in->getWindow().contains(x, y);
            for (int c = 0; c < 3; ++c)
            {
                // Outside the input the mask makes no difference: all three channels take the
                // backing colour. Inside, channel 0 is read 1.05 columns to the right and 0.6 rows
                // down, and the other two are equal to the input at the same place.
                double expect;
                if (!inside)
                    expect = c == 0 ? 0.25 : (c == 1 ? 0.5 : 0.75);
                else if (c == 0)
                    expect = areaRef(in.get(), x + 0.7f * 1.5, y - 0.4f * 1.5, 0);
                else
                    expect = sample(in.get(), x, y, c);
                ASSERT_NEAR(sample(out.get(), x, y, c), expect, 1e-6) << x << "," << y << "," << c;
            }
        }
    // With no channel selected the result is the input.
    static_cast<IM_VectorOp *>(op.get())->setChannelMask(0);
    ImgPtr same = runOp(*op, in.get(), vec.get());
    EXPECT_EQ(bytesOf(same.get()), bytesOf(in.get()));
}

TEST_F(IMVector, Samplers)
{
    // A window from column -2, four wide, two rows.
    ImgPtr img = makeImage(4, 2, -2, 0, F32, 1);
    // Columns -2 to 1 hold 10, 20, 30 and 40 in row 0 and 100 more in row 1, so a result shows
    // which pixels were read.
    for (int x = -2; x <= 1; ++x)
        for (int y = 0; y < 2; ++y)
            setSample(img.get(), x, y, 0, 10.0 * (x + 3) + 100.0 * y);
    IM_AreaSample<float> area(img.get());
    IM_PointSample<float> point(img.get());
    float out = 0;
    area.sample(-1.75, 0.0, &out); // x + 0.25 from column -2
    EXPECT_FLOAT_EQ(out, 0.75f * 10 + 0.25f * 20);
    area.sample(-0.25, 0.0, &out); // columns -1 and 0, never extrapolated
    EXPECT_FLOAT_EQ(out, 0.25f * 20 + 0.75f * 30);
    // The floor of -0.7 is -1. Truncation toward zero would give column 0 and the value 30.
    point.sample(-0.7, 0.0, &out);
    EXPECT_EQ(out, 20.0f);
    point.sample(-0.25, 1.0, &out);
    EXPECT_EQ(out, 120.0f);
    // The last column and top row are reached and clamped to, not beyond.
    area.sample(1.0, 1.0, &out);
    EXPECT_EQ(out, 140.0f);
    area.sample(7.5, 9.0, &out);
    EXPECT_EQ(out, 140.0f);
    area.sample(-9.0, -3.0, &out);
    EXPECT_EQ(out, 10.0f);
    // NaN in x selects the first column, and half way between its rows is (10 + 110) / 2 = 60.
    area.sample(std::nan(""), 0.5, &out);
    EXPECT_FLOAT_EQ(out, 60.0f);

    // A window one pixel wide samples that column.
    ImgPtr thin = makeImage(1, 3, 5, 0, F32, 1);
    for (int y = 0; y < 3; ++y)
        setSample(thin.get(), 5, y, 0, y);
    IM_AreaSample<float> thinArea(thin.get());
    // There is no second column to blend with, so the x of 5.6 has no effect and the value is half
    // way between rows 0 and 1.
    thinArea.sample(5.6, 0.5, &out);
    EXPECT_FLOAT_EQ(out, 0.5f);
    thinArea.sample(3.0, 2.0, &out);
    EXPECT_EQ(out, 2.0f);
}

TEST_F(IMVector, WarpPositions)
{
    // 1000 + 0.99999 stays in column 1000: the position is not rounded to
    // single precision.
    ImgPtr in = makeImage(1003, 1, 0, 0, F32, 1);
    for (int x = 0; x < 1003; ++x)
        setSample(in.get(), x, 0, 0, x);
    // Floats near 1000 are about 0.00006 apart, so 1000.99999 held in single precision would
    // become 1001 and select the next column.
    ImgPtr vec = constantVectors(in->getWindow(), 0.99999f, 0.0f);
    OpPtr op = warp(1, 1, false);
    ImgPtr out = runOp(*op, in.get(), vec.get());
    EXPECT_EQ(sample(out.get(), 1000, 0, 0), 1000.0);
    EXPECT_EQ(sample(out.get(), 1002, 0, 0), 1002.0); // clamped at the edge

    // 8-bit output rule: halfway between 0 and 255 gives 128.
    ImgPtr steps = makeImage(4, 2, 0, 0, U8, 1);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            setSample(steps.get(), x, y, 0, (x % 2) * 255);
    // Columns hold 0, 255, 0, 255. Half way between the first two is 127.5, which must round up.
    ImgPtr halfVec = constantVectors(steps->getWindow(), 0.5f, 0.0f);
    OpPtr areaWarp = warp(1, 1, true);
    ImgPtr mid = runOp(*areaWarp, steps.get(), halfVec.get());
    EXPECT_EQ(sample(mid.get(), 0, 0, 0), 128.0);
    // At 0.999 the first pixel gives 254.745 and rounds to 255, and the second gives 0.255 and
    // rounds to 0.
    ImgPtr nearVec = constantVectors(steps->getWindow(), 0.999f, 0.0f);
    ImgPtr near = runOp(*areaWarp, steps.get(), nearVec.get());
    EXPECT_EQ(sample(near.get(), 0, 0, 0), 255.0);
    EXPECT_EQ(sample(near.get(), 1, 0, 0), 0.0);

    // Zero and non-finite vectors reproduce the input bit for bit, the last
    // column and top row included, at every depth and with both samplers.
    for (int depth : {U8, U16, F32})
        for (bool area : {false, true})
            for (float v : {0.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()})
            {
                // The window starts at (-3, 2), so an offset mistaken for a coordinate would also
                // break the comparison.
                ImgPtr src = patterned(7, 5, -3, 2, depth, 4, 31);
                ImgPtr zero = constantVectors(src->getWindow(), v, v);
                OpPtr w = warp(3, 3, area);
                ImgPtr same = runOp(*w, src.get(), zero.get());
                EXPECT_EQ(bytesOf(same.get()), bytesOf(src.get()));
                OpPtr b = blur(3, area);
                ImgPtr still = runOp(*b, src.get(), zero.get());
                EXPECT_EQ(bytesOf(still.get()), bytesOf(src.get()));
            }
}

// The (3, 0) pixel streak (vector (1, 0), scale 3) of density 2 reads 13 samples half a pixel apart:
// with a box filter and an impulse in one column, the result at x counts
// how many samples floor into that column.
TEST_F(IMVector, BlurStreakColumns)
{
    // The samples lie at offsets -3, -2.5 and so on up to 3. Two of them floor into each column
    // except the last, which gets just the one at offset 3. With extents 0 to 1 the offsets 0 to 3
    // remain, 7 samples.
    struct Case
    {
        float low, high;
        int counts[7]; // samples in columns x - 3 .. x + 3
        int total;
    } cases[] = {
        {-1, 1, {2, 2, 2, 2, 2, 2, 1}, 13},
        {0, 1, {0, 0, 0, 2, 2, 2, 1}, 7},
        {-1, 0, {2, 2, 2, 1, 0, 0, 0}, 7},
        {-3, 2, {2, 2, 2, 2, 2, 2, 1}, 13},
    };
    const int x = 8;
    for (const Case &c : cases)
        for (int d = -3; d <= 3; ++d)
        {
            ImgPtr in = makeImage(17, 1, 0, 0, F32, 1);
            // One column is set to 1 and the rest must be 0, so the result at x is the share of
            // samples that fell into column x + d. At column 8 of 17 the streak stays clear of the
            // edges.
            setSample(in.get(), x + d, 0, 0, 1.0);
            ImgPtr vec = constantVectors(in->getWindow(), 1.0f, 0.0f);
            OpPtr op = blur(3, false, IM_Filter::BOX, c.low, c.high);
            // A low extent of -3 is held at -1, which is why the last case has the same counts as
            // the first.
            EXPECT_EQ(static_cast<IM_VectorBlur *>(op.get())->getExtentLow(), std::max(-1.0f, c.low));
            ImgPtr out = runOp(*op, in.get(), vec.get());
            EXPECT_NEAR(sample(out.get(), x, 0, 0), double(c.counts[d + 3]) / c.total, 1e-6)
                << c.low << " " << c.high << " " << d;
        }
}

// The blur line as written plainly.
double
blurRef(const IM_Img *in, const IM_Img *vec, int x, int y, int c, float scale, float density,
        int filter, float low, float high, bool area)
{
    float tx = scale * vectorComponent(vec, x, y, 0);
    float ty = scale * vectorComponent(vec, x, y, 1);
    // A zero vector returns the stored sample itself. Filtering and quantising it again could
    // change its last bits. Negative zero compares equal to 0 and takes this path too.
    if (tx == 0.0f && ty == 0.0f)
        return sample(in, x, y, c);
    float length = std::sqrt(tx * tx + ty * ty);
    // The number of steps to one side is limited by the scale and not by the vector: density 2 and
    // scale 2.5 give floor(5.5) = 5.
    int nMax = std::max(1, int(std::floor(std::fabs(density * scale) + 0.5f)));
    // An infinite length takes the most steps.
    float count = std::floor(density * length + 0.5f);
    // The bounds are tested while the count is still a float, because converting an infinite value
    // to int is undefined. A vector of 1e30 overflows when squared and takes nMax, and one of
    // 1e-30 underflows to length 0 and still takes one step.
    int n = !(count >= 1.0f) ? 1 : count >= float(nMax) ? nMax : int(count);
    std::vector<float> w(size_t(2 * n + 1));
    IM_Filter f(filter, 4, 2 * n + 1, w.data(), 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    // The extents select a part of the 2n + 1 weights, which are always computed for the full
    // streak. With n = 5 and extents -0.5 to 0.25, k runs from -2 to 1, four samples.
    int first = int(std::floor(n * low + 0.5f)), last = int(std::floor(n * high + 0.5f));
    float total = 0, sum = 0;
    float sx = tx / float(n), sy = ty / float(n);
    for (int k = first; k <= last; ++k)
    {
        // The step is single precision but the position is built in double from x, so no rounding
        // error adds up along the streak. k runs between -n and n, which makes n + k a valid
        // index.
        double px = x + double(k) * sx, py = y + double(k) * sy;
        total += w[size_t(n + k)];
        float s = float(area ? areaRef(in, px, py, c) : pointRef(in, px, py, c));
        sum += s * w[size_t(n + k)];
    }
    // Dividing by the weights actually used keeps the brightness when the extents leave some out.
    // Multiplying by the reciprocal rounds differently from a direct division, which matters for
    // results compared exactly.
    return toStored(in->getBitDepth(), sum * (1.0f / total));
}

// Every line class on random images against the plain computation:
// integer results exact, float results within 1e-6.
TEST_F(IMVector, LinesMatchReference)
{
    const int depths[] = {U8, U16, F32};
    uint32_t seed = 100;
    for (bool area : {false, true})
        for (int depth : depths)
            for (int vdepth : depths)
            {
                // The seed changes with every combination, so no two share their images.
                ++seed;
                ImgPtr in = patterned(13, 7, -4, -2, depth, 3, seed);
                ImgPtr vec = patterned(13, 7, -4, -2, vdepth, 2, seed + 1000);
                if (vdepth == F32) // components from -1 to 1
                    for (int y = vec->getY(); y <= vec->getTopY(); ++y)
                        for (int x = vec->getX(); x <= vec->getLastX(); ++x)
                            for (int c = 0; c < 2; ++c)
                                setSample(vec.get(), x, y, c, sample(vec.get(), x, y, c) - 0.5);
                // With the blur's density of 2 this allows at most 5 steps to a side, or 11
                // samples.
                const float scale = 2.5f;
                OpPtr w = warp(scale, scale, area);
                ImgPtr warped = runOp(*w, in.get(), vec.get());
                const float lows[] = {-1.0f, 0.0f, -0.5f};
                const float highs[] = {1.0f, 1.0f, 0.25f};
                const int filters[] = {IM_Filter::TRIANGLE, IM_Filter::BOX, IM_Filter::GAUSSIAN};
                // The vector depth is the innermost of the three depth loops, so it moves together
                // with pick: 8-bit vectors run the Gaussian with -0.5 to 0.25, 16-bit ones the
                // triangle over the full streak and float ones the box over the forward half.
                int pick = int(seed % 3);
                OpPtr b = blur(scale, area, filters[pick], lows[pick], highs[pick]);
                ImgPtr blurred = runOp(*b, in.get(), vec.get());
                double tol = depth == F32 ? 1e-6 : 0.0;
                for (int y = in->getY(); y <= in->getTopY(); ++y)
                    for (int x = in->getX(); x <= in->getLastX(); ++x)
                        for (int c = 0; c < 3; ++c)
                        {
                            // The warp position is formed in double, unlike the blur, whose scaled
                            // vector is first rounded to single precision in blurRef.
                            double X = double(x) + double(vectorComponent(vec.get(), x, y, 0)) * scale;
                            double Y = double(y) + double(vectorComponent(vec.get(), x, y, 1)) * scale;
                            float s = float(area ? areaRef(in.get(), X, Y, c) : pointRef(in.get(), X, Y, c));
                            ASSERT_NEAR(sample(warped.get(), x, y, c), toStored(depth, s), tol)
                                << "warp " << area << depth << vdepth << " " << x << "," << y << " c" << c;
                            ASSERT_NEAR(sample(blurred.get(), x, y, c),
                                        blurRef(in.get(), vec.get(), x, y, c, scale, 2.0f,
                                                filters[pick], lows[pick], highs[pick], area),
                                        tol)
                                << "blur " << area << depth << vdepth << " " << x << "," << y << " c" << c;
                        }
            }
}

// Four float channels take their own streak sums (four channels per
// register, four taps at a time where the processor allows): each channel
// must have the very bits of the same blur run on that channel alone,
// streaks of 1 to 13 taps, inside the window and clamped at its edges.
TEST_F(IMVector, FourChannelBlurMatchesOneChannel)
{
    // A width of 37 is not a multiple of four and leaves a rest at the end of a row. The negative
    // origin also tests addressing by coordinate.
    const int w = 37, h = 23, x0 = -5, y0 = 3;
    ImgPtr in = patterned(w, h, x0, y0, F32, 4, 7);
    ImgPtr vec = patterned(w, h, x0, y0, F32, 2, 8);
    for (int y = vec->getY(); y <= vec->getTopY(); ++y)
        for (int x = vec->getX(); x <= vec->getLastX(); ++x)
            for (int c = 0; c < 2; ++c)
                setSample(vec.get(), x, y, c, 2.0 * sample(vec.get(), x, y, c) - 1.0);
    // Each plane holds one channel of the four-channel image, at the same place and with the same
    // float values.
    std::vector<ImgPtr> planes;
    for (int c = 0; c < 4; ++c)
    {
        planes.push_back(makeImage(w, h, x0, y0, F32, 1));
        for (int y = in->getY(); y <= in->getTopY(); ++y)
            for (int x = in->getX(); x <= in->getLastX(); ++x)
                setSample(planes.back().get(), x, y, 0, sample(in.get(), x, y, c));
    }
    for (bool area : {false, true})
        for (float low : {-1.0f, -0.3f})
        {
            // Lower extents of -1 and -0.3 give different numbers of taps. With 6 steps to a side
            // they start at k = -6 and k = -2, for 13 and 9 taps.
            OpPtr op = blur(3.0f, area, IM_Filter::GAUSSIAN, low, 1.0f);
            ImgPtr out = runOp(*op, in.get(), vec.get());
            for (int c = 0; c < 4; ++c)
            {
                ImgPtr one = runOp(*op, planes[size_t(c)].get(), vec.get());
                for (int y = in->getY(); y <= in->getTopY(); ++y)
                    for (int x = in->getX(); x <= in->getLastX(); ++x)
                        ASSERT_EQ(sample(out.get(), x, y, c), sample(one.get(), x, y, 0))
                            << area << " " << low << " " << x << "," << y << " c" << c;
            }
        }
}

// Vectors that are not finite, signed zeros, tiny and huge components, at
// every position within a run of four pixels: each blurred pixel as the
// plain computation gives it.
TEST_F(IMVector, SpecialVectorsMatchReference)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, -0.0f, nan, inf, -inf, 1e-30f, -0.3f, 0.7f, 1e30f, -1e30f, 0.2f};
    const int count = int(sizeof(values) / sizeof(values[0]));
    // With 11 values this is 47 columns: eleven full runs of four and a rest of three.
    const int w = 4 * count + 3, h = 5;
    for (int channels : {1, 4})
    {
        ImgPtr in = patterned(w, h, 2, -1, F32, channels, 31);
        ImgPtr vec = makeImage(w, h, 2, -1, F32, 2);
        for (int y = vec->getY(); y <= vec->getTopY(); ++y)
            for (int i = 0; i < w; ++i)
            {
                // Pairs that shift by one position per row and per four
                // columns, so that each value meets each lane.
                setSample(vec.get(), 2 + i, y, 0, values[(i + y + 1) % count]);
                setSample(vec.get(), 2 + i, y, 1, values[(i / 4 + 2 * y + 2) % count]);
            }
        for (bool area : {false, true})
        {
            OpPtr op = blur(2.0f, area, IM_Filter::TRIANGLE);
            ImgPtr out = runOp(*op, in.get(), vec.get());
            for (int y = in->getY(); y <= in->getTopY(); ++y)
                for (int x = in->getX(); x <= in->getLastX(); ++x)
                    for (int c = 0; c < channels; ++c)
                        ASSERT_NEAR(sample(out.get(), x, y, c),
                                    blurRef(in.get(), vec.get(), x, y, c, 2.0f, 2.0f,
                                            IM_Filter::TRIANGLE, -1.0f, 1.0f, area),
                                    1e-6)
                            << channels << " " << area << " " << x << "," << y << " c" << c;
        }
    }
}

// A line that raises the abort flag after its first row.
class AbortingLine : public IM_VectorOpLine
{
public:
    // Takes ownership of the line and deletes it together with itself.
    explicit AbortingLine(IM_VectorOpLine *line) : myLine(line) {}
    void processLine(void *result, const void *vector, int y, int firstX, int lastX, int channels,
                     const std::vector<unsigned char> &flags) override
    {
        // The row is finished before the flag goes up, so the failure tested is that of an
        // operation stopped part way and not one that never began.
        myLine->processLine(result, vector, y, firstX, lastX, channels, flags);
        IM_Op::setAbort();
    }

private:
    std::unique_ptr<IM_VectorOpLine> myLine;
};

class AbortingWarp : public IM_VectorWarp
{
public:
    // Wraps whatever line the warp would choose for these depths, so the real kernel still does
    // the work.
    IM_VectorOpLine *createLine(int resultDepth, const IM_Img *input, int vectorDepth) override
    {
        return new AbortingLine(IM_VectorWarp::createLine(resultDepth, input, vectorDepth));
    }
};

TEST_F(IMVector, AbortFailsAndWorkersAgree)
{
    ImgPtr in = patterned(40, 33, 0, 0, F32, 4, 5);
    ImgPtr vec = patterned(40, 33, 0, 0, F32, 2, 6);
    OpPtr aborting(new AbortingWarp);
    static_cast<IM_VectorOp *>(aborting.get())->setScale(2, 2);
    ImgPtr result = makeImage(40, 33, 0, 0, F32, 4);
    // Pixels may already have been written, but execute must still report failure.
    EXPECT_FALSE(aborting->execute(result.get(), {in.get(), vec.get()}));
    // The flag outlives the operation that was aborted, and the blurs below would otherwise start
    // with it raised.
    IM_Op::clearAbort();

    for (bool area : {false, true})
    {
        // Holds one full result for each pool size. The blur is the same in the three runs, so a
        // difference could only come from how the rows were shared out.
        std::vector<std::vector<unsigned char>> outputs;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            OpPtr b = blur(3, area, IM_Filter::MITCHELL);
            ImgPtr out = runOp(*b, in.get(), vec.get());
            outputs.push_back(bytesOf(out.get()));
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        EXPECT_EQ(outputs[0], outputs[2]);
    }
}

} // namespace
