/*
 * Exercises UT_Value, a tagged value that holds a float, int, bool, string or a vector of floats
 * or ints, from construction through arithmetic to reading and writing text. Two text forms are
 * kept apart: toString and fromString use the display form, where a vector opens with its count as
 * in {2 1 2.5}, while save writes the file form < 1 2.5 >. Small helpers build vectors and capture
 * output, so most cases are table rows. Comparisons lean on operator==, which is false for
 * undefined values, null strings and vectors without a block, so those cases check type, size or
 * pointer instead.
 */
#include "UT_Value.h"

#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The parameter is destroyed when the call returns, so the result stays usable only because the
// constructor copies the elements. An empty list gives count 0, for which data() may be null.
UT_Value floats(std::vector<float> v) { return UT_Value(int(v.size()), v.data()); }
UT_Value ints(std::vector<int> v) { return UT_Value(int(v.size()), v.data()); }

TEST(Value, ConstructionAndTypeNames)
{
    EXPECT_EQ(UT_Value().getType(), UT_Value::UNDEFINED);
    // This list and names run in parallel, and the loop also passes its index as the raw type
    // number. The enum order therefore matters: FLOAT is 0 and UNDEFINED is 6.
    const UT_Value::Type all[] = {UT_Value::FLOAT, UT_Value::INT, UT_Value::STRING,
                                  UT_Value::BOOL, UT_Value::FLOATVEC, UT_Value::INTVEC,
                                  UT_Value::UNDEFINED};
    const char *names[] = {"float", "int", "string", "bool", "floatvec", "intvec", "unknown"};
    for (int i = 0; i < 7; ++i)
    {
        UT_Value zero(all[i]);
        EXPECT_EQ(zero.getType(), all[i]);
        // A size of 0 is expected of scalar types too, so getVectorSize may be asked of a value of
        // any type.
        EXPECT_EQ(zero.getVectorSize(), 0);
        EXPECT_STREQ(UT_Value::getTypeName(i), names[i]);
        EXPECT_EQ(UT_Value::getTypeFromName(names[i]), all[i]);
    }
    EXPECT_EQ(UT_Value(UT_Value::STRING).getString(), nullptr);
    // Numbers outside 0 to 6 on either side give the name of the undefined type.
    EXPECT_STREQ(UT_Value::getTypeName(9), "unknown");
    EXPECT_STREQ(UT_Value::getTypeName(-1), "unknown");
    EXPECT_EQ(UT_Value::getTypeFromName("vector"), UT_Value::UNDEFINED);
    // The name lookup is case-sensitive, and an unmatched or null name gives UNDEFINED.
    EXPECT_EQ(UT_Value::getTypeFromName("Float"), UT_Value::UNDEFINED);
    EXPECT_EQ(UT_Value::getTypeFromName(nullptr), UT_Value::UNDEFINED);

    EXPECT_EQ(UT_Value(2.5f).getFloat(), 2.5f);
    EXPECT_EQ(UT_Value(-3).getInt(), -3);
    EXPECT_TRUE(UT_Value(true).getBool());
    EXPECT_EQ(UT_Value((const char *)nullptr).getString(), nullptr);
    char text[] = "abc";
    UT_Value s(text);
    text[0] = 'x';
    EXPECT_STREQ(s.getString(), "abc");     // a copy

    UT_Value v = floats({1, 2.5f});
    EXPECT_EQ(v.getType(), UT_Value::FLOATVEC);
    EXPECT_EQ(v.getVectorSize(), 2);
    EXPECT_EQ(v.getFloatElement(1), 2.5f);
    EXPECT_EQ(ints({}).getVectorSize(), 0);
}

TEST(Value, DeathOnBadTypeAndArithmeticOfStrings)
{
    // The report goes to standard output; the process must stop.
    EXPECT_DEATH(UT_Value(UT_Value::Type(7)), "");
    // EXPECT_DEATH runs its statement in a child process, so the value is built inside the braces
    // and this test carries on afterwards.
    EXPECT_DEATH({ UT_Value s("a"); s += 1.0f; }, "");
    // Matching types are not enough: a bool minus a bool stops the process as well.
    EXPECT_DEATH({ UT_Value b(true); b -= UT_Value(true); }, "");
    // Unlike the setters, arithmetic does not give an undefined value a type.
    EXPECT_DEATH({ UT_Value u; u *= 2.0f; }, "");
}

TEST(Value, SettersTakeTypeOnlyWhenUndefined)
{
    UT_Value u;
    u.setInt(3);
    EXPECT_EQ(u.getType(), UT_Value::INT);
    EXPECT_EQ(u.getInt(), 3);
    UT_Value f(1.0f);
    f.setFloat(2.0f);
    EXPECT_EQ(f.getType(), UT_Value::FLOAT);

    UT_Value s;
    s.setString("ab");
    s.setString("cd");
    EXPECT_EQ(s.getType(), UT_Value::STRING);
    EXPECT_STREQ(s.getString(), "cd");
    s.setString(nullptr);
    EXPECT_EQ(s.getString(), nullptr);

    UT_Value e;
    // On an undefined value the setter picks the vector type and grows to index + 1. Index 2 gives
    // three elements, and the ones skipped over read as 0.
    e.setIntElement(7, 2);
    EXPECT_EQ(e.getType(), UT_Value::INTVEC);
    ASSERT_EQ(e.getVectorSize(), 3);
    EXPECT_EQ(e.getIntElement(0), 0);
    EXPECT_EQ(e.getIntElement(2), 7);
    e.setIntElement(5, 0);              // no growth, keeps elements
    EXPECT_EQ(e.getVectorSize(), 3);
    EXPECT_EQ(e.getIntElement(0), 5);
    EXPECT_EQ(e.getIntElement(2), 7);
    e.setIntElement(9, 4);              // grows to exactly 5, keeps elements
    ASSERT_EQ(e.getVectorSize(), 5);
    EXPECT_EQ(e.getIntElement(0), 5);
    EXPECT_EQ(e.getIntElement(4), 9);

    UT_Value fv;
    fv.setFloatVector({1, 2, 3});
    EXPECT_EQ(fv.getType(), UT_Value::FLOATVEC);
    // Setting a whole vector takes the new count, here from 3 down to 1, whereas setting one
    // element never shrinks the block.
    fv.setFloatVector({4});
    ASSERT_EQ(fv.getVectorSize(), 1);
    EXPECT_EQ(fv.getFloatElement(0), 4.0f);
    fv.setVectorSize(1);
    EXPECT_EQ(fv.getFloatElement(0), 4.0f);  // same count keeps contents
    fv.setVectorSize(3);
    // Only the count is checked after a real resize; the contents are pinned just for an unchanged
    // count.
    EXPECT_EQ(fv.getVectorSize(), 3);

    // A defined value never takes a setter of a kind it cannot hold: a
    // string is not overwritten by a block, nor an int by a pointer.
    UT_Value str("keep");
    str.setFloatElement(1.0f, 0);
    str.setInt(4);
    EXPECT_EQ(str.getType(), UT_Value::STRING);
    EXPECT_STREQ(str.getString(), "keep");
    UT_Value i(4);
    i.setString("x");
    // This call is wrong in two ways, a vector setter on an int and a negative index, and the int
    // must come through untouched.
    i.setIntElement(1, -1);
    EXPECT_EQ(i.getType(), UT_Value::INT);
    EXPECT_EQ(i.getInt(), 4);
}

TEST(Value, GetStringConvertsOtherTypes)
{
    // As the display form writes them.
    const std::pair<UT_Value, const char *> cases[] = {
        {UT_Value("text"), "text"},
        {UT_Value(2.5f), "float"},
        {UT_Value(-7), "int"},
        {UT_Value(true), "bool"},
    };
    for (const auto &c : cases)
    {
        // The second member of a case only labels failures. The expected text comes from toString,
        // so these cases follow the display form without spelling it out again.
        SCOPED_TRACE(c.second);
        UT_CharString expected;
        c.first.toString(expected, false);
        ASSERT_NE(c.first.getString(), nullptr);
        EXPECT_STREQ(c.first.getString(), expected.buffer());
    }
    // Two conversions in one expression stay apart.
    UT_Value one(1), two(2);
    // Both pointers are alive at once. If the conversions shared one buffer, the later would
    // overwrite the earlier and both would read the same number.
    EXPECT_STRNE(one.getString(), two.getString());
    EXPECT_EQ(UT_Value().getString(), nullptr);
}

TEST(Value, CopyAndAssignment)
{
    UT_Value a = ints({1, 2, 3});
    UT_Value b(a);
    EXPECT_EQ(a, b);
    b = UT_Value("text");
    EXPECT_STREQ(b.getString(), "text");
    UT_Value c(b);
    // This compares pointers, not text: a copied string must have its own storage, or two values
    // would release the same block.
    EXPECT_NE(c.getString(), b.getString());
    c = a;
    EXPECT_EQ(c.getType(), UT_Value::INTVEC);
    EXPECT_EQ(c, a);
    const UT_Value &self = c;
    // An assignment that released its old block before copying would read freed memory here, so
    // the elements must survive.
    c = self;
    EXPECT_EQ(c, a);
    c = UT_Value(1.5f);
    EXPECT_EQ(c.getFloat(), 1.5f);

    // A vector of size 0 is copied as a vector without a block, which
    // equals nothing.
    UT_Value empty = ints({});
    UT_Value copy(empty);
    EXPECT_EQ(copy.getType(), UT_Value::INTVEC);
    EXPECT_EQ(copy.getVectorSize(), 0);
    // Type and size agree, yet the two differ, because the copy has no block to compare.
    EXPECT_NE(copy, empty);
    UT_Value target = ints({4, 5});
    target = empty;
    EXPECT_NE(target, ints({}));

    // A plain number becomes a vector or a text without taking its data
    // word for a block.
    UT_Value number(3);
    number = ints({7, 8});
    EXPECT_EQ(number, ints({7, 8}));
    UT_Value real(2.5f);
    real = UT_Value("text");
    EXPECT_STREQ(real.getString(), "text");
}

// With a float operand, an int result is rounded as floor(x + 0.5), so halves go towards positive
// infinity: 5 / 2 = 2.5 gives 3, while -5 / 2 = -2.5 gives -2. The same holds for each element of
// an int vector.
TEST(Value, ArithmeticRoundsIntsHalfUp)
{
    // The last two rows leave the int range: 7 * 1e20 must stop at INT_MAX and -7 * 1e20 at
    // INT_MIN, since converting such a float to int directly is undefined in C++.
    struct { int start; char op; float x; int want; } cases[] = {
        {2, '+', 0.5f, 3},   {2, '-', 0.5f, 2},   {-2, '+', -0.5f, -2},
        {5, '*', 0.5f, 3},   {5, '/', 2.0f, 3},   {-5, '/', 2.0f, -2},
        {7, '*', 1e20f, INT_MAX}, {-7, '*', 1e20f, INT_MIN},
    };
    for (const auto &c : cases)
    {
        UT_Value v(c.start);
        switch (c.op)
        {
        case '+': v += c.x; break;
        case '-': v -= c.x; break;
        case '*': v *= c.x; break;
        default: v /= c.x; break;
        }
        EXPECT_EQ(v.getInt(), c.want) << c.start << c.op << c.x;
    }
    UT_Value f(1.5f);
    f *= 2.0f;
    f -= 0.5f;
    EXPECT_FLOAT_EQ(f.getFloat(), 2.5f);

    UT_Value iv = ints({1, 2});
    // The elements become 1.5 and 2.5, which round to 2 and 3.
    iv += 0.5f;
    EXPECT_EQ(iv, ints({2, 3}));
    // Vectors combine element by element up to the shorter count. The 30 has no partner and is
    // ignored, leaving 2 + 10 and 3 + 20.
    iv += ints({10, 20, 30});
    EXPECT_EQ(iv, ints({12, 23}));
    iv -= ints({2, 3});
    EXPECT_EQ(iv, ints({10, 20}));
    UT_Value fv = floats({1, 2});
    fv /= 4.0f;
    fv += floats({1, 1});
    EXPECT_EQ(fv, floats({1.25f, 1.5f}));
    // Int with int does not saturate as the float path does: one past INT_MAX comes out as
    // INT_MIN.
    UT_Value i(INT_MAX);
    i += UT_Value(1);
    EXPECT_EQ(i.getInt(), INT_MIN);     // wraps like the machine
}

// Floats compare with a small tolerance: a difference of about 1e-6 near 1 passes and 1e-4 does
// not. Values of different types are never equal here, even 1.0f and 1.
TEST(Value, ToleranceEquality)
{
    EXPECT_EQ(UT_Value(1.0f), UT_Value(1.000001f));
    EXPECT_NE(UT_Value(1.0f), UT_Value(1.0001f));
    EXPECT_NE(UT_Value(1.0f), UT_Value(1));
    EXPECT_NE(UT_Value(), UT_Value());
    EXPECT_NE(UT_Value((const char *)nullptr), UT_Value((const char *)nullptr));
    EXPECT_EQ(UT_Value("ab"), UT_Value("ab"));
    // Only the first element differs, so a comparison that looked just at the last one or at the
    // count would fail this check.
    EXPECT_NE(ints({1, 2, 3}), ints({9, 2, 3}));
    EXPECT_NE(ints({1, 2}), ints({1, 2, 3}));
    EXPECT_EQ(floats({1, 2}), floats({1, 2.000001f}));
    EXPECT_NE(floats({1, 2}), floats({1, 2.001f}));
    EXPECT_EQ(UT_Value(true), UT_Value(true));
}

// clampMax lowers a value to its limit and clampMin raises it. Starting from 5, a maximum of 3
// gives 3, a maximum of 9 changes nothing, and a minimum of 4 gives 4.
TEST(Value, Clamp)
{
    UT_Value v(5);
    v.clampMax(UT_Value(3));
    EXPECT_EQ(v.getInt(), 3);
    v.clampMax(UT_Value(9));
    EXPECT_EQ(v.getInt(), 3);
    v.clampMin(UT_Value(4));
    EXPECT_EQ(v.getInt(), 4);
    v.clampMin(UT_Value(10.0f));        // other type: unchanged
    EXPECT_EQ(v.getInt(), 4);
    UT_Value f(0.5f);
    f.clampMin(UT_Value(1.0f));
    EXPECT_EQ(f.getFloat(), 1.0f);
}

// A value without text may leave the buffer null, and a std::string must not be built from a null
// pointer, so null is turned into an empty string.
std::string display(const UT_Value &v, bool withType)
{
    UT_CharString s;
    v.toString(s, withType);
    return s.buffer() ? s.buffer() : "";
}

TEST(Value, DisplayForm)
{
    // A vector type without a block prints nothing after its type, while an empty vector made from
    // a count of 0 prints {0 }.
    UT_Value none(UT_Value::FLOATVEC);
    // The first number in the braces is the count, so {2 1 2.5} holds the two elements 1 and 2.5.
    // Strings get quotes only in the typed form, and quotes inside them are not escaped.
    struct { UT_Value value; const char *plain, *typed; } cases[] = {
        {UT_Value(2.5f), "2.5", "float 2.5"},
        {UT_Value(1e-7f), "1e-07", "float 1e-07"},
        {UT_Value(-42), "-42", "int -42"},
        {UT_Value(true), "true", "bool true"},
        {UT_Value(false), "false", "bool false"},
        {UT_Value("ab"), "ab", "string \"ab\""},
        {UT_Value("a \"b\""), "a \"b\"", "string \"a \"b\"\""},
        {UT_Value((const char *)nullptr), "", "string \"\""},
        {floats({1, 2.5f}), "{2 1 2.5}", "floatvec {2 1 2.5}"},
        {ints({3, -1, 4}), "{3 3 -1 4}", "intvec {3 3 -1 4}"},
        {ints({}), "{0 }", "intvec {0 }"},
        {none, "", "floatvec "},
        {UT_Value(), "", "unknown "},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(display(c.value, false), c.plain);
        EXPECT_EQ(display(c.value, true), c.typed);
    }
}

TEST(Value, ReadTypedDisplayForm)
{
    struct { const char *text; bool ok; UT_Value want; } cases[] = {
        {"int 42", true, UT_Value(42)},
        {"float -2.5e1", true, UT_Value(-25.0f)},
        {"bool yes", true, UT_Value(true)},
        {"string two words", true, UT_Value("two words")},
        {"string ", true, UT_Value("")},
        {"floatvec {2 1 2.5}", true, floats({1, 2.5f})},
        {"intvec {3 3 -1 4}", true, ints({3, -1, 4})},
    };
    for (const auto &c : cases)
    {
        // Starting as a float makes the other rows prove that the type named in the text replaces
        // the old one.
        UT_Value v(1.5f);
        EXPECT_EQ(v.fromString(c.text, true), c.ok) << c.text;
        EXPECT_EQ(v, c.want) << c.text;
    }

    // Texts that do not name a type leave the type alone.
    for (const char *bad : {"int", "double 1", "Int 4", "", " 4"})
    {
        UT_Value v(1.5f);
        EXPECT_FALSE(v.fromString(bad, true)) << bad;
        EXPECT_EQ(v, UT_Value(1.5f)) << bad;
    }
    UT_Value v(1.5f);
    EXPECT_FALSE(v.fromString(nullptr, true));

    UT_Value u(3);
    // Naming the undefined type succeeds and drops the old value; the text after the name is not
    // held against it.
    EXPECT_TRUE(u.fromString("unknown x", true));
    EXPECT_EQ(u.getType(), UT_Value::UNDEFINED);

    // A named type whose value does not read: the type is taken, starting
    // from its zero (a float's bits are never taken for a block).
    UT_Value f(1.5f);
    EXPECT_FALSE(f.fromString("int x", true));
    EXPECT_EQ(f.getType(), UT_Value::INT);
    EXPECT_EQ(f.getInt(), 0);
    UT_Value g(1.5f);
    EXPECT_FALSE(g.fromString("intvec {2 1 x}", true));
    EXPECT_EQ(g.getType(), UT_Value::INTVEC);
    ASSERT_EQ(g.getVectorSize(), 2);
    // Elements are stored as they are read, so the 1 before the bad word stays although the call
    // fails.
    EXPECT_EQ(g.getIntElement(0), 1);
    UT_Value h(1.5f);
    EXPECT_TRUE(h.fromString("floatvec {0 }", true));
    EXPECT_EQ(h.getVectorSize(), 0);
}

TEST(Value, ReadUntypedAndMalformed)
{
    // Scalars keep their old data when the text does not read.
    struct { UT_Value start; const char *text; bool ok; UT_Value want; } cases[] = {
        {UT_Value(7), "12", true, UT_Value(12)},
        {UT_Value(7), "12x", false, UT_Value(7)},
        {UT_Value(7), " 12", true, UT_Value(12)},
        {UT_Value(7), "1.5", false, UT_Value(7)},
        {UT_Value(0.5f), "1e3", true, UT_Value(1000.0f)},
        {UT_Value(0.5f), "abc", false, UT_Value(0.5f)},
        {UT_Value(0.5f), "", false, UT_Value(0.5f)},
        {UT_Value(true), "off", true, UT_Value(false)},
        {UT_Value(true), "False", false, UT_Value(true)},
        {UT_Value("old"), "new text", true, UT_Value("new text")},
        {floats({9}), "{3 1 2 3}", true, floats({1, 2, 3})},
        {ints({9}), "{2 5 6}", true, ints({5, 6})},
    };
    for (const auto &c : cases)
    {
        // Without a type in the text, the value's current type decides how it is read. A number
        // must use up the text, so 12x and 1.5 fail for an int, though a leading space is
        // accepted. Bool words are case-sensitive.
        UT_Value v(c.start);
        EXPECT_EQ(v.fromString(c.text, false), c.ok) << c.text;
        EXPECT_EQ(v, c.want) << c.text;
    }

    UT_Value s("old");
    // For a string, null is a value like any other and reads successfully; for the vector at the
    // end of this test it is a failure.
    EXPECT_TRUE(s.fromString(nullptr, false));
    EXPECT_EQ(s.getString(), nullptr);
    UT_Value u;
    // An undefined value accepts any text and reports success.
    EXPECT_TRUE(u.fromString("anything", false));

    // Vectors: malformed texts and the counts that give no block.
    struct { const char *text; bool ok; int size; } vectors[] = {
        {"{2 1.5 x}", false, 2}, {"{3 1 2}", true, 0},  {"{0 }", true, 0},
        {"{}", true, 0},         {"{1}", true, 0},      {"{x 1}", false, 0},
        {"{-1 1}", false, 0},    {"{0 1}", true, 0},    {"{", false, 0},
        {"", false, 0},          {"{1 7}", true, 1},    {"[2 1 2]", true, 2},
        {"{2 {1} 2}", true, 2},
    };
    for (const auto &c : vectors)
    {
        // Three old elements show that a vector, unlike a scalar, loses its contents when reading
        // fails. A count larger than the words supplied, as in {3 1 2}, succeeds with size 0,
        // while a bad word among enough words fails but keeps the declared size.
        UT_Value v = floats({4, 4, 4});
        EXPECT_EQ(v.fromString(c.text, false), c.ok) << c.text;
        EXPECT_EQ(v.getVectorSize(), c.size) << c.text;
    }
    UT_Value v = floats({4});
    EXPECT_FALSE(v.fromString("{2 1.5 x}", false));
    EXPECT_EQ(v.getFloatElement(0), 1.5f);
    EXPECT_FALSE(v.fromString(nullptr, false));
}

TEST(Value, FromStrings)
{
    char type[] = "floatvec", value[] = "{2 1 2}", bad[] = "vector", one[] = "1";
    UT_Value v;
    EXPECT_TRUE(v.fromStrings({type, value}));
    EXPECT_EQ(v, floats({1, 2}));
    UT_Value w(3);
    EXPECT_FALSE(w.fromStrings({bad, one}));
    EXPECT_EQ(w, UT_Value(3));
    // Exactly two strings are required, a type name and then a value; one or three are refused.
    EXPECT_FALSE(w.fromStrings({type}));
    EXPECT_FALSE(w.fromStrings({type, value, one}));
    char intName[] = "int";
    EXPECT_TRUE(w.fromStrings({intName, one}));
    EXPECT_EQ(w, UT_Value(1));
}

// The text is returned even when save fails, so a caller can check both what was written and the
// result passed back through ok.
std::string saved(const UT_Value &v, bool withType, bool *ok = nullptr)
{
    UT_StrStream out;
    bool result = v.save(out, withType);
    if (ok)
        *ok = result;
    return out.getString() ? out.getString() : "";
}

TEST(Value, FileForm)
{
    UT_Value none(UT_Value::INTVEC);
    // Floats are written with up to nine significant digits, enough to read back the same float,
    // hence 0.100000001 for 0.1f. Strings are quoted only when needed, and a quote inside is
    // escaped, unlike in the display form.
    struct { UT_Value value; const char *typed; } cases[] = {
        {UT_Value(7), "int 7"},
        {UT_Value(0.1f), "float 0.100000001"},
        {UT_Value(2.5f), "float 2.5"},
        {UT_Value(true), "bool true"},
        {UT_Value("name_1"), "string name_1"},
        {UT_Value("my file"), "string \"my file\""},
        {UT_Value("a\"b"), "string \"a\\\"b\""},
        {UT_Value((const char *)nullptr), "string \"\""},
        {ints({1, 2}), "intvec < 1 2 >"},
        {floats({1, 2.5f, 0.1f}), "floatvec < 1 2.5 0.100000001 >"},
        {ints({}), "intvec < >"},
        {none, "intvec "},
    };
    for (const auto &c : cases)
    {
        bool ok = false;
        EXPECT_EQ(saved(c.value, true, &ok), c.typed);
        EXPECT_TRUE(ok) << c.typed;
    }
    EXPECT_EQ(saved(ints({1, 2}), false), "< 1 2 >");
    bool ok = true;
    // An undefined value still writes its type name before save reports failure.
    EXPECT_EQ(saved(UT_Value(), true, &ok), "unknown ");
    EXPECT_FALSE(ok);
    EXPECT_EQ(saved(UT_Value(), false, &ok), "");
    EXPECT_FALSE(ok);
}

// A stream that takes only a few bytes, then refuses.
struct ShortStream : OS_Stream
{
    // Bytes the stream will still accept; write lowers it and getError reports an error once it
    // reaches 0.
    int64_t room = 4;
    int64_t read(void *, int64_t) override { return 0; }
    int64_t write(const void *, int64_t n) override
    {
        int64_t took = n < room ? n : room;
        room -= took;
        return took;
    }
    const char *getError() const override { return room ? nullptr : "full"; }
};

TEST(Value, SaveReportsShortWrites)
{
    ShortStream s;
    // The full text, int 123456, takes 10 bytes and only 4 fit, so save must notice the short
    // count from write.
    EXPECT_FALSE(UT_Value(123456).save(s, true));
}

} // namespace
