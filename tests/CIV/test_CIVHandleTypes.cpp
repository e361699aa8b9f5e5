// The corner-pin, crop, gradient and apply-track handles driven by pointer events with
// pick values: what each drag writes, in which bloc, and when; the crop's
// edges that stop at the opposite edge and its Shift corner that keeps the
// proportions but never goes below one input pixel; the gradient's line
// and end squares; the apply-track cross at the bottom-left for a zero
// offset and its nudge.

#include "CIV_TestSupport.h"

#include "CIV_HandleTestSupport.h"

#include "CIV_ApplyTrackObject.h"
#include "CIV_CornerPinObject.h"
#include "CIV_CropObject.h"
#include "CIV_GradientObject.h"
#include "CIV_MultiCompObject.h"
#include "CIV_MultiCompOverlay.h"
#include "OP_NotifyParmFlag.h"
#include "OP_Notify.h"
#include "PRM_List.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Pointer events go straight to one handle object with the pick numbers a hit would carry, so the
// position matters for how far a drag moves and not for what it hits. The object is built on
// state, and dropObjects() releases it.
class CIVHandleTypes : public CIV_HandleFixture<>
{
protected:
    void dropObjects() override { object.reset(); }
    OP_Node *show(const char *type)
    {
        OP_Node *node = make(type, type);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A
        // null node is therefore returned, and the tests check for it again.
        EXPECT_NE(node, nullptr) << type;
        if (node && node->getOperator()->getMaxInputs() > 0)
        {
            EXPECT_TRUE(node->setInput(0, plate));
        }
        state->setBufferNode(node, 0);
        // The viewer image larger than the test plate (64 x 32).
        state->updateViewInfo(640, 480);
        return node;
    }
    template <class T>
    T &build()
    {
        // Building replaces the previous object, so a new stage of a test starts from what the
        // node holds. The recorder is cleared after handleChanged(), so values() and blocs() see
        // just what the later events write.
        object = std::make_unique<T>(state.get());
        object->handleChanged();
        recorder.clear();
        return static_cast<T &>(*object);
    }
    void send(const IV_ViewInfo &rect, CIV_PointerKind kind, int handle, int part, float u, float v,
              unsigned keys = 0)
    {
        int x, y;
        rect.unitToViewer(u, v, x, y);
        sendPixel(kind, handle, part, x, y, keys);
    }
    void sendPixel(CIV_PointerKind kind, int handle, int part, int x, int y, unsigned keys = 0)
    {
        CIVsendPointer(*object, kind, handle, part, x, y, keys);
    }
    std::vector<float> values() const { return CIVrequestValues(recorder); }
    int blocs() const
    {
        int n = 0;
        // A nested bloc would count as well, so a result of 1 also says that no second bloc was
        // opened inside the first.
        for (const auto &entry : recorder.getEntries())
            n += entry.text.find(" beginbloc ") != std::string::npos;
        return n;
    }
    void setParm(OP_Node *node, const char *name, float value)
    {
        PRM_Parm *parm = node->getParm(name);
        ASSERT_NE(parm, nullptr) << name;
        ASSERT_TRUE(parm->setValue(UT_Value(value), state->getCurrentTime(), false, false));
    }

    std::unique_ptr<CIV_OverlayObject> object;
};

// Compares in the order of writing. A wrong size returns from this helper before the values are
// indexed, but the calling test goes on.
void
expectValues(const std::vector<float> &got, const std::vector<float> &want, float tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "value " << i;
}

} // namespace

// The node stores a corner and a size. Moving the box therefore writes two values, while dragging
// an edge or a corner writes four, in the order x, y, width, height.
TEST_F(CIVHandleTypes, CropMovesEdgesAndCornersWrittenAtTheRelease)
{
    OP_Node *crop = show("crop");
    ASSERT_NE(crop, nullptr);
    setParm(crop, "corner.x", 0.25f);
    setParm(crop, "corner.y", 0.25f);
    setParm(crop, "size.width", 0.5f);
    setParm(crop, "size.height", 0.5f);
    CIV_CropObject &c = build<CIV_CropObject>();
    const IV_ViewInfo &rect = c.getRect();
    EXPECT_FLOAT_EQ(rect.myDisplayWidthF, 64.0f) << "on the input's rectangle";
    EXPECT_FLOAT_EQ(c.getBox().right, 0.75f);
    EXPECT_TRUE(c.isShown()) << "the viewer shows the node's first output";
    const int kind = state->getViewerSourceKind(0), index = state->getViewerSourceIndex(0);
    state->setViewerSource(CIV_State::SOURCE_OUTPUT, 1, false, false, 0);
    EXPECT_FALSE(c.isShown()) << "not drawn for another source of the node";
    state->setViewerSource(kind, index, false, false, 0);
    EXPECT_TRUE(c.isShown());

    // A move writes only the corner, in one "crop change" bloc.
    send(rect, PRESS, 1, 0, 0.5f, 0.5f);
    send(rect, DRAG, 1, 0, 0.6f, 0.5f);
    EXPECT_TRUE(values().empty()) << "nothing before the release";
    send(rect, RELEASE, 1, 0, 0.6f, 0.5f);
    EXPECT_EQ(values().size(), 2u);
    EXPECT_EQ(blocs(), 1);

    // The left edge dragged past the right edge stays left of it; the
    // release writes all four.
    build<CIV_CropObject>();
    send(rect, PRESS, 2, 0, 0.25f, 0.5f);
    send(rect, DRAG, 2, 0, 0.5f, 0.5f);
    send(rect, DRAG, 2, 0, 0.9f, 0.5f);
    send(rect, RELEASE, 2, 0, 0.9f, 0.5f);
    const std::vector<float> v = values();
    ASSERT_EQ(v.size(), 4u);
    // The step to 0.9 would pass the right edge at 0.75 and is ignored, so the left edge stays
    // where the step to 0.5 put it. The tolerance covers rounding to a pixel, as 1 / 64 is about
    // 0.016. Left plus width must still be 0.75, here about 0.5 + 0.25.
    EXPECT_NEAR(v[0], 0.5f, 0.02f) << "the last position left of the right edge";
    EXPECT_NEAR(v[0] + v[2], 0.75f, 1e-5) << "the right edge stays";

    // Shift on a corner keeps the proportions (here 1).
    build<CIV_CropObject>();
    send(rect, PRESS, 3, 3, 0.75f, 0.75f, RE_Event::SHIFT_KEY);
    send(rect, DRAG, 3, 3, 0.95f, 0.85f, RE_Event::SHIFT_KEY);
    send(rect, RELEASE, 3, 3, 0.95f, 0.85f, RE_Event::SHIFT_KEY);
    const std::vector<float> s = values();
    ASSERT_EQ(s.size(), 4u);
    // The pointer moves 0.2 across but 0.1 up. As width over height was 0.5 / 0.5 = 1 at the
    // press, both sizes must still grow by the same amount.
    EXPECT_NEAR(s[2], s[3], 1e-5) << "width over height as at the press";
    EXPECT_GT(s[2], 0.5f);

    // A Shift drag to zero height stops at one pixel of the input.
    build<CIV_CropObject>();
    send(rect, PRESS, 3, 3, 0.75f, 0.75f, RE_Event::SHIFT_KEY);
    send(rect, DRAG, 3, 3, 0.25f, 0.25f, RE_Event::SHIFT_KEY);
    send(rect, RELEASE, 3, 3, 0.25f, 0.25f, RE_Event::SHIFT_KEY);
    const std::vector<float> z = values();
    ASSERT_EQ(z.size(), 4u);
    // The pointer lands on the opposite corner, which would leave no size at all. The floor is
    // taken on each axis from the 64 x 32 input, so the box ends 0.015625 wide and 0.03125 high:
    // at the floor the pixel limit wins over the proportion of 1.
    EXPECT_NEAR(z[2], 1.0f / 64.0f, 1e-5);
    EXPECT_NEAR(z[3], 1.0f / 32.0f, 1e-5);
}

// Part 3 is the line and part 2 the end square. A drag is measured from its press, so both can be
// pressed at the middle of the view.
TEST_F(CIVHandleTypes, GradientLineMovesBothEndsAndASquareOnlyItsEnd)
{
    OP_Node *gradient = show("gradient");
    ASSERT_NE(gradient, nullptr);
    CIV_GradientObject &g = build<CIV_GradientObject>();
    float sx, sy, ex, ey;
    g.getLine(sx, sy, ex, ey);
    const IV_ViewInfo &view = state->getViewInfo();
    int x, y;
    view.unitToViewer(0.5f, 0.5f, x, y);
    // The line: both ends by the same amount, four writes at the release.
    sendPixel(PRESS, 1, 3, x, y);
    sendPixel(DRAG, 1, 3, x + 64, y);
    EXPECT_TRUE(values().empty());
    sendPixel(RELEASE, 1, 3, x + 64, y);
    // Here 0 to 1 is spread from the first pixel to the last, so one pixel is 1 / (size - 1): in a
    // view 641 pixels wide, 64 pixels would be exactly 0.1.
    const float d = 64.0f / float(view.myDisplayWidth - 1);
    expectValues(values(), {sx + d, sy, ex + d, ey}, 1e-4f);
    EXPECT_EQ(blocs(), 0) << "the setter's own steps, no bloc of the line's";

    // The end square: only the end moves; continuous updates write at every
    // step inside one bloc and once more at the release.
    env->incrementViewerUpdates();
    build<CIV_GradientObject>().getLine(sx, sy, ex, ey);
    sendPixel(PRESS, 1, 2, x, y);
    sendPixel(DRAG, 1, 2, x, y - 48);
    sendPixel(DRAG, 1, 2, x, y - 96);
    sendPixel(RELEASE, 1, 2, x, y - 96);
    const std::vector<float> v = values();
    ASSERT_EQ(v.size(), 12u) << "two steps and the release";
    // Viewer y grows downwards and the parameter upwards, so y - 96 raises the end. Values 8 to 11
    // are the release's own write, at the place the second step had reached.
    const float up = 96.0f / float(view.myDisplayHeight - 1);
    expectValues({v[8], v[9], v[10], v[11]}, {sx, sy, ex, ey + up}, 1e-4f);
    EXPECT_EQ(blocs(), 1);
}

TEST_F(CIVHandleTypes, ApplyTrackCrossSitsAtItsOffsetAndNudgesInOneBloc)
{
    OP_Node *mm = show("matchmove");
    ASSERT_NE(mm, nullptr);
    CIV_ApplyTrackObject &a = build<CIV_ApplyTrackObject>();
    if (!a.isShown())
    {
        // The translation toggle on shows the cross.
        PRM_Parm *on = mm->getParm("translationlist.translation");
        ASSERT_NE(on, nullptr);
        ASSERT_TRUE(on->setValue(UT_Value(1), state->getCurrentTime(), false, false));
        a.viewChanged();
    }
    ASSERT_TRUE(a.isShown());
    EXPECT_FLOAT_EQ(a.getOffsetX(), 0.0f) << "offset (0, 0): the bottom-left corner";
    EXPECT_FLOAT_EQ(a.getOffsetY(), 0.0f);

    recorder.clear();
    a.nudge(1.0f, 0.0f);
    const IV_ViewInfo &view = state->getViewInfo();
    // One unit of a nudge is one viewer pixel, taken as a share of the full width and not of width
    // - 1 as for the gradient. The component that did not move is written too.
    expectValues(values(), {1.0f / view.myDisplayWidthF, 0.0f}, 1e-6f);
    EXPECT_EQ(blocs(), 1) << "one \"apply track change\" bloc";

    // A Shift drag keeps the larger component.
    build<CIV_ApplyTrackObject>();
    int x, y;
    view.unitToViewer(0.0f, 0.0f, x, y);
    sendPixel(PRESS, 0, 0, x, y, RE_Event::SHIFT_KEY);
    sendPixel(DRAG, 0, 0, x + 10, y - 30, RE_Event::SHIFT_KEY);
    sendPixel(RELEASE, 0, 0, x + 10, y - 30, RE_Event::SHIFT_KEY);
    // The drag goes 10 pixels right and 30 up. The vertical part is larger, so x falls back to 0
    // and y gets the whole 30 pixels.
    expectValues(values(), {0.0f, 30.0f / view.myDisplayHeightF}, 1e-6f);

    // Not an apply-track node: nothing shown, nothing grabbed.
    state->setBufferNode(plate, 0);
    build<CIV_ApplyTrackObject>();
    EXPECT_FALSE(static_cast<CIV_ApplyTrackObject &>(*object).isShown());
    sendPixel(PRESS, 0, 0, x, y);
    EXPECT_NE(UI_Feel::getGrabFeel(), object.get());
}

// Bit i of the part number stands for corner i: 3 is 1 + 2, the corners 0 and 1. The eight values
// run bottom-left, top-left, top-right, bottom-right, with x before y.
TEST_F(CIVHandleTypes, CornerPinEdgesMoveTwoCornersAndNudgesWriteAllEight)
{
    OP_Node *pin = show("cornerpin");
    ASSERT_NE(pin, nullptr);
    CIV_CornerPinObject &c = build<CIV_CornerPinObject>();
    const IV_ViewInfo &view = state->getViewInfo();
    ASSERT_GT(view.myDisplayWidthF, 100.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(c.hasMark(i)) << "long edges have marks, corner " << i;

    // The left edge (mask 3) with Shift: both left corners, along x only.
    int x, y;
    view.unitToViewer(0.0f, 0.5f, x, y);
    sendPixel(PRESS, CIV_CornerPinObject::HANDLE, 3, x, y, RE_Event::SHIFT_KEY);
    sendPixel(DRAG, CIV_CornerPinObject::HANDLE, 3, x + 40, y - 10, RE_Event::SHIFT_KEY);
    EXPECT_TRUE(values().empty()) << "continuous updating off: nothing yet";
    sendPixel(RELEASE, CIV_CornerPinObject::HANDLE, 3, x + 40, y - 10, RE_Event::SHIFT_KEY);
    const float dx = 40.0f / view.myDisplayWidthF;
    // Shift keeps the larger of 40 and 10 pixels, the x part. Both corners get dx, and their y
    // values stay at 0 for the bottom and 1 for the top.
    expectValues(values(), {dx, 0.0f, dx, 1.0f}, 1e-5f);
    EXPECT_EQ(blocs(), 1);

    // A nudge writes all eight in one "corner pin change" bloc.
    CIV_CornerPinObject &n = build<CIV_CornerPinObject>();
    n.nudge(0.0f, 2.0f);
    const float dy = 2.0f / view.myDisplayHeightF;
    expectValues(values(), {0, dy, 0, 1 + dy, 1, 1 + dy, 1, dy}, 1e-5f);
    EXPECT_EQ(blocs(), 1);

    // A small quadrilateral: edges of 45 pixels or less have no marks.
    setParm(pin, "top_left.y", 40.0f / view.myDisplayHeightF);
    setParm(pin, "top_right.y", 40.0f / view.myDisplayHeightF);
    setParm(pin, "top_right.x", 40.0f / view.myDisplayWidthF);
    setParm(pin, "bottom_right.x", 40.0f / view.myDisplayWidthF);
    // The other four coordinates are still 0, so the corners now lie at (0, 0), (0, 40), (40, 40)
    // and (40, 0) pixels and the edges are 40 long, under the limit of 45.
    CIV_CornerPinObject &s = build<CIV_CornerPinObject>();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(s.hasMark(i)) << "corner " << i;
    EXPECT_TRUE(s.isEditable());
}

TEST_F(CIVHandleTypes, MultiCompHasOneHandleSetPerLayerWithLockAndVisibility)
{
    OP_Node *comp = nullptr;
    CIV_MultiCompOverlay *overlay = openMultiComp({make("plate", "q")}, comp);
    ASSERT_NE(overlay, nullptr);
    PRM_List *layers = comp->getParmList("inputlist");
    overlay->nodeChanged();
    ASSERT_EQ(overlay->getObjects().size(), 2u);
    CIV_MultiCompObject *first = overlay->getObjects()[0];
    EXPECT_EQ(first->getLayer(), 0);
    EXPECT_EQ(overlay->getObjects()[1]->getLayer(), 1);
    EXPECT_EQ(first->getOrder(), 0) << "layers always scale, rotate, translate";
    EXPECT_TRUE(first->hasFlags(CIV_TransformWidget::SHOW_TRANSLATE |
                                CIV_TransformWidget::SHOW_ROTATE |
                                CIV_TransformWidget::SHOW_SCALE));
    EXPECT_FLOAT_EQ(first->getRect().myDisplayWidthF, 64.0f) << "on the layer's input";
    const size_t children = overlay->getChildren().size();
    EXPECT_EQ(children, 2u) << "both layers shown";

    // Locking: drawn but not grabbable, without a rebuild.
    PRM_Base *group = layers->getParm(0);
    group->setFlag(PRM_Base::FLAG_LOCKED, true);
    OP_NotifyParmFlag locked(comp->getAddress(), OP_NOTIFY_FLAG_CHANGED, group->getId(),
                             PRM_Base::FLAG_LOCKED);
    // The caller owns what handleMessage() returns; delete accepts a null result as well.
    delete overlay->handleMessage(&locked);
    EXPECT_EQ(overlay->getObjects()[0], first) << "no rebuild";
    EXPECT_TRUE(first->hasFlags(CIV_TransformWidget::NO_PICK));
    group->setFlag(PRM_Base::FLAG_LOCKED, false);
    // The same message serves for locking and unlocking: it names the entry and the flag but
    // carries no value, so the overlay has to read the flag from the list. The flag must be set
    // before the message is sent.
    delete overlay->handleMessage(&locked);
    EXPECT_FALSE(first->hasFlags(CIV_TransformWidget::NO_PICK));

    // Hiding takes away only that layer's handles.
    group->setFlag(PRM_Base::FLAG_VISIBLE, false);
    OP_NotifyParmFlag hidden(comp->getAddress(), OP_NOTIFY_FLAG_CHANGED, group->getId(),
                             PRM_Base::FLAG_VISIBLE);
    delete overlay->handleMessage(&hidden);
    // The two counts part here: the hidden layer leaves the children, while its object stays in
    // getObjects().
    EXPECT_EQ(overlay->getChildren().size(), children - 1);
    EXPECT_EQ(overlay->getObjects().size(), 2u);
    group->setFlag(PRM_Base::FLAG_VISIBLE, true);
    delete overlay->handleMessage(&hidden);
    EXPECT_EQ(overlay->getChildren().size(), children);

    // A layer moved rebuilds every set, numbered afresh in layer order.
    OP_Notify moved(comp->getAddress(), OP_NOTIFY_LIST_ITEM_MOVED);
    // No layer really moves; the notice alone must bring the rebuild. The old pointer first is not
    // used after it, and the sets are fetched anew.
    delete overlay->handleMessage(&moved);
    ASSERT_EQ(overlay->getObjects().size(), 2u);
    EXPECT_EQ(overlay->getObjects()[0]->getGroup(), layers->getParm(0)->getId());
    EXPECT_EQ(overlay->getObjects()[1]->getLayer(), 1);
    EXPECT_EQ(overlay->getChildren().size(), children);
}

// A value that is not finite must be stopped before a request is made, and the handle must go back
// to what the node holds. NAN added to a coordinate gives NAN, so without the reset the corner
// could not be moved back by later nudges.
TEST_F(CIVHandleTypes, ValuesThatAreNotFiniteAreNotSent)
{
    OP_Node *pin = show("cornerpin");
    ASSERT_NE(pin, nullptr);
    CIV_CornerPinObject &c = build<CIV_CornerPinObject>();
    c.nudge(NAN, 0.0f);
    EXPECT_TRUE(recorder.getEntries().empty());
    float x, y;
    c.getCorner(2, x, y);
    EXPECT_TRUE(std::isfinite(x)) << "the stored corner shown again";

    OP_Node *mm = show("matchmove");
    ASSERT_NE(mm, nullptr);
    CIV_ApplyTrackObject &a = build<CIV_ApplyTrackObject>();
    a.nudge(INFINITY, 0.0f);
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_FLOAT_EQ(a.getOffsetX(), 0.0f);
}
