#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// A roto node shown in the compositing viewer under X, as a user sees it:
// its shape drawn over the viewer read back from the window's pixels, a
// pick pass at a point's drawn pixel, and a real pointer drag of that
// point that writes the shape once; a shape left half drawn by a mode
// change, drawn closed and then finished; the pivot cross picked and
// dragged; tangent drags and the Shift constraints, with the values the
// node gets.

#include "CIV_CanvasTestSupport.h"

#include "CIV_CrossObject.h"
#include "CIV_Dock.h"
#include "CIV_RotoBezierObject.h"
#include "CIV_RotoOverlay.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Roto.h"
#include "DOCK_Dock.h"
#include "FC_Shape.h"
#include "ICON_DefaultIconMgr.h"
#include "IV_DockScrollArea.h"
#include "IV_ViewInfo.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionSetShape.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "PRM_List.h"
#include "PRM_Shape.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "UI_Container.h"
#include "UI_Event.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Keeps the shape writes.
class ShapeRecorder : public COPUI_RequestRecorder
{
public:
    void inspect(const MSG_Message &msg, const Entry &) override
    {
        if (auto *set = dynamic_cast<const OP_ActionSetShape *>(&msg))
            if (set->getShape())
                myShapes.push_back(set->getShape()->getDefaultValue());
    }
    std::vector<std::vector<UT_Value>> myShapes;
};

class CIVRotoWindow : public CIV_CanvasFixture
{
protected:
    void startDisplay() override
    {
        CIV_CanvasFixture::startDisplay();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ColorPaletteOverlayOutline::start());
        SI_ColorPaletteOverlayOutline::get()->setProjectName("RotoWindow");
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("RotoWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayGadget::stop();
        SI_ColorPaletteOverlayOutline::stop();
        CIV_CanvasFixture::stopDisplay();
    }
    void open()
    {
        openWindow(W, H);
        pump();
    }
    CIV_RotoOverlay *overlay() const { return canvasOverlay<CIV_RotoOverlay>(); }
    // A modifier key held down or let go, by the X server.
    void key(KeySym sym, bool down)
    {
        Display *d = RE_Server::get()->getDisplay();
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, 0);
        XSync(d, False);
        pump();
    }
    void click(int x, int y)
    {
        moveTo(x, y);
        button(true);
        button(false);
    }
    // A press at (x, y), two steps to (x + dx, y + dy) and the release.
    void dragBy(int x, int y, int dx, int dy)
    {
        moveTo(x, y);
        button(true);
        moveTo(x + dx / 2, y + dy / 2);
        moveTo(x + dx, y + dy);
        button(false);
    }
    // The viewer pixel of an image position.
    void at(float u, float v, int &x, int &y) const { state->getViewInfo().unitToViewer(u, v, x, y); }
    // A roto node with a shape of the values (none when empty) shown in
    // the opened viewer, its overlay returned.
    CIV_RotoOverlay *showRoto(const std::vector<UT_Value> &values)
    {
        roto = make("roto", "r");
        if (!values.empty())
        {
            static_cast<COP_Roto *>(roto)->addSpline(nullptr);
            auto *entry = dynamic_cast<PRM_List *>(roto->getParmList("splines")->getParm(0));
            spline = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("spline")) : nullptr;
            if (!spline || !spline->setShapeAt(values, UT_Frame(1.0f), false))
                return nullptr;
        }
        open();
        project->getSelection()->add(roto->getAddress());
        project->notifySelectionChanged();
        pump();
        return state->getBufferNode(0) == roto ? overlay() : nullptr;
    }
    std::vector<UT_Value> stored() const
    {
        std::vector<UT_Value> out;
        if (spline)
            spline->getShape(out, state->getCurrentTime());
        return out;
    }
    // The outline colour of palette entry 0 as a pixel.
    static unsigned long outline();

    ShapeRecorder recorder;
    OP_Node *roto = nullptr;
    PRM_Shape *spline = nullptr;
};

// A closed shape of corner points (tangents on their points) with the
// tangents given for some points: {point, in x, in y, out x, out y}.
std::vector<UT_Value>
cornerShape(const std::vector<std::pair<float, float>> &points,
            const std::vector<std::array<float, 5>> &tangents = {})
{
    std::vector<UT_Value> values = CIVcornerShape(points);
    // Value 3i is point i, 3i - 1 its in-tangent (wrapping) and 3i + 1 its out-tangent.
    const int n = int(values.size());
    for (const auto &t : tangents)
    {
        const int i = int(t[0]);
        values[size_t((3 * i - 1 + n) % n)] = CIVshapeValue(t[1], t[2]);
        values[size_t(3 * i + 1)] = CIVshapeValue(t[3], t[4]);
    }
    return values;
}

unsigned long
CIVRotoWindow::outline()
{
    return pixelOf(IV_OverlayObject::outlineColor(0, false));
}

} // namespace

TEST_F(CIVRotoWindow, ShapeIsDrawnPickedAndDragged)
{
    const std::vector<UT_Value> values =
        cornerShape({{0.3f, 0.3f}, {0.7f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}});
    CIV_RotoOverlay *shown = showRoto(values);
    ASSERT_NE(shown, nullptr) << "the roto node's overlay is open over the image";
    ASSERT_EQ(shown->getShapes().size(), 1u);
    CIV_BezierObject *shape = shown->getShapes()[0];

    int w = 0, h = 0;
    const std::vector<unsigned long> px = shot(w, h);
    ASSERT_FALSE(px.empty());
    const IV_ViewInfo &view = state->getViewInfo();
    int x = 0, y = 0;
    view.unitToViewer(0.5f, 0.3f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, outline())) << "the bottom edge at " << x << "," << y;
    view.unitToViewer(0.3f, 0.5f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, outline())) << "the left edge";
    view.unitToViewer(0.5f, 0.5f, x, y);
    EXPECT_FALSE(near(px, w, h, x, y, outline())) << "nothing inside";

    // A pick pass over a few pixels at point 2's drawn square answers it.
    int px2 = 0, py2 = 0;
    view.unitToViewer(0.7f, 0.7f, px2, py2);
    RE_Render *r = RE_Render::get();
    ASSERT_TRUE(r->beginPick(dock->getCanvas()->getImageWindow(), RE_Rect{px2 - 1, py2 - 1, 3, 3}));
    shown->pickDraw(*r);
    MSG_Address address;
    int value = 0;
    ASSERT_TRUE(r->endPick(address, value));
    EXPECT_EQ(address, shape->getAddress());
    EXPECT_EQ(uint32_t(value), IV_OverlayObject::makePick(2, 2));

    // A real drag of that point by 20 pixels right writes one shape that
    // moves only point 2.
    COPUI_Request::setRecorder(&recorder);
    moveTo(px2, py2);
    button(true);
    moveTo(px2 + 10, py2);
    moveTo(px2 + 20, py2);
    button(false);
    ASSERT_EQ(recorder.myShapes.size(), 1u);
    const std::vector<UT_Value> &after = recorder.myShapes[0];
    ASSERT_EQ(after.size(), values.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        const bool moved = i >= 5 && i <= 7;  // point 2 and its tangents
        const float dx = after[i].getFloatElement(0) - values[i].getFloatElement(0);
        const float dy = after[i].getFloatElement(1) - values[i].getFloatElement(1);
        EXPECT_NEAR(dy, 0.0f, 1e-4) << i;
        if (moved)
        {
            EXPECT_NEAR(dx * float(view.myDisplayWidth - 1), 20.0f, 1.0f) << i;
        }
        else
        {
            EXPECT_NEAR(dx, 0.0f, 1e-6) << i;
        }
    }

    COPUI_Request::setRecorder(nullptr);

    // The same drag delivered: point 0 moves 20 pixels left in the node, as
    // one undo step.
    int px0 = 0, py0 = 0;
    view.unitToViewer(0.3f, 0.3f, px0, py0);
    const int blocks = MSG_Undo::get()->getNumUndoBlocks();
    moveTo(px0, py0);
    button(true);
    moveTo(px0 - 10, py0);
    moveTo(px0 - 20, py0);
    button(false);
    pump();
    const std::vector<UT_Value> now = stored();
    ASSERT_EQ(now.size(), values.size());
    EXPECT_NEAR(now[0].getFloatElement(0) * float(view.myDisplayWidth - 1),
                0.3f * float(view.myDisplayWidth - 1) - 20.0f, 1.0f);
    EXPECT_NEAR(now[3].getFloatElement(0), 0.7f, 1e-6) << "point 1 stays";
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
}

// A shape left with three points by a change to the edit mode is parked
// among the shapes and drawn as they are, its closing segment too; back
// in the spline mode it is drawn on, and a press on its start marker
// gives the node one closed shape of the three points.
TEST_F(CIVRotoWindow, AParkedShapeIsDrawnClosedAndFinishedLater)
{
    CIV_RotoOverlay *shown = showRoto({});
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getFigureMode(), 0);
    const float points[3][2] = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.5f, 0.7f}};
    int x = 0, y = 0;
    for (const auto &p : points)
    {
        at(p[0], p[1], x, y);
        click(x, y);
    }
    CIV_BezierObject *drawn = shown->getCreating();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getNumPoints(), 4) << "three placed and the rubber point";

    ASSERT_TRUE(run("Set Edit Points Mode"));
    pump();
    ASSERT_EQ(shown->getShapes().size(), 1u);
    EXPECT_EQ(shown->getShapes()[0], drawn);
    EXPECT_EQ(drawn->getNumPoints(), 3);
    int w = 0, h = 0;
    const std::vector<unsigned long> px = shot(w, h);
    ASSERT_FALSE(px.empty());
    struct Probe
    {
        const char *what;
        float u, v;
        bool drawn;
    };
    const Probe probes[] = {
        {"the first segment", 0.5f, 0.3f, true},
        {"the second segment", 0.6f, 0.5f, true},
        {"the closing segment", 0.4f, 0.5f, true},
        {"inside", 0.5f, 0.45f, false},
    };
    for (const Probe &p : probes)
    {
        at(p.u, p.v, x, y);
        EXPECT_EQ(near(px, w, h, x, y, outline()), p.drawn) << p.what << " at " << x << "," << y;
    }

    ASSERT_TRUE(run("Set Create Spline Mode"));
    pump();
    EXPECT_EQ(shown->getCreating(), drawn);
    EXPECT_TRUE(shown->getShapes().empty());
    at(0.3f, 0.3f, x, y);
    click(x, y);
    pump();
    EXPECT_EQ(shown->getFigureMode(), 3);
    PRM_List *splines = roto->getParmList("splines");
    ASSERT_EQ(splines->getNumParms(), 1u);
    auto *entry = dynamic_cast<PRM_List *>(splines->getParm(0));
    spline = entry ? dynamic_cast<PRM_Shape *>(entry->findChild("spline")) : nullptr;
    const std::vector<UT_Value> made = stored();
    ASSERT_EQ(made.size(), 9u) << "closed, three points";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(made[size_t(3 * i)].getFloatElement(0), points[i][0], 0.005f) << i;
        EXPECT_NEAR(made[size_t(3 * i)].getFloatElement(1), points[i][1], 0.005f) << i;
    }
}

// The pivot cross of the rotate mode draws its one handle under the pick
// value 0, which a pick pass tells from nothing picked; a real drag
// pressed beside its centre moves it by the pointer's way, and a drag on
// empty image (a rubber band) leaves it.
TEST_F(CIVRotoWindow, ThePivotCrossIsPickedAndDragged)
{
    CIV_RotoOverlay *shown =
        showRoto(cornerShape({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}}));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(run("Set Rotate Mode"));
    pump();
    ASSERT_TRUE(shown->isPivotShown());
    CIV_CrossObject &cross = shown->getPivot();
    int cx = 0, cy = 0;
    at(0.5f, 0.5f, cx, cy);

    int w = 0, h = 0;
    std::vector<unsigned long> px = shot(w, h);
    const unsigned long gadget = pixelOf(IV_OverlayObject::gadgetColor(4, false));
    EXPECT_TRUE(near(px, w, h, cx + 6, cy, gadget)) << "its horizontal arm";
    EXPECT_TRUE(near(px, w, h, cx, cy - 6, gadget)) << "its vertical arm";

    RE_Render *r = RE_Render::get();
    struct Pick
    {
        const char *what;
        int x, y;
        bool hit;
    };
    const Pick picks[] = {{"on the cross", cx + 5, cy, true}, {"on empty image", cx + 40, cy + 40, false}};
    for (const Pick &p : picks)
    {
        ASSERT_TRUE(r->beginPick(dock->getCanvas()->getImageWindow(), RE_Rect{p.x - 1, p.y - 1, 3, 3}));
        shown->pickDraw(*r);
        MSG_Address address;
        int value = -1;
        EXPECT_EQ(r->endPick(address, value), p.hit) << p.what;
        if (p.hit)
        {
            EXPECT_EQ(address, cross.getAddress()) << p.what;
            EXPECT_EQ(value, 0) << p.what;
        }
    }

    COPUI_Request::setRecorder(&recorder);
    dragBy(cx + 3, cy, 10, 0);
    const IV_ViewInfo &view = state->getViewInfo();
    float u = 0, v = 0;
    cross.getPosition(u, v);
    EXPECT_NEAR((u - 0.5f) * float(view.myDisplayWidth - 1), 10.0f, 0.6f);
    EXPECT_NEAR(v, 0.5f, 1e-4);
    px = shot(w, h);
    EXPECT_TRUE(near(px, w, h, cx + 10, cy - 6, gadget)) << "drawn where it went";

    dragBy(cx + 40, cy + 40, 20, 20);
    float u2 = 0, v2 = 0;
    cross.getPosition(u2, v2);
    EXPECT_EQ(u2, u);
    EXPECT_EQ(v2, v);
    EXPECT_TRUE(recorder.myShapes.empty()) << "the cross writes nothing";
}

// Tangent drags and the Shift constraints by real pointer drags, with the
// shape the node gets: joined tangents turn together, broken ones apart,
// Ctrl keeps the opposite length; Shift keeps the larger movement of a
// point drag and scales both axes alike in the scale mode.
TEST_F(CIVRotoWindow, TangentDragsAndShiftConstraints)
{
    // Point 1 at (0.7, 0.3) is smooth, its tangents 0.1 to either side.
    const std::vector<UT_Value> values = cornerShape(
        {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}}, {{1, 0.6f, 0.3f, 0.8f, 0.3f}});
    CIV_RotoOverlay *shown = showRoto(values);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getShapes().size(), 1u);
    CIV_BezierObject *shape = shown->getShapes()[0];
    const IV_ViewInfo &view = state->getViewInfo();
    // Image units per viewer pixel, and the pixel scale of the tangent
    // maths.
    const float ux = 1.0f / float(view.myDisplayWidth - 1), uy = 1.0f / float(view.myDisplayHeight - 1);
    const float sw = float(view.myDisplayWidth), sh = float(view.myDisplayHeight);
    auto get = [](const std::vector<UT_Value> &v, int i, int k) {
        return v[size_t(i)].getFloatElement(k);
    };

    typedef std::function<void(const std::vector<UT_Value> &)> Check;
    struct Case
    {
        const char *name;
        const char *command;
        float selectU, selectV;  // the point clicked first
        float pressU, pressV;    // the handle dragged
        KeySym key;
        int dx, dy;              // the drag, in viewer pixels
        Check check;
    };
    const Case cases[] = {
        {"joined tangents turn together", "Set Edit Points Mode", 0.7f, 0.3f, 0.8f, 0.3f, 0, 0, -30,
         [&](const std::vector<UT_Value> &v) {
             EXPECT_NEAR(get(v, 4, 0), 0.8f, ux);
             EXPECT_NEAR(get(v, 4, 1), 0.3f + 30 * uy, 1.5f * uy);
             EXPECT_NEAR(get(v, 2, 0), 2 * 0.7f - get(v, 4, 0), 1e-4) << "mirrored";
             EXPECT_NEAR(get(v, 2, 1), 2 * 0.3f - get(v, 4, 1), 1e-4);
         }},
        {"broken tangents turn alone", "Set Edit Handles Mode", 0.7f, 0.3f, 0.8f, 0.3f, 0, 0, -30,
         [&](const std::vector<UT_Value> &v) {
             EXPECT_NEAR(get(v, 4, 1), 0.3f + 30 * uy, 1.5f * uy);
             EXPECT_NEAR(get(v, 2, 0), 0.6f, 1e-6) << "the opposite stays";
             EXPECT_NEAR(get(v, 2, 1), 0.3f, 1e-6);
         }},
        {"Ctrl keeps the opposite length", "Set Edit Points Mode", 0.7f, 0.3f, 0.8f, 0.3f,
         XK_Control_L, 60, -60, [&](const std::vector<UT_Value> &v) {
             const float ix = (get(v, 2, 0) - 0.7f) * sw, iy = (get(v, 2, 1) - 0.3f) * sh;
             const float ox = (get(v, 4, 0) - 0.7f) * sw, oy = (get(v, 4, 1) - 0.3f) * sh;
             EXPECT_NEAR(std::hypot(ix, iy), 0.1f * sw, 0.01f * sw) << "the opposite's length";
             EXPECT_GT(std::hypot(ox, oy), 0.1f * sw + 40) << "the dragged one grew";
             EXPECT_NEAR(ix * oy - iy * ox, 0.0f, 0.01f * std::hypot(ix, iy) * std::hypot(ox, oy))
                 << "opposite directions";
             EXPECT_LT(ix * ox + iy * oy, 0.0f);
         }},
        {"Shift keeps the larger movement", "Set Edit Points Mode", 0.7f, 0.3f, 0.7f, 0.3f,
         XK_Shift_L, 24, 8, [&](const std::vector<UT_Value> &v) {
             for (int i : {2, 3, 4})
             {
                 EXPECT_NEAR(get(v, i, 0), get(values, i, 0) + 24 * ux, 1.5f * ux) << i;
                 EXPECT_NEAR(get(v, i, 1), get(values, i, 1), 1e-6) << i;
             }
             EXPECT_NEAR(get(v, 6, 0), 0.7f, 1e-6) << "point 2 stays";
         }},
        {"the scale mode scales the dragged axis", "Set Scale Mode", 0.7f, 0.7f, 0.7f, 0.7f, 0, 30,
         0, [&](const std::vector<UT_Value> &v) {
             EXPECT_GT(get(v, 6, 0), 0.7f + 20 * ux);
             EXPECT_NEAR(get(v, 6, 1), 0.7f, 1e-5);
         }},
        {"Shift scales both axes alike", "Set Scale Mode", 0.7f, 0.7f, 0.7f, 0.7f, XK_Shift_L, 30, 0,
         [&](const std::vector<UT_Value> &v) {
             EXPECT_GT(get(v, 6, 0), 0.7f + 10 * ux);
             EXPECT_NEAR(get(v, 6, 0) - 0.5f, get(v, 6, 1) - 0.5f, 1e-5) << "about the pivot";
             EXPECT_NEAR(get(v, 3, 0), 0.7f, 1e-6) << "point 1 stays";
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(spline->setShapeAt(values, UT_Frame(1.0f), false));
        pump();
        shape->loadFromNode();
        shape->selectAll(false);
        ASSERT_TRUE(run(c.command));
        pump();
        int x = 0, y = 0;
        at(c.selectU, c.selectV, x, y);
        click(x, y);
        ASSERT_TRUE(shape->getSelection()[c.selectU < 0.75f && c.selectV < 0.5f ? 1 : 2]);
        // The key goes down once the button is: with Shift the press
        // itself would toggle the point's selection.
        at(c.pressU, c.pressV, x, y);
        moveTo(x, y);
        button(true);
        if (c.key)
            key(c.key, true);
        moveTo(x + c.dx / 2, y + c.dy / 2);
        moveTo(x + c.dx, y + c.dy);
        button(false);
        if (c.key)
            key(c.key, false);
        pump();
        const std::vector<UT_Value> now = stored();
        ASSERT_EQ(now.size(), values.size());
        c.check(now);
    }
}
