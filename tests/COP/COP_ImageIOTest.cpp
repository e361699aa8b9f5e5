/*
 * Brings up the services that image nodes need, loads the plug-ins and gives tests a small project
 * to build nodes in. Raw files written by one helper serve as known input, and another reads such
 * files back. Cooking goes through a process list in a fixed order: the node adds its steps, the
 * result region is set, then the list is prepared, planned and executed. One helper returns the
 * final samples to the test, the other sends them through a pad into a writer.
 */
#include "COP_ImageIOTest.h"

#include "CMD_Manager.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_Instr.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Pad.h"
#include "IM_Write.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Start.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "PRM_Parm.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

void
COP_ImageIOFixture::SetUp()
{
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vonk_imageio_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;
    ASSERT_TRUE(UT_ErrorMgr::start());
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(2));
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UT_DependencyMgr::start());
    ASSERT_TRUE(PRM_Creator::start());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                        PI_PluginMgr::IMAGEREADER,
                                    PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    PI_PluginMgr::FileList files;
    files.emplace_back(VONK_BINARY_DIR "/tests/plugins/rawfmt.so");
    files.emplace_back(VONK_BINARY_DIR "/tests/IM/plugins/recwriter.so");
    files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
    files.emplace_back(VONK_PLUGIN_DIR "/png.so");
    // The result is kept and asserted after the capture has ended, because a failing ASSERT
    // returns from SetUp and would otherwise leave standard output captured.
    testing::internal::CaptureStdout();
    const bool loaded = PI_PluginMgr::get()->initialize(files);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(OP_Start::start());
    ASSERT_TRUE(COP_ParmStd::start());
    ASSERT_TRUE(COP_Node::start());
    // From here until TearDown pops it, reported messages gather in myErrors, which errors() reads
    // and empties.
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
    PI_PluginMgr::get()->setProjectName("proj");
    COP_ParmStd::get()->setProjectRange("proj", UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)));
    OP_Creator *creator = COP_Table::get()->find("group");
    myProject.reset(new COP_Network("proj", nullptr, creator->getOperator()));
}

void
COP_ImageIOFixture::TearDown()
{
    // The project goes first, while the node types and services its nodes were made with are still
    // running.
    myProject.reset();
    UT_ErrorMgr::get()->popErrorList();
    COP_Node::stop();
    COP_ParmStd::stop();
    OP_Start::stop();
    PI_BuiltIns::stop();
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    PREF_Manager::stop();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
    IM_Op::stop();
    // With an error code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(myDir, ignored);
}

std::string
COP_ImageIOFixture::errors()
{
    UT_CharString text;
    myErrors.getMessages(text);
    myErrors.clear();
    return text.buffer() ? text.buffer() : "";
}

// Writes one text header line, then the samples without padding in the machine's byte order.
// Values are stored unscaled, so full white is 255 at 8 bits, and they must fit the sample type;
// 10 bits takes two bytes per sample, and more than 16 is written as float. The number of samples
// isn't checked against the header: 2 by 1 with 3 channels needs 6.
void
COP_ImageIOFixture::writeRaw(const std::string &file, int width, int height, int channels,
                             int bits, int kind, const std::vector<double> &samples, int first,
                             int last, int tag)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "VRAW " << width << " " << height << " " << channels << " " << bits << " " << kind
        << " " << first << " " << last << " " << tag << "\n";
    for (double v : samples)
    {
        if (bits <= 8)
        {
            unsigned char b = (unsigned char)v;
            out.write(reinterpret_cast<const char *>(&b), 1);
        }
        else if (bits <= 16)
        {
            uint16_t s = (uint16_t)v;
            out.write(reinterpret_cast<const char *>(&s), 2);
        }
        else
        {
            float f = float(v);
            out.write(reinterpret_cast<const char *>(&f), 4);
        }
    }
}

bool
COP_ImageIOFixture::readRaw(const std::string &file, Raw &raw)
{
    std::ifstream in(file, std::ios::binary);
    std::string header;
    if (!std::getline(in, header))
        return false;
    int first = 0, last = 0;
    if (std::sscanf(header.c_str(), "VRAW %d %d %d %d %d %d %d %d", &raw.width, &raw.height,
                    &raw.channels, &raw.bits, &raw.kind, &first, &last, &raw.tag) != 8)
        return false;
    // Widened before multiplying, so the product isn't computed in int.
    const size_t count = size_t(raw.width) * size_t(raw.height) * size_t(raw.channels);
    raw.samples.clear();
    for (size_t i = 0; i < count; ++i)
    {
        if (raw.bits <= 8)
        {
            unsigned char b = 0;
            in.read(reinterpret_cast<char *>(&b), 1);
            raw.samples.push_back(b);
        }
        else if (raw.bits <= 16)
        {
            uint16_t s = 0;
            in.read(reinterpret_cast<char *>(&s), 2);
            raw.samples.push_back(s);
        }
        else
        {
            float f = 0;
            in.read(reinterpret_cast<char *>(&f), 4);
            raw.samples.push_back(f);
        }
    }
    // A file with too few samples puts the stream in a failed state, so this returns false even
    // though raw.samples has its full count. Extra bytes at the end go unnoticed.
    return bool(in);
}

COP_ImageIn *
COP_ImageIOFixture::makeIn(const char *name)
{
    return dynamic_cast<COP_ImageIn *>(myProject->createChild("imagein", name));
}

COP_ImageOut *
COP_ImageIOFixture::makeOut(OP_Node *input, const char *name)
{
    auto *out = dynamic_cast<COP_ImageOut *>(myProject->createChild("imageout", name));
    if (out && input)
        out->setInput(0, input);
    return out;
}

// The node leaves the project before it is deleted, so the project isn't left holding a dead
// child, and it is notified while it still exists. Null does nothing.
void
COP_ImageIOFixture::drop(OP_Node *node)
{
    if (!node)
        return;
    myProject->removeChild(node);
    node->notifyDeleted();
    delete node;
}

bool
COP_ImageIOFixture::set(OP_Node *node, const char *parm, const UT_Value &value, bool userSet)
{
    PRM_Parm *p = node ? node->getParm(parm) : nullptr;
    return p && node->setParmValue(p->getId(), value, UT_Frame(1.0f), userSet);
}

int
COP_ImageIOFixture::evalInt(OP_Node *node, const char *parm)
{
    // The result of evalInt is ignored; if it writes nothing, for instance, this unlikely value
    // comes back and fails the comparison. evalFloat below does the same.
    int v = -12345;
    node->evalInt(parm, v, UT_Frame(1.0f));
    return v;
}

float
COP_ImageIOFixture::evalFloat(OP_Node *node, const char *parm)
{
    float v = -12345.0f;
    node->evalFloat(parm, v, UT_Frame(1.0f));
    return v;
}

std::string
COP_ImageIOFixture::evalString(OP_Node *node, const char *parm)
{
    UT_CharString v;
    node->evalString(parm, v, UT_Frame(1.0f));
    return v.buffer() ? v.buffer() : "";
}

namespace {

// Depth 0 is bytes scaled by 255, depth 1 is 16-bit scaled by 65535, and others are read as
// unscaled floats. The index counts from the image's left edge: with getX() 10 and 4 channels, x
// 12 and c 1 give (12 - 10) * 4 + 1 = 9, which is byte 18 at 16 bits. memcpy avoids an unaligned
// read; x, y and c must lie inside the image.
double
sampleAt(const IM_Img &img, int x, int y, int c)
{
    const unsigned char *row = static_cast<const unsigned char *>(img.getLineAddr(y));
    const size_t at = size_t(x - img.getX()) * size_t(img.getChannels()) + size_t(c);
    switch (img.getBitDepth())
    {
    case 0: return row[at] / 255.0;
    case 1:
    {
        uint16_t v;
        std::memcpy(&v, row + 2 * at, 2);
        return v / 65535.0;
    }
    default:
    {
        float v;
        std::memcpy(&v, row + 4 * at, 4);
        return v;
    }
    }
}

} // namespace

bool
COP_ImageIOFixture::run(OP_Node *node, const IM_Context &context, std::vector<double> &samples,
                        IM_ImgDesc *desc)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = node->getOutputOp(context, list);
    if (!step)
    return false;
    IM_ImgDesc info;
    if (!node->getInfo(info, context))
    return false;
    list.setResultRegion(info.getWindow());
    list.prepare();
    uint64_t bytes = 0;
    if (!list.plan(bytes))
    return false;
    // execute returns true on failure, the opposite of plan.
    if (list.execute())
    return false;
    const IM_Img *img = list.getInstr(list.getNumInstrs() - 1)->getResult();
    if (!img)
        return false;
    if (desc)
        *desc = *img;
    samples.clear();
    // The list is local, so the samples are copied out before it goes. Rows run from the top down:
    // a 2 by 2 image at the origin gives (0,1), (1,1), (0,0), (1,0).
    for (int y = img->getTopY(); y >= img->getY(); --y)
        for (int x = img->getX(); x <= img->getLastX(); ++x)
            for (int c = 0; c < img->getChannels(); ++c)
                samples.push_back(sampleAt(*img, x, y, c));
    return true;
}

bool
COP_ImageIOFixture::render(COP_ImageOut *out, const IM_Context &context)
{
    EXEC_ProcessList list;
    IM_ImgDesc desc;
    int width = 0, height = 0;
    if (!out->getInfo(desc, context) || !out->getFullSize(width, height, context))
        return false;
    IM_Write *writer = out->getWriteOp(context, desc);
    EXEC_ProcessNode *step = writer ? out->getOutputOp(context, list) : nullptr;
    if (!step)
    {
        // Reached both when there is no writer and when the node gave no step; the writer's
        // reference is given back here because the normal release below is skipped.
        IM_Op::decRef(writer);
        return false;
    }
    // The written area is the full frame from 0,0, which can differ from the input's own window;
    // the pad brings the image to that region before the writer sees it.
    IM_Region full(width, height, 0, 0);
    IM_Pad *pad = new IM_Pad;
    pad->setRegion(full);
    EXEC_ProcessNode *padded = list.addOp(pad, step);
    EXEC_ProcessNode *written = list.addOp(writer, padded);
    list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{written});
    list.setResultRegion(full);
    // Gives back this function's own references. The list still uses both ops in prepare, plan and
    // execute, so they must be added to it before this.
    IM_Op::decRef(pad);
    IM_Op::decRef(writer);
    list.prepare();
    uint64_t bytes = 0;
    return list.plan(bytes) && !list.execute();
}
