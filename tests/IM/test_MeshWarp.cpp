// The mesh warp against a plain model of the smoothed position and the
// sample, its edge cases, bad input and worker counts.

#include "IMOpsTestUtil.h"

#include "IM_MeshWarp.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace imtest;

namespace {

// Holds one operation for the length of a scope. An ASSERT that fails returns from the test at
// once, and the destructor still gives the operation back through decRef, which pairs with the
// new.
struct MeshWarpRef
{
    IM_MeshWarp *op = new IM_MeshWarp;
    ~MeshWarpRef() { IM_Op::decRef(op); }
};

// A mesh over the result window grown by one pixel: f(x, y) -> (sx, sy).
template <typename F>
ImgPtr
makeMesh(const IM_Region &result, F f)
{
    // The one-pixel border is what the 3x3 smoothing reads at the edge of the result. A 9x7 window
    // at (0, 4) gives an 11x9 mesh at (-1, 3), so columns -1..9 and rows 3..11 hold positions.
    ImgPtr mesh = makeImage(result.getWidth() + 2, result.getHeight() + 2, result.getX() - 1,
                            result.getY() - 1, IM_BitDepth::FLOAT32, 2);
    // The callback runs once per mesh pixel, row by row from the lowest. A callback that draws
    // random numbers depends on this order to give the same mesh each run.
    for (int y = mesh->getY(); y <= mesh->getTopY(); ++y)
        for (int x = mesh->getX(); x <= mesh->getLastX(); ++x)
        {
            float p[2];
            f(x, y, p);
            setSample(mesh.get(), x, y, 0, p[0]);
            setSample(mesh.get(), x, y, 1, p[1]);
        }
    return mesh;
}

double
toUnit(const IM_Img *image, int x, int y, int c)
{
    const double v = sample(image, x, y, c);
    if (image->getBitDepth() == IM_BitDepth::UINT8)
        return v / 255.0;
    if (image->getBitDepth() == IM_BitDepth::UINT16)
        return v / 65535.0;
    return v;
}

// The plain model of one result pixel, in 0..1 units.
double
model(const IM_Img *source, const IM_Img *mesh, int x, int y, int c, bool bilinear)
{
    // The weights sum to 1 along each axis, so a mesh that is linear in x and y passes through
    // unchanged: (x-1)/6 + 4x/6 + (x+1)/6 = x.
    const double w[3] = {1.0 / 6, 2.0 / 3, 1.0 / 6};
    double p[2] = {0, 0};
    for (int j = -1; j <= 1; ++j)
        for (int k = -1; k <= 1; ++k)
            for (int ch = 0; ch < 2; ++ch)
                p[ch] += w[j + 1] * w[k + 1] * sample(mesh, x + k, y + j, ch);
    const int sx0 = source->getX(), sy0 = source->getY();
    const int lastX = source->getLastX(), topY = source->getTopY();
    // Clamping comes before the floor, so ix and iy lie inside the source. The clamp does not stop
    // a NaN, so this model must be given finite positions; the NaN case below is checked without
    // it.
    const double px = std::min(std::max(p[0], double(sx0)), double(lastX));
    const double py = std::min(std::max(p[1], double(sy0)), double(topY));
    const int ix = int(std::floor(px)), iy = int(std::floor(py));
    // Nearest sampling here takes the floor and does not round: position 3.9 reads column 3.
    if (!bilinear)
        return toUnit(source, ix, iy, c);
    // The neighbour beyond the last column or top row is that pixel again.
    const int ix1 = std::min(ix + 1, lastX), iy1 = std::min(iy + 1, topY);
    // A position of 2.25 gives ix = 2 and fx = 0.25, so column 2 weighs 0.75 and column 3 weighs
    // 0.25. On the last column fx is 0, and the repeated pixel adds nothing.
    const double fx = px - ix, fy = py - iy;
    return (1 - fy) * ((1 - fx) * toUnit(source, ix, iy, c) + fx * toUnit(source, ix1, iy, c)) +
           fy * ((1 - fx) * toUnit(source, ix, iy1, c) + fx * toUnit(source, ix1, iy1, c));
}

class IMMeshWarp : public OpsTest
{
};

} // namespace

TEST_F(IMMeshWarp, RandomMeshesMatchTheModel)
{
    // One seeded generator feeds both the source patterns and the jitter. Adding, removing or
    // moving a draw changes the data of every later round.
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    for (int depth : {0, 1, 2})
        for (bool bilinear : {false, true})
            for (int round = 0; round < 4; ++round)
            {
                // The source spans columns -2..10 and the mesh positions can range from about -4.1
                // to 12.9 in x, so the clamp on both sides can come into play.
                ImgPtr source = makeImage(13, 11, -2, 3, depth, 3);
                fillPattern(source.get(), rng());
                const IM_Region window(9, 7, 0, 4);
                ImgPtr mesh = makeMesh(window, [&](int x, int y, float p[2]) {
                    p[0] = float(x) * 1.1f + jitter(rng);
                    p[1] = float(y) * 0.9f + jitter(rng);
                });
                ImgPtr result = makeImage(9, 7, 0, 4, depth, 3);
                MeshWarpRef warp;
                warp.op->setBilinear(bilinear);
                ASSERT_TRUE(warp.op->execute(result.get(), {source.get(), mesh.get()}));
                // Bilinear results may differ from the double-precision model by one integer
                // level, or by 1e-5 in float. Nearest sampling copies a pixel and gets no
                // tolerance in the check below.
                const double tolerance = depth == 2 ? 1e-5 : 1.0;
                const double scale = depth == 0 ? 255.0 : depth == 1 ? 65535.0 : 1.0;
                for (int y = window.getY(); y <= window.getTopY(); ++y)
                    for (int x = window.getX(); x <= window.getLastX(); ++x)
                        for (int c = 0; c < 3; ++c)
                        {
                            double want = model(source.get(), mesh.get(), x, y, c, bilinear);
                            // Integer depths are compared in levels, rounded half up and clamped:
                            // 0.5 at 8 bits is 127.5 and becomes 128. Float results stay in the
                            // model's own units.
                            if (depth != 2)
                                want = std::min(scale, std::max(0.0, std::floor(want * scale + 0.5)));
                            ASSERT_NEAR(sample(result.get(), x, y, c), want, bilinear ? tolerance : 0.0)
                                << "depth " << depth << " bilinear " << bilinear << " at " << x << ","
                                << y << " c " << c;
                        }
            }
}

TEST_F(IMMeshWarp, IdentityEdgesAndOddPositions)
{
    // An identity mesh reproduces the source, its last column and top row
    // included, with either sampler at every depth.
    const IM_Region window(5, 4, 0, 0);
    ImgPtr identity = makeMesh(window, [](int x, int y, float p[2]) {
        p[0] = float(x);
        p[1] = float(y);
    });
    for (int depth : {0, 1, 2})
        for (bool bilinear : {false, true})
        {
            ImgPtr source = makeImage(5, 4, 0, 0, depth, 2);
            fillPattern(source.get(), 4);
            ImgPtr result = makeImage(5, 4, 0, 0, depth, 2);
            MeshWarpRef warp;
            // Nearest sampling makes this test strict about the smoothing. A position that came
            // out as 2.9999 instead of 3 would floor to column 2 and read the wrong pixel.
            warp.op->setBilinear(bilinear);
            ASSERT_TRUE(warp.op->execute(result.get(), {source.get(), identity.get()}));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x)
                    for (int c = 0; c < 2; ++c)
                        ASSERT_EQ(sample(result.get(), x, y, c), sample(source.get(), x, y, c))
                            << depth << " " << bilinear << " " << x << "," << y;
        }
    // Not-a-number positions take the first column and bottom row; a source
    // one pixel wide is sampled at its only column; far positions clamp.
    ImgPtr thin = makeImage(1, 4, 7, 0, IM_BitDepth::FLOAT32, 1);
    // Each row holds its own value, 0, 0.25, 0.5 and 0.75, so a sampled value tells which row it
    // came from.
    for (int y = 0; y < 4; ++y)
        setSample(thin.get(), 7, y, 0, 0.25 * y);
    // The mesh covers columns -1..3. Smoothing spreads the NaN of column 0 into result pixels 0
    // and 1, while pixel 2 averages columns 1..3 and gets a finite position far to the right and
    // below the source.
    ImgPtr odd = makeMesh(IM_Region(3, 1, 0, 1), [](int x, int, float p[2]) {
        p[0] = x == 0 ? NAN : 100.0f;
        p[1] = x == 0 ? NAN : (x == 1 ? 1.5f : -100.0f);
    });
    ImgPtr result = makeImage(3, 1, 0, 1, IM_BitDepth::FLOAT32, 1);
    MeshWarpRef warp;
    ASSERT_TRUE(warp.op->execute(result.get(), {thin.get(), odd.get()}));
    EXPECT_EQ(sample(result.get(), 0, 1, 0), 0.0);
    for (int x = 1; x < 3; ++x)
        EXPECT_TRUE(std::isfinite(sample(result.get(), x, 1, 0)));
}

TEST_F(IMMeshWarp, BadInputWritesNothing)
{
    ImgPtr source = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 3);
    ImgPtr result = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 3);
    fillPattern(result.get(), 2);
    const auto before = bytesOf(result.get());
    ImgPtr oneChannel = makeImage(6, 6, -1, -1, IM_BitDepth::FLOAT32, 1);
    ImgPtr threeChannels = makeImage(6, 6, -1, -1, IM_BitDepth::FLOAT32, 3);
    ImgPtr byteMesh = makeImage(6, 6, -1, -1, IM_BitDepth::UINT8, 2);
    ImgPtr otherDepth = makeImage(4, 4, 0, 0, IM_BitDepth::UINT16, 3);
    ImgPtr otherChannels = makeImage(4, 4, 0, 0, IM_BitDepth::UINT8, 4);
    struct Case
    {
        std::vector<IM_Img *> inputs;
        const char *text;
    };
    // The text is searched for within the message and need not be all of it. The last two cases
    // pair an unfit source with a one-channel mesh, and the message must still mention the
    // source's mismatch.
    const std::vector<Case> cases = {
        {{}, "NULL"},
        {{source.get(), oneChannel.get()}, "mesh"},
        {{source.get(), threeChannels.get()}, "mesh"},
        {{source.get()}, "mesh"},
        {{source.get(), byteMesh.get()}, "Float"},
        {{otherDepth.get(), oneChannel.get()}, "depth"},
        {{otherChannels.get(), oneChannel.get()}, "channels"},
    };
    for (const Case &c : cases)
    {
        MeshWarpRef warp;
        EXPECT_FALSE(warp.op->execute(result.get(), c.inputs)) << c.text;
        const std::string text = messages();
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    // One comparison after the loop covers all cases, since they share this result and none may
    // write to it.
    EXPECT_EQ(bytesOf(result.get()), before);
    // The regions asked of the inputs.
    MeshWarpRef warp;
    std::vector<IM_Region> needed;
    // The source is asked for exactly the result window, wherever the mesh may point. The mesh is
    // asked for one pixel more on each side: 4x3 at (1, 2) becomes 6x5 at (0, 1).
    ASSERT_TRUE(warp.op->computeInputDescs(IM_Region(4, 3, 1, 2), needed));
    ASSERT_EQ(needed.size(), 2u);
    EXPECT_EQ(needed[0], IM_Region(4, 3, 1, 2));
    EXPECT_EQ(needed[1], IM_Region(6, 5, 0, 1));
}

TEST_F(IMMeshWarp, SameBytesOnAnyWorkerCount)
{
    std::vector<std::vector<unsigned char>> results;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        for (int depth : {0, 2})
            for (bool bilinear : {false, true})
            {
                ImgPtr source = makeImage(40, 37, 0, 0, depth, 4);
                fillPattern(source.get(), 8);
                ImgPtr mesh = makeMesh(IM_Region(40, 37), [](int x, int y, float p[2]) {
                    // The vertical offset reaches 2 pixels, so a result row can read source rows
                    // that belong to another worker's share of the result. The 37 rows divide
                    // evenly by neither 3 nor 8.
                    p[0] = float(x) + 3.0f * std::sin(float(y) * 0.3f);
                    p[1] = float(y) + 2.0f * std::cos(float(x) * 0.2f);
                });
                ImgPtr result = makeImage(40, 37, 0, 0, depth, 4);
                MeshWarpRef warp;
                warp.op->setBilinear(bilinear);
                ASSERT_TRUE(warp.op->execute(result.get(), {source.get(), mesh.get()}));
                results.push_back(bytesOf(result.get()));
            }
    }
    // Each worker count appends four results in the same order, so i % 4 finds the one-worker run
    // with the same settings. Result 9, for example, is the 8-worker run at depth 0 with bilinear
    // on, and is compared with result 1.
    for (size_t i = 4; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[i % 4]) << i;
}
