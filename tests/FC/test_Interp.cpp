/*
 * Checks the segment kinds that join two curve keys: their formulas, the values they can blend,
 * copying and comparing, and their text forms. Tables of cases drive most tests, and each
 * evaluation receives a time with the start and end time and value, from which the segment
 * computes its result. Segments made with new or returned by a factory go into an owning pointer,
 * so the tables hold raw pointers only until the loop reaches them. Text written by one segment is
 * read back through the name factory and compared with the original, which ties saving, parsing
 * and equality together.
 */
#include "FC_Bezier.h"
#include "FC_Constant.h"
#include "FC_Cubic.h"
#include "FC_Ease.h"
#include "FC_EaseIn.h"
#include "FC_EaseOut.h"
#include "FC_Gamma.h"
#include "FC_Linear.h"
#include "FC_Quintic.h"
#include "FC_Undefined.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

typedef std::unique_ptr<FC_Interp> Segment;

std::string
braced(const FC_Interp &segment)
{
    UT_CharString out;
    segment.save(out);
    // Constructing a std::string from a null pointer is undefined, so an empty buffer is turned
    // into "".
    return out.buffer() ? out.buffer() : "";
}

std::string
streamed(const FC_Interp &segment)
{
    UT_StrStream stream;
    // A failed write is recorded, but the function still returns whatever text there is, so the
    // caller's comparison also runs.
    EXPECT_TRUE(segment.write(stream));
    return stream.getString() ? stream.getString() : "";
}

} // namespace

// Most cases run from time 1 to 11 and value 0 to 10, so time 6 is a weight of 0.5. Gamma raises
// the weight to its exponent: 0.5 squared gives 2.5, and exponent -1 gives 2, which overshoots to
// 20. Exponent 0 gives 1 even at the start, hence the end value. A cubic start slope of 1 adds 1 *
// 10 * 0.125 = 1.25 to the midpoint 5. On equal times there is no weight to compute, and the end
// value is expected.
TEST(FC_Interp, SegmentFormulas)
{
    const float pi = float(M_PI);
    const struct
    {
        const char *what;
        FC_Interp *segment;
        float time, t0, v0, t1, v1, expected;
    } cases[] = {
        { "linear inside", new FC_Linear, 6, 1, 0, 11, 10, 5 },
        { "linear before the start", new FC_Linear, 0, 1, 0, 11, 10, 0 },
        { "linear after the end", new FC_Linear, 20, 1, 0, 11, 10, 10 },
        { "constant", new FC_Constant, 9, 1, 3, 11, 10, 3 },
        { "ease midpoint", new FC_Ease, 6, 1, 0, 11, 10, 5 },
        { "ease in midpoint", new FC_EaseIn, 6, 1, 0, 11, 10, 10 * (1 - std::cos(pi / 4)) },
        { "ease out midpoint", new FC_EaseOut, 6, 1, 0, 11, 10, 10 * std::sin(pi / 4) },
        { "gamma 2", new FC_Gamma(2), 6, 1, 0, 11, 10, 2.5f },
        { "gamma 0 at the start", new FC_Gamma(0), 1, 1, 0, 11, 10, 10 },
        { "gamma 0.5", new FC_Gamma(0.5f), 3.5f, 1, 0, 11, 10, 5 },
        { "gamma -1", new FC_Gamma(-1), 6, 1, 0, 11, 10, 20 },
        { "cubic flat midpoint", new FC_Cubic, 6, 1, 0, 11, 10, 5 },
        { "cubic with a start slope", new FC_Cubic(1, 0), 6, 1, 0, 11, 10, 6.25f },
        { "cubic on equal times", new FC_Cubic(3, 4), 5, 5, 1, 5, 7, 7 },
        { "quintic default", new FC_Quintic, 0.5f, 0, 0, 1, 1, 0.515625f },
        { "quintic at the end", new FC_Quintic(1, 2, 3, 4), 11, 1, 0, 11, 10, 10 },
        { "quintic on equal times", new FC_Quintic, 5, 5, 1, 5, 7, 7 },
        { "bezier default midpoint", new FC_Bezier, 6, 1, 0, 11, 10, 5 },
        { "bezier at the end", new FC_Bezier(0.2f, 3, 0.9f, -2), 11, 1, 0, 11, 10, 10 },
    };
    for (const auto &c : cases)
    {
        // The pointer from the table is owned from here on and is deleted at the end of each pass.
        Segment segment(c.segment);
        UT_Value out;
        ASSERT_TRUE(segment->evaluate(out, c.time, c.t0, UT_Value(c.v0), c.t1, UT_Value(c.v1)))
            << c.what;
        EXPECT_NEAR(out.getFloat(), c.expected, 2e-4f) << c.what;   // the Bezier solver stops within 0.00001
    }
}

TEST(FC_Interp, ValueKindsInterpolateOrStep)
{
    FC_Linear linear;
    UT_Value out;
    // Integers round half up; vectors blend element by element.
    ASSERT_TRUE(linear.evaluate(out, 3.5f, 1, UT_Value(0), 11, UT_Value(10)));
    // The weight is (3.5 - 1) / 10 = 0.25, so the blend is 2.5, which becomes 3 and stays an INT.
    EXPECT_EQ(out.getType(), UT_Value::INT);
    EXPECT_EQ(out.getInt(), 3);
    const float a[2] = { 0, 10 }, b[2] = { 10, 30 };
    ASSERT_TRUE(linear.evaluate(out, 6, 1, UT_Value(2, a), 11, UT_Value(2, b)));
    // Halfway, 0 to 10 gives 5 and 10 to 30 gives 20, each element on its own.
    EXPECT_FLOAT_EQ(out.getFloatElement(0), 5);
    EXPECT_FLOAT_EQ(out.getFloatElement(1), 20);

    // Texts, switches and mixed kinds hold the start value in every kind
    // that would blend them.
    Segment kinds[] = { Segment(new FC_Linear), Segment(new FC_Ease), Segment(new FC_EaseIn),
                        Segment(new FC_EaseOut), Segment(new FC_Gamma(2)),
                        Segment(new FC_Cubic(1, 1)), Segment(new FC_Quintic),
                        Segment(new FC_Bezier) };
    for (const Segment &segment : kinds)
    {
        UT_Value text;
        ASSERT_TRUE(segment->evaluate(text, 6, 1, UT_Value("from"), 11, UT_Value("to")));
        EXPECT_STREQ(text.getString(), "from") << segment->getType();
        UT_Value flag;
        ASSERT_TRUE(segment->evaluate(flag, 6, 1, UT_Value(true), 11, UT_Value(false)));
        EXPECT_TRUE(flag.getBool()) << segment->getType();
        UT_Value mixed;
        // A float start and an integer end are both numbers, yet they count as different kinds, so
        // 1.5 is held and not blended towards 4.
        ASSERT_TRUE(segment->evaluate(mixed, 6, 1, UT_Value(1.5f), 11, UT_Value(4)));
        EXPECT_FLOAT_EQ(mixed.getFloat(), 1.5f) << segment->getType();
    }

    // An undefined segment has no value and leaves out alone.
    UT_Value kept(7.0f);
    EXPECT_FALSE(FC_Undefined().evaluate(kept, 6, 1, UT_Value(0.0f), 11, UT_Value(1.0f)));
    EXPECT_FLOAT_EQ(kept.getFloat(), 7.0f);
}

// Float and float vector blends give, to the bit, what the value
// arithmetic gives: out = v1, minus v0, times the weight, plus v0, with
// vectors of different lengths and outputs of another kind or size.
TEST(FC_Interp, BlendsMatchTheValueArithmetic)
{
    // Magnitudes this far apart make rounding depend on the order of the operations: near 3e7
    // neighbouring floats are 2 apart, so -2.5 - 3e7 already loses its fraction. A rearranged
    // formula would differ in the last bits.
    const float a[3] = { 0.1f, -7.25f, 3e7f }, b[4] = { 1.0f / 3.0f, 1e-8f, -2.5f, 9.75f };
    // Where the start vector is shorter, its missing elements count as zero. With 2 and 4 elements
    // at weight 0.5, the last two come out as -2.5 * 0.5 = -1.25 and 9.75 * 0.5 = 4.875.
    const struct { UT_Value v0, v1; } pairs[] = {
        { UT_Value(0.1f), UT_Value(1.0f / 3.0f) },
        { UT_Value(-1e30f), UT_Value(3e30f) },
        { UT_Value(3, a), UT_Value(3, b) },
        { UT_Value(2, a), UT_Value(4, b) },   // start shorter: the rest is scaled
        { UT_Value(3, a), UT_Value(1, b) },   // end shorter
        { UT_Value(0, a), UT_Value(2, b) },
        { UT_Value(3, a), UT_Value(UT_Value::FLOATVEC) },
    };
    // Outputs that already hold another kind, or a shorter or longer vector, check that nothing of
    // the old content shows in the result.
    const UT_Value outs[] = { UT_Value(), UT_Value(5), UT_Value(1, b), UT_Value(4, b),
                              UT_Value("text") };
    Segment kinds[] = { Segment(new FC_Linear), Segment(new FC_Ease), Segment(new FC_Gamma(0.7f)) };
    for (const Segment &segment : kinds)
        for (const auto &p : pairs)
            for (const UT_Value &start : outs)
                for (float t : { 1.0f, 2.7f, 6.0f, 10.9f, 11.0f })
                {
                    // A new copy for each time, so one evaluation's result is not the next one's
                    // starting content.
                    UT_Value out(start);
                    ASSERT_TRUE(segment->evaluate(out, t, 1, p.v0, 11, p.v1));
                    // The weight the segment used, read back from a float blend.
                    UT_Value unit;
                    ASSERT_TRUE(segment->evaluate(unit, t, 1, UT_Value(0.0f), 11, UT_Value(1.0f)));
                    // The steps must stay in this order, since the comparison below is exact. For
                    // floats 0 and 10 at weight 0.5 they give 10, 10, 5, 5.
                    UT_Value expected(p.v1);
                    expected -= p.v0;
                    expected *= unit.getFloat();
                    expected += p.v0;
                    // Kind and size are asserted before any element is read, so both values have
                    // the same shape in the comparisons below.
                    ASSERT_EQ(out.getType(), expected.getType());
                    ASSERT_EQ(out.getVectorSize(), expected.getVectorSize());
                    if (out.getType() == UT_Value::FLOAT)
                    {
                        EXPECT_EQ(out.getFloat(), expected.getFloat())
                            << segment->getType() << " " << t;
                    }
                    for (int i = 0; i < out.getVectorSize(); ++i)
                        EXPECT_EQ(out.getFloatElement(i), expected.getFloatElement(i))
                            << segment->getType() << " " << t << " element " << i;
                }
}

// Covers what code that edits curves relies on: a type number makes a segment that reports that
// same number, a clone equals its source, and a type number without a segment gives null.
TEST(FC_Interp, FactoriesSplitCloneAndEquality)
{
    for (int type = 1; type <= 9; ++type)
    {
        Segment segment(FC_Interp::create(type));
        ASSERT_TRUE(segment) << type;
        EXPECT_EQ(segment->getType(), type);
        Segment copy(segment->clone());
        EXPECT_TRUE(*copy == *segment);
    }
    EXPECT_EQ(FC_Interp::create(0), nullptr);
    EXPECT_EQ(FC_Interp::create(11), nullptr);
    EXPECT_EQ(FC_Interp::create(12), nullptr);

    FC_Interp *split = nullptr;
    // The first argument is only an output: it receives a new segment that the caller deletes. A
    // gamma piece keeps its exponent of 3.
    FC_Gamma(3).split(split, 5, 1, UT_Value(0.0f), 11, UT_Value(1.0f));
    EXPECT_FLOAT_EQ(static_cast<FC_Gamma *>(split)->getGamma(), 3.0f);
    delete split;
    // Unlike gamma, a split cubic does not hand its slopes on; the new piece equals a default
    // cubic. The pointer passed in was already deleted, so split has to overwrite it without using
    // it.
    FC_Cubic(1, 2).split(split, 5, 1, UT_Value(0.0f), 11, UT_Value(1.0f));
    EXPECT_TRUE(*split == FC_Cubic());
    delete split;

    // Equality allows a small tolerance: a difference of 0.000005 still counts as equal, 0.1 does
    // not.
    EXPECT_TRUE(FC_Gamma(1.0f) == FC_Gamma(1.000005f));
    EXPECT_FALSE(FC_Gamma(1.0f) == FC_Gamma(1.1f));
    EXPECT_FALSE(FC_Linear() == FC_Ease());
    EXPECT_TRUE(FC_Bezier(0.1f, 1, 0.2f, 2) != FC_Bezier(0.1f, 1, 0.2f, 2.5f));

    // Handles are clamped when set or cloned, not when read from text.
    FC_Bezier bezier(-1, 0, 2, 0);
    EXPECT_EQ(bezier.getHandle1X(), 0.0f);
    EXPECT_EQ(bezier.getHandle2X(), 1.0f);
    Segment read(FC_Interp::createByName("bezier 1.5 0.5 0 0", true));
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(static_cast<FC_Bezier &>(*read).getHandle1X(), 1.5f);
    // Cloning brings 1.5 down to 1, so a clone of a segment read from text can differ from its
    // source.
    Segment cloned(read->clone());
    EXPECT_FLOAT_EQ(static_cast<FC_Bezier &>(*cloned).getHandle1X(), 1.0f);
}

TEST(FC_Interp, CreateByName)
{
    // In text both x values come first and then both y values, which is not the constructor's
    // order. Swapping the middle numbers would go unnoticed by the parser, so all four are
    // checked.
    Segment bezier(FC_Interp::createByName("bezier 0.25 0.75 1 -1", true));
    ASSERT_TRUE(bezier);
    const FC_Bezier &b = static_cast<const FC_Bezier &>(*bezier);
    EXPECT_FLOAT_EQ(b.getHandle1X(), 0.25f);
    EXPECT_FLOAT_EQ(b.getHandle2X(), 0.75f);
    EXPECT_FLOAT_EQ(b.getHandle1Y(), 1.0f);
    EXPECT_FLOAT_EQ(b.getHandle2Y(), -1.0f);

    // A type of -1 stands for a null result. With parse true, text that can't be read is refused;
    // with parse false, an unknown or empty name gives an undefined segment instead. Words after a
    // kind without numbers are ignored, but kinds with numbers need the exact count.
    const struct { const char *text; bool parse; int type; } cases[] = {
        { "linear more words", true, FC_INTERP_LINEAR },
        { "\"easein\"", true, FC_INTERP_EASEIN },
        { "gamma 2", true, FC_INTERP_GAMMA },
        { "cubic 1 2", true, FC_INTERP_CUBIC },
        { "quintic 1 2 3 4", true, FC_INTERP_QUINTIC },
        { "undefined", true, FC_INTERP_UNDEFINED },
        { "wobble", false, FC_INTERP_UNDEFINED },
        { "", false, FC_INTERP_UNDEFINED },
        { "linear", false, FC_INTERP_LINEAR },
        // Refused: unknown names, wrong counts, words that are no numbers.
        { "wobble", true, -1 },
        { "bezier 1 2", true, -1 },
        { "cubic 1", true, -1 },
        { "cubic 1 2 3", true, -1 },
        { "quintic 1 2 3", true, -1 },
        { "gamma", true, -1 },
        { "gamma two", true, -1 },
        { "cubic 1 2x", true, -1 },
        { "", true, -1 },
        { "   ", true, -1 },
    };
    for (const auto &c : cases)
    {
        Segment segment(FC_Interp::createByName(c.text, c.parse));
        if (c.type < 0)
            EXPECT_FALSE(segment) << c.text;
        else
        {
            ASSERT_TRUE(segment) << c.text;
            EXPECT_EQ(segment->getType(), c.type) << c.text;
        }
    }
    // A null name gives null even with parse false, where an unknown name would give an undefined
    // segment.
    EXPECT_EQ(FC_Interp::createByName(nullptr, false), nullptr);
}

TEST(FC_Interp, TextPieces)
{
    const struct { FC_Interp *segment; const char *braced, *streamed; } cases[] = {
        { new FC_Constant, "\"constant\"", "constant" },
        { new FC_Linear, "\"linear\"", "linear" },
        { new FC_Ease, "\"ease\"", "ease" },
        { new FC_EaseIn, "\"easein\"", "easein" },
        { new FC_EaseOut, "\"easeout\"", "easeout" },
        { new FC_Undefined, "\"undefined\"", "undefined" },
        { new FC_Gamma(2.5f), "gamma 2.5", "gamma( 2.5 )" },
        { new FC_Cubic(1, -2), "cubic 1 -2", "cubic( 1 -2 )" },
        { new FC_Bezier(0.25f, 1, 0.75f, -1), "bezier 0.25 0.75 1 -1",
          "bezier( 0.25 0.75 1 -1 )" },
        { new FC_Quintic, "quintic 0 0 0.1 0.9", "quintic( 0 0 0.1 0.9 )" },
    };
    for (const auto &c : cases)
    {
        Segment segment(c.segment);
        EXPECT_EQ(braced(*segment), c.braced);
        EXPECT_EQ(streamed(*segment), c.streamed);
        // The braced text reads back into an equal segment.
        Segment back(FC_Interp::createByName(c.braced, true));
        // Stops the test here on a refused text, since the next line dereferences the pointer.
        ASSERT_TRUE(back) << c.braced;
        EXPECT_TRUE(*back == *segment) << c.braced;
    }
}
