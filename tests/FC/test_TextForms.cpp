/*
 * Checks that curves survive both text forms and that malformed input is refused. The stream form
 * goes through write, parseParmLine and FCcurveFromTree, which has to be told the value type
 * because the text does not carry it. The braced form goes through save, a split into words, and
 * load, which takes the type from the text. A shared set of sample curves feeds both round trips,
 * while tables of bad texts and hand-altered trees cover the refusals. The last test follows
 * expression texts through quoting and escaping.
 */
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FC_Expression.h"
#include "FC_Gamma.h"
#include "FC_Quintic.h"
#include "FRD_Value.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "test_ParmLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string
streamText(const FC_Curve &curve)
{
    UT_StrStream stream;
    EXPECT_TRUE(curve.write(stream));
    return stream.getString() ? stream.getString() : "";
}

std::string
bracedText(const FC_Curve &curve)
{
    UT_CharString out;
    curve.save(out);
    return out.buffer() ? out.buffer() : "";
}

// The text is copied first because the splitter takes a writable buffer; the caller's string stays
// as it was. Returns what load answers, so callers can test refusals too.
bool
loadBraced(FC_Curve &curve, const std::string &text)
{
    UT_CharString copy(text.c_str());
    std::vector<char *> words;
    UTsplitWords(copy.buffer(), words);
    return curve.load(words);
}

// Packs all the numbers into one vector value, which serves as the value of a single key.
UT_Value
floats(std::vector<float> values)
{
    UT_Value value;
    value.setFloatVector(values);
    return value;
}

// Sets only the keys, at times 1 and 100. The linear segment and the constant modes on both sides
// are what a new curve gets by itself, as the expected texts below show.
FC_Curve
linearCurve(int type, const UT_Value &v0, const UT_Value &v1)
{
    FC_Curve curve(type);
    curve.setKey(v0, 1, 0);
    curve.setKey(v1, 100, 0);
    return curve;
}

// A set of curves that the text forms must carry unchanged.
std::vector<FC_Curve>
sampleCurves()
{
    std::vector<FC_Curve> curves;
    curves.push_back(linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f)));

    FC_Curve shaped(UT_Value::FLOAT);
    // Negative, fractional and large times, with values from -2 to 5.5 in steps of 1.5. Six keys
    // make five segments, each given a different kind below.
    const float times[] = { -3.5f, 1, 2.25f, 40, 41, 1000 };
    for (int i = 0; i < 6; ++i)
        shaped.setKey(UT_Value(float(i) * 1.5f - 2), times[i], 0);
    shaped.setSegment(0, new FC_Gamma(2.5f));
    shaped.setSegment(1, new FC_Cubic(1, -2));
    shaped.setSegment(2, new FC_Bezier(0.25f, 1, 0.75f, -1));
    shaped.setSegment(3, new FC_Quintic(1, 2, 3, 4));
    shaped.setSegment(4, FC_Interp::create(FC_INTERP_EASEOUT));
    shaped.setBeforeMode(1);
    shaped.setAfterMode(1);
    curves.push_back(shaped);

    curves.push_back(linearCurve(UT_Value::FLOATVEC, floats({ 0, 1, 2 }), floats({ 3, 4, 5.5f })));
    curves.push_back(linearCurve(UT_Value::INT, UT_Value(-4), UT_Value(12)));

    // The remaining curves have a value but no keys. They take another path in both forms, and the
    // braced test handles them in a loop of their own.
    FC_Curve bare(UT_Value::FLOAT);
    bare.setValueAt(UT_Value(5.0f), 1);
    curves.push_back(bare);
    FC_Curve bareVector(UT_Value::FLOATVEC);
    bareVector.setValueAt(floats({ 7 }), 1);
    curves.push_back(bareVector);
    FC_Curve text(UT_Value::STRING);
    // Quotes, braces and spaces all mean something to the text forms, so this value comes back
    // whole only if it is quoted properly.
    text.setValueAt(UT_Value("a \"quoted\" {text}"), 1);
    curves.push_back(text);
    return curves;
}

} // namespace

TEST(FC_TextForms, StreamFormAsProjectFilesHaveIt)
{
    EXPECT_EQ(streamText(linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f))),
              "constant 0@1 linear 10@100 constant");
    FC_Curve bare(UT_Value::FLOAT);
    bare.setValueAt(UT_Value(5.0f), 1);
    bare.setAfterMode(1);                           // lost without keys
    EXPECT_EQ(streamText(bare), "5");
    EXPECT_EQ(streamText(linearCurve(UT_Value::FLOATVEC, floats({ 1, 2 }), floats({ 3, 4 }))),
              "constant < 1 2 >@1 linear < 3 4 >@100 constant");
    FC_Curve bezier = linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(1.0f));
    bezier.setSegment(0, new FC_Bezier(0.25f, 1, 0.75f, -1));
    bezier.setBeforeMode(1);
    // The written order differs from the constructor's: arguments 0.25, 1, 0.75, -1 come out as
    // 0.25 0.75 1 -1, the first and third before the second and fourth. A reader of the text has
    // to undo this.
    EXPECT_EQ(streamText(bezier), "undefined 0@1 bezier( 0.25 0.75 1 -1 ) 1@100 constant");
}

TEST(FC_TextForms, StreamFormReadsBackThroughTheGrammar)
{
    for (const FC_Curve &curve : sampleCurves())
    {
        std::string text = streamText(curve);
        FRD_Value tree;
        ASSERT_TRUE(parseParmLine(text, tree)) << text;
        std::unique_ptr<FC_Curve> back(FCcurveFromTree(tree, curve.getValueType()));
        ASSERT_TRUE(back) << text;
        EXPECT_TRUE(*back == curve) << text << " gave " << streamText(*back);
    }
}

TEST(FC_TextForms, TreeRefusals)
{
    // Every text here must still parse, as the assertion in the loop demands; the refusal has to
    // come from building the curve. Several depend on the type asked for: 1.5 is refused for an
    // integer curve, bare or as a key's value.
    const struct { const char *text; int type; } refused[] = {
        { "wobble 0@1 linear 1@2 constant", UT_Value::FLOAT },        // mode name
        { "constant 0@1 linear 1@2 sideways", UT_Value::FLOAT },
        { "constant 0@1 cubic(1) 1@2 constant", UT_Value::FLOAT },    // argument counts
        { "constant 0@1 bezier(1 2 3) 1@2 constant", UT_Value::FLOAT },
        { "constant 0@1 quintic(1 2 3 4 5) 1@2 constant", UT_Value::FLOAT },
        { "constant 0@1 wobble(1 2) 1@2 constant", UT_Value::FLOAT }, // unknown with arguments
        { "constant 0@1 linear 1@2 constant", UT_Value::BOOL },       // no switch curves
        { "true", UT_Value::BOOL },
        { "abc", UT_Value::FLOAT },
        { "1.5", UT_Value::INT },
        { "constant 1.5@1 linear 2@2 constant", UT_Value::INT },
        { "a b", UT_Value::FLOAT },                                   // two words
    };
    for (const auto &c : refused)
    {
        FRD_Value tree;
        ASSERT_TRUE(parseParmLine(c.text, tree)) << c.text;
        EXPECT_EQ(FCcurveFromTree(tree, c.type), nullptr) << c.text;
    }

    // Shapes the grammar does not make: an even item count, a key of three
    // parts, a segment without a name.
    FRD_Value tree;
    // The tree has three children: the mode before, the items, and the mode after. Items alternate
    // between keys and segments, starting and ending with a key, and a key holds its value and
    // then its time. Each variant below alters its own copy of this tree.
    ASSERT_TRUE(parseParmLine("constant 0@1 linear 1@2 constant", tree));
    FRD_Value even(tree);
    // The items are replaced by an empty node and refilled from the untouched tree with one key
    // and one segment, so the list ends without a closing key.
    even.getChild(1) = FRD_Value();
    even.getChild(1).appendChild(tree.getChild(1).getChild(0));
    even.getChild(1).appendChild(tree.getChild(1).getChild(1));
    EXPECT_EQ(FCcurveFromTree(even, UT_Value::FLOAT), nullptr);
    FRD_Value noItems(tree);
    noItems.getChild(1) = FRD_Value();
    EXPECT_EQ(FCcurveFromTree(noItems, UT_Value::FLOAT), nullptr);
    FRD_Value longKey(tree);
    longKey.getChild(1).getChild(0).appendChild(FRD_Value("3"));
    EXPECT_EQ(FCcurveFromTree(longKey, UT_Value::FLOAT), nullptr);
    FRD_Value bareSegment(tree);
    // A segment is normally a node with its name as a child; here the name is the node itself.
    bareSegment.getChild(1).getChild(1) = FRD_Value("linear");
    EXPECT_EQ(FCcurveFromTree(bareSegment, UT_Value::FLOAT), nullptr);
    FRD_Value four(tree);
    four.appendChild(FRD_Value("x"));
    EXPECT_EQ(FCcurveFromTree(four, UT_Value::FLOAT), nullptr);

    // Accepted oddities: a segment name of no kind leaves a gap, and keys
    // out of order all sit at the first key's time.
    ASSERT_TRUE(parseParmLine("constant 0@1 wobble 1@2 constant", tree));
    std::unique_ptr<FC_Curve> gap(FCcurveFromTree(tree, UT_Value::FLOAT));
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->getSegment(0)->getType(), FC_INTERP_UNDEFINED);
    UT_Value out;
    // Between the keys of an undefined segment there is no value, and evaluate reports that by
    // returning false.
    EXPECT_FALSE(gap->evaluate(out, 1.5f));
    ASSERT_TRUE(parseParmLine("constant 0@9 linear 1@5 linear 2@3 constant", tree));
    std::unique_ptr<FC_Curve> backwards(FCcurveFromTree(tree, UT_Value::FLOAT));
    ASSERT_TRUE(backwards);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(float(backwards->getKey(i).getTime()), 9.0f);
    // With three keys at one time, the last of them decides: the value is 2, not 0 or 1.
    EXPECT_TRUE(backwards->evaluate(out, 9) && out.getFloat() == 2);

    // A string curve with keys holds its texts; between keys it steps.
    FRD_Value keyed;
    // Builds by hand the tree for a keyed string curve: "first" at 1, an ease segment, and
    // "second" at 10.
    keyed.appendChild(FRD_Value("constant"));
    FRD_Value items;
    FRD_Value key0, key1, segment;
    key0.appendChild(FRD_Value("first"));
    key0.appendChild(FRD_Value("1"));
    segment.appendChild(FRD_Value("ease"));
    key1.appendChild(FRD_Value("second"));
    key1.appendChild(FRD_Value("10"));
    items.appendChild(key0);
    items.appendChild(segment);
    items.appendChild(key1);
    keyed.appendChild(items);
    keyed.appendChild(FRD_Value("constant"));
    std::unique_ptr<FC_Curve> text(FCcurveFromTree(keyed, UT_Value::STRING));
    ASSERT_TRUE(text);
    // Time 5 lies inside the ease segment, yet the text of the earlier key is expected, since
    // strings can't be blended.
    ASSERT_TRUE(text->evaluate(out, 5));
    EXPECT_STREQ(out.getString(), "first");
}

TEST(FC_TextForms, BracedFormRoundTripsAndRefusals)
{
    EXPECT_EQ(bracedText(linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f))),
              "\"float\" \"constant\" {{1.00000000} {0}} {\"linear\"} "
              "{{100.00000000} {10}} \"constant\"");

    for (const FC_Curve &curve : sampleCurves())
    {
        if (curve.getNumKeys() == 0)
            continue;
        std::string text = bracedText(curve);
        // Starts without a type, so the type compared below can only have come from the text.
        FC_Curve back(UT_Value::UNDEFINED);
        ASSERT_TRUE(loadBraced(back, text)) << text;
        EXPECT_TRUE(back == curve) << text << " gave " << bracedText(back);
    }
    FC_Curve words(UT_Value::STRING);
    words.setKey(UT_Value("two words"), 1, 0);
    // An empty string must still be written as a word of its own, or the key would come back with
    // too few parts.
    words.setKey(UT_Value(""), 5, 0);
    FC_Curve wordsBack(UT_Value::STRING);
    ASSERT_TRUE(loadBraced(wordsBack, bracedText(words))) << bracedText(words);
    EXPECT_TRUE(wordsBack == words);

    // A curve without keys saves as two words, its value as one braced
    // key, and loads back in place of a curve with keys; the older form of
    // three words does not load.
    for (const FC_Curve &curve : sampleCurves())
    {
        if (curve.getNumKeys() != 0)
            continue;
        const std::string text = bracedText(curve);
        // Starts with two float keys, so load has to drop them, and for the vector and string
        // samples change the type as well.
        FC_Curve back = linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f));
        ASSERT_TRUE(loadBraced(back, text)) << text;
        EXPECT_EQ(back.getNumKeys(), 0u);
        EXPECT_TRUE(back == curve) << text << " gave " << bracedText(back);
    }
    FC_Curve bare(UT_Value::FLOAT);
    bare.setValueAt(UT_Value(5.0f), 1);
    // The time given to setValueAt is kept in this form, unlike in the stream form.
    EXPECT_EQ(bracedText(bare), "\"float\" {{1.00000000} {5}}");
    FC_Curve untouched = linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f));
    EXPECT_FALSE(loadBraced(untouched, "\"float\" {1.00000000} {5}"));
    EXPECT_FALSE(loadBraced(untouched, "\"float\" {1 2 3}"));
    EXPECT_EQ(untouched.getNumKeys(), 2u);

    // Stricter than the tree on one point: an unknown segment name without arguments is refused
    // here, where the tree reader leaves a gap.
    const char *refused[] = {
        "float wobble {1 0} linear {2 1} constant",         // mode name
        "float constant {1 0} wobble {2 1} constant",       // segment name
        "float constant {1 0} {cubic 1} {2 1} constant",    // argument count
        "float constant {1 0} {gamma} {2 1} constant",
        "float constant {1 0} linear {2 1}",                // no after mode
        "float constant {1 0} linear {2 1} sideways",
        "float constant {1 0} linear {2 1 3} constant",     // key of three words
        "float constant {1 0} linear {x 1} constant",       // time
        "float constant {1 0} linear {2 y} constant",       // value
        "float constant {1} constant",
    };
    // A failed load leaves the curve as it was, whatever was read before
    // the failure.
    FC_Curve before(UT_Value::INT);
    // Differs from the refused texts in type, number of keys, segment kind and mode before, so
    // anything applied ahead of a failure would make the comparison below fail.
    before.setKey(UT_Value(3), 5, 0);
    before.setKey(UT_Value(7), 9, 0);
    before.setKey(UT_Value(1), 12, 0);
    before.setSegment(1, new FC_Gamma(2.0f));
    before.setBeforeMode(FC_BaseStatic::MODE_UNDEFINED);
    for (const char *text : refused)
    {
        FC_Curve curve(before);
        EXPECT_FALSE(loadBraced(curve, text)) << text;
        EXPECT_TRUE(curve == before) << text << " left " << bracedText(curve);
        EXPECT_EQ(curve.getValueType(), UT_Value::INT) << text;
    }
}

// Expression texts go through the quoting of the text formats, so that
// any text comes back exactly, quotes, backslashes and braces included.
TEST(FC_TextForms, BracedExpressionTextsComeBackExactly)
{
    // Covers quotes, a backslash right before a closing quote, quotes already escaped, braces,
    // line breaks and tabs, and no text at all.
    const char *texts[] = {
        "if(1, \"5\", 2) + 1",
        "strlen(\"C:\\dir\\\") + $F",
        "\"a\\\"b\"",
        "p{$F} + 1",
        "$F * 2",
        "1 +\n\t2",
        "",
    };
    for (const char *text : texts)
    {
        FC_Curve curve = linearCurve(UT_Value::FLOAT, UT_Value(0.0f), UT_Value(10.0f));
        curve.setSegment(0, new FC_Expression(text));
        const std::string braced = bracedText(curve);
        // Type and values differ from the saved curve's, so equality at the end can't be left over
        // from the start.
        FC_Curve back = linearCurve(UT_Value::INT, UT_Value(4), UT_Value(5));
        ASSERT_TRUE(loadBraced(back, braced)) << braced;
        ASSERT_EQ(back.getNumSegments(), 1u);
        // Must stop the test on a mismatch, because the cast below is not checked at run time.
        ASSERT_EQ(back.getSegment(0)->getType(), FC_INTERP_EXPRESSION) << braced;
        UT_CharString read;
        static_cast<const FC_Expression *>(back.getSegment(0))->getText(read);
        EXPECT_STREQ(read.buffer() ? read.buffer() : "", text) << braced;
        EXPECT_TRUE(back == curve) << braced;
    }

    // Texts without quotes or backslashes keep their plain form; the others
    // are escaped.
    UT_CharString out;
    FC_Expression("$F * 2").save(out);
    EXPECT_STREQ(out.buffer(), "expression \"$F * 2\"");
    out.clear();
    FC_Expression("if(1, \"5\", 2) + 1").save(out);
    // In the saved text each inner quote gains one backslash; the doubled ones here belong to the
    // C++ literal. Likewise a\b is saved with two backslashes.
    EXPECT_STREQ(out.buffer(), "expression \"if(1, \\\"5\\\", 2) + 1\"");
    out.clear();
    FC_Expression("a\\b").save(out);
    EXPECT_STREQ(out.buffer(), "expression \"a\\\\b\"");

    // A second word after the quoted text is no expression segment.
    EXPECT_EQ(FC_Interp::createByName("expression \"1\" 2", true), nullptr);
    // The backslash keeps the second quote inside the text, so the quoted part runs on to the
    // quote before the 2. What follows it is left over, and the whole is refused.
    EXPECT_EQ(FC_Interp::createByName("expression \"1\\\" \"2\"", true), nullptr);
}
