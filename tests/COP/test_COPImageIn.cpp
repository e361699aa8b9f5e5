// The image input node: proxy choice, reading through the format
// plug-ins with its errors, the cook chain and the upkeep from its files.

#include "COP_ImageIOTest.h"

#include "COP_ImageIn.h"
#include "IM_Context.h"
#include "IM_Read.h"
#include "PRM_Base.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cmath>
#include <fstream>

namespace {

class COPImageIn : public COP_ImageIOFixture
{
protected:
    // A 2x2 RGB 8-bit file, samples 10, 20, 30 ... 120.
    std::string smallFile(const char *name)
    {
        std::vector<double> samples;
        for (int i = 1; i <= 12; ++i)
            samples.push_back(10.0 * i);
        const std::string file = path(name);
        writeRaw(file, 2, 2, 3, 8, 0, samples);
        return file;
    }
    COP_ImageIn *node(const std::string &file, const char *level = "full")
    {
        COP_ImageIn *in = makeIn();
        if (in)
            set(in, (std::string(level) + ".file_info.file_id").c_str(), UT_Value(file.c_str()));
        return in;
    }
    static IM_Context at(float frame, float scale = 1.0f)
    {
        IM_Context c{UT_Frame(frame)};
        c.setScale(scale, scale);
        // Point sampling: proxies of a flat colour stay flat.
        c.setQuality(IM_Context::LOW);
        return c;
    }
};

} // namespace

// The level read follows the request's scale and which levels have files.
TEST_F(COPImageIn, ProxyChoice)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    struct Case
    {
        bool full, medium, low;
        float scale;
        int level;
    } cases[] = {
        {true, true, true, 1.0f, 0},   {true, true, true, 0.5f, 1},
        {true, true, true, 0.25f, 2},  {false, false, true, 1.0f, 2},
        {true, false, true, 0.5f, 2},  {true, false, false, 0.5f, 0},
        {true, true, false, 0.2f, 1},  {false, true, false, 1.0f, 1},
        {true, false, false, 0.1f, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.full) + std::to_string(c.medium) + std::to_string(c.low) +
                     " at " + std::to_string(c.scale));
        set(in, "full.file_info.file_id", UT_Value(c.full ? "f.rvid" : ""));
        set(in, "medium.file_info.file_id", UT_Value(c.medium ? "m.rvid" : ""));
        set(in, "low.file_info.file_id", UT_Value(c.low ? "l.rvid" : ""));
        EXPECT_EQ(in->chooseProxyLevel(at(1.0f, c.scale)), c.level);
    }
}

// A file read at full scale gives its samples; the detected format is
// written back as the disk format; the reading operation is reused for
// the same context.
TEST_F(COPImageIn, ReadsThroughTheFormatPlugin)
{
    COP_ImageIn *in = node(smallFile("a.rvid"));
    ASSERT_NE(in, nullptr);
    std::vector<double> samples;
    IM_ImgDesc desc;
    ASSERT_TRUE(run(in, at(1.0f), samples, &desc)) << errors();
    ASSERT_EQ(samples.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(samples[size_t(i)], 10.0 * (i + 1) / 255.0, 1e-6);
    EXPECT_EQ(desc.getChannels(), 3);
    EXPECT_EQ(evalString(in, "full.file_info.disk_format"), "rawvid");
    IM_ImgDesc d1, d2;
    IM_Read *first = in->prepareRead(at(1.0f), d1);
    EXPECT_EQ(in->prepareRead(at(1.0f), d2), first);
    EXPECT_EQ(errors(), "");
}

// Missing files, truncated or foreign ones (damaged), empty names and frames outside the
// sequence give their error and no image; the errors come back every time
// the same preparation is asked for.
TEST_F(COPImageIn, BadInputGivesAnErrorAndNoImage)
{
    const std::string truncated = path("short.rvid");
    std::ofstream(truncated) << "VRAW 4 4 3 8 0 1 1 0\nabc";
    const std::string foreign = path("foreign.rvid");
    std::ofstream(foreign) << "this is not an image\n";
    struct Case
    {
        std::string file;
        float frame;
        std::string message;
    } cases[] = {
        {path("missing.rvid"), 1.0f, "Unable to open file '" + path("missing.rvid") + "' for read"},
        {truncated, 1.0f, "The file '" + truncated + "' is damaged: it cannot be read as an image"},
        {foreign, 1.0f, "The file '" + foreign + "' is damaged: it cannot be read as an image"},
        {"", 1.0f, "Unable to open image file 'UNKNOWN'"},
        {smallFile("ok.rvid"), 150.0f, "Frame 150 is out of range"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        COP_ImageIn *in = node(c.file);
        ASSERT_NE(in, nullptr);
        errors();
        std::vector<double> samples;
        for (int again = 0; again < 2; ++again)
        {
            EXPECT_FALSE(run(in, at(c.frame), samples));
            EXPECT_NE(errors().find(c.message), std::string::npos) << c.message;
        }
        drop(in);
    }
}

// Proxies are scaled to the full size times the request's scale.
TEST_F(COPImageIn, ProxyLevelsAreScaledToTheFullSize)
{
    std::vector<double> low(2 * 1 * 3, 200.0);
    writeRaw(path("low.rvid"), 2, 1, 3, 8, 0, low);
    struct Case
    {
        bool withFull;
        float scale;
        int width, height;
    } cases[] = {{false, 1.0f, 8, 4}, {true, 0.5f, 4, 2}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.scale);
        COP_ImageIn *in = node(path("low.rvid"), "low");
        ASSERT_NE(in, nullptr);
        // The full size comes from the full level's file, or is the user's.
        if (c.withFull)
        {
            writeRaw(path("full.rvid"), 8, 4, 3, 8, 0, std::vector<double>(96, 50.0));
            set(in, "full.file_info.file_id", UT_Value(path("full.rvid").c_str()));
        }
        else
        {
            set(in, "user_size.width", UT_Value(8));
            set(in, "user_size.height", UT_Value(4));
        }
        std::vector<double> samples;
        IM_ImgDesc desc;
        ASSERT_TRUE(run(in, at(1.0f, c.scale), samples, &desc)) << errors();
        EXPECT_EQ(in->getProxyLevel(), 2);
        EXPECT_EQ(desc.getWindow().getWidth(), c.width);
        EXPECT_EQ(desc.getWindow().getHeight(), c.height);
        for (double v : samples)
            EXPECT_NEAR(v, 200.0 / 255.0, 1.0 / 255.0);
        drop(in);
    }
}

// A 10-bit image in 16-bit samples: delivered as 8 bits its largest code
// becomes full scale; as its own depth or native it is left as stored.
TEST_F(COPImageIn, TenBitImagesAreRemappedOnlyWhenConverted)
{
    writeRaw(path("ten.rvid"), 2, 1, 3, 10, 0, {1023, 512, 0, 1023, 1023, 1023});
    struct Case
    {
        int depth;
        double first;
        int resultDepth;
    } cases[] = {{0, 1.0, 0}, {1, 1023.0 / 65535.0, 1}, {3, 1023.0 / 65535.0, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.depth);
        COP_ImageIn *in = node(path("ten.rvid"));
        ASSERT_NE(in, nullptr);
        set(in, "conversion.bit_depth", UT_Value(c.depth));
        std::vector<double> samples;
        IM_ImgDesc desc;
        ASSERT_TRUE(run(in, at(1.0f), samples, &desc)) << errors();
        EXPECT_EQ(desc.getBitDepth(), c.resultDepth);
        ASSERT_EQ(samples.size(), 6u);
        EXPECT_NEAR(samples[0], c.first, 1e-6);
        EXPECT_NEAR(samples[2], 0.0, 1e-6);
        drop(in);
    }
}

// Add Alpha makes an opaque fourth channel for three-channel images only.
TEST_F(COPImageIn, AddAlpha)
{
    writeRaw(path("rgba.rvid"), 2, 2, 4, 8, 0, std::vector<double>(16, 100.0));
    struct Case
    {
        std::string file;
        int channels;
    } cases[] = {{smallFile("rgb.rvid"), 4}, {path("rgba.rvid"), 4}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        COP_ImageIn *in = node(c.file);
        ASSERT_NE(in, nullptr);
        set(in, "add_alpha", UT_Value(1));
        std::vector<double> samples;
        IM_ImgDesc desc;
        ASSERT_TRUE(run(in, at(1.0f), samples, &desc)) << errors();
        ASSERT_EQ(desc.getChannels(), c.channels);
        EXPECT_NEAR(samples[3], c.file == path("rgba.rvid") ? 100.0 / 255.0 : 1.0, 1e-6);
        drop(in);
    }
}

// The upkeep: values from the file unless user-set, add_alpha enabled for
// three channels, the sequence range from the file's first and last image
// numbers.
TEST_F(COPImageIn, ParametersFollowTheFileUnlessUserSet)
{
    writeRaw(path("video.rvid"), 2, 2, 4, 16, 2, std::vector<double>(16, 1000.0), 5, 9);
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    // The test file manager gives records with the header's frame range.
    set(in, "full.file_info.file_mgr", UT_Value("rawfm"));
    set(in, "full.file_info.file_id", UT_Value(path("video.rvid").c_str()));
    EXPECT_FALSE(in->findParm("add_alpha")->getFlags() & PRM_Base::FLAG_ENABLED);
    EXPECT_EQ(evalInt(in, "conversion.bit_depth"), 1);
    EXPECT_EQ(evalInt(in, "conversion.conversion_type"), 2);
    EXPECT_EQ(evalInt(in, "user_size.width"), 2);
    UT_FrameRange range;
    ASSERT_TRUE(in->getSampleRange(range, 1, 0));
    EXPECT_EQ(std::floor(float(range.getStart()) + 0.5f), 5.0f);
    EXPECT_EQ(std::floor(float(range.getLast()) + 0.5f), 9.0f);

    ASSERT_TRUE(set(in, "image_description.premultiplied", UT_Value(0)));
    ASSERT_TRUE(set(in, "conversion.conversion_type", UT_Value(1)));
    set(in, "full.file_info.file_id", UT_Value(smallFile("rgb.rvid").c_str()));
    EXPECT_TRUE(in->findParm("add_alpha")->getFlags() & PRM_Base::FLAG_ENABLED);
    EXPECT_EQ(evalInt(in, "conversion.bit_depth"), 0);
    EXPECT_EQ(evalInt(in, "conversion.conversion_type"), 1);
    EXPECT_EQ(evalInt(in, "image_description.premultiplied"), 0);

    set(in, "full.file_info.file_id", UT_Value(""));
    EXPECT_FALSE(in->findParm("add_alpha")->getFlags() & PRM_Base::FLAG_ENABLED);
}

// A node carrying its automatic name takes its file's name without the
// extension and without the frame variable's digits or the separator before
// them; digits and separators of the name itself stay; a name the user chose
// stays.
TEST_F(COPImageIn, NamedAfterItsFile)
{
    smallFile("shot_100.rvid");
    smallFile("plate0000.rvid");
    smallFile("slow_.0000.rvid");
    smallFile("take-0000.rvid");
    smallFile("edge_.rvid");
    struct Case
    {
        const char *start;
        std::string file;
        const char *name;
    } cases[] = {
        {"imagein", path("shot_100.rvid"), "shot_100"},
        {"imagein3", path("plate$F4.rvid"), "plate"},
        {"mine", path("shot_100.rvid"), "mine"},
        {"imagein", path("slow_.$F4.rvid"), "slow"},
        {"imagein", path("take-$F4.rvid"), "take"},
        {"imagein", path("edge_.rvid"), "edge_"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        COP_ImageIn *in = makeIn(c.start);
        ASSERT_NE(in, nullptr);
        set(in, "full.file_info.file_id", UT_Value(c.file.c_str()));
        EXPECT_EQ(std::string(in->getName().buffer()), c.name);
        drop(in);
    }
}
