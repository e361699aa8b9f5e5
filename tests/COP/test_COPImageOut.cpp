// The image output node: its defaults and render-side readers, the
// writing operation of a frame (overwrite protection, the writer's own
// parameters) and the steps it cooks before writing.

#include "COP_ImageIOTest.h"

#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "IM_Context.h"
#include "IM_Write.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "UT_Value.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

class COPImageOut : public COP_ImageIOFixture
{
protected:
    // An input node reading a 2x1 8-bit raw file of that many channels,
    // samples 51, 102, 153, ...; an output node writing "rawvid" files
    // named out.$F4.rvid from it. Unless told to keep the automatic choice,
    // the conversion is set to none (a video format would choose video).
    COP_ImageOut *chain(int channels, const char *file = "src.rvid", bool automatic = false)
    {
        std::vector<double> samples;
        for (int i = 0; i < 2 * channels; ++i)
            samples.push_back(51.0 * ((i % 5) + 1));
        writeRaw(path(file), 2, 1, channels, 8, 0, samples);
        myIn = makeIn();
        set(myIn, "full.file_info.file_id", UT_Value(path(file).c_str()));
        COP_ImageOut *out = makeOut(myIn);
        set(out, "path.file_id", UT_Value(path("out.$F4.rvid").c_str()));
        set(out, "path.format", UT_Value("rawvid"));
        if (!automatic)
            set(out, "conversion.conversion_type", UT_Value(0));
        return out;
    }
    static std::string contents(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    COP_ImageIn *myIn = nullptr;
};

// Stands in for the render manager: keeps the render requests it is sent.
class RenderRequests
{
public:
    RenderRequests() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *render = dynamic_cast<OP_ActionRender *>(msg))
            if (render->getType() == OP_ACTION_RENDER_START && render->hasNode())
                myNodes.push_back(render->getNode());
        return nullptr;
    }
    std::vector<MSG_Address> myNodes;

private:
    MSG_OwnedInterface<RenderRequests> myInterface;
};

IM_Context
frame(float f)
{
    return IM_Context{UT_Frame(f)};
}

} // namespace

// A new node writes tiff files over its own range at high quality, full
// scale; the render-side readers round and map as the render needs.
TEST_F(COPImageOut, DefaultsAndReaders)
{
    COP_ImageOut *out = makeOut(nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(evalString(out, "path.format"), "tiff");
    EXPECT_EQ(evalInt(out, "overwrite"), 1);
    EXPECT_FALSE(out->keepsWriter());
    UT_CharString scale;
    ASSERT_TRUE(out->getScaleFactorName(scale));
    EXPECT_STREQ(scale.buffer(), "Full");
    const int qualities[][2] = {{0, 2}, {1, 1}, {2, 0}};
    for (const auto &q : qualities)
    {
        set(out, "quality", UT_Value(q[0]));
        EXPECT_EQ(out->getQuality(), q[1]);
    }
    ASSERT_TRUE(out->setRange(UT_Frame(4.6f), UT_Frame(7.2f), UT_Frame(2.0f)));
    UT_Frame b, e, i;
    ASSERT_TRUE(out->getRange(b, e, i));
    EXPECT_EQ(float(b), 5.0f);
    EXPECT_EQ(float(e), 7.0f);
    EXPECT_EQ(float(i), 2.0f);
    // NaN becomes frame 0 and numbers beyond an int are held at the ends
    // (which the parameters then hold to their own range).
    ASSERT_TRUE(out->setRange(UT_Frame(NAN), UT_Frame(3e9f), UT_Frame(-3e9f)));
    ASSERT_TRUE(out->getRange(b, e, i));
    EXPECT_EQ(float(b), 0.0f);
    EXPECT_EQ(float(e), 1e6f);
    EXPECT_EQ(float(i), -1e6f);
}

// With overwrite off, the file of the frame being written (the name with
// its frame variable expanded) is protected; other frames are written.
TEST_F(COPImageOut, OverwriteOffProtectsTheExpandedFile)
{
    COP_ImageOut *out = chain(3);
    ASSERT_NE(out, nullptr);
    set(out, "overwrite", UT_Value(0));
    const std::string existing = path("out.0003.rvid");
    std::ofstream(existing) << "keep";
    errors();
    EXPECT_FALSE(render(out, frame(3.0f)));
    EXPECT_NE(errors().find("Unable to write file '" + existing +
                            "' because file exists and overwrite is off"),
              std::string::npos);
    EXPECT_EQ(contents(existing), "keep");
    EXPECT_TRUE(render(out, frame(2.0f))) << errors();
    Raw raw;
    ASSERT_TRUE(readRaw(path("out.0002.rvid"), raw));
    EXPECT_EQ(raw.width, 2);
    EXPECT_EQ(raw.channels, 3);
}

// What reaches the file: channels stripped to RGB, the 16-bit log
// encoding, the video gamma, and the writer's own parameter as it was
// when the frame's writer was prepared.
TEST_F(COPImageOut, WrittenImages)
{
    struct Case
    {
        const char *name;
        int channels;
        std::vector<std::pair<const char *, UT_Value>> parms;
        int channelsWritten, bits, tag;
        double first; // first sample written, 0 to 1
    } cases[] = {
        {"strip5", 5, {{"strip_channels", UT_Value(1)}}, 3, 8, 0, 0.2},
        {"strip4", 4, {{"strip_channels", UT_Value(1)}}, 3, 8, 0, 0.2},
        {"keep4", 4, {}, 4, 8, 0, 0.2},
        {"tolog", 3,
         {{"conversion.conversion_type", UT_Value(1)}, {"conversion.bit_depth", UT_Value(0)}},
         3, 16, 0, -1.0},
        {"video", 3,
         {{"conversion.conversion_type", UT_Value(2)}, {"conversion.video_gamma", UT_Value(2.2f)}},
         3, 8, 0, std::pow(0.2, 1.0 / 2.2)},
        {"video0", 3,
         {{"conversion.conversion_type", UT_Value(2)}, {"conversion.video_gamma", UT_Value(0.0f)}},
         3, 8, 0, 0.0},
        {"tag", 3, {{"format_specific.rawvid.tag", UT_Value(7)}}, 3, 8, 7, 0.2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = std::string(c.name) + ".rvid";
        COP_ImageOut *out = chain(c.channels, source.c_str());
        ASSERT_NE(out, nullptr);
        for (const auto &p : c.parms)
            ASSERT_TRUE(set(out, p.first, p.second)) << p.first;
        ASSERT_TRUE(render(out, frame(1.0f))) << errors();
        Raw raw;
        ASSERT_TRUE(readRaw(path("out.0001.rvid"), raw));
        EXPECT_EQ(raw.channels, c.channelsWritten);
        EXPECT_EQ(raw.bits, c.bits);
        EXPECT_EQ(raw.tag, c.tag);
        if (c.first >= 0.0)
        {
            EXPECT_NEAR(raw.samples[0] / 255.0, c.first, 1.0 / 255.0);
        }
        drop(out);
        drop(myIn);
    }
}

// The format chooses the conversion ("To Log" for a film-log format, "To
// Video" for a video one, none otherwise) while the user has not chosen
// one; a chosen type is left alone.
TEST_F(COPImageOut, LogFormatChoosesToLogUnlessUserSet)
{
    COP_ImageOut *out = chain(3, "src.rvid", true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(evalInt(out, "conversion.conversion_type"), 2);
    set(out, "path.format", UT_Value("rawlog"));
    EXPECT_EQ(evalInt(out, "conversion.conversion_type"), 1);
    set(out, "path.format", UT_Value("tiff"));
    EXPECT_EQ(evalInt(out, "conversion.conversion_type"), 0);
    set(out, "conversion.conversion_type", UT_Value(2));
    set(out, "path.format", UT_Value("rawlog"));
    EXPECT_EQ(evalInt(out, "conversion.conversion_type"), 2);
}

// A format that writes a whole sequence into one file keeps one writer
// across the frames of a render until it is released.
TEST_F(COPImageOut, SequenceFileFormatKeepsOneWriter)
{
    COP_ImageOut *out = chain(3);
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->keepsWriter());
    set(out, "path.format", UT_Value("recmulti"));
    set(out, "path.file_id", UT_Value(path("all.recm").c_str()));
    ASSERT_TRUE(out->keepsWriter());
    IM_ImgDesc desc;
    ASSERT_TRUE(out->getInfo(desc, frame(1.0f)));
    IM_Write *first = out->getWriteOp(frame(1.0f), desc);
    ASSERT_NE(first, nullptr) << errors();
    IM_Write *second = out->getWriteOp(frame(2.0f), desc);
    EXPECT_EQ(second, first);
    EXPECT_EQ(out->getWriter(), first);
    IM_Op::decRef(first);
    IM_Op::decRef(second);
    out->releaseWriter();
    EXPECT_EQ(out->getWriter(), nullptr);
}

// The Render button asks the node's render manager to render this node
// alone, unless the node is disabled.
TEST_F(COPImageOut, RenderButtonAsksTheRenderManager)
{
    COP_ImageOut *out = chain(3);
    ASSERT_NE(out, nullptr);
    RenderRequests manager;
    out->setRenderManager(manager.getAddress());
    COP_ImageOut::renderPressed(out->getAddress());
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(manager.myNodes.size(), 1u);
    EXPECT_EQ(manager.myNodes[0], out->getAddress());
    out->setDisabled(true);
    COP_ImageOut::renderPressed(out->getAddress());
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(manager.myNodes.size(), 1u);
}
