#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Thumbnail rows on windows of the test server, drawn from a thumbnail
// generator on the real executioner with the linear look-up-table
// stand-in: the box alone without a generator or with display mode 2, the
// outlines and labels of pending frames and the pictures once the
// generator reports them, the strip centred in the interior, only the
// frames on screen asked for, and the container whose look draws the row.

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IS_ImgSourceDisk.h"
#include "IS_Notify.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttrCache.h"
#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "LO_RenderStyle.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "RE_DisplayImg.h"
#include "RE_ImageOp.h"
#include "RE_Server.h"
#include "SI_Container.h"
#include "SI_TestSupport.h"
#include "SI_Thumbnail.h"
#include "SI_ThumbnailContainer.h"
#include "SI_ThumbnailLook.h"
#include "UI_Container.h"

#include "IS_TestSupport.h"
#include "SI_ImageEngineTestSupport.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const UT_Color theRed(UT_Color::RGB, 1, 0, 0);

// The widget fixture with the image engine behind it: the worker pool, an
// image cache that sees a roomy machine, "is_notify", the executioner, the
// plug-ins (linear look-up tables, tiff) and the display-image pool.
class SIThumbnails : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        engine.start([](std::string &out) { return ISstartPlugins(true, out); });
        if (HasFatalFailure())
            return;
        myDir = engine.dir();
        LO_AttrCache *theme = LO_AttrCache::get();
        foreground = pixelOf(theme->getColor(LO_AttrCache::BASE_FOREGROUND));
        background = pixelOf(theme->getColor(LO_AttrCache::BASE_BACKGROUND));
        red = pixelOf(theRed);
        ASSERT_NE(foreground, background);
    }
    void TearDown() override
    {
        engine.stop();
        SI_WidgetFixture::TearDown();
    }

    // A generator of solid w x h pictures of the colour, frames 1 to 100.
    IS_ThumbnailGenerator *generator(int w, int h, const UT_Color &color,
                                     IS_FakeSource *&source)
    {
        auto *gen = new IS_ThumbnailGenerator;
        IM_ImgDesc desc(IM_Region(w, h), IM_BitDepth::FLOAT32, 4);
        source = new IS_FakeSource(desc, {color[0], color[1], color[2], 1.0f});
        gen->setSource(source);
        return gen;
    }

    // A thumbnail feel of frames 1 to n over the generator.
    static SI_Thumbnail *row(bool vertical, int bevel, IS_ThumbnailGenerator *gen, int n)
    {
        auto *feel = new SI_Thumbnail(vertical, bevel);
        feel->setGenerator(gen);
        for (int f = 1; f <= n; ++f)
            feel->addFrame(UT_Frame(float(f)));
        return feel;
    }

    // A window of that size whose root is filled white; the feel goes in
    // at (x, y) with its own size.
    struct Stage
    {
        Stage(int w, int h) : width(w), height(h)
        {
            top.reset(new UI_Container(nullptr, new SI_FillLook(UT_Color(UT_Color::RGB, 1, 1, 1)),
                                       w, h));
            window = new TEST_TopWindow(top->getAddress(), 0, 0, w, h);
            top->setWindow(window);
        }
        void add(UI_Feel *feel, int x, int y, int w, int h, UI_Container *into = nullptr)
        {
            feel->setNatural(false, false);
            feel->setGeometry(x, y, w, h);
            (into ? into : top.get())->addChild(feel);
        }
        void open()
        {
            top->layout();
            top->setOpen(true);
        }
        int width, height;
        std::unique_ptr<UI_Container> top;
        TEST_TopWindow *window = nullptr;
    };

    // Runs the queues and the server until the predicate holds or the time
    // (in milliseconds; by default long enough that only a hang runs out)
    // has passed; whether it held.
    bool settle(const std::function<bool()> &done, int milliseconds = 60000)
    {
        for (const auto until = std::chrono::steady_clock::now() +
                                std::chrono::milliseconds(milliseconds);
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
    // Draws the whole window now and reads it back.
    std::vector<unsigned long> shot(Stage &stage)
    {
        stage.top->refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
        pump();
        std::vector<unsigned long> px =
            readBack(dpy(), stage.window->getBackPixmap(), stage.width, stage.height);
        EXPECT_EQ(px.size(), size_t(stage.width) * size_t(stage.height));
        px.resize(size_t(stage.width) * size_t(stage.height));
        shotWidth = stage.width;
        return px;
    }
    unsigned long at(const std::vector<unsigned long> &px, int x, int y) const
    {
        return px[size_t(y) * size_t(shotWidth) + size_t(x)];
    }
    // Whether every pixel of the rectangle is that one.
    ::testing::AssertionResult all(const std::vector<unsigned long> &px, int x, int y, int w,
                                   int h, unsigned long pixel) const
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (at(px, i, j) != pixel)
                    return ::testing::AssertionFailure()
                           << "pixel " << i << "," << j << " is " << std::hex << at(px, i, j)
                           << ", not " << pixel;
        return ::testing::AssertionSuccess();
    }
    int count(const std::vector<unsigned long> &px, int x, int y, int w, int h,
              unsigned long pixel) const
    {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                n += at(px, i, j) == pixel;
        return n;
    }
    static int borders(int bevel)
    {
        int l = 0, b = 0, r = 0, t = 0;
        LO_RenderStyle::getCurrent()->getBorders(bevel, l, b, r, t);
        return l;
    }

    SI_ImageEngine engine;
    std::string myDir;
    unsigned long foreground = 0, background = 0, red = 0;
    int shotWidth = 0;
};

} // namespace

// Without a generator, and with one in display mode 2, only the box shows
// and no strip image is kept.
TEST_F(SIThumbnails, TheBoxAloneWithoutGeneratorOrThumbnails)
{
    const int b = borders(2);
    ASSERT_EQ(b, 2);
    Stage stage(260, 140);
    SI_Thumbnail *bare = row(false, 2, nullptr, 3);
    IS_FakeSource *source = nullptr;
    SI_Thumbnail *hidden = row(false, 2, generator(120, 90, theRed, source), 3);
    hidden->setDisplayMode(2);
    stage.add(bare, 0, 0, 204, 64);
    stage.add(hidden, 0, 70, 204, 64);
    stage.open();
    std::vector<unsigned long> px = shot(stage);
    for (int y0 : {0, 70})
    {
        EXPECT_TRUE(all(px, b, y0 + b, 200, 60, background)) << y0;
        EXPECT_NE(at(px, 0, y0), background);
        // Nothing beyond the widget.
        EXPECT_EQ(at(px, 205, y0 + 10), pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1)));
    }
    EXPECT_EQ(bare->getStripImage(), nullptr);
    EXPECT_EQ(hidden->getStripImage(), nullptr);
    EXPECT_TRUE(hidden->isStripValid());
    // Nothing was asked of the hidden one's generator.
    settle([] { return false; }, 100);
    EXPECT_EQ(source->myBuilds, 0);
}

// Three frames of 60 x 45 in an interior of 200 x 60 start 10 pixels in
// and 7 down. While the frames are pending each shows an outline in the
// foreground colour and its label; once "image_ready" has come for all of
// them, their pictures.
TEST_F(SIThumbnails, PendingOutlinesAndLabelsThenThePictures)
{
    const int b = borders(2);
    Stage stage(220, 80);
    IS_FakeSource *source = nullptr;
    IS_ThumbnailGenerator *gen = generator(120, 90, theRed, source);
    source->myGated = true;
    SI_Thumbnail *feel = row(false, 2, gen, 3);
    EXPECT_EQ(feel->getGenerator(), gen);
    stage.add(feel, 0, 0, 200 + 2 * b, 60 + 2 * b);
    stage.open();
    const int x0 = b + 10, y0 = b + 7;

    ASSERT_TRUE(settle([&] { return source->myRuns == 1; }));
    std::vector<unsigned long> px = shot(stage);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const int x = x0 + 60 * i;
        EXPECT_TRUE(all(px, x, y0, 60, 1, foreground));
        EXPECT_TRUE(all(px, x, y0, 1, 45, foreground));
        EXPECT_TRUE(all(px, x + 59, y0, 1, 20, foreground));
        EXPECT_TRUE(all(px, x + 1, y0 + 1, 30, 20, background));
        // The label at the bottom right: text in the foreground colour.
        EXPECT_GT(count(px, x + 40, y0 + 25, 19, 19, foreground), 3);
    }
    EXPECT_TRUE(all(px, b, y0, 10, 45, background));
    EXPECT_TRUE(all(px, b, b, 200, 7, background));

    source->myOpen = true;
    ASSERT_TRUE(settle([&] { return source->myRuns == 3 && !gen->hasPending(); }));
    ASSERT_TRUE(settle([&] { return feel->isStripValid(); }));
    px = shot(stage);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const int x = x0 + 60 * i;
        EXPECT_TRUE(all(px, x, y0, 60, 20, red));
        EXPECT_TRUE(all(px, x, y0, 20, 45, red));
        EXPECT_GT(count(px, x + 40, y0 + 25, 19, 19, foreground), 3);
    }
    EXPECT_TRUE(all(px, x0 - 1, y0, 1, 45, background));
    EXPECT_TRUE(all(px, x0 + 180, y0, 1, 45, background));
    EXPECT_TRUE(all(px, x0, y0 - 1, 180, 1, background));
    EXPECT_TRUE(all(px, x0, y0 + 45, 180, 1, background));
    ASSERT_NE(feel->getStripImage(), nullptr);
    EXPECT_EQ(feel->getStripImage()->getWidth(), 180);
    EXPECT_EQ(feel->getStripImage()->getHeight(), 45);

    // Labels off: the corner is picture too.
    feel->setShowLabels(false);
    px = shot(stage);
    EXPECT_TRUE(all(px, x0, y0, 180, 45, red));
}

// A strip of 50 frames seen through a 600-pixel window scrolled to frame
// 20: frames 20 to 29 are asked for, no others, and the strip image holds
// those ten.
TEST_F(SIThumbnails, OnlyTheVisibleFramesAreAskedFor)
{
    Stage stage(640, 60);
    auto *view = new SI_Container(false, 0, nullptr);
    stage.add(view, 10, 5, 600, 45);
    IS_FakeSource *source = nullptr;
    IS_ThumbnailGenerator *gen = generator(60, 45, theRed, source);
    SI_Thumbnail *feel = row(false, 0, gen, 0);
    for (int f = 0; f < 50; ++f)
        feel->addFrame(UT_Frame(float(f)));
    stage.add(feel, -60 * 20, 0, 60 * 50, 45, view);
    stage.open();
    ASSERT_NE(view->getOwnWindow(), nullptr);
    ASSERT_TRUE(settle([&] { return source->myRuns == 10 && !gen->hasPending(); }));
    ASSERT_TRUE(settle([&] { return feel->isStripValid(); }));
    // Nothing more follows.
    settle([] { return false; }, 100);
    std::set<float> asked(source->myFrames.begin(), source->myFrames.end());
    std::set<float> want;
    for (int f = 20; f < 30; ++f)
        want.insert(float(f));
    EXPECT_EQ(asked, want);
    EXPECT_EQ(source->myFrames.size(), 10u);
    int first = -1, n = -1;
    feel->getVisibleFrames(first, n);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(n, 10);
    ASSERT_NE(feel->getStripImage(), nullptr);
    EXPECT_EQ(feel->getStripImage()->getWidth(), 600);

    // The view's contents: red across, labels at the bottom right.
    shot(stage);
    std::vector<unsigned long> inside =
        readBack(dpy(), view->getOwnWindow()->getXWindow(), 600, 45);
    ASSERT_EQ(inside.size(), 600u * 45u);
    int reds = 0;
    for (unsigned long p : inside)
        reds += p == red;
    EXPECT_GT(reds, 600 * 45 * 9 / 10);
}

// The look of a thumbnail container draws the same row: natural size from
// the generator's box, the look's own colours, the generator handed over to
// a new look.
TEST_F(SIThumbnails, TheContainerLookDrawsTheRow)
{
    Stage stage(220, 80);
    auto *box = new SI_ThumbnailContainer(false);
    SI_ThumbnailLook *look = box->getThumbLook();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(box->getLook(), look);
    EXPECT_FALSE(look->getShowLabels());
    int l = 0, bo = 0, r = 0, t = 0;
    look->getBorders(l, bo, r, t);
    int w = 0, h = 0;
    look->getNaturalSize(w, h);
    EXPECT_EQ(w, 1 + l + r);
    EXPECT_EQ(h, 1 + t + bo);

    IS_FakeSource *source = nullptr;
    IS_ThumbnailGenerator *gen = generator(120, 90, theRed, source);
    box->setGenerator(gen);
    EXPECT_EQ(look->getGenerator(), gen);
    for (int f = 1; f <= 3; ++f)
        box->addFrame(UT_Frame(float(f)));
    EXPECT_EQ(look->getFrameCount(), 3);
    look->getNaturalSize(w, h);
    EXPECT_EQ(w, 180 + l + r);
    EXPECT_EQ(h, 45 + t + bo);

    stage.add(box, 0, 0, 200 + l + r, 60 + t + bo);
    stage.open();
    ASSERT_TRUE(settle([&] { return source->myRuns == 3 && !gen->hasPending(); }));
    ASSERT_TRUE(settle([&] { return look->isStripValid(); }));
    std::vector<unsigned long> px = shot(stage);
    const unsigned long lookBackground = pixelOf(look->getAttributes()->getBackground());
    EXPECT_TRUE(all(px, l + 10, t + 7, 180, 45, red));
    EXPECT_TRUE(all(px, l, t, 10, 60, lookBackground));

    // A new look takes the generator; the old one is gone with it.
    auto *next = new SI_ThumbnailLook(false, LO_AttributesList::get()->getAttributes(0),
                                      LO_Look::KIND_FILL | LO_Look::KIND_BEVEL);
    box->setThumbLook(next);
    EXPECT_EQ(box->getThumbLook(), next);
    EXPECT_EQ(next->getGenerator(), gen);
    for (int f = 1; f <= 3; ++f)
        box->addFrame(UT_Frame(float(f)));
    next->setDisplayMode(2);
    px = shot(stage);
    EXPECT_TRUE(all(px, l, t, 200, 60, lookBackground));
    EXPECT_EQ(next->getStripImage(), nullptr);
}

// A frame whose thumbnail failed keeps its outline; the message that
// reports it still redraws.
TEST_F(SIThumbnails, AFailedFrameKeepsItsOutline)
{
    const int b = borders(2);
    Stage stage(100, 70);
    IS_FakeSource *source = nullptr;
    IS_ThumbnailGenerator *gen = generator(120, 90, theRed, source);
    source->myFails = true;
    SI_Thumbnail *feel = row(false, 2, gen, 1);
    feel->setShowLabels(false);
    stage.add(feel, 0, 0, 64 + 2 * b, 49 + 2 * b);
    stage.open();
    ASSERT_TRUE(settle([&] { return source->myRuns == 1 && !gen->hasPending(); }));
    ASSERT_TRUE(settle([&] { return feel->isStripValid(); }));
    std::vector<unsigned long> px = shot(stage);
    EXPECT_TRUE(all(px, b + 2, b + 2, 60, 1, foreground));
    EXPECT_TRUE(all(px, b + 2, b + 2, 1, 45, foreground));
    EXPECT_TRUE(all(px, b + 3, b + 3, 58, 43, background));
    IM_Img *image = nullptr;
    UT_CharString error;
    EXPECT_TRUE(gen->getThumbnail(image, error, UT_Frame(1.0f)));
    EXPECT_EQ(image, nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// A TIFF file read through the disk source: the thumbnail shows the
// file's colour.
TEST_F(SIThumbnails, AFileShowsItsColour)
{
    const std::string file = myDir + "/plate.tif";
    ISwriteTiff(file, 120, 90, 3, 8, [](int, int, int c) { return c == 0 ? 0.2f : c == 1 ? 0.6f : 1.0f; });
    Stage stage(100, 70);
    auto *box = new SI_ThumbnailContainer(false);
    auto *gen = new IS_ThumbnailGenerator;
    gen->setSource(new IS_ImgSourceDisk("filemanager", file.c_str(), nullptr));
    box->setGenerator(gen);
    box->addFrame(UT_Frame(1.0f));
    int l = 0, bo = 0, r = 0, t = 0;
    box->getThumbLook()->getBorders(l, bo, r, t);
    stage.add(box, 0, 0, 60 + l + r, 45 + t + bo);
    stage.open();
    ASSERT_TRUE(settle([&] {
        IM_Img *image = nullptr;
        UT_CharString error;
        bool ok = gen->getThumbnail(image, error, UT_Frame(1.0f));
        delete image;
        return ok && !gen->hasPending();
    }));
    ASSERT_TRUE(settle([&] { return box->getThumbLook()->isStripValid(); }));
    std::vector<unsigned long> px = shot(stage);
    const unsigned long want = pixelOf(UT_Color(UT_Color::RGB, 51 / 255.0f, 153 / 255.0f, 1.0f));
    EXPECT_TRUE(all(px, l, t, 60, 45, want));
}

// A sequence of three files of their own colours: the first frame at the
// left of a row and at the top of a column.
TEST_F(SIThumbnails, FramesKeepTheirPlacesAcrossAndDown)
{
    const UT_Color colours[] = {theRed, UT_Color(UT_Color::RGB, 0, 1, 0),
                                UT_Color(UT_Color::RGB, 0, 0, 1)};
    for (int f = 1; f <= 3; ++f)
    {
        const UT_Color &c = colours[f - 1];
        ISwriteTiff(myDir + "/seq." + std::to_string(f) + ".tif", 120, 90, 3, 8,
                    [&](int, int, int channel) { return c[channel]; });
    }
    ASSERT_EQ(borders(0), 0);
    for (bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "down" : "across");
        Stage stage(200, 150);
        auto *gen = new IS_ThumbnailGenerator;
        gen->setSource(
            new IS_ImgSourceDisk("filemanager", (myDir + "/seq.$F.tif").c_str(), nullptr));
        SI_Thumbnail *feel = row(vertical, 0, gen, 3);
        feel->setShowLabels(false);
        stage.add(feel, 0, 0, vertical ? 60 : 180, vertical ? 135 : 45);
        stage.open();
        ASSERT_TRUE(settle([&] {
            int ready = 0;
            for (int f = 1; f <= 3; ++f)
            {
                IM_Img *image = nullptr;
                UT_CharString error;
                ready += gen->getThumbnail(image, error, UT_Frame(float(f))) && image;
                delete image;
            }
            return ready == 3 && feel->isStripValid();
        }));
        std::vector<unsigned long> px = shot(stage);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(all(px, vertical ? 0 : 60 * i, vertical ? 45 * i : 0, 60, 45,
                            pixelOf(colours[i])))
                << i;
    }
}
