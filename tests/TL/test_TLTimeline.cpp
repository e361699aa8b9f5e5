// The clip editor's canvas in its work area, driven in-process on a small
// project: the strip list with its fixed gap, the columns under the
// pointer, scrubbing the current frame, a strip drag and the timings it
// sends on release, centring, and the canvas without a project.

#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "FC_SampleRemap.h"
#include "OP_Node.h"
#include "COP_Network.h"
#include "PJ_Project.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PRM_SampleRemap.h"
#include "RE_Event.h"
#include "TL_Preferences.h"
#include "TL_State.h"
#include "TL_Strip.h"
#include "TL_StripFactory.h"
#include "TL_StripPick.h"
#include "FC_Interp.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "TL_TestSupport.h"
#include "TL_Timeline.h"
#include "TL_WorkArea.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_SliderInfinite.h"
#include "UI_Value.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a TL_Timeline inside its TL_WorkArea without a window loop, by handing RE_Event objects
// straight to the canvas and its strips. The state decides which nodes have strips, a strip's
// press sets its edit, and the canvas applies that edit while dragging and sends the result on
// release. The node takes a new timing only through a request, so a recorder can hold requests
// back to show that nothing else writes to it. This counter lets the tests tell a strip that was
// kept from one that was made again.
int theMade = 0;

// Makes an ordinary strip and counts it. Installed as the factory's maker, it sees each strip that
// the canvas asks the factory for.
TL_Strip *
countingMaker(TL_Timeline *canvas, OP_Node *node)
{
    ++theMade;
    return new TL_Strip(canvas, node);
}

class TLTimeline : public TL_Fixture
{
protected:
    void SetUp() override
    {
        TL_Fixture::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        // The counter is a global and would otherwise carry over from the test before.
        theMade = 0;
        TL_StripFactory::setMaker(&countingMaker);
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        // The state holds pointers to the work area's scroll and scale values, and the work area
        // takes them back when it is destroyed, so it goes first.
        area.reset();
        state.reset();
        // The maker is set for the whole process, so it is put back for the tests that follow.
        TL_StripFactory::setMaker(nullptr);
        TL_Fixture::TearDown();
    }
    // The state, the work area with the canvas 760 x 200, at scale 1:
    // cells 60 x 45, 16 apart, so a column is P = 76 pixels.
    void build(COPUI_Environment *environment)
    {
        state = std::make_unique<TL_State>(environment);
        area = std::make_unique<TL_WorkArea>(environment, state.get());
        canvas = area->getTimeline();
        ASSERT_NE(canvas, nullptr);
        // Works out the 76 pixel pitch from the work area's scale, on which the pointer positions
        // in the tests are based.
        state->updateGeometry();
        canvas->setSize(760, 200);
        canvas->updateThumbnails();
    }
    OP_Node *shownClip(const char *name)
    {
        OP_Node *node = clip(name);
        node->setTimeline(true);
        return node;
    }
    static RE_Event event(int type, int x, int y)
    {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    }
    std::vector<std::string> stripNames() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < canvas->getNumChildren(); ++i)
            out.push_back(canvas->getStrip(i)->getNode()->getName().buffer());
        return out;
    }
    static float start(const FC_SampleRemap &curve) { return float(curve.getSpanStartTime(0)); }
    // Reads the timing on the node itself, as opposed to the copies a strip keeps in
    // getStoredCurve() and getEditedCurve().
    static float storedStart(OP_Node *node)
    {
        return start(*node->getSampleRemap()->getRemap());
    }

    const int P = 76;
    std::unique_ptr<TL_State> state;
    std::unique_ptr<TL_WorkArea> area;
    TL_Timeline *canvas = nullptr;
};

TEST_F(TLTimeline, StripsFollowTheStateEightPixelsApart)
{
    // 40 is far from the fixed 8, so a layout that followed the preference would miss the
    // positions checked below.
    PREF_Manager::get()->findGroup("User Interface/Timeline")->setInt("Strip Vertical Spacing", 40);
    TL_Preferences::get()->prefChanged();
    shownClip("a");
    clip("b")->setTimeline(false);
    shownClip("c");
    dispatch();
    build(env.get());
    EXPECT_EQ(stripNames(), (std::vector<std::string>{"a", "c"}));
    // Node b is in the state's list with its strip off. A count of 2 shows that no strip was made
    // for it and thrown away again.
    EXPECT_EQ(theMade, 2);
    for (int i = 0; i < 2; ++i)
    {
        TL_Strip *strip = canvas->getStrip(i);
        EXPECT_EQ(strip->getRawPlacedY() - canvas->getRawPlacedY(), i * (strip->getStripHeight() + 8))
            << "8 pixels apart whatever the preference says";
        EXPECT_EQ(strip->getRawPlacedWidth(), 760);
    }

    // Switching b's strip on inserts it in the state's order; the others
    // are kept, none made anew.
    top->findChild("b")->setTimeline(true);
    dispatch();
    EXPECT_EQ(stripNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(theMade, 3);
    // c was the second strip and is now the third, so it has moved down from one strip height plus
    // 8 to two.
    EXPECT_EQ(canvas->getStrip(2)->getRawPlacedY() - canvas->getRawPlacedY(),
              2 * (canvas->getStrip(0)->getStripHeight() + 8));
    // A state change that changes no node keeps every strip.
    state->setThumbnailDisplay(true);
    EXPECT_EQ(theMade, 3);
    // Switched off or deleted, a node loses its strip.
    top->findChild("a")->setTimeline(false);
    // a is switched off and c deleted before a single dispatch, so the canvas has to cope with
    // both kinds of loss together, and b's strip must survive without being made again.
    OP_Node *c = top->findChild("c");
    top->removeChild(c);
    delete c;
    dispatch();
    EXPECT_EQ(stripNames(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(theMade, 3);
}

TEST_F(TLTimeline, ThumbnailsOnlyAtFullSize)
{
    shownClip("a");
    dispatch();
    build(env.get());
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->showsThumbnails());
    state->setThumbnailDisplay(true);
    EXPECT_TRUE(strip->showsThumbnails());
    area->getViewScale()->setFloat(0.5f);
    // Setting the scale value is not enough; updateGeometry() is what brings the new scale to the
    // strips.
    state->updateGeometry();
    EXPECT_FALSE(strip->showsThumbnails()) << "below scale 1 no thumbnails";
}

TEST_F(TLTimeline, ColumnsUnderThePointer)
{
    build(env.get());
    struct Case
    {
        float offset;
        int x, column;
    } cases[] = {{0, 0, -1}, {0, 76, 1}, {0, -1, -1}, {0, 75, 0}, {10, 66, 1}, {10.4f, 65, 0},
                 {-76, 77, 0}, {-76, 76, -1}};
    // getFrameAt() takes a position on the canvas, which is the pointer's x plus the view offset
    // rounded to the nearest pixel. An offset of 10.4 counts as 10, so x 65 gives 75, still column
    // 0, while offset 10 with x 66 gives 76, column 1. Position 0 itself belongs to column -1:
    // with offset -76, x 76 gives -1 and x 77 gives 0.
    for (const Case &c : cases)
    {
        state->getViewOffsetXValue()->setFloat(c.offset);
        EXPECT_EQ(canvas->getFrameAt(c.x + int(std::floor(c.offset + 0.5f))), c.column)
            << c.offset << " " << c.x;
    }
}

TEST_F(TLTimeline, ScrubbingTheCurrentFrame)
{
    build(env.get());
    // The presses below are aimed at column 1 and scrub only if that is the current frame.
    ASSERT_FLOAT_EQ(float(project->getCurrentSample()), 1.0f);
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);

    // A press and release on the current frame's column changes nothing.
    RE_Event press = event(RE_Event::LEFT_PRESS, P + 10, 20);
    canvas->leftPress(press);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_SCRUB);
    EXPECT_EQ(canvas->getDragFrame(), 1);
    RE_Event release = event(RE_Event::LEFT_RELEASE, P + 10, 20);
    canvas->leftRelease(release);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_NONE);
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 1.0f);
    EXPECT_TRUE(recorder.getEntries().empty());

    // Dragged to column 4 and released there.
    canvas->leftPress(press);
    // x is 4 * 76 + 3 = 307, just inside column 4.
    RE_Event drag = event(RE_Event::MOTION, 4 * P + 3, 20);
    canvas->leftDrag(drag);
    EXPECT_EQ(canvas->getDragFrame(), 4);
    RE_Event at4 = event(RE_Event::LEFT_RELEASE, 4 * P + 3, 20);
    canvas->leftRelease(at4);
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 4.0f);

    // A press on another column does not scrub.
    RE_Event other = event(RE_Event::LEFT_PRESS, 2 * P + 5, 20);
    canvas->leftPress(other);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_NONE);
    canvas->leftRelease(other);
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 4.0f);

    // Centring puts the current frame's column in the middle.
    canvas->goCenter();
    // Half the canvas width is 380 and the middle of column 4 lies at 304 + 38 = 342, so the
    // offset becomes -38. Centring may scroll to the left of position 0.
    EXPECT_FLOAT_EQ(state->getViewOffsetX(), float(4 * P + P / 2 - 380));
}

TEST_F(TLTimeline, StripDragSendsOnlyChangedTimings)
{
    OP_Node *a = shownClip("a");
    OP_Node *b = shownClip("b");
    dispatch();
    build(env.get());
    // Kept as a number before any drag, as the node's own curve changes later in the test.
    const float stored = storedStart(a);
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);

    // A press on a cell makes the strip's edit a move of the whole clip.
    RE_Event press = event(RE_Event::LEFT_PRESS, 100, 10);
    // beginStripDrag() is called directly below, and the drag then applies the edit that the strip
    // already holds. These presses set that edit for both strips, and they send nothing, as the
    // empty recorder shows later.
    for (OP_Node *node : {a, b})
    {
        TL_Strip *strip = canvas->findStrip(node->getAddress());
        strip->leftPress(press);
        strip->leftRelease(press);
        EXPECT_EQ(strip->getEdit().mode, TL_StripEdit::MOVE);
    }

    // Moved by whole columns and back: nothing to send.
    canvas->beginStripDrag(press, a->getAddress());
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_STRIPS);
    RE_Event out = event(RE_Event::MOTION, 100 + 2 * P, 10);
    canvas->leftDrag(out);
    // Distance is counted from the press: 2 * 76 pixels make two columns, hence two frames. During
    // the drag only the strip's edited curve moves.
    EXPECT_FLOAT_EQ(start(canvas->findStrip(a->getAddress())->getEditedCurve()), stored + 2.0f);
    RE_Event back = event(RE_Event::MOTION, 100, 10);
    canvas->leftDrag(back);
    canvas->leftRelease(back);
    // The release compares the result with the stored timing and not whether the pointer has
    // moved, so a drag that ends where it began sends nothing.
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_TRUE(state->getDragNodes().empty());
    EXPECT_FALSE(state->isDragActive());

    // Moved by three columns: one "setparmcurve" for the dragged node.
    canvas->beginStripDrag(press, a->getAddress());
    RE_Event three = event(RE_Event::MOTION, 100 + 3 * P, 10);
    canvas->leftDrag(three);
    canvas->leftRelease(three);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());
    // rfind() with position 0 looks only at the beginning of the text, so a result of 0 means it
    // starts with these words.
    EXPECT_EQ(recorder.getEntries()[0].text.rfind("op_action setparmcurve", 0), 0u)
        << recorder.getEntries()[0].text;
    EXPECT_FLOAT_EQ(storedStart(a), stored) << "nothing writes the node directly";

    // Delivered, the node takes the timing and the strip shows it.
    COPUI_Request::setRecorder(nullptr);
    // The recorded request left the node as it was, so this drag starts from the same timing and
    // ends at + 3, not + 6.
    canvas->beginStripDrag(press, a->getAddress());
    canvas->leftDrag(three);
    canvas->leftRelease(three);
    dispatch();
    EXPECT_FLOAT_EQ(storedStart(a), stored + 3.0f);
    EXPECT_FLOAT_EQ(start(canvas->findStrip(a->getAddress())->getStoredCurve()), stored + 3.0f);
    EXPECT_FLOAT_EQ(storedStart(b), stored) << "the other node is untouched";

    // A node deleted during the drag is passed over.
    COPUI_Request::setRecorder(&recorder);
    recorder.clear();
    canvas->beginStripDrag(press, b->getAddress());
    canvas->leftDrag(three);
    // The address is copied while the node still exists, because it is needed for the lookup after
    // the delete.
    const MSG_Address gone = b->getAddress();
    top->removeChild(b);
    delete b;
    dispatch();
    ASSERT_EQ(OP_Node::lookup(gone), nullptr);
    // The node goes between the last motion and the release, so the release has to find it again
    // by address and skip it when the lookup gives null.
    canvas->leftRelease(three);
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(TLTimeline, StripHandsItsDragToTheCanvas)
{
    OP_Node *a = shownClip("a");
    dispatch();
    build(env.get());
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    RE_Event press = event(RE_Event::LEFT_PRESS, 100, 5);
    strip->leftPress(press);
    RE_Event small = event(RE_Event::MOTION, 102, 5);
    // The pointer has moved 2 pixels from the press at 100, too little to start a drag, so the
    // strip keeps the event to itself.
    strip->leftDrag(small);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_NONE) << "within the mouse sensitivity";
    RE_Event moved = event(RE_Event::MOTION, 100 + P, 5);
    strip->leftDrag(moved);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_STRIPS);
    EXPECT_EQ(state->getDragNodes(), std::vector<MSG_Address>{a->getAddress()});
    // The shift is measured from the original press at 100, not from the event that started the
    // drag; otherwise this first motion would give 0 instead of one column.
    EXPECT_FLOAT_EQ(start(strip->getEditedCurve()), storedStart(a) + 1.0f);
    // The canvas has taken the drag over, so the release goes to it and not to the strip.
    canvas->leftRelease(moved);
}

TEST_F(TLTimeline, WithoutAProject)
{
    COPUI_Environment none(nullptr);
    // The environment is there but has no project, so the canvas gets a valid pointer and must
    // still treat presses, releases and centring as having nothing to work on.
    build(&none);
    RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10);
    canvas->leftPress(press);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_NONE);
    canvas->leftRelease(press);
    canvas->goCenter();
    EXPECT_FLOAT_EQ(state->getViewOffsetX(), 0.0f);
    EXPECT_EQ(canvas->getNumChildren(), 0);
    // The environment is a local and is destroyed when this test returns, before TearDown() runs,
    // so the work area and the state are released here.
    area.reset();
    state.reset();
}

TEST_F(TLTimeline, EnvironmentClosedBeforeTheCanvas)
{
    // Uses an environment of its own, since the fixture's has to live until TearDown().
    auto gone = std::make_unique<COPUI_Environment>(newProject().c_str());
    gone->getProject()->getNetwork()->createChild("color", "a")->setTimeline(true);
    dispatch();
    build(gone.get());
    ASSERT_EQ(canvas->getNumChildren(), 1);
    // The environment goes while the canvas and the state still refer to it. After the dispatch
    // both must have let go of it, and the strip must have gone with its node.
    gone.reset();
    dispatch();
    EXPECT_EQ(canvas->getEnvironment(), nullptr);
    EXPECT_TRUE(state->getNodeEntries().empty());
    EXPECT_EQ(canvas->getNumChildren(), 0);
    RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10);
    canvas->leftPress(press);
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_NONE);
    canvas->leftRelease(press);
    area.reset();
    state.reset();
}

TEST_F(TLTimeline, WorkAreaHandsItsValuesToTheState)
{
    CMD_Manager *commands = CMD_Manager::get();
    // The command manager is shared by the whole process, so the command may already be there. It
    // is registered before build() so that the corner button can find it.
    if (!commands->findCommand("Movement", "Go Center"))
    {
        ASSERT_TRUE(commands->registerCommand("Go Center", "Movement", 0, "ui_action go_center",
                                              false));
    }
    build(env.get());
    // These compare pointers: the state works on the very values that the canvas and the ruler
    // change, not on copies, so a scroll needs no further transfer.
    EXPECT_EQ(state->getViewOffsetXValue(), canvas->getScrollX());
    EXPECT_EQ(state->getViewOffsetYValue(), canvas->getScrollY());
    EXPECT_EQ(state->getViewScaleValue(), area->getViewScale());
    EXPECT_EQ(area->getRuler()->getScaleValue(), area->getViewScale());
    EXPECT_STREQ(area->getRuler()->getHelpKey(), "sliderinfinite.scrollandscale");
    EXPECT_FLOAT_EQ(state->getViewScaleX(), 1.0f);
    auto *corner = dynamic_cast<UI_Button *>(area->getCorner());
    ASSERT_NE(corner, nullptr);
    EXPECT_STREQ(corner->getHelpKey(), "scrollinfinite.center");
    ASSERT_NE(corner->getCommand(), nullptr);
    EXPECT_EQ(corner->getCommand(), commands->findCommand("Movement", "Go Center"));

    // "go_center" at the work area centres the current frame.
    project->setCurrentSample(UT_Frame(10.0f));
    UI_Action center(UI_Action::GO_CENTER);
    // The work area answers the action, and the column of frame 10 moves to the middle: 760 + 38 -
    // 380 = 418.
    delete area->handleMessage(&center);
    EXPECT_FLOAT_EQ(state->getViewOffsetX(), float(10 * P + P / 2 - 380));
    area.reset();
    // The values belonged to the work area, so the state must hold none of them once it is gone;
    // the scale then reads as 1 again.
    EXPECT_EQ(state->getViewScaleValue(), nullptr);
    EXPECT_FLOAT_EQ(state->getViewScaleX(), 1.0f);
}

} // namespace

// Presses on the parts of a strip: a Ctrl split goes to the node at once,
// a right press on a boundary picks the menu segment without a menu, the
// interpolation names of the menu's commands reach the node and other
// names change nothing; a node that went gets nothing.
TEST_F(TLTimeline, StripPressesAndMenuEditTheNode)
{
    OP_Node *a = shownClip("a");
    dispatch();
    build(env.get());
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    // This refers to the node's own curve, so the checks below see each change without fetching it
    // again. It must not be used once the node is deleted.
    const FC_SampleRemap &stored = *a->getSampleRemap()->getRemap();
    ASSERT_EQ(stored.getNumSpans(), 1u);
    // The split comes five frames after the start, so six frames are needed to leave something for
    // the second segment.
    ASSERT_GE(stored.getSpanLength(0), 6.0f);
    const float s = start(stored);

    RE_Event split = event(RE_Event::LEFT_PRESS, 100, 10);
    split.setData(TL_StripPick::encode(false, TL_StripPick::CELL, 4));
    split.setState(RE_Event::CTRL_KEY);
    strip->leftPress(split);
    strip->leftRelease(split);
    ASSERT_EQ(stored.getNumSpans(), 2u) << "sent at once";
    // Offset 4 is the fifth cell, and the split falls after it, so segment 0 is five frames long.
    // The check comes before any dispatch, since a Ctrl press reaches the node without waiting for
    // the release of a drag.
    EXPECT_FLOAT_EQ(float(stored.getSpanEndTime(0)), s + 5.0f);
    EXPECT_EQ(strip->getEdit().mode, TL_StripEdit::MOVE_START);
    EXPECT_EQ(strip->getEdit().segment, 1u);
    dispatch();

    RE_Event right = event(RE_Event::RIGHT_PRESS, 100, 10);
    // Offset 5 is the first frame after the split, so its start handle belongs to segment 1, the
    // one the menu then edits.
    right.setData(TL_StripPick::encode(true, TL_StripPick::START_HANDLE, 5));
    strip->rightPress(right);
    EXPECT_EQ(strip->getMenuSegment(), 1u);
    strip->rightRelease(right);

    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    // "Linear" is refused for its capital letter: interpolation names must match exactly, unlike
    // the toggle's name further down.
    for (const char *name : {"gap", "undefined", "Linear", ""})
    {
        UI_ActionSelectMenu bogus(UI_Action::SELECT_MENU);
        bogus.setName(name);
        delete strip->handleMessage(&bogus);
    }
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
    UI_ActionSelectMenu hold(UI_Action::SELECT_MENU);
    hold.setName("constant");
    delete strip->handleMessage(&hold);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].kind, COPUI_RequestRecorder::SEND);
    EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());
    EXPECT_EQ(recorder.getEntries()[0].text.rfind("op_action setparmcurve", 0), 0u);
    // The recorder has kept the request, so the node's second segment still has its old
    // interpolation. The next call sends the same action with the recorder gone, and the change is
    // there at once.
    EXPECT_EQ(stored.getSpanInterp(1)->getType(), FC_INTERP_LINEAR) << "only through the node";
    COPUI_Request::setRecorder(nullptr);
    delete strip->handleMessage(&hold);
    EXPECT_EQ(stored.getSpanInterp(1)->getType(), FC_INTERP_CONSTANT);
    dispatch();

    // Frame numbers switch by name, in any case.
    UI_ActionToggleValue toggle(UI_Action::TOGGLE_VALUE);
    toggle.setName("Frame_Num_Display");
    delete strip->handleMessage(&toggle);
    EXPECT_TRUE(strip->showsFrameNumbers());

    // A strip of its own, which outlives the node.
    auto own = std::make_unique<TL_Strip>(canvas, a);
    COPUI_Request::setRecorder(&recorder);
    recorder.clear();
    const MSG_Address gone = a->getAddress();
    // Deleted as the network deletes a node: out of the network, the
    // listeners told, then gone.
    top->removeChild(a);
    a->notifyDeleted();
    delete a;
    ASSERT_EQ(OP_Node::lookup(gone), nullptr);
    // Offset 1 puts the split two frames after the start, inside the five frames of segment 0, so
    // the two segments become three.
    split.setData(TL_StripPick::encode(false, TL_StripPick::CELL, 1));
    own->leftPress(split);
    own->leftRelease(split);
    EXPECT_EQ(own->getEditedCurve().getNumSpans(), 3u) << "its own copy still changes";
    // The same menu action changed the node above. Here the address no longer leads to a node, so
    // no request is made.
    delete own->handleMessage(&hold);
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
    dispatch();
}
