#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Text titles: a press selects, a double click within the timeout edits
// while slower clicks only select, Return on a selected title edits, drags
// start beyond 4 pixels and only with a drag text, a watched value decides
// the selected drawing; the insertion line of a drag is cut to its bounds.

#include "LO_Look.h"
#include "LO_Text.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "SI_Start.h"
#include "SI_TestSupport.h"
#include "SI_TextTitle.h"
#include "SI_TextTitleDND.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the presses that select it.
class CountingTitle : public SI_TextTitle
{
public:
    using SI_TextTitle::SI_TextTitle;
    void titlePressed(RE_Event &) override { ++presses; }
    int presses = 0;
};

class SITextTitles : public SI_TextFixture
{
protected:
    static constexpr int X = 60, Y = 50, TW = 160, TH = 60;

    void SetUp() override
    {
        SI_TextFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(MSG_Timer::start());
        clock.setToNow();
        MSG_Timer::get()->setTestTime(clock);
        ASSERT_TRUE(SI_TextTitleDND::start());
        top.reset(new SI_ActionRecorder(TW, TH));
        top->setPosition(X, Y);
        topWindow = new TEST_TopWindow(top->getAddress(), X, Y, TW, TH);
        top->setWindow(topWindow);
    }
    void TearDown() override
    {
        if (UI_Feel *focus = UI_Feel::getFocusFeel())
            focus->setFocus(false);
        top.reset();
        SI_TextTitleDND::stop();
        MSG_Timer::stop();
        SI_TextFixture::TearDown();
    }
    void advance(float seconds)
    {
        clock.addSeconds(seconds);
        MSG_Timer::get()->setTestTime(clock);
        MSG_Timer::get()->processEvents();
        SIdispatch();
    }
    CountingTitle *add(CountingTitle *title)
    {
        title->setGeometry(10, 10, 100, 20);
        top->addChild(title);
        top->setOpen(true);
        return title;
    }
    static RE_Event at(int type, int x, int y)
    {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    }
    static void click(SI_TextTitle *title)
    {
        RE_Event press = at(RE_Event::LEFT_PRESS, 5, 5);
        title->leftPress(press);
        RE_Event release = at(RE_Event::LEFT_RELEASE, 5, 5);
        title->leftRelease(release);
    }
    static std::string selected(SI_TextTitle *title)
    {
        UT_CharString text;
        title->getSelectedText(text);
        return text.buffer() ? text.buffer() : "";
    }

    OS_Time clock;
    std::unique_ptr<SI_ActionRecorder> top;
    TEST_TopWindow *topWindow = nullptr;
};

} // namespace

// Two clicks within the double-click timeout edit the title with its whole
// text selected; the same clicks slower than the timeout select it twice.
// A title that is not editable on a double click only selects.
TEST_F(SITextTitles, DoubleClickEdits)
{
    struct Case
    {
        bool editable;
        float pause;
        bool edits;
    } cases[] = {
        {true, 0.2f, true},
        {true, 0.6f, false},
        {false, 0.2f, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.editable) + " " + std::to_string(c.pause));
        auto *title = add(new CountingTitle("render1", "", nullptr, c.editable));
        EXPECT_STREQ(title->getLine(0), "render1");
        click(title);
        EXPECT_FALSE(title->isEditing());
        advance(c.pause);
        click(title);
        EXPECT_EQ(title->presses, 2);
        EXPECT_EQ(title->isEditing(), c.edits);
        EXPECT_EQ(UI_Feel::getFocusFeel() == title, c.edits);
        EXPECT_EQ(selected(title), c.edits ? "render1" : "");
        EXPECT_EQ(title->getClickCount(), c.edits || !c.editable ? 0 : 1);
        // While edited, presses go to the text and select nothing more.
        if (c.edits)
        {
            click(title);
            EXPECT_EQ(title->presses, 2);
        }
        advance(1.0f);
        EXPECT_EQ(title->getClickCount(), 0);
        if (title->isEditing())
            title->setFocus(false);
        delete title;
    }
}

// The text typed while editing is committed into the title's own value when
// the title loses the focus; Escape restores it.
TEST_F(SITextTitles, EditingCommitsIntoTheValue)
{
    auto *title = add(new CountingTitle("old", "", nullptr, true));
    UI_Value *value = title->getValue();
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->getString(), "old");
    click(title);
    click(title);
    ASSERT_TRUE(title->isEditing());
    title->insertPasted("new");   // replaces the selected text
    EXPECT_STREQ(title->getLine(0), "new");
    UI_Action cancel(UI_Action::CONFIRM_CANCEL);
    title->handleMessage(&cancel);
    EXPECT_FALSE(title->isEditing());
    EXPECT_STREQ(title->getLine(0), "old");

    click(title);
    advance(0.1f);
    click(title);
    ASSERT_TRUE(title->isEditing());
    title->insertPasted("new");
    title->setFocus(false);
    EXPECT_STREQ(value->getString(), "new");
}

// Return reaches a title as "confirm_yes": on a selected, editable title it
// starts editing and is used up; on one that is not selected, or not
// editable, it goes on to the parent.
TEST_F(SITextTitles, ReturnOnASelectedTitle)
{
    struct Case
    {
        bool editable;
        bool selectedFlag;
        bool edits;
    } cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.editable) + " " + std::to_string(c.selectedFlag));
        top->actions.clear();
        auto *title = add(new CountingTitle("name", "", nullptr, c.editable));
        title->setSelected(c.selectedFlag);
        UI_Action yes(UI_Action::CONFIRM_YES);
        title->handleMessage(&yes);
        EXPECT_EQ(title->isEditing(), c.edits);
        EXPECT_EQ(selected(title), c.edits ? "name" : "");
        EXPECT_EQ(top->actions, c.edits ? std::vector<int>{}
                                        : std::vector<int>{UI_Action::CONFIRM_YES});
        if (title->isEditing())
            title->setFocus(false);
        delete title;
    }
}

// A click that came before Return started editing does not make the first
// click after the edit a double click.
TEST_F(SITextTitles, ClicksBeforeAnEditAreForgotten)
{
    auto *title = add(new CountingTitle("name", "", nullptr, true));
    title->setSelected(true);
    click(title);
    UI_Action yes(UI_Action::CONFIRM_YES);
    title->handleMessage(&yes);
    ASSERT_TRUE(title->isEditing());
    title->setFocus(false);
    click(title);
    EXPECT_FALSE(title->isEditing());
    EXPECT_EQ(title->presses, 2);
    delete title;
}

// A drag of 4 pixels from the press does not start a drag and drop, one of
// 5 does; a title without a drag text never starts one.
TEST_F(SITextTitles, DragsBeyondFourPixels)
{
    struct Case
    {
        const char *dragText;
        int dx, dy;
        bool drags;
    } cases[] = {
        {"7", 4, 0, false},
        {"7", 0, 4, false},
        {"7", 5, 0, true},
        {"7", 3, 4, true},   // 25 > 16
        {"7", 2, 2, false},
        {"", 30, 0, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.dragText) + " " + std::to_string(c.dx) + " " +
                     std::to_string(c.dy));
        auto *title = add(new CountingTitle("name", c.dragText, nullptr, false));
        RE_Event press = at(RE_Event::LEFT_PRESS, 20, 8);
        title->leftPress(press);
        RE_Event drag = at(RE_Event::MOTION, 20 + c.dx, 8 + c.dy);
        title->leftDrag(drag);
        EXPECT_EQ(title->isDragSource(), c.drags);
        if (title->isDragSource())
            title->cancelDrag(drag);
        EXPECT_FALSE(title->isDragSource());
        delete title;
    }
}

// With a watched value the title draws selected exactly when the value is
// not 0, also under the pointer and without the selected flag; a change of
// the value redraws it.
TEST_F(SITextTitles, WatchedValueDecidesTheSelection)
{
    UI_Value watched(1);
    auto *title = add(new CountingTitle("name", "", &watched, false));
    EXPECT_EQ(title->getWatchedValue(), &watched);
    title->setLocated(true);
    LO_Text *look = title->getTextLook();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isSelected());
    EXPECT_FALSE(look->isLocated());

    top->layout();
    pump();
    title->refreshNow(UI_REFRESH_NOW);
    XSync(dpy(), False);
    std::vector<unsigned long> before = readBack(dpy(), topWindow->getBackPixmap(), TW, TH);
    ASSERT_FALSE(before.empty());
    // Where the title shows no text.
    size_t inside = size_t(10 + 17) * TW + size_t(10 + 95);

    watched.setInt(0);
    watched.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    pump();
    XSync(dpy(), False);
    std::vector<unsigned long> after = readBack(dpy(), topWindow->getBackPixmap(), TW, TH);
    ASSERT_FALSE(after.empty());
    EXPECT_FALSE(title->getTextLook()->isSelected());
    EXPECT_NE(before[inside], after[inside]);

    // Without a watched value the feel's own flags hold.
    title->setWatchedValue(nullptr);
    title->setSelected(true);
    EXPECT_TRUE(title->getTextLook()->isSelected());
    EXPECT_TRUE(title->getTextLook()->isLocated() || !title->getTextLook()->isLocateSensitive());

    // A watched value that is deleted is forgotten.
    auto *gone = new UI_Value(1);
    title->setWatchedValue(gone);
    delete gone;
    EXPECT_EQ(title->getWatchedValue(), nullptr);
    delete title;
}

// The insertion line: below (or above) the target, as wide as the target,
// cut to the bounds; nothing outside them or without a target.
TEST_F(SITextTitles, InsertionLineIsCutToTheBounds)
{
    auto *target = add(new CountingTitle("name", "", nullptr, false));
    top->layout();
    int sx = 0, sy = 0;
    target->toWindow(sx, sy);
    ASSERT_EQ(sx, X + 10);
    ASSERT_EQ(sy, Y + 10);
    SI_TextTitleDND *dnd = SI_TextTitleDND::get();
    ASSERT_NE(dnd, nullptr);
    RE_Event event = at(RE_Event::MOTION, 0, 0);
    struct Case
    {
        int bx, by, bw, bh;
        bool above;
        bool drawn;
        int x1, x2, y;
    } cases[] = {
        // Bounds around the target: the whole width, under it.
        {X, Y, TW, TH, false, true, X + 10, X + 111, Y + 30},
        {X, Y, TW, TH, true, true, X + 10, X + 111, Y + 9},
        // The target sticks out on the right and on the left.
        {X, Y, 60, TH, false, true, X + 10, X + 60, Y + 30},
        {X + 50, Y, 200, TH, false, true, X + 50, X + 111, Y + 30},
        // The line's row at or past the bounds' bottom, above their top.
        {X, Y, TW, 30, false, false, 0, 0, 0},
        {X, Y + 10, TW, TH, true, false, 0, 0, 0},
        // Bounds entirely beside the target.
        {X + 200, Y, 50, TH, false, false, 0, 0, 0},
    };
    r->beginScreen(0);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bx) + " " + std::to_string(c.bw));
        dnd->setBounds(c.bx, c.by, c.bw, c.bh);
        dnd->setAbove(c.above);
        dnd->drawOutline(*r, event, target);
        EXPECT_EQ(dnd->isDrawn(), c.drawn);
        if (c.drawn)
        {
            int x1, x2, y;
            dnd->getLine(x1, x2, y);
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(x2, c.x2);
            EXPECT_EQ(y, c.y);
        }
        dnd->eraseOutline(*r);
        EXPECT_FALSE(dnd->isDrawn());
    }
    // A drawn line is erased by the next draw; no target draws nothing.
    dnd->setBounds(X, Y, TW, TH);
    dnd->drawOutline(*r, event, target);
    EXPECT_TRUE(dnd->isDrawn());
    dnd->drawOutline(*r, event, nullptr);
    EXPECT_FALSE(dnd->isDrawn());
    r->end();
}

// The right button pops up the menu all titles share, centred on the
// pointer: Cut, Copy, Paste and Delete bound to the commands of those
// names; the release takes it down.
TEST_F(SITextTitles, RightButtonMenu)
{
    ASSERT_TRUE(CMD_Manager::start());
    CMD_Manager *commands = CMD_Manager::get();
    for (const char *name : {"Cut", "Copy", "Paste", "Delete"})
        ASSERT_TRUE(commands->registerCommand(name, nullptr, CMD_Command::INTERP_MESSAGE,
                                              "ui_action copy", false));
    SI_TextTitle::deleteMenu();
    auto *title = add(new CountingTitle("name", "", nullptr, false));
    top->layout();
    pump();
    EXPECT_EQ(title->getMenuPopper().getPlacement(), 7);
    RE_Event press = at(RE_Event::RIGHT_PRESS, 20, 8);
    title->rightPress(press);
    SI_MenuStrip *menu = SI_TextTitle::getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(title->getMenuPopper().isOpen());
    EXPECT_EQ(title->getMenuPopper().getMenu(), menu);
    ASSERT_EQ(menu->getNumChildren(), 4);
    const char *names[] = {"Cut", "Copy", "Paste", "Delete"};
    for (int i = 0; i < 4; i++)
    {
        SI_Button *item = menu->getItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getCommand(), commands->findCommand(nullptr, names[i])) << names[i];
        auto *look = dynamic_cast<LO_Text *>(item->getLook());
        ASSERT_NE(look, nullptr);
        EXPECT_STREQ(look->getText(), names[i]);
    }
    RE_Event release = at(RE_Event::RIGHT_RELEASE, 20, 8);
    title->rightRelease(release);
    EXPECT_FALSE(title->getMenuPopper().isOpen());

    // A disabled title offers no menu.
    title->setEnabled(false);
    title->rightPress(press);
    EXPECT_FALSE(title->getMenuPopper().isOpen());
    delete title;
    SI_TextTitle::deleteMenu();
    CMD_Manager::stop();
}

// The module's start makes the one drawer and its stop removes it.
TEST_F(SITextTitles, StartAndStop)
{
    SI_TextTitleDND::stop();
    EXPECT_EQ(SI_TextTitleDND::get(), nullptr);
    SI_Looks::stop();
    ASSERT_TRUE(SI_Start::start());
    EXPECT_NE(SI_TextTitleDND::get(), nullptr);
    SI_Start::stop();
    EXPECT_EQ(SI_TextTitleDND::get(), nullptr);
    SI_Start::stop();   // a second stop changes nothing
    ASSERT_TRUE(SI_Looks::start());
    ASSERT_TRUE(SI_TextTitleDND::start());
}
