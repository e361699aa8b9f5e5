// The emboss: lighting a source as a relief under a two-slope direction
// image that travels in the mask's place.

#include "IMOpsTestUtil.h"

#include "IM_Emboss.h"
#include "IM_EmbossLine.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using EmbossPtr = std::unique_ptr<IM_Emboss, OpDeleter>;

// The lighting values shared by makeEmboss() and model(), so the operation and its check work from
// the same numbers.
struct Params
{
    // Used as given, not scaled to unit length: with (1, 1, 1) a flat spot gets L = light[2] = 1.
    float light[3] = {1, 1, 1};
    float ambient = 0.03f, diffuse = 1.7f, specular = 0.8f, shiny = 15, magnitude = 0.5f;
};

// Sets each of the parameters explicitly, so the tests do not lean on the defaults of the
// operation itself.
EmbossPtr
makeEmboss(const Params &p = Params())
{
    EmbossPtr op(new IM_Emboss);
    op->setLightDirection(p.light[0], p.light[1], p.light[2]);
    op->setAmbient(p.ambient);
    op->setDiffuse(p.diffuse);
    op->setSpecular(p.specular);
    op->setShiny(p.shiny);
    op->setMagnitude(p.magnitude);
    return op;
}

// Maps a stored level to the scale the lighting works in. Slopes go through it too, so an 8-bit
// direction value of 255 is a slope of 1, while float values pass unchanged and may be negative or
// above 1.
double
toUnit(int depth, double stored)
{
    return depth == U8 ? stored / 255.0 : depth == U16 ? stored / 65535.0 : stored;
}

// The lit value of a source value x (as a float) under slopes (sx, sy),
// computed plainly in long double, then stored at the depth.
double
model(const Params &p, int depth, double x, double sx, double sy)
{
    long double m = p.magnitude;
    // The dot product of the surface normal (-m * sx, -m * sy, 1) with the light. At the defaults
    // a slope of (1, 0) gives -0.5 + 0 + 1 = 0.5.
    long double l = (-m * sx) * p.light[0] + (-m * sy) * p.light[1] + p.light[2];
    // Surfaces turned away from the light get 0. Written as a negated test, it also sends a NaN to
    // 0.
    if (!(l > 0))
        l = 0;
    // The clamp to 1 serves the table index alone; the diffuse term further down uses the
    // unclamped l.
    float lf = float(l);
    lf = lf < 0 ? 0 : lf > 1 ? 1 : lf;
    // Picks the nearest of 256 table entries: L = 0.5 gives 127.5 + 0.5 and so entry 128. The
    // specular term therefore changes in steps, and the model has to take the same steps to match
    // exactly.
    int index = int(std::floor(double(lf) * 255.0 + 0.5));
    // With shiny at 0 the power is 1 even for entry 0, so the full specular weight appears where
    // no light falls.
    float spec = float(std::pow((long double)index / 255.0L, (long double)p.shiny) * p.specular);
    float diff = float(l * p.diffuse);
    // The specular term is added without the source value, so a black source is lit as well: 0.8
    // at the defaults, which is 204 at 8 bits.
    long double v = (long double)x * diff + (long double)x * p.ambient + spec;
    // Float results are not clamped and may exceed 1.
    if (depth == F32)
        return double(float(v));
    double top = depth == U8 ? 255.0 : 65535.0;
    double threshold = depth == U8 ? 0.99803925 : 0.99999237;
    if (!(v > 0))
        return 0;
    // From about this point rounding would reach the top level anyway; the early return also holds
    // values above 1 at the top.
    if (v >= (long double)float(threshold))
        return top;
    // Rounds to the nearest level, unlike the edge filters, which truncate: 7.65 becomes 8.
    return std::trunc(double(v * top + 0.5L));
}

// A result for the operation's description of source and direction.
ImgPtr
makeResult(IM_Op &op, const IM_Img *src, const IM_Img *dir)
{
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc(*dir)};
    IM_ImgDesc desc;
    // Recorded without stopping, since an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    fillPattern(result.get(), 99);
    return result;
}

// Fills each pixel with the same stored levels, one per channel; the length of the list sets the
// channel count.
ImgPtr
constantImage(const IM_Region &r, int depth, const std::vector<double> &stored)
{
    ImgPtr image(IM_Img::create(IM_ImgDesc(r, depth, int(stored.size())), "img"));
    for (int y = r.getY(); y <= r.getTopY(); ++y)
        for (int x = r.getX(); x <= r.getLastX(); ++x)
            for (size_t c = 0; c < stored.size(); ++c)
                setSample(image.get(), x, y, int(c), stored[c]);
    return image;
}

} // namespace

class IMEmboss : public OpsTest
{
};

// The documented values at the defaults, on 8-bit images unless noted.
TEST_F(IMEmboss, KnownValues)
{
    struct Case
    {
        const char *name;
        int depth, dirDepth;
        double slopeX, slopeY; // stored in the direction image
        double source;         // stored
        float shiny;
        double want;
    };
    // For "slope 1, 0" L is 0.5, the diffuse factor 0.85 and with the ambient 0.88; 200 * 0.88 is
    // 176, and the specular part is too small to matter. At slope (1, 1) L is 0 and 200 * 0.03 = 6
    // remains. At slope 3 L would be -0.5, is held at 0, and 255 * 0.03 = 7.65 rounds to 8.
    const Case cases[] = {
        {"flat", U8, F32, 0, 0, 0, 15, 204},
        {"slope 1, 0", U8, F32, 1, 0, 200, 15, 176},
        {"slope 1, 1: ambient only", U8, F32, 1, 1, 200, 15, 6},
        {"slope 3, 0: L below 0", U8, F32, 3, 0, 255, 15, 8},
        {"8-bit 255 is a slope of 1", U8, U8, 255, 0, 200, 15, 176},
        {"16-bit 65535 is a slope of 1", U8, U16, 65535, 0, 200, 15, 176},
        {"shiny 0: specular weight where L is 0", U8, F32, 1, 1, 0, 0, 204},
        {"float not clamped", F32, F32, 0, 0, 1, 15, double(float(1.7L + 0.03L + 0.8L))},
        {"16-bit flat", U16, U8, 0, 0, 0, 15, std::trunc(0.8 * 65535 + 0.5)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Params p;
        p.shiny = c.shiny;
        EmbossPtr op = makeEmboss(p);
        ImgPtr src = constantImage(IM_Region(3, 2), c.depth, {c.source, c.source, c.source});
        ImgPtr dir = constantImage(IM_Region(3, 2), c.dirDepth, {c.slopeX, c.slopeY});
        ImgPtr result = makeResult(*op, src.get(), dir.get());
        ASSERT_TRUE(op->execute(result.get(), {src.get(), dir.get()}));
        // Integer depths get a tolerance of 0, which makes the comparison exact.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(sample(result.get(), 2, 1, ch), c.want, c.depth == F32 ? 1e-6 : 0);
    }
    // The specular term at L = 0.5 is entry 128 of the table.
    float spec, diff;
    // The terms are asked for directly, without an image. Entry 128 gives 0.8 * (128 / 255)^15,
    // about 0.0000259, whereas the power of 0.5 itself would give about 0.0000244, so the
    // tolerance tells the table from a direct computation.
    const float light[3] = {1, 1, 1};
    EmbossPixelBase base(light, 0.03f, 1.7f, 0.8f, 15, 0.5f);
    base.getTerms(1, 0, spec, diff);
    EXPECT_NEAR(spec, 0.0000259, 1e-7);
    EXPECT_FLOAT_EQ(diff, 0.85f);
}

// The result's backing colour is the source's lit under the direction's
// backing slopes, in the selected channels, on the result's levels.
TEST_F(IMEmboss, BackingColour)
{
    EmbossPtr op = makeEmboss();
    // Selects channels 0 and 2. Channel 1 has to keep the source's colour.
    op->setChannelMask(1 | 4);
    IM_ImgDesc src(IM_Region(4, 4), U8, 3), dir(IM_Region(4, 4), F32, 2), result;
    // 0.5 is no exact 8-bit level; it is expected back as 128 / 255, so channels that are not lit
    // are still brought to the result's levels.
    src.setBackingColor({0.0f, 0.5f, 200.0f / 255.0f});
    dir.setBackingColor({0.0f, 0.0f});
    ASSERT_TRUE(op->computeResultDesc({src, dir}, result));
    EXPECT_FLOAT_EQ(result.getBackingColor(0), 204.0f / 255.0f);
    EXPECT_FLOAT_EQ(result.getBackingColor(1), 128.0f / 255.0f); // quantised, unlit
    // Under a slope of (1, 0) channel 2 goes from level 200 to 176, the same value a pixel gets in
    // the table of known values.
    dir.setBackingColor({1.0f, 0.0f});
    ASSERT_TRUE(op->computeResultDesc({src, dir}, result));
    EXPECT_FLOAT_EQ(result.getBackingColor(2), 176.0f / 255.0f);
    // A direction without slopes lights as flat.
    dir.setBackingColor(std::vector<float>{});
    ASSERT_TRUE(op->computeResultDesc({src, dir}, result));
    EXPECT_FLOAT_EQ(result.getBackingColor(0), 204.0f / 255.0f);
    // Without a description of the direction there are no slopes to light with, and the call has
    // to fail.
    EXPECT_FALSE(op->computeResultDesc({src}, result));
}

// The nine pairs of pixel types on random images against the plain model,
// with and without a channel selection; unselected channels keep the
// source's bytes.
TEST_F(IMEmboss, MatchesModel)
{
    // Three different light components, one of them negative, make swapped axes or a lost sign
    // visible, which (1, 1, 1) would hide.
    Params p;
    p.light[0] = 0.7f;
    p.light[1] = -0.4f;
    p.light[2] = 0.9f;
    p.magnitude = 1.3f;
    uint32_t seed = 3;
    for (int depth : {U8, U16, F32})
        for (int dirDepth : {U8, U16, F32})
            for (int channels : {1, 2, 3, 4, 5})
                for (int mask : {31, 5})
                {
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " dir " << dirDepth
                                                    << " channels " << channels << " mask " << mask);
                    EmbossPtr op = makeEmboss(p);
                    op->setChannelMask(mask);
                    IM_Region r(13, 6, -2, 1);
                    ImgPtr src(IM_Img::create(IM_ImgDesc(r, depth, channels), "src"));
                    ImgPtr dir(IM_Img::create(IM_ImgDesc(r, dirDepth, 2), "dir"));
                    fillPattern(src.get(), seed++);
                    // The direction gets its own seed, so its values do not follow those of the
                    // source.
                    fillPattern(dir.get(), seed++);
                    ImgPtr result = makeResult(*op, src.get(), dir.get());
                    ASSERT_TRUE(op->execute(result.get(), {src.get(), dir.get()}));
                    int bad = 0;
                    for (int y = r.getY(); y <= r.getTopY(); ++y)
                        for (int x = r.getX(); x <= r.getLastX(); ++x)
                            for (int c = 0; c < channels; ++c)
                            {
                                double s = sample(src.get(), x, y, c);
                                // Channels 0 to 3 have one bit each, and from channel 4 on bit 4
                                // decides. Under mask 5 channel 4 is therefore left as it was.
                                bool selected = mask == 31 || (c < 4 ? (mask >> c) & 1 : (mask >> 4) & 1);
                                // Source and slopes are narrowed to float before they enter the
                                // model, since a value near a rounding limit could otherwise land
                                // on the neighbouring level.
                                double want = selected
                                                  ? model(p, depth, float(toUnit(depth, s)),
                                                          float(toUnit(dirDepth, sample(dir.get(), x, y, 0))),
                                                          float(toUnit(dirDepth, sample(dir.get(), x, y, 1))))
                                                  : s;
                                double got = sample(result.get(), x, y, c);
                                double tol = !selected ? 0 : depth == F32 ? 1e-6 * (1 + std::fabs(want)) : 0;
                                // The counter moves only on a mismatch: the first five are
                                // reported and the rest are passed over while the loops run to
                                // their end.
                                if (std::fabs(got - want) > tol && bad++ < 5)
                                    ADD_FAILURE() << x << "," << y << " c " << c << ": " << got
                                                  << " want " << want;
                            }
                }
}

// Parts: direction data only (the source's backing colour is lit), source
// data only (lit under the direction's backing slopes, also when the x
// slope is 0 or 1), neither (the lit backing colour).
TEST_F(IMEmboss, PartsOutsideEitherWindow)
{
    // The x slopes of 1 and 0 are the values where a shortcut could be tempting; 0.25 is an
    // ordinary one between them.
    for (float backingX : {1.0f, 0.0f, 0.25f})
    {
        SCOPED_TRACE(backingX);
        Params p;
        EmbossPtr op = makeEmboss(p);
        // The source covers x 0 to 5 and y 0 to 3, the direction x 3 to 8 and y 2 to 5. They
        // overlap in a 3x2 block, which leaves parts with only one of them.
        ImgPtr src = constantImage(IM_Region(6, 4, 0, 0), U8, {200, 0});
        src->setBackingColor({0.0f, 100.0f / 255.0f});
        ImgPtr dir = constantImage(IM_Region(6, 4, 3, 2), F32, {1, 1});
        dir->setBackingColor({backingX, 0.0f});
        // Made by hand, larger than both windows, so that pixels lying in neither of them exist as
        // well.
        ImgPtr result(IM_Img::create(IM_ImgDesc(IM_Region(12, 8, -1, -1), U8, 2), "result"));
        std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc(*dir)};
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc(descs, desc));
        // The hand-made result lacks the lit backing colour. It has to be copied over before the
        // run, as the part outside both windows is expected to show it.
        result->setBackingColor(desc.getBackingColor());
        ASSERT_TRUE(op->execute(result.get(), {src.get(), dir.get()}));
        for (int y = -1; y <= 6; ++y)
            for (int x = -1; x <= 10; ++x)
                for (int c = 0; c < 2; ++c)
                {
                    bool inSrc = src->getWindow().contains(x, y), inDir = dir->getWindow().contains(x, y);
                    // Outside its window the source counts as its backing levels, 0 and 100, and
                    // the direction as its backing slopes. sample() is called only for pixels
                    // inside the window.
                    double s = inSrc ? sample(src.get(), x, y, c) : (c == 0 ? 0 : 100);
                    double sx = inDir ? 1 : backingX, sy = inDir ? 1 : 0;
                    double want = model(p, U8, float(s / 255.0), sx, sy);
                    EXPECT_EQ(sample(result.get(), x, y, c), want) << x << "," << y << " c " << c;
                }
        // The source-only part under slopes (0, 0) is lit: 0 becomes 204.
        if (backingX == 0.0f)
        {
            // Pixel (0, 0) lies in the source alone and its channel 1 holds 0, so the 204 comes
            // from the specular term: 0.8 * 255.
            EXPECT_EQ(sample(result.get(), 0, 0, 1), 204);
        }
    }
}

// Each refusal must return false, name its reason in the log and leave the result's bytes
// untouched.
TEST_F(IMEmboss, BadInput)
{
    ImgPtr src = makeImage(4, 3, 0, 0, U8, 3);
    ImgPtr src16 = makeImage(4, 3, 0, 0, U16, 3);
    ImgPtr src1 = makeImage(4, 3, 0, 0, U8, 1);
    ImgPtr dir = makeImage(4, 3, 0, 0, F32, 2);
    ImgPtr dir3 = makeImage(4, 3, 0, 0, F32, 3);
    struct Case
    {
        const char *text;
        // False passes a null result to the operation; the image made in the loop then merely
        // stays unused.
        bool result;
        IM_Img *source, *direction;
    };
    // Each row has one fault against an 8-bit result with three channels, so the expected message
    // cannot come from a second one.
    const Case cases[] = {
        {"Image result is NULL", false, src.get(), dir.get()},
        {"Image source is NULL", true, nullptr, dir.get()},
        {"Image direction is NULL", true, src.get(), nullptr},
        {"Images result and source don't have the same bit depth", true, src16.get(), dir.get()},
        {"Images source and result don't have the same number of channels", true, src1.get(), dir.get()},
        {"Image direction needs 2 channels", true, src.get(), dir3.get()},
    };
    for (const Case &c : cases)
    {
        EmbossPtr op = makeEmboss();
        ImgPtr result = makeImage(4, 3, 0, 0, U8, 3);
        fillPattern(result.get(), 5);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(c.result ? result.get() : nullptr, {c.source, c.direction})) << c.text;
        std::string text = messages();
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        EXPECT_EQ(bytesOf(result.get()), before) << c.text;
    }
}

// The bytes written by one worker are the reference for 3 and 8 workers, at each source depth.
TEST_F(IMEmboss, SameBytesOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
    {
        ImgPtr src(IM_Img::create(IM_ImgDesc(IM_Region(61, 47, -20, -9), depth, 4), "src"));
        // The direction's window lies inside the source's, x -10 to 39 within -20 to 40, so the
        // run covers both the overlap and a rim lit under the backing slopes.
        ImgPtr dir(IM_Img::create(IM_ImgDesc(IM_Region(50, 40, -10, -3), F32, 2), "dir"));
        fillPattern(src.get(), 8);
        fillPattern(dir.get(), 9);
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            EmbossPtr op = makeEmboss();
            ImgPtr result = makeResult(*op, src.get(), dir.get());
            ASSERT_TRUE(op->execute(result.get(), {src.get(), dir.get()}));
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
        }
    }
}
