// The separable convolution: its kernel builder, appliers, edge handlers,
// copy and post loops, and the operation run on the worker pool.

#include "IMOpsTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_MetaMap.h"
#include "IM_SepConvolve.h"
#include "IM_SepConvolveEdge.h"
#include "IM_SepConvolveFixed.h"
#include "IM_SepConvolveFixed16.h"
#include "IM_SepConvolveFloatPels.h"
#include "IM_SepConvolveIntPels.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace imtest;

namespace {

// Deleter for operations held in a unique_ptr: it gives back the pointer's one reference through
// IM_Op::decRef instead of calling delete, so an operation is released by its reference count. A
// unique_ptr does not call its deleter for a null pointer, so an empty SepPtr needs no check here.
struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
using SepPtr = std::unique_ptr<IM_SepConvolve, OpDeleter>;

// Makes an operation with the settings the kernel depends on. The shape and edge mode are plain
// ints so that tests can also pass values outside the valid range, such as shape 9; nothing is
// built or checked here, and such a value shows up as an error in buildKernel or execute.
SepPtr
makeOp(int shape, int floatMath, float sx, float sy, int edge = IM_SepConvolve::EDGE_BORDER)
{
    SepPtr op(new IM_SepConvolve);
    op->setKernelShape(shape);
    op->setFloatMath(floatMath);
    op->setKernelSize(sx, sy);
    op->setEdgeMode(edge);
    return op;
}

// One direction built by the operation's builder.
struct Built
{
    // Holds copies of what buildKernel returns through its reference parameters. For shapes whose
    // weights follow from the length, such as the integer box, both vectors stay empty and the
    // scale and shift carry the result; otherwise ints or floats holds one weight for each tap.
    bool ok = false;
    int length = 0;
    uint8_t shift = 0;
    int32_t scale = 0;
    std::vector<int32_t> ints;
    std::vector<float> floats;
};

// Calls buildKernel for one size and turns its raw arrays into vectors. The builder hands over
// arrays made with new[], so this function has to free them. It may also change the operation, as
// an integer quadratic kernel switches it to float arithmetic, so callers can read getFloatMath
// afterwards.
Built
build(IM_SepConvolve &op, float size)
{
    Built b;
    int32_t *ki = nullptr;
    float *kf = nullptr;
    b.ok = op.buildKernel(size, ki, kf, b.length, b.shift, b.scale);
    // The pointers started as null, so a non-null one means the builder allocated that array. The
    // copy relies on b.length being the element count and has to come before the delete below.
    if (ki)
        b.ints.assign(ki, ki + b.length);
    if (kf)
        b.floats.assign(kf, kf + b.length);
    // Deleting a null pointer does nothing, so a kernel kind that was not built needs no test
    // here.
    delete[] ki;
    delete[] kf;
    return b;
}

} // namespace

//---------------------------------------------------------------------------
// Kernel builder.

TEST(IMSepConvolveKernels, KernelLengths)
{
    // Expected tap counts by shape, arithmetic and size. The nonzero lengths are odd, so a kernel
    // has a centre tap. In integer arithmetic a box of 3.2 takes 3 taps, while the float box takes
    // 5 and gives the end taps a fraction. Float Gaussians from size 6 up have lengths of the form
    // 5w - 4 for an odd w: 11 for w = 3, 21 for w = 5, 31 for w = 7.
    struct Case
    {
        int shape;
        int floatMath;
        float size;
        int length;
    } cases[] = {
        {0, 0, 3.2f, 3},  {0, 1, 3.2f, 5},  {4, 0, 5.0f, 5},   {4, 1, 5.0f, 5},   {0, 0, 6.0f, 7},
        {4, 1, 6.0f, 11}, {4, 1, 5.7f, 7},  {0, 0, 10.0f, 11}, {4, 1, 10.0f, 11}, {0, 0, 20.0f, 21},
        {4, 1, 20.0f, 31}, {4, 1, 16.0f, 21},
        // Sizes of 1 or less pass through.
        {0, 0, 1.0f, 1},  {0, 1, 1.0f, 1},  {4, 1, 0.5f, 1},   {0, 0, -3.0f, 1},  {0, 1, 1.01f, 3},
        // No length at all.
        {0, 0, NAN, 0},   {0, 1, 1.0e9f, 0},
    };
    for (const Case &c : cases)
    {
        // The length depends on the shape and the arithmetic as well as the size, so a fresh
        // operation is made for each case; no kernel has to be built before asking.
        SepPtr op = makeOp(c.shape, c.floatMath, c.size, c.size);
        EXPECT_EQ(op->getKernelLength(c.size), c.length) << c.shape << " " << c.size;
    }
}

// Checks the builder's output form by form: integer box and triangle as a scale and shift, float
// kernels as weights with an optional divisor, integer Gaussians as weights summing to a power of
// two, and the weights of shapes 5 and 6, where full strength is 2^shift.
TEST(IMSepConvolveKernels, BuilderTable)
{
    // Tolerance for the weights that are listed with a few decimals. The padded integer-valued
    // weights further down use a tolerance of 0, as whole numbers this small are exact in a float.
    const float q = 1e-5f;
    {
        SepPtr op = makeOp(0, 0, 5, 5);
        Built b = build(*op, 5.0f);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.length, 5);
        EXPECT_EQ(b.shift, 13);
        // The scale is 2^shift divided by the tap count: 8192 / 5 = 1638.4, kept as 1638. Five
        // taps then add up to 8190 of 8192, slightly less than one.
        EXPECT_EQ(b.scale, 1638);
        EXPECT_TRUE(b.ints.empty() && b.floats.empty());
    }
    {
        SepPtr op = makeOp(1, 0, 5, 5);
        Built b = build(*op, 5.0f);
        EXPECT_EQ(b.length, 5);
        EXPECT_EQ(b.shift, 14);
        // The triangle over five taps has the weights 1, 2, 3, 2, 1, which sum to 9, so the scale
        // is 16384 / 9 = 1820.4, kept as 1820.
        EXPECT_EQ(b.scale, 1820);
        EXPECT_TRUE(b.ints.empty() && b.floats.empty());
    }
    // A scale of 0 means the weights are already normalised. A nonzero scale is the sum to divide
    // by: the size 14 triangle counts 0 to 8 and back, 2 * 28 + 8 = 64, and the size 16 quadratic
    // is 81 - k * k for k from -9 to 9, which sums to 969. Both end in zero taps, the padding.
    struct FloatCase
    {
        int shape;
        int floatMath;
        float size;
        std::vector<float> weights;
        int32_t scale;
        float tolerance;
    } floats[] = {
        {1, 1, 5.0f, {0.08f, 0.24f, 0.36f, 0.24f, 0.08f}, 0, q},
        {1, 1, 14.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 64, 0},
        {2, 1, 4.0f, {0.042969f, 0.273438f, 0.367188f, 0.273438f, 0.042969f}, 0, q},
        {2, 1, 16.0f, {0, 17, 32, 45, 56, 65, 72, 77, 80, 81, 80, 77, 72, 65, 56, 45, 32, 17, 0}, 969, 0},
        // Integer arithmetic switches quadratic kernels to float.
        {2, 0, 4.0f, {0.042969f, 0.273438f, 0.367188f, 0.273438f, 0.042969f}, 0, q},
        {3, 1, 5.0f, {0.0512f, 0.256f, 0.3856f, 0.256f, 0.0512f}, 0, q},
    };
    for (const FloatCase &c : floats)
    {
        // Each case needs its own operation, because building the integer quadratic kernel changes
        // the arithmetic setting of the one it is built on.
        SepPtr op = makeOp(c.shape, c.floatMath, c.size, c.size);
        Built b = build(*op, c.size);
        ASSERT_TRUE(b.ok);
        // A wrong count does not stop the test, so the loop below also stops at the end of the
        // shorter vector.
        EXPECT_EQ(b.floats.size(), c.weights.size()) << c.shape << " " << c.size;
        EXPECT_TRUE(b.ints.empty());
        for (size_t i = 0; i < c.weights.size() && i < b.floats.size(); ++i)
            EXPECT_NEAR(b.floats[i], c.weights[i], c.tolerance) << c.shape << " " << c.size << " " << i;
        EXPECT_EQ(b.scale, c.scale);
        // Read after the build: the case that started with float arithmetic off must now report it
        // on, since its weights came back as floats.
        EXPECT_EQ(op->getFloatMath(), 1);
    }
    // Integer Gaussians: the side taps rounded, the centre takes the rest,
    // so the weights sum to exactly 2^shift.
    struct IntCase
    {
        int shape;
        float size;
        float softness;
        int shift;
        std::vector<int32_t> weights;
    } ints[] = {
        {4, 5.0f, 0.0f, 12, {147, 999, 1804, 999, 147}},
        {4, 3.0f, 0.0f, 11, {337, 1374, 337}},
        {5, 7.0f, 0.0f, 11, {2048, 2048, 2048, 2048, 2048, 2048, 2048}},
        {6, 7.0f, 0.5f, 11, {1517, 1857, 2001, 2048, 2001, 1857, 1517}},
    };
    // The Gaussian rows sum to a power of two: 147 + 999 + 1804 + 999 + 147 = 4096 = 2^12. Shapes
    // 5 and 6 are different: each tap has a strength of its own and 2048 = 2^11 stands for full
    // strength, so the sum of their weights has no meaning.
    for (const IntCase &c : ints)
    {
        SepPtr op = makeOp(c.shape, 0, c.size, c.size);
        // Softness has to be set before the build because it shapes the weights. At 0 the seven
        // taps are flat at 2048; at 0.5 the outer ones fall to 1517, about 0.74 of full strength.
        op->setSoftness(c.softness);
        Built b = build(*op, c.size);
        ASSERT_TRUE(b.ok);
        EXPECT_TRUE(b.floats.empty());
        EXPECT_EQ(b.shift, c.shift) << c.shape << " " << c.size;
        EXPECT_EQ(b.ints, c.weights) << c.shape << " " << c.size;
    }
    {
        // At softness 1 the float form of shape 5 tapers further: the end taps have 0.4818 of the
        // centre's strength. As with the integer form the centre is 1 and the weights are not
        // normalised to sum to one.
        SepPtr op = makeOp(5, 1, 7, 7);
        op->setSoftness(1.0f);
        Built b = build(*op, 7.0f);
        std::vector<float> disc = {0.4818f, 0.8144f, 0.9544f, 1.0f, 0.9544f, 0.8144f, 0.4818f};
        // This one has to stop the test on a mismatch, since the loop indexes both vectors by the
        // expected length.
        ASSERT_EQ(b.floats.size(), disc.size());
        for (size_t i = 0; i < disc.size(); ++i)
            EXPECT_NEAR(b.floats[i], disc[i], 1e-3) << i;
        // The shift is reported as 11 here too, although the weights are floats and are not scaled
        // by it.
        EXPECT_EQ(b.shift, 11);
    }
    {
        // Float arithmetic just above a size of 1: three taps, outer
        // intervals of width 0.005.
        SepPtr op = makeOp(0, 1, 1.01f, 1.01f);
        Built b = build(*op, 1.01f);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.length, 3);
        // A size of 1 passes through instead of failing.
        b = build(*op, 1.0f);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.length, 1);
    }
}

// A blur must not brighten or darken an image, so its weights have to sum to one. The sizes mix
// whole and fractional values, because a fractional size changes the end taps and any error in
// them would show in the sum.
TEST(IMSepConvolveKernels, UnpaddedFloatKernelsSumToOne)
{
    for (int shape = 1; shape <= 4; ++shape)
        for (float size : {1.01f, 2.5f, 3.0f, 4.2f, 5.0f, 7.3f, 9.9f, 11.0f, 14.6f})
        {
            SepPtr op = makeOp(shape, 1, size, size);
            Built b = build(*op, size);
            ASSERT_TRUE(b.ok);
            if (b.scale)
                continue; // padded integer weights
            // Added up in double so that the tolerance measures the error of the weights, not that
            // of the addition.
            double sum = 0;
            for (float w : b.floats)
                sum += w;
            EXPECT_NEAR(sum, 1.0, 2e-6) << shape << " " << size;
        }
    // Integer Gaussians of many sizes sum to exactly 2^shift.
    for (float size = 1.6f; size < 40.0f; size += 1.7f)
    {
        // In integer arithmetic the sum has to be exact: a Gaussian applied with a shift would
        // otherwise turn a flat area into a different level.
        SepPtr op = makeOp(4, 0, size, size);
        Built b = build(*op, size);
        int64_t sum = 0;
        for (int32_t w : b.ints)
        {
            // The centre weight is what remains after the side weights have been rounded, so a
            // poor choice of shift could drive it below zero; the sum alone would not show that.
            EXPECT_GE(w, 0);
            sum += w;
        }
        EXPECT_EQ(sum, int64_t(1) << b.shift) << size;
    }
}


//---------------------------------------------------------------------------
// Appliers against a direct weighted sum.

namespace {

// Fills a run with uniform values from a fixed seed, so a failure can be repeated. With integral
// set the values are floored: bounds of 0 and 256 give the levels 0 to 255, which is why callers
// pass the top level plus one.
std::vector<float>
randomRun(int count, double lo, double hi, unsigned seed, bool integral)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    std::vector<float> v(static_cast<size_t>(count));
    for (float &x : v)
        x = integral ? float(std::floor(dist(gen))) : float(dist(gen));
    return v;
}

// The fractional box's weights for a size over L taps.
std::vector<double>
boxWeights(double size, int length)
{
    // Inner taps weigh 1 / size and the two end taps share what is left. For a size of 4.2 over 5
    // taps, g is 0.2381 and the end factor is 1 - 0.8 / 2 = 0.6, so the total is (3 + 2 * 0.6) * g
    // = 4.2 * g = 1. When size and length are equal, the end taps are full.
    double g = 1.0 / size, e = (1.0 - (length - size) * 0.5) * g;
    std::vector<double> w(size_t(length), g);
    w.front() = w.back() = e;
    return w;
}

// Full convolution of two weight lists, used to work out what several box passes in a row amount
// to as one kernel. Convolving five boxes of width w this way gives 5w - 4 taps.
std::vector<double>
convolve(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            r[i + j] += a[i] * b[j];
    return r;
}

// Runs a float applier over n outputs into one channel of a 3-channel
// row; the other channels must keep their values.
template <typename T>
std::vector<T>
runInterleaved(const IM_SepConvolvePels &a, const std::vector<float> &src, int n, int length)
{
    // The row has one pixel more than the applier may write, and each sample starts at 7. A write
    // to a neighbouring channel or past the end then replaces a 7 and is caught below.
    std::vector<T> row(size_t(3 * n + 3), T(7));
    // Work lines are made to the count and length the applier itself asks for. The extra element
    // keeps the vectors non-empty, so an applier that asks for lines of length 0 still gets
    // pointers to real storage.
    std::vector<std::vector<float>> lines(size_t(a.getNumWorkLines()),
                                          std::vector<float>(size_t(a.getWorkLineLength(n) + 1)));
    // These pointers refer into the vectors above, so the lines must not be resized once they have
    // been collected.
    std::vector<void *> work;
    for (auto &l : lines)
        work.push_back(l.data());
    // The precondition of convolveLine: n outputs of a kernel with length taps read n + length - 1
    // samples, because the last window starts at n - 1. The kernel does not shorten at the ends;
    // the extension by the edge handlers provides the extra samples.
    EXPECT_GE(src.size(), size_t(n + length - 1));
    // The last three arguments are the number of outputs, the channel to write and the step
    // between pixels. An applier without work lines is given a null pointer.
    a.convolveLine(row.data(), src.data(), work.empty() ? nullptr : work.data(), n, 1, 3);
    std::vector<T> out;
    for (int i = 0; i < n; ++i)
    {
        out.push_back(row[size_t(3 * i + 1)]);
        EXPECT_EQ(row[size_t(3 * i)], T(7));
        EXPECT_EQ(row[size_t(3 * i + 2)], T(7));
    }
    // The sample of the written channel just after the last output. It is the first one an applier
    // that runs one step too far would change, and for n = 0 it is the check that nothing was
    // written.
    EXPECT_EQ(row[size_t(3 * n + 1)], T(7));
    return out;
}

} // namespace

// Runs each float applier on random samples and compares it with a plain weighted sum in double.
// The box and the multi-pass Gaussian get reference weights derived here from their size; the
// other kernels use the builder's weights, divided by the scale when there is one.
TEST(IMSepConvolveKernels, FloatAppliersMatchDirectSums)
{
    const int n = 57;
    // The sizes reach different forms of each kernel: boxes with whole and fractional widths,
    // triangles and quadratics with padded weights, and Gaussians applied both directly (size 5)
    // and as box passes (size 16).
    struct Case
    {
        const char *name;
        float size;
        int shape;
    } cases[] = {{"box 4.2", 4.2f, 0},    {"box 5", 5.0f, 0},         {"box 9.6", 9.6f, 0},
                 {"linear 14", 14.0f, 1}, {"linear 23.5", 23.5f, 1},  {"quadratic 16", 16.0f, 2},
                 {"quadratic 30.2", 30.2f, 2}, {"gaussian 16", 16.0f, 4}, {"gaussian 5", 5.0f, 4},
                 {"cubic 6", 6.0f, 3}};
    for (const Case &c : cases)
    {
        SepPtr op = makeOp(c.shape, 1, c.size, c.size);
        Built b = build(*op, c.size);
        ASSERT_TRUE(b.ok) << c.name;
        const int len = b.length;
        std::unique_ptr<IM_SepConvolvePels> a;
        // The reference weights. They are left empty for the shapes that use the builder's own
        // array and are filled in after the switch.
        std::vector<double> w;
        switch (c.shape)
        {
        case 0:
            // The box applier is given no weights, only the size and length, so the reference
            // comes from boxWeights and tests its fractional end taps independently.
            a.reset(new IM_SCBoxFloat<float, clampFloat32>(c.size, len));
            w = boxWeights(c.size, len);
            break;
        case 1:
            a.reset(new IM_SCLinearFloat<float, clampFloat32>(c.size, len, b.floats.data(), b.scale));
            break;
        case 2:
            a.reset(new IM_SCQuadraticFloat<float, clampFloat32>(c.size, len, b.floats.data(), b.scale));
            break;
        case 3:
            a.reset(new IM_SCGenericFloat<float, clampFloat32>(b.floats.data(), len, false));
            break;
        default:
        {
            // Kept as a pointer to the concrete type because the box width queries below belong to
            // the Gaussian. The base pointer takes ownership at once, so g must not be deleted
            // here.
            auto *g = new IM_SCGaussianFloat<float, clampFloat32>(c.size, len, b.floats.data());
            a.reset(g);
            // A nonzero box width means the Gaussian is made of five box passes; zero means it is
            // applied straight from its weights. At size 16 the length is 21, so the box width is
            // 5, as 5 * 5 - 4 = 21, and a work line holds n + 20 samples, the same as the input of
            // the whole kernel.
            if (g->getBoxWidth())
            {
                EXPECT_EQ(len, 5 * g->getBoxWidth() - 4);
                EXPECT_EQ(g->getWorkLineLength(n), n + 5 * g->getBoxWidth() - 5);
                // The box passes use a fractional width of their own, which getPassWidth returns,
                // spread over getBoxWidth taps.
                std::vector<double> box = boxWeights(g->getPassWidth(), g->getBoxWidth());
                w = box;
                // The first pass is the box itself, so four more convolutions make up the five.
                for (int p = 1; p < 5; ++p)
                    w = convolve(w, box);
            }
            else
                EXPECT_EQ(g->getWorkLineLength(n), 0);
            EXPECT_EQ(g->getNumWorkLines(), 2);
        }
        }
        // Only the shapes without derived reference weights get here. Their taps are divided by
        // the scale where it is nonzero, so the size 14 triangle's centre of 8 becomes 8 / 64 =
        // 0.125.
        if (w.empty())
        {
            double sum = 0;
            for (float f : b.floats)
                sum += f;
            for (float f : b.floats)
                w.push_back(b.scale ? f / b.scale : f);
            if (b.scale)
            {
                // A padded kernel must add up to the very scale it is divided by, otherwise its
                // output would drift from the level of the input.
                EXPECT_NEAR(sum, b.scale, 1e-3);
            }
        }
        // Stops here on a mismatch, as the reference sum below reads len weights.
        ASSERT_EQ(int(w.size()), len) << c.name;
        // Exactly the samples the n windows need, with values below 0 and above 1 so that the
        // appliers are also tried outside the usual range of pixels.
        std::vector<float> src = randomRun(n + len - 1, -0.5, 1.5, 11, false);
        std::vector<float> out = runInterleaved<float>(*a, src, n, len);
        for (int i = 0; i < n; ++i)
        {
            // The window of output i starts at sample i, so its centre is at i + len / 2. The
            // caller of an applier therefore places the source half a kernel before the first
            // pixel.
            double ref = 0;
            for (int k = 0; k < len; ++k)
                ref += w[size_t(k)] * src[size_t(i + k)];
            // The tolerance has to cover single precision and also the flushing of small results
            // to 0, which may change a value by up to 0.00001.
            EXPECT_NEAR(out[size_t(i)], ref, 1e-5) << c.name << " " << i;
        }
        // n = 1 takes the first window only; n = 0 writes nothing.
        std::vector<float> one = runInterleaved<float>(*a, src, 1, len);
        EXPECT_NEAR(one[0], out[0], 1e-5) << c.name;
        // The checks are inside runInterleaved: the single pixel of the row must still hold 7 in
        // the written channel.
        runInterleaved<float>(*a, src, 0, len);
    }
}

// Runs filtered side by side give what each run gives alone, bit for bit,
// whether read from an array, fetched row by row or filtered in place.
TEST(IMSepConvolveKernels, RunsSideBySideMatchSingleRuns)
{
    // Hands out the samples row by row: row j holds sample j of each run, one lane per run.
    struct Rows : IM_SCRowSource
    {
        const float *data;
        int lanes;
        const float *row(int j) override { return data + size_t(j) * size_t(lanes); }
    };
    // Uses a single row buffer again and again and appends it to all when the row is reported
    // done. It therefore shows whether an applier finishes one row before it asks for the next.
    struct Sink : IM_SCRowSink
    {
        std::vector<uint8_t> row, all;
        void *buffer(int) override { return row.data(); }
        void done(int) override { all.insert(all.end(), row.begin(), row.end()); }
    };
    // Float outputs written straight into rows of their own.
    struct RowsSink : IM_SCRowSink
    {
        // Here row i has a place of its own in the output, so nothing is left to do in done() and
        // separateRows can answer true.
        std::vector<float> all;
        size_t runs;
        void *buffer(int i) override { return all.data() + size_t(i) * runs; }
        void done(int) override {}
        bool separateRows() const override { return true; }
    };
    const int n = 37;
    for (float size : {4.2f, 9.0f, 16.0f, 31.5f})
        for (int shape : {0, 4})
        {
            // The kernel is built in float arithmetic and applied twice, once to float and once to
            // 8-bit output, so both ways of storing a result are compared.
            SepPtr op = makeOp(shape, 1, size, size);
            Built b = build(*op, size);
            std::unique_ptr<IM_SepConvolvePels> fa, ba;
            if (shape == 0)
            {
                fa.reset(new IM_SCBoxFloat<float, clampFloat32>(size, b.length));
                ba.reset(new IM_SCBoxFloat<uint8_t, clampUint8>(size, b.length));
            }
            else
            {
                fa.reset(new IM_SCGaussianFloat<float, clampFloat32>(size, b.length, b.floats.data()));
                ba.reset(new IM_SCGaussianFloat<uint8_t, clampUint8>(size, b.length, b.floats.data()));
            }
            // A Gaussian applied from its weights filters one run at a time.
            ASSERT_EQ(fa->canConvolveRuns(), shape == 0 || size > 6.0f) << size << " " << shape;
            if (!fa->canConvolveRuns())
                continue;
            // Run counts on both sides of four, with one that is a multiple of it, so that grouped
            // runs and leftover ones are both tried.
            for (int runs : {1, 3, 4, 9})
            {
                const int len = n + b.length - 1;
                // Samples are interleaved: sample k of run r is at k * runs + r.
                std::vector<float> src = randomRun(len * runs, -0.5, 255.5, unsigned(runs), false);
                // A stretch of zeros, whose float results are flushed to 0.
                for (int k = 12 * runs; k < (12 + b.length + 3) * runs && k < len * runs; ++k)
                    src[size_t(k)] = 0.0f;
                // getRunScratch counts in bytes. Dividing by the size of a float may round down,
                // so two elements are added to cover the remainder.
                std::vector<float> scratch(fa->getRunScratch(runs) / sizeof(float) + 2);
                // Filled with -9 so that an output left unwritten does not match its reference.
                std::vector<float> out(size_t(n * runs), -9.0f);
                // Writes each run as one stretch: the runs start n elements apart and the outputs
                // of a run are 1 apart. The other calls produce interleaved rows, which is why the
                // comparisons below use two kinds of index.
                fa->convolveRuns(out.data(), n, 1, src.data(), runs, scratch.data(), n);
                Rows rows;
                rows.data = src.data();
                rows.lanes = runs;
                Sink sink;
                sink.row.resize(size_t(runs));
                // The same samples again, fetched through the row source and stored as bytes
                // through the sink. The scratch memory is used again without being cleared, so an
                // applier must not count on its contents.
                ba->convolveRows(rows, sink, runs, scratch.data(), n);
                ASSERT_EQ(sink.all.size(), size_t(n * runs));
                RowsSink rowsSink;
                rowsSink.runs = size_t(runs);
                rowsSink.all.assign(size_t(n * runs), -9.0f);
                fa->convolveRows(rows, rowsSink, runs, scratch.data(), n);
                // And in place over one row of interleaved runs.
                std::vector<float> row = src, rowOut(size_t(n * runs), -9.0f);
                // Works on a copy, since filtering in place may overwrite its input, and src is
                // still needed as the reference.
                fa->convolveRowInPlace(rowOut.data(), row.data(), runs, scratch.data(), n);
                std::vector<uint8_t> row8Out(size_t(n * runs));
                // Restores the samples for the second in-place call, as the first may have changed
                // them.
                row = src;
                ba->convolveRowInPlace(row8Out.data(), row.data(), runs, scratch.data(), n);
                for (int r = 0; r < runs; ++r)
                {
                    // Takes run r out of the interleaved samples so that it can be filtered alone
                    // by the single-run applier.
                    std::vector<float> one(static_cast<size_t>(len));
                    for (int i = 0; i < len; ++i)
                        one[size_t(i)] = src[size_t(i * runs + r)];
                    std::vector<float> f = runInterleaved<float>(*fa, one, n, b.length);
                    std::vector<uint8_t> u = runInterleaved<uint8_t>(*ba, one, n, b.length);
                    for (int i = 0; i < n; ++i)
                    {
                        // Compared without a tolerance, because pixels must not depend on how many
                        // runs were filtered together. With 3 runs, output 5 of run 2 is at 2 * 37
                        // + 5 = 79 in out and at 5 * 3 + 2 = 17 in the interleaved results.
                        ASSERT_EQ(out[size_t(r * n + i)], f[size_t(i)]) << size << " " << runs << " " << r;
                        ASSERT_EQ(sink.all[size_t(i * runs + r)], u[size_t(i)]) << size << " " << r;
                        ASSERT_EQ(rowsSink.all[size_t(i * runs + r)], f[size_t(i)]) << size << " " << runs << " " << r;
                        ASSERT_EQ(rowOut[size_t(i * runs + r)], f[size_t(i)]) << size << " " << runs << " " << r;
                        ASSERT_EQ(row8Out[size_t(i * runs + r)], u[size_t(i)]) << size << " " << r;
                    }
                }
            }
        }
}

// Integer appliers are compared exactly with 64-bit reference arithmetic, at both integer depths,
// for kernel lengths from 3 to 31.
TEST(IMSepConvolveKernels, IntegerAppliersAreExact)
{
    const int n = 41;
    for (int depth : {0, 1})
    {
        const int64_t top = depth ? 65535 : 255;
        for (int len : {3, 5, 9, 31})
        {
            // Levels from 0 to top inclusive. They are whole numbers of at most 65535, which a
            // float holds exactly, so the conversion to int32_t loses nothing.
            std::vector<float> f = randomRun(n + len, 0, double(top + 1), unsigned(len + depth), true);
            std::vector<int32_t> src(f.begin(), f.end());
            // Box and triangle: the exact rounded quotient.
            const int h = len >> 1;
            // Both are given a scale and shift of 0, so the correct quotient can only come from
            // the length: the box divides by len and the triangle by (h + 1) squared.
            std::unique_ptr<IM_SepConvolvePels> box, tent;
            if (depth)
            {
                box.reset(new IM_SCBoxInt<uint16_t, clampUint16>(len, 0, 0));
                tent.reset(new IM_SCLinearInt<uint16_t, clampUint16>(len, 0, 0));
            }
            else
            {
                box.reset(new IM_SCBoxInt<uint8_t, clampUint8>(len, 0, 0));
                tent.reset(new IM_SCLinearInt<uint8_t, clampUint8>(len, 0, 0));
            }
            // Besides a full run, one and two outputs are tried, as running sums treat the first
            // window differently from those that follow.
            for (int m : {n, 1, 2})
            {
                std::vector<uint16_t> ob(static_cast<size_t>(m)), ot(static_cast<size_t>(m));
                std::vector<uint8_t> ob8(static_cast<size_t>(m)), ot8(static_cast<size_t>(m));
                box->convolveLine(depth ? (void *)ob.data() : (void *)ob8.data(), src.data(), nullptr, m, 0, 1);
                tent->convolveLine(depth ? (void *)ot.data() : (void *)ot8.data(), src.data(), nullptr, m, 0, 1);
                for (int i = 0; i < m; ++i)
                {
                    // The weights of the triangle climb from 1 to h + 1 and fall again, so their
                    // sum is (h + 1) squared: for len = 5 they are 1, 2, 3, 2, 1 and nt is 9.
                    int64_t sb = 0, st = 0, nt = int64_t(h + 1) * (h + 1);
                    for (int k = 0; k < len; ++k)
                    {
                        sb += src[size_t(i + k)];
                        st += int64_t(k <= h ? k + 1 : len - k) * src[size_t(i + k)];
                    }
                    // Integer form of the quotient plus a half, rounded down. A box sum of 13 over
                    // 5 taps gives (26 + 5) / 10 = 3, since 2.6 rounds up. A tie, which the
                    // triangle can have as nt is 4 for len = 3, also rounds up.
                    int64_t rb = (2 * sb + len) / (2 * len), rt = (2 * st + nt) / (2 * nt);
                    EXPECT_EQ(depth ? ob[size_t(i)] : ob8[size_t(i)], rb) << len << " " << i;
                    EXPECT_EQ(depth ? ot[size_t(i)] : ot8[size_t(i)], rt) << len << " " << i;
                }
            }
        }
    }
    // Generic, erode and dilate from fixed-point weights.
    const int32_t weights[5] = {300, 1000, 1544, 1000, 300}; // sums to 4096
    // Strengths of one partial, three full and one zero tap, where 2048 is full. The zero tap must
    // have no effect on either the minimum or the maximum.
    const int32_t morph[5] = {700, 2048, 2048, 2048, 0};
    std::vector<float> f = randomRun(n + 4, 0, 256, 5, true);
    std::vector<int32_t> src(f.begin(), f.end());
    // The weights are symmetric, so both settings of the last argument must produce the same
    // output, and both are compared with the same sum below.
    IM_SCGenericInt<uint8_t> folded(weights, 5, 12, true), direct(weights, 5, 12, false);
    IM_SCErodeInt<uint8_t> erode(morph, 5, 11);
    IM_SCDilateInt<uint8_t> dilate(morph, 5, 11);
    std::vector<uint8_t> a(n), b(n), e(n), d(n);
    folded.convolveLine(a.data(), src.data(), nullptr, n, 0, 1);
    direct.convolveLine(b.data(), src.data(), nullptr, n, 0, 1);
    erode.convolveLine(e.data(), src.data(), nullptr, n, 0, 1);
    dilate.convolveLine(d.data(), src.data(), nullptr, n, 0, 1);
    for (int i = 0; i < n; ++i)
    {
        // The minimum starts at the top level and the maximum at 0, both scaled by 2^11, so they
        // are the results of a kernel whose taps all have zero strength.
        int64_t s = 0, mn = int64_t(255) << 11, mx = 0;
        for (int k = 0; k < 5; ++k)
        {
            int64_t x = src[size_t(i + k)];
            s += weights[k] * x;
            // Erosion weighs the distance from white, dilation the level itself. For a tap of 700
            // and x = 155, erosion sees 522240 - 700 * 100 = 452240, or level 221 after rounding,
            // and dilation sees 108500, or level 53. A weaker tap thus pulls towards the neutral
            // end in both.
            mn = std::min(mn, (int64_t(255) << 11) - morph[k] * (255 - x));
            mx = std::max(mx, morph[k] * x);
        }
        // Adding half of 2^12 before the shift rounds to the nearest level instead of down.
        EXPECT_EQ(a[size_t(i)], (s + 2048) >> 12) << i;
        EXPECT_EQ(b[size_t(i)], (s + 2048) >> 12) << i;
        EXPECT_EQ(e[size_t(i)], (mn + 1024) >> 11) << i;
        EXPECT_EQ(d[size_t(i)], (mx + 1024) >> 11) << i;
    }
}

TEST(IMSepConvolveKernels, ConstantRunsStayConstant)
{
    // The builder's box weights floor a flat 255 to 254 when not rounded;
    // every integer applier keeps it.
    std::vector<int32_t> flat(40, 255), flat16(40, 65535);
    std::vector<uint8_t> out(8);
    IM_SCBoxInt<uint8_t, clampUint8>(3, 1365, 12).convolveLine(out.data(), flat.data(), nullptr, 8, 0, 1);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 255));
    std::vector<uint16_t> out16(8);
    // With 16 bits, rounding the builder's weights would not be enough: 65535 * 8190 / 8192 is
    // about 65519. The result of 65535 requires a division by the length.
    IM_SCBoxInt<uint16_t, clampUint16>(5, 1638, 13).convolveLine(out16.data(), flat16.data(), nullptr, 8, 0, 1);
    EXPECT_EQ(out16, std::vector<uint16_t>(8, 65535));
    const int32_t weights[3] = {512, 1024, 512};
    IM_SCGenericInt<uint8_t>(weights, 3, 11, true).convolveLine(out.data(), flat.data(), nullptr, 8, 0, 1);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 255));
    // Erode with a partial end weight and a zero weight leaves a uniform
    // run; dilate with full weights is the maximum.
    const int32_t partial[3] = {700, 2048, 0};
    // Level 100 passes the full tap as 100, while the partial tap gives a higher value and the
    // zero tap gives white, so the minimum is still 100.
    std::vector<int32_t> run(40, 100);
    IM_SCErodeInt<uint8_t>(partial, 3, 11).convolveLine(out.data(), run.data(), nullptr, 8, 0, 1);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 100));
    // Float arithmetic on 8-bit pixels rounds to the nearest level.
    std::vector<float> flatf(40, 255.0f);
    IM_SCBoxFloat<uint8_t, clampUint8>(4.2f, 5).convolveLine(out.data(), flatf.data(), nullptr, 8, 0, 1);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 255));
    EXPECT_EQ(clampUint8::fromDouble(254.9), 255);
    EXPECT_EQ(clampUint8::fromDouble(254.4), 254);
    // Values that round to a level outside the range are held at its ends.
    EXPECT_EQ(clampUint8::fromDouble(-0.4), 0);
    EXPECT_EQ(clampUint8::fromDouble(255.3), 255);
    // Converting NaN to an integer is undefined in C++, so it needs a result of its own, here 0.
    EXPECT_EQ(clampUint8::fromDouble(NAN), 0);
    // Rounding this value up gives 65536, which does not fit in 16 bits and would wrap to 0
    // without the clamp.
    EXPECT_EQ(clampUint16::fromDouble(65535.5), 65535);
}

// The float counterparts of the morphology appliers, followed by the flush of small running sums
// to zero and the agreement of the plain and vector forms of putSums.
TEST(IMSepConvolveKernels, FloatMorphologyAndFlush)
{
    const float ones[3] = {1.0f, 1.0f, 1.0f};
    IM_SCDilateFloat<float, clampFloat32> dilate(ones, 3);
    IM_SCErodeFloat<float, clampFloat32> erode(ones, 3);
    std::vector<float> out(3);
    // Negative samples must dilate to 0 and samples above 1 must erode to 1: the extremes start at
    // 0 and 1, as the integer forms start at black and white.
    std::vector<float> negative(5, -0.5f), high(5, 2.0f), mixed = {0.5f, 2.0f, 3.0f};
    dilate.convolveLine(out.data(), negative.data(), nullptr, 3, 0, 1);
    EXPECT_EQ(out[0], 0.0f);
    erode.convolveLine(out.data(), high.data(), nullptr, 3, 0, 1);
    EXPECT_EQ(out[0], 1.0f);
    erode.convolveLine(out.data(), mixed.data(), nullptr, 1, 0, 1);
    EXPECT_EQ(out[0], 0.5f);
    // Running sums flush results within 0.00001 of 0; direct sums do not.
    std::vector<float> tiny(5, 0.000004f);
    IM_SCBoxFloat<float, clampFloat32>(5.0f, 5).convolveLine(out.data(), tiny.data(), nullptr, 1, 0, 1);
    EXPECT_EQ(out[0], 0.0f);
    const float fifths[5] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    IM_SCGenericFloat<float, clampFloat32>(fifths, 5, true).convolveLine(out.data(), tiny.data(), nullptr, 1, 0, 1);
    EXPECT_NEAR(out[0], 0.000004f, 1e-10);
    // Sums rounded to single precision become the same pixels four at a
    // time as one by one, on both sides of the flush bound and at the
    // edges of the float range.
    const double inf = std::numeric_limits<double>::infinity();
    // Neighbouring floats around the flush bound: 0x1.4f8b58p-17 is the float nearest to 0.00001,
    // 0x1.4f8b5ap-17 is the next one up, and 0x1.4f8b59p-17 lies halfway and rounds to the first.
    // The two long constants lie just to either side of that halfway point. 3.5e38 exceeds the
    // largest float and 1e-40 is below the normal range.
    std::vector<double> sums = {0.00001, -0.00001, 0x1.4f8b58p-17, -0x1.4f8b58p-17, 0x1.4f8b5ap-17,
                                -0x1.4f8b5ap-17, 0x1.4f8b59p-17, -0x1.4f8b59p-17, 0x1.4f8b58fffffffp-17,
                                0x1.4f8b590000001p-17, 0.0, -0.0, 1e-40, -1e-300, 3.5e38, -3.5e38,
                                inf, -inf, std::nan(""), 0.5, -0.25, 1.0};
    std::vector<float> four(sums.size()), one(sums.size());
    // The last argument picks the vector form where the processor has AVX2; elsewhere both calls
    // take the plain form and the comparison holds trivially.
    IM_SC::putSums<float, clampFloat32, true>(four.data(), sums.data(), sums.size(), IM_SC::haveAvx2());
    IM_SC::putSums<float, clampFloat32, true>(one.data(), sums.data(), sums.size(), false);
    // Compares bits, not values: NaN is unequal to itself, and 0.0 equals -0.0, so an ordinary
    // comparison would fail on the first and miss a difference in the second.
    for (size_t i = 0; i < sums.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&four[i], &one[i], sizeof(float))) << sums[i];
    // Places the bound between two adjacent floats: the one nearest to 0.00001 is flushed and the
    // next one up is kept.
    EXPECT_EQ(one[2], 0.0f);
    EXPECT_EQ(one[4], float(0x1.4f8b5ap-17));
}

//---------------------------------------------------------------------------
// Edge handlers.

TEST(IMSepConvolveKernels, EdgeHandlers)
{
    // The numbers passed to extendLine are the samples to add on the left, the samples in the row,
    // the samples to add on the right, the channel and the number of channels. Two plus four plus
    // two fill the line of eight.
    const uint8_t row[4] = {10, 20, 30, 40};
    std::vector<int32_t> line(8);
    IM_SCEdgeMirrorHorizontal<uint8_t, int32_t>().extendLine(line.data(), row, 2, 4, 2, 0, 1);
    EXPECT_EQ(line, (std::vector<int32_t>{30, 20, 10, 20, 30, 40, 40, 30}));
    IM_SCEdgeBorderHorizontal<uint8_t, int32_t>().extendLine(line.data(), row, 2, 4, 2, 0, 1);
    EXPECT_EQ(line, (std::vector<int32_t>{10, 10, 10, 20, 30, 40, 40, 40}));
    // A row too short for the reflection stays within its samples.
    std::vector<int32_t> longLine(12);
    IM_SCEdgeMirrorHorizontal<uint8_t, int32_t>().extendLine(longLine.data(), row, 5, 2, 5, 0, 1);
    EXPECT_EQ(longLine, (std::vector<int32_t>{20, 20, 20, 20, 20, 10, 20, 20, 10, 10, 10, 10}));
    // No extension: the converted samples only, one channel of five.
    const uint16_t px[10] = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    std::vector<float> two(2);
    IM_SCEdgeBlackHorizontal<uint16_t, float>({0, 0, 0, 0, 0}, true).extendLine(two.data(), px, 0, 2, 0, 4, 5);
    EXPECT_EQ(two, (std::vector<float>{5.0f, 15.0f}));

    // Backing colours are fractions and are scaled to the levels of the pixels: 0.5 * 255 = 127.5
    // rounds to 128, and 0.5 * 65535 to 32768. The line is wider than a pixel, so 1.2 stays 306
    // and is not cut to 255. Float pixels take the colour unchanged.
    struct Case
    {
        int depth;
        float backing;
        double expected;
    } cases[] = {{0, 0.5f, 128}, {0, 0.2f, 51}, {0, 1.2f, 306}, {1, 0.5f, 32768},
                 {2, 0.5f, 0.5}, {2, -0.25f, -0.25}};
    for (const Case &c : cases)
    {
        // Channel 4 of a five-channel image takes the fifth backing value.
        std::vector<float> back = {0.9f, 0.9f, 0.9f, 0.9f, c.backing};
        const float fpx[5] = {0, 0, 0, 0, 0};
        const uint8_t bpx[5] = {0, 0, 0, 0, 0};
        const uint16_t spx[5] = {0, 0, 0, 0, 0};
        std::vector<int32_t> li(3);
        std::vector<float> lf(3);
        if (c.depth == 0)
        {
            // One sample in the middle and one added on each side, so elements 0 and 2 are the
            // backing colour.
            IM_SCEdgeBlackHorizontal<uint8_t, int32_t>(back, true).extendLine(li.data(), bpx, 1, 1, 1, 4, 5);
            EXPECT_EQ(li[0], c.expected);
            EXPECT_EQ(li[2], c.expected);
            // A float line over 8-bit pixels holds the same rounded level, 128 and not 127.5, so
            // both kinds of arithmetic see the same surroundings.
            IM_SCEdgeBlackHorizontal<uint8_t, float>(back, true).extendLine(lf.data(), bpx, 1, 1, 1, 4, 5);
            EXPECT_EQ(lf[0], c.expected);
        }
        else if (c.depth == 1)
        {
            IM_SCEdgeBlackHorizontal<uint16_t, int32_t>(back, true).extendLine(li.data(), spx, 1, 1, 1, 4, 5);
            EXPECT_EQ(li[2], c.expected);
        }
        else
        {
            IM_SCEdgeBlackHorizontal<float, float>(back, false).extendLine(lf.data(), fpx, 1, 1, 1, 4, 5);
            EXPECT_EQ(lf[0], float(c.expected));
        }
    }
}

//---------------------------------------------------------------------------
// Copy and post loops.

TEST(IMSepConvolveKernels, CopyLoops)
{
    // The result covers columns 0 to 5 and rows 0 to 4, the input only columns 2 to 4 and rows 1
    // and 2. The backing colour 0.998 becomes level 254, as 0.998 * 255 = 254.49.
    ImgPtr result = makeImage(6, 5, 0, 0, IM_BitDepth::UINT8, 2);
    ImgPtr input = makeImage(3, 2, 2, 1, IM_BitDepth::UINT8, 2);
    input->setBackingColor(std::vector<float>{0.5f, 0.998f});
    fillPattern(input.get(), 3);
    // A different pattern from the input's, so that a pixel the copy misses can be told from a
    // copied one.
    fillPattern(result.get(), 4);
    IM_SCHorizontalChannelCopy<uint8_t, uint8_t> row;
    // A row of the input: backing left and right of its columns.
    row.copyRow(result->getPixelAddr(0, 1), input->getPixelAddr(2, 1), *result, *input, 1);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(sample(result.get(), x, 1, 1), x >= 2 && x <= 4 ? sample(input.get(), x, 1, 1) : 254) << x;
    // A source wholly right of the result: backing everywhere.
    ImgPtr right = makeImage(3, 2, 10, 1, IM_BitDepth::UINT8, 2);
    right->setBackingColor(std::vector<float>{0.5f, 0.5f});
    row.copyRow(result->getPixelAddr(0, 2), right->getPixelAddr(10, 2), *result, *right, 0);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(sample(result.get(), x, 2, 0), 128);

    // Columns: backing above and below the input's rows.
    IM_SCVerticalChannelCopy<uint8_t, uint8_t> columns;
    // Taken after the row copies, as the columns outside the copied ones must keep what those left
    // behind.
    std::vector<unsigned char> before = bytesOf(result.get());
    columns.copyColumns(*result, *input, 2, 2, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
        {
            // Rows are stored from the top down with two bytes per pixel, so row y of five starts
            // at pixel (4 - y) * 6. The sample at (5, 0) is at byte (24 + 5) * 2 = 58.
            double expected = (x < 2 || x > 3) ? before[size_t(((4 - y) * 6 + x) * 2)]
                              : (y >= 1 && y <= 2) ? sample(input.get(), x, y, 0)
                                                   : 128;
            EXPECT_EQ(sample(result.get(), x, y, 0), expected) << x << " " << y;
        }
}

TEST(IMSepConvolveKernels, PostLoops)
{
    // Mix values by type pair: (pixels, mask, s, f, m, expected).
    struct Case
    {
        int depth;
        int maskDepth;
        double s, f, m, expected;
    } cases[] = {
        {0, 0, 10, 200, 128, 105},   {1, 0, 0, 65535, 255, 65280}, {0, 1, 0, 255, 65535, 255},
        {0, 1, 200, 200, 12345, 200}, {0, 1, 10, 11, 39321, 10},   {0, 2, 100, 200, 2.0, 255},
        {0, 2, 100, 200, -1.0, 0},    {2, 2, 0.25, 0.75, 0.5, 0.5}, {1, 2, 1000, 1000, 0.3, 1000},
        {2, 0, 0.2, 0.2, 77, 0.2},
    };
    for (const Case &c : cases)
    {
        ImgPtr result = makeImage(1, 1, 0, 0, c.depth, 1);
        ImgPtr source = makeImage(1, 1, 0, 0, c.depth, 1);
        ImgPtr mask = makeImage(1, 1, 0, 0, c.maskDepth, 1);
        setSample(source.get(), 0, 0, 0, c.s);
        setSample(mask.get(), 0, 0, 0, c.m);
        // An image serves as the column buffer, as it gives one element of the right pixel type
        // whatever the depth.
        ImgPtr buffer = makeImage(1, 1, 0, 0, c.depth, 1);
        setSample(buffer.get(), 0, 0, 0, c.f);
        // The loop is a template over the pixel and mask types, so the depths known at run time
        // are mapped to an instance by hand. The later branches rely on the earlier ones: the bare
        // test for depth 0, for example, is reached only with a float mask.
        std::unique_ptr<IM_SepConvolveVPostLoop> post;
        if (c.depth == 0 && c.maskDepth == 0)
            post.reset(new IM_SCVerticalPostMix<uint8_t, uint8_t, uint8_t>(source.get(), mask.get(), 0));
        else if (c.depth == 1 && c.maskDepth == 0)
            post.reset(new IM_SCVerticalPostMix<uint16_t, uint16_t, uint8_t>(source.get(), mask.get(), 0));
        else if (c.depth == 0 && c.maskDepth == 1)
            post.reset(new IM_SCVerticalPostMix<uint8_t, uint8_t, uint16_t>(source.get(), mask.get(), 0));
        else if (c.depth == 0)
            post.reset(new IM_SCVerticalPostMix<uint8_t, uint8_t, float>(source.get(), mask.get(), 0));
        else if (c.depth == 2 && c.maskDepth == 2)
            post.reset(new IM_SCVerticalPostMix<float, float, float>(source.get(), mask.get(), 0));
        else if (c.depth == 1)
            post.reset(new IM_SCVerticalPostMix<uint16_t, uint16_t, float>(source.get(), mask.get(), 0));
        else
            post.reset(new IM_SCVerticalPostMix<float, float, uint8_t>(source.get(), mask.get(), 0));
        post->writeColumns(1, 0, 0, 0, *result, buffer->getData(), 1, 0, 1);
        EXPECT_NEAR(sample(result.get(), 0, 0, 0), c.expected, 1e-6)
            << c.depth << " " << c.maskDepth << " " << c.s << " " << c.f << " " << c.m;
    }

    // On/off with float masks: -0.25 takes the filtered value, 0 the
    // source's. Outside the source's window the source value is its
    // backing colour; nothing is written for n = 0 or yT < yB.
    ImgPtr result = makeImage(4, 2, 0, 0, IM_BitDepth::FLOAT32, 1);
    // Covers only columns 0 and 1 of the four, so columns 2 and 3 have to use the backing colour
    // as their source value.
    ImgPtr source = makeImage(2, 2, 0, 0, IM_BitDepth::FLOAT32, 1);
    source->setBackingColor(std::vector<float>{0.9f});
    ImgPtr mask = makeImage(4, 2, 0, 0, IM_BitDepth::FLOAT32, 1);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
        {
            // Columns 0 to 3 get the masks -0.25, 0, 0 and 0.5, and the result starts at -7, which
            // none of the loops below produces.
            setSample(result.get(), x, y, 0, -7);
            setSample(mask.get(), x, y, 0, x == 0 ? -0.25 : (x == 1 ? 0.0 : (x == 2 ? 0.0 : 0.5)));
            if (x < 2)
                setSample(source.get(), x, y, 0, 0.1 * (x + 1));
        }
    // Column buffer: element (yT - y) + k * bstride, bstride 3.
    const float buffer[12] = {1.0f, 1.1f, -1, 2.0f, 2.1f, -1, 3.0f, 3.1f, -1, 4.0f, 4.1f, -1};
    IM_SCVerticalPostOnOff<float, float, float> onOff(source.get(), mask.get(), 0);
    // The leading arguments are the number of columns, the first column, the top row and the
    // bottom row. This call has no columns and the next has its top below its bottom, so the -7
    // must survive both.
    onOff.writeColumns(0, 0, 1, 0, *result, buffer, 3, 0, 1);
    onOff.writeColumns(4, 0, 0, 1, *result, buffer, 3, 0, 1);
    EXPECT_EQ(sample(result.get(), 0, 1, 0), -7);
    onOff.writeColumns(4, 0, 1, 0, *result, buffer, 3, 0, 1);
    // The buffer runs downwards: row 1 takes element 0 of the column and row 0 takes element 1.
    EXPECT_FLOAT_EQ(sample(result.get(), 0, 1, 0), 1.0f);
    EXPECT_FLOAT_EQ(sample(result.get(), 0, 0, 0), 1.1f);
    EXPECT_FLOAT_EQ(sample(result.get(), 1, 1, 0), 0.2f);
    EXPECT_FLOAT_EQ(sample(result.get(), 2, 0, 0), 0.9f);
    IM_SCVerticalPostMix<float, float, float> mix(source.get(), mask.get(), 0);
    // The buffer pointer belongs to the first column written, not to column 0 of the image, so
    // column 3 needs the offset 3 * 3 = 9. Its source value is the backing colour, giving 0.9 +
    // 3.1 * 0.5 = 2.45.
    mix.writeColumns(1, 3, 1, 0, *result, buffer + 9, 3, 0, 1);
    EXPECT_FLOAT_EQ(sample(result.get(), 3, 1, 0), 0.9f + (4.0f - 0.9f) * 0.5f);

    IM_SCVerticalPostCopy<float> copy;
    // Starts at column 1 with the buffer's first column, so column 1 receives 1.0 and column 2
    // receives 2.0 and 2.1.
    copy.writeColumns(2, 1, 1, 0, *result, buffer, 3, 0, 1);
    EXPECT_FLOAT_EQ(sample(result.get(), 1, 1, 0), 1.0f);
    EXPECT_FLOAT_EQ(sample(result.get(), 2, 0, 0), 2.1f);
}

//---------------------------------------------------------------------------
// The operation on the worker pool.

namespace {

// Fixture for running whole operations. Its run() follows the same order as a caller would: ask
// for the result's description, create the image, then execute.
class IMSepConvolve : public OpsTest
{
protected:
    // Runs the operation into a result of the window it computes for the
    // input, or of the given window.
    ImgPtr run(IM_SepConvolve &op, IM_Img *input, IM_Img *mask = nullptr,
               const IM_Region *window = nullptr)
    {
        IM_ImgDesc desc;
        // Two descriptions are passed even without a mask; an empty one then takes the mask's
        // place.
        std::vector<IM_ImgDesc> descs = {*input, mask ? IM_ImgDesc(*mask) : IM_ImgDesc()};
        EXPECT_TRUE(op.computeResultDesc(descs, desc));
        if (window)
            desc.setWindow(*window);
        ImgPtr result(IM_Img::create(desc, "result"));
        // Gives the result known contents first, so that pixels the operation fails to write are
        // likely to differ from the expected ones.
        fillPattern(result.get(), 99);
        bool ok = op.execute(result.get(), {input, mask});
        EXPECT_TRUE(ok) << messages();
        return result;
    }
};

// The sum of one channel over the window.
double
channelSum(const IM_Img *image, int c)
{
    // getTopY and getLastX are the last row and column inside the window, so both loops include
    // them.
    double s = 0;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            s += sample(image, x, y, c);
    return s;
}

double
topLevel(int depth)
{
    return depth == 0 ? 255 : (depth == 1 ? 65535 : 1.0);
}

} // namespace

// Two properties of a correct kernel, checked over depths, arithmetics and shapes: a flat image
// comes back unchanged when the surroundings repeat it, and a single pixel spreads without gaining
// or losing brightness.
TEST_F(IMSepConvolve, ConstantStaysConstantAndImpulseSumsToOne)
{
    for (int depth : {0, 1, 2})
        for (int fl : {0, 1})
            for (int shape = 0; shape <= 6; ++shape)
            {
                const double top = topLevel(depth);
                // A constant image with edge modes 1 and 2, sizes that give
                // running sums, box passes and direct weights.
                for (int edge : {1, 2})
                    for (float size : {2.6f, 7.0f, 16.0f})
                    {
                        // The vertical size is 0.7 of the horizontal one, so the two directions
                        // use different kernels: 16 goes with 11.2.
                        SepPtr op = makeOp(shape, fl, size, size * 0.7f, edge);
                        op->setSoftness(0.5f);
                        // The window starts at (3, -4), so code that assumes an origin of 0 reads
                        // or writes the wrong pixels.
                        ImgPtr input = makeImage(23, 19, 3, -4, depth, 2);
                        for (int y = -4; y < 15; ++y)
                            for (int x = 3; x < 26; ++x)
                            {
                                // Channel 0 is about 0.7 of the range at each depth, 179 of 255
                                // and 45875 of 65535. Channel 1 is at the top level, where an
                                // overflow or a loss by rounding would show first.
                                setSample(input.get(), x, y, 0, depth == 2 ? 0.7 : (depth ? 45875 : 179));
                                setSample(input.get(), x, y, 1, top);
                            }
                        ImgPtr result = run(*op, input.get());
                        EXPECT_EQ(result->getWindow(), input->getWindow());
                        for (int y = result->getY(); y <= result->getTopY(); ++y)
                            for (int x = result->getX(); x <= result->getLastX(); ++x)
                                for (int c = 0; c < 2; ++c)
                                    ASSERT_NEAR(sample(result.get(), x, y, c), sample(input.get(), x, y, c),
                                                depth == 2 ? 2e-6 : 0)
                                        << depth << " " << fl << " " << shape << " " << edge << " " << size;
                    }
                // Shapes 5 and 6 take extremes of their taps, not a weighted sum, so the total
                // brightness is not kept.
                if (shape >= 5)
                    continue;
                // An impulse in black sums to one (within the rounding of
                // each result pixel for integer depths).
                SepPtr op = makeOp(shape, fl, 6.3f, 4.5f, IM_SepConvolve::EDGE_BLACK);
                ImgPtr input = makeImage(1, 1, 0, 0, depth, 1);
                setSample(input.get(), 0, 0, 0, top);
                ImgPtr result = run(*op, input.get());
                double pixels = double(result->getWidth()) * result->getHeight();
                // Allows an error of one level for each result pixel: a result of 7 by 5 pixels at
                // 8 bits may be off by 35 / 255.
                double tolerance = depth == 2 ? 1e-5 : pixels / top;
                EXPECT_NEAR(channelSum(result.get(), 0) / top, 1.0, tolerance)
                    << depth << " " << fl << " " << shape;
            }
}

TEST_F(IMSepConvolve, LinearImpulse)
{
    SepPtr op = makeOp(IM_SepConvolve::LINEAR, 1, 5, 5, IM_SepConvolve::EDGE_BLACK);
    ImgPtr input = makeImage(1, 1, 0, 0, IM_BitDepth::FLOAT32, 1);
    setSample(input.get(), 0, 0, 0, 1.0);
    ImgPtr result = run(*op, input.get());
    // Regions are given as width, height, x and y. Five taps reach two pixels to each side, so the
    // single pixel grows to 5 by 5 starting at (-2, -2).
    EXPECT_EQ(result->getWindow(), IM_Region(5, 5, -2, -2));
    // The two directions multiply: the centre is 0.36 * 0.36 = 0.1296, and the corners below are
    // 0.08 * 0.08 = 0.0064.
    EXPECT_NEAR(sample(result.get(), 0, 0, 0), 0.1296, 1e-6);
    for (int x : {-2, 2})
        for (int y : {-2, 2})
            EXPECT_NEAR(sample(result.get(), x, y, 0), 0.0064, 1e-6);
    // Erode and dilate of an impulse with a flat kernel.
    SepPtr dilate = makeOp(IM_SepConvolve::DILATE, 0, 3, 3, IM_SepConvolve::EDGE_BLACK);
    ImgPtr byte = makeImage(5, 5, 0, 0, IM_BitDepth::UINT8, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            setSample(byte.get(), x, y, 0, x == 2 && y == 2 ? 200 : 10);
    result = run(*dilate, byte.get());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(sample(result.get(), x, y, 0), std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1 ? 200 : 10);
    SepPtr erode = makeOp(IM_SepConvolve::ERODE, 0, 3, 3, IM_SepConvolve::EDGE_BORDER);
    result = run(*erode, byte.get());
    // The single bright pixel is narrower than the kernel and vanishes, leaving 25 pixels of level
    // 10.
    EXPECT_EQ(channelSum(result.get(), 0), 250);
}

// Checks the window arithmetic without running a filter, for five taps across and three down,
// which reach two columns and one row to each side.
TEST_F(IMSepConvolve, ResultWindows)
{
    ImgPtr input = makeImage(20, 10, 10, 10, IM_BitDepth::UINT8, 1);
    IM_ImgDesc out;
    SepPtr op = makeOp(IM_SepConvolve::BOX, 0, 5, 3, IM_SepConvolve::EDGE_BLACK);
    op->getEdgeRegionRef() = input->getWindow();
    ASSERT_TRUE(op->computeResultDesc({*input, IM_ImgDesc()}, out));
    // The black mode grows the input's 20 by 10 window by the reach on each side: 20 + 4 = 24, 10
    // + 2 = 12, and the origin moves from (10, 10) to (8, 9).
    EXPECT_EQ(out.getWindow(), IM_Region(24, 12, 8, 9));
    // An empty edge region means the input's window.
    op->getEdgeRegionRef() = IM_Region();
    ASSERT_TRUE(op->computeResultDesc({*input, IM_ImgDesc()}, out));
    EXPECT_EQ(out.getWindow(), IM_Region(24, 12, 8, 9));
    for (int edge : {1, 2})
    {
        op->setEdgeMode(edge);
        ASSERT_TRUE(op->computeResultDesc({*input, IM_ImgDesc()}, out));
        EXPECT_EQ(out.getWindow(), input->getWindow());
        // A region beyond the input on the left and at the top only.
        op->getEdgeRegionRef() = IM_Region(25, 15, 5, 10);
        ASSERT_TRUE(op->computeResultDesc({*input, IM_ImgDesc()}, out));
        // The region claims data left of and above the input that the input does not have. Pixels
        // whose kernel would need it are dropped: two columns on the left and the top row. On the
        // right and at the bottom the region ends with the input, so the edge mode fills in and
        // nothing is lost.
        EXPECT_EQ(out.getWindow(), IM_Region(18, 9, 12, 10));
        // Back to the empty region, so the next edge mode starts from the input's window.
        op->getEdgeRegionRef() = IM_Region();
    }
    // The input needed: the wanted window grown by the half lengths.
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(4, 4, 0, 0), needed));
    ASSERT_EQ(needed.size(), 2u);
    // A 4 by 4 window needs 4 + 2 * 2 by 4 + 2 * 1 pixels of the input. The mask is read pixel for
    // pixel, so its entry stays the wanted window.
    EXPECT_EQ(needed[0], IM_Region(8, 6, -2, -1));
    EXPECT_EQ(needed[1], IM_Region(4, 4, 0, 0));
    op->setKernelSize(NAN, 3.0f);
    needed.clear();
    EXPECT_FALSE(op->computeInputDescs(IM_Region(4, 4, 0, 0), needed));
    EXPECT_EQ(messages(), "Kernel Size for blur is invalid");
}

TEST_F(IMSepConvolve, SmallSizesCopy)
{
    // A window with a negative x origin and an odd width, at 16 bits and three channels, so that a
    // copy by the wrong row length or pixel size shows.
    ImgPtr input = makeImage(17, 9, -3, 2, IM_BitDepth::UINT16, 3);
    fillPattern(input.get(), 7);
    // Both sizes 1 or less: a copy, the mask not applied, nothing built.
    SepPtr op = makeOp(IM_SepConvolve::GAUSSIAN, 1, 1.0f, 0.3f, IM_SepConvolve::EDGE_BLACK);
    ImgPtr mask = makeImage(17, 9, -3, 2, IM_BitDepth::UINT8, 1);
    op->setMaskMode(IM_UnaryMask::MASK_MIX);
    ImgPtr result = run(*op, input.get(), mask.get());
    EXPECT_EQ(bytesOf(result.get()), bytesOf(input.get()));
    // The copy path returns before a kernel or applier is made.
    EXPECT_EQ(op->getApplier(0), nullptr);

    // Sizes (0.5, 8) on an image constant down its columns: the rows pass
    // through, the columns keep their values, whatever window is asked.
    ImgPtr columns = makeImage(17, 9, -3, 2, IM_BitDepth::UINT8, 2);
    for (int y = 2; y < 11; ++y)
        for (int x = -3; x < 14; ++x)
            for (int c = 0; c < 2; ++c)
                setSample(columns.get(), x, y, c, (x * 37 + c * 11) & 255);
    for (int fl : {0, 1})
    {
        SepPtr tall = makeOp(IM_SepConvolve::GAUSSIAN, fl, 0.5f, 8.0f, IM_SepConvolve::EDGE_BORDER);
        ImgPtr full = run(*tall, columns.get());
        EXPECT_EQ(bytesOf(full.get()), bytesOf(columns.get()));
        // Columns 2 to 6 and rows 4 to 6, well inside the image, so the operation must read input
        // rows outside the asked window.
        IM_Region part(5, 3, 2, 4);
        ImgPtr some = run(*tall, columns.get(), nullptr, &part);
        for (int y = 4; y < 7; ++y)
            for (int x = 2; x < 7; ++x)
                EXPECT_EQ(sample(some.get(), x, y, 1), sample(columns.get(), x, y, 1));
    }
    // A random image: any asked window gives the pixels of the full run.
    ImgPtr noise = makeImage(17, 9, -3, 2, IM_BitDepth::FLOAT32, 1);
    fillPattern(noise.get(), 5);
    SepPtr blur = makeOp(IM_SepConvolve::QUADRATIC, 1, 0.5f, 8.0f, IM_SepConvolve::EDGE_MIRROR);
    ImgPtr full = run(*blur, noise.get());
    IM_Region part(6, 4, 0, 5);
    ImgPtr some = run(*blur, noise.get(), nullptr, &part);
    // Compared exactly even though the pixels are floats: a pixel's value must not depend on the
    // row at which the filtering of its column began.
    for (int y = 5; y < 9; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(sample(some.get(), x, y, 0), sample(full.get(), x, y, 0));
}

TEST_F(IMSepConvolve, MasksAndChannels)
{
    ImgPtr input = makeImage(30, 20, 0, 0, IM_BitDepth::UINT8, 4);
    fillPattern(input.get(), 21);
    SepPtr plain = makeOp(IM_SepConvolve::BOX, 0, 5, 5, IM_SepConvolve::EDGE_MIRROR);
    // The unmasked blur is the reference for the pixels where the mask is on.
    ImgPtr blurred = run(*plain, input.get());

    // A mask window inside the result's: outside it the input, inside it
    // the filtered value where the mask is on, the input where it is off.
    ImgPtr mask = makeImage(10, 8, 5, 6, IM_BitDepth::UINT16, 2);
    for (int y = 6; y < 14; ++y)
        for (int x = 5; x < 15; ++x)
            setSample(mask.get(), x, y, 1, x < 10 ? 65535 : 0);
    SepPtr masked = makeOp(IM_SepConvolve::BOX, 0, 5, 5, IM_SepConvolve::EDGE_MIRROR);
    masked->setMaskMode(IM_UnaryMask::MASK_ONOFF);
    masked->setMaskChannel(1);
    ImgPtr result = run(*masked, input.get(), mask.get());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            bool on = x >= 5 && x < 10 && y >= 6 && y < 14;
            const IM_Img *expected = on ? blurred.get() : input.get();
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(sample(result.get(), x, y, c), sample(expected, x, y, c)) << x << " " << y;
        }
    // A mask outside the result: the input wherever it has data.
    ImgPtr away = makeImage(4, 4, 100, 100, IM_BitDepth::UINT8, 2);
    result = run(*masked, input.get(), away.get());
    EXPECT_EQ(bytesOf(result.get()), bytesOf(input.get()));

    // Channel mask 7: alpha keeps the input's values (its backing colour
    // where the result lies outside the input).
    ImgPtr rgba = makeImage(12, 9, 0, 0, IM_BitDepth::FLOAT32, 4);
    rgba->setBackingColor(std::vector<float>{0, 0, 0, 0.25f});
    fillPattern(rgba.get(), 8);
    SepPtr rgb = makeOp(IM_SepConvolve::GAUSSIAN, 1, 4, 4, IM_SepConvolve::EDGE_BLACK);
    // 7 has bits 0, 1 and 2 set, so channels 0 to 2 are filtered and channel 3 is copied.
    rgb->setChannelMask(7);
    result = run(*rgb, rgba.get());
    // A Gaussian of size 4 in float arithmetic has five taps, so the window grows by two on each
    // side although one channel is not filtered.
    EXPECT_EQ(result->getWindow(), IM_Region(16, 13, -2, -2));
    SepPtr all = makeOp(IM_SepConvolve::GAUSSIAN, 1, 4, 4, IM_SepConvolve::EDGE_BLACK);
    ImgPtr every = run(*all, rgba.get());
    for (int y = -2; y < 11; ++y)
        for (int x = -2; x < 14; ++x)
        {
            bool inside = rgba->getWindow().contains(x, y);
            EXPECT_EQ(sample(result.get(), x, y, 3), inside ? sample(rgba.get(), x, y, 3) : 0.25);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sample(result.get(), x, y, c), sample(every.get(), x, y, c));
        }
    // Six channels with bit 4 clear: channels 4 and 5 are copied.
    ImgPtr six = makeImage(11, 7, 0, 0, IM_BitDepth::UINT16, 6);
    fillPattern(six.get(), 12);
    SepPtr four = makeOp(IM_SepConvolve::LINEAR, 0, 3, 3, IM_SepConvolve::EDGE_BORDER);
    four->setChannelMask(15);
    result = run(*four, six.get());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x)
            for (int c = 4; c < 6; ++c)
                EXPECT_EQ(sample(result.get(), x, y, c), sample(six.get(), x, y, c));
    // Makes sure that something was filtered; an operation that copied the whole image would pass
    // the loop above.
    EXPECT_NE(bytesOf(result.get()), bytesOf(six.get()));

    // Edge mode 0 with a mix mask: outside the input's window the filtered
    // value mixes with the input's backing colour.
    ImgPtr small = makeImage(4, 4, 0, 0, IM_BitDepth::FLOAT32, 1);
    small->setBackingColor(std::vector<float>{0.5f});
    fillPattern(small.get(), 2);
    SepPtr black = makeOp(IM_SepConvolve::BOX, 1, 3, 3, IM_SepConvolve::EDGE_BLACK);
    ImgPtr unmasked = run(*black, small.get());
    // Six by six from (-1, -1): the window that a three-tap box in black mode gives for the 4 by 4
    // input, so each result pixel has a mask value.
    ImgPtr half = makeImage(6, 6, -1, -1, IM_BitDepth::FLOAT32, 1);
    for (int y = -1; y < 5; ++y)
        for (int x = -1; x < 5; ++x)
            setSample(half.get(), x, y, 0, 0.5);
    black->setMaskMode(IM_UnaryMask::MASK_MIX);
    result = run(*black, small.get(), half.get());
    for (int y = -1; y < 5; ++y)
        for (int x = -1; x < 5; ++x)
        {
            // Outside the input the unfiltered side of the mix is the backing colour 0.5, and the
            // blur is computed with the same colour around the image.
            double s = small->getWindow().contains(x, y) ? sample(small.get(), x, y, 0) : 0.5;
            EXPECT_NEAR(sample(result.get(), x, y, 0), s + (sample(unmasked.get(), x, y, 0) - s) * 0.5, 1e-6);
        }
}

// The way the work is split between workers must not show in the pixels. The cases mix depths,
// shapes, arithmetics and edge modes, and the output of one worker is the reference for three and
// eight.
TEST_F(IMSepConvolve, SameBytesOnAnyNumberOfWorkers)
{
    struct Case
    {
        int depth, shape, fl, edge;
        float sx, sy;
        int width;
    } cases[] = {{0, 4, 0, 0, 9, 9, 53}, {1, 1, 1, 1, 17, 3, 53}, {2, 4, 1, 2, 16, 16, 53},
                 {0, 2, 1, 1, 20, 20, 53}, {2, 5, 1, 2, 6, 4, 53},
                 // Wide enough for the column pass to be cut into many
                 // pieces of whole cache lines, and a box in float
                 // arithmetic over 8-bit pixels (passes in series).
                 {0, 0, 1, 0, 40, 9, 1100}};
    for (const Case &c : cases)
    {
        ImgPtr input = makeImage(c.width, 37, 2, -1, c.depth, 3);
        fillPattern(input.get(), 31);
        std::vector<std::vector<unsigned char>> outputs;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            SepPtr op = makeOp(c.shape, c.fl, c.sx, c.sy, c.edge);
            // The mask starts at (5, 0) and is smaller than the image, so there are filtered
            // pixels inside it and untouched ones around it.
            ImgPtr mask = makeImage(30, 30, 5, 0, IM_BitDepth::FLOAT32, 1);
            fillPattern(mask.get(), 4);
            op->setMaskMode(IM_UnaryMask::MASK_MIX);
            outputs.push_back(bytesOf(run(*op, input.get(), mask.get()).get()));
        }
        EXPECT_EQ(outputs[0], outputs[1]) << "width " << c.width << ", shape " << c.shape;
        EXPECT_EQ(outputs[0], outputs[2]) << "width " << c.width << ", shape " << c.shape;
    }
}

TEST_F(IMSepConvolve, BuiltStateIsKeptAndDiscarded)
{
    ImgPtr input = makeImage(16, 16, 0, 0, IM_BitDepth::UINT8, 1);
    fillPattern(input.get(), 1);
    SepPtr op = makeOp(IM_SepConvolve::GAUSSIAN, 0, 5, 5, IM_SepConvolve::EDGE_BORDER);
    ImgPtr first = run(*op, input.get());
    // The addresses are kept to tell later whether the operation reused its built state or made it
    // anew.
    const int32_t *kernel = op->getKernelInt(0);
    const IM_SepConvolvePels *applier = op->getApplier(0);
    ASSERT_NE(kernel, nullptr);
    // Equal sizes share one kernel and one applier.
    EXPECT_EQ(op->getKernelInt(1), kernel);
    EXPECT_EQ(op->getApplier(1), applier);
    ImgPtr second = run(*op, input.get());
    // Same settings and same kind of image: a second run must not rebuild.
    EXPECT_EQ(op->getKernelInt(0), kernel);
    EXPECT_EQ(op->getApplier(0), applier);
    EXPECT_EQ(bytesOf(first.get()), bytesOf(second.get()));
    // The same value keeps it; a change discards it.
    op->setKernelShape(IM_SepConvolve::GAUSSIAN);
    // This is a different float from 5, but so close that the setter has to treat it as the same
    // size.
    op->setKernelSize(5.000001f);
    EXPECT_EQ(op->getApplier(0), applier);
    // A real change drops the kernels as well as the appliers at once, even though the edge mode
    // does not affect the weights. Pointers obtained earlier must not be used after a setter.
    op->setEdgeMode(IM_SepConvolve::EDGE_MIRROR);
    EXPECT_EQ(op->getApplier(0), nullptr);
    EXPECT_EQ(op->getKernelInt(0), nullptr);
    run(*op, input.get());
    EXPECT_NE(op->getApplier(0), nullptr);
    // Sizes 3.2 and 3.3 build two kernels of the same length.
    op->setKernelSize(3.2f, 3.3f);
    run(*op, input.get());
    EXPECT_NE(op->getKernelInt(1), op->getKernelInt(0));
    EXPECT_NE(op->getApplier(1), op->getApplier(0));
    // Sharing goes by size and not by length: both sizes give the same number of taps but
    // different weights.
    EXPECT_EQ(op->getBuiltLength(0), op->getBuiltLength(1));
    // A float image rebuilds for float arithmetic and gives what float
    // arithmetic gives.
    ImgPtr floats = makeImage(16, 16, 0, 0, IM_BitDepth::FLOAT32, 1);
    fillPattern(floats.get(), 6);
    // The operation is still set to integer arithmetic, which cannot serve float pixels, so this
    // run has to replace the integer kernel built just before.
    ImgPtr a = run(*op, floats.get());
    EXPECT_EQ(op->getKernelInt(0), nullptr);
    EXPECT_NE(op->getKernelFloat(0), nullptr);
    SepPtr fl = makeOp(IM_SepConvolve::GAUSSIAN, 1, 3.2f, 3.3f, IM_SepConvolve::EDGE_MIRROR);
    EXPECT_EQ(bytesOf(a.get()), bytesOf(run(*fl, floats.get()).get()));
}

// Each wrong argument has to be refused with its own message before a pixel is written. The tests
// are done one at a time, and a setting is put right again before the next one is spoiled.
TEST_F(IMSepConvolve, BadInput)
{
    SepPtr op = makeOp(IM_SepConvolve::BOX, 0, 5, 5);
    ImgPtr input = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 1);
    ImgPtr result = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 1);
    ImgPtr deep = makeImage(4, 4, 0, 0, IM_BitDepth::UINT16, 1);
    ImgPtr wide = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 3);
    EXPECT_FALSE(op->execute(result.get(), {nullptr, nullptr}));
    EXPECT_EQ(messages(), "Image Input is NULL");
    EXPECT_FALSE(op->execute(nullptr, {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    EXPECT_FALSE(op->execute(deep.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same bit depth");
    EXPECT_FALSE(op->execute(wide.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");
    // Kept so that the end of the shape, edge mode and size checks can show that the refused runs
    // left the result alone.
    std::vector<unsigned char> before = bytesOf(result.get());
    op->setKernelShape(7);
    EXPECT_FALSE(op->execute(result.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Kernel shape is invalid");
    op->setKernelShape(0);
    op->setEdgeMode(3);
    EXPECT_FALSE(op->execute(result.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Edge mode is invalid");
    op->setEdgeMode(0);
    op->setKernelSize(INFINITY);
    EXPECT_FALSE(op->execute(result.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Kernel Size for blur is invalid");
    EXPECT_EQ(bytesOf(result.get()), before);
    EXPECT_EQ(op->getApplier(0), nullptr);
    // A mask channel the mask does not have.
    op->setKernelSize(3);
    ImgPtr oneChannel = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 1);
    op->setMaskMode(IM_UnaryMask::MASK_MIX);
    op->setMaskChannel(1);
    EXPECT_FALSE(op->execute(result.get(), {input.get(), oneChannel.get()}));
    // The mask channel counts from 0, so channel 1 needs a mask with two channels.
    EXPECT_EQ(messages(), "Image mask needs 2 channels");
    op->setMaskChannel(0);
    // A mask mode without a post loop fails the run.
    op->setKernelSize(3);
    op->setMaskMode(5);
    EXPECT_FALSE(op->execute(result.get(), {input.get(), input.get()}));
    // The text is not checked; the call takes the message out so that it does not mix with a later
    // one.
    messages();
    // An abort stops the passes and fails the run.
    op->setMaskMode(IM_UnaryMask::MASK_NONE);
    // The abort flag is static and so shared by the operations of the process. It must be cleared
    // again, or the runs of later tests would fail.
    IM_Op::setAbort();
    EXPECT_FALSE(op->execute(result.get(), {input.get(), nullptr}));
    IM_Op::clearAbort();
}

// Makes the operations by name from argument blocks, as a plug-in would, and runs them to see that
// the arguments arrive.
TEST_F(IMSepConvolve, RegistryMakesWorkingOperations)
{
    // start() may return false when the map already exists, so an existing map is accepted as
    // well.
    ASSERT_TRUE(IM_MetaMap::start() || IM_MetaMap::get());
    IM_MetaMap *map = IM_MetaMap::get();
    ImgPtr input = makeImage(9, 9, 0, 0, IM_BitDepth::UINT8, 1);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            setSample(input.get(), x, y, 0, x == 4 && y == 4 ? 255 : 100);

    // createArgs returns a block of no particular type; the cast must match the name asked for.
    // "blur" has a block of its own, while "erode" and "dilate" share one.
    auto *blurArgs = static_cast<CPI_OpBlurArgs *>(map->createArgs("blur"));
    ASSERT_NE(blurArgs, nullptr);
    blurArgs->xSize = blurArgs->ySize = 3.0f;
    blurArgs->edgeMode = 2;
    SepPtr blur(static_cast<IM_SepConvolve *>(map->createOp("blur", blurArgs)));
    ASSERT_NE(blur, nullptr);
    // The shape was not set in the arguments, so this checks their default.
    EXPECT_EQ(blur->getKernelShape(), IM_SepConvolve::GAUSSIAN);
    ImgPtr result = run(*blur, input.get());
    // The bright pixel is spread over its neighbours but is still above the level of 100 around
    // it, and the corner is too far away for three taps to reach.
    EXPECT_GT(sample(result.get(), 4, 4, 0), 100);
    EXPECT_LT(sample(result.get(), 4, 4, 0), 255);
    EXPECT_EQ(sample(result.get(), 0, 0, 0), 100);

    for (const char *name : {"erode", "dilate"})
    {
        auto *args = static_cast<CPI_OpDilateArgs *>(map->createArgs(name));
        ASSERT_NE(args, nullptr);
        args->size = 3.0f;
        SepPtr op(static_cast<IM_SepConvolve *>(map->createOp(name, args)));
        ASSERT_NE(op, nullptr) << name;
        EXPECT_EQ(op->getEdgeMode(), IM_SepConvolve::EDGE_BORDER);
        result = run(*op, input.get());
        bool dilate = name[0] == 'd';
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
            {
                bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
                // Dilation widens the bright pixel to 3 by 3. Erosion removes it, so 100 is
                // expected everywhere.
                EXPECT_EQ(sample(result.get(), x, y, 0), dilate && near ? 255 : 100) << name;
            }
    }
    // A plug-in's unknown shape is refused when the operation runs.
    blurArgs = static_cast<CPI_OpBlurArgs *>(map->createArgs("blur"));
    // createOp accepts the value and still returns an operation, which is why the refusal is
    // looked for in execute.
    blurArgs->kernelShape = 12;
    SepPtr bad(static_cast<IM_SepConvolve *>(map->createOp("blur", blurArgs)));
    ImgPtr out = makeImage(9, 9, 0, 0, IM_BitDepth::UINT8, 1);
    EXPECT_FALSE(bad->execute(out.get(), {input.get(), nullptr}));
    EXPECT_EQ(messages(), "Kernel shape is invalid");
    IM_MetaMap::stop();
}

TEST_F(IMSepConvolve, UnknownShapeBuildsNothing)
{
    // The shape is checked by the builder as well as by execute, and a refusal must leave no array
    // behind for the caller.
    SepPtr op = makeOp(9, 1, 5, 5);
    Built b = build(*op, 5.0f);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.ints.empty() && b.floats.empty());
    EXPECT_EQ(messages(), "Kernel shape is invalid");
}

// The rows beyond the input's come from the row the edge mode picks: the
// mirror does not repeat the edge row, the border repeats it.
TEST_F(IMSepConvolve, RowsBeyondTheInput)
{
    // One column whose level is ten times the row number, so the average of three rows tells which
    // rows were read.
    ImgPtr input = makeImage(1, 10, 0, 0, IM_BitDepth::UINT8, 1);
    for (int y = 0; y < 10; ++y)
        setSample(input.get(), 0, y, 0, 10 * y);
    // At the bottom the mirror reads rows 1, 0, 1, so 20 / 3 rounds to 7, and the border reads 0,
    // 0, 1, so 10 / 3 rounds to 3. At the top they are 250 / 3 = 83 and 260 / 3 = 87.
    struct Case
    {
        int edge;
        double bottom, top;
    } cases[] = {{IM_SepConvolve::EDGE_MIRROR, 7, 83}, {IM_SepConvolve::EDGE_BORDER, 3, 87}};
    for (const Case &c : cases)
        for (int fl : {0, 1})
        {
            // A width of 0.5 passes the rows through, so the result depends on the column pass
            // alone.
            SepPtr op = makeOp(IM_SepConvolve::BOX, fl, 0.5f, 3.0f, c.edge);
            ImgPtr result = run(*op, input.get());
            EXPECT_EQ(sample(result.get(), 0, 0, 0), c.bottom) << c.edge << " " << fl;
            EXPECT_EQ(sample(result.get(), 0, 9, 0), c.top) << c.edge << " " << fl;
            // Away from the edges the mode has no influence: (40 + 50 + 60) / 3 = 50.
            EXPECT_EQ(sample(result.get(), 0, 5, 0), 50);
        }
    // Black: rows beyond the input are the backing colour.
    input->setBackingColor(std::vector<float>{0.5f});
    SepPtr op = makeOp(IM_SepConvolve::BOX, 0, 0.5f, 3.0f, IM_SepConvolve::EDGE_BLACK);
    ImgPtr result = run(*op, input.get());
    // The column grows by one row at each end; its width stays 1 because the horizontal size
    // passes through.
    EXPECT_EQ(result->getWindow(), IM_Region(1, 12, 0, -1));
    EXPECT_EQ(sample(result.get(), 0, -1, 0), 85); // (128 + 128 + 0) / 3
    EXPECT_EQ(sample(result.get(), 0, 10, 0), 115); // (90 + 128 + 128) / 3
}

// The float Gaussian's impulse response has the standard deviation
// size / (4 sqrt 2) at every size above 1, within 2%: its width follows
// the size continuously, across the change from direct weights to box
// passes (between 5.70 and 5.72) and across changes of length.
TEST_F(IMSepConvolve, GaussianWidthFollowsTheSize)
{
    // The input is a single pixel of 1, so the result row is the kernel itself and its spread can
    // be measured directly.
    ImgPtr input = makeImage(1, 1, 0, 0, IM_BitDepth::FLOAT32, 1);
    setSample(input.get(), 0, 0, 0, 1.0);
    std::vector<float> sizes;
    for (float s = 1.05f; s < 8.0f; s += 0.05f)
        sizes.push_back(s);
    for (float s = 8.0f; s <= 50.0f; s += 0.5f)
        sizes.push_back(s);
    // Adds sizes on both sides of the switch from direct weights to box passes, where a jump in
    // width is most likely.
    for (float s : {5.70f, 5.71f, 5.72f, 50.0f})
        sizes.push_back(s);
    for (float size : sizes)
    {
        // A vertical size of 1 passes through, so the whole response lies in row 0.
        SepPtr op = makeOp(IM_SepConvolve::GAUSSIAN, 1, size, 1.0f, IM_SepConvolve::EDGE_BLACK);
        ImgPtr result = run(*op, input.get());
        double sum = 0.0, moment = 0.0;
        for (int x = result->getX(); x <= result->getLastX(); ++x)
        {
            const double v = sample(result.get(), x, 0, 0);
            sum += v;
            // The second moment about column 0. The kernel is symmetric around it, so no mean has
            // to be subtracted.
            moment += v * x * x;
        }
        // Dividing by the sum keeps a slight loss of brightness from being taken for a change of
        // width. For size 8 the expected value is 8 / 5.657 = 1.414.
        const double sigma = std::sqrt(moment / sum);
        // Results below 0.00001 are flushed to 0 in the box passes.
        EXPECT_NEAR(sum, 1.0, 1e-4) << size;
        EXPECT_NEAR(sigma / (size / (4.0 * std::sqrt(2.0))), 1.0, 0.02) << size;
    }
}

// The 16-bit fixed-point box and Gaussian against the same blur in float
// arithmetic, over random levels and over only the lowest and highest
// levels, every edge mode, odd widths: within one level for the box of
// whole size (its float weights are the same), within 3% of the range for
// the Gaussian (its integer weights are rounded samples, its float ones a
// series of boxes; they differ most on alternating extremes).
TEST_F(IMSepConvolve, SixteenBitFixedKernelsFollowTheFloatBlur)
{
    // A fixed seed, so each run of the test draws the same images; the generator is carried
    // through the loops, which gives each case a new seed for its pattern.
    std::mt19937 random(16);
    // Tolerances are in levels of 65535: 1 for the box, and 2000 for the Gaussian, which is about
    // 3% of the range.
    struct Case
    {
        int shape;
        float size;
        double tolerance;
    } cases[] = {{IM_SepConvolve::BOX, 9, 1.0}, {IM_SepConvolve::BOX, 21, 1.0},
                 {IM_SepConvolve::GAUSSIAN, 9, 2000.0}, {IM_SepConvolve::GAUSSIAN, 16, 2000.0}};
    for (const Case &c : cases)
        for (bool extremes : {false, true})
            for (int edge : {0, 1, 2})
                for (int width : {5, 37, 67})
                {
                    ImgPtr input = makeImage(width, 23, 1, 0, IM_BitDepth::UINT16, 3);
                    fillPattern(input.get(), random());
                    if (extremes)
                    {
                        // The lowest bit of the random level decides between 0 and 65535. The data
                        // size is in bytes, so it is halved for 16-bit samples.
                        uint16_t *v = static_cast<uint16_t *>(input->getData());
                        for (size_t i = 0, n = size_t(input->getDataSize()) / 2; i < n; ++i)
                            v[i] = v[i] & 1 ? 65535 : 0;
                    }
                    input->setBackingColor({0.25f, 0.0f, 1.0f});
                    // Both over the input's window (the float box reaches
                    // further with its fractional end taps).
                    const IM_Region window = input->getWindow();
                    // Indexed by the arithmetic: element 0 comes from the fixed-point kernels and
                    // element 1 from the float ones. With equal windows the two can be compared
                    // sample by sample.
                    ImgPtr results[2];
                    for (int floatMath : {0, 1})
                    {
                        SepPtr op = makeOp(c.shape, floatMath, c.size, c.size, edge);
                        results[floatMath] = run(*op, input.get(), nullptr, &window);
                    }
                    double worst = 0;
                    const IM_Img &a = *results[0], &b = *results[1];
                    ASSERT_EQ(a.getDataSize(), b.getDataSize());
                    const uint16_t *p = static_cast<const uint16_t *>(a.getData());
                    const uint16_t *q = static_cast<const uint16_t *>(b.getData());
                    for (size_t i = 0, n = size_t(a.getDataSize()) / 2; i < n; ++i)
                        worst = std::max(worst, std::fabs(double(p[i]) - double(q[i])));
                    EXPECT_LE(worst, c.tolerance) << "shape " << c.shape << " size " << c.size
                                                  << " extremes " << extremes << " edge " << edge
                                                  << " width " << width;
                }
}

// The 16-bit box's quotients by its double reciprocal are the plain
// divider's for every sum of levels, up to the longest box it is made for.
TEST(IMSepConvolveFixed16, BoxQuotientsAreThePlainDividers)
{
    // The fixed-point 16-bit kernels tested here need AVX2; without it there is nothing to
    // compare.
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2";
    for (int length : {3, 21, 41, 255, 4097, 16383})
    {
        // A null weight pointer asks for a box, and its shift is passed as 0.
        std::unique_ptr<IM_SepConvolveFixed16> box(IM_SepConvolveFixed16::create(nullptr, length, 0));
        ASSERT_TRUE(box) << length;
        IM_SC::RoundedDivider<clampUint16> divide(length);
        // The largest sum a box can meet. For 16383 taps it is 1073659905, which fits in 32 bits.
        const uint32_t top = 65535u * uint32_t(length);
        // Every sum for the short boxes; for the long ones every sum near
        // a multiple of the length, where a quotient changes.
        std::vector<uint32_t> sums;
        const bool every = length <= 41;
        const uint32_t l = uint32_t(length);
        for (uint32_t q = 0; q <= 65535u; q += every ? 1 : 13)
            for (uint32_t r = 0; r < l; r += every || r < 3 || r + 3 >= l ? 1 : 97)
                if (q * l + r <= top)
                    sums.push_back(q * l + r);
        // With a step of 13 the quotients end at 65533, so the largest sum is added by hand.
        sums.push_back(top);
        std::vector<uint16_t> out(sums.size());
        box->divideSums(out.data(), sums.data(), int(sums.size()));
        for (size_t i = 0; i < sums.size(); ++i)
            ASSERT_EQ(out[i], divide(int64_t(sums[i]))) << length << " " << sums[i];
    }
}

// The vector forms of the 8-bit and 16-bit fixed-point box and Gaussian
// give the plain appliers' bytes: random images of odd widths, every
// channel count, every edge mode (black with backing colours inside and
// beyond the levels), with and without a mask, against the same operation
// kept to the plain appliers. 16-bit images also come as only the lowest
// and highest levels, where the sums reach their bounds.
TEST_F(IMSepConvolve, FixedVectorFormsMatchThePlainAppliers)
{
    // The kernels the vector forms are made for, and ones they refuse.
    for (float size : {3.0f, 9.0f, 16.0f, 31.0f, 101.0f})
    {
        // The builder's Gaussians of these sizes and boxes of the same lengths must be accepted by
        // the 8-bit form, so that a needless refusal does not go unnoticed.
        SepPtr op = makeOp(IM_SepConvolve::GAUSSIAN, 0, size, size);
        Built b = build(*op, size);
        std::unique_ptr<IM_SepConvolveFixed> g(IM_SepConvolveFixed::create(b.ints.data(), b.length, b.shift));
        std::unique_ptr<IM_SepConvolveFixed> box(IM_SepConvolveFixed::create(nullptr, b.length, 0));
        EXPECT_TRUE(g && box) << size;
    }
    const int32_t wide[3] = {1 << 14, 1 << 15, 1 << 14};
    EXPECT_EQ(IM_SepConvolveFixed::create(wide, 3, 16), nullptr);
    // A box whose sums of levels would not fit 16 bits.
    EXPECT_EQ(IM_SepConvolveFixed::create(nullptr, 257, 0), nullptr);
    if (__builtin_cpu_supports("avx2"))
    {
        // Up to a few dozen taps: a Gaussian of size 101 has weights of
        // 2^16 and is left to the plain applier.
        for (float size : {3.0f, 16.0f, 31.0f, 61.0f, 101.0f})
        {
            SepPtr op = makeOp(IM_SepConvolve::GAUSSIAN, 0, size, size);
            Built b = build(*op, size);
            std::unique_ptr<IM_SepConvolveFixed16> g(
                IM_SepConvolveFixed16::create(b.ints.data(), b.length, b.shift));
            EXPECT_EQ(g != nullptr, size < 100) << size;
        }
        std::unique_ptr<IM_SepConvolveFixed16> box(IM_SepConvolveFixed16::create(nullptr, 16383, 0));
        EXPECT_TRUE(box);
        // Sums of levels beyond 32 bits, weights not summing to 2^shift, a
        // box whose quotients are not shown exact.
        const int32_t wider[3] = {16384, 32767, 16385};
        EXPECT_EQ(IM_SepConvolveFixed16::create(wider, 3, 16), nullptr);
        // These weights sum to 4000 where a shift of 12 needs 4096, so a flat area would come out
        // darker.
        const int32_t uneven[3] = {1000, 2000, 1000};
        EXPECT_EQ(IM_SepConvolveFixed16::create(uneven, 3, 12), nullptr);
        EXPECT_EQ(IM_SepConvolveFixed16::create(nullptr, 16385, 0), nullptr);
    }

    std::mt19937 random(165);
    // The sizes differ between the directions in several cases, and a box width of 1 passes the
    // rows through so that the column pass is tried alone.
    struct Case
    {
        int shape;
        float sx, sy;
    } cases[] = {{IM_SepConvolve::GAUSSIAN, 16, 16}, {IM_SepConvolve::GAUSSIAN, 5, 9},
                 {IM_SepConvolve::GAUSSIAN, 31, 3}, {IM_SepConvolve::BOX, 16, 16},
                 {IM_SepConvolve::BOX, 3, 21}, {IM_SepConvolve::BOX, 1, 7}, {IM_SepConvolve::BOX, 61, 45}};
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16})
    for (const Case &c : cases)
        for (int channels = 1; channels <= 4; ++channels)
            for (int edge : {0, 1, 2})
                for (int width : {1, 7, 13, 61})
                {
                    // Heights from 3 to 42, so that many images have fewer rows than the longer
                    // kernels have taps.
                    const int height = 3 + int(random() % 40);
                    ImgPtr input = makeImage(width, height, int(random() % 5), -2, depth, channels);
                    fillPattern(input.get(), random());
                    if (depth == IM_BitDepth::UINT16 && random() % 3 == 0)
                    {
                        // Keeps just the lowest bit of each random level and spreads it to 0 or
                        // 65535.
                        uint16_t *v = static_cast<uint16_t *>(input->getData());
                        for (size_t i = 0, n = size_t(input->getDataSize()) / 2; i < n; ++i)
                            v[i] = v[i] & 1 ? 65535 : 0;
                    }
                    // A backing colour beyond the levels in one channel now
                    // and then.
                    std::vector<float> backing(size_t(channels), 0.3f);
                    // 1.6 and -0.4 lie outside the range of pixels, so the extended lines hold
                    // values no real sample has and a vector form must treat them as the plain one
                    // does.
                    if (random() % 3 == 0)
                        backing[random() % size_t(channels)] = random() % 2 ? 1.6f : -0.4f;
                    input->setBackingColor(backing);
                    const bool masked = random() % 4 == 0;
                    // Starts at (0, 0) while the image starts at row -2, and has about half its
                    // height, so part of the result lies outside the mask.
                    ImgPtr mask = makeImage(width + 4, height / 2 + 1, 0, 0, IM_BitDepth::UINT8, 1);
                    fillPattern(mask.get(), random());
                    std::vector<unsigned char> bytes[2];
                    // The random choices were made above, outside this loop, so both passes see
                    // the same image, colour and mask and differ only in setVectorPaths.
                    for (int vector : {0, 1})
                    {
                        SepPtr op = makeOp(c.shape, 0, c.sx, c.sy, edge);
                        op->setVectorPaths(vector != 0);
                        if (masked)
                            op->setMaskMode(IM_UnaryMask::MASK_MIX);
                        bytes[vector] = bytesOf(run(*op, input.get(), masked ? mask.get() : nullptr).get());
                    }
                    // Compares the bytes of the whole image and stops at the first difference, so
                    // that one fault does not report itself for hundreds of combinations: 2
                    // depths, 7 kernels, 4 channel counts, 3 edge modes and 4 widths make 672.
                    ASSERT_EQ(bytes[0], bytes[1]) << "depth " << depth << " shape " << c.shape << " "
                                                  << c.sx << "x" << c.sy << " channels " << channels
                                                  << " edge " << edge << " width " << width;
                }
}
