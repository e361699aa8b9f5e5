/*
 * Covers references from an expression to other nodes' parameters: building them from text,
 * ordering them, collecting them from a tree and renaming them in place. It also checks that a
 * printed tree compiles back to the same one, which matters after a rename, when the printed text
 * is the only text that matches the tree. Most tests need no evaluation context, because they work
 * on the tree alone.
 */
#include "XPR_NodeParm.h"
#include "XPR_TestContext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::vector<UT_Value> values(std::initializer_list<const char *> texts)
{
    std::vector<UT_Value> v;
    for (const char *t : texts)
        v.emplace_back(t);
    return v;
}

// Joins both halves with a ":" even when they are empty, so an empty reference shows as ":".
std::string show(const XPR_NodeParm &ref)
{
    UT_CharString text;
    ref.appendPathText(text);
    text.append(':');
    ref.appendParmNameText(text);
    return text.buffer();
}

std::string printed(const XPR_ExprNode &tree)
{
    UT_CharString text;
    tree.print(text);
    return text.buffer() ? text.buffer() : "";
}

// A false return does not mean the reference is untouched: "/g1:" and ":size" both fail and are
// stored all the same. Only text without a ":" changes nothing. Whatever precedes the first "/" is
// dropped, so g1/blur1 becomes /blur1, and empty elements survive in the middle but not at the
// end.
TEST(XPRNodeParm, SetFromText)
{
    const struct { const char *text; bool ok; const char *result; } cases[] = {
        {"/g1/blur1:size.x", true, "/g1/blur1:size.x"},
        {"g1/blur1:size", true, "/blur1:size"},
        {"/g1:", false, "/g1:"},
        {":size", false, ":size"},
        {"/a//b/:p..q.", true, "/a//b:p..q"},
        {"/a:b:c", true, "/a:b:c"},
        {"nocolon", false, ":"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        XPR_NodeParm ref;
        EXPECT_EQ(ref.setFromText(UT_CharString(c.text)), c.ok);
        EXPECT_EQ(show(ref), c.result);
    }
    // Without a ":" an existing reference stays as it was.
    XPR_NodeParm ref(values({"a"}), values({"x"}));
    EXPECT_FALSE(ref.setFromText(UT_CharString("b.y")));
    EXPECT_EQ(show(ref), "/a:x");
}

TEST(XPRNodeParm, Ordering)
{
    // Paths first, element by element, a prefix first; then the names.
    const XPR_NodeParm ordered[] = {
        XPR_NodeParm({}, values({"z"})),
        XPR_NodeParm(values({"a"}), values({"x"})),
        XPR_NodeParm(values({"a"}), values({"x", "y"})),
        XPR_NodeParm(values({"a"}), values({"y"})),
        XPR_NodeParm(values({"a", "b"}), values({"a"})),
        XPR_NodeParm(values({"ab"}), values({"a"})),
    };
    const size_t n = sizeof(ordered) / sizeof(ordered[0]);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
        {
            // Comparing all pairs both ways also checks that no element is less than itself, which
            // std::set relies on.
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
        }
    XPR_NodeParm copy = ordered[2];
    EXPECT_TRUE(copy == ordered[2]);
}

// References come back as a set, sorted and without duplicates, with those of the current node
// first. Variables keep their order and repeats, hence "F F W". What stands inside braces is left
// out of both: neither c nor $T is listed for {c + $T}.
TEST(XPRReferences, ParmRefsAndVariables)
{
    const struct { const char *text; const char *refs; const char *variables; } cases[] = {
        {"sin(/a:x) + /a:x + y", ":y /a:x", ""},
        {"$F + $F * $W", "", "F F W"},
        {"-/g/n:a.b{c + $T} * !$U", "/g/n:a.b", "U"},
        {"if(p, q[1].r, $V)", ":p :q[1].r", "V"},
        {"1 + \"s\"", "", ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        std::set<XPR_NodeParm> refs;
        tree->getParmRefs(refs);
        std::string r;
        for (const XPR_NodeParm &ref : refs)
            r += (r.empty() ? "" : " ") + show(ref);
        EXPECT_EQ(r, c.refs);
        std::vector<UT_CharString> names;
        tree->getVariables(names);
        std::string v;
        for (const UT_CharString &name : names)
            v += (v.empty() ? "" : " ") + std::string(name.buffer());
        EXPECT_EQ(v, c.variables);
    }
}

// The old path and names match as leading whole elements, so /a covers /a/c but not /ab, and what
// follows the match is kept: x to z turns x.y into z.y. Both must match before anything changes,
// and an empty list matches everything. References inside braces stay as they are.
TEST(XPRReferences, Rename)
{
    const struct
    {
        const char *text;
        std::vector<UT_Value> oldPath, newPath, oldNames, newNames;
        const char *result;
    } cases[] = {
        {"/a/c:x + /ab:x", values({"a"}), values({"b"}), {}, {}, "/b/c:x + /ab:x"},
        {"/a:x.y + /c:x", values({"a"}), values({"b"}), values({"x"}), values({"z"}),
         "/b:z.y + /c:x"},
        {"/g1/blur1:size{/g1/blur1:size}", values({"g1", "blur1"}), values({"g1", "sharp"}),
         {}, {}, "/g1/sharp:size{/g1/blur1:size}"},
        {"sin(/a:x) * 2", values({"a"}), values({"b", "c"}), {}, {}, "sin( /b/c:x ) * 2"},
        // An empty old path matches every reference, those of this node too.
        {"x + /a:x.w + y", {}, {}, values({"x"}), values({"z"}), "z + /a:z.w + y"},
        // A path that becomes empty leaves a reference to the current node.
        {"/a:x", values({"a"}), {}, {}, {}, "x"},
        // A name is never renamed to nothing.
        {"x", {}, {}, values({"x"}), {}, "x"},
        {"/ab:x", values({"a"}), values({"b"}), {}, {}, "/ab:x"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        tree->renameRefs(c.oldPath, c.newPath, c.oldNames, c.newNames);
        EXPECT_EQ(printed(*tree), c.result);
    }
}

// 2 ^ (3 ^ 2) needs its parentheses because ^ groups from the left, while (-2) ^ 2 can lose them
// because the minus binds tighter. 16777217 is 2 to the 24th plus 1, which a float cannot hold, so
// it prints as 16777216.0.
TEST(XPRReferences, PrintedTextCompilesToTheSameTree)
{
    const struct { const char *text; const char *printed; } cases[] = {
        {"10 - (5 - 2)", "10 - (5 - 2)"},
        {"(10 - 5) - 2", "10 - 5 - 2"},
        {"-(1 + 2)", "-(1 + 2)"},
        {"/a:x{$F - 1}", "/a:x{( $F  - 1)}"},
        {"sin($F)", "sin(  $F  )"},
        {"a || (b && c)", "a || (b && c)"},
        {"(a == b) < c", "(a == b) < c"},
        {"2 ^ (3 ^ 2)", "2 ^ (3 ^ 2)"},
        {"(-2) ^ 2", "-2 ^ 2"},
        {"-(2 ^ 2)", "-(2 ^ 2)"},
        {"!(a < b)", "!(a < b)"},
        {"f(1 + 2, g())", "f( (1 + 2), g(  ) )"},
        // Real constants stay reals and keep their value.
        {"2.0 ^ -1", "2.0 ^ -1"},
        {"0.1234567", "0.1234567"},
        {"16777217.0", "16777216.0"},
        {"1e30", "1e+30"},
        {"1e39", "1e+39"},
        {"\"a\" + x[3]", "\"a\" + x[3]"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        std::string text = printed(*tree);
        EXPECT_EQ(text, c.printed);
        auto again = XPRtestCompile(text.c_str());
        ASSERT_TRUE(again);
        // A tree alone would not be enough, since a parse that stops early can return one too.
        EXPECT_STREQ(XPRgetErrorMessage(), "");
        EXPECT_EQ(printed(*again), text);
    }
    // Same value after the trip, type included.
    auto tree = XPRtestCompile("0.1234567 * 3.0");
    auto again = XPRtestCompile(printed(*tree).c_str());
    XPR_TestContext context;
    XPR_EvalContext::push(&context);
    // getValue() is called without a prior evaluate(), so a context has to be on the stack by now.
    EXPECT_EQ(XPRtestShow(tree->getValue()), XPRtestShow(again->getValue()));
    XPR_EvalContext::pop();
}

// A higher number binds tighter. || and && share rank 1, so neither goes before the other.
TEST(XPRReferences, Precedence)
{
    const struct { const char *text; int precedence; } cases[] = {
        {"a || b", 1}, {"a && b", 1}, {"a == b", 2}, {"a != b", 2}, {"a < b", 3},
        {"a >= b", 3}, {"a - b", 4}, {"a % b", 5}, {"a ^ b", 6}, {"-a", 7},
        {"!a", 7}, {"f(1)", 8}, {"$F", 9}, {"a", 10}, {"1", 11}, {"\"s\"", 11},
    };
    for (const auto &c : cases)
    {
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->getPrecedence(), c.precedence) << c.text;
    }
    // A kind that is no known operator or leaf ranks below everything else.
    EXPECT_EQ(XPR_ExprNode(999).getPrecedence(), 0);
}

} // namespace
