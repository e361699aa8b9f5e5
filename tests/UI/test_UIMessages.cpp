// The text forms of the toolkit's requests, as hot keys and commands bring
// them: read through the message factory, written back, read again.

#include "UI_Action.h"
#include "UI_ActionDirection.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_TestSupport.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTargetFileName.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"

#include <string>
#include <vector>

namespace {

class UIMessages : public UI_Fixture
{
};

// Sends the holders a toggle of the name (type 0, in the mode) or an action
// of the type with the one value; whether a holder took it.
bool
sendTo(UI_ValueHolders &holders, int type, const char *name, const char *value,
       int mode = UI_ActionToggleValue::TOGGLE)
{
    if (type == 0)
    {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(name);
        action.setToggle(mode);
        return holders.toggle(action);
    }
    UI_ActionSetValue action(type);
    action.setName(name);
    action.addValue(UT_Value(value));
    return holders.set(action);
}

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
        {"ui_window_action window_open {T} sc 1 lo 10% 20% si 640 480 ndl",
         "ui_window_action window_open {T} sc 1 lo 10% 20% si 640 480 ndl"},
        {"ui_window_action window_open_internal aboutvonk",
         "ui_window_action window_open_internal {aboutvonk}"},
        // The options come back in their fixed order; a later one wins.
        {"ui_window_action window_open T ndl si 50% 800 sc -1 sc 2 rs bottomright rt 7 la 3",
         "ui_window_action window_open {T} rt 7 sc 2 rs {bottomright} la 3 si 50% 800 ndl"},
        // Beside a dock side the location is one number, before it two.
        {"ui_window_action window_open T ds left lo 5",
         "ui_window_action window_open {T} ds {left} lo 5"},
        {"ui_window_action window_open T lo 5% 6 ds top",
         "ui_window_action window_open {T} ds {top} lo 5%"},
        {"ui_window_action window_move 42 lo 1.5 -2 si 0.5 1e3",
         "ui_window_action window_move {42} lo 1.5 -2 si 0.5 1000"},
        {"ui_window_action window_close", "ui_window_action window_close"},
        {"ui_window_action window_close 42", "ui_window_action window_close {42}"},
        {"ui_window_action window_close_all_children x y",
         "ui_window_action window_close_all_children"},
        {"ui_window_action window_save_layout {my layout}",
         "ui_window_action window_save_layout {my layout}"},
        {"ui_window_action window_save_layout f SAVE_SELF",
         "ui_window_action window_save_layout {f} save_self"},
        {"ui_window_query window_list and more", "ui_window_query window_list"},
        {"ui_window_query screen", "ui_window_query screen"},
        {"ui_window_return window_list", "ui_window_return window_list"},
        {"ui_window_return window_list 12 3 12", "ui_window_return window_list 12 3 12"},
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
    // Handler tables find the request by its family and code.
    EXPECT_EQ(set->getSubTypeTable(), &UI_Action::getTable());
    EXPECT_EQ(set->getSubType(), UI_Action::SET_VALUE);
    set->setType(UI_Action::INCREMENT_VALUE);
    EXPECT_EQ(set->getSubType(), UI_Action::INCREMENT_VALUE);

    msg = read("ui_action pan right false", reports);
    auto *pan = dynamic_cast<UI_ActionDirection *>(msg.get());
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->getDirection(), UI_Action::RIGHT);
    EXPECT_FALSE(pan->getLarge());

    msg = read("ui_window_action window_open T si 50% 800 lo 10% 20%", reports);
    auto *open = dynamic_cast<UI_WindowActionOpen *>(msg.get());
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->hasWindowType());
    EXPECT_FALSE(open->hasWindow());
    EXPECT_FLOAT_EQ(open->getWidth(), 0.5f);
    EXPECT_TRUE(open->isWidthPercent());
    EXPECT_FALSE(open->isHeightPercent());
    EXPECT_FALSE(open->hasScreen());
    EXPECT_EQ(open->getScreen(), -1);
    EXPECT_EQ(open->resolveWidth(1280), 640);
    EXPECT_EQ(open->resolveHeight(1024), 800);
    EXPECT_EQ(open->resolveX(1280), 128);
    EXPECT_EQ(open->resolveY(1024), 205);   // 204.8 rounds up
    EXPECT_EQ(open->getSubTypeTable(), &UI_WindowAction::getTable());
    EXPECT_EQ(open->getSubType(), UI_WindowAction::WINDOW_OPEN);

    // A layout saved from text has no target: every window's layout.
    msg = read("ui_window_action window_save_layout f bogus", reports);
    auto *save = dynamic_cast<UI_WindowActionTargetFileName *>(msg.get());
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->getTarget().isNull());
    EXPECT_FALSE(save->getSaveSelf());

    msg = read("ui_window_return window_list 12 3", reports);
    auto *ret = dynamic_cast<UI_WindowReturn *>(msg.get());
    ASSERT_NE(ret, nullptr);
    ASSERT_EQ(ret->getNumWindows(), 2);
    EXPECT_EQ(ret->getWindow(0).getValue(), 12u);
    EXPECT_EQ(ret->getWindow(1).getValue(), 3u);
    EXPECT_FALSE(ret->isRequest());
    EXPECT_EQ(ret->getSubTypeTable(), &UI_WindowReturn::getTable());
    msg = read("ui_window_query screen", reports);
    EXPECT_TRUE(msg->isRequest());
    EXPECT_EQ(msg->getSubTypeTable(), &UI_WindowQuery::getTable());
    EXPECT_EQ(msg->getSubType(), UI_WindowQuery::SCREEN);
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

        {"ui_window_action", "ui_window_action message: Missing sub type", false},
        {"ui_window_action Window_close",
         "ui_window_action message: Unknown sub type Window_close", false},
        {"ui_window_action window_open",
         "ui_window_action message: window_open needs 2 arguments", false},
        {"ui_window_action window_move", "ui_window_action message: window_move needs 2 arguments",
         false},
        {"ui_window_action window_save_layout",
         "ui_window_action message: window_save_layout needs 2 arguments", false},
        {"ui_window_action window_save_layout f other",
         "ui_window_action message: window_save_layout argument save self cannot parse "
         "'other' into save_self",
         true},
        {"ui_window_action window_open T rt",
         "ui_window_action message: window_open missing argument address for relative to",
         false},
        {"ui_window_action window_open T rt no/such/window",
         "ui_window_action message: window_open argument relative to cannot parse "
         "'no/such/window' into an address",
         false},
        {"ui_window_action window_open T sc",
         "ui_window_action message: window_open missing argument integer for screen", false},
        {"ui_window_action window_open T sc 1.5",
         "ui_window_action message: window_open argument screen cannot parse '1.5' into an "
         "integer",
         false},
        {"ui_window_action window_open T ds",
         "ui_window_action message: window_open missing argument side for dock side", false},
        {"ui_window_action window_open T ds Left",
         "ui_window_action message: window_open argument side cannot parse 'Left' into a side",
         false},
        {"ui_window_action window_open T rs middle",
         "ui_window_action message: window_open argument side cannot parse 'middle' into a side",
         false},
        {"ui_window_action window_open T la",
         "ui_window_action message: window_open missing argument positive integer for layer",
         false},
        {"ui_window_action window_open T la -1",
         "ui_window_action message: window_open argument layer cannot parse '-1' into a "
         "positive integer",
         false},
        {"ui_window_action window_open T lo 5",
         "ui_window_action message: window_open missing argument number for location", false},
        {"ui_window_action window_open T lo 5 ds left",
         "ui_window_action message: window_open argument y location cannot parse 'ds' into a "
         "number",
         false},
        {"ui_window_action window_open T lo x 5",
         "ui_window_action message: window_open argument x location cannot parse 'x' into a "
         "number",
         false},
        {"ui_window_action window_open T si 640",
         "ui_window_action message: window_open missing argument number for size", false},
        {"ui_window_action window_move 9 si 640 tall",
         "ui_window_action message: window_move argument y size cannot parse 'tall' into a "
         "number",
         false},
        {"ui_window_action window_open T SC 1",
         "ui_window_action message: window_open argument option cannot parse 'SC' into a "
         "window option",
         false},
        // Numbers that are not finite, or beyond a float, are refused.
        {"ui_window_action window_open T lo nan 5",
         "ui_window_action message: window_open argument x location cannot parse 'nan' into a "
         "number",
         false},
        {"ui_window_action window_open T lo 5 -inf%",
         "ui_window_action message: window_open argument y location cannot parse '-inf%' into "
         "a number",
         false},
        {"ui_window_action window_open T si 1e39% 5",
         "ui_window_action message: window_open argument x size cannot parse '1e39%' into a "
         "number",
         false},
        {"ui_window_action window_open T si 5 infinity",
         "ui_window_action message: window_open argument y size cannot parse 'infinity' into a "
         "number",
         false},
        // A move target or a return word that is no address: nothing, and
        // no report.
        {"ui_window_action window_move nowhere lo 1 2", "", false},
        {"ui_window_action window_close nowhere", "", false},
        {"ui_window_return window_list 12 nowhere", "", false},

        {"ui_window_query", "ui_window_query message: Missing sub type", false},
        {"ui_window_query windows", "ui_window_query message: Unknown sub type windows", false},
        {"ui_window_return", "ui_window_return message: Missing sub type", false},
        {"ui_window_return Window_list", "ui_window_return message: Unknown sub type Window_list",
         false},
        // Known to the factory, but never made from text.
        {"ui_event UI_VALUE_CHANGED", "", false},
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

// A set_value's name gives its code exactly, but the overlay line, which
// layouts have written in any case, and the zoom; the code that stands for
// the plug-in parameters is no name's.
TEST_F(UIMessages, ValueNamesGiveTheirCodes)
{
    struct Case
    {
        const char *name;
        int code;
    };
    for (const Case &c : {Case{"zoom_factor", UI_ValueName::ZOOM_FACTOR},
                          Case{"Zoom_Factor", UI_ValueName::ZOOM_FACTOR},
                          Case{"View_Offset", UI_ValueName::NO_NAME},
                          Case{"buffer_b", UI_ValueName::BUFFER_B},
                          Case{"viewer_source_c", UI_ValueName::VIEWER_SOURCE_C},
                          Case{"overlay", UI_ValueName::OVERLAY},
                          Case{"OverLay", UI_ValueName::OVERLAY},
                          Case{"overlays", UI_ValueName::NO_NAME},
                          Case{"colordisplay_colorspace", UI_ValueName::COLORDISPLAY_COLORSPACE},
                          Case{"<conversion parameter>", UI_ValueName::NO_NAME},
                          Case{"easein", UI_ValueName::SEGMENT_EASEIN},
                          Case{"gamma", UI_ValueName::NO_NAME},
                          Case{"Linear", UI_ValueName::NO_NAME},
                          Case{"", UI_ValueName::NO_NAME}})
    {
        UI_ActionSetValue action(UI_Action::SET_VALUE);
        action.setName(c.name);
        EXPECT_EQ(UI_ValueName::codeOf(action), c.code) << c.name;
    }
    UI_ActionSetValue unnamed(UI_Action::SET_VALUE);
    EXPECT_EQ(UI_ValueName::codeOf(unnamed), UI_ValueName::NO_NAME);
}

// A holder of named values that notes which of its rows ran; its zoom row
// takes only the values it is told to.
class NamedValues
{
public:
    explicit NamedValues(const char *name) : myName(name) {}

    void addTo(UI_ValueHolders &holders, UI_ValueHolders::After after = nullptr)
    {
        holders.add(theValues, *this, after);
    }
    void addWithoutStepsTo(UI_ValueHolders &holders) { holders.addWithoutSteps(theValues, *this); }
    // The rows kept under another's key.
    void addAsTo(UI_ValueHolders &holders, const void *key) { holders.addAs(theValues, *this, key); }
    // The rows asked before or after every other holder's.
    void addFirstTo(UI_ValueHolders &holders) { holders.addFirst(theValues, *this); }
    void addLastTo(UI_ValueHolders &holders) { holders.addLast(theValues, *this); }
    // A menu choice runs the holder's row of the entry's name.
    bool choose(const UI_ActionSelectMenu &action)
    {
        return UI_ValueName::handle(theValues, *this, action);
    }

    std::string takesZoom;
    std::vector<std::string> *ran = nullptr;

private:
    bool onZoomFactor(const UI_ActionSetValue &action)
    {
        ran->push_back(myName + " zoom");
        const char *value = action.getValueText(0);
        return value && takesZoom == value;
    }
    void onRoi(const UI_ActionSetValue &) { ran->push_back(myName + " roi"); }
    // The wipe is set and toggled, each by a row of its own.
    void onWipeSet(const UI_ActionSetValue &) { ran->push_back(myName + " wipe set"); }
    bool onWipeToggle(const UI_ActionToggleValue &action)
    {
        ran->push_back(myName + " wipe toggle");
        return action.applyToggle(wipe);
    }
    void onShowStates(const UI_ActionToggleValue &action)
    {
        ran->push_back(myName + " show_states");
        action.applyToggle(showStates);
    }
    void onLinear(const UI_ActionSelectMenu &) { ran->push_back(myName + " linear"); }

public:
    bool wipe = false;
    bool showStates = false;

private:

    std::string myName;
    static const MSG_Handlers<NamedValues> theValues;
};

using ValueRows = MSG_Handlers<NamedValues>;
const ValueRows NamedValues::theValues = {
    ValueRows::on<&NamedValues::onZoomFactor>(UI_ValueName::getTable(), UI_ValueName::ZOOM_FACTOR),
    ValueRows::on<&NamedValues::onRoi>(UI_ValueName::getTable(), UI_ValueName::ROI),
    ValueRows::on<&NamedValues::onWipeSet>(UI_ValueName::getTable(), UI_ValueName::WIPE_VALUE),
    ValueRows::on<&NamedValues::onWipeToggle>(UI_ValueName::getTable(), UI_ValueName::WIPE_VALUE),
    ValueRows::on<&NamedValues::onShowStates>(UI_ValueName::getTable(), UI_ValueName::SHOW_STATES),
    ValueRows::on<&NamedValues::onLinear>(UI_ValueName::getTable(), UI_ValueName::SEGMENT_LINEAR),
};

// A set_value runs the rows of its name only, holder after holder in the
// order they came, until one takes it; a holder removed is asked no more.
TEST_F(UIMessages, ValueHoldersRunTheRowsOfTheNameInTurn)
{
    std::vector<std::string> ran;
    NamedValues first("first"), second("second");
    first.ran = second.ran = &ran;
    first.takesZoom = "1";
    second.takesZoom = "2";
    UI_ValueHolders holders;
    first.addTo(holders);
    second.addTo(holders);

    struct Case
    {
        const char *name;
        const char *value;
        bool taken;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"zoom_factor", "1", true, {"first zoom"}},
        {"zoom_factor", "2", true, {"first zoom", "second zoom"}},
        {"zoom_factor", "3", false, {"first zoom", "second zoom"}},
        {"roi", "0", true, {"first roi"}},
        {"handle_size", "8", false, {}},
        {"Roi", "0", false, {}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        UI_ActionSetValue action(UI_Action::SET_VALUE);
        action.setName(c.name);
        action.addValue(UT_Value(c.value));
        EXPECT_EQ(holders.set(action), c.taken) << c.name << " " << c.value;
        EXPECT_EQ(ran, c.ran) << c.name << " " << c.value;
    }

    holders.remove(&first);
    ran.clear();
    UI_ActionSetValue roi(UI_Action::SET_VALUE);
    roi.setName("roi");
    EXPECT_TRUE(holders.set(roi));
    EXPECT_EQ(ran, std::vector<std::string>{"second roi"});
    holders.remove(&second);
    EXPECT_TRUE(holders.isEmpty());
}

// A toggle_value runs the toggle rows of its name, holder after holder until
// one takes it, and never a set row of the same name; a set_value never runs
// a toggle row. A name no holder has, or has only for the other action, is
// taken by none.
TEST_F(UIMessages, ValueHoldersToggleAndSetThroughOneTable)
{
    std::vector<std::string> ran;
    NamedValues first("first"), second("second");
    first.ran = second.ran = &ran;
    UI_ValueHolders holders;
    first.addTo(holders);
    second.addTo(holders);

    struct Case
    {
        bool toggle;
        const char *name;
        int mode;
        bool taken;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        // The first holder's toggle changed its wipe: it took it.
        {true, "wipe_value", UI_ActionToggleValue::TOGGLE, true, {"first wipe toggle"}},
        // Already on: the first does not take it, the second does.
        {true, "wipe_value", UI_ActionToggleValue::ON, true,
         {"first wipe toggle", "second wipe toggle"}},
        // Both on: asked of both, taken by none.
        {true, "wipe_value", UI_ActionToggleValue::ON, false,
         {"first wipe toggle", "second wipe toggle"}},
        {false, "wipe_value", 0, true, {"first wipe set"}},
        {true, "show_states", UI_ActionToggleValue::TOGGLE, true, {"first show_states"}},
        // A name held only for set is not toggled, one held only for
        // toggle is not set.
        {true, "zoom_factor", UI_ActionToggleValue::TOGGLE, false, {}},
        {true, "roi", UI_ActionToggleValue::ON, false, {}},
        {false, "show_states", 0, false, {}},
        // Names no holder has.
        {true, "show_clones", UI_ActionToggleValue::TOGGLE, false, {}},
        {true, "no_such_value", UI_ActionToggleValue::TOGGLE, false, {}},
        {true, "Show_States", UI_ActionToggleValue::TOGGLE, false, {}},
        {false, "no_such_value", 0, false, {}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        const bool taken =
            sendTo(holders, c.toggle ? 0 : int(UI_Action::SET_VALUE), c.name, "1", c.mode);
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(ran, c.ran) << c.name;
    }
    EXPECT_TRUE(first.wipe);
    EXPECT_TRUE(second.wipe);
    EXPECT_TRUE(first.showStates);
    EXPECT_FALSE(second.showStates);
}

// A menu choice runs the row of the entry's name among the value names, and
// only a menu choice's row: a set_value or toggle_value of that name runs
// none, nor does a choice of a name held only for set or for another entry.
TEST_F(UIMessages, MenuChoicesRunTheirNamesMenuRows)
{
    std::vector<std::string> ran;
    NamedValues holder("menu");
    holder.ran = &ran;
    UI_ValueHolders holders;
    holder.addTo(holders);
    struct Case
    {
        int action;
        const char *name;
        bool taken;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {UI_Action::SELECT_MENU, "linear", true, {"menu linear"}},
        {UI_Action::SELECT_MENU, "constant", false, {}},
        {UI_Action::SELECT_MENU, "Linear", false, {}},
        {UI_Action::SELECT_MENU, "roi", false, {}},
        {UI_Action::SELECT_MENU, "", false, {}},
        {UI_Action::SET_VALUE, "linear", false, {}},
        {UI_Action::TOGGLE_VALUE, "linear", false, {}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        bool taken = false;
        if (c.action == UI_Action::SELECT_MENU)
        {
            UI_ActionSelectMenu action(UI_Action::SELECT_MENU);
            action.setName(c.name);
            taken = holder.choose(action);
        }
        else
            taken = sendTo(holders, c.action == UI_Action::SET_VALUE ? c.action : 0, c.name, "1");
        EXPECT_EQ(taken, c.taken) << c.action << " " << c.name;
        EXPECT_EQ(ran, c.ran) << c.action << " " << c.name;
    }
}

// The toggled names give their codes as the set names do: exactly, but the
// time line's and the parameter flags, read in any case.
TEST_F(UIMessages, ToggledValueNamesGiveTheirCodes)
{
    struct Case
    {
        const char *name;
        int code;
    };
    for (const Case &c : {Case{"show_states", UI_ValueName::SHOW_STATES},
                          Case{"thumbnail_display", UI_ValueName::THUMBNAIL_DISPLAY},
                          Case{"Thumbnail_Display", UI_ValueName::THUMBNAIL_DISPLAY},
                          Case{"Show_Clones", UI_ValueName::NO_NAME},
                          Case{"fullscreen_on", UI_ValueName::FULLSCREEN_ON},
                          Case{"Locked", UI_ValueName::LOCKED},
                          Case{"FRAME_NUM_DISPLAY", UI_ValueName::FRAME_NUM_DISPLAY},
                          Case{"Scaled_As_Float_Mode", UI_ValueName::SCALED_AS_FLOAT_MODE},
                          Case{"show_state", UI_ValueName::NO_NAME}})
    {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(c.name);
        EXPECT_EQ(UI_ValueName::codeOf(action), c.code) << c.name;
    }
}

// A step (increment_value, decrement_value) runs the rows of holders
// registered with their steps only; a set runs those of both.
TEST_F(UIMessages, ValueHoldersStepOnlyTheHoldersOfSteps)
{
    std::vector<std::string> ran;
    NamedValues unstepped("unstepped"), stepped("stepped");
    unstepped.ran = stepped.ran = &ran;
    unstepped.takesZoom = "1";
    stepped.takesZoom = "1";
    UI_ValueHolders holders;
    unstepped.addWithoutStepsTo(holders);
    stepped.addTo(holders);

    struct Case
    {
        int type;
        const char *name;
        bool taken;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {UI_Action::SET_VALUE, "zoom_factor", true, {"unstepped zoom"}},
        {UI_Action::INCREMENT_VALUE, "zoom_factor", true, {"stepped zoom"}},
        {UI_Action::DECREMENT_VALUE, "roi", true, {"stepped roi"}},
        {UI_Action::INCREMENT_VALUE, "handle_size", false, {}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        UI_ActionSetValue action(c.type);
        action.setName(c.name);
        action.addValue(UT_Value("1"));
        EXPECT_EQ(holders.set(action), c.taken) << c.type << " " << c.name;
        EXPECT_EQ(ran, c.ran) << c.type << " " << c.name;
    }
    holders.remove(&stepped);
    ran.clear();
    UI_ActionSetValue step(UI_Action::INCREMENT_VALUE);
    step.setName("zoom_factor");
    step.addValue(UT_Value("1"));
    EXPECT_FALSE(holders.set(step));
    EXPECT_TRUE(ran.empty());
    holders.remove(&unstepped);
    EXPECT_TRUE(holders.isEmpty());
}

// Rows registered first are asked before every other holder's and rows
// registered last after them, whenever the others were registered; among
// each kind, in the order registered. They take sets, steps and toggles.
TEST_F(UIMessages, ValueHoldersAskTheFirstAndLastRowsAroundTheOthers)
{
    std::vector<std::string> ran;
    NamedValues among("among"), last("last"), first("first"), later("later");
    int extra = 0;  // a run-time name's holder registered after the last rows
    for (NamedValues *v : {&among, &last, &first, &later})
        v->ran = &ran;
    first.takesZoom = "1";
    among.takesZoom = "2";
    later.takesZoom = "3";
    last.takesZoom = "4";
    UI_ValueHolders holders;
    among.addTo(holders);
    last.addLastTo(holders);
    first.addFirstTo(holders);
    holders.addNames(
        &extra,
        [&ran](const UI_ActionSetValue &action) {
            ran.push_back(std::string("extra ") + action.getName());
            return false;
        },
        nullptr, true);
    later.addTo(holders);

    struct Case
    {
        int type;  // 0 for a toggle_value
        const char *name;
        const char *value;
        bool taken;
        std::vector<std::string> ran;
    };
    const int SET = UI_Action::SET_VALUE, STEP = UI_Action::INCREMENT_VALUE;
    const Case cases[] = {
        {SET, "zoom_factor", "1", true, {"first zoom"}},
        {SET, "zoom_factor", "3", true,
         {"first zoom", "among zoom", "extra zoom_factor", "later zoom"}},
        {STEP, "zoom_factor", "4", true,
         {"first zoom", "among zoom", "extra zoom_factor", "later zoom", "last zoom"}},
        {SET, "zoom_factor", "5", false,
         {"first zoom", "among zoom", "extra zoom_factor", "later zoom", "last zoom"}},
        {0, "show_states", nullptr, true, {"first show_states"}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        const bool taken = sendTo(holders, c.type, c.name, c.value);
        EXPECT_EQ(taken, c.taken) << c.type << " " << c.name << " " << (c.value ? c.value : "");
        EXPECT_EQ(ran, c.ran) << c.type << " " << c.name << " " << (c.value ? c.value : "");
    }
    // The first and last rows go as any other holder's.
    holders.remove(&first);
    holders.remove(&last);
    ran.clear();
    UI_ActionSetValue action(UI_Action::SET_VALUE);
    action.setName("zoom_factor");
    action.addValue(UT_Value("1"));
    EXPECT_FALSE(holders.set(action));
    EXPECT_EQ(ran, (std::vector<std::string>{"among zoom", "extra zoom_factor", "later zoom"}));
}

// A holder of names known only at run time is asked in its place among the
// holders of the name's rows (after those registered before it, before
// those after), for sets and toggles and, registered without steps, never
// for a step. A holder's after-hook runs once after each action its rows or
// names took, and never after one it declined.
TEST_F(UIMessages, ValueHoldersAskRunTimeNamesInTheirPlaceAndRunTheirHooks)
{
    std::vector<std::string> ran;
    NamedValues first("first"), second("second");
    first.ran = second.ran = &ran;
    first.takesZoom = "1";
    second.takesZoom = "2";
    int firstHooks = 0, namesHooks = 0;
    int names = 0;  // the run-time holder's owner
    UI_ValueHolders holders;
    first.addTo(holders, [&firstHooks] { ++firstHooks; });
    holders.addNames(
        &names,
        [&ran](const UI_ActionSetValue &action) {
            std::string name = action.getName();
            ran.push_back("names " + name);
            const char *value = action.getValueText(0);
            return name.rfind("extra_", 0) == 0 || (value && std::string(value) == "9");
        },
        [&ran](const UI_ActionToggleValue &action) {
            ran.push_back(std::string("names toggle ") + action.getName());
            return std::string(action.getName()) == "extra_flag";
        },
        false, [&namesHooks] { ++namesHooks; });
    second.addTo(holders);

    struct Case
    {
        int type;    // 0 for a toggle_value
        const char *name;
        const char *value;
        bool taken;
        std::vector<std::string> ran;
        int firstHooks, namesHooks;
    };
    const int SET = UI_Action::SET_VALUE, STEP = UI_Action::INCREMENT_VALUE;
    const Case cases[] = {
        {SET, "zoom_factor", "1", true, {"first zoom"}, 1, 0},
        {SET, "zoom_factor", "9", true, {"first zoom", "names zoom_factor"}, 0, 1},
        {SET, "zoom_factor", "2", true, {"first zoom", "names zoom_factor", "second zoom"}, 0, 0},
        {SET, "zoom_factor", "3", false, {"first zoom", "names zoom_factor", "second zoom"}, 0, 0},
        {SET, "extra_gain", "0.5", true, {"names extra_gain"}, 0, 1},
        {SET, "no_such_value", "1", false, {"names no_such_value"}, 0, 0},
        // The run-time holder takes no steps: the second's row does.
        {STEP, "zoom_factor", "2", true, {"first zoom", "second zoom"}, 0, 0},
        {STEP, "extra_gain", "1", false, {}, 0, 0},
        {0, "extra_flag", nullptr, true, {"names toggle extra_flag"}, 0, 1},
        {0, "show_states", nullptr, true, {"first show_states"}, 1, 0},
        {0, "no_such_value", nullptr, false, {"names toggle no_such_value"}, 0, 0},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        firstHooks = namesHooks = 0;
        const bool taken = sendTo(holders, c.type, c.name, c.value);
        EXPECT_EQ(taken, c.taken) << c.type << " " << c.name << " " << (c.value ? c.value : "");
        EXPECT_EQ(ran, c.ran) << c.type << " " << c.name;
        EXPECT_EQ(firstHooks, c.firstHooks) << c.type << " " << c.name;
        EXPECT_EQ(namesHooks, c.namesHooks) << c.type << " " << c.name;
    }

    // Removed, the run-time holder is asked no more.
    holders.remove(&names);
    ran.clear();
    UI_ActionSetValue gain(UI_Action::SET_VALUE);
    gain.setName("extra_gain");
    gain.addValue(UT_Value("1"));
    EXPECT_FALSE(holders.set(gain));
    EXPECT_TRUE(ran.empty());
}

// A holder of one run-time name (a tool's key) runs for an action of
// exactly that name only, in its place among the name's rows, for steps
// only when registered for them, with its after-hook; removing its owner
// removes it, and rows kept under an owner's key (a panel's under its
// tool) go with that owner.
TEST_F(UIMessages, ValueHoldersRunTheHolderOfARunTimeNameInItsPlace)
{
    std::vector<std::string> ran;
    NamedValues first("first"), panel("panel");
    first.ran = panel.ran = &ran;
    first.takesZoom = "1";
    panel.takesZoom = "2";
    int tool = 0;  // the owner of the run-time names and the panel's rows
    int hooks = 0;
    UI_ValueHolders holders;
    first.addTo(holders);
    holders.addName(
        &tool, "tool_expanded", nullptr,
        [&ran](const UI_ActionToggleValue &) {
            ran.push_back("tool toggle");
            return true;
        },
        false, [&hooks] { ++hooks; });
    // A run-time holder of a fixed name is asked between its rows.
    holders.addName(
        &tool, "zoom_factor",
        [&ran](const UI_ActionSetValue &action) {
            ran.push_back("tool zoom");
            const char *value = action.getValueText(0);
            return value && std::string(value) == "3";
        },
        nullptr, true);
    holders.addName(
        &tool, "tool_gain",
        [&ran](const UI_ActionSetValue &) {
            ran.push_back("tool gain");
            return true;
        },
        nullptr, false, [&hooks] { ++hooks; });
    panel.addAsTo(holders, &tool);

    struct Case
    {
        int type;  // 0 for a toggle_value
        const char *name;
        const char *value;
        bool taken;
        std::vector<std::string> ran;
        int hooks;
    };
    const int SET = UI_Action::SET_VALUE, STEP = UI_Action::INCREMENT_VALUE;
    const Case cases[] = {
        {0, "tool_expanded", nullptr, true, {"tool toggle"}, 1},
        {0, "Tool_Expanded", nullptr, false, {}, 0},
        {0, "tool_expand", nullptr, false, {}, 0},
        {SET, "tool_expanded", "1", false, {}, 0},
        {SET, "tool_gain", "0.5", true, {"tool gain"}, 1},
        {STEP, "tool_gain", "1", false, {}, 0},
        {SET, "zoom_factor", "1", true, {"first zoom"}, 0},
        {SET, "zoom_factor", "3", true, {"first zoom", "tool zoom"}, 0},
        {SET, "zoom_factor", "2", true, {"first zoom", "tool zoom", "panel zoom"}, 0},
        {STEP, "zoom_factor", "3", true, {"first zoom", "tool zoom"}, 0},
    };
    auto send = [&holders](int type, const char *name, const char *value) {
        return sendTo(holders, type, name, value);
    };
    for (const Case &c : cases)
    {
        ran.clear();
        hooks = 0;
        EXPECT_EQ(send(c.type, c.name, c.value), c.taken) << c.type << " " << c.name;
        EXPECT_EQ(ran, c.ran) << c.type << " " << c.name << " " << (c.value ? c.value : "");
        EXPECT_EQ(hooks, c.hooks) << c.type << " " << c.name;
    }

    // The tool gone, its names and the panel's rows are asked no more.
    holders.remove(&tool);
    for (const Case &c : cases)
    {
        ran.clear();
        const bool firstTakes = std::string(c.name) == "zoom_factor" && std::string(c.value) == "1";
        EXPECT_EQ(send(c.type, c.name, c.value), firstTakes) << c.type << " " << c.name;
        EXPECT_EQ(ran, std::string(c.name) == "zoom_factor"
                           ? std::vector<std::string>{"first zoom"}
                           : std::vector<std::string>{})
            << c.type << " " << c.name;
    }
    holders.remove(&first);
    EXPECT_TRUE(holders.isEmpty());
}

} // namespace
