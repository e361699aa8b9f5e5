// The image generator with a fake source and converter on the real
// executioner: blocs and the one request in flight, the change mask, empty
// regions, replacing the source, pasting a new region over the old images,
// and failures and aborts as listeners see them.

#include "EXEC_Executioner.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "EXEC_ProcessList.h"
#include "IS_ImgGenerator.h"
#include "IS_Notify.h"
#include "UT_FrameRange.h"

#include "IS_TestSupport.h"

namespace {

// Drives the generator with a fake source and converter whose counters and gate show when work is
// built, run and finished. A change notice reaches the generator, which builds steps from both
// fakes, submits them to the executioner and tells the recorder image_ready or image_error. The
// tests deliver messages by hand through waitUntil() and deliver(), so they can look at the state
// between two turns. The generator owns source and converter; the raw pointers here are only for
// setting flags and reading counters, and dangle once the generator drops its objects.
class ISGenerator : public IS_Fixture
{
protected:
    void SetUp() override
    {
        IS_Fixture::SetUp();
        IM_ImgDesc desc(IM_Region(20, 20), IM_BitDepth::FLOAT32, 1);
        // The backing differs from the pixel value 0.5, so filled gaps can be told from generated
        // pixels.
        desc.setBackingColor(0, 0.25f);
        source = new IS_FakeSource(desc, {0.5f});
        converter = new IS_FakeConverter;
        gen.reset(new IS_ImgGenerator);
        recorder.reset(new IS_Recorder);
        gen->addListener(rec().address());
        gen->setRegion(IM_Region(4, 3));
        gen->setSource(source);
        gen->setConverter(converter);
        // The setters above leave changes pending. Clearing them starts each test idle, with only
        // its own changes to answer for.
        gen->clearPendingChanges();
    }
    void TearDown() override
    {
        // A test that stopped early may have left an operation waiting at the gate; opening it
        // lets that operation end. This must come before gen.reset(), which deletes the source.
        source->myOpen = true;
        gen.reset();
        recorder.reset();
        IS_Fixture::TearDown();
    }
    void changed() { source->notifyChanged(IS_Notify::wholeTime(), false); }
    // Until the generator is idle with at least that many outcomes told.
    bool settled(int ready)
    {
        // "image_" matches image_ready and image_error alike. The count covers the whole test, not
        // just the time since the last call, so successive waits ask for 1, 2, 3 and so on.
        return waitUntil([&] { return rec().count("image_") >= ready && !gen->isBusy(); });
    }

    // Made once the message system is up, so that it has an address.
    std::unique_ptr<IS_Recorder> recorder;
    IS_Recorder &rec() { return *recorder; }
    IS_FakeSource *source = nullptr;
    IS_FakeConverter *converter = nullptr;
    std::unique_ptr<IS_ImgGenerator> gen;
};

} // namespace

TEST_F(ISGenerator, ChangesOfOneTurnMakeOneRequestAndThoseWhileBusyOneMore)
{
    // The closed gate keeps the first request in flight for as long as the test needs it.
    source->myGated = true;
    changed();
    changed();
    // Nothing is decided inside the call that changed the source.
    EXPECT_EQ(source->myBuilds, 0);
    // The run is counted before the operation waits at the gate, so a count of 1 means that it is
    // under way and not finished.
    ASSERT_TRUE(waitUntil([&] { return source->myRuns == 1; }));
    EXPECT_EQ(source->myBuilds, 1);
    EXPECT_TRUE(gen->isBusy());

    changed();
    changed();
    deliver();
    // The changes made while busy are only remembered: no second build, and no outcome told yet.
    EXPECT_EQ(source->myBuilds, 1);
    EXPECT_EQ(rec().myReceived.size(), 0u);

    source->myOpen = true;
    ASSERT_TRUE(settled(2));
    // More turns than needed, so that a wrongly made third request would show up in the counts
    // below.
    for (int i = 0; i < 20; ++i)
        deliver();
    EXPECT_EQ(source->myBuilds, 2);
    EXPECT_EQ(source->myRuns, 2);
    EXPECT_EQ(rec().myReceived,
              (std::vector<std::string>{"is_notify image_ready", "is_notify image_ready"}));
    ASSERT_NE(gen->getSourceImage(), nullptr);
    ASSERT_NE(gen->getConvertedImage(), nullptr);
    // The image covers the region asked for, not the source's full 20 x 20.
    EXPECT_EQ(gen->getSourceImage()->getWindow(), IM_Region(4, 3));
    EXPECT_FLOAT_EQ(ISpixel(*gen->getSourceImage(), 3, 2, 0), 0.5f);
    EXPECT_EQ(gen->getConvertedImage()->getBitDepth(), IM_BitDepth::UINT8);
    // 0.5 * 255 = 127.5 rounds to 128, which ISpixel gives back as 128 / 255.
    EXPECT_FLOAT_EQ(ISpixel(*gen->getConvertedImage(), 0, 0, 0), 128 / 255.0f);
}

TEST_F(ISGenerator, MaskZeroRecordsButOnlyForceUpdateStarts)
{
    gen->setChangeMask(0);
    changed();
    for (int i = 0; i < 20; ++i)
        deliver();
    EXPECT_EQ(source->myBuilds, 0);
    // The change is kept, but needsUpdate() looks only at the kinds the mask lets through, and a
    // mask of 0 lets none through.
    EXPECT_TRUE(gen->hasPendingChanges());
    EXPECT_FALSE(gen->needsUpdate());

    gen->forceUpdate();
    // The build happens inside forceUpdate(), without waiting for a delivery.
    EXPECT_EQ(source->myBuilds, 1);
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(rec().myReceived, std::vector<std::string>{"is_notify image_ready"});
    EXPECT_FALSE(gen->hasPendingChanges());
    // Nothing pending: nothing to force.
    gen->forceUpdate();
    EXPECT_EQ(source->myBuilds, 1);
}

TEST_F(ISGenerator, AnEmptyRegionNeverSubmits)
{
    gen->setRegion(IM_Region());
    // The second turn repeats the first with empty images already in place. Each turn must add
    // exactly one image_ready.
    for (int turn = 1; turn <= 2; ++turn)
    {
        changed();
        ASSERT_TRUE(waitUntil([&] { return rec().count("image_ready") == turn; }));
        EXPECT_FALSE(gen->isBusy());
        ASSERT_NE(gen->getSourceImage(), nullptr);
        ASSERT_NE(gen->getConvertedImage(), nullptr);
        // Both images exist but hold descriptions only: an empty window and the right depth,
        // without pixel memory.
        EXPECT_FALSE(gen->getSourceImage()->hasMemory());
        EXPECT_FALSE(gen->getConvertedImage()->hasMemory());
        EXPECT_TRUE(gen->getSourceImage()->getWindow().isEmpty());
        EXPECT_EQ(gen->getSourceImage()->getBitDepth(), IM_BitDepth::FLOAT32);
        EXPECT_EQ(gen->getConvertedImage()->getBitDepth(), IM_BitDepth::UINT8);
    }
    EXPECT_EQ(source->myRuns, 0);
}

TEST_F(ISGenerator, ReplacingTheSourceDropsTheImagesAtOnce)
{
    changed();
    ASSERT_TRUE(settled(1));
    ASSERT_NE(gen->getSourceImage(), nullptr);
    bool deleted = false;
    // Set through the old pointer while it is still valid; afterwards the flag tells of the
    // deletion without touching the deleted source.
    source->myDeleted = &deleted;
    IM_ImgDesc desc(IM_Region(8, 8), IM_BitDepth::UINT8, 1);
    source = new IS_FakeSource(desc, {1.0f});
    gen->setSource(source);
    EXPECT_TRUE(deleted);
    // Checked before any message is delivered, so the images must be gone when setSource()
    // returns.
    EXPECT_EQ(gen->getSourceImage(), nullptr);
    EXPECT_EQ(gen->getConvertedImage(), nullptr);
    EXPECT_EQ(gen->getSource(), source);
    // The new source is listened to.
    changed();
    // The recorder still holds the outcome of the first source, so the new one's brings the total
    // to 2.
    ASSERT_TRUE(settled(2));
    ASSERT_NE(gen->getSourceImage(), nullptr);
    EXPECT_FLOAT_EQ(ISpixel(*gen->getSourceImage(), 0, 0, 0), 1.0f);
}

TEST_F(ISGenerator, RoiCopyOverKeepsTheOldPixelsAndFillsTheGapWithTheBacking)
{
    gen->setRegion(IM_Region(4, 4));
    changed();
    ASSERT_TRUE(settled(1));
    gen->setRoiCopyOver(true);
    // Written straight into the source without a notice, so the pixels already made keep 0.5 and
    // only newly made ones get 0.75.
    source->myValues = {0.75f};
    // 4 x 4 pixels starting at (6, 6), so columns and rows 6 to 9. Together with the old 0 to 3
    // the images must grow to 10 x 10.
    gen->setRegion(IM_Region(4, 4, 6, 6));
    gen->update();
    ASSERT_TRUE(settled(2));
    struct Pair
    {
        const char *name;
        IM_Img *img;
        // The converted values are the source's times 255, rounded: 127.5 to 128, 191.25 to 191
        // and 63.75 to 64.
        float old, fresh, backing;
    } pairs[] = {{"source", gen->getSourceImage(), 0.5f, 0.75f, 0.25f},
                 {"converted", gen->getConvertedImage(), 128 / 255.0f, 191 / 255.0f, 64 / 255.0f}};
    for (const Pair &p : pairs)
    {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.img, nullptr);
        EXPECT_EQ(p.img->getWindow(), IM_Region(10, 10));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                // Whatever lies in neither square is backing, also the corners beside them: (5, 5)
                // and (8, 2) belong to no region that was generated.
                float want = x < 4 && y < 4 ? p.old : x >= 6 && y >= 6 ? p.fresh : p.backing;
                ASSERT_NEAR(ISpixel(*p.img, x, y, 0), want, 1e-6) << x << "," << y;
            }
    }

    // Without copy over the new region replaces the images.
    gen->setRoiCopyOver(false);
    gen->setRegion(IM_Region(2, 2, 1, 1));
    gen->update();
    ASSERT_TRUE(settled(3));
    // The new region lies wholly inside the old images, so a window that shrinks to it proves that
    // they were replaced.
    EXPECT_EQ(gen->getSourceImage()->getWindow(), IM_Region(2, 2, 1, 1));
}

TEST_F(ISGenerator, FailuresAndAbortsReachListenersAsImageError)
{
    struct Case
    {
        const char *name;
        bool canBuild, fails, abort;
        const char *text;
    } cases[] = {
        {"nothing to build", false, false, false, "is_notify image_error {Unknown error}"},
        {"a failing operation", true, true, false, "fake failure"},
        {"an abort", true, false, true, "is_notify image_error {Aborted by user}"},
    };
    int n = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fake is set up before changed(), so the request sees the flags of its own case. The
        // gate is closed again each time for the abort case.
        source->myCanBuild = c.canBuild;
        source->myFails = c.fails;
        source->myGated = c.abort;
        source->myOpen = false;
        changed();
        if (c.abort)
        {
            // The operation must be running before the abort, otherwise there would be nothing at
            // the gate to stop.
            ASSERT_TRUE(waitUntil([&] { return source->myRuns > 0 && gen->isBusy(); }));
            EXEC_Executioner::get()->abortAll();
        }
        ASSERT_TRUE(settled(++n));
        ASSERT_EQ(rec().myReceived.size(), size_t(n));
        const std::string &last = rec().myReceived.back();
        EXPECT_NE(last.find(c.text), std::string::npos) << last;
        // "is_notify " takes ten characters, so the kind starts at index 10.
        EXPECT_EQ(rec().myReceived.back().find("image_error"), 10u);
        EXPECT_EQ(gen->getSourceImage(), nullptr);
        EXPECT_EQ(gen->getConvertedImage(), nullptr);
        // Back to 0 so that the abort case waits for its own run and not for the one counted in
        // the failing case.
        source->myRuns = 0;
    }
    // Afterwards the generator works again.
    source->myGated = false;
    source->myCanBuild = true;
    source->myFails = false;
    changed();
    ASSERT_TRUE(settled(++n));
    EXPECT_EQ(rec().myReceived.back(), "is_notify image_ready");
    EXPECT_NE(gen->getSourceImage(), nullptr);
}

TEST_F(ISGenerator, WithoutAConverterTheImagesAreDroppedAndReady)
{
    changed();
    ASSERT_TRUE(settled(1));
    gen->setConverter(nullptr);
    gen->update();
    // An outcome is told although nothing is built: the source's build count stays at 1 below.
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(rec().myReceived.back(), "is_notify image_ready");
    EXPECT_EQ(gen->getSourceImage(), nullptr);
    EXPECT_EQ(source->myBuilds, 1);
    EXPECT_STREQ(gen->getSourceName(), "fake");
}

namespace {

// Adds a half to every float sample, over its input's pixels when the
// executioner lets it.
class AddHalfOp : public IS_UnaryTestOp
{
public:
    // Result and input may then share memory. That works because execute() reads each sample
    // before writing the same one and never looks at a neighbour.
    bool canRunInPlace(int) const override { return true; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        if (inputs.empty() || !inputs[0])
            return false;
        // The top row is included, hence the <=.
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *out = static_cast<float *>(result->getLineAddr(y));
            // Addressed by the result's own x and y, so the lines match even when the input's
            // window is larger than the result's.
            auto *in = static_cast<const float *>(inputs[0]->getPixelAddr(result->getX(), y));
            for (int i = 0; i < result->getWidth() * result->getChannels(); ++i)
                out[i] = in[i] + 0.5f;
        }
        return true;
    }
};

class InPlaceConverter : public IS_FakeConverter
{
public:
    bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) override
    {
        // Keeps the float depth, so 0.5 + 0.5 can be compared as 1.0 without rounding to 8 bits.
        converted = source;
        return true;
    }
    EXEC_ProcessNode *buildSteps(const IM_Context &, const IM_ImgDesc &, EXEC_ProcessNode *input,
                                 EXEC_ProcessList *list) override
    {
        auto *op = new AddHalfOp;
        EXEC_ProcessNode *step = list->addOp(op, input);
        // Gives up the reference held since new, and only once the operation has been added to the
        // list.
        IM_Op::decRef(op);
        return step;
    }
};

} // namespace

TEST_F(ISGenerator, AConverterWorkingInPlaceLeavesTheSourceImageAlone)
{
    gen->setConverter(new InPlaceConverter);
    gen->update();
    ASSERT_TRUE(settled(1));
    ASSERT_NE(gen->getSourceImage(), nullptr);
    ASSERT_NE(gen->getConvertedImage(), nullptr);
    // Had the converter written over the source's own pixels, this would read 1.0 like the
    // converted image.
    EXPECT_FLOAT_EQ(ISpixel(*gen->getSourceImage(), 1, 1, 0), 0.5f);
    EXPECT_FLOAT_EQ(ISpixel(*gen->getConvertedImage(), 1, 1, 0), 1.0f);
}

TEST_F(ISGenerator, ConverterChangesAndContinuousChangesRegenerate)
{
    converter->notifyChanged();
    ASSERT_TRUE(settled(1));
    // A change of the converter alone runs the whole chain, source included, which is why the
    // source's builds reach 3 after three changes.
    EXPECT_EQ(converter->myBuilds, 1);
    source->notifyChanged(IS_Notify::wholeTime(), true);
    ASSERT_TRUE(settled(2));
    EXPECT_TRUE(gen->isContinuous());
    changed();
    ASSERT_TRUE(settled(3));
    // The flag follows the latest change: an ordinary notice ends the continuous state.
    EXPECT_FALSE(gen->isContinuous());
    EXPECT_EQ(source->myBuilds, 3);
    // A change of context or region alone, outside a bloc, waits for update.
    IM_Context context;
    context.setFrame(UT_Frame(7.0f));
    gen->setContext(context);
    for (int i = 0; i < 20; ++i)
        deliver();
    EXPECT_EQ(source->myBuilds, 3);
    gen->update();
    ASSERT_TRUE(settled(4));
    // The source notes the frame of each context it builds for, so the last entry shows that the
    // waiting context was used.
    EXPECT_EQ(source->myFrames.back(), 7.0f);
}
