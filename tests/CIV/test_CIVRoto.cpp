// The roto node's shape overlay in process: drawing shapes by the pointer
// on a known view, the requests and undo blocs each edit sends, the handle
// drags, parking a shape across mode changes, deletion, the colours of new
// shapes and the node's list followed.

#include "CIV_HandleTestSupport.h"

#include "CIV_RotoBezierObject.h"
#include "CIV_RotoOverlay.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Roto.h"
#include "FC_Shape.h"
#include "IV_Notify.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionSetShape.h"
#include "OP_ActionShapePoints.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_List.h"
#include "PRM_VarList.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "UI_Action.h"
#include "UT_ValueMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// What went to the node, a line per request: bloc begins with their
// labels, shape writes with their values, point deletions with their
// index lists.
class Recorder : public CIV_LineRecorder
{
protected:
    bool describe(const MSG_Message &msg, std::string &line) override
    {
        if (auto *key = dynamic_cast<const OP_ActionKeyShape *>(&msg))
            line += "addkeyshape " + CIVformatValues(key->getValues());
        else if (auto *set = dynamic_cast<const OP_ActionSetShape *>(&msg))
        {
            line += "setshape";
            if (set->getShape() && set->getShape()->getNumKeys() == 0)
                line += " " + CIVformatValues(set->getShape()->getDefaultValue());
            else if (set->getShape())
            {
                // Each key's point count and first value.
                const FC_Shape &curve = *set->getShape();
                line += " keys";
                for (unsigned i = 0; i < curve.getNumKeys(); ++i)
                {
                    const std::vector<UT_Value> &v = curve.getKey(i).getValue();
                    const std::vector<UT_Value> head(v.begin(), v.begin() + (v.empty() ? 0 : 1));
                    line += " " + std::to_string(v.size()) + " " + CIVformatValues(head);
                }
            }
        }
        else
            return false;
        return true;
    }
};

typedef std::vector<std::string> Lines;

// A roto node "r" shown in a viewer of 101 x 101, its overlay opened by
// open().
class CIVRoto : public CIV_HandleFixture<Recorder>
{
protected:
    CIVRoto() : CIV_HandleFixture(101, 101, false) {}
    void SetUp() override
    {
        CIV_HandleFixture::SetUp();
        if (HasFatalFailure())
            return;
        roto = make("roto", "r");
        ASSERT_NE(roto, nullptr);
        state->setBufferNode(roto, 0);
        state->updateViewInfo(101, 101);
    }
    void dropObjects() override { overlay.reset(); }
    void open()
    {
        overlay = std::make_unique<CIV_RotoOverlay>(state.get(), nullptr);
        overlay->setOverlayName("roto");
        ASSERT_TRUE(overlay->attachSource(nullptr));
    }
    void press(float u, float v, unsigned keys = 0, uint32_t pick = 0)
    {
        RE_Event e = event(RE_Event::LEFT_PRESS, u, v, keys, pick);
        overlay->leftPress(e);
    }
    void drag(float u, float v, unsigned keys = 0)
    {
        RE_Event e = event(RE_Event::MOTION, u, v, keys);
        overlay->leftDrag(e);
    }
    void release(float u, float v, unsigned keys = 0)
    {
        RE_Event e = event(RE_Event::LEFT_RELEASE, u, v, keys);
        overlay->leftRelease(e);
    }
    void click(float u, float v)
    {
        press(u, v);
        release(u, v);
    }
    void mode(int m) { setTable("figure_mode", m); }
    // Two points clicked in the spline mode, then the points mode: the
    // shape being drawn, parked.
    CIV_BezierObject *park(float u0, float v0, float u1, float v1)
    {
        mode(0);
        click(u0, v0);
        click(u1, v1);
        CIV_BezierObject *drawn = overlay->getCreating();
        mode(3);
        return drawn;
    }
    PRM_List *splines() { return roto->getParmList("splines"); }
    // A node shape entry of corner points, the entry's "spline" set.
    PRM_Shape *addShape(const std::vector<std::pair<float, float>> &pts)
    {
        static_cast<COP_Roto *>(roto)->addSpline(nullptr);
        auto *entry = dynamic_cast<PRM_List *>(splines()->getParm(splines()->getNumParms() - 1));
        auto *shape = dynamic_cast<PRM_Shape *>(entry->findChild("spline"));
        shape->setShapeAt(CIVcornerShape(pts), UT_Frame(1.0f), false);
        return shape;
    }

    std::unique_ptr<CIV_RotoOverlay> overlay;
    OP_Node *roto = nullptr;
};

// Ellipse values as drawn, rounded: the four points of the first value of
// each point.
std::string
pointsOf(const CIV_BezierObject &object)
{
    std::vector<UT_Value> points;
    for (int j = 0; j < object.getNumPoints(); ++j)
    {
        float x, y;
        object.getValue(3 * j, x, y);
        points.push_back(CIVshapeValue(x, y));
    }
    return CIVformatValues(points);
}

} // namespace

TEST_F(CIVRoto, RectangleAndEllipseCreation)
{
    struct Case
    {
        const char *name;
        int mode;
        unsigned keys;
        const char *points;
    };
    const Case cases[] = {
        {"rectangle from its corner", 2, 0, "(0.2 0.2) (0.4 0.2) (0.4 0.5) (0.2 0.5)"},
        {"ellipse about its centre", 1, 0, "(0.2 -0.1) (0.4 0.2) (0.2 0.5) (0 0.2)"},
        {"rectangle about its centre with Ctrl", 2, RE_Event::CTRL_KEY,
         "(0 -0.1) (0.4 -0.1) (0.4 0.5) (0 0.5)"},
        {"ellipse from its corner with Ctrl", 1, RE_Event::CTRL_KEY,
         "(0.3 0.2) (0.4 0.35) (0.3 0.5) (0.2 0.35)"},
    };
    open();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        mode(c.mode);
        recorder.take();
        const size_t before = overlay->getShapes().size();
        press(0.2f, 0.2f, c.keys);
        drag(0.4f, 0.5f, c.keys);
        release(0.4f, 0.5f, c.keys);
        ASSERT_EQ(overlay->getShapes().size(), before + 1);
        const CIV_BezierObject *shape = overlay->getShapes().back();
        EXPECT_EQ(pointsOf(*shape), c.points);
        EXPECT_TRUE(shape->isClosed());
        EXPECT_EQ(shape->getNumValues(), 12);
        EXPECT_EQ(tableInt("figure_mode"), 3);
        const Lines lines = recorder.take();
        // One undo step: the shape and its colour inside the new entry.
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[4].rfind("send setshape (", 0), 0u) << lines[4];
        EXPECT_EQ(lines[6].rfind("send op_action setparm", 0), 0u) << "the colour: " << lines[6];
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
                  (Lines{"send begin new shape", "send begin new roto shape",
                         "send begin roto change", "send begin shape created"}));
        EXPECT_EQ(Lines(lines.begin() + 7, lines.end()),
                  (Lines{"send end", "send end", "send end"}));
        EXPECT_EQ(lines[5], "send end");
    }
    EXPECT_EQ(splines()->getNumParms(), 4u);
}

TEST_F(CIVRoto, SplinePointByPoint)
{
    open();
    EXPECT_EQ(overlay->getFigureMode(), 0);
    // Three clicks, then a press on the start marker.
    click(0.2f, 0.2f);
    click(0.6f, 0.2f);
    // A press and drag beyond the handle size pulls tangents out.
    press(0.6f, 0.6f);
    drag(0.7f, 0.6f);
    release(0.7f, 0.6f);
    ASSERT_NE(overlay->getCreating(), nullptr);
    EXPECT_EQ(overlay->getCreating()->getNumValues(), 12);
    recorder.take();
    press(0.2f, 0.2f, 0, 1);
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    const CIV_BezierObject *shape = overlay->getShapes()[0];
    EXPECT_EQ(overlay->getCreating(), nullptr);
    EXPECT_EQ(shape->getNumPoints(), 3);
    EXPECT_TRUE(shape->isClosed());
    EXPECT_EQ(overlay->getFigureMode(), 3);
    EXPECT_EQ(tableInt("figure_mode"), 3);
    float x, y;
    shape->getValue(3, x, y);
    EXPECT_NEAR(x, 0.6f, 0.006f);
    shape->getValue(4, x, y);
    EXPECT_NEAR(x, 0.6f, 0.006f) << "a click gives a corner";
    shape->getValue(7, x, y);
    EXPECT_NEAR(x, 0.7f, 0.006f) << "a drag gives tangents";
    shape->getValue(5, x, y);
    EXPECT_NEAR(x, 0.5f, 0.006f) << "symmetric";
    EXPECT_EQ(recorder.take()[0], "send begin new shape");

    // A drag that stays within the handle size keeps a corner.
    mode(0);
    click(0.1f, 0.1f);
    press(0.3f, 0.3f);
    drag(0.3f + 3.0f / 100, 0.3f);
    release(0.3f + 3.0f / 100, 0.3f);
    ASSERT_NE(overlay->getCreating(), nullptr);
    overlay->getCreating()->getValue(4, x, y);
    EXPECT_NEAR(x, 0.3f, 0.006f);
}

TEST_F(CIVRoto, ParkingAcrossModes)
{
    open();
    // One placed point and the rubber point: dropped, not parked.
    click(0.2f, 0.2f);
    mode(3);
    EXPECT_TRUE(overlay->getShapes().empty());
    EXPECT_EQ(overlay->getCreating(), nullptr);
    EXPECT_EQ(overlay->getChildren().size(), 0u);

    // Two placed points are parked, then taken back by identity even with
    // another shape appended meanwhile.
    CIV_BezierObject *drawn = park(0.2f, 0.2f, 0.6f, 0.2f);
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_EQ(overlay->getShapes()[0], drawn);
    EXPECT_EQ(drawn->getNumValues(), 6) << "the rubber point is gone";
    EXPECT_FALSE(drawn->isCreating()) << "drawn and edited as one of the shapes";
    addShape({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}});
    overlay->addShapeObject(splines()->getParm(splines()->getNumParms() - 1)->getId());
    ASSERT_EQ(overlay->getShapes().size(), 2u);
    mode(0);
    EXPECT_EQ(overlay->getCreating(), drawn);
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_NE(overlay->getShapes()[0], drawn);
    EXPECT_EQ(drawn->getNumValues(), 9) << "a new rubber point";
    EXPECT_TRUE(drawn->isCreating());

    // A node change while a shape is parked discards it; coming back to
    // mode 0 reads nothing of it.
    mode(3);
    overlay->nodeChanged();
    EXPECT_EQ(overlay->getCreating(), nullptr);
    EXPECT_EQ(overlay->getShapes().size(), 1u);
    mode(0);
    EXPECT_EQ(overlay->getCreating(), nullptr);
}

TEST_F(CIVRoto, BoxSelectionAndPivot)
{
    addShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}});
    open();
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_EQ(overlay->getFigureMode(), 3) << "a node with shapes opens in mode 3";
    const CIV_BezierObject *shape = overlay->getShapes()[0];
    press(0.1f, 0.1f);
    drag(0.5f, 0.5f);
    release(0.5f, 0.5f);
    EXPECT_EQ(shape->getSelection(), (CIV_ShapeSelection{1, 0, 0, 0}));
    press(0.9f, 0.9f);
    drag(0.5f, 0.5f);
    release(0.5f, 0.5f);
    EXPECT_EQ(shape->getSelection(), (CIV_ShapeSelection{0, 0, 1, 0})) << "without Shift";
    press(0.1f, 0.9f, RE_Event::SHIFT_KEY);
    drag(0.5f, 0.5f, RE_Event::SHIFT_KEY);
    release(0.5f, 0.5f, RE_Event::SHIFT_KEY);
    EXPECT_EQ(shape->getSelection(), (CIV_ShapeSelection{0, 0, 1, 1})) << "with Shift";

    EXPECT_FALSE(overlay->isPivotShown());
    mode(5);
    EXPECT_TRUE(overlay->isPivotShown());
    mode(6);
    EXPECT_TRUE(overlay->isPivotShown());
    mode(3);
    EXPECT_FALSE(overlay->isPivotShown());
    // A node change in rotate mode runs the mode change: the pivot goes.
    mode(5);
    overlay->nodeChanged();
    EXPECT_EQ(overlay->getFigureMode(), 3);
    EXPECT_FALSE(overlay->isPivotShown());
}

TEST_F(CIVRoto, HandleDragsAndCommits)
{
    addShape({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
    open();
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    CIV_BezierObject *shape = overlay->getShapes()[0];
    recorder.take();

    // A point press selects; the drag moves only that point; the release
    // writes it once, inside "roto change".
    RE_Event e = event(RE_Event::LEFT_PRESS, 0.5f, 0.5f, 0, IV_OverlayObject::makePick(2, 1));
    shape->leftPress(e);
    RE_Event d = event(RE_Event::MOTION, 0.6f, 0.5f, 0, IV_OverlayObject::makePick(2, 1));
    shape->leftDrag(d);
    RE_Event u = event(RE_Event::LEFT_RELEASE, 0.6f, 0.5f, 0, IV_OverlayObject::makePick(2, 1));
    shape->leftRelease(u);
    EXPECT_EQ(recorder.take(),
              (Lines{"post begin roto change", "post begin shape change",
                     "post setshape (0 0) (0 0) (0.6 0.5) (0.6 0.5) (0.6 0.5) (1 0) (1 0) (1 0) "
                     "(0 0)",
                     "post end", "post op_action setparm {} 1.00000000 {int 0}", "post end"}));

    // Ctrl on the selected corner: smooth, then a corner again.
    shape->savePoints();
    RE_Event c = event(RE_Event::LEFT_PRESS, 0.6f, 0.5f, RE_Event::CTRL_KEY,
                       IV_OverlayObject::makePick(2, 1));
    shape->leftPress(c);
    float x, y;
    shape->getValue(2, x, y);
    EXPECT_NEAR(x, 0.475f, 1e-5);
    shape->getValue(4, x, y);
    EXPECT_NEAR(x, 0.725f, 1e-5);
    EXPECT_EQ(recorder.take().size(), 6u) << "one posted commit";

    // With auto key on the commit is a key; an animated shape without a
    // key at the frame and auto key off writes nothing.
    state->setAutoKey(true, 0);
    shape->setModified(true);
    shape->commitToNode(true, false);
    EXPECT_EQ(recorder.take()[2].rfind("send addkeyshape", 0), 0u);
    auto *spline = dynamic_cast<PRM_Shape *>(roto->findParm(shape->getShapeParm()));
    ASSERT_NE(spline, nullptr);
    ASSERT_TRUE(spline->setKey(shape->getPoints(), UT_Frame(1.0f), false, 0));
    state->setAutoKey(false, 0);
    state->setCurrentTime(UT_Frame(5.0f));
    EXPECT_FALSE(shape->canChangeNow());
    shape->setModified(true);
    shape->commitToNode(true, false);
    const Lines nothing = recorder.take();
    ASSERT_EQ(nothing.size(), 5u);
    EXPECT_EQ(Lines(nothing.begin(), nothing.begin() + 3),
              (Lines{"send begin roto change", "send begin shape change", "send end"}))
        << "no shape write";
}

TEST_F(CIVRoto, RotateAndScaleAboutThePivot)
{
    addShape({{0.5f, 0.5f}, {0.7f, 0.7f}, {0.3f, 0.7f}});
    open();
    CIV_BezierObject *shape = overlay->getShapes()[0];
    overlay->getPivot().setCrossPosition(0.5f, 0.5f);
    shape->selectAll(true);
    struct Case
    {
        int mode;
        float toX, toY;  // a drag from the pivot itself
    };
    for (const Case &c : {Case{5, 0.6f, 0.6f}, Case{6, 0.6f, 0.6f}})
    {
        mode(c.mode);
        const CIV_ShapePoints before = shape->getPoints();
        RE_Event p = event(RE_Event::LEFT_PRESS, 0.5f, 0.5f, 0, IV_OverlayObject::makePick(2, 0));
        shape->leftPress(p);
        RE_Event d = event(RE_Event::MOTION, c.toX, c.toY, 0, IV_OverlayObject::makePick(2, 0));
        shape->leftDrag(d);
        for (size_t i = 0; i < before.size(); ++i)
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_TRUE(std::isfinite(shape->getPoints()[i].getFloatElement(k)));
            }
        float x, y;
        shape->getValue(0, x, y);
        EXPECT_NEAR(x, 0.5f, 1e-5) << "the pivot point stays";
        if (c.mode == 6)
        {
            shape->getValue(3, x, y);
            EXPECT_NEAR(x, before[3].getFloatElement(0), 1e-5)
                << "factor 1 on an axis pressed on the pivot";
            EXPECT_NEAR(y, before[3].getFloatElement(1), 1e-5);
        }
        else
        {
            // A press on the pivot is angle 0: the drag to 45 degrees turns
            // (0.7, 0.7) onto the vertical through the pivot.
            shape->getValue(3, x, y);
            EXPECT_NEAR(x, 0.5f, 1e-4);
            EXPECT_NEAR(y, 0.5f + 0.2f * std::sqrt(2.0f), 1e-4);
        }
        RE_Event u = event(RE_Event::LEFT_RELEASE, c.toX, c.toY);
        shape->leftRelease(u);
    }

    // The cross moves with the pointer, and not while another holds the grab.
    CIV_CrossObject &cross = overlay->getPivot();
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.53f, 0.5f);
    cross.leftPress(p);
    RE_Event d = event(RE_Event::MOTION, 0.63f, 0.5f);
    cross.leftDrag(d);
    float x, y;
    cross.getPosition(x, y);
    EXPECT_NEAR(x, 0.6f, 1e-5) << "ten pixels";
    EXPECT_NEAR(y, 0.5f, 1e-5);
    RE_Event u = event(RE_Event::LEFT_RELEASE, 0.63f, 0.5f);
    cross.leftRelease(u);
    overlay->setGrab(true);
    cross.leftDrag(d);
    cross.getPosition(x, y);
    EXPECT_NEAR(x, 0.6f, 1e-5) << "another holds the grab";
    overlay->setGrab(false);
}

TEST_F(CIVRoto, DeleteAndNudge)
{
    addShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}});
    addShape({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}});
    open();
    ASSERT_EQ(overlay->getShapes().size(), 2u);
    CIV_BezierObject *first = overlay->getShapes()[0];
    CIV_BezierObject *second = overlay->getShapes()[1];
    first->setPoints(first->getPoints(), {0, 1, 0});
    second->setPoints(second->getPoints(), {1, 1, 0});
    recorder.take();
    UI_Action del(MSG_Address(), UI_Action::DELETE);
    delete overlay->handleMessage(&del);
    const Lines lines = recorder.take();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "post begin point delete");
    EXPECT_EQ(lines[1], "post points 3 2 4");
    EXPECT_EQ(lines.back(), "post end");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "post points 3 2 4 0 8 1"), lines.end())
        << "the second shape loses both points, the last first";
    bool listDelete = false;
    for (const std::string &line : lines)
        listDelete = listDelete || line.rfind("post op_action dellistparm", 0) == 0;
    EXPECT_TRUE(listDelete) << "the emptied shape's entry goes";
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_EQ(overlay->getShapes()[0], first);
    EXPECT_EQ(first->getNumPoints(), 2);

    // A nudge moves the selection in one "nudge" bloc, every write sent to
    // the node at once inside it.
    first->selectAll(true);
    overlay->nudge(1.0f, 0.0f);
    const Lines nudged = recorder.take();
    ASSERT_GE(nudged.size(), 3u);
    EXPECT_EQ(nudged[0], "send begin nudge");
    EXPECT_EQ(nudged.back(), "send end");
    for (const std::string &line : nudged)
        EXPECT_EQ(line.rfind("send ", 0), 0u) << line;
}

// Without its first point a closed shape starts at its second: every key
// of an animated shape is edited the same way and written whole, since
// removing values from each key cannot move its start.
TEST_F(CIVRoto, DeletingTheFirstPointOfAnAnimatedShape)
{
    PRM_Shape *shape = addShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}});
    std::vector<UT_Value> first;
    ASSERT_TRUE(shape->getShape(first, UT_Frame(1.0f)));
    std::vector<UT_Value> later(first);
    for (UT_Value &v : later)
        v = CIVshapeValue(v.getFloatElement(0) + 0.1f, v.getFloatElement(1));
    ASSERT_TRUE(shape->setKey(first, UT_Frame(1.0f), false, 0));
    ASSERT_TRUE(shape->setKey(later, UT_Frame(10.0f), false, 0));
    state->setCurrentTime(UT_Frame(1.0f));
    open();
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    overlay->getShapes()[0]->setPoints(overlay->getShapes()[0]->getPoints(), {1, 0, 0});
    recorder.take();
    UI_Action del(MSG_Address(), UI_Action::DELETE);
    delete overlay->handleMessage(&del);
    const Lines lines = recorder.take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "post setshape keys 6 (0.8 0.2) 6 (0.9 0.2)")
        << "both keys start at the former second point";
}

TEST_F(CIVRoto, ColoursOfNewShapes)
{
    SI_ColorPaletteOverlayOutline *palette = SI_ColorPaletteOverlayOutline::get();
    const int count = palette ? int(palette->getNumColors()) : 0;
    open();
    EXPECT_EQ(tableInt("figure_colorinc"), 1);
    state->getExtraValues().set("figure_curcolor", UT_Value(count > 0 ? count - 1 : 0), true);
    std::vector<int> indexes;
    for (int i = 0; i < 2; ++i)
    {
        mode(2);
        press(0.2f, 0.2f);
        drag(0.3f, 0.3f);
        release(0.3f, 0.3f);
        indexes.push_back(
            static_cast<CIV_RotoBezierObject *>(overlay->getShapes().back())->getColorIndex());
    }
    if (count > 0)
    {
        EXPECT_EQ(indexes, (std::vector<int>{count - 1, 0})) << "wraps round the palette";
    }
    state->getExtraValues().set("figure_colorinc", UT_Value(0), true);
    const int now = tableInt("figure_curcolor");
    mode(2);
    press(0.2f, 0.2f);
    drag(0.3f, 0.3f);
    release(0.3f, 0.3f);
    EXPECT_EQ(tableInt("figure_curcolor"), now) << "off keeps the index";

    // The strip's colour reaches the shape being drawn at once.
    mode(0);
    click(0.2f, 0.2f);
    ASSERT_NE(overlay->getCreating(), nullptr);
    state->getExtraValues().set("figure_curcolor", UT_Value(3), true);
    state->notify(IV_Notify::EXTRA_VALUE, -1);
    EXPECT_EQ(static_cast<CIV_RotoBezierObject *>(overlay->getCreating())->getColorIndex(), 3);
}

TEST_F(CIVRoto, FollowsTheList)
{
    PRM_Shape *shape = addShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}});
    shape->setFlag(PRM_Base::FLAG_LOCKED, true);
    addShape({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}});
    open();
    dispatch();
    ASSERT_EQ(overlay->getShapes().size(), 2u);
    EXPECT_TRUE(overlay->getShapes()[0]->isLocked()) << "a locked spline";
    EXPECT_FALSE(overlay->getShapes()[1]->isLocked());
    CIV_BezierObject *first = overlay->getShapes()[0];

    // Flags set on an entry, as the node's panel sets them, reach the
    // overlay only through the node's notice: hiding removes the entry's
    // object, showing brings one back, locking locks it, selecting selects
    // all its points.
    auto *entry = dynamic_cast<PRM_List *>(splines()->getParm(1));
    ASSERT_NE(entry, nullptr);
    auto setFlag = [&](unsigned flag, bool on) {
        OP_ActionParmFlag action(MSG_Address(), OP_ACTION_SET_FLAG, entry->getId(), int(flag), on);
        delete roto->handleMessage(&action);
    };
    setFlag(PRM_Base::FLAG_VISIBLE, false);
    EXPECT_EQ(overlay->getShapes().size(), 2u) << "nothing before the notice";
    dispatch();
    ASSERT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_EQ(overlay->getShapes()[0], first) << "the other object stays";
    setFlag(PRM_Base::FLAG_VISIBLE, true);
    dispatch();
    ASSERT_EQ(overlay->getShapes().size(), 2u);
    CIV_BezierObject *second = overlay->getShapes()[1];
    EXPECT_EQ(second->getShapeParm(), entry->findChild("spline")->getId());
    setFlag(PRM_Base::FLAG_LOCKED, true);
    dispatch();
    EXPECT_TRUE(second->isLocked());
    setFlag(PRM_Base::FLAG_LOCKED, false);
    dispatch();
    EXPECT_FALSE(second->isLocked());
    setFlag(PRM_Base::FLAG_SELECTED, true);
    dispatch();
    EXPECT_EQ(second->getSelection(), (CIV_ShapeSelection{1, 1, 1}));
    EXPECT_EQ(overlay->getShapes()[0], first);

    // A new entry's notice is posted: its object comes with the notice,
    // and the others stay the same objects (no rebuild). An entry hidden
    // before its notice arrives gets none.
    CIV_BezierObject *parked = park(0.5f, 0.5f, 0.6f, 0.5f);
    ASSERT_EQ(overlay->getShapes().size(), 3u);
    addShape({{0.5f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.6f}});
    const PRM_Id added = splines()->getParm(2)->getId();
    EXPECT_EQ(overlay->getShapes().size(), 3u) << "nothing before the notice";
    dispatch();
    ASSERT_EQ(overlay->getShapes().size(), 4u);
    EXPECT_EQ(overlay->getShapes()[0], first);
    EXPECT_EQ(overlay->getShapes()[1], second);
    EXPECT_EQ(overlay->getShapes()[2], parked);
    addShape({{0.3f, 0.5f}, {0.4f, 0.5f}, {0.4f, 0.6f}});
    splines()->getParm(3)->setFlag(PRM_Base::FLAG_VISIBLE, false);
    dispatch();
    EXPECT_EQ(overlay->getShapes().size(), 4u) << "a hidden entry";

    // A removed entry's notice is sent at once: only its object goes; the
    // parked shape, which is no entry of the node, stays.
    ASSERT_TRUE(dynamic_cast<PRM_VarList *>(splines())->removeGroup(added));
    ASSERT_EQ(overlay->getShapes().size(), 3u);
    EXPECT_EQ(overlay->getShapes()[0], first);
    EXPECT_EQ(overlay->getShapes()[1], second);
    EXPECT_EQ(overlay->getShapes()[2], parked);
    EXPECT_EQ(overlay->getCreating(), parked);
}

TEST_F(CIVRoto, FindsAShapeByItsEntryOrItsSpline)
{
    addShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}});
    addShape({{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}});
    splines()->getParm(1)->setFlag(PRM_Base::FLAG_VISIBLE, false);
    open();
    auto entryAt = [&](unsigned i) { return dynamic_cast<PRM_List *>(splines()->getParm(i)); };
    auto splineOf = [](PRM_List *entry) {
        return dynamic_cast<PRM_Shape *>(entry->findChild("spline"));
    };
    ASSERT_NE(entryAt(0), nullptr);
    ASSERT_NE(entryAt(1), nullptr);

    struct Case
    {
        const char *what;
        PRM_Id address;
        PRM_List *entry;
        bool visible;
    };
    const Case cases[] = {
        {"the first entry", entryAt(0)->getId(), entryAt(0), true},
        {"the first entry's spline", splineOf(entryAt(0))->getId(), entryAt(0), true},
        {"the hidden entry's spline", splineOf(entryAt(1))->getId(), entryAt(1), false},
        {"the list itself", splines()->getId(), nullptr, false},
    };
    for (const Case &c : cases)
    {
        // Outputs that a miss must clear.
        PRM_List *entry = entryAt(1);
        PRM_Shape *shape = splineOf(entryAt(1));
        bool visible = true;
        EXPECT_EQ(overlay->findShape(c.address, entry, shape, visible), c.entry != nullptr)
            << c.what;
        EXPECT_EQ(entry, c.entry) << c.what;
        EXPECT_EQ(shape, c.entry ? splineOf(c.entry) : nullptr) << c.what;
        EXPECT_EQ(visible, c.visible) << c.what;
    }
}
