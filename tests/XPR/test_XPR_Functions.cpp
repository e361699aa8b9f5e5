/*
 * Checks the built-in functions through compiled expressions, and the registry that holds them.
 * One fixture starts the registry for its suite and pushes a context for each test, so calls can
 * be resolved and messages collected. The lifetime tests start and stop the registry themselves
 * and so expect none to be running when they begin. The last of them swaps a built-in for a
 * plug-in function between two starts and evaluates one compiled tree throughout, which shows that
 * a call follows the registry of the moment.
 */
#include "XPR_Function.h"
#include "XPR_TestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class XPRFunctions : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { XPR_Functions::start(); }
    static void TearDownTestSuite() { XPR_Functions::stop(); }

    void SetUp() override
    {
        // A numeric string. The + operator would read it as a number, but sin($s) must refuse it,
        // since functions do not convert text.
        context.variables["s"] = UT_Value("1");
        XPR_EvalContext::push(&context);
    }
    void TearDown() override { XPR_EvalContext::pop(); }

    XPR_TestContext context;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Angles are in degrees. One float argument makes max and min return a float, so max(1, 1.0) is
// float 1, and a bool counts as an int. clamp, by contrast, keeps the type of the value it picks:
// clamp(5, 0, 1) is int 1 but clamp(0.5, 0, 1) a float. Halves round upwards, so 2.5 becomes 3 and
// -2.5 becomes -2. mod takes the sign of its first argument: mod(-5, 3) is -2. Arguments outside a
// function's domain give NaN or infinity and still count as success.
TEST_F(XPRFunctions, Results)
{
    // type "int", "float", "string" or "fail" (then the message, or "").
    const struct { const char *text; const char *type; double value; const char *message; } cases[] = {
        {"sin(90)", "float", 1, ""},
        {"sin(30)", "float", 0.5, ""},
        {"cos(180)", "float", -1, ""},
        {"tan(45)", "float", 1, ""},
        {"rad(180)", "float", 3.1415927, ""},
        {"deg(3.1415927)", "float", 180, ""},
        {"atan2(1, 0)", "float", 90, ""},
        {"atan2(0, -1)", "float", 180, ""},
        {"atan(1)", "float", 45, ""},
        {"asin(1)", "float", 90, ""},
        {"acos(0)", "float", 90, ""},
        {"acos(2)", "float", NaN, ""},
        {"asin(-2)", "float", NaN, ""},
        {"ceil(1.5)", "float", 2, ""},
        {"ceil(-1.5)", "float", -1, ""},
        {"ceil(2)", "float", 2, ""},
        {"floor(1.5)", "float", 1, ""},
        {"floor(-1.5)", "float", -2, ""},
        {"trunc(-1.5)", "float", -1, ""},
        {"round(2.5)", "float", 3, ""},
        {"round(-2.5)", "float", -2, ""},
        {"round(1e20)", "float", 1e20, ""},
        {"max(2, 3)", "int", 3, ""},
        {"max(2, 3.5)", "float", 3.5, ""},
        {"max(1, 1.0)", "float", 1, ""},
        {"max(1, 0/0)", "float", 1, ""},
        {"min(2, 3)", "int", 2, ""},
        {"min(1 < 2, 0)", "int", 0, ""},
        {"min(\"a\", 1)", "fail", 0, "min() requires 2 numbers"},
        {"abs(-3)", "float", 3, ""},
        {"clamp(5, 0, 1)", "int", 1, ""},
        {"clamp(-1, 0, 1)", "int", 0, ""},
        {"clamp(0.5, 0, 1)", "float", 0.5, ""},
        {"pulse(0.5, 0, 1)", "float", 1, ""},
        {"pulse(2, 0, 1)", "int", 0, ""},
        {"pulse(1, 1, 1)", "int", 1, ""},
        {"pulse(1)", "fail", 0, "pulse() requires 3 numbers"},
        {"pulse(1, 2)", "fail", 0, "pulse() requires 3 numbers"},
        {"if(1, \"a\", 2)", "string", 0, ""},
        {"if(0, 1, 2.5)", "float", 2.5, ""},
        {"if(0.000001, 1, 2)", "int", 2, ""},
        {"if(\"a\", 1, 2)", "fail", 0, ""},
        {"if(1, 2)", "fail", 0, ""},
        {"log(0)", "float", -Inf, ""},
        {"log(-1)", "float", NaN, ""},
        {"log10(1000)", "float", 3, ""},
        {"exp(0)", "float", 1, ""},
        {"cosh(0)", "float", 1, ""},
        {"tanh(0)", "float", 0, ""},
        {"mod(5, 0)", "float", NaN, ""},
        {"mod(-5, 3)", "float", -2, ""},
        {"pow(2, 10)", "float", 1024, ""},
        {"pow(0, -1)", "float", Inf, ""},
        {"pow(-8, 0.5)", "float", NaN, ""},
        {"sin(1, 2)", "fail", 0, "sin() requires a number"},
        {"sin($s)", "fail", 0, "sin() requires a number"},
        {"atan2(1)", "fail", 0, "atan2() requires two numbers"},
        {"mod(1)", "fail", 0, "mod() requires 2 numbers"},
        {"clamp(1, 2)", "fail", 0, "clamp() requires 3 numbers"},
        {"abs(\"1\")", "fail", 0, "abs() requires a number"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        context.errors.clear();
        auto tree = XPRtestCompile(c.text);
        ASSERT_TRUE(tree);
        bool ok = tree->evaluate();
        std::string type = c.type;
        if (type == "fail")
        {
            EXPECT_FALSE(ok);
            // A function's own complaint arrives with the span 0-0, not with the extent of its
            // name. Failures with an empty message, such as if(1, 2), must leave errors empty as
            // well.
            std::string expected = *c.message ? std::string(c.message) + "@0-0" : "";
            EXPECT_EQ(context.errors, expected);
            continue;
        }
        ASSERT_TRUE(ok) << context.errors;
        const UT_Value &v = tree->getValue();
        if (type == "string")
        {
            // The one string row returns "a", so the text is fixed here and the row's value of 0
            // is not looked at.
            EXPECT_EQ(XPRtestShow(v), "string \"a\"");
        }
        else if (type == "int")
        {
            // The type is settled before the value is read, as int 1 and float 1 are different
            // results in this table.
            ASSERT_EQ(v.getType(), UT_Value::INT);
            EXPECT_EQ(v.getInt(), int(c.value));
        }
        else
        {
            ASSERT_EQ(v.getType(), UT_Value::FLOAT);
            // NaN equals nothing, not even itself, and the difference of two infinities is NaN, so
            // neither can go through EXPECT_NEAR. The tolerance for the rest grows with the
            // expected value: 1e-5 up to a magnitude of 1, and 1e15 for 1e20, where neighbouring
            // floats lie far apart.
            if (std::isnan(c.value))
                EXPECT_TRUE(std::isnan(v.getFloat()));
            else if (std::isinf(c.value))
                EXPECT_EQ(double(v.getFloat()), c.value);
            else
                EXPECT_NEAR(v.getFloat(), c.value, 1e-5 * std::fmax(1.0, std::fabs(c.value)));
        }
    }
}

// The seed is rounded to a whole number first: 1.4 gives the same result as 1, while 1.5 becomes 2
// and gives another.
TEST_F(XPRFunctions, RandIsRepeatableAndInsideTheUnitInterval)
{
    auto value = [](const char *text) {
        auto tree = XPRtestCompile(text);
        // -1 stands for a failed compile or evaluation. It lies outside the unit interval, so the
        // range checks below catch it.
        return tree && tree->evaluate() ? tree->getValue().getFloat() : -1.0f;
    };
    EXPECT_EQ(value("rand(1.4)"), value("rand(1)"));
    EXPECT_NE(value("rand(1.5)"), value("rand(1)"));
    // Seeds run from -617250 to 604905 and include 0. Both ends of the interval are excluded.
    for (int seed = -50; seed < 50; ++seed)
    {
        std::string text = "rand(" + std::to_string(seed * 12345) + ")";
        float r = value(text.c_str());
        EXPECT_GT(r, 0.0f) << text;
        EXPECT_LT(r, 1.0f) << text;
    }
    // Seeds that no int can hold, one too large and one NaN, must still give a positive number.
    EXPECT_GT(value("rand(1e20)"), 0.0f);
    EXPECT_GT(value("rand(0/0)"), 0.0f);
}

TEST_F(XPRFunctions, RegistryNamesAndHelp)
{
    // Names and help texts are compared character by character, spacing included, so a change to
    // either in the registry needs the same change here. The order matters too, because row i is
    // compared with getFunction(i).
    const struct { const char *name; const char *help; } table[] = {
        {"abs", "abs( x ) : Return the absolute value of x"},
        {"acos", "acos( x ) : Return the trigonomentric arccosine of x"},
        {"asin", "asin( x ) : Return the trigonometric arcsine of x"},
        {"atan", "atan( x ) : Return the trigonometric arctangent of x"},
        {"atan2", "atan2( x, y ) : Return the trigonometric arctangent of y/x"},
        {"ceil", "ceil( x ) :  Return the smallest integer larger than x"},
        {"clamp", "clamp( x, y, z ) : Clamp x between the minumum (y) and maximum (z)"},
        {"cos", "cos( x ) : Return the trigonometric cosine of x"},
        {"cosh", "cosh( x ) : Return the hyperbolic cosine of x"},
        {"deg", "deg( x ) : Convert value x to degrees"},
        {"exp", "exp( x ) : Returns the value of e raised to the power of x"},
        {"floor", "floor( x ) : Return the largest integer smaller than x"},
        {"if", "if( cond, a, b ) : if cond is true, returns a, otherwise b"},
        {"log", "log( x ) : Return the natural logarithm of x"},
        {"log10", "log10( x ) : Returns the base 10 logarithm of x"},
        {"max", "max( x, y ) : Return the maximum value between x and y"},
        {"min", "min( x, y ) : Return the minimum value between x and y"},
        {"mod", "mod( x, y ) : Return the remainder of the division of x by y"},
        {"pow", "pow( x, y ) : Return the value of x raised to the y power"},
        {"pulse", "pulse( x, y, z ) : Return 1 if x is between y and z, otherwise return 0"},
        {"rad", "rad( x ) : Convert value x to radians"},
        {"rand", "rand( x ) : Return a random value using seed x"},
        {"round", "round( x ) : Return the rounded value of x"},
        {"sin", "sin( x ) : Return the trigonometric sine of x"},
        {"tan", "tan( x ) : Return the trigonometric tangent of x"},
        {"tanh", "tanh( x ) : Return the hyperbolic tangent of x"},
        {"trunc", "trunc( x ) : Return the integer portion of x, truncating after ."},
    };
    XPR_Functions *functions = XPR_Functions::get();
    ASSERT_TRUE(functions);
    // Stops the test on a different count, since the loop below relies on 27 entries on both
    // sides.
    ASSERT_EQ(functions->getNumFunctions(), 27u);
    // The table is in name order, as the registry lists them.
    for (unsigned i = 0; i < 27; ++i)
    {
        XPR_Function *f = functions->getFunction(i);
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->getName(), table[i].name);
        EXPECT_STREQ(f->getHelp(), table[i].help);
        // Lookup by name must lead to the very object that the index gave, not to an equal one.
        EXPECT_EQ(functions->findFunction(UT_CharString(table[i].name)), f);
    }
    EXPECT_EQ(functions->getFunction(27), nullptr);
    // Names are case-sensitive.
    EXPECT_EQ(functions->findFunction(UT_CharString("Sin")), nullptr);
    EXPECT_EQ(functions->findFunction(UT_CharString("sin"))->getNumArgs(), 1);
    EXPECT_EQ(functions->findFunction(UT_CharString("clamp"))->getNumArgs(), 3);

    // A second start keeps the registry.
    EXPECT_TRUE(XPR_Functions::start());
    EXPECT_EQ(XPR_Functions::get(), functions);
}

TEST(XPRFunctionsLifetime, StartAndStop)
{
    EXPECT_EQ(XPR_Functions::get(), nullptr);
    EXPECT_TRUE(XPR_Functions::start());
    EXPECT_NE(XPR_Functions::get(), nullptr);
    XPR_Functions::stop();
    EXPECT_EQ(XPR_Functions::get(), nullptr);
}

} // namespace

namespace {

// A plug-in-style function that takes the place of the built-in sin.
class XPR_TestSine : public XPR_Function
{
public:
    int getNumArgs() const override { return 1; }
    const char *getName() const override { return "sin"; }
    const char *getHelp() const override { return "sin(x): 2x + 1"; }
    // Checks the argument count before touching args[0], and returns false without a message if
    // the value is not a number.
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override
    {
        float x;
        if (args.size() != 1 || !getFloatArg(args[0], x))
            return false;
        result = UT_Value(2 * x + 1);
        return true;
    }
};

void loadTestSine(std::vector<XPR_Function *> &functions)
{
    // The object is handed over through the vector; nothing here deletes it.
    functions.push_back(new XPR_TestSine);
}

} // namespace

// A call resolves its function when it is compiled; a registry made again
// later (with a plug-in function replacing the built-in) is what the same
// compiled call invokes then, and a destroyed registry's function is never
// called. The same holds for a context that is asked by name.
TEST(XPRFunctionsLifetime, CompiledCallFollowsTheRegistry)
{
    // The second round has the context find the function by name instead of taking the one
    // resolved in the call. Both ways must give the same answers at each stage.
    for (bool fromRegistry : {true, false})
    {
        SCOPED_TRACE(fromRegistry ? "resolved" : "by name");
        XPR_TestContext context;
        context.setFunctionsFromRegistry(fromRegistry);
        XPR_EvalContext::push(&context);
        ASSERT_TRUE(XPR_Functions::start());
        auto tree = XPRtestCompile("sin(90) * 2");
        ASSERT_TRUE(tree);
        auto show = [&]() {
            context.errors.clear();
            bool ok = tree->evaluate();
            // The space is appended even when there are no messages, hence the trailing blank in
            // "float 2 ".
            return (ok ? XPRtestShow(tree->getValue()) : std::string("failed")) + " "
                 + context.errors;
        };
        EXPECT_EQ(show(), "float 2 ");

        XPR_Functions::stop();
        // Set before start(), which is when the loader's functions enter the registry. The tree is
        // not compiled again.
        XPR_Functions::setPluginLoader(loadTestSine);
        ASSERT_TRUE(XPR_Functions::start());
        // The replacement gives 2 * 90 + 1 = 181, and the expression doubles it.
        EXPECT_EQ(show(), "float 362 ");

        XPR_Functions::stop();
        // Without a registry the call has to fail as unknown, even though its name was resolved at
        // compile time.
        EXPECT_EQ(show(), "failed Unknown function@0-2");

        // Removes the loader, so that this start and those of later tests bring back the built-in
        // sin.
        XPR_Functions::setPluginLoader(nullptr);
        ASSERT_TRUE(XPR_Functions::start());
        EXPECT_EQ(show(), "float 2 ");
        XPR_Functions::stop();
        XPR_EvalContext::pop();
    }
}
