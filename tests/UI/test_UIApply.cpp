// What receivers do with a request: apply a toggle or a value to their own
// member, copy a window request to pass it on, ask whether it places the
// window.

#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_TestSupport.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTargetFileName.h"

#include <cmath>
#include <climits>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

class UIApply : public UI_Fixture
{
};

// applyToggle changes its argument in place and returns whether that made a difference. TOGGLE
// therefore returns true for both starting states, while ON applied to true returns false and
// leaves true.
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
    // The death check compares only what the dying child writes to standard error, so standard
    // output is first pointed there with dup2. The comma drops dup2's result and goes on to the
    // call under test. All this happens in the child process, so the test's own output is not
    // redirected.
    EXPECT_DEATH((dup2(2, 1), action.applyToggle(target)), "Bad toggle value");
}

// One value of each kind, applied by each of the three types to an int and
// to a float target.
TEST_F(UIApply, ValueTruthTable)
{
    // Each row holds one action and value with two independent expectations, one for an int target
    // and one for a float target, because the same value may suit only one of them.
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
    // SET reports a change only when the target really differs afterwards: 8 onto 8 is false, 8
    // onto 7.5 is true. INC and DEC report true even for a step of 0. Text must be a number as a
    // whole, so "8x" applies to neither target, and "8.5" is refused by an int although the float
    // value 2.5 is taken and becomes 3. Steps with a fraction also end on a whole int: 10 and 1.5
    // give 12, 10 and -1.5 give 9. Bool and empty values apply to nothing.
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
        // The action carries exactly one value, so 0 is its only valid index.
        action.addValue(c.value);
        UT_CharString shown;
        c.value.toString(shown, true);
        const char *what = shown.buffer() ? shown.buffer() : "";

        // Each target starts from a fresh copy, so a refused value can be told from one that was
        // applied.
        int i = c.intBefore;
        EXPECT_EQ(action.applyValue(i, 0), c.intChanged) << c.type << " " << what;
        EXPECT_EQ(i, c.intAfter) << c.type << " " << what;
        float f = c.floatBefore;
        EXPECT_EQ(action.applyValue(f, 0), c.floatChanged) << c.type << " " << what;
        // The comparison is exact, so a new row needs a float result that the arithmetic hits to
        // the last bit. In the row with 3e38f plus 1 the sum rounds back to 3e38f, yet the step
        // still counts as a change.
        EXPECT_EQ(f, c.floatAfter) << c.type << " " << what;

        // Past the end nothing is applied.
        i = c.intBefore;
        f = c.floatBefore;
        // One past the end is tried on the int and one before the start on the float; both must
        // return false and leave the target alone.
        EXPECT_FALSE(action.applyValue(i, 1));
        EXPECT_FALSE(action.applyValue(f, -1));
        EXPECT_EQ(i, c.intBefore);
        EXPECT_EQ(f, c.floatBefore);
    }
}

// A clone is a separate message of the same class with every field and
// flag, the sender and the targets; changing it leaves the original.
TEST_F(UIApply, CloneCopiesEverything)
{
    // The addresses 5, 9, 11, 12 and 3 all differ, so a clone that mixed up sender, window,
    // targets and relative window would fail below.
    UI_WindowActionOpen open(MSG_Address(5), UI_WindowAction::WINDOW_OPEN, MSG_Address(9),
                             "layout text");
    open.addTarget(MSG_Address(11));
    open.addTarget(MSG_Address(12));
    open.setWindowType("viewer");
    open.setRelativeTo(MSG_Address(3));
    open.setScreen(1);
    open.setDockSide(UI_WindowAction::BOTTOMLEFT);
    open.setRelativeSide(UI_WindowAction::TOP);
    open.setLayer(2);
    // The percent flags are crossed on purpose: x and height are percentages, y and width are not,
    // so swapped flags show up.
    open.setLocation(0.25f, true, 40.0f, false);
    open.setSize(300.0f, false, 0.5f, true);
    open.setNoDefaultLayout(true);

    std::unique_ptr<UI_WindowAction> copy(open.clone());
    // The clone comes back as a base pointer; the cast proves it kept the derived class.
    auto *o = dynamic_cast<UI_WindowActionOpen *>(copy.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getSender(), MSG_Address(5));
    ASSERT_EQ(o->getNumTargets(), 2);
    EXPECT_EQ(o->getTarget(1), MSG_Address(12));
    EXPECT_EQ(o->getType(), UI_WindowAction::WINDOW_OPEN);
    EXPECT_EQ(o->getSubTypeTable(), &UI_WindowAction::getTable());
    EXPECT_STREQ(o->getWindowType(), "viewer");
    EXPECT_TRUE(o->hasWindowType());
    EXPECT_EQ(o->getWindow(), MSG_Address(9));
    EXPECT_TRUE(o->hasWindow());
    EXPECT_STREQ(o->getLayoutData(), "layout text");
    EXPECT_TRUE(o->hasLayoutData());
    EXPECT_EQ(o->getRelativeTo(), MSG_Address(3));
    EXPECT_EQ(o->getScreen(), 1);
    EXPECT_EQ(o->getDockSide(), UI_WindowAction::BOTTOMLEFT);
    EXPECT_EQ(o->getRelativeSide(), UI_WindowAction::TOP);
    EXPECT_EQ(o->getLayer(), 2u);
    EXPECT_TRUE(o->hasRelativeTo() && o->hasScreen() && o->hasDockSide() &&
                o->hasRelativeSide() && o->hasLayer() && o->hasLocation() && o->hasSize());
    EXPECT_EQ(o->getLocationX(), 0.25f);
    EXPECT_EQ(o->getLocationY(), 40.0f);
    EXPECT_TRUE(o->isLocationXPercent());
    EXPECT_FALSE(o->isLocationYPercent());
    EXPECT_EQ(o->getWidth(), 300.0f);
    EXPECT_EQ(o->getHeight(), 0.5f);
    EXPECT_FALSE(o->isWidthPercent());
    EXPECT_TRUE(o->isHeightPercent());
    EXPECT_TRUE(o->getNoDefaultLayout());
    // Comparing the written texts adds a check on how the copy is written, beyond the getters
    // above.
    EXPECT_EQ(UImessageText(*o), UImessageText(open));

    // A docking area passes an open on without its window.
    o->setWindow(MSG_Address());
    EXPECT_FALSE(o->hasWindow());
    EXPECT_TRUE(open.hasWindow());

    UI_WindowActionMove move(MSG_Address(5), UI_WindowAction::WINDOW_MOVE, MSG_Address(8));
    move.setSize(1.0f, false, 2.0f, false);
    // Replacing the held copy destroys the open's clone, so o must not be used from here on. The
    // same happens to m at the next reset.
    copy.reset(move.clone());
    auto *m = dynamic_cast<UI_WindowActionMove *>(copy.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTarget(), MSG_Address(8));
    EXPECT_TRUE(m->hasSize());
    // Only the size was given, so the clone must not claim a location either.
    EXPECT_FALSE(m->hasLocation());

    UI_WindowActionTargetFileName save(MSG_Address(5), UI_WindowAction::WINDOW_SAVE_LAYOUT);
    save.setTarget(MSG_Address(4));
    save.setFileName("f.layout");
    save.setSaveSelf(true);
    copy.reset(save.clone());
    auto *s = dynamic_cast<UI_WindowActionTargetFileName *>(copy.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTarget(), MSG_Address(4));
    EXPECT_STREQ(s->getFileName(), "f.layout");
    EXPECT_TRUE(s->getSaveSelf());

    // The base class is cloned too, without any derived fields.
    UI_WindowAction plain(MSG_Address(5), UI_WindowAction::WINDOW_RESTORE_DEFAULT_LAYOUT);
    copy.reset(plain.clone());
    EXPECT_EQ(copy->getType(), UI_WindowAction::WINDOW_RESTORE_DEFAULT_LAYOUT);
    EXPECT_EQ(copy->getSender(), MSG_Address(5));
}

TEST_F(UIApply, PlacementIgnoresScreenAndNoDefaultLayout)
{
    // Screen and the no-default-layout flag are set together and still do not count as placement.
    UI_WindowActionOpen open(UI_WindowAction::WINDOW_OPEN);
    open.setScreen(1);
    open.setNoDefaultLayout(true);
    EXPECT_FALSE(open.hasPlacement());

    // Lambdas without captures convert to this plain function pointer, which lets the table hold
    // one setter per row.
    typedef void (*Give)(UI_WindowActionOpen &);
    // Each entry gives a single placement option, so each must be enough by itself. Several use
    // values that could pass for unset, such as AS_IS, layer 0 and a location of -1, which shows
    // that having been given counts, not the value.
    const Give gives[] = {
        [](UI_WindowActionOpen &a) { a.setRelativeTo(MSG_Address(2)); },
        [](UI_WindowActionOpen &a) { a.setDockSide(UI_WindowAction::AS_IS); },
        [](UI_WindowActionOpen &a) { a.setRelativeSide(UI_WindowAction::LEFT); },
        [](UI_WindowActionOpen &a) { a.setLayer(0); },
        [](UI_WindowActionOpen &a) { a.setLocation(-1.0f, false, -1.0f, false); },
        [](UI_WindowActionOpen &a) { a.setSize(1.0f, true, 1.0f, true); },
    };
    for (Give give : gives)
    {
        // A new action on each pass keeps an option from an earlier row from hiding one that is
        // not noticed. The reset must then clear whichever option was given.
        UI_WindowActionOpen a(UI_WindowAction::WINDOW_OPEN);
        give(a);
        EXPECT_TRUE(a.hasPlacement());
        a.resetPlacement();
        EXPECT_FALSE(a.hasPlacement());
    }
}

TEST_F(UIApply, SideTests)
{
    typedef UI_WindowAction W;
    struct Case
    {
        const char *word;
        int side;
        bool leftOrRight, topOrBottom, corner;
    };
    // The corners and as_is are written as plain numbers, so renumbering those sides breaks this
    // test. A corner is neither left-or-right nor top-or-bottom: topleft gives false for both and
    // true only for isCorner. as_is gives false for all three.
    const Case cases[] = {
        {"top", W::TOP, false, true, false},
        {"bottom", W::BOTTOM, false, true, false},
        {"left", W::LEFT, true, false, false},
        {"right", W::RIGHT, true, false, false},
        {"topleft", 5, false, false, true},
        {"topright", 9, false, false, true},
        {"bottomleft", 6, false, false, true},
        {"bottomright", 10, false, false, true},
        {"as_is", 16, false, false, false},
    };
    for (const Case &c : cases)
    {
        W::Side side = W::AS_IS;
        // Word to side and side to word are both checked, so the two directions must agree for
        // every row.
        ASSERT_TRUE(W::sideFromName(c.word, side)) << c.word;
        EXPECT_EQ(int(side), c.side);
        const char *word = nullptr;
        ASSERT_TRUE(W::sideName(c.side, word));
        EXPECT_STREQ(word, c.word);
        EXPECT_EQ(W::isLeftOrRight(c.side), c.leftOrRight) << c.word;
        EXPECT_EQ(W::isTopOrBottom(c.side), c.topOrBottom) << c.word;
        EXPECT_EQ(W::isCorner(c.side), c.corner) << c.word;
    }
    W::Side side = W::TOP;
    // Words are matched with their case, so "Top" is unknown. A failed lookup returns false and
    // leaves the caller's variable as it was, which the preset TOP and "kept" make visible.
    EXPECT_FALSE(W::sideFromName("Top", side));
    EXPECT_EQ(side, W::TOP);
    const char *word = "kept";
    // The number 3 is no side with a word; the writing test below uses it for that reason.
    EXPECT_FALSE(W::sideName(3, word));
    EXPECT_STREQ(word, "kept");
}

// A side without a word writes nothing for its option; types without a
// table entry stop the program when written.
TEST_F(UIApply, WritingEdges)
{
    UI_WindowActionOpen open(UI_WindowAction::WINDOW_OPEN);
    open.setWindowType("T");
    open.setDockSide(UI_WindowAction::Side(3));
    open.setLocation(0.1f, true, 2.0f, false);
    // The dock side 3 leaves no trace in the text, and the fraction 0.1 given as a percentage is
    // written as 10%.
    EXPECT_EQ(UImessageText(open), "ui_window_action window_open {T} lo 10%");

    UI_Action action(UI_Action::NO_TYPE);
    EXPECT_DEATH((dup2(2, 1), UImessageText(action)), "Attempting to save uninitialized UI Action");
    // The death check above ran in a child, so this action is still intact and can be given
    // another type, one that is set but has no table entry. It stops with a different message than
    // NO_TYPE does.
    action.setType(77);
    EXPECT_DEATH((dup2(2, 1), UImessageText(action)), "Don't have 77 in type table");
    UI_WindowAction window(UI_WindowAction::NO_TYPE);
    EXPECT_DEATH((dup2(2, 1), UImessageText(window)), "Attempting to save uninitialized UI_Window action");
    // Asking for the keyword of the unknown type 77 gives an empty string; only writing the
    // message stops the program.
    EXPECT_STREQ(action.getTypeKeyword(), "");
}

} // namespace
