#include "UT_Value.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstring>

namespace {

UT_Value floats(std::vector<float> v) { return UT_Value(int(v.size()), v.data()); }
UT_Value ints(std::vector<int> v) { return UT_Value(int(v.size()), v.data()); }

TEST(Value, ConstructionAndTypeNames)
{
    EXPECT_EQ(UT_Value().getType(), UT_Value::UNDEFINED);
    const UT_Value::Type all[] = {UT_Value::FLOAT, UT_Value::INT, UT_Value::STRING,
                                  UT_Value::BOOL, UT_Value::FLOATVEC, UT_Value::INTVEC,
                                  UT_Value::UNDEFINED};
    const char *names[] = {"float", "int", "string", "bool", "floatvec", "intvec", "unknown"};
    for (int i = 0; i < 7; ++i)
    {
        UT_Value zero(all[i]);
        EXPECT_EQ(zero.getType(), all[i]);
        EXPECT_EQ(zero.getVectorSize(), 0);
        EXPECT_STREQ(UT_Value::getTypeName(i), names[i]);
        EXPECT_EQ(UT_Value::getTypeFromName(names[i]), all[i]);
    }
    EXPECT_EQ(UT_Value(UT_Value::STRING).getString(), nullptr);
    EXPECT_STREQ(UT_Value::getTypeName(9), "unknown");
    EXPECT_STREQ(UT_Value::getTypeName(-1), "unknown");
    EXPECT_EQ(UT_Value::getTypeFromName("vector"), UT_Value::UNDEFINED);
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
    EXPECT_DEATH({ UT_Value s("a"); s += 1.0f; }, "");
    EXPECT_DEATH({ UT_Value b(true); b -= UT_Value(true); }, "");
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
    fv.setFloatVector({4});
    ASSERT_EQ(fv.getVectorSize(), 1);
    EXPECT_EQ(fv.getFloatElement(0), 4.0f);
    fv.setVectorSize(1);
    EXPECT_EQ(fv.getFloatElement(0), 4.0f);  // same count keeps contents
    fv.setVectorSize(3);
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
    i.setIntElement(1, -1);
    EXPECT_EQ(i.getType(), UT_Value::INT);
    EXPECT_EQ(i.getInt(), 4);
}

TEST(Value, CopyAndAssignment)
{
    UT_Value a = ints({1, 2, 3});
    UT_Value b(a);
    EXPECT_EQ(a, b);
    b = UT_Value("text");
    EXPECT_STREQ(b.getString(), "text");
    UT_Value c(b);
    EXPECT_NE(c.getString(), b.getString());
    c = a;
    EXPECT_EQ(c.getType(), UT_Value::INTVEC);
    EXPECT_EQ(c, a);
    c = c;
    EXPECT_EQ(c, a);
    c = UT_Value(1.5f);
    EXPECT_EQ(c.getFloat(), 1.5f);

    // A vector of size 0 is copied as a vector without a block, which
    // equals nothing.
    UT_Value empty = ints({});
    UT_Value copy(empty);
    EXPECT_EQ(copy.getType(), UT_Value::INTVEC);
    EXPECT_EQ(copy.getVectorSize(), 0);
    EXPECT_NE(copy, empty);
    UT_Value target = ints({4, 5});
    target = empty;
    EXPECT_NE(target, ints({}));
}

TEST(Value, ArithmeticRoundsIntsHalfUp)
{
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
    iv += 0.5f;
    EXPECT_EQ(iv, ints({2, 3}));
    iv += ints({10, 20, 30});
    EXPECT_EQ(iv, ints({12, 23}));
    iv -= ints({2, 3});
    EXPECT_EQ(iv, ints({10, 20}));
    UT_Value fv = floats({1, 2});
    fv /= 4.0f;
    fv += floats({1, 1});
    EXPECT_EQ(fv, floats({1.25f, 1.5f}));
    UT_Value i(INT_MAX);
    i += UT_Value(1);
    EXPECT_EQ(i.getInt(), INT_MIN);     // wraps like the machine
}

TEST(Value, ToleranceEquality)
{
    EXPECT_EQ(UT_Value(1.0f), UT_Value(1.000001f));
    EXPECT_NE(UT_Value(1.0f), UT_Value(1.0001f));
    EXPECT_NE(UT_Value(1.0f), UT_Value(1));
    EXPECT_NE(UT_Value(), UT_Value());
    EXPECT_NE(UT_Value((const char *)nullptr), UT_Value((const char *)nullptr));
    EXPECT_EQ(UT_Value("ab"), UT_Value("ab"));
    EXPECT_NE(ints({1, 2, 3}), ints({9, 2, 3}));
    EXPECT_NE(ints({1, 2}), ints({1, 2, 3}));
    EXPECT_EQ(floats({1, 2}), floats({1, 2.000001f}));
    EXPECT_NE(floats({1, 2}), floats({1, 2.001f}));
    EXPECT_EQ(UT_Value(true), UT_Value(true));
}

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

} // namespace
