// The transform handles on a transform node, driven by pointer events with
// pick values as the canvas hands them on: the outline on the input's
// rectangle, translate, rotate, pivot and scale drags written as posted
// requests in undo blocs named after the edit, at the release or at every
// step while some viewer updates continuously, and the guards that keep
// values that are not finite away from the node.

#include "CIV_TestSupport.h"

#include "CIV_HandleTestSupport.h"

#include "CIV_ApplyTrackObject.h"
#include "CIV_CopOverlay.h"
#include "CIV_CornerPinObject.h"
#include "CIV_CropObject.h"
#include "CIV_GradientObject.h"
#include "CIV_MultiCompObject.h"
#include "CIV_MultiCompOverlay.h"
#include "CIV_State.h"
#include "CIV_TextObject.h"
#include "CIV_TransformObject.h"
#include "COP_Text.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IM_Context.h"
#include "IV_OverlayCreator.h"
#include "IV_ViewInfo.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

class CIVTransformHandles : public CIV_HandleFixture<>
{
protected:
    void SetUp() override
    {
        CIV_HandleFixture::SetUp();
        if (HasFatalFailure())
            return;
        xf = make("transform", "xf");
        ASSERT_NE(xf, nullptr);
        ASSERT_TRUE(xf->setInput(0, plate));
        state->setBufferNode(xf, 0);
        // The viewer image larger than the test plate (64 x 32).
        state->updateViewInfo(640, 480);
    }
    void dropObjects() override { object.reset(); }
    CIV_TransformObject &build()
    {
        object = std::make_unique<CIV_TransformObject>(state.get());
        object->handleChanged();
        recorder.clear();
        return *object;
    }
    // An event at the point of the object's unit space.
    void send(CIV_PointerKind kind, int handle, int part, float u, float v, unsigned keys = 0)
    {
        int x, y;
        object->getRect().unitToViewer(u, v, x, y);
        sendPixel(kind, handle, part, x, y, keys);
    }
    // An event at the view pixel nearest the point of unit space, exact
    // for the centre of a rectangle of even size.
    void sendAt(CIV_PointerKind kind, int handle, int part, float u, float v, unsigned keys = 0)
    {
        const IV_ViewInfo &rect = object->getRect();
        const int px = int(std::lround(u * rect.myDisplayWidthF));
        const int py = int(std::lround(v * rect.myDisplayHeightF));
        sendPixel(kind, handle, part, rect.myOriginX + px,
                  rect.myOriginY + rect.myDisplayHeight - 1 - py, keys);
    }
    void sendPixel(CIV_PointerKind kind, int handle, int part, int x, int y, unsigned keys = 0)
    {
        CIVsendPointer(*object, kind, handle, part, x, y, keys);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto &entry : recorder.getEntries())
            out.push_back(entry.text);
        return out;
    }
    // The values of the parameter writes in order ("setparm" or
    // "addkeyparm"; the request names the parameter by its id).
    std::vector<float> values() const { return CIVrequestValues(recorder); }
    std::vector<std::string> blocs() const
    {
        std::vector<std::string> out;
        for (const auto &entry : recorder.getEntries())
            if (entry.text.find("bloc") != std::string::npos)
                out.push_back(entry.text);
        return out;
    }
    void setParm(const char *name, float value)
    {
        PRM_Parm *parm = xf->getParm(name);
        ASSERT_NE(parm, nullptr) << name;
        ASSERT_TRUE(parm->setValue(UT_Value(value), state->getCurrentTime(), false, false)) << name;
    }

    std::unique_ptr<CIV_TransformObject> object;
    OP_Node *xf = nullptr;
};

} // namespace


namespace {

typedef CIV_TransformWidget W;

void
expectPoint(const UT_Matrix3 &m, float x, float y, float ex, float ey, float tol)
{
    m.transform(x, y);
    EXPECT_NEAR(x, ex, tol);
    EXPECT_NEAR(y, ey, tol);
}

} // namespace

TEST_F(CIVTransformHandles, DefaultsLieOnTheInputsRectangle)
{
    CIV_TransformObject &o = build();
    const IV_ViewInfo &rect = o.getRect(), &viewer = state->getViewInfo();
    int w = 0, h = 0;
    ASSERT_TRUE(plate->getFullSizeClamped(w, h, IM_Context(state->getCurrentTime())));
    EXPECT_FLOAT_EQ(rect.myDisplayWidthF, float(w));
    EXPECT_FLOAT_EQ(rect.myDisplayHeightF, float(h));
    ASSERT_LT(rect.myDisplayWidthF, viewer.myDisplayWidthF) << "the input is the smaller";
    EXPECT_FLOAT_EQ(o.getOffsetScaleX(), viewer.myDisplayWidthF / rect.myDisplayWidthF);

    const float W = rect.myDisplayWidthF, H = rect.myDisplayHeightF;
    // The outline on the rectangle, the translate circle at its centre and
    // the pivot on it.
    for (const auto &c : {std::make_pair(0.0f, 0.0f), std::make_pair(W, 0.0f),
                          std::make_pair(W, H), std::make_pair(0.0f, H)})
        expectPoint(o.getMatrix(), c.first, c.second, c.first, c.second, 1e-3f);
    expectPoint(o.getMatrix(), W / 2, H / 2, W / 2, H / 2, 1e-3f);
    float px, py;
    o.pivotPoint(px, py);
    EXPECT_NEAR(px, W / 2, 1e-3);
    EXPECT_NEAR(py, H / 2, 1e-3);
    EXPECT_TRUE(o.hasFlags(W::SHOW_TRANSLATE | W::EDIT_TRANSLATE | W::SHOW_SCALE |
                           W::EDIT_SCALE | W::SHOW_PIVOT | W::EDIT_PIVOT | W::SHOW_ROTATE |
                           W::EDIT_ROTATE));

    // Without a node nothing is shown and nothing written.
    state->setBufferNode(nullptr, 0);
    o.handleChanged();
    EXPECT_FALSE(o.hasFlags(W::SHOW_TRANSLATE));
    EXPECT_FALSE(o.hasFlags(W::SHOW_ROTATE));
    o.nudge(3, 3);
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(CIVTransformHandles, TranslateAcrossTheViewerWidthIsOneOffsetUnit)
{
    CIV_TransformObject &o = build();
    const IV_ViewInfo &viewer = state->getViewInfo();
    int x, y;
    o.getRect().unitToViewer(0.5f, 0.5f, x, y);
    sendPixel(PRESS, W::TRANSLATE, 0, x, y);
    sendPixel(DRAG, W::TRANSLATE, 0, x + viewer.myDisplayWidth / 2, y);
    EXPECT_TRUE(recorder.getEntries().empty()) << "nothing before the release";
    sendPixel(DRAG, W::TRANSLATE, 0, x + viewer.myDisplayWidth - 1, y);
    sendPixel(RELEASE, W::TRANSLATE, 0, x + viewer.myDisplayWidth - 1, y);
    const std::vector<float> v = values();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_EQ(blocs(), (std::vector<std::string>{"op_action beginbloc parm",
                                                 "op_action endbloc parm"}));
    for (const auto &entry : recorder.getEntries())
        EXPECT_EQ(entry.kind, COPUI_RequestRecorder::POST) << entry.text;

    // Shift keeps the strictly larger component; equal moves go along y.
    struct Case
    {
        int dx, dy;
        bool alongX;
    };
    for (const Case &c : {Case{30, 10, true}, Case{10, -30, false}, Case{20, 20, false},
                          Case{-20, 19, true}})
    {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        build();
        sendPixel(PRESS, W::TRANSLATE, 0, x, y, RE_Event::SHIFT_KEY);
        sendPixel(DRAG, W::TRANSLATE, 0, x + c.dx, y + c.dy, RE_Event::SHIFT_KEY);
        sendPixel(RELEASE, W::TRANSLATE, 0, x + c.dx, y + c.dy, RE_Event::SHIFT_KEY);
        const std::vector<float> s = values();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0] != 0.0f, c.alongX);
        EXPECT_EQ(s[1] != 0.0f, !c.alongX);
    }
}

TEST_F(CIVTransformHandles, RotationTurnsSmoothlyAcrossTheHalfTurn)
{
    CIV_TransformObject &o = build();
    float px, py;
    o.pivotPoint(px, py);
    const IV_ViewInfo &rect = o.getRect();
    auto at = [&](float degrees, int &x, int &y) {
        const double a = double(degrees) * M_PI / 180.0;
        const float u = (px + 60.0f * float(std::cos(a))) / rect.myDisplayWidthF;
        const float v = (py + 60.0f * float(std::sin(a))) / rect.myDisplayHeightF;
        rect.unitToViewer(u, v, x, y);
    };
    int x, y;
    at(170.0f, x, y);
    sendPixel(PRESS, W::ROTATE, 0, x, y);
    EXPECT_TRUE(o.hasFlags(W::ROTATING));
    at(-175.0f, x, y);
    sendPixel(DRAG, W::ROTATE, 0, x, y);
    at(-170.0f, x, y);
    sendPixel(DRAG, W::ROTATE, 0, x, y);
    sendPixel(RELEASE, W::ROTATE, 0, x, y);
    EXPECT_FALSE(o.hasFlags(W::ROTATING));
    std::vector<float> v = values();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0], 20.0f, 1.5f) << "twenty degrees on, not 340 back";
    EXPECT_TRUE(blocs().empty()) << "rotate alone, without a bloc of its own";

    // A press exactly on the pivot starts at angle 0: a drag along the
    // diagonal then turns by 45 degrees.
    rect.unitToViewer(0.3f, 0.6f, x, y);
    RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, 0u, x, y);
    float u, w;
    o.pointerPixels(e, u, w);
    u /= rect.myDisplayWidthF;
    w /= rect.myDisplayHeightF;
    setParm("pivot.x", u);
    setParm("pivot.y", w);
    build();
    sendPixel(PRESS, W::ROTATE, 0, x, y);
    sendPixel(DRAG, W::ROTATE, 0, x + 40, y - 40);
    sendPixel(RELEASE, W::ROTATE, 0, x + 40, y - 40);
    v = values();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0], 45.0f, 1e-3);
}

TEST_F(CIVTransformHandles, ContinuousUpdatesWriteAtEveryStepInOneBloc)
{
    build();
    int x, y;
    object->getRect().unitToViewer(0.5f, 0.5f, x, y);
    auto drag = [&](int steps) {
        sendPixel(PRESS, W::TRANSLATE, 0, x, y);
        for (int i = 1; i <= steps; ++i)
            sendPixel(DRAG, W::TRANSLATE, 0, x + 5 * i, y);
        sendPixel(RELEASE, W::TRANSLATE, 0, x + 5 * steps, y);
    };
    drag(3);
    EXPECT_EQ(values().size(), 2u) << "off: one write at the release";

    env->incrementViewerUpdates();
    build();
    drag(3);
    const std::vector<std::string> t = texts();
    // The continuous bloc round the steps and the release's write, so that
    // the drag is one undo step.
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().rfind("op_action beginbloc", 0), 0u) << t.front();
    EXPECT_EQ(t.back().rfind("op_action endbloc", 0), 0u) << t.back();
    EXPECT_EQ(values().size(), 2u * 4u) << "three steps and the release";
    // The blocs open at each write: the continuous one and the write's own.
    int depth = 0;
    std::vector<int> depths;
    for (const auto &entry : recorder.getEntries())
    {
        if (entry.text.find(" beginbloc ") != std::string::npos)
            ++depth;
        else if (entry.text.find(" endbloc ") != std::string::npos)
            --depth;
        else
            depths.push_back(depth);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(depths, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(object->isDragging());
}

TEST_F(CIVTransformHandles, EdgeAndPivotDragsKeepWhatShouldStay)
{
    CIV_TransformObject &o = build();
    const float W0 = o.getRect().myDisplayWidthF, H0 = o.getRect().myDisplayHeightF;
    // The left edge in by a fifth: the right edge stays.
    send(PRESS, W::OUTLINE, 4, 0.0f, 0.5f);
    send(DRAG, W::OUTLINE, 4, 0.2f, 0.5f);
    send(RELEASE, W::OUTLINE, 4, 0.2f, 0.5f);
    EXPECT_EQ(values().size(), 4u);
    UT_Matrix3 m;
    CIVbuildTransform(o.getValues(), m);
    expectPoint(m, W0, 0.0f, W0, 0.0f, 0.5f);
    expectPoint(m, W0, H0, W0, H0, 0.5f);
    expectPoint(m, 0.0f, 0.0f, 0.2f * W0, 0.0f, 1.5f);

    // The pivot moved with Ctrl on the rotate circle: the image stays.
    CIV_TransformObject &p = build();
    float px, py;
    p.pivotPoint(px, py);
    int x, y;
    p.getRect().unitToViewer(px / W0, py / H0, x, y);
    sendPixel(PRESS, W::ROTATE, 0, x, y, RE_Event::CTRL_KEY);
    EXPECT_TRUE(p.hasFlags(W::PIVOTING));
    sendPixel(DRAG, W::ROTATE, 0, x + 50, y + 20, RE_Event::CTRL_KEY);
    sendPixel(RELEASE, W::ROTATE, 0, x + 50, y + 20, RE_Event::CTRL_KEY);
    EXPECT_FALSE(p.hasFlags(W::PIVOTING));
    EXPECT_EQ(values().size(), 4u) << "pivot and offset";
    EXPECT_NEAR(p.getPivotX(), px + 50.0f, 1.5f);
    CIVbuildTransform(p.getValues(), m);
    expectPoint(m, 0.0f, 0.0f, 0.0f, 0.0f, 1e-2f);
    expectPoint(m, W0, H0, W0, H0, 1e-2f);
}

// The mends: presses on the centre's row or column, a zero scale in order
// 4 and a singular offset matrix all give finite values, and the singular
// matrix leaves the offset as it was.
TEST_F(CIVTransformHandles, DegenerateDragsWriteFiniteValues)
{
    struct Case
    {
        const char *what;
        int order;
        float scaleX;
        int handle, part;
        float fromU, fromV, toU, toV;
        unsigned keys;
        std::vector<float> expected;  // NAN: any finite value
    };
    const Case cases[] = {
        {"corner mark pressed on the centre's row", 0, 1.0f, W::SCALE_AXES, 3, 0.8f, 0.5f, 0.9f,
         0.7f, 0, {NAN, 1.0f, NAN, NAN}},
        {"width bar pressed on the centre's column", 0, 1.0f, W::SCALE_AXES, 1, 0.5f, 0.8f, 0.7f,
         0.9f, 0, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"pivot drag with a zero scale in order 4", 4, 0.0f, W::ROTATE, 0, 0.5f, 0.5f, 0.6f, 0.6f,
         RE_Event::CTRL_KEY, {NAN, NAN, NAN, NAN}},
        {"translate with a singular offset matrix", 2, 0.0f, W::TRANSLATE, 0, 0.5f, 0.5f, 0.7f,
         0.6f, 0, {0.1f, 0.0f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        setParm("scale.width", c.scaleX);
        setParm("offset.x", c.order == 2 ? 0.1f : 0.0f);
        PRM_Parm *order = xf->getParm("order");
        ASSERT_NE(order, nullptr);
        ASSERT_TRUE(order->setValue(UT_Value(c.order), state->getCurrentTime(), false, false));
        build();
        sendAt(PRESS, c.handle, c.part, c.fromU, c.fromV, c.keys);
        sendAt(DRAG, c.handle, c.part, c.toU, c.toV, c.keys);
        sendAt(RELEASE, c.handle, c.part, c.toU, c.toV, c.keys);
        const std::vector<float> v = values();
        ASSERT_EQ(v.size(), c.expected.size());
        for (size_t i = 0; i < v.size(); ++i)
        {
            EXPECT_TRUE(std::isfinite(v[i])) << "value " << i;
            if (!std::isnan(c.expected[i]))
            {
                EXPECT_NEAR(v[i], c.expected[i], 1e-4) << "value " << i;
            }
        }
    }
}

// The text handles lie on the rendered block of text, or on the viewer
// image when its size cannot be had.
TEST_F(CIVTransformHandles, TextHandlesLieOnTheTextsBlock)
{
    OP_Node *node = make("text", "words");
    auto *text = dynamic_cast<COP_Text *>(node);
    ASSERT_NE(text, nullptr);
    state->setBufferNode(node, 0);
    state->updateViewInfo(640, 480);
    CIV_TextObject handles(state.get());
    handles.handleChanged();
    int w = 0, h = 0;
    const bool sized = text->getTextSize(IM_Context(state->getCurrentTime()), w, h);
    IV_ViewInfo expected;
    state->computeViewInfo(expected, sized ? w : 0, sized ? h : 0);
    EXPECT_FLOAT_EQ(handles.getRect().myDisplayWidthF, expected.myDisplayWidthF);
    EXPECT_FLOAT_EQ(handles.getRect().myDisplayHeightF, expected.myDisplayHeightF);
    EXPECT_TRUE(handles.hasFlags(W::SHOW_TRANSLATE | W::SHOW_ROTATE | W::SHOW_SCALE));
}

// A value that is not finite is never sent; the handles show the stored
// values again.
TEST_F(CIVTransformHandles, ValuesThatAreNotFiniteAreNotSent)
{
    setParm("offset.x", 0.25f);
    CIV_TransformObject &o = build();
    const float stored = o.getOffsetX();
    o.nudge(NAN, 1.0f);
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_FLOAT_EQ(o.getOffsetX(), stored);
    o.nudge(INFINITY, 0.0f);
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_FLOAT_EQ(o.getOffsetX(), stored);
    o.nudge(2.0f, 0.0f);
    EXPECT_EQ(values().size(), 2u) << "a finite nudge still goes out";
}

// Every edit opens its undo bloc under the name the undo history shows;
// while some viewer updates continuously the drag's own bloc carries the
// name too. Each row: a drag from (0.75, 0.6) of the object's rectangle by
// 20 pixels right and 10 up on the handle and part.
TEST_F(CIVTransformHandles, EveryEditNamesItsUndoBloc)
{
    auto withInput = [&](const char *type) {
        OP_Node *node = make(type, type);
        EXPECT_NE(node, nullptr) << type;
        if (node && type != std::string("gradient"))
        {
            EXPECT_TRUE(node->setInput(0, plate)) << type;
        }
        return node;
    };
    OP_Node *pin = withInput("cornerpin"), *crop = withInput("crop"),
            *gradient = withInput("gradient"), *mm = withInput("matchmove"),
            *comp = withInput("multicomp");
    ASSERT_TRUE(pin && crop && gradient && mm && comp);
    PRM_List *layers = comp->getParmList("inputlist");
    ASSERT_TRUE(layers && layers->getNumParms() == 1);
    const PRM_Id layer = layers->getParm(0)->getId();
    PRM_Parm *shown = mm->getParm("translationlist.translation");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->setValue(UT_Value(1), state->getCurrentTime(), false, false));

    typedef std::unique_ptr<CIV_OverlayObject> Made;
    auto transform = [&] { return Made(new CIV_TransformObject(state.get())); };
    struct Case
    {
        const char *what;
        OP_Node *node;
        std::function<Made()> made;
        int handle, part;
        unsigned keys;
        bool continuous;
        std::vector<std::string> labels;
    };
    typedef std::vector<std::string> L;
    const Case cases[] = {
        {"translate", xf, transform, W::TRANSLATE, 0, 0, false, L{"translate"}},
        {"translate, continuous", xf, transform, W::TRANSLATE, 0, 0, true,
         L{"translate", "translate", "translate"}},
        {"pivot", xf, transform, W::ROTATE, 0, RE_Event::CTRL_KEY, false, L{"pivot"}},
        {"scale bars", xf, transform, W::SCALE_AXES, 1, 0, false, L{"scale"}},
        {"image outline", xf, transform, W::OUTLINE, 5, 0, false, L{"scale"}},
        {"rotate, continuous", xf, transform, W::ROTATE, 0, 0, true, L{"rotate"}},
        {"corner pin edge", pin, [&] { return Made(new CIV_CornerPinObject(state.get())); },
         CIV_CornerPinObject::HANDLE, 3, 0, false, L{"corner pin change"}},
        {"corner pin edge, continuous", pin,
         [&] { return Made(new CIV_CornerPinObject(state.get())); },
         CIV_CornerPinObject::HANDLE, 3, 0, true,
         L{"corner pin change", "corner pin change", "corner pin change"}},
        {"crop move", crop, [&] { return Made(new CIV_CropObject(state.get())); }, 1, 0, 0, false,
         L{"crop change"}},
        {"crop corner", crop, [&] { return Made(new CIV_CropObject(state.get())); }, 3, 3, 0,
         false, L{"crop change"}},
        {"gradient line, continuous", gradient,
         [&] { return Made(new CIV_GradientObject(state.get())); }, 1, 3, 0, true,
         L{"gradient change"}},
        {"multicomp layer translate", comp,
         [&] { return Made(new CIV_MultiCompObject(state.get(), layer)); }, W::TRANSLATE, 0, 0,
         false, L{"translate"}},
        {"match-move cross, continuous", mm,
         [&] { return Made(new CIV_ApplyTrackObject(state.get())); }, 0, 0, 0, true,
         L{"offset change", "apply track change", "apply track change"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        state->setBufferNode(c.node, 0);
        state->updateViewInfo(640, 480);
        Made o = c.made();
        o->handleChanged();
        recorder.clear();
        if (c.continuous)
            env->incrementViewerUpdates();
        int x, y;
        o->getViewer().unitToViewer(0.75f, 0.6f, x, y);
        CIVsendPointer(*o, PRESS, c.handle, c.part, x, y, c.keys);
        CIVsendPointer(*o, DRAG, c.handle, c.part, x + 20, y - 10, c.keys);
        CIVsendPointer(*o, RELEASE, c.handle, c.part, x + 20, y - 10, c.keys);
        if (c.continuous)
            env->decrementViewerUpdates();
        EXPECT_EQ(CIVblocLabels(recorder), c.labels);
        EXPECT_FALSE(values().empty()) << "the edit was written";
        if (c.continuous)
        {
            // Every write, the release's too, inside the drag's bloc: the
            // drag is one undo step.
            int depth = 0;
            const auto &entries = recorder.getEntries();
            for (size_t i = 0; i < entries.size(); ++i)
            {
                if (entries[i].text.find(" beginbloc ") != std::string::npos)
                    ++depth;
                else if (entries[i].text.find(" endbloc ") != std::string::npos)
                    --depth;
                if (i + 1 < entries.size())
                {
                    EXPECT_GE(depth, 1) << "the drag's bloc closed before " << entries[i + 1].text;
                }
            }
            EXPECT_EQ(depth, 0);
        }
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
    }

    // A nudge of the overlay: its own "nudge" bloc around the handles'.
    state->setBufferNode(xf, 0);
    ASSERT_TRUE(CIV_TransformObject::registerOverlay());
    std::unique_ptr<IV_Overlay> overlay(
        CIV_TransformObject::createOverlay(nullptr, state.get(), "transform"));
    auto *cop = dynamic_cast<CIV_CopOverlay *>(overlay.get());
    ASSERT_NE(cop, nullptr);
    ASSERT_TRUE(cop->attachSource(nullptr));
    recorder.clear();
    cop->nudge(2.0f, 0.0f);
    EXPECT_EQ(CIVblocLabels(recorder), (L{"nudge", "translate"}));
    overlay.reset();
    CIV_TransformObject::unregisterOverlay();
}

// A nudge of a node overlay, with the requests delivered: every parameter
// its handle writes is on the node the moment the nudge returns, before
// the queue runs, as one undo step named "nudge" that one undo takes back
// whole; nothing is left queued to change the node afterwards.
TEST_F(CIVTransformHandles, ANudgeWritesTheNodeAtOnceAsOneUndoStep)
{
    OP_Node *pin = make("cornerpin", "pin");
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(pin->setInput(0, plate));
    typedef std::vector<const char *> Names;
    struct Case
    {
        const char *overlay;
        OP_Node *node;
        bool (*registerOverlay)();
        void (*unregisterOverlay)();
        IV_Overlay *(*createOverlay)(UI_Object *, IV_State *, const char *);
        Names moved;
    };
    const Case cases[] = {
        {"transform", xf, &CIV_TransformObject::registerOverlay,
         &CIV_TransformObject::unregisterOverlay, &CIV_TransformObject::createOverlay,
         Names{"offset.x", "offset.y"}},
        {"cornerpin", pin, &CIV_CornerPinObject::registerOverlay,
         &CIV_CornerPinObject::unregisterOverlay, &CIV_CornerPinObject::createOverlay,
         Names{"bottom_left.x", "bottom_left.y", "top_left.x", "top_left.y", "top_right.x",
               "top_right.y", "bottom_right.x", "bottom_right.y"}},
    };
    COPUI_Request::setRecorder(nullptr);
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.overlay);
        state->setBufferNode(c.node, 0);
        dispatch();
        ASSERT_TRUE(c.registerOverlay());
        std::unique_ptr<IV_Overlay> overlay(c.createOverlay(nullptr, state.get(), c.overlay));
        auto *cop = dynamic_cast<CIV_CopOverlay *>(overlay.get());
        ASSERT_NE(cop, nullptr);
        ASSERT_TRUE(cop->attachSource(nullptr));
        dispatch();
        const UT_Frame t = state->getCurrentTime();
        auto values = [&] {
            std::vector<float> out;
            for (const char *name : c.moved)
            {
                float v = NAN;
                EXPECT_TRUE(c.node->evalFloat(name, v, t)) << name;
                out.push_back(v);
            }
            return out;
        };
        const std::vector<float> before = values();
        const int steps = undo->getNumUndoBlocks();

        cop->nudge(3.0f, -2.0f);
        const std::vector<float> nudged = values();
        for (size_t i = 0; i < c.moved.size(); ++i)
            EXPECT_NE(nudged[i], before[i]) << c.moved[i] << " is written at once";
        EXPECT_EQ(undo->getNumUndoBlocks(), steps + 1);
        UT_CharString name;
        EXPECT_TRUE(undo->getUndoName(name));
        EXPECT_STREQ(name.buffer(), "nudge");
        dispatch();
        EXPECT_EQ(values(), nudged) << "nothing was left in the queue";
        EXPECT_EQ(undo->getNumUndoBlocks(), steps + 1);

        undo->undo();
        dispatch();
        EXPECT_EQ(values(), before) << "one undo takes back every parameter";
        overlay.reset();
        c.unregisterOverlay();
    }
}

// Layers added to the node or taken away from it rebuild the handle sets
// through the node's own notices: one set per layer, numbered in layer
// order, the new layer's set shown once the layer is.
TEST_F(CIVTransformHandles, MultiCompLayersAddedAndRemovedRebuildTheSets)
{
    OP_Node *comp = nullptr, *third = make("plate", "r");
    CIV_MultiCompOverlay *overlay = openMultiComp({make("plate", "q")}, comp);
    ASSERT_NE(overlay, nullptr);
    PRM_List *layers = comp->getParmList("inputlist");
    dispatch();
    ASSERT_EQ(overlay->getObjects().size(), 2u);
    ASSERT_EQ(overlay->getChildren().size(), 2u);

    // A third input connected: the node adds a layer (hidden at first).
    ASSERT_TRUE(comp->setInput(2, third));
    dispatch();
    ASSERT_EQ(layers->getNumParms(), 3u);
    ASSERT_EQ(overlay->getObjects().size(), 3u) << "a set for the new layer";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(overlay->getObjects()[size_t(i)]->getLayer(), i);
        EXPECT_EQ(overlay->getObjects()[size_t(i)]->getGroup(), layers->getParm(unsigned(i))->getId());
    }
    EXPECT_EQ(overlay->getChildren().size(), 2u) << "the hidden layer shows no handles";
    layers->getParm(2)->setFlag(PRM_Base::FLAG_VISIBLE, true);
    OP_NotifyParmFlag visible(comp->getAddress(), OP_NOTIFY_FLAG_CHANGED,
                              layers->getParm(2)->getId(), PRM_Base::FLAG_VISIBLE);
    delete overlay->handleMessage(&visible);
    EXPECT_EQ(overlay->getChildren().size(), 3u);
    EXPECT_FLOAT_EQ(overlay->getObjects()[2]->getRect().myDisplayWidthF, 64.0f)
        << "on the new layer's input";

    // The first layer selected and deleted, as the parameter panel does:
    // two sets left, the second layer's now first.
    const PRM_Id kept = layers->getParm(1)->getId();
    layers->getParm(0)->setFlag(PRM_Base::FLAG_SELECTED, true);
    ASSERT_TRUE(comp->deleteSelectedParms());
    dispatch();
    ASSERT_EQ(layers->getNumParms(), 2u);
    ASSERT_EQ(overlay->getObjects().size(), 2u);
    EXPECT_EQ(overlay->getObjects()[0]->getGroup(), kept);
    EXPECT_EQ(overlay->getObjects()[0]->getLayer(), 0);
    EXPECT_EQ(overlay->getObjects()[1]->getLayer(), 1);
    EXPECT_EQ(overlay->getChildren().size(), 2u);

}
