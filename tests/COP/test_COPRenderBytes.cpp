// Every registered node type rendered through the executioner at each bit
// depth, from a textured source (resized, blurred colour bars) and a second
// half-transparent one, with its defaults and, for the types whose defaults
// change nothing, with settings that do. A digest of each result (window,
// depth, channels, backing colour and every pixel byte) is compared with
// the ones stored in data/render_bytes.txt, so that a change to how an
// operation is prepared or dispatched that moves a single byte of any node
// type's render shows. VONK_UPDATE_GOLDEN=1 writes the file again after a
// deliberate change of results.

#include "COP_Color.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "COP_TestNodeTypes.h"

#include "../IM/IMTestUtil.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "IM_Cache.h"
#include "IM_KeepImg.h"
#include "MSG_LockedQueue.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_SampleRemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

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

// The sources at a depth code's menu entry: "a" a 36 x 26 RGBA image of
// smooth ramps and edges, "b" a half-transparent colour of the same size.
std::string
sources(const char *depth)
{
    return std::string("bars = colorbars( )\n{\n  sequence_range ( !user_set ): 0;\n}\n\n"
                       "small = resize( bars )\n{\n  size.width: 0.05;\n  size.height: 0.0532;\n}\n\n"
                       "soft = blur( small )\n{\n  kernel_size: 0.1;\n}\n\n"
                       "a = bitdepth( soft )\n{\n  bit_depth: \"") +
           depth +
           "\";\n}\n\n"
           "b = color( )\n{\n  size.width: 36;\n  size.height: 26;\n  bit_depth: \"" +
           depth +
           "\";\n  color\n  {\n    red: 0.2;\n    green: 0.7;\n    blue: 0.4;\n"
           "    alpha: 0.5;\n  }\n}\n\n";
}

// Settings that make a type whose defaults leave its input as it is do
// some work, as project text.
const std::multimap<std::string, std::string> &
settings()
{
    static const std::multimap<std::string, std::string> table = {
        {"brightness", "  brightness_list\n  {\n    brightness: 1.3;\n  }\n"},
        {"contrast", "  contrast_list\n  {\n    contrast: 1.5;\n  }\n"},
        {"gamma", "  gamma: 2.2;\n"},
        {"fstops", "  fstops_list\n  {\n    fstops: -1;\n  }\n"},
        {"hueadjust", "  hue: 40;\n  saturation: 0.5;\n"},
        {"dissolve", "  dissolve: 0.25;\n"},
        {"blur", "  kernel_size: 0.1;\n"},
        {"skew", "  skew: 0.3;\n"},
        {"skew", "  direction: \"vertical\";\n  skew: -0.4;\n"},
        {"bitdepth", "  bit_depth: \"16bit\";\n"},
        {"bitdepth", "  bit_depth: \"8bit\";\n"},
        {"bitdepth", "  bit_depth: \"32bit\";\n"},
        {"flipflop", "  rotate: 1;\n  fliph: 1;\n"},
        {"flipflop", "  fliph: 1;\n"},
        {"flipflop", "  flipv: 1;\n"},
        {"videosafe", "  videotype: \"pal\";\n  fixmethod: \"sat\";\n"},
        {"colorbars", "  standard: \"pal\";\n  bit_depth: \"16bit\";\n  output: \"rgb\";\n"},
        {"colorbars", "  intensity: \"100pcent\";\n  bit_depth: \"32bit\";\n"},
        {"gradient", "  size.width: 37;\n  size.height: 23;\n  bit_depth: \"16bit\";\n"
                     "  line_start.x: 3;\n  line_start.y: 2;\n  line_end.x: 30;\n  line_end.y: 19;\n"},
        {"gradient", "  size.width: 37;\n  size.height: 23;\n  bit_depth: \"32bit\";\n"
                     "  line_start.x: 0;\n  line_start.y: 4;\n  line_end.x: 0;\n  line_end.y: 20;\n"},
        {"deinterlace", "  other_field_fill: \"black\";\n"},
        {"deinterlace", "  field: \"field_two\";\n  other_field_fill: \"average\";\n"},
        {"deinterlace", "  other_field_fill: \"throw_away\";\n"},
    };
    return table;
}

// FNV-1a over the bytes.
uint64_t
digest(const void *data, size_t size, uint64_t h = 1469598103934665603ull)
{
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string
describe(const IM_Img &image)
{
    const IM_Region &w = image.getWindow();
    const std::vector<uint8_t> bytes = IMTest::bytesOf(image);
    uint64_t h = digest(bytes.data(), bytes.size());
    const std::vector<float> &backing = image.getBackingColor();
    h = digest(backing.data(), backing.size() * sizeof(float), h);
    char text[160];
    snprintf(text, sizeof(text), "%d,%d %dx%d depth %d channels %d premult %d %016" PRIx64,
             w.getX(), w.getY(), w.getWidth(), w.getHeight(), image.getBitDepth(),
             image.getChannels(), image.getPremultiplied(), h);
    return text;
}

class COPRenderBytes : public COP_NodeTypesFixture
{
protected:
    void SetUp() override
    {
        COP_NodeTypesFixture::SetUp();
        char dir[] = "/tmp/vonk_cop_bytesXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        myDir = dir;
        std::ofstream(myDir + "/meminfo") << "MemTotal: 16777216 kB\nMemFree: 16000000 kB\n"
                                             "Buffers: 0 kB\nCached: 0 kB\nSwapTotal: 0 kB\n"
                                             "SwapFree: 0 kB\n";
        std::ofstream(myDir + "/statm") << "1000 100 0 0 0 0 0\n";
        ASSERT_TRUE(MSG_LockedQueue::start());
        myNotify = EXEC_Notify::start();
        EXPECT_TRUE(IM_Op::start(3));
        EXPECT_TRUE(IM_Cache::start((myDir + "/meminfo").c_str(), (myDir + "/statm").c_str()));
        EXPECT_TRUE(EXEC_Executioner::start());
    }
    void TearDown() override
    {
        EXEC_Executioner::stop();
        MSG_LockedQueue::get()->processEvents();
        MSG_Queue::get()->dispatch(0);
        IM_Cache::stop();
        IM_Op::stop();
        if (myNotify)
            EXEC_Notify::stop();
        MSG_LockedQueue::stop();
        std::remove((myDir + "/meminfo").c_str());
        std::remove((myDir + "/statm").c_str());
        rmdir(myDir.c_str());
        COP_NodeTypesFixture::TearDown();
    }

    // What the project text's node "n" renders at frame 1: its digest, or
    // a word for a text that does not load, a node that cooks no step or a
    // run that fails.
    std::string render(const std::string &text)
    {
        // What earlier renders left unread is not this one's.
        errors();
        resetProject();
        if (!read(text.c_str()) || !node("n"))
        {
            resetProject();
            return "unread";
        }
        // The sources span frames 1 to 10, so that the nodes of time and
        // fields have frames to read.
        for (const char *name : {"bars", "b"})
            if (auto *source = get<COP_Node>(name))
                if (PRM_SampleRemap *remap = source->getSampleRemap())
                    remap->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
        std::string outcome = run();
        resetProject();
        return outcome;
    }

    std::string run()
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setQuality(IM_Context::HIGH);
        auto *list = new EXEC_ProcessList;
        EXEC_ProcessNode *step = cook("n", *list, context);
        IM_ImgDesc desc;
        if (!step || !get<COP_Node>("n")->getInfo(desc, context))
        {
            delete list;
            return "no step " + errors();
        }
        auto *keep = new IM_KeepImg;
        list->addOp(keep, step);
        list->setResultRegion(desc.getWindow());
        Requester requester;
        EXEC_Executioner::get()->submit(list, requester.address(), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (requester.myOutcome < 0 && std::chrono::steady_clock::now() < deadline)
        {
            MSG_LockedQueue::get()->processEvents();
            MSG_Queue::get()->dispatch(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::unique_ptr<IM_Img> image(keep->getImage("chain"));
        IM_Op::decRef(keep);
        if (requester.myOutcome != EXEC_Notify::ALLDONE)
            return "failed";
        return image ? describe(*image) : "no image";
    }

    std::string myDir;
    bool myNotify = false;
};

std::string
readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(COPRenderBytes, EveryNodeTypeKeepsItsBytes)
{
    std::string record;
    for (const UT_CharString &typeName : COP_Table::get()->getTypeNames())
    {
        const std::string type = typeName.isEmpty() ? "" : typeName.buffer();
        OP_Creator *creator = COP_Table::get()->find(type.c_str());
        if (!creator || !creator->getOperator() || type == "src")
            continue;
        const OP_Operator *op = creator->getOperator();
        // The first input the textured source, the others the second one.
        std::string inputs;
        const int count = op->getMaxInputs() < 0 ? 2 : std::min(op->getMaxInputs(), 4);
        for (int i = 0; i < std::max(count, op->getMinInputs()); ++i)
            inputs += std::string(i ? ", " : "") + (i ? "b" : "a");
        std::vector<std::string> variants = {""};
        auto range = settings().equal_range(type);
        for (auto it = range.first; it != range.second; ++it)
            variants.push_back(it->second);
        for (const char *depth : {"8bit", "16bit", "32bit"})
            for (size_t v = 0; v < variants.size(); ++v)
            {
                const std::string text = sources(depth) + "n = " + type + "( " + inputs +
                                         " )\n{\n" + variants[v] + "}\n\n";
                record += type + " " + depth + " " + std::to_string(v) + ": " + render(text) +
                          "\n";
            }
    }
    const std::string golden = std::string(VONK_TEST_DATA_DIR) + "/render_bytes.txt";
    if (std::getenv("VONK_UPDATE_GOLDEN"))
        std::ofstream(golden) << record;
    const std::string expected = readFile(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    // Line by line, so that a failure names the types that changed.
    const auto lines = [](const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    const std::vector<std::string> want = lines(expected), got = lines(record);
    EXPECT_EQ(want.size(), got.size());
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        EXPECT_EQ(got[i], want[i]);
}
