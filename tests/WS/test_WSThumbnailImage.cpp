// A tile's finished thumbnail through the image engine: a colour node with
// its thumbnail switch on is cooked by the executioner for the tile's
// generator, and once the picture is ready the tile shows it in the
// node's colour where its picture's place was outlined.

#include "COP_Color.h"
#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "IM_Img.h"
#include "IS_ThumbnailGenerator.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "PJ_Project.h"
#include "RE_Server.h"
#include "SI_ImageEngineTestSupport.h"
#include "IS_TestSupport.h"
#include "UT_CharString.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_PixelFixture.h"
#include "WS_TileGeometry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

class WSThumbnailImage : public WS_PixelFixture
{
protected:
    void startServices() override
    {
        engine.start([](std::string &out) { return ISstartPlugins(true, out); });
        if (HasFatalFailure())
            return;
        // The built-in colour node, registered again for this test; the note
        // that its creation command exists already is not wanted here.
        testing::internal::CaptureStdout();
        COPreplaceType(new OP_Creator(&COP_Color::create, &COP_Color::define, nullptr));
        testing::internal::GetCapturedStdout();
    }
    void stopServices() override { engine.stop(); }
    // Runs the queues until the predicate holds; false only after a minute,
    // which only a hang reaches.
    static bool settle(const std::function<bool()> &done)
    {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until;)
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

    SI_ImageEngine engine;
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
    const WS_TileGeometry::Rect area = pictureArea(tile);
    const WS_TileGeometry::Rect place = WS_TileGeometry::centred(area, tw, th);
    ASSERT_LE(place.x + place.width, W);
    ASSERT_LE(place.y + place.height, H);
    const int cx = place.x + place.width / 2, cy = place.y + place.height / 2;

    // The first drawing asks for the picture and shows the body inside
    // its place; the picture comes from the executioner.
    std::vector<unsigned long> px = drawTile(tile);
    ASSERT_EQ(px.size(), size_t(W) * H);
    const unsigned long face = px[size_t(cy) * W + size_t(cx)];
    EXPECT_NE(channel(face, 16), 51) << "no picture before the engine made it";
    const UT_Frame frame = project->getCurrentSample();
    ASSERT_TRUE(settle([&] {
        IM_Img *image = nullptr;
        UT_CharString error;
        const bool ready = gen->getThumbnail(image, error, frame) && image;
        // A shared copy, the caller's to delete.
        delete image;
        return ready && !gen->hasPending();
    })) << "the thumbnail was never made";

    // Drawn again: the node's colour (0.2, 0.6, 0.9) fills the middle of
    // the place, to within a step of 8-bit rounding.
    px = drawTile(tile);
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
