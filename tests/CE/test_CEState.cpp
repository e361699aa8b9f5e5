// The curve editor's window onto curve space (the pixel mapping and the
// tick steps) and its view state: the lines it saves into layouts and
// projects, the lines it reads back, and the shown-curve set.

#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "CE_Viewport.h"
#include "COPUI_Environment.h"
#include "FC_Curve.h"
#include "COP_Network.h"
#include "OP_Node.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UT_StrStream.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Checks how the curve editor maps curve space to pixels and chooses tick steps, then how its view
// state survives a trip through text lines. The viewport cases need no environment: they set a
// pixel rectangle and ranges, then read back steps or positions. The state cases write lines
// through one helper and feed words back through another, which turns them into actions for the
// state to handle. A listener's count shows which changes are announced, so its expected values
// depend on every earlier call in the same case.
TEST(CEViewport, TickStepsFollowTheTable)
{
    struct Case
    {
        float raw;
        float step;
        int decimals;
    } cases[] = {
        {0.00005f, 0.0001f, 4}, {0.07f, 0.1f, 1}, {0.3f, 0.5f, 1}, {0.5f, 0.5f, 1},
        {0.7f, 1.0f, 0},        {3.0f, 5.0f, 0},  {499.0f, 500.0f, 0}, {500.0f, 1000.0f, 0},
        {1499.0f, 1000.0f, 0},  {1600.0f, 2000.0f, 0},
    };
    for (const Case &c : cases)
    {
        // Both outputs start at values no case expects, so a call that leaves them unwritten
        // fails.
        float step = -1.0f;
        int decimals = -1;
        CE_Viewport::chooseStep(c.raw, step, decimals);
        EXPECT_FLOAT_EQ(step, c.step) << c.raw;
        EXPECT_EQ(decimals, c.decimals) << c.raw;

        // The same through the viewport: 100 pixels, one slot per pixel.
        CE_Viewport view;
        view.setPixelRect(0, 0, 100, 100);
        // No spacing has been raised here, so 100 pixels make 100 slots and the range divided by
        // them is the raw step again: 0.3 gives a range of 30, and 30 / 100 is 0.3, hence step
        // 0.5.
        view.setTimeRange(0.0f, c.raw * 100.0f);
        view.setValueRange(c.raw * 100.0f, 0.0f);
        view.getTimeStep(step, decimals);
        EXPECT_FLOAT_EQ(step, c.step) << c.raw;
        view.getValueStep(step, decimals);
        EXPECT_FLOAT_EQ(step, c.step) << c.raw;
        EXPECT_EQ(decimals, c.decimals) << c.raw;
    }
}

TEST(CEViewport, SlotsComeFromTheLeastSpacing)
{
    CE_Viewport view;
    view.setPixelRect(0, 0, 500, 200);
    // The spacing only grows: the later 10, 10 leaves 50, 20 in place. That makes 500 / 50 = 10
    // slots across and 200 / 20 = 10 slots down, which the two steps below rely on.
    view.raiseTickSpacing(50, 20);
    view.raiseTickSpacing(10, 10); // never lowered
    int sx, sy;
    view.getTickSpacing(sx, sy);
    EXPECT_EQ(sx, 50);
    EXPECT_EQ(sy, 20);
    // -5..100 over 10 slots: 10.5 raw, step 20.
    float step;
    int decimals;
    view.getTimeStep(step, decimals);
    EXPECT_FLOAT_EQ(step, 20.0f);
    // 4 over 10 slots: 0.4 raw, step 0.5 with one decimal.
    view.getValueStep(step, decimals);
    EXPECT_FLOAT_EQ(step, 0.5f);
    EXPECT_EQ(decimals, 1);

    // Fewer pixels than one slot count as one slot; nothing divides by 0.
    view.setPixelRect(0, 0, 0, 0);
    view.getTimeStep(step, decimals);
    EXPECT_FLOAT_EQ(step, 200.0f) << "105 frames in one slot";
    // Both start at 1, so the results must really be written. On an empty rectangle every pixel
    // maps to the window's start and top, and every pixel distance to 0.
    float t = 1, v = 1;
    view.fromPixel(10, 10, t, v);
    EXPECT_FLOAT_EQ(t, -5.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);
    view.deltaFromPixels(10, 10, t, v);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    view.setPixelRect(0, 0, 100, 100);
    // An empty time range is the opposite case: the range is the divisor when going to pixels. Any
    // time then lands on pixel 0.
    view.setTimeRange(3.0f, 3.0f);
    int px = 1, py = 1;
    view.toPixel(7.0f, 0.0f, px, py);
    EXPECT_EQ(px, 0);
}

TEST(CEViewport, PixelsAndCurvePointsRoundTrip)
{
    CE_Viewport view;
    // The origin 30, 40 must not show up in the results: pixels count from the rectangle's own
    // corner, so the window's start and top map to 0, 0.
    view.setPixelRect(30, 40, 210, 400);
    // Default window: frames -5 to 100 over 210 pixels (2 per frame),
    // values 2 (top) to -2 (bottom) over 400 pixels.
    int px, py;
    view.toPixel(-5.0f, 2.0f, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    view.toPixel(100.0f, -2.0f, px, py);
    EXPECT_EQ(px, 210);
    EXPECT_EQ(py, 400);
    // Frame 0 is 5 frames in at 2 pixels each, so 10; value 0 is 2 below the top at 100 pixels per
    // unit, so 200.
    view.toPixel(0.0f, 0.0f, px, py);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 200);
    // Odd pixels matter here. Pixel 57 is frame 23.5, and pixel row 3 is value 1.97, which a float
    // can't hold exactly; plain truncation on the way back could give row 2.
    for (int x : {0, 1, 57, 209})
        for (int y : {0, 3, 199, 399})
        {
            float t, v;
            view.fromPixel(x, y, t, v);
            view.toPixel(t, v, px, py);
            EXPECT_EQ(px, x);
            EXPECT_EQ(py, y);
        }
    float dt, dv;
    // Distances ignore the window's start and top: 8 / 2 = 4 frames, and 8 * (-4 / 400) = -0.08,
    // negative because values fall as pixels go down.
    view.deltaFromPixels(8.0f, 8.0f, dt, dv);
    EXPECT_FLOAT_EQ(dt, 4.0f);
    EXPECT_FLOAT_EQ(dv, -0.08f);
}

class CEState : public CE_Fixture
{
protected:
    std::string save(CE_State &state, bool projectFile)
    {
        UT_StrStream out;
        EXPECT_TRUE(state.saveLines(0, out, projectFile));
        // The stream may hold no string at all when nothing was written; that counts as an empty
        // text.
        return out.getString() ? out.getString() : "";
    }
    // The action a saved line comes back as, handled by the state.
    bool load(CE_State &state, const char *name, const std::vector<const char *> &words)
    {
        // The action belongs to this helper, and the state only sees it by reference during the
        // call. A null action fails both casts and ends as false.
        std::unique_ptr<UI_Action> action(SI_State::actionForLine(name, words));
        if (auto *set = dynamic_cast<UI_ActionSetValue *>(action.get()))
            return state.handleSetValue(*set);
        if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(action.get()))
            return state.handleToggle(*toggle);
        return false;
    }
};

TEST_F(CEState, DefaultStateWritesNothing)
{
    CE_State state(env.get());
    EXPECT_EQ(save(state, false), "");
    EXPECT_EQ(save(state, true), "");
    EXPECT_TRUE(state.isParmMode());
    EXPECT_TRUE(state.isFollowingSelection());
    EXPECT_FALSE(state.isAutoKey());
    // Saving what the default writes the same line as a layout.
    UT_StrStream out;
    EXPECT_TRUE(state.saveState(0, out));
    EXPECT_EQ(out.getString() ? std::string(out.getString()) : "", "");
}

TEST_F(CEState, AssignedNodesOnlyIntoProjectsAndOnlyWhenPinned)
{
    OP_Node *a = plate("a");
    OP_Node *b = plate("b");
    ASSERT_NE(a, nullptr);
    CE_State state(env.get());
    EXPECT_TRUE(state.assignNode(a, nullptr));
    EXPECT_TRUE(state.assignNode(b, nullptr));
    EXPECT_FALSE(state.assignNode(a, nullptr)) << "already assigned";
    // The nodes are assigned all the same; they are just left out of the text while the state
    // follows the selection.
    EXPECT_EQ(save(state, true), "") << "following the selection";

    state.setFollowingSelection(false);
    EXPECT_EQ(save(state, false), "follow_selection_mode: false;\n");
    EXPECT_EQ(save(state, true),
              "follow_selection_mode: false;\nassigned_nodes: a b;\n");

    // Read back into a fresh pinned state; a path that names no node is
    // dropped without a word.
    CE_State other(env.get());
    CE_StateListener listener;
    other.addListener(listener.getAddress());
    EXPECT_TRUE(load(other, "follow_selection_mode", {"false"}));
    EXPECT_FALSE(other.isFollowingSelection());
    EXPECT_EQ(listener.myChanged, 1);
    EXPECT_TRUE(load(other, "assigned_nodes", {"b", "gone", "a"}));
    EXPECT_EQ(listener.myChanged, 2);
    std::vector<OP_Node *> nodes = other.getAssignedNodeList();
    ASSERT_EQ(nodes.size(), 2u);
    // The line named b first and the list still starts with a, so the order of the words is not
    // kept. That is also why the line "a b" below counts as the same list.
    EXPECT_EQ(nodes[0], a);
    EXPECT_EQ(nodes[1], b);
    EXPECT_TRUE(load(other, "assigned_nodes", {"a", "b"}));
    EXPECT_EQ(listener.myChanged, 2) << "the same list changes nothing";
    EXPECT_TRUE(other.unassignNode(a));
    EXPECT_FALSE(other.unassignNode(a));
    // The listener is declared after the state and is destroyed before it, so its address is taken
    // out while both exist.
    other.removeListener(listener.getAddress());

    // A node inside a group is written as its quoted path and found again.
    OP_Node *group = top->createChild("group", "g");
    ASSERT_NE(group, nullptr);
    OP_Node *inner = plate("c", group);
    ASSERT_NE(inner, nullptr);
    CE_State nested(env.get());
    nested.setFollowingSelection(false);
    nested.assignNode(inner, nullptr);
    const std::string lines = save(nested, true);
    EXPECT_EQ(lines, "follow_selection_mode: false;\nassigned_nodes: \"g/c\";\n");
    CE_State back(env.get());
    // This state still follows the selection, which shows that reading the line does not depend on
    // being pinned; only writing it does.
    EXPECT_TRUE(load(back, "assigned_nodes", {"g/c"}));
    ASSERT_EQ(back.getAssignedNodeList().size(), 1u);
    EXPECT_EQ(back.getAssignedNodeList()[0], inner);
}

TEST_F(CEState, ViewportLineSetsTheWindow)
{
    CE_State state(env.get());
    CE_StateListener listener;
    state.addListener(listener.getAddress());
    // The words run start, bottom, then the far sides: 51 comes back as an end of 50, and 2 as a
    // top of 1 above the bottom of -1. Saving must undo this exactly, as the line below shows.
    EXPECT_TRUE(load(state, "viewport", {"0", "-1", "51", "2"}));
    float start, end, top, bottom;
    state.getViewport().getTimeRange(start, end);
    state.getViewport().getValueRange(top, bottom);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(end, 50.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(bottom, -1.0f);
    EXPECT_EQ(listener.myChanged, 1);
    EXPECT_EQ(save(state, false), "viewport: 0 -1 51 2;\n");
    EXPECT_TRUE(load(state, "viewport", {"0", "-1", "51", "2"}));
    EXPECT_EQ(listener.myChanged, 1) << "no change, no notice";
    EXPECT_FALSE(load(state, "something_else", {"1"}));
    state.removeListener(listener.getAddress());
}

TEST_F(CEState, ShownCurvesAndTheCopiedCurve)
{
    CE_State state(env.get());
    CE_StateListener listener;
    state.addListener(listener.getAddress());
    CE_TestCurve curve("size");
    EXPECT_TRUE(state.addCurve(&curve));
    EXPECT_EQ(listener.myChanged, 1);
    EXPECT_FALSE(state.addCurve(&curve)) << "already shown";
    EXPECT_EQ(listener.myChanged, 2) << "and still notified";
    EXPECT_TRUE(state.hasCurve(&curve));
    EXPECT_TRUE(state.removeCurve(&curve));
    EXPECT_FALSE(state.removeCurve(&curve));
    // Two adds and two removes give four notices, so a refused call is announced too, unlike an
    // unchanged viewport or node list.
    EXPECT_EQ(listener.myChanged, 4);
    EXPECT_TRUE(state.getCurves().empty());

    curve.addKey(1.0f, 2.0f);
    state.setCopiedCurve(&curve.curve());
    ASSERT_NE(state.getCopiedCurve(), nullptr);
    // The state keeps a copy of its own: another address with the same single key. Later edits to
    // the source curve can't be expected to show in it.
    EXPECT_NE(state.getCopiedCurve(), &curve.curve());
    EXPECT_EQ(state.getCopiedCurve()->getNumKeys(), 1u);
    state.setCopiedCurve(nullptr);
    EXPECT_EQ(state.getCopiedCurve(), nullptr);
    state.removeListener(listener.getAddress());
}

} // namespace
