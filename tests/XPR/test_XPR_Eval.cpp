/*
 * Compiles short expression texts, evaluates them against a context with known variables and
 * parameters, and compares value, type and error text. A tree carries no context of its own:
 * evaluation uses the one on top of the calling thread's XPR_EvalContext stack, so a context is
 * pushed before evaluate() and popped before it goes out of scope. Function calls also need the
 * registry, which the fixture keeps running for its whole suite. Further tests cover the
 * conversion helpers, the power routine, the context stack and several threads at once.
 */
#include "XPR_TestContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

class XPREval : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { XPR_Functions::start(); }
    static void TearDownTestSuite() { XPR_Functions::stop(); }

    // Parameter keys are a path, a colon and the names, so the reference x, which has no path, is
    // looked up as ":x". The strings n, f and w try reading text as a number, w being the one that
    // cannot be read.
    void SetUp() override
    {
        context.variables["n"] = UT_Value("41");
        context.variables["f"] = UT_Value("2.5");
        context.variables["w"] = UT_Value("word");
        context.variables["i"] = UT_Value(7);
        context.variables["t"] = UT_Value(true);
        context.parms[":x"] = UT_Value(3);
        context.parms["/g/n:a.b"] = UT_Value(1.5f);
        XPR_EvalContext::push(&context);
    }
    void TearDown() override { XPR_EvalContext::pop(); }

    // "ok <value>" or "failed", then " | errors" when there are any.
    std::string run(const char *text)
    {
        context.errors.clear();
        auto tree = XPRtestCompile(text);
        if (!tree)
            return "no tree";
        bool ok = tree->evaluate();
        // Copied before getValue() is called, so the text holds only what evaluate() reported.
        std::string errors = context.errors;
        std::string s = ok ? "ok " + XPRtestShow(tree->getValue()) : "failed";
        if (!errors.empty())
            s += " | " + errors;
        return s;
    }

    XPR_TestContext context;
};

// && and || need both sides: 1 || $nosuch fails although its left side is already true. A failed
// operand brings its own message, and the operator above it adds none.
TEST_F(XPREval, OperatorsTypesAndMessages)
{
    // The suffix is the zero-based, inclusive span blamed: "$w + 1" gives 3-3 for the +, while a
    // unary operator takes in its operand. Equal ranks group from the left, so 2^3^2 is 8^2 = 64
    // and 1 || 0 && 0 is (1 || 0) && 0, false. Unary minus binds tighter than ^, hence -2^2 is 4.
    // Integer powers round and stop at the int limits (2^-1 is 0.5, so 1; 2^31 gives 2147483647),
    // whereas sums and products wrap.
    const struct { const char *text; const char *result; } cases[] = {
        // Arithmetic: ints stay ints except for /; ^ rounds.
        {"1/2", "ok float 0.5"},
        {"7 % 2", "ok int 1"},
        {"-7 % 2", "ok int -1"},
        {"7.5 % 2", "ok float 1.5"},
        {"1/0", "ok float inf"},
        {"0/0", "ok float nan"},
        {"2^-1", "ok int 1"},
        {"2.0^-1", "ok float 0.5"},
        {"2^3^2", "ok int 64"},
        {"-2^2", "ok int 4"},
        {"2^0.5 > 1.41", "ok bool true"},
        {"0^0", "ok int 1"},
        {"0^-1", "ok int 2147483647"},
        {"0.0^-1", "ok float inf"},
        {"(0-8)^(1/3)", "ok float nan"},
        {"2^31", "ok int 2147483647"},
        {"(0-2)^31", "ok int -2147483648"},
        {"(0-2)^33", "ok int -2147483648"},
        {"2147483647 + 1", "ok int -2147483648"},
        {"-(-2147483647 - 1)", "ok int -2147483648"},
        {"65536 * 65536", "ok int 0"},
        {"1.5 + 1", "ok float 2.5"},
        {"(1 < 2) + 1", "ok int 2"},
        // Integer remainders that would trap the machine fail instead.
        {"7 % 0", "failed | % requires a divisor other than zero@2-2"},
        {"(-2147483647 - 1) % -1", "failed | % result is out of the integer range@18-18"},
        {"7.0 % 0", "ok float nan"},
        // Strings from variables read as numbers; string constants never do.
        {"$n + 1", "ok int 42"},
        {"$f + 1", "ok float 3.5"},
        {"$n == 41", "ok bool true"},
        {"$w + 1", "failed | + requires two numbers@3-3"},
        {"\"a\" + 1", "failed | + requires two numbers@4-4"},
        {"\"41\" - 1", "failed | - requires two numbers@5-5"},
        {"2 * \"a\"", "failed | * requires two numbers@2-2"},
        {"2 / \"a\"", "failed | / requires two numbers@2-2"},
        {"2 % \"a\"", "failed | % requires two numbers@2-2"},
        {"2 ^ \"a\"", "failed | ^ requires two numbers@2-2"},
        // Comparisons.
        {"1 == 1.0", "ok bool true"},
        {"0/0 == 0/0", "ok bool false"},
        {"0/0 != 0/0", "ok bool true"},
        {"0/0 < 1", "ok bool false"},
        {"\"abc\" < \"abd\"", "ok bool true"},
        {"\"b\" >= \"a\"", "ok bool true"},
        {"$w == $w", "ok bool true"},
        {"\"a\" < 1", "failed | < requires two values of the same type@4-4"},
        {"\"a\" > 1", "failed | > requires two values of the same type@4-4"},
        {"\"a\" <= 1", "failed | <= requires two values of the same type@4-5"},
        {"\"a\" >= 1", "failed | >= requires two values of the same type@4-5"},
        {"\"a\" == 1", "failed | == requires two values of the same type@4-5"},
        {"\"a\" != 1", "failed | != requires two values of the same type@4-5"},
        // Truth values.
        {"1 && 0.000001", "ok bool false"},
        {"1 && -0.00002", "ok bool true"},
        {"1 || 0 && 0", "ok bool false"},
        {"$t && 1", "ok bool true"},
        {"!0.5", "ok bool false"},
        {"!0", "ok bool true"},
        {"!\"a\"", "failed | ! requires a boolean value@0-3"},
        {"\"a\" && 1", "failed | && requires two boolean values@4-5"},
        {"1 || \"a\"", "failed | || requires two boolean values@2-3"},
        {"-\"a\"", "failed | - requires a number@0-3"},
        {"-$i", "ok int -7"},
        {"-$f", "ok float -2.5"},
        // Variables, parameters and calls.
        {"$i", "ok int 7"},
        {"$nosuch", "failed | Can't get variable@0-6"},
        {"1 || $nosuch", "failed | Can't get variable@5-11"},
        {"x * 2", "ok int 6"},
        {"/g/n:a.b", "ok float 1.5"},
        {"y", "failed | Can't get parameter@0-0"},
        {"x{$nosuch}", "failed | Can't get variable@2-8"},
        {"rand()", "failed"},
        {"nosuch(1)", "failed | Unknown function@0-5"},
        {"sin($nosuch)", "failed | Can't get variable@4-10"},
        {"\"s\"", "ok string \"s\""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text), c.result);
    }
}

// The result of the braces reaches the context as the time: $i is 7, so 8 arrives. Without braces
// an undefined time must replace that 8.
TEST_F(XPREval, ReferencesPassPathNamesAndTime)
{
    auto tree = XPRtestCompile("/g/n:a.b{$i + 1}");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->evaluate());
    EXPECT_EQ(XPRtestShow(context.lastTime), "int 8");
    tree = XPRtestCompile("x");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->evaluate());
    EXPECT_EQ(context.lastTime.getType(), UT_Value::UNDEFINED);
}

// Callers have to check what evaluate() returns, because the node's stored 6 survives the failure
// and would otherwise pass for a new result.
TEST_F(XPREval, FailedOperandIsNeverTakenForItsOldValue)
{
    auto tree = XPRtestCompile("$v + 1");
    ASSERT_TRUE(tree);
    context.variables["v"] = UT_Value(5);
    ASSERT_TRUE(tree->evaluate());
    EXPECT_EQ(XPRtestShow(tree->getValue()), "int 6");

    // The variable goes away: the sum fails rather than answer 6 again, and
    // keeps its old value for whoever shows it.
    context.variables.erase("v");
    context.errors.clear();
    EXPECT_FALSE(tree->evaluate());
    EXPECT_EQ(context.errors, "Can't get variable@0-1");
    EXPECT_EQ(XPRtestShow(tree->getValue()), "int 6");

    // The same for a parameter reference and a function argument.
    tree = XPRtestCompile("abs(x) + 0");
    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->evaluate());
    context.parms.erase(":x");
    EXPECT_FALSE(tree->evaluate());
}

// A long chain is evaluated partly by recursion and partly with the
// evaluator's own stack; the result and a failure deep down come out as in
// a short one.
TEST_F(XPREval, LongChainsEvaluateLikeShortOnes)
{
    // Even steps append - 2 and odd ones + 1, 150 of each, so 1000 - 300 + 150 = 850. Grouping
    // from the left puts $v at the very bottom of the tree, 300 operators down.
    std::string chain = "$v";
    for (int i = 0; i < 300; ++i)
        chain += i % 2 ? " + 1" : " - 2";
    context.variables["v"] = UT_Value(1000);
    EXPECT_EQ(run(chain.c_str()), "ok int 850");
    EXPECT_EQ(run(("abs(" + chain + ") * 1.0").c_str()), "ok float 850");
    context.variables.erase("v");
    EXPECT_EQ(run(chain.c_str()), "failed | Can't get variable@0-1");
}

TEST_F(XPREval, FloatVariableIsReadWhereItLies)
{
    // First from getVariable (an int), then from the context's own float,
    // read afresh on every evaluation; other names still ask getVariable.
    context.variables["T"] = UT_Value(5);
    auto tree = XPRtestCompile("$T * 2 + $i");
    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->evaluate());
    EXPECT_EQ(XPRtestShow(tree->getStoredValue()), "int 17");
    float time = 3.0f;
    // The context keeps the address, so time must stay alive while it is registered. The float now
    // wins over the int 5 still in variables: 3 * 2 + 7 = 13, then 4.5 * 2 + 7 = 16 with no
    // further call to setFloatVariable.
    context.setFloatVariable("T", &time);
    ASSERT_TRUE(tree->evaluate());
    EXPECT_EQ(XPRtestShow(tree->getStoredValue()), "float 13");
    time = 4.5f;
    ASSERT_TRUE(tree->evaluate());
    EXPECT_EQ(XPRtestShow(tree->getStoredValue()), "float 16");
    EXPECT_EQ(run("$TT"), "failed | Can't get variable@0-2");
    // Both sources have to go before $T can fail: the registered address here, the variable next.
    context.setFloatVariable(nullptr, nullptr);
    context.variables.erase("T");
    EXPECT_EQ(run("$T"), "failed | Can't get variable@0-1");
}

// Text must convert as a whole, so the x in "2.5x" spoils it while the leading space in " 2.5"
// does not. getInt refuses every float, even 1.0.
TEST(XPRConversions, ValueReadings)
{
    float f = -1;
    int i = -1;
    bool b = false;
    UT_CharString s;
    EXPECT_TRUE(XPR_ExprNode::getFloat(UT_Value(" 2.5"), f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FALSE(XPR_ExprNode::getFloat(UT_Value("2.5x"), f));
    EXPECT_TRUE(XPR_ExprNode::getFloat(UT_Value(true), f));
    EXPECT_FLOAT_EQ(f, 1.0f);
    EXPECT_FALSE(XPR_ExprNode::getFloat(UT_Value(), f));
    EXPECT_FALSE(XPR_ExprNode::getInt(UT_Value(1.0f), i));
    EXPECT_TRUE(XPR_ExprNode::getInt(UT_Value("-12"), i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(XPR_ExprNode::getInt(UT_Value("1.5"), i));
    // Truth goes by magnitude: 0.00001 itself counts as true, -0.000009 as false.
    EXPECT_TRUE(XPR_ExprNode::getBool(UT_Value(0.00001f), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(XPR_ExprNode::getBool(UT_Value(-0.000009f), b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(XPR_ExprNode::getBool(UT_Value("1"), b));
    EXPECT_FALSE(XPR_ExprNode::getString(UT_Value(1), s));
    EXPECT_TRUE(XPR_ExprNode::getString(UT_Value("t"), s));
    EXPECT_STREQ(s.buffer(), "t");
}

// Works in floating point without rounding: 2 to the -2 stays 0.25, whereas the ^ operator brings
// a power of two ints back to an int.
TEST(XPRConversions, Power)
{
    EXPECT_EQ(XPR_ExprNode::power(0, 3), 0);
    EXPECT_EQ(XPR_ExprNode::power(0, 0), 1);
    EXPECT_EQ(XPR_ExprNode::power(3, 4), 81);
    EXPECT_EQ(XPR_ExprNode::power(-2, 3), -8);
    EXPECT_EQ(XPR_ExprNode::power(2, -2), 0.25);
    EXPECT_TRUE(std::isinf(XPR_ExprNode::power(0, -2)));
    EXPECT_TRUE(std::isnan(XPR_ExprNode::power(-2, 0.5)));
    EXPECT_NEAR(double(XPR_ExprNode::power(9, 0.5)), 3.0, 1e-12);
}

TEST(XPRContextStack, PushPopAndPrevious)
{
    XPR_TestContext a, b, c;
    EXPECT_EQ(XPR_EvalContext::getCurrent(), nullptr);
    XPR_EvalContext::push(&a);
    XPR_EvalContext::push(&b);
    EXPECT_EQ(XPR_EvalContext::getCurrent(), &b);
    EXPECT_EQ(b.getPrevious(), &a);
    EXPECT_EQ(a.getPrevious(), nullptr);
    EXPECT_EQ(c.getPrevious(), nullptr);

    // A context pushed again (a reference back into the same node): walking
    // down through previous contexts still ends.
    XPR_EvalContext::push(&c);
    XPR_EvalContext::push(&a);
    int steps = 0;
    // The limit of 10 keeps the test from hanging should the links form a ring, as a is now both
    // at the bottom and on top.
    for (XPR_EvalContext *x = XPR_EvalContext::getCurrent(); x && steps < 10; x = x->getPrevious())
        ++steps;
    EXPECT_LT(steps, 10);
    XPR_EvalContext::pop();
    XPR_EvalContext::pop();

    XPR_EvalContext::pop();
    XPR_EvalContext::pop();
    XPR_EvalContext::pop();   // one too many does nothing
    EXPECT_EQ(XPR_EvalContext::getCurrent(), nullptr);
    EXPECT_EQ(b.getPrevious(), nullptr);

    // Off the stack a context keeps the previous one it was given.
    c.setPrevious(&a);
    EXPECT_EQ(c.getPrevious(), &a);
}

TEST(XPRContextStack, NoContextFailsQuietly)
{
    // One leaf of each kind that asks a context: a variable, a function and a parameter. With
    // nothing pushed, the answer must be false.
    auto tree = XPRtestCompile("$F + nosuch(1) + x");
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->evaluate());
}

TEST(XPRThreads, EachThreadCompilesAndEvaluatesOnItsOwn)
{
    // The main thread's stack is not seen by another thread, and both can
    // compile and evaluate at the same time.
    XPR_TestContext mainContext;
    XPR_EvalContext::push(&mainContext);
    std::atomic<int> failures{0};
    auto work = [&failures](int base) {
        XPR_TestContext context;
        // base 0 marks the call made on the main thread, where mainContext is rightly current. A
        // new thread must find its stack empty.
        if (base != 0 && XPR_EvalContext::getCurrent() != nullptr)
            ++failures;
        XPR_EvalContext::push(&context);
        for (int k = 0; k < 2000; ++k)
        {
            context.variables["F"] = UT_Value(base + k);
            // The stray ")" makes each parse end in an error after a complete expression, which
            // still yields a tree. For base 1000 and k 10 the text starts "$F * 2 + 3" and the
            // answer is 1010 * 2 + 3 = 2023.
            std::string text = "$F * 2 + " + std::to_string(k % 7) + " ) junk";
            auto tree = XPRtestCompile(text.c_str());
            if (!tree || !tree->evaluate()
                || tree->getValue().getInt() != (base + k) * 2 + k % 7)
                ++failures;
        }
        XPR_EvalContext::pop();
    };
    std::thread t1(work, 1000), t2(work, 5000);
    // The main thread works alongside the other two, and both are joined before failures is read
    // or destroyed.
    work(0);
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(XPR_EvalContext::getCurrent(), &mainContext);
    XPR_EvalContext::pop();
}

} // namespace
