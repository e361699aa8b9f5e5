/*
 * Checks a curve whose keys hold lists of values: evaluation, element removal, change ranges, and
 * its two text forms. Small helpers build lists and turn lists, shapes and ranges into strings, so
 * that expectations read as plain text. The stream form goes out through write, is parsed by
 * parseParmLine into a tree, and comes back through FCshapeFromTree. The braced form goes out
 * through save, is split into words, and comes back through load.
 */
#include "FC_CurveTree.h"
#include "FC_Ease.h"
#include "FC_Shape.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "test_ParmLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<UT_Value> List;

List
floats(std::vector<float> values)
{
    List list;
    for (float v : values)
        list.emplace_back(v);
    return list;
}

// Points as float vectors of two elements.
List
points(std::vector<std::pair<float, float>> values)
{
    List list;
    for (const auto &p : values)
    {
        float xy[2] = { p.first, p.second };
        list.emplace_back(2, xy);
    }
    return list;
}

// Joins the elements' texts with single spaces; an empty list gives an empty string, and so does
// an element without a buffer.
std::string
text(const List &list)
{
    std::string out;
    for (const UT_Value &v : list)
    {
        UT_CharString s;
        v.toString(s, false);
        out += (out.empty() ? "" : " ") + std::string(s.buffer() ? s.buffer() : "");
    }
    return out;
}

std::string
streamText(const FC_Shape &shape)
{
    UT_StrStream stream;
    EXPECT_TRUE(shape.write(stream));
    return stream.getString() ? stream.getString() : "";
}

std::string
rangeText(const FC_Shape &a, const FC_Shape &b)
{
    UT_FrameRange range;
    a.getChangedRange(b, range);
    if (range.isAll())
        return "all";
    std::string out = UTfloatToText(range.getStart());
    out += "..";
    out += UTfloatToText(range.getLast());
    return out;
}

} // namespace

TEST(FC_Shape, FreshCurveAndEvaluation)
{
    FC_Shape fresh(UT_Value::FLOATVEC);
    EXPECT_EQ(fresh.getValueType(), UT_Value::FLOATVEC);
    EXPECT_EQ(fresh.getBeforeMode(), 0);
    ASSERT_EQ(fresh.getDefaultValue().size(), 4u);
    EXPECT_EQ(fresh.getDefaultValue()[0].getType(), UT_Value::UNDEFINED);
    EXPECT_TRUE(fresh == FC_Shape(UT_Value::FLOATVEC));

    FC_Shape shape(UT_Value::FLOATVEC);
    shape.setKey(floats({ 0, 0 }), 0, 0);
    shape.setKey(floats({ 10, 20 }), 10, 0);
    shape.setKey(floats({ 1, 2, 3 }), 20, 0);
    shape.setKey(floats({ 4, 5, 6, 7 }), 30, 0);
    shape.setKey(List(), 40, 0);
    shape.setKey(List(), 50, 0);
    // Between keys of equal length each element is interpolated: halfway from 0 0 to 10 20 gives 5
    // 10. Where the lengths differ, the earlier key's list is held, so 15 gives 10 20 and 29.99
    // still gives 1 2 3. Key 30 itself gives its own four elements.
    const struct { float time; const char *list; } evals[] = {
        { 5, "5 10" }, { 15, "10 20" }, { 29.99f, "1 2 3" }, { 30, "4 5 6 7" },
        { 45, "" }, { 60, "" },
    };
    for (const auto &e : evals)
    {
        // Starts with seven stale elements, so an evaluate that left or appended to old contents
        // would show in the text.
        List out(7, UT_Value(9.0f));
        ASSERT_TRUE(shape.evaluate(out, e.time)) << e.time;
        EXPECT_EQ(text(out), e.list) << e.time;
    }

    // Every element shares the segment.
    shape.setSegment(0, new FC_Ease);
    List out;
    ASSERT_TRUE(shape.evaluate(out, 2.5f));
    UT_Value alone;
    // The lone ease runs from 0 to 20 as the second element does. The first element runs from 0 to
    // 10 over the same keys, so it must be half of that.
    ASSERT_TRUE(FC_Ease().evaluate(alone, 2.5f, 0, UT_Value(0.0f), 10, UT_Value(20.0f)));
    EXPECT_FLOAT_EQ(out[1].getFloat(), alone.getFloat());
    EXPECT_FLOAT_EQ(out[0].getFloat(), alone.getFloat() / 2);
}

TEST(FC_Shape, RemoveElementsAndEquality)
{
    FC_Shape shape(UT_Value::FLOATVEC);
    shape.setKey(floats({ 0, 1, 2, 3, 4, 5 }), 1, 0);
    shape.setKey(floats({ 10, 11, 12, 13, 14, 15 }), 5, 0);
    FC_Shape copy(shape);
    EXPECT_TRUE(copy == shape);
    // The unsorted list has a duplicate and an index past the end. The results match removal from
    // the highest index down, with the duplicate acting twice: 0 1 2 3 4 5 loses 3, then 4 (now at
    // index 3), then 1, leaving 0 2 5. Index 99 removes nothing.
    std::vector<unsigned> indexes = { 3, 1, 3, 99 };
    shape.removeElements(indexes);
    // The call empties the caller's vector, so the indexes can't be reused afterwards.
    EXPECT_TRUE(indexes.empty());
    EXPECT_EQ(text(shape.getKey(0).getValue()), "0 2 5");
    EXPECT_EQ(text(shape.getKey(1).getValue()), "10 12 15");
    EXPECT_EQ(shape.getDefaultValue().size(), 4u);
    EXPECT_TRUE(copy != shape);

    // Ranges of change between this curve and a new one.
    FC_Shape base(UT_Value::FLOATVEC);
    for (int k = 0; k < 4; ++k)
        base.setKey(floats({ float(k) }), float(10 * k), 0);
    FC_Shape middle(base), last(base), first(base), longer(base), mode(base);
    middle.setValueAt(floats({ 7 }), 20);
    last.setValueAt(floats({ 7 }), 30);
    first.setValueAt(floats({ 7 }), 0);
    longer.setKey(floats({ 9 }), 40, 0);
    mode.setAfterMode(1);
    // Equal curves give a range collapsed at the low limit. A changed key affects the span between
    // its neighbours, so key 20 gives 10..30, and a first or last key reaches to the limit on its
    // open side. A key added at 40 counts from the old last key, 30.
    EXPECT_EQ(rangeText(base, base), "-1e+06..-1e+06");
    EXPECT_EQ(rangeText(base, middle), "10..30");
    EXPECT_EQ(rangeText(base, last), "20..1e+06");
    EXPECT_EQ(rangeText(base, first), "-1e+06..10");
    EXPECT_EQ(rangeText(base, longer), "30..1e+06");
    EXPECT_EQ(rangeText(base, mode), "all");
    EXPECT_EQ(rangeText(FC_Shape(UT_Value::FLOATVEC), base), "all");
}

TEST(FC_Shape, TextFormsReadBackThroughTheGrammar)
{
    FC_Shape keyed(UT_Value::FLOATVEC);
    keyed.setKey(points({ { 1, 2 }, { 3, 4 } }), 1, 0);
    keyed.setKey(points({ { 5, 6 }, { 7, 8 }, { 9, 10 } }), 10, 0);
    keyed.setSegment(0, new FC_Ease);
    keyed.setBeforeMode(1);
    EXPECT_EQ(streamText(keyed),
              "undefined [ < 1 2 > < 3 4 > ]@1 ease [ < 5 6 > < 7 8 > < 9 10 > ]@10 constant");
    FC_Shape bare(UT_Value::FLOATVEC);
    // Without keys, the time passed here does not reach the stream text: only the value is
    // written, with no modes and no @ part.
    bare.setValueAt(points({ { 1, 2 }, { -3, 0.5f } }), 1);
    EXPECT_EQ(streamText(bare), "[ < 1 2 > < -3 0.5 > ]");

    for (const FC_Shape *shape : { &keyed, &bare })
    {
        std::string line = streamText(*shape);
        FRD_Value tree;
        ASSERT_TRUE(parseParmLine(line, tree)) << line;
        std::unique_ptr<FC_Shape> back(FCshapeFromTree(tree));
        ASSERT_TRUE(back) << line;
        EXPECT_TRUE(*back == *shape) << line << " gave " << streamText(*back);
    }
    FRD_Value leaf("3");
    EXPECT_EQ(FCshapeFromTree(leaf), nullptr);
    FRD_Value tree;
    ASSERT_TRUE(parseParmLine("constant [ < 1 2 > < 3 4 > ]@1 cubic( 1 ) [ < 1 2 > < 3 4 > ]@2 "
                              "constant", tree));
    EXPECT_EQ(FCshapeFromTree(tree), nullptr);
    ASSERT_TRUE(parseParmLine("sideways [ < 1 2 > < 3 4 > ]@1 constant", tree));
    EXPECT_EQ(FCshapeFromTree(tree), nullptr);

    // The braced form carries keyed shapes; a value that does not read is
    // reported and fails the load.
    UT_CharString braced;
    keyed.save(braced);
    // Each key is a time followed by its list, and each vector starts with its element count: {2 1
    // 2} is the two floats 1 and 2.
    EXPECT_STREQ(braced.buffer(), "\"floatvec\" \"undefined\" {{1.00000000} {{{2 1 2}} {{2 3 4}} }}"
                                  " {\"ease\"} {{10.00000000} {{{2 5 6}} {{2 7 8}} {{2 9 10}} }}"
                                  " \"constant\"");
    UT_CharString copy(braced);
    std::vector<char *> words;
    UTsplitWords(copy.buffer(), words);
    FC_Shape loaded(UT_Value::FLOATVEC);
    ASSERT_TRUE(loaded.load(words));
    EXPECT_TRUE(loaded == keyed);

    testing::internal::CaptureStdout();
    UT_CharString bad("floatvec constant {{1} {{{2 1 2}} {{2 x 4}} }} linear {{2} {}} constant");
    // The vector still holds the first split's words, so this check relies on the split starting
    // the list afresh.
    UTsplitWords(bad.buffer(), words);
    FC_Shape refused(UT_Value::FLOATVEC);
    EXPECT_FALSE(refused.load(words));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Load failed {2 x 4}\n");
}
