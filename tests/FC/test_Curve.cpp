/*
 * Checks the plain keyed curve: evaluation at and around its keys, inserting, moving and removing
 * keys, lookups by time, copying, equality, and value types that cannot be blended. Most tests
 * build a float curve with makeCurve, change it, and compare its key times as text or its values
 * within a tolerance. Two rules run through them: a curve with n keys has n - 1 segments, and a
 * curve without keys answers with its default value. In the modes passed as numbers, 0 outside the
 * keys holds the end value and 1 leaves the curve undefined there.
 */
#include "FC_Curve.h"
#include "FC_Gamma.h"
#include "FC_Linear.h"
#include "FC_Undefined.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Key
{
    float time;
    float value;
};

// A float curve through the keys, joined by linear segments.
FC_Curve
makeCurve(const std::vector<Key> &keys, int before = 0, int after = 0)
{
    FC_Curve curve(UT_Value::FLOAT);
    // SPLIT_AFTER puts a key behind one already at its time, so a list such as { 10, 5 }, { 10, 8
    // } stays two keys in the order given.
    for (const Key &key : keys)
        curve.setKey(UT_Value(key.value), key.time, FC_BaseStatic::SPLIT_AFTER);
    curve.setBeforeMode(before);
    curve.setAfterMode(after);
    return curve;
}

// Six significant digits are printed, so a key a few millionths off 10 still reads as 10.
std::string
times(const FC_Curve &curve)
{
    std::string out;
    for (unsigned i = 0; i < curve.getNumKeys(); ++i)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%g", i ? " " : "", float(curve.getKey(i).getTime()));
        out += buf;
    }
    return out;
}

} // namespace

TEST(FC_Curve, EvaluationAtTheBoundaries)
{
    const float eps = 0.000005f;
    const FC_Curve undefinedBoth = makeCurve({ { 1, 0 }, { 11, 10 } }, 1, 1);
    const FC_Curve constantBoth = makeCurve({ { 1, 0 }, { 11, 10 } });
    // The two ends differ: just before the first key the first segment already answers, while just
    // before the last key the curve already counts as ended. With the after mode undefined, 11 -
    // eps therefore fails although 11 - 0.01 gives 9.99.
    const struct { const FC_Curve *curve; float time; bool ok; float value; } cases[] = {
        { &constantBoth, -50, true, 0 },
        { &constantBoth, 6, true, 5 },
        { &constantBoth, 50, true, 10 },
        { &undefinedBoth, 1 - 0.5f, false, 0 },
        { &undefinedBoth, 1 - eps, true, 0 },       // within the tolerance: first segment
        { &undefinedBoth, 1, true, 0 },
        { &undefinedBoth, 11 - 0.01f, true, 9.99f },
        { &undefinedBoth, 11 - eps, false, 0 },     // at the last key: after the curve
        { &undefinedBoth, 11, false, 0 },
    };
    for (const auto &c : cases)
    {
        // None of the successful cases gives -1, so finding it again after a failure shows that a
        // failed evaluation leaves the output untouched.
        UT_Value out(-1.0f);
        EXPECT_EQ(c.curve->evaluate(out, c.time), c.ok) << c.time;
        EXPECT_NEAR(out.getFloat(), c.ok ? c.value : -1.0f, 1e-4f) << c.time;
    }

    // One key is the value everywhere, whatever the modes; no key is the
    // default value.
    FC_Curve one = makeCurve({ { 5, 3 } }, 1, 1);
    UT_Value out;
    EXPECT_TRUE(one.evaluate(out, -1000) && out.getFloat() == 3);
    EXPECT_TRUE(one.evaluate(out, 1000) && out.getFloat() == 3);
    FC_Curve none(UT_Value::FLOAT);
    // Without keys this sets the default value and creates no key, whatever the time.
    none.setValueAt(UT_Value(4.0f), 7);
    EXPECT_EQ(none.getNumKeys(), 0u);
    EXPECT_TRUE(none.evaluate(out, 99) && out.getFloat() == 4);

    // An inner key starts the segment that leaves it; keys sharing a time
    // are never entered through their zero-length segment.
    FC_Curve steps = makeCurve({ { 1, 0 }, { 10, 5 }, { 10, 8 }, { 20, 18 } });
    // At 10 the later of the two keys answers, with 8. At 15 the last segment is half done, 8 + 10
    // / 2 = 13, and at 9.5 the first one is still running towards 5.
    EXPECT_TRUE(steps.evaluate(out, 10) && out.getFloat() == 8);
    EXPECT_TRUE(steps.evaluate(out, 15) && out.getFloat() == 13);
    EXPECT_TRUE(steps.evaluate(out, 9.5f));
    EXPECT_NEAR(out.getFloat(), 5 * 8.5f / 9, 1e-4f);

    // An undefined segment leaves a gap.
    FC_Curve gap = makeCurve({ { 1, 0 }, { 11, 10 } });
    gap.setSegment(0, new FC_Undefined);
    out = UT_Value(2.0f);
    EXPECT_FALSE(gap.evaluate(out, 5));
    EXPECT_EQ(out.getFloat(), 2.0f);
}

TEST(FC_Curve, KeyInsertion)
{
    // Here after is the curve's after mode, while mode says what to do at an existing key: 0
    // reuses it, 1 inserts before it, 2 after it. The index is what insertKey must return, and
    // value is what the key there must hold. Between 1 and 10, time 4 is a third of the way, so
    // the new key gets 9 / 3 = 3.
    const struct
    {
        const char *what;
        std::vector<Key> keys;
        int after;
        float time;
        int mode;
        unsigned index;
        const char *times;
        float value;
    } cases[] = {
        { "first key of an empty curve", {}, 0, 5, 0, 0, "5", 0 },
        { "close to a key, replace", { { 1, 0 }, { 10, 10 } }, 0, 10.000005f, 0, 1, "1 10", 10 },
        { "at a key, after", { { 1, 0 }, { 10, 10 } }, 0, 10, 2, 2, "1 10 10", 10 },
        { "at a key, before", { { 1, 0 }, { 10, 10 } }, 0, 10, 1, 1, "1 10 10", 10 },
        { "before a run of two", { { 1, 0 }, { 10, 10 }, { 10, 20 } }, 0, 10, 1, 1,
          "1 10 10 10", 10 },
        { "after a run of two", { { 1, 0 }, { 10, 10 }, { 10, 20 } }, 0, 10, 2, 3,
          "1 10 10 10", 20 },
        { "between two keys", { { 1, 0 }, { 10, 9 } }, 0, 4, 0, 1, "1 4 10", 3 },
        { "before the first", { { 1, 0 }, { 10, 9 } }, 0, -2, 0, 0, "-2 1 10", 0 },
        { "after the last", { { 1, 0 }, { 10, 9 } }, 0, 12, 0, 2, "1 10 12", 9 },
        { "after the last, undefined", { { 1, 0 }, { 10, 9 } }, 1, 12, 0, 2, "1 10 12", 9 },
        { "after a single key", { { 1, 6 } }, 0, 3, 0, 1, "1 3", 6 },
    };
    for (const auto &c : cases)
    {
        FC_Curve curve = makeCurve(c.keys, 0, c.after);
        unsigned index = curve.insertKey(c.time, c.mode);
        EXPECT_EQ(index, c.index) << c.what;
        EXPECT_EQ(times(curve), c.times) << c.what;
        // This holds for the first key too: one key, no segment.
        EXPECT_EQ(curve.getNumSegments(), curve.getNumKeys() - 1) << c.what;
        EXPECT_FLOAT_EQ(curve.getKey(index).getValue().getFloat(), c.value) << c.what;
    }

    // Inside a segment, the old segment keeps running to the new key and
    // the new key gets the old one's split.
    FC_Curve curve = makeCurve({ { 1, 0 }, { 10, 9 } });
    FC_Gamma *gamma = new FC_Gamma(2);
    curve.setSegment(0, gamma);
    unsigned k = curve.insertKey(4, 0);
    // The pointer is compared because the old object must stay in place; the new key's segment is
    // a separate object with the same gamma.
    EXPECT_EQ(curve.getSegment(0), gamma);
    ASSERT_EQ(curve.getSegment(k)->getType(), FC_INTERP_GAMMA);
    EXPECT_NE(curve.getSegment(k), gamma);
    EXPECT_FLOAT_EQ(static_cast<FC_Gamma *>(curve.getSegment(k))->getGamma(), 2);
    EXPECT_FLOAT_EQ(curve.getKey(k).getValue().getFloat(), 1);   // 9 * (1/3)^2
    // Outside, a new linear segment.
    curve.insertKey(20, 0);
    // The keys are now at 1, 4, 10 and 20, so segment 2 is the one from the old last key to the
    // new one.
    EXPECT_EQ(curve.getSegment(2)->getType(), FC_INTERP_LINEAR);
}

TEST(FC_Curve, MoveRemoveAndLookups)
{
    FC_Curve curve = makeCurve({ { 0, 0 }, { 10, 1 }, { 20, 2 }, { 30, 3 } });
    // A moved key stops at its neighbours, so the order of the keys and their indices stay as they
    // are: 35 is held at 30, and -5 at 10.
    curve.moveKey(2, 35);
    EXPECT_EQ(times(curve), "0 10 30 30");
    curve.moveKey(2, -5);
    EXPECT_EQ(times(curve), "0 10 10 30");
    // The first key has no neighbour before it and stops at the lowest frame, -1000000.
    curve.moveKey(0, -2000000);
    EXPECT_EQ(float(curve.getKey(0).getTime()), -1000000.0f);
    curve.moveKey(9, 3);                            // no such key
    // Puts the key back between its neighbours; the lookups below rely on keys at -1000000, 10, 20
    // and 30.
    curve.moveKey(2, 20);

    EXPECT_EQ(curve.getNearestKeyIndex(15), 2);     // a tie goes to the later key
    EXPECT_EQ(curve.getNearestKeyIndex(14.9f), 1);
    EXPECT_EQ(curve.getNearestKeyIndex(-3e6f), 0);
    EXPECT_EQ(curve.getNearestKeyIndex(99), 3);
    EXPECT_EQ(FC_Curve(UT_Value::FLOAT).getNearestKeyIndex(1), -1);

    EXPECT_EQ(float(curve.getPrevKeyTime(20)), 10.0f);
    EXPECT_EQ(float(curve.getNextKeyTime(20.000001f)), 30.0f);
    // With no later key the time asked for comes back unchanged.
    EXPECT_EQ(float(curve.getNextKeyTime(31)), 31.0f);

    // The affected range of a key runs between its neighbours.
    const struct { float time; float start, last; } ranges[] = {
        { 20, 10, 30 }, { 15, 10, 20 }, { 30, 20, 1000000 }, { -1000000, -1000000, 10 },
    };
    for (const auto &r : ranges)
    {
        UT_FrameRange range;
        curve.getAffectedRange(r.time, range);
        EXPECT_EQ(float(range.getStart()), r.start) << r.time;
        EXPECT_EQ(float(range.getLast()), r.last) << r.time;
    }
    UT_FrameRange all;
    // Without keys the value is the same at all times, so a change touches the full range.
    FC_Curve(UT_Value::FLOAT).getAffectedRange(5, all);
    EXPECT_TRUE(all == UTfullFrameRange);

    std::set<UT_Frame, UT_FrameLess> keyTimes;
    curve.collectKeyTimes(keyTimes);
    EXPECT_EQ(keyTimes.size(), 4u);

    // Removing an inner key keeps the segment that led into it.
    FC_Interp *into = curve.getSegment(1);
    // Values are followed from here on: removing key 2 leaves 0, 1 and 3, then the last and the
    // first go, and the key with value 1 remains to become the default.
    EXPECT_TRUE(curve.removeKey(2));
    EXPECT_EQ(curve.getSegment(1), into);
    EXPECT_EQ(curve.getNumSegments(), 2u);
    EXPECT_FALSE(curve.removeKey(3));
    EXPECT_TRUE(curve.removeKey(2));
    EXPECT_TRUE(curve.removeKey(0));
    EXPECT_EQ(curve.getNumSegments(), 0u);
    EXPECT_TRUE(curve.removeKey(0));                // the last key becomes the default
    EXPECT_EQ(curve.getNumKeys(), 0u);
    EXPECT_FLOAT_EQ(curve.getDefaultValue().getFloat(), 1);
    EXPECT_FALSE(curve.removeKey(0));
}

TEST(FC_Curve, CopyAndEquality)
{
    FC_Curve curve = makeCurve({ { 1, 0 }, { 10, 9 }, { 20, 3 } });
    curve.setSegment(1, new FC_Gamma(2));
    FC_Curve *copy = new FC_Curve(curve);
    EXPECT_TRUE(*copy == curve);
    // Segments are cloned and not shared; otherwise the next change to the copy would also change
    // the original.
    EXPECT_NE(copy->getSegment(1), curve.getSegment(1));

    copy->setSegment(1, new FC_Gamma(2.5f));
    EXPECT_FALSE(*copy == curve);
    *copy = curve;
    EXPECT_TRUE(*copy == curve);
    // Key times are compared with a tolerance, so a shift of a millionth of a frame still counts
    // as equal, whereas a different after mode does not.
    copy->moveKey(1, 10.000001f);
    EXPECT_TRUE(*copy == curve);
    copy->setAfterMode(1);
    EXPECT_FALSE(*copy == curve);
    delete copy;                                    // back to the pool

    // Curves without keys are compared by default value and by value type.
    FC_Curve a(UT_Value::FLOAT), b(UT_Value::FLOAT);
    a.setValueAt(UT_Value(1.0f), 1);
    b.setValueAt(UT_Value(1.0f), 1);
    EXPECT_TRUE(a == b);
    b.setValueAt(UT_Value(2.0f), 1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == FC_Curve(UT_Value::INT));
}

TEST(FC_Curve, TextAndSwitchCurvesStep)
{
    FC_Curve text(UT_Value::STRING);
    text.setKey(UT_Value("one"), 1, 0);
    text.setKey(UT_Value("two"), 10, 0);
    // Text cannot be blended, so the new key takes the value of the key before it, and time 7 then
    // reads "one" from the new key.
    text.insertKey(5, 0);                           // evaluates between the keys
    UT_Value out;
    ASSERT_TRUE(text.evaluate(out, 7));
    EXPECT_STREQ(out.getString(), "one");
    ASSERT_TRUE(text.evaluate(out, 10));
    EXPECT_STREQ(out.getString(), "two");

    FC_Curve flag(UT_Value::BOOL);
    flag.setKey(UT_Value(true), 1, 0);
    flag.setKey(UT_Value(false), 10, 0);
    ASSERT_TRUE(flag.evaluate(out, 5));
    EXPECT_TRUE(out.getBool());
}
