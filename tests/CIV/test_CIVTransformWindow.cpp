#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The transform handles as a user meets them: a transform node shown in a
// compositing viewer window with node overlays on draws its handles over
// the image, a pick pass at the drawn centre of the translate circle finds
// the translate handle, and a drag there with the pointer moves the node's
// "offset" by the pointer's travel in units of the viewer image, in one
// undo step.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_State.h"
#include "CIV_TransformObject.h"
#include "COPUI_Environment.h"
#include "IV_DockScrollArea.h"
#include "IV_ViewInfo.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "UI_Container.h"
#include "UT_CharString.h"

#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

namespace {

class CIVTransformWindow : public CIV_WindowFixture
{
protected:
    void SetUp() override
    {
        CIV_WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The transform handles in place of the fixture's plain overlay.
        CIV_Dock::stop();
        CIV_Dock::removeNodeOverlay(transformOverlay.get());
        ASSERT_TRUE(CIV_Dock::start());
    }
    void startDisplay() override
    {
        CIV_WindowFixture::startDisplay();
        if (HasFatalFailure())
            return;
        // The handle colours come from the gadget palette, at its defaults
        // in a project of the test's own.
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("CIVTransformWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayGadget::stop();
        CIV_WindowFixture::stopDisplay();
    }
    void TearDown() override
    {
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        CIV_WindowFixture::TearDown();
    }
    void open()
    {
        openWindow();
        pump();
    }
    void pump()
    {
        for (int i = 0; i < 3; ++i)
        {
            XSync(RE_Server::get()->getDisplay(), False);
            RE_Server::get()->processEvents();
            dispatch();
        }
    }
    // The canvas window's pixels once everything has been drawn afresh.
    std::vector<unsigned long> canvasShot()
    {
        Display *d = RE_Server::get()->getDisplay();
        for (int i = 0; i < 3; ++i)
        {
            pump();
            refreshAll(top.get());
        }
        pump();
        XSync(d, False);
        return readBack(d, canvas->getImageWindow()->getXWindow(), canvas->getRawPlacedWidth(),
                        canvas->getRawPlacedHeight());
    }
    template <class T>
    static T *find(UI_Feel *feel)
    {
        if (auto *found = dynamic_cast<T *>(feel))
            return found;
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (UI_Feel *child : container->getChildren())
                if (T *found = find<T>(child))
                    return found;
        return nullptr;
    }

    IV_DockScrollArea *canvas = nullptr;
};

} // namespace

TEST_F(CIVTransformWindow, TranslateHandleIsDrawnPickedAndDragged)
{
    int event, error, major, minor;
    Display *d = RE_Server::get()->getDisplay();
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    OP_Node *plate = make("plate", "p");
    OP_Node *xf = make("transform", "xf");
    ASSERT_TRUE(xf->setInput(0, plate));
    open();
    dock->showNode(xf, 0);
    pump();
    canvas = find<IV_DockScrollArea>(dock.get());
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getImageWindow(), nullptr);
    auto *handles = find<CIV_TransformObject>(canvas);
    ASSERT_NE(handles, nullptr) << "the transform overlay is open over the image";
    // The overlay the dock opened has its size at once: nothing here lays
    // the canvas out again.

    // The handles are drawn: the translate handle's plus sign through the
    // centre of the input's rectangle, in the palette's colour.
    const std::vector<unsigned long> px = canvasShot();
    ASSERT_FALSE(px.empty());
    const int cw = canvas->getRawPlacedWidth();
    const IV_ViewInfo &rect = handles->getRect();
    int cx = 0, cy = 0;
    rect.unitToViewer(0.5f, 0.5f, cx, cy);
    ASSERT_GT(cx, 20);
    ASSERT_GT(cy, 20);
    auto at = [&](int x, int y) { return px[size_t(y) * cw + size_t(x)] & 0xffffff; };
    // The plus sign's horizontal arm through the centre in one colour,
    // the circle 16 pixels out in the same, the inside off the arms
    // another (the background).
    const unsigned long drawn = at(cx, cy), background = at(cx + 7, cy - 7);
    EXPECT_NE(drawn, background);
    int arm = 0;
    for (int x = cx - 14; x <= cx + 14; ++x)
        arm += at(x, cy) == drawn;
    EXPECT_GE(arm, 27) << "the horizontal arm";
    EXPECT_EQ(at(cx, cy - 10), drawn) << "the vertical arm";
    EXPECT_EQ(at(cx - 10, cy - 10), background) << "inside the circle";

    // A pick pass at the drawn centre answers the translate handle.
    UI_Feel *hit = nullptr;
    int detail = -1;
    ASSERT_TRUE(canvas->beginPickRender(cx, cy));
    canvas->pickDraw(*RE_Render::get());
    ASSERT_TRUE(canvas->pickAt(hit, detail));
    EXPECT_EQ(hit, handles);
    EXPECT_EQ(uint32_t(detail), IV_OverlayObject::makePick(CIV_TransformWidget::TRANSLATE, 0));

    // A drag there by a quarter of the viewer image's width.
    const IV_ViewInfo &viewer = state->getViewInfo();
    const int travel = viewer.myDisplayWidth / 4;
    ::Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(d, canvas->getImageWindow()->getXWindow(), DefaultRootWindow(d), cx,
                          cy, &rx, &ry, &child);
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    const int undoBefore = undo->getNumUndoBlocks();
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    pump();
    XTestFakeButtonEvent(d, 1, True, 0);
    pump();
    for (int step = 1; step <= 4; ++step)
    {
        XTestFakeMotionEvent(d, -1, rx + travel * step / 4, ry, 0);
        pump();
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    pump();

    float ox = -1.0f, oy = -1.0f;
    ASSERT_TRUE(xf->evalFloat("offset.x", ox, state->getCurrentTime()));
    ASSERT_TRUE(xf->evalFloat("offset.y", oy, state->getCurrentTime()));
    EXPECT_NEAR(ox, float(travel) / viewer.myDisplayWidthF, 1e-3);
    EXPECT_NEAR(oy, 0.0f, 1e-6);
    EXPECT_EQ(undo->getNumUndoBlocks(), undoBefore + 1) << "one undo step";
    UT_CharString name;
    EXPECT_TRUE(undo->getUndoName(name));
    EXPECT_STREQ(name.buffer(), "translate");
}
