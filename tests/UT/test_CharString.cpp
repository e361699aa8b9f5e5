/*
 * Checks a string class that tells an unterminated string, with a null buffer() and length 0, from
 * an empty one that stores just its terminator. The tests follow how strings enter and leave that
 * state through construction, clear, chop, append and assignment. Others fix the results of
 * editing and searching, and the exact capacities that growth, copying and assignment lead to.
 * Comparing begin() before and after a call shows whether the block was kept.
 */
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(CharString, UnterminatedStates)
{
    // No text, a null pointer and a count of zero all give the unterminated state, without taking
    // a block.
    UT_CharString a, b(nullptr), c("abc", 0);
    for (const UT_CharString *s : {&a, &b, &c})
    {
        EXPECT_EQ(s->buffer(), nullptr);
        EXPECT_EQ(s->length(), 0);
        EXPECT_TRUE(s->isEmpty());
        EXPECT_EQ(s->capacity(), 0u);
        // Unterminated sorts before the empty text and equals a null pointer.
        EXPECT_EQ(s->compare(""), -1);
        EXPECT_EQ(s->compare((const char *)nullptr), 0);
    }
    UT_CharString empty("");
    ASSERT_NE(empty.buffer(), nullptr);
    EXPECT_STREQ(empty.buffer(), "");
    EXPECT_EQ(empty.compare(""), 0);
    EXPECT_GT(empty.compare(a), 0);      // terminated empty beats unterminated
    EXPECT_EQ(empty.compare((const char *)nullptr), 1);
}

TEST(CharString, ClearKeepsBlockAndAppendEmpty)
{
    UT_CharString s("abc");
    // begin() still gives the block after clear, while buffer() turns null. That is why the block
    // is followed through begin().
    const char *block = s.begin();
    s.clear();
    EXPECT_EQ(s.buffer(), nullptr);
    EXPECT_EQ(s.length(), 0);
    s.append('x');
    EXPECT_EQ(s.begin(), block);
    EXPECT_STREQ(s.buffer(), "x");

    UT_CharString t;
    // Appending an unterminated string adds nothing, not even a terminator. Appending an empty
    // text, terminated itself, does end the string.
    t.append(UT_CharString());
    EXPECT_EQ(t.buffer(), nullptr);
    t.append("");
    ASSERT_NE(t.buffer(), nullptr);
    EXPECT_STREQ(t.buffer(), "");
    UT_CharString u;
    u.append(UT_CharString(""));
    EXPECT_NE(u.buffer(), nullptr);
}

TEST(CharString, ChopSequence)
{
    UT_CharString s("ab");
    s.chop();
    EXPECT_STREQ(s.buffer(), "a");
    s.chop();
    ASSERT_NE(s.buffer(), nullptr);
    EXPECT_STREQ(s.buffer(), "");
    // With no characters left, this chop takes the terminator itself, and further chops change
    // nothing.
    s.chop();
    EXPECT_EQ(s.buffer(), nullptr);
    s.chop();
    EXPECT_EQ(s.buffer(), nullptr);
}

TEST(CharString, InsertAndReplaceTable)
{
    struct Case { const char *name; void (*op)(UT_CharString &); const char *expect; };
    // Each operation starts from a fresh "abc". In a replace, the position and count name the part
    // removed, and the new text may be longer or shorter: replace(1, 2, "wxyz") keeps "a", drops
    // "bc" and gives "awxyz". When the string is its own argument, the text used is the one from
    // before the call, so "abc" replaced at 1 by itself gives "aabcc".
    const Case cases[] = {
        {"insert end", [](UT_CharString &s) { s.insert(3, 'x'); }, "abcx"},
        {"insert front", [](UT_CharString &s) { s.insert(0, 'x'); }, "xabc"},
        {"insert text", [](UT_CharString &s) { s.insert(1, "yz"); }, "ayzbc"},
        {"insert counted", [](UT_CharString &s) { s.insert(1, "yzw", 2); }, "ayzbc"},
        {"insert fill", [](UT_CharString &s) { s.insert(1, 3, '-'); }, "a---bc"},
        {"replace grow", [](UT_CharString &s) { s.replace(0, 1, "xyz"); }, "xyzbc"},
        {"replace shrink", [](UT_CharString &s) { s.replace(0, 3, "x"); }, "x"},
        {"replace surplus appended", [](UT_CharString &s) { s.replace(1, 2, "wxyz"); }, "awxyz"},
        {"replace counted surplus", [](UT_CharString &s) { s.replace(2, 1, "wxyz", 2); }, "abwx"},
        {"replace by unterminated", [](UT_CharString &s) { s.replace(1, 1, UT_CharString()); }, "ac"},
        {"replace fill", [](UT_CharString &s) { s.replace(1, 1, 3, 'q'); }, "aqqqc"},
        {"replace by self", [](UT_CharString &s) { s.replace(1, 1, s); }, "aabcc"},
        {"append self", [](UT_CharString &s) { s.append(s); }, "abcabc"},
        {"erase", [](UT_CharString &s) { s.erase(1, 1); }, "ac"},
        {"erase ptr range", [](UT_CharString &s) { s.erase(s.begin(), s.begin() + 2); }, "c"},
        {"erase at terminator", [](UT_CharString &s) { s.erase(s.end()); }, "abc"},
        {"erase one", [](UT_CharString &s) { s.erase(s.begin()); }, "bc"},
        {"append count", [](UT_CharString &s) { s.append(2, 'z'); }, "abczz"},
        {"append other part", [](UT_CharString &s) { s.append(UT_CharString("wxyz"), 1, 2); }, "abcxy"},
    };
    for (const Case &c : cases)
    {
        UT_CharString s("abc");
        c.op(s);
        ASSERT_NE(s.buffer(), nullptr) << c.name;
        EXPECT_STREQ(s.buffer(), c.expect) << c.name;
        EXPECT_EQ(s.length(), int(strlen(c.expect))) << c.name;
    }
}

TEST(CharString, Searches)
{
    UT_CharString s("abcabc");
    EXPECT_EQ(s.findChar('c'), 2);
    EXPECT_EQ(s.findLastChar('c'), 5);
    EXPECT_EQ(s.find("ca"), 2);
    EXPECT_EQ(s.find("zz"), -1);
    // The start offset limits where a match may begin, but the result still counts from the front
    // of the string.
    EXPECT_EQ(s.find("a", 1), 3);
    // The terminator can be found, at the index equal to the length.
    EXPECT_EQ(s.findChar('\0'), 6);
    // An unterminated pattern matches at once, at the start offset.
    EXPECT_EQ(s.find(UT_CharString(), 2), 2);
    UT_CharString u;
    EXPECT_EQ(u.find("a"), -1);
    EXPECT_EQ(u.findChar('a'), -1);
    EXPECT_EQ(u.findLastChar('a'), -1);
    EXPECT_EQ(s.compareN(3, 2, "ab"), 0);
}

TEST(CharString, EmbeddedNulAndCopyTo)
{
    UT_CharString s;
    const char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // A counted append stores zero bytes like any others, so length() counts 5 while C functions
    // stop after "ab".
    s.append(bytes, 5);
    EXPECT_EQ(s.length(), 5);
    EXPECT_STREQ(s.buffer(), "ab");

    UT_CharString t("abcd");
    char buf[8];
    // Copies two characters from index 1 and adds a terminator that the returned count leaves out,
    // so the target needs room for one more.
    EXPECT_EQ(t.copyTo(buf, 2, 1), 2);
    EXPECT_STREQ(buf, "bc");
    EXPECT_EQ(UT_CharString().copyTo(buf, 2), 0);
    EXPECT_STREQ(buf, "");

    EXPECT_STREQ(t.substring(1, 2).buffer(), "bc");
    EXPECT_STREQ(t.substring(2).buffer(), "cd");
    EXPECT_EQ(UT_CharString().substring(0, 2).buffer(), nullptr);
}

TEST(CharString, GrowthRule)
{
    UT_CharString s("abc");
    // Three letters take a block of 3, and the terminator then doubles it to 6. Adding 'd' and 'e'
    // fills all 6, so 'f' doubles it to 12.
    EXPECT_EQ(s.capacity(), 6u);
    s.append('d');
    s.append('e');
    EXPECT_EQ(s.capacity(), 6u);
    s.append('f');
    EXPECT_EQ(s.capacity(), 12u);
    EXPECT_STREQ(s.buffer(), "abcdef");

    // A run that does not fit grows to stored + max(stored, n).
    UT_CharString r("ab");     // 3 stored, block 4 (2 then doubled)
    EXPECT_EQ(r.capacity(), 4u);
    r.append("cdefghij");      // 8 more: 3 + 8
    EXPECT_EQ(r.capacity(), 11u);

    // Copies are exact; assignment reuses a large enough block.
    UT_CharString c(s);
    EXPECT_EQ(c.capacity(), 7u);
    const char *block = s.begin();
    UT_CharString xy("xy");
    s = xy;
    EXPECT_EQ(s.begin(), block);
    EXPECT_STREQ(s.buffer(), "xy");
    UT_CharString none;
    s = none;
    EXPECT_EQ(s.buffer(), nullptr);
    s = "q";
    EXPECT_STREQ(s.buffer(), "q");
    s = (const char *)nullptr;
    EXPECT_EQ(s.buffer(), nullptr);
}

// A fresh string takes its block in one allocation, of the size that the
// run and then the terminator grow it to step by step.
TEST(CharString, FreshStringsTakeTheRuleBlock)
{
    struct Case
    {
        const char *what;
        // Returns by value without copying the text block, so the capacity seen in the loop is the
        // one built inside the lambda. For "abcd" that is 8, where a copy would have 5.
        UT_CharString (*make)();
        size_t capacity;
        const char *text;
    } cases[] = {
        {"one letter", [] { return UT_CharString("a"); }, 2u, "a"},
        {"four letters", [] { return UT_CharString("abcd"); }, 8u, "abcd"},
        {"counted", [] { return UT_CharString("abcdef", 3); }, 6u, "abc"},
        {"one character", [] { UT_CharString s; s.append('x'); return s; }, 2u, "x"},
        {"three characters", [] { UT_CharString s; s.append(3, 'x'); return s; }, 6u, "xxx"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UT_CharString s = c.make();
        // A copy would be exact; the block is the one the string made.
        EXPECT_EQ(s.capacity(), c.capacity);
        EXPECT_STREQ(s.buffer(), c.text);
    }
}

// Appending bytes of the string itself, with room in the block and without.
TEST(CharString, AppendFromOwnBlock)
{
    UT_CharString s("abcd");     // block of 8, 5 stored
    ASSERT_EQ(s.capacity(), 8u);
    s.append(s.buffer(1), 3);    // just fits: "bcd"
    EXPECT_STREQ(s.buffer(), "abcdbcd");
    EXPECT_EQ(s.capacity(), 8u);
    // 8 are stored and 7 come in, so the block grows to 8 + 8 = 16. The source lies in the old
    // block, so its bytes must be taken before that block is given up.
    s.append(s.buffer());        // does not fit: the whole text again
    EXPECT_STREQ(s.buffer(), "abcdbcdabcdbcd");
    EXPECT_EQ(s.capacity(), 16u);
    s.append(s.buffer(12), 1);
    EXPECT_STREQ(s.buffer(), "abcdbcdabcdbcdc");
}

// Assigning a counted text stores it in one step: an exact block when it
// does not fit, the old block otherwise, even from its own bytes.
TEST(CharString, AssignCountedText)
{
    UT_CharString s;
    s.assign("abcdef", 3);
    EXPECT_STREQ(s.buffer(), "abc");
    // Three letters and a terminator, without the doubling that construction from the same text
    // would bring.
    EXPECT_EQ(s.capacity(), 4u);
    const char *block = s.begin();
    // A count of -1 takes the whole text up to its terminator.
    s.assign("xy", -1);
    EXPECT_STREQ(s.buffer(), "xy");
    EXPECT_EQ(s.begin(), block);
    s.assign(s.buffer(1), 1);
    EXPECT_STREQ(s.buffer(), "y");
    EXPECT_EQ(s.begin(), block);
    s.assign("abc", 0);
    EXPECT_EQ(s.buffer(), nullptr);
    EXPECT_EQ(s.begin(), block);
    s.assign(nullptr, 5);
    EXPECT_EQ(s.buffer(), nullptr);

    // A longer text from inside the old block.
    UT_CharString t("0123456789");
    // Ten letters gave a block of 20, so the nine bytes fit and move down within it. Source and
    // target overlap.
    t.assign(t.buffer(2), 8);
    EXPECT_STREQ(t.buffer(), "23456789");
    UT_CharString u("ab");
    u.assign("abcdefgh", 8);
    EXPECT_STREQ(u.buffer(), "abcdefgh");
    EXPECT_EQ(u.capacity(), 9u);
    // The growth rule of appending is untouched.
    u.append('i');
    // The exact block of 9 is full, so one more character doubles it.
    EXPECT_EQ(u.capacity(), 18u);
    EXPECT_STREQ(u.buffer(), "abcdefghi");
}

} // namespace
