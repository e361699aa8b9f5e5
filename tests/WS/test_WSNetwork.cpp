// The drawn network of a worksheet view and its canvas, driven in-process
// on a small project: the displayed network and its path, the view lines,
// moves, framing, paste placement, and the canvas's clicks, bands, new
// underlays and panning.

#include "COPUI_Environment.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "EXEC_Notify.h"
#include "IM_Context.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionTarget.h"
#include "OP_Action.h"
#include "OP_BlocType.h"
#include "OP_Notify.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "SI_State.h"
#include "UI_ActionDirection.h"
#include "UI_ActionSetValue.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "UT_StrStream.h"
#include "WS_GraphWalk.h"
#include "WS_TileHelp.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_StackingLayer.h"
#include "WS_State.h"
#include "WS_TestSupport.h"
#include "WS_Underlay.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

class WSNetwork : public COPUI_Fixture, public WS_TestView
{
protected:
    // The view\'s project, not the fixture\'s maker of projects.
    using WS_TestView::project;

    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        start(newProject());
    }
    void TearDown() override
    {
        stop();
        COPUI_Fixture::TearDown();
    }
    OP_Node *plate(const char *name, float x, float y, OP_Node *in = nullptr)
    {
        OP_Node *node = (in ? in : top)->createChild("plate", name);
        node->setXY(x, y);
        return node;
    }
    RE_Event event(int type, int x, int y, unsigned modifiers = 0)
    {
        return RE_Event(MSG_Address(), type, nullptr, modifiers, x, y);
    }
    void click(int x, int y, unsigned modifiers = 0, int toX = -1, int toY = -1)
    {
        RE_Event press = event(RE_Event::LEFT_PRESS, x, y, modifiers);
        canvas->leftPress(press);
        if (toX >= 0)
        {
            RE_Event drag = event(RE_Event::MOTION, toX, toY, modifiers);
            canvas->leftDrag(drag);
        }
        RE_Event release = event(RE_Event::LEFT_RELEASE, toX >= 0 ? toX : x,
                                 toY >= 0 ? toY : y, modifiers);
        canvas->leftRelease(release);
        dispatch();
    }
    std::string saved() const
    {
        UT_StrStream os;
        EXPECT_TRUE(network->saveState(0, os));
        return os.getString() ? os.getString() : "";
    }
    static bool load(WS_Network &net, const std::string &line)
    {
        // "name: words;" as a state line reads back.
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string rest = line.substr(colon + 1);
        if (!rest.empty() && rest.back() == ';')
            rest.pop_back();
        std::vector<std::string> words;
        size_t at = 0;
        while ((at = rest.find_first_not_of(' ', at)) != std::string::npos)
        {
            size_t end = rest.find(' ', at);
            std::string w = rest.substr(at, end == std::string::npos ? end : end - at);
            if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
                w = w.substr(1, w.size() - 2);
            words.push_back(w);
            at = end;
        }
        std::vector<const char *> ptrs;
        for (const std::string &w : words)
            ptrs.push_back(w.c_str());
        std::unique_ptr<UI_Action> action(SI_State::actionForLine(name.c_str(), ptrs));
        auto *set = dynamic_cast<UI_ActionSetValue *>(action.get());
        // Through the holders the network registers its view lines in, as
        // the worksheet dock's.
        UI_ValueHolders holders;
        net.addValueHolders(holders);
        return set && holders.set(*set);
    }
    void moveDrag(OP_Node *grabbed, int dx, int dy)
    {
        dispatch();
        RE_Event press = event(RE_Event::LEFT_PRESS, 100, 100);
        network->beginMoveDrag(press, grabbed->getAddress());
        RE_Event drag = event(RE_Event::MOTION, 100 + dx, 100 + dy);
        network->leftDrag(drag);
        RE_Event release = event(RE_Event::LEFT_RELEASE, 100 + dx, 100 + dy);
        network->leftRelease(release);
    }

};

TEST_F(WSNetwork, DisplayedNetworkAndViewLines)
{
    EXPECT_EQ(network->getNode(), top);
    EXPECT_EQ(std::string(state.getNetworkPath()), std::string(top->getFullPath().buffer()));
    // At the top level with the default view nothing is written.
    EXPECT_EQ(saved(), "");

    auto *g1 = dynamic_cast<COP_Network *>(top->createChild("group", "g1"));
    ASSERT_NE(g1, nullptr);
    auto *g2 = dynamic_cast<COP_Network *>(g1->createChild("group", "g2"));
    ASSERT_NE(g2, nullptr);
    EXPECT_TRUE(network->setNode(g2));
    EXPECT_EQ(std::string(state.getNetworkPath()), std::string(g2->getFullPath().buffer()));
    canvas->getScrollX()->setFloat(12);
    canvas->getScrollY()->setFloat(-4);
    canvas->getScaleX()->setFloat(0.5f);
    const std::string lines = saved();
    EXPECT_EQ(lines, "network: \"g1/g2\";\nview_offset: 12 -4;\nview_scale: 0.5;\n");

    // Another view showing g1 reopens g2: the path is read from the top.
    WS_State otherState;
    WS_Network other(env.get(), &otherState);
    other.setNode(g1);
    size_t at = 0;
    while (at < lines.size())
    {
        const size_t end = lines.find('\n', at);
        EXPECT_TRUE(load(other, lines.substr(at, end - at))) << lines.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(other.getNode(), g2);
    EXPECT_FLOAT_EQ(other.getCanvas()->getScrollX()->getFloat(), 12);
    EXPECT_FLOAT_EQ(other.getCanvas()->getScrollY()->getFloat(), -4);
    EXPECT_FLOAT_EQ(other.getCanvas()->getScaleX()->getFloat(), 0.5f);

    // Lines that do not parse or lead nowhere change nothing.
    EXPECT_TRUE(load(other, "view_offset: a b;"));
    EXPECT_TRUE(load(other, "view_scale: big;"));
    EXPECT_TRUE(load(other, "network: \"g1/none\";"));
    EXPECT_FALSE(load(other, "view_size: 3;"));
    EXPECT_EQ(other.getNode(), g2);
    EXPECT_FLOAT_EQ(other.getCanvas()->getScrollX()->getFloat(), 12);
    EXPECT_FLOAT_EQ(other.getCanvas()->getScaleX()->getFloat(), 0.5f);

    // The displayed group deleted: the top network is shown again.
    OP_ActionTarget remove(MSG_Address(), OP_ACTION_DELETE, g1->getAddress());
    remove.addTarget(top->getAddress());
    MSG_Queue::sendToTargets(&remove);
    dispatch();
    EXPECT_EQ(other.getNode(), top);
    EXPECT_EQ(network->getNode(), top);
}

TEST_F(WSNetwork, MovesFollowTheSelection)
{
    OP_Node *a = plate("a", 1, 1);
    OP_Node *b = plate("b", 3, 2);
    OP_Node *c = plate("c", 5, 5);
    OP_Selection *selection = project->getSelection();
    selection->add(a->getAddress());
    selection->add(b->getAddress());

    // A selected node takes the selection along: 2 grid steps right and
    // one down (80 x 22 nodes on a 10 pixel grid).
    moveDrag(a, 21, 9);
    ASSERT_EQ(MSG_Queue::get()->getNumPending(), 2);
    dispatch();
    EXPECT_FLOAT_EQ(a->getX(), 1.25f);
    EXPECT_FLOAT_EQ(a->getY(), 1 + 10.0f / 22);
    EXPECT_FLOAT_EQ(b->getX(), 3.25f);
    EXPECT_FLOAT_EQ(c->getX(), 5);
    EXPECT_FALSE(state.isDragging());
    EXPECT_TRUE(state.getDragList().empty());

    // An unselected node moves alone.
    moveDrag(c, -40, 0);
    dispatch();
    EXPECT_FLOAT_EQ(c->getX(), 4.5f);
    EXPECT_FLOAT_EQ(a->getX(), 1.25f);

    // An offset that snaps to zero still asks every dragged node.
    moveDrag(b, 3, 2);
    EXPECT_EQ(MSG_Queue::get()->getNumPending(), 2);
    dispatch();
    EXPECT_FLOAT_EQ(b->getX(), 3.25f);

    // A node deleted during the drag is skipped.
    RE_Event press = event(RE_Event::LEFT_PRESS, 0, 0);
    dispatch();
    network->beginMoveDrag(press, a->getAddress());
    OP_ActionTarget remove(MSG_Address(), OP_ACTION_DELETE, b->getAddress());
    remove.addTarget(top->getAddress());
    MSG_Queue::sendToTargets(&remove);
    dispatch();
    RE_Event release = event(RE_Event::LEFT_RELEASE, 80, 0);
    network->leftRelease(release);
    EXPECT_EQ(MSG_Queue::get()->getNumPending(), 1);
    dispatch();
    EXPECT_FLOAT_EQ(a->getX(), 2.25f);
}

TEST_F(WSNetwork, LocationBlocSuspendsDrawing)
{
    EXPECT_FALSE(network->isDrawingSuspended());
    top->beginBloc(OP_BlocType::LOCATION, "");
    top->beginBloc(OP_BlocType::LOCATION, "");
    EXPECT_TRUE(network->isDrawingSuspended());
    top->endBloc(OP_BlocType::LOCATION);
    EXPECT_TRUE(network->isDrawingSuspended());
    top->endBloc(OP_BlocType::LOCATION);
    dispatch();
    EXPECT_FALSE(network->isDrawingSuspended());
    // A parameter bloc does not suspend it.
    top->beginBloc(OP_BlocType::PARM, "");
    EXPECT_FALSE(network->isDrawingSuspended());
    top->endBloc(OP_BlocType::PARM);
}

TEST_F(WSNetwork, FitFramesTheNodes)
{
    plate("a", 2, 10);  // 160..240 x 220..242
    network->fitView();
    EXPECT_FLOAT_EQ(canvas->getScaleX()->getFloat(), 1);
    EXPECT_FLOAT_EQ(canvas->getScrollX()->getFloat(), 200 - 320);
    EXPECT_FLOAT_EQ(canvas->getScrollY()->getFloat(), 231 - 240);

    plate("far", 200, 400);  // up to 16080 x 8822
    network->fitView();
    EXPECT_FLOAT_EQ(canvas->getScaleX()->getFloat(), 0.25f);
    EXPECT_FLOAT_EQ(canvas->getScaleY()->getFloat(), 0.25f);

    // The selection alone is framed when there is one.
    OP_Node *b = plate("b", 0, 0);
    project->getSelection()->add(b->getAddress());
    canvas->getScaleX()->setFloat(1);
    network->fitView();
    EXPECT_FLOAT_EQ(canvas->getScrollX()->getFloat(), 40 - 320);
    EXPECT_FLOAT_EQ(canvas->getScrollY()->getFloat(), 11 - 240);

    // go_center and fit of the canvas frame the tiles too.
    project->getSelection()->clear();
    canvas->goCenter();
    EXPECT_FLOAT_EQ(canvas->getScaleX()->getFloat(), 0.25f);
}

TEST_F(WSNetwork, FramingClearOfTheEdgesKeepsTilesFromUnderTheNavigator)
{
    // Nothing to frame yet.
    EXPECT_FALSE(network->frameTiles(false, true));
    // Two tiles spanning the view, one in its lower right corner, where a
    // 100 x 100 navigator stands.
    plate("a", 0, 0);   // 0..80 x 0..22
    plate("z", 7, 21);  // 560..640 x 462..484
    UI_Feel navigator(nullptr, 100, 100);
    navigator.setGeometry(540, 380, 100, 100);
    navigator.setOpen(true);
    state.setNavigator(&navigator);
    // The tile's right and bottom edges and the top-left's left and top,
    // in view pixels.
    auto edges = [&] {
        const float zoom = canvas->getScaleX()->getFloat();
        const float sx = canvas->getScrollX()->getFloat(), sy = canvas->getScrollY()->getFloat();
        return std::vector<float>{640 * zoom - sx, 484 * zoom - sy, -sx, -sy};
    };

    // Framed plainly, the corner tile lies under the navigator.
    EXPECT_TRUE(network->frameTiles(false));
    std::vector<float> e = edges();
    EXPECT_TRUE(e[0] > 540 && e[1] > 380) << e[0] << ", " << e[1];

    // Clear of the edges: a margin on every side, and nothing under it.
    EXPECT_TRUE(network->frameTiles(false, true));
    e = edges();
    EXPECT_FALSE(e[0] > 540 && e[1] > 380) << e[0] << ", " << e[1];
    EXPECT_LE(e[0], 640 - 4);
    EXPECT_LE(e[1], 480 - 4);
    EXPECT_GE(e[2], 4);
    EXPECT_GE(e[3], 4);
    state.clearNavigator();
}

TEST_F(WSNetwork, PastedNodesLandAtThePointerInOneUndoStep)
{
    // The pointer at node position (1, 1), which snaps to (1, 20/22) on the
    // 10 pixel grid.
    RE_Event move = event(RE_Event::MOTION, 80, 22);
    canvas->mouseMove(move);
    MSG_Undo *undo = MSG_Undo::get();
    undo->beginUndo("node paste");
    OP_Node *p = plate("p", 5, 3);
    OP_Node *q = plate("q", 7, 4);
    network->suspendDrawing();
    EXPECT_TRUE(network->isDrawingSuspended());
    network->placePastedNodes({p->getAddress(), q->getAddress(), MSG_Address(9999)});
    undo->endUndo();
    dispatch();
    EXPECT_FALSE(network->isDrawingSuspended());
    const float y = 20.0f / 22;
    EXPECT_FLOAT_EQ(p->getX(), 1);
    EXPECT_FLOAT_EQ(p->getY(), y);
    EXPECT_FLOAT_EQ(q->getX(), 3);
    EXPECT_FLOAT_EQ(q->getY(), 1 + y);
    const OP_Selection *selection = project->getSelection();
    EXPECT_EQ(selection->getAddresses(),
              (std::set<MSG_Address>{p->getAddress(), q->getAddress()}));

    EXPECT_EQ(undo->getNumUndoBlocks(), 1);
    undo->undo();
    dispatch();
    EXPECT_EQ(top->findChild("p"), nullptr);
    EXPECT_EQ(top->findChild("q"), nullptr);
    undo->redo();
    dispatch();
    OP_Node *p2 = top->findChild("p");
    OP_Node *q2 = top->findChild("q");
    ASSERT_NE(p2, nullptr);
    ASSERT_NE(q2, nullptr);
    EXPECT_FLOAT_EQ(p2->getX(), 1);
    EXPECT_NEAR(q2->getY(), 1 + y, 1e-5);  // as the project text keeps it
}

TEST_F(WSNetwork, CanvasClicksBandsAndUnderlays)
{
    OP_Node *a = plate("a", 1, 1);  // 80..160 x 22..44
    OP_Selection *selection = project->getSelection();

    // A plain click on empty canvas empties the selection; Shift keeps it.
    selection->add(a->getAddress());
    click(400, 300, RE_Event::SHIFT_KEY);
    EXPECT_TRUE(selection->contains(a->getAddress()));
    click(400, 300);
    EXPECT_TRUE(selection->getAddresses().empty());
    // A band over the node selects it.
    click(50, 10, 0, 100, 30);
    EXPECT_TRUE(selection->contains(a->getAddress()));
    EXPECT_EQ(canvas->getMode(), WS_ScrollInfinite::IDLE);

    // Ctrl press and release: an underlay of the minimum size at the
    // snapped point, 90 x 32 pixels, in node units.
    click(86, 47, RE_Event::CTRL_KEY);
    ASSERT_EQ(top->getNumUnderlays(), 1);
    const OP_Underlay *u = top->getUnderlay(0);
    EXPECT_FLOAT_EQ(u->getX(), 90.0f / 80);
    EXPECT_FLOAT_EQ(u->getY(), 50.0f / 22);
    EXPECT_FLOAT_EQ(u->getWidth(), 1.125f);
    EXPECT_FLOAT_EQ(u->getHeight(), 32.0f / 22);
    EXPECT_EQ(u->getColorIndex(), 0);
    EXPECT_EQ(state.getUnderlayColorIndex(), 1);

    // The bottom-right corner dragged above and left of the top-left one:
    // the corners swap, the text and colour stay.
    const MSG_Address underlay = u->getAddress();
    RE_Event grab = event(RE_Event::LEFT_PRESS, 200, 200);
    canvas->beginUnderlayDrag(grab, underlay, 10);
    EXPECT_EQ(canvas->getCursor(), 16);  // EdgeBottomRight
    RE_Event drag = event(RE_Event::MOTION, 50, 120);
    canvas->leftDrag(drag);
    // While dragged the underlay shows the snapped rectangle, both corners
    // inside it; the node graph hears of it only at the release.
    WS_Underlay *feel = network->findUnderlayFeel(underlay);
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->getRequestedX(), 30);
    EXPECT_EQ(feel->getRequestedY(), 0);
    EXPECT_EQ(feel->getRequestedWidth(), 61);
    EXPECT_EQ(feel->getRequestedHeight(), 51);
    EXPECT_FLOAT_EQ(u->getWidth(), 1.125f);
    canvas->leftRelease(drag);
    dispatch();
    EXPECT_EQ(canvas->getCursor(), -1);
    ASSERT_EQ(top->getUnderlay(0), u);
    EXPECT_FLOAT_EQ(u->getX(), 30.0f / 80);
    EXPECT_FLOAT_EQ(u->getY(), 0);
    EXPECT_FLOAT_EQ(u->getWidth(), 60.0f / 80);
    EXPECT_FLOAT_EQ(u->getHeight(), 50.0f / 22);
    EXPECT_EQ(u->getColorIndex(), 0);

    // A selected underlay moves with the dragged selection, by its
    // position alone.
    selection->clear();
    selection->add(a->getAddress());
    selection->add(underlay);
    moveDrag(a, 80, 0);
    dispatch();
    EXPECT_FLOAT_EQ(a->getX(), 2);
    EXPECT_FLOAT_EQ(u->getX(), 1.375f);
    EXPECT_FLOAT_EQ(u->getWidth(), 60.0f / 80);

    // A band over the underlay (110..170 x 0..50) alone selects it.
    click(120, 5, 0, 125, 10);
    EXPECT_EQ(selection->getAddresses(), std::set<MSG_Address>{underlay});
    selection->clear();

    // The colour index wraps after the last palette colour.
    canvas->setUnderlayPaletteSize(3);
    state.setUnderlayColorIndex(2);
    canvas->armNewUnderlay();
    click(300, 300, 0, 200, 250);  // dragged up and left
    ASSERT_EQ(top->getNumUnderlays(), 2);
    EXPECT_EQ(top->getUnderlay(1)->getColorIndex(), 2);
    EXPECT_EQ(state.getUnderlayColorIndex(), 0);
    EXPECT_FLOAT_EQ(top->getUnderlay(1)->getX(), 200.0f / 80);
    EXPECT_FLOAT_EQ(top->getUnderlay(1)->getWidth(), 101.0f / 80);

    // Nudging pans by the interface's pan sizes.
    canvas->getScrollY()->setFloat(100);
    UI_ActionDirection up(MSG_Address(), UI_Action::NUDGE, UI_Action::UP, true);
    canvas->handleMessage(&up);
    EXPECT_FLOAT_EQ(canvas->getScrollY()->getFloat(), 60);
    UI_ActionDirection right(MSG_Address(), UI_Action::NUDGE, UI_Action::RIGHT, false);
    canvas->handleMessage(&right);
    EXPECT_FLOAT_EQ(canvas->getScrollX()->getFloat(), 10);
}

TEST_F(WSNetwork, ContextMenuFollowsSelectionAndNetwork)
{
    SI_MenuStrip *menu = canvas->updateContextMenu();
    ASSERT_NE(menu, nullptr);
    auto enabled = [&] {
        std::string flags;
        for (int i = 0; i < 9; ++i)
        {
            SI_Button *item = menu->getItem(i);
            flags += item ? (item->isEnabled() ? '1' : '0') : '-';
        }
        return flags;
    };
    // Empty top network, nothing selected: paste and manage only.
    EXPECT_EQ(enabled(), "001001000");
    OP_Node *a = plate("a", 0, 0);
    project->getSelection()->add(a->getAddress());
    canvas->updateContextMenu();
    EXPECT_EQ(enabled(), "111111110");
    auto *g = dynamic_cast<COP_Network *>(top->createChild("group", "g"));
    ASSERT_NE(g, nullptr);
    network->setNode(g);
    project->getSelection()->clear();
    canvas->updateContextMenu();
    EXPECT_EQ(enabled(), "001001001");
}

TEST_F(WSNetwork, CloneAndUnderlayRequests)
{
    OP_Node *a = plate("a", 0, 0);
    network->cloneNode(a->getAddress());
    dispatch();
    EXPECT_EQ(top->getNumChildren(), 2);
    const std::set<MSG_Address> &selected = project->getSelection()->getAddresses();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_NE(*selected.begin(), a->getAddress());
    EXPECT_NE(OP_Node::lookup(*selected.begin()), nullptr);

    network->createUnderlay(0, 0, 2, 2, 1);
    network->createUnderlay(3, 0, 2, 2, 2);
    ASSERT_EQ(top->getNumUnderlays(), 2);
    const MSG_Address first = top->getUnderlay(0)->getAddress();
    network->raiseUnderlay(first);
    dispatch();
    EXPECT_EQ(top->getUnderlay(1)->getAddress(), first);
    network->lowerUnderlay(first);
    dispatch();
    EXPECT_EQ(top->getUnderlay(0)->getAddress(), first);
    network->removeUnderlay(first);
    dispatch();
    ASSERT_EQ(top->getNumUnderlays(), 1);
    EXPECT_EQ(network->findUnderlay(first), nullptr);
    EXPECT_EQ(top->getUnderlay(0)->getColorIndex(), 2);
}

// A layer gives up any of its children, keeping the others in their
// order, and nothing for a feel it does not hold.
TEST(WSStackingLayer, RemovesAnyChildKeepingTheOrder)
{
    struct Case
    {
        int remove;
        std::vector<int> left;
    };
    const Case cases[] = {{0, {1, 2, 3}}, {2, {0, 1, 3}}, {3, {0, 1, 2}}, {-1, {0, 1, 2, 3}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.remove);
        WS_StackingLayer layer;
        std::vector<std::unique_ptr<UI_Feel>> feels;
        for (int i = 0; i < 4; ++i)
        {
            feels.push_back(std::make_unique<UI_Feel>(nullptr, 1, 1));
            layer.addChild(feels.back().get());
        }
        UI_Feel stranger(nullptr, 1, 1);
        UI_Feel *gone = c.remove >= 0 ? feels[size_t(c.remove)].get() : &stranger;
        EXPECT_EQ(layer.removeChild(gone), c.remove >= 0);
        EXPECT_EQ(gone->getParent(), nullptr);
        ASSERT_EQ(layer.getNumChildren(), int(c.left.size()));
        for (size_t k = 0; k < c.left.size(); ++k)
            EXPECT_EQ(layer.getChild(int(k)), feels[size_t(c.left[k])].get());
        while (layer.getNumChildren() > 0)
            layer.removeChild(layer.getChild(0));
    }
}

TEST(WSCanvasCursor, ByModeAndDirection)
{
    typedef WS_ScrollInfinite C;
    struct Case
    {
        int mode, dx, dy, edge, cursor;
    } cases[] = {
        {C::IDLE, 5, 5, 0, -1},
        {C::BAND_SELECT, 0, 0, 0, 4},         // Crop
        {C::BAND_SELECT, -3, -3, 0, 12},      // EdgeTopLeft
        {C::NEW_UNDERLAY, -3, 2, 0, 14},      // EdgeBottomLeft
        {C::NEW_UNDERLAY, 3, -2, 0, 18},      // EdgeTopRight
        {C::BAND_SELECT, 3, 0, 0, 16},        // EdgeBottomRight
        {C::UNDERLAY_DRAG, 0, 0, 1, 13},      {C::UNDERLAY_DRAG, 0, 0, 2, 17},
        {C::UNDERLAY_DRAG, 0, 0, 4, 11},      {C::UNDERLAY_DRAG, 0, 0, 10, 16},
        {C::UNDERLAY_DRAG, 0, 0, 9, 14},      {C::UNDERLAY_DRAG, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C::cursorFor(c.mode, 10, 10, 10 + c.dx, 10 + c.dy, c.edge), c.cursor)
            << c.mode << " " << c.dx << "," << c.dy << " " << c.edge;
}

TEST_F(WSNetwork, WalksVisitEachNodeOnceAndDropsRefuseCycles)
{
    // a feeds b and c, both feed d: a diamond, with e hanging off d.
    OP_Node *a = plate("a", 0, 0);
    OP_Node *b = top->createChild("filter", "b");
    OP_Node *c = top->createChild("filter", "c");
    OP_Node *d = top->createChild("filter", "d");
    OP_Node *e = top->createChild("filter", "e");
    ASSERT_TRUE(a && b && c && d && e);
    ASSERT_TRUE(b->setInput(0, a, 0));
    ASSERT_TRUE(c->setInput(0, a, 0));
    ASSERT_TRUE(d->setInput(0, b, 0));
    ASSERT_TRUE(d->setInput(1, c, 0));
    ASSERT_TRUE(e->setInput(0, d, 0));

    std::vector<OP_Node *> up = WS_GraphWalk::upstream(d);
    EXPECT_EQ(up, (std::vector<OP_Node *>{b, c, a}));
    EXPECT_TRUE(WS_GraphWalk::upstream(a).empty());
    std::vector<OP_Node *> down = WS_GraphWalk::downstream(a);
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(std::count(down.begin(), down.end(), d), 1);
    EXPECT_EQ(std::count(down.begin(), down.end(), a), 0);
    EXPECT_EQ(down.back(), e);
    EXPECT_TRUE(WS_GraphWalk::upstream(nullptr).empty());

    // A stub of b dropped on a tile: the tile's node must have an output,
    // be another node, and not lie downstream of b.
    struct Case
    {
        OP_Node *tile;
        OP_Node *stub;
        bool accepted;
    } cases[] = {
        {c, b, true},  {a, b, true},  {b, b, false},
        {d, b, false}, {e, b, false}, {nullptr, b, false},
    };
    for (const Case &k : cases)
        EXPECT_EQ(WS_GraphWalk::acceptsDrop(k.tile, k.stub), k.accepted)
            << (k.tile ? k.tile->getName().buffer() : "none");
}

TEST_F(WSNetwork, StubAndMarkerHelpCountInputsFromOneAndOutputsFromZero)
{
    OP_Node *p = plate("p", 0, 0);
    OP_Node *f = top->createChild("filter", "f");
    ASSERT_TRUE(p && f);
    UT_CharString input;
    WS_TileHelp::inputHelp(f, 0, input);
    std::string expected = std::string("f (") + f->getOperator()->getLabel().buffer() +
                           ") : input 1 - " + f->getInputLabel(0);
    EXPECT_EQ(std::string(input.buffer()), expected);

    IM_Context context(UT_Frame(1.0f));
    UT_CharString marker, bare, none;
    WS_TileHelp::exportHelp(env.get(), &context, p, 0, marker);
    const std::string head = "From p (output 0): ";
    ASSERT_EQ(std::string(marker.buffer()).rfind(head, 0), 0u) << marker.buffer();
    EXPECT_GT(std::string(marker.buffer()).size(), head.size()) << marker.buffer();
    // An index past the outputs names the output without describing it.
    WS_TileHelp::exportHelp(env.get(), &context, p, 3, bare);
    EXPECT_EQ(std::string(bare.buffer()), "From p (output 3): ");
    WS_TileHelp::inputHelp(nullptr, 0, none);
    WS_TileHelp::exportHelp(env.get(), &context, nullptr, 0, none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(WSNetwork, TilesFollowTheDisplayedNetworksChildren)
{
    OP_Node *a = plate("a", 1, 2);
    OP_Node *b = top->createChild("filter", "b");
    ASSERT_TRUE(a && b);
    b->setXY(3, 2);
    ASSERT_TRUE(b->setInput(0, a, 0));
    network->setNode(nullptr);
    EXPECT_TRUE(network->getTiles().empty());
    network->setNode(top);
    ASSERT_EQ(network->getTiles().size(), 2u);
    // Leaving the network empties the layers of tiles, stubs and wires;
    // coming back fills them again.
    const int layers[] = {WS_ScrollInfinite::TILE_LAYER, WS_ScrollInfinite::INPUT_LAYER,
                          WS_ScrollInfinite::CONNECTION_LAYER};
    for (int layer : layers)
        EXPECT_GT(canvas->getLayer(layer)->getNumChildren(), 0) << layer;
    network->setNode(nullptr);
    for (int layer : layers)
        EXPECT_EQ(canvas->getLayer(layer)->getNumChildren(), 0) << layer;
    network->setNode(top);
    ASSERT_EQ(network->getTiles().size(), 2u);
    EXPECT_EQ(canvas->getLayer(WS_ScrollInfinite::TILE_LAYER)->getNumChildren(), 2);
    WS_Node *ta = network->findTile(a);
    WS_Node *tb = network->findTile(b->getAddress());
    ASSERT_TRUE(ta && tb);
    EXPECT_EQ(network->findTile(static_cast<const OP_Node *>(nullptr)), nullptr);
    EXPECT_EQ(ta->getParent(), static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::TILE_LAYER)));

    // Node units times the node size, 2 pixels up, 10 taller with states.
    const WS_Preferences::Sizes s;
    EXPECT_EQ(ta->getRequestedX(), s.nodeW);
    EXPECT_EQ(ta->getRequestedY(), 2 * s.nodeH - 2);
    EXPECT_EQ(ta->getRequestedWidth(), s.nodeW);
    EXPECT_EQ(ta->getRequestedHeight(), s.nodeH + 10);
    state.setShowStates(false);
    EXPECT_TRUE(ta->updateGeometry());
    EXPECT_EQ(ta->getRequestedHeight(), s.nodeH + 4);
    EXPECT_FALSE(ta->updateGeometry());

    EXPECT_TRUE(tb->isFedBy(a));
    EXPECT_FALSE(ta->isFedBy(b));
    EXPECT_FALSE(tb->isFedBy(nullptr));
    // The wire from a's only output ends at b's first input point.
    WS_TileGeometry::Pixel out = ta->getOutputPoint(0);
    EXPECT_EQ(out.x, 2 * s.nodeW);
    WS_TileGeometry::Pixel in = tb->getInputPoint(0);
    EXPECT_EQ(in.x, 3 * s.nodeW);
    EXPECT_GT(in.y, 2 * s.nodeH);
    EXPECT_LT(in.y, 3 * s.nodeH);

    // The project's selection shows on the tiles.
    OP_Selection *selection = project->getSelection();
    selection->clear();
    selection->add(a->getAddress());
    EXPECT_TRUE(network->syncSelection());
    EXPECT_TRUE(ta->isSelected());
    EXPECT_FALSE(tb->isSelected());
    EXPECT_FALSE(network->syncSelection());
    // Selecting it again changes nothing.
    EXPECT_FALSE(ta->setSelected(true));
    // A change made elsewhere reaches the tiles through the project.
    selection->clear();
    selection->add(b->getAddress());
    project->notifySelectionChanged();
    dispatch();
    EXPECT_FALSE(ta->isSelected());
    EXPECT_TRUE(tb->isSelected());
}

TEST_F(WSNetwork, TilesHearTheirNodesAndTheNetwork)
{
    network->setNode(top);
    OP_Node *a = plate("a", 1, 1);
    ASSERT_TRUE(a);
    dispatch();
    WS_Node *tile = network->findTile(a);
    ASSERT_NE(tile, nullptr) << "a new child gets a tile";
    const WS_Preferences::Sizes s;

    // A move of the node moves the tile.
    ASSERT_TRUE(a->setXY(4, 3));
    dispatch();
    tile = network->findTile(a);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getRequestedX(), 4 * s.nodeW);
    EXPECT_EQ(tile->getRequestedY(), 3 * s.nodeH - 2);

    // Cooking counts up and down, never below zero.
    struct Step
    {
        int notice;
        int count;
    } steps[] = {{OP_NOTIFY_EXEC_BEGIN, 1}, {OP_NOTIFY_EXEC_EXECUTING, 1},
                 {OP_NOTIFY_EXEC_END, 0},   {OP_NOTIFY_EXEC_END, 0}};
    for (const Step &st : steps)
    {
        OP_Notify note(a->getAddress(), st.notice);
        tile->handleMessage(&note);
        EXPECT_EQ(tile->getCookCount(), st.count) << st.notice;
    }

    // Taking the node out of the network takes its tile away.
    const MSG_Address gone = a->getAddress();
    top->removeChild(a);
    delete a;
    dispatch();
    EXPECT_EQ(network->findTile(gone), nullptr);
    EXPECT_TRUE(network->getTiles().empty());
}

TEST_F(WSNetwork, TilesShowTheCookingStateOfTheirOwnNode)
{
    // A cook reports its progress to the node, which hands it on to its
    // tile alone: each tile counts its own node's cooks.
    network->setNode(top);
    OP_Node *a = plate("a", 1, 1);
    OP_Node *b = plate("b", 3, 1);
    ASSERT_TRUE(a && b);
    dispatch();
    WS_Node *tileA = network->findTile(a);
    WS_Node *tileB = network->findTile(b);
    ASSERT_TRUE(tileA && tileB);
    const auto relay = [](OP_Node *node, int type) {
        EXEC_Notify note(type);
        delete node->handleMessage(&note);
    };
    relay(a, EXEC_Notify::EXECBEGIN);
    relay(a, EXEC_Notify::EXECUTING);
    dispatch();
    EXPECT_EQ(tileA->getCookCount(), 1);
    EXPECT_EQ(tileB->getCookCount(), 0);
    relay(b, EXEC_Notify::EXECBEGIN);
    relay(a, EXEC_Notify::EXECEND);
    dispatch();
    EXPECT_EQ(tileA->getCookCount(), 0);
    EXPECT_EQ(tileB->getCookCount(), 1);
    relay(b, EXEC_Notify::EXECEND);
    dispatch();
    EXPECT_EQ(tileB->getCookCount(), 0);
}

} // namespace
