/*
 * Loads a plug-in that defines its own "sin" and checks that a lookup in the function table finds
 * it in place of the built-in, then checks what a handle to an unknown plug-in answers. The
 * plug-in manager has to be started first, because the function table picks up plug-in functions
 * when it starts. Both are global, so the fixture stops them after each test.
 */
#include "PI_Expression.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"
#include "UT_Value.h"
#include "XPR_Function.h"
#include "XPR_Functions.h"
#include "XPR_Plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PIExpression : public testing::Test
{
protected:
    void TearDown() override
    {
        // The function table goes first, while the plug-ins behind its functions are still loaded.
        // What the manager prints as it stops is captured and dropped.
        XPR_Functions::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }
};
} // namespace

TEST_F(PIExpression, PluginFunctionReplacesTheBuiltIn)
{
    PI_PluginMgr::FileList files;
    files.push_back(UT_CharString(
        (std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/exprsin.so").c_str()));
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::EXPRESSION, files));
    // A table that is already running would not have the plug-in's function, so it is stopped and
    // built again.
    XPR_Functions::stop();
    ASSERT_TRUE(XPR_Functions::start());
    XPR_Function *sine = XPR_Functions::get()->findFunction(UT_CharString("sin"));
    ASSERT_NE(sine, nullptr);
    EXPECT_STREQ(sine->getHelp(), "sin(x): 2x + 1");
    EXPECT_EQ(sine->getNumArgs(), 1);
    UT_Value result;
    ASSERT_TRUE(sine->evaluate({UT_Value(3)}, result));
    EXPECT_EQ(result.getType(), UT_Value::FLOAT);
    // The integer 3 gives 2 * 3 + 1 = 7, returned as a float.
    EXPECT_EQ(result.getFloat(), 7.0f);
    // Outside the plug-in's argument counts, or with a text argument.
    EXPECT_FALSE(sine->evaluate({}, result));
    EXPECT_FALSE(sine->evaluate({UT_Value(1.0f), UT_Value(2.0f)}, result));
    EXPECT_FALSE(sine->evaluate({UT_Value("x")}, result));
    // The other built-ins stay.
    EXPECT_NE(XPR_Functions::get()->findFunction(UT_CharString("cos")), nullptr);
}

TEST_F(PIExpression, UnknownPluginAnswersDefaults)
{
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::EXPRESSION, PI_PluginMgr::FileList()));
    testing::internal::CaptureStdout();
    XPR_Plugin missing("nosuch");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Expression Plugin 'nosuch' doesn't exist or is invalid\n");
    UT_Value result;
    EXPECT_FALSE(missing.evaluate({UT_Value(1.0f)}, result));
    EXPECT_EQ(missing.getName(), nullptr);
    EXPECT_EQ(missing.getNumArgs(), 0);
    // A null name is accepted too, and gives a handle that answers null.
    XPR_Plugin unnamed(nullptr);
    EXPECT_EQ(unnamed.getHelp(), nullptr);
}
