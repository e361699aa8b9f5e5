// The underlays of a worksheet view: their edge codes, the feels the
// network keeps for the node graph's underlays, and the requests their
// editing sends (or, when nothing changed, does not send).
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "MSG_Queue.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "RE_Event.h"
#include "SI_MenuStrip.h"
#include "UI_Action.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_NewUnderlay.h"
#include "WS_ScrollInfinite.h"
#include "WS_TestSupport.h"
#include "WS_Underlay.h"

namespace {

// Codes of points in a selected 100 x 60 underlay; none when unselected.
TEST(WSUnderlayEdges, CodesByPlace)
{
    struct Case
    {
        int x, y;
        bool selected, inText;
        int code;
    } cases[] = {
        {3, 30, true, false, 1},    // 3 pixels in: the left edge
        {4, 30, true, false, 0},    // 4 pixels in: a move
        {96, 30, true, false, 2},   // width - 1 - x = 3
        {95, 30, true, false, 0},
        {50, 2, true, false, 4},    {50, 56, true, false, 8},
        {0, 0, true, false, 5},     {99, 0, true, false, 6},
        {0, 59, true, false, 9},    {99, 59, true, false, 10},
        {50, 30, true, true, 16},   {0, 0, false, false, 0},
        {50, 30, false, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WS_Underlay::edgeCode(c.x, c.y, 100, 60, c.selected, c.inText), c.code)
            << c.x << "," << c.y;
    EXPECT_EQ(WS_Underlay::cursorFor(0), -1);
    EXPECT_EQ(WS_Underlay::cursorFor(16), 21);   // IBar
    EXPECT_EQ(WS_Underlay::cursorFor(9), 14);    // EdgeBottomLeft
}

class WSUnderlay : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WS_Looks::start());
        start(newProject());
    }
    void TearDown() override
    {
        stop();
        WS_Looks::stop();
        COPUI_Fixture::TearDown();
    }
    int pending() const { return MSG_Queue::get()->getNumPending(); }
};

// The network keeps one feel per underlay, in order, reloaded on change,
// placed at node size times node units, selected with the project.
TEST_F(WSUnderlay, FeelsFollowTheNodeGraph)
{
    network->createUnderlay(1, 2, 3, 4, 1);
    network->createUnderlay(5, 0, 2, 2, 2);
    dispatch();
    ASSERT_EQ(network->getUnderlays().size(), 2u);
    const MSG_Address first = top->getUnderlay(0)->getAddress();
    WS_Underlay *feel = network->findUnderlayFeel(first);
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(network->getUnderlays()[0], feel);
    EXPECT_FLOAT_EQ(feel->getWidth(), 3.0f);
    EXPECT_EQ(feel->getColorIndex(), 1);
    canvas->relayoutLayers();
    canvas->layout();
    feel->layout();
    const WS_Preferences::Sizes s;
    EXPECT_EQ(feel->getRequestedX(), s.nodeW * 1);
    EXPECT_EQ(feel->getRequestedY(), s.nodeH * 2);

    network->setUnderlay(first, "notes", 1, 2, 3, 4, 3);
    dispatch();
    EXPECT_STREQ(feel->getText(), "notes");
    EXPECT_EQ(feel->getColorIndex(), 3);

    network->raiseUnderlay(first);
    dispatch();
    ASSERT_EQ(network->getUnderlays().size(), 2u);
    EXPECT_EQ(network->getUnderlays()[1]->getUnderlayAddress(), first);

    project->getSelection()->add(first);
    project->notifySelectionChanged();
    dispatch();
    EXPECT_TRUE(network->findUnderlayFeel(first)->isSelected());

    network->removeUnderlay(first);
    dispatch();
    ASSERT_EQ(network->getUnderlays().size(), 1u);
    EXPECT_EQ(network->findUnderlayFeel(first), nullptr);
}

// Editing that changes nothing sends nothing; a change sends one request.
TEST_F(WSUnderlay, OnlyChangesAreSent)
{
    network->createUnderlay(0, 0, 4, 4, 2);
    dispatch();
    ASSERT_EQ(network->getUnderlays().size(), 1u);
    WS_Underlay *feel = network->getUnderlays()[0];
    const MSG_Address address = feel->getUnderlayAddress();

    feel->pickColor(2);
    EXPECT_EQ(pending(), 0);
    feel->pickColor(4);
    EXPECT_EQ(pending(), 1);
    dispatch();
    feel = network->findUnderlayFeel(address);
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->getColorIndex(), 4);

    // Focus in and out with the text as it was.
    EXPECT_STREQ(feel->getHelpTag(), UI_Feel::findPopupText("worksheet.underlay"));
    feel->setFocus(true);
    EXPECT_TRUE(feel->isEditing());
    EXPECT_STREQ(feel->getHelpTag(), UI_Feel::findPopupText("worksheet.underlay.textedit"));
    feel->setFocus(false);
    EXPECT_EQ(pending(), 0);

    // "Delete" while editing is the text's; the underlay stays.
    feel->setFocus(true);
    UI_Action del(UI_Action::DELETE);
    feel->handleMessage(&del);
    feel->setText("changed");
    feel->setFocus(false);
    dispatch();
    ASSERT_EQ(top->getNumUnderlays(), 1);
    EXPECT_STREQ(top->getUnderlay(0)->getText().buffer(), "changed");

    // Its menu, made on first use.
    feel = network->findUnderlayFeel(address);
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->getMenu(), nullptr);
    SI_MenuStrip *menu = feel->makeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(feel->makeMenu(), menu);
    ASSERT_NE(menu->getItem(2), nullptr);
    EXPECT_EQ(menu->getItem(3), nullptr);

    // Not editing, "Delete" removes it.
    feel = network->findUnderlayFeel(address);
    ASSERT_NE(feel, nullptr);
    feel->handleMessage(&del);
    dispatch();
    EXPECT_EQ(top->getNumUnderlays(), 0);
    EXPECT_TRUE(network->getUnderlays().empty());
}

// "Raise" and "Lower" sent to an underlay's feel move it up or down among
// the underlays; while its text is edited they are the text's and move
// nothing.
TEST_F(WSUnderlay, RaiseAndLowerRequests)
{
    network->createUnderlay(0, 0, 2, 2, 1);
    network->createUnderlay(3, 0, 2, 2, 2);
    dispatch();
    ASSERT_EQ(network->getUnderlays().size(), 2u);
    const MSG_Address first = top->getUnderlay(0)->getAddress();
    struct Step
    {
        int code;
        bool editing;
        size_t firstAt;
    } steps[] = {
        {UI_Action::RAISE, true, 0},
        {UI_Action::RAISE, false, 1},
        {UI_Action::LOWER, true, 1},
        {UI_Action::LOWER, false, 0},
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.code << (s.editing ? " editing" : ""));
        WS_Underlay *feel = network->findUnderlayFeel(first);
        ASSERT_NE(feel, nullptr);
        if (s.editing)
            feel->setFocus(true);
        UI_Action action(s.code);
        delete feel->handleMessage(&action);
        if (s.editing)
            feel->setFocus(false);
        dispatch();
        ASSERT_EQ(network->getUnderlays().size(), 2u);
        EXPECT_EQ(network->getUnderlays()[s.firstAt]->getUnderlayAddress(), first);
    }
}

// The band of a new underlay shares the underlay look; without a palette
// a colour index keeps the fallback colour.
TEST_F(WSUnderlay, NewUnderlayBand)
{
    WS_NewUnderlay band;
    EXPECT_EQ(band.getLook(), WS_Looks::get()->getLook(WS_Looks::UNDERLAY));
    band.setColorIndex(3);
    EXPECT_EQ(band.getColorIndex(), 3);
    const UT_Color red(UT_Color::RGB, 1, 0, 0);
    EXPECT_FLOAT_EQ(WS_Underlay::paletteColor(3, red)[0], 1.0f);
}

} // namespace
