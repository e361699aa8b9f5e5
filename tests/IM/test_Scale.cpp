/*
 * Checks the resampling of images by IM_Scale against values worked out by hand, against a plain
 * weighted sum, or against a second route through the same operation. The usual path builds an
 * operation from a kind and a matrix, lets it describe its result and executes it. Some tests
 * drive the line calls directly instead, where setDescs comes first and initialize comes before
 * resampling. Kind 0 is point sampling, 1 is bilinear and 2 to 4 are filtered. The later tests
 * require equal bytes whatever the window computed, the worker count or the earlier use of the
 * operation.
 */
#include "IMCompareParts.h"
#include "IMOpsTestUtil.h"

#include "IM_Filter.h"
#include "IM_Scale.h"
#include "IM_ScaleBilinear.h"
#include "IM_ScaleFiltered.h"
#include "IM_ScalePointSample.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

using ScalePtr = std::unique_ptr<IM_Scale, OpDeleter>;

// The shift comes after the scale, so it is in result pixels: x goes to sx * x + tx. With sx = 2
// and tx = 3 the left edge 1 lands on 5, not on 8.
UT_Matrix3
scaleMatrix(float sx, float sy, float tx = 0.0f, float ty = 0.0f)
{
    UT_Matrix3 m;
    m.scale(sx, sy);
    m.translate(tx, ty);
    return m;
}

// Returns null when create refuses the kind or the filter; the matrix is set only on an operation
// that exists, so a caller can test the refusal.
ScalePtr
makeScale(int kind, const UT_Matrix3 &m, int filter = IM_Filter::MITCHELL)
{
    ScalePtr op(IM_Scale::create(kind, filter, IM_Filter::WINDOW_NONE, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f));
    if (op)
        op->setMatrix(m);
    return op;
}

// The result over a given window (default: the described one).
ImgPtr
run(IM_Scale &op, IM_Img *input, const IM_Region *window = nullptr)
{
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc({*input}, desc));
    if (window)
        desc.setWindow(*window);
    ImgPtr result(IM_Img::create(desc, "scaled"));
    // The pattern goes in first, so that a pixel the scale leaves unwritten does not pass for a
    // computed one.
    fillPattern(result.get(), 99);
    EXPECT_TRUE(op.execute(result.get(), Inputs{input}));
    return result;
}

// One row of an image from a list of levels (one channel).
ImgPtr
rowImage(const std::vector<double> &levels, int depth, int x = 0)
{
    ImgPtr image = makeImage(int(levels.size()), 1, x, 0, depth, 1);
    for (size_t i = 0; i < levels.size(); ++i)
        setSample(image.get(), x + int(i), 0, 0, levels[i]);
    return image;
}

class IMScale : public OpsTest
{
};

TEST_F(IMScale, CreateAndRegions)
{
    EXPECT_EQ(IM_Scale::create(5, 5, 4, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(IM_Scale::create(-1, 5, 4, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(messages(), "Resampling kind is invalid\nResampling kind is invalid");
    // Kinds 0 and 1 do not refuse a filter number they have no use for: 99 passes here, while the
    // filtered kinds refuse 11 and -1 below.
    EXPECT_TRUE(dynamic_cast<IM_ScalePointSample *>(makeScale(0, UT_Matrix3(), 99).get()));
    EXPECT_TRUE(dynamic_cast<IM_ScaleBilinear *>(makeScale(1, UT_Matrix3(), 99).get()));
    for (int kind : {2, 3, 4})
        EXPECT_TRUE(dynamic_cast<IM_ScaleFiltered *>(makeScale(kind, UT_Matrix3()).get()));
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(makeScale(2, UT_Matrix3(), 11), nullptr);
    EXPECT_EQ(messages(), "Filter type is invalid");
    EXPECT_EQ(makeScale(4, UT_Matrix3(), -1), nullptr);
    EXPECT_EQ(messages(), "Filter type is invalid");

    // The window's corners through the matrix, and back with the margins.
    ScalePtr op = makeScale(1, scaleMatrix(2.0f, 0.5f, 3.0f, 0.0f));
    // The column edges 1 and 11 map to 2 * 1 + 3 = 5 and 2 * 11 + 3 = 25, a width of 20; the row
    // edges 2 and 10 map to 1 and 5, a height of 4.
    IM_ImgDesc desc;
    ASSERT_TRUE(op->computeResultDesc({IM_ImgDesc(IM_Region(10, 8, 1, 2), U8, 3)}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(20, 4, 5, 1));
    // Mapped back, the edges 5 and 25 give 1 and 11, and a margin of one pixel on each side makes
    // them 0 and 12, a width of 12. The row edges 2 and 10 grow to 1 and 11 in the same way.
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(20, 4, 5, 1), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>{IM_Region(12, 10, 0, 1)});

    // A zero scale factor cannot be inverted; execute writes nothing.
    ScalePtr flat = makeScale(2, scaleMatrix(0.0f, 1.0f));
    // Making the operation with this matrix reports nothing; the failure appears when the inverse
    // is needed.
    EXPECT_FALSE(flat->computeInputDescs(IM_Region(4, 4), needed));
    EXPECT_EQ(messages(), "Couldn't invert scale matrix");
    ImgPtr input = makeImage(4, 4, 0, 0, U8, 1);
    ImgPtr result = makeImage(4, 4, 0, 0, U8, 1);
    fillPattern(result.get(), 1);
    const std::vector<unsigned char> before = bytesOf(result.get());
    EXPECT_FALSE(flat->execute(result.get(), Inputs{input.get()}));
    EXPECT_EQ(bytesOf(result.get()), before);
    EXPECT_EQ(messages(), "Couldn't invert scale matrix");

    // Mismatched images.
    ImgPtr words = makeImage(4, 4, 0, 0, U16, 1);
    ImgPtr two = makeImage(4, 4, 0, 0, U8, 2);
    EXPECT_FALSE(op->execute(words.get(), Inputs{input.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same bit depth");
    EXPECT_FALSE(op->execute(two.get(), Inputs{input.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");
    EXPECT_FALSE(op->execute(two.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Input is NULL");
}

TEST_F(IMScale, PointSampling)
{
    struct Case { std::vector<double> row; int x; float scale; IM_Region window; std::vector<double> want; };
    // A result column takes the input pixel under its centre: at scale 0.5 column 0 has its centre
    // at 0.5 / 0.5 = 1, which is pixel 1 with level 2. At x = -2 the centre -1.5 must go down to
    // -2; cutting off the fraction would give -1.
    const Case cases[] = {
        {{10, 20, 30, 40}, 0, 2.0f, IM_Region(8, 1), {10, 10, 20, 20, 30, 30, 40, 40}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0, 0.5f, IM_Region(4, 1), {2, 4, 6, 8}},
        // Identity at x = -2: an exact copy (positions floored).
        {{1, 2, 3, 4}, -2, 1.0f, IM_Region(4, 1, -2, 0), {1, 2, 3, 4}},
        // Outside the input the nearest edge pixel repeats.
        {{5, 6}, 0, 1.0f, IM_Region(5, 3, -2, -1), {5, 5, 5, 6, 6}},
    };
    for (int depth : {U8, U16, F32})
        for (const Case &c : cases)
        {
            ImgPtr input = rowImage(c.row, depth, c.x);
            ScalePtr op = makeScale(0, scaleMatrix(c.scale, 1.0f));
            ImgPtr result = run(*op, input.get(), &c.window);
            for (int y = c.window.getY(); y <= c.window.getTopY(); ++y)
                for (size_t i = 0; i < c.want.size(); ++i)
                    EXPECT_EQ(sample(result.get(), c.window.getX() + int(i), y, 0), c.want[i])
                        << "depth " << depth << " case " << (&c - cases) << " column " << i;
        }

    // Five channels move whole; floats pass unchanged.
    ImgPtr input = makeImage(3, 2, 0, 0, F32, 5);
    fillPattern(input.get(), 3);
    ScalePtr op = makeScale(0, scaleMatrix(2.0f, 2.0f));
    ImgPtr result = run(*op, input.get());
    EXPECT_EQ(result->getWindow(), IM_Region(6, 4));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(sample(result.get(), 5, 3, c), sample(input.get(), 2, 1, c));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMScale, Bilinear)
{
    // 2x up of (0, 100, 200, 100), sx = -0.25, 0.25, ..., 3.25: column 0
    // is 0.25 backing + 0.75 p0, column 7 0.75 p3 + 0.25 backing.
    ImgPtr input = rowImage({0, 100, 200, 100}, F32);
    input->setBackingColor(std::vector<float>{40.0f});
    ScalePtr up = makeScale(1, scaleMatrix(2.0f, 1.0f));
    IM_Region window(8, 1);
    ImgPtr result = run(*up, input.get(), &window);
    // Column 0 is 0.25 * 40 + 0.75 * 0 = 10, and column 3, at 1.25, is 0.75 * 100 + 0.25 * 200 =
    // 125. The backing of a float image is used as given, with no factor for the depth.
    const double want[8] = {10, 25, 75, 125, 175, 175, 125, 85};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(sample(result.get(), i, 0, 0), want[i], 1e-4) << i;

    ImgPtr wide = rowImage({0, 100, 200, 100, 10, 20, 30, -50}, F32);
    ScalePtr down = makeScale(1, scaleMatrix(0.5f, 1.0f));
    window = IM_Region(4, 1);
    result = run(*down, wide.get(), &window);
    // The columns' positions fall midway between two pixels, at 0.5, 2.5, 4.5 and 6.5, so the
    // results are plain means, such as (30 - 50) / 2 = -10, with no backing in them.
    const double means[4] = {50, 150, 15, -10};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sample(result.get(), i, 0, 0), means[i], 1e-4) << i;

    // 8-bit edges round to whole levels; the interior keeps the fraction.
    ImgPtr bytes = rowImage({100, 101}, U8);
    bytes->setBackingColor(std::vector<float>{101.0f / 255.0f});
    // The half-pixel shift puts column 0 midway between the backing and the first pixel, and
    // column 1 midway between the two pixels.
    ScalePtr lines = makeScale(1, scaleMatrix(1.0f, 1.0f, 0.5f, 0.0f));
    IM_ImgDesc out(IM_Region(2, 1), U8, 1);
    lines->setDescs(*bytes, out);
    ASSERT_TRUE(lines->initialize());
    float line[2];
    lines->resampleInputLineX(line, bytes->getLineAddr(0));
    EXPECT_EQ(line[0], 101.0f); // half backing 101, half pixel 100, rounded
    EXPECT_EQ(line[1], 100.5f);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMScale, FilteredBoxAtScaleOneCopies)
{
    for (int depth : {U8, U16, F32})
        for (const IM_Region &w : {IM_Region(9, 7, -3, 2), IM_Region(40, 3, 5, -4)})
        {
            ImgPtr input = makeImage(w.getWidth(), w.getHeight(), w.getX(), w.getY(), depth, 3);
            fillPattern(input.get(), 4);
            // An unscaled box filter covers one pixel, so each sample keeps its full weight and
            // the copy must be exact, wherever the window lies.
            ScalePtr op = makeScale(4, UT_Matrix3(), IM_Filter::BOX);
            ImgPtr result = run(*op, input.get());
            EXPECT_EQ(result->getWindow(), w);
            EXPECT_EQ(bytesOf(result.get()), bytesOf(input.get())) << depth;
        }

    // Beyond the input: positions wholly outside are the backing colour.
    ImgPtr input = makeImage(4, 4, 0, 0, U8, 1);
    fillPattern(input.get(), 5);
    input->setBackingColor(std::vector<float>{0.5f});
    ScalePtr op = makeScale(2, UT_Matrix3(), IM_Filter::MITCHELL);
    // The window runs from -8 to 11 in both directions around an input of 0 to 3. The three points
    // checked lie outside in both directions, in columns alone and in rows alone; 0.5 * 255 =
    // 127.5 rounds to 128.
    IM_Region window(20, 20, -8, -8);
    ImgPtr result = run(*op, input.get(), &window);
    EXPECT_EQ(sample(result.get(), -8, -8, 0), 128);
    EXPECT_EQ(sample(result.get(), 11, 0, 0), 128);
    EXPECT_EQ(sample(result.get(), 0, 11, 0), 128);
    EXPECT_EQ(messages(), "");
}

// Reductions with every filter: each result pixel, the edges included, is
// the plain weighted sum of the input under the filter centred on it, the
// weights normalised over the whole support and the input black outside its
// window. An output whose support only just reaches the input still sees it.
TEST_F(IMScale, FilteredReductionsMatchWeightedSumsAtTheEdges)
{
    const int width = 101, height = 17;
    const float sx = 0.37f, sy = 0.61f;
    ImgPtr input = makeImage(width, height, 0, 0, F32, 1);
    // The levels lie between 0.2 and 1, never at the black of the backing, so an edge pixel that
    // lost its input stands out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setSample(input.get(), x, y, 0, 0.2 + 0.8 * double((x * 7 + y * 13) % 31) / 30.0);
    input->setBackingColor(std::vector<float>{0.0f});

    // The weights of input pixels 0 to n - 1 for the output pixel centred
    // on input position c.
    auto weights = [](int type, float scale, int n, double c) {
        // The taps of the kernel: its width from the first pixel under the
        // support.
        const double radius = IM_Filter::getRadius(type, scale, 1.0f);
        const int first = int(std::floor(c - radius));
        const int taps = IM_Filter::getWidth(type, scale, 1.0f);
        std::vector<double> w(size_t(n), 0.0);
        double sum = 0.0;
        for (int k = first; k < first + taps; ++k)
        {
            // The distance from the pixel's centre to c is scaled into filter units, so a
            // reduction to 0.37 widens the support by 1 / 0.37, about 2.7 times.
            const double v = IM_Filter::evaluate(type, float((k + 0.5 - c) * scale),
                                                 IM_Filter::WINDOW_NONE, 1.0f / 3, 1.0f / 3, 6.5f);
            // Taps outside the input count in the sum but are not kept, so at an edge the kept
            // weights need not add to 1. The missing share is what black input there would have
            // added.
            sum += v;
            if (k >= 0 && k < n)
                w[size_t(k)] = v;
        }
        for (double &v : w)
            v /= sum;
        return w;
    };
    for (int type = IM_Filter::BOX; type <= IM_Filter::LANCZOS3; ++type)
    {
        ScalePtr op = makeScale(4, scaleMatrix(sx, sy), type);
        ImgPtr result = run(*op, input.get());
        // The input's 101 columns map to 37.37 and its 17 rows to 10.37, so the window has to
        // reach at least column 37 and row 10.
        const IM_Region &window = result->getWindow();
        // The last column and row whose centre lies within the input.
        ASSERT_GE(window.getLastX(), int(std::ceil(width * sx)) - 1) << type;
        ASSERT_GE(window.getTopY(), int(std::ceil(height * sy)) - 1) << type;
        double worst = 0.0;
        int wx = 0, wy = 0;
        for (int y = window.getY(); y <= window.getTopY(); ++y)
        {
            // The centre of row y, y + 0.5, is taken back to the input. Row and column weights are
            // independent, so the expected value sums the input times the product of the two.
            const std::vector<double> wY = weights(type, sy, height, (y + 0.5) / sy);
            for (int x = window.getX(); x <= window.getLastX(); ++x)
            {
                const std::vector<double> wX = weights(type, sx, width, (x + 0.5) / sx);
                double expected = 0.0;
                for (int j = 0; j < height; ++j)
                    for (int i = 0; i < width; ++i)
                        if (wY[size_t(j)] != 0.0 && wX[size_t(i)] != 0.0)
                            expected += wY[size_t(j)] * wX[size_t(i)] * sample(input.get(), i, j, 0);
                const double error = std::fabs(sample(result.get(), x, y, 0) - expected);
                if (error > worst)
                {
                    worst = error;
                    wx = x;
                    wy = y;
                }
            }
        }
        // Near-zero end taps are trimmed and their share goes to the middle
        // tap, which moves a sum by well under 0.01; an edge pixel that
        // misses its input is off by far more.
        EXPECT_LT(worst, 0.01) << "filter " << type << " at " << wx << "," << wy;
    }
    EXPECT_EQ(messages(), "");
}

// Both pass orders, driven through the line interface, agree.
TEST_F(IMScale, PassOrdersAgree)
{
    for (int kind : {1, 2})
        for (int depth : {U8, U16, F32})
        {
            ImgPtr input = makeImage(23, 17, -4, 3, depth, 3);
            fillPattern(input.get(), 6);
            input->setBackingColor(std::vector<float>{0.2f, 0.7f, 1.0f});
            ScalePtr op = makeScale(kind, scaleMatrix(0.6f, 1.7f, 2.5f, -1.0f));
            IM_ImgDesc desc;
            ASSERT_TRUE(op->computeResultDesc({*input}, desc));
            // The input maps to columns 0.1 to 13.9 and rows 4.1 to 33, so this window of columns
            // -3 to 14 and rows 2 to 32 also covers pixels to the left of it and below it, where
            // the backing comes in.
            desc.setWindow(IM_Region(18, 31, -3, 2));
            op->setDescs(*input, desc);
            ASSERT_TRUE(op->initialize());
            const size_t resValues = size_t(desc.getWindow().getWidth()) * 3;
            const size_t inValues = size_t(input->getWidth()) * 3;
            // The sum buffer holds a result line in the first order, 18 * 3 = 54 values, and an
            // input line in the second, 23 * 3 = 69, so it takes the larger size.
            std::vector<float> accum(std::max(resValues, inValues)), line(resValues);
            ImgPtr x(IM_Img::create(desc, "x")), y(IM_Img::create(desc, "y"));
            std::vector<float> units;
            for (int row = desc.getWindow().getTopY(); row >= desc.getWindow().getY(); --row)
            {
                // Both ends are included, and top is the higher row. When the call returns false,
                // the row is left out of both results and of the comparison.
                int top = 0, bottom = 0;
                if (!op->getInputRows(row, top, bottom))
                    continue;
                // addLineY adds to what is there, so the sums start from zero for each result row,
                // and again for the second order.
                std::fill(accum.begin(), accum.end(), 0.0f);
                for (int r = top; r >= bottom; --r)
                {
                    if (r < input->getY() || r > input->getTopY())
                    {
                        // A row outside the input has no line to resample, so the first order puts
                        // in the backing colour itself, multiplied up to the levels of the depth.
                        for (size_t i = 0; i < resValues; ++i)
                            line[i] = input->getBackingColor()[i % 3] *
                                      (depth == U8 ? 255.0f : depth == U16 ? 65535.0f : 1.0f);
                    }
                    else
                        op->resampleInputLineX(line.data(), input->getLineAddr(r));
                    op->addLineY(accum.data(), line.data(), row, r);
                }
                op->convertLine(x->getLineAddr(row), accum.data());
                std::fill(accum.begin(), accum.end(), 0.0f);
                for (int r = top; r >= bottom; --r)
                {
                    // In the second order a null line stands for the backing colour, and the
                    // horizontal pass comes last, in resampleLineX, which writes the result's
                    // pixels.
                    const bool inside = r >= input->getY() && r <= input->getTopY();
                    op->addInputLineY(accum.data(), inside ? input->getLineAddr(r) : nullptr, row, r);
                }
                op->resampleLineX(y->getLineAddr(row), accum.data());
                for (int col = desc.getWindow().getX(); col <= desc.getWindow().getLastX(); ++col)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(sample(x.get(), col, row, c), sample(y.get(), col, row, c),
                                    depth == F32 ? 1e-5 : 1.0)
                            << "kind " << kind << " depth " << depth << " at " << col << "," << row;
            }
        }
    EXPECT_EQ(messages(), "");
}

// A result pixel does not depend on which part of the result is computed:
// a viewer's region, a frame clipped to its output's size or a band of
// tiles each give the bytes the whole window gives, from the part of the
// input that the part needs. Seeded random matrices (pure shifts among
// them), windows and depths.
TEST_F(IMScale, PixelsDoNotDependOnTheWindowComputed)
{
    std::mt19937 random(230);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int kinds[] = {1, 2, 3};
    const int depths[] = {U8, U16, F32};
    int compared = 0;
    for (int trial = 0; trial < 240; ++trial)
    {
        // Kind and depth go through their nine pairs every nine trials while the shift alternates,
        // so 18 trials cover each pair both as a pure shift and with a scale.
        const int kind = kinds[trial % 3];
        const int depth = depths[(trial / 3) % 3];
        const bool shift = trial % 2 == 0;
        const float sx = shift ? 1.0f : uniform(0.4f, 2.5f);
        const float sy = shift ? 1.0f : uniform(0.4f, 2.5f);
        const UT_Matrix3 m = scaleMatrix(sx, sy, uniform(-9.0f, 9.0f), uniform(-9.0f, 9.0f));
        ImgPtr input = makeImage(between(30, 70), between(20, 50), between(-3, 3),
                                 between(-3, 3), depth, 3);
        fillPattern(input.get(), uint32_t(trial) + 1);
        input->setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f});
        ScalePtr whole = makeScale(kind, m, IM_Filter::MITCHELL);
        ImgPtr all = run(*whole, input.get());
        const IM_Region full = all->getWindow();
        if (full.getWidth() < 4 || full.getHeight() < 4)
            continue;
        const std::string what = "trial " + std::to_string(trial) + ", kind " +
                                 std::to_string(kind) + ", depth " + std::to_string(depth);
        // A fatal check inside compareParts ends only the function it is in; this wrapper ends the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(
            compared += compareParts(
                [&] { return OpPtr(makeScale(kind, m, IM_Filter::MITCHELL)); }, *input, *all,
                random, 3, what, [&](IM_Img &source, const IM_Region &window) {
                    // The part of the input is given the whole input's backing colour, since
                    // pixels near the edges mix it in.
                    source.setBackingColor(input->getBackingColor());
                    ImgPtr result = partOf(*all, window);
                    fillPattern(result.get(), 99);
                    return result;
                }));
    }
    // Makes sure that the loop did compare parts; without it, trials that were all skipped would
    // pass.
    EXPECT_GT(compared, 400);
    EXPECT_EQ(messages(), "");
}

TEST_F(IMScale, ConvertLineAndBackingRows)
{
    ScalePtr op = makeScale(1, UT_Matrix3());
    // The 8-bit conversion rounds and clamps, so 254.5 gives 255, 254.49 gives 254, 300 gives 255
    // and -3 gives 0; the float one lets 300 through.
    const float values[4] = {254.5f, 254.49f, 300.0f, -3.0f};
    op->setDescs(IM_ImgDesc(IM_Region(4, 1), U8, 1), IM_ImgDesc(IM_Region(4, 1), U8, 1));
    uint8_t bytes[4];
    op->convertLine(bytes, values);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 254, 255, 0}));
    op->setDescs(IM_ImgDesc(IM_Region(4, 1), F32, 1), IM_ImgDesc(IM_Region(4, 1), F32, 1));
    float floats[4];
    op->convertLine(floats, values);
    EXPECT_EQ(floats[2], 300.0f);

    // Rows whose filter lies wholly outside the input: the backing colour.
    struct Case { int depth; float backing; double level; };
    // Integer backing is rounded and clamped: 0.998 * 255 = 254.49 gives 254, 0.5 * 65535 =
    // 32767.5 gives 32768 and -0.2 gives 0. The float 1.7 stays as it is.
    const Case cases[] = {{U8, 1.0f, 255}, {U8, 0.5f, 128}, {U8, 0.998f, 254}, {U8, -0.2f, 0},
                          {U16, 0.5f, 32768}, {F32, 1.7f, 1.7f}};
    for (const Case &c : cases)
    {
        ImgPtr input = makeImage(4, 4, 0, 0, c.depth, 1);
        fillPattern(input.get(), 7);
        input->setBackingColor(std::vector<float>{c.backing});
        ScalePtr filtered = makeScale(3, UT_Matrix3(), IM_Filter::CUBIC);
        IM_Region window(4, 3, 0, 30);
        ImgPtr result = run(*filtered, input.get(), &window);
        EXPECT_NEAR(sample(result.get(), 2, 31, 0), c.level, 1e-6) << c.depth << " " << c.backing;
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMScale, TablesFollowTheMatrixAndWindows)
{
    ImgPtr input = makeImage(16, 12, 0, 0, U16, 4);
    fillPattern(input.get(), 8);
    const IM_Region window(12, 12);
    for (int kind : {0, 1, 2})
    {
        ScalePtr reused = makeScale(kind, scaleMatrix(0.75f, 1.0f));
        // This first run uses the operation with the old matrix, so that nothing it prepared for
        // that may survive the new one.
        run(*reused, input.get(), &window);
        reused->setMatrix(scaleMatrix(1.3f, 0.9f, 1.0f, 0.0f));
        ImgPtr again = run(*reused, input.get(), &window);
        ScalePtr fresh = makeScale(kind, scaleMatrix(1.3f, 0.9f, 1.0f, 0.0f));
        ImgPtr want = run(*fresh, input.get(), &window);
        EXPECT_EQ(bytesOf(again.get()), bytesOf(want.get())) << kind;
        // A moved window of the same size, too.
        const IM_Region moved(12, 12, 3, -2);
        // The matrix and the window's size are unchanged, so only the window's position can tell
        // the operation that its tables no longer fit.
        again = run(*reused, input.get(), &moved);
        fresh = makeScale(kind, scaleMatrix(1.3f, 0.9f, 1.0f, 0.0f));
        want = run(*fresh, input.get(), &moved);
        EXPECT_EQ(bytesOf(again.get()), bytesOf(want.get())) << kind;
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMScale, SameBytesOnAnyWorkerCount)
{
    ImgPtr input = makeImage(37, 29, -5, 3, F32, 4);
    fillPattern(input.get(), 9);
    ImgPtr empty = makeImage(0, 0, 0, 0, U8, 4);
    empty->setBackingColor(std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f});
    for (int kind : {0, 1, 2, 4})
    {
        // The result on one worker becomes the reference for the other counts. The input's 29 rows
        // map to 46.4, so at 64 there are more workers than mapped rows.
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8, 64})
        {
            restartPool(workers);
            ScalePtr op = makeScale(kind, scaleMatrix(0.45f, 1.6f, 0.3f, -2.0f), IM_Filter::LANCZOS3);
            ImgPtr result = run(*op, input.get());
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << "kind " << kind << ", " << workers;
        }
        // An empty input gives the backing colour everywhere.
        ScalePtr op = makeScale(kind, UT_Matrix3());
        // An empty input has no extent to map, so the window is given. Even point sampling, which
        // otherwise repeats the nearest edge pixel, has none to repeat and gives the backing: 0.5
        // becomes 128 and 1.0 becomes 255.
        IM_Region window(3, 2);
        ImgPtr result = run(*op, empty.get(), &window);
        EXPECT_EQ(sample(result.get(), 2, 1, 0), 128);
        EXPECT_EQ(sample(result.get(), 2, 1, 3), 255);
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
