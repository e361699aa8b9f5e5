/*
 * Checks curves that are themselves animated: each key of an FC_AnimCurve holds a whole float or
 * vector curve packed into one float vector, and evaluating between keys blends those vectors. The
 * packed curves share one structure, the list of segment kinds, which is why most tests build two
 * keys with twoKeys and then try to change, insert, remove or load something that must keep both
 * in step. Results are read back by rebuilding a curve with buildCurve and comparing it as short
 * text from keysOf. The last two tests take the written forms, stream and braced, through their
 * readers and check what those readers refuse.
 */
#include "FC_AnimCurve.h"
#include "FC_Cubic.h"
#include "FC_CurveTree.h"
#include "FC_Ease.h"
#include "FC_Expression.h"
#include "FC_Linear.h"
#include "FC_Undefined.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "test_ParmLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A float curve through the keys (time, value), joined by linear segments.
FC_Curve
floatCurve(std::vector<std::pair<float, float>> keys)
{
    FC_Curve curve(UT_Value::FLOAT);
    for (const auto &key : keys)
        curve.setKey(UT_Value(key.second), key.first, FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

// Copies the packed vector out into a std::vector, so that whole packings can be compared and
// printed in one expectation.
std::vector<float>
numbers(const UT_Value &packed)
{
    std::vector<float> out;
    for (int i = 0; i < packed.getVectorSize(); ++i)
        out.push_back(packed.getFloatElement(i));
    return out;
}

// The key times and float values of a curve, as "t:v t:v".
std::string
keysOf(const FC_Curve &curve)
{
    std::string out;
    for (unsigned i = 0; i < curve.getNumKeys(); ++i)
    {
        out += i ? " " : "";
        out += UTfloatToText(curve.getKey(i).getTime());
        out += ":";
        out += UTfloatToText(curve.getKey(i).getValue().getFloat());
    }
    return out;
}

// Evaluates the packed value first and then rebuilds a curve from it. Null stands for a failed
// evaluation as well as for a packing that cannot be built, and the caller owns the result.
std::unique_ptr<FC_Curve>
curveAt(const FC_AnimCurve &anim, float time)
{
    UT_Value packed;
    if (!anim.evaluate(packed, time))
        return nullptr;
    return std::unique_ptr<FC_Curve>(anim.buildCurve(packed));
}

// An animated curve of dimension 1 keyed at 1 and 11 with the two curves.
FC_AnimCurve
twoKeys(const FC_Curve &a, const FC_Curve &b)
{
    FC_AnimCurve anim(1);
    // With no keys yet, this sets the default value and with it the structure. The keys inserted
    // next start from that default, so curves with three keys can be set on them without being
    // refused as another structure.
    EXPECT_TRUE(anim.setCurve(0, a));
    // The base class is named because FC_AnimCurve's own insertKey hides it: that one takes a
    // reference key first and inserts into the packed curves, while this one adds a key to the
    // animation.
    anim.FC_Curve::insertKey(1, FC_BaseStatic::SPLIT_REPLACE);
    anim.FC_Curve::insertKey(11, FC_BaseStatic::SPLIT_REPLACE);
    EXPECT_TRUE(anim.setCurve(0, a));
    EXPECT_TRUE(anim.setCurve(1, b));
    return anim;
}

// An empty stream may give a null string, which must not reach the std::string constructor, so it
// is turned into empty text.
std::string
streamText(const FC_Curve &curve)
{
    UT_StrStream stream;
    EXPECT_TRUE(curve.write(stream));
    return stream.getString() ? stream.getString() : "";
}

} // namespace

// Pins the packed layout: the key count, then for each key its time and its values, with a
// segment's parameters between the two keys it joins. For dimension 1 the new curve is 2, 0 0, 1
// 1; for dimension 3 each key takes four numbers instead of two.
TEST(FC_AnimCurve, NewCurveAndPacking)
{
    FC_AnimCurve anim(1);
    EXPECT_EQ(anim.getDimension(), 1);
    EXPECT_EQ(anim.getInterpTypes(), std::vector<int>{ FC_INTERP_LINEAR });
    EXPECT_EQ(numbers(anim.getDefaultValue()), (std::vector<float>{ 2, 0, 0, 1, 1 }));
    // Without keys the default value answers at every time, so times before, at and after zero
    // give the same curve.
    for (float t : { -50.0f, 0.0f, 7.5f })
    {
        std::unique_ptr<FC_Curve> curve = curveAt(anim, t);
        ASSERT_TRUE(curve);
        EXPECT_EQ(keysOf(*curve), "0:0 1:1");
        EXPECT_EQ(curve->getSegment(0)->getType(), FC_INTERP_LINEAR);
    }
    FC_AnimCurve rgb(3);
    EXPECT_EQ(numbers(rgb.getDefaultValue()), (std::vector<float>{ 2, 0, 0, 0, 0, 1, 1, 1, 1 }));

    // A curve without keys packs as its key count 0 and the default value,
    // and gives the structure while the animated curve has no keys.
    FC_Curve bare(UT_Value::FLOAT);
    // On a curve without keys this changes the default value and adds no key, so the time 1 leaves
    // no trace in the packing.
    bare.setValueAt(UT_Value(0.25f), 1);
    ASSERT_TRUE(anim.setCurve(0, bare));
    EXPECT_EQ(numbers(anim.getDefaultValue()), (std::vector<float>{ 0, 0.25f }));
    EXPECT_TRUE(anim.getInterpTypes().empty());

    // Every segment kind packs its parameters in place and builds back.
    FC_AnimCurve shaped(1);
    FC_Curve source = floatCurve({ { 0, 0 }, { 1, 1 }, { 2, 3 }, { 4, 2 }, { 5, 5 } });
    source.setSegment(0, FC_Interp::create(FC_INTERP_GAMMA));
    source.setSegment(1, new FC_Cubic(1.5f, -2));
    source.setSegment(2, FC_Interp::create(FC_INTERP_BEZIER));
    source.setSegment(3, FC_Interp::create(FC_INTERP_QUINTIC));
    ASSERT_TRUE(shaped.setCurve(0, source));
    std::unique_ptr<FC_Curve> back(shaped.buildCurve(shaped.getDefaultValue()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == source);
    std::vector<float> packed = numbers(shaped.getDefaultValue());
    // The sum follows the layout: the count, then five keys of two numbers each, with one number
    // for gamma, two for cubic, four for bezier and four for quintic in between, 22 in all.
    EXPECT_EQ(packed.size(), 1u + 2 + 1 + 2 + 2 + 2 + 4 + 2 + 4 + 2);
    // Index 6 comes after the count (0), the first key (1 and 2), gamma's parameter (3) and the
    // second key (4 and 5).
    EXPECT_EQ(packed[6], 1.5f);                     // the cubic's start slope
}

TEST(FC_AnimCurve, RefusalsLeaveTheCurveAlone)
{
    FC_AnimCurve anim = twoKeys(floatCurve({ { 0, 0 }, { 1, 1 } }),
                                floatCurve({ { 0, 1 }, { 2, 0 } }));
    // Kept as a copy to compare with after the refused calls, since a refusal must not leave a
    // half-written key behind.
    UT_Value before = anim.getKey(1).getValue();

    // Another structure, another dimension, a key beyond the keys.
    EXPECT_FALSE(anim.setCurve(1, floatCurve({ { 0, 0 }, { 1, 1 }, { 2, 0 } })));
    // Two components per key do not fit an animated curve of dimension 1, although the key count
    // and the segment kind would match.
    FC_Curve vector(UT_Value::FLOATVEC);
    vector.setKey(UT_Value(2, std::vector<float>{ 1, 2 }.data()), 0, 0);
    vector.setKey(UT_Value(2, std::vector<float>{ 1, 2 }.data()), 1, 0);
    EXPECT_FALSE(anim.setCurve(1, vector));
    EXPECT_FALSE(anim.setCurve(2, floatCurve({ { 0, 0 }, { 1, 1 } })));
    // The key count matches here and just the segment kind differs, so kinds belong to the
    // structure as much as the number of keys does.
    FC_Curve eased = floatCurve({ { 0, 0 }, { 1, 1 } });
    eased.setSegment(0, new FC_Ease);
    EXPECT_FALSE(anim.setCurve(1, eased));
    EXPECT_TRUE(anim.getKey(1).getValue() == before);

    // Kinds that cannot be packed never enter the structure.
    EXPECT_FALSE(anim.setInterp(0, FC_Undefined()));
    EXPECT_FALSE(anim.setInterp(0, FC_Expression("$F")));
    // Linear itself is a valid kind; the index is what is refused, because two keys have a single
    // segment, number 0.
    EXPECT_FALSE(anim.setInterp(1, FC_Linear()));
    // A curve without keys takes over the structure of the curve it is given, so this is where an
    // undefined segment could slip in. The refusal must leave both the kinds and the default value
    // as they were.
    FC_AnimCurve empty(1);
    FC_Curve gap = floatCurve({ { 0, 0 }, { 1, 1 } });
    gap.setSegment(0, new FC_Undefined);
    EXPECT_FALSE(empty.setCurve(0, gap));
    EXPECT_EQ(empty.getInterpTypes(), std::vector<int>{ FC_INTERP_LINEAR });
    EXPECT_EQ(numbers(empty.getDefaultValue()), (std::vector<float>{ 2, 0, 0, 1, 1 }));

    // Packed values too short for the structure build nothing.
    for (std::vector<float> shortValue : std::vector<std::vector<float>>{
             { 2, 0, 0, 1 }, { 2 }, { 2, 0, 0 } })
    {
        // One linear segment needs five numbers, 1 + 2 + 2, so even the longest of these is one
        // short.
        UT_Value packed(UT_Value::FLOATVEC);
        packed.setFloatVector(shortValue);
        EXPECT_EQ(anim.buildCurve(packed), nullptr);
    }
    // A single float is not a packed vector and is refused by its type.
    EXPECT_EQ(anim.buildCurve(UT_Value(1.0f)), nullptr);

    // A key count far beyond any integer still reads as keyed, and NaN as
    // unkeyed, without converting either to an integer.
    UT_Value huge(UT_Value::FLOATVEC);
    huge.setFloatVector({ 2.2e12f, 0, 0, 1, 1 });
    std::unique_ptr<FC_Curve> built(empty.buildCurve(huge));
    ASSERT_NE(built, nullptr);
    // The count in the packing tells keyed from unkeyed; how many keys are built follows from the
    // structure, which has one segment and so two keys.
    EXPECT_EQ(built->getNumKeys(), 2u);
    UT_Value nan(UT_Value::FLOATVEC);
    nan.setFloatVector({ std::nanf(""), 0, 0, 1, 1 });
    std::unique_ptr<FC_Curve> unkeyed(empty.buildCurve(nan));
    ASSERT_NE(unkeyed, nullptr);
}

TEST(FC_AnimCurve, KeysInterpolateWholeCurves)
{
    FC_AnimCurve anim = twoKeys(floatCurve({ { 0, 0 }, { 10, 4 } }),
                                floatCurve({ { 2, 2 }, { 20, 8 } }));
    // Time 6 lies halfway between the keys at 1 and 11, so each number is the mean of its two
    // ends: times (0 + 2) / 2 = 1 and (10 + 20) / 2 = 15, values (0 + 2) / 2 = 1 and (4 + 8) / 2 =
    // 6.
    std::unique_ptr<FC_Curve> middle = curveAt(anim, 6);
    ASSERT_TRUE(middle);
    EXPECT_EQ(keysOf(*middle), "1:1 15:6");

    // Segment kinds: a change between parameterless kinds only changes the
    // code; a cubic repacks every key with its parameters.
    size_t length = size_t(anim.getKey(0).getValue().getVectorSize());
    ASSERT_TRUE(anim.setInterp(0, FC_Ease()));
    EXPECT_EQ(anim.getInterpTypes(), std::vector<int>{ FC_INTERP_EASE });
    EXPECT_EQ(size_t(anim.getKey(0).getValue().getVectorSize()), length);
    ASSERT_TRUE(anim.setInterp(0, FC_Cubic(3, 4)));
    EXPECT_EQ(anim.getInterpTypes(), std::vector<int>{ FC_INTERP_CUBIC });
    // Both keys must carry the new parameters. If one kept its old length, the two packings could
    // no longer be blended number by number.
    for (unsigned k = 0; k < 2; ++k)
    {
        std::unique_ptr<FC_Curve> curve(anim.buildCurve(anim.getKey(k).getValue()));
        ASSERT_TRUE(curve);
        EXPECT_TRUE(*curve->getSegment(0) == FC_Cubic(3, 4));
    }
}

TEST(FC_AnimCurve, InsertAndRemoveKeepOneStructure)
{
    FC_AnimCurve anim = twoKeys(floatCurve({ { 0, 0 }, { 50, 5 }, { 100, 10 } }),
                                floatCurve({ { 20, 0 }, { 40, 5 }, { 100, 10 } }));
    // The time is given in the curve of key 0 and carried over to the other by proportion. Inside
    // a segment the segment counts: 25 is half of 0 to 50, so the other gets half of 20 to 40,
    // which is 30. Outside, the whole span counts: -10 is a tenth of 100 before the start, so the
    // other gets 20 - 0.1 * 80 = 12, and 200 is one span past the end, so 100 + 80 = 180.
    const struct { float time; std::string first, second; unsigned result; } cases[] = {
        { 25, "0:0 25:2.5 50:5 100:10", "20:0 30:2.5 40:5 100:10", 1 },
        { -10, "-10:0 0:0 50:5 100:10", "12:0 20:0 40:5 100:10", 0 },
        { 200, "0:0 50:5 100:10 200:10", "20:0 40:5 100:10 180:10", 3 },
    };
    for (const auto &c : cases)
    {
        // Each case inserts into a fresh copy, so every one starts from the same three keys.
        FC_AnimCurve copy(anim);
        EXPECT_EQ(copy.insertKey(0, c.time, FC_BaseStatic::SPLIT_REPLACE), c.result);
        EXPECT_EQ(copy.getInterpTypes().size(), 3u);
        std::unique_ptr<FC_Curve> a(copy.buildCurve(copy.getKey(0).getValue()));
        std::unique_ptr<FC_Curve> b(copy.buildCurve(copy.getKey(1).getValue()));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(keysOf(*a), c.first) << c.time;
        EXPECT_EQ(keysOf(*b), c.second) << c.time;
    }

    // Removing key 1 from every packed curve drops the code of the segment
    // after it.
    anim.setInterp(0, FC_Ease());
    ASSERT_TRUE(anim.removeKey(1));
    // Segment 0 was made ease and segment 1 left linear, so the kind that remains shows which of
    // the two was dropped.
    EXPECT_EQ(anim.getInterpTypes(), std::vector<int>{ FC_INTERP_EASE });
    std::unique_ptr<FC_Curve> second(anim.buildCurve(anim.getKey(1).getValue()));
    ASSERT_TRUE(second);
    EXPECT_EQ(keysOf(*second), "20:0 100:10");
    EXPECT_FALSE(anim.removeKey(5));
    EXPECT_EQ(anim.insertKey(7, 10, 0), 0u);        // no such reference key
}

TEST(FC_AnimCurve, TextFormsReadBackThroughTheGrammar)
{
    FC_AnimCurve keyed = twoKeys(floatCurve({ { 0, 0 }, { 10, 4 } }),
                                 floatCurve({ { 2, 2 }, { 20, 8 } }));
    keyed.setInterp(0, FC_Cubic(1, 2));
    // A curve is written as its before mode, then value@time and segment kind in turn, then its
    // after mode. The backquotes nest a key's whole curve where a plain value would stand.
    EXPECT_EQ(streamText(keyed), "constant `constant 0@0 cubic( 1 2 ) 4@10 constant`@1 linear "
                                 "`constant 2@2 cubic( 1 2 ) 8@20 constant`@11 constant");

    FC_AnimCurve plain(1);
    FC_AnimCurve bareFloat(1);
    FC_Curve five(UT_Value::FLOAT);
    five.setValueAt(UT_Value(5.0f), 1);
    bareFloat.setCurve(0, five);
    FC_AnimCurve bareVector(3);
    FC_Curve vector(UT_Value::FLOATVEC);
    vector.setValueAt(UT_Value(3, std::vector<float>{ 1, 2, 3 }.data()), 1);
    ASSERT_TRUE(bareVector.setCurve(0, vector));
    FC_AnimCurve vectorKeys(2);
    // One key, taken from the default value, together with a before mode other than constant,
    // covers a curve that has a key but no segment of its own.
    vectorKeys.FC_Curve::insertKey(3, 0);
    vectorKeys.setBeforeMode(1);

    for (const FC_AnimCurve *anim : { &keyed, &plain, &bareFloat, &bareVector, &vectorKeys })
    {
        std::string text = streamText(*anim);
        FRD_Value tree;
        ASSERT_TRUE(parseParmLine(text, tree)) << text;
        std::unique_ptr<FC_AnimCurve> back(FCanimCurveFromTree(tree, anim->getDimension()));
        ASSERT_TRUE(back) << text;
        // Comparing the text written again, not the objects, covers modes, times, values and
        // parameters in one go.
        EXPECT_EQ(streamText(*back), text);
        EXPECT_EQ(back->getInterpTypes(), anim->getInterpTypes()) << text;

        // The braced form carries curves with and without keys.
        UT_CharString braced;
        anim->save(braced);
        FC_AnimCurve loaded(anim->getDimension());
        std::vector<char *> words;
        // The splitter works on a writable buffer, so it gets a copy and the failure messages
        // below can still print the braced text.
        UT_CharString copy(braced);
        UTsplitWords(copy.buffer(), words);
        EXPECT_TRUE(loaded.load(words)) << braced.buffer();
        EXPECT_EQ(streamText(loaded), text) << braced.buffer();
    }
}

TEST(FC_AnimCurve, TextRefusals)
{
    // Braced texts: unknown or unpackable kind names, another value type,
    // packed values that do not fit the named structure.
    FC_AnimCurve anim = twoKeys(floatCurve({ { 0, 0 }, { 10, 4 } }),
                                floatCurve({ { 2, 2 }, { 20, 8 } }));
    UT_CharString good;
    anim.save(good);
    const std::string text = good.buffer();
    const std::string kinds = "{linear} ";
    // The bad texts below are made by swapping this prefix, so the test stops here if the saved
    // form does not begin with it.
    ASSERT_EQ(text.compare(0, kinds.size(), kinds), 0) << text;
    std::string body = text.substr(kinds.size());
    // The body holds five numbers per key, enough for one linear segment. Both {cubic} and {linear
    // linear} would need seven: 1 + 2 + 2 + 2. The last text has a fitting kind but plain floats
    // as its values.
    const std::string refused[] = {
        "{expression} " + body,
        "{undefined} " + body,
        "{wobble} " + body,
        "{cubic} " + body,
        "{linear linear} " + body,
        "{} " + body,
        "{linear} \"float\" \"constant\" {{1} {0}} \"linear\" {{2} {1}} \"constant\"",
    };
    for (const std::string &bad : refused)
    {
        // The target starts with keys of its own, so a load that fails halfway would show up in
        // its text.
        FC_AnimCurve target(anim);
        UT_CharString copy(bad.c_str());
        std::vector<char *> words;
        UTsplitWords(copy.buffer(), words);
        EXPECT_FALSE(target.load(words)) << bad;
        EXPECT_EQ(streamText(target), streamText(anim)) << bad;
    }

    // Trees: keys of different structures, a bad segment, wrong shapes.
    testing::internal::CaptureStdout();
    const char *trees[] = {
        "constant `constant 0@0 linear 1@1 constant`@1 linear "
        "`constant 0@0 linear 1@1 linear 2@2 constant`@2 constant",
        "constant `constant 0@0 linear 1@1 linear 2@2 constant`@1 linear "
        "`constant 0@0 linear 1@1 constant`@2 linear `constant 0@0 linear 1@1 constant`@3 "
        "constant",
        "constant `constant 0@0 linear 1@1 constant`@1 cubic( 1 ) "
        "`constant 0@0 linear 1@1 constant`@2 constant",
        "constant `constant 0@0 wobble 1@1 constant`@1 linear "
        "`constant 0@0 wobble 1@1 constant`@2 constant",
        "`< 1 2 >`",
    };
    for (const char *bad : trees)
    {
        FRD_Value tree;
        // The text itself must parse, so that the null below comes from building the curve and not
        // from the grammar.
        ASSERT_TRUE(parseParmLine(bad, tree)) << bad;
        EXPECT_EQ(FCanimCurveFromTree(tree, 1), nullptr) << bad;
    }
    std::string printed = testing::internal::GetCapturedStdout();
    // Five trees are refused but three lines are expected: a null result can come without a
    // message.
    EXPECT_EQ(printed, "Couldn't load key curve 1\nCouldn't load interp 0\n"
                       "Couldn't load key curve 0\n");
}
