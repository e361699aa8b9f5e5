// Underlay colours from the program's underlay palette on a real X
// server: an underlay in a shown worksheet is filled with its palette
// colour, its context menu starts with "Color", whose strip lists the
// palette, and a pick there recolours it through the node graph. New
// underlays cycle through the palette's size.
#include "OP_Underlay.h"
#include "RE_Render.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_MenuStrip.h"
#include "UI_MenuButton.h"
#include "WS_AttributesList.h"
#include "WS_DockFixture.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_ScrollInfinite.h"
#include "WS_Underlay.h"

#include <X11/Xlib.h>

namespace {

class WSUnderlayPalette : public WS_DockFixture
{
protected:
    void SetUp() override
    {
        WS_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ColorPaletteUnderlay::start());
        ASSERT_TRUE(WS_AttributesList::start());
        ASSERT_TRUE(WS_Looks::start());
    }
    void TearDown() override
    {
        WS_DockFixture::TearDown();
        WS_Looks::stop();
        WS_AttributesList::stop();
        SI_ColorPaletteUnderlay::stop();
    }
    // The pixels of the shown window after it drew itself.
    std::vector<unsigned long> screenshot(int width, int height)
    {
        Display *d = RE_Server::get()->getDisplay();
        for (int i = 0; i < 5; ++i)
        {
            XSync(d, False);
            RE_Server::get()->processEvents();
            SIdispatch();
        }
        window->refreshNow(UI_REFRESH_NOW);
        for (int i = 0; i < 5; ++i)
        {
            XSync(d, False);
            RE_Server::get()->processEvents();
            SIdispatch();
        }
        return readBack(d, window->getWindow()->getXWindow(), width, height);
    }
    unsigned long pixelOf(const UT_Color &c)
    {
        RE_Render *r = RE_Render::get();
        r->begin(window->getWindow(), RE_Rect(), false);
        const unsigned long p = r->colorToPixel(c);
        r->end();
        return p;
    }
};

TEST_F(WSUnderlayPalette, ColoursComeFromThePaletteAndItsMenu)
{
    SI_ColorPaletteUnderlay *palette = SI_ColorPaletteUnderlay::get();
    ASSERT_NE(palette, nullptr);
    // The project's colours, as the program gives them when it opens one.
    palette->setProjectName(project->getName().buffer());
    ASSERT_GT(palette->getNumColors(), 3u);
    EXPECT_EQ(WS_Underlay::getNumPaletteColors(), int(palette->getNumColors()));
    constexpr int W = 640, H = 480;
    showInWindow(W, H);
    WS_Network *network = shown->getNetwork();
    network->createUnderlay(2, 2, 4, 3, 2);
    SIdispatch();
    ASSERT_EQ(network->getUnderlays().size(), 1u);
    WS_Underlay *feel = network->getUnderlays()[0];
    const MSG_Address address = feel->getUnderlayAddress();

    // The middle of the underlay shows palette colour 2.
    auto centre = [&](const std::vector<unsigned long> &px) {
        WS_Underlay *u = network->findUnderlayFeel(address);
        int x = u->getRequestedWidth() / 2;
        int y = u->getRequestedHeight() / 2;
        u->toWindow(x, y);
        return px[size_t(y) * W + size_t(x)];
    };
    std::vector<unsigned long> px = screenshot(W, H);
    ASSERT_EQ(px.size(), size_t(W) * H);
    EXPECT_EQ(centre(px), pixelOf(palette->getColor(2, false)));

    // "Color" heads the menu, with one item per palette colour.
    SI_MenuStrip *menu = feel->makeMenu();
    ASSERT_GE(menu->getNumChildren(), 4);
    auto *button = dynamic_cast<UI_MenuButton *>(menu->getChild(0));
    ASSERT_NE(button, nullptr);
    auto *colors = dynamic_cast<SI_ColorPaletteMenuStrip *>(button->getMenu());
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->getNumChildren(), int(palette->getNumColors()));

    // Another colour recolours it through the node graph.
    colors->itemChosen(colors->getChild(3));
    SIdispatch();
    ASSERT_EQ(top->getNumUnderlays(), 1);
    EXPECT_EQ(top->getUnderlay(0)->getColorIndex(), 3);
    px = screenshot(W, H);
    EXPECT_EQ(centre(px), pixelOf(palette->getColor(3, false)));

    // The next new underlay's colour wraps at the palette's size.
    EXPECT_EQ(network->getCanvas()->underlayColors(), int(palette->getNumColors()));
}

} // namespace
