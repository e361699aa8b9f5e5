/*
 * Checks resampling kernels at three levels: a single kernel, a line of kernels for a run of
 * output pixels, and the region bookkeeping of filter operations. An IM_Filter turns a type, scale
 * and centre into normalised weights and an offset into the caller's line. An IM_FilterLine holds
 * one such kernel per output, made by build and read back through getFilters and getReach. The
 * thread test starts and stops the pool that belongs to IM_Op, so it must not overlap with other
 * users of that pool.
 */
#include "IM_Filter.h"
#include "IM_FilterLine.h"
#include "IM_FilterOp.h"
#include "IM_Op.h"
#include "UT_ErrorMgr.h"
#include "UT_MultiThreaded.h"
#include "UT_ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const float theThird = 1.0f / 3.0f;

// The arguments that the tests vary come first, in a different order from the constructor, which
// takes the window before the scale. No weight buffer is passed.
std::unique_ptr<IM_Filter>
kernel(int type, float scale, float centre, float blur = 1.0f, int window = 0, int origin = 0,
       int stride = 1)
{
    return std::make_unique<IM_Filter>(type, window, scale, centre, origin, stride, nullptr, blur,
                                       theThird, theThird, 6.5f);
}

// Adding in double keeps the sum's own rounding well below the 0.00001 the tests allow.
double
sum(const IM_Filter &f)
{
    double s = 0.0;
    for (int i = 0; i < f.getSize(); ++i)
        s += f.getWeights()[i];
    return s;
}

} // namespace

TEST(IMFilter, KernelsOfTheDocumentedCases)
{
    // Box on a pixel boundary: both neighbours see the closed ends.
    auto a = kernel(IM_Filter::BOX, 1.0f, 10.0f);
    // Pixel centres lie at half positions, so pixels 9 and 10 are each 0.5 away from centre 10.0
    // and share the weight equally.
    ASSERT_EQ(a->getSize(), 2);
    EXPECT_EQ(a->getOffset(), 9);
    EXPECT_FLOAT_EQ(a->getWeights()[0], 0.5f);
    EXPECT_FLOAT_EQ(a->getWeights()[1], 0.5f);

    // Box on a pixel centre: the two taps after it are trimmed.
    auto b = kernel(IM_Filter::BOX, 1.0f, 10.5f);
    ASSERT_EQ(b->getSize(), 1);
    EXPECT_EQ(b->getOffset(), 10);
    EXPECT_FLOAT_EQ(b->getWeights()[0], 1.0f);

    // The offset counts elements of the caller's line.
    auto c = kernel(IM_Filter::BOX, 1.0f, 10.5f, 1.0f, 0, 4, 3);
    // The first tap is on pixel 10, the line starts at pixel 4, and each pixel takes 3 elements,
    // which gives 18.
    EXPECT_EQ(c->getOffset(), (10 - 4) * 3);

    // Radii.
    EXPECT_FLOAT_EQ(IM_Filter::getRadius(IM_Filter::BOX, 1.0f, 0.2f), 0.5f);
    // A blur of 0.2 would shrink the box radius to 0.1, but it is held at 0.5. The widths here fit
    // twice the rounded-up radius plus one: 3 for 0.5 and 9 for 4.
    EXPECT_EQ(IM_Filter::getWidth(IM_Filter::BOX, 1.0f, 0.2f), 3);
    EXPECT_FLOAT_EQ(IM_Filter::getRadius(IM_Filter::CUBIC, 0.5f, 1.0f), 4.0f);
    EXPECT_EQ(IM_Filter::getWidth(IM_Filter::CUBIC, 0.5f, 1.0f), 9);
    // Enlarging doesn't narrow the kernel: the radius is the base 2 times the blur 1.5. Only
    // shrinking widens it, as with 2 / 0.5 = 4 above.
    EXPECT_FLOAT_EQ(IM_Filter::getRadius(IM_Filter::CUBIC, 2.0f, 1.5f), 3.0f);

    // Minification spreads the taps 0.5 apart in filter units.
    auto d = kernel(IM_Filter::CUBIC, 0.5f, 20.0f);
    // Taps at -1.75 to 2.25; the last falls on the end (weight 0).
    ASSERT_EQ(d->getSize(), 8);
    // The centre of pixel 16 is 3.5 left of 20, or -1.75 after scaling by 0.5. The eight taps kept
    // are pixels 16 to 23.
    EXPECT_EQ(d->getOffset(), 16);
    double c0 = IM_Filter::cubic(-1.75f);
    double c1 = IM_Filter::cubic(-1.25f);
    // The ratio of two weights doesn't depend on the normalising, so it can be compared with the
    // raw filter function.
    EXPECT_NEAR(d->getWeights()[0] / d->getWeights()[1], c0 / c1, 1e-5);

    // Gaussian: the last tap falls below the threshold, the first stays.
    auto g = kernel(IM_Filter::GAUSSIAN, 1.0f, 10.0f);
    ASSERT_EQ(g->getSize(), 4);
    // The four taps are pixels 8 to 11, from -1.5 to 1.5 around the centre.
    EXPECT_EQ(g->getOffset(), 8);
    EXPECT_NEAR(g->getWeights()[0], 0.0089, 0.0005);

    // One symmetric tap samples the centre and normalises to 1.
    IM_Filter one(IM_Filter::BESSEL, IM_Filter::WINDOW_HANN, 1, nullptr, theThird, theThird, 6.5f);
    ASSERT_EQ(one.getSize(), 1);
    EXPECT_EQ(one.getOffset(), 0);
    EXPECT_FLOAT_EQ(one.getWeights()[0], 1.0f);
}

TEST(IMFilter, FunctionsAndWindows)
{
    // At the end of its support the function is a product of sines that rounding keeps from being
    // exactly 0, hence the tolerance. Past the end the result is exactly 0.
    EXPECT_NEAR(IM_Filter::lanczos2(2.0f), 0.0f, 1e-6);
    EXPECT_EQ(IM_Filter::lanczos2(2.0001f), 0.0f);
    EXPECT_NEAR(IM_Filter::lanczos3(3.0f), 0.0f, 1e-6);
    EXPECT_EQ(IM_Filter::lanczos3(3.0001f), 0.0f);
    // The quotient sin(x) / x can't be evaluated at 0, so the exact 1 depends on that point being
    // handled separately.
    EXPECT_EQ(IM_Filter::lanczos3(0.0f), 1.0f);
    // The value at 0 is the limit, pi / 4, since the formula itself would divide by 0.
    EXPECT_FLOAT_EQ(IM_Filter::bessel(0.0f, IM_Filter::WINDOW_NONE, nullptr), 0.7853982f);
    EXPECT_EQ(IM_Filter::box(0.5f), 1.0f);
    EXPECT_EQ(IM_Filter::box(-0.5f), 1.0f);
    EXPECT_EQ(IM_Filter::box(0.50001f), 0.0f);
    // The cubic gives its centre only 4/6, so it smooths even when a tap falls right on a sample.
    // Catmull-Rom is 1 at 0 and 0 at 1, so it reproduces the samples.
    EXPECT_FLOAT_EQ(IM_Filter::cubic(0.0f), 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(IM_Filter::catmullRom(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(IM_Filter::catmullRom(1.0f), 0.0f);

    // Mitchell with B = C = 1/3 through the default set and through evaluate.
    IM_MitchellCoeffs m;
    IM_Filter::setupMitchell(m, theThird, theThird);
    // The constant term is (6 - 2B) / 6, which for B = 1/3 is 16/18.
    EXPECT_NEAR(m.p0, 16.0 / 18.0, 1e-6);
    // A null coefficient set stands for B = C = 1/3.
    EXPECT_FLOAT_EQ(IM_Filter::mitchell(0.5f, nullptr), IM_Filter::mitchell(0.5f, &m));
    EXPECT_FLOAT_EQ(IM_Filter::evaluate(IM_Filter::MITCHELL, 1.5f, 0, theThird, theThird, 6.5f),
                    IM_Filter::mitchell(1.5f, &m));
    EXPECT_EQ(IM_Filter::mitchell(2.01f, nullptr), 0.0f);

    EXPECT_FLOAT_EQ(IM_Filter::hann(0.0f), 1.0f);
    EXPECT_NEAR(IM_Filter::hann(1.0f), 0.0f, 1e-7);
    // Hamming ends at 0.54 - 0.46 = 0.08 and not at 0, unlike Hann.
    EXPECT_NEAR(IM_Filter::hamming(1.0f), 0.08f, 1e-6);
    EXPECT_NEAR(IM_Filter::blackman(0.0f), 1.0f, 1e-6);

    // The Kaiser window keeps its end value past the ends.
    IM_KaiserParms k;
    IM_Filter::setupKaiser(k, 6.5f);
    // The scale is the reciprocal of the Bessel function I0 at alpha, which makes the window 1 at
    // its centre. At the end the Bessel argument is 0 and I0 is 1, so the scale itself remains.
    EXPECT_NEAR(1.0 / k.scale, std::cyl_bessel_i(0.0, 6.5), 1e-3);
    EXPECT_FLOAT_EQ(IM_Filter::kaiser(0.0f, &k), 1.0f);
    EXPECT_FLOAT_EQ(IM_Filter::kaiser(1.0f, &k), k.scale);
    EXPECT_FLOAT_EQ(IM_Filter::kaiser(1.25f, nullptr), k.scale);
    float beyond = IM_Filter::sinc(5.5f, IM_Filter::WINDOW_KAISER, nullptr);
    // Past the end of the window 1 - x * x is negative, and its plain square root would be NaN.
    // That would spread to every weight when the kernel is normalised.
    EXPECT_TRUE(std::isfinite(beyond));
    EXPECT_NEAR(beyond, IM_Filter::sinc(5.5f, IM_Filter::WINDOW_NONE, nullptr) * k.scale, 1e-7);

    // One axis that shrinks is enough to choose Mitchell, even when the other doubles. The minus
    // sign of a mirrored axis does not count as shrinking.
    EXPECT_EQ(IM_Filter::chooseTypeForScale(0.5f, 2.0f), IM_Filter::MITCHELL);
    EXPECT_EQ(IM_Filter::chooseTypeForScale(-2.0f, 1.0f), IM_Filter::LANCZOS3);
    EXPECT_EQ(IM_Filter::chooseType(100, 100, 200, 100), IM_Filter::MITCHELL);
}

// Every per-sample kernel sums to 1 within 0.00001 after normalisation,
// trimming and the residual, and keeps at least one tap.
TEST(IMFilter, WeightsSumToOne)
{
    const float scales[] = {0.13f, 0.5f, 0.999f, 1.0f, 1.7f, 4.0f};
    const float blurs[] = {0.2f, 1.0f, 2.5f};
    // The centres cover pixel boundaries, a pixel centre, a position in between and a negative
    // one, where rounding toward zero would pick a different pixel than rounding down.
    const float centres[] = {0.0f, 10.0f, 10.5f, 10.37f, -3.91f};
    for (int type = IM_Filter::BOX; type <= IM_Filter::LANCZOS3; ++type)
        for (int window = 0; window <= 4; ++window)
            for (float scale : scales)
                for (float blur : blurs)
                    for (float centre : centres)
                    {
                        auto f = kernel(type, scale, centre, blur, window);
                        ASSERT_GE(f->getSize(), 1);
                        // getWidth is an upper bound on the taps for any centre, so it can be used
                        // to size a weight buffer.
                        ASSERT_LE(f->getSize(), IM_Filter::getWidth(type, scale, blur));
                        EXPECT_NEAR(sum(*f), 1.0, 0.00001)
                            << "type " << type << " window " << window << " scale " << scale
                            << " blur " << blur << " centre " << centre;
                    }
    for (int type = IM_Filter::BOX; type <= IM_Filter::LANCZOS3; ++type)
        for (int count = 1; count <= 9; ++count)
        {
            IM_Filter f(type, IM_Filter::WINDOW_BLACKMAN, count, nullptr, theThird, theThird, 6.5f);
            // Unlike the kernels above, a symmetric kernel keeps every tap it was asked for, even
            // those of weight 0.
            ASSERT_EQ(f.getSize(), count);
            EXPECT_NEAR(sum(f), 1.0, 0.00001) << "type " << type << " count " << count;
        }
}

// A symmetric kernel whose taps all fall on zeros of the filter keeps
// finite weights instead of dividing by 0.
TEST(IMFilter, SymmetricKernelOfZeroSum)
{
    // Two sinc taps at -2 and +2.
    std::vector<float> buffer(2, -7.0f);
    // The buffer starts at -7, so a weight that was not written would show up in the sum below.
    IM_Filter f(IM_Filter::SINC, IM_Filter::WINDOW_NONE, 2, buffer.data(), theThird, theThird, 6.5f);
    // The filter works in the caller's buffer and hands out the same pointer, so the buffer must
    // live as long as the weights are read.
    EXPECT_EQ(f.getWeights(), buffer.data());
    for (float w : buffer)
        EXPECT_TRUE(std::isfinite(w));
    EXPECT_NEAR(buffer[0] + buffer[1], 1.0f, 0.00001f);
}

// The empty pattern matches any output, so only the end of the process is checked and not its
// message.
TEST(IMFilterDeathTest, UnknownTypeStops)
{
    // The report goes to standard output.
    EXPECT_DEATH(IM_Filter::getBaseRadius(IM_Filter::NO_FILTER), "");
    EXPECT_DEATH(IM_Filter::evaluate(-1, 0.0f, 0, theThird, theThird, 6.5f), "");
    EXPECT_DEATH(IM_FilterLine(IM_Filter::NO_FILTER, 4, 1.0f, 0.0f, 0, 9, 0, 9, 1, 1.0f, theThird,
                               theThird, 6.5f),
                 "");
}

TEST(IMFilterLine, Geometry)
{
    // Scale 1 box: one tap per output on the input pixel of the same index.
    IM_FilterLine same(IM_Filter::BOX, 4, 1.0f, 0.0f, 0, 99, 0, 99, 4, 1.0f, theThird, theThird,
                       6.5f);
    EXPECT_EQ(same.getLeadCount(), 0);
    EXPECT_EQ(same.getTrailCount(), 0);
    // The width is 3 although each kernel below has one tap: it is the room reserved before
    // trimming.
    EXPECT_EQ(same.getWidth(), 3);
    EXPECT_EQ(same.getStride(), 4);
    // The arguments of build are indices counted from the first output, not output coordinates,
    // and the last one is included.
    EXPECT_TRUE(same.build(0, 99));
    for (int a = 0; a < 100; ++a)
    {
        IM_Filter *f = same.getFilters()[a];
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getSize(), 1);
        // Offsets count elements, so pixel a is at a times the stride of 4.
        EXPECT_EQ(f->getOffset(), a * 4);
    }

    // Outputs starting far before the input: the lead gets no kernel, and
    // the first interior index is the integer part of u (49).
    IM_FilterLine before(IM_Filter::BOX, 4, 1.0f, 0.0f, 0, 99, -50, 49, 1, 1.0f, theThird,
                         theThird, 6.5f);
    EXPECT_EQ(before.getLeadCount(), 49);
    EXPECT_EQ(before.getTrailCount(), 0);
    before.build(0, 99);
    EXPECT_EQ(before.getFilters()[48], nullptr);
    // With outputs starting at -50, index 49 is output -1 and index 48 is output -2.
    ASSERT_NE(before.getFilters()[49], nullptr);

    // A mirrored axis: output a reads input 99 - a.
    IM_FilterLine mirrored(IM_Filter::TRIANGLE, 4, -1.0f, 100.0f, 0, 99, -5, 104, 1, 1.0f,
                           theThird, theThird, 6.5f);
    EXPECT_EQ(mirrored.getOutputSize(), 110);
    // u = 3.5 and v = 105.5 after the swap; output 105 (centre -0.5)
    // still reaches input 0, so only 106 to 109 trail.
    EXPECT_EQ(mirrored.getLeadCount(), 3);
    EXPECT_EQ(mirrored.getTrailCount(), 4);
    mirrored.build(0, 109);
    int first = 0;
    int last = 0;
    // The centre of output 0 is 0.5, which maps to 100 - 0.5 = 99.5, the centre of input 99. The
    // triangle is 0 one pixel away, so a single tap is left.
    ASSERT_TRUE(mirrored.getReach(5, first, last)); // output 0
    EXPECT_EQ(first, 99);
    EXPECT_EQ(last, 99);

    // Wholly outside the input: nothing interior, every entry null.
    IM_FilterLine outside(IM_Filter::CUBIC, 4, 1.0f, 0.0f, 0, 9, 100, 109, 1, 1.0f, theThird,
                          theThird, 6.5f);
    // Only the total is checked, as it doesn't matter here on which side the outputs are counted.
    // Building such a line still succeeds, but an output without a kernel has no reach.
    EXPECT_EQ(outside.getLeadCount() + outside.getTrailCount(), 10);
    EXPECT_TRUE(outside.build(0, 9));
    for (int a = 0; a < 10; ++a)
        EXPECT_EQ(outside.getFilters()[a], nullptr);
    EXPECT_FALSE(outside.getReach(0, first, last));

    // No outputs at all.
    IM_FilterLine none(IM_Filter::BOX, 4, 1.0f, 0.0f, 0, 9, 5, 4, 1, 1.0f, theThird, theThird,
                       6.5f);
    EXPECT_EQ(none.getOutputSize(), 0);
    // A last output below the first means an empty line, and build accepts a range for it without
    // touching any entry.
    EXPECT_TRUE(none.build(0, 10));
}

// Kernels at the ends are not clipped; their reach tells the caller how far
// to pad the input.
TEST(IMFilterLine, KernelsReachPastTheInput)
{
    IM_FilterLine line(IM_Filter::MITCHELL, 4, 0.5f, 0.0f, 0, 99, 0, 49, 3, 1.0f, theThird,
                       theThird, 6.5f);
    line.build(0, 49);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(line.getReach(0, first, last));
    // The centre of output 0 maps to 0.5 / 0.5 = 1.0, and the radius at this scale is 4, so the
    // kernel extends into negative pixels. Output 49 maps to 99 and reaches past 99 in the same
    // way.
    EXPECT_LT(first, 0);
    // The offset is negative here, so reading without padding would start before the line.
    EXPECT_EQ(line.getFilters()[0]->getOffset(), first * 3);
    ASSERT_TRUE(line.getReach(49, first, last));
    EXPECT_GT(last, 99);
}

namespace {

// Builds the lines on the pool, each worker its share of every line.
class BuildLines : public UT_MultiThreaded
{
public:
    // The job keeps plain pointers and owns nothing, so the lines must outlive the run.
    explicit BuildLines(std::vector<IM_FilterLine *> lines) : myLines(std::move(lines)) {}
    // divideRange narrows first and last in place to this worker's share. The share can be empty
    // when there are more workers than outputs, and build is then skipped.
    bool doWork(int threadIndex) override
    {
        for (IM_FilterLine *line : myLines)
        {
            int first = 0;
            int last = line->getOutputSize() - 1;
            IM_Op::getThreadPool()->divideRange(threadIndex, first, last);
            if (last >= first)
                line->build(first, last);
        }
        return true;
    }

private:
    std::vector<IM_FilterLine *> myLines;
};

struct Snapshot
{
    std::vector<int> offsets;
    std::vector<float> weights;
};

// Copies the kernels out of the line so that two lines can be compared. A null entry is recorded
// as the marker -12345 and adds no weights, so a kernel missing from one line shows as a
// difference.
Snapshot
snapshot(const IM_FilterLine &line)
{
    Snapshot s;
    for (int a = 0; a < line.getOutputSize(); ++a)
    {
        const IM_Filter *f = line.getFilters()[a];
        s.offsets.push_back(f ? f->getOffset() : -12345);
        if (f)
            s.weights.insert(s.weights.end(), f->getWeights(), f->getWeights() + f->getSize());
    }
    return s;
}

} // namespace

TEST(IMFilterLineThreads, SameKernelsOnEveryPoolSize)
{
    UT_ErrorMgr::start();
    struct Geometry
    {
        int type;
        float scale;
        float offset;
        // The three cases shrink, enlarge with outputs beyond both ends of the input, and mirror
        // the axis.
        int inFirst, inLast, outFirst, outLast;
    } geometries[] = {
        {IM_Filter::MITCHELL, 0.5f, 0.0f, 0, 2047, 0, 1023},
        {IM_Filter::LANCZOS3, 2.25f, -3.5f, 0, 99, -10, 240},
        {IM_Filter::SINC, -0.7f, 300.0f, 0, 399, 0, 279},
    };
    for (const Geometry &g : geometries)
    {
        IM_FilterLine plain(g.type, 3, g.scale, g.offset, g.inFirst, g.inLast, g.outFirst,
                            g.outLast, 4, 1.0f, theThird, theThird, 6.5f);
        // The reference is built in one call on the test's own thread, without the pool.
        plain.build(0, plain.getOutputSize() - 1);
        Snapshot expected = snapshot(plain);
        for (int workers : {1, 3, 8})
        {
            // The pool is shared by the whole program, so the one from the previous round has to
            // go before another size can start.
            IM_Op::stop();
            ASSERT_TRUE(IM_Op::start(workers));
            IM_FilterLine a(g.type, 3, g.scale, g.offset, g.inFirst, g.inLast, g.outFirst,
                            g.outLast, 4, 1.0f, theThird, theThird, 6.5f);
            IM_FilterLine b(g.type, 3, g.scale, g.offset, g.inFirst, g.inLast, g.outFirst,
                            g.outLast, 1, 1.0f, theThird, theThird, 6.5f);
            BuildLines job({&a, &b});
            ASSERT_TRUE(IM_Op::getThreadPool()->run(&job));
            Snapshot got = snapshot(a);
            EXPECT_EQ(got.offsets, expected.offsets) << workers << " workers";
            // The floats are compared exactly: a kernel may not depend on which worker built it or
            // on where the range was split.
            EXPECT_EQ(got.weights, expected.weights) << workers << " workers";
            // The second line has stride 1, so its offsets differ by design and only its weights
            // are compared.
            EXPECT_EQ(snapshot(b).weights, expected.weights);
        }
        IM_Op::stop();
    }
}

namespace {

// Moves windows 10 pixels right and needs 2 columns and 1 row of margin.
class ShiftOp : public IM_FilterOp
{
public:
    ShiftOp() : IM_FilterOp(2) {}
    // The two processing methods are stubs, because the tests below use only the region methods.
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return false; }
    bool processLines(int, int) override { return false; }
    bool transformRegion(IM_Region &r) const override
    {
        r.setX(r.getX() + 10);
        return true;
    }
    bool inverseTransformRegion(IM_Region &r) const override
    {
        // The limit gives the tests a region that can't be mapped back.
        if (r.getX() > 1000)
            return false;
        r.setX(r.getX() - 10);
        return true;
    }
    // The margins apply to each side, so the input grows by 4 columns and 2 rows.
    bool getFilterMargins(int &x, int &y) const override
    {
        x = 2;
        y = 1;
        return true;
    }
};

class PlainOp : public IM_FilterOp
{
public:
    PlainOp() : IM_FilterOp(1) {}
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return false; }
    bool processLines(int, int) override { return false; }
};

} // namespace

TEST(IMFilterOp, RegionBookkeeping)
{
    PlainOp *plain = new PlainOp;
    int kind, type, window;
    float blur, B, C, alpha;
    plain->getFilterInfo(kind, type, window, blur, B, C, alpha);
    // The kind is the number that PlainOp passes to its base constructor; the other values are
    // defaults.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(type, 11);
    EXPECT_EQ(window, 4);
    EXPECT_EQ(blur, 1.0f);
    EXPECT_FLOAT_EQ(B, theThird);
    EXPECT_FLOAT_EQ(C, theThird);
    EXPECT_EQ(alpha, 6.5f);
    std::vector<IM_Region> needed;
    EXPECT_TRUE(plain->computeInputDescs(IM_Region(20, 10, 3, 4), needed));
    ASSERT_EQ(needed.size(), 1u);
    // Without overrides a region passes through unmoved and without a margin.
    EXPECT_EQ(needed[0], IM_Region(20, 10, 3, 4));
    // Operations are reference counted, so they are released through decRef and not deleted.
    IM_Op::decRef(plain);

    ShiftOp *shift = new ShiftOp;
    IM_ImgDesc in(IM_Region(100, 50, 0, 0), 2, 4);
    IM_ImgDesc out;
    ASSERT_TRUE(shift->computeResultDesc({in}, out));
    // The result window is the input window moved by 10. The margins don't enter into it; they
    // matter only for what is read.
    EXPECT_EQ(out.getWindow(), IM_Region(100, 50, 10, 0));
    EXPECT_EQ(out.getChannels(), 4);
    EXPECT_FALSE(shift->computeResultDesc({}, out));
    EXPECT_FALSE(shift->computeResultDesc({in, in}, out));

    needed.clear();
    EXPECT_TRUE(shift->computeInputDescs(IM_Region(20, 10, 30, 4), needed));
    ASSERT_EQ(needed.size(), 1u);
    // x goes from 30 back to 20 and then 2 further to 18, with a width of 20 + 4 = 24. y goes from
    // 4 to 3, with a height of 10 + 2 = 12.
    EXPECT_EQ(needed[0], IM_Region(24, 12, 18, 3));
    needed.clear();
    EXPECT_FALSE(shift->computeInputDescs(IM_Region(20, 10, 2000, 4), needed));
    // When the region can't be mapped back, the call fails and adds nothing to the list.
    EXPECT_TRUE(needed.empty());
    IM_Op::decRef(shift);
}
