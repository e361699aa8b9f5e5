// The feature surface and the feature warp against plain double-precision
// models of their multilevel fits, their edge cases, bad input and worker
// counts.

#include "IMOpsTestUtil.h"

#include "FeatureModel.h"
#include "IM_FeatureSurface.h"
#include "IM_FeatureWarp.h"
#include "IM_UtilBSpline.h"

#include <cmath>
#include <random>

using namespace imtest;
using featuremodel::Pos;

namespace {

template <typename Op> struct OpRef
{
    Op *op = new Op;
    ~OpRef() { IM_Op::decRef(op); }
};

ImgPtr
runSurface(const IM_Region &r, float base, const std::vector<Pos> &points,
           const std::vector<float> &values)
{
    OpRef<IM_FeatureSurface> s;
    s.op->setRegion(r);
    s.op->setBaseValue(base);
    s.op->setPoints(points, values);
    IM_ImgDesc desc;
    EXPECT_TRUE(s.op->computeResultDesc({}, desc));
    ImgPtr result(IM_Img::create(desc, "surface"));
    if (!result || !s.op->execute(result.get(), {}))
        return ImgPtr();
    return result;
}

ImgPtr
runWarp(const IM_Region &r, const std::vector<Pos> &sources, const std::vector<Pos> &results,
        bool stopAtFine = false)
{
    OpRef<IM_FeatureWarp> s;
    s.op->setRegion(r);
    s.op->setPoints(sources, results);
    s.op->setStopAtFineLattice(stopAtFine);
    IM_ImgDesc desc;
    EXPECT_TRUE(s.op->computeResultDesc({}, desc));
    ImgPtr result(IM_Img::create(desc, "warp"));
    if (!result || !s.op->execute(result.get(), {}))
        return ImgPtr();
    return result;
}

// The largest difference between an image and a model over every channel.
double
largestDifference(const IM_Img *image, const featuremodel::Grid &model)
{
    double d = 0;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int k = 0; k < model.n; ++k)
            {
                const double e = std::fabs(sample(image, x, y, k) - model.get(x, y, k));
                d = std::isnan(e) ? 1e30 : std::max(d, e);
            }
    return d;
}

bool
isIdentity(const IM_Img *map)
{
    for (int y = map->getY(); y <= map->getTopY(); ++y)
        for (int x = map->getX(); x <= map->getLastX(); ++x)
            if (sample(map, x, y, 0) != x || sample(map, x, y, 1) != y)
                return false;
    return true;
}

bool
isConstant(const IM_Img *image, float value)
{
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            if (float(sample(image, x, y, 0)) != value)
                return false;
    return true;
}

// The largest squared distance between each source position and the map
// read by the cubic B-spline at its result position.
double
warpError(const IM_Img *map, const std::vector<Pos> &sources, const std::vector<Pos> &results)
{
    double e = 0;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        float mx, my;
        IM_UtilBSpline::sampleVector(*map, results[i].first, results[i].second, &mx, &my);
        e = std::max(e, std::pow(sources[i].first - mx, 2.0) + std::pow(sources[i].second - my, 2.0));
    }
    return e;
}

class IMFeatureSurface : public OpsTest
{
};

class IMFeatureWarp : public OpsTest
{
};

} // namespace

// ---------------------------------------------------------------------------
// Feature surface

TEST_F(IMFeatureSurface, RandomPointsMatchTheModel)
{
    // 23 x 17 is tabulated at 5 x 5 (B = 7) and 7 x 7 (B = 3), evaluated
    // directly at 11 x 11 and ends at 19 x 19; 40 x 9 ends at 11 x 11 with
    // B = 3 and 7 x 7 lattices; the window at (-5, 7) takes the points in
    // its own coordinates. Points lie also a little outside the window.
    struct Case
    {
        IM_Region region;
        int points;
        uint32_t seed;
    };
    const Case cases[] = {
        {IM_Region(23, 17, 0, 0), 6, 1},  {IM_Region(23, 17, 0, 0), 30, 2},
        {IM_Region(40, 9, 0, 0), 4, 3},   {IM_Region(23, 17, -5, 7), 8, 4},
        {IM_Region(3, 3, 2, 2), 2, 5},    {IM_Region(64, 48, 0, 0), 12, 6},
    };
    for (const Case &c : cases)
    {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<float> ux(float(c.region.getX()) - 2.0f,
                                                 float(c.region.getLastX()) + 2.0f);
        std::uniform_real_distribution<float> uy(float(c.region.getY()) - 2.0f,
                                                 float(c.region.getTopY()) + 2.0f);
        std::uniform_real_distribution<float> uv(-1.0f, 2.0f);
        std::vector<Pos> points;
        std::vector<float> values;
        for (int i = 0; i < c.points; ++i)
        {
            points.emplace_back(ux(rng), uy(rng));
            values.push_back(uv(rng));
        }
        ImgPtr result = runSurface(c.region, 0.25f, points, values);
        ASSERT_TRUE(result) << messages();
        const featuremodel::Grid model = featuremodel::surface(c.region, 0.25, points, values);
        EXPECT_LT(largestDifference(result.get(), model), 1e-4) << c.seed;
    }
}

TEST_F(IMFeatureSurface, EdgeCases)
{
    const IM_Region region(30, 20, 4, -3);
    // No points, and one point at the base value: the base value, exactly.
    ImgPtr none = runSurface(region, 0.4f, {}, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(isConstant(none.get(), 0.4f));
    ImgPtr atBase = runSurface(region, 0.4f, {{10.5f, 2.0f}}, {0.4f});
    ASSERT_TRUE(atBase);
    EXPECT_TRUE(isConstant(atBase.get(), 0.4f));

    // A point so far outside that no control point lies near it: every
    // level adds nothing, and the solve still ends (at the result's size).
    ImgPtr far = runSurface(region, 0.4f, {{-500.0f, 2.0f}}, {0.9f});
    ASSERT_TRUE(far);
    EXPECT_TRUE(isConstant(far.get(), 0.4f));

    // A point near one corner: control points no point reaches stay 0, so
    // the opposite corner stays near the base value.
    ImgPtr corner = runSurface(IM_Region(80, 80), 0.0f, {{1.0f, 1.0f}}, {1.0f});
    ASSERT_TRUE(corner);
    EXPECT_LT(std::fabs(sample(corner.get(), 79, 79, 0)), 0.01);
    EXPECT_NEAR(sample(corner.get(), 1, 1, 0), 1.0, 0.01);

    // A few points well apart: the solve ends at the result's size, the
    // spline of the result close to each value.
    const std::vector<Pos> points = {{5.0f, 3.0f}, {20.0f, 10.0f}, {29.0f, 14.0f}};
    const std::vector<float> values = {1.0f, -0.5f, 0.75f};
    ImgPtr met = runSurface(region, 0.0f, points, values);
    ASSERT_TRUE(met);
    for (size_t i = 0; i < points.size(); ++i)
    {
        float v;
        IM_UtilBSpline::sampleScalar(*met, points[i].first, points[i].second, &v);
        EXPECT_NEAR(v, values[i], 0.15) << i;
    }

    // Vectors of two lengths: the extra value is ignored.
    ImgPtr shorter = runSurface(region, 0.0f, points, {1.0f, -0.5f, 0.75f, 9.0f});
    ASSERT_TRUE(shorter);
    EXPECT_EQ(bytesOf(shorter.get()), bytesOf(met.get()));

    // Regions under 3 pixels either way hold the base value.
    for (const IM_Region &small : {IM_Region(2, 9, 1, 1), IM_Region(9, 1, 0, 0), IM_Region(1, 1)})
    {
        ImgPtr r = runSurface(small, 0.7f, {{1.0f, 1.0f}}, {0.1f});
        ASSERT_TRUE(r) << messages();
        EXPECT_TRUE(isConstant(r.get(), 0.7f));
    }
    // And an empty one is nothing to do.
    ImgPtr empty = runSurface(IM_Region(0, 0), 0.7f, {{1.0f, 1.0f}}, {0.1f});
    EXPECT_TRUE(empty) << messages();
}

TEST_F(IMFeatureSurface, DescriptorAndBadInput)
{
    OpRef<IM_FeatureSurface> s;
    s.op->setRegion(IM_Region(7, 5, -2, 3));
    IM_ImgDesc desc(IM_Region(1, 1), IM_BitDepth::UINT8, 4);
    desc.setBackingColor({0.5f, 0.5f, 0.5f, 0.5f});
    desc.setPremultiplied(1);
    ASSERT_TRUE(s.op->computeResultDesc({}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(7, 5, -2, 3));
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::FLOAT32);
    EXPECT_EQ(desc.getChannels(), 1);
    EXPECT_EQ(desc.getBackingColor(), std::vector<float>{0.5f});
    EXPECT_EQ(desc.getBitsPerChannel(), 32);
    EXPECT_EQ(desc.getDataKind(), int(IM_ImgDesc::LINEAR));
    EXPECT_EQ(desc.getFilmGamma(), 0.6f);
    EXPECT_EQ(desc.getPremultiplied(), 0);
    EXPECT_EQ(s.op->getNumInputs(), 0);

    s.op->setPoints({{1.0f, 1.0f}}, {1.0f});
    ImgPtr bytes = makeImage(7, 5, -2, 3, IM_BitDepth::UINT8, 1);
    ImgPtr twoChannels = makeImage(7, 5, -2, 3, IM_BitDepth::FLOAT32, 2);
    fillPattern(bytes.get(), 1);
    fillPattern(twoChannels.get(), 2);
    const auto before1 = bytesOf(bytes.get());
    const auto before2 = bytesOf(twoChannels.get());
    EXPECT_FALSE(s.op->execute(nullptr, {}));
    EXPECT_NE(messages().find("output is NULL"), std::string::npos) << messages();
    EXPECT_FALSE(s.op->execute(bytes.get(), {}));
    EXPECT_NE(messages().find("needs to be Float"), std::string::npos) << messages();
    EXPECT_FALSE(s.op->execute(twoChannels.get(), {}));
    EXPECT_NE(messages().find("needs 1 channels"), std::string::npos) << messages();
    EXPECT_EQ(bytesOf(bytes.get()), before1);
    EXPECT_EQ(bytesOf(twoChannels.get()), before2);

    // An abort fails the solve: a partly built surface is no result.
    ImgPtr result = makeImage(7, 5, -2, 3, IM_BitDepth::FLOAT32, 1);
    IM_Op::setAbort();
    EXPECT_FALSE(s.op->execute(result.get(), {}));
    IM_Op::clearAbort();
    EXPECT_TRUE(s.op->execute(result.get(), {}));
}

TEST_F(IMFeatureSurface, SameBytesOnAnyWorkerCount)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 60.0f);
    std::vector<Pos> points;
    std::vector<float> values;
    for (int i = 0; i < 25; ++i)
    {
        points.emplace_back(u(rng), u(rng) * 0.7f);
        values.push_back(u(rng) / 60.0f);
    }
    std::vector<std::vector<unsigned char>> results;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        ImgPtr r = runSurface(IM_Region(61, 43, 0, 0), 0.5f, points, values);
        ASSERT_TRUE(r);
        results.push_back(bytesOf(r.get()));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

// ---------------------------------------------------------------------------
// Feature warp

TEST_F(IMFeatureWarp, RandomFeaturesMatchTheModel)
{
    struct Case
    {
        IM_Region region;
        int features;
        float reach; // largest displacement
        bool stopAtFine;
        uint32_t seed;
    };
    const Case cases[] = {
        {IM_Region(31, 23, 0, 0), 4, 3.0f, false, 1},  {IM_Region(31, 23, 5, -4), 8, 2.0f, false, 2},
        {IM_Region(41, 41, 0, 0), 2, 12.0f, false, 3}, {IM_Region(31, 23, 0, 0), 6, 3.0f, true, 4},
        {IM_Region(50, 12, 0, 0), 5, 2.0f, false, 5},  {IM_Region(4, 3, 0, 0), 2, 1.0f, false, 6},
    };
    for (const Case &c : cases)
    {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<float> ux(float(c.region.getX()), float(c.region.getLastX()));
        std::uniform_real_distribution<float> uy(float(c.region.getY()), float(c.region.getTopY()));
        std::uniform_real_distribution<float> ud(-c.reach, c.reach);
        std::vector<Pos> sources, results;
        for (int i = 0; i < c.features; ++i)
        {
            results.emplace_back(ux(rng), uy(rng));
            sources.emplace_back(results.back().first + ud(rng), results.back().second + ud(rng));
        }
        ImgPtr map = runWarp(c.region, sources, results, c.stopAtFine);
        ASSERT_TRUE(map) << messages();
        std::vector<int> levels;
        const featuremodel::Grid model =
            featuremodel::warp(c.region, sources, results, c.stopAtFine, &levels);
        EXPECT_LT(largestDifference(map.get(), model), 1e-3) << c.seed;
        EXPECT_FALSE(levels.empty()) << c.seed;
    }
}

TEST_F(IMFeatureWarp, EdgeCases)
{
    const IM_Region region(30, 20, -3, 4);
    // No features, and features at their targets away from the corners:
    // the identity, exactly.
    ImgPtr none = runWarp(region, {}, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(isIdentity(none.get()));
    const std::vector<Pos> still = {{2.0f, 10.0f}, {20.5f, 15.25f}};
    ImgPtr atTarget = runWarp(region, still, still);
    ASSERT_TRUE(atTarget);
    EXPECT_TRUE(isIdentity(atTarget.get()));

    // A feature at its target on a corner: the spline of the identity is
    // 1/6 pixel off there, so steps run, and end with the corner met.
    const std::vector<Pos> corner = {{-3.0f, 4.0f}};
    ImgPtr cornerMap = runWarp(region, corner, corner);
    ASSERT_TRUE(cornerMap);
    EXPECT_FALSE(isIdentity(cornerMap.get()));
    EXPECT_LE(warpError(cornerMap.get(), corner, corner), 0.05);

    // A large displacement is reached over several steps of one lattice;
    // the map away from every feature's reach keeps the identity.
    const IM_Region large(64, 64);
    const std::vector<Pos> to = {{45.0f, 30.0f}};
    const std::vector<Pos> from = {{20.0f, 30.0f}};
    ImgPtr moved = runWarp(large, to, from);
    ASSERT_TRUE(moved);
    EXPECT_LE(warpError(moved.get(), to, from), 0.05);
    std::vector<int> levels;
    featuremodel::warp(large, to, from, false, &levels);
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0], 5);
    EXPECT_EQ(levels[1], 5);

    // Stopping at the first untabulated lattice ends with success.
    ImgPtr stopped = runWarp(large, to, from, true);
    ASSERT_TRUE(stopped) << messages();

    // Regions under 3 pixels either way hold the identity.
    for (const IM_Region &small : {IM_Region(2, 9, 1, 1), IM_Region(9, 2, -4, 0), IM_Region(1, 1)})
    {
        ImgPtr r = runWarp(small, to, from);
        ASSERT_TRUE(r) << messages();
        EXPECT_TRUE(isIdentity(r.get()));
    }

    // Positions that are not numbers or lie far away end the solve with a
    // finite map; vectors of two lengths use the shorter.
    const float nan = std::nanf("");
    ImgPtr odd = runWarp(region, {{nan, 3.0f}, {1e30f, 1e30f}, {1.0f, 9.0f}},
                         {{4.0f, 8.0f}, {10.0f, 12.0f}});
    ASSERT_TRUE(odd) << messages();
    for (float v : std::vector<float>(reinterpret_cast<const float *>(odd->getData()),
                                      reinterpret_cast<const float *>(odd->getData()) + 30 * 20 * 2))
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(IMFeatureWarp, DescriptorAndBadInput)
{
    OpRef<IM_FeatureWarp> s;
    s.op->setRegion(IM_Region(7, 5, -2, 3));
    IM_ImgDesc desc(IM_Region(1, 1), IM_BitDepth::UINT16, 1);
    desc.setBackingColor({0.25f});
    ASSERT_TRUE(s.op->computeResultDesc({}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(7, 5, -2, 3));
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::FLOAT32);
    EXPECT_EQ(desc.getChannels(), 2);
    EXPECT_EQ(desc.getBackingColor(), (std::vector<float>{0.25f, 0.0f}));
    EXPECT_EQ(desc.getBitsPerChannel(), 32);
    EXPECT_EQ(s.op->getNumInputs(), 0);

    s.op->setPoints({{1.0f, 1.0f}}, {{2.0f, 2.0f}});
    ImgPtr shorts = makeImage(7, 5, -2, 3, IM_BitDepth::UINT16, 2);
    ImgPtr oneChannel = makeImage(7, 5, -2, 3, IM_BitDepth::FLOAT32, 1);
    fillPattern(shorts.get(), 1);
    fillPattern(oneChannel.get(), 2);
    const auto before1 = bytesOf(shorts.get());
    const auto before2 = bytesOf(oneChannel.get());
    EXPECT_FALSE(s.op->execute(nullptr, {}));
    EXPECT_NE(messages().find("output is NULL"), std::string::npos) << messages();
    EXPECT_FALSE(s.op->execute(shorts.get(), {}));
    EXPECT_NE(messages().find("needs to be Float"), std::string::npos) << messages();
    EXPECT_FALSE(s.op->execute(oneChannel.get(), {}));
    EXPECT_NE(messages().find("needs 2 channels"), std::string::npos) << messages();
    EXPECT_EQ(bytesOf(shorts.get()), before1);
    EXPECT_EQ(bytesOf(oneChannel.get()), before2);

    // An abort fails the solve: a partly built map is no result.
    ImgPtr result = makeImage(7, 5, -2, 3, IM_BitDepth::FLOAT32, 2);
    IM_Op::setAbort();
    EXPECT_FALSE(s.op->execute(result.get(), {}));
    IM_Op::clearAbort();
    EXPECT_TRUE(s.op->execute(result.get(), {}));
}

TEST_F(IMFeatureWarp, SameBytesOnAnyWorkerCount)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(2.0f, 58.0f), d(-4.0f, 4.0f);
    std::vector<Pos> sources, results;
    for (int i = 0; i < 12; ++i)
    {
        results.emplace_back(u(rng), u(rng) * 0.7f);
        sources.emplace_back(results.back().first + d(rng), results.back().second + d(rng));
    }
    std::vector<std::vector<unsigned char>> maps;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        ImgPtr r = runWarp(IM_Region(61, 43, 0, 0), sources, results);
        ASSERT_TRUE(r);
        maps.push_back(bytesOf(r.get()));
    }
    EXPECT_EQ(maps[1], maps[0]);
    EXPECT_EQ(maps[2], maps[0]);
}
