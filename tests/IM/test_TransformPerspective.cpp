// The corner-pin transforms: the quads and the matrix they give, the
// region maps, the refusals, and the 72 kernel instances (point-sampled
// and bilinear, plain, weighted store and weighted add, three depths, 1,
// 3, 4 and other channel counts) against samples computed plainly here.

#include "IMCompareParts.h"
#include "IMOpsTestUtil.h"
#include "IMTransformReference.h"

#include "IM_QuadEdgeTable.h"
#include "IM_Region.h"
#include "IM_TransformPerspective.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

using PerspectivePtr = std::unique_ptr<IM_TransformPerspective, OpDeleter>;
using TransformPtr = std::unique_ptr<IM_Transform, OpDeleter>;

const float theNaN = std::numeric_limits<float>::quiet_NaN();

enum Mode
{
    PLAIN,
    STORE,
    ADD
};

// The rectangle of a window as a quad, bottom left first.
void
rectQuad(const IM_Region &r, float q[8])
{
    const float x0 = float(r.getX()), y0 = float(r.getY());
    const float x1 = x0 + float(r.getWidth()), y1 = y0 + float(r.getHeight());
    const float c[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    std::memcpy(q, c, sizeof c);
}

PerspectivePtr
makePin(int kind, const float source[8], const float destination[8], Mode mode = PLAIN,
        float weight = 1.0f)
{
    PerspectivePtr op(IM_TransformPerspective::create(kind));
    EXPECT_TRUE(op->setCorners(source, destination));
    if (mode != PLAIN)
        op->setWeighting(mode == ADD, weight);
    return op;
}

ImgPtr
makeResult(const IM_Region &window, int depth, int channels, float fill)
{
    ImgPtr result = makeImage(window.getWidth(), window.getHeight(), window.getX(), window.getY(),
                              depth, channels);
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                setSample(result.get(), x, y, c, fill);
    return result;
}

bool
sameMatrix(const UT_Matrix3 &a, const UT_Matrix3 &b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            const float x = a(r, c), y = b(r, c);
            if (std::memcmp(&x, &y, sizeof(float)) != 0)
                return false;
        }
    return true;
}

class IMTransformPerspective : public OpsTest
{
};

TEST_F(IMTransformPerspective, CornersAndRegions)
{
    EXPECT_EQ(IM_TransformPerspective::create(2), nullptr);
    EXPECT_EQ(IM_TransformPerspective::create(-1), nullptr);
    int mx = 0, my = 0;
    for (int kind : {0, 1})
    {
        PerspectivePtr op(IM_TransformPerspective::create(kind));
        ASSERT_TRUE(op);
        EXPECT_EQ(op->getKind(), kind);
        EXPECT_TRUE(op->getMatrix().isIdentity());
        EXPECT_TRUE(op->getFilterMargins(mx, my));
        EXPECT_EQ(mx, kind ? 2 : 1);
        EXPECT_EQ(my, kind ? 2 : 1);
    }

    // A translation by (10, 10): the region 50 x 50 at the origin needs the
    // source's 40 x 40 at the origin.
    const float square[8] = {0, 0, 100, 0, 100, 100, 0, 100};
    const float moved[8] = {10, 10, 110, 10, 110, 110, 10, 110};
    PerspectivePtr op = makePin(1, square, moved);
    UT_Matrix3 translation;
    translation.translate(10, 10);
    EXPECT_TRUE(sameMatrix(op->getMatrix(), translation));
    IM_Region region(50, 50, 0, 0);
    EXPECT_TRUE(op->inverseTransformRegion(region));
    EXPECT_EQ(region, IM_Region(40, 40, 0, 0));
    std::vector<IM_Region> needed;
    EXPECT_TRUE(op->computeInputDescs(IM_Region(50, 50, 0, 0), needed));
    ASSERT_EQ(needed.size(), 1u);
    EXPECT_EQ(needed[0], IM_Region(44, 44, -2, -2));
    // A region that misses the destination quad needs nothing.
    region = IM_Region(5, 5, 200, 0);
    EXPECT_TRUE(op->inverseTransformRegion(region));
    EXPECT_TRUE(region.isEmpty());
    region = IM_Region(100, 100, 0, 0);
    EXPECT_TRUE(op->transformRegion(region));
    EXPECT_EQ(region, IM_Region(100, 100, 10, 10));

    // Refusals leave the operation as it was.
    const float bowTie[8] = {10, 10, 110, 10, 10, 110, 110, 110};
    const float twoEqual[8] = {10, 10, 10, 10, 110, 110, 10, 110};
    const float collinear[8] = {10, 10, 60, 10, 110, 10, 10, 110};
    const float withNaN[8] = {10, 10, 110, 10, 110, theNaN, 10, 110};
    const float huge[8] = {10, 10, 1e30f, 10, 1e30f, 1e30f, 10, 110};
    for (const float *bad : {bowTie, twoEqual, collinear, withNaN, huge})
    {
        EXPECT_FALSE(op->setCorners(square, bad));
        // Only the destination needs to be convex.
        if (bad != bowTie)
        {
            EXPECT_FALSE(op->setCorners(bad, moved));
        }
        EXPECT_TRUE(sameMatrix(op->getMatrix(), translation));
        EXPECT_EQ(std::memcmp(op->getCorners(), moved, sizeof moved), 0);
    }

    // A corner pin never merges, with an affine transform either way or
    // with another corner pin.
    TransformPtr affine(IM_Transform::create(1, 11, 4, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f));
    PerspectivePtr other = makePin(0, square, moved);
    EXPECT_EQ(op->combine(affine.get()), nullptr);
    EXPECT_EQ(op->combine(other.get()), nullptr);
    EXPECT_EQ(affine->combine(op.get()), nullptr);

    // A window that reaches the horizon maps to the destination's box.
    const float trapezoid[8] = {0, 0, 40, 0, 22, 10, 18, 10};
    const float unit[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    PerspectivePtr pin = makePin(0, unit, trapezoid);
    region = IM_Region(10, 10, 0, 0);
    EXPECT_TRUE(pin->transformRegion(region));
    EXPECT_EQ(region, IM_Region(40, 10, 0, 0));
    // Far up the source approaches the horizon at y = 11.1 from below.
    region = IM_Region(10, 1000000, 0, 0);
    EXPECT_TRUE(pin->transformRegion(region));
    EXPECT_EQ(region, IM_Region(40, 12, 0, 0));
    // Below the source, W falls to 0 at y = -1.1 and changes sign beyond.
    region = IM_Region(10, 1, 0, -1);
    EXPECT_TRUE(pin->transformRegion(region));
    EXPECT_LT(region.getY(), -10);
    region = IM_Region(10, 1000, 0, -1000);
    EXPECT_TRUE(pin->transformRegion(region));
    EXPECT_EQ(region, IM_Region(40, 10, 0, 0));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransformPerspective, Refusals)
{
    const float square[8] = {0, 0, 8, 0, 8, 8, 0, 8};
    PerspectivePtr op = makePin(1, square, square);
    ImgPtr source = makeImage(8, 8, 0, 0, U8, 3);
    ImgPtr result = makeImage(8, 8, 0, 0, U8, 3);
    EXPECT_FALSE(op->execute(result.get(), Inputs{nullptr}));
    EXPECT_EQ(messages(), "Image Input is NULL");
    EXPECT_FALSE(op->execute(nullptr, Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result is NULL");
    ImgPtr wide = makeImage(8, 8, 0, 0, U16, 3);
    EXPECT_FALSE(op->execute(wide.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same bit depth");
    ImgPtr four = makeImage(8, 8, 0, 0, U8, 4);
    EXPECT_FALSE(op->execute(four.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");
    op->setWeighting(false, 0.5f);
    EXPECT_FALSE(op->execute(result.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result needs to be Float");

    UT_Matrix3 flat;
    flat.scale(1.0f, 0.0f);
    op->setMatrix(flat);
    ImgPtr floats = makeImage(8, 8, 0, 0, F32, 3);
    EXPECT_FALSE(op->execute(floats.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    IM_Region region(8, 8, 0, 0);
    EXPECT_FALSE(op->inverseTransformRegion(region));
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    EXPECT_EQ(region, IM_Region(8, 8, 0, 0));
}

// The fractions of the bilinear blend and the point sample: a source 4 x 2
// at the origin whose columns hold the values given, pinned onto its own
// rectangle moved right by a fraction of a pixel; one result pixel of row
// 1 read in a result window 7 pixels wide from x = -1 (or one pixel wide).
TEST_F(IMTransformPerspective, KernelValues)
{
    struct Case
    {
        int kind, depth;
        Mode mode;
        float weight, shift, backing, before, columns[4];
        int x;
        bool narrow;
        double want;
    } cases[] = {
        // Bilinear, on the last column with fx = 0.25: 0.75 x 200 + 0.25 x
        // 128 + 0.5, truncated; as a weighted value 182.0.
        {1, U8, PLAIN, 1.0f, 0.75f, 0.5f, 0, {40, 40, 200, 200}, 4, false, 182},
        {1, U8, STORE, 1.0f, 0.75f, 0.5f, 9, {40, 40, 200, 200}, 4, false, 182.0},
        {1, U16, PLAIN, 1.0f, 0.75f, 1.0f, 0, {0, 0, 60000, 60000}, 4, false, 61384},
        // Floats take no rounding addend: 0.75 x 0.6 + 0.25 x 0.2.
        {1, F32, PLAIN, 1.0f, 0.75f, 0.2f, 0, {2, 2, 0.6f, 0.6f}, 4, false, 0.5},
        // A quarter pixel before column 0: 0.25 x 128 + 0.75 x 40 (+ 0.5).
        {1, U8, PLAIN, 1.0f, 0.25f, 0.5f, 0, {40, 40, 200, 200}, 0, false, 62},
        {1, U8, STORE, 2.0f, 0.25f, 0.5f, 0, {40, 40, 200, 200}, 0, false, 124.0},
        // A pixel and a quarter before it: wholly outside, not sampled.
        {1, U8, PLAIN, 1.0f, 0.75f, 0.5f, 0, {40, 40, 200, 200}, -1, false, 128},
        {1, U8, STORE, 1.0f, 0.75f, 0.5f, 9, {40, 40, 200, 200}, -1, false, 0.0},
        {1, U8, ADD, 1.0f, 0.75f, 0.5f, 9, {40, 40, 200, 200}, -1, false, 9.0},
        // Code values times the weight.
        {1, U8, STORE, 0.25f, 0.0f, 0.5f, 0, {255, 255, 255, 255}, 1, false, 63.75},
        {1, U16, STORE, 1.0f, 0.0f, 0.5f, 0, {65535, 65535, 65535, 65535}, 2, false, 65535.0},
        // Half-way past the last column (100) into a backing of 255.
        {1, U8, ADD, 1.0f, 0.5f, 1.0f, 0, {100, 100, 100, 100}, 4, false, 177.5},
        // A result one pixel wide samples its own centre: 0.75 x 40 + 0.25 x 200.
        {1, U8, PLAIN, 1.0f, 0.75f, 0.5f, 0, {40, 40, 200, 200}, 2, true, 80},
        // Point samples round down: centres at -0.7 (column -1, missed),
        // 0.3 (column 0), 3.3 (the last column) and 4.3 (missed).
        {0, U8, PLAIN, 1.0f, 1.2f, 1.0f, 0, {5, 15, 25, 35}, 0, false, 255},
        {0, U8, PLAIN, 1.0f, 1.2f, 1.0f, 0, {5, 15, 25, 35}, 1, false, 5},
        {0, U8, PLAIN, 1.0f, 1.2f, 1.0f, 0, {5, 15, 25, 35}, 4, false, 35},
        {0, U8, PLAIN, 1.0f, 1.2f, 1.0f, 0, {5, 15, 25, 35}, 5, false, 255},
        {0, U8, STORE, 0.25f, 0.0f, 1.0f, 9, {200, 200, 200, 200}, 2, false, 50.0},
        {0, U8, STORE, 0.25f, 1.2f, 1.0f, 9, {200, 200, 200, 200}, 0, false, 0.0},
        {0, U16, STORE, 0.5f, 0.0f, 1.0f, 9, {65535, 65535, 65535, 65535}, 2, false, 32767.5},
        {0, F32, STORE, 0.5f, 0.0f, 1.0f, 9, {-3, -3, -3, -3}, 2, false, -1.5},
        {0, U8, ADD, 0.25f, 0.0f, 1.0f, 50, {200, 200, 200, 200}, 2, false, 100.0},
        {0, U8, ADD, 0.25f, 1.2f, 1.0f, 50, {200, 200, 200, 200}, 5, false, 50.0},
        {0, U16, ADD, 0.5f, 0.0f, 1.0f, 1, {65535, 65535, 65535, 65535}, 2, false, 32768.5},
    };
    const IM_Region window(4, 2, 0, 0);
    for (const Case &c : cases)
    {
        float from[8], to[8];
        rectQuad(window, from);
        rectQuad(window, to);
        for (int k = 0; k < 4; ++k)
            to[2 * k] += c.shift;
        ImgPtr source = makeImage(4, 2, 0, 0, c.depth, 1);
        source->setBackingColor(std::vector<float>{c.backing});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                setSample(source.get(), x, y, 0, c.columns[x]);
        const IM_Region out = c.narrow ? IM_Region(1, 2, c.x, 0) : IM_Region(7, 2, -1, 0);
        ImgPtr result = makeResult(out, c.mode == PLAIN ? c.depth : F32, 1, c.before);
        ASSERT_TRUE(makePin(c.kind, from, to, c.mode, c.weight)
                        ->execute(result.get(), Inputs{source.get()}));
        EXPECT_NEAR(sample(result.get(), c.x, 1, 0), c.want, 1e-6)
            << "kind " << c.kind << " depth " << c.depth << " mode " << c.mode << " shift "
            << c.shift << " x " << c.x;
    }
}

// A matrix whose inverse gives W = 0 at the centre of column 2: that pixel
// is missed in every mode.
TEST_F(IMTransformPerspective, HorizonPixel)
{
    UT_Matrix3 inverse;
    inverse(0, 2) = 1.0f;
    inverse(2, 2) = -2.5f;
    UT_Matrix3 forward = inverse;
    ASSERT_TRUE(forward.invert());
    const IM_Region out(5, 3, 0, 0);
    float everywhere[8];
    rectQuad(IM_Region(20, 20, -8, -8), everywhere);
    ImgPtr source = makeImage(6, 6, -3, -3, U8, 2);
    fillPattern(source.get(), 3);
    source->setBackingColor(std::vector<float>{0.5f, 1.0f});
    for (int kind : {0, 1})
        for (Mode mode : {PLAIN, STORE, ADD})
        {
            PerspectivePtr op = makePin(kind, everywhere, everywhere, mode, 2.0f);
            op->setMatrix(forward);
            ImgPtr result = makeResult(out, mode == PLAIN ? U8 : F32, 2, 7.0f);
            ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
            const double want[3][2] = {{128, 255}, {0, 0}, {7, 7}};
            for (int y = 0; y < 3; ++y)
                for (int c = 0; c < 2; ++c)
                    EXPECT_EQ(sample(result.get(), 2, y, c), want[mode][c])
                        << kind << " " << mode << " " << y;
        }
}

// Where one result pixel's centre maps, before the division by W: the
// centre through the inverse, in double.
struct Walk
{
    double x, y, w;
};

Walk
walk(const UT_Matrix3 &inverse, int x, int line)
{
    const double cx = double(x) + 0.5, cy = double(line) + 0.5;
    Walk p;
    p.x = cx * inverse(0, 0) + cy * inverse(1, 0) + inverse(2, 0);
    p.y = cx * inverse(0, 1) + cy * inverse(1, 1) + inverse(2, 1);
    p.w = cx * inverse(0, 2) + cy * inverse(1, 2) + inverse(2, 2);
    return p;
}

// The columns of a row that take a sample, from the quad's span of the
// row: the point sample inside the span, the bilinear one column more on
// each side. Rows must come from the top down.
std::vector<bool>
sampledColumns(int kind, IM_QuadEdgeTable &table, const IM_Region &out, int line)
{
    const int width = out.getWidth();
    std::vector<bool> columns(size_t(width), false);
    int leading = 0, trailing = 0;
    if (!table.getRowSpan(line, out.getX(), out.getLastX(), leading, trailing))
        return columns;
    const int cut = kind == 1 ? 1 : 0;
    const int lead = leading > 0 ? std::min(leading - cut, width) : 0;
    const int trail = trailing > 0 ? std::min(trailing - cut, width - lead) : 0;
    for (int i = lead; i < width - trail; ++i)
        columns[size_t(i)] = true;
    return columns;
}

// The reference sample in code values; false where the source is missed.
bool
reference(int kind, const IM_Img *source, const Walk &p, int c, double &value)
{
    const double px = p.x / p.w, py = p.y / p.w;
    if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e9 || std::fabs(py) > 1e9)
        return false;
    return IMTest::transformReferenceSample(kind, source, px, py, c, value);
}

bool
closeEnough(int depth, Mode mode, double got, double want)
{
    if (mode == PLAIN && depth != F32)
    {
        const double rounded = std::trunc(want + 0.5);
        // A blend that lands within rounding of a half level may go either
        // way.
        const double frac = want + 0.5 - std::floor(want + 0.5);
        if (frac < 1e-9 || frac > 1 - 1e-9)
            return std::fabs(got - rounded) <= 1.0;
        return got == rounded;
    }
    return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
}

TEST_F(IMTransformPerspective, AllInstancesAgainstReference)
{
    std::mt19937 random(68);
    std::uniform_real_distribution<float> jitter(-5.0f, 5.0f);
    const IM_Region out(23, 17, -3, 2);
    const IM_Region in(19, 13, 1, -2);
    float from[8];
    rectQuad(in, from);
    int compared = 0, allMisses = 0, allChecked = 0;
    for (int kind : {0, 1})
        for (Mode mode : {PLAIN, STORE, ADD})
            for (int depth : {U8, U16, F32})
                for (int channels : {1, 3, 4, 2, 5})
                {
                    float to[8];
                    const float base[8] = {-4, 0, 22, 3, 19, 20, -1, 17};
                    PerspectivePtr op(IM_TransformPerspective::create(kind));
                    do
                        for (int k = 0; k < 8; ++k)
                            to[k] = base[k] + jitter(random);
                    while (!op->setCorners(from, to));
                    const float weight = 0.375f;
                    if (mode != PLAIN)
                        op->setWeighting(mode == ADD, weight);
                    ImgPtr source = makeImage(in.getWidth(), in.getHeight(), in.getX(), in.getY(),
                                              depth, channels);
                    fillPattern(source.get(), uint32_t(compared + 1));
                    std::vector<float> backing;
                    for (int c = 0; c < channels; ++c)
                        backing.push_back(0.1f + 0.2f * c);
                    source->setBackingColor(backing);
                    const int rdepth = mode == PLAIN ? depth : F32;
                    ImgPtr result = makeResult(out, rdepth, channels, 3.0f);
                    ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));
                    UT_Matrix3 inverse = op->getMatrix();
                    ASSERT_TRUE(inverse.invert());
                    IM_QuadEdgeTable table;
                    ASSERT_TRUE(table.build(op->getCorners()));
                    int misses = 0;
                    for (int y = out.getTopY(); y >= out.getY(); --y)
                    {
                        const std::vector<bool> inRow = sampledColumns(kind, table, out, y);
                        for (int x = out.getX(); x <= out.getLastX(); ++x)
                        {
                            const Walk p = walk(inverse, x, y);
                            for (int c = 0; c < channels; ++c)
                            {
                                double v = 0.0;
                                const bool hit = inRow[size_t(x - out.getX())] &&
                                                 reference(kind, source.get(), p, c, v);
                                misses += !hit;
                                double want;
                                if (!hit)
                                    want = mode == PLAIN ? IMTest::transformBackingLevel(
                                                               depth, backing[size_t(c)])
                                           : mode == STORE ? 0.0
                                                           : 3.0;
                                else
                                    want = mode == PLAIN ? v
                                           : mode == STORE ? v * weight
                                                           : 3.0 + v * weight;
                                const double got = sample(result.get(), x, y, c);
                                ASSERT_TRUE(closeEnough(depth, mode, got, want))
                                    << "kind " << kind << " mode " << mode << " depth " << depth
                                    << " channels " << channels << " at " << x << "," << y
                                    << " c " << c << ": " << got << " want " << want;
                            }
                        }
                    }
                    allMisses += misses;
                    allChecked += out.getWidth() * out.getHeight() * channels;
                    ++compared;
                }
    EXPECT_EQ(compared, 90);
    EXPECT_GT(allMisses, 0);
    EXPECT_LT(allMisses, allChecked / 2);
    EXPECT_EQ(messages(), "");
}

// A corner pin onto the source's own rectangle, or one moved by whole
// pixels, reproduces the source bit for bit, the backing colour around.
TEST_F(IMTransformPerspective, WholePixelPinsExact)
{
    const IM_Region in(9, 7, 1, -2);
    float from[8];
    rectQuad(in, from);
    for (int depth : {U8, U16, F32})
    {
        ImgPtr source = makeImage(in.getWidth(), in.getHeight(), in.getX(), in.getY(), depth, 3);
        fillPattern(source.get(), 5);
        source->setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f});
        const int moves[3][2] = {{0, 0}, {3, -2}, {-4, 5}};
        for (int kind : {0, 1})
            for (const auto &m : moves)
            {
                float to[8];
                for (int k = 0; k < 4; ++k)
                {
                    to[2 * k] = from[2 * k] + float(m[0]);
                    to[2 * k + 1] = from[2 * k + 1] + float(m[1]);
                }
                const IM_Region out = m[0] == 0 && m[1] == 0 ? in : IM_Region(17, 15, -5, -6);
                ImgPtr result = makeResult(out, depth, 3, 0.0f);
                ASSERT_TRUE(makePin(kind, from, to)->execute(result.get(), Inputs{source.get()}));
                for (int y = out.getY(); y <= out.getTopY(); ++y)
                    for (int x = out.getX(); x <= out.getLastX(); ++x)
                    {
                        const int sx = x - m[0], sy = y - m[1];
                        const bool inside = sx >= in.getX() && sx <= in.getLastX() &&
                                            sy >= in.getY() && sy <= in.getTopY();
                        for (int c = 0; c < 3; ++c)
                        {
                            const double want =
                                inside ? sample(source.get(), sx, sy, c)
                                       : IMTest::transformBackingLevel(
                                             depth, source->getBackingColor()[size_t(c)]);
                            ASSERT_EQ(sample(result.get(), x, y, c), want)
                                << depth << " kind " << kind << " move " << m[0] << "," << m[1]
                                << " at " << x << "," << y;
                        }
                    }
            }
    }
}

// The map from a destination quad back onto the source rectangle, solved
// here in double from the four corner pairs (h22 = 1).
struct Homography
{
    double h[9];

    Homography(const float from[8], const float to[8])
    {
        double a[8][9] = {};
        for (int k = 0; k < 4; ++k)
        {
            const double x = to[2 * k], y = to[2 * k + 1];
            const double u = from[2 * k], v = from[2 * k + 1];
            const double rowU[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
            const double rowV[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
            std::copy(rowU, rowU + 9, a[2 * k]);
            std::copy(rowV, rowV + 9, a[2 * k + 1]);
        }
        for (int c = 0; c < 8; ++c)
        {
            int pivot = c;
            for (int r = c + 1; r < 8; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                    pivot = r;
            std::swap(a[c], a[pivot]);
            for (int r = 0; r < 8; ++r)
                if (r != c)
                {
                    const double f = a[r][c] / a[c][c];
                    for (int k = c; k < 9; ++k)
                        a[r][k] -= f * a[c][k];
                }
        }
        for (int k = 0; k < 8; ++k)
            h[k] = a[k][8] / a[k][k];
        h[8] = 1.0;
    }
    void map(double x, double y, double &u, double &v) const
    {
        const double w = h[6] * x + h[7] * y + h[8];
        u = (h[0] * x + h[1] * y + h[2]) / w;
        v = (h[3] * x + h[4] * y + h[5]) / w;
    }
};

// Pins whose edges fall between pixel centres, against the homography:
// a frame moved 5 pixels up by corners computed in float as a node does
// (5 / 150 of 150 lines), a quad whose lowest corner lies in the lower half
// of row 0, and the identity. Every pixel whose centre maps into the source
// is the source sampled there (bit for bit for the identity), every pixel
// whose sample misses it is the backing colour; the
// bilinear fringe just outside the quad is left to the kernel tests.
TEST_F(IMTransformPerspective, RowsFollowThePixelCentres)
{
    const float up = float(5.0 / 150) * 150.0f, top = float(155.0 / 150) * 150.0f;
    const struct
    {
        const char *name;
        int width, height;
        float to[8];
        bool exact;
    } cases[] = {
        {"5 up", 20, 150, {0, up, 20, up, 20, top, 0, top}, false},
        {"low corner", 13, 9, {1, 0.18f, 12, 0.4f, 12.5f, 8.7f, 0.5f, 8.2f}, false},
        {"identity", 13, 9, {0, 0, 13, 0, 13, 9, 0, 9}, true},
    };
    for (const auto &t : cases)
        for (int depth : {U8, U16, F32})
            for (int kind : {0, 1})
            {
                SCOPED_TRACE(std::string(t.name) + " depth " + std::to_string(depth) + " kind " +
                             std::to_string(kind));
                const IM_Region in(t.width, t.height, 0, 0);
                float from[8];
                rectQuad(in, from);
                ImgPtr source = makeImage(t.width, t.height, 0, 0, depth, 4);
                fillPattern(source.get(), 11);
                source->setBackingColor(std::vector<float>{0.25f, 0.5f, 1.0f, 0.0f});
                ImgPtr result = makeResult(in, depth, 4, 0.75f);
                ASSERT_TRUE(makePin(kind, from, t.to)->execute(result.get(), Inputs{source.get()}));
                const Homography back(from, t.to);
                int hits = 0;
                for (int y = 0; y < t.height; ++y)
                    for (int x = 0; x < t.width; ++x)
                    {
                        double u, v;
                        back.map(x + 0.5, y + 0.5, u, v);
                        const bool inside = u > 1e-4 && u < t.width - 1e-4 && v > 1e-4 &&
                                            v < t.height - 1e-4;
                        const bool near = u > -1.5 && u < t.width + 1.5 && v > -1.5 &&
                                          v < t.height + 1.5;
                        if (!inside && (near || std::fabs(u) < 1e-4 || std::fabs(v) < 1e-4))
                            continue;
                        hits += inside;
                        for (int c = 0; c < 4; ++c)
                        {
                            double want = IMTest::transformBackingLevel(
                                depth, source->getBackingColor()[size_t(c)]);
                            if (inside)
                            {
                                ASSERT_TRUE(IMTest::transformReferenceSample(kind, source.get(),
                                                                             u, v, c, want));
                            }
                            const double got = sample(result.get(), x, y, c);
                            const double tolerance =
                                t.exact ? 0.0 : depth == F32 ? 1e-5 : 1.0;
                            ASSERT_NEAR(got, want, tolerance) << x << "," << y << " c " << c;
                        }
                    }
                EXPECT_GT(hits, t.width * t.height / 2);
            }
}

// A quad whose sides meet one pixel above its top: rows near the horizon
// stay in bounds (run under the address checker).
TEST_F(IMTransformPerspective, NearHorizon)
{
    const float unit[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    const float steep[8] = {0, 0, 40, 0, 21.818182f, 10, 18.181818f, 10};
    ImgPtr source = makeImage(10, 10, 0, 0, F32, 4);
    fillPattern(source.get(), 9);
    const IM_Region out(47, 19, -3, -3);
    for (int kind : {0, 1})
        for (Mode mode : {PLAIN, STORE, ADD})
        {
            ImgPtr result = makeResult(out, F32, 4, 0.0f);
            ASSERT_TRUE(makePin(kind, unit, steep, mode, 0.5f)->execute(result.get(), Inputs{source.get()}));
            for (int y = out.getY(); y <= out.getTopY(); ++y)
                for (int x = out.getX(); x <= out.getLastX(); ++x)
                    ASSERT_TRUE(std::isfinite(sample(result.get(), x, y, 0))) << x << "," << y;
            IM_Region region = out;
            EXPECT_TRUE(makePin(kind, unit, steep)->inverseTransformRegion(region));
            EXPECT_FALSE(region.isEmpty());
        }
}

TEST_F(IMTransformPerspective, SameBytesOnAnyWorkers)
{
    const IM_Region in(31, 29, -4, 3);
    float from[8];
    rectQuad(in, from);
    const float to[8] = {-9, 1, 40, -2, 31, 37, -3, 30};
    ImgPtr source = makeImage(in.getWidth(), in.getHeight(), in.getX(), in.getY(), U16, 3);
    fillPattern(source.get(), 11);
    const IM_Region out(45, 43, -9, -3);
    for (int kind : {0, 1})
    {
        std::vector<unsigned char> plain, weighted;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            ImgPtr a = makeResult(out, U16, 3, 0.0f);
            ASSERT_TRUE(makePin(kind, from, to)->execute(a.get(), Inputs{source.get()}));
            ImgPtr b = makeResult(out, F32, 3, 0.0f);
            ASSERT_TRUE(makePin(kind, from, to, STORE, 0.25f)->execute(b.get(), Inputs{source.get()}));
            ASSERT_TRUE(makePin(kind, from, to, ADD, 0.75f)->execute(b.get(), Inputs{source.get()}));
            if (plain.empty())
            {
                plain = bytesOf(a.get());
                weighted = bytesOf(b.get());
            }
            else
            {
                EXPECT_EQ(bytesOf(a.get()), plain) << kind << " " << workers;
                EXPECT_EQ(bytesOf(b.get()), weighted) << kind << " " << workers;
            }
        }
    }
    EXPECT_EQ(messages(), "");
}

// A result pixel does not depend on which part of the result is computed
// (a viewer's region, a frame clipped to its output, a tile): seeded
// random quads, both kinds, every depth, each part from the input the part
// needs.
TEST_F(IMTransformPerspective, PixelsDoNotDependOnTheWindowComputed)
{
    std::mt19937 random(230);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int depths[] = {U8, U16, F32};
    int compared = 0;
    for (int trial = 0; trial < 120; ++trial)
    {
        const int kind = trial % 2;
        const int depth = depths[(trial / 2) % 3];
        const IM_Region in(between(30, 50), between(20, 40), 0, 0);
        float from[8], to[8];
        rectQuad(in, from);
        for (int i = 0; i < 8; ++i)
            to[i] = from[i] + uniform(-6.0f, 6.0f);
        ImgPtr input = makeImage(in.getWidth(), in.getHeight(), 0, 0, depth, 3);
        fillPattern(input.get(), uint32_t(trial) + 1);
        IM_Region full = in;
        ASSERT_TRUE(makePin(kind, from, to)->transformRegion(full));
        if (full.getWidth() < 2 || full.getHeight() < 2)
            continue;
        ImgPtr all = makeResult(full, depth, 3, 0.0f);
        ASSERT_TRUE(makePin(kind, from, to)->execute(all.get(), Inputs{input.get()}));
        const std::string what = "trial " + std::to_string(trial) + ", kind " +
                                 std::to_string(kind) + ", depth " + std::to_string(depth);
        ASSERT_NO_FATAL_FAILURE(
            compared += compareParts(
                [&] { return OpPtr(makePin(kind, from, to)); }, *input, *all, random, 3, what,
                [&](IM_Img &, const IM_Region &window) {
                    return makeResult(window, depth, 3, 0.0f);
                }));
    }
    EXPECT_GT(compared, 300);
    EXPECT_EQ(messages(), "");
}

} // namespace
