// The disk source and the plug-in converter: one reader per frame, frame
// ranges, full-size and scaled reads, 8-bit results from every depth, and
// files that cannot be read.

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IS_ImgSourceDisk.h"
#include "PI_EvalContext.h"
#include "PI_LUT.h"
#include "PI_Metadata.h"
#include "UT_FrameRange.h"

#include "IS_TestSupport.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Checks the disk source on small TIFF files written into the test's folder, either by asking the
// source directly or by letting a generator run it with the "islinear" converter. run() makes a
// new generator and recorder, wires in listener, source, converter, context and region, calls
// update() and delivers messages until an outcome is told and the generator is idle. The tests
// then read the images from gen and the message texts from recorder. Both are members so that they
// outlive run(), until the next run() or TearDown() replaces or drops them.
class ISDiskSource : public IS_Fixture
{
protected:
    void TearDown() override
    {
        // The generator goes before the recorder it reports to, and both go before the base takes
        // down the services they work with.
        gen.reset();
        recorder.reset();
        IS_Fixture::TearDown();
    }
    // Returns a raw pointer: a test either wraps it in a unique_ptr or passes it to run(), whose
    // generator then owns it. The metadata stays the caller's and is declared before the source,
    // so that it outlives it.
    IS_ImgSourceDisk *disk(const std::string &name, PI_Metadata *metadata = nullptr)
    {
        return new IS_ImgSourceDisk("filemanager", path(name).c_str(), metadata);
    }
    // The PI_LUT is a local, so the converter goes on using the context after the object that made
    // it is gone.
    static IS_ImgConverterPlugin *linear()
    {
        PI_LUT lut("islinear");
        return new IS_ImgConverterPlugin("islinear", lut.createContext());
    }
    static IM_Context context(float frame, float scale = 1.0f, int quality = IM_Context::HIGH)
    {
        IM_Context c(UT_Frame{frame});
        c.setScale(scale, scale);
        c.setQuality(quality);
        return c;
    }
    // A generator over the source and the linear converter, run once.
    bool run(IS_ImgSource *source, const IM_Context &c, const IM_Region &region)
    {
        // The old generator is destroyed here, before the next line replaces the recorder it was
        // reporting to.
        gen.reset(new IS_ImgGenerator);
        recorder.reset(new IS_Recorder);
        gen->addListener(recorder->address());
        gen->setSource(source);
        gen->setConverter(linear());
        gen->setContext(c);
        gen->setRegion(region);
        gen->update();
        // An image_error counts as an outcome too, so true means only that the run ended; the
        // tests check the recorded text to learn how.
        return waitUntil([&] { return !recorder->myReceived.empty() && !gen->isBusy(); });
    }

    std::unique_ptr<IS_ImgGenerator> gen;
    std::unique_ptr<IS_Recorder> recorder;
};

// Neighbours always differ: (0, 0) gives 0, (1, 0) and (0, 1) give 1. Any 2 x 2 block therefore
// averages 0.5, which tells a filtered read from a picked pixel.
float
checker(int x, int y, int)
{
    return float((x + y) % 2);
}

} // namespace

TEST_F(ISDiskSource, OneReaderServesAFrameUntilAnotherIsAsked)
{
    // The two files differ in size, so the size in an answer shows which frame's file was read.
    ISwriteTiff(path("seq.1.tif"), 6, 4, 1, 8, checker);
    ISwriteTiff(path("seq.2.tif"), 5, 3, 1, 8, checker);
    std::unique_ptr<IS_ImgSourceDisk> source(disk("seq.$F.tif"));
    // Naming the file opens nothing: until the first query there is no reader, hence no format and
    // no reader metadata.
    EXPECT_EQ(source->getFormatName(), nullptr);
    EXPECT_EQ(source->getReaderMetadata(), nullptr);

    IM_ImgDesc desc;
    ASSERT_TRUE(source->getImageDesc(desc, context(1)));
    EXPECT_EQ(desc.getWindow(), IM_Region(6, 4));
    ASSERT_NE(source->getFormatName(), nullptr);
    EXPECT_STRNE(source->getFormatName(), "");
    EXPECT_STREQ(source->getFileMgrName(), "filemanager");
    EXPECT_NE(source->getReaderMetadata(), nullptr);

    // The same frame again is answered by the open reader: the file is not
    // looked at again.
    std::remove(path("seq.1.tif").c_str());
    int w = 0, h = 0;
    EXPECT_TRUE(source->getImageDesc(desc, context(1)));
    // The size is the file's own, 6 x 4, even though the context asks for half scale.
    EXPECT_TRUE(source->getImageSize(w, h, context(1, 0.5f)));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);

    // Another frame opens its own file; going back finds the first gone.
    EXPECT_TRUE(source->getImageSize(w, h, context(2)));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_FALSE(source->getImageDesc(desc, context(1)));
    EXPECT_EQ(errors(), "");
    EXPECT_FALSE(source->getImageSize(w, h, context(1)));
    // The failed open leaves no reader behind, so the format name is null again, as before the
    // first query.
    EXPECT_EQ(source->getFormatName(), nullptr);
    // Only the description's query keeps read errors to itself.
    EXPECT_NE(errors().find("seq.1.tif"), std::string::npos);
}

TEST_F(ISDiskSource, FrameRangesComeFromTheMetadata)
{
    ISwriteTiff(path("one.tif"), 2, 2, 1, 8, checker);
    UT_FrameRange range;
    std::unique_ptr<IS_ImgSourceDisk> bare(disk("one.tif"));
    // Without a metadata object there is no range, although the file itself exists.
    EXPECT_FALSE(bare->getFrameRange(range, 1, 0));

    PI_Metadata single;
    std::unique_ptr<IS_ImgSourceDisk> file(disk("one.tif", &single));
    // Metadata that lacks the two sequence keys stands for a single image, answered as frame 1 to
    // 1.
    ASSERT_TRUE(file->getFrameRange(range, 1, 0));
    EXPECT_EQ(range, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));

    PI_Metadata sequence;
    sequence.setInt32("IMG_SEQ_STARTFRAME", 5);
    sequence.setInt32("IMG_SEQ_ENDFRAME", 12);
    std::unique_ptr<IS_ImgSourceDisk> seq(disk("seq.$F.tif", &sequence));
    // No seq file exists in this test's folder, so 5 to 12 can only come from the two keys. The
    // reference kind and index also differ from the calls above.
    ASSERT_TRUE(seq->getFrameRange(range, 0, 3));
    EXPECT_EQ(range, UT_FrameRange(UT_Frame(5.0f), UT_Frame(12.0f)));
}

TEST_F(ISDiskSource, ReadsFullSizeOrScaledFilteredOnlyAtHighQuality)
{
    ISwriteTiff(path("check.tif"), 8, 8, 1, 8, checker);
    struct Case
    {
        const char *name;
        float scale;
        int quality;
        // Expected width and height, the file's 8 times the scale: 8 * 0.5 = 4.
        int size;
        // The values read: the file's own, only 0 and 1, or mixed.
        enum { EXACT, POINT, FILTERED } kind;
    } cases[] = {
        {"full size", 1.0f, IM_Context::HIGH, 8, Case::EXACT},
        {"half, low quality", 0.5f, IM_Context::LOW, 4, Case::POINT},
        {"half, medium quality", 0.5f, IM_Context::MEDIUM, 4, Case::POINT},
        {"half, high quality", 0.5f, IM_Context::HIGH, 4, Case::FILTERED},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // What the step will make, before anything runs.
        std::unique_ptr<IS_ImgSourceDisk> probe(disk("check.tif"));
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = probe->buildSteps(context(1, c.scale, c.quality), &list);
        ASSERT_NE(step, nullptr);
        IM_ImgDesc made;
        // A source's operation takes no inputs, so an empty list is enough to ask for its result,
        // whose window already has the scale applied.
        ASSERT_TRUE(step->getOp()->computeResultDesc({}, made));
        EXPECT_EQ(made.getWindow(), IM_Region(c.size, c.size));

        ASSERT_TRUE(
            run(disk("check.tif"), context(1, c.scale, c.quality), IM_Region(c.size, c.size)));
        // The whole list is compared, so a second outcome or an error fails here before any pixel
        // is looked at.
        ASSERT_EQ(recorder->myReceived, std::vector<std::string>{"is_notify image_ready"});
        IM_Img *img = gen->getSourceImage();
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->getWindow(), IM_Region(c.size, c.size));
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
            {
                float v = ISpixel(*img, x, y, 0);
                // The file's rows count from the top and the image's from the bottom, so image row
                // y is file row 7 - y: pixel (0, 0) must be checker(0, 7) = 1. A point read copies
                // single file pixels and can give only 0 or 1. A filtered read mixes equal shares
                // of both to about 0.5, and the bounds leave room for the filter's weights.
                if (c.kind == Case::EXACT)
                    ASSERT_EQ(v, checker(x, 7 - y, 0)) << x << "," << y;
                else if (c.kind == Case::POINT)
                    ASSERT_TRUE(v == 0.0f || v == 1.0f) << v;
                else
                    ASSERT_TRUE(v > 0.2f && v < 0.8f) << v;
            }
    }
}

TEST_F(ISDiskSource, TheConverterAlwaysMakesEightBits)
{
    // Channel c of column x holds (4x + c) / 31.
    auto ramp = [](int x, int, int c) { return float(4 * x + c) / 31.0f; };
    // The ramp runs from 0 to (4 * 7 + 3) / 31 = 1, so each depth is tried over its full range. It
    // ignores the row, so the flip between file and image rows does not matter here.
    for (int bits : {8, 16, 32})
    {
        SCOPED_TRACE(bits);
        std::string name = "ramp" + std::to_string(bits) + ".tif";
        ISwriteTiff(path(name), 8, 3, 4, bits, ramp);
        ASSERT_TRUE(run(disk(name), context(1), IM_Region(8, 3)));
        ASSERT_EQ(recorder->myReceived, std::vector<std::string>{"is_notify image_ready"});
        IM_Img *src = gen->getSourceImage();
        IM_Img *img = gen->getConvertedImage();
        ASSERT_NE(src, nullptr);
        ASSERT_NE(img, nullptr);
        // The source image keeps the depth of the file; only the converted one is brought to 8
        // bits.
        EXPECT_EQ(src->getBitDepth(), bits == 8 ? IM_BitDepth::UINT8
                                      : bits == 16 ? IM_BitDepth::UINT16
                                                   : IM_BitDepth::FLOAT32);
        EXPECT_EQ(img->getBitDepth(), IM_BitDepth::UINT8);
        EXPECT_EQ(img->getChannels(), 4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // For x = 1, c = 0 this is 4 / 31 * 255 = 32.9, so 33. The tolerance of one
                    // step allows for rounding both when the file was written and when it was
                    // converted.
                    float want = std::round(ramp(x, y, c) * 255.0f);
                    auto got = static_cast<const uint8_t *>(img->getPixelAddr(x, y))[c];
                    ASSERT_NEAR(got, want, 1.0) << x << "," << y << "," << c;
                }

        // Describing the result needs no look-up-table context, so null will do here. The source
        // image itself serves as the description to convert.
        IS_ImgConverterPlugin converter("islinear", nullptr);
        IM_ImgDesc out;
        ASSERT_TRUE(converter.convertDesc(*src, out));
        EXPECT_EQ(out.getBitDepth(), IM_BitDepth::UINT8);
        EXPECT_EQ(out.getWindow(), src->getWindow());
    }
}

TEST_F(ISDiskSource, AFileThatCannotBeReadAnswersFalseEverywhere)
{
    std::unique_ptr<IS_ImgSourceDisk> source(disk("missing.tif"));
    IM_ImgDesc desc;
    int w = 0, h = 0;
    EXEC_ProcessList list;
    EXPECT_FALSE(source->getImageDesc(desc, context(1)));
    EXPECT_FALSE(source->getImageSize(w, h, context(1)));
    EXPECT_EQ(source->buildSteps(context(1), &list), nullptr);
    // With no file to read, the answer is null whether or not there is a list to add to.
    EXPECT_EQ(source->buildSteps(context(1), nullptr), nullptr);
    // Reading the errors also empties them, so what the queries above reported is dropped.
    errors();

    // This succeeds although the file is missing, because the error message is the outcome run()
    // waits for.
    ASSERT_TRUE(run(disk("missing.tif"), context(1), IM_Region(4, 4)));
    ASSERT_EQ(recorder->myReceived.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the error text after the brace is left open.
    EXPECT_EQ(recorder->myReceived[0].rfind("is_notify image_error {", 0), 0u)
        << recorder->myReceived[0];
    EXPECT_EQ(gen->getSourceImage(), nullptr);

    // A converter without a plug-in name or context builds nothing.
    IS_ImgConverterPlugin nameless("", nullptr);
    EXPECT_EQ(nameless.buildSteps(context(1), desc, nullptr, &list), nullptr);
}

TEST_F(ISDiskSource, PreparingALutNeedsThePluginsSetup)
{
    IM_ImgDesc desc(IM_Region(4, 4), IM_BitDepth::FLOAT32, 4);
    CPI_ImageDesc pluginDesc;
    ASSERT_TRUE(desc.toPluginDesc(&pluginDesc));
    // The linear stand-in has no setup call; an unknown plug-in none at all.
    std::unique_ptr<IS_ImgConverterPlugin> converter(linear());
    EXPECT_FALSE(converter->prepareLut(pluginDesc));
    IS_ImgConverterPlugin unknown("nosuchlut", nullptr);
    // The complaint goes to standard output, not to the error list, so the capture has to start
    // before the call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(unknown.prepareLut(pluginDesc));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LUT Plugin 'nosuchlut' doesn't exist or is invalid\n");
    // A new context replaces the old one.
    PI_LUT lut("islinear");
    PI_EvalContext *context = lut.createContext();
    converter->setLutContext(context);
    // The very pointer that was set must come back; an equal context would not do.
    EXPECT_EQ(converter->getLutContext(), context);
}
