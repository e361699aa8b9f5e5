#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The grain overlay in a viewer window: its boxes are drawn while the
// viewer shows the grain node's second input, and only then.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_DockStripGrain.h"
#include "CIV_GrainOverlay.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "IV_DockScrollArea.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "SI_ColorPaletteOverlayGadget.h"

#include <vector>

namespace {

class CIVGrainWindow : public CIV_WindowFixture
{
protected:
    void startDisplay() override
    {
        CIV_WindowFixture::startDisplay();
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("GrainWindow");
    }
    void stopDisplay() override
    {
        SI_ColorPaletteOverlayGadget::stop();
        CIV_WindowFixture::stopDisplay();
    }
    // The pixel of the top window at an image point, moved by (dx, dy).
    unsigned long pixel(const std::vector<unsigned long> &px, float u, float v, int dx = 0,
                        int dy = 0)
    {
        int x = 0, y = 0;
        state->getViewInfo().unitToViewer(u, v, x, y);
        Display *d = RE_Server::get()->getDisplay();
        ::Window child = 0;
        XTranslateCoordinates(d, dock->getCanvas()->getWindow()->getXWindow(),
                              top->getOwnWindow()->getXWindow(), x, y, &x, &y, &child);
        return px[size_t(y + dy) * W + size_t(x + dx)] & 0xffffff;
    }
    // Whether anything but the colour given is drawn within a pixel of the
    // image point.
    bool drawnNear(const std::vector<unsigned long> &px, float u, float v, unsigned long plain)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(px, u, v, dx, dy) != plain)
                    return true;
        return false;
    }
};

TEST_F(CIVGrainWindow, BoxesShowOnlyOnTheSecondInput)
{
    OP_Node *plate = make("color", "plate");
    OP_Node *grain = make("grain", "g");
    ASSERT_TRUE(grain->setInput(0, plate) && grain->setInput(1, plate));
    openWindow();
    dock->showNode(grain, 0);
    state->setViewerSource(CIV_State::SOURCE_INPUT, 1, false, true, 0);
    dispatch();
    CIV_GrainOverlay *overlay = nullptr;
    for (UI_Feel *child : dock->getCanvas()->getChildren())
        if (auto *found = dynamic_cast<CIV_GrainOverlay *>(child))
            overlay = found;
    ASSERT_TRUE(overlay) << "the grain overlay opens over a grain node";
    // With its "Grain" strip.
    DOCK_ChildCreator *creator = CIV_DockStripGrain::getCreator();
    ASSERT_TRUE(creator);
    DOCK_Child *strip = dock->findChild(creator->getId());
    ASSERT_TRUE(strip) << "the Grain strip is made with the overlay";
    EXPECT_TRUE(strip->isOpen());
    EXPECT_GT(strip->getRequestedWidth(), 0);
    overlay->addBox({0.25f, 0.25f, 0.5f, 0.5f});
    std::vector<unsigned long> px = shot();
    const unsigned long inside = pixel(px, 0.5f, 0.5f);
    EXPECT_TRUE(drawnNear(px, 0.25f, 0.5f, inside)) << "the box's left edge";
    EXPECT_TRUE(drawnNear(px, 0.5f, 0.75f, inside)) << "the box's top edge";

    state->setViewerSource(CIV_State::SOURCE_OUTPUT, 0, false, true, 0);
    px = shot();
    EXPECT_FALSE(drawnNear(px, 0.25f, 0.5f, pixel(px, 0.5f, 0.5f))) << "not on the node's output";

    // The plate in the viewer: the overlay and its strip go.
    dock->showNode(plate, 0);
    dispatch();
    shot();
    strip = dock->findChild(creator->getId());
    EXPECT_TRUE(!strip || !strip->isOpen());
}

} // namespace
