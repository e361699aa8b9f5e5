// The feature trackers: the base's samplers and results, the centroid
// tracker and the correlation tracker.

#include "IMOpsTestUtil.h"

#include "IM_TrackCentroid.h"
#include "IM_TrackCorrelation.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using CentroidPtr = std::unique_ptr<IM_TrackCentroid, OpDeleter>;
using CorrelationPtr = std::unique_ptr<IM_TrackCorrelation, OpDeleter>;

ImgPtr
floatImage(const IM_Region &r, float value = 0.0f)
{
    ImgPtr image(IM_Img::create(IM_ImgDesc(r, F32, 1), "img"));
    for (int y = r.getY(); y <= r.getTopY(); ++y)
        for (int x = r.getX(); x <= r.getLastX(); ++x)
            setSample(image.get(), x, y, 0, value);
    return image;
}

ImgPtr
randomImage(const IM_Region &r, uint32_t seed)
{
    ImgPtr image = floatImage(r);
    std::mt19937 rng(seed);
    for (int y = r.getY(); y <= r.getTopY(); ++y)
        for (int x = r.getX(); x <= r.getLastX(); ++x)
            setSample(image.get(), x, y, 0, double(rng() % 1000) / 1000.0);
    return image;
}

// Copies a w x h block of from (lower-left corner fx, fy) into to at (tx, ty).
void
copyBlock(const IM_Img *from, int fx, int fy, IM_Img *to, int tx, int ty, int w, int h)
{
    for (int k = 0; k < h; ++k)
        for (int l = 0; l < w; ++l)
            setSample(to, tx + l, ty + k, 0, sample(from, fx + l, fy + k, 0));
}

std::string
runCentroid(IM_TrackCentroid &op, IM_Img *search, bool &ok)
{
    testing::internal::CaptureStdout();
    ok = op.execute(nullptr, {search});
    return testing::internal::GetCapturedStdout();
}

// A correlation tracker of a pattern w x h whose reference box is the
// pixels of reference from (rx0, ry0), read at whole pixels, expecting
// the feature's lower-left corner at (startX, startY): its centre is the
// start position.
CorrelationPtr
makeCorrelation(int w, int h, int rx0, int ry0, float startX, float startY, float precision)
{
    CorrelationPtr op(new IM_TrackCorrelation);
    op->setPatternSize(w, h);
    op->setReferenceSize(w, h);
    op->setReferencePosition(float(rx0) + float(w) / 2, float(ry0) + float(h) / 2);
    op->setStartPosition(startX + float(w) / 2, startY + float(h) / 2);
    op->setPrecision(precision);
    return op;
}

} // namespace

class IMTrack : public OpsTest
{
};

// A fresh tracker, its result description and its samplers.
TEST_F(IMTrack, BaseResultsAndSamplers)
{
    CentroidPtr op(new IM_TrackCentroid);
    float x = 0, y = 0, e = 0;
    ASSERT_TRUE(op->getPosition(x, y));
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    ASSERT_TRUE(op->getMatchError(e));
    EXPECT_EQ(e, 1.0f);
    EXPECT_FALSE(op->canCache());
    EXPECT_FALSE(op->threadedExecute(0));
    EXPECT_FALSE(op->needsReference());
    CorrelationPtr corr(new IM_TrackCorrelation);
    EXPECT_TRUE(corr->needsReference());

    IM_ImgDesc search(IM_Region(40, 30, 5, 6), F32, 1), result;
    ASSERT_TRUE(op->computeResultDesc({search, search}, result));
    EXPECT_TRUE(result.getWindow().isEmpty());
    EXPECT_EQ(result.getBitDepth(), F32);
    EXPECT_FALSE(op->computeResultDesc({search}, result));

    op->setSearchRegion(IM_Region(10, 10, 1, 2));
    op->setReferenceRegion(IM_Region(4, 4, 7, 8));
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(100, 100), needed));
    ASSERT_EQ(needed.size(), 2u);
    EXPECT_EQ(needed[0], IM_Region(10, 10, 1, 2));
    EXPECT_EQ(needed[1], IM_Region(4, 4, 7, 8));

    // The samplers read the search image only while the tracker runs:
    // outside a run, and outside the window, they read 0.
    EXPECT_EQ(corr->sampleSearchNearest(0, 0), 0.0f);
    EXPECT_EQ(corr->sampleSearchBilinear(0, 0), 0.0f);
}

// The samplers during a run, seen through a tracker that records them.
TEST_F(IMTrack, Samplers)
{
    struct Probe : IM_Track
    {
        std::vector<float> got;
        bool execute(IM_Img *, const std::vector<IM_Img *> &inputs) override
        {
            mySearch = inputs[0];
            myReference = inputs[1];
            const float points[][2] = {{2.7f, 3.2f}, {1.0f, 1.0f}, {0.99f, 1.5f}, {4.0f, 3.0f},
                                       {3.5f, 3.5f}, {4.5f, 3.5f}, {3.5f, 4.5f}, {-1e30f, 2.0f},
                                       {NAN, 2.0f}};
            for (const auto &p : points)
            {
                got.push_back(sampleSearchNearest(p[0], p[1]));
                got.push_back(sampleSearchBilinear(p[0], p[1]));
                got.push_back(sampleReferenceBilinear(p[0], p[1]));
            }
            mySearch = myReference = nullptr;
            return true;
        }
    };
    // Window x 1 to 4, y 1 to 4; value 10 x + y.
    ImgPtr image = floatImage(IM_Region(4, 4, 1, 1));
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x)
            setSample(image.get(), x, y, 0, 10 * x + y);
    std::unique_ptr<Probe, OpDeleter> probe(new Probe);
    ASSERT_TRUE(probe->execute(nullptr, {image.get(), image.get()}));
    const std::vector<float> want = {
        23, 10 * 2.7f + 3.2f, 10 * 2.7f + 3.2f, // inside
        11, 11, 11,                             // a corner pixel exactly
        // Left of the window: the backing 0 there, blended with column 1.
        0, 10.89f + 0.495f, 10.89f + 0.495f,
        43, 43, 43,                 // the right column at a whole pixel keeps its value
        33, 38.5f, 38.5f,           // bilinear to (4, 4)
        43, 21.75f, 21.75f,         // halfway to the backing on the right
        34, 19.5f, 19.5f,           // and above
        0, 0, 0, 0, 0, 0,           // far outside, NaN
    };
    ASSERT_EQ(probe->got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(probe->got[i], want[i], 1e-4) << i;
}

// The centroid: a single bright pixel, ties at the cut-off, negative
// values, a reference region larger than twice the search window, and
// the failures with their texts.
TEST_F(IMTrack, Centroid)
{
    struct Case
    {
        const char *name;
        std::vector<std::vector<float>> rows; // top row first, window at (10, 20)
        IM_Region reference;
        bool ok;
        float x, y;
    };
    const Case cases[] = {
        {"single pixel", {{0, 0, 0}, {0, 0.8f, 0}, {0, 0, 0}}, IM_Region(2, 1), true, 11, 21},
        {"tie: upper row first", {{0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0}}, IM_Region(2, 1), true, 12, 21},
        {"tie: left first", {{0, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 0}}, IM_Region(3, 1), true, 10, 21},
        {"negative by square", {{0, -1, 0}, {0, 0, 0}, {0, 0, 1}}, IM_Region(2, 2), true, 11.5f, 21},
        {"more than all", {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, IM_Region(10, 10), true, 11, 21},
        {"weights 1 and 3", {{0, 0, 0}, {1, 0, std::sqrt(3.0f)}, {0, 0, 0}}, IM_Region(50, 50), true, 11.5f, 21},
        {"black", {{0, 0}, {0, 0}}, IM_Region(4, 4), false, 0, 0},
        {"reference of one pixel", {{1, 0}, {0, 0}}, IM_Region(1, 1), false, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        int h = int(c.rows.size()), w = int(c.rows[0].size());
        ImgPtr search = floatImage(IM_Region(w, h, 10, 20));
        for (int k = 0; k < h; ++k)
            for (int l = 0; l < w; ++l)
                setSample(search.get(), 10 + l, 20 + h - 1 - k, 0, c.rows[size_t(k)][size_t(l)]);
        CentroidPtr op(new IM_TrackCentroid);
        op->setReferenceRegion(c.reference);
        bool ok = false;
        std::string out = runCentroid(*op, search.get(), ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(out, c.ok ? "" : "Tracked failed\n");
        float x, y, e;
        op->getPosition(x, y);
        op->getMatchError(e);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_EQ(e, 1.0f);
    }

    for (int depth : {U8, F32})
    {
        ImgPtr bad = makeImage(3, 3, 0, 0, depth, depth == F32 ? 2 : 1);
        CentroidPtr op(new IM_TrackCentroid);
        op->setReferenceRegion(IM_Region(4, 4));
        bool ok = true;
        EXPECT_EQ(runCentroid(*op, bad.get(), ok), "Wrong number of channels or bit depth\nTracked failed\n");
        EXPECT_FALSE(ok);
    }
    CentroidPtr op(new IM_TrackCentroid);
    op->setStartPosition(3, 4);
    EXPECT_FALSE(op->execute(nullptr, {}));
    EXPECT_FALSE(op->execute(nullptr, {nullptr}));
    float x, y;
    op->getPosition(x, y);
    EXPECT_EQ(x, 0.5f);
}

// The pattern found exactly at the start corner: correlation 1, score
// 0.9, match error 0.1 at whole pixels; refined, the same corner with a
// match error of 0. A half-pixel shift is found by the refinement.
TEST_F(IMTrack, CorrelationFindsThePattern)
{
    const int w = 7, h = 5;
    ImgPtr reference = randomImage(IM_Region(30, 30, -3, 2), 1);
    ImgPtr search = randomImage(IM_Region(40, 32, 100, 50), 2);
    const int rx0 = 4, ry0 = 10, cx = 117, cy = 66;
    copyBlock(reference.get(), rx0, ry0, search.get(), cx, cy, w, h);
    for (float precision : {1.0f, 0.5f, 0.125f})
    {
        SCOPED_TRACE(precision);
        CorrelationPtr op = makeCorrelation(w, h, rx0, ry0, float(cx), float(cy), precision);
        ASSERT_TRUE(op->execute(nullptr, {search.get(), reference.get()}));
        float x, y, e;
        op->getPosition(x, y);
        op->getMatchError(e);
        EXPECT_FLOAT_EQ(x, cx + 3.5f);
        EXPECT_FLOAT_EQ(y, cy + 2.5f);
        EXPECT_NEAR(e, precision < 1 ? 0.0f : 0.1f, 1e-5);
    }
    // Away from the start position the proximity term is smaller but the
    // pattern still wins.
    CorrelationPtr far = makeCorrelation(w, h, rx0, ry0, 103, 53, 1);
    ASSERT_TRUE(far->execute(nullptr, {search.get(), reference.get()}));
    float x, y;
    far->getPosition(x, y);
    EXPECT_FLOAT_EQ(x, cx + 3.5f);
    EXPECT_FLOAT_EQ(y, cy + 2.5f);

    // A smooth search image shifted by half a pixel against the reference:
    // the whole-pixel scan lands half a pixel off, the refinement at 0.5
    // reaches the shift.
    auto bump = [](double x, double y) { return std::exp(-((x - 20) * (x - 20) + (y - 15) * (y - 15)) / 40.0); };
    ImgPtr smoothRef = floatImage(IM_Region(40, 30));
    ImgPtr smoothSearch = floatImage(IM_Region(40, 30));
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i)
        {
            setSample(smoothRef.get(), i, j, 0, bump(i, j));
            setSample(smoothSearch.get(), i, j, 0, bump(i - 3.5, j + 2));
        }
    // The reference box from (14, 10) is found at (17.5, 8) in the search.
    CorrelationPtr half = makeCorrelation(12, 10, 14, 10, 17, 8, 0.5f);
    ASSERT_TRUE(half->execute(nullptr, {smoothSearch.get(), smoothRef.get()}));
    half->getPosition(x, y);
    EXPECT_FLOAT_EQ(x, 17.5f + 6);
    EXPECT_FLOAT_EQ(y, 8 + 5);
}

// A flat search area: every correlation is 0, the corner nearest the
// start position wins by proximity alone.
TEST_F(IMTrack, CorrelationFlatSearch)
{
    ImgPtr reference = randomImage(IM_Region(20, 20), 3);
    ImgPtr search = floatImage(IM_Region(30, 25, 10, 10), 0.4f);
    struct Case
    {
        float startX, startY;
        float wantX, wantY; // the winning corner
        float error;
    };
    const Case cases[] = {
        {15, 17, 15, 17, 0.7f},
        // Left of and below the scanned corners: the nearest is (11, 11).
        {2, 3, 11, 11, -1},
        // Beyond the last corner (10 + 30 - 4 - 4 = 32 on x).
        {60, 12, 32, 12, -1},
    };
    for (const Case &c : cases)
    {
        CorrelationPtr op = makeCorrelation(4, 6, 2, 2, c.startX, c.startY, 1);
        ASSERT_TRUE(op->execute(nullptr, {search.get(), reference.get()}));
        float x, y, e;
        op->getPosition(x, y);
        op->getMatchError(e);
        EXPECT_FLOAT_EQ(x, c.wantX + 2) << c.startX;
        EXPECT_FLOAT_EQ(y, c.wantY + 3) << c.startX;
        if (c.error >= 0)
        {
            EXPECT_NEAR(e, c.error, 1e-6);
        }
        EXPECT_GT(e, 0.69f);
    }

    // Steps over a flat area, each starting where the last ended, as the
    // track node chains them: nothing to follow, and nothing found moves
    // the point (it used to creep half a pattern up and right per step).
    ImgPtr flat = floatImage(IM_Region(80, 80), 0.4f);
    float x = 40.0f, y = 41.0f;
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        CorrelationPtr op(new IM_TrackCorrelation);
        op->setPatternSize(16, 16);
        op->setReferenceSize(16, 16);
        op->setReferencePosition(10, 10);
        op->setStartPosition(x, y);
        op->setPrecision(0.25f);
        op->setSearchRegion(IM_Region(66, 66, int(x) - 33, int(y) - 33));
        ASSERT_TRUE(op->execute(nullptr, {flat.get(), reference.get()}));
        float e = 0;
        op->getPosition(x, y);
        op->getMatchError(e);
        EXPECT_FLOAT_EQ(x, 40.0f);
        EXPECT_FLOAT_EQ(y, 41.0f);
        EXPECT_NEAR(e, 0.7f, 1e-6);
    }
}

// The margins: a pattern at the last scanned corner is found, one pixel
// further right or up it is not a candidate.
TEST_F(IMTrack, CorrelationMargins)
{
    const int w = 5, h = 4, sw = 30, sh = 26;
    ImgPtr reference = randomImage(IM_Region(20, 20), 4);
    struct Case
    {
        int x, y; // corner offset in the search window
        bool found;
    };
    const Case cases[] = {{sw - w - 4, sh - h - 4, true}, {1, 1, true}, {sw - w - 3, 5, false},
                          {5, sh - h - 3, false},         {0, 5, false}, {5, 0, false}};
    for (const Case &c : cases)
    {
        ImgPtr search = floatImage(IM_Region(sw, sh, -7, 3), 0.25f);
        copyBlock(reference.get(), 6, 6, search.get(), -7 + c.x, 3 + c.y, w, h);
        CorrelationPtr op = makeCorrelation(w, h, 6, 6, float(-7 + c.x), float(3 + c.y), 1);
        ASSERT_TRUE(op->execute(nullptr, {search.get(), reference.get()}));
        float x, y, e;
        op->getPosition(x, y);
        op->getMatchError(e);
        if (c.found)
        {
            EXPECT_FLOAT_EQ(x, float(-7 + c.x) + 2.5f) << c.x << "," << c.y;
            EXPECT_FLOAT_EQ(y, float(3 + c.y) + 2.0f) << c.x << "," << c.y;
            EXPECT_NEAR(e, 0.1f, 1e-5);
        }
        else
        {
            EXPECT_GT(e, 0.1f + 1e-3) << c.x << "," << c.y;
        }
    }
}

// Nothing to find: sizes below 1, images that are not one float channel
// (with the text), a search window too small for any corner.
TEST_F(IMTrack, CorrelationFindsNothing)
{
    ImgPtr reference = randomImage(IM_Region(20, 20), 5);
    ImgPtr search = randomImage(IM_Region(20, 20), 6);
    ImgPtr eight = makeImage(20, 20, 0, 0, U8, 1);
    ImgPtr two = makeImage(20, 20, 0, 0, F32, 2);
    struct Case
    {
        const char *name;
        int w, h, rw, rh;
        IM_Img *search, *reference;
        const char *text;
        float x, y;
    };
    const Case cases[] = {
        {"pattern 0", 0, 4, 4, 4, search.get(), reference.get(), "", 3, 4},
        {"pattern negative", 4, -2, 4, 4, search.get(), reference.get(), "", 3, 4},
        {"reference 0", 4, 4, 0, 4, search.get(), reference.get(), "", 3, 4},
        {"8-bit search", 4, 4, 4, 4, eight.get(), reference.get(), "Wrong number of channels or bit depth\n", 3, 4},
        {"two channels", 4, 4, 4, 4, search.get(), two.get(), "Wrong number of channels or bit depth\n", 3, 4},
        // No corner fits: the start position stays, score 0.
        {"too small", 17, 16, 17, 16, search.get(), reference.get(), "", 3, 4},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CorrelationPtr op(new IM_TrackCorrelation);
        op->setPatternSize(c.w, c.h);
        op->setReferenceSize(c.rw, c.rh);
        op->setReferencePosition(10, 10);
        op->setStartPosition(3, 4);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(op->execute(nullptr, {c.search, c.reference}));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
        float x, y, e;
        op->getPosition(x, y);
        op->getMatchError(e);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(e, 1.0f);
    }
    CorrelationPtr op(new IM_TrackCorrelation);
    EXPECT_FALSE(op->execute(nullptr, {search.get()}));
    EXPECT_FALSE(op->execute(nullptr, {nullptr, reference.get()}));
}

namespace {

// The features followed over moving frames: coverage of a pixel by a shape
// whose lower-left corner is at (x0, y0) in continuous coordinates (pixel
// i spans i to i + 1).
enum class Feature
{
    CORNER, // a bright 24 x 24 square on a dark ground, its corner followed
    CROSS,  // a bright cross, 2 pixels thick and 12 long, centred on (x0, y0)
    TEXTURE // a random patch, moved by whole pixels only
};

float
overlap(float a0, float a1, float b0, float b1)
{
    return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

float
coverage(Feature f, int i, int j, float x0, float y0)
{
    const float px = float(i), py = float(j);
    if (f == Feature::CORNER)
        return overlap(px, px + 1, x0, x0 + 24) * overlap(py, py + 1, y0, y0 + 24);
    const float bar = overlap(px, px + 1, x0 - 6, x0 + 6) * overlap(py, py + 1, y0 - 1, y0 + 1);
    const float post = overlap(px, px + 1, x0 - 1, x0 + 1) * overlap(py, py + 1, y0 - 6, y0 + 6);
    const float both = overlap(px, px + 1, x0 - 1, x0 + 1) * overlap(py, py + 1, y0 - 1, y0 + 1);
    return bar + post - both;
}

// A 128 x 128 frame of the feature at (x0, y0). A plate is the corner's
// square alone on a black ground that lies outside the data window, as
// the image engine hands over a moved plate: the window holds the
// square's pixels only.
ImgPtr
motionFrame(Feature f, float x0, float y0, bool plate = false)
{
    const IM_Region r(128, 128);
    if (plate)
    {
        const int left = int(std::floor(x0)), bottom = int(std::floor(y0));
        const int right = int(std::ceil(x0 + 24)) - 1, top = int(std::ceil(y0 + 24)) - 1;
        const IM_Region w(right - left + 1, top - bottom + 1, left, bottom);
        ImgPtr image = floatImage(w);
        for (int j = bottom; j <= top; ++j)
            for (int i = left; i <= right; ++i)
                setSample(image.get(), i, j, 0, coverage(f, i, j, x0, y0));
        return image;
    }
    if (f == Feature::TEXTURE)
    {
        // The same random patch, 28 pixels square, its lower-left corner
        // at whole pixel (x0 - 14, y0 - 14).
        ImgPtr patch = randomImage(IM_Region(28, 28), 99);
        ImgPtr image = floatImage(r, 0.1f);
        copyBlock(patch.get(), 0, 0, image.get(), int(x0) - 14, int(y0) - 14, 28, 28);
        return image;
    }
    ImgPtr image = floatImage(r);
    for (int j = 0; j < 128; ++j)
        for (int i = 0; i < 128; ++i)
            setSample(image.get(), i, j, 0, 0.05 + 0.9 * coverage(f, i, j, x0, y0));
    return image;
}

} // namespace

// A feature moved by a known offset per frame, tracked step by step as the
// track node sets the tracker up with its defaults (a 16 x 16 feature, a
// 48 x 48 search about the last position, the search box widened by the
// feature size and one pixel, the reference at the first frame): every
// step finds the true position.
TEST_F(IMTrack, CorrelationFollowsAMovingFeature)
{
    struct Case
    {
        Feature feature;
        float dx, dy, precision, tolerance;
        bool plate = false;
    };
    const Case cases[] = {
        {Feature::CORNER, 2, 1, 1, 0.01f},         {Feature::CORNER, -3, 2, 0.125f, 0.1f},
        {Feature::CROSS, 2, 1, 0.125f, 0.1f},      {Feature::TEXTURE, 2, -1, 1, 0.01f},
        {Feature::TEXTURE, 1, 3, 0.125f, 0.1f},    {Feature::CORNER, 0.5f, 0.25f, 0.125f, 0.15f},
        {Feature::CROSS, 1.25f, -0.75f, 0.0625f, 0.15f},
        // The moved plate: the ground outside the data window matches too.
        {Feature::CORNER, 2, 1, 1, 0.01f, true},     {Feature::CORNER, 2, 1, 0.125f, 0.1f, true},
        {Feature::CORNER, -1.5f, 0.5f, 0.125f, 0.15f, true},
    };
    const float x0 = 60, y0 = 58;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(int(c.feature));
        SCOPED_TRACE(c.dx);
        SCOPED_TRACE(c.dy);
        SCOPED_TRACE(c.plate);
        ImgPtr reference = motionFrame(c.feature, x0, y0, c.plate);
        float lastX = x0, lastY = y0;
        for (int f = 1; f <= 4; ++f)
        {
            SCOPED_TRACE(f);
            const float trueX = x0 + c.dx * float(f), trueY = y0 + c.dy * float(f);
            ImgPtr search = motionFrame(c.feature, trueX, trueY, c.plate);
            CorrelationPtr op(new IM_TrackCorrelation);
            op->setPatternSize(16, 16);
            op->setReferenceSize(16, 16);
            op->setReferencePosition(x0, y0);
            op->setStartPosition(lastX, lastY);
            op->setPrecision(c.precision);
            // The node's search box: 48 + 16 about the start, widened by one.
            const int left = int(std::floor(lastX - 32.0f + 0.5f)) - 1;
            const int bottom = int(std::floor(lastY - 32.0f + 0.5f)) - 1;
            const IM_Region box(66, 66, left, bottom);
            op->setSearchRegion(box);
            IM_Region part = box;
            ASSERT_TRUE(part.intersect(search->getWindow()));
            ImgPtr window = floatImage(part);
            copyBlock(search.get(), part.getX(), part.getY(), window.get(), part.getX(),
                      part.getY(), part.getWidth(), part.getHeight());
            ASSERT_TRUE(op->execute(nullptr, {window.get(), reference.get()}));
            float x = 0, y = 0, error = 1;
            ASSERT_TRUE(op->getPosition(x, y) && op->getMatchError(error));
            EXPECT_NEAR(x, trueX, c.tolerance);
            EXPECT_NEAR(y, trueY, c.tolerance);
            EXPECT_LT(error, 0.2f);
            lastX = x;
            lastY = y;
        }
    }
}
