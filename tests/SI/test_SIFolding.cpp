// Folding sections and the tree levels built of them: the title and the
// contents, folding through the shared value, the redirected child
// operations, the markers beside their entries and "toggle_expand".

#include "LO_Text.h"
#include "MSG_Queue.h"
#include "SI_Button.h"
#include "SI_ButtonStrip.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "UI_Action.h"
#include "UI_Expander.h"
#include "UI_Value.h"

#include <cstdlib>
#include <memory>

namespace {

// Adds the look catalogue to what SI_Fixture sets up, and gives the tests a way to deliver queued
// messages on demand.
class SIFolding : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // looks would be started on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_Looks::start());
    }
    void TearDown() override
    {
        // The looks were started last and stop first, while what the base set up is still there.
        SI_Looks::stop();
        SI_Fixture::TearDown();
    }
    // Runs the message queue once, and does nothing when there is no queue. The tests call it
    // between a change and the check of its effect, since a section hears of changes through
    // messages.
    static void dispatch()
    {
        if (MSG_Queue *queue = MSG_Queue::get())
            queue->dispatch(0);
    }
};

// The caller owns the new feel: the tests delete the boxes they take out of a section or never
// add, and leave alone those that a section still holds.
UI_Feel *
box(int w, int h)
{
    return new UI_Feel(nullptr, w, h);
}

} // namespace

TEST_F(SIFolding, TitleContentsAndFolding)
{
    SI_Expandable ex;
    UI_Feel *title = box(50, 10), *a = box(40, 20), *b = box(40, 30);
    // The first child becomes the title, and it counts as child 0; contents are numbered from 1.
    ASSERT_TRUE(ex.addChild(title));
    EXPECT_EQ(ex.getNumChildren(), 1);
    EXPECT_FALSE(ex.isExpanded());
    // setExpanded without contents changes nothing, not even the value.
    UI_Value value(0);
    ex.setValue(&value);
    ex.setExpanded(true);
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_FALSE(ex.isExpanded());

    // The second child creates the contents. The section stays folded, because the shared value
    // still holds 0.
    ASSERT_TRUE(ex.addChild(a));
    EXPECT_EQ(ex.getNumChildren(), 2);
    EXPECT_EQ(ex.getChild(1), a);
    EXPECT_FALSE(ex.isExpanded());
    ASSERT_NE(ex.getContents(), nullptr);

    value.setInt(1);
    // Folding from outside takes three steps here: store the number, announce it with changed(),
    // then run the queue.
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_TRUE(ex.isExpanded());
    ex.layout();
    // The contents start 2 below the title, so at 12 for a title 10 high. The position comes from
    // layout(), which has to run first.
    EXPECT_EQ(ex.getContents()->getRequestedY(), title->getRequestedHeight() + 2);
    value.setInt(0);
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_FALSE(ex.isExpanded());
    // 2 unfolds the section just as 1 does, and the value keeps the 2: the section does not write
    // a plain 1 back.
    value.setInt(2);
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_TRUE(ex.isExpanded());
    EXPECT_EQ(value.getInt(), 2);

    // Index 0: a new title, the old one first in the contents.
    UI_Feel *newTitle = box(50, 10);
    EXPECT_TRUE(ex.insertChild(0, newTitle));
    EXPECT_EQ(ex.getChild(0), newTitle);
    EXPECT_EQ(ex.getChild(1), title);
    EXPECT_EQ(ex.getChild(2), a);
    EXPECT_EQ(ex.getNumChildren(), 3);
    // Starting at -1 shows that the lookup really stored an index. The title is counted, so a
    // stands at 2, after newTitle at 0 and title at 1.
    int index = -1;
    EXPECT_TRUE(ex.findChildIndex(a, index));
    EXPECT_EQ(index, 2);

    // Removing the title promotes the first content child.
    EXPECT_TRUE(ex.removeChild(newTitle));
    // A removed child belongs to the caller again, who has to delete it.
    delete newTitle;
    EXPECT_EQ(ex.getChild(0), title);
    EXPECT_EQ(ex.getChild(1), a);
    // Removing the only content child folds and drops the contents.
    EXPECT_TRUE(ex.removeChild(a));
    delete a;
    EXPECT_EQ(ex.getContents(), nullptr);
    // The value last held 2, so this folding comes from the removal itself, with no message sent
    // or dispatched.
    EXPECT_FALSE(ex.isExpanded());
    EXPECT_EQ(ex.getNumChildren(), 1);
    // The title of a section without contents stays.
    EXPECT_FALSE(ex.removeChild(title));
    // This box was never added to the section, so the test frees it.
    delete b;
    // The value is declared after the section and so is destroyed before it; letting go of it here
    // keeps the section from holding a pointer to a dead value.
    ex.setValue(nullptr);
}

// Builds the same three children in two ways and pins down that the spacing depends on the call
// used.
TEST_F(SIFolding, SpacingByInsertionAgainstAppend)
{
    SI_Expandable appended, inserted;
    appended.addChild(box(50, 10));
    appended.addChild(box(40, 20));
    appended.addChild(box(40, 20));
    inserted.addChild(box(50, 10));
    inserted.insertChild(1, box(40, 20));
    inserted.insertChild(2, box(40, 20));
    for (SI_Expandable *ex : {&appended, &inserted})
    {
        ex->setExpanded(true);
        ex->getContents()->layout();
    }
    // The space between two content entries: the distance of their positions less the height of
    // 20. Positions 22 apart give 2, and 20 apart give 0; the absolute value makes the direction
    // of stacking irrelevant.
    auto gap = [](SI_Expandable &ex) {
        UI_Feel *a = ex.getChild(1), *b = ex.getChild(2);
        return std::abs(b->getRequestedY() - a->getRequestedY()) - 20;
    };
    // addChild leaves 2 between the entries while insertChild leaves nothing, so swapping one call
    // for the other moves what is on screen.
    EXPECT_EQ(gap(appended), 2);
    EXPECT_EQ(gap(inserted), 0);
}

TEST_F(SIFolding, HierarchyMarkersAndToggling)
{
    SI_Hierarchy level(SI_Looks::NONE, UI_Expander::ARROW);
    UI_Feel plain(nullptr, 10, 10);
    // A level takes sections and refuses a plain feel. Since nothing is taken over, this one can
    // live on the stack.
    EXPECT_FALSE(level.addChild(&plain));
    EXPECT_EQ(level.getNumChildren(), 0);

    // Three entries, the middle one without contents.
    SI_Expandable *e[3];
    // A height of 0 stands for an entry that gets a title but no contents.
    const int contentHeight[3] = {30, 0, 50};
    for (int i = 0; i < 3; ++i)
    {
        e[i] = new SI_Expandable;
        e[i]->addChild(box(60, 12));
        if (contentHeight[i])
            e[i]->addChild(box(60, contentHeight[i]));
        ASSERT_TRUE(level.addChild(e[i]));
    }
    EXPECT_EQ(level.getNumChildren(), 3);
    EXPECT_EQ(level.getMarkers()->getNumChildren(), 3);
    // Opening just the first entry gives the rows different heights, so markers laid out at a
    // fixed step would not match below.
    e[0]->setExpanded(true);
    level.setSize(200, 0);
    level.layout();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        UI_Feel *marker = level.getMarkers()->getChild(i);
        EXPECT_EQ(marker->getRequestedY(), e[i]->getRequestedY());
        EXPECT_EQ(marker->getRequestedHeight(), e[i]->getRequestedHeight());
        // An entry without contents has nothing to fold, so its marker carries no value.
        EXPECT_EQ(marker->getValue() != nullptr, contentHeight[i] != 0);
    }
    EXPECT_TRUE(level.anyExpanded());
    EXPECT_EQ(e[0]->getValue()->getInt(), 1);

    // "toggle_expand" folds the level, and sent again unfolds it.
    UI_Action toggle(MSG_Address(), UI_Action::TOGGLE_EXPAND);
    EXPECT_EQ(level.handleMessage(&toggle), nullptr);
    dispatch();
    EXPECT_FALSE(e[0]->isExpanded());
    EXPECT_FALSE(e[2]->isExpanded());
    EXPECT_EQ(level.handleMessage(&toggle), nullptr);
    dispatch();
    EXPECT_TRUE(e[0]->isExpanded());
    // The third entry was folded before the first toggle, yet it is open now: the second toggle
    // opens the entries that have contents and does not restore their earlier states.
    EXPECT_TRUE(e[2]->isExpanded());

    // Removing the last entry: the marker now last runs no line past it.
    auto *second = static_cast<UI_Expander *>(level.getMarkers()->getChild(1));
    EXPECT_TRUE(second->getContinues());
    EXPECT_TRUE(level.removeChild(e[2]));
    delete e[2];
    EXPECT_FALSE(second->getContinues());
    EXPECT_EQ(level.getNumChildren(), 2);

    // Emptied, it refuses entries until reset.
    level.removeAllChildren();
    EXPECT_EQ(level.getNumChildren(), 0);
    auto *late = new SI_Expandable;
    // The refused section still belongs to the test, which is why the same object can be offered
    // again after reset().
    EXPECT_FALSE(level.addChild(late));
    level.reset();
    EXPECT_TRUE(level.addChild(late));
    EXPECT_EQ(level.getNumChildren(), 1);
}

TEST_F(SIFolding, ButtonStripMakers)
{
    SI_ButtonStrip strip(UI_ButtonStrip::INDEPENDENT, nullptr, SI_Looks::NONE, true);
    SI_Button *push = strip.addButton("Go", nullptr, UI_Button::PUSH, 0, nullptr, 0, 0);
    SI_Button *toggle = strip.addButton("Loop", nullptr, UI_Button::TOGGLE, 0, nullptr, 0, 0);
    SI_Button *radio =
        strip.addButton("A much longer one", nullptr, UI_Button::RADIO, 0, nullptr, 0, 0);
    ASSERT_NE(push, nullptr);
    ASSERT_NE(strip.getLayout(), nullptr);
    // Push and toggle labels get justification 1, radio labels 0. The casts rely on the strip
    // having made text looks for its buttons.
    EXPECT_EQ(static_cast<LO_Text *>(push->getLook())->getJustification(), 1);
    EXPECT_EQ(static_cast<LO_Text *>(toggle->getLook())->getJustification(), 1);
    EXPECT_EQ(static_cast<LO_Text *>(radio->getLook())->getJustification(), 0);
    // Equal widths: every button made joins the strip's own group; without,
    // none does.
    for (SI_Button *b : {push, toggle, radio})
        EXPECT_EQ(b->getWidthValue(), strip.getWidthValue());
    SI_ButtonStrip loose(UI_ButtonStrip::INDEPENDENT, nullptr, SI_Looks::NONE, false);
    EXPECT_EQ(loose.addButton("Go", nullptr, UI_Button::PUSH, 0, nullptr, 0, 0)->getWidthValue(),
              nullptr);
    EXPECT_EQ(strip.getButton(0), push);
    EXPECT_EQ(strip.getButton(2), radio);
    // Three buttons make 0 to 2 the valid indices; one past the end and a negative index both give
    // null.
    EXPECT_EQ(strip.getButton(3), nullptr);
    EXPECT_EQ(strip.getButton(-1), nullptr);
    // The default kinds of strip buttons: inset toggle for type 2, else
    // inset button.
    std::unique_ptr<LO_Look> insetToggle(
        SI_Looks::get()->createTextLook(SI_Looks::INSET_TOGGLE, "Loop", 1));
    std::unique_ptr<LO_Look> insetButton(
        SI_Looks::get()->createTextLook(SI_Looks::INSET_BUTTON, "Go", 1));
    // The reference looks are made with the button's own label and justification, so the
    // comparison turns on the kind of look alone.
    EXPECT_EQ(toggle->getLook()->getAttributes(), insetToggle->getAttributes());
    EXPECT_EQ(push->getLook()->getAttributes(), insetButton->getAttributes());
}
