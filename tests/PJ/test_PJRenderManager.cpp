// The render manager of a project: its render list, the frame queue and
// one processing list per frame run by the executioner, the range
// overrides and scale, the failures that end a render, the writers kept
// for a sequence, and a project file with a real image input and output.

#include "PJ_TestSupport.h"

#include "COP_ImageOut.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "IM_BlockReuse.h"
#include "IM_Cache.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Context.h"
#include "IM_Op.h"
#include "MSG_LockedQueue.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "OP_Creator.h"
#include "OP_Exec.h"
#include "OP_Operator.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_NotifyNode.h"
#include "PJ_NotifyRender.h"
#include "PJ_Project.h"
#include "PJ_RenderManager.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The render notifications of a project as short lines:
//   "start 2 a,b" / "done 2" / "failed 2: text" / "finished" / "finished: text"
class Recorder
{
public:
    Recorder() : myInterface(this) {}
    const MSG_Address &address() const { return myInterface.getAddress(); }

    MSG_Message *handleMessage(MSG_Message *msg)
    {
        auto *render = dynamic_cast<PJ_NotifyRender *>(msg);
        auto *entry = dynamic_cast<PJ_NotifyNode *>(msg);
        if (entry)
        {
            const char *kind[] = {"", "", "added ", "removed ", "changed "};
            myEntries.push_back(kind[entry->getType()] +
                                std::to_string(entry->getNodeAddress().getValue()));
        }
        if (!render)
            return nullptr;
        const int frame = int(float(render->getCurrentFrame()) + 0.5f);
        const char *text = render->getMessage().buffer();
        std::string message = text && *text ? text : "";
        std::string line;
        if (render->getType() == PJ_Notify::RENDER_FINISHED)
        {
            line = message.empty() ? "finished" : "finished: " + message;
            const char *left = render->getLeft().buffer();
            myLeft.push_back(left ? left : "");
            ++myFinished;
        }
        else if (render->getStarted())
        {
            line = "start " + std::to_string(frame) + " ";
            for (size_t i = 0; i < render->getNodes().size(); ++i)
            {
                OP_Node *node = OP_Node::lookup(render->getNodes()[i]);
                line += (i ? "," : "") + std::string(node ? node->getName().buffer() : "?");
            }
        }
        else
            line = message.empty() ? "done " + std::to_string(frame)
                                   : "failed " + std::to_string(frame) + ": " + message;
        myLines.push_back(line);
        return nullptr;
    }

    std::vector<std::string> myLines;
    std::vector<std::string> myEntries;
    // What each finished render said it left of its range.
    std::vector<std::string> myLeft;
    int myFinished = 0;

private:
    MSG_OwnedInterface<Recorder> myInterface;
};

// Writes an 8-bit RGB TIFF of one value per channel.
void
writeTiff(const std::string &file, int width, int height, const uint8_t rgb[3])
{
    TIFF *tif = TIFFOpen(file.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
            row[size_t(x) * 3 + size_t(c)] = rgb[c];
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    TIFFClose(tif);
}

// An operation that fails without saying why.
class SilentFailure : public IM_Op
{
public:
    bool threadedExecute(int) override { return false; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return false; }
    int getNumInputs() const override { return 1; }
};

// Node types that fail without a message: "silentcook" builds no step,
// "silentop" a step whose operation fails; "hungrycook" runs out of memory
// while it cooks.
class SilentNode : public COP_Node
{
public:
    SilentNode(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op) {}
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override
    {
        const std::string type = getOperator()->getName().buffer();
        if (type == "silentcook")
            return nullptr;
        if (type == "hungrycook")
            throw std::bad_alloc();
        EXEC_ProcessNode *input = getInputOp(0, context, list);
        return input ? addStep(list, new SilentFailure, {input}) : nullptr;
    }
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new SilentNode(name, parent, op);
    }
    static OP_Operator *defineCook()
    {
        PRM_DeclList list;
        return new OP_Operator("silentcook", "Silent Cook", &list, nullptr, "SilentNode", 1, 1,
                               1, 1, 0);
    }
    static OP_Operator *defineHungry()
    {
        PRM_DeclList list;
        return new OP_Operator("hungrycook", "Hungry Cook", &list, nullptr, "SilentNode", 1, 1,
                               1, 1, 0);
    }
    static OP_Operator *defineOp()
    {
        PRM_DeclList list;
        return new OP_Operator("silentop", "Silent Op", &list, nullptr, "SilentNode", 1, 1, 1, 1,
                               0);
    }
};

// What the "gate" node's operations do, by frame: hold (until the gate
// opens, or until as many frames as wanted run at once), fail, or pass their
// input through. Records how many ran at once and the order they ended in.
struct Gate
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
    int most = 0;
    std::vector<int> started, ended;
    // Frames that wait until the frame given has started, and until the
    // frame given has ended.
    std::map<int, int> meet, waitFor;
    // The frames whose meeting never came.
    std::set<int> unmet;
    // Frames after the first wait until the gate opens, and the frames
    // given do.
    bool holdAfterFirst = false;
    std::set<int> held;
    bool open = false;
    std::set<int> failing;
    // The image cache's entries in memory as each gate ran (-1: no cache).
    std::vector<int> cached;
    // Cooks of a frame that wait until the list of the frame given has let
    // go of its gate operation (the operation is deleted, or holds fewer
    // references than while it ran), and whether each wait saw it.
    std::map<int, int> cookAfterRun;
    std::vector<bool> cookSawRun;
    // Each frame's gate operation while it exists, with its references as
    // it ran, and the frames whose gate operation was deleted.
    std::map<int, const IM_Op *> live;
    std::map<int, int> refsAtRun;
    std::set<int> deleted;

    void reset()
    {
        std::lock_guard<std::mutex> hold(lock);
        running = most = 0;
        cached.clear();
        cookAfterRun.clear();
        cookSawRun.clear();
        live.clear();
        refsAtRun.clear();
        deleted.clear();
        holdAfterFirst = false;
        started.clear();
        ended.clear();
        meet.clear();
        unmet.clear();
        waitFor.clear();
        failing.clear();
        held.clear();
        open = false;
    }
};
Gate theGate;

class GateOp : public IM_Op
{
public:
    explicit GateOp(int frame) : myFrame(frame) {}
    ~GateOp() override
    {
        std::lock_guard<std::mutex> hold(theGate.lock);
        auto self = theGate.live.find(myFrame);
        if (self != theGate.live.end() && self->second == this)
        {
            theGate.live.erase(self);
            theGate.deleted.insert(myFrame);
            theGate.changed.notify_all();
        }
    }
    int getNumInputs() const override { return 1; }
    bool threadedExecute(int) override { return true; }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        needed.push_back(wanted);
        return true;
    }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        const int cached = IM_Cache::get() ? IM_Cache::get()->getNumMemoryEntries() : -1;
        std::unique_lock<std::mutex> hold(theGate.lock);
        theGate.cached.push_back(cached);
        theGate.most = std::max(theGate.most, ++theGate.running);
        theGate.changed.notify_all();
        theGate.started.push_back(myFrame);
        theGate.live[myFrame] = this;
        theGate.refsAtRun[myFrame] = getRefCount();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto among = [](const std::vector<int> &frames, int frame) {
            return std::find(frames.begin(), frames.end(), frame) != frames.end();
        };
        auto meet = theGate.meet.find(myFrame);
        if (meet != theGate.meet.end())
        {
            const int other = meet->second;
            if (!theGate.changed.wait_until(hold, until, [&] {
                    return theGate.open || among(theGate.started, other);
                }))
                theGate.unmet.insert(myFrame);
        }
        auto after = theGate.waitFor.find(myFrame);
        if (after != theGate.waitFor.end())
        {
            const int other = after->second;
            theGate.changed.wait_until(hold, until, [&] {
                return theGate.open || among(theGate.ended, other);
            });
        }
        if ((theGate.holdAfterFirst && myFrame > 1) || theGate.held.count(myFrame))
            theGate.changed.wait_until(hold, until, [] { return theGate.open; });
        const bool fails = theGate.failing.count(myFrame) != 0;
        --theGate.running;
        theGate.ended.push_back(myFrame);
        theGate.changed.notify_all();
        hold.unlock();
        IM_Img *in = inputs.empty() ? nullptr : inputs[0];
        if (fails || !in || !result)
            return false;
        for (int y = result->getY(); y <= result->getTopY(); ++y)
            std::memcpy(result->getLineAddr(y), in->getPixelAddr(result->getX(), y),
                        size_t(result->getBytesPerRow()));
        return true;
    }

private:
    int myFrame;
};

class GateNode : public COP_Node
{
public:
    GateNode(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op) {}
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override
    {
        EXEC_ProcessNode *input = getInputOp(0, context, list);
        const int frame = int(std::lround(float(context.getFrame())));
        {
            std::unique_lock<std::mutex> hold(theGate.lock);
            auto after = theGate.cookAfterRun.find(frame);
            if (after != theGate.cookAfterRun.end())
            {
                const int other = after->second;
                theGate.cookAfterRun.erase(after);
                auto letGo = [other] {
                    if (theGate.deleted.count(other))
                        return true;
                    auto op = theGate.live.find(other);
                    return op != theGate.live.end() &&
                           op->second->getRefCount() < theGate.refsAtRun[other];
                };
                // A reference let go of does not wake the wait: it looks
                // again every millisecond, until a deadline only a hang
                // reaches.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!letGo() && std::chrono::steady_clock::now() < until)
                    theGate.changed.wait_for(hold, std::chrono::milliseconds(1));
                theGate.cookSawRun.push_back(letGo());
            }
        }
        return input ? addStep(list, new GateOp(frame), {input}) : nullptr;
    }
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new GateNode(name, parent, op);
    }
    static OP_Operator *define()
    {
        PRM_DeclList list;
        return new OP_Operator("gate", "Gate", &list, nullptr, "GateNode", 1, 1, 1, 1, 0);
    }
};

class PJRenderManager : public PJ_Fixture
{
protected:
    void SetUp() override
    {
        PJ_Fixture::SetUp();
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(2));
        ASSERT_TRUE(MSG_LockedQueue::start());
        ASSERT_TRUE(EXEC_Executioner::start());
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        files.emplace_back(VONK_BINARY_DIR "/tests/IM/plugins/recwriter.so");
        testing::internal::CaptureStdout();
        const bool loaded = PI_PluginMgr::get()->initialize(files);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        // The output node declares the parameters of the formats loaded
        // when its type is made: the node types are made again.
        COP_Node::stop();
        ASSERT_TRUE(COP_Node::start());
        myName = newProject();
        myProject = project(myName);
        PI_PluginMgr::get()->setProjectName(myName.c_str());
        myManager = myProject->getRenderManager();
        ASSERT_NE(myManager, nullptr);
        myRecorder.reset(new Recorder);
        myProject->addListener(myRecorder->address());
    }
    void TearDown() override
    {
        EXEC_Executioner::stop();
        deliver();
        PJ_Manager::get()->closeProject(myName.c_str());
        myRecorder.reset();
        MSG_LockedQueue::stop();
        IM_Op::stop();
        PJ_Fixture::TearDown();
    }

    // Delivers until nothing more is posted.
    static void deliver()
    {
        do
            MSG_LockedQueue::get()->processEvents();
        while (MSG_Queue::get()->dispatch(0) > 0);
    }

    bool set(OP_Node *node, const char *parm, const UT_Value &value)
    {
        PRM_Parm *p = node ? node->getParm(parm) : nullptr;
        return p && node->setParmValue(p->getId(), value, UT_Frame(1.0f), true);
    }
    int evalInt(OP_Node *node, const char *parm)
    {
        int v = -1;
        node->evalInt(parm, v, UT_Frame(1.0f));
        return v;
    }

    // A colour source of 8 x 6 pixels into an output writing name.$F4.tif
    // over the range.
    COP_ImageOut *addOutput(const char *name, int begin, int end, int increment = 1)
    {
        COP_Network *net = myProject->getNetwork();
        OP_Node *color = net->createChild("color", (std::string(name) + "_src").c_str());
        set(color, "size.width", UT_Value(8));
        set(color, "size.height", UT_Value(6));
        auto *out = dynamic_cast<COP_ImageOut *>(net->createChild("imageout", name));
        out->setInput(0, color);
        set(out, "path.file_id", UT_Value(path(std::string(name) + ".$F4.tif").c_str()));
        set(out, "range.begin", UT_Value(begin));
        set(out, "range.end", UT_Value(end));
        set(out, "range.increment", UT_Value(increment));
        deliver();
        return out;
    }

    // An image input reading in.$F4.tif (8 x 6 grey, the frames given
    // exist) into an output writing file over frames 1 to 3.
    COP_ImageOut *addReadingOutput(const char *name, const char *file,
                                   const std::vector<int> &frames)
    {
        const uint8_t grey[3] = {100, 100, 100};
        for (int f : frames)
            writeTiff(path("in.000" + std::to_string(f) + ".tif"), 8, 6, grey);
        COP_Network *net = myProject->getNetwork();
        OP_Node *in = net->createChild("imagein", "in");
        set(in, "full.file_info.file_id", UT_Value(path("in.$F4.tif").c_str()));
        auto *out = dynamic_cast<COP_ImageOut *>(net->createChild("imageout", name));
        out->setInput(0, in);
        set(out, "path.file_id", UT_Value(path(file).c_str()));
        set(out, "range.begin", UT_Value(1));
        set(out, "range.end", UT_Value(3));
        deliver();
        return out;
    }

    // Sends the request and delivers until the render has finished.
    void render(OP_ActionRender &request, int finishes = 1)
    {
        const int target = myRecorder->myFinished + finishes;
        delete myManager->handleMessage(&request);
        waitFinished(target);
    }
    void waitFinished(int target)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (myRecorder->myFinished < target && std::chrono::steady_clock::now() < until)
        {
            deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        deliver();
        ASSERT_EQ(myRecorder->myFinished, target);
    }
    // Delivers until ready() holds, asked with the gate's lock held; fails
    // with why if it has not come in a minute (only a hang takes that long).
    void deliverUntil(const std::function<bool()> &ready, const char *why)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;)
        {
            deliver();
            {
                std::lock_guard<std::mutex> hold(theGate.lock);
                if (ready())
                    return;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), until) << why;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Lets every frame held in the gate go on.
    static void openGate()
    {
        std::lock_guard<std::mutex> hold(theGate.lock);
        theGate.open = true;
        theGate.changed.notify_all();
    }
    std::vector<std::string> takeLines()
    {
        std::vector<std::string> lines;
        lines.swap(myRecorder->myLines);
        return lines;
    }
    bool exists(const std::string &file) const { return std::filesystem::exists(path(file)); }

    // Width and height of a TIFF file; 0 and 0 when unreadable.
    std::pair<uint32_t, uint32_t> tiffSize(const std::string &file)
    {
        uint32_t w = 0, h = 0;
        if (TIFF *tif = TIFFOpen(path(file).c_str(), "r"))
        {
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
            TIFFClose(tif);
        }
        return {w, h};
    }

    std::string myName;
    PJ_Project *myProject = nullptr;
    PJ_RenderManager *myManager = nullptr;
    // Made once messages can reach it.
    std::unique_ptr<Recorder> myRecorder;
};

} // namespace

TEST_F(PJRenderManager, RenderListFollowsTheNetwork)
{
    COP_ImageOut *a = addOutput("a", 1, 1);
    COP_Network *net = myProject->getNetwork();
    // A group holding an output joins with it.
    auto *group = dynamic_cast<COP_Network *>(net->createChild("group", "grp"));
    ASSERT_NE(group, nullptr);
    OP_Node *inner = group->createChild("imageout", "inner");
    deliver();
    EXPECT_EQ(myManager->getRenderList(),
              (std::vector<MSG_Address>{a->getAddress(), inner->getAddress()}));
    EXPECT_EQ(a->getRenderManager(), myManager->getAddress());
    EXPECT_TRUE(myManager->isEntryEnabled(a->getAddress()));
    EXPECT_FALSE(myManager->isEntryEnabled(group->getAddress()));

    const std::string first = std::to_string(a->getAddress().getValue());
    const std::string second = std::to_string(inner->getAddress().getValue());
    net->removeChild(a);
    a->notifyDeleted();
    delete a;
    deliver();
    EXPECT_EQ(myManager->getRenderList(), std::vector<MSG_Address>{inner->getAddress()});
    EXPECT_EQ(myRecorder->myEntries,
              (std::vector<std::string>{"added " + first, "added " + second, "removed " + first,
                                        "changed " + first}));

    // findImageOut: a path below the top network, with the "PJ" texts.
    MSG_Address found;
    EXPECT_TRUE(myManager->findImageOut("grp/inner", found));
    EXPECT_EQ(found, inner->getAddress());
    EXPECT_FALSE(myManager->findImageOut("nope", found));
    EXPECT_FALSE(myManager->findImageOut("a_src", found));
    EXPECT_FALSE(myManager->findImageOut("", found));
    EXPECT_EQ(errors(), "Cannot find Image Out node 'nope'.\n'a_src' is not an Image Out node.");
}

TEST_F(PJRenderManager, OneListPerFrameInFrameThenAddressOrder)
{
    addOutput("a", 1, 3);
    addOutput("b", 2, 4);
    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    EXPECT_EQ(takeLines(),
              (std::vector<std::string>{"start 1 a", "done 1", "start 2 a,b", "done 2",
                                        "start 3 a,b", "done 3", "start 4 b", "done 4",
                                        "finished"}));
    for (const char *file : {"a.0001.tif", "a.0002.tif", "a.0003.tif", "b.0002.tif",
                             "b.0003.tif", "b.0004.tif"})
        EXPECT_EQ(tiffSize(file), std::make_pair(8u, 6u)) << file;
    EXPECT_FALSE(exists("a.0004.tif"));
    EXPECT_FALSE(exists("b.0001.tif"));
    EXPECT_FALSE(myManager->isRendering());
}

// A batch render (the cache's interactive flag cleared) lets go of each
// frame's cached results when the frame is done, so the cache does not grow
// with the number of frames; an interactive session keeps them. Either way
// the reuse list of pixel blocks is emptied when the render ends.
TEST_F(PJRenderManager, BatchRenderDropsEachFramesResults)
{
    addOutput("a", 1, 12);
    for (bool interactive : {true, false})
    {
        SCOPED_TRACE(interactive ? "interactive" : "batch");
        ASSERT_TRUE(IM_Cache::start());
        IM_Cache::get()->setInteractive(interactive);
        OP_ActionRender all(OP_ACTION_RENDER_START);
        render(all);
        EXPECT_EQ(takeLines().back(), "finished");
        for (int f = 1; f <= 12; ++f)
        {
            const std::string file = "a." + std::string(f < 10 ? "000" : "00") +
                                     std::to_string(f) + ".tif";
            EXPECT_EQ(tiffSize(file), std::make_pair(8u, 6u)) << file;
        }
        if (interactive)
            EXPECT_GE(IM_Cache::get()->getNumMemoryEntries(), 12);
        else
            EXPECT_EQ(IM_Cache::get()->getNumMemoryEntries(), 0);
        EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
        IM_Cache::stop();
    }
}

TEST_F(PJRenderManager, OverridesAreWrittenBackIntoTheNode)
{
    COP_ImageOut *a = addOutput("a", 1, 3);
    OP_ActionRender one(OP_ACTION_RENDER_START);
    one.setNode(a->getAddress());
    one.setStart(UT_Frame(5.0f));
    one.setEnd(UT_Frame(7.0f));
    one.setIncrement(UT_Frame(2.0f));
    render(one);
    EXPECT_EQ(evalInt(a, "range.begin"), 5);
    EXPECT_EQ(evalInt(a, "range.end"), 7);
    EXPECT_EQ(evalInt(a, "range.increment"), 2);
    EXPECT_EQ(takeLines(),
              (std::vector<std::string>{"start 5 a", "done 5", "start 7 a", "done 7", "finished"}));
    EXPECT_TRUE(exists("a.0005.tif"));
    EXPECT_FALSE(exists("a.0006.tif"));
}

TEST_F(PJRenderManager, ScaleFromTheRequestOrTheNode)
{
    COP_ImageOut *a = addOutput("a", 1, 1);
    struct Case
    {
        const char *size;        // given with the request, or none
        const char *nodeFactor;  // the node's scale factor
        uint32_t width, height;
    } cases[] = {
        {"Medium", "Full", 4, 3},
        {"Full", "Full", 8, 6},
        {"No such size", "Medium", 8, 6},
        {nullptr, "Medium", 4, 3},
        {nullptr, "Low", 2, 2},
        {nullptr, "Full", 8, 6},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.size ? c.size : "none") + " " + c.nodeFactor);
        std::filesystem::remove(path("a.0001.tif"));
        ASSERT_TRUE(set(a, "scale_factor", UT_Value(c.nodeFactor)));
        UT_CharString factor;
        ASSERT_TRUE(a->getScaleFactorName(factor));
        ASSERT_STREQ(factor.buffer(), c.nodeFactor);
        OP_ActionRender request(OP_ACTION_RENDER_START);
        if (c.size)
            request.setSize(c.size);
        render(request);
        EXPECT_EQ(takeLines().back(), "finished");
        EXPECT_EQ(tiffSize("a.0001.tif"), std::make_pair(c.width, c.height));
    }
}

// Requests that end before anything reaches the executioner: each
// finishes once with its text and writes nothing.
TEST_F(PJRenderManager, RendersThatEndBeforeAnySubmission)
{
    COP_ImageOut *a = addOutput("a", 1, 2);
    struct Case
    {
        const char *name;
        bool disable;
        bool unknownNode;
        int increment;    // 0: not given
        int start, end;   // 0: not given
        const char *finished;
    } cases[] = {
        {"disabled sole output", true, false, 0, 0, 0, "finished: No Image Out Nodes Present"},
        {"unknown node", false, true, 0, 0, 0, "finished: Unknown node to render"},
        {"increment 0", false, false, -1, 0, 0,
         "finished: Range increment of 'a' must be at least 1"},
        {"increment -2", false, false, -2, 0, 0,
         "finished: Range increment of 'a' must be at least 1"},
        {"reversed range", false, false, 0, 5, 3,
         "finished: Frame range 5 to 3 of 'a' is reversed: its start comes after its end"},
        // The node's own end (2) before the start given.
        {"start after the node's end", false, false, 0, 3, 0,
         "finished: Frame range 3 to 2 of 'a' is reversed: its start comes after its end"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        a->setDisabled(c.disable);
        OP_ActionRender request(OP_ACTION_RENDER_START);
        if (c.unknownNode)
            request.setNode(myProject->getNetwork()->findChild("a_src")->getAddress());
        if (c.increment < 0)
            request.setIncrement(UT_Frame(float(c.increment == -1 ? 0 : c.increment)));
        if (c.start)
            request.setStart(UT_Frame(float(c.start)));
        if (c.end)
            request.setEnd(UT_Frame(float(c.end)));
        render(request);
        EXPECT_EQ(takeLines(), std::vector<std::string>{c.finished});
        EXPECT_FALSE(exists("a.0001.tif"));
        EXPECT_FALSE(myManager->isRendering());
    }
    // A disabled output is skipped beside an enabled one.
    addOutput("b", 1, 1);
    a->setDisabled(true);
    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"start 1 b", "done 1", "finished"}));
}

// A frame that fails without any message still fails, naming the output
// and the frame: whether no step was built or the step's operation failed;
// a cook whose memory runs out names its node.
TEST_F(PJRenderManager, SilentFailuresNameTheOutputAndFrame)
{
    COP_Table::get()->add(new OP_Creator(&SilentNode::create, &SilentNode::defineCook, nullptr));
    COP_Table::get()->add(new OP_Creator(&SilentNode::create, &SilentNode::defineOp, nullptr));
    COP_Table::get()->add(
        new OP_Creator(&SilentNode::create, &SilentNode::defineHungry, nullptr));
    const struct
    {
        const char *type;
        const char *output;
        std::vector<std::string> lines;
    } cases[] = {
        {"silentcook", "a", {"finished: Image Out node 'a' wrote no image for frame 1"}},
        {"silentop", "b",
         {"start 1 b", "failed 1: Image Out node 'b' wrote no image for frame 1",
          "finished: Image Out node 'b' wrote no image for frame 1"}},
        // Memory that runs out in a cook becomes its node's message.
        {"hungrycook", "c", {"finished: Out of memory in node 'c_silent'"}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.type);
        COP_ImageOut *out = addOutput(c.output, 1, 1);
        COP_Network *net = myProject->getNetwork();
        OP_Node *silent = net->createChild(c.type, (std::string(c.output) + "_silent").c_str());
        ASSERT_NE(silent, nullptr);
        silent->setInput(0, net->findChild((std::string(c.output) + "_src").c_str()));
        out->setInput(0, silent);
        deliver();
        OP_ActionRender one(OP_ACTION_RENDER_START);
        one.setNode(out->getAddress());
        render(one);
        EXPECT_EQ(takeLines(), c.lines);
        EXPECT_FALSE(exists(std::string(c.output) + ".0001.tif"));
    }
}

TEST_F(PJRenderManager, FailingFrameFinishesWithItsErrors)
{
    // The input reads a sequence of which frame 2 is missing.
    COP_ImageOut *out = addReadingOutput("out", "out.$F4.tif", {1, 3});
    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "start 1 out");
    EXPECT_EQ(lines[1], "done 1");
    EXPECT_EQ(lines[2].rfind("finished: ", 0), 0u) << lines[2];
    EXPECT_TRUE(exists("out.0001.tif"));
    EXPECT_FALSE(exists("out.0002.tif"));
    EXPECT_FALSE(exists("out.0003.tif"));
    // The failed entry stays queued until the next request.
    ASSERT_FALSE(myManager->getQueue().empty());
    EXPECT_EQ(myManager->getQueue().front().node, out->getAddress());
}

// A format that writes the whole sequence into one file keeps its writer
// for the render; the writer is let go however the render ends.
TEST_F(PJRenderManager, SequenceWriterIsReleasedHoweverTheRenderEnds)
{
    COP_ImageOut *a = addReadingOutput("a", "all.recm", {1, 2, 3});
    ASSERT_TRUE(set(a, "path.format", UT_Value("recmulti")));
    ASSERT_TRUE(a->keepsWriter());

    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    EXPECT_EQ(takeLines().back(), "finished");
    EXPECT_EQ(a->getWriter(), nullptr);

    // Failed at frame 2.
    std::filesystem::remove(path("in.0002.tif"));
    render(all);
    EXPECT_EQ(takeLines().back().rfind("finished: ", 0), 0u);
    EXPECT_EQ(a->getWriter(), nullptr);

    // Aborted.
    delete myManager->handleMessage(&all);
    myManager->abortRender();
    waitFinished(myRecorder->myFinished + 1);
    EXPECT_EQ(takeLines().back(), "finished");
    EXPECT_EQ(a->getWriter(), nullptr);
}

// A request during a render aborts it; the new render starts once the old
// one has ended, and an outcome that comes late submits nothing.
TEST_F(PJRenderManager, RequestDuringARenderRestarts)
{
    addOutput("a", 1, 50);
    COP_ImageOut *b = addOutput("b", 1, 2);
    OP_ActionRender all(OP_ACTION_RENDER_START);
    OP_ActionRender onlyB(OP_ACTION_RENDER_START);
    onlyB.setNode(b->getAddress());
    delete myManager->handleMessage(&all);
    EXPECT_TRUE(myManager->isRendering());
    delete myManager->handleMessage(&onlyB);
    waitFinished(2);
    std::vector<std::string> lines = takeLines();
    // The first render ends without a message after the frames it had in
    // flight, then b renders its two frames alone.
    auto first = std::find(lines.begin(), lines.end(), "finished");
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(std::vector<std::string>(first + 1, lines.end()),
              (std::vector<std::string>{"start 1 b", "done 1", "start 2 b", "done 2",
                                        "finished"}));
    // No frame was built after the abort.
    EXPECT_FALSE(exists("a.0003.tif"));

    EXEC_Notify late(EXEC_Notify::ALLDONE);
    for (unsigned number = 0; number < 10; ++number)
    {
        late.setRequestNumber(number);
        delete myManager->handleMessage(&late);
    }
    deliver();
    EXPECT_TRUE(takeLines().empty());
    EXPECT_FALSE(myManager->isRendering());
}

// A project file with an image input, a group and an image output loads,
// saves and loads again to the same text, and renders its three frames.
TEST_F(PJRenderManager, RoundTripProjectRendersItsFrames)
{
    const uint8_t colour[3] = {10, 120, 250};
    for (int f = 1; f <= 3; ++f)
        writeTiff(path("src.000" + std::to_string(f) + ".tif"), 8, 6, colour);
    const std::string text = "version 2.2 \"01-May-2002\";\n"
                             "in = imagein() { full.file_info.file_id: \"" +
                             path("src.$F4.tif") +
                             "\"; }\n"
                             "grp = group(in)\n"
                             "{\n"
                             "  inner = gamma() {}\n"
                             "  input inner 0;\n"
                             "  output inner 0;\n"
                             "}\n"
                             "out = imageout(grp) { path.file_id: \"" +
                             path("out.$F4.tif") +
                             "\"; range.begin: 1; range.end: 3; }\n"
                             "%% Node GUI\n"
                             "in( 0,1 );\n"
                             "grp( 1.5,3 )\n"
                             "{\n"
                             "  inner( 0,0 );\n"
                             "}\n"
                             "out( 3,5 );\n"
                             "selection out;\n"
                             "timerange 1 3;\n"
                             "currenttime 2;\n";
    writeFile(path("start.vonk"), text);
    PJ_Manager *mgr = PJ_Manager::get();
    ASSERT_TRUE(mgr->loadProject(myName.c_str(), path("start.vonk").c_str(), "filemanager",
                                 nullptr, nullptr, false));
    ASSERT_TRUE(mgr->saveProject(myName.c_str(), path("one.vonk").c_str()));
    std::string second = newProject();
    ASSERT_TRUE(mgr->loadProject(second.c_str(), path("one.vonk").c_str(), "filemanager",
                                 nullptr, nullptr, false));
    ASSERT_TRUE(mgr->saveProject(second.c_str(), path("two.vonk").c_str()));
    EXPECT_EQ(withoutSaveLine(readFile(path("one.vonk"))),
              withoutSaveLine(readFile(path("two.vonk"))));
    mgr->closeProject(second.c_str());
    deliver();
    EXPECT_EQ(errors(), "");

    ASSERT_EQ(myManager->getRenderList().size(), 1u);
    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"start 1 out", "done 1", "start 2 out",
                                                     "done 2", "start 3 out", "done 3",
                                                     "finished"}));
    for (int f = 1; f <= 3; ++f)
    {
        const std::string file = "out.000" + std::to_string(f) + ".tif";
        SCOPED_TRACE(file);
        TIFF *tif = TIFFOpen(path(file).c_str(), "r");
        ASSERT_NE(tif, nullptr);
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        EXPECT_EQ(w, 8u);
        EXPECT_EQ(h, 6u);
        std::vector<uint8_t> row(TIFFScanlineSize(tif));
        ASSERT_EQ(TIFFReadScanline(tif, row.data(), 0, 0), 1);
        ASSERT_GE(row.size(), 3u);
        EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 3),
                  std::vector<uint8_t>(colour, colour + 3));
        TIFFClose(tif);
    }
}

namespace {

void
addGateType()
{
    COP_Table::get()->add(new OP_Creator(&GateNode::create, &GateNode::define, nullptr));
}

// A sequence in.$F4.tif of 8 x 6 frames of one grey each (frame f: 20 f),
// the frames given, through a gate node into an output writing
// out.$F4.tif over the range.
COP_ImageOut *
addGatedOutput(PJ_Project *project, const std::string &dir, int begin, int end,
               const std::vector<int> &frames)
{
    for (int f : frames)
    {
        const uint8_t grey[3] = {uint8_t(20 * f), uint8_t(20 * f + 1), uint8_t(20 * f + 2)};
        char name[32];
        std::snprintf(name, sizeof(name), "/in.%04d.tif", f);
        writeTiff(dir + name, 8, 6, grey);
    }
    COP_Network *net = project->getNetwork();
    OP_Node *in = net->createChild("imagein", "in");
    OP_Node *gate = net->createChild("gate", "gate");
    auto *out = dynamic_cast<COP_ImageOut *>(net->createChild("imageout", "out"));
    if (!in || !gate || !out)
        return nullptr;
    gate->setInput(0, in);
    out->setInput(0, gate);
    auto set = [](OP_Node *node, const char *parm, const UT_Value &value) {
        PRM_Parm *p = node->getParm(parm);
        return p && node->setParmValue(p->getId(), value, UT_Frame(1.0f), true);
    };
    set(in, "full.file_info.file_id", UT_Value((dir + "/in.$F4.tif").c_str()));
    set(out, "path.file_id", UT_Value((dir + "/out.$F4.tif").c_str()));
    set(out, "range.begin", UT_Value(begin));
    set(out, "range.end", UT_Value(end));
    return out;
}

std::string
frameFile(int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "out.%04d.tif", frame);
    return name;
}

// The names in the directory that are neither inputs nor outputs of a
// frame: what a render left behind.
std::vector<std::string>
strayFiles(const std::string &dir)
{
    std::vector<std::string> stray;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        const bool frame = name.size() == 12 && name.compare(name.size() - 4, 4, ".tif") == 0 &&
                           (name.rfind("in.", 0) == 0 || name.rfind("out.", 0) == 0);
        const bool input = name.size() == 11 && name.rfind("in.", 0) == 0;
        if (!frame && !input && name.find(".vonk") == std::string::npos)
            stray.push_back(name);
    }
    return stray;
}

} // namespace

// Frames are in flight together; whatever order they end in, their progress
// comes in frame order, and the files hold the same bytes as when the frames
// are rendered one at a time.
TEST_F(PJRenderManager, FramesInFlightReportInFrameOrder)
{
    addGateType();
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 5, {1, 2, 3, 4, 5}), nullptr);
    deliver();
    const std::vector<std::string> lines{
        "start 1 out", "done 1", "start 2 out", "done 2", "start 3 out", "done 3",
        "start 4 out", "done 4", "start 5 out", "done 5", "finished"};
    OP_ActionRender all(OP_ACTION_RENDER_START);

    theGate.reset();
    // Frames 2 and 3 run at once, and frame 2 ends only after frame 3.
    theGate.meet[3] = 2;
    theGate.waitFor[2] = 3;
    render(all);
    EXPECT_EQ(takeLines(), lines);
    EXPECT_EQ(theGate.most, 2);
    ASSERT_GE(theGate.ended.size(), 3u);
    EXPECT_EQ(std::vector<int>(theGate.ended.begin(), theGate.ended.begin() + 3),
              (std::vector<int>{1, 3, 2}));
    std::vector<std::string> inFlight;
    for (int f = 1; f <= 5; ++f)
        inFlight.push_back(readFile(path(frameFile(f))));

    // One thread: one frame at a time.
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(1));
    theGate.reset();
    render(all);
    EXPECT_EQ(takeLines(), lines);
    EXPECT_EQ(theGate.most, 1);
    for (int f = 1; f <= 5; ++f)
    {
        SCOPED_TRACE(f);
        const std::string bytes = readFile(path(frameFile(f)));
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, inFlight[size_t(f - 1)]);
        // Each frame holds its own input.
        EXPECT_NE(bytes, inFlight[size_t(f % 5)]);
    }
    EXPECT_EQ(strayFiles(myDir), std::vector<std::string>{});
}

// A frame that shares no operation with the frames in flight runs beside
// them, even when it is built after an earlier frame's list was deleted but
// before the render heard that frame end: the operations that list let go
// of are not deleted (their memory going to the new frame's operations,
// which would then look shared with the ended frame and wait until no frame
// runs). The nodes keep the lists of their last ten frames: frame 12 is the
// first built once those of frame 1 are let go of.
TEST_F(PJRenderManager, FrameBuiltBeforeAnEndIsHeardRunsBesideTheOthers)
{
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(12));
    addGateType();
    std::vector<int> frames;
    for (int f = 1; f <= 12; ++f)
        frames.push_back(f);
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 12, frames), nullptr);
    deliver();
    theGate.reset();
    // Frame 12 is built once frame 1's list is gone; frames 2 and 12 then
    // wait for each other to start.
    theGate.cookAfterRun[12] = 1;
    theGate.meet[2] = 12;
    theGate.meet[12] = 2;
    OP_ActionRender all(OP_ACTION_RENDER_START);
    render(all);
    std::vector<std::string> lines;
    for (int f : frames)
        for (const std::string &line : {"start " + std::to_string(f) + " out",
                                         "done " + std::to_string(f)})
            lines.push_back(line);
    lines.push_back("finished");
    EXPECT_EQ(takeLines(), lines);
    EXPECT_EQ(theGate.cookSawRun, std::vector<bool>{true});
    EXPECT_EQ(theGate.unmet, std::set<int>{});
    for (int f : frames)
        EXPECT_EQ(tiffSize(frameFile(f)), std::make_pair(8u, 6u)) << f;
}

// The failure rules with frames in flight: the frames before the failed
// one are written and reported, the render ends with the failure's
// message, and no temporary file is left.
TEST_F(PJRenderManager, FailuresWithFramesInFlight)
{
    const struct
    {
        const char *name;
        std::vector<int> inputs;
        int failing;        // the frame whose operation fails, 0 for none
        bool overwriteOff;  // out.0003.tif exists and overwrite is off
        std::vector<std::string> lines;
        const char *finished;  // what the last line starts with
    } cases[] = {
        {"the input of frame 3 is missing", {1, 2, 4, 5}, 0, false,
         {"start 1 out", "done 1", "start 2 out", "done 2"}, "finished: "},
        {"the operation of frame 3 fails", {1, 2, 3, 4, 5}, 3, false,
         {"start 1 out", "done 1", "start 2 out", "done 2", "start 3 out",
          "failed 3: Image Out node 'out' wrote no image for frame 3"},
         "finished: Image Out node 'out' wrote no image for frame 3"},
        {"overwrite off, frame 3 exists", {1, 2, 3, 4, 5}, 0, true,
         {"start 1 out", "done 1", "start 2 out", "done 2"}, "finished: Unable to write file '"},
    };
    addGateType();
    int n = 0;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        COP_Network *net = myProject->getNetwork();
        for (const char *name : {"out", "gate", "in"})
            if (OP_Node *node = net->findChild(name))
            {
                net->removeChild(node);
                node->notifyDeleted();
                delete node;
            }
        deliver();
        const std::string sub = "case" + std::to_string(++n);
        std::filesystem::create_directories(path(sub));
        COP_ImageOut *out = addGatedOutput(myProject, path(sub), 1, 5, c.inputs);
        ASSERT_NE(out, nullptr);
        if (c.overwriteOff)
        {
            ASSERT_TRUE(set(out, "overwrite", UT_Value(0)));
            writeFile(path(sub + "/out.0003.tif"), "kept");
        }
        deliver();
        theGate.reset();
        if (c.failing)
            theGate.failing.insert(c.failing);
        OP_ActionRender all(OP_ACTION_RENDER_START);
        render(all);
        std::vector<std::string> lines = takeLines();
        ASSERT_EQ(lines.size(), c.lines.size() + 1);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), c.lines);
        EXPECT_EQ(lines.back().rfind(c.finished, 0), 0u) << lines.back();
        for (int f : {1, 2})
            EXPECT_EQ(tiffSize(sub + "/" + frameFile(f)), std::make_pair(8u, 6u)) << f;
        if (c.overwriteOff)
            EXPECT_EQ(readFile(path(sub + "/out.0003.tif")), "kept");
        else
            EXPECT_FALSE(exists(sub + "/" + frameFile(3)));
        // Nothing after a frame that failed while it was built is built.
        if (!c.failing)
        {
            for (int f : {4, 5})
                EXPECT_FALSE(exists(sub + "/" + frameFile(f))) << f;
        }
        EXPECT_EQ(strayFiles(path(sub)), std::vector<std::string>{});
        EXPECT_FALSE(myManager->isRendering());
    }
}

// A stop (as the batch programs' signal handling makes it: the executioner
// aborts everything) while three frames are in flight ends the render with
// the frames before them written and no temporary file left.
TEST_F(PJRenderManager, StopWithThreeFramesInFlightLeavesNoTemporary)
{
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(4));
    addGateType();
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
    deliver();
    theGate.reset();
    theGate.holdAfterFirst = true;
    OP_ActionRender all(OP_ACTION_RENDER_START);
    const int target = myRecorder->myFinished + 1;
    delete myManager->handleMessage(&all);
    // Frame 1 passes the gate and is written; the stop comes once it is
    // reported done and three later frames wait in the gate.
    ASSERT_NO_FATAL_FAILURE(deliverUntil(
        [this] {
            const std::vector<std::string> &said = myRecorder->myLines;
            const bool firstDone = std::find(said.begin(), said.end(), "done 1") != said.end();
            return theGate.running >= 3 && firstDone;
        },
        "frame 1 was not done while three frames ran at once"));
    // The temporaries of the frames in flight are there now.
    EXPECT_FALSE(strayFiles(myDir).empty());
    EXEC_Executioner::get()->abortAll();
    openGate();
    waitFinished(target);
    std::vector<std::string> lines = takeLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2),
              (std::vector<std::string>{"start 1 out", "done 1"}));
    EXPECT_EQ(lines.back(), "finished");
    EXPECT_EQ(tiffSize(frameFile(1)), std::make_pair(8u, 6u));
    EXPECT_EQ(strayFiles(myDir), std::vector<std::string>{});
    EXPECT_FALSE(myManager->isRendering());
}

// A stop while frames 8 and 10 are held in flight and frame 9 beside them
// has been written: the render's end says which frames of the range were
// written and which not, as they are on disk.
TEST_F(PJRenderManager, StopSaysWhichFramesWereWritten)
{
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(4));
    addGateType();
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), nullptr);
    deliver();
    theGate.reset();
    theGate.held = {8, 10};
    OP_ActionRender all(OP_ACTION_RENDER_START);
    const int target = myRecorder->myFinished + 1;
    delete myManager->handleMessage(&all);
    ASSERT_NO_FATAL_FAILURE(
        deliverUntil([this] { return theGate.running == 2 && exists(frameFile(9)); },
                     "frame 9 was not written while frames 8 and 10 were held"));
    EXEC_Executioner::get()->abortAll();
    openGate();
    waitFinished(target);
    EXPECT_EQ(takeLines().back(), "finished");
    ASSERT_FALSE(myRecorder->myLeft.empty());
    EXPECT_EQ(myRecorder->myLeft.back(), "frames 1-7 and 9 written; 8 and 10 not");
    for (int f = 1; f <= 10; ++f)
        EXPECT_EQ(exists(frameFile(f)), f != 8 && f != 10) << f;
    EXPECT_EQ(strayFiles(myDir), std::vector<std::string>{});
}

// The application prepares every frame of a render when it starts (so
// that an edit reaches none of them); a frame that is not being written
// holds no temporary file meanwhile, so a long render neither fills the
// output folder nor runs out of file handles.
TEST_F(PJRenderManager, FramesPreparedAheadHoldNoFiles)
{
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(1));
    ASSERT_TRUE(IM_Cache::start());
    IM_Cache::get()->setInteractive(true);
    addGateType();
    std::vector<int> frames;
    for (int f = 1; f <= 40; ++f)
        frames.push_back(f);
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 40, frames), nullptr);
    deliver();
    theGate.reset();
    theGate.held = {1};
    OP_ActionRender all(OP_ACTION_RENDER_START);
    const int target = myRecorder->myFinished + 1;
    delete myManager->handleMessage(&all);
    ASSERT_NO_FATAL_FAILURE(
        deliverUntil([] { return theGate.running == 1; }, "frame 1 never ran"));
    // Frame 1 is held in its gate, before its writer opens: the other 39
    // frames are prepared and wait.
    EXPECT_LT(strayFiles(myDir).size(), 4u) << strayFiles(myDir).size() << " files, " << strayFiles(myDir)[0];
    openGate();
    waitFinished(target);
    EXPECT_EQ(takeLines().back(), "finished");
    for (int f = 1; f <= 40; ++f)
        EXPECT_TRUE(exists(frameFile(f))) << f;
    EXPECT_EQ(strayFiles(myDir), std::vector<std::string>{});
    IM_Cache::stop();
}

// What a render left, as its end says it, for the ranges and marks given.
TEST(PJRenderManagerLeft, RunsOfTheRangeWrittenAndNot)
{
    const struct
    {
        std::vector<int> frames;
        std::vector<bool> written;
        const char *said;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {true, true, true, true, true, true, true, false, true, false},
         "frames 1-7 and 9 written; 8 and 10 not"},
        {{1, 2, 3}, {false, false, false}, "no frames written; 1-3 not"},
        {{1, 2, 3}, {true, true, true}, "frames 1-3 written"},
        {{4}, {true}, "frame 4 written"},
        {{1, 2, 3, 4, 5},
         {true, false, true, false, true},
         "frames 1, 3 and 5 written; 2 and 4 not"},
        // A range by twos: runs are of the range's own frames.
        {{1, 3, 5, 7}, {true, true, false, false}, "frames 1-3 written; 5-7 not"},
        {{}, {}, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.said);
        std::vector<UT_Frame> frames;
        for (int f : c.frames)
            frames.push_back(UT_Frame(float(f)));
        EXPECT_EQ(PJ_RenderManager::describeLeft(frames, c.written), c.said);
    }
}

// A batch render's frames in flight keep none of their own results in the
// image cache: when a frame's gate runs, its read (and the reads and gates
// of the frames beside it) are not there. An interactive render keeps them
// for the viewers. The files are the same either way.
TEST_F(PJRenderManager, BatchFramesInFlightKeepNoResultsOfTheirOwn)
{
    addGateType();
    ASSERT_NE(addGatedOutput(myProject, myDir, 1, 4, {1, 2, 3, 4}), nullptr);
    deliver();
    std::vector<std::string> first;
    for (bool interactive : {false, true})
    {
        SCOPED_TRACE(interactive ? "interactive" : "batch");
        ASSERT_TRUE(IM_Cache::start());
        IM_Cache::get()->setInteractive(interactive);
        theGate.reset();
        // Frames 1 and 2 run their gates at once, whichever starts first.
        theGate.meet[2] = 1;
        theGate.waitFor[1] = 2;
        OP_ActionRender all(OP_ACTION_RENDER_START);
        render(all);
        EXPECT_EQ(takeLines().back(), "finished");
        EXPECT_EQ(theGate.most, 2);
        ASSERT_EQ(theGate.cached.size(), 4u);
        for (int cached : theGate.cached)
        {
            if (interactive)
                EXPECT_GE(cached, 1);
            else
                EXPECT_EQ(cached, 0);
        }
        std::vector<std::string> files;
        for (int f = 1; f <= 4; ++f)
            files.push_back(readFile(path(frameFile(f))));
        if (first.empty())
            first = files;
        else
            EXPECT_EQ(files, first);
        EXPECT_FALSE(first[0].empty());
        IM_Cache::stop();
    }
}

TEST_F(PJRenderManager, ApplicationRenderKeepsOnlyTheWrittenImages)
{
    // A colour through three blurs into an output over six frames: the
    // application's cache keeps the image written at each frame, not the
    // results that led to it, and rendering again adds nothing.
    COP_ImageOut *out = addOutput("a", 1, 6);
    COP_Network *net = myProject->getNetwork();
    OP_Node *source = net->findChild("a_src");
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        OP_Node *blur = net->createChild("blur", ("b" + std::to_string(i)).c_str());
        ASSERT_NE(blur, nullptr);
        blur->setInput(0, source);
        source = blur;
    }
    out->setInput(0, source);
    deliver();
    ASSERT_TRUE(IM_Cache::start());
    IM_Cache::get()->setInteractive(true);
    // The image the output is given, as the last blur describes it.
    IM_ImgDesc desc;
    auto *last = dynamic_cast<OP_Exec *>(source);
    ASSERT_TRUE(last && last->getInfo(desc, IM_Context()));
    for (int pass = 1; pass <= 2; ++pass)
    {
        SCOPED_TRACE("render " + std::to_string(pass));
        OP_ActionRender all(OP_ACTION_RENDER_START);
        render(all);
        EXPECT_EQ(takeLines().back(), "finished");
        EXPECT_EQ(tiffSize("a.0006.tif"), std::make_pair(8u, 6u));
        EXPECT_EQ(IM_Cache::get()->getNumMemoryEntries(), 6);
        EXPECT_EQ(IM_Cache::get()->getMemoryBytes(), 6 * desc.getDataSize());
        EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
    }
    IM_Cache::stop();
}
