// The text forms of the toolkit's requests, as hot keys and commands bring
// them: read through the message factory, written back, read again.

#include "UI_Action.h"
#include "UI_ActionDirection.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_TestSupport.h"

#include <string>

namespace {

class UIMessages : public UI_Fixture
{
};

// Each text reads without a report, writes back as the second text, and
// that text reads back to itself.
TEST_F(UIMessages, TextsReadAndWriteBack)
{
    struct Case
    {
        const char *text;
        const char *written;
    };
    const Case cases[] = {
        {"ui_action set_value handle_size 8", "ui_action set_value {handle_size} {{8}}"},
        {"ui_action set_value {range} {0 1.5}", "ui_action set_value {range} {{0}{1.5}}"},
        {"ui_action set_value {range} {{0}{1.5}}", "ui_action set_value {range} {{0}{1.5}}"},
        {"ui_action increment_value {a name} {}", "ui_action increment_value {a name} {}"},
        {"ui_action pan left true", "ui_action pan left true"},
        {"ui_action nudge right Y", "ui_action nudge right true"},
        {"ui_action nudge down n", "ui_action nudge down false"},
        {"ui_action select_menu {nodeview}", "ui_action select_menu {nodeview}"},
        {"ui_action toggle_value visible TOGGLE", "ui_action toggle_value {visible} toggle"},
        {"ui_action toggle_value visible OFF", "ui_action toggle_value {visible} off"},
        {"ui_action toggle_value {node overlays} yes", "ui_action toggle_value {node overlays} on"},
        {"ui_action new and anything after", "ui_action new"},
        {"ui_action layout_contents", "ui_action layout_contents"},
    };
    for (const Case &c : cases)
    {
        std::string reports;
        auto msg = read(c.text, reports);
        ASSERT_TRUE(msg) << c.text << ": " << reports;
        EXPECT_EQ(reports, "") << c.text;
        EXPECT_EQ(UImessageText(*msg), c.written) << c.text;
        auto again = read(c.written, reports);
        ASSERT_TRUE(again) << c.written << ": " << reports;
        EXPECT_EQ(UImessageText(*again), c.written);
    }
}

// What the text gives the fields, beyond the written form.
TEST_F(UIMessages, FieldsFromText)
{
    std::string reports;
    auto msg = read("ui_action set_value {range} {0 1.5}", reports);
    auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getType(), UI_Action::SET_VALUE);
    EXPECT_STREQ(set->getName(), "range");
    ASSERT_EQ(set->getValues().size(), 2u);
    EXPECT_EQ(set->getValues()[1].getType(), UT_Value::STRING);
    EXPECT_STREQ(set->getValueText(1), "1.5");
    EXPECT_EQ(set->getValueText(2), nullptr);
    EXPECT_TRUE(set->isRequest());

    msg = read("ui_action pan right false", reports);
    auto *pan = dynamic_cast<UI_ActionDirection *>(msg.get());
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->getDirection(), UI_Action::RIGHT);
    EXPECT_FALSE(pan->getLarge());

}

// Text that does not read: the exact reports, and whether a message is
// made all the same.
TEST_F(UIMessages, ReportsForBadText)
{
    struct Case
    {
        const char *text;
        const char *reports;
        bool made;
    };
    const Case cases[] = {
        {"ui_action", "ui_action message: Missing sub type", false},
        {"ui_action Pan left true", "ui_action message: Unknown sub type Pan", false},
        {"ui_action toggle_value visible",
         "ui_action message: toggle_value needs 3 arguments", false},
        {"ui_action set_value zoom_factor", "ui_action message: set_value needs 3 arguments",
         false},
        {"ui_action decrement_value", "ui_action message: decrement_value needs 3 arguments",
         false},
        {"ui_action nudge up", "ui_action message: nudge needs 3 arguments", false},
        {"ui_action select_menu", "ui_action message: select_menu needs 2 arguments", false},
        {"ui_action pan Left true",
         "ui_action message: pan argument direction cannot parse 'Left' into a Direction",
         false},
        {"ui_action pan left o",
         "ui_action message: pan argument large cannot parse 'o' into a boolean", false},
        {"ui_action nudge left False",
         "ui_action message: nudge argument large cannot parse 'False' into a boolean", false},
        // The bad toggle word is reported, and the action made, toggling.
        {"ui_action toggle_value visible maybe",
         "ui_action message: toggle_value argument toggle value cannot parse 'maybe' into "
         "toggle or a boolean",
         true},

    };
    for (const Case &c : cases)
    {
        std::string reports;
        auto msg = read(c.text, reports);
        EXPECT_EQ(reports, c.reports) << c.text;
        EXPECT_EQ(bool(msg), c.made) << c.text;
    }
    std::string reports;
    auto msg = read("ui_action toggle_value visible maybe", reports);
    auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getToggle(), UI_ActionToggleValue::TOGGLE);
}

} // namespace
