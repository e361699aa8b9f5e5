/*
 * Checks the string helpers: parsing and formatting of numbers, names, quoting, splitting,
 * comparison and wildcard matching. Most tests run a table of cases through one function and print
 * the failing input. The parsers return success and leave the output alone on failure, while the
 * number formatters return a pointer to a buffer that belongs to the thread and is reused by the
 * next call of the same family. The quote and unquote functions are tested apart and then as a
 * round trip, and the splitters cut the caller's text in place.
 */
#include "UT_String.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives null a visible form of its own. Building a std::string from a null pointer is undefined,
// and the comparisons below have to tell null from the empty string.
std::string str(const char *s) { return s ? s : "<null>"; }

TEST(StringParse, Bool)
{
    // Blanks are skipped before the word but not accepted after it, so "  on" has a value and "1 "
    // has none.
    struct Case { const char *text; int expect; } cases[] = {   // -1: no value
        {"0", 0}, {"1", 1}, {"f", 0}, {"fal", 0}, {"false", 0}, {"t", 1}, {"TRUE", 1},
        {"n", 0}, {"No", 0}, {"Y", 1}, {"yes", 1}, {"Off", 0}, {"ON", 1}, {"  on", 1},
        {"False", -1}, {"F", -1}, {"o", -1}, {"1 ", -1}, {"yes please", -1}, {"", -1},
        {"   ", -1}, {nullptr, -1}, {"01", -1}, {"truex", -1},
    };
    for (const Case &c : cases)
    {
        // The two variables start out opposite, so a failed parse that wrote either value would
        // change one of them.
        bool v = true, w = false;
        bool ok = UTparseBool(c.text, &v);
        UTparseBool(c.text, &w);
        EXPECT_EQ(ok, c.expect >= 0) << str(c.text);
        if (c.expect >= 0)
            EXPECT_EQ(v, c.expect == 1) << str(c.text);
        else
            EXPECT_TRUE(v && !w) << str(c.text);   // untouched
    }
}

TEST(StringParse, Integers)
{
    // The flag allows other text after the number, so "42abc" gives 42 with it and fails without.
    // It does not excuse overflow: twenty nines fail even with the flag set.
    struct Case { const char *text; bool trailing; bool ok; int64_t value; } ints[] = {
        {" 42", false, true, 42}, {"42 ", false, false, 0}, {"42abc", false, false, 0},
        {"42abc", true, true, 42}, {"+7", false, true, 7}, {"-0", false, true, 0},
        {"-", false, false, 0}, {"", false, false, 0}, {nullptr, false, false, 0},
        {"- 1", false, false, 0}, {"2147483647", false, true, INT_MAX},
        {"-2147483648", false, true, INT_MIN}, {"2147483648", false, false, 0},
        {"-2147483649", false, false, 0}, {"99999999999999999999", true, false, 0},
    };
    for (const auto &c : ints)
    {
        // 99 appears in no row, so it shows whether a failed parse wrote to the output.
        int v = 99;
        EXPECT_EQ(UTparseInt(c.text, &v, c.trailing), c.ok) << str(c.text);
        EXPECT_EQ(v, c.ok ? c.value : 99) << str(c.text);
    }

    unsigned u = 99;
    EXPECT_TRUE(UTparseUInt(" 42", &u));
    EXPECT_EQ(u, 42u);
    // The unsigned parsers take no sign at all, not even a plus.
    EXPECT_FALSE(UTparseUInt("-1", &u));
    EXPECT_FALSE(UTparseUInt("+1", &u));
    EXPECT_TRUE(UTparseUInt("4294967295", &u));
    EXPECT_EQ(u, UINT_MAX);
    EXPECT_FALSE(UTparseUInt("4294967296", &u));   // no wrap to 0
    EXPECT_EQ(u, UINT_MAX);

    uint64_t u64 = 0;
    EXPECT_TRUE(UTparseUInt64("18446744073709551615", &u64));
    EXPECT_EQ(u64, UINT64_MAX);
    EXPECT_FALSE(UTparseUInt64("18446744073709551616", &u64));
    unsigned long ul = 0;
    // 2^32 fits here only where unsigned long has 64 bits.
    EXPECT_TRUE(UTparseULong("4294967296", &ul));
    EXPECT_EQ(ul, 4294967296ul);
    int64_t i64 = 0;
    EXPECT_TRUE(UTparseInt64("-9223372036854775808", &i64));
    EXPECT_EQ(i64, INT64_MIN);
    EXPECT_FALSE(UTparseInt64("9223372036854775808", &i64));
}

TEST(StringParse, Reals)
{
    // Blanks alone are not a number, even when trailing text is allowed.
    struct Case { const char *text; bool trailing; bool ok; double value; } cases[] = {
        {"1e3", false, true, 1000}, {" 2.5", false, true, 2.5}, {"abc", false, false, 0},
        {"2.5x", false, false, 0}, {"2.5x", true, true, 2.5}, {"", false, false, 0},
        {"  ", true, false, 0}, {nullptr, false, false, 0}, {"-.5", false, true, -0.5},
    };
    for (const Case &c : cases)
    {
        double d = 7;
        float f = 7;
        EXPECT_EQ(UTparseDouble(c.text, &d, c.trailing), c.ok) << str(c.text);
        EXPECT_EQ(UTparseFloat(c.text, &f, c.trailing), c.ok) << str(c.text);
        EXPECT_EQ(d, c.ok ? c.value : 7) << str(c.text);
        EXPECT_EQ(f, c.ok ? float(c.value) : 7.0f) << str(c.text);
    }
    float f = 0;
    // 1e39 is above the largest float, about 3.4e38. Unlike the integer parsers, this one succeeds
    // and returns infinity.
    EXPECT_TRUE(UTparseFloat("1e39", &f));
    EXPECT_TRUE(std::isinf(f));
}

TEST(StringConvert, Integers)
{
    EXPECT_STREQ(UTintToText(INT_MIN), "-2147483648");
    EXPECT_STREQ(UTintToText(0), "0");
    // The width counts digits and not the sign, so -7 at width 3 takes four characters. A longer
    // number is not shortened.
    EXPECT_STREQ(UTintToTextPadded(7, 3), "007");
    EXPECT_STREQ(UTintToTextPadded(-7, 3), "-007");
    EXPECT_STREQ(UTintToTextPadded(-5, 3), "-005");
    EXPECT_STREQ(UTintToTextPadded(12345, 3), "12345");
    EXPECT_STREQ(UTuint64ToText(0), "0");
    EXPECT_STREQ(UTuint64ToText(UINT64_MAX), "18446744073709551615");
    EXPECT_STREQ(UTint64ToText(INT64_MIN), "-9223372036854775808");
    EXPECT_STREQ(UTuintToText(UINT_MAX), "4294967295");
    EXPECT_STREQ(UTulongToTextPadded(5, 2), "05");
    EXPECT_STREQ(UTuint64ToTextPadded(5, 0), "5");
    // A width beyond the buffer is cut: 29 characters with the sign.
    EXPECT_EQ(strlen(UTintToTextPadded(1, 100)), 29u);
    // The total length stays at 29, so a negative number gets one digit less: the sign and 28
    // digits.
    EXPECT_EQ(strlen(UTintToTextPadded(-1, 100)), 29u);
    EXPECT_EQ(UTintToTextPadded(-1, 100)[0], '-');

    // Each family has its own buffer: unsigned long and the 64-bit type
    // are one type on this machine but two families.
    const char *a = UTulongToText(1);
    const char *b = UTuint64ToText(2);
    EXPECT_STREQ(a, "1");
    EXPECT_STREQ(b, "2");
    // And each thread has its own.
    const char *mine = UTintToText(11);
    // The other thread formats and ends before the check, so a shared buffer would now hold "22".
    std::thread([] { UTintToText(22); }).join();
    EXPECT_STREQ(mine, "11");
}

TEST(StringConvert, RealsBoolsSizes)
{
    EXPECT_STREQ(UTfloatToText(0.5f), "0.5");
    EXPECT_STREQ(UTdoubleToText(1e20), "1e+20");
    // The last argument chooses what the precision counts: with true significant digits (3.14),
    // with false digits after the point (3.142).
    EXPECT_STREQ(UTdoubleToTextPrecision(3.14159, 3, true), "3.14");
    EXPECT_STREQ(UTdoubleToTextPrecision(3.14159, 3, false), "3.142");
    EXPECT_STREQ(UTfloatToTextPrecision(2.5f, 1, false), "2.5");
    // Written out, 1e300 needs 301 digits before the point, so the text is cut to the buffer.
    EXPECT_EQ(strlen(UTdoubleToTextPrecision(1e300, 2, false)), 29u);
    EXPECT_STREQ(UTboolToText(true), "true");
    EXPECT_STREQ(UTboolToText(false), "false");

    // The unit is chosen from the exact size before rounding. 1048575 is one byte short of 1M, so
    // it stays in K and rounds to 1024K.
    struct Case { int64_t n; const char *text; } sizes[] = {
        {0, "0K"}, {512, "1K"}, {1536, "2K"}, {1048575, "1024K"}, {1048576, "1M"},
        {1073741823, "1024M"}, {1073741824, "1.0G"}, {1610612736, "1.5G"},
    };
    for (const Case &c : sizes)
    {
        // The text already in the string has to survive, since the size is appended.
        UT_CharString out("size ");
        UTformatSize(c.n, out);
        EXPECT_STREQ(out.buffer(), ("size " + std::string(c.text)).c_str()) << c.n;
    }
}

// The general float forms must give printf's text for every float: a sweep
// over bit patterns of both signs (every exponent, many mantissas), and the
// values at the edges of the form without exponent and of rounding.
TEST(StringConvert, GeneralFloatsAsPrintf)
{
    // With six digits 999999.4 prints as 999999 but 999999.5 rounds up to 1e+06, and 1e-4 is the
    // smallest power of ten printed without an exponent.
    std::vector<float> values = {0.0f, -0.0f, 1e-4f, 9.9999e-5f, 0.5f, 2.5f, 0.125f,
                                 999999.5f, 1e6f, 999999.4f, 123456789.0f, 999999999.0f,
                                 1e9f, 16777216.0f, 0.1f, 1.0f / 3.0f, 3.14159265f,
                                 INFINITY, -INFINITY, NAN, 1e-45f, 3.4e38f};
    // The loop ends before 0x7f800000, the pattern of infinity, so it yields only finite values.
    // The step is odd, so the low mantissa bits vary too; it gives about 32,600 patterns, each
    // used with both signs.
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 65521)
    {
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        values.push_back(f);
        values.push_back(-f);
    }
    char expect[64];
    for (float v : values)
    {
        snprintf(expect, sizeof(expect), "%g", double(v));
        ASSERT_STREQ(UTfloatToText(v), expect) << double(v);
        // 9 digits are enough to tell any two floats apart.
        for (int digits : {1, 3, 6, 9})
        {
            snprintf(expect, sizeof(expect), "%.*g", digits, double(v));
            ASSERT_STREQ(UTfloatToTextPrecision(v, digits, true), expect)
                << double(v) << " digits " << digits;
        }
    }
}

TEST(StringNames, Identifiers)
{
    // Each byte that does not fit becomes one underscore: a leading digit is replaced, not
    // prefixed, and the two bytes of the accented letter give two. The empty string counts as an
    // identifier; null does not, and stays null.
    struct Case { const char *text; bool ident; const char *made; } cases[] = {
        {"", true, ""}, {"_x1", true, "_x1"}, {"1x", false, "_x"}, {"a b-c", false, "a_b_c"},
        {"caf\xc3\xa9", false, "caf__"}, {nullptr, false, nullptr},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(UTisIdentifier(c.text), c.ident) << str(c.text);
        UT_CharString s(c.text);
        UTmakeIdentifier(s);
        EXPECT_EQ(str(s.buffer()), str(c.made)) << str(c.text);
    }
}

TEST(StringNames, Increment)
{
    // The number is rewritten without its leading zeros, so "007" becomes "8". The last row has a
    // number too long to count up, and a 1 is appended instead.
    struct Case { const char *in, *out; } cases[] = {
        {"", "1"}, {"name", "name1"}, {"name9", "name10"}, {"name09", "name10"},
        {"shot1.5", "shot1.6"}, {"007", "8"}, {"n2147483647", "n2147483648"},
        {"n99999999999", "n999999999991"},
    };
    for (const Case &c : cases)
    {
        UT_CharString s(c.in);
        UTincrementName(s);
        EXPECT_STREQ(s.buffer(), c.out) << c.in;
    }
    // A null string is treated like an empty one.
    UT_CharString none;
    UTincrementName(none);
    EXPECT_STREQ(none.buffer(), "1");
}

TEST(StringQuote, Table)
{
    // Only plain identifiers stay bare. Tab and newline become escapes, while other control bytes
    // turn into underscores first, so the text with byte 1 becomes a_b and needs no quotes. Its
    // literal is split because the hex escape would otherwise take in the b.
    struct Case { const char *text, *quoted; } cases[] = {
        {"abc", "abc"}, {"_a1", "_a1"}, {"a b", "\"a b\""}, {"a\tb", "\"a\\tb\""},
        {"a\nb", "\"a\\nb\""}, {"say \"hi\"", "\"say \\\"hi\\\"\""}, {"c:\\x", "\"c:\\\\x\""},
        {"2d", "\"2d\""}, {"", "\"\""}, {nullptr, "\"\""}, {"a\x01" "b", "a_b"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""}, {"x\x7f", "x_"},
    };
    for (const Case &c : cases)
    {
        // The old content has to be replaced, not added to.
        UT_CharString out("old");
        EXPECT_STREQ(UTquoteString(out, c.text), c.quoted) << str(c.text);
    }
}

TEST(StringQuote, UnquoteTable)
{
    // Text that doesn't start with a quote passes unchanged. Otherwise an unknown escape gives the
    // character itself, a quote in the middle is kept, and a missing closing quote or a lone
    // backslash at the end is tolerated. An empty pair of quotes yields a null buffer, unlike the
    // empty text.
    struct Case { const char *text, *plain; } cases[] = {
        {"abc", "abc"}, {"\"a b\"", "a b"}, {"\"a\\tb\\n\"", "a\tb\n"}, {"\"a\\qb\"", "aqb"},
        {"\"mid\"quote\"", "mid\"quote"}, {"\"open", "open"}, {"\"end\\", "end"},
        {"\"raw\ttab\"", "raw_tab"}, {"\"\xe6\x97\xa5\"", "\xe6\x97\xa5"}, {"", ""},
        {"\"\"", nullptr}, {nullptr, nullptr}, {"bare \"x\"", "bare \"x\""},
    };
    for (const Case &c : cases)
    {
        UT_CharString out("old");
        EXPECT_EQ(str(UTunquoteString(out, c.text)), str(c.plain)) << str(c.text);
        if (!c.text)
            continue;
        // The counted form reads only its bytes.
        std::string longer = std::string(c.text) + "\"tail\\";
        // The extra tail holds a quote and a backslash, so reading past the count would alter the
        // result.
        UT_CharString counted("old");
        EXPECT_EQ(str(UTunquoteString(counted, longer.c_str(), int(strlen(c.text)))),
                  str(c.plain)) << str(c.text);
    }
}

// Every text without control bytes other than tab and newline comes back
// unchanged, UTF-8 included.
TEST(StringQuote, RoundTrip)
{
    const char *texts[] = {
        "plain", "two words", "tab\tand\nnewline", "quote \" and \\ backslash",
        "\"leading and trailing\"", "trailing\\", "\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac",
        "\xf0\x9f\x8e\xac clap", "9lives", "{braces} [and] $(cmd) `x`", "a\"", "\\\"",
    };
    for (const char *t : texts)
    {
        UT_CharString quoted, back;
        UTquoteString(quoted, t);
        // Newlines are escaped, so quoted text stays on one line.
        EXPECT_EQ(strchr(quoted.buffer(), '\n'), nullptr) << t;
        EXPECT_STREQ(UTunquoteString(back, quoted.buffer()), t) << t;
    }
    // The string may be quoted in place, or from its own tail.
    UT_CharString s("a b");
    // Source and destination are the same buffer here, so the function must not lose the text
    // while it writes the result.
    UTquoteString(s, s.buffer());
    EXPECT_STREQ(s.buffer(), "\"a b\"");
    UT_CharString name("name");
    EXPECT_STREQ(UTquoteString(name, name.buffer()), "name");
    // buffer(2) starts two characters into "name", at "me".
    EXPECT_STREQ(UTquoteString(name, name.buffer(2)), "me");
    UTunquoteString(s, s.buffer());
    EXPECT_STREQ(s.buffer(), "a b");
}

TEST(StringQuote, BracedWord)
{
    UT_CharString out("x ");
    // The word is appended, with braces only where it needs them.
    UTappendBracedWord("abc_1", out);
    out.append(' ');
    UTappendBracedWord("a b", out);
    EXPECT_STREQ(out.buffer(), "x abc_1 {a b}");
}

std::vector<std::string> splitWords(const char *text)
{
    // The split writes terminators into the text and returns pointers into it, so it gets a
    // writable copy that includes the final zero.
    std::vector<char> buf(text, text + strlen(text) + 1);
    std::vector<char *> words = {nullptr};   // cleared by the split
    UTsplitWords(buf.data(), words);
    // The words are copied into strings before the buffer they point into goes away.
    return std::vector<std::string>(words.begin(), words.end());
}

std::vector<std::string> splitString(const char *text, bool skip, const char *seps,
                                     const char *open = nullptr, const char *close = nullptr)
{
    std::vector<char> buf(text, text + strlen(text) + 1);
    std::vector<char *> tokens;
    UTsplitString(buf.data(), tokens, skip, seps, open, close);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

using Words = std::vector<std::string>;

TEST(StringSplit, Words)
{
    // The outer quotes or braces are removed and inner braces stay, so {four {five}} gives four
    // {five}. A closing brace ends the word even without a blank after it, a quote inside a word
    // is an ordinary character, and an unclosed word runs to the end of the text.
    struct Case { const char *text; Words words; } cases[] = {
        {"one \"two three\" {four {five}} six", {"one", "two three", "four {five}", "six"}},
        {"  a\t b \n", {"a", "b"}}, {"", {}}, {"{}", {""}}, {"{a}{b}", {"a", "b"}},
        {"x\"y\"z w", {"x\"y\"z", "w"}}, {"\"open end", {"open end"}}, {"{a {b}", {"a {b}"}},
        {"\"\" x", {"", "x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitWords(c.text), c.words) << c.text;
}

TEST(StringSplit, Tokens)
{
    EXPECT_EQ(splitString("a,,b", false, ","), (Words{"a", "", "b"}));
    // A leading separator gives an empty token, but a trailing one gives none.
    EXPECT_EQ(splitString(",a,", false, ","), (Words{"", "a"}));
    EXPECT_EQ(splitString("/usr/local/bin", false, "/"), (Words{"", "usr", "local", "bin"}));
    EXPECT_EQ(splitString("720x486", false, "xX"), (Words{"720", "486"}));
    EXPECT_EQ(splitString("  a b   c", true, nullptr), (Words{"a", "b", "c"}));
    // The closing quote ends the first token, so the comma after it ends a second, empty one.
    EXPECT_EQ(splitString("\"x y\",z", false, ",", "\"", "\""), (Words{"x y", "", "z"}));
    // Opening and closing characters pair up by position: "(" with ")" and "[" with "]". Null
    // separators mean blanks.
    EXPECT_EQ(splitString("(a b) c", true, nullptr, "([", ")]"), (Words{"a b", "c"}));
    EXPECT_EQ(splitString("[open", true, nullptr, "([", ")"), (Words{"open"}));

    std::vector<char> buf = {'a', ':', 'b', 0};
    std::vector<char *> tokens = {nullptr};
    UTsplitString(buf.data(), tokens, false, ":");
    EXPECT_EQ(tokens.size(), 3u);   // appended, not cleared
    char empty[] = "";
    tokens.push_back(empty);
    // Both the null pointer at the front and the empty string at the back are removed, and the
    // rest keep their order.
    UTremoveEmptyStrings(tokens);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_STREQ(tokens[0], "a");
    EXPECT_STREQ(tokens[1], "b");
}

TEST(StringSplit, FindFirstOfAndStrdup)
{
    EXPECT_EQ(UTfindFirstOf("abc/def", "/"), 3);
    EXPECT_EQ(UTfindFirstOf("/abc", "/"), 0);
    // 0 can mean a match at the start, no match or null text, so callers can't tell these apart by
    // the result.
    EXPECT_EQ(UTfindFirstOf("abc", "/"), 0);
    EXPECT_EQ(UTfindFirstOf(nullptr, "/"), 0);
    char *copy = UTstrdup("hello");
    EXPECT_STREQ(copy, "hello");
    // The copy belongs to the caller and is released with delete[].
    delete[] copy;
    EXPECT_EQ(UTstrdup(nullptr), nullptr);
}

// strcasecmp promises only the sign of its result, not its size.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(StringCompare, Natural)
{
    // Digit runs compare by value. When the values are equal, extra leading zeros put a text first
    // if the run ends it (a01 before a1) but do not count when more text follows (x1y equals
    // x01y).
    struct Case { const char *a, *b; int expect; } cases[] = {
        {"a10", "a9", 1}, {"a", "a", 0}, {"", "a", -1}, {"a", "", 1}, {"a01", "a1", -1},
        {"a1", "a01", 1}, {"x1y", "x01y", 0}, {"img9.tif", "img10.tif", -1}, {"a2", "a10", -1},
        {"abc", "abd", -1}, {"a1", "ab", -1},
        // Runs longer than any integer still compare by value.
        {"f4294967296", "f1", 1}, {"f99999999999999999999", "f100000000000000000000", -1},
        {"f000000000000000000000000007", "f7", -1},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(UTcompareNatural(c.a, c.b), c.expect) << c.a << " " << c.b;
        // Swapping the arguments has to negate the result, or sorting with this order would be
        // unreliable.
        EXPECT_EQ(UTcompareNatural(c.b, c.a), -c.expect) << c.b << " " << c.a;
    }
    // The texts already differ at F and f, so the digits are compared as characters and 1 comes
    // before 9.
    EXPECT_LT(UTcompareNaturalNoCase("File10", "file9"), 0);
    // Past the first difference that is not two digits, strcasecmp decides.
    EXPECT_EQ(sign(UTcompareNaturalNoCase("img9", "IMG10")), 1);
    // Here the first difference is between two digits, so the runs compare by value: 2 is less
    // than 10.
    EXPECT_EQ(UTcompareNaturalNoCase("a2", "a10"), -1);
    EXPECT_EQ(UTcompareNaturalNoCase("aB", "ab"), 0);
}

TEST(StringMatch, Pattern)
{
    // Brackets list single characters and a hyphen is one of them, so [a-c] matches "-" but not
    // "b". An empty or unclosed set matches nothing. The long row of a's has no match, and a
    // matcher that tried each split for each star would take far too long on it.
    struct Case { const char *text, *pattern; bool cs, expect; } cases[] = {
        {"image.tif", "*.tif", true, true}, {"IMAGE.TIF", "*.tif", true, false},
        {"IMAGE.TIF", "*.tif", false, true}, {"ab", "a?", true, true}, {"a", "a?", true, false},
        {"b", "[abc]", true, true}, {"d", "[abc]", true, false}, {"B", "[abc]", false, true},
        {"a", "[]", true, false}, {"a", "[a", true, false}, {"-", "[a-c]", true, true},
        {"b", "[a-c]", true, false}, {"", "*", true, true}, {"", "", true, true},
        {"abc", "a**c", true, true}, {"abxbcd", "a*b?d", true, true}, {"abcbd", "a*b?d", true, false}, {"abc", "*b", true, false},
        {"x.tif.bak", "*.tif", true, false}, {"shot_010.tif", "shot_0[01]?.*", true, true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "a*a*a*a*a*a*a*a*a*a*a*b", true, false},
        {nullptr, "*", true, false}, {"a", nullptr, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UTmatchPattern(c.text, c.pattern, c.cs), c.expect)
            << str(c.text) << " ~ " << str(c.pattern);

    EXPECT_TRUE(UTmatchPatternList("a.png", "*.tif;*.png;", true, ';'));
    EXPECT_FALSE(UTmatchPatternList("a.jpg", "*.tif;*.png", true, ';'));
    // The text too ends at the separator, so this is matched as a.tif.
    EXPECT_TRUE(UTmatchPatternList("a.tif;junk", "*.tif;*.png", true, ';'));
    EXPECT_TRUE(UTmatchPatternList("A.PNG", "*.tif;*.png", false, ';'));

    // A bracket counts as a wildcard even when it is not closed.
    EXPECT_TRUE(UThasWildcards("a[b"));
    EXPECT_TRUE(UThasWildcards("?"));
    EXPECT_FALSE(UThasWildcards("plain"));
    EXPECT_FALSE(UThasWildcards(nullptr));

    std::vector<UT_CharString> names = {"a.tif", "b.png", UT_CharString(), "c.tif"};
    // The matching names move to the front in their order and the result is their number; the null
    // string is dropped.
    EXPECT_EQ(UTfilterByPattern(names, "*.tif"), 2);
    EXPECT_STREQ(names[0].buffer(), "a.tif");
    EXPECT_STREQ(names[1].buffer(), "c.tif");
}

} // namespace
