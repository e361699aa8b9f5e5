// The value curve feel in the curve canvas, in-process: pointer presses
// with the pick value its look records, drags in curve space, and what
// reaches the node at release through the request recorder.

#include "CE_CanvasFixture.h"
#include "CE_CurveFeel.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "CE_TestSupport.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "FC_Curve.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UI_Feel.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Tests in this class show curves of nodes on a canvas, feed pointer events or direct calls to
// their feels, and then compare the feel's keys with the requests the recorder holds. Edits show
// in the feel during a drag, while requests are counted after the release. Many tests clear the
// recorder between steps so that each count covers one action.
class CECurveFeel : public CE_CanvasFixture<CE_Fixture>
{
protected:
    // A pick value combines the part under the pointer with its index, so tests can aim at a key
    // without drawing the canvas.
    static int key(int index) { return CE_CurveLook::pickValue(CE_CurveLook::PICK_KEY, index); }
    // Press, one drag step to each point, release at the last.
    void drag(CE_CurveFeel *feel, float f0, float v0, const std::vector<std::pair<float, float>> &to,
              unsigned modifiers = 0, int pick = -1)
    {
        RE_Event press = event(RE_Event::LEFT_PRESS, f0, v0, modifiers, pick);
        feel->leftPress(press);
        // The last point is remembered so that the release lands there. With an empty list the
        // release falls on the press point, which makes a plain click.
        float f = f0, v = v0;
        for (const auto &p : to)
        {
            RE_Event step = event(RE_Event::MOTION, p.first, p.second, modifiers, pick);
            feel->leftDrag(step);
            f = p.first;
            v = p.second;
        }
        RE_Event release = event(RE_Event::LEFT_RELEASE, f, v, modifiers, pick);
        feel->leftRelease(release);
    }
};

} // namespace

TEST_F(CECurveFeel, BindsAndReadsTheParameterCurve)
{
    CE_CurveFeel *a = show("a", {{10, 1}, {50, -1}});
    EXPECT_STREQ(a->getCurveName(), "size");
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{10, 1}, {50, -1}}));
    float v = 0;
    ASSERT_TRUE(a->evaluate(30, v));
    // Frame 30 is halfway between the keys at 10 and 50, so the line from 1 to -1 passes through
    // 0.
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(a->isKeySelected(0));
    // Showing and reading a curve must not send anything to the node.
    EXPECT_TRUE(recorder.getEntries().empty());
}

// A key drag moves the selected keys of every shown curve and sends one
// curve per curve with selected keys at the release.
TEST_F(CECurveFeel, KeyDragMovesEveryCurveAndSendsOnePerChangedCurve)
{
    CE_CurveFeel *a = show("a", {{10, 1}, {50, -1}});
    CE_CurveFeel *b = show("b", {{20, 0}, {60, 0.5f}});
    CE_CurveFeel *c = show("c", {{30, 0}});
    b->selectKey(1, true);
    // Pressing an unselected key of a deselects b's key and selects a's.
    drag(a, 10, 1, {{12, 0.6f}, {14, 0.6f}}, 0, key(0));
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{14, 0.6f}, {50, -1}}));
    EXPECT_EQ(keys(b), (std::vector<std::pair<float, float>>{{20, 0}, {60, 0.5f}}));
    // Two drag steps still make one request, since the curve is sent at the release.
    EXPECT_EQ(curvePosts(a), 1);
    EXPECT_EQ(curvePosts(b), 0);
    EXPECT_EQ(curvePosts(c), 0);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // Shift adds a key of b to the selection: both move, two sends.
    recorder.clear();
    RE_Event press = event(RE_Event::LEFT_PRESS, 60, 0.5f, RE_Event::SHIFT_KEY, key(1));
    b->leftPress(press);
    RE_Event up = event(RE_Event::LEFT_RELEASE, 60, 0.5f, RE_Event::SHIFT_KEY, key(1));
    b->leftRelease(up);
    EXPECT_TRUE(a->isKeySelected(0));
    EXPECT_TRUE(b->isKeySelected(1));
    EXPECT_TRUE(recorder.getEntries().empty()) << "a release at the press point sends nothing";
    // Pressing a key that is already selected, without Shift, keeps the whole selection. Both keys
    // therefore move by the same 4 frames: a's from 14 to 18 and b's from 60 to 64.
    drag(b, 60, 0.5f, {{64, 0.5f}}, 0, key(1));
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{18, 0.6f}, {50, -1}}));
    EXPECT_EQ(keys(b), (std::vector<std::pair<float, float>>{{20, 0}, {64, 0.5f}}));
    EXPECT_EQ(curvePosts(a), 1);
    EXPECT_EQ(curvePosts(b), 1);
    EXPECT_EQ(curvePosts(c), 0);
    // The total also rules out requests of other kinds, which the counts per curve would not show.
    EXPECT_EQ(recorder.getEntries().size(), 2u);
}

TEST_F(CECurveFeel, ShiftLocksTheAxisAfterTheFirstStep)
{
    CE_CurveFeel *a = show("a", {{10, 0}, {90, 0}});
    // A Shift press toggles the key on and the first Shift step toggles it
    // off again: nothing moves and nothing is sent.
    drag(a, 10, 0, {{12, 0.1f}, {20, 0.2f}}, RE_Event::SHIFT_KEY, key(0));
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{10, 0}, {90, 0}}));
    EXPECT_EQ(curvePosts(a), 0);

    // Shift after the first step: 10 frames across is 10% of the span,
    // 0.2 up 5%: times only.
    RE_Event press = event(RE_Event::LEFT_PRESS, 10, 0, 0, key(0));
    // This press has no Shift, so it selects the key and leaves it selected for the steps that
    // follow.
    a->leftPress(press);
    RE_Event first = event(RE_Event::MOTION, 11, 0.1f, 0, key(0));
    a->leftDrag(first);
    RE_Event locked = event(RE_Event::MOTION, 20, 0.2f, RE_Event::SHIFT_KEY, key(0));
    a->leftDrag(locked);
    // The move is measured from the press at (10, 0), not from the previous step. The 0.1 that the
    // free first step added is therefore dropped, and the value returns to 0.
    EXPECT_EQ(keys(a)[0], (std::pair<float, float>{20, 0}));
    // Exactly diagonal relative to the spans (10% and 10%): values only.
    RE_Event diagonal = event(RE_Event::MOTION, 18, 0.4f, RE_Event::SHIFT_KEY, key(0));
    a->leftDrag(diagonal);
    // The axis is chosen again at each step. From the press this one goes 8 frames across, 8% of
    // the span, and 0.4 up, 10%, so the value moves and the time returns to 10.
    EXPECT_FLOAT_EQ(keys(a)[0].first, 10.0f);
    EXPECT_NEAR(keys(a)[0].second, 0.4f, 1e-5f);
    a->leftRelease(diagonal);
    EXPECT_EQ(curvePosts(a), 1);
}

TEST_F(CECurveFeel, CtrlInsertReplacesAKeyAndDeletingTheLastLeavesAConstant)
{
    CE_CurveFeel *a = show("a", {{10, 1}, {50, -1}});
    // Ctrl on the line at 30.2 makes a key at 30 with the curve's value.
    RE_Event press = event(RE_Event::LEFT_PRESS, 30.2f, 1.5f, RE_Event::CTRL_KEY);
    a->leftPress(press);
    a->leftRelease(press);
    // The pointer's height of 1.5 is ignored and its frame is rounded to 30. Halfway from 1 to -1
    // the line has the value 0, so the new key does not bend the curve.
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{10, 1}, {30, 0}, {50, -1}}));
    EXPECT_TRUE(a->isKeySelected(1));
    EXPECT_EQ(curvePosts(a), 1) << "the new key reaches the node at once";

    // Ctrl on the frame of an existing key keeps one key there, selected.
    recorder.clear();
    RE_Event again = event(RE_Event::LEFT_PRESS, 10, 1.5f, RE_Event::CTRL_KEY);
    a->leftPress(again);
    a->leftRelease(again);
    EXPECT_EQ(a->getNumKeys(), 3);
    // The key at the pressed frame becomes the whole selection, and the one inserted at 30 loses
    // it. The deletion below relies on this: it removes only the key at 10.
    EXPECT_TRUE(a->isKeySelected(0));
    EXPECT_FALSE(a->isKeySelected(1));

    // Delete removes the selected keys in one send; the last key left
    // becomes the constant.
    recorder.clear();
    a->deleteSelected();
    EXPECT_EQ(keys(a), (std::vector<std::pair<float, float>>{{30, 0}, {50, -1}}));
    EXPECT_EQ(curvePosts(a), 1);
    a->deleteKey(0);
    // Indices close up after a deletion. The first call removes the key at 30, so index 0 now
    // means the key at 50, whose value -1 becomes the constant.
    a->deleteKey(0);
    EXPECT_EQ(a->getNumKeys(), 0);
    EXPECT_FLOAT_EQ(a->getConstantValue(), -1.0f);
    float t, v;
    // On a curve without keys, getKey still fills both values: time 0 and the constant.
    a->getKey(0, t, v);
    EXPECT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(v, -1.0f);
    a->deleteSelected();
    // The three requests since the recorder was cleared are one from the first deleteSelected and
    // one from each deleteKey.
    EXPECT_EQ(curvePosts(a), 3) << "nothing to delete sends nothing";
}

TEST_F(CECurveFeel, KeylessCurveDraggedByItsLineIsSentAtRelease)
{
    CE_CurveFeel *a = show("a", {});
    EXPECT_FLOAT_EQ(a->getConstantValue(), 10.0f);
    drag(a, 40, 1.0f, {{45, 0.5f}, {50, -0.4f}});
    // The constant takes the pointer's value itself. Were the offset from the press added instead,
    // 10 would become 8.6. The frames crossed during the drag have no effect.
    EXPECT_FLOAT_EQ(a->getConstantValue(), -0.4f);
    EXPECT_EQ(curvePosts(a), 1);
    // A press and release at one point sends nothing.
    recorder.clear();
    drag(a, 50, -0.4f, {});
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(CECurveFeel, SegmentMenuEnablingByKeysAndKind)
{
    struct Case
    {
        // The kind is that of the segment under the menu. With one key there is no segment, so the
        // kind is given as 0 and only the clipboard rows can be enabled.
        int keys, kind;
        bool copied;
        std::vector<const char *> enabled;
    };
    // Each label is checked in each case, so one left out of a case's list must be disabled.
    const char *all[] = {"Copy",     "Paste",    "Edit Expression..", "Bezier", "Constant",
                         "Cubic",    "Ease",     "Ease in",           "Ease out", "Expression",
                         "Linear",   "Quintic"};
    // A segment cannot be converted to the kind it already has: "Linear" is missing from the
    // linear case and "Expression" from the expression case. Gamma has no label in this list, so a
    // gamma segment can turn into any of the nine kinds. "Paste" follows the copied flag alone,
    // and "Edit Expression.." needs an expression segment.
    const Case cases[] = {
        {1, 0, false, {"Copy"}},
        {1, 0, true, {"Copy", "Paste"}},
        {2, FC_INTERP_LINEAR, false,
         {"Copy", "Bezier", "Constant", "Cubic", "Ease", "Ease in", "Ease out", "Expression",
          "Quintic"}},
        {3, FC_INTERP_EXPRESSION, true,
         {"Copy", "Paste", "Edit Expression..", "Bezier", "Constant", "Cubic", "Ease",
          "Ease in", "Ease out", "Linear", "Quintic"}},
        {2, FC_INTERP_GAMMA, false,
         {"Copy", "Bezier", "Constant", "Cubic", "Ease", "Ease in", "Ease out", "Expression",
          "Linear", "Quintic"}},
    };
    for (const Case &c : cases)
        for (const char *label : all)
        {
            int row = -1;
            // Rows are found by label so that the test does not depend on their order. Entries
            // with a null label are skipped, because building a string from null is undefined.
            for (int i = 0; i < theCESegmentMenuSize; ++i)
                if (theCESegmentMenu[i].label && std::string(theCESegmentMenu[i].label) == label)
                    row = i;
            ASSERT_GE(row, 0) << label;
            bool want = false;
            for (const char *e : c.enabled)
                want = want || std::string(e) == label;
            EXPECT_EQ(CEsegmentMenuEnabled(row, c.keys, c.kind, c.copied), want)
                << label << " with " << c.keys << " keys, kind " << c.kind;
        }
}

TEST_F(CECurveFeel, SegmentMenuConvertsCopyAndPasteReplaceTheCurve)
{
    CE_CurveFeel *a = show("a", {{10, 1}, {50, -1}, {90, 0}});
    CE_CurveFeel *b = show("b", {{0, 0.5f}});
    // Right press outside the keys opens nothing.
    RE_Event before = event(RE_Event::RIGHT_PRESS, 5, 0);
    a->rightPress(before);
    EXPECT_EQ(a->getSegmentMenu(), nullptr);

    a->setSegmentInterp(1, FC_INTERP_CONSTANT);
    EXPECT_EQ(a->getSegmentInterp(1)->getType(), FC_INTERP_CONSTANT);
    // Three keys make two segments, so index 5 names none. The call only has to return.
    a->setSegmentInterp(5, FC_INTERP_LINEAR);

    UI_Action copy(MSG_Address(), UI_Action::COPY);
    a->handleMessage(&copy);
    // The copied curve is kept in the shared state, which is how a copy made through a can be
    // pasted through b.
    ASSERT_NE(state->getCopiedCurve(), nullptr);
    EXPECT_TRUE(*state->getCopiedCurve() == a->getCurve());
    recorder.clear();
    UI_Action paste(MSG_Address(), UI_Action::PASTE);
    b->handleMessage(&paste);
    EXPECT_EQ(keys(b), keys(a)) << "paste replaces the whole curve";
    EXPECT_EQ(curvePosts(b), 1);
    // The recorder is not cleared before the cut, so the count of 1 below is still the request of
    // the paste.
    UI_Action cut(MSG_Address(), UI_Action::CUT);
    b->handleMessage(&cut);
    EXPECT_EQ(keys(b), keys(a));
    EXPECT_EQ(curvePosts(b), 1) << "cut does nothing";
}

// A curve text from a file is read as one curve and sent as an edit; it
// never reaches the node's reader, so it cannot set another parameter.
TEST_F(CECurveFeel, CurveTextIsReadAsOneCurveOnly)
{
    CE_CurveFeel *a = show("a", {{10, 1}, {50, -1}});
    CE_CurveFeel *b = show("b", {{20, 2}, {30, 3}});
    UT_CharString text;
    ASSERT_TRUE(b->getCurveText(text));
    ASSERT_NE(text.buffer(), nullptr);

    OP_Node *node = OP_Node::lookup(a->getNodeAddress());
    ASSERT_NE(node, nullptr);
    // This is a copy, not a reference, so a later change to the node's parameter would show up as
    // a difference.
    const FC_Curve stored = *node->getParm("size")->getCurve();

    struct Case
    {
        std::string line;
        bool applies;
    };
    // The first four lines are refused as a whole, even where they begin with a usable "size"
    // statement: a second statement, a repeated one, a node definition and an unclosed brace. The
    // last wraps the text taken from b and must give a the same keys.
    const Case cases[] = {
        {"size: x; file_id: /tmp/y;", false},
        {"size: 1; size: 2;", false},
        {"plate1 = plate() { size: 1; }", false},
        {"size: {", false},
        {std::string("size: ") + text.buffer(), true},
    };
    for (const Case &c : cases)
    {
        recorder.clear();
        UT_ErrorList errors;
        // Errors raised while the text is read go to this local list. It is popped right after the
        // call, before any check, so that the manager does not keep a pointer to a list that is
        // about to leave scope.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        const auto before = keys(a);
        // The result is true for refused text as well, so it cannot tell the cases apart. The
        // keys, the requests and the error count do that.
        EXPECT_TRUE(a->setFromText(c.line.c_str())) << c.line;
        UT_ErrorMgr::get()->popErrorList();
        // The node itself changes only through what is sent to it.
        EXPECT_TRUE(*node->getParm("size")->getCurve() == stored) << c.line;
        if (c.applies)
        {
            EXPECT_EQ(keys(a), keys(b)) << c.line;
            EXPECT_EQ(curvePosts(a), 1) << c.line;
            UT_CharString messages;
            errors.getMessages(messages);
            EXPECT_EQ(errors.getNumErrors(), 0)
                << c.line << ": " << (messages.buffer() ? messages.buffer() : "");
        }
        else
        {
            EXPECT_EQ(keys(a), before) << c.line;
            EXPECT_TRUE(recorder.getEntries().empty()) << c.line;
            EXPECT_GT(errors.getNumErrors(), 0) << c.line;
        }
    }
}

TEST_F(CECurveFeel, HandleDragsFollowTheSegmentKind)
{
    struct Case
    {
        FC_Interp *segment;
        int pick;
        // Offsets of the drag from the press point, in frames and in value.
        float df, dv;
        std::vector<float> want; // the segment's parameters after the drag
    };
    const int out = CE_CurveLook::PICK_OUT_HANDLE, in = CE_CurveLook::PICK_IN_HANDLE;
    std::vector<Case> cases;
    // The segment spans 40 frames and a Bezier handle's X is a fraction of that. Ten frames add
    // 0.25, giving 0.75, while Y takes the 0.4 directly. In the next case 40 frames would give
    // 1.5, which is held at 1.
    cases.push_back({new FC_Bezier(0.5f, 0.0f, 0.5f, 0.0f), out, 10, 0.4f, {0.75f, 0.4f, 0.5f, 0}});
    cases.push_back({new FC_Bezier(0.5f, 0.0f, 0.5f, 0.0f), out, 40, 0, {1.0f, 0, 0.5f, 0}});
    cases.push_back({new FC_Bezier(0.5f, 0.0f, 0.5f, 0.0f), in, -10, -0.4f, {0.5f, 0, 0.25f, -0.4f}});
    // For a cubic, the step adds 0.08 to the slope at the dragged end, 1 to 1.08 or 2 to 2.08, and
    // leaves the other slope alone.
    cases.push_back({new FC_Cubic(1.0f, 2.0f), out, 10, 0.4f, {1.08f, 2.0f}});
    cases.push_back({new FC_Cubic(1.0f, 2.0f), in, 10, 0.4f, {1.0f, 2.08f}});
    // The constructor takes both slopes and then both curvatures, while the expected list goes end
    // by end, curvature first. Twenty of 40 frames raise the start curvature from 0.2 to 0.7, and
    // the 0.4 goes to the start slope.
    cases.push_back({new FC_Quintic(0.0f, 0.0f, 0.2f, 0.8f), out, 20, 0.4f, {0.7f, 0.4f, 0.8f, 0.0f}});
    for (size_t n = 0; n < cases.size(); ++n)
    {
        const Case &c = cases[n];
        // Each case gets its own node, so no case starts from a segment that an earlier drag has
        // changed.
        CE_CurveFeel *feel = show(("h" + std::to_string(n)).c_str(), {{0, 0}, {40, 0}});
        OP_Node *node = OP_Node::lookup(feel->getNodeAddress());
        PRM_Parm *parm = node->getParm("size");
        FC_Curve stored = *parm->getCurve();
        stored.setSegment(0, c.segment);
        parm->setCurve(stored, true, false);
        // The segment was written straight to the parameter, behind the feel's back, so the feel
        // has to read it again. Clearing the recorder afterwards leaves only the drag's requests
        // to count.
        feel->reloadFromNode();
        recorder.clear();
        // The index is that of the key owning the handle: segment 0 has the out handle of key 0
        // and the in handle of key 1.
        const int pick = CE_CurveLook::pickValue(c.pick, c.pick == out ? 0 : 1);
        RE_Event press = event(RE_Event::LEFT_PRESS, 20, 0, 0, pick);
        feel->leftPress(press);
        RE_Event step = event(RE_Event::MOTION, 20 + c.df, c.dv, 0, pick);
        feel->leftDrag(step);
        EXPECT_TRUE(recorder.getEntries().empty()) << "nothing is sent during a handle drag";
        feel->leftRelease(step);
        EXPECT_EQ(curvePosts(feel), 1) << n;
        const FC_Interp *after = feel->getSegmentInterp(0);
        std::vector<float> got;
        // The parameters are listed in the order the cases use. A missing segment or one of
        // another kind leaves the list empty, which the size check below reports before anything
        // is indexed.
        if (auto *b = dynamic_cast<const FC_Bezier *>(after))
            got = {b->getHandle1X(), b->getHandle1Y(), b->getHandle2X(), b->getHandle2Y()};
        else if (auto *q = dynamic_cast<const FC_Quintic *>(after))
            got = {q->getStartCurvature(), q->getStartSlope(), q->getEndCurvature(),
                   q->getEndSlope()};
        else if (auto *cu = dynamic_cast<const FC_Cubic *>(after))
            got = {cu->getStartSlope(), cu->getEndSlope()};
        ASSERT_EQ(got.size(), c.want.size()) << n;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-4f) << "case " << n << ", parameter " << i;
    }
}
