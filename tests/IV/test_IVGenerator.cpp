// The viewer generator with the image-source tests' fake source and
// converter on the real executioner: the accurate pixel-ratio mode, frames
// computed while stopped and replayed from the cache while playing, the
// mask kept over a play, a removed source, errors in the buffer, and the
// cache list's notices from another thread.

#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IV_CacheList.h"
#include "IV_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IS_Notify.h"
#include "UT_FrameRange.h"

#include "IV_TestSupport.h"

#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace {

class IVGenerator : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        IM_ImgDesc desc(IM_Region(72, 48), IM_BitDepth::FLOAT32, 1);
        source = new IS_FakeSource(desc, {0.5f});
        generator = new IV_ImgGenerator(state.get(), 0);
        generator->setSource(source);
        generator->setConverter(new IS_FakeConverter);
        state->setImageGenerator(generator, 0);
    }
    void TearDown() override
    {
        // The fake source's operation reads the source: no request may
        // outlive it.
        EXPECT_TRUE(waitUntil([&] { return !generator->isBusy(); }));
        IV_StateFixture::TearDown();
    }
    // Until the generator is idle and the buffer shows an image of the frame.
    bool shown(float frame)
    {
        return waitUntil([&] {
            return !generator->isBusy() && state->getConvertedImage(0) &&
                   state->getCurrentTime().compare(UT_Frame(frame)) == 0 &&
                   !generator->needsUpdate();
        });
    }
    void goTo(float frame)
    {
        // The first image is asked for as the viewer does when it opens.
        if (state->getCurrentTime().compare(UT_Frame(frame)) == 0)
            generator->update();
        state->setCurrentTime(UT_Frame(frame));
        ASSERT_TRUE(shown(frame)) << frame;
    }
    std::set<UT_Frame, UT_FrameLess> cached()
    {
        std::set<UT_Frame, UT_FrameLess> frames;
        generator->getCachedFrames(frames);
        return frames;
    }

    IS_FakeSource *source = nullptr;
    IV_ImgGenerator *generator = nullptr;
};

} // namespace

TEST_F(IVGenerator, AccurateModeWidensNonSquarePixels)
{
    IM_ImgDesc desc(IM_Region(720, 486), IM_BitDepth::FLOAT32, 1);
    desc.setPixelAspect(2.0f);
    source->myDesc = desc;
    state->setPixelRatioMode(IV_State::RATIO_ACCURATE);

    int w = 0, h = 0;
    ASSERT_TRUE(generator->getImageSize(w, h, UT_Frame(1.0f)));
    EXPECT_EQ(w, 1440);
    EXPECT_EQ(h, 486);
    ASSERT_TRUE(generator->getFullImageSize(w, h, UT_Frame(1.0f)));
    EXPECT_EQ(w, 1440);
    IM_ImgDesc widened;
    ASSERT_TRUE(generator->getImageDesc(widened, UT_Frame(1.0f)));
    EXPECT_EQ(widened.getWindow(), IM_Region(1440, 486, 0, 0));

    ASSERT_TRUE(waitUntil([&] {
        const IM_Img *img = state->getConvertedImage(0);
        return img && img->getWindow().getWidth() == 1440 && !generator->isBusy();
    }));
    EXPECT_TRUE(generator->hasAccurateScale());
    const IM_Img &shown = *state->getConvertedImage(0);
    EXPECT_EQ(shown.getWindow(), IM_Region(1440, 486, 0, 0));
    EXPECT_EQ(shown.getBitDepth(), IM_BitDepth::UINT8);
    // Inside the edges the constant image stays constant.
    for (int x : {2, 719, 1437})
        EXPECT_NEAR(ISpixel(shown, x, 240, 0), 128.0f / 255.0f, 1e-6) << x;

    // Square pixels need no resampling, whatever the mode.
    source->myDesc = IM_ImgDesc(IM_Region(720, 486), IM_BitDepth::FLOAT32, 1);
    ASSERT_TRUE(generator->getImageSize(w, h, UT_Frame(1.0f)));
    EXPECT_EQ(w, 720);
}

TEST_F(IVGenerator, StoppedEveryTimeChangeComputesPlayingReplaysTheCache)
{
    goTo(1.0f);
    const int first = source->myBuilds;
    EXPECT_GE(first, 1);
    EXPECT_STREQ(state->getBufferName(0), "fake");
    goTo(2.0f);
    EXPECT_EQ(source->myBuilds, first + 1);
    EXPECT_EQ(cached().size(), 2u);
    // The state heard of the cache through the locked queue.
    pump();
    EXPECT_GE(recorder->count(IV_Notify::CACHE_CHANGED, -1), 1);

    // Stopped, a cached frame is computed again.
    goTo(1.0f);
    EXPECT_EQ(source->myBuilds, first + 2);

    // Playing, cached frames make no request.
    ASSERT_TRUE(apply(*state, "ui_action set_value flipbook_mode forward"));
    EXPECT_TRUE(generator->isPlaying());
    const int playing = source->myBuilds;
    for (float frame : {2.0f, 1.0f, 2.0f})
    {
        goTo(frame);
        EXPECT_EQ(source->myBuilds, playing) << frame;
        EXPECT_EQ(state->getSourceImage(0), nullptr);
        ASSERT_NE(state->getConvertedImage(0), nullptr);
        EXPECT_EQ(state->getConvertedImage(0)->getWindow(), IM_Region(72, 48, 0, 0));
    }
    // A frame not made yet is computed and kept.
    goTo(3.0f);
    EXPECT_EQ(source->myBuilds, playing + 1);
    EXPECT_EQ(cached().size(), 3u);

    // Stopping computes the shown frame in full again.
    ASSERT_TRUE(apply(*state, "ui_action set_value flipbook_mode stopped"));
    ASSERT_TRUE(waitUntil([&] { return state->getSourceImage(0) && !generator->isBusy(); }));
    EXPECT_EQ(source->myBuilds, playing + 1);
}

TEST_F(IVGenerator, PlayingNarrowsTheMaskAndTheSecondForwardRestoresIt)
{
    generator->setChangeMask(0x2F);
    ASSERT_TRUE(apply(*state, "ui_action set_value flipbook_mode forward"));
    EXPECT_TRUE(generator->isPlaying());
    EXPECT_EQ(generator->getChangeMask(), 0x24);
    EXPECT_EQ(generator->getCacheList()->getPriority(), 2);
    // A mask set while playing waits for the stop.
    generator->setChangeMask(0x3B);
    EXPECT_EQ(generator->getChangeMask(), 0x24);
    ASSERT_TRUE(apply(*state, "ui_action set_value flipbook_mode forward"));
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_STOPPED);
    EXPECT_FALSE(generator->isPlaying());
    EXPECT_EQ(generator->getChangeMask(), 0x3B);
    EXPECT_EQ(generator->getCacheList()->getPriority(), 0);
    // Steps are not playing.
    ASSERT_TRUE(apply(*state, "ui_action set_value flipbook_mode forward_one"));
    EXPECT_FALSE(generator->isPlaying());
}

TEST_F(IVGenerator, WithoutASourceTheBufferIsEmpty)
{
    goTo(1.0f);
    ASSERT_NE(state->getSourceImage(0), nullptr);
    recorder->clear();
    generator->setSource(nullptr);
    EXPECT_STREQ(state->getBufferName(0), "empty");
    EXPECT_EQ(state->getSourceImage(0), nullptr);
    EXPECT_EQ(state->getConvertedImage(0), nullptr);
    EXPECT_EQ(recorder->count(IV_Notify::NEW_SOURCE, 0), 1);
    EXPECT_EQ(recorder->count(IV_Notify::SOURCE_CHANGED, 0), 1);
    EXPECT_EQ(recorder->count(IV_Notify::BUFFER_NAME, 0), 1);
    // Time changes make nothing.
    state->setCurrentTime(UT_Frame(4.0f));
    pump();
    EXPECT_EQ(state->getConvertedImage(0), nullptr);
}

TEST_F(IVGenerator, AFailedFrameLeavesItsErrorInTheBuffer)
{
    goTo(1.0f);
    source->myFails = true;
    state->setCurrentTime(UT_Frame(2.0f));
    ASSERT_TRUE(waitUntil([&] { return *state->getError(0) && !generator->isBusy(); }));
    EXPECT_NE(std::string(state->getError(0)).find("fake failure"), std::string::npos)
        << state->getError(0);
    EXPECT_EQ(state->getConvertedImage(0), nullptr);
    EXPECT_GE(recorder->count(IV_Notify::ERROR_CHANGED, 0), 1);
    source->myFails = false;
    goTo(3.0f);
    EXPECT_STREQ(state->getError(0), "");
}

TEST_F(IVGenerator, ReplacingTheGeneratorMovesTheListeners)
{
    auto *other = new IV_ImgGenerator(state.get(), 0);
    EXPECT_EQ(generator->getCacheList()->getNumListeners(), 1);
    state->setImageGenerator(other, 0);
    generator = other;
    EXPECT_EQ(state->getImageGenerator(0), other);
    EXPECT_EQ(other->getCacheList()->getNumListeners(), 1);
    EXPECT_EQ(recorder->count(IV_Notify::IMAGE_GENERATOR, 0), 2);
    // An index past the buffers takes nothing over.
    state->setImageGenerator(new IV_ImgGenerator(state.get(), 5), 5);
    EXPECT_EQ(state->getImageGenerator(2), nullptr);
}

TEST_F(IVGenerator, CacheNoticesFromAnotherThreadArriveOnTheMainThread)
{
    IV_Recorder listener, passer;
    IV_CacheList *list = new IV_CacheList(state->getAddress(), "image viewer cache");
    list->addListener(listener.address());
    const int rounds = 2000;
    std::atomic<bool> go{false};
    std::thread cacheThread([&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < rounds; ++i)
            list->changed();
    });
    go = true;
    for (int i = 0; i < rounds; ++i)
    {
        list->addListener(passer.address());
        list->removeListener(passer.address());
    }
    cacheThread.join();
    pump();
    IM_Cache::releaseList(list);

    ASSERT_EQ(int(listener.myLog.size()), rounds);
    for (const IV_Delivery &d : listener.myLog)
    {
        EXPECT_EQ(d.code, IV_Notify::CACHE_CHANGED);
        EXPECT_EQ(d.value, -1);
        EXPECT_EQ(d.thread, std::this_thread::get_id());
    }
    EXPECT_LE(int(passer.myLog.size()), rounds);
}

TEST_F(IVGenerator, SourceChangesDropTheirFramesAndContinuousOnesLowerTheQuality)
{
    goTo(1.0f);
    goTo(2.0f);
    ASSERT_EQ(cached().size(), 2u);
    recorder->clear();
    // Frame 2 changed: only its image goes.
    source->notifyChanged(UT_FrameRange(UT_Frame(2.0f), 1.0f), false);
    EXPECT_EQ(recorder->count(IV_Notify::SOURCE_CHANGED, 0), 1);
    std::set<UT_Frame, UT_FrameLess> left = cached();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->compare(UT_Frame(1.0f)), 0);
    ASSERT_TRUE(shown(2.0f));

    // A change in progress (a drag) computes at low quality until it ends.
    source->notifyChanged(IS_Notify::wholeTime(), true);
    EXPECT_EQ(generator->getContext().getQuality(), IM_Context::LOW);
    source->notifyChanged(IS_Notify::wholeTime(), false);
    EXPECT_EQ(generator->getContext().getQuality(), IM_Context::HIGH);
    ASSERT_TRUE(shown(2.0f));
}
