// A tile's finished thumbnail through the image engine: a colour node with
// its thumbnail switch on is cooked by the executioner for the tile's
// generator, and once the picture is ready the tile shows it in the
// node's colour where its picture's place was outlined.

#include "COPUI_Environment.h"
#include "COPUI_TestSupport.h"
#include "COP_Color.h"
#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "IM_Img.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "PJ_Project.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ImageEngineTestSupport.h"
#include "IS_TestSupport.h"
#include "UT_CharString.h"
#include "WS_AttributesList.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_TestSupport.h"
#include "WS_TileGeometry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

class WSThumbnailImage : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;

    static constexpr int W = 300, H = 200;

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
        engine.start([](std::string &out) { return ISstartPlugins(true, out); });
        if (HasFatalFailure())
            return;
        // The built-in colour node, registered again for this test; the note
        // that its creation command exists already is not wanted here.
        testing::internal::CaptureStdout();
        COPreplaceType(new OP_Creator(&COP_Color::create, &COP_Color::define, nullptr));
        testing::internal::GetCapturedStdout();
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
        engine.stop();
        LO_RenderStyle::deleteCurrent();
        RE_Render::stop();
        WS_Looks::stop();
        WS_AttributesList::stop();
        LO_AttributesList::stop();
        LO_AttrCache::stop();
        RE_Server::stop();
        COPUI_Fixture::TearDown();
    }
    // The tile drawn on white, read back.
    std::vector<unsigned long> shot(WS_Node *tile)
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
    // Runs the queues until the predicate holds; false after ten seconds.
    static bool settle(const std::function<bool()> &done)
    {
        for (int i = 0; i < 10000; ++i)
        {
            MSG_LockedQueue::get()->processEvents();
            RE_Server::get()->processEvents();
            MSG_Queue::get()->dispatch(0);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static int channel(unsigned long pixel, int shift) { return int((pixel >> shift) & 0xFF); }

    TEST_Owner owner;
    SI_ImageEngine engine;
    RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
};

TEST_F(WSThumbnailImage, TheFinishedThumbnailShowsTheNodesColour)
{
    OP_Node *c = node("color", "c", 0, 0.5f);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->reloadFromText("color.red: 0.2;\ncolor.green: 0.6;\ncolor.blue: 0.9;\n"));
    c->setThumbnail(true);
    dispatch();
    WS_Node *tile = network->findTile(c);
    ASSERT_NE(tile, nullptr);
    IS_ThumbnailGenerator *gen = tile->getGenerator();
    ASSERT_NE(gen, nullptr);
    int tw = 0, th = 0;
    gen->getThumbnailSize(tw, th);
    ASSERT_GT(tw, 10);
    ASSERT_GT(th, 10);

    // The place of the picture, centred in the tile's picture area.
    const WS_TileGeometry::Rect body = WS_TileGeometry::body(
        {tile->getRequestedX(), tile->getRequestedY(), tile->getRequestedWidth(),
         tile->getRequestedHeight()});
    const WS_TileGeometry::Rect in{body.x + 2, body.y + 2, body.width - 4, body.height - 4};
    const RE_Font *font = LO_AttrCache::get()->getScaledFont(network->getNameFontSize());
    ASSERT_NE(font, nullptr);
    const WS_TileGeometry::Rect area = WS_TileGeometry::pictureArea(
        in, network->getOutputWidth(), font->getHeight(), network->getStateMarkSize());
    const WS_TileGeometry::Rect place = WS_TileGeometry::centred(area, tw, th);
    ASSERT_LE(place.x + place.width, W);
    ASSERT_LE(place.y + place.height, H);
    const int cx = place.x + place.width / 2, cy = place.y + place.height / 2;

    // The first drawing asks for the picture and shows the body inside
    // its place; the picture comes from the executioner.
    std::vector<unsigned long> px = shot(tile);
    ASSERT_EQ(px.size(), size_t(W) * H);
    const unsigned long face = px[size_t(cy) * W + size_t(cx)];
    EXPECT_NE(channel(face, 16), 51) << "no picture before the engine made it";
    const UT_Frame frame = project->getCurrentSample();
    ASSERT_TRUE(settle([&] {
        IM_Img *image = nullptr;
        UT_CharString error;
        return gen->getThumbnail(image, error, frame) && image && !gen->hasPending();
    })) << "the thumbnail was never made";

    // Drawn again: the node's colour (0.2, 0.6, 0.9) fills the middle of
    // the place, to within a step of 8-bit rounding.
    px = shot(tile);
    ASSERT_EQ(px.size(), size_t(W) * H);
    for (int dy = -3; dy <= 3; dy += 3)
        for (int dx = -3; dx <= 3; dx += 3)
        {
            const unsigned long p = px[size_t(cy + dy) * W + size_t(cx + dx)];
            SCOPED_TRACE(testing::Message() << "pixel " << cx + dx << "," << cy + dy << " "
                                            << std::hex << p);
            EXPECT_NEAR(channel(p, 16), 51, 1);
            EXPECT_NEAR(channel(p, 8), 153, 1);
            EXPECT_NEAR(channel(p, 0), 230, 1);
        }
    // Above the place, below the name, the body shows as before.
    EXPECT_EQ(px[size_t(place.y - 1) * W + size_t(cx)], face);
    if (const char *dump = std::getenv("WS_TEST_DUMP"))
    {
        FILE *f = std::fopen(dump, "wb");
        std::fprintf(f, "P6\n%d %d\n255\n", W, H);
        for (unsigned long p : px)
        {
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                          (unsigned char)p};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    tile->setOpen(false);
}

} // namespace
