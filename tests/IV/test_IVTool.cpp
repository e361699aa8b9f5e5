// Viewer tools' expanded state: what a tool writes under "<name>_expanded"
// against its creator's default, the toggles it takes, and a tool that has
// no expand value yet.

#include "IV_State.h"
#include "IV_Tool.h"
#include "IV_ToolCreator.h"
#include "MSG_MessageFactory.h"
#include "UI_ActionToggleValue.h"
#include "UI_Value.h"
#include "UT_StrStream.h"

#include "IV_TestSupport.h"

#include <memory>
#include <string>

namespace {

// Handed to IV_ToolCreator as its factory function. The plain new leaves ownership with the
// caller, so the tests put what create() returns into a unique_ptr.
IV_Tool *
makeTool(IV_ToolCreator *creator, IV_State *state)
{
    return new IV_Tool(creator, state);
}

class IVTool : public IV_StateFixture
{
protected:
    // Saves at indent level 1, which is why the expected lines start with two spaces.
    std::string written(IV_Tool &tool)
    {
        UT_StrStream os;
        EXPECT_TRUE(tool.save(1, os));
        // The buffer pointer of a stream nothing was written to can be null, and a std::string
        // must not be built from null.
        return os.getCharString().buffer() ? os.getCharString().buffer() : "";
    }
    // Parses the text into a message as a saved file's line would be and returns the tool's own
    // answer. EXPECT_NE does not stop the test, so the return checks action again before using it.
    bool toggle(IV_Tool &tool, const char *text)
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text));
        auto *action = dynamic_cast<UI_ActionToggleValue *>(msg.get());
        EXPECT_NE(action, nullptr) << text;
        return action && tool.handleToggle(*action);
    }
};

} // namespace

TEST_F(IVTool, TheExpandedKeyIsWrittenOnlyAgainstTheDefault)
{
    // The last argument is the default expanded state and the one before it the flag getFlag()
    // reads. Here the tool is open by default, so value 1 writes nothing and value 0 writes the
    // false line.
    IV_ToolCreator display("Live Color Display", "colordisplay", makeTool, false, true);
    IV_ToolCreator conversion("Display Conversion", "conversion", makeTool, true, false);
    EXPECT_STREQ(display.getLabel(), "Live Color Display");
    EXPECT_TRUE(conversion.getFlag());
    struct
    {
        IV_ToolCreator *creator;
        int expanded;
        const char *line;
    } cases[] = {
        {&display, 0, "  colordisplay_expanded: false;\n"},
        {&display, 1, ""},
        {&conversion, 1, "  conversion_expanded: true;\n"},
        {&conversion, 0, ""},
    };
    for (const auto &c : cases)
    {
        std::unique_ptr<IV_Tool> tool(c.creator->create(state.get()));
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->getCreator(), c.creator);
        UI_Value value(c.expanded);
        tool->setExpandValue(&value);
        // A non-empty expected line means the state differs from the default, so hasChanges() must
        // agree with what save() writes.
        EXPECT_EQ(tool->hasChanges(), *c.line != 0) << c.creator->getName();
        EXPECT_EQ(written(*tool), c.line) << c.creator->getName();
    }
}

TEST_F(IVTool, TogglesOfTheKeyOpenAndCloseTheTool)
{
    IV_ToolCreator picker("Color Picker", "colorpicker", makeTool, false, false);
    std::unique_ptr<IV_Tool> tool(picker.create(state.get()));

    // No expand value yet: no changes, nothing saved, no toggle taken.
    EXPECT_FALSE(tool->hasChanges());
    EXPECT_EQ(written(*tool), "");
    EXPECT_FALSE(toggle(*tool, "ui_action toggle_value colorpicker_expanded on"));

    UI_Value value(0);
    tool->setExpandValue(&value);
    EXPECT_TRUE(toggle(*tool, "ui_action toggle_value colorpicker_expanded on"));
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_TRUE(toggle(*tool, "ui_action toggle_value colorpicker_expanded off"));
    EXPECT_EQ(value.getInt(), 0);
    // The key belongs to another tool's name: the toggle is refused and the value stays at 0.
    EXPECT_FALSE(toggle(*tool, "ui_action toggle_value colordisplay_expanded on"));
    EXPECT_EQ(value.getInt(), 0);
}
