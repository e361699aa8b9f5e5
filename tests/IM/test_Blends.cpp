/*
 * Checks the pixel results, result descriptors and one-input parts of the two-image blends and of
 * the minimum/maximum op against a slow reference worked out here in double precision. Tests fill
 * small images with repeatable random or chosen samples, run an op on them, and compare each
 * stored sample with what the reference gives for the same depths. The reference converts samples
 * by depth first, then applies either the integer or the float form of the blend, because the two
 * round differently. Later tests cover worker counts, the dissolve's mix, channel rules, refused
 * input and depth triples that end the program.
 */
#include "IMEngineTestUtil.h"
#include "IM_Add.h"
#include "IM_Diff.h"
#include "IM_Dissolve.h"
#include "IM_HardLight.h"
#include "IM_MinMax.h"
#include "IM_Multiply.h"
#include "IM_Overlay.h"
#include "IM_Screen.h"
#include "IM_SoftLight.h"
#include "IM_Subtract.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unistd.h>

using namespace IMEngineTest;

namespace {

// The values index theNames and enter the random seeds, so reordering them means reordering the
// names, and it changes the samples each blend is tested on.
enum Blend
{
    ADD,
    SUBTRACT,
    DIFF,
    MULTIPLY,
    SCREEN,
    OVERLAY,
    HARD_LIGHT,
    SOFT_LIGHT,
    DISSOLVE
};
// Indexed by Blend, so it must keep the enum's order; it is used only to label failures.
const char *const theNames[] = {"add",    "subtract", "diff",      "multiply",
                                "screen", "overlay",  "hard light", "soft light", "dissolve"};
// The loops over all blends walk this list, so a new enum value is tested on the depth triples and
// worker counts only once it is added here too.
const Blend theBlends[] = {ADD,     SUBTRACT,   DIFF,       MULTIPLY, SCREEN,
                           OVERLAY, HARD_LIGHT, SOFT_LIGHT, DISSOLVE};
// The mix of the dissolves these tests make unless they set one.
const float theMix = 0.3f;

using IMTest::OpDeleter;
using IMTest::setStored;
using IMTest::stored;
// Holds the blends through their common base. Setters of one op, such as the dissolve's mix, must
// therefore be called before the pointer is stored here, or the op must be kept in a pointer of
// its own type.
typedef std::unique_ptr<IM_BinaryOp, OpDeleter> OpPtr;

// Gives a fresh op for each call, so no state carries over between runs. The dissolve is the
// default branch: a blend added to the enum without a case here would quietly be tested as a
// dissolve.
OpPtr
makeBlend(Blend blend)
{
    switch (blend)
    {
    case ADD:
        return OpPtr(new IM_Add);
    case SUBTRACT:
        return OpPtr(new IM_Subtract);
    case DIFF:
        return OpPtr(new IM_Diff);
    case MULTIPLY:
        return OpPtr(new IM_Multiply);
    case SCREEN:
        return OpPtr(new IM_Screen);
    case OVERLAY:
        return OpPtr(new IM_Overlay);
    case HARD_LIGHT:
        return OpPtr(new IM_HardLight);
    case SOFT_LIGHT:
        return OpPtr(new IM_SoftLight);
    default:
    {
        // Kept as its own type until the mix is set, as OpPtr knows only the base class.
        IM_Dissolve *dissolve = new IM_Dissolve;
        dissolve->setMix(theMix);
        return OpPtr(dissolve);
    }
    }
}

// --- The reference, written from the formulas. ---

const double theTop[] = {255.0, 65535.0};

// A stored sample of an integer depth as a level of another.
double
toLevel(double v, int from, int to)
{
    // Both depths must be integer ones. Going up multiplies by 256, not 257, so 255 becomes 65280
    // and not 65535; going down keeps the high byte, so 33023 becomes 128, without rounding up to
    // 129.
    if (from == to)
        return v;
    return from == IM_BitDepth::UINT8 ? v * 256.0 : std::floor(v / 256.0);
}

// An integer sample as its table float (i / 255 or i / 65535 rounded to
// single precision); a float as it is.
float
toFloat(double v, int depth)
{
    // Floats have to leave here, since theTop has entries for the two integer depths only.
    if (depth == IM_BitDepth::FLOAT32)
        return float(v);
    // The division is done in single precision on purpose: doing it in double and rounding later
    // could move a result across a rounding step and break the exact integer comparisons.
    return float(v) / float(theTop[depth]);
}

// Float quantisation, in double precision.
double
quantize(double x, int depth)
{
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // values; x <= 0.0 would let NaN through.
    if (!(x > 0.0))
        return 0.0;
    // The limits lie just above 254.5 / 255 and 65534.5 / 65535, where rounding already reaches
    // the top level. From there on everything gives the top, so 2.0 becomes 255 and not 510.
    const double top = depth == IM_BitDepth::UINT8 ? 0.99803924560546875 : 0.99999237060546875;
    if (x >= top)
        return theTop[depth];
    // Rounds half up: 0.5 in 8 bits is 127.5 + 0.5 = 128, while 0.998 is 254.49 + 0.5, cut to 254.
    return std::trunc(x * theTop[depth] + 0.5);
}

// The soft light of two floats, rounded to single precision.
float
softLight(float a, float b)
{
    // B sets the exponent: 2 at B = 0, 1 at B = 0.5 and 0.5 at B = 1, so 0.25 gives 0.0625, 0.25
    // and 0.5. A negative A with a fractional exponent gives NaN, which callers have to expect.
    // Above B = 1.5 the exponent turns negative: 4 with B = 2 is 4 to the power -0.5, or 0.5.
    return float(std::pow(double(a), b > 0.5f ? 1.5 - b : 2.0 * (1.0 - b)));
}

// The formulas on the normalised scale, in double precision.
double
floatFormula(Blend blend, double a, double b)
{
    // Subtract has no case, and would fall into the soft light of the default branch. reference()
    // never sends it here: it handles a float result itself and passes an integer result to
    // integerFormula().
    switch (blend)
    {
    case ADD:
        return a + b;
    case DIFF:
        return std::fabs(a - b);
    case MULTIPLY:
        return a * b;
    case SCREEN:
        return 1.0 - (1.0 - a) * (1.0 - b);
    case OVERLAY:
        // With B = 0 this is A squared, with B = 0.5 it is A itself, and with B = 1 it is A * (2 -
        // A).
        return a * (a + 2.0 * b * (1.0 - a));
    case HARD_LIGHT:
        // The branch is chosen by A, not by B. Both branches give B at A = 0.5, so the formula has
        // no jump there; 0.75 with 0.5 gives 2 * (1.25 - 0.375) - 1 = 0.75.
        return a > 0.5 ? 2.0 * (a + b - a * b) - 1.0 : 2.0 * a * b;
    case DISSOLVE:
        return a + (b - a) * double(theMix);
    default:
        return softLight(float(a), float(b));
    }
}

// The integer forms, on levels of the result's depth.
double
integerFormula(Blend blend, int r, double x, double y)
{
    // Both x and y must already be levels of depth r, and r must be an integer depth, as it
    // indexes theTop.
    const double top = theTop[r];
    const int bits = r == IM_BitDepth::UINT8 ? 8 : 16;
    switch (blend)
    {
    case ADD:
        return std::min(x + y, top);
    case SUBTRACT:
        return std::max(x - y, 0.0);
    case DIFF:
        return std::fabs(x - y);
    case MULTIPLY:
        // Rounds to nearest after dividing by the top level: 128 * 128 / 255 is 64.25, giving 64,
        // and a factor of 255 leaves the other input unchanged.
        return std::floor(x * y / top + 0.5);
    case SCREEN:
        // The rounding is applied to the product of the inverted levels, before the final
        // subtraction: for 51 and 128, 204 * 127 / 255 = 101.6 rounds to 102, and 255 - 102 = 153.
        return top - std::floor((top - x) * (top - y) / top + 0.5);
    case OVERLAY:
    {
        // The shifts divide by 256 or 65536 instead of the top level and drop the remainder, so a
        // full A gives 254, not 255. For 200 and 100: (100 * 55) >> 7 = 42, then (200 * 242) >> 8
        // = 189. Dividing by 255 here would no longer match the exact results.
        uint64_t a = uint64_t(x), b = uint64_t(y), t = uint64_t(top);
        return std::min(double((a * (a + ((b * (t - a)) >> (bits - 1)))) >> bits), top);
    }
    case HARD_LIGHT:
    {
        // Signed, and clamped on the next line, because the shifts can push the upper branch past
        // the top: 255 with 255 gives 2 * (510 - 254) - 255 = 257. The branch changes between 127
        // and 128, where B = 0 gives 0 and then 1.
        int64_t a = int64_t(x), b = int64_t(y), t = int64_t(top);
        int64_t v = a <= t / 2 ? (a * b) >> (bits - 1) : 2 * (a + b - ((a * b) >> bits)) - t;
        return double(std::min(std::max(v, int64_t(0)), t));
    }
    case SOFT_LIGHT:
        // Integer depths have no integer form here: the levels go through the float formula and
        // are quantised once. 64 with 0 is (64 / 255) squared, which comes back as level 16.
        return quantize(softLight(float(x) / float(top), float(y) / float(top)), r);
    default:
    {
        // The mix as a weight of B in 65535ths; the 8-bit result is the
        // high byte of the rounded 16-bit value.
        double w = quantize(double(theMix), IM_BitDepth::UINT16);
        // Keeps the sum scaled by 65535, so that the division and rounding happen once, at the
        // end. The mix of 0.3 gives the weight 19661.
        double mixed = x * 65535.0 + w * (y - x);
        // The 8-bit case rounds at 16 bits and then truncates, which differs from rounding at 8
        // bits. For x = 0 and y = 255 the mix is 76.502 levels; times 256 and rounded that is
        // 19584, whose high byte is 76, where direct rounding would give 77.
        if (r == IM_BitDepth::UINT16)
            return std::floor(mixed / 65535.0 + 0.5);
        return std::floor(std::floor(256.0 * mixed / 65535.0 + 0.5) / 256.0);
    }
    }
}

// Takes stored samples, so a and b are levels for integer depths and plain values for floats, and
// returns a stored sample of depth r. The order of the branches matters: a float result first,
// then the dissolve and the subtract, which treat a float input in their own way, and last the
// general float path.
double
reference(Blend blend, int r, int da, int db, double a, double b)
{
    const bool anyFloat = da == IM_BitDepth::FLOAT32 || db == IM_BitDepth::FLOAT32;
    const float fa = toFloat(a, da), fb = toFloat(b, db);
    if (r == IM_BitDepth::FLOAT32)
    {
        // The four simple blends are computed in single precision; the others are computed in
        // double and rounded to single at the end. Subtract must be caught here, as floatFormula()
        // has no case for it.
        switch (blend)
        {
        case ADD:
            return double(fa + fb);
        case SUBTRACT:
            return double(fa - fb);
        case DIFF:
            return double(std::fabs(fa - fb));
        case MULTIPLY:
            return double(fa * fb);
        default:
            return double(float(floatFormula(blend, fa, fb)));
        }
    }
    // An integer input is used as it is, without toLevel(). That holds because in theTriples an
    // integer input that stands beside a float one always has the result's depth; a triple
    // breaking this would need a conversion here.
    if (blend == DISSOLVE && anyFloat)
    {
        // Both as levels, the float one quantised; the mixed level
        // truncated and kept within the levels.
        double la = da == IM_BitDepth::FLOAT32 ? quantize(fa, r) : a;
        double lb = db == IM_BitDepth::FLOAT32 ? quantize(fb, r) : b;
        // Rounds straight to a level of the result, unlike the high-byte rule integerFormula()
        // uses when both inputs are integers.
        double v = std::trunc(double(theMix) * (lb - la) + la + 0.5);
        return std::min(std::max(v, 0.0), theTop[r]);
    }
    // For subtract, 0.5 and level 100 in 8 bits give 128 - 100 = 28: the float is rounded before
    // the difference is taken. The other blends with a float input compute in float and round
    // once, at the end.
    if (!anyFloat || blend == SUBTRACT)
    {
        // Levels of the result's depth; subtract quantises a float input
        // on its own.
        double la = da == IM_BitDepth::FLOAT32 ? quantize(fa, r) : toLevel(a, da, r);
        double lb = db == IM_BitDepth::FLOAT32 ? quantize(fb, r) : toLevel(b, db, r);
        return integerFormula(blend, r, la, lb);
    }
    return quantize(floatFormula(blend, fa, fb), r);
}

// Repeatable random samples: every level of integer depths; floats mostly
// in 0 to 0.5 (so that sums stay in range), some exact levels, some in
// -0.5 to 1.5.
void
fillRandom(IM_Img &image, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so the same seed gives the same sequence on every
    // run. Samples are drawn by row, pixel and channel; changing the loop order, window or channel
    // count changes which sample gets which value.
    uint32_t s = seed * 2654435761u + 12345u;
    const IM_Region &w = image.getWindow();
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
            {
                s = s * 1664525u + 1013904223u;
                // Drops the low 8 bits, the least random ones of such a generator, and leaves 24
                // bits for the sample.
                uint32_t v = s >> 8;
                switch (image.getBitDepth())
                {
                case IM_BitDepth::UINT8:
                    setStored(image, x, y, c, v % 256);
                    break;
                case IM_BitDepth::UINT16:
                    setStored(image, x, y, c, v % 65536);
                    break;
                default:
                    // One sample in eight is an exact 8-bit level; as v is then a multiple of 8,
                    // only the levels 0, 8, ... 248 occur. Another eighth runs from -0.5 to 1.5,
                    // to reach clamping and NaN. The rest divide a 24-bit number by 2 to the power
                    // 25, which a float holds exactly and which stays below 0.5.
                    setStored(image, x, y, c,
                              v % 8 == 0   ? double(v % 256) / 255.0
                              : v % 8 == 1 ? double(v % 2000001) / 1000000.0 - 0.5
                                           : double(v % 16777216) / 33554432.0);
                    break;
                }
            }
}

// Each row is result, A, B, as bit depths: 0 and 1 are the integer ones and 2 is float. A
// combination outside the list, such as {2, 0, 0}, must not be run here, because it ends the
// program, as the death test at the end shows.
const int theTriples[15][3] = {
    {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}, {2, 2, 2}, {2, 2, 1},
    {2, 2, 0}, {2, 1, 2}, {2, 0, 2}, {1, 2, 1}, {1, 1, 2}, {0, 2, 0}, {0, 0, 2},
};

// Adds nothing to Module; it only gives the tests below a common fixture name.
class IMBlends : public Module
{
};

// Every blend on the fifteen depth triples over random rows of equal
// windows: integer results exact, float results within 1e-6.
TEST_F(IMBlends, FifteenTriples)
{
    // The window starts at (2, 1), so a worker that confuses image coordinates with offsets into
    // the row would show. Each blend and triple is checked on 253 * 4 * 3 = 3036 samples.
    const IM_Region w(253, 4, 2, 1);
    for (Blend blend : theBlends)
        for (const auto &t : theTriples)
        {
            SCOPED_TRACE(testing::Message() << theNames[blend] << " " << t[0] << t[1] << t[2]);
            ImgPtr a = makeImage(w, t[1], 3);
            ImgPtr b = makeImage(w, t[2], 3);
            ImgPtr r = makeImage(w, t[0], 3);
            // The seed leaves out the result's depth, so triples that differ only there see the
            // same inputs. B adds 7 because equal seeds at equal depths would make A and B
            // identical, and then diff, for one, would only ever be tested on zeros.
            fillRandom(*a, uint32_t(blend * 100 + t[1] * 10 + t[2]));
            fillRandom(*b, uint32_t(blend * 100 + t[1] * 10 + t[2] + 7));
            OpPtr op = makeBlend(blend);
            ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
            const double tolerance = t[0] == IM_BitDepth::FLOAT32 ? 1e-6 : 0.0;
            for (int y = w.getY(); y <= w.getTopY(); ++y)
                for (int x = w.getX(); x <= w.getLastX(); ++x)
                    for (int c = 0; c < 3; ++c)
                    {
                        double va = stored(*a, x, y, c), vb = stored(*b, x, y, c);
                        double got = stored(*r, x, y, c);
                        double want = reference(blend, t[0], t[1], t[2], va, vb);
                        // Soft light of a negative float can be NaN on both sides, and ASSERT_NEAR
                        // never accepts NaN, even against itself. If only one side is NaN the
                        // sample goes on to the assertion and fails, as it should.
                        if (std::isnan(want) && std::isnan(got))
                            continue;
                        ASSERT_NEAR(got, want, tolerance) << "A " << va << " B " << vb;
                    }
        }
    // Checked after all runs: none of the blends may have logged anything.
    EXPECT_EQ(messages(), "");
}

// Single samples from the blends' descriptions.
TEST_F(IMBlends, Samples)
{
    // Pins single results as plain numbers, so that an error shared by the reference and the ops
    // would still be noticed.
    const int U8 = IM_BitDepth::UINT8, U16 = IM_BitDepth::UINT16, F = IM_BitDepth::FLOAT32;
    struct Case
    {
        // Samples and the wanted value are stored values of their own depth. For example, adding
        // 16-bit 33023 and 8-bit 10 into 8 bits is 128 + 10 = 138, while 16-bit 65000 plus 8-bit
        // 255 is 65000 + 65280, which stops at 65535.
        Blend blend;
        int r, da, db;
        double a, b, want;
    } cases[] = {
        {ADD, U8, U8, U8, 200, 100, 255},
        {ADD, U16, U16, U8, 65000, 255, 65535},
        {ADD, U8, U16, U8, 33023, 10, 138},
        {ADD, U8, F, U8, 0.25, 64, 128},
        {ADD, F, F, F, 0.75, 0.5, 1.25},
        {SUBTRACT, U8, F, U8, 0.5, 100, 28},
        {SUBTRACT, F, F, F, 0.25, 0.5, -0.25},
        {SUBTRACT, U8, U8, U8, 10, 20, 0},
        {DIFF, U8, U8, U8, 10, 200, 190},
        {DIFF, U16, U16, U16, 0, 65535, 65535},
        {DIFF, U8, U16, U8, 33023, 200, 72},
        {DIFF, U16, U16, U8, 1000, 4, 24},
        {DIFF, U8, F, U8, 0.25, 200, 136},
        {DIFF, F, F, F, 0.25, 0.75, 0.5},
        {DIFF, F, F, F, -0.5, 0.5, 1.0},
        {MULTIPLY, U8, U8, U8, 128, 128, 64},
        {MULTIPLY, U8, U8, U8, 255, 128, 128},
        {MULTIPLY, U8, U8, U8, 1, 128, 1},
        {MULTIPLY, U8, U8, U8, 1, 127, 0},
        {MULTIPLY, U8, U8, U8, 0, 255, 0},
        {MULTIPLY, U16, U16, U16, 32768, 32768, 16384},
        {MULTIPLY, U16, U16, U16, 65535, 65535, 65535},
        {MULTIPLY, U16, U16, U16, 65535, 1234, 1234},
        {MULTIPLY, U16, U16, U8, 65535, 255, 65280},
        {MULTIPLY, U8, U16, U8, 0x80FF, 255, 128},
        {MULTIPLY, F, F, F, 2.0, 3.0, 6.0},
        {MULTIPLY, F, F, F, -1.0, 0.5, -0.5},
        {MULTIPLY, F, F, F, 0.3, 1.0, 0.3},
        {MULTIPLY, U8, F, U8, 2.0, 255, 255},
        {MULTIPLY, U8, F, U8, -1.0, 255, 0},
        {MULTIPLY, U8, F, U8, 0.5, 255, 128},
        {MULTIPLY, U8, F, U8, 0.998, 255, 254},
        {MULTIPLY, U8, F, U8, 0.99803925, 255, 255},
        {MULTIPLY, U16, F, U16, 0.5, 32768, 16384},
        {SCREEN, U8, U8, U8, 128, 128, 192},
        {SCREEN, U8, U8, U8, 51, 128, 153},
        {SCREEN, U8, U8, U8, 0, 77, 77},
        {SCREEN, U8, U8, U8, 255, 77, 255},
        {SCREEN, U16, U16, U16, 32768, 32768, 49152},
        {SCREEN, U16, U16, U8, 0, 255, 65280},
        {SCREEN, U8, U16, U8, 0x80FF, 0, 128},
        {SCREEN, F, F, F, 2.0, 0.5, 1.5},
        {SCREEN, F, F, F, -1.0, 0.0, -1.0},
        {SCREEN, U8, F, U8, 2.0, 0, 255},
        {SCREEN, U8, F, U8, -1.0, 0, 0},
        {SCREEN, U8, F, U8, 0.5, 0, 128},
        {SCREEN, U8, F, U8, 0.998, 0, 254},
        {SCREEN, U8, F, U8, 0.99803925, 0, 255},
        {SCREEN, U8, F, U8, 0.0019607, 0, 0},
        {OVERLAY, U8, U8, U8, 0, 200, 0},
        {OVERLAY, U8, U8, U8, 255, 0, 254},
        {OVERLAY, U8, U8, U8, 255, 255, 254},
        {OVERLAY, U8, U8, U8, 128, 255, 190},
        {OVERLAY, U8, U8, U8, 128, 128, 127},
        {OVERLAY, U8, U8, U8, 200, 100, 189},
        {OVERLAY, U16, U16, U16, 65535, 0, 65534},
        {OVERLAY, U16, U16, U16, 32768, 65535, 49150},
        {OVERLAY, U16, U16, U8, 32768, 255, 49023},
        {OVERLAY, F, F, F, 0.5, 0.5, 0.5},
        {OVERLAY, F, F, F, 1.0, 0.0, 1.0},
        {OVERLAY, F, F, F, 1.0, 1.0, 1.0},
        {OVERLAY, F, F, F, -1.0, 1.0, -3.0},
        {OVERLAY, U8, F, U8, -1.0, 255, 0},
        {HARD_LIGHT, U8, U8, U8, 0, 200, 0},
        {HARD_LIGHT, U8, U8, U8, 255, 0, 255},
        {HARD_LIGHT, U8, U8, U8, 255, 255, 255},
        {HARD_LIGHT, U8, U8, U8, 127, 255, 253},
        {HARD_LIGHT, U8, U8, U8, 128, 0, 1},
        {HARD_LIGHT, U8, U8, U8, 128, 128, 129},
        {HARD_LIGHT, U8, U8, U8, 200, 100, 189},
        {HARD_LIGHT, U16, U16, U16, 32767, 65535, 65533},
        {HARD_LIGHT, U16, U16, U16, 32768, 0, 1},
        {HARD_LIGHT, U16, U16, U16, 49152, 49152, 57345},
        {HARD_LIGHT, U16, U16, U16, 40000, 60000, 61223},
        {HARD_LIGHT, U16, U16, U8, 32768, 255, 65281},
        {HARD_LIGHT, F, F, F, 0.5, 0.3, 0.3},
        {HARD_LIGHT, F, F, F, 0.75, 0.5, 0.75},
        {HARD_LIGHT, F, F, F, 2.0, 0.5, 2.0},
        {HARD_LIGHT, U8, F, U8, 2.0, 128, 255},
        {SOFT_LIGHT, U8, U8, U8, 64, 0, 16},
        {SOFT_LIGHT, U8, U8, U8, 64, 255, 128},
        {SOFT_LIGHT, U8, U8, U8, 64, 127, 64},
        {SOFT_LIGHT, U8, U8, U8, 64, 128, 64},
        {SOFT_LIGHT, U8, U8, U8, 0, 90, 0},
        {SOFT_LIGHT, U8, U8, U8, 255, 0, 255},
        {SOFT_LIGHT, U8, U8, U8, 128, 128, 128},
        {SOFT_LIGHT, U8, U8, U8, 200, 50, 173},
        {SOFT_LIGHT, U16, U16, U16, 16384, 0, 4096},
        {SOFT_LIGHT, U16, U16, U16, 16384, 65535, 32768},
        {SOFT_LIGHT, U16, U16, U8, 16384, 255, 32591},
        {SOFT_LIGHT, F, F, F, 0.25, 0.0, 0.0625},
        {SOFT_LIGHT, F, F, F, 0.25, 0.5, 0.25},
        {SOFT_LIGHT, F, F, F, 0.25, 1.0, 0.5},
        {SOFT_LIGHT, F, F, F, 2.0, 0.0, 4.0},
        {SOFT_LIGHT, F, F, F, 4.0, 2.0, 0.5},
        {SOFT_LIGHT, F, F, F, 4.0, 3.0, 0.125},
        {SOFT_LIGHT, F, F, F, -0.5, 0.0, 0.25},
        {SOFT_LIGHT, F, F, F, -0.5, 1.0, NAN},
        {SOFT_LIGHT, U8, F, U8, -0.5, 255, 0},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << theNames[t.blend] << " " << t.a << ", " << t.b);
        ImgPtr a = makeImage(IM_Region(1, 1), t.da, 1);
        ImgPtr b = makeImage(IM_Region(1, 1), t.db, 1);
        ImgPtr r = makeImage(IM_Region(1, 1), t.r, 1);
        setStored(*a, 0, 0, 0, t.a);
        setStored(*b, 0, 0, 0, t.b);
        OpPtr op = makeBlend(t.blend);
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        // EXPECT_FLOAT_EQ fails on NaN, so this case needs its own check. Only a float result can
        // keep NaN; the 8-bit row with the same A of -0.5 wants 0.
        if (std::isnan(t.want))
            EXPECT_TRUE(std::isnan(stored(*r, 0, 0, 0)));
        else
            EXPECT_FLOAT_EQ(float(stored(*r, 0, 0, 0)), float(t.want));
    }
}

// The result descriptor's backing colour at the result's precision, the
// multiply's window, and the refinement of one-input parts.
TEST_F(IMBlends, BackingColorsAndRefinements)
{
    struct Case
    {
        // a and b are the backing colours of the inputs. At an integer depth they are first turned
        // into levels: 0.5 and 0.25 become 128 and 64, so add wants 192 / 255 instead of 0.75. The
        // overlay of 0.75 and 0.5 uses levels 191 and 128 and wants 190 / 255, as the pixel
        // formula would give. The row with depth 3 wants A's colour unchanged.
        Blend blend;
        int depth;
        float a, b, want;
    } cases[] = {
        {ADD, 0, 0.5f, 0.25f, 192.0f / 255.0f},     {SUBTRACT, 0, 0.5f, 0.25f, 64.0f / 255.0f},
        {ADD, 2, 0.5f, 0.25f, 0.75f},               {SUBTRACT, 2, 0.5f, 0.25f, 0.25f},
        {SUBTRACT, 2, 0.25f, 0.5f, -0.25f},         {ADD, 0, 0.75f, 0.75f, 1.0f},
        {DIFF, 0, 0.25f, 0.5f, 64.0f / 255.0f},     {DIFF, 2, 0.25f, 0.5f, 0.25f},
        {MULTIPLY, 0, 0.5f, 0.5f, 64.0f / 255.0f},  {MULTIPLY, 2, 0.5f, 0.5f, 0.25f},
        {MULTIPLY, 1, 0.5f, 0.5f, 16384.0f / 65535.0f},
        {ADD, 3, 0.5f, 0.25f, 0.5f},
        {SCREEN, 0, 0.2f, 0.5f, 153.0f / 255.0f},   {SCREEN, 2, 0.2f, 0.5f, 0.6f},
        {OVERLAY, 0, 0.75f, 0.5f, 190.0f / 255.0f}, {HARD_LIGHT, 0, 0.75f, 0.5f, 193.0f / 255.0f},
        {OVERLAY, 2, 0.5f, 0.5f, 0.5f},             {HARD_LIGHT, 2, 0.75f, 0.5f, 0.75f},
        {SOFT_LIGHT, 0, 0.25f, 1.0f, 128.0f / 255.0f}, {SOFT_LIGHT, 2, 0.25f, 1.0f, 0.5f},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << theNames[t.blend] << " depth " << t.depth);
        IM_ImgDesc a(IM_Region(4, 4), t.depth, 1), b(IM_Region(4, 4, 2, 2), t.depth, 1);
        a.setBackingColor(std::vector<float>{t.a});
        b.setBackingColor(std::vector<float>{t.b});
        OpPtr op = makeBlend(t.blend);
        IM_ImgDesc result;
        ASSERT_TRUE(op->computeResultDesc({a, b}, result));
        ASSERT_EQ(result.getBackingColor().size(), 1u);
        EXPECT_FLOAT_EQ(result.getBackingColor(0), t.want);
        // The smallest window around both inputs, which start at (0, 0) and (2, 2). It holds for
        // multiply too, because neither backing colour in its rows is black.
        EXPECT_EQ(result.getWindow(), IM_Region(6, 6));
    }

    // B with fewer channels than A: its missing values count as 0.
    {
        IM_ImgDesc a(IM_Region(2, 2), IM_BitDepth::FLOAT32, 3);
        IM_ImgDesc b(IM_Region(2, 2), IM_BitDepth::FLOAT32, 1);
        a.setBackingColor(std::vector<float>{0.5f, 0.5f, 0.5f});
        b.setBackingColor(std::vector<float>{0.25f});
        OpPtr op = makeBlend(ADD);
        IM_ImgDesc result;
        ASSERT_TRUE(op->computeResultDesc({a, b}, result));
        EXPECT_EQ(result.getBackingColor(), (std::vector<float>{0.75f, 0.5f, 0.5f}));
    }

    // The multiply's window shrinks to the windows of black-backed inputs.
    {
        // A is given no backing colour of its own, and the checks below count on the default being
        // black.
        IM_ImgDesc a(IM_Region(4, 4), IM_BitDepth::FLOAT32, 1);
        IM_ImgDesc b(IM_Region(4, 4, 2, 2), IM_BitDepth::FLOAT32, 1);
        // With B's backing grey only A can force zeros: outside A's window the product is 0
        // whatever B holds, so the result needs A's window and no more.
        b.setBackingColor(std::vector<float>{0.5f});
        OpPtr op = makeBlend(MULTIPLY);
        IM_ImgDesc result;
        ASSERT_TRUE(op->computeResultDesc({a, b}, result));
        EXPECT_EQ(result.getWindow(), IM_Region(4, 4));
        // Now both are black outside, so just the overlap can differ from 0: 2 by 2 pixels from
        // (2, 2).
        b.setBackingColor(std::vector<float>{0.0f});
        ASSERT_TRUE(op->computeResultDesc({a, b}, result));
        EXPECT_EQ(result.getWindow(), IM_Region(2, 2, 2, 2));
        // Without any overlap the product is 0 everywhere. The call must still succeed and give an
        // empty window.
        b.setWindow(IM_Region(2, 2, 9, 9));
        ASSERT_TRUE(op->computeResultDesc({a, b}, result));
        EXPECT_TRUE(result.getWindow().isEmpty());
    }

    // The empty vector stands for an input without backing values; multiply must treat it like
    // black and ask for a fill.
    const std::vector<float> black{0.0f, 0.0f}, white{1.0f, 1.0f}, grey{0.5f, 0.5f}, none;
    // Close to black but not close enough: screen must still compute such a part and not copy A.
    const std::vector<float> tiny{0.00002f, 0.0f};
    const int aOnly = IM_BinaryOp::PART_A_ONLY, bOnly = IM_BinaryOp::PART_B_ONLY;
    const int both = IM_BinaryOp::PART_BOTH, fill = IM_BinaryOp::MODE_FILL;
    const int copyA = IM_BinaryOp::MODE_COPY_A, copyB = IM_BinaryOp::MODE_COPY_B;
    struct Refine
    {
        Blend blend;
        int word;
        // References to the vectors above, which therefore have to stay alive and unchanged while
        // the table is in use.
        const std::vector<float> &a, &b;
        int want;
    } refines[] = {
        {ADD, aOnly, grey, black, copyA},     {ADD, aOnly, black, grey, aOnly},
        {ADD, bOnly, black, grey, copyB},     {ADD, bOnly, grey, black, bOnly},
        {ADD, both, black, black, both},      {ADD, fill, black, black, fill},
        {SUBTRACT, aOnly, grey, black, copyA}, {SUBTRACT, bOnly, black, grey, bOnly},
        {DIFF, aOnly, grey, black, copyA},    {DIFF, bOnly, black, grey, copyB},
        {DIFF, aOnly, grey, grey, aOnly},
        {MULTIPLY, aOnly, grey, black, fill}, {MULTIPLY, aOnly, grey, white, copyA},
        {MULTIPLY, aOnly, grey, grey, aOnly}, {MULTIPLY, aOnly, grey, none, fill},
        {MULTIPLY, bOnly, black, grey, fill}, {MULTIPLY, bOnly, white, grey, copyB},
        {MULTIPLY, bOnly, grey, grey, bOnly}, {MULTIPLY, both, black, black, both},
        {SCREEN, aOnly, grey, black, copyA},  {SCREEN, aOnly, grey, tiny, aOnly},
        {SCREEN, bOnly, black, grey, bOnly},
        {OVERLAY, aOnly, grey, black, aOnly}, {OVERLAY, bOnly, black, grey, bOnly},
        {HARD_LIGHT, aOnly, grey, black, aOnly}, {SOFT_LIGHT, aOnly, grey, black, aOnly},
    };
    // refineMode() is called on a fresh op that has seen no images. A copy is wanted only where
    // the other backing colour leaves the input unchanged: A - 0 is A, but 0 - B is not B, so
    // subtract computes its B-only part. Overlay with black is A squared, so it is computed as
    // well.
    for (const Refine &t : refines)
        EXPECT_EQ(makeBlend(t.blend)->refineMode(t.word, t.a, t.b), t.want)
            << theNames[t.blend] << " " << std::hex << t.word;
}

// One-input parts run as their refinement says: copied, filled or
// computed over a line of the other's backing colour.
TEST_F(IMBlends, OneInputParts)
{
    struct Case
    {
        // depthA is used for both inputs. The diff rows show that depth matters: a float A of -0.5
        // over black has to be computed, since the result is 0.5, while an integer A is never
        // negative and can be copied.
        Blend blend;
        int depthA;
        float a, backingB, wantAOnly;
    } cases[] = {
        {ADD, IM_BitDepth::FLOAT32, -0.5f, 0.0f, -0.5f},      // copied
        {ADD, IM_BitDepth::FLOAT32, 0.25f, 0.5f, 0.75f},      // computed
        {DIFF, IM_BitDepth::FLOAT32, -0.5f, 0.0f, 0.5f},      // computed: |A|
        {DIFF, IM_BitDepth::UINT8, 0.4f, 0.0f, 102.0f / 255.0f},  // copied
        {MULTIPLY, IM_BitDepth::FLOAT32, 0.75f, 1.0f, 0.75f},  // copied
        {MULTIPLY, IM_BitDepth::FLOAT32, 0.75f, 0.5f, 0.375f}, // computed
        {SUBTRACT, IM_BitDepth::FLOAT32, 0.75f, 0.5f, 0.25f},
        {OVERLAY, IM_BitDepth::UINT8, 1.0f, 0.0f, 254.0f / 255.0f},     // a^2, computed
        {HARD_LIGHT, IM_BitDepth::UINT8, 0.4f, 0.0f, 0.0f},             // 2ab, computed
        {SOFT_LIGHT, IM_BitDepth::UINT8, 64.0f / 255.0f, 0.0f, 16.0f / 255.0f},  // a^2
        {SCREEN, IM_BitDepth::FLOAT32, -0.5f, 0.0f, -0.5f},             // copied
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << theNames[t.blend] << " " << t.a << " over " << t.backingB);
        // The windows touch but do not overlap: A covers x from 0 to 2 and B from 3 to 5. Pixel
        // (1, 1), read below, is thus covered by A alone.
        ImgPtr a = makeImage(IM_Region(3, 2, 0, 0), t.depthA, 1, {0.0f});
        ImgPtr b = makeImage(IM_Region(3, 2, 3, 0), t.depthA, 1, {t.backingB});
        fillImage(*a, [&](int, int, int) { return t.a; });
        // A value that must not influence the checked pixel; there only B's backing colour counts.
        fillImage(*b, [](int, int, int) { return 0.125f; });
        OpPtr op = makeBlend(t.blend);
        std::vector<IM_ImgDesc> descs{*a, *b};
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc(descs, desc));
        // Made from the computed descriptor and not by hand, because a part that is filled takes
        // the result's own backing colour.
        ImgPtr r(IM_Img::create(desc, "test"));
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        EXPECT_FLOAT_EQ(getValue(*r, 1, 1, 0), t.wantAOnly);
    }
}

// The same bytes whatever the number of workers.
TEST_F(IMBlends, SameBytesOnAnyWorkers)
{
    // The windows overlap partly, so the 53 by 37 result has all four kinds of part: both inputs,
    // A only, B only, and two corners that neither covers.
    const IM_Region wa(40, 30, 0, 0), wb(40, 30, 13, 7);
    for (Blend blend : theBlends)
    {
        std::vector<std::vector<uint8_t>> runs;
        for (int workers : {1, 3, 8})
        {
            restart(workers);
            ImgPtr a = makeImage(wa, IM_BitDepth::UINT16, 4, {0.1f, 0.2f, 0.3f, 0.4f});
            ImgPtr b = makeImage(wb, IM_BitDepth::FLOAT32, 4, {0.5f, 0.6f, 0.7f, 0.8f});
            // Fixed seeds make the inputs the same for each worker count, so a difference in the
            // bytes can come only from how the work was split.
            fillRandom(*a, 1);
            fillRandom(*b, 2);
            OpPtr op = makeBlend(blend);
            IM_ImgDesc desc;
            ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
            ImgPtr r(IM_Img::create(desc, "test"));
            ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
            // Copies the bytes out, as the images are released at the end of each pass.
            runs.push_back(bytesOf(*r));
        }
        EXPECT_EQ(runs[0], runs[1]) << theNames[blend];
        EXPECT_EQ(runs[0], runs[2]) << theNames[blend];
    }

    // Min/max is run apart from the list, since it needs its rules set and accepts different
    // channel counts. Here A has four channels and B three, so the channel that only A has is
    // covered as well.
    std::vector<std::vector<uint8_t>> runs;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr a = makeImage(wa, IM_BitDepth::FLOAT32, 4, {0.1f, 0.2f, 0.3f, 0.4f});
        ImgPtr b = makeImage(wb, IM_BitDepth::UINT8, 3, {0.5f, 0.6f, 0.7f});
        fillRandom(*a, 1);
        fillRandom(*b, 2);
        std::unique_ptr<IM_MinMax, OpDeleter> op(new IM_MinMax);
        op->setTypes({IM_MinMax::MINIMUM, IM_MinMax::MAXIMUM, IM_MinMax::SOURCE_B});
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
        ImgPtr r(IM_Img::create(desc, "test"));
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        runs.push_back(bytesOf(*r));
    }
    EXPECT_EQ(runs[0], runs[1]) << "min/max";
    EXPECT_EQ(runs[0], runs[2]) << "min/max";
}

// Counts the bands its worker runs.
class CountingDissolve : public IM_Dissolve
{
public:
    bool processLines(int lastLine, int firstLine) override
    {
        // Bands may run on several workers at once, so the counter is atomic. The base call after
        // it does the real work, and the result stays that of a plain dissolve.
        myBands.fetch_add(1);
        return IM_Dissolve::processLines(lastLine, firstLine);
    }
    std::atomic<int> myBands{0};
};

// The dissolve's mixes: single samples, a mix near 0 or 1 that copies and
// fills without any line work, the backing colour.
TEST_F(IMBlends, DissolveMixes)
{
    const int U8 = IM_BitDepth::UINT8, U16 = IM_BitDepth::UINT16, F = IM_BitDepth::FLOAT32;
    struct Case
    {
        // Two integer inputs limit the mix to 0 to 1: at 1.5 the pair 20 and 200 gives 200. With a
        // float input the mix is used as it is and the result is limited: 200 + 2 * (255 - 200) =
        // 310 becomes 255. A float result is not limited at all, so 0.2 to 0.6 at 1.5 gives 0.8. A
        // NaN mix gives A for integer inputs, but 0 when a float takes part.
        float mix;
        int r, da, db;
        double a, b, want;
    } cases[] = {
        {0.5f, U8, U8, U8, 0, 255, 127},        {0.5f, U16, U16, U16, 0, 65535, 32768},
        {0.8f, U8, U8, U8, 255, 255, 255},      {0.25f, U8, U8, U8, 10, 200, 57},
        {1.5f, F, F, F, 0.2, 0.6, 0.8},         {1.5f, U8, U8, U8, 20, 200, 200},
        {-2.0f, U16, U16, U16, 20, 200, 20},    {2.0f, U8, U8, F, 200, 1.0, 255},
        {-4.0f, U8, U8, F, 200, 1.0, 0},        {0.5f, U8, U16, U8, 0x80FF, 128, 128},
        {NAN, U8, U8, U8, 20, 200, 20},         {NAN, U8, U8, F, 20, 1.0, 0},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "mix " << t.mix << ": " << t.a << ", " << t.b);
        ImgPtr a = makeImage(IM_Region(1, 1), t.da, 1);
        ImgPtr b = makeImage(IM_Region(1, 1), t.db, 1);
        ImgPtr r = makeImage(IM_Region(1, 1), t.r, 1);
        setStored(*a, 0, 0, 0, t.a);
        setStored(*b, 0, 0, 0, t.b);
        std::unique_ptr<IM_Dissolve, OpDeleter> op(new IM_Dissolve);
        op->setMix(t.mix);
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        EXPECT_FLOAT_EQ(float(stored(*r, 0, 0, 0)), float(t.want));
    }

    // Near 0 or 1: copies of one input and fills of the result's backing
    // colour, which is the other input's backing colour.
    for (float mix : {0.000009f, -0.000009f, 1.000009f, 0.999991f})
    {
        SCOPED_TRACE(mix);
        // Along x, pixels 0 and 1 belong to A only, 2 and 3 to both, 4 and 5 to B only. The
        // backing colours 0 and 1 differ, so filling with the wrong one shows.
        ImgPtr a = makeImage(IM_Region(4, 2, 0, 0), IM_BitDepth::UINT8, 1, {0.0f});
        ImgPtr b = makeImage(IM_Region(4, 2, 2, 0), IM_BitDepth::UINT8, 1, {1.0f});
        fillImage(*a, [](int x, int, int) { return float(x) / 10.0f; });
        fillImage(*b, [](int x, int, int) { return 0.5f + float(x) / 10.0f; });
        std::unique_ptr<CountingDissolve, OpDeleter> op(new CountingDissolve);
        op->setMix(mix);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
        ImgPtr r(IM_Img::create(desc, "test"));
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        // Checked besides the pixels, because computing the lines with so small a mix could give
        // the same 8-bit values and hide that the shortcut was not taken.
        EXPECT_EQ(op->myBands.load(), 0);
        const bool nearOne = mix > 0.5f;
        for (int x = 0; x < 6; ++x)
        {
            // Near 1 the result is B, with B's backing colour where only A lies; near 0 it is A,
            // with A's backing colour where only B lies.
            float want = nearOne ? (x < 2 ? 1.0f : getValue(*b, x, 1, 0))
                                 : (x < 4 ? getValue(*a, x, 1, 0) : 0.0f);
            EXPECT_FLOAT_EQ(getValue(*r, x, 1, 0), want) << x;
        }
    }

    // Backing colours (0, 0, 0, 0) and (1, 1, 1, 1) at 0.25, at the result's
    // levels.
    for (int depth : {U8, F})
    {
        IM_ImgDesc a(IM_Region(2, 2), depth, 4), b(IM_Region(2, 2, 4, 0), depth, 4);
        b.setBackingColor(std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f});
        std::unique_ptr<IM_Dissolve, OpDeleter> op(new IM_Dissolve);
        op->setMix(0.25f);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({a, b}, desc));
        // In 8 bits 0.25 is 63.75 levels, which rounds to 64; the float depth keeps 0.25 exactly.
        const float want = depth == U8 ? 64.0f / 255.0f : 0.25f;
        EXPECT_EQ(desc.getBackingColor(), std::vector<float>(4, want));
    }
    EXPECT_EQ(messages(), "");
}

// --- Minimum and maximum. ---

typedef std::unique_ptr<IM_MinMax, OpDeleter> MinMaxPtr;

// Checks nothing itself: the bad-input test passes invalid and empty rule lists through here and
// expects execute() to refuse them. A maxChannels of 1 gives the result the larger channel count
// of the two inputs, 0 the smaller.
MinMaxPtr
makeMinMax(const std::vector<int> &types, int maxChannels = 1)
{
    MinMaxPtr op(new IM_MinMax);
    op->setTypes(types);
    op->setMaxChannels(maxChannels);
    return op;
}

// A sample in the result's type by the min/max conversions.
double
minMaxConvert(double v, int d, int r)
{
    // The order matters: a float result takes levels divided by their top and floats unchanged;
    // after that a float input can only be heading for an integer depth, and toLevel() is left
    // with two integer depths.
    if (r == IM_BitDepth::FLOAT32)
        return toFloat(v, d);
    if (d == IM_BitDepth::FLOAT32)
        return quantize(v, r);
    return toLevel(v, d, r);
}

// A source rule reads one sample only, so callers may pass 0 for an input that lacks the channel.
double
minMaxReference(int rule, int r, int da, int db, double a, double b)
{
    switch (rule)
    {
    case IM_MinMax::SOURCE_A:
        return minMaxConvert(a, da, r);
    case IM_MinMax::SOURCE_B:
        return minMaxConvert(b, db, r);
    default:
        break;
    }
    // Any rule other than the two source rules and the maximum counts as a minimum.
    const bool max = rule == IM_MinMax::MAXIMUM;
    // With integers throughout, the samples are compared as levels of the result: 16-bit 33023
    // against 8-bit 129 is 128 against 129, so the minimum is 128. As soon as a float takes part,
    // input or result, the comparison is made on the normalised scale and rounded afterwards.
    if (da != IM_BitDepth::FLOAT32 && db != IM_BitDepth::FLOAT32 && r != IM_BitDepth::FLOAT32)
    {
        double x = toLevel(a, da, r), y = toLevel(b, db, r);
        return max ? std::max(x, y) : std::min(x, y);
    }
    double x = toFloat(a, da), y = toFloat(b, db);
    double v = max ? std::max(x, y) : std::min(x, y);
    return r == IM_BitDepth::FLOAT32 ? v : quantize(v, r);
}

// The fifteen triples on a four-channel A and a three-channel B: rules
// B, minimum, maximum, and A's own fourth channel.
TEST_F(IMBlends, MinMaxFifteenTriples)
{
    const IM_Region w(97, 3, 0, 2);
    // The op is given only the first three rules. The fourth is what has to happen by itself: B
    // has no channel 3, so A's is taken.
    const int rules[4] = {IM_MinMax::SOURCE_B, IM_MinMax::MINIMUM, IM_MinMax::MAXIMUM,
                          IM_MinMax::SOURCE_A};
    for (const auto &t : theTriples)
    {
        SCOPED_TRACE(testing::Message() << t[0] << t[1] << t[2]);
        ImgPtr a = makeImage(w, t[1], 4);
        ImgPtr b = makeImage(w, t[2], 3);
        ImgPtr r = makeImage(w, t[0], 4);
        fillRandom(*a, uint32_t(t[1] * 10 + t[2]));
        fillRandom(*b, uint32_t(t[1] * 10 + t[2] + 3));
        MinMaxPtr op = makeMinMax({IM_MinMax::SOURCE_B, IM_MinMax::MINIMUM, IM_MinMax::MAXIMUM});
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        for (int y = w.getY(); y <= w.getTopY(); ++y)
            for (int x = w.getX(); x <= w.getLastX(); ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // Avoids reading a fourth channel from B; the rule for that channel ignores
                    // the value.
                    double va = stored(*a, x, y, c), vb = c < 3 ? stored(*b, x, y, c) : 0.0;
                    ASSERT_NEAR(stored(*r, x, y, c),
                                minMaxReference(rules[c], t[0], t[1], t[2], va, vb),
                                t[0] == IM_BitDepth::FLOAT32 ? 1e-6 : 0.0)
                        << "channel " << c << " A " << va << " B " << vb;
                }
    }
    EXPECT_EQ(messages(), "");
}

// Single min/max results as plain numbers. 8-bit 200 meets 16-bit 28672 as 200 * 256 = 51200, so
// the maximum is 51200, and the float 0.75 taken into 8 bits is 191.25, giving 191.
TEST_F(IMBlends, MinMaxSamples)
{
    const int U8 = IM_BitDepth::UINT8, U16 = IM_BitDepth::UINT16, F = IM_BitDepth::FLOAT32;
    const int A = IM_MinMax::SOURCE_A, B = IM_MinMax::SOURCE_B;
    const int MIN = IM_MinMax::MINIMUM, MAX = IM_MinMax::MAXIMUM;
    struct Case
    {
        int rule, r, da, db;
        double a, b, want;
    } cases[] = {
        {MAX, U16, U8, U16, 200, 28672, 51200},   {MIN, U16, U8, U16, 200, 28672, 28672},
        {A, U16, U8, U16, 200, 28672, 51200},     {MIN, U8, U16, U8, 0x80FF, 129, 128},
        {MAX, U8, U16, U8, 0x80FF, 129, 129},     {MAX, F, F, U8, 1.5, 128, 1.5},
        {MIN, F, F, U8, 1.5, 128, 128.0 / 255.0}, {MAX, U8, F, U8, 1.5, 128, 255},
        {MIN, U8, F, U8, 1.5, 128, 128},          {B, U8, U8, F, 7, 0.25, 64},
        {B, U8, U8, F, 7, 0.75, 191},             {MAX, F, F, F, -2.0, -3.0, -2.0},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "rule " << t.rule << ": " << t.a << ", " << t.b);
        ImgPtr a = makeImage(IM_Region(1, 1), t.da, 1);
        ImgPtr b = makeImage(IM_Region(1, 1), t.db, 1);
        ImgPtr r = makeImage(IM_Region(1, 1), t.r, 1);
        setStored(*a, 0, 0, 0, t.a);
        setStored(*b, 0, 0, 0, t.b);
        ASSERT_TRUE(makeMinMax({t.rule})->execute(r.get(), {a.get(), b.get()}));
        EXPECT_FLOAT_EQ(float(stored(*r, 0, 0, 0)), float(t.want));
    }
}

// Channel counts and rule lists: the channel-count rule, a channel only A
// has, one rule for all, five rules on four and six channels.
TEST_F(IMBlends, MinMaxChannelsAndRules)
{
    const int A = IM_MinMax::SOURCE_A, B = IM_MinMax::SOURCE_B;
    const int MIN = IM_MinMax::MINIMUM, MAX = IM_MinMax::MAXIMUM;
    struct Case
    {
        int channelsA, channelsB, maxChannels;
        std::vector<int> types;
        // A short list repeats its last rule: five rules on six channels end in MIN, MIN, and a
        // single rule serves all channels. Surplus rules are ignored. A channel that only one
        // input has is taken from that input, whatever the list says.
        std::vector<int> want;  // per result channel: the rule applied
    } cases[] = {
        {4, 3, 1, {B}, {B, B, B, A}},
        {4, 3, 0, {B}, {B, B, B}},
        {3, 4, 1, {A}, {A, A, A, B}},
        {4, 4, 1, {MAX}, {MAX, MAX, MAX, MAX}},
        {4, 4, 1, {A, B, MIN, MAX, MIN}, {A, B, MIN, MAX}},
        {6, 6, 1, {A, B, MIN, MAX, MIN}, {A, B, MIN, MAX, MIN, MIN}},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(testing::Message() << t.channelsA << " and " << t.channelsB << " channels");
        ImgPtr a = makeImage(IM_Region(5, 2), IM_BitDepth::UINT8, t.channelsA);
        ImgPtr b = makeImage(IM_Region(5, 2), IM_BitDepth::UINT8, t.channelsB);
        fillRandom(*a, 11);
        fillRandom(*b, 12);
        MinMaxPtr op = makeMinMax(t.types, t.maxChannels);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
        // Asserted, because the loop below uses the result's channel number as an index into want.
        ASSERT_EQ(desc.getChannels(), int(t.want.size()));
        ASSERT_EQ(desc.getBackingColor().size(), t.want.size());
        ImgPtr r(IM_Img::create(desc, "test"));
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < desc.getChannels(); ++c)
                EXPECT_EQ(stored(*r, x, 1, c),
                          minMaxReference(t.want[size_t(c)], 0, 0, 0,
                                          c < t.channelsA ? stored(*a, x, 1, c) : 0.0,
                                          c < t.channelsB ? stored(*b, x, 1, c) : 0.0))
                    << x << ", " << c;
    }
    EXPECT_EQ(messages(), "");
}

// The backing colour, unquantised, and a part only A covers computed
// against B's backing colour.
TEST_F(IMBlends, MinMaxBackingAndParts)
{
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::FLOAT32})
    {
        IM_ImgDesc a(IM_Region(2, 2), depth, 2), b(IM_Region(2, 2), depth, 2);
        a.setBackingColor(std::vector<float>{0.2f, 0.9f});
        b.setBackingColor(std::vector<float>{0.5f, 0.1f});
        IM_ImgDesc desc;
        MinMaxPtr op = makeMinMax({IM_MinMax::MINIMUM, IM_MinMax::MAXIMUM});
        ASSERT_TRUE(op->computeResultDesc({a, b}, desc));
        // 0.9 is 229.5 levels in 8 bits, so it would change if it were rounded. Getting 0.9 back
        // at both depths shows that the colour stays unquantised, unlike the blends' backing
        // colours.
        EXPECT_EQ(desc.getBackingColor(), (std::vector<float>{0.2f, 0.9f}));
    }

    ImgPtr a = makeImage(IM_Region(3, 1, 0, 0), IM_BitDepth::FLOAT32, 1, {0.0f});
    ImgPtr b = makeImage(IM_Region(3, 1, 3, 0), IM_BitDepth::FLOAT32, 1, {0.0f});
    // A holds -1, 0 and 1. Over B's backing colour of 0 the maximum is 0, 0 and 1, so a plain copy
    // of A would show at the first pixel.
    fillImage(*a, [](int x, int, int) { return float(x) - 1.0f; });
    fillImage(*b, [](int, int, int) { return 0.5f; });
    MinMaxPtr op = makeMinMax({IM_MinMax::MAXIMUM});
    IM_ImgDesc desc;
    ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
    ImgPtr r(IM_Img::create(desc, "test"));
    ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
    const float want[6] = {0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f};
    for (int x = 0; x < 6; ++x)
        EXPECT_FLOAT_EQ(getValue(*r, x, 0, 0), want[x]) << x;
}

// Each refused run has to name its own cause and leave the result as it was. The rows pass a good
// A; the run without A follows after the loop.
TEST_F(IMBlends, MinMaxBadInput)
{
    ImgPtr a = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 3);
    ImgPtr b = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 2);
    ImgPtr r = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 3);
    ImgPtr wide = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 4);
    // A known content to detect writes by: 0.5 is stored as level 128, which reads back as 128 /
    // 255.
    fillImage(*r, [](int, int, int) { return 0.5f; });
    const std::vector<int> good{IM_MinMax::MAXIMUM};
    struct Case
    {
        std::vector<int> types;
        IM_Img *result, *b;
        const char *message;
    } cases[] = {
        {good, nullptr, b.get(), "Image result is NULL"},
        {good, r.get(), nullptr, "Image sourceB is NULL"},
        {{IM_MinMax::MINIMUM, 7}, r.get(), b.get(), "Min/max type 7 is invalid"},
        {{}, r.get(), b.get(), "Min/max type list is invalid"},
        {good, wide.get(), b.get(), "Image result needs 3 channels"},
    };
    for (const Case &t : cases)
    {
        MinMaxPtr op = makeMinMax(t.types);
        EXPECT_FALSE(op->execute(t.result, {a.get(), t.b}));
        // Each row expects its own message and nothing else, so the messages must be read after
        // every run.
        EXPECT_EQ(messages(), t.message);
        EXPECT_FLOAT_EQ(getValue(*r, 1, 1, 1), 128.0f / 255.0f);
    }
    EXPECT_FALSE(makeMinMax(good)->execute(r.get(), {nullptr, b.get()}));
    EXPECT_EQ(messages(), "Image sourceA is NULL");
    for (const std::vector<int> &types : {std::vector<int>{-1}, std::vector<int>{}})
    {
        // The 16-bit depth differs from that of the 8-bit inputs, so a descriptor written to
        // despite the failure would show.
        IM_ImgDesc desc(IM_Region(1, 1), IM_BitDepth::UINT16, 1);
        EXPECT_FALSE(makeMinMax(types)->computeResultDesc({*a, *b}, desc));
        EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::UINT16);
        EXPECT_NE(messages(), "");
    }
}

// A triple without a worker ends the program with the factory's report.
TEST(IMBlendsDeathTest, TripleWithoutWorker)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of only forking, which is unreliable once other threads exist. The
    // images and ops above the statement are therefore built again in the child.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    ImgPtr a = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 1);
    ImgPtr b = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 1);
    ImgPtr r = makeImage(IM_Region(2, 2), IM_BitDepth::FLOAT32, 1);
    OpPtr op(new IM_Add);
    // Death tests match only what the child writes to standard error, so dup2 first sends its
    // standard output there too. The depths are {2, 0, 0}, a triple without a worker, and the
    // report names the result's depth, 2.
    EXPECT_DEATH((dup2(2, 1), op->execute(r.get(), {a.get(), b.get()})),
                 "File lib/IM/IM_Add, line [0-9]+ should not have been reached"
                 "IM_Add: Unknown bit depth 2[.]");
    OpPtr multiply(new IM_Multiply);
    // Asks for the line directly, without images or a run. Here the result's depth 0 is not the
    // one reported: the inputs' depth 1 is.
    EXPECT_DEATH((dup2(2, 1), multiply->createLine(0, 1, 1)),
                 "File lib/IM/IM_Multiply, line [0-9]+ should not have been reached"
                 "IM_Multiply: Unknown bit depth 1[.]");
}

} // namespace
