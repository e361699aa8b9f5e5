// Buttons, button strips, page switchers and expanders, driven by
// synthetic pointer events without an X server: which presses fire, the
// repeat timer on the test clock, the modifiers a bound command gets, the
// strip's shared value, the switcher's pages and the expander's toggle.

#include "CMD_Command.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "RE_Event.h"
#include "UI_Button.h"
#include "UI_ButtonStrip.h"
#include "UI_Event.h"
#include "UI_Expander.h"
#include "UI_Switcher.h"
#include "UI_TestSupport.h"
#include "UI_Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

struct Fire
{
    int value;
    int reason;
    double at;      // test-clock seconds since the press
};

// Records every firing with the value it carries.
class RecButton : public UI_Button
{
public:
    RecButton(int type) : UI_Button(type, nullptr, 20, 20) {}
    void setValueAndNotify(UI_Value &v, RE_Event *event, int reason) override
    {
        myFires.push_back({v.getInt(), reason, theClock});
        UI_Button::setValueAndNotify(v, event, reason);
    }
    std::vector<Fire> myFires;
    static double theClock;
};
double RecButton::theClock = 0;

// A receiver of value notices: the reasons in order.
class Listener : public UI_Object
{
public:
    void onChange(UI_Event *event) { myReasons.push_back(event->getReason()); }
    std::vector<int> myReasons;
};

RE_Event
pointer(int type, unsigned state = 0)
{
    return RE_Event(MSG_Address(), type, nullptr, state, 5, 5);
}

// One step of a pointer gesture on a feel: E enter, e enter with the
// button held, P press, L leave with the button held, R release.
void
gesture(UI_Feel &feel, const std::string &steps, unsigned modifiers = 0)
{
    for (char c : steps)
    {
        RE_Event held = pointer(RE_Event::MOTION, RE_Event::LEFT_BUTTON | modifiers);
        RE_Event up = pointer(RE_Event::LEFT_RELEASE, modifiers);
        switch (c)
        {
        case 'E': { RE_Event e = pointer(RE_Event::ENTER); feel.enter(e); break; }
        case 'e': feel.enter(held); break;
        case 'P': { RE_Event e = pointer(RE_Event::LEFT_PRESS, RE_Event::LEFT_BUTTON); feel.leftPress(e); break; }
        case 'L': feel.leave(held); break;
        case 'R': feel.leftRelease(up); break;
        }
    }
}

class UIButtons : public UI_Fixture
{
protected:
    void SetUp() override
    {
        UI_Fixture::SetUp();
        ASSERT_TRUE(MSG_Timer::start());
    }
    void TearDown() override
    {
        UI_Button::setCommandRunner(nullptr);
        MSG_Timer::stop();
        UI_Fixture::TearDown();
    }
};

} // namespace

// Which gestures fire by kind, and what the bound value holds after them.
TEST_F(UIButtons, FireOrNotByKind)
{
    struct Row
    {
        int type;
        int before;         // -1: no value
        const char *steps;
        bool fired;
        int after;
        const char *why;
    } rows[] = {
        {UI_Button::PUSH, -1, "EPR", true, -1, "push released inside"},
        {UI_Button::PUSH, -1, "EPLR", false, -1, "push released outside"},
        {UI_Button::RADIO, 1, "EPR", false, 1, "radio already on"},
        {UI_Button::RADIO, 0, "EPR", true, 1, "radio turned on"},
        {UI_Button::RADIO, -1, "EPREPR", true, -1, "radio without a value flips"},
        {UI_Button::SELECT, 1, "EPR", false, 1, "select already on"},
        {UI_Button::SELECT, 0, "EPR", true, 1, "select turned on"},
        {UI_Button::TOGGLE, 0, "EPLR", false, 0, "toggle dragged out and released"},
        {UI_Button::TOGGLE, 0, "EPLeR", true, 1, "toggle out and back in"},
        {UI_Button::TOGGLE, 1, "EPR", true, 0, "toggle turned off"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.why);
        RecButton b(row.type);
        std::unique_ptr<UI_Value> value;
        if (row.before >= 0)
        {
            value.reset(new UI_Value(row.before));
            b.setValue(value.get());
        }
        gesture(b, row.steps);
        dispatch();
        ASSERT_EQ(!b.myFires.empty(), row.fired);
        if (row.fired)
        {
            EXPECT_EQ(b.myFires.back().reason, UI_VALUE_CHANGED);
        }
        if (value)
        {
            EXPECT_EQ(value->getInt(), row.after);
        }
        EXPECT_FALSE(b.isPressed());
        EXPECT_EQ(UI_Button::getPressedButton(), nullptr);
    }

    // A push fires once with 0; a toggle that was left shows its old state
    // until it comes back.
    RecButton push(UI_Button::PUSH);
    gesture(push, "EPR");
    ASSERT_EQ(push.myFires.size(), 1u);
    EXPECT_EQ(push.myFires[0].value, 0);
    RecButton toggle(UI_Button::TOGGLE);
    gesture(toggle, "EP");
    EXPECT_TRUE(toggle.isSelected());
    EXPECT_TRUE(toggle.isPressed());
    gesture(toggle, "L");
    EXPECT_FALSE(toggle.isSelected());
    EXPECT_FALSE(toggle.isPressed());
    gesture(toggle, "e");
    EXPECT_TRUE(toggle.isSelected());
    EXPECT_TRUE(toggle.isPressed());
    gesture(toggle, "R");
    EXPECT_EQ(toggle.myFires.size(), 1u);

    // A menu item re-entered with the button held is not pressed again, and
    // released unarmed does not fire.
    RecButton item(UI_Button::PUSH);
    item.setMenuItem(true);
    gesture(item, "EPLeR");
    EXPECT_TRUE(item.myFires.empty());
}

// Held 0.55 s with the default delay 0.3 s and speed 0.1 s: repeats at
// 0.3, 0.4 and 0.5 s with reason 2, then once more on release with reason
// 1. Leaving stops the repeats.
TEST_F(UIButtons, RepeatRunsOnTheTestClock)
{
    MSG_Timer *timer = MSG_Timer::get();
    const OS_Time start(1000, 0);
    auto runTo = [&](int ms) {
        for (int t = 1; t <= ms; ++t)
        {
            OS_Time now(1000 + t / 1000, (t % 1000) * 1000);
            RecButton::theClock = t / 1000.0;
            timer->setTestTime(now);
            timer->processEvents();
            dispatch();
        }
    };

    timer->setTestTime(start);
    RecButton b(UI_Button::REPEAT);
    gesture(b, "EP");
    EXPECT_TRUE(UI_Button::isRepeating());
    runTo(550);
    gesture(b, "R");
    EXPECT_FALSE(UI_Button::isRepeating());
    ASSERT_EQ(b.myFires.size(), 4u);
    const double expected[] = {0.3, 0.4, 0.5};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(b.myFires[i].reason, UI_VALUE_ACTIVE);
        EXPECT_EQ(b.myFires[i].value, 1);
        EXPECT_NEAR(b.myFires[i].at, expected[i], 0.005);
    }
    EXPECT_EQ(b.myFires[3].reason, UI_VALUE_CHANGED);

    // Left while repeating: no more repeats, and no firing at the release.
    timer->setTestTime(start);
    RecButton left(UI_Button::REPEAT);
    gesture(left, "EP");
    runTo(350);
    gesture(left, "L");
    EXPECT_FALSE(UI_Button::isRepeating());
    runTo(550);
    gesture(left, "R");
    EXPECT_EQ(left.myFires.size(), 1u);
    timer->clearTestTime();
}

// The bound command runs with the button's address and the modifiers of
// the release: Alt 1, Ctrl 2, Shift 4.
TEST_F(UIButtons, CommandGetsTheModifiers)
{
    struct Run
    {
        const CMD_Command *command;
        MSG_Address target;
        int modifiers;
    };
    static std::vector<Run> runs;
    runs.clear();
    UI_Button::setCommandRunner([](const CMD_Command *c, const MSG_Address &to, int m) {
        runs.push_back({c, to, m});
        return true;
    });
    CMD_Command command("Press", "Test", CMD_Command::INTERP_MESSAGE, "ui_action help", false);
    UI_Button b(UI_Button::PUSH, nullptr, 20, 20);
    b.setCommand(&command);
    EXPECT_EQ(b.getCommand(), &command);

    const struct
    {
        unsigned state;
        int modifiers;
    } rows[] = {
        {RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 6},
        {RE_Event::ALT_KEY, 1},
        {0, 0},
        {RE_Event::ALT_KEY | RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 7},
    };
    for (const auto &row : rows)
    {
        runs.clear();
        gesture(b, "EPR", row.state);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].command, &command);
        EXPECT_EQ(runs[0].target, b.getAddress());
        EXPECT_EQ(runs[0].modifiers, row.modifiers);
        gesture(b, "L");
    }
    // Released outside: no command.
    runs.clear();
    gesture(b, "EPLR", RE_Event::SHIFT_KEY);
    EXPECT_TRUE(runs.empty());
}

namespace {

// A strip of toggles over one strip value.
struct Strip
{
    Strip(int behavior, int count, int value = 0) : strip(behavior, nullptr, nullptr)
    {
        stripValue.setInt(value);
        strip.setValue(&stripValue);
        for (int i = 0; i < count; ++i)
        {
            auto *b = new UI_Button(UI_Button::TOGGLE, nullptr, 10, 10);
            buttons.push_back(b);
            strip.addChild(b);
        }
    }
    ~Strip() { strip.setValue(nullptr); }
    std::string states() const
    {
        std::string s;
        for (UI_Button *b : buttons)
            s += b->isSelected() ? '1' : '0';
        return s;
    }
    void click(int i) { gesture(*buttons[size_t(i)], "EPR"), gesture(*buttons[size_t(i)], "L"); }
    void setFromOutside(int v)
    {
        stripValue.setInt(v);
        stripValue.changed(nullptr, UI_VALUE_CHANGED);
    }

    UI_Value stripValue;
    UI_ButtonStrip strip;
    std::vector<UI_Button *> buttons;
};

} // namespace

TEST_F(UIButtons, StripBehaviours)
{
    {
        SCOPED_TRACE("one of");
        Strip s(UI_ButtonStrip::ONE_OF, 3);
        EXPECT_EQ(s.states(), "100");
        s.click(2);
        dispatch();
        EXPECT_EQ(s.states(), "001");
        EXPECT_EQ(s.stripValue.getInt(), 2);
        EXPECT_EQ(s.buttons[0]->getValue()->getInt(), 0);
        s.setFromOutside(1);
        dispatch();
        EXPECT_EQ(s.states(), "010");

        // A value that belongs to no button of the strip changes nothing.
        UI_Value stray(1);
        stray.addInterest(&s.strip, static_cast<UI_EventMethod>(&UI_ButtonStrip::eButtonValue));
        stray.changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), 1);
        EXPECT_EQ(s.states(), "010");
    }
    {
        SCOPED_TRACE("one or none");
        Strip s(UI_ButtonStrip::ONE_OR_NONE, 3, 1);
        EXPECT_EQ(s.states(), "010");
        s.click(1);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), -1);
        EXPECT_EQ(s.states(), "000");
        s.click(0);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), 0);
    }
    {
        SCOPED_TRACE("mask");
        Strip s(UI_ButtonStrip::MASK, 3, 5);
        EXPECT_EQ(s.states(), "101");
        s.click(1);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), 7);
        s.click(0);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), 6);
        s.setFromOutside(1);
        dispatch();
        EXPECT_EQ(s.states(), "100");
    }
    {
        SCOPED_TRACE("last changed");
        Strip s(UI_ButtonStrip::LAST_CHANGED, 3, 0);
        s.click(1);
        s.click(2);
        dispatch();
        EXPECT_EQ(s.stripValue.getInt(), 2);
        EXPECT_EQ(s.states(), "011");
    }
    {
        SCOPED_TRACE("independent, then one of");
        Strip s(UI_ButtonStrip::INDEPENDENT, 3, 2);
        EXPECT_EQ(s.buttons[0]->getValue(), nullptr);
        s.strip.setBehavior(UI_ButtonStrip::ONE_OF);
        ASSERT_NE(s.buttons[0]->getValue(), nullptr);
        s.setFromOutside(2);
        dispatch();
        EXPECT_EQ(s.states(), "001");
        // Inserted at the chosen index, the new button is the chosen one.
        auto *b = new UI_Button(UI_Button::TOGGLE, nullptr, 10, 10);
        s.strip.insertChild(2, b);
        dispatch();
        EXPECT_TRUE(b->isSelected());
        EXPECT_FALSE(s.buttons[2]->isSelected());
        EXPECT_EQ(s.stripValue.getInt(), 2);
        s.strip.setBehavior(UI_ButtonStrip::INDEPENDENT);
        EXPECT_EQ(b->getValue(), nullptr);
    }
}

// A behaviour outside 0 to 4 comes only from code: a button change under
// it stops the program with the internal error.
TEST_F(UIButtons, StripBadBehaviourStops)
{
    // The report goes to the standard output; the death test reads the
    // error output.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            Strip s(7, 2);
            s.click(1);
            dispatch();
        },
        "should not have been reached:\n\tUI_ButtonStrip::eButtonValue: bad behavior");
}

// The enable mask keeps the masked buttons' own enabled state; only the
// first 32 buttons can be masked.
TEST_F(UIButtons, StripEnableMask)
{
    Strip s(UI_ButtonStrip::INDEPENDENT, 3);
    s.strip.setEnableMask(2);
    s.strip.setEnabled(false);
    EXPECT_FALSE(s.strip.isEnabled());
    EXPECT_EQ(std::string() + char('0' + s.buttons[0]->isEnabled())
                  + char('0' + s.buttons[1]->isEnabled()) + char('0' + s.buttons[2]->isEnabled()),
              "010");

    Strip wide(UI_ButtonStrip::MASK, 40);
    wide.strip.setEnableMask(0xffffffffu);
    wide.strip.setEnabled(false);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(wide.buttons[size_t(i)]->isEnabled(), i < 32) << "button " << i;
    wide.strip.setEnabled(true);
    // A button past bit 31 has no bit in the mask value.
    wide.click(35);
    dispatch();
    EXPECT_EQ(wide.stripValue.getInt(), 0);
    wide.click(31);
    dispatch();
    EXPECT_EQ(unsigned(wide.stripValue.getInt()), 0x80000000u);
}

namespace {

UI_Feel *
page(int w, int h)
{
    return new UI_Feel(nullptr, w, h);
}

} // namespace

TEST_F(UIButtons, SwitcherPages)
{
    {
        SCOPED_TRACE("first page shown on add");
        UI_Switcher sw(nullptr, nullptr, 0, 0);
        UI_Feel *p0 = page(40, 20), *p1 = page(30, 30);
        sw.addChild(p0);
        sw.addChild(p1);
        EXPECT_EQ(sw.getCurrent(), p0);
        EXPECT_EQ(p0->getParent(), &sw);
        EXPECT_EQ(p1->getParent(), nullptr);
        EXPECT_EQ(sw.getNumChildren(), 2);
        EXPECT_EQ(sw.getChild(1), p1);
        EXPECT_TRUE(sw.hasChild(p1));
        EXPECT_EQ(sw.getChildren().size(), 1u);
        EXPECT_TRUE(sw.showPage(1));
        EXPECT_FALSE(sw.showPage(1));
        EXPECT_FALSE(sw.showPage(2));
        EXPECT_FALSE(sw.showPage(-1));
        EXPECT_EQ(sw.getChildren(), std::vector<UI_Feel *>{p1});
    }
    for (int opened : {5, -1})
    {
        SCOPED_TRACE("opened with value " + std::to_string(opened));
        UI_Value value(opened);
        Listener heard;
        value.addInterest(&heard, static_cast<UI_EventMethod>(&Listener::onChange));
        UI_Switcher sw(nullptr, nullptr, 0, 0);
        sw.setValue(&value);
        UI_Feel *p0 = page(10, 10);
        sw.addChild(p0);
        sw.addChild(page(10, 10));
        sw.addChild(page(10, 10));
        EXPECT_EQ(sw.getCurrent(), nullptr);
        sw.open();
        EXPECT_EQ(sw.getCurrent(), p0);
        EXPECT_EQ(value.getInt(), 0);
        dispatch();
        EXPECT_EQ(heard.myReasons, std::vector<int>{UI_VALUE_CHANGED});
        value.setInt(-1);
        value.changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
        EXPECT_EQ(sw.getCurrent(), p0);
        value.setInt(2);
        value.changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
        EXPECT_EQ(sw.getCurrent(), sw.getChild(2));
        sw.close();
        sw.setValue(nullptr);
    }
    {
        SCOPED_TRACE("removal");
        UI_Switcher sw(nullptr, nullptr, 0, 0);
        UI_Feel *p[3] = {page(10, 10), page(10, 10), page(10, 10)};
        for (UI_Feel *f : p)
            sw.addChild(f);
        sw.showPage(2);
        EXPECT_TRUE(sw.removeChild(p[2]));     // the last: the one before
        EXPECT_EQ(sw.getCurrent(), p[1]);
        sw.addChild(p[2]);
        EXPECT_TRUE(sw.removeChild(p[1]));     // the middle: the next
        EXPECT_EQ(sw.getCurrent(), p[2]);
        EXPECT_TRUE(sw.removeChild(p[0]));     // not current: nothing shows anew
        EXPECT_EQ(sw.getCurrent(), p[2]);
        EXPECT_TRUE(sw.removeChild(p[2]));     // the only one: none
        EXPECT_EQ(sw.getCurrent(), nullptr);
        EXPECT_TRUE(sw.getChildren().empty());
        EXPECT_FALSE(sw.removeChild(p[2]));
        for (UI_Feel *f : p)
            delete f;
    }
    {
        SCOPED_TRACE("fit all pages");
        UI_Switcher sw(nullptr, nullptr, 0, 0);
        sw.setFitAllPages(true);
        UI_Feel *small = page(40, 20), *big = page(80, 60);
        sw.addChild(small);
        sw.addChild(big);
        int w = 0, h = 0;
        sw.getNaturalSize(w, h);
        EXPECT_EQ(w, 80);
        EXPECT_EQ(h, 60);
        sw.showPage(1);
        sw.showPage(0);
        EXPECT_EQ(sw.getRequestedWidth(), 80);
        EXPECT_EQ(sw.getRequestedHeight(), 60);
        sw.removeAllChildren();
        EXPECT_EQ(sw.getNumChildren(), 0);
        EXPECT_EQ(sw.getCurrent(), nullptr);
    }
}

TEST_F(UIButtons, ExpanderToggles)
{
    UI_Expander ex(UI_Expander::ARROW, 0, 0);
    int w = 0, h = 0;
    ex.getNaturalSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    UI_Value value(0);
    Listener heard;
    value.addInterest(&heard, static_cast<UI_EventMethod>(&Listener::onChange));
    ex.setValue(&value);
    gesture(ex, "EPLR");
    dispatch();
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_FALSE(ex.isSelected());
    gesture(ex, "EPR");
    dispatch();
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_TRUE(ex.isSelected());
    gesture(ex, "PR");
    dispatch();
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_EQ(heard.myReasons, (std::vector<int>{UI_VALUE_CHANGED, UI_VALUE_CHANGED}));
    // The value opens it from outside.
    value.setInt(3);
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_TRUE(ex.isSelected());
    ex.setValue(nullptr);

    // Without a value, entering does not mark the pointer inside: the
    // expander only flips when it has been entered.
    UI_Expander bare(UI_Expander::TREE, 0, 0);
    gesture(bare, "EPR");
    EXPECT_FALSE(bare.isSelected());
}
