/*
 * Runs texts through FRD_VonkScanner by way of FRDscanToken and checks the token codes, the value
 * texts and the positions in error reports. Tests that only care about the token sequence use
 * tokens(), which flattens a scan into one line; the error tests call the scanner directly with
 * their own error list pushed around the scan. A scanner gets its stream and any section marker
 * before the first token is asked for. The values it hands out belong to its pool and go back
 * through releaseValues. The last two tests cover that pool and the FRD_Value tree.
 */
#include "FRD_TestReaders.h"

#include "FRD_Scanner.h"
#include "FRD_Value.h"
#include "FRD_VonkScanner.h"
#include "OS_Stream.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The tokens of a text as one line: N(text) for names, I(...) and F(...)
// for numbers with their value text, ? for a bad character, <P> <N> <W>
// <D> for the section markers and the character itself for punctuation.
std::string
tokens(const std::string &text, const char *marker = nullptr)
{
    // The size is passed explicitly so that a NUL inside the text reaches the scanner instead of
    // cutting the text short here.
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    scanner.setSectionMarker(marker);
    std::string out;
    // The bound turns a scanner that never reaches its end into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; guard < 100000; ++guard)
    {
        // Reset for each token, so the missing-value check below sees only what this call
        // delivered.
        FRD_Value *value = nullptr;
        const int code = FRDscanToken(value, scanner);
        if (code == FRD_TOKEN_END)
            break;
        std::string t;
        const std::string v = value ? value->getCText() : "";
        switch (code)
        {
        case FRD_TOKEN_NAME: t = "N(" + v + ")"; break;
        case FRD_TOKEN_INT: t = "I(" + v + ")"; break;
        case FRD_TOKEN_FLOAT: t = "F(" + v + ")"; break;
        case FRD_TOKEN_BADCHAR: t = "?"; break;
        case FRD_TOKEN_PREFS: t = "<P>"; break;
        case FRD_TOKEN_NODES: t = "<N>"; break;
        case FRD_TOKEN_WINDOWS: t = "<W>"; break;
        case FRD_TOKEN_DISPLAY: t = "<D>"; break;
        // Punctuation has no code of its own: the code is the character.
        default: t = std::string(1, char(code)); break;
        }
        // Without this mark a name whose value is missing would print as "N()", the same as an
        // empty quoted string.
        if (!value && (code == FRD_TOKEN_NAME || code == FRD_TOKEN_INT ||
                       code == FRD_TOKEN_FLOAT))
            t += "!novalue";
        out += (out.empty() ? "" : " ") + t;
        // The text is already copied into t, so the value can go back to the pool. For punctuation
        // the pointer is null, which releaseValues accepts.
        scanner.releaseValues(value);
    }
    return out;
}

struct TokenCase
{
    // A std::string and not a char pointer, because some inputs contain a NUL.
    std::string input;
    const char *expected;
};

// Where a longer token cannot be completed, the scanner falls back to the longest valid one and
// goes on from there. "2e+" has no exponent digits, so it gives the integer 2, the name e and a
// bad character; "0x" without a hex digit gives 0 and the name x. A sign counts only when a number
// follows, and it does not combine with hex: "+0x10" is +0 and then x10.
TEST(FRDScanner, TokenTable)
{
    // A string has to close on its own line; otherwise its quote is a bad character and the rest
    // is scanned as plain tokens. If the only quote left on the line is an escaped one, it closes
    // the string and also stays in the text. A NUL ends the input, even inside a string. Markers
    // need the exact words but no word boundary after them, so "%% Nodesx" is a marker followed by
    // the name x.
    const TokenCase cases[] = {
        {"", ""},
        {"abc _x1 A9 a_b", "N(abc) N(_x1) N(A9) N(a_b)"},
        {"007 42 -3 +8", "I(007) I(42) I(-3) I(+8)"},
        {"-.5 +3.e2 5. .25 1e5 1E-3", "F(-.5) F(+3.e2) F(5.) F(.25) F(1e5) F(1E-3)"},
        {"- x", "? N(x)"},
        {"+.x", "? . N(x)"},
        {"+0x10", "I(+0) N(x10)"},
        {"0x1F 0Xa 0x 0xg", "I(0x1F) I(0Xa) I(0) N(x) I(0) N(xg)"},
        {"1.5e 2e+ ", "F(1.5) N(e) I(2) N(e) ?"},
        {". .5 a.b", ". F(.5) N(a) . N(b)"},
        {"!(),:;<=>@[]{}`", "! ( ) , : ; < = > @ [ ] { } `"},
        {"# $ & ' * ? \\ ^ | ~ \x7f \x01", "? ? ? ? ? ? ? ? ? ? ? ?"},
        {"a/b", "N(a) ? N(b)"},
        {"a /* x \n y */ b // z\n c", "N(a) N(b) N(c)"},
        {"a // to the end", "N(a)"},
        {std::string("ab\0cd", 5), "N(ab)"},
        {"\r\n\t\v\f x", "N(x)"},
        // Section markers.
        {"%% Preferences %%\tWindows %% Nodes %% Node Display %% Node GUI",
         "<P> <W> <N> <D> <D>"},
        {"%%  Node GUI", "<D>"},
        {"%%Nodes", "? ? N(Nodes)"},
        {"%% Node  GUI", "? ? N(Node) N(GUI)"},
        {"%% nodes", "? ? N(nodes)"},
        {"%% Nodesx", "<N> N(x)"},
        {"% x", "? N(x)"},
        // Quoted strings.
        {"\"a b\" \"\"", "N(a b) N()"},
        {"\"x\\\"y\" \"t\\tn\\n\"", "N(x\"y) N(t\tn\n)"},
        {"\"a\\\"\nb", "N(a\") N(b)"},
        {"\"a\\\" c\nb", "N(a\") N(c) N(b)"},
        {"\"\nx", "? N(x)"},
        {"\"abc\nx", "? N(abc) N(x)"},
        {std::string("\"ab\0c\"", 6), "? N(ab)"},
        // An escaped backslash before the closing quote ends the string,
        // also when another string follows on the line.
        {"\"a\\\\\" \"b\"", "N(a\\) N(b)"},
        {"\"C:\\\\dir\\\\\" ;", "N(C:\\dir\\) ;"},
        // Bytes from 0x80 pass unchanged inside strings; bare, they are not
        // part of a name.
        {"\"caf\xc3\xa9 \xff\"", "N(caf\xc3\xa9 \xff)"},
        {"\xc3\xa9", "? ?"},
    };
    for (const TokenCase &c : cases)
        EXPECT_EQ(tokens(c.input), c.expected) << "input: " << c.input;
}

TEST(FRDScanner, MarkerComesFirst)
{
    // The marker is scanned ahead of the stream, so it yields its token even when the text is
    // empty. It does not replace a marker in the text itself, hence the two <P> in the last check.
    EXPECT_EQ(tokens("", "%% Nodes\n"), "<N>");
    EXPECT_EQ(tokens("x", "%% Preferences\n"), "<P> N(x)");
    EXPECT_EQ(tokens("%% Preferences\nx;", "%% Preferences\n"), "<P> <P> N(x) ;");
}

// Tokens that cross the 8 KiB chunk boundaries come out whole.
TEST(FRDScanner, TokensAcrossChunks)
{
    // Longer than two chunks of 8192 bytes, so the name always touches at least three of them.
    std::string longName(20000, 'n');
    std::string longString = "\"" + std::string(17000, 's') + "\"";
    std::string text;
    // The name starts at offset 8190, which leaves "ab" in the first chunk and "cdef" in the
    // second.
    text += std::string(8190, ' ') + "abcdef 123.5e7 ";
    text += longName + " " + longString + " %% Nodes";
    // Pads the text to two bytes short of a chunk boundary. The opening quote and q end one chunk
    // and the escaped quote starts the next, so neither the string nor its escape may depend on
    // what is left in the old chunk.
    text += std::string(8192 * 2 - 2 - text.size() % 8192, ' ') + "\"q\\\"r\"";

    const std::string expected = "N(abcdef) F(123.5e7) N(" + longName +
                                 ") N(" + std::string(17000, 's') +
                                 ") <N> N(q\"r)";
    EXPECT_EQ(tokens(text), expected);
}

// A stream that gives a few bytes per read, and may fail at its end.
class DribbleStream : public OS_Stream
{
public:
    DribbleStream(const std::string &text, const char *failure)
        : myText(text), myFailure(failure)
    {
    }
    int64_t read(void *buffer, int64_t count) override
    {
        // Gives the smallest of what is left, 3 and the space offered. The 16 characters used
        // below thus take at least six reads, and the 0 returned after them marks the end.
        int64_t n = int64_t(myText.size() - myPosition);
        if (n > 3)
            n = 3;
        if (n > count)
            n = count;
        std::memcpy(buffer, myText.data() + myPosition, size_t(n));
        myPosition += size_t(n);
        return n;
    }
    int64_t write(const void *, int64_t) override { return 0; }
    const char *getError() const override
    {
        // The failure shows only once all the text has been handed out; until then null means no
        // error.
        return myPosition == myText.size() ? myFailure : nullptr;
    }

private:
    std::string myText;
    size_t myPosition = 0;
    const char *myFailure;
};

TEST(FRDScanner, ShortReadsAndStreamErrors)
{
    UT_ErrorMgr::start();
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);

    // Short reads do not end the input early.
    DribbleStream stream("alpha beta\ngamma", "disk gone");
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    std::vector<std::string> names;
    FRD_Value *value = nullptr;
    // The loop ends at the first token that is not a name, here the end of input. Each text is
    // copied before its value is released, since the pool may then reuse or free it.
    while (FRDscanToken(value, scanner) == FRD_TOKEN_NAME)
    {
        names.push_back(value->getCText());
        scanner.releaseValues(value);
    }
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "gamma"}));

    // The stream's failure at its end is reported once, at the scanner's
    // position when the input ran out (the first fill took all of it).
    ASSERT_EQ(errors.getNumErrors(), 1);
    UT_CharString message;
    errors.getError(0)->getMessage(message);
    EXPECT_STREQ(message.buffer(), "Error on line 1 (col 0): disk gone");
}

TEST(FRDScanner, ErrorReportPosition)
{
    UT_ErrorMgr::start();
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);

    // The marker is not part of the text: the text's first line is line 1.
    UT_StrStream stream;
    stream.setString("\n  x #");
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    scanner.setSectionMarker("%% Nodes\n");
    FRD_Value *value = nullptr;
    EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_NODES);
    EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_NAME);
    EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_BADCHAR);
    EXPECT_EQ(scanner.getLine(), 2);
    // Columns count from 0 and refer to the start of the current token: in "  x #" the x is at 2
    // and the # at 4.
    EXPECT_EQ(scanner.getColumn(), 4);
    scanner.error("bad");
    UT_ErrorMgr::get()->popErrorList();

    ASSERT_EQ(errors.getNumErrors(), 1);
    UT_CharString message;
    errors.getError(0)->getMessage(message);
    EXPECT_STREQ(message.buffer(), "Error on line 2 (col 4): bad");
    EXPECT_GE(errors.getSeverity(), UT_Error::ABORT);
}

TEST(FRDScanner, UnterminatedCommentReportedOnceWhereItStarts)
{
    // The line is where the input ends; the column is the comment's own,
    // or 0 when the comment began on an earlier line.
    const struct
    {
        const char *text;
        const char *marker;
        // Number of names to read before the comment. The comment itself yields no token, so the
        // call after them must already return the end.
        int names;
        const char *report;
    } cases[] = {
        {"/* abc\n", nullptr, 0, "Error on line 2 (col 0): Unterminated comment"},
        {"/* abc", "%% Nodes\n", 0, "Error on line 1 (col 0): Unterminated comment"},
        {"a /* abc", nullptr, 1, "Error on line 1 (col 2): Unterminated comment"},
        {"ab\n  cd /* one ", nullptr, 2, "Error on line 2 (col 5): Unterminated comment"},
        {"a /* one\ntwo\n  three", nullptr, 1,
         "Error on line 3 (col 0): Unterminated comment"},
    };
    for (const auto &c : cases)
    {
        UT_ErrorMgr::start();
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        UT_StrStream stream;
        stream.setString(c.text);
        FRD_VonkScanner scanner;
        scanner.setStream(&stream);
        scanner.setSectionMarker(c.marker);
        FRD_Value *value = nullptr;
        // The marker's token comes before anything from the text, so it has to be taken first.
        if (c.marker)
        {
            EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_NODES);
        }
        for (int i = 0; i < c.names; ++i)
            EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_NAME) << c.text;
        EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_END) << c.text;
        // Asking again after the end gives the end again, and the single report expected below
        // shows that the second call does not repeat the error.
        EXPECT_EQ(FRDscanToken(value, scanner), FRD_TOKEN_END) << c.text;
        UT_ErrorMgr::get()->popErrorList();

        ASSERT_EQ(errors.getNumErrors(), 1) << c.text;
        UT_CharString message;
        errors.getError(0)->getMessage(message);
        EXPECT_STREQ(message.buffer(), c.report) << c.text;
    }
}

TEST(FRDScanner, ValuePool)
{
    FRD_VonkScanner scanner;
    FRD_Value *a = scanner.makeEmptyValue();
    FRD_Value *b = scanner.makeEmptyValue();
    FRD_Value *c = scanner.makeEmptyValue();
    // The count covers values that are handed out and not yet released.
    EXPECT_EQ(scanner.getNumPooledValues(), 3);

    // Null arguments are skipped, so callers can pass optional values unchecked. Only c is left.
    scanner.releaseValues(a, nullptr, b);
    EXPECT_EQ(scanner.getNumPooledValues(), 1);
    FRD_Value outside;
    scanner.releaseValues(&outside);  // not pooled: left alone
    EXPECT_EQ(scanner.getNumPooledValues(), 1);

    FRD_Value *d = scanner.makeEmptyValue();
    // Frees every pooled value except the one given: with c and d outstanding the count falls from
    // 2 to 1. d points to nothing usable after this.
    scanner.freeValues(c);
    EXPECT_EQ(scanner.getNumPooledValues(), 1);
    scanner.releaseValues(c);
    EXPECT_EQ(scanner.getNumPooledValues(), 0);
    (void)d;
}

TEST(FRDValue, CompareCopyAndConvert)
{
    FRD_Value tree;
    tree.appendChild(FRD_Value("a"));
    FRD_Value inner;
    inner.appendChild(FRD_Value("1"));
    tree.appendChild(inner);

    FRD_Value copy(tree);
    EXPECT_TRUE(copy == tree);
    // The copy is deep: this changes a grandchild of the copy, and tree still shows "(a, (1))"
    // below.
    copy.getChild(1).getChild(0).setText("2");
    EXPECT_FALSE(copy == tree);
    EXPECT_EQ(frdtest::show(tree), "(a, (1))");

    // Assigning a value its own child.
    copy = copy.getChild(1);
    // The source was part of the target, so the assignment has to secure the child's content
    // before it drops the old children.
    EXPECT_EQ(frdtest::show(copy), "(2)");

    EXPECT_TRUE(FRD_Value("x").matches("x"));
    // Null is a legal argument and does not match a value that holds children.
    EXPECT_FALSE(tree.matches(nullptr));
    EXPECT_FALSE(FRD_Value("x").matches("y"));

    int i = 0;
    unsigned long u = 0;
    float f = 0;
    EXPECT_TRUE(FRD_Value("-12").toInt(i));
    EXPECT_EQ(i, -12);
    // The whole text has to be a number; a valid start such as "12" is not enough.
    EXPECT_FALSE(FRD_Value("12x").toInt(i));
    // A negative number is refused, not wrapped round to a large unsigned one.
    EXPECT_FALSE(FRD_Value("-1").toUnsigned(u));
    EXPECT_TRUE(FRD_Value("7").toUnsigned(u));
    EXPECT_EQ(u, 7u);
    EXPECT_TRUE(FRD_Value("2.5").toFloat(f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    // A value without text is not read as 0, although its text reads as "" and not as null.
    EXPECT_FALSE(FRD_Value().toFloat(f));
    EXPECT_STREQ(FRD_Value().getCText(), "");
}

} // namespace
