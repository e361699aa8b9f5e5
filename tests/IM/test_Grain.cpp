// Grain: value-dependent gaussian grain made by line workers under the
// masked-operation engine.

#include "IMOpsTestUtil.h"

#include "IM_Grain.h"
#include "IM_GrainMix.h"
#include "IM_GrainNone.h"
#include "IM_GrainOnOff.h"
#include "UT_GaussRandom.h"
#include "UT_RandomSeed.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using GrainPtr = std::unique_ptr<IM_Grain, OpDeleter>;

ImgPtr
resultFor(IM_Op &op, const IM_Img *src)
{
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src)};
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    ImgPtr result(IM_Img::create(desc, "grain"));
    fillPattern(result.get(), 77);
    return result;
}

// The plain model of the grain at one pixel: a generator started for the
// line, stepped over the pixels before it.
struct Model
{
    float dev[3], slope[3], color;
    int seed;

    void weights(float d, float &shared, float &own) const
    {
        float a = color * dev[1], b = (1 - color) * d;
        float g = std::sqrt(a * a + b * b);
        if (std::fabs(g) < 0.00001f || std::fabs(d) < 0.00001f)
        {
            shared = 0;
            own = 1;
        }
        else
        {
            shared = color * d / g;
            own = (1 - color) * d / g;
        }
    }

    // The grain line of y for source values v (three per pixel).
    std::vector<float> line(int y, const std::vector<float> &v, int width) const
    {
        UT_RandomSeed s(seed);
        if (y >= 0)
            s.advance(y); // stepping, not the jump the workers use
        else
            s.jump(uint32_t(y));
        UT_GaussRandom g(s.get());
        float rs, ro, bs, bo;
        weights(dev[0], rs, ro);
        weights(dev[2], bs, bo);
        std::vector<float> out;
        for (int x = 0; x < width; ++x)
        {
            float z1 = g.next(), z2 = g.next(), z3 = g.next();
            const float *p = &v[size_t(x) * 3];
            out.push_back((z1 * ro + z2 * rs) * (dev[0] + slope[0] * p[0]));
            out.push_back(z2 * (dev[1] + slope[1] * p[1]));
            out.push_back((z3 * bo + z2 * bs) * (dev[2] + slope[2] * p[2]));
        }
        return out;
    }
};

Model
modelOf(const IM_Grain &op, int seed)
{
    Model m;
    for (int c = 0; c < 3; ++c)
    {
        m.dev[c] = op.getDeviation()[c];
        m.slope[c] = op.getDeviationSlope()[c];
    }
    m.color = op.getColorCorr();
    m.seed = seed;
    return m;
}

// Compares the grain image with the model over the source's window; the
// mask weight of a pixel comes from a function (1 without a mask).
template <typename W>
int
compareWithModel(const IM_Img *grain, const IM_Img *src, const Model &m, W maskWeight)
{
    int bad = 0;
    const IM_Region &w = grain->getWindow();
    int nch = grain->getChannels();
    for (int y = w.getY(); y <= w.getTopY() && bad < 5; ++y)
    {
        std::vector<float> v;
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < 3; ++c)
                v.push_back(c < nch ? float(src->getBitDepth() == F32
                                                ? sample(src, x, y, c)
                                                : sample(src, x, y, c) /
                                                      (src->getBitDepth() == U8 ? 255.0 : 65535.0))
                                    : 0.0f);
        std::vector<float> g = m.line(y, v, w.getWidth());
        for (int x = w.getX(); x <= w.getLastX() && bad < 5; ++x)
        {
            float mw = maskWeight(x, y);
            for (int c = 0; c < nch; ++c)
            {
                float want = c < 3 ? g[size_t(x - w.getX()) * 3 + size_t(c)] * mw : 0.0f;
                double got = sample(grain, x, y, c);
                if (!(std::fabs(got - want) <= 1e-6 * (1 + std::fabs(want))))
                {
                    ADD_FAILURE() << x << "," << y << " c " << c << ": " << got << " want " << want;
                    ++bad;
                }
            }
        }
    }
    return bad;
}

float
level(int depth, double stored)
{
    return depth == F32 ? float(stored) : float(stored / (depth == U8 ? 255.0 : 65535.0));
}

} // namespace

class IMGrain : public OpsTest
{
};

TEST_F(IMGrain, SettingsAndBlurSizes)
{
    GrainPtr op(new IM_Grain);
    float sizes[3];
    op->getBlurSizes(sizes);
    for (float s : sizes)
        EXPECT_FLOAT_EQ(s, 1.1f);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(op->getDeviationSlope()[c], 0.0f); // the slopes start at 0
    op->setFilmType(4);
    op->setGrainSize(2);
    op->getBlurSizes(sizes);
    EXPECT_NEAR(sizes[0], 5.74174, 1e-5);
    EXPECT_NEAR(sizes[1], 6.15154, 1e-5);
    EXPECT_NEAR(sizes[2], 5.99406, 1e-5);
    EXPECT_EQ(op->getDeviationSlope()[2], 0.11734f);
    // Numbers outside the table are recorded and change nothing else.
    for (int bad : {16, -1})
    {
        op->setFilmType(bad);
        EXPECT_EQ(op->getFilmType(), bad);
        EXPECT_EQ(op->getDeviation()[0], 0.0232384f);
        EXPECT_EQ(op->getColorCorr(), 0.10024f);
    }
    op->setFilmType(0);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(op->getDeviation()[c], 1.0f);
        EXPECT_EQ(op->getDeviationSlope()[c], 0.0f);
        EXPECT_EQ(op->getSpatialCorr()[c], 0.0f);
    }
    EXPECT_EQ(op->getColorCorr(), 0.0f);
    // A custom setup: deviation d * size * weight, slopes 0.
    const float d[3] = {0.1f, 0.2f, 0.3f}, sw[3] = {2 * 1.0f, 2 * 0.5f, 2 * 2.0f};
    op->scaleDeviation(d);
    op->scaleDeviation(sw);
    EXPECT_FLOAT_EQ(op->getDeviation()[0], 0.2f);
    EXPECT_FLOAT_EQ(op->getDeviation()[1], 0.2f);
    EXPECT_FLOAT_EQ(op->getDeviation()[2], 1.2f);
    EXPECT_EQ(op->getDeviationSlope()[1], 0.0f);
}

// The mixing weights of the workers by colour correlation.
TEST_F(IMGrain, Weights)
{
    const float dev[3] = {0.3f, 0.1f, 0.0f}, slope[3] = {0, 0, 0};
    IM_GrainNone<float> independent(dev, slope, 0.0f, 1);
    EXPECT_EQ(independent.getRedOwn(), 1.0f);
    EXPECT_EQ(independent.getRedShared(), 0.0f);
    IM_GrainNone<float> driven(dev, slope, 1.0f, 1);
    EXPECT_EQ(driven.getRedOwn(), 0.0f);
    EXPECT_FLOAT_EQ(driven.getRedShared(), 3.0f); // D[red] / D[green]
    // A blue deviation of 0: own weight 1, shared 0.
    EXPECT_EQ(driven.getBlueOwn(), 1.0f);
    EXPECT_EQ(driven.getBlueShared(), 0.0f);
    IM_GrainNone<float> half(dev, slope, 0.5f, 1);
    float g = std::sqrt(0.05f * 0.05f + 0.15f * 0.15f);
    EXPECT_FLOAT_EQ(half.getRedShared(), 0.5f * 0.3f / g);
    EXPECT_FLOAT_EQ(half.getRedOwn(), 0.5f * 0.3f / g);
}

// Every depth and channel count, colour correlations 0, 0.4 and 1, slopes,
// lines below 0: the grain image against the model. One- and two-channel
// images get red (and green) only; the fourth channel is 0.
TEST_F(IMGrain, MatchesModel)
{
    struct Case
    {
        int depth, channels;
        float color;
        int preset;
        int seed;
    };
    const Case cases[] = {
        {U8, 3, 0.0f, 0, 1},   {U16, 4, 1.0f, 5, 2},  {F32, 4, 0.4f, 9, -7}, {F32, 1, 0.0f, 3, 4},
        {U8, 2, 1.0f, 12, 5},  {U16, 5, 0.5f, 15, 6}, {F32, 3, 1.0f, 0, 7},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " channels " << c.channels
                                        << " preset " << c.preset);
        GrainPtr op(new IM_Grain);
        op->setFilmType(c.preset);
        if (c.preset == 0)
        {
            const float d[3] = {0.05f, 0.1f, 0.2f};
            op->scaleDeviation(d);
        }
        op->setColorCorr(c.color);
        op->setSeed(c.seed);
        ImgPtr src = makeImage(9, 6, -3, -4, c.depth, c.channels);
        fillPattern(src.get(), uint32_t(c.seed + 10));
        ImgPtr grain = resultFor(*op, src.get());
        ASSERT_EQ(grain->getBitDepth(), F32);
        ASSERT_TRUE(op->execute(grain.get(), {src.get()}));
        compareWithModel(grain.get(), src.get(), modelOf(*op, c.seed), [](int, int) { return 1.0f; });
    }
}

// Masks change where grain is written, never the values that are kept;
// mix scales them by the mask value. Every mask depth.
TEST_F(IMGrain, Masks)
{
    ImgPtr src = makeImage(10, 7, 0, 0, U16, 4);
    fillPattern(src.get(), 3);
    for (int maskDepth : {U8, U16, F32})
        for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
        {
            SCOPED_TRACE(testing::Message() << "mask depth " << maskDepth << " mode " << mode);
            ImgPtr mask = makeImage(10, 7, 0, 0, maskDepth, 2);
            double top = maskDepth == U8 ? 255 : maskDepth == U16 ? 65535 : 1;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 10; ++x)
                {
                    setSample(mask.get(), x, y, 0, top);
                    setSample(mask.get(), x, y, 1, (x + 2 * y) % 3 == 0 ? 0 : top * (x + 1) / 11);
                }
            GrainPtr op(new IM_Grain);
            op->setFilmType(6);
            op->setSeed(9);
            op->setMaskMode(mode);
            op->setMaskChannel(1);
            ImgPtr grain = resultFor(*op, src.get());
            ASSERT_TRUE(op->execute(grain.get(), {src.get(), mask.get()}));
            const IM_Img *mk = mask.get();
            compareWithModel(grain.get(), src.get(), modelOf(*op, 9), [&](int x, int y) {
                float m = level(maskDepth, sample(mk, x, y, 1));
                return mode == IM_UnaryMask::MASK_ONOFF ? (m != 0 ? 1.0f : 0.0f) : m;
            });
        }
}

// Where no grain is made the grain image holds 0: outside both inputs,
// and where the mask has no data and its backing value is 0. A mask
// backing of 1 gives grain as without a mask; where only the mask has
// data the source's backing colour is the source value. (Each line of a
// part starts its generator at the part's first pixel: here every part
// starts at x = 0.)
TEST_F(IMGrain, ZeroWhereNoGrain)
{
    ImgPtr src = makeImage(6, 5, 0, 0, U8, 3);
    fillPattern(src.get(), 4);
    src->setBackingColor(std::vector<float>{0.5f, 0.25f, 1.0f});
    for (float maskBacking : {0.0f, 1.0f, 0.5f})
    {
        SCOPED_TRACE(maskBacking);
        ImgPtr mask = makeImage(6, 5, 0, 2, F32, 1);
        mask->setBackingColor(std::vector<float>{maskBacking});
        for (int y = 2; y < 7; ++y)
            for (int x = 0; x < 6; ++x)
                setSample(mask.get(), x, y, 0, 0.75);
        GrainPtr op(new IM_Grain);
        op->setFilmType(2);
        op->setSeed(3);
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({IM_ImgDesc(*src)}, desc));
        EXPECT_EQ(desc.getBackingColor(), std::vector<float>(3, 0.0f));
        desc.setWindow(IM_Region(12, 10, -3, -2));
        ImgPtr grain(IM_Img::create(desc, "grain"));
        fillPattern(grain.get(), 8);
        ASSERT_TRUE(op->execute(grain.get(), {src.get(), mask.get()}));
        Model m = modelOf(*op, 3);
        for (int y = -2; y < 8; ++y)
        {
            std::vector<float> v;
            for (int x = 0; x < 6; ++x)
                for (int c = 0; c < 3; ++c)
                    v.push_back(src->getWindow().contains(x, y) ? level(U8, sample(src.get(), x, y, c))
                                                                : IMtoFloat(IMquantize8(src->getBackingColor(c))));
            std::vector<float> g = m.line(y, v, 6);
            for (int x = -3; x < 9; ++x)
            {
                bool inSrc = src->getWindow().contains(x, y), inMask = mask->getWindow().contains(x, y);
                float weight = inMask ? 0.75f : inSrc ? maskBacking : 0.0f;
                for (int c = 0; c < 3; ++c)
                {
                    float want = weight != 0.0f ? g[size_t(x) * 3 + size_t(c)] * weight : 0.0f;
                    EXPECT_NEAR(sample(grain.get(), x, y, c), want, 1e-6 * (1 + std::fabs(want)))
                        << x << "," << y << " c " << c;
                }
            }
        }
    }
}

TEST_F(IMGrain, BadInput)
{
    ImgPtr src = makeImage(5, 4, 0, 0, U8, 3);
    ImgPtr result8 = makeImage(5, 4, 0, 0, U8, 3);
    ImgPtr result4 = makeImage(5, 4, 0, 0, F32, 4);
    struct Case
    {
        const char *text;
        IM_Img *result;
        IM_Img *source;
    };
    const Case cases[] = {
        {"Image result needs to be Float", result8.get(), src.get()},
        {"Image result needs to be Float", nullptr, src.get()},
        {"Images source and result don't have the same number of channels", result4.get(), src.get()},
        {"", result4.get(), nullptr},
    };
    for (const Case &c : cases)
    {
        GrainPtr op(new IM_Grain);
        std::vector<unsigned char> before;
        if (c.result)
        {
            fillPattern(c.result, 2);
            before = bytesOf(c.result);
        }
        EXPECT_FALSE(op->execute(c.result, {c.source})) << c.text;
        std::string text = messages();
        if (c.text[0])
        {
            EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        }
        else
        {
            EXPECT_EQ(text, "");
        }
        if (c.result)
        {
            EXPECT_EQ(bytesOf(c.result), before) << c.text;
        }
    }
    // One worker for each source depth, mask depth and mode; none for
    // codes outside them or a result that is not float.
    GrainPtr op(new IM_Grain);
    std::set<std::string> kinds;
    for (int s : {U8, U16, F32})
    {
        std::unique_ptr<IM_MaskOpLine> none(op->createLine(F32, s, IM_BitDepth::UNKNOWN, 2, 0, 0));
        ASSERT_TRUE(none);
        kinds.insert(typeid(*none).name());
        for (int m : {U8, U16, F32})
            for (int mode : {0, 1})
            {
                std::unique_ptr<IM_MaskOpLine> w(op->createLine(F32, s, m, mode, 0, 0));
                ASSERT_TRUE(w);
                kinds.insert(typeid(*w).name());
            }
        EXPECT_EQ(op->createLine(F32, s, U8, 3, 0, 0), nullptr);
        EXPECT_EQ(op->createLine(F32, s, 7, 0, 0, 0), nullptr);
        EXPECT_EQ(op->createLine(U8, s, U8, 0, 0, 0), nullptr);
    }
    EXPECT_EQ(kinds.size(), 21u);
    EXPECT_EQ(op->createLine(F32, 5, U8, 0, 0, 0), nullptr);
}

// Over 10^6 pixels of flat level s the grain has mean near 0 and the
// deviation D + S s per channel (colour correlation 0); with correlation
// 1 red follows green exactly.
TEST_F(IMGrain, Statistics)
{
    const int w = 1000, h = 1000;
    ImgPtr src = makeImage(w, h, 0, 0, F32, 3);
    const float s[3] = {0.2f, 0.5f, 0.9f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                setSample(src.get(), x, y, c, s[c]);
    GrainPtr op(new IM_Grain);
    op->setFilmType(8);
    op->setColorCorr(0);
    op->setSeed(12);
    ImgPtr grain = resultFor(*op, src.get());
    ASSERT_TRUE(op->execute(grain.get(), {src.get()}));
    for (int c = 0; c < 3; ++c)
    {
        double sum = 0, sq = 0;
        for (int y = 0; y < h; ++y)
        {
            const float *row = static_cast<const float *>(grain->getLineAddr(y));
            for (int x = 0; x < w; ++x)
            {
                double v = row[x * 3 + c];
                sum += v;
                sq += v * v;
            }
        }
        double n = double(w) * h, mean = sum / n, dev = std::sqrt(sq / n - mean * mean);
        double want = op->getDeviation()[c] + op->getDeviationSlope()[c] * s[c];
        EXPECT_NEAR(mean, 0.0, 0.01 * want) << c;
        EXPECT_NEAR(dev, want, 0.01 * want) << c;
    }
    op->setColorCorr(1);
    ASSERT_TRUE(op->execute(grain.get(), {src.get()}));
    const float *d = op->getDeviation(), *sl = op->getDeviationSlope();
    double ratio = (double(d[0]) / d[1]) * (d[0] + sl[0] * s[0]) / (d[1] + sl[1] * s[1]);
    for (int x = 0; x < 50; ++x)
    {
        double red = sample(grain.get(), x, 3, 0), green = sample(grain.get(), x, 3, 1);
        EXPECT_NEAR(red, green * ratio, 1e-5 * (1 + std::fabs(red))) << x;
    }
}

// The grain is the same on any number of workers and for a region made in
// bands of 7 rows.
TEST_F(IMGrain, SameBytesOnAnyWorkerCountAndSplit)
{
    ImgPtr src = makeImage(37, 45, -5, -20, U16, 4);
    fillPattern(src.get(), 6);
    ImgPtr mask = makeImage(30, 40, 0, -18, U8, 1);
    fillPattern(mask.get(), 7);
    std::vector<unsigned char> first;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        GrainPtr op(new IM_Grain);
        op->setFilmType(11);
        op->setSeed(-3);
        op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
        ImgPtr grain = resultFor(*op, src.get());
        ASSERT_TRUE(op->execute(grain.get(), {src.get(), mask.get()}));
        if (first.empty())
            first = bytesOf(grain.get());
        else
            EXPECT_EQ(bytesOf(grain.get()), first) << workers << " workers";
        if (workers != 3)
            continue;
        for (int y0 = -20; y0 < 25; y0 += 7)
        {
            IM_ImgDesc desc(*grain);
            desc.setWindow(IM_Region(37, std::min(7, 25 - y0), -5, y0));
            ImgPtr band(IM_Img::create(desc, "band"));
            ASSERT_TRUE(op->execute(band.get(), {src.get(), mask.get()}));
            for (int y = y0; y < y0 + band->getHeight(); ++y)
                for (int x = -5; x < 32; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(sample(band.get(), x, y, c), sample(grain.get(), x, y, c))
                            << x << "," << y;
        }
    }
}

// A mix mask at full scale gives exactly the on/off grain; a float mask of
// 2 doubles it and a negative one reverses it. Lines r and -r draw
// different streams; line 0 starts from the seed word stepped once.
TEST_F(IMGrain, MixScaleAndLineStreams)
{
    const float dev[3] = {0.1f, 0.2f, 0.3f}, slope[3] = {0.5f, 0.25f, 0.125f};
    std::vector<uint16_t> src = {1000, 2000, 3000, 4000, 40000, 50000, 60000, 7};
    std::vector<uint8_t> m8 = {255, 255};
    std::vector<float> m2 = {2.0f, -1.0f};
    std::vector<uint8_t> flags;
    std::vector<float> onoff(8), mix(8), scaled(8);
    IM_GrainOnOff<uint16_t, uint8_t>(dev, slope, 0.3f, 5).process(onoff.data(), src.data(), m8.data(),
                                                                  4, 2, 4, 4, 1, 0, flags);
    IM_GrainMix<uint16_t, uint8_t>(dev, slope, 0.3f, 5).process(mix.data(), src.data(), m8.data(), 4,
                                                                2, 4, 4, 1, 0, flags);
    EXPECT_EQ(onoff, mix);
    IM_GrainMix<uint16_t, float>(dev, slope, 0.3f, 5).process(scaled.data(), src.data(), m2.data(), 4,
                                                              2, 4, 4, 1, 0, flags);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(scaled[size_t(c)], 2.0f * onoff[size_t(c)]);
        EXPECT_EQ(scaled[size_t(4 + c)], -onoff[size_t(4 + c)]);
    }
    EXPECT_EQ(scaled[3], 0.0f);
    EXPECT_EQ(scaled[7], 0.0f);

    IM_GrainNone<float> w(dev, slope, 0.0f, 9);
    std::vector<float> flat(9, 0.0f), up(9), down(9), zero(9);
    w.process(up.data(), flat.data(), nullptr, 6, 3, 3, 3, 0, 0, flags);
    w.process(down.data(), flat.data(), nullptr, -6, 3, 3, 3, 0, 0, flags);
    w.process(zero.data(), flat.data(), nullptr, 0, 3, 3, 3, 0, 0, flags);
    EXPECT_NE(up, down);
    UT_GaussRandom g(9); // the seed word stepped once
    EXPECT_EQ(zero[0], g.next() * 0.1f);
    EXPECT_EQ(zero[1], g.next() * 0.2f);
}
