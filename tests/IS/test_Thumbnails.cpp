// The thumbnail generator with a fake source and the linear look-up-table
// stand-in on the real executioner: fitting and padding to the box, one
// frame at a time, erasure by range and by size, frames the cache dropped,
// failed frames, and no plug-in at all.

#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgSourceDisk.h"
#include "IS_Notify.h"
#include "IS_ThumbnailGenerator.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"

#include "IS_TestSupport.h"

#include <memory>

namespace {

// Test bench for one generator and one listener. The source member is a borrowed pointer to the
// source of the latest use() call; nothing here deletes it, because it was handed to the
// generator.
class ISThumbnails : public IS_Fixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the recorder and the generator are built on the
        // message system it brings up.
        IS_Fixture::SetUp();
        recorder.reset(new IS_Recorder);
        gen.reset(new IS_ThumbnailGenerator);
        gen->addListener(recorder->address());
    }
    void TearDown() override
    {
        // The generator goes before the recorder whose address it holds as a listener, and both go
        // while the base fixture is still up.
        gen.reset();
        recorder.reset();
        IS_Fixture::TearDown();
    }
    // A source of w x h RGBA pixels of 0.5, backing black.
    IS_FakeSource *use(int w, int h)
    {
        IM_ImgDesc desc(IM_Region(w, h), IM_BitDepth::FLOAT32, 4);
        source = new IS_FakeSource(desc, {0.5f, 0.5f, 0.5f, 1.0f});
        gen->setSource(source);
        return source;
    }
    // The outcome of one question. A false ok with the error text unchanged means the frame is
    // still to come; a true ok with a null image means that making it has failed and error tells
    // why.
    struct Answer
    {
        bool ok = false;
        std::unique_ptr<IM_Img> image;
        std::string error;
    };
    Answer ask(float frame)
    {
        Answer a;
        // Both outputs start with values that getThumbnail has to replace or leave visibly alone.
        // A null image afterwards proves that the pointer was written, and "untouched" surviving
        // proves that the error was not. The pointer must be written on every path, since the
        // unique_ptr below would otherwise delete address 1.
        IM_Img *img = reinterpret_cast<IM_Img *>(1);
        UT_CharString error("untouched");
        a.ok = gen->getThumbnail(img, error, UT_Frame(frame));
        a.image.reset(img);
        a.error = error.buffer() ? error.buffer() : "";
        return a;
    }
    // Asks until the frame is ready, delivering between the questions.
    Answer ready(float frame)
    {
        Answer a;
        // The result of waitUntil is dropped on purpose: when the frame does not arrive, the last
        // answer is returned with ok false, so callers have to check it. Each question may also
        // start the frame, so no separate request is needed.
        waitUntil([&] {
            a = ask(frame);
            return a.ok;
        });
        return a;
    }
    // Matches the common beginning of the image notices, so a frame that failed counts as finished
    // just like one that succeeded.
    int finished() const { return recorder->count("is_notify image_"); }

    std::unique_ptr<IS_Recorder> recorder;
    std::unique_ptr<IS_ThumbnailGenerator> gen;
    IS_FakeSource *source = nullptr;
};

class ISThumbnailsNoLut : public ISThumbnails
{
protected:
    // Keeps the base fixture from providing the look-up table, which leaves the generator without
    // a converter to choose.
    bool withLut() const override { return false; }
};

} // namespace

TEST_F(ISThumbnails, FitsTheBoxKeepingTheAspectAndIsStoredPadded)
{
    struct Case
    {
        int w, h;
        float scale;
        // Rows the picture fills once scaled by the smaller of 60/w and 45/h. For 120 x 45 that is
        // min(0.5, 1) = 0.5, and 22.5 rows round up to 23; for 30 x 20 it is min(2, 2.25) = 2,
        // giving 40 rows, so small sources are enlarged too.
        int pictureHeight;
    } cases[] = {{120, 45, 0.5f, 23}, {30, 20, 2.0f, 40}, {60, 45, 1.0f, 45}};
    int w = 0, h = 0;
    gen->getThumbnailSize(w, h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 45);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A new source in each round makes the generator forget frame 1 of the round before, and
        // its list of scales starts empty, so the size of 1 checked below means exactly one build.
        use(c.w, c.h);
        Answer first = ask(1);
        EXPECT_FALSE(first.ok);
        EXPECT_EQ(first.image, nullptr);
        EXPECT_EQ(first.error, "untouched");
        EXPECT_TRUE(gen->hasPending());
        Answer a = ready(1);
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.error, "");
        ASSERT_NE(a.image, nullptr);
        EXPECT_FALSE(gen->hasPending());
        ASSERT_EQ(source->myScales.size(), 1u);
        EXPECT_FLOAT_EQ(source->myScales[0], c.scale);
        EXPECT_EQ(a.image->getWindow(), IM_Region(60, 45));
        EXPECT_EQ(a.image->getBitDepth(), IM_BitDepth::UINT8);
        // The picture at the bottom of the box, black padding above it.
        for (int y : {0, c.pictureHeight - 1, c.pictureHeight, 44})
            for (int x : {0, 59})
            {
                // The 60 x 45 case fills the box, so its pictureHeight of 45 is one row past the
                // last and has no pixel to look at.
                if (y > 44)
                    continue;
                const auto *p = static_cast<const uint8_t *>(a.image->getPixelAddr(x, y));
                // 0.5 becomes 127.5 of 255 and rounds to 128. Padding is zero in alpha as well, so
                // it is transparent and not just black.
                int want = y < c.pictureHeight ? 128 : 0;
                EXPECT_EQ(p[0], want) << x << "," << y;
                EXPECT_EQ(p[3], y < c.pictureHeight ? 255 : 0) << x << "," << y;
            }
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ISThumbnails, FramesAreMadeOneAtATime)
{
    use(30, 20);
    for (float f : {1.0f, 2.0f, 3.0f})
        EXPECT_FALSE(ask(f).ok) << f;
    // Frame 1 is under way, so the questions for 2 and 3 were turned down without reaching the
    // source.
    EXPECT_EQ(source->myFrames, std::vector<float>{1.0f});
    ASSERT_TRUE(waitUntil([&] { return finished() == 1; }));
    // Nothing was queued for the frames turned down earlier: the first question after a finish
    // decides what is made next. Frame 3 is asked first and starts, and 2 has to wait again.
    EXPECT_FALSE(ask(3).ok);
    EXPECT_FALSE(ask(2).ok);
    EXPECT_EQ(source->myFrames, (std::vector<float>{1.0f, 3.0f}));
    ASSERT_TRUE(waitUntil([&] { return finished() == 2; }));
    EXPECT_FALSE(ask(2).ok);
    ASSERT_TRUE(waitUntil([&] { return finished() == 3; }));
    for (float f : {1.0f, 2.0f, 3.0f})
    {
        Answer a = ask(f);
        EXPECT_TRUE(a.ok) << f;
        EXPECT_NE(a.image, nullptr) << f;
    }
    // The three answers above came from the store, so the list did not grow. Its order is that of
    // the accepted questions, not of the frame numbers.
    EXPECT_EQ(source->myFrames, (std::vector<float>{1.0f, 3.0f, 2.0f}));
}

TEST_F(ISThumbnails, AChangeOverARangeErasesThoseFramesOnly)
{
    use(30, 20);
    for (float f : {9.0f, 10.0f, 19.0f, 20.0f})
        ASSERT_TRUE(ready(f).ok) << f;
    ASSERT_EQ(source->myBuilds, 4);
    // Both ends of the range count: 10 and 19 are erased, while their neighbours 9 and 20 outside
    // it stay.
    source->notifyChanged(UT_FrameRange(UT_Frame(10.0f), UT_Frame(19.0f)), false);
    // Asked at once, before the change's bloc ends.
    EXPECT_TRUE(ask(9).ok);
    EXPECT_TRUE(ask(20).ok);
    EXPECT_FALSE(ask(10).ok);
    EXPECT_FALSE(ask(19).ok);
    // The question for 10 started its build, so the one for 19 found the generator busy and left
    // 10 as the last frame requested.
    EXPECT_EQ(source->myFrames.back(), 10.0f);
    EXPECT_TRUE(ready(10).ok);
    EXPECT_TRUE(ready(19).ok);
    EXPECT_TRUE(ask(9).ok);
    int builds = source->myBuilds;
    // A frame change alone erases nothing.
    EXPECT_TRUE(ask(20).ok);
    EXPECT_TRUE(ask(10).ok);
    EXPECT_EQ(source->myBuilds, builds);
}

TEST_F(ISThumbnails, OnlyANewSizeDropsTheThumbnails)
{
    use(120, 45);
    ASSERT_TRUE(ready(1).ok);
    // Setting the size already in force must leave the stored thumbnail alone, so the build count
    // stays at 1.
    gen->setThumbnailSize(60, 45);
    EXPECT_TRUE(ask(1).ok);
    EXPECT_EQ(source->myBuilds, 1);

    gen->setThumbnailSize(40, 30);
    EXPECT_FALSE(ask(1).ok);
    Answer a = ready(1);
    ASSERT_TRUE(a.ok);
    ASSERT_NE(a.image, nullptr);
    EXPECT_EQ(a.image->getWindow(), IM_Region(40, 30));
    // The new box gives min(40/120, 30/45), so the width decides and the scale is one third.
    EXPECT_FLOAT_EQ(source->myScales.back(), 1.0f / 3.0f);
}

TEST_F(ISThumbnails, AFrameTheCacheDroppedIsMadeAgain)
{
    use(30, 20);
    ASSERT_TRUE(ready(1).ok);
    ASSERT_EQ(source->myBuilds, 1);
    // The cache lets the thumbnail go, as it does under memory pressure.
    IM_Cache::get()->removeList(gen->getCacheList());
    // The loss is noticed only when the frame is asked for, and that same question starts the
    // second build. The answer has to look like a pending frame, not like a lack of memory.
    Answer gone = ask(1);
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.error, "Out of Memory");
    EXPECT_EQ(source->myBuilds, 2);
    Answer again = ready(1);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.error, "");
    EXPECT_NE(again.image, nullptr);
}

TEST_F(ISThumbnails, AFailedFrameKeepsItsErrorUntilErased)
{
    use(30, 20);
    source->myFails = true;
    EXPECT_FALSE(ask(4).ok);
    ASSERT_TRUE(waitUntil([&] { return finished() == 1; }));
    EXPECT_EQ(recorder->count("image_error"), 1);
    // Asked twice to show that the failure is stored: both answers are final, with no image, and
    // the build count stays at 1.
    for (int i = 0; i < 2; ++i)
    {
        Answer a = ask(4);
        EXPECT_TRUE(a.ok);
        EXPECT_EQ(a.image, nullptr);
        EXPECT_NE(a.error.find("fake failure"), std::string::npos) << a.error;
    }
    EXPECT_EQ(source->myBuilds, 1);
    source->myFails = false;
    // The failure flag is cleared before the erasure, so the build that the next question starts
    // can succeed. A range of one frame is enough to erase the stored error.
    source->notifyChanged(UT_FrameRange(UT_Frame(4.0f), UT_Frame(4.0f)), false);
    Answer a = ready(4);
    EXPECT_EQ(a.error, "");
    EXPECT_NE(a.image, nullptr);
}

TEST_F(ISThumbnails, TheBestRatedPluginConverts)
{
    use(30, 20);
    UT_CharString name;
    EXPECT_TRUE(gen->determineConverter(source, name));
    EXPECT_STREQ(name.buffer(), "islinear");
    // Without a source the call fails and also empties the name, so the "islinear" from the call
    // above does not linger.
    EXPECT_FALSE(gen->determineConverter(nullptr, name));
    EXPECT_TRUE(name.isEmpty());
    // No thumbnail has been asked for yet, so this also shows that the converter exists before any
    // frame is made.
    auto *converter = dynamic_cast<IS_ImgConverterPlugin *>(gen->getConverter());
    ASSERT_NE(converter, nullptr);
    EXPECT_STREQ(converter->getLutName(), "islinear");
    EXPECT_NE(converter->getLutContext(), nullptr);
}

TEST_F(ISThumbnails, AFileIsReadScaledIntoItsThumbnail)
{
    // A 16-bit RGB file of 240 x 90: a quarter of it fits the box.
    ISwriteTiff(path("plate.tif"), 240, 90, 3, 16, [](int x, int, int c) {
        return c == 0 ? 0.5f : c == 1 ? float(x % 2) : 1.0f;
    });
    gen->setSource(new IS_ImgSourceDisk("filemanager", path("plate.tif").c_str(), nullptr));
    EXPECT_FALSE(ask(1).ok);
    Answer a = ready(1);
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_NE(a.image, nullptr);
    // The source was read at the reduced size, not read whole and scaled.
    ASSERT_NE(gen->getSourceImage(), nullptr);
    // 90 rows at a quarter are 22.5, rounded up to 23. The source image keeps its 16 bits and has
    // no padding; both the change to 8 bits and the box belong to the thumbnail.
    EXPECT_EQ(gen->getSourceImage()->getWindow(), IM_Region(60, 23));
    EXPECT_EQ(gen->getSourceImage()->getBitDepth(), IM_BitDepth::UINT16);
    EXPECT_EQ(a.image->getWindow(), IM_Region(60, 45));
    EXPECT_EQ(a.image->getBitDepth(), IM_BitDepth::UINT8);
    EXPECT_EQ(a.image->getChannels(), 3);
    for (int y : {0, 22, 23, 44})
        for (int x : {0, 1, 58, 59})
        {
            const auto *p = static_cast<const uint8_t *>(a.image->getPixelAddr(x, y));
            if (y < 23)
            {
                EXPECT_EQ(p[0], 128) << x << "," << y;
                // Point sampled at low quality: the columns stay 0 or 1.
                EXPECT_TRUE(p[1] == 0 || p[1] == 255) << int(p[1]);
                EXPECT_EQ(p[2], 255) << x << "," << y;
            }
            else
                EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
        }
}

TEST_F(ISThumbnailsNoLut, WithoutAPluginNothingIsMade)
{
    use(30, 20);
    // Frame 1 is asked twice because this refusal, unlike a failed build, must not turn into a
    // stored answer: ok stays false each time.
    for (float f : {1.0f, 1.0f, 2.0f})
    {
        Answer a = ask(f);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.image, nullptr);
        EXPECT_EQ(a.error, "Unable to determine converter");
    }
    // Gives a build queued by mistake the chance to run before the count is checked.
    for (int i = 0; i < 20; ++i)
        deliver();
    EXPECT_EQ(source->myBuilds, 0);
    EXPECT_EQ(gen->getConverter(), nullptr);
}
