#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// A roto node shown in the compositing viewer under X, as a user sees it:
// its shape drawn over the viewer read back from the window's pixels, a
// pick pass at a point's drawn pixel, and a real pointer drag of that
// point that writes the shape once.

#include "CIV_TestSupport.h"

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
#include "SI_ColorPaletteOverlayOutline.h"
#include "UI_Container.h"
#include "UI_Event.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>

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

class CIVRotoWindow : public CIV_WindowFixture
{
protected:
    const char *displayName() const override
    {
        const char *input = std::getenv("VONK_TEST_DISPLAY_INPUT");
        return input ? input : CIV_WindowFixture::displayName();
    }
    void startDisplay() override
    {
        CIV_WindowFixture::startDisplay();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ColorPaletteOverlayOutline::start());
        SI_ColorPaletteOverlayOutline::get()->setProjectName("RotoWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayOutline::stop();
        CIV_WindowFixture::stopDisplay();
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        CIV_WindowFixture::TearDown();
    }
    void pump()
    {
        for (int i = 0; i < 5; ++i)
        {
            RE_Server::get()->processEvents();
            dispatch();
        }
    }
    void open()
    {
        openWindow(W, H);
        pump();
    }
    CIV_RotoOverlay *overlay() const
    {
        if (IV_DockScrollArea *canvas = dock->getCanvas())
            for (UI_Feel *child : canvas->getChildren())
                if (auto *found = dynamic_cast<CIV_RotoOverlay *>(child))
                    return found;
        return nullptr;
    }
    ::Window canvasWindow() const
    {
        RE_ImageWindow *window = dock->getCanvas()->getImageWindow();
        return window ? window->getXWindow() : 0;
    }
    std::vector<unsigned long> shot(int &w, int &h)
    {
        Display *d = RE_Server::get()->getDisplay();
        IV_DockScrollArea *canvas = dock->getCanvas();
        for (int i = 0; i < 3; ++i)
        {
            pump();
            canvas->fullUpdate();
            canvas->redraw(true, false);
            XSync(d, False);
        }
        w = canvas->getRawPlacedWidth();
        h = canvas->getRawPlacedHeight();
        return readBack(d, canvasWindow(), w, h);
    }
    // A pointer move over the canvas window's pixel, by the X server.
    void moveTo(int x, int y)
    {
        Display *d = RE_Server::get()->getDisplay();
        int rx = 0, ry = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, canvasWindow(), DefaultRootWindow(d), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx, ry, 0);
        XSync(d, False);
        pump();
    }
    void button(bool down)
    {
        Display *d = RE_Server::get()->getDisplay();
        XTestFakeButtonEvent(d, 1, down ? True : False, 0);
        XSync(d, False);
        pump();
    }

    static constexpr int W = 900, H = 650;
    ShapeRecorder recorder;
};

bool
near(const std::vector<unsigned long> &px, int w, int h, int x, int y, unsigned long colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < w && v < h && (px[size_t(v * w + u)] & 0xffffff) == colour)
                return true;
        }
    return false;
}

} // namespace

TEST_F(CIVRotoWindow, ShapeIsDrawnPickedAndDragged)
{
    OP_Node *roto = make("roto", "r");
    static_cast<COP_Roto *>(roto)->addSpline(nullptr);
    auto *entry = dynamic_cast<PRM_List *>(roto->getParmList("splines")->getParm(0));
    ASSERT_NE(entry, nullptr);
    auto *spline = dynamic_cast<PRM_Shape *>(entry->findChild("spline"));
    ASSERT_NE(spline, nullptr);
    const float corners[4][2] = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}};
    std::vector<UT_Value> values;
    for (int i = 0; i < 4; ++i)
    {
        const float *p = corners[i], *next = corners[(i + 1) % 4];
        values.push_back(CIVshapeValue(p[0], p[1]));
        values.push_back(CIVshapeValue(p[0], p[1]));
        values.push_back(CIVshapeValue(next[0], next[1]));
    }
    ASSERT_TRUE(spline->setShapeAt(values, UT_Frame(1.0f), false));

    open();
    project->getSelection()->add(roto->getAddress());
    project->notifySelectionChanged();
    pump();
    ASSERT_EQ(state->getBufferNode(0), roto);
    CIV_RotoOverlay *shown = overlay();
    ASSERT_NE(shown, nullptr) << "the roto node's overlay is open over the image";
    ASSERT_EQ(shown->getShapes().size(), 1u);
    CIV_BezierObject *shape = shown->getShapes()[0];

    int w = 0, h = 0;
    const std::vector<unsigned long> px = shot(w, h);
    ASSERT_FALSE(px.empty());
    const IV_ViewInfo &view = state->getViewInfo();
    const UT_Color c = IV_OverlayObject::outlineColor(0, false);
    const unsigned long outline = (unsigned long)(c[0] * 255.0f + 0.5f) << 16 |
                                  (unsigned long)(c[1] * 255.0f + 0.5f) << 8 |
                                  (unsigned long)(c[2] * 255.0f + 0.5f);
    int x = 0, y = 0;
    view.unitToViewer(0.5f, 0.3f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, outline)) << "the bottom edge at " << x << "," << y;
    view.unitToViewer(0.3f, 0.5f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, outline)) << "the left edge";
    view.unitToViewer(0.5f, 0.5f, x, y);
    EXPECT_FALSE(near(px, w, h, x, y, outline)) << "nothing inside";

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
    std::vector<UT_Value> stored;
    ASSERT_TRUE(spline->getShape(stored, state->getCurrentTime()));
    ASSERT_EQ(stored.size(), values.size());
    EXPECT_NEAR(stored[0].getFloatElement(0) * float(view.myDisplayWidth - 1),
                0.3f * float(view.myDisplayWidth - 1) - 20.0f, 1.0f);
    EXPECT_NEAR(stored[3].getFloatElement(0), 0.7f, 1e-6) << "point 1 stays";
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
}
