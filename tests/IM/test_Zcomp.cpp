/*
 * Tests IM_Zcomp, which takes pairs of an RGBA image and a one-channel float depth image and
 * composites them per pixel, farthest first, so that nearer layers lie over what is behind them.
 * Tables of flat layers with worked results fix the over rule, its clamping and the order of equal
 * depths. Random images are then checked against overReference and for equal bytes on 1, 3 and 8
 * workers. Further tests cover refused inputs and the regions and descriptions the op reports.
 */
#include "IMOpsTestUtil.h"

#include "IM_Zcomp.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using namespace imtest;
using namespace imtest::shared;

namespace {

// Keeps the layers of a test in myImages as alternating colour and depth images. Call addLayer
// from the first pair to the last, then run; clear myImages before building the next stack, since
// run composites whatever it holds.
class IMZcomp : public OpsTest
{
protected:
    // An image of one RGBA colour (levels or values) and its depth image.
    void addLayer(int depth, const std::vector<double> &rgba, float z, int w = 3, int h = 2)
    {
        ImgPtr colour = makeImage(w, h, 0, 0, depth, 4);
        ImgPtr zimg = makeImage(w, h, 0, 0, F32, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                for (int c = 0; c < 4; ++c)
                    setSample(colour.get(), x, y, c, rgba[size_t(c)]);
                setSample(zimg.get(), x, y, 0, z);
            }
        // The colour image goes in first and its depth image right after it, since the op reads
        // the input list as such pairs.
        myImages.push_back(std::move(colour));
        myImages.push_back(std::move(zimg));
    }
    Inputs inputs() const
    {
        // The list holds plain pointers, which are good as long as myImages keeps the images.
        Inputs list;
        for (const ImgPtr &i : myImages)
            list.push_back(i.get());
        return list;
    }
    std::vector<double> run(int depth, int larger)
    {
        ImgPtr result = makeImage(3, 2, 0, 0, depth, 4);
        IM_Zcomp op;
        op.setLargerIsCloser(larger);
        EXPECT_TRUE(op.execute(result.get(), inputs())) << messages();
        std::vector<double> px;
        // The layers are flat colours, so one pixel stands for the whole result; this is the last
        // pixel of the last row.
        for (int c = 0; c < 4; ++c)
            px.push_back(sample(result.get(), 2, 1, c));
        return px;
    }
    std::vector<ImgPtr> myImages;
};

TEST_F(IMZcomp, LayersInDepthOrder)
{
    struct Case
    {
        int depth;
        int larger;
        std::vector<std::vector<double>> layers;
        std::vector<float> z;
        std::vector<double> want;
    };
    // In the third row 64 red at alpha 128 lies over 200 blue: the blue left is 200 * 127 / 255 =
    // 99.6, rounded to 100, and alpha is 128 + 127 = 255. In the first 16 bit row the top alpha is
    // 0, so 40000 + 40000 passes the limit and is held at 65535, while the float row with 0.75 +
    // 0.75 keeps 1.5.
    const Case cases[] = {
        {U8, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}, {1, 2}, {0, 0, 255, 255}},
        {U8, 0, {{255, 0, 0, 255}, {0, 0, 255, 255}}, {1, 2}, {255, 0, 0, 255}},
        {U8, 0, {{64, 0, 0, 128}, {0, 0, 200, 255}}, {1, 2}, {64, 0, 100, 255}},
        {U8, 1, {{0, 0, 200, 255}, {64, 0, 0, 128}}, {1, 2}, {64, 0, 100, 255}},
        // Equal depths: the later pair ends on top.
        {U8, 0, {{255, 0, 0, 255}, {0, 255, 0, 255}}, {1, 1}, {0, 255, 0, 255}},
        {U8, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}}, {1, 1}, {0, 255, 0, 255}},
        {U16, 0, {{40000, 0, 0, 0}, {40000, 10, 0, 0}}, {1, 2}, {65535, 10, 0, 0}},
        {U16, 0, {{32768, 0, 0, 32768}, {0, 0, 65535, 65535}}, {1, 2}, {32768, 0, 32767, 65535}},
        {F32, 0, {{0.75, 0, 0, 0}, {0.75, 0, 0, 0.5}}, {1, 2}, {1.5, 0, 0, 0.5}},
        {F32, 1, {{0.25, 0.5, 0, 0.5}, {0, 0, 1, 1}}, {2, 1}, {0.25, 0.5, 0.5, 1}},
    };
    for (const Case &c : cases)
    {
        myImages.clear();
        for (size_t i = 0; i < c.layers.size(); ++i)
            addLayer(c.depth, c.layers[i], c.z[i]);
        EXPECT_EQ(run(c.depth, c.larger), c.want) << "depth " << c.depth << " larger " << c.larger;
    }
    // No layers: black and clear.
    myImages.clear();
    EXPECT_EQ(run(U8, 0), (std::vector<double>{0, 0, 0, 0}));
    // An empty input list counts as valid and not as a refusal, so no message is expected.
    EXPECT_EQ(messages(), "");
}

TEST_F(IMZcomp, EqualDepthsKeepPairOrderForAnyCount)
{
    // An unstable sort can pass with two equal depths and still shuffle twenty, so both counts are
    // tried.
    for (int count : {2, 20})
    {
        myImages.clear();
        // Opaque layers, all at one depth: the last pair shows.
        for (int i = 0; i < count; ++i)
            addLayer(U8, {double(i + 1), double(i + 1), 0, 255}, 5.0f);
        for (int larger : {0, 1})
            EXPECT_EQ(run(U8, larger), (std::vector<double>{double(count), double(count), 0, 255}))
                << count << " layers";
        // Half-transparent layers: the order shows in the sum.
        myImages.clear();
        for (int i = 0; i < count; ++i)
            addLayer(F32, {double(i), 0, 0, 0.5}, 5.0f);
        double want = 0;
        // A layer adds its i and lets half of what lies below through: two layers give 1 + 0.5 * 0
        // = 1, twenty give about 36. A layer out of order near the top shifts the sum well past
        // the tolerance.
        for (int i = 0; i < count; ++i)
            want = i + 0.5 * want;
        EXPECT_NEAR(run(F32, 0)[0], want, 1e-5) << count << " layers";
    }
}

TEST_F(IMZcomp, RefusedInputs)
{
    // The result, rgba and z fit together; the images after them each differ from a fitting one in
    // a single respect.
    ImgPtr result = makeImage(3, 2, 0, 0, U8, 4);
    ImgPtr rgba = makeImage(3, 2, 0, 0, U8, 4);
    ImgPtr z = makeImage(3, 2, 0, 0, F32, 1);
    ImgPtr z2 = makeImage(3, 2, 0, 0, F32, 2);
    ImgPtr z8 = makeImage(3, 2, 0, 0, U8, 1);
    ImgPtr rgb = makeImage(3, 2, 0, 0, U8, 3);
    ImgPtr rgba16 = makeImage(3, 2, 0, 0, U16, 4);
    ImgPtr narrow = makeImage(2, 2, 0, 0, U8, 4);
    // The same size as the result but one pixel to the right, so it passes the size check and
    // leaves the result's column 0 uncovered.
    ImgPtr moved = makeImage(3, 2, 1, 0, F32, 1);
    struct Case { Inputs in; const char *message; };
    // The case with narrow has a valid first pair, so the checks have to reach later pairs as
    // well.
    const Case cases[] = {
        {{rgba.get(), z2.get()}, "Image alpha input needs 1 channels"},
        {{rgba.get(), z8.get()}, "Image alpha input needs to be Float"},
        {{rgb.get(), z.get()}, "Image rgba input needs 4 channels"},
        {{rgba16.get(), z.get()}, "Image rgba input needs to be 8 bit"},
        {{rgba.get(), z.get(), narrow.get(), z.get()}, "Images input and result are not the same size"},
        {{rgba.get(), moved.get()}, "Image result is not inside of image input"},
        {{rgba.get(), nullptr}, "Image input is NULL"},
    };
    for (const Case &c : cases)
    {
        // Filled afresh before each case, so a write by a refused run would show in the byte
        // comparison.
        fillPattern(result.get(), 3);
        const std::vector<unsigned char> before = bytesOf(result.get());
        IM_Zcomp op;
        EXPECT_FALSE(op.execute(result.get(), c.in));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(result.get()), before);
    }
    // A null result has no bytes to compare, so it is tested outside the table.
    IM_Zcomp op;
    EXPECT_FALSE(op.execute(nullptr, Inputs{rgba.get(), z.get()}));
    EXPECT_EQ(messages(), "Image result is NULL");
}

TEST_F(IMZcomp, RegionsAndDescription)
{
    IM_Zcomp op;
    // The regions are set first, because the number of inputs and the needed regions asked for
    // below are answered from them.
    op.setInputRegions({IM_Region(4, 4), IM_Region(4, 4), IM_Region(5, 5, 1, 1)});
    EXPECT_EQ(op.getNumInputs(), 3);
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op.computeInputDescs(IM_Region(2, 2), needed));
    // A 2 by 2 result was asked for, yet the op wants the whole region of each input.
    EXPECT_EQ(needed, (std::vector<IM_Region>{IM_Region(4, 4), IM_Region(4, 4), IM_Region(5, 5, 1, 1)}));
    IM_ImgDesc first(IM_Region(4, 4, 1, 2), U16, 4), second(IM_Region(4, 4), F32, 1), out;
    ASSERT_TRUE(op.computeResultDesc({first, second}, out));
    // Window and depth follow the first colour image; the origin and float samples of the second
    // description have no say.
    EXPECT_EQ(out.getWindow(), first.getWindow());
    EXPECT_EQ(out.getBitDepth(), U16);
}

// The over rule in doubles, rounded at each step for integer depths.
double
overReference(int depth, double c, double a, double out)
{
    // The casts make the reference work in single precision. Float results are not clamped.
    if (depth == F32)
        return double(float(c) + (1.0f - float(a)) * float(out));
    const double top = depth == U8 ? 255 : 65535;
    // Adding 0.5 before floor rounds to the nearest level, and min holds sums above the top. With
    // 8 bits, c 10, a 100 and out 50: 155 * 50 / 255 = 30.4, rounded to 30, gives 40.
    return std::min(top, c + std::floor((top - a) * out / top + 0.5));
}

TEST_F(IMZcomp, RandomRowsOnAnyWorkerCount)
{
    std::mt19937 random(116);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int w = 61, h = 17;
    // Two layers take a path of their own.
    for (int layersCount : {2, 5})
    for (int depth : {U8, U16, F32})
    {
        const double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1.0;
        Inputs in;
        std::vector<ImgPtr> owned;
        for (int l = 0; l < layersCount; ++l)
        {
            // The window starts at 2, -1, so x runs from 2 to 62 and y from -1 to 15; an op that
            // counted from 0 would address the wrong pixels.
            ImgPtr colour = makeImage(w, h, 2, -1, depth, 4);
            ImgPtr z = makeImage(w, h, 2, -1, F32, 1);
            for (int y = -1; y < h - 1; ++y)
                for (int x = 2; x < w + 2; ++x)
                {
                    // Alpha is drawn first and bounds the colours below, which makes them
                    // premultiplied. Integer depths need whole levels, hence the floor.
                    double a = unit(random) * top;
                    if (depth != F32)
                        a = std::floor(a);
                    for (int c = 0; c < 3; ++c)
                    {
                        double v = unit(random) * a;
                        setSample(colour.get(), x, y, c, depth == F32 ? v : std::floor(v));
                    }
                    setSample(colour.get(), x, y, 3, a);
                    // Few depth values, so ties are common.
                    setSample(z.get(), x, y, 0, std::floor(unit(random) * 4));
                }
            in.push_back(colour.get());
            in.push_back(z.get());
            // The inputs are plain pointers, so owned has to keep the images alive through the
            // runs below.
            owned.push_back(std::move(colour));
            owned.push_back(std::move(z));
        }
        for (int larger : {0, 1})
        {
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                ImgPtr result = makeImage(w, h, 2, -1, depth, 4);
                IM_Zcomp op;
                op.setLargerIsCloser(larger);
                ASSERT_TRUE(op.execute(result.get(), in)) << messages();
                // The run on one worker is checked against the reference. Those on 3 and 8 workers
                // need only match its bytes, which spares the slow sort for each pixel.
                if (!first.empty())
                {
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
                    continue;
                }
                first = bytesOf(result.get());
                for (int y = -1; y < h - 1; ++y)
                    for (int x = 2; x < w + 2; ++x)
                    {
                        std::vector<int> order(layersCount);
                        std::iota(order.begin(), order.end(), 0);
                        // Puts the farthest layer in front: small z first when larger is closer,
                        // big z first otherwise. The sort has to be stable, so that of two equal
                        // depths the later pair is composited last and ends on top.
                        std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
                            const double di = sample(in[size_t(2 * i + 1)], x, y, 0);
                            const double dj = sample(in[size_t(2 * j + 1)], x, y, 0);
                            return larger ? di < dj : di > dj;
                        });
                        // Compositing starts from clear black, so the farthest layer goes in
                        // unchanged.
                        double out[4] = {0, 0, 0, 0};
                        for (int l : order)
                        {
                            const IM_Img *img = in[size_t(2 * l)];
                            const double a = sample(img, x, y, 3);
                            // Alpha passes through the same formula as the colours, with c equal
                            // to a.
                            for (int c = 0; c < 4; ++c)
                                out[c] = overReference(depth, sample(img, x, y, c), a, out[c]);
                        }
                        for (int c = 0; c < 4; ++c)
                        {
                            if (depth == F32)
                                ASSERT_NEAR(sample(result.get(), x, y, c), out[c], 1e-6);
                            else
                                ASSERT_EQ(sample(result.get(), x, y, c), out[c])
                                    << x << "," << y << " channel " << c;
                        }
                    }
            }
        }
    }
}

} // namespace
