// The worksheet view state: its saved switches, the actions that change
// them, the drag record, the visible size, and the location sets with
// their bounds.

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PREF_TestSupport.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "WS_State.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the view state and the location sets directly, with no worksheet on screen. Actions are
// built from words by line() and handed to the state by apply(); the outcome is read from the
// getters, the saved text and the messages that reach a listener. The fixture starts the error,
// naming and queue services before registering the notification type, and undoes them in reverse
// order.
class WSState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(SI_Notify::registerType());
    }
    void TearDown() override
    {
        SI_Notify::unregisterType();
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }
    static std::string saved(WS_State &state)
    {
        UT_StrStream os;
        EXPECT_TRUE(state.saveState(1, os));
        // The stream gives a null string when nothing was written, and a std::string must not be
        // built from null, so that case becomes the empty text.
        return os.getString() ? os.getString() : "";
    }
    // The action of a command text ("toggle") or of a saved line (any
    // other words).
    static std::unique_ptr<UI_Action> line(const char *name, std::vector<const char *> words)
    {
        // Only the single word "toggle" takes this path; {"true"}, {"4"} and the like are treated
        // as the value part of a saved line.
        if (words.size() == 1 && std::string(words[0]) == "toggle")
        {
            auto toggle = std::make_unique<UI_ActionToggleValue>(UI_Action::TOGGLE_VALUE);
            EXPECT_TRUE(toggle->loadFromString(MSG_WordList{"toggle_value", name, "toggle"}));
            return toggle;
        }
        // The raw pointer is adopted here, so the action is deleted when the caller's temporary
        // ends, after apply() has used it.
        return std::unique_ptr<UI_Action>(SI_State::actionForLine(name, words));
    }
    static bool apply(WS_State &state, const UI_Action &action)
    {
        // The pointer cast yields null for other kinds of action and so picks the branch. The
        // reference cast below throws std::bad_cast if the action is not a set-value one either.
        if (auto *toggle = dynamic_cast<const UI_ActionToggleValue *>(&action))
            return state.handleToggle(*toggle);
        return state.handleSetValue(dynamic_cast<const UI_ActionSetValue &>(action));
    }
};

TEST_F(WSState, SwitchesSaveOnlyWhenOff)
{
    WS_State state;
    // A fresh state has its switches on, and a switch that is on writes no line.
    EXPECT_EQ(saved(state), "");
    EXPECT_EQ(state.getUnderlayColorIndex(), 0);
    EXPECT_STREQ(state.getNetworkPath(), "");

    // The colour index is never written.
    state.setUnderlayColorIndex(3);
    state.setShowClones(false);
    state.setShowChannels(false);
    state.setUnderlayColorAutoIncrement(false);
    // The lines come in the state's own order, not the order of the calls: the auto-increment
    // switch was turned off last but is written first.
    EXPECT_EQ(saved(state), "  underlay_color_autoincrement: false;\n"
                            "  show_clones: false;\n"
                            "  show_channels: false;\n");

    // Each saved line read back restores its switch.
    WS_State restored;
    for (const char *name : {"underlay_color_autoincrement", "show_clones", "show_channels"})
        EXPECT_TRUE(apply(restored, *line(name, {"false"}))) << name;
    // The texts agree although the colour index is 3 in one state and was never set in the other,
    // since the index is not part of them.
    EXPECT_EQ(saved(restored), saved(state));
}

TEST_F(WSState, ActionsChangeAndNotify)
{
    WS_State state;
    PREF_Listener listener;
    state.addListener(listener.address());
    const std::string changed = "si_notify state_changed";

    // "taken" is whether the handler knows the name, "notifies" whether the value really changed.
    // The cases share one state, so their order matters: the second toggle of show_channels undoes
    // the first, and the second "4" finds 4 already set. "four" is accepted by name but leaves the
    // value alone.
    struct Case
    {
        const char *name;
        std::vector<const char *> words;
        bool taken;
        bool notifies;
    } cases[] = {
        {"show_channels", {"toggle"}, true, true},
        {"show_channels", {"toggle"}, true, true},
        {"show_states", {"true"}, true, false},     // already on
        {"show_expressions", {"false"}, true, true},
        {"show_everything", {"toggle"}, false, false},
        {"underlay_color_index", {"4"}, true, true},
        {"underlay_color_index", {"4"}, true, false},
        {"underlay_color_index", {"four"}, true, false},
        {"no_such_index", {"4"}, false, false},
    };
    for (const Case &c : cases)
    {
        // Emptied before each case, so the count is 0 or 1 for that action alone.
        listener.myReceived.clear();
        EXPECT_EQ(apply(state, *line(c.name, c.words)), c.taken) << c.name;
        EXPECT_EQ(listener.count(changed), c.notifies ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(state.getShowChannels());
    EXPECT_TRUE(state.getShowStates());
    EXPECT_FALSE(state.getShowExpressions());
    EXPECT_EQ(state.getUnderlayColorIndex(), 4);

    // The command's own text form.
    UI_ActionToggleValue flip(UI_Action::TOGGLE_VALUE);
    ASSERT_TRUE(flip.loadFromString(MSG_WordList{"toggle_value", "show_channels", "toggle"}));
    listener.myReceived.clear();
    EXPECT_TRUE(state.handleToggle(flip));
    EXPECT_FALSE(state.getShowChannels());
    EXPECT_EQ(listener.count(changed), 1);
    // The listener is destroyed before the state, being declared after it, so its address is taken
    // off while both exist.
    state.removeListener(listener.address());
}

TEST_F(WSState, VisibleSizeNotifiesOnChange)
{
    WS_State state;
    PREF_Listener listener;
    state.addListener(listener.address());
    state.setVisibleSize(640, 480);
    // The message is already at the listener when the setter returns; no dispatch is needed in
    // between.
    EXPECT_EQ(listener.myReceived.size(), 1u);
    state.setVisibleSize(640, 480);
    EXPECT_EQ(listener.myReceived.size(), 1u);
    state.setVisibleSize(640, 481);
    EXPECT_EQ(listener.myReceived.size(), 2u);
    float w = 0, h = 0;
    state.getVisibleSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 481);
    state.removeListener(listener.address());
}

TEST_F(WSState, DragRecord)
{
    WS_State state;
    const MSG_Address a(11), b(12), c(13);
    // 5 is a marker: a failed dragOffsetOf must leave both outputs untouched.
    int dx = 5, dy = 5;

    state.addToDragList(a);
    EXPECT_TRUE(state.firstDragged().isNull());  // not dragging
    EXPECT_FALSE(state.dragOffsetOf(a, dx, dy));
    EXPECT_EQ(dx, 5);

    state.setDragging(true);
    state.addToDragList(b);
    state.addToDragList(a);
    // a appears once, ahead of b, though it was added both before and after it.
    EXPECT_EQ(state.getDragList(), (std::vector<MSG_Address>{a, b}));
    state.setFirstDragged(c);
    // The new first item takes the place of a instead of being put in front of it, so a is no
    // longer dragged and has no offset below.
    EXPECT_EQ(state.getDragList(), (std::vector<MSG_Address>{c, b}));
    EXPECT_EQ(state.firstDragged(), c);

    state.addDragOffset(3, -2);
    state.addDragOffset(1, 1);
    // Offsets add up: 3 + 1 = 4 across and -2 + 1 = -1 down. The sum is shared by the items on the
    // list.
    EXPECT_TRUE(state.dragOffsetOf(b, dx, dy));
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, -1);
    EXPECT_FALSE(state.dragOffsetOf(a, dx, dy));
    EXPECT_EQ(dx, 4);

    state.clearDragList();
    EXPECT_TRUE(state.getDragList().empty());
    EXPECT_TRUE(state.firstDragged().isNull());
    // Clearing the list also resets the summed offset, so the next drag starts from zero.
    state.getDragOffset(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    state.setFirstDragged(a);
    // With an empty list there is no first entry to replace, so the item becomes the only one.
    EXPECT_EQ(state.getDragList(), (std::vector<MSG_Address>{a}));
}

TEST_F(WSState, LocationBounds)
{
    WS_Locations locations;
    float x0 = 7, x1 = 7, y0 = 7, y1 = 7;
    // An empty set has no bounds: the call returns false and the 7 put in beforehand stays.
    EXPECT_FALSE(locations.getBounds(x0, x1, y0, y1));
    EXPECT_EQ(x0, 7);

    PREF_Listener listener;
    locations.addListener(listener.address());
    const MSG_Address left(21), inner(22), right(23);
    locations.setLocation(left, {0, 0, 80, 22});
    locations.setLocation(inner, {100, 10, 80, 22});
    locations.setLocation(right, {300, 40, 80, 22});
    EXPECT_EQ(listener.myReceived.size(), 3u);
    ASSERT_TRUE(locations.getBounds(x0, x1, y0, y1));
    EXPECT_EQ(x0, 0);
    // The far edges include the item's size: 300 + 80 = 380 across and 40 + 22 = 62 down, both
    // from the right item.
    EXPECT_EQ(x1, 380);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(y1, 62);

    // Each step builds on the one before. After the second, the right item ends at 150 + 80 = 230
    // and 20 + 22 = 42, beyond the inner one's 200 and 34, so the maxima are 230 and 42. The third
    // raises the top to -30, and removing that item brings it back to the left item's 0.
    struct Step
    {
        MSG_Address item;
        WS_Locations::Rect rect;  // width 0: removed
        float x0, x1, y0, y1;
    } steps[] = {
        // An inner item moving keeps the bounds.
        {inner, {120, 12, 80, 22}, 0, 380, 0, 62},
        // The x-max item moving inward shrinks them.
        {right, {150, 20, 80, 22}, 0, 230, 0, 42},
        // Growing outward.
        {inner, {120, -30, 80, 22}, 0, 230, -30, 42},
        // Removing the item on the top edge.
        {inner, {0, 0, 0, 0}, 0, 230, 0, 42},
    };
    for (const Step &s : steps)
    {
        // Zero width is only this table's mark for a removal; such a rectangle is never passed to
        // setLocation.
        if (s.rect.width == 0)
            locations.removeLocation(s.item);
        else
            locations.setLocation(s.item, s.rect);
        ASSERT_TRUE(locations.getBounds(x0, x1, y0, y1));
        EXPECT_EQ(x0, s.x0);
        EXPECT_EQ(x1, s.x1);
        EXPECT_EQ(y0, s.y0);
        EXPECT_EQ(y1, s.y1);
    }
    // An unknown item only notifies.
    listener.myReceived.clear();
    locations.removeLocation(MSG_Address(99));
    EXPECT_EQ(listener.myReceived.size(), 1u);
    // The left and right items remain, the inner one having gone in the last step.
    EXPECT_EQ(locations.size(), 2u);
    locations.removeLocation(left);
    locations.removeLocation(right);
    // With the last item removed the set has no bounds again, as at the start.
    EXPECT_FALSE(locations.getBounds(x0, x1, y0, y1));
    locations.removeListener(listener.address());
}

} // namespace
