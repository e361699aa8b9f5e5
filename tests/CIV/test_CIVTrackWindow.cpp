#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The tracker overlay in a viewer window as a user sees and uses it: the
// point's feature and search boxes read back where the view puts them,
// and a drag of the point with the X test extension, which writes one
// position key at the current frame in one undo step.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_DockStripTrack.h"
#include "CIV_State.h"
#include "CIV_TrackObject.h"
#include "CIV_TrackOverlay.h"
#include "COPUI_Environment.h"
#include "COP_Track.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "IV_DockScrollArea.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "PRM_VarList.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "UI_Container.h"
#include "UT_Value.h"

#include <X11/extensions/XTest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class CIVTrackWindow : public CIV_WindowFixture
{
protected:
    // The handles' colours, at the palettes' defaults in a project of the
    // test's own.
    void startDisplay() override
    {
        CIV_WindowFixture::startDisplay();
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("TrackWindow");
        ASSERT_TRUE(SI_ColorPaletteOverlayOutline::start());
        SI_ColorPaletteOverlayOutline::get()->setProjectName("TrackWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayOutline::stop();
        SI_ColorPaletteOverlayGadget::stop();
        CIV_WindowFixture::stopDisplay();
    }
    // A track node with one point at the middle, shown in the viewer.
    void open()
    {
        track = dynamic_cast<COP_Track *>(make("track", "tracker"));
        ASSERT_TRUE(track);
        auto *points = dynamic_cast<PRM_VarList *>(track->getParmList("points"));
        ASSERT_TRUE(points);
        PRM_Id id(0);
        ASSERT_TRUE(points->addDefaultGroup(id));
        for (const char *axis : {"position.x", "position.y"})
            ASSERT_TRUE(parm(axis)->setKey(UT_Value(0.5f), UT_Frame(1.0f), true));
        openWindow();
        dock->showNode(track, 0);
        state->setCurrentTime(UT_Frame(3.0f));
        dispatch();
        overlay = nullptr;
        if (IV_DockScrollArea *canvas = dock->getCanvas())
            for (UI_Feel *child : canvas->getChildren())
                if (auto *found = dynamic_cast<CIV_TrackOverlay *>(child))
                    overlay = found;
        ASSERT_TRUE(overlay) << "the tracker overlay opens over a track node";
        ASSERT_EQ(overlay->getPointObjects().size(), 1u);
    }
    PRM_Parm *parm(const char *member)
    {
        return track->getParm((std::string("points.Point1.") + member).c_str());
    }
    void pump()
    {
        RE_Server::get()->processEvents();
        dispatch();
    }
    // A point in image units as a pixel of the top window.
    void toWindow(float u, float v, int &x, int &y)
    {
        state->getViewInfo().unitToViewer(u, v, x, y);
        UI_Feel *canvas = dock->getCanvas();
        Display *d = RE_Server::get()->getDisplay();
        ::Window child = 0;
        XTranslateCoordinates(d, canvas->getWindow()->getXWindow(),
                              top->getOwnWindow()->getXWindow(), x, y, &x, &y, &child);
    }
    unsigned long at(const std::vector<unsigned long> &px, int x, int y) const
    {
        return px[size_t(y) * W + size_t(x)] & 0xffffff;
    }

    COP_Track *track = nullptr;
    CIV_TrackOverlay *overlay = nullptr;
};

TEST_F(CIVTrackWindow, BoxesAreDrawnWhereTheViewPutsThem)
{
    open();
    CIV_TrackObject *point = overlay->getPointObjects()[0];
    const UT_Frame t = state->getCurrentTime();
    float fw = 0, fh = 0, sw = 0, sh = 0;
    point->featureSize(t, fw, fh);
    point->searchSize(t, sw, sh);
    ASSERT_GT(fw, 0.0f);
    ASSERT_GT(sw, fw);
    const std::vector<unsigned long> px = shot();
    ASSERT_FALSE(px.empty());
    // Along the row through the point: the search box's left edge, the
    // feature box's left edge, and plain image between them.
    int sx = 0, fx = 0, y = 0, cx = 0, cy = 0;
    toWindow(0.5f - 0.5f * sw, 0.5f, sx, y);
    toWindow(0.5f - 0.5f * fw, 0.5f, fx, y);
    toWindow(0.5f, 0.5f, cx, cy);
    ASSERT_GT(fx - sx, 6) << "the boxes lie apart";
    const unsigned long between = at(px, (sx + fx) / 2, y);
    auto drawnNear = [&](int x) {
        for (int d = -1; d <= 1; ++d)
            if (at(px, x + d, y) != between)
                return true;
        return false;
    };
    EXPECT_TRUE(drawnNear(sx)) << "search box edge at x " << sx;
    EXPECT_TRUE(drawnNear(fx)) << "feature box edge at x " << fx;
    EXPECT_NE(at(px, sx, y), at(px, fx, y)) << "the two boxes have their own colours";
    EXPECT_NE(at(px, cx + 3, cy), between) << "the point's cross";
}

TEST_F(CIVTrackWindow, TheTrackStripOpensWithTheOverlayAndClosesWithIt)
{
    OP_Node *plate = make("color", "plate");
    ASSERT_TRUE(plate);
    open();
    shot();
    DOCK_ChildCreator *creator = CIV_DockStripTrack::getCreator();
    ASSERT_TRUE(creator);
    DOCK_Child *strip = dock->findChild(creator->getId());
    ASSERT_TRUE(strip) << "the Track strip is made with the overlay";
    EXPECT_TRUE(strip->isOpen());
    EXPECT_GT(strip->getRequestedWidth(), 0);
    EXPECT_GT(strip->getRequestedHeight(), 0);

    // Another node in the viewer: the overlay goes, and its strip with it.
    dock->showNode(plate, 0);
    dispatch();
    shot();
    strip = dock->findChild(creator->getId());
    EXPECT_TRUE(!strip || !strip->isOpen());
}

TEST_F(CIVTrackWindow, DraggingThePointWritesOneKeyAtTheFrame)
{
    open();
    shot();
    Display *d = RE_Server::get()->getDisplay();
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    toWindow(0.5f, 0.5f, x0, y0);
    toWindow(0.6f, 0.55f, x1, y1);
    int rx = 0, ry = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, top->getOwnWindow()->getXWindow(), DefaultRootWindow(d), 0, 0, &rx,
                          &ry, &child);
    XTestFakeMotionEvent(d, -1, rx + x0, ry + y0, 0);
    XSync(d, False);
    pump();
    XTestFakeButtonEvent(d, 1, True, 0);
    XSync(d, False);
    pump();
    for (int i = 1; i <= 4; ++i)
    {
        XTestFakeMotionEvent(d, -1, rx + x0 + (x1 - x0) * i / 4, ry + y0 + (y1 - y0) * i / 4, 0);
        XSync(d, False);
        pump();
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    for (int i = 0; i < 5; ++i)
        pump();

    const UT_Frame t(3.0f);
    EXPECT_TRUE(parm("position.x")->isKeyAt(t)) << "a key at the current frame";
    EXPECT_TRUE(parm("position.y")->isKeyAt(t));
    float x = 0, y = 0;
    ASSERT_TRUE(parm("position.x")->getFloat(x, t));
    ASSERT_TRUE(parm("position.y")->getFloat(y, t));
    EXPECT_NEAR(x, 0.6f, 0.01f);
    EXPECT_NEAR(y, 0.55f, 0.01f);
    float before = 0;
    ASSERT_TRUE(parm("position.x")->getFloat(before, UT_Frame(1.0f)));
    EXPECT_EQ(before, 0.5f) << "the key at frame 1 stays";
}

} // namespace
