/*
 * Builds the image transforms behind IM_Transform::create, kinds 0 to 4 (point sampled, bilinear,
 * and filtered from 2 up), and checks their regions, merging, pixel values and refusals. A test
 * usually gets an operator from makeTransform and passes it to run, which asks it for the result's
 * description, allocates and prefills that image and executes into it. Matrices map source to
 * result, and pixel centres lie at + 0.5, so expected values are worked out by mapping a result
 * centre back through the inverse. Filtered transforms do their turns and shears through skew
 * passes, which subclasses here replace to abort or to record the calls. The message log, the
 * abort flag and the worker pool are shared beyond a single operator, so the tests read the log as
 * they go and clear the flag after use.
 */
#include "IMCompareParts.h"
#include "IMOpsTestUtil.h"

#include "IM_Filter.h"
#include "IM_Set.h"
#include "IM_SkewH.h"
#include "IM_Transform.h"
#include "IM_TransformBilinear.h"
#include "IM_TransformFiltered.h"
#include "IM_TransformPointSample.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

using TransformPtr = std::unique_ptr<IM_Transform, OpDeleter>;
using OpPtr = std::unique_ptr<IM_Op, OpDeleter>;

// The filter argument matters from kind 2 up; the blur, the two thirds and 6.5 are fixed for all
// tests here. A refused kind or filter comes back as a null pointer, which callers compare with
// nullptr.
TransformPtr
makeTransform(int kind, const UT_Matrix3 &m, int filter = IM_Filter::MITCHELL)
{
    TransformPtr op(IM_Transform::create(kind, filter, IM_Filter::WINDOW_NONE, 1.0f, 1.0f / 3,
                                         1.0f / 3, 6.5f));
    // create returns null for a kind or filter it refuses, and the matrix must not be set on that.
    if (op)
        op->setMatrix(m);
    return op;
}

UT_Matrix3
translation(float tx, float ty)
{
    UT_Matrix3 m;
    m.translate(tx, ty);
    return m;
}

// The result over the described window, or over the window given.
ImgPtr
run(IM_Transform &op, IM_Img *input, const IM_Region *window = nullptr, float prefill = 0.0f)
{
    IM_ImgDesc desc;
    // Non-fatal checks, because gtest's ASSERT macros return without a value and so cannot stand
    // in a function that returns an image.
    EXPECT_TRUE(op.computeResultDesc({*input}, desc));
    // Only the window is replaced; depth and channels still come from the operator's own
    // description.
    if (window)
        desc.setWindow(*window);
    ImgPtr result(IM_Img::create(desc, "transformed"));
    // Each sample gets the prefill before execute runs, so a pixel the transform fails to write
    // keeps a known value. The test with extreme matrices passes NaN here for that purpose.
    for (int y = desc.getWindow().getY(); y <= desc.getWindow().getTopY(); ++y)
        for (int x = desc.getWindow().getX(); x <= desc.getWindow().getLastX(); ++x)
            for (int c = 0; c < desc.getChannels(); ++c)
                setSample(result.get(), x, y, c, prefill);
    EXPECT_TRUE(op.execute(result.get(), Inputs{input}));
    return result;
}

class IMTransform : public OpsTest
{
};

TEST_F(IMTransform, CreateRegionsAndMerging)
{
    // Both kinds lie just outside 0 to 4. Each refusal adds one line to the log, and reading the
    // log empties it, which is why the next check expects an empty text.
    EXPECT_EQ(makeTransform(5, UT_Matrix3()), nullptr);
    EXPECT_EQ(makeTransform(-1, UT_Matrix3()), nullptr);
    EXPECT_EQ(messages(), "Resampling kind is invalid\nResampling kind is invalid");
    // Filter 11 is not a valid filter, but point sampling and bilinear accept it without a
    // message; the same value with kind 2 is refused below.
    EXPECT_TRUE(dynamic_cast<IM_TransformPointSample *>(makeTransform(0, UT_Matrix3(), 11).get()));
    EXPECT_TRUE(dynamic_cast<IM_TransformBilinear *>(makeTransform(1, UT_Matrix3(), 11).get()));
    for (int kind : {2, 3, 4})
        EXPECT_TRUE(dynamic_cast<IM_TransformFiltered *>(makeTransform(kind, UT_Matrix3()).get()));
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(makeTransform(2, UT_Matrix3(), 11), nullptr);
    EXPECT_EQ(messages(), "Filter type is invalid");

    // The source region of a bilinear translation, grown by 2.
    TransformPtr bilinear = makeTransform(1, translation(10.0f, 0.0f));
    // Result columns 0 to 99 come from source columns -10 to 89. Growing by 2 on each side gives
    // -12 to 91, hence width 104, and rows -2 to 101.
    std::vector<IM_Region> needed;
    ASSERT_TRUE(bilinear->computeInputDescs(IM_Region(100, 100), needed));
    EXPECT_EQ(needed, std::vector<IM_Region>{IM_Region(104, 104, -12, -2)});
    // A scale of 0 on x flattens the plane to a line, so there is no inverse to find the source
    // with. The call must fail and leave the list of regions untouched.
    UT_Matrix3 flat;
    flat.scale(0.0f, 1.0f);
    TransformPtr singular = makeTransform(0, flat);
    needed.clear();
    EXPECT_FALSE(singular->computeInputDescs(IM_Region(10, 10), needed));
    EXPECT_TRUE(needed.empty());
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    IM_ImgDesc desc;
    // Going forward there is no growth by 2: the window at (-2, 1) moves by 10 to (8, 1) and keeps
    // its 5 x 5 size.
    ASSERT_TRUE(bilinear->computeResultDesc({IM_ImgDesc(IM_Region(5, 5, -2, 1), U8, 1)}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(5, 5, 8, 1));
    EXPECT_FALSE(bilinear->computeResultDesc({}, desc));

    // Merging: the kinds, and the input's mapping first.
    struct Case { int self, input, kind; };
    // The merged kind is the higher of the two, whichever side it is on: 1 with 0 gives 1, 0 with
    // 3 gives 3, 2 with 0 gives 2.
    for (const Case &c : {Case{1, 0, 1}, Case{0, 1, 1}, Case{0, 3, 3}, Case{1, 4, 4}, Case{2, 0, 2}})
    {
        TransformPtr self = makeTransform(c.self, UT_Matrix3());
        TransformPtr input = makeTransform(c.input, UT_Matrix3(), IM_Filter::LANCZOS3);
        OpPtr merged(self->combine(input.get()));
        auto *t = dynamic_cast<IM_Transform *>(merged.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getKind(), c.kind);
        // For these pairs the operator itself is of kind 0 or 1 and carries the Mitchell filter,
        // while the input carries Lanczos. The merged operator has to take its filter from the
        // input, the side that really uses one.
        if (c.input >= 2)
        {
            int kind, filter, window;
            float blur, b, cc, alpha;
            t->getFilterInfo(kind, filter, window, blur, b, cc, alpha);
            EXPECT_EQ(filter, IM_Filter::LANCZOS3);
        }
    }
    // The move belongs to the input and applies first: x = 0 goes to 5 and is then doubled to 10.
    // Multiplying the matrices the other way round would give 0 * 2 + 5 = 5.
    UT_Matrix3 doubled;
    doubled.scale(2.0f, 2.0f);
    TransformPtr scale = makeTransform(0, doubled);
    TransformPtr move = makeTransform(0, translation(5.0f, 0.0f));
    OpPtr merged(scale->combine(move.get()));
    float x = 0.0f, y = 0.0f;
    dynamic_cast<IM_Transform *>(merged.get())->getMatrix().transform(x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 0.0f);
    // An input that is no transform is simply not merged: a null result and no message, since it
    // is not an error.
    IM_Set notATransform;
    EXPECT_EQ(scale->combine(&notATransform), nullptr);
    EXPECT_EQ(messages(), "");
}

// Identity and whole-pixel translations copy exactly, in every kind.
TEST_F(IMTransform, WholePixelMovesAreExact)
{
    struct Move { float tx, ty; };
    for (const Move &m : {Move{0, 0}, Move{3, -2}, Move{-10, 0}})
        for (int kind = 0; kind <= 4; ++kind)
            for (int depth : {U8, U16, F32})
                for (int channels : {1, 3, 4, 5})
                {
                    // The window covers columns -7 to 1 and rows -3 to 2, so coordinates of both
                    // signs are mapped. With the move (3, -2) the result window starts at (-4,
                    // -5).
                    ImgPtr source = makeImage(9, 6, -7, -3, depth, channels);
                    fillPattern(source.get(), uint32_t(kind * 10 + channels));
                    TransformPtr op = makeTransform(kind, translation(m.tx, m.ty));
                    ImgPtr result = run(*op, source.get());
                    ASSERT_EQ(result->getWindow(), IM_Region(9, 6, -7 + int(m.tx), -3 + int(m.ty)));
                    // The comparison is exact for the filtered kinds as well: at a whole-pixel
                    // move the filter must neither blur nor round a sample.
                    for (int y = -3; y < 3; ++y)
                        for (int x = -7; x < 2; ++x)
                            for (int c = 0; c < channels; ++c)
                                ASSERT_EQ(sample(result.get(), x + int(m.tx), y + int(m.ty), c),
                                          sample(source.get(), x, y, c))
                                    << "kind " << kind << " depth " << depth << " channels "
                                    << channels << " move " << m.tx << "," << m.ty;
                }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransform, BilinearValues)
{
    // The worked value, its position now (10.75, 21.25) with pixel centres
    // at + 0.5.
    ImgPtr source = makeImage(4, 4, 9, 19, U8, 1);
    // The pattern gives the pixels around the four chosen ones values of their own before those
    // four are set.
    fillPattern(source.get(), 1);
    setSample(source.get(), 10, 20, 0, 100);
    setSample(source.get(), 11, 20, 0, 200);
    setSample(source.get(), 10, 21, 0, 0);
    setSample(source.get(), 11, 21, 0, 50);
    // Result centre (0.5, 0.5) maps back to (10.75, 21.25), which is (10.25, 20.75) counted from
    // pixel centres: a quarter past column 10, three quarters past row 20. Row 20 blends to 0.75 *
    // 100 + 0.25 * 200 = 125, row 21 to 0.25 * 50 = 12.5, and 0.25 * 125 + 0.75 * 12.5 = 40.625
    // rounds to 41.
    TransformPtr op = makeTransform(1, translation(-10.25f, -20.75f));
    IM_Region one(1, 1);
    ImgPtr result = run(*op, source.get(), &one);
    EXPECT_EQ(sample(result.get(), 0, 0, 0), 41);

    // A half-pixel move gives the mean of each 2 x 2 block.
    ImgPtr floats = makeImage(6, 5, 0, 0, F32, 3);
    fillPattern(floats.get(), 2);
    TransformPtr half = makeTransform(1, translation(0.5f, 0.5f));
    // Columns 1 to 5 and rows 1 to 4 are the result pixels whose four neighbours all lie in the
    // source. Pixel (1, 1), for instance, reads columns 0 and 1 of rows 0 and 1; column 0 of the
    // result would already blend with the backing.
    IM_Region inner(5, 4, 1, 1);
    result = run(*half, floats.get(), &inner);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 6; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(sample(result.get(), x, y, c),
                            0.25 * (sample(floats.get(), x - 1, y - 1, c) + sample(floats.get(), x, y - 1, c) +
                                    sample(floats.get(), x - 1, y, c) + sample(floats.get(), x, y, c)),
                            1e-5);

    // Backing conversions, on a result wholly outside the source.
    struct Case { int depth; float backing; double level; };
    // Integer depths round to the nearest level and clamp: 0.5 * 255 = 127.5 becomes 128, 0.998 *
    // 255 = 254.49 becomes 254, -0.2 becomes 0, and 0.5 * 65535 = 32767.5 becomes 32768. Float
    // keeps 1.7 although it is above 1.
    for (const Case &c : {Case{U8, 1.0f, 255}, Case{U8, 0.5f, 128}, Case{U8, 0.998f, 254},
                          Case{U8, -0.2f, 0}, Case{U16, 1.0f, 65535}, Case{U16, 0.5f, 32768},
                          Case{F32, 1.7f, 1.7f}})
        for (int kind : {0, 1})
        {
            ImgPtr input = makeImage(3, 3, 0, 0, c.depth, 2);
            input->setBackingColor(std::vector<float>{c.backing, 0.0f});
            TransformPtr t = makeTransform(kind, translation(100.0f, 0.0f));
            // The source lands on columns 100 to 102, while this window covers -20 to -17, so the
            // pixel read below can hold nothing but the converted backing.
            IM_Region far(4, 2, -20, 0);
            ImgPtr out = run(*t, input.get(), &far);
            EXPECT_NEAR(sample(out.get(), -18, 1, 0), c.level, 1e-6) << c.depth << " " << c.backing;
        }
    EXPECT_EQ(messages(), "");
}

// A bilinear rotation against the blend computed plainly here, for one,
// three and four channels at each depth, over a result that reaches past
// the source on every side (backing colour beyond it).
TEST_F(IMTransform, BilinearRotationMatchesAPlainBlend)
{
    // A turn by 30 degrees about (2.5, 6): the calls apply in the order written, so the pivot is
    // moved to the origin, turned about and moved back.
    UT_Matrix3 m;
    m.translate(-2.5f, -6.0f);
    m.rotate(0.5235988f);
    m.translate(2.5f, 6.0f);
    UT_Matrix3 inverse = m;
    ASSERT_TRUE(inverse.invert());
    for (int depth : {U8, U16, F32})
        for (int channels : {1, 3, 4})
        {
            ImgPtr source = makeImage(9, 7, -2, 3, depth, channels);
            fillPattern(source.get(), 5);
            // Four values are set for every channel count; an image with fewer channels is
            // compared with the first ones only.
            source->setBackingColor(std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f});
            TransformPtr op = makeTransform(1, m);
            // Columns -5 to 9 and rows 0 to 12 reach three pixels past the source (-2 to 6, 3 to
            // 9) on each side.
            IM_Region window(15, 13, -5, 0);
            ImgPtr result = run(*op, source.get(), &window);
            const double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1;
            // Reads the source, or outside it the backing colour scaled to the depth but not
            // rounded: 0.25 at 8 bits is 63.75.
            auto at = [&](int x, int y, int c) {
                if (x < -2 || x > 6 || y < 3 || y > 9)
                    return std::vector<double>{0.25, 0.5, 0.75, 1.0}[size_t(c)] * top;
                return sample(source.get(), x, y, c);
            };
            for (int y = 0; y < 13; ++y)
                for (int x = -5; x < 10; ++x)
                {
                    // The centre is mapped back and the half taken off again, so that whole
                    // numbers mean pixel centres. floor is needed because positions can be
                    // negative: -2.3 must give column -3 with weight 0.7 for column -2, where a
                    // plain cast would give column -2.
                    float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    inverse.transform(px, py);
                    const double qx = double(px) - 0.5, qy = double(py) - 0.5;
                    const int ix = int(std::floor(qx)), iy = int(std::floor(qy));
                    const double fx = qx - ix, fy = qy - iy;
                    for (int c = 0; c < channels; ++c)
                    {
                        const double want = (1 - fx) * (1 - fy) * at(ix, iy, c) + fx * (1 - fy) * at(ix + 1, iy, c) +
                                            (1 - fx) * fy * at(ix, iy + 1, c) + fx * fy * at(ix + 1, iy + 1, c);
                        // Integer depths may differ by one level, as the expected value is not
                        // rounded; floats have to agree to 1e-5.
                        ASSERT_NEAR(sample(result.get(), x, y, c), want, depth == F32 ? 1e-5 : 1.0)
                            << depth << " channels " << channels << " at " << x << "," << y << "," << c;
                    }
                }
        }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransform, StepsToWindow)
{
    struct Case { int px, py; float dx, dy; int want; };
    const Case cases[] = {
        {-10, 5, 2.5f, 0.1f, 4}, {-5, 5, 2.5f, 0.1f, 2}, {-3, 5, 2.0f, 0.1f, 2},
        {-10, -20, 2.5f, 3.0f, 7}, {120, 50, 3.0f, 1.0f, 7}, {50, 50, 1.0f, 1.0f, 0},
        {-10, 5, 0.0f, 1.0f, 0},
    };
    // The count is the distance to the window 0 to 99 divided by the step size, rounded up, and
    // the larger of the two axes. From (-10, -20) with steps 2.5 and 3, x needs 4 and y needs 20 /
    // 3, so 7; x = 120 is 21 past 99, and 21 / 3 is 7. A start inside gives 0, and so does a step
    // of 0 on the axis that is outside, where dividing would be impossible.
    for (const Case &c : cases)
    {
        EXPECT_EQ(IM_TransformBilinear::stepsToWindow(c.px, c.py, 0, 0, 99, 99, c.dx, c.dy), c.want)
            << c.px << "," << c.py;
        // Both classes have a stepsToWindow of their own and must agree on each case.
        EXPECT_EQ(IM_TransformPointSample::stepsToWindow(c.px, c.py, 0, 0, 99, 99, c.dx, c.dy),
                  c.want);
    }
}

// Every pixel written once; edges kept; no read outside the source even
// for extreme matrices (run under AddressSanitizer).
TEST_F(IMTransform, EveryPixelWrittenAndNoReadOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ImgPtr source = makeImage(40, 30, -5, 2, F32, 4);
    fillPattern(source.get(), 3);
    std::vector<UT_Matrix3> matrices(5);
    matrices[0].rotate(0.4f);
    matrices[1].scale(1000.0f, 1000.0f);
    matrices[2].rotate(1e-6f);
    matrices[3].translate(1e9f, -1e9f);
    matrices[4].scale(10.0f, 10.0f);
    // Window i belongs to matrix i. The scale by 1000 puts the source's lower edge at row 2000,
    // which rows 1990 to 2009 straddle; the tiny rotation gets a row of 65536 pixels, over which
    // its slope can add up; after the shift by 1e9 the source is nowhere near the window; the
    // scale by 10 is viewed from its lower-left corner, (-50, 20).
    const IM_Region windows[5] = {IM_Region(60, 50, -20, -10), IM_Region(300, 20, -5000, 1990),
                                  IM_Region(65536, 2, -30000, 10), IM_Region(50, 40, -10, 0),
                                  IM_Region(37, 5, -50, 20)};
    for (size_t i = 0; i < matrices.size(); ++i)
        for (int kind : {0, 1})
        {
            TransformPtr op = makeTransform(kind, matrices[i]);
            ImgPtr result = run(*op, source.get(), &windows[i], nan);
            // A pixel still NaN was never written. The wide window of matrix 2 is checked at each
            // 97th column, the others at every column.
            for (int y = windows[i].getY(); y <= windows[i].getTopY(); ++y)
                for (int x = windows[i].getX(); x <= windows[i].getLastX(); x += (i == 2 ? 97 : 1))
                    ASSERT_FALSE(std::isnan(sample(result.get(), x, y, 3)))
                        << "matrix " << i << " kind " << kind << " at " << x << "," << y;
        }

    // An enlargement by 10 keeps its edge columns: result columns 0 to 9
    // all show source column 0.
    ImgPtr column = makeImage(3, 1, 0, 0, U8, 1);
    setSample(column.get(), 0, 0, 0, 7);
    setSample(column.get(), 1, 0, 0, 8);
    setSample(column.get(), 2, 0, 0, 9);
    UT_Matrix3 ten;
    ten.scale(10.0f, 1.0f);
    TransformPtr op = makeTransform(0, ten);
    ImgPtr result = run(*op, column.get());
    ASSERT_EQ(result->getWindow(), IM_Region(30, 1));
    // The centre of column 9 maps back to 0.95, still source column 0, and the centre of column 29
    // to 2.95, still column 2. So no edge column may fall to the backing.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(sample(result.get(), x, 0, 0), 7 + x / 10) << x;
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransform, FilteredDecomposition)
{
    IM_TransformFiltered op(2, IM_Filter::MITCHELL, 4, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f);
    // The turn is a code and not a count of quarter turns: the quarter gives 1, the half turn 3.
    // The mirror is no turn at all, so it stays at 0 and its sign is left in the factors.
    struct Case { UT_Matrix3 m; int turn; float h, v, sx, sy; };
    UT_Matrix3 scaled;
    scaled.scale(2.0f, 3.0f);
    scaled.translate(10.0f, 5.0f);
    UT_Matrix3 quarter;
    quarter.rotate(3.1415927f / 2);
    UT_Matrix3 half;
    half.rotate(3.1415927f);
    UT_Matrix3 mirror;
    mirror.scale(-1.0f, 1.0f);
    UT_Matrix3 shear;
    shear.shear(0.5f, 0.0f);
    const Case cases[] = {
        {scaled, 0, 0, 0, 2, 3}, {quarter, 1, 0, 0, 1, 1}, {half, 3, 0, 0, 1, 1},
        {mirror, 0, 0, 0, -1, 1}, {shear, 0, 0.5f, 0, 1, 1},
    };
    // One operator takes all the matrices in a row, so each decompose has to replace what the
    // previous one left: the mirror must read turn 0 straight after the half turn's 3.
    for (const Case &c : cases)
    {
        op.decompose(c.m);
        EXPECT_EQ(op.getQuarterTurn(), c.turn) << (&c - cases);
        EXPECT_NEAR(op.getFactors().h, c.h, 1e-6);
        EXPECT_NEAR(op.getFactors().v, c.v, 1e-6);
        EXPECT_NEAR(op.getFactors().sx, c.sx, 1e-6);
        EXPECT_NEAR(op.getFactors().sy, c.sy, 1e-6);
    }
    IM_TransformFiltered::Factors f;
    // The same quarter turn factored directly, with no turn code to carry it, gives -1 for both
    // factors checked, where decompose left 1 and 0 beside its turn of 1.
    IM_TransformFiltered::factorMatrix(quarter, f, 0.0f);
    EXPECT_EQ(f.sx, -1.0f);
    EXPECT_EQ(f.h, -1.0f);

    // Merging two shears of 0.6: 1.2 is not above 2 (0.6 + 0.6).
    TransformPtr a = makeTransform(2, shear);
    UT_Matrix3 shear6;
    shear6.shear(0.6f, 0.0f);
    a->setMatrix(shear6);
    TransformPtr b = makeTransform(2, shear6);
    EXPECT_TRUE(a->canCombineWith(b.get()));

    // A scale runs one filtered scale.
    ImgPtr source = makeImage(8, 6, 0, 0, F32, 1);
    fillPattern(source.get(), 4);
    TransformPtr scaling = makeTransform(3, scaled);
    ImgPtr result = run(*scaling, source.get());
    // 8 x 6 pixels scaled by 2 and 3 make 16 x 18, and the origin goes to (10, 5) because the
    // translation was added after the scale.
    EXPECT_EQ(result->getWindow(), IM_Region(16, 18, 10, 5));
    TransformPtr turning = makeTransform(3, quarter);

    // An empty source gives the backing colour.
    ImgPtr empty = makeImage(0, 0, 0, 0, F32, 1);
    empty->setBackingColor(std::vector<float>{0.25f});
    ImgPtr filled = makeImage(3, 3, 0, 0, F32, 1);
    // Executed directly into a 3 x 3 image, since run would size the result from the empty input.
    EXPECT_TRUE(turning->execute(filled.get(), Inputs{empty.get()}));
    EXPECT_EQ(sample(filled.get(), 2, 2, 0), 0.25);
    EXPECT_EQ(messages(), "");
}

// The sum of a channel's values and their centroid over pixel centres.
void
centroid(const IM_Img &image, double &sum, double &cx, double &cy)
{
    sum = cx = cy = 0.0;
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
        {
            const double v = sample(&image, x, y, 0);
            sum += v;
            cx += v * (x + 0.5);
            cy += v * (y + 0.5);
        }
    // The sum must not be 0. The images measured here come from a single pixel of value 1, so it
    // stays near 1.
    cx /= sum;
    cy /= sum;
}

// A horizontal skew that sets the abort flag as its first band starts.
class AbortingSkew : public IM_SkewH
{
public:
    bool processLines(int lastLine, int firstLine) override
    {
        IM_Op::setAbort();
        return IM_SkewH::processLines(lastLine, firstLine);
    }
};

// Replaces just the horizontal pass, through the virtual maker that the filtered transform calls
// for it; the rest of the transform runs as usual, so the abort arrives in the middle of real
// work.
class AbortingFiltered : public IM_TransformFiltered
{
public:
    AbortingFiltered() : IM_TransformFiltered(3, IM_Filter::MITCHELL, 4, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f) {}

protected:
    IM_Op *makeSkewH(float skew, int turn) override
    {
        auto *op = new AbortingSkew;
        op->setSkew(skew);
        op->setTurn(turn);
        return op;
    }
};

// The filtered kinds turn and shear through the skew passes: quarter and
// half turns about a pixel corner move whole pixels exactly as point
// sampling does; a rotation or a shear keeps an impulse where the bilinear
// transform puts it; an abort during a pass fails the transform.
TEST_F(IMTransform, FilteredTurnsAndShears)
{
    for (int depth : {U8, F32})
    {
        ImgPtr source = makeImage(9, 6, -2, 1, depth, 3);
        fillPattern(source.get(), 12);
        source->setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f});
        for (float degrees : {90.0f, 180.0f, 270.0f, -90.0f})
        {
            UT_Matrix3 m;
            // The pivot is (3, -2), a corner between pixels, so quarter and half turns carry
            // pixels onto whole pixels. 270 and -90 degrees are the same turn reached from
            // different angles.
            m.translate(-3.0f, 2.0f);
            m.rotate(degrees * 3.1415927f / 180.0f);
            m.translate(3.0f, -2.0f);
            TransformPtr point = makeTransform(0, m);
            ImgPtr expected = run(*point, source.get());
            IM_Region window = expected->getWindow();
            // The first run only tells where the turned source lies. The window is then widened
            // and the expected image computed again, so that the backing colour around the source
            // is compared too.
            window.expand(2, 2);
            expected = run(*point, source.get(), &window);
            for (int kind : {2, 3, 4})
            {
                TransformPtr filtered = makeTransform(kind, m);
                ImgPtr got = run(*filtered, source.get(), &window);
                EXPECT_EQ(bytesOf(got.get()), bytesOf(expected.get()))
                    << degrees << " kind " << kind << " depth " << depth;
            }
        }
    }

    // The impulse's centre is (10.5, 10.5), away from both pivots, (10, 9) and (10, 10), so the
    // transforms really move it and a wrong offset shows in the centroid.
    ImgPtr impulse = makeImage(21, 21, 0, 0, F32, 1);
    setSample(impulse.get(), 10, 10, 0, 1.0);
    UT_Matrix3 rotation, shear;
    rotation.translate(-10.0f, -9.0f);
    rotation.rotate(30.0f * 3.1415927f / 180.0f);
    rotation.translate(10.0f, 9.0f);
    shear.translate(-10.0f, -10.0f);
    shear.shear(0.5f, 0.0f);
    shear.translate(10.0f, 10.0f);
    for (const UT_Matrix3 &m : {rotation, shear})
    {
        TransformPtr bilinear = makeTransform(1, m);
        ImgPtr reference = run(*bilinear, impulse.get());
        double sum, rx, ry;
        centroid(*reference, sum, rx, ry);
        for (int kind : {2, 3})
        {
            TransformPtr filtered = makeTransform(kind, m);
            // The filtered result is computed over the bilinear one's window, so both centroids
            // are taken over the same pixels.
            IM_Region window = reference->getWindow();
            ImgPtr got = run(*filtered, impulse.get(), &window);
            double gx, gy;
            centroid(*got, sum, gx, gy);
            // A filter may spread the impulse, but its weights have to keep the total at 1 within
            // 2 percent and the centre within a twentieth of a pixel.
            EXPECT_NEAR(sum, 1.0, 0.02) << kind;
            EXPECT_NEAR(gx, rx, 0.05) << kind;
            EXPECT_NEAR(gy, ry, 0.05) << kind;
        }
    }
    EXPECT_EQ(messages(), "");

    std::unique_ptr<AbortingFiltered, OpDeleter> aborting(new AbortingFiltered);
    aborting->setMatrix(rotation);
    ImgPtr out = makeImage(21, 21, 0, 0, F32, 1);
    EXPECT_FALSE(aborting->execute(out.get(), Inputs{impulse.get()}));
    // The flag is static and outlives the operator; left set, it would reach work done after this
    // test.
    IM_Op::clearAbort();
}

// A window of a filtered rotation computed from only the input region it
// asks for equals the same window of the whole result.
TEST_F(IMTransform, FilteredWindowFromItsInputRegion)
{
    ImgPtr source = makeImage(64, 48, 0, 0, F32, 1);
    fillPattern(source.get(), 21);
    // Some angles are below 45 degrees, one is exactly 45 and others go past 90, so different
    // turns and shears come out of the decomposition.
    for (float degrees : {30.0f, 45.0f, 60.0f, 75.0f, 120.0f, -160.0f, 8.0f})
    {
        UT_Matrix3 m;
        m.translate(-32.0f, -24.0f);
        m.rotate(degrees * 3.1415927f / 180.0f);
        m.translate(32.0f, 24.0f);
        TransformPtr op = makeTransform(3, m);
        ImgPtr whole = run(*op, source.get());
        const IM_Region tile(13, 11, 20, 15);
        std::vector<IM_Region> needed;
        ASSERT_TRUE(op->computeInputDescs(tile, needed));
        // The region asked for may reach past the source, so it is clipped to the pixels that
        // exist before the cut is made.
        IM_Region part = needed[0];
        ASSERT_TRUE(part.intersect(source->getWindow()));
        ImgPtr cut(source->getSubImage(part));
        ImgPtr window = run(*op, cut.get(), &tile);
        // Equality is exact. It holds only if the requested region covers all that the passes and
        // their filters read for this tile, and if the sampling positions do not shift with the
        // window being computed.
        for (int y = tile.getY(); y <= tile.getTopY(); ++y)
            for (int x = tile.getX(); x <= tile.getLastX(); ++x)
                ASSERT_EQ(sample(window.get(), x, y, 0), sample(whole.get(), x, y, 0))
                    << degrees << " at " << x << "," << y;
    }
}

// Stand-ins for the skew passes: each moves the window (by 3 columns, or
// 2 rows) with its pixels and records what it was asked.
struct SkewLog
{
    // Both passes write to this one list, so it shows their order relative to each other.
    std::vector<std::string> calls;
};

class FakeSkew : public IM_Unary
{
public:
    FakeSkew(SkewLog &log, const char *name, float skew, int turn, int dx, int dy)
        : myLog(log), myName(name), myDx(dx), myDy(dy)
    {
        // Recorded at construction, apart from the run itself. std::to_string prints six decimals,
        // hence 0.500000 in the expected text.
        myLog.calls.push_back(std::string(myName) + " made " + std::to_string(skew) + " " +
                              std::to_string(turn));
    }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &in, IM_ImgDesc &out) override
    {
        out = in[0];
        IM_Region w = out.getWindow();
        w.setX(w.getX() + myDx);
        w.setY(w.getY() + myDy);
        out.setWindow(w);
        return true;
    }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        // The exact inverse of the move in computeResultDesc: a wanted window at column 3 needs
        // the input at column 0. If the two disagreed, the transform would plan windows that
        // execute cannot fill.
        IM_Region w = wanted;
        w.setX(w.getX() - myDx);
        w.setY(w.getY() - myDy);
        needed.push_back(w);
        return true;
    }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        const IM_Img *in = inputs[0];
        const IM_Region &w = result->getWindow();
        myLog.calls.push_back(std::string(myName) + " into " + std::to_string(w.getX()) + "," +
                              std::to_string(w.getY()) + " from " + std::to_string(in->getX()) +
                              "," + std::to_string(in->getY()));
        // The source may share the result's memory: read it all first.
        std::vector<double> values;
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
                values.push_back(sample(in, x - myDx, y - myDy, 0));
        size_t i = 0;
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
                setSample(result, x, y, 0, values[i++]);
        return true;
    }
    // execute moves the whole image by itself, so there is no work left for bands of lines.
    bool processLines(int, int) override { return true; }

private:
    // A reference to the log inside RecordingFiltered, which therefore has to exist for as long as
    // its passes run.
    SkewLog &myLog;
    const char *myName;
    int myDx, myDy;
};

class RecordingFiltered : public IM_TransformFiltered
{
public:
    RecordingFiltered() : IM_TransformFiltered(4, IM_Filter::BOX, 4, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f) {}
    SkewLog myLog;

protected:
    IM_Op *makeSkewH(float skew, int turn) override
    {
        // The horizontal fake moves 3 columns and the vertical one 2 rows, so the final position
        // tells which passes took effect. The vertical maker receives no turn and logs 0.
        return new FakeSkew(myLog, "H", skew, turn, 3, 0);
    }
    IM_Op *makeSkewV(float skew) override { return new FakeSkew(myLog, "V", skew, 0, 0, 2); }
};

TEST_F(IMTransform, SkewPassesThroughFakes)
{
    ImgPtr source = makeImage(6, 4, 0, 0, F32, 1);
    fillPattern(source.get(), 6);
    std::unique_ptr<RecordingFiltered, OpDeleter> op(new RecordingFiltered);
    UT_Matrix3 shear;
    shear.shear(0.5f, 0.0f);
    op->setMatrix(shear);
    // Placed at (3, 2), where the two fake moves together carry the source.
    ImgPtr result = makeImage(6, 4, 3, 2, F32, 1);
    ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
    // Both passes are made before either runs, and the vertical one is made and run even though
    // its skew is 0. The windows chain: the source at (0, 0) goes to (3, 0), and from there to (3,
    // 2).
    EXPECT_EQ(op->myLog.calls, (std::vector<std::string>{"H made 0.500000 0", "V made 0.000000 0",
                                                          "H into 3,0 from 0,0",
                                                          "V into 3,2 from 3,0"}));
    // A box filter at scale 1 passes the skewed image on unchanged.
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 9; ++x)
            ASSERT_EQ(sample(result.get(), x, y, 0), sample(source.get(), x - 3, y - 2, 0));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransform, RefusalsAndWorkers)
{
    ImgPtr source = makeImage(5, 5, 0, 0, U8, 3);
    ImgPtr words = makeImage(5, 5, 0, 0, U16, 3);
    ImgPtr four = makeImage(5, 5, 0, 0, U8, 4);
    TransformPtr op = makeTransform(1, UT_Matrix3());
    // The first argument is the result: 16 bits here against an 8-bit input. Reading the log after
    // each refusal keeps the next message separate.
    EXPECT_FALSE(op->execute(words.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same bit depth");
    EXPECT_FALSE(op->execute(four.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");
    EXPECT_FALSE(op->execute(four.get(), Inputs{}));
    EXPECT_EQ(messages(), "Image Input is NULL");
    // A weighted run needs a float result with the source's channels.
    op->setWeighting(false, 0.5f);
    EXPECT_FALSE(op->execute(source.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result needs to be Float");
    ImgPtr floats4 = makeImage(5, 5, 0, 0, F32, 4);
    // With weighting set, the equal-depth rule gives way to the float rule: this float result
    // passes for an 8-bit input and is refused for its fourth channel alone.
    EXPECT_FALSE(op->execute(floats4.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");

    ImgPtr input = makeImage(41, 23, -3, 7, U16, 4);
    fillPattern(input.get(), 5);
    UT_Matrix3 m;
    m.rotate(0.3f);
    m.scale(1.3f, 0.8f);
    m.translate(2.5f, -1.25f);
    for (int kind : {0, 1})
    {
        std::vector<unsigned char> first;
        // The run with one worker sets the reference bytes. The other counts split the work
        // differently, and 64 is more than the input has rows, yet no byte may change.
        for (int workers : {1, 3, 8, 64})
        {
            restartPool(workers);
            TransformPtr t = makeTransform(kind, m);
            ImgPtr result = run(*t, input.get());
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << kind << " " << workers;
        }
    }
    EXPECT_EQ(messages(), "");
}

// A result pixel does not depend on which part of the result is computed:
// a viewer's region, a frame clipped to its output's size or a tile gives
// the bytes the whole window gives, from the part of the input that the
// part needs. Seeded random turns, scales and shifts, for every kind and
// depth.
TEST_F(IMTransform, PixelsDoNotDependOnTheWindowComputed)
{
    // A fixed seed makes a failing trial repeatable with the same build. The standard leaves the
    // distributions' algorithm and the order of argument evaluation open, so another library or
    // compiler may draw other transforms.
    std::mt19937 random(230);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int depths[] = {U8, U16, F32};
    int compared = 0;
    for (int trial = 0; trial < 240; ++trial)
    {
        // Kind changes with each trial and depth with every fourth: trial 17 is kind 1 with 17 / 4
        // = 4, 4 % 3 = 1, so 16 bits. Kinds 0 to 3 and three depths make 12 pairs, each met 20
        // times.
        const int kind = trial % 4;
        const int depth = depths[(trial / 4) % 3];
        UT_Matrix3 m;
        m.scale(uniform(0.6f, 1.8f), uniform(0.6f, 1.8f));
        m.rotate(uniform(-0.6f, 0.6f));
        m.translate(uniform(-9.0f, 9.0f), uniform(-9.0f, 9.0f));
        ImgPtr input = makeImage(between(30, 60), between(20, 40), between(-3, 3),
                                 between(-3, 3), depth, 3);
        fillPattern(input.get(), uint32_t(trial) + 1);
        TransformPtr whole = makeTransform(kind, m);
        ImgPtr all = run(*whole, input.get());
        const std::string what = "trial " + std::to_string(trial) + ", kind " +
                                 std::to_string(kind) + ", depth " + std::to_string(depth);
        // A fatal failure inside a called function only leaves that function; the macro ends the
        // test as well. The lambda lets the helper make new operators with the same kind and
        // matrix.
        ASSERT_NO_FATAL_FAILURE(
            compared += compareParts([&] { return OpPtr(makeTransform(kind, m)); }, *input, *all,
                                     random, 3, what));
    }
    // Without this floor the test would also pass if hardly any part had been compared.
    EXPECT_GT(compared, 600);
    EXPECT_EQ(messages(), "");
}

} // namespace
