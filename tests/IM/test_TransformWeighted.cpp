// The weighted modes of the point-sampled and bilinear transforms (store
// and add weight x sample in the source's code values into a float result)
// and the record of constants every transform kernel call receives.

#include "IMOpsTestUtil.h"
#include "IMTransformReference.h"

#include "IM_Transform.h"
#include "IM_TransformKernels.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

using TransformPtr = std::unique_ptr<IM_Transform, OpDeleter>;

// Used to prefill results before a store: NaN fails every equality and ordered comparison, and
// adding to it gives NaN again, so a pixel that was skipped or added to instead of stored can't
// pass.
const float theNaN = std::numeric_limits<float>::quiet_NaN();

// STORE and ADD switch weighting on and need a float result; PLAIN leaves it off and writes in the
// source's depth.
enum Mode
{
    PLAIN,
    STORE,
    ADD
};

// Kind 0 is the point-sampled transform and kind 1 the bilinear one. The matrix maps source
// positions to result positions, so tests that need the way back invert it themselves.
TransformPtr
makeTransform(int kind, const UT_Matrix3 &m, Mode mode, float weight)
{
    TransformPtr op(IM_Transform::create(kind, 11, 4, 1.0f, 1.0f / 3, 1.0f / 3, 6.5f));
    op->setMatrix(m);
    // In PLAIN mode the weight argument is ignored, because setWeighting is not called at all.
    if (mode != PLAIN)
        op->setWeighting(mode == ADD, weight);
    return op;
}

// With translation(-10.25, -20.75) the result pixel at the origin, centre (0.5, 0.5), samples the
// source at (10.75, 21.25). The worked values below choose their sampling positions this way.
UT_Matrix3
translation(float tx, float ty)
{
    UT_Matrix3 m;
    m.translate(tx, ty);
    return m;
}

// A result over the window: float for the weighted modes, else the
// source's depth; every sample set to fill.
ImgPtr
makeResult(const IM_Region &window, int depth, int channels, float fill)
{
    ImgPtr result = makeImage(window.getWidth(), window.getHeight(), window.getX(), window.getY(),
                              depth, channels);
    // getTopY and getLastX are the last row and column inside the window, hence the inclusive
    // comparisons.
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                setSample(result.get(), x, y, c, fill);
    return result;
}

// The one sample of a weighted pass into a one-pixel float result at the
// origin that held before.
float
weightedAtOrigin(int kind, IM_Img *source, const UT_Matrix3 &m, Mode mode, float weight,
                 float before, int channel = 0)
{
    // The value of before matters in both modes: a store must make it vanish, an add must keep it
    // as the addend.
    TransformPtr op = makeTransform(kind, m, mode, weight);
    ImgPtr result = makeResult(IM_Region(1, 1), F32, source->getChannels(), before);
    // EXPECT rather than ASSERT, since a fatal googletest assertion can't be used in a function
    // that returns a value. After a failed run the function still goes on and returns whatever the
    // result holds.
    EXPECT_TRUE(op->execute(result.get(), Inputs{source}));
    return float(sample(result.get(), 0, 0, channel));
}

double
backingLevel(int depth, float v)
{
    return IMTest::transformBackingLevel(depth, v);
}

// Returns false when the position misses the source. On a hit, value is in the source's code
// values and not rounded, so callers round it themselves where an integer result is expected.
bool
referenceSample(int kind, const IM_Img *source, double px, double py, int c, double &value)
{
    return IMTest::transformReferenceSample(kind, source, px, py, c, value);
}

// One unit in the last place of a float of that size.
double
ulp(double v)
{
    // The gap is taken upwards from the magnitude, so the sign of v doesn't matter: for 1 or -1 it
    // is 2^-23, about 1.2e-7. For 0 it is the smallest denormal, which makes a tolerance of one
    // unit there practically an exact match.
    const float a = std::fabs(float(v));
    return double(std::nextafter(a, std::numeric_limits<float>::infinity())) - double(a);
}

bool
sameBits(double a, float b)
{
    // Comparing bytes tells 0.0 from -0.0, which == would not. Narrowing a to float loses nothing
    // when it began as a float sample.
    const float fa = float(a);
    return std::memcmp(&fa, &b, sizeof(float)) == 0;
}

// Scales stay between 0.4 and 2.5 and the shear is small, so the matrix can always be inverted.
UT_Matrix3
randomMatrix(std::mt19937 &random)
{
    std::uniform_real_distribution<float> angle(-3.1f, 3.1f), scale(0.4f, 2.5f), move(-8.0f, 8.0f),
        shear(-0.3f, 0.3f);
    UT_Matrix3 m;
    // (3.5, 6.5) is the centre of a 13 x 9 image at (-3, 2). Moving it to the origin first makes
    // the scale, shear and rotation work about the middle of the source, and the last translation
    // puts it back with an offset of up to 8 pixels, so that result windows keep overlapping the
    // source.
    m.translate(-3.5f, -6.5f);
    m.scale(scale(random), scale(random));
    m.shear(shear(random), 0.0f);
    m.rotate(angle(random));
    m.translate(3.5f + move(random), 6.5f + move(random));
    return m;
}

class IMTransformWeighted : public OpsTest
{
};

// The values the kernels are known by, at pixel-centre positions.
TEST_F(IMTransformWeighted, WorkedValues)
{
    // Code values times the weight, never rescaled.
    struct Level { int depth; double level; float weight; float want; };
    // 255 x 0.25 = 63.75 and 65535 x 0.5 = 32767.5 are exact in float, so equality can be asked
    // for.
    for (const Level &l : {Level{U8, 255, 0.25f, 63.75f}, Level{U16, 65535, 0.5f, 32767.5f}})
        for (int kind : {0, 1})
        {
            // The source surrounds the origin pixel with neighbours of the same level, so both
            // kinds must give that level whichever neighbours they touch.
            ImgPtr source = makeImage(3, 3, -1, -1, l.depth, 1);
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    setSample(source.get(), x, y, 0, l.level);
            EXPECT_EQ(weightedAtOrigin(kind, source.get(), UT_Matrix3(), STORE, l.weight, theNaN),
                      l.want);
            EXPECT_EQ(weightedAtOrigin(kind, source.get(), UT_Matrix3(), ADD, l.weight, 1.0f),
                      l.want + 1.0f);
        }

    // The blend at (10.75, 21.25) with weight 0.25, nested (one channel)
    // and by coefficients (three channels of the same values).
    for (int channels : {1, 3})
    {
        // Less half a pixel, the position is (10.25, 20.75), so fx = 0.25 and fy = 0.75. Row 20
        // gives 0.75 x 100 + 0.25 x 200 = 125, row 21 gives 0.75 x 0 + 0.25 x 50 = 12.5, and the
        // blend is 0.25 x 125 + 0.75 x 12.5 = 40.625. Times the weight 0.25 that is 10.15625. The
        // four pixels lie inside the 4 x 4 source, so the backing colour plays no part.
        ImgPtr source = makeImage(4, 4, 9, 19, U8, channels);
        // The pattern goes in first and the four known values over it, so the surrounding pixels
        // hold other data that a wrong neighbour would bring in.
        fillPattern(source.get(), 1);
        const int values[4][3] = {{10, 20, 100}, {11, 20, 200}, {10, 21, 0}, {11, 21, 50}};
        for (const auto &v : values)
            for (int c = 0; c < channels; ++c)
                setSample(source.get(), v[0], v[1], c, v[2]);
        const UT_Matrix3 m = translation(-10.25f, -20.75f);
        for (int c = 0; c < channels; ++c)
        {
            EXPECT_EQ(weightedAtOrigin(1, source.get(), m, STORE, 0.25f, theNaN, c), 10.15625f);
            EXPECT_EQ(weightedAtOrigin(1, source.get(), m, ADD, 0.25f, 1.0f, c), 11.15625f);
        }
    }

    // The first column of the window at x = 10 holds 200: a centre at
    // x = 10.25 weighs it 0.75 and the backing pixel 0.25; at x = 9.25
    // the position misses the source.
    ImgPtr edge = makeImage(3, 3, 10, 0, U8, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 10; x < 13; ++x)
            setSample(edge.get(), x, y, 0, 200);
    struct Edge { float backing, tx; Mode mode; float want; };
    // At x = 10.25 the blend is 0.75 x 200 = 150, plus 0.25 x 255 = 63.75 when the backing is 1.
    // At x = 9.25 both columns, 8 and 9, lie outside: the store then writes 0 and not the backing
    // level 255, and the add leaves the 7 that was there.
    for (const Edge &e : {Edge{0.0f, -9.75f, STORE, 150.0f}, Edge{1.0f, -9.75f, STORE, 213.75f},
                          Edge{1.0f, -8.75f, STORE, 0.0f}, Edge{1.0f, -8.75f, ADD, 7.0f}})
    {
        edge->setBackingColor(std::vector<float>{e.backing});
        EXPECT_EQ(weightedAtOrigin(1, edge.get(), translation(e.tx, -1.0f), e.mode, 1.0f, 7.0f),
                  e.want)
            << e.backing << " " << e.tx;
    }

    // Float: the last column (fx 0.25, fy 0) of 0.6 with backing 0.2 adds
    // 0.75 x 0.6 + 0.25 x 0.2; an identity pass adds each pixel itself.
    ImgPtr floats = makeImage(3, 3, 0, 0, F32, 1);
    fillPattern(floats.get(), 4);
    for (int y = 0; y < 3; ++y)
        setSample(floats.get(), 2, y, 0, 0.6);
    floats->setBackingColor(std::vector<float>{0.2f});
    // The result should be 0.45 + 0.05 = 0.5, but 0.6 and 0.2 have no exact float form, hence the
    // tolerance.
    EXPECT_NEAR(weightedAtOrigin(1, floats.get(), translation(-2.25f, -1.0f), ADD, 1.0f, 0.0f), 0.5,
                1e-7);
    // Under the identity every centre falls exactly on a source pixel, so a weight of 1 added to 0
    // must give back the source value without any rounding.
    TransformPtr identity = makeTransform(1, UT_Matrix3(), ADD, 1.0f);
    ImgPtr sum = makeResult(IM_Region(3, 3), F32, 1, 0.0f);
    ASSERT_TRUE(identity->execute(sum.get(), Inputs{floats.get()}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(sample(sum.get(), x, y, 0), float(sample(floats.get(), x, y, 0)));
    EXPECT_EQ(messages(), "");
}

// The record turns the image's backing colour into values of the pixel type, one for each channel.
// Integer types scale, round to nearest and clamp; float keeps the colour as given.
TEST_F(IMTransformWeighted, FillRecords)
{
    ImgPtr bytes = makeImage(2, 2, 0, 0, U8, 8);
    // Times 255 these give 255, about 254.5, 254.49, 127.5, 63.75 and 0. The second and third sit
    // on either side of the rounding step and so become 255 and 254. The negative value and the
    // NaN must both end at 0.
    bytes->setBackingColor(std::vector<float>{1.0f, 0.99803925f, 0.998f, 0.5f, 0.25f, 0.0f, -0.1f,
                                              theNaN});
    const IM_TransformFill<uint8_t> fill8(bytes.get(), 0.25f);
    EXPECT_EQ(fill8.myFill, (std::vector<uint8_t>{255, 255, 254, 128, 64, 0, 0, 0}));
    EXPECT_EQ(fill8.myChannels, 8);
    EXPECT_EQ(fill8.myRounding, 0.5f);
    EXPECT_EQ(fill8.myWeight, 0.25f);
    EXPECT_EQ(fill8.myBacking.size(), 8u);

    ImgPtr words = makeImage(2, 2, 0, 0, U16, 4);
    // 0.5 x 65535 = 32767.5 rounds up to 32768, and the second value comes to about 65534.5 and
    // rounds up to 65535. The last two lie outside 0 to 1 and clamp to the ends of the range.
    words->setBackingColor(std::vector<float>{0.5f, 0.99999237f, 1.5f, -3.0f});
    const IM_TransformFill<uint16_t> fill16(words.get(), 1.0f);
    EXPECT_EQ(fill16.myFill, (std::vector<uint16_t>{32768, 65535, 65535, 0}));

    ImgPtr floats = makeImage(2, 2, 0, 0, F32, 3);
    // Values above 1, below 0 and NaN must come through unchanged in float, where the integer
    // records clamp them.
    floats->setBackingColor(std::vector<float>{1.5f, -2.0f, theNaN});
    const IM_TransformFill<float> fillF(floats.get(), 1.0f);
    EXPECT_EQ(fillF.myFill[0], 1.5f);
    EXPECT_EQ(fillF.myFill[1], -2.0f);
    EXPECT_TRUE(std::isnan(fillF.myFill[2]));
    // Float results are not rounded, so the rounding term is 0 here against 0.5 for the 8-bit
    // record.
    EXPECT_EQ(fillF.myRounding, 0.0f);
}

// Every instance of both samplers (mode, depth, channel case) against the
// reference over random matrices, on a result reaching past the source on
// every side: the store writes every pixel (NaN before), the add leaves
// missed pixels bit for bit, the plain mode keeps its values.
TEST_F(IMTransformWeighted, EveryInstanceMatchesThePlainReference)
{
    // The fixed seed makes every run draw the same sequence, so a failure can be repeated.
    std::mt19937 random(67);
    std::uniform_real_distribution<float> before(-50.0f, 50.0f);
    // Columns -9 to 13 and rows -3 to 15, around a source covering columns -3 to 9 and rows 2 to
    // 10.
    const IM_Region window(23, 19, -9, -3);
    for (int kind : {0, 1})
        for (Mode mode : {PLAIN, STORE, ADD})
            for (int depth : {U8, U16, F32})
                for (int channels : {1, 2, 3, 4, 5})
                    for (int round = 0; round < 3; ++round)
                    {
                        SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << mode
                                                        << " depth " << depth << " channels "
                                                        << channels << " round " << round);
                        ImgPtr source = makeImage(13, 9, -3, 2, depth, channels);
                        fillPattern(source.get(), uint32_t(round * 7 + channels));
                        // Five colours are given for every channel count; the checks below read
                        // only the first channels of them.
                        source->setBackingColor(std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.1f});
                        const UT_Matrix3 m = randomMatrix(random);
                        // The weights are 0.3, 0.5 and -0.75, so the last round also covers a
                        // negative weight.
                        const float weight = round == 2 ? -0.75f : 0.3f + 0.2f * float(round);
                        const int resultDepth = mode == PLAIN ? depth : F32;
                        ImgPtr result = makeResult(window, resultDepth, channels,
                                                   mode == STORE ? theNaN : 0.0f);
                        // Random earlier values let the check tell a kept pixel from one
                        // overwritten with 0 or with the sample.
                        if (mode == ADD)
                            for (int y = window.getY(); y <= window.getTopY(); ++y)
                                for (int x = window.getX(); x <= window.getLastX(); ++x)
                                    for (int c = 0; c < channels; ++c)
                                        setSample(result.get(), x, y, c, before(random));
                        // A byte copy of the result taken before the transform runs. It has the
                        // same window, depth and channels, so the data sizes agree, and it later
                        // supplies the addend and the expected value of missed pixels.
                        ImgPtr old = makeResult(window, resultDepth, channels, 0.0f);
                        std::memcpy(old->getData(), result->getData(), size_t(result->getDataSize()));
                        TransformPtr op = makeTransform(kind, m, mode, weight);
                        ASSERT_TRUE(op->execute(result.get(), Inputs{source.get()}));

                        // The operation gets the forward matrix, but the reference needs the
                        // source position of each result pixel, hence the inverse.
                        UT_Matrix3 inverse = m;
                        ASSERT_TRUE(inverse.invert());
                        for (int y = window.getY(); y <= window.getTopY(); ++y)
                        {
                            // The row is set up for the window's first column, so x(i) and y(i)
                            // take the offset i from there and not the column x.
                            const IM_TransformRow row(inverse, window.getX(), y);
                            for (int i = 0; i < window.getWidth(); ++i)
                                for (int c = 0; c < channels; ++c)
                                {
                                    const int x = window.getX() + i;
                                    const double got = sample(result.get(), x, y, c);
                                    double value = 0.0;
                                    const bool hit =
                                        referenceSample(kind, source.get(), row.x(i), row.y(i), c, value);
                                    if (mode == PLAIN)
                                    {
                                        // A plain miss shows the backing colour at the source's
                                        // depth. A hit is rounded half up for integer depths and
                                        // left alone for float.
                                        const double want =
                                            !hit ? backingLevel(depth, source->getBackingColor()[size_t(c)])
                                            : depth == F32 ? value
                                                           : std::floor(value + 0.5);
                                        // Integer depths may differ by one code value, since the
                                        // kernel and the reference can fall on different sides of
                                        // a rounding step.
                                        ASSERT_NEAR(got, want, depth == F32 ? ulp(want) : 1.0)
                                            << x << "," << y << "," << c;
                                    }
                                    else if (!hit)
                                    {
                                        // The stored 0 must be +0.0 to the bit. With the weight
                                        // -0.75 a product of weight and zero would be -0.0 and
                                        // fail here.
                                        const double want = mode == STORE ? 0.0 : sample(old.get(), x, y, c);
                                        ASSERT_TRUE(sameBits(want, float(got))) << x << "," << y << "," << c;
                                    }
                                    else
                                    {
                                        // Worked out in double, so the expected value carries
                                        // practically no rounding error of its own.
                                        const double want =
                                            double(weight) * value +
                                            (mode == ADD ? sample(old.get(), x, y, c) : 0.0);
                                        // A NaN left in the result also fails here, because any
                                        // comparison with NaN is false.
                                        ASSERT_LE(std::fabs(got - want), ulp(want) * 1.01)
                                            << x << "," << y << "," << c << " want " << want;
                                    }
                                }
                        }
                    }
    EXPECT_EQ(messages(), "");
}

// The generic kernels (2 and 5 channels) give, channel by channel, the
// bits the fixed-count kernels give.
TEST_F(IMTransformWeighted, GenericChannelsEqualFixedOnes)
{
    // The five-channel result serves as the yardstick: the same image cut into parts of 4, 3 and 2
    // channels must reproduce it exactly.
    std::mt19937 random(5);
    const IM_Region window(17, 13, -6, -2);
    for (int kind : {0, 1})
        for (Mode mode : {PLAIN, STORE, ADD})
            for (int depth : {U8, U16, F32})
            {
                SCOPED_TRACE(testing::Message() << kind << " " << mode << " " << depth);
                ImgPtr five = makeImage(11, 8, -2, 1, depth, 5);
                fillPattern(five.get(), 9);
                const std::vector<float> backing{0.3f, 0.6f, 0.9f, 0.2f, 0.7f};
                five->setBackingColor(backing);
                const UT_Matrix3 m = randomMatrix(random);
                // Channels first to first + count - 1 of the five.
                auto part = [&](int first, int count) {
                    ImgPtr p = makeImage(11, 8, -2, 1, depth, count);
                    // The backing colours are cut along with the channels, as pixels at the edge
                    // and plain misses depend on them.
                    p->setBackingColor(std::vector<float>(backing.begin() + first,
                                                          backing.begin() + first + count));
                    for (int y = 1; y < 9; ++y)
                        for (int x = -2; x < 9; ++x)
                            for (int c = 0; c < count; ++c)
                                setSample(p.get(), x, y, c, sample(five.get(), x, y, first + c));
                    return p;
                };
                auto run = [&](IM_Img *source) {
                    TransformPtr op = makeTransform(kind, m, mode, 0.375f);
                    // Starting from 2.5 gives the add something to keep, and an unwritten pixel in
                    // the other modes would stand out only by comparison with the five-channel
                    // run.
                    ImgPtr result =
                        makeResult(window, mode == PLAIN ? depth : F32, source->getChannels(), 2.5f);
                    EXPECT_TRUE(op->execute(result.get(), Inputs{source}));
                    return result;
                };
                ImgPtr all = run(five.get());
                struct Part { int first, count; };
                // The parts overlap: channels 0 to 3, 2 to 4 and 3 to 4. The first two compare
                // fixed kernels with the generic one, the last the generic one with itself at
                // another count.
                for (const Part &p : {Part{0, 4}, Part{2, 3}, Part{3, 2}})
                {
                    ImgPtr fixed = part(p.first, p.count);
                    ImgPtr got = run(fixed.get());
                    for (int y = window.getY(); y <= window.getTopY(); ++y)
                        for (int x = window.getX(); x <= window.getLastX(); ++x)
                            for (int c = 0; c < p.count; ++c)
                                ASSERT_EQ(sample(got.get(), x, y, c), sample(all.get(), x, y, p.first + c))
                                    << p.first << "+" << p.count << " at " << x << "," << y << "," << c;
                }
            }
    EXPECT_EQ(messages(), "");
}

// A store of 0.5 then an add of 0.5 through the same matrix gives the
// plain transform in code values (bilinear: the plain transform of the
// code values held as floats, which it does not round).
TEST_F(IMTransformWeighted, TwoHalvesMakeThePlainTransform)
{
    std::mt19937 random(11);
    const IM_Region window(21, 17, -8, -3);
    for (int kind : {0, 1})
        for (int depth : {U8, U16, F32})
        {
            ImgPtr source = makeImage(13, 9, -3, 2, depth, 4);
            fillPattern(source.get(), uint32_t(depth + 1));
            // The backing has to be 0 here: on a miss the weighted passes contribute 0 while the
            // plain transform shows the backing, so any other colour would make them differ.
            source->setBackingColor(std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f});
            ImgPtr codes = makeImage(13, 9, -3, 2, F32, 4);
            for (int y = 2; y < 11; ++y)
                for (int x = -3; x < 10; ++x)
                    for (int c = 0; c < 4; ++c)
                        setSample(codes.get(), x, y, c, sample(source.get(), x, y, c));
            const UT_Matrix3 m = randomMatrix(random);
            // The store must come first and reach every pixel, or the NaN would survive the add.
            ImgPtr sum = makeResult(window, F32, 4, theNaN);
            ASSERT_TRUE(makeTransform(kind, m, STORE, 0.5f)->execute(sum.get(), Inputs{source.get()}));
            ASSERT_TRUE(makeTransform(kind, m, ADD, 0.5f)->execute(sum.get(), Inputs{source.get()}));
            // Point sampling copies a pixel, so the plain result of an integer source is already
            // exact. A bilinear plain result at integer depth would be rounded and could be half a
            // code value off the sum.
            IM_Img *plainSource = kind == 0 ? source.get() : codes.get();
            ImgPtr plain = makeResult(window, plainSource->getBitDepth(), 4, 0.0f);
            ASSERT_TRUE(makeTransform(kind, m, PLAIN, 1.0f)->execute(plain.get(), Inputs{plainSource}));
            for (int y = window.getY(); y <= window.getTopY(); ++y)
                for (int x = window.getX(); x <= window.getLastX(); ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        const double want = sample(plain.get(), x, y, c);
                        // The tolerance grows with the value, about 6.6 at 65535, and stays at
                        // 1e-4 for values up to 1.
                        ASSERT_NEAR(sample(sum.get(), x, y, c), want, 1e-4 * std::max(1.0, std::fabs(want)))
                            << kind << " " << depth << " at " << x << "," << y << "," << c;
                    }
        }
    EXPECT_EQ(messages(), "");
}

// No read outside the source and every pixel stored, for extreme matrices
// (run under AddressSanitizer); an empty source stores 0 and adds nothing.
TEST_F(IMTransformWeighted, ExtremeMatricesAndEmptySources)
{
    ImgPtr source = makeImage(40, 30, -5, 2, U16, 4);
    fillPattern(source.get(), 3);
    std::vector<UT_Matrix3> matrices(3);
    // Each source pixel covers 1000 x 1000 result pixels. The first window straddles the source's
    // corner at (-5000, 2000): its first ten rows lie before the source, the rest on it.
    matrices[0].scale(1000.0f, 1000.0f);
    // A nearly flat row: over 65536 pixels the source row drifts by only about 0.07 of a pixel, so
    // one step across is tiny but not zero.
    matrices[1].rotate(1e-6f);
    // The source lands a billion pixels away, so the whole third window misses it.
    matrices[2].translate(1e9f, -1e9f);
    const IM_Region windows[3] = {IM_Region(300, 20, -5000, 1990), IM_Region(65536, 2, -30000, 10),
                                  IM_Region(50, 40, -10, 0)};
    for (size_t i = 0; i < matrices.size(); ++i)
        for (int kind : {0, 1})
        {
            ImgPtr result = makeResult(windows[i], F32, 4, theNaN);
            ASSERT_TRUE(makeTransform(kind, matrices[i], STORE, 0.5f)
                            ->execute(result.get(), Inputs{source.get()}));
            ASSERT_TRUE(makeTransform(kind, matrices[i], ADD, 0.5f)
                            ->execute(result.get(), Inputs{source.get()}));
            // Only the very wide window is sampled, at every 97th column, which keeps it to 676
            // checks a row.
            for (int y = windows[i].getY(); y <= windows[i].getTopY(); ++y)
                for (int x = windows[i].getX(); x <= windows[i].getLastX(); x += (i == 1 ? 97 : 1))
                    ASSERT_FALSE(std::isnan(sample(result.get(), x, y, 3)))
                        << "matrix " << i << " kind " << kind << " at " << x << "," << y;
        }

    ImgPtr empty = makeImage(0, 0, 0, 0, U8, 1);
    // A full backing colour shows that a miss in the weighted modes doesn't use it: the store
    // below must give 0 and not 255.
    empty->setBackingColor(std::vector<float>{1.0f});
    for (int kind : {0, 1})
    {
        ImgPtr result = makeResult(IM_Region(3, 2), F32, 1, 4.0f);
        // The add runs first on the same result, since after the store the 4 it has to preserve
        // would be gone.
        ASSERT_TRUE(makeTransform(kind, UT_Matrix3(), ADD, 1.0f)->execute(result.get(), Inputs{empty.get()}));
        EXPECT_EQ(sample(result.get(), 2, 1, 0), 4.0);
        ASSERT_TRUE(makeTransform(kind, UT_Matrix3(), STORE, 1.0f)->execute(result.get(), Inputs{empty.get()}));
        EXPECT_EQ(sample(result.get(), 2, 1, 0), 0.0);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMTransformWeighted, RefusalsAndWorkers)
{
    ImgPtr source = makeImage(37, 21, -4, 3, U8, 3);
    fillPattern(source.get(), 8);
    TransformPtr op = makeTransform(1, UT_Matrix3(), STORE, 0.5f);
    ImgPtr bytes = makeImage(5, 5, 0, 0, U8, 3);
    // Each refusal is read before the next one is provoked. The comparisons expect a single
    // message, so they rely on reading having emptied the log.
    EXPECT_FALSE(op->execute(bytes.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Image Result needs to be Float");
    ImgPtr two = makeImage(5, 5, 0, 0, F32, 2);
    EXPECT_FALSE(op->execute(two.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Images Input and Result don't have the same number of channels");
    // A y scale of 0 makes the determinant 0, so there is no inverse.
    UT_Matrix3 flat;
    flat.scale(1.0f, 0.0f);
    TransformPtr singular = makeTransform(0, flat, ADD, 0.5f);
    // Depth and channel count are right this time, which leaves the matrix as the only ground for
    // refusal.
    ImgPtr floats = makeImage(5, 5, 0, 0, F32, 3);
    EXPECT_FALSE(singular->execute(floats.get(), Inputs{source.get()}));
    EXPECT_EQ(messages(), "Couldn't invert transform matrix");
    // A weighted pass never merges with the transform before it.
    TransformPtr plain = makeTransform(1, UT_Matrix3(), PLAIN, 1.0f);
    // Both orders are tried with two bilinear identity transforms, so neither the kind nor the
    // matrix can be what prevents the merge.
    EXPECT_EQ(op->combine(plain.get()), nullptr);
    EXPECT_EQ(plain->combine(op.get()), nullptr);

    UT_Matrix3 m;
    m.rotate(0.3f);
    m.scale(1.3f, 0.8f);
    m.translate(2.5f, -1.25f);
    const IM_Region window(45, 33, -9, -2);
    for (int kind : {0, 1})
    {
        // Holds the bytes from the single-worker run, and being empty marks that run. It is
        // declared inside the loop so that each kind gets its own baseline.
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            // The pool is restarted before each run, so the store and the add use the same number
            // of workers. The split of the work must not change a single bit of the result.
            restartPool(workers);
            ImgPtr result = makeResult(window, F32, 3, 0.0f);
            ASSERT_TRUE(makeTransform(kind, m, STORE, 0.25f)->execute(result.get(), Inputs{source.get()}));
            ASSERT_TRUE(makeTransform(kind, m, ADD, 0.75f)->execute(result.get(), Inputs{source.get()}));
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << kind << " " << workers;
        }
    }
    EXPECT_EQ(messages(), "");
}

} // namespace
