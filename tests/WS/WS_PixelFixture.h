#ifndef WS_PixelFixture_h
#define WS_PixelFixture_h

// A worksheet view on a real X server for the tests that read pixels back:
// the looks and theme colours of the worksheet, the classic render style,
// a project shown in the view and a window to draw into.

#include "COPUI_Environment.h"
#include "COPUI_TestSupport.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "WS_AttributesList.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_TestSupport.h"
#include "WS_TileGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class WS_PixelFixture : public COPUI_Fixture, public WS_TestView
{
protected:
    // The view's project, not the fixture's maker of projects.
    using WS_TestView::project;

    static constexpr int W = 600, H = 140;

    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        testing::internal::CaptureStdout();
        const bool started = RE_Server::start(nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started);
        ASSERT_TRUE(LO_AttrCache::start());
        ASSERT_TRUE(LO_AttributesList::start());
        ASSERT_TRUE(WS_AttributesList::start());
        ASSERT_TRUE(WS_Looks::start());
        ASSERT_TRUE(RE_Render::start());
        r = RE_Render::get();
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        startServices();
        if (HasFatalFailure())
            return;
        start(newProject());
        if (HasFatalFailure())
            return;
        window = new TEST_TopWindow(owner.address(), 0, 0, W, H);
        window->open(nullptr);
        ASSERT_NE(window->getXWindow(), 0u);
    }
    void TearDown() override
    {
        stop();
        delete window;
        stopServices();
        LO_RenderStyle::deleteCurrent();
        RE_Render::stop();
        WS_Looks::stop();
        WS_AttributesList::stop();
        LO_AttributesList::stop();
        LO_AttrCache::stop();
        RE_Server::stop();
        COPUI_Fixture::TearDown();
    }
    // What a fixture adds between the looks and the view, started before
    // the project is shown and stopped after the view has gone.
    virtual void startServices() {}
    virtual void stopServices() {}

    unsigned long pixelOf(const UT_Color &c)
    {
        r->begin(window, RE_Rect(), false);
        unsigned long p = r->colorToPixel(c);
        r->end();
        return p;
    }
    static unsigned long at(const std::vector<unsigned long> &px, int x, int y)
    {
        return px[size_t(y) * W + x];
    }
    // The tile drawn alone on white, read back.
    std::vector<unsigned long> drawTile(WS_Node *tile)
    {
        EXPECT_TRUE(r->begin(window, RE_Rect(), false));
        r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
        r->fillRectI(0, 0, W, H);
        tile->setOpen(true);
        tile->place(true);
        tile->draw(*r);
        r->end();
        return readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
    }

    // The tile's picture area: its interior (inside the 2-pixel bevel)
    // below the name font's height and 2 pixels, left of the output column
    // and 3 pixels, above the state strip.
    WS_TileGeometry::Rect pictureArea(const WS_Node *tile) const
    {
        const WS_TileGeometry::Rect body = WS_TileGeometry::body(
            {tile->getRequestedX(), tile->getRequestedY(), tile->getRequestedWidth(),
             tile->getRequestedHeight()});
        const WS_TileGeometry::Rect in{body.x + 2, body.y + 2, body.width - 4,
                                       body.height - 4};
        const RE_Font *font = LO_AttrCache::get()->getScaledFont(network->getNameFontSize());
        EXPECT_NE(font, nullptr);
        return WS_TileGeometry::pictureArea(in, network->getOutputWidth(),
                                            font ? font->getHeight() : 0,
                                            network->getStateMarkSize());
    }

    TEST_Owner owner;
    RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
};

#endif
