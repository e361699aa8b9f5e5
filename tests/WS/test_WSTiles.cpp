// Node tiles with their input stubs, wires and exported-output markers,
// driven in-process on a small project: the parts follow the node's
// connections, clicks select, drags start moves, input drags and new
// wires that connect on release, and the tile's requests go out as node
// requests (taken by the request recorder, or delivered for undo).

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_Commands.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "IM_Context.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionTarget.h"
#include "OP_Selection.h"
#include "PRM_Parm.h"
#include "test_ParmOwner.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_ActionToggleValue.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "WS_Action.h"
#include "WS_CloneLink.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "UT_FrameRange.h"
#include "WS_Connection.h"
#include "WS_ExportOutput.h"
#include "WS_ExprLink.h"
#include "WS_Input.h"
#include "WS_InputText.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_NewConnection.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_StackingLayer.h"
#include "WS_State.h"
#include "WS_TestSupport.h"
#include "ws_PinButton.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts the project's selection notices.
class SelectionListener
{
public:
    SelectionListener() : myInterface(this) {}
    ~SelectionListener() { myInterface.clearOwner(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *note = dynamic_cast<PJ_Notify *>(msg))
            if (note->getSubType() == PJ_Notify::SELECTION_CHANGED)
                ++count;
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int count = 0;

private:
    MSG_OwnedInterface<SelectionListener> myInterface;
};

class WSTiles : public COPUI_Fixture, public WS_TestView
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
        if (HasFatalFailure())
            return;
        listener = std::make_unique<SelectionListener>();
        project->addListener(listener->address());
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        stop();
        listener.reset();
        COPUI_Fixture::TearDown();
    }
    WS_Node *tile(OP_Node *n)
    {
        dispatch();
        return network->findTile(n);
    }
    static RE_Event event(int type, int x, int y, unsigned modifiers = 0)
    {
        return RE_Event(MSG_Address(), type, nullptr, modifiers, x, y);
    }
    // The text a request would be recorded with.
    static std::string text(const MSG_Message &msg)
    {
        UT_CharString out;
        msg.saveToString(out);
        return std::string(msg.getTypeName()) + " " + (out.buffer() ? out.buffer() : "");
    }
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> out;
        for (const COPUI_RequestRecorder::Entry &e : recorder.getEntries())
            out.push_back(e.text);
        return out;
    }
    // The centre of a feel's rectangle (canvas pixels, which are window
    // pixels at zoom 1 and no offset).
    static int cx(const UI_Feel *f) { return f->getRequestedX() + f->getRequestedWidth() / 2; }
    static int cy(const UI_Feel *f) { return f->getRequestedY() + f->getRequestedHeight() / 2; }

    COPUI_RequestRecorder recorder;
    std::unique_ptr<SelectionListener> listener;
};

TEST_F(WSTiles, StubsAndWiresFollowTheConnections)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 3, 0);
    ASSERT_TRUE(a && b);
    WS_Node *ta = tile(a), *tb = tile(b);
    ASSERT_TRUE(ta && tb);
    // One stub per slot; a source has none.
    EXPECT_TRUE(ta->getInputs().empty());
    ASSERT_EQ(int(tb->getInputs().size()), tb->getInputSlots());
    ASSERT_GE(tb->getInputs().size(), 1u);
    WS_Input *stub = tb->getInputs()[0];
    EXPECT_EQ(stub->getParent(), static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::INPUT_LAYER)));
    EXPECT_EQ(stub->getConnection()->getParent(),
              static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::CONNECTION_LAYER)));
    EXPECT_EQ(stub->getLetter(), WS_InputText::letterFor(b->getInputLabel(0)));

    // Unconnected: the stub sits left of the tile, centred on its point.
    const WS_Preferences::Sizes s;
    EXPECT_EQ(cx(stub), tb->getStubPoint(0).x);
    EXPECT_LT(stub->getRequestedX() + stub->getRequestedWidth(), tb->getRequestedX() + 1);
    EXPECT_EQ(stub->getRequestedWidth(), s.inputW);

    // Connected: the wire runs from a's output to b's input point, and the
    // stub moves to a's right edge.
    ASSERT_TRUE(b->setInput(0, a, 0));
    dispatch();
    EXPECT_TRUE(stub->isConnected());
    const WS_WireRoute::Wire &w = stub->getConnection()->getWire();
    EXPECT_EQ(w.from, ta->getOutputPoint(0));
    EXPECT_EQ(w.to, tb->getInputPoint(0));
    EXPECT_EQ(tb->getStubPoint(0).x,
              WS_Geometry::round(a->getX() * float(s.nodeW)) +
                  WS_Geometry::round(a->getWidth() * float(s.nodeW)) - s.inputW / 2);

    // Four channels give level 4; one channel gives level 1 while channels
    // are shown, 4 when they are not.
    EXPECT_EQ(stub->getConnection()->getLevel(), 4);
    OP_Node *mono = node("plate", "mono", 0, 4);
    dynamic_cast<COP_TestSource *>(mono)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 1));
    ASSERT_TRUE(b->setInput(1, mono, 0));
    dispatch();
    WS_Connection *monoWire = tb->getInputs()[1]->getConnection();
    EXPECT_EQ(monoWire->getLevel(), 1);
    state.setShowChannels(false);
    tb->updateLinks();
    EXPECT_EQ(monoWire->getLevel(), 4);
    EXPECT_EQ(stub->getConnection()->getLevel(), 4);

    // Selecting the source gives its wires the selected colour.
    EXPECT_FALSE(stub->getConnection()->isSelected());
    project->getSelection()->add(a->getAddress());
    project->notifySelectionChanged();
    dispatch();
    EXPECT_TRUE(stub->getConnection()->isSelected());
    // Only the wires at a: b's wire from mono is not one of them.
    EXPECT_FALSE(monoWire->isSelected());
    // With b selected instead, both of b's wires are; a's leaving the
    // selection keeps its wire into b selected.
    project->getSelection()->add(b->getAddress());
    project->getSelection()->remove(a->getAddress());
    project->notifySelectionChanged();
    dispatch();
    EXPECT_TRUE(stub->getConnection()->isSelected());
    EXPECT_TRUE(monoWire->isSelected());
    project->getSelection()->clear();
    project->notifySelectionChanged();
    dispatch();
    EXPECT_FALSE(stub->getConnection()->isSelected());
    EXPECT_FALSE(monoWire->isSelected());
    project->getSelection()->add(a->getAddress());
    project->notifySelectionChanged();
    dispatch();

    // Moving the source moves the wire's start.
    a->setXY(0, 2);
    dispatch();
    EXPECT_EQ(stub->getConnection()->getWire().from, ta->getOutputPoint(0));
}

TEST_F(WSTiles, CutsAndExportsGoOutAsNodeRequests)
{
    auto *g = dynamic_cast<COP_Network *>(top->createChild("group", "g"));
    ASSERT_NE(g, nullptr);
    OP_Node *a = node("plate", "a", 0, 0, g);
    OP_Node *b = node("filter", "b", 3, 0, g);
    ASSERT_TRUE(a && b && b->setInput(0, a, 0));
    ASSERT_TRUE(a->exportOutput(0, true));
    network->setNode(g);
    WS_Node *ta = tile(a), *tb = tile(b);
    ASSERT_TRUE(ta && tb);
    WS_Connection *wire = tb->getInputs()[0]->getConnection();
    ASSERT_EQ(ta->getExports().size(), 1u);
    WS_ExportOutput *marker = ta->getExports()[0];
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::CONNECTION_LAYER)));

    COPUI_Request::setRecorder(&recorder);
    // Plain clicks do nothing; Ctrl cuts the wire and withdraws the export.
    for (bool ctrl : {false, true})
    {
        const unsigned mods = ctrl ? RE_Event::CTRL_KEY : 0;
        RE_Event press = event(RE_Event::LEFT_PRESS, 5, 5, mods);
        RE_Event release = event(RE_Event::LEFT_RELEASE, 5, 5, mods);
        wire->leftPress(press);
        wire->leftRelease(release);
        marker->leftPress(press);
        marker->leftRelease(release);
    }
    COPUI_Action exportIt(COPUI_Action::EXPORT);
    delete tb->getInputs()[1]->handleMessage(&exportIt);
    std::vector<std::string> expected = {
        text(OP_ActionInputSet(wire->getAddress(), OP_ACTION_CONNECT, b->getAddress(), 0,
                               MSG_Address(), 0)),
        text(OP_ActionExport(marker->getAddress(), OP_ACTION_EXPORT_OUTPUT, a->getAddress(), 0,
                             false)),
        text(OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_INPUT, b->getAddress(), 1, true)),
    };
    ASSERT_EQ(recorder.getEntries().size(), 3u) << recorder.texts();
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(recorder.getEntries()[0].target, g->getAddress());
    EXPECT_EQ(recorder.getEntries()[1].target, g->getAddress());
    EXPECT_EQ(recorder.getEntries()[2].target, g->getAddress());
}

TEST_F(WSTiles, ClicksSelectAsTheModifiersSay)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("plate", "b", 0, 3);
    WS_Node *ta = tile(a);
    ASSERT_TRUE(ta && tile(b));
    struct Case
    {
        std::vector<OP_Node *> before;
        unsigned mods;
        std::vector<OP_Node *> after;
        bool notified;
    } cases[] = {
        {{a}, 0, {a}, false},
        {{b}, 0, {a}, true},
        {{a, b}, 0, {a}, true},
        {{a, b}, RE_Event::CTRL_KEY, {b}, true},
        {{b}, RE_Event::CTRL_KEY, {a, b}, true},
        {{a}, RE_Event::SHIFT_KEY, {a}, false},
        {{b}, RE_Event::SHIFT_KEY, {a, b}, true},
    };
    for (const Case &c : cases)
    {
        OP_Selection *selection = project->getSelection();
        selection->clear();
        for (OP_Node *n : c.before)
            selection->add(n->getAddress());
        dispatch();
        listener->count = 0;
        RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10, c.mods);
        RE_Event release = event(RE_Event::LEFT_RELEASE, 10, 10, c.mods);
        ta->leftPress(press);
        ta->leftRelease(release);
        dispatch();
        std::set<MSG_Address> want;
        for (OP_Node *n : c.after)
            want.insert(n->getAddress());
        EXPECT_EQ(selection->getAddresses(), want) << c.before.size() << " " << c.mods;
        EXPECT_EQ(listener->count > 0, c.notified) << c.before.size() << " " << c.mods;
    }
}

TEST_F(WSTiles, DragsMoveTilesAndWireOutputsToStubs)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 3);
    WS_Node *ta = tile(a), *tb = tile(b);
    ASSERT_TRUE(ta && tb);
    ta->place(true);
    ASSERT_EQ(ta->getRawPlacedX(), ta->getRequestedX());
    ASSERT_EQ(ta->getRawPlacedY(), ta->getRequestedY());
    const int far = 3 * (UI_Settings::get() ? UI_Settings::get()->getMouseSensitivity() : 3) + 3;

    // A drag from the body moves the node. The tile's own events are in
    // its coordinates, as the toolkit delivers them.
    {
        const int y = cy(ta) - ta->getRawPlacedY();
        RE_Event press = event(RE_Event::LEFT_PRESS, 5, y);
        RE_Event drag = event(RE_Event::MOTION, 5 + far, y);
        ta->leftPress(press);
        ta->leftDrag(drag);
        EXPECT_EQ(network->getDragMode(), WS_Network::MOVE_TILES);
        EXPECT_EQ(state.getDragList(), std::vector<MSG_Address>{a->getAddress()});
        COPUI_Request::setRecorder(&recorder);
        RE_Event release = event(RE_Event::LEFT_RELEASE, ta->getRequestedX() + 5 + far, cy(ta));
        network->leftRelease(release);
        COPUI_Request::setRecorder(nullptr);
        EXPECT_EQ(network->getDragMode(), WS_Network::IDLE);
        dispatch();
    }

    // A drag from the output drags a new wire; releasing it on b's first
    // stub connects it, releasing it on nothing does not.
    const WS_TileGeometry::Pixel out = ta->getOutputPoint(0);
    WS_Input *stub = tb->getInputs()[0];
    for (bool onStub : {false, true})
    {
        ta->place(true);
        const int x0 = out.x - 2 - ta->getRawPlacedX(), y0 = out.y - ta->getRawPlacedY();
        RE_Event press = event(RE_Event::LEFT_PRESS, x0, y0);
        RE_Event drag = event(RE_Event::MOTION, x0 + far, y0 + far);
        ta->leftPress(press);
        ta->leftDrag(drag);
        ASSERT_EQ(network->getDragMode(), WS_Network::DRAG_WIRE);
        EXPECT_EQ(ta->getPressedOutput(), 0);
        ASSERT_NE(network->getNewConnection(), nullptr);
        EXPECT_EQ(network->getNewConnection()->getParent(),
                  static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::CONNECTION_LAYER)));
        const int x = onStub ? cx(stub) : 600, y = onStub ? cy(stub) : 400;
        RE_Event motion = event(RE_Event::MOTION, x, y);
        network->leftDrag(motion);
        // The dragged wire ends at the pointer.
        EXPECT_EQ(network->getNewConnection()->computeWire().to.x, out.x + (x - (out.x - 2)));
        COPUI_Request::setRecorder(&recorder);
        recorder.clear();
        RE_Event release = event(RE_Event::LEFT_RELEASE, x, y);
        network->leftRelease(release);
        COPUI_Request::setRecorder(nullptr);
        EXPECT_EQ(network->getNewConnection(), nullptr);
        if (!onStub)
            EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
        else
        {
            ASSERT_EQ(recorder.getEntries().size(), 1u) << recorder.texts();
            EXPECT_EQ(recorder.getEntries()[0].text,
                      text(OP_ActionInputSet(stub->getAddress(), OP_ACTION_CONNECT,
                                             b->getAddress(), 0, a->getAddress(), 0)));
            EXPECT_EQ(recorder.getEntries()[0].target, top->getAddress());
        }
    }
}

TEST_F(WSTiles, StubClicksMarkAndStubDragsConnectWithoutCycles)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    OP_Node *c = node("filter", "c", 8, 0);
    ASSERT_TRUE(c->setInput(0, b, 0));
    WS_Node *ta = tile(a), *tb = tile(b), *tc = tile(c);
    ASSERT_TRUE(ta && tb && tc);
    WS_Input *stub = tb->getInputs()[0];

    // A click leaves the stub the only dragged item until the release.
    RE_Event press = event(RE_Event::LEFT_PRESS, cx(stub), cy(stub));
    stub->leftPress(press);
    RE_Event click = event(RE_Event::LEFT_RELEASE, cx(stub), cy(stub));
    stub->leftRelease(click);
    EXPECT_EQ(state.getDragList(), std::vector<MSG_Address>{stub->getAddress()});
    EXPECT_EQ(network->getDragMode(), WS_Network::IDLE);
    network->leftRelease(click);
    EXPECT_TRUE(state.getDragList().empty());

    // Dragged onto a, it connects; onto c (fed by b) or b itself, nothing.
    const int far = 3 * (UI_Settings::get() ? UI_Settings::get()->getMouseSensitivity() : 3) + 3;
    struct Case
    {
        WS_Node *target;
        bool connects;
    } cases[] = {{tc, false}, {tb, false}, {ta, true}};
    for (const Case &k : cases)
    {
        stub->leftPress(press);
        RE_Event drag = event(RE_Event::MOTION, cx(stub) + far, cy(stub));
        stub->leftDrag(drag);
        ASSERT_EQ(network->getDragMode(), WS_Network::DRAG_INPUT);
        EXPECT_EQ(state.getDragList(), std::vector<MSG_Address>{stub->getAddress()});
        COPUI_Request::setRecorder(&recorder);
        recorder.clear();
        RE_Event release = event(RE_Event::LEFT_RELEASE, cx(k.target), cy(k.target));
        network->leftRelease(release);
        COPUI_Request::setRecorder(nullptr);
        EXPECT_EQ(recorder.getEntries().size(), k.connects ? 1u : 0u)
            << k.target->getNode()->getName().buffer() << "\n"
            << recorder.texts();
        if (k.connects && !recorder.getEntries().empty())
        {
            EXPECT_EQ(recorder.getEntries()[0].text,
                      text(OP_ActionInputSet(ta->getAddress(), OP_ACTION_CONNECT, b->getAddress(),
                                             0, a->getAddress(), 0)));
        }
    }
}

TEST_F(WSTiles, SelectAllInputsAndOutputsWalkEachNodeOnce)
{
    // a feeds b and c, both feed d.
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    OP_Node *c = node("filter", "c", 4, 3);
    OP_Node *d = node("filter", "d", 8, 0);
    ASSERT_TRUE(b->setInput(0, a, 0) && c->setInput(0, a, 0));
    ASSERT_TRUE(d->setInput(0, b, 0) && d->setInput(1, c, 0));
    WS_Node *ta = tile(a), *td = tile(d);
    ASSERT_TRUE(ta && td);
    project->getSelection()->add(d->getAddress());
    struct Case
    {
        WS_Node *tile;
        int subType;
        std::set<MSG_Address> selected;
    } cases[] = {
        {td, WS_Action::SELECT_ALL_INPUTS, {a->getAddress(), b->getAddress(), c->getAddress()}},
        {ta, WS_Action::SELECT_ALL_OUTPUTS, {b->getAddress(), c->getAddress(), d->getAddress()}},
    };
    for (const Case &k : cases)
    {
        dispatch();
        listener->count = 0;
        WS_Action action(k.subType);
        delete k.tile->handleMessage(&action);
        dispatch();
        EXPECT_EQ(project->getSelection()->getAddresses(), k.selected) << k.subType;
        EXPECT_EQ(listener->count, 1) << k.subType;
    }
}

// The tile menu's display toggles, each its own row of the value names:
// each posts what the node's display lacks, a name no row holds nothing.
TEST_F(WSTiles, DisplayTogglesPostWhatTheNodeLacks)
{
    OP_Node *a = node("plate", "a", 0, 0);
    WS_Node *ta = tile(a);
    ASSERT_TRUE(ta);
    struct Case
    {
        const char *name;
        bool thumbnail, icon;
        std::vector<int> posted;
    } cases[] = {
        {"thumbnail_display", false, false, {OP_ACTION_THUMBNAIL_ON}},
        {"thumbnail_display", true, false, {}},
        {"icon_display", false, false, {OP_ACTION_ICON_ON}},
        {"icon_display", false, true, {}},
        {"none_display", true, false, {OP_ACTION_THUMBNAIL_OFF}},
        {"none_display", false, true, {OP_ACTION_ICON_OFF}},
        {"none_display", false, false, {}},
        {"no_such_display", false, false, {}},
    };
    for (const Case &k : cases)
    {
        a->setThumbnail(k.thumbnail);
        a->setIcon(k.icon);
        recorder.clear();
        COPUI_Request::setRecorder(&recorder);
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(k.name);
        action.setToggle(UI_ActionToggleValue::TOGGLE);
        delete ta->handleMessage(&action);
        COPUI_Request::setRecorder(nullptr);
        std::vector<int> posted;
        for (const auto &entry : recorder.getEntries())
        {
            EXPECT_EQ(entry.target, a->getAddress()) << k.name;
            posted.push_back(entry.subType);
        }
        EXPECT_EQ(posted, k.posted) << k.name << " " << recorder.texts();
    }
}

TEST_F(WSTiles, PassThruPostsDisableAndOneUndoBringsTheNodeBack)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    ASSERT_TRUE(b->setInput(0, a, 0));
    WS_Node *ta = tile(a), *tb = tile(b);
    ASSERT_TRUE(ta && tb);
    auto toggle = [](WS_Node *t, const char *name) {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(name);
        action.setToggle(UI_ActionToggleValue::TOGGLE);
        delete t->handleMessage(&action);
    };

    // Recorded: "disable" to the node; nothing for a node without inputs;
    // "Show Thumbnail" only while the thumbnail is off.
    COPUI_Request::setRecorder(&recorder);
    toggle(tb, "node_pass_thru");
    toggle(ta, "node_pass_thru");
    toggle(ta, "thumbnail_display");
    a->setThumbnail(true);
    toggle(ta, "thumbnail_display");
    COPUI_Request::setRecorder(nullptr);
    ASSERT_EQ(recorder.getEntries().size(), 2u) << recorder.texts();
    EXPECT_EQ(recorder.getEntries()[0].type, "op_action");
    EXPECT_EQ(recorder.getEntries()[0].subType, OP_ACTION_DISABLE);
    EXPECT_EQ(recorder.getEntries()[0].target, b->getAddress());
    EXPECT_EQ(recorder.getEntries()[1].subType, OP_ACTION_THUMBNAIL_ON);
    EXPECT_EQ(recorder.getEntries()[1].target, a->getAddress());

    // Delivered: the node is passed through, and one undo ends that.
    toggle(tb, "node_pass_thru");
    dispatch();
    EXPECT_TRUE(b->isDisabled());
    MSG_Undo::get()->undo();
    dispatch();
    EXPECT_FALSE(b->isDisabled());
    MSG_Undo::get()->redo();
    dispatch();
    EXPECT_TRUE(b->isDisabled());
}

TEST_F(WSTiles, TheMenuDisablesWhatDoesNotApply)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    OP_Node *g = node("group", "g", 8, 0);
    ASSERT_TRUE(a && b && g && b->setInput(0, a, 0));
    // Items: the window submenu, "Create Clone", "Pass Thru", the display
    // submenu, "Delete node", for groups "Push In" and "Ungroup", then the
    // two selection items; 1 enabled, 0 disabled, -1 a submenu.
    auto states = [&](OP_Node *n) {
        std::vector<int> out;
        WS_Node *t = tile(n);
        SI_MenuStrip *menu = t ? t->buildMenu() : nullptr;
        for (int i = 0; menu && i < menu->getNumChildren(); ++i)
        {
            SI_Button *item = menu->getItem(i);
            out.push_back(item ? (item->isEnabled() ? 1 : 0) : -1);
        }
        return out;
    };
    EXPECT_EQ(states(a), (std::vector<int>{-1, 1, 0, -1, 1, 1, 1}));
    EXPECT_EQ(states(b), (std::vector<int>{-1, 1, 1, -1, 1, 1, 1}));
    EXPECT_EQ(states(g), (std::vector<int>{-1, 0, 0, -1, 1, 1, 1, 1, 1}));
    // A tile without a node has an empty menu.
    WS_Node empty(network.get());
    EXPECT_EQ(empty.buildMenu()->getNumChildren(), 0);
    WS_Node::deleteMenu();
}

// A group tile's menu items find their commands, and "Push In" shows the
// group's network in the worksheet.
TEST_F(WSTiles, TheMenuItemsRunAndPushInShowsTheGroup)
{
    ASSERT_TRUE(COPUI_Commands::registerCommands());
    ASSERT_TRUE(WS_Network::start());
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *g = node("group", "g", 8, 0);
    ASSERT_TRUE(a && g);
    SI_MenuStrip *menu = tile(g)->buildMenu();
    ASSERT_NE(menu, nullptr);
    // The node-UI module's items ("Pass Thru", "Push In"; the others come
    // from modules this test does not start) run that module's commands.
    auto textOf = [&](int index) -> std::string {
        SI_Button *item = menu->getItem(index);
        CMD_Command *command = item ? item->getCommand() : nullptr;
        return command && command->getCommandText() ? command->getCommandText() : "";
    };
    EXPECT_EQ(textOf(2), "ui_action toggle_value node_pass_thru toggle");
    EXPECT_EQ(textOf(5), "copui_action network_push_in");

    COPUI_Action push(MSG_Address(), COPUI_Action::NETWORK_PUSH_IN);
    MSG_Message *reply = tile(g)->handleMessage(&push);
    delete reply;
    dispatch();
    EXPECT_EQ(network->getNode(), g);
    WS_Network::stop();
    COPUI_Commands::unregisterCommands();
}

} // namespace

namespace {

// The module start registers the tiles' three window commands, bound in the
// hot-key context "Worksheet/Node" that a tile reports (so that the default
// keys over a tile find them); the stop takes them away with the tile menu.
TEST_F(WSTiles, ModuleStartRegistersTheWindowCommands)
{
    ASSERT_TRUE(WS_Network::start());
    CMD_Manager *commands = CMD_Manager::get();
    ASSERT_NE(commands, nullptr);
    const char *names[] = {"Create Node View Window", "Create Curve View Window",
                           "Create Image Viewer Window"};
    const char *texts[] = {"ui_action select_menu nodeview", "ui_action select_menu curveview",
                           "ui_action select_menu imageviewer"};
    for (int i = 0; i < 3; ++i)
    {
        CMD_Command *command = commands->findCommand("", names[i]);
        ASSERT_NE(command, nullptr) << names[i];
        EXPECT_STREQ(command->getCommandText(), texts[i]);
        ASSERT_EQ(command->getNumContextItems(), 1) << names[i];
        EXPECT_STREQ(command->getContextItem(0), "Worksheet/Node") << names[i];
    }
    EXPECT_NE(WS_Looks::get(), nullptr);
    OP_Node *a = node("plate", "a", 0, 0);
    ASSERT_NE(tile(a)->buildMenu(), nullptr);
    WS_Network::stop();
    EXPECT_EQ(WS_Node::getMenu(), nullptr);
    EXPECT_EQ(WS_Looks::get(), nullptr);
    for (const char *name : names)
        EXPECT_EQ(commands->findCommand("", name), nullptr) << name;
}

} // namespace

namespace {

// Nodes sharing one parameter group share one link, segments left to
// right at two thirds of each tile's width; it goes when the sharing ends.
TEST_F(WSTiles, ClonesShareOneLinkThatGoesWithTheLastOne)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *c = node("plate", "c", 10, 0);
    OP_Node *b = node("plate", "b", 5, 3);
    ASSERT_TRUE(a && b && c);
    WS_Node *ta = tile(a), *tc = tile(c);
    ASSERT_TRUE(ta && tc && tile(b));
    EXPECT_EQ(canvas->getNumCloneLinks(), 0);

    ASSERT_TRUE(c->shareParms(a));
    dispatch();
    ASSERT_NE(ta->getCloneLink(), nullptr);
    EXPECT_EQ(ta->getCloneLink(), tc->getCloneLink());
    EXPECT_EQ(canvas->getNumCloneLinks(), 1);
    EXPECT_EQ(ta->getCloneLink()->getParent(),
              static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::CLONE_LINK_LAYER)));
    const WS_Preferences::Sizes s;
    const int w = WS_Geometry::round(float(s.nodeW));
    std::vector<WS_WireRoute::Segment> segments = ta->getCloneLink()->getSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].from.x, (2 * w) / 3);
    EXPECT_EQ(segments[0].to.x, 10 * w + (2 * w) / 3);

    // A third clone between them: two segments, left to right.
    ASSERT_TRUE(b->shareParms(a));
    dispatch();
    segments = ta->getCloneLink()->getSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].to.x, 5 * w + (2 * w) / 3);
    EXPECT_EQ(segments[1].from.x, 5 * w + (2 * w) / 3);
    EXPECT_EQ(segments[1].to.x, 10 * w + (2 * w) / 3);

    // Hidden clones leave the link; shown again they rejoin it.
    state.setShowClones(false);
    for (OP_Node *n : {a, b, c})
        tile(n)->updateLinks();
    EXPECT_EQ(canvas->getNumCloneLinks(), 0);
    state.setShowClones(true);
    for (OP_Node *n : {a, b, c})
        tile(n)->updateLinks();
    EXPECT_EQ(canvas->getNumCloneLinks(), 1);

    // The sharing ends: the last tile leaving deletes the link.
    ASSERT_TRUE(b->unshareParms());
    ASSERT_TRUE(c->unshareParms());
    dispatch();
    EXPECT_EQ(ta->getCloneLink(), nullptr);
    EXPECT_EQ(canvas->getNumCloneLinks(), 0);
}

} // namespace

namespace {

// The state switch reaches every tile at once: without the state marks a
// tile is 6 pixels shorter; a wire under the pointer shows the cut cursor
// while Ctrl is held.
TEST_F(WSTiles, SwitchesReachTheTilesAndCtrlShowsTheCutCursor)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    ASSERT_TRUE(b->setInput(0, a, 0));
    WS_Node *ta = tile(a), *tb = tile(b);
    ASSERT_TRUE(ta && tb);
    const int tall = ta->getRequestedHeight(), tallB = tb->getRequestedHeight();
    UI_ActionToggleValue off(UI_Action::TOGGLE_VALUE);
    off.setName("show_states");
    off.setToggle(UI_ActionToggleValue::OFF);
    ASSERT_TRUE(state.handleToggle(off));
    EXPECT_EQ(ta->getRequestedHeight(), tall - 6);
    EXPECT_EQ(tb->getRequestedHeight(), tallB - 6);

    WS_Connection *wire = tb->getInputs()[0]->getConnection();
    WS_ExportOutput marker(ta, 0);
    struct Case
    {
        unsigned mods;
        int cursor;
    } cases[] = {{0, -1}, {RE_Event::CTRL_KEY, 25}};
    for (const Case &c : cases)
    {
        RE_Event enter = event(RE_Event::ENTER, 5, 5, c.mods);
        wire->enter(enter);
        marker.enter(enter);
        EXPECT_EQ(wire->getCursor(), c.cursor) << c.mods;
        EXPECT_EQ(marker.getCursor(), c.cursor) << c.mods;
        RE_Event leave = event(RE_Event::LEAVE, 5, 5, c.mods);
        wire->leave(leave);
        marker.leave(leave);
        EXPECT_EQ(wire->getCursor(), -1);
        EXPECT_EQ(marker.getCursor(), -1);
    }
    // Releasing Ctrl over the wire gives the default cursor back.
    RE_Event enter = event(RE_Event::ENTER, 5, 5, RE_Event::CTRL_KEY);
    wire->enter(enter);
    RE_Event release = event(RE_Event::KEY_RELEASE, 5, 5, 0);
    wire->handleKey(&release);
    EXPECT_EQ(wire->getCursor(), -1);
}

} // namespace

namespace {

// A node whose expression reads another node's parameter gets a link to
// that node's tile; a node inside a group is reached through the group's
// tile, and a path to nothing gives a short stub.
TEST_F(WSTiles, ExpressionLinksReachTheReferencedTile)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("plate", "b", 0, 4);
    auto *g = dynamic_cast<COP_Network *>(node("group", "g", 4, 0));
    ASSERT_TRUE(a && b && g);
    OP_Node *inner = node("plate", "inner", 0, 0, g);
    ASSERT_NE(inner, nullptr);
    WS_Node *tb = tile(b);
    ASSERT_NE(tb, nullptr);
    auto refer = [&](const char *expression) {
        std::string text = std::string("size: constant 0@1 expression( \"") + expression +
                           "\" ) 0@100 constant;\n";
        PRM_Parm *size = b->getParm("size");
        ASSERT_NE(size, nullptr);
        auto lines = prmtest::readLines(text);
        ASSERT_EQ(lines.size(), 1u) << text;
        ASSERT_TRUE(size->load(lines[0].second, nullptr)) << text;
        tb->updateLinks();
    };
    EXPECT_TRUE(tb->getExprLinks().empty());

    refer("/a:size * 2");
    ASSERT_EQ(tb->getExprLinks().size(), 1u);
    WS_ExprLink *link = tb->getExprLinks()[0].second;
    EXPECT_EQ(link->getParent(),
              static_cast<UI_Feel *>(canvas->getLayer(WS_ScrollInfinite::EXPRESSION_LINK_LAYER)));
    EXPECT_EQ(link->getOtherEnd(), a);
    // a lies above b: the segment goes up from b's top to a's bottom, a
    // quarter of the way along each.
    const WS_Preferences::Sizes s;
    EXPECT_EQ(link->getSegment().type, WS_WireRoute::UP);
    EXPECT_EQ(link->getSegment().from.x, s.nodeW / 4);
    EXPECT_EQ(link->getSegment().from.y, 4 * s.nodeH);

    refer("/g/inner:size + /a:size");
    ASSERT_EQ(tb->getExprLinks().size(), 2u);
    std::set<OP_Node *> ends;
    for (const auto &entry : tb->getExprLinks())
        ends.insert(entry.second->getOtherEnd());
    EXPECT_EQ(ends, (std::set<OP_Node *>{a, g}));

    refer("/nothing:size");
    ASSERT_EQ(tb->getExprLinks().size(), 1u);
    EXPECT_FALSE(tb->getExprLinks()[0].second->hasOtherEnd());

    // Its own parameters and hidden expressions give no links.
    refer("/b:size");
    EXPECT_TRUE(tb->getExprLinks().empty());
    refer("/a:size");
    state.setShowExpressions(false);
    tb->updateLinks();
    EXPECT_TRUE(tb->getExprLinks().empty());
}

} // namespace

namespace {

// The tile's help is the node's summary, or the hovered output's, and its
// help tag follows the pointer onto the outputs.
TEST_F(WSTiles, HelpFollowsThePointerOntoTheOutputs)
{
    OP_Node *a = node("plate", "a", 0, 0);
    WS_Node *ta = tile(a);
    ASSERT_NE(ta, nullptr);
    ta->place(true);
    const IM_Context context(project->getCurrentSample());
    UT_CharString nodeText, outputText;
    env->describeNode(context, a, nodeText);
    env->describeOutput(context, a, 0, outputText);
    ASSERT_TRUE(nodeText.buffer() && outputText.buffer());
    EXPECT_STREQ(ta->getHelpText(), nodeText.buffer());
    EXPECT_STREQ(ta->getHelpKey(), "worksheet.node");
    const WS_TileGeometry::Pixel out = ta->getOutputPoint(0);
    RE_Event over = event(RE_Event::MOTION, out.x - 2 - ta->getRawPlacedX(),
                          out.y - ta->getRawPlacedY());
    ta->mouseMove(over);
    EXPECT_EQ(ta->getHoveredOutput(), 0);
    EXPECT_STREQ(ta->getHelpKey(), "worksheet.output");
    EXPECT_STREQ(ta->getHelpText(), outputText.buffer());
    RE_Event body = event(RE_Event::MOTION, 5, cy(ta) - ta->getRawPlacedY());
    ta->mouseMove(body);
    EXPECT_EQ(ta->getHoveredOutput(), -1);
    EXPECT_STREQ(ta->getHelpKey(), "worksheet.node");
}

} // namespace

namespace {

// A change upstream reaches the wires further down a moment later, so that
// an edit at the top of a long chain does not describe every node below at
// once; until then they are drawn as they were. The wire into the tile of
// a node whose own parameters changed takes its level at once.
TEST_F(WSTiles, WiresBelowAnUpstreamChangeTakeTheirLevelsAMomentLater)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    OP_Node *c = node("filter", "c", 8, 0);
    ASSERT_TRUE(b->setInput(0, a, 0) && c->setInput(0, b, 0));
    WS_Node *tb = tile(b), *tc = tile(c);
    ASSERT_TRUE(tb && tc);
    dispatch();
    WS_Connection *ab = tb->getInputs()[0]->getConnection();
    WS_Connection *bc = tc->getInputs()[0]->getConnection();
    ASSERT_TRUE(ab && bc);
    EXPECT_EQ(ab->getLevel(), 4);
    MSG_Timer *timer = MSG_Timer::get();
    ASSERT_NE(timer, nullptr);
    OS_Time now = timer->getTime();
    timer->setTestTime(now);
    const int pending = timer->getNumPending();

    // The plate now gives two channels; the filters below hear of it.
    dynamic_cast<COP_TestSource *>(a)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 2));
    a->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    dispatch();
    EXPECT_TRUE(ab->isLevelStale());
    EXPECT_TRUE(bc->isLevelStale());
    EXPECT_EQ(timer->getNumPending(), pending + 1) << "one look-up for all the wires";

    now.addSeconds(0.5f);
    timer->setTestTime(now);
    timer->processEvents();
    dispatch();
    EXPECT_FALSE(ab->isLevelStale());
    EXPECT_FALSE(bc->isLevelStale());
    EXPECT_EQ(ab->getLevel(), 2);
    EXPECT_EQ(timer->getNumPending(), pending);

    // A tile taken away while its wire waits for its level: the look-up
    // passes over it and still reaches the others.
    dynamic_cast<COP_TestSource *>(a)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 4));
    a->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    dispatch();
    EXPECT_TRUE(ab->isLevelStale());
    top->removeChild(c);
    delete c;
    dispatch();
    ASSERT_EQ(network->findTile(c), nullptr);
    now.addSeconds(0.5f);
    timer->setTestTime(now);
    timer->processEvents();
    dispatch();
    EXPECT_FALSE(ab->isLevelStale());
    EXPECT_EQ(ab->getLevel(), 4);
    timer->clearTestTime();
}

// Wires take their channel counts again when the current sample moves.
TEST_F(WSTiles, WireLevelsFollowTheCurrentSample)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 4, 0);
    ASSERT_TRUE(b->setInput(0, a, 0));
    WS_Node *tb = tile(b);
    ASSERT_NE(tb, nullptr);
    WS_Connection *wire = tb->getInputs()[0]->getConnection();
    EXPECT_EQ(wire->getLevel(), 4);
    dynamic_cast<COP_TestSource *>(a)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 2));
    project->setCurrentSample(UT_Frame(5.0f));
    dispatch();
    EXPECT_EQ(wire->getLevel(), 2);
}

} // namespace

namespace {

// A view that can follow a node: it has a name and notes what is dropped
// on it.
class PinView : public UI_Feel
{
public:
    PinView() : UI_Feel(nullptr, 10, 10) {}
    bool getName(UT_CharString &out) const override
    {
        out = myName.c_str();
        return true;
    }
    void dropped(const MSG_Address &data, RE_Event &) override { myDropped.push_back(data); }
    std::string myName = "Viewer 1";
    std::vector<MSG_Address> myDropped;
};

class PinState : public WS_State
{
public:
    void getFollowingViews(const MSG_Address &, std::vector<MSG_Address> &views) override
    {
        views.insert(views.end(), myViews.begin(), myViews.end());
    }
    std::vector<MSG_Address> myViews;
};

// The tile menu starts with one "Pin to" item per named view that can
// follow the node; choosing it hands the node to that view.
TEST_F(WSTiles, PinItemsHandTheNodeToTheirView)
{
    OP_Node *a = node("plate", "a", 0, 0);
    ASSERT_NE(a, nullptr);
    PinView viewer, unnamed;
    unnamed.myName = "";
    PinState pins;
    pins.myViews = {viewer.getAddress(), unnamed.getAddress()};
    WS_Network pinned(env.get(), &pins);
    dispatch();
    WS_Node *ta = pinned.findTile(a);
    ASSERT_NE(ta, nullptr);
    SI_MenuStrip *menu = ta->buildMenu();
    ASSERT_NE(menu, nullptr);
    auto *pin = dynamic_cast<ws_PinButton *>(menu->getChild(0));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->getView(), viewer.getAddress());
    // The unnamed view has no item: the window submenu comes next.
    EXPECT_EQ(dynamic_cast<ws_PinButton *>(menu->getChild(1)), nullptr);
    // Building the menu hands nothing over: only choosing an item does.
    EXPECT_TRUE(viewer.myDropped.empty());
    // Chosen as a release on the item fires it.
    UI_Value one(1);
    pin->setValueAndNotify(one, nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(viewer.myDropped, std::vector<MSG_Address>{a->getAddress()});
    EXPECT_TRUE(unnamed.myDropped.empty());
    // Nor does taking the menu down.
    WS_Node::deleteMenu();
    EXPECT_EQ(viewer.myDropped.size(), 1u);
}

} // namespace

namespace {

// Every tile's place is in the view state's node locations, which the
// navigator reads; a tile that goes takes its place with it.
TEST_F(WSTiles, TilePlacesReachTheViewState)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("plate", "b", 5, 3);
    WS_Node *tb = tile(b);
    ASSERT_TRUE(tile(a) && tb);
    WS_Locations &locations = state.nodeLocations();
    EXPECT_EQ(locations.size(), 2u);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_TRUE(locations.getBounds(x0, x1, y0, y1));
    EXPECT_FLOAT_EQ(x1, float(tb->getRequestedX() + tb->getRequestedWidth()));
    EXPECT_FLOAT_EQ(y1, float(tb->getRequestedY() + tb->getRequestedHeight()));

    OP_ActionTarget remove(MSG_Address(), OP_ACTION_DELETE, b->getAddress());
    remove.addTarget(top->getAddress());
    MSG_Queue::sendToTargets(&remove);
    dispatch();
    EXPECT_EQ(network->findTile(b), nullptr);
    EXPECT_EQ(locations.size(), 1u);
}

} // namespace
