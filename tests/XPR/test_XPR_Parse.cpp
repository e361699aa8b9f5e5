/*
 * Feeds texts to the parser and checks the printed tree, the error message and the error position.
 * Two helpers turn a tree into text: printed() gives it as an expression, dump() shows node kinds
 * and source spans. Message and position are not part of the tree but belong to the latest parse,
 * so they are read before the next text is compiled. Further tests cover null input, very deep
 * nesting and a parse that follows a failed one.
 */
#include "XPR_TestContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string printed(const XPR_ExprNode *tree)
{
    if (!tree)
        return "null";
    UT_CharString text;
    tree->print(text);
    // An empty UT_CharString may have a null buffer, from which a std::string must not be built.
    return text.buffer() ? text.buffer() : "";
}

// The tree with its kinds and spans: kind[start,end](children); leaves show
// their value, empty slots "-".
std::string dump(const XPR_ExprNode *n)
{
    // Absent children still show as "-", so the slots after them keep their place: a reference has
    // path, names and time, and x without a path or time dumps as (- names -).
    if (!n)
        return "-";
    std::string s;
    int k = n->getKind();
    // Kinds outside this range print as a character below 256 and as a number otherwise. The
    // expected dumps therefore contain the numeric kinds, and renumbering the enum means changing
    // them.
    if (k >= XPR_ExprNode::NAME && k <= XPR_ExprNode::REAL)
    {
        UT_CharString text;
        const_cast<XPR_ExprNode *>(n)->getValue().toString(text, false);
        s = text.buffer();
    }
    else if (k < 256)
        s = std::string(1, char(k));
    else
        s = std::to_string(k);
    s += "[" + std::to_string(n->getStart()) + "," + std::to_string(n->getEnd()) + "]";
    if (n->getNumChildren())
    {
        s += "(";
        for (int i = 0; i < n->getNumChildren(); ++i)
            s += (i ? " " : "") + dump(n->getChild(i));
        s += ")";
    }
    return s;
}

struct ParseCase
{
    const char *text;
    const char *tree;       // the printed tree, or "null"
    const char *message;
    // Counts the characters up to the end of the token that did not fit: in "1 + * 2" the * is the
    // fifth character, so 5. If the text simply ends, this is its length; it is 0 after success.
    int position;
};

// Text after a complete expression gives both a tree and an error, so a non-null tree alone does
// not prove that the whole text was accepted. Parentheses are not kept in the tree but printed
// again where grouping needs them: (10 - 5) - 2 loses them, 10 - (5 - 2) does not. Integers too
// large for an int stop at 2147483647.
TEST(XPRParse, TextsGiveTreesOrErrors)
{
    const ParseCase cases[] = {
        // Complete texts.
        {"1 + 2 * 3", "1 + 2 * 3", "", 0},
        {"(1 + 2) * 3", "(1 + 2) * 3", "", 0},
        {"10 - (5 - 2)", "10 - (5 - 2)", "", 0},
        {"(10 - 5) - 2", "10 - 5 - 2", "", 0},
        {"-(1 + 2)", "-(1 + 2)", "", 0},
        {"2^3^2", "2 ^ 3 ^ 2", "", 0},
        {"2**3", "2 ^ 3", "", 0},
        {"2^-1", "2 ^ -1", "", 0},
        {"-2^2", "-2 ^ 2", "", 0},
        {"--1", "--1", "", 0},
        {"+-+1", "-1", "", 0},
        {"!x", "!x", "", 0},
        {"1 || 0 && 0", "1 || 0 && 0", "", 0},
        {"a <= b != c > d", "a <= b != c > d", "", 0},
        {"a == (b == c)", "a == (b == c)", "", 0},
        {"010", "8", "", 0},
        {"08", "0", "", 0},
        {"0x1F", "31", "", 0},
        {"0X1f", "31", "", 0},
        {"2147483648", "2147483647", "", 0},
        {"0xFFFFFFFFF", "2147483647", "", 0},
        {"1e3", "1000.0", "", 0},
        {"1.", "1.0", "", 0},
        {".5", "0.5", "", 0},
        {"2.5e-1", "0.25", "", 0},
        {"08.5", "8.5", "", 0},
        {"\"a b\"", "\"a b\"", "", 0},
        {"\"line\nbreak\"", "\"line\nbreak\"", "", 0},
        {"\t1\r\n", "1", "", 0},
        {"/g1/blur1:size.x{$F - 1}", "/g1/blur1:size.x{( $F  - 1)}", "", 0},
        {"size.x", "size.x", "", 0},
        {"x[2]", "x[2]", "", 0},
        {"x[010].y", "x[8].y", "", 0},
        {"f()", "f(  )", "", 0},
        {"sin($F)", "sin(  $F  )", "", 0},
        {"clamp(x, 1 + 2, -y)", "clamp( x, (1 + 2), (-y) )", "", 0},
        // A complete expression followed by text that does not continue it.
        {"1 2", "1", "parse error", 3},
        {"x = 1", "x", "parse error", 3},
        {"1.2.3", "1.2", "parse error", 5},
        {"(1))", "1", "parse error", 4},
        {"a.b c", "a.b", "parse error", 5},
        {"1 e5", "1", "parse error", 4},
        {"0x", "0", "parse error", 2},
        {"1e+", "1", "parse error", 2},
        {"a:b", "a", "parse error", 2},
        {"1 & 2", "1", "parse error", 3},
        {"1 | 2", "1", "parse error", 3},
        // No complete expression.
        {"", "null", "parse error", 0},
        {"   ", "null", "parse error", 3},
        {"1 +", "null", "parse error", 3},
        {"1 + * 2", "null", "parse error", 5},
        {"@1", "null", "parse error", 1},
        {"'1'", "null", "parse error", 1},
        {"a . 1", "null", "parse error", 5},
        {"\"abc", "null", "parse error", 1},
        {"f(", "null", "parse error", 2},
        {"f(1,)", "null", "parse error", 5},
        {"(1", "null", "parse error", 2},
        {"/a", "null", "parse error", 2},
        {"/a:", "null", "parse error", 3},
        {"x[a]", "null", "parse error", 3},
        {"$", "null", "parse error", 1},
        {"$1", "null", "parse error", 2},
        {"x{1", "null", "parse error", 3},
        {"\xc3\xa9", "null", "parse error", 1},
    };
    for (const ParseCase &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto tree = XPRtestCompile(c.text);
        EXPECT_EQ(printed(tree.get()), c.tree);
        EXPECT_STREQ(XPRgetErrorMessage(), c.message);
        EXPECT_EQ(XPRgetErrorPosition(), c.position);
    }
}

TEST(XPRParse, NullInputIsEmpty)
{
    // Goes through the three parser calls directly. The message must still be readable once the
    // tokens are released.
    XPRsetInput(nullptr);
    EXPECT_EQ(XPRparse(), nullptr);
    XPRreleaseTokens();
    EXPECT_STREQ(XPRgetErrorMessage(), "parse error");
    EXPECT_EQ(XPRgetErrorPosition(), 0);
}

// Spans are zero-based and inclusive. A binary operator covers just its own characters, and a
// unary one runs from its sign to the end of its operand's span: in -(1 + 2) the operand is the +
// at 4, so the result is 0-4 and leaves out the closing parenthesis. A call covers only the
// function name.
TEST(XPRParse, KindsAndSpans)
{
    const struct { const char *text; const char *dump; } cases[] = {
        {"1 + 2.5", "+[2,2](1[0,0] 2.5[4,6])"},
        {"a || b", "266[2,3](272[0,0](- 274[0,0](a[0,0]) -) 272[5,5](- 274[5,5](b[5,5]) -))"},
        {"-(1 + 2)", "268[0,4](+[4,4](1[2,2] 2[6,6]))"},
        {"!1", "![0,1](1[1,1])"},
        {"+ 1", "1[2,2]"},
        {"\"s\"", "\"s\"[0,2]"},
        {"x[010]", "272[0,5](- 274[0,5](x[8][0,5]) -)"},
        {"$abc", "271[0,3](abc[1,3])"},
        {"$ abc", "271[0,4](abc[2,4])"},
        {"foo(1, 2)", "270[0,2](foo[0,2] 275[4,4](1[4,4] 2[7,7]))"},
        {"f()", "270[0,0](f[0,0])"},
        {"/g1/b:s.x{3}",
         "272[0,10](273[0,4](g1[1,2] b[4,4]) 274[6,8](s[6,6] x[8,8]) 3[10,10])"},
        {"s{1 + 2}", "272[0,4](- 274[0,0](s[0,0]) +[4,4](1[2,2] 2[6,6]))"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        EXPECT_EQ(dump(tree.get()), c.dump);
    }
}

std::string repeat(const char *text, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += text;
    return s;
}

// Each "1+(" leaves three symbols waiting on the parser's stack, so 3000 of them come to 9000 and
// fit, while 5000 come to 15000 and do not.
TEST(XPRParse, DeepNestingOverflowsTheParserStackNotTheMachine)
{
    struct Case
    {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {repeat("(", 5000) + "1" + repeat(")", 5000), true},
        {repeat("(", 20000) + "1" + repeat(")", 20000), false},
        {repeat("-", 9000) + "1", true},
        {repeat("-", 20000) + "1", false},
        {repeat("1+(", 3000) + "1" + repeat(")", 3000), true},
        {repeat("1+(", 5000) + "1" + repeat(")", 5000), false},
        // A long chain grows the tree, not the parser's stack.
        {"1" + repeat("+1", 9000), true},
        {"1" + repeat("+1", 20000), false},
    };
    XPR_TestContext context;
    XPR_EvalContext::push(&context);
    for (const Case &c : cases)
    {
        // Only the first characters and the length are shown, as the texts run to tens of
        // thousands of characters.
        SCOPED_TRACE(c.text.substr(0, 12) + "... of " + std::to_string(c.text.size()));
        auto tree = XPRtestCompile(c.text.c_str());
        if (!c.parses)
        {
            EXPECT_FALSE(tree);
            EXPECT_STREQ(XPRgetErrorMessage(), "parser stack overflow");
            continue;
        }
        ASSERT_TRUE(tree);
        EXPECT_STREQ(XPRgetErrorMessage(), "");
        // Deep trees evaluate, print and go away without trouble.
        EXPECT_TRUE(tree->evaluate());
        UT_CharString text;
        tree->print(text);
        EXPECT_GT(text.length(), 0);
    }
    XPR_EvalContext::pop();
}

// Success has to reset the message and position as well, or the error of "1 +" would still be
// reported after "2".
TEST(XPRParse, EachParseStartsAfresh)
{
    // A failed parse leaves nothing behind for the next one.
    EXPECT_FALSE(XPRtestCompile("1 +"));
    auto tree = XPRtestCompile("2");
    ASSERT_TRUE(tree);
    EXPECT_EQ(printed(tree.get()), "2");
    EXPECT_STREQ(XPRgetErrorMessage(), "");
    EXPECT_EQ(XPRgetErrorPosition(), 0);
}

} // namespace
