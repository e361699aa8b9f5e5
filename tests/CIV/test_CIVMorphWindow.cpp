#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// A morph node shown in the compositing viewer under X, as a user sees it:
// a connection between two shapes drawn over the viewer and read back from
// the window's pixels, pick passes at a connection end and, in connect
// mode, at shapes of the other kind than the first pick, and a real
// pointer drag that slides the end along its shape and writes the
// connection once.

#include "CIV_CanvasTestSupport.h"

#include "CIV_Dock.h"
#include "CIV_MorphConObject.h"
#include "CIV_MorphMath.h"
#include "CIV_MorphOverlay.h"
#include "CIV_ShapeValues.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Morph.h"
#include "IV_DockScrollArea.h"
#include "IV_Notify.h"
#include "IV_ViewInfo.h"
#include "MSG_Undo.h"
#include "OP_ActionKeyShape.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "UT_CharString.h"
#include "UT_ValueMap.h"

#include <string>
#include <vector>

namespace {

// Keeps the connection writes.
class KeyRecorder : public COPUI_RequestRecorder
{
public:
    void inspect(const MSG_Message &msg, const Entry &) override
    {
        if (auto *key = dynamic_cast<const OP_ActionKeyShape *>(&msg))
            myKeys.push_back(key->getValues());
    }
    std::vector<std::vector<UT_Value>> myKeys;
};

// A straight edge from a to b as control values, tangents at its thirds.
std::vector<UT_Value>
line(float ax, float ay, float bx, float by)
{
    return {CIVshapeValue(ax, ay), CIVshapeValue(ax + (bx - ax) / 3, ay + (by - ay) / 3),
            CIVshapeValue(ax + 2 * (bx - ax) / 3, ay + 2 * (by - ay) / 3),
            CIVshapeValue(bx, by)};
}

class CIVMorphWindow : public CIV_CanvasFixture
{
protected:
    void startDisplay() override
    {
        CIV_CanvasFixture::startDisplay();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("MorphWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayGadget::stop();
        CIV_CanvasFixture::stopDisplay();
    }
    CIV_MorphOverlay *overlay() const { return canvasOverlay<CIV_MorphOverlay>(); }
    // The pick pass over a few pixels at (x, y): the address and value.
    bool pickAt(int x, int y, MSG_Address &address, int &value)
    {
        RE_Render *r = RE_Render::get();
        if (!r->beginPick(dock->getCanvas()->getImageWindow(), RE_Rect{x - 1, y - 1, 3, 3}))
            return false;
        overlay()->pickDraw(*r);
        return r->endPick(address, value);
    }
    void setMode(int mode)
    {
        state->getExtraValues().set("figure_mode", UT_Value(mode), true);
        state->notify(IV_Notify::EXTRA_VALUE, -1);
        pump();
    }
    // A morph node of a source line at y 0.3 and a target line at y 0.7,
    // both from x 0.2 to 0.8, connected at their middles; and an open and
    // a closed shape below them for connect mode. Shown in the viewer.
    void build()
    {
        morph = dynamic_cast<COP_Morph *>(make("morph", "m1"));
        ASSERT_NE(morph, nullptr);
        auto *splines = dynamic_cast<PRM_NamedVarList *>(morph->getParmList("splines"));
        const std::vector<UT_Value> shapes[] = {
            line(0.2f, 0.3f, 0.8f, 0.3f), line(0.2f, 0.7f, 0.8f, 0.7f),
            line(0.1f, 0.1f, 0.3f, 0.1f),
            {CIVshapeValue(0.6f, 0.05f), CIVshapeValue(0.6f, 0.05f), CIVshapeValue(0.8f, 0.05f),
             CIVshapeValue(0.8f, 0.05f), CIVshapeValue(0.8f, 0.05f), CIVshapeValue(0.7f, 0.2f),
             CIVshapeValue(0.7f, 0.2f), CIVshapeValue(0.7f, 0.2f), CIVshapeValue(0.6f, 0.05f)}};
        for (size_t i = 0; i < 4; ++i)
        {
            morph->addSpline(nullptr);
            auto *entry = dynamic_cast<PRM_List *>(splines->getParm(unsigned(i)));
            ASSERT_NE(entry, nullptr);
            dynamic_cast<PRM_Shape *>(entry->findChild("spline"))
                ->setShapeAt(shapes[i], UT_Frame(1.0f), false);
            dynamic_cast<PRM_Parm *>(entry->findChild("spline_closed"))
                ->setValue(UT_Value(i == 3 ? 1 : 0), UT_Frame(1.0f), true, false);
            dynamic_cast<PRM_Parm *>(entry->findChild("spline_type"))
                ->setValue(UT_Value(i == 1 ? 1 : 0), UT_Frame(1.0f), true, false);
        }
        morph->addConnection(nullptr);
        auto *con = dynamic_cast<PRM_List *>(morph->getParmList("connections")->getParm(0));
        ASSERT_NE(con, nullptr);
        const char *ends[] = {"connection_spline_references.source",
                              "connection_spline_references.destination"};
        for (int side = 0; side < 2; ++side)
            dynamic_cast<PRM_Parm *>(con->findChild(ends[side]))
                ->setValue(UT_Value(CIVmorphReference(morph->getFullPath().buffer(),
                                                      splines->getGroupName(unsigned(side)))
                                        .c_str()),
                           UT_Frame(1.0f), true, false);
        points = dynamic_cast<PRM_Shape *>(con->findChild("connection_points"));
        const float half[2] = {0.5f, 0.5f};
        points->setShapeAt({UT_Value(2, half)}, UT_Frame(1.0f), false);

        openWindow(W, H);
        pump();
        project->getSelection()->add(morph->getAddress());
        project->notifySelectionChanged();
        pump();
        ASSERT_EQ(state->getBufferNode(0), morph);
        ASSERT_NE(overlay(), nullptr) << "the morph node's overlay is open over the image";
    }

    COP_Morph *morph = nullptr;
    PRM_Shape *points = nullptr;
    KeyRecorder recorder;
};

} // namespace

TEST_F(CIVMorphWindow, ConnectionIsDrawnPickedAndDragged)
{
    build();
    CIV_MorphOverlay *shown = overlay();
    ASSERT_EQ(shown->getShapes().size(), 4u);
    ASSERT_EQ(shown->getConnections().size(), 1u);
    CIV_MorphConObject *con = shown->getConnections()[0];
    setMode(8);
    ASSERT_EQ(shown->getFigureMode(), 8);

    int w = 0, h = 0;
    const std::vector<unsigned long> px = shot(w, h);
    ASSERT_FALSE(px.empty());
    const IV_ViewInfo &view = state->getViewInfo();
    const unsigned long connection = pixelOf(CIV_MorphConObject::lineColor());
    const unsigned long source = pixelOf(IV_OverlayObject::gadgetColor(10, false));
    const unsigned long target = pixelOf(IV_OverlayObject::gadgetColor(11, false));
    EXPECT_EQ(connection, 0xcccc33ul);
    int x = 0, y = 0;
    view.unitToViewer(0.5f, 0.5f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, connection)) << "the line between the ends at " << x << ","
                                                  << y;
    view.unitToViewer(0.3f, 0.3f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, source)) << "the source shape";
    view.unitToViewer(0.3f, 0.7f, x, y);
    EXPECT_TRUE(near(px, w, h, x, y, target)) << "the target shape";
    view.unitToViewer(0.3f, 0.5f, x, y);
    EXPECT_FALSE(near(px, w, h, x, y, connection)) << "nothing beside the line";
    // The source end's square, its outline four pixels from the end.
    int ex = 0, ey = 0;
    view.unitToViewer(0.5f, 0.3f, ex, ey);
    EXPECT_TRUE(near(px, w, h, ex - 4, ey - 4, connection)) << "the end's square";

    // A pick pass at the end's pixel answers that end.
    MSG_Address address;
    int value = 0;
    ASSERT_TRUE(pickAt(ex, ey, address, value));
    EXPECT_EQ(address, con->getAddress());
    EXPECT_EQ(uint32_t(value), IV_OverlayObject::makePick(1, 0));

    // A real drag of 30 pixels right slides it along its line and writes
    // the connection once.
    COPUI_Request::setRecorder(&recorder);
    moveTo(ex, ey);
    button(true);
    moveTo(ex + 15, ey + 6);
    moveTo(ex + 30, ey + 6);
    button(false);
    COPUI_Request::setRecorder(nullptr);
    ASSERT_EQ(recorder.myKeys.size(), 1u);
    ASSERT_EQ(recorder.myKeys[0].size(), 1u);
    const float moved = recorder.myKeys[0][0].getFloatElement(0);
    EXPECT_NEAR(moved, 0.5f + 30.0f / (0.6f * float(view.myDisplayWidth - 1)), 0.01f);
    EXPECT_NEAR(recorder.myKeys[0][0].getFloatElement(1), 0.5f, 1e-6) << "the target end stays";

    // The same drag delivered, from the node's points again: one undo
    // step, and the end drawn there.
    con->loadFromNode();
    ASSERT_NEAR(con->getPoints()[0].getFloatElement(0), 0.5f, 1e-6);
    const int blocks = MSG_Undo::get()->getNumUndoBlocks();
    moveTo(ex, ey);
    button(true);
    moveTo(ex + 30, ey);
    button(false);
    pump();
    std::vector<UT_Value> stored;
    ASSERT_TRUE(points->getShape(stored, state->getCurrentTime()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0].getFloatElement(0), moved, 0.01f);
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
    const std::vector<unsigned long> after = shot(w, h);
    view.unitToViewer(0.2f + 0.6f * stored[0].getFloatElement(0), 0.3f, x, y);
    EXPECT_TRUE(pickAt(x, y, address, value));
    EXPECT_EQ(uint32_t(value), IV_OverlayObject::makePick(1, 0)) << "the end is there now";
    // Selected, so filled; the pointer still over it, in the hover colour
    // (the line colour's hue turned a quarter round).
    const unsigned long hover = pixelOf(CIV_MorphConObject::hoverColor());
    EXPECT_EQ(hover, 0x33cc80ul);
    EXPECT_TRUE(near(after, w, h, x, y, hover));
    EXPECT_FALSE(near(after, w, h, ex, ey - 4, connection)) << "no square where it was";
}

TEST_F(CIVMorphWindow, ConnectModePicksOnlyShapesOfTheFirstKind)
{
    build();
    CIV_MorphOverlay *shown = overlay();
    setMode(7);
    ASSERT_EQ(shown->getFigureMode(), 7);
    const IV_ViewInfo &view = state->getViewInfo();
    int x = 0, y = 0;
    MSG_Address address;
    int value = 0;
    // The two connected lines cannot be picked; the free open shape can.
    view.unitToViewer(0.3f, 0.3f, x, y);
    EXPECT_FALSE(pickAt(x, y, address, value) && address == shown->getAddress() &&
                 uint32_t(value) == CIV_MorphOverlay::shapePick(0))
        << "a connected shape";
    view.unitToViewer(0.2f, 0.1f, x, y);
    ASSERT_TRUE(pickAt(x, y, address, value));
    EXPECT_EQ(address, shown->getAddress());
    EXPECT_EQ(uint32_t(value), CIV_MorphOverlay::shapePick(2));
    int cx = 0, cy = 0;
    view.unitToViewer(0.7f, 0.05f, cx, cy);
    ASSERT_TRUE(pickAt(cx, cy, address, value));
    EXPECT_EQ(uint32_t(value), CIV_MorphOverlay::shapePick(3)) << "the closed shape";

    // A real click on the open shape: now the closed one is not pickable
    // and draws dashed; the open one is.
    moveTo(x, y);
    button(true);
    button(false);
    ASSERT_EQ(shown->getFirstShape(), 2);
    ASSERT_FALSE(shown->isPickingFirst());
    EXPECT_FALSE(pickAt(cx, cy, address, value) &&
                 uint32_t(value) == CIV_MorphOverlay::shapePick(3))
        << "closed after open";
    ASSERT_TRUE(pickAt(x, y, address, value));
    EXPECT_EQ(uint32_t(value), CIV_MorphOverlay::shapePick(2));

    // A second click on the same shape makes it a boundary: a new
    // connection of the shape to itself, keyed at frame 1.
    moveTo(x, y);
    button(true);
    button(false);
    pump();
    ASSERT_EQ(morph->getParmList("connections")->getNumParms(), 2u);
    auto *entry = dynamic_cast<PRM_List *>(morph->getParmList("splines")->getParm(2));
    int type = -1;
    ASSERT_TRUE(morph->evalInt(entry->findChild("spline_type")->getId(), type, UT_Frame(1.0f)));
    EXPECT_EQ(type, 2);
    EXPECT_TRUE(shown->isPickingFirst());
    // Its handles follow the new entry, and the shape is taken now.
    ASSERT_EQ(shown->getConnections().size(), 2u);
    const CIV_MorphConObject *boundary = shown->getConnections()[1];
    EXPECT_EQ(boundary->getPoints().size(), 4u);
    EXPECT_TRUE(boundary->isSameShape());
    EXPECT_FALSE(shown->canPickShape(2));
    EXPECT_FALSE(pickAt(x, y, address, value) && address == shown->getAddress())
        << "a connected shape is not picked";
}
