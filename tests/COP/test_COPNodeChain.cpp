// A chain of built-in node types rendered through the executioner: colour
// sources, over (an RGBA foreground over an RGB background), brightness,
// blur and resize give the hand-computed colour inside the image, with the
// same bytes on one worker and on eight; a ramp through the film
// conversions.

#include "COP_Brightness.h"
#include "COP_Color.h"
#include "COP_Table.h"
#include "COP_TestNodeTypes.h"
#include "COP_TestNodes.h"

#include "../IM/IMTestUtil.h"
#include "../IM/IMTransformReference.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "IM_ApplyLUT.h"
#include "IM_Cache.h"
#include "IM_KeepImg.h"
#include "IM_MotionBlurXForm.h"
#include "IM_UtilPixel.h"
#include "MSG_LockedQueue.h"
#include "MSG_OwnedInterface.h"
#include "OP_Creator.h"
#include "MSG_Queue.h"
#include "PRM_SampleRemap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Records the outcome of the requests it made.
class Requester
{
public:
    Requester() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *note = dynamic_cast<EXEC_Notify *>(msg))
            if (note->getType() < EXEC_Notify::EXECBEGIN)
                myOutcome = note->getType();
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int myOutcome = -1;

private:
    MSG_OwnedInterface<Requester> myInterface;
};

const char *const theChain =
    "fg = color( )\n{\n  size.width: 64;\n  size.height: 48;\n"
    "  color\n  {\n    red: 1;\n    green: 0;\n    blue: 0;\n    alpha: 0.5;\n  }\n}\n\n"
    "bg = color( )\n{\n  size.width: 64;\n  size.height: 48;\n  output: \"rgb\";\n"
    "  color\n  {\n    red: 0;\n    green: 0;\n    blue: 1;\n  }\n}\n\n"
    "o = over( fg, bg )\n{\n  premultiply_a: 1;\n}\n\n"
    "br = brightness( o )\n{\n  brightness_list\n  {\n    brightness: 1.5;\n  }\n}\n\n"
    "bl = blur( br )\n{\n  kernel_size: 0.1;\n}\n\n"
    "rs = resize( bl )\n{\n  size.width: 0.5;\n  size.height: 0.5;\n}\n\n";

class COPNodeChain : public COP_NodeTypesFixture
{
protected:
    void SetUp() override
    {
        COP_NodeTypesFixture::SetUp();
        char dir[] = "/tmp/vonk_cop_chainXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        myDir = dir;
        std::ofstream(myDir + "/meminfo") << "MemTotal: 16777216 kB\nMemFree: 16000000 kB\n"
                                             "Buffers: 0 kB\nCached: 0 kB\nSwapTotal: 0 kB\n"
                                             "SwapFree: 0 kB\n";
        std::ofstream(myDir + "/statm") << "1000 100 0 0 0 0 0\n";
        ASSERT_TRUE(MSG_LockedQueue::start());
        myNotify = EXEC_Notify::start();
    }
    void TearDown() override
    {
        if (myNotify)
            EXEC_Notify::stop();
        MSG_LockedQueue::stop();
        std::remove((myDir + "/meminfo").c_str());
        std::remove((myDir + "/statm").c_str());
        rmdir(myDir.c_str());
        COP_NodeTypesFixture::TearDown();
    }
    // The output of the project text's node rendered with that many
    // workers; the colour sources named span frames 1 to 10.
    std::unique_ptr<IM_Img> render(int workers, const std::string &text = theChain,
                                   const char *output = "rs",
                                   std::vector<const char *> sources = {"fg", "bg"},
                                   float frame = 1.0f,
                                   const std::function<void()> &beforeCook = {})
    {
        startServices(workers);
        std::unique_ptr<IM_Img> image;
        {
            resetProject();
            EXPECT_TRUE(read(text.c_str()));
            EXPECT_EQ(errors(), "");
            for (const char *name : sources)
                get<COP_Color>(name)->getSampleRemap()->setFrameRange(
                    UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
            if (beforeCook)
                beforeCook();
            image = execute(output, frame);
            resetProject();
        }
        stopServices();
        return image;
    }
    void startServices(int workers)
    {
        EXPECT_TRUE(IM_Op::start(workers));
        EXPECT_TRUE(IM_Cache::start((myDir + "/meminfo").c_str(), (myDir + "/statm").c_str()));
        EXPECT_TRUE(EXEC_Executioner::start());
    }
    void stopServices()
    {
        EXEC_Executioner::stop();
        MSG_LockedQueue::get()->processEvents();
        MSG_Queue::get()->dispatch(0);
        IM_Cache::stop();
        IM_Op::stop();
    }
    // The node's output at the frame, cooked and run through the
    // executioner as a viewer would.
    std::unique_ptr<IM_Img> execute(const char *output, float frame)
    {
        IM_Context context{UT_Frame(frame)};
        context.setQuality(IM_Context::HIGH);
        auto *list = new EXEC_ProcessList;
        EXEC_ProcessNode *step = cook(output, *list, context);
        EXPECT_NE(step, nullptr) << errors();
        auto *keep = new IM_KeepImg;
        list->addOp(keep, step);
        IM_ImgDesc desc;
        EXPECT_TRUE(get<COP_Node>(output)->getInfo(desc, context));
        list->setResultRegion(desc.getWindow());
        Requester requester;
        EXEC_Executioner::get()->submit(list, requester.address(), 0);
        // A long chain under a sanitizer on a busy machine can take a
        // minute or more: wait on the clock, not on a count of turns.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (requester.myOutcome < 0 && std::chrono::steady_clock::now() < deadline)
        {
            MSG_LockedQueue::get()->processEvents();
            MSG_Queue::get()->dispatch(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(requester.myOutcome, EXEC_Notify::ALLDONE);
        std::unique_ptr<IM_Img> image(keep->getImage("chain"));
        IM_Op::decRef(keep);
        return image;
    }

    std::string myDir;
    bool myNotify = false;
};

} // namespace

TEST_F(COPNodeChain, RendersTheHandComputedColour)
{
    std::unique_ptr<IM_Img> one = render(1);
    std::unique_ptr<IM_Img> eight = render(8);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(eight, nullptr);
    // The black-edged blur grows the window around the 32 x 24 frame.
    ASSERT_LE(one->getX(), 0);
    ASSERT_LE(one->getY(), 0);
    ASSERT_GE(one->getX() + one->getWidth(), 32);
    ASSERT_GE(one->getY() + one->getHeight(), 24);
    ASSERT_EQ(one->getChannels(), 4);
    ASSERT_EQ(one->getBitDepth(), IM_BitDepth::UINT8);
    // A premultiplied by its alpha over opaque blue: (0.5, 0, 0.5, 1); times
    // 1.5 on the colour channels only.
    const int expected[4] = {191, 0, 191, 255};
    for (int y = 6; y < 18; ++y)
        for (int x = 8; x < 24; ++x)
        {
            auto *p = static_cast<const uint8_t *>(one->getPixelAddr(x, y));
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(p[c], expected[c], 1) << x << "," << y << " channel " << c;
        }
    EXPECT_EQ(IMTest::bytesOf(*one), IMTest::bytesOf(*eight));
}

// Contrast, bit depth, dissolve, add and difference rendered through the
// executioner on an odd-sized frame: each pixel within one 16-bit level of
// the formulas applied in float, rounding where a stage stores 8 or 16
// bits, with the same bytes on 1, 3 and 8 workers.
TEST_F(COPNodeChain, BlendAndLevelTypesRenderTheirFormulas)
{
    const auto colour = [](const char *name, const float v[4]) {
        return std::string(name) + " = color( )\n{\n  size.width: 5;\n  size.height: 3;\n"
               "  color\n  {\n    red: " + std::to_string(v[0]) + ";\n    green: " +
               std::to_string(v[1]) + ";\n    blue: " + std::to_string(v[2]) +
               ";\n    alpha: " + std::to_string(v[3]) + ";\n  }\n}\n\n";
    };
    const float c1[4] = {0.8f, 0.2f, 0.6f, 1.0f}, c2[4] = {0.1f, 0.9f, 0.3f, 0.5f},
                c3[4] = {0.4f, 0.4f, 0.1f, 0.25f}, c4[4] = {0.3f, 0.9f, 0.05f, 0.5f};
    const std::string text =
        colour("c1", c1) + colour("c2", c2) + colour("c3", c3) + colour("c4", c4) +
        "ct = contrast( c1 )\n{\n  contrast_list\n  {\n    contrast: 1.5;\n  }\n}\n\n"
        "bd = bitdepth( ct )\n{\n  bit_depth: \"16bit\";\n}\n\n"
        "dv = dissolve( bd, c2 )\n{\n  dissolve: 0.25;\n}\n\n"
        "ad = add( dv, c3 )\n{\n}\n\n"
        "df = difference( ad, c4 )\n{\n}\n\n";
    // Levels: a float becomes the nearest level; 8-bit and 16-bit levels
    // read as i / 255 and i / 65535; a blend of an 8-bit into a 16-bit
    // image takes its levels times 256.
    const auto level = [](double v, double top) {
        return std::floor(std::min(1.0, std::max(0.0, v)) * top + 0.5);
    };
    double expected[4];
    for (int c = 0; c < 4; ++c)
    {
        double v = level(c1[c], 255);
        if (c < 3) // the contrast's default channels: red, green and blue
            v = level(0.5 + (v / 255 - 0.5) * 1.5, 255);
        v = level(v / 255, 65535);                                 // bitdepth
        v = std::floor(v + (level(c2[c], 255) * 256 - v) * 0.25 + 0.5); // dissolve
        v = std::min(65535.0, v + level(c3[c], 255) * 256);       // add
        expected[c] = std::fabs(v - level(c4[c], 255) * 256);      // difference
    }
    std::unique_ptr<IM_Img> images[3];
    const int workers[3] = {1, 3, 8};
    for (int i = 0; i < 3; ++i)
    {
        images[i] = render(workers[i], text, "df", {"c1", "c2", "c3", "c4"});
        ASSERT_NE(images[i], nullptr) << workers[i];
    }
    const IM_Img &image = *images[0];
    ASSERT_EQ(image.getWidth(), 5);
    ASSERT_EQ(image.getHeight(), 3);
    ASSERT_EQ(image.getChannels(), 4);
    ASSERT_EQ(image.getBitDepth(), IM_BitDepth::UINT16);
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
        {
            auto *p = static_cast<const uint16_t *>(image.getPixelAddr(x, y));
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(p[c], expected[c], 1.0)
                    << x << "," << y << " channel " << c;
        }
    EXPECT_EQ(IMTest::bytesOf(*images[0]), IMTest::bytesOf(*images[1]));
    EXPECT_EQ(IMTest::bytesOf(*images[0]), IMTest::bytesOf(*images[2]));
}

// A chain far deeper than any walk along inputs may nest: a colour source
// and 29,999 brightness nodes. An edit at its head marks the chain out of
// date, the tail cooks and answers its descriptor, size and frame range,
// and the project closes.
TEST_F(COPNodeChain, ThirtyThousandNodeChainCooksAndCloses)
{
    resetProject();
    ASSERT_TRUE(read("head = color( )\n{\n  size.width: 4;\n  size.height: 2;\n}\n"));
    const int kNodes = 30000;
    auto *head = get<COP_Color>("head");
    ASSERT_NE(head, nullptr);
    head->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
    COP_Node *previous = head;
    for (int i = 1; i < kNodes; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        auto *node = dynamic_cast<COP_Node *>(
            COP_Table::get()->createNode("brightness", myProject.get(), name.c_str()));
        ASSERT_NE(node, nullptr);
        myProject->adoptChild(node);
        ASSERT_TRUE(node->setInput(0, previous, 0));
        previous = node;
    }
    COP_Node *tail = previous;
    head->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);

    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    IM_ImgDesc desc;
    ASSERT_TRUE(tail->getInfo(desc, context)) << errors();
    EXPECT_EQ(desc.getWindow().getWidth(), 4);
    int width = 0, height = 0;
    ASSERT_TRUE(tail->getFullSize(width, height, context));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    UT_FrameRange range;
    ASSERT_TRUE(tail->getSampleRange(range, IM_Context::OUTPUT, 0)) << errors();
    UT_FrameRange headRange;
    ASSERT_TRUE(head->getSampleRange(headRange, IM_Context::OUTPUT, 0));
    EXPECT_EQ(range.getStart(), headRange.getStart());
    EXPECT_EQ(range.getLast(), headRange.getLast());

    EXEC_ProcessList list;
    EXEC_ProcessNode *step = tail->getOutputOp(context, list);
    ASSERT_NE(step, nullptr) << errors();
    EXPECT_GE(list.getNumSteps(), kNodes);
    resetProject();
}

// A long chain renders: a colour source and 2,999 brightness nodes that
// alternately double and halve, so the result is the source colour.
TEST_F(COPNodeChain, ThreeThousandNodeChainRenders)
{
    const int kNodes = 3000;
    std::string text = "head = color( )\n{\n  size.width: 8;\n  size.height: 4;\n"
                       "  color\n  {\n    red: 0.25;\n    green: 0.5;\n    blue: 0.125;\n"
                       "    alpha: 1;\n  }\n}\n\n";
    std::string previous = "head";
    for (int i = 1; i < kNodes; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        text += name + " = brightness( " + previous + " )\n{\n  brightness_list\n  {\n"
                "    brightness: " + (i % 2 ? "2" : "0.5") + ";\n  }\n}\n\n";
        previous = name;
    }
    // An odd number of brightness nodes ends on a doubling: undo it.
    text += "last = brightness( " + previous + " )\n{\n  brightness_list\n  {\n"
            "    brightness: 0.5;\n  }\n}\n\n";
    std::unique_ptr<IM_Img> image = render(2, text, "last", {"head"});
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 8);
    ASSERT_EQ(image->getHeight(), 4);
    const int expected[4] = {64, 128, 32, 255};
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
        {
            auto *p = static_cast<const uint8_t *>(image->getPixelAddr(x, y));
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(p[c], expected[c], 1) << x << "," << y << " channel " << c;
        }
}

// The same chain of brightness nodes read inside a group (its first node
// fed through the group's input, its last one the group's output) and
// outside one renders the same bytes: the source colour scaled by the
// product of the factors. Each node's flags are updated as it is read,
// before the group's ports exist; the chain is long enough for the
// questions to go deeper than they nest. An edit at the head of the
// grouped chain, after a cook, is seen at the group's output.
TEST_F(COPNodeChain, GroupedChainRendersAsTheSameChainUngrouped)
{
    const int kNodes = 300;
    const std::string head = "head = color( )\n{\n  size.width: 8;\n  size.height: 4;\n"
                             "  color\n  {\n    red: 0.25;\n    green: 0.5;\n    blue: 0.125;\n"
                             "    alpha: 1;\n  }\n}\n\n";
    // Factors 2 and 0.5 in turn (one more 2 than 0.5), the last node 0.75:
    // the colour times 1.5.
    auto chain = [](bool grouped) {
        std::string text;
        for (int i = 1; i <= kNodes; ++i)
        {
            const std::string previous =
                i > 1 ? "b" + std::to_string(i - 1) : grouped ? "" : "head";
            const char *factor = i == kNodes ? "0.75" : i % 2 ? "2" : "0.5";
            text += "b" + std::to_string(i) + " = brightness( " + previous +
                    " )\n{\n  brightness_list\n  {\n    brightness: " + factor +
                    ";\n  }\n}\n\n";
        }
        return text;
    };
    const std::string ungrouped = head + chain(false);
    const std::string grouped = head + "grp = group( head )\n{\n" + chain(true) +
                                "input b1 0;\noutput b" + std::to_string(kNodes) +
                                " 0;\n}\n\n";
    const std::string last = "b" + std::to_string(kNodes);

    std::unique_ptr<IM_Img> outside = render(2, ungrouped, last.c_str(), {"head"});
    std::unique_ptr<IM_Img> inside = render(2, grouped, "grp", {"head"});
    // The head's factor set from 2 to 1 once the chain was cooked: the
    // colour times 0.75.
    std::unique_ptr<IM_Img> edited = render(2, grouped, "grp", {"head"}, 1.0f, [this] {
        IM_Context context{UT_Frame(1.0f)};
        context.setQuality(IM_Context::HIGH);
        EXEC_ProcessList list;
        ASSERT_NE(cook("grp", list, context), nullptr) << errors();
        auto *b1 = get<COP_Node>("grp/b1");
        ASSERT_NE(b1, nullptr);
        ASSERT_TRUE(b1->getParm("brightness_list.brightness")
                        ->setFloat(1.0f, UT_Frame(1.0f), true, true));
        MSG_Queue::get()->dispatch(0);
        float factor = 0.0f;
        ASSERT_TRUE(b1->evalFloat("brightness_list.brightness", factor, UT_Frame(1.0f)));
        ASSERT_EQ(factor, 1.0f);
    });
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(IMTest::bytesOf(*inside), IMTest::bytesOf(*outside));

    struct Case
    {
        const IM_Img *image;
        int expected[4];
    } cases[] = {
        {outside.get(), {96, 191, 48, 255}},
        {edited.get(), {48, 96, 24, 255}},
    };
    for (const Case &c : cases)
    {
        ASSERT_EQ(c.image->getWidth(), 8);
        ASSERT_EQ(c.image->getHeight(), 4);
        for (int y = c.image->getY(); y <= c.image->getTopY(); ++y)
            for (int x = c.image->getX(); x <= c.image->getLastX(); ++x)
            {
                auto *p = static_cast<const uint8_t *>(c.image->getPixelAddr(x, y));
                for (int k = 0; k < 4; ++k)
                    ASSERT_NEAR(p[k], c.expected[k], 1)
                        << (c.image == edited.get() ? "edited " : "") << x << "," << y
                        << " channel " << k;
            }
    }
}

namespace {

// A brightness node that counts its cooks.
class CountingBrightness : public COP_Brightness
{
public:
    using COP_Brightness::COP_Brightness;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override
    {
        ++theCooks;
        return COP_Brightness::cook(context, list);
    }
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new CountingBrightness(name, parent, op);
    }
    static int theCooks;
};

int CountingBrightness::theCooks = 0;

} // namespace

// Reading a chain inside a group asks each node for its input's descriptor
// before the group's input reaches the chain: the cooks that takes grow
// with the chain's length, not with its square.
TEST_F(COPNodeChain, ReadingAGroupedChainCooksEachNodeAFewTimes)
{
    COPreplaceType(
        new OP_Creator(&CountingBrightness::create, &COP_Brightness::define, nullptr));
    auto cooksToRead = [this](int nodes) {
        std::string text = "head = color( )\n{\n  size.width: 4;\n  size.height: 2;\n}\n\n"
                           "grp = group( head )\n{\n";
        for (int i = 1; i <= nodes; ++i)
            text += "b" + std::to_string(i) + " = brightness( " +
                    (i > 1 ? "b" + std::to_string(i - 1) : std::string()) + " )\n{\n}\n\n";
        text += "input b1 0;\noutput b" + std::to_string(nodes) + " 0;\n}\n\n";
        resetProject();
        CountingBrightness::theCooks = 0;
        EXPECT_TRUE(read(text));
        EXPECT_EQ(errors(), "");
        const int cooks = CountingBrightness::theCooks;
        // The chain still answers once read.
        IM_Context context{UT_Frame(1.0f)};
        context.setQuality(IM_Context::HIGH);
        IM_ImgDesc desc;
        EXPECT_TRUE(get<COP_Node>("grp")->getInfo(desc, context)) << errors();
        EXPECT_EQ(desc.getWindow().getWidth(), 4);
        resetProject();
        return cooks;
    };
    const int small = cooksToRead(150);
    const int large = cooksToRead(600);
    EXPECT_LE(large, 4 * 600) << "cooks reading 150 nodes: " << small;
    EXPECT_LE(large, 6 * small) << "cooks reading 150 nodes: " << small << ", 600: " << large;
}

// A transform with motion blur, moving its input 8 pixels a frame, renders
// the passes' sum of the node's own sample matrices, rescaled to 8 bits,
// within one level, with the same bytes on 1, 3 and 8 workers.
TEST_F(COPNodeChain, MotionBlurredTransformRenders)
{
    const std::string text =
        "c = color( )\n{\n  size.width: 24;\n  size.height: 9;\n"
        "  color\n  {\n    red: 1;\n    green: 0.5;\n    blue: 0.25;\n    alpha: 1;\n  }\n}\n\n"
        "t = transform( c )\n{\n"
        "  offset.x: constant 0@-10000 expression( \"$F * 8 / 24\" ) 0@10000 constant;\n"
        "  rotate: constant 0@-10000 expression( \"$F * 3\" ) 0@10000 constant;\n"
        "  mbopts.motionblur: 1;\n  mbopts.shutter_speed: 2;\n}\n\n";
    std::unique_ptr<IM_Img> image = render(1, text, "t", {"c"});
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getBitDepth(), IM_BitDepth::UINT8);
    ASSERT_EQ(image->getChannels(), 4);
    for (int workers : {3, 8})
    {
        std::unique_ptr<IM_Img> again = render(workers, text, "t", {"c"});
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(IMTest::bytesOf(*again), IMTest::bytesOf(*image)) << workers;
    }

    // The node's sample matrices and the source they move.
    resetProject();
    ASSERT_TRUE(read(text.c_str()));
    get<COP_Color>("c")->getSampleRemap()->setFrameRange(
        UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("t", list, context);
    ASSERT_NE(step, nullptr) << errors();
    ASSERT_TRUE(dynamic_cast<IM_ApplyLUT *>(step->getOp()));
    auto *blur = dynamic_cast<IM_MotionBlurXForm *>(step->getInput(0)->getOp());
    ASSERT_NE(blur, nullptr);
    const std::vector<UT_Matrix3> matrices = blur->getMatrices();
    // Enough samples for point-sampled middle passes.
    ASSERT_GE(matrices.size(), 8u);
    IM_ImgDesc sourceDesc;
    ASSERT_TRUE(get<COP_Node>("c")->getInfo(sourceDesc, context));
    resetProject();
    ASSERT_EQ(sourceDesc.getBitDepth(), IM_BitDepth::UINT8);
    std::unique_ptr<IM_Img> source(IM_Img::create(sourceDesc, "source"));
    const double levels[4] = {255, 128, 64, 255};
    for (int y = source->getY(); y <= source->getTopY(); ++y)
        for (int x = source->getX(); x <= source->getLastX(); ++x)
            for (int c = 0; c < 4; ++c)
                IMTest::setStored(*source, x, y, c, levels[c]);

    const IM_Region &w = image->getWindow();
    int partial = 0;
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < 4; ++c)
            {
                const double sum = IMTest::motionBlurReference(source.get(), matrices, x, y, c);
                const double want = IMquantize8(float(sum / 255.0));
                ASSERT_NEAR(IMTest::stored(*image, x, y, c), want, 1.0) << x << "," << y << "," << c;
                partial += want > 0 && want < levels[c] - 1 ? 1 : 0;
            }
    // The blur shows: many pixels lie between the colour and black.
    EXPECT_GT(partial, 100);
}

// Diamonds: each node feeds two brightness nodes whose results an over
// lays one on the other, repeated. A later use of a node that repeats an
// earlier one stands without its subtree once the tree of uses is large
// (40 diamonds read the first node along 2^40 paths): planned either way,
// the bytes are the same.
TEST_F(COPNodeChain, DiamondChainsPlanRepeatedUsesAlone)
{
    auto diamonds = [](int count) {
        std::string text = "d0 = color( )\n{\n  color.red: 0.3137255;\n  color.green: 0.627451;\n"
                           "  color.blue: 0.1882353;\n  color.alpha: 0.5;\n"
                           "  size.width: 8;\n  size.height: 4;\n}\n\n";
        for (int i = 1; i <= count; ++i)
        {
            const std::string n = std::to_string(i), in = "d" + std::to_string(i - 1);
            text += "l" + n + " = brightness( " + in + " )\n{\n  brightness: " +
                    (i % 2 ? "0.5" : "2") + ";\n}\n\n";
            text += "r" + n + " = brightness( " + in + " )\n{\n  brightness: 1.25;\n}\n\n";
            text += "d" + n + " = over( l" + n + ", r" + n + " )\n{\n}\n\n";
        }
        return text;
    };
    const size_t limit = EXEC_ProcessList::getExpansionLimit();
    for (int count : {1, 6, 12})
    {
        SCOPED_TRACE(count);
        const std::string output = "d" + std::to_string(count);
        std::unique_ptr<IM_Img> expanded = render(2, diamonds(count), output.c_str(), {"d0"});
        EXEC_ProcessList::setExpansionLimit(0);
        std::unique_ptr<IM_Img> standing = render(2, diamonds(count), output.c_str(), {"d0"});
        EXEC_ProcessList::setExpansionLimit(limit);
        ASSERT_NE(expanded, nullptr);
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(IMTest::bytesOf(*standing), IMTest::bytesOf(*expanded));
    }
    std::unique_ptr<IM_Img> forty = render(2, diamonds(40), "d40", {"d0"});
    ASSERT_NE(forty, nullptr);
    EXPECT_EQ(forty->getWidth(), 8);
    EXPECT_EQ(forty->getHeight(), 4);
}

// The colour node types rendered by the executioner give the values
// computed here, byte for byte alike on 1, 3 and 8 workers: a channel swap
// of an 8-bit and a float source (both raised to float and padded to the
// union of their windows), and colour corrections of a float source.
TEST_F(COPNodeChain, ColourNodesRenderTheirReference)
{
    const std::string sources =
        "a = color( )\n{\n  size.width: 5;\n  size.height: 3;\n"
        "  color\n  {\n    red: 0.2;\n    green: 0.4;\n    blue: 0.6;\n    alpha: 1;\n  }\n}\n\n"
        "b = color( )\n{\n  size.width: 3;\n  size.height: 7;\n  bit_depth: \"32bit\";\n"
        "  color\n  {\n    red: 0.1;\n    green: 0.3;\n    blue: 0.7;\n    alpha: 0.9;\n  }\n}\n\n";
    struct Case
    {
        const char *node;
        std::string text;
        // The pixel at (x, y), channel c.
        std::function<float(int, int, int)> expected;
        int width, height;
    } cases[] = {
        {"s",
         sources + "s = channelswap( a, b )\n{\n  channel_list: swap_channel_red swap_channel_green "
                   "swap_channel_blue swap_channel_alpha\n  {\n"
                   "    channel_list[0]: \"input2.blue\";\n    channel_list[2]: \"white\";\n"
                   "    channel_list[3]: \"input2.alpha\";\n  }\n}\n\n",
         [](int x, int y, int c) {
             const bool inA = x < 5 && y < 3, inB = x < 3;
             const float values[4] = {inB ? 0.7f : 0.0f, inA ? 0.4f : 0.0f, 1.0f,
                                      inB ? 0.9f : 0.0f};
             return values[c];
         },
         5, 7},
        {"cc",
         "b = color( )\n{\n  size.width: 3;\n  size.height: 7;\n  bit_depth: \"32bit\";\n"
         "  color\n  {\n    red: 0.25;\n    green: 0.25;\n    blue: 0.25;\n    alpha: 0.5;\n  }\n}\n\n"
         "cc = colorcorrect( b )\n{\n  adjustments: printer_lights\n  {\n"
         "    adjustments[0].lights: 33;\n  }\n}\n\n",
         [](int, int, int) { return 0.5f; }, 3, 7},
        {"cc",
         "b = color( )\n{\n  size.width: 3;\n  size.height: 7;\n  bit_depth: \"32bit\";\n"
         "  color\n  {\n    red: 0.25;\n    green: 0.25;\n    blue: 0.25;\n    alpha: 0.5;\n  }\n}\n\n"
         "cc = colorcorrect( b )\n{\n  adjustments: fstops\n  {\n"
         "    adjustments[0].stops: -1;\n  }\n}\n\n",
         [](int, int, int c) { return c == 3 ? 0.5f : 0.125f; }, 3, 7},
        // Shadows brightness 2 weighed by a shadows range falling from 1 at
        // 0 to 0 at 0.5: at 0.25, 0.25 + (0.5 - 0.25) * 0.5.
        {"cc",
         "b = color( )\n{\n  size.width: 3;\n  size.height: 7;\n  bit_depth: \"32bit\";\n"
         "  color\n  {\n    red: 0.25;\n    green: 0.25;\n    blue: 0.25;\n    alpha: 0.25;\n  }\n}\n\n"
         "cc = colorcorrect( b )\n{\n  adjustments: bright_contrast_gamma\n  {\n"
         "    adjustments[0].tone.shadows.brightness: 2;\n"
         "    adjustments[0].tone_range.shadows_range: constant `constant 1@0 linear 0@0.5 "
         "constant`@1 constant;\n  }\n}\n\n",
         [](int, int, int c) { return c == 3 ? 0.25f : 0.375f; }, 3, 7},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<const char *> names = {"b"};
        if (c.text.find("a = color") != std::string::npos)
            names.push_back("a");
        std::unique_ptr<IM_Img> one = render(1, c.text, c.node, names);
        ASSERT_NE(one, nullptr);
        ASSERT_EQ(one->getBitDepth(), IM_BitDepth::FLOAT32);
        ASSERT_EQ(one->getChannels(), 4);
        ASSERT_EQ(one->getWidth(), c.width);
        ASSERT_EQ(one->getHeight(), c.height);
        for (int y = one->getY(); y < one->getY() + one->getHeight(); ++y)
            for (int x = one->getX(); x < one->getX() + one->getWidth(); ++x)
            {
                auto *p = static_cast<const float *>(one->getPixelAddr(x, y));
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR(p[ch], c.expected(x, y, ch), 1e-6f)
                        << x << "," << y << " channel " << ch;
            }
        for (int workers : {3, 8})
        {
            std::unique_ptr<IM_Img> other = render(workers, c.text, c.node, names);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(IMTest::bytesOf(*one), IMTest::bytesOf(*other)) << workers << " workers";
        }
    }
}

namespace {

// The film conversions written out plainly: linear to log code value /
// 65535, and log code value to linear, soft clip off.
struct Film
{
    double black, white, linear, display, film; // codes 0 .. 1023
    double gain() const
    {
        const double t = std::pow(10.0, (black - white) * 0.002 / film);
        return linear / (1.0 - std::pow(t, display / 1.7));
    }
    double toLog(double v) const
    {
        if (v <= 0.0)
            v = 0.0;
        const double g = gain();
        const double r =
            (white + film / 0.002 * 1.7 / display * std::log10((v + g - linear) / g)) / 65535.0;
        return std::min(std::max(r, 0.0), 1023.0 / 65535.0);
    }
    double toLinear(double code) const
    {
        code = std::min(std::max(code, 0.0), 1023.0);
        const double g = gain();
        return g * std::pow(10.0, (code - white) * 0.002 / film * display / 1.7) - (g - linear);
    }
};

} // namespace

// A float ramp through linear to log (manual values) and back to float
// linear with other values: each pixel is the plain conversion of the
// ramp's value (the two look-up steps fold into one, so the log values are
// not rounded to 16 bits between them), with the same bytes on 1, 3 and 8
// workers.
TEST_F(COPNodeChain, FilmConversionsRender)
{
    const std::string ramp =
        "g = gradient( )\n{\n  size.width: 64;\n  size.height: 3;\n  bit_depth: \"32bit\";\n"
        "  output: \"rgb\";\n  line_end.y: 0;\n}\n\n";
    const std::string text =
        ramp +
        "a = lintolog( g )\n{\n  conversion: \"manual\";\n  reference_black: 100;\n"
        "  reference_white: 700;\n  linear_white: 0.9;\n  display_gamma: 1.5;\n"
        "  film_gamma_list\n  {\n    film_gamma: 0.55;\n    blue: 0.1;\n  }\n}\n\n"
        "b = logtolin( a )\n{\n  conversion: \"tolinearfloat\";\n}\n\n";
    std::unique_ptr<IM_Img> source = render(1, ramp, "g", {"g"});
    std::unique_ptr<IM_Img> image = render(1, text, "b", {"g"});
    ASSERT_NE(source, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getBitDepth(), IM_BitDepth::FLOAT32);
    ASSERT_EQ(image->getChannels(), 3);
    ASSERT_EQ(image->getWindow(), source->getWindow());
    const Film in[3] = {{100, 700, 0.9, 1.5, 0.55}, {100, 700, 0.9, 1.5, 0.55},
                        {100, 700, 0.9, 1.5, 0.65}};
    const Film out{95, 685, 1.0, 1.7, 0.6};
    float spread = 0.0f;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int c = 0; c < 3; ++c)
            {
                const double v = IMTest::stored(*source, x, y, c);
                const double code = double(float(in[c].toLog(v))) * 65535.0;
                const double want = out.toLinear(code);
                ASSERT_NEAR(IMTest::stored(*image, x, y, c), want, 1e-5 + 1e-5 * std::abs(want))
                    << x << "," << y << "," << c << " from " << v;
                spread = std::max(spread, float(want));
            }
    // The ramp spans the range: its top is well above the bottom.
    EXPECT_GT(spread, 0.5f);
    for (int workers : {3, 8})
    {
        std::unique_ptr<IM_Img> again = render(workers, text, "b", {"g"});
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(IMTest::bytesOf(*again), IMTest::bytesOf(*image)) << workers;
    }
}

// A match move by a tracked point that moved 0.05 of the width since the
// tracker's first frame shifts the image by 2 pixels: with bilinear
// filtering the same samples as the unmoved image shifted plainly, with the same bytes on 1, 3 and 8
// workers.
TEST_F(COPNodeChain, MatchMoveShiftsByTheTrackedMotion)
{
    const std::string scene =
        "fg = color( )\n{\n  size.width: 8;\n  size.height: 6;\n  bit_depth: \"32bit\";\n"
        "  color\n  {\n    red: 1;\n    green: 0.5;\n    blue: 0.25;\n    alpha: 1;\n  }\n}\n\n"
        "bg = color( )\n{\n  size.width: 40;\n  size.height: 20;\n  bit_depth: \"32bit\";\n"
        "  color\n  {\n    red: 0;\n    green: 0.2;\n    blue: 0.6;\n    alpha: 1;\n  }\n}\n\n"
        "o = over( fg, bg )\n{\n}\n\n"
        "t = track( o )\n{\n  points: Point1\n  {\n  }\n"
        "  points.Point1.position.x: constant 0.4 @1 linear 0.45 @10 constant;\n}\n\n";
    const std::string text =
        scene + "m = matchmove( t )\n{\n  translationlist.point: \"/t:points.Point1\";\n"
                "  filtops.filter: \"bilinear\";\n}\n\n";
    std::unique_ptr<IM_Img> plain = render(1, scene, "o", {"fg", "bg"}, 10.0f);
    std::unique_ptr<IM_Img> moved = render(1, text, "m", {"fg", "bg"}, 10.0f);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->getBitDepth(), IM_BitDepth::FLOAT32);
    ASSERT_EQ(moved->getChannels(), 4);
    int compared = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const bool inside = x - 2 >= plain->getX() && x - 2 <= plain->getLastX() &&
                                    y >= plain->getY() && y <= plain->getTopY();
                const double want = inside ? IMTest::stored(*plain, x - 2, y, c) : 0.0;
                if (x < moved->getX() || x > moved->getLastX() || y < moved->getY() ||
                    y > moved->getTopY())
                {
                    EXPECT_EQ(want, 0.0) << x << "," << y;
                    continue;
                }
                ASSERT_NEAR(IMTest::stored(*moved, x, y, c), want, 1e-5)
                    << x << "," << y << "," << c;
                ++compared;
            }
    EXPECT_GT(compared, 38 * 20 * 4 - 1);
    for (int workers : {3, 8})
    {
        std::unique_ptr<IM_Img> again = render(workers, text, "m", {"fg", "bg"}, 10.0f);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(IMTest::bytesOf(*again), IMTest::bytesOf(*moved)) << workers;
    }
}

// A white square shape on an RGBA colour: the colour stays, the alpha is a
// plain rasterisation of the square (its sides on pixel edges), with the
// same bytes on 1, 3 and 8 workers.
TEST_F(COPNodeChain, RotoSquareMatchesItsRasterisation)
{
    std::string square = "constant [";
    const char *const corners[] = {"0.25 0.25", "0.75 0.25", "0.75 0.75", "0.25 0.75"};
    for (const char *corner : corners)
        for (int k = 0; k < 3; ++k)
            square += std::string(" < ") + corner + " >";
    square += " ]@1 constant";
    const std::string text =
        "c = color( )\n{\n  size.width: 40;\n  size.height: 20;\n  bit_depth: \"32bit\";\n"
        "  color\n  {\n    red: 0.2;\n    green: 0.4;\n    blue: 0.6;\n    alpha: 1;\n  }\n}\n\n"
        "r = roto( c )\n{\n  splines: square\n  {\n    square\n    {\n      spline: " +
        square + ";\n    }\n  }\n}\n\n";
    std::unique_ptr<IM_Img> image = render(1, text, "r", {"c"});
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getChannels(), 4);
    const double colour[3] = {0.2, 0.4, 0.6};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(IMTest::stored(*image, x, y, c), colour[c], 1e-6) << x << "," << y;
            ASSERT_NEAR(IMTest::stored(*image, x, y, 3), inside ? 1.0 : 0.0, 1e-5)
                << x << "," << y;
        }
    for (int workers : {3, 8})
    {
        std::unique_ptr<IM_Img> again = render(workers, text, "r", {"c"});
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(IMTest::bytesOf(*again), IMTest::bytesOf(*image)) << workers;
    }

    // The alpha alone, from the input's: the shape, selecting the alpha,
    // draws into the one channel left.
    std::string alphaOnly = text;
    alphaOnly.insert(alphaOnly.rfind("}\n\n"), "  output: alpha_only;\n  alpha: input;\n");
    std::unique_ptr<IM_Img> alpha = render(1, alphaOnly, "r", {"c"});
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(alpha->getChannels(), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NEAR(IMTest::stored(*alpha, x, y, 0), 1.0, 1e-5) << x << "," << y;
    alphaOnly.replace(alphaOnly.find("alpha: input"), 12, "alpha: black");
    alpha = render(1, alphaOnly, "r", {"c"});
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(alpha->getChannels(), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NEAR(IMTest::stored(*alpha, x, y, 0),
                        x >= 10 && x < 30 && y >= 5 && y < 15 ? 1.0 : 0.0, 1e-5)
                << x << "," << y;
}

// Two float colour images combined by minmax at every channel rule give,
// pixel by pixel, the rule applied to the two colours as floats; one, three
// and eight workers write the same bytes.
TEST_F(COPNodeChain, MinMaxRendersEveryRule)
{
    const float a[4] = {0.2f, 0.9f, 0.4f, 0.6f};
    const float b[4] = {0.7f, 0.1f, 0.5f, 0.3f};
    auto colour = [](const char *name, const float *c) {
        return std::string(name) + " = color( )\n{\n  size.width: 40;\n  size.height: 24;\n"
               "  bit_depth: \"32bit\";\n  color\n  {\n    red: " + std::to_string(c[0]) +
               ";\n    green: " + std::to_string(c[1]) + ";\n    blue: " +
               std::to_string(c[2]) + ";\n    alpha: " + std::to_string(c[3]) + ";\n  }\n}\n\n";
    };
    const char *const names[4] = {"input_a", "input_b", "minimum", "maximum"};
    for (int shift = 0; shift < 4; ++shift)
    {
        SCOPED_TRACE(shift);
        // Channel c follows rule (c + shift) % 4, so every rule meets every
        // channel over the four runs.
        int rules[4];
        std::string text = colour("a", a) + colour("b", b) + "m = minmax( a, b )\n{\n";
        const char *const parms[4] = {"red", "green", "blue", "alpha"};
        for (int c = 0; c < 4; ++c)
        {
            rules[c] = (c + shift) % 4;
            text += std::string("  ") + parms[c] + ": " + names[rules[c]] + ";\n";
        }
        text += "}\n\n";
        std::unique_ptr<IM_Img> one = render(1, text, "m", {"a", "b"});
        ASSERT_NE(one, nullptr);
        ASSERT_EQ(one->getBitDepth(), IM_BitDepth::FLOAT32);
        ASSERT_EQ(one->getChannels(), 4);
        ASSERT_EQ(one->getWidth(), 40);
        ASSERT_EQ(one->getHeight(), 24);
        float expected[4];
        for (int c = 0; c < 4; ++c)
        {
            const float av = float(std::stof(std::to_string(a[c])));
            const float bv = float(std::stof(std::to_string(b[c])));
            expected[c] = rules[c] == 0   ? av
                          : rules[c] == 1 ? bv
                          : rules[c] == 2 ? std::min(av, bv)
                                          : std::max(av, bv);
        }
        for (int y = one->getY(); y < one->getY() + one->getHeight(); ++y)
            for (int x = one->getX(); x < one->getX() + one->getWidth(); ++x)
            {
                auto *p = static_cast<const float *>(one->getPixelAddr(x, y));
                for (int c = 0; c < 4; ++c)
                    ASSERT_FLOAT_EQ(p[c], expected[c]) << x << "," << y << " channel " << c;
            }
        for (int workers : {3, 8})
        {
            std::unique_ptr<IM_Img> other = render(workers, text, "m", {"a", "b"});
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(IMTest::bytesOf(*one), IMTest::bytesOf(*other)) << workers;
        }
    }
}

// A pixmath over an 8-bit colour, an empty slot and a float colour renders
// float pixels: the 8-bit input is converted, the spare float parameter is
// a variable with its value, and the spare integer one is none (an unknown
// variable reads 1). One and three workers write the same bytes.
TEST_F(COPNodeChain, PixmathRendersItsExpression)
{
    const std::string text =
        "a = color( )\n{\n  size.width: 20;\n  size.height: 10;\n"
        "  color\n  {\n    red: 0.4;\n    green: 0.2;\n    blue: 1;\n    alpha: 0;\n  }\n}\n\n"
        "c = color( )\n{\n  size.width: 20;\n  size.height: 10;\n  bit_depth: \"32bit\";\n"
        "  color\n  {\n    red: 0.1;\n    green: 0.25;\n    blue: 0.5;\n    alpha: 0.75;\n"
        "  }\n}\n\n"
        "p = pixmath( a,  , c )\n{\n  expression: \"[1] * prm(\\\"gain\\\") + [3] * "
        "prm(\\\"count\\\")\";\n  spare float gain;\n  gain: 0.5;\n  spare integer count;\n"
        "  count: 3;\n}\n\n";
    std::unique_ptr<IM_Img> one = render(1, text, "p", {"a", "c"});
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->getBitDepth(), IM_BitDepth::FLOAT32);
    ASSERT_EQ(one->getChannels(), 4);
    // The 8-bit colour stores round(v * 255).
    const float a[4] = {102 / 255.0f, 51 / 255.0f, 1.0f, 0.0f};
    const float c[4] = {0.1f, 0.25f, 0.5f, 0.75f};
    for (int y = one->getY(); y < one->getY() + one->getHeight(); ++y)
        for (int x = one->getX(); x < one->getX() + one->getWidth(); ++x)
        {
            auto *p = static_cast<const float *>(one->getPixelAddr(x, y));
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_NEAR(p[ch], a[ch] * 0.5f + c[ch], 1e-6) << x << "," << y << " " << ch;
        }
    std::unique_ptr<IM_Img> three = render(3, text, "p", {"a", "c"});
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(IMTest::bytesOf(*one), IMTest::bytesOf(*three));
}

// Custom grain without blur (spatial correlation 0) on a flat float grey:
// the output minus the input has mean 0 and the custom deviation times the
// weight in red, green and blue, none in alpha; the grain follows the
// frame, and two worker counts give the same bytes.
TEST_F(COPNodeChain, GrainHasTheDeviationItAsks)
{
    auto text = [](int seed) {
        return std::string("c = color( )\n{\n  size.width: 96;\n  size.height: 96;\n"
                           "  bit_depth: \"32bit\";\n  color\n  {\n    red: 0.5;\n"
                           "    green: 0.5;\n    blue: 0.5;\n    alpha: 1;\n  }\n}\n\n"
                           "g = grain( c )\n{\n  custom\n  {\n    film_type: custom;\n"
                           "    std_dev_list\n    {\n      std_dev: 0.05;\n    }\n"
                           "    spatial_corr_list\n    {\n      spatial_corr: 0;\n    }\n"
                           "  }\n  weight_list\n  {\n    blue: 1;\n  }\n  seed: ") +
               std::to_string(seed) + ";\n}\n\n";
    };
    std::unique_ptr<IM_Img> one = render(1, text(3), "g", {"c"});
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->getBitDepth(), IM_BitDepth::FLOAT32);
    ASSERT_EQ(one->getChannels(), 4);
    const double expected[4] = {0.05, 0.05, 0.1, 0.0};
    for (int c = 0; c < 4; ++c)
    {
        double sum = 0.0, squares = 0.0;
        int n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
            {
                auto *p = static_cast<const float *>(one->getPixelAddr(x, y));
                const double d = double(p[c]) - (c == 3 ? 1.0 : 0.5);
                sum += d;
                squares += d * d;
                ++n;
            }
        const double mean = sum / n;
        const double sigma = std::sqrt(squares / n - mean * mean);
        EXPECT_NEAR(mean, 0.0, 0.004) << c;
        EXPECT_NEAR(sigma, expected[c], 0.1 * expected[c] + 1e-6) << c;
    }
    std::unique_ptr<IM_Img> again = render(4, text(3), "g", {"c"});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(IMTest::bytesOf(*one), IMTest::bytesOf(*again));
    std::unique_ptr<IM_Img> other = render(1, text(4), "g", {"c"});
    ASSERT_NE(other, nullptr);
    EXPECT_NE(IMTest::bytesOf(*one), IMTest::bytesOf(*other));
}

// Two edits at the head of a chain: the second change is not told again to
// nodes nothing has read since the first, yet the last node's image shows
// the second edit, whatever was read between (nothing, a middle node's
// descriptor, the last node's, or the last node's image).
TEST_F(COPNodeChain, TheLastOfTwoEditsShowsDownstreamWithoutACookBetween)
{
    std::string text = "head = color( )\n{\n  size.width: 8;\n  size.height: 4;\n"
                       "  color\n  {\n    red: 0.25;\n    green: 0.5;\n    blue: 0.125;\n"
                       "    alpha: 1;\n  }\n}\n\n";
    std::string previous = "head";
    for (int i = 1; i <= 6; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        text += name + " = brightness( " + previous + " )\n{\n}\n\n";
        previous = name;
    }
    auto factor = [](const char *value) {
        return std::string("brightness_list\n{\n  brightness: ") + value + ";\n}\n";
    };
    auto pixel = [](const IM_Img &image) {
        auto *p = static_cast<const uint8_t *>(image.getPixelAddr(image.getX(), image.getY()));
        return std::vector<int>(p, p + 4);
    };
    for (const char *readBetween : {"", "b3", "b6", "image"})
    {
        SCOPED_TRACE(std::string("read between: ") + readBetween);
        startServices(2);
        resetProject();
        ASSERT_TRUE(read(text.c_str()));
        get<COP_Color>("head")->getSampleRemap()->setFrameRange(
            UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
        std::unique_ptr<IM_Img> before = execute("b6", 1.0f);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(pixel(*before), (std::vector<int>{64, 128, 32, 255}));

        setParms("b1", factor("2"));
        if (std::string(readBetween) == "image")
        {
            std::unique_ptr<IM_Img> between = execute("b6", 1.0f);
            ASSERT_NE(between, nullptr);
            EXPECT_EQ(pixel(*between), (std::vector<int>{128, 255, 64, 255}));
        }
        else if (*readBetween)
        {
            IM_ImgDesc desc;
            IM_Context context{UT_Frame(1.0f)};
            context.setQuality(IM_Context::HIGH);
            EXPECT_TRUE(get<COP_Node>(readBetween)->getInfo(desc, context));
        }
        setParms("b1", factor("0.5"));
        std::unique_ptr<IM_Img> after = execute("b6", 1.0f);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(pixel(*after), (std::vector<int>{32, 64, 16, 255}));
        resetProject();
        stopServices();
    }
}

// Edits of a run of brightness nodes after a gradient, each rendered in the
// live project (where a render takes over what an earlier one fused of the
// nodes that did not change) and in the project read afresh with the
// values so far: the same bytes, for 8-bit, 16-bit and float gradients. The
// edits change the last node twice, then one in the middle, the first one,
// the gradient and the last one again.
TEST_F(COPNodeChain, EditsOfAFusedRunGiveTheBytesOfAFreshRender)
{
    const int nodes = 8;
    struct Edit
    {
        std::string node;
        std::string statements;
    };
    auto factor = [](const std::string &value) {
        return "brightness_list\n{\n  brightness: " + value + ";\n}\n";
    };
    const std::vector<Edit> edits{
        {"b8", factor("1.25")},   {"b8", factor("0.75")},       {"b4", factor("1.5")},
        {"b1", factor("0.625")},  {"g", "line_end.x: 0.5;\n"}, {"b8", factor("1.125")},
    };
    for (const char *depth : {"8bit", "16bit", "32bit"})
    {
        SCOPED_TRACE(depth);
        // The project with the first n edits made in its text.
        auto project = [&](size_t n) {
            std::map<std::string, std::string> body;
            body["g"] = "  size.width: 61;\n  size.height: 3;\n  bit_depth: \"" +
                        std::string(depth) + "\";\n  output: \"rgb\";\n  line_end.y: 0;\n";
            for (int i = 1; i <= nodes; ++i)
                body["b" + std::to_string(i)] = factor(std::to_string(0.875 + 0.0625 * i));
            for (size_t k = 0; k < n; ++k)
                body[edits[k].node] += edits[k].statements;
            std::string text = "g = gradient( )\n{\n" + body["g"] + "}\n\n";
            for (int i = 1; i <= nodes; ++i)
                text += "b" + std::to_string(i) + " = brightness( " +
                        (i == 1 ? std::string("g") : "b" + std::to_string(i - 1)) + " )\n{\n" +
                        body["b" + std::to_string(i)] + "}\n\n";
            return text;
        };
        auto start = [&](size_t n) {
            resetProject();
            ASSERT_TRUE(read(project(n).c_str()));
            ASSERT_EQ(errors(), "");
            get<COP_Color>("g")->getSampleRemap()->setFrameRange(
                UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
        };
        startServices(3);
        std::vector<std::vector<unsigned char>> live;
        start(0);
        for (size_t k = 0; k <= edits.size(); ++k)
        {
            if (k > 0)
                setParms(edits[k - 1].node.c_str(), edits[k - 1].statements);
            std::unique_ptr<IM_Img> image = execute("b8", 1.0f);
            ASSERT_NE(image, nullptr);
            live.push_back(IMTest::bytesOf(*image));
        }
        for (size_t k = 0; k <= edits.size(); ++k)
        {
            SCOPED_TRACE("after " + std::to_string(k) + " edits");
            start(k);
            std::unique_ptr<IM_Img> fresh = execute("b8", 1.0f);
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(IMTest::bytesOf(*fresh), live[k]);
            if (k > 0)
            {
                EXPECT_NE(live[k], live[k - 1]);
            }
        }
        resetProject();
        stopServices();
    }
}
