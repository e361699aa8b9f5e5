// What receivers do with a request: apply a toggle or a value to their own
// member.

#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_TestSupport.h"

#include <cmath>
#include <climits>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

class UIApply : public UI_Fixture
{
};

TEST_F(UIApply, ToggleTruthTable)
{
    struct Case
    {
        int mode;
        bool before, changed, after;
    };
    const Case cases[] = {
        {UI_ActionToggleValue::TOGGLE, false, true, true},
        {UI_ActionToggleValue::TOGGLE, true, true, false},
        {UI_ActionToggleValue::ON, false, true, true},
        {UI_ActionToggleValue::ON, true, false, true},
        {UI_ActionToggleValue::OFF, true, true, false},
        {UI_ActionToggleValue::OFF, false, false, false},
    };
    for (const Case &c : cases)
    {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setToggle(c.mode);
        bool target = c.before;
        EXPECT_EQ(action.applyToggle(target), c.changed) << c.mode << " " << c.before;
        EXPECT_EQ(target, c.after) << c.mode << " " << c.before;
    }
}

TEST_F(UIApply, BadToggleModeStops)
{
    UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
    action.setToggle(3);
    bool target = false;
    EXPECT_DEATH((dup2(2, 1), action.applyToggle(target)), "Bad toggle value");
}

// One value of each kind, applied by each of the three types to an int and
// to a float target.
TEST_F(UIApply, ValueTruthTable)
{
    struct Case
    {
        int type;
        UT_Value value;
        int intBefore;
        bool intChanged;
        int intAfter;
        float floatBefore;
        bool floatChanged;
        float floatAfter;
    };
    const int SET = UI_Action::SET_VALUE, INC = UI_Action::INCREMENT_VALUE,
              DEC = UI_Action::DECREMENT_VALUE;
    const Case cases[] = {
        {SET, UT_Value("8"), 8, false, 8, 7.5f, true, 8.0f},
        {SET, UT_Value("8.5"), 3, false, 3, 1.0f, true, 8.5f},
        {SET, UT_Value(" -12"), 0, true, -12, -12.0f, false, -12.0f},
        {SET, UT_Value("8x"), 3, false, 3, 1.0f, false, 1.0f},
        {SET, UT_Value(""), 3, false, 3, 1.0f, false, 1.0f},
        {SET, UT_Value(2.5f), 0, true, 3, 0.0f, true, 2.5f},
        {SET, UT_Value(4), 4, false, 4, 4.0f, false, 4.0f},
        {INC, UT_Value(1.5f), 10, true, 12, 10.0f, true, 11.5f},
        {INC, UT_Value(-1.5f), 10, true, 9, 10.0f, true, 8.5f},
        {INC, UT_Value(0), 5, true, 5, 5.0f, true, 5.0f},
        {DEC, UT_Value("1"), 5, true, 4, 0.5f, true, -0.5f},
        {DEC, UT_Value(0.0f), 5, true, 5, 5.0f, true, 5.0f},
        {SET, UT_Value(true), 0, false, 0, 0.0f, false, 0.0f},
        {SET, UT_Value(), 0, false, 0, 0.0f, false, 0.0f},
        // Numbers no target can hold leave it as it was.
        {SET, UT_Value("99999999999"), 1, false, 1, 1.0f, true, 99999999999.0f},
        {SET, UT_Value(3e9f), 1, false, 1, 1.0f, true, 3e9f},
        {SET, UT_Value(std::numeric_limits<float>::quiet_NaN()), 1, false, 1, 1.0f, false, 1.0f},
        {SET, UT_Value("nan"), 1, false, 1, 1.0f, false, 1.0f},
        {SET, UT_Value("1e39"), 1, false, 1, 1.0f, false, 1.0f},
        {INC, UT_Value(1), INT_MAX, false, INT_MAX, 3e38f, true, 3e38f + 1.0f},
        {DEC, UT_Value(1), INT_MIN, false, INT_MIN, -3e38f, true, -3e38f - 1.0f},
        {INC, UT_Value(3e38f), 0, false, 0, 3e38f, false, 3e38f},
    };
    for (const Case &c : cases)
    {
        UI_ActionSetValue action(c.type);
        action.setName("n");
        action.addValue(c.value);
        UT_CharString shown;
        c.value.toString(shown, true);
        const char *what = shown.buffer() ? shown.buffer() : "";

        int i = c.intBefore;
        EXPECT_EQ(action.applyValue(i, 0), c.intChanged) << c.type << " " << what;
        EXPECT_EQ(i, c.intAfter) << c.type << " " << what;
        float f = c.floatBefore;
        EXPECT_EQ(action.applyValue(f, 0), c.floatChanged) << c.type << " " << what;
        EXPECT_EQ(f, c.floatAfter) << c.type << " " << what;

        // Past the end nothing is applied.
        i = c.intBefore;
        f = c.floatBefore;
        EXPECT_FALSE(action.applyValue(i, 1));
        EXPECT_FALSE(action.applyValue(f, -1));
        EXPECT_EQ(i, c.intBefore);
        EXPECT_EQ(f, c.floatBefore);
    }
}

// Types without a table entry stop the program when written.
TEST_F(UIApply, WritingEdges)
{
    UI_Action action(UI_Action::NO_TYPE);
    EXPECT_DEATH((dup2(2, 1), UImessageText(action)), "Attempting to save uninitialized UI Action");
    action.setType(77);
    EXPECT_DEATH((dup2(2, 1), UImessageText(action)), "Don't have 77 in type table");
    EXPECT_STREQ(action.getTypeKeyword(), "");
}

} // namespace
