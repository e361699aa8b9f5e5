// Node overlay plug-ins in the compositing viewer, with the test plug-in
// civ_test loaded by the plug-in manager: the creators and toolbar strips
// made for them, the node-bound pointer calls with their undo bloc, and the
// contexts through which the plug-in reaches the viewer's node and its own
// toolbars.

#include "CIV_TestSupport.h"
#include "CIV_PluginTestSupport.h"

#include "CIV_Dock.h"
#include "CIV_DockPlugin.h"
#include "CIV_DockPluginContext.h"
#include "CIV_DockPluginOp.h"
#include "CIV_OverlayContext.h"
#include "CIV_OverlayPlugin.h"
#include "CIV_Plugin.h"
#include "CIV_PluginObject.h"
#include "CIV_State.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_TestNodes.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Plugin.h"
#include "IV_OverlayCreator.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "OP_Node.h"
#include "OP_SetEvalContext.h"
#include "UI_Value.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_ContextScope.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_Table.h"
#include "PI_ToolbarInfo.h"
#include "RE_Event.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string>
readLines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The in-process records: a toolbar on side 5 with the first option.
int
recordToolbar()
{
    fpiStartToolbar();
    fpiAddToggle("flag", "Flag", 0, 0, "", "");
    fpiEndToolbar("ebar", "Extra Bar", 5, 1, 0);
    return 1;
}

void
recordDraw(void *, int)
{
}

CPI_OverlayInfo
record(const char *name, const char *label, const char *binding)
{
    CPI_OverlayInfo info{};
    info.name = name;
    info.label = label;
    info.vendor = "test";
    info.version = "1";
    info.initialize = recordToolbar;
    info.draw = recordDraw;
    info.text = binding;
    return info;
}

} // namespace

class CIVPlugin : public CIV_DockFixture
{
protected:
    void SetUp() override
    {
        log = std::string(testing::TempDir()) + "civ_test." + std::to_string(getpid()) + ".log";
        std::remove(log.c_str());
        setenv("VONK_CIV_TEST_LOG", log.c_str(), 1);
        unsetenv("VONK_CIV_TEST_CALL");
        CIV_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        COPaddTestType<COP_TestFilter>("civ_test", "Civ Test", 0, 1, 1, 1);
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        overlay.reset();
        CIV_DockFixture::TearDown();
        unsetenv("VONK_CIV_TEST_LOG");
        unsetenv("VONK_CIV_TEST_CALL");
        std::remove(log.c_str());
    }
    void startDocking() override
    {
        ASSERT_TRUE(CIV_startPlugins(ownMetaMap));
    }
    void stopDocking() override
    {
        CIV_stopPlugins(ownMetaMap);
    }
    // Restarts the viewer's registration with the records added; what it
    // printed.
    std::string restart(const std::vector<CPI_OverlayInfo> &records)
    {
        testing::internal::CaptureStdout();
        CIV_Dock::stop();
        for (const CPI_OverlayInfo &info : records)
            PI_PluginMgr::get()->addOverlay(new PI_PluginOverlay(info));
        started = CIV_Dock::start();
        return testing::internal::GetCapturedStdout();
    }
    // A viewer showing a civ_test node in its front buffer, with the
    // plug-in's overlay made as the viewer makes it.
    CIV_PluginObject *show()
    {
        build();
        node = make("civ_test", "c1");
        state->setBufferNode(node, 0);
        overlay.reset(CIV_Plugin::createOverlay(dock.get(), state, "civ_test"));
        if (!overlay || overlay->getNumChildren() == 0)
            return nullptr;
        return dynamic_cast<CIV_PluginObject *>(overlay->getChild(0));
    }
    RE_Event event(int type, int pick) const
    {
        RE_Event e(overlay->getAddress(), type, nullptr, 0, 10, 10);
        e.setData(pick);
        return e;
    }
    std::vector<std::string> pointerLines() const
    {
        std::vector<std::string> out;
        for (const std::string &line : readLines(log))
            if (line.rfind("draw", 0) != 0)
            {
                std::istringstream in(line);
                std::string what;
                int pick = 0, value = 0, mods = 0;
                float x = 0, y = 0;
                in >> what >> pick >> x >> y >> mods >> value;
                out.push_back(what + " " + std::to_string(pick) + " " + std::to_string(value));
            }
        return out;
    }
    int blocs(const char *what) const
    {
        int n = 0;
        for (const auto &entry : recorder.getEntries())
            if (entry.text.find(what) != std::string::npos)
                ++n;
        return n;
    }

    std::string log;
    COPUI_RequestRecorder recorder;
    std::unique_ptr<IV_Overlay> overlay;
    OP_Node *node = nullptr;
    bool ownMetaMap = false;
    bool started = false;
};

// The child flags of a toolbar from its two options and its side.
TEST(CIVPluginFlags, OptionsAndSide)
{
    const struct
    {
        bool first, second;
        int side;
        uint32_t flags;
    } cases[] = {
        {false, false, 0, 0x20281u | 0x10000000u}, {true, false, 1, 0x20289u | 0x20000000u},
        {false, true, 2, 0x20285u | 0x30000000u},  {true, true, 3, 0x20281u | 0x40000000u},
        {false, false, 5, 0x20281u},               {true, false, -1, 0x20289u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CIV_Plugin::toolbarFlags(c.first, c.second, c.side), c.flags)
            << c.first << c.second << " side " << c.side;
}

// civ_test becomes the overlay of its node type with one toolbar creator;
// a record without a binding text gets nothing here, one with an empty
// text is bound too; the toolbars get the placements -1, -2, ... in the
// plug-in manager's order.
TEST_F(CIVPlugin, BindingTextMakesANodeOverlayWithItsToolbars)
{
    IV_OverlayCreator *creator = CIV_Plugin::findOverlayCreator("civ_test");
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Civ Test");
    EXPECT_TRUE(creator->isNodeOverlay());
    ASSERT_EQ(creator->getOptions().size(), 1u);
    EXPECT_STREQ(creator->getOptions()[0].name.buffer(), "cbar");
    EXPECT_EQ(creator->getOptions()[0].first, 1);
    EXPECT_EQ(creator->getOptions()[0].second, 10);
    EXPECT_NE(IV_OverlayCreator::findCommand(creator), nullptr);
    DOCK_ChildCreator *bar = CIV_Plugin::findToolbarCreator("cbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getId(), DOCK_ChildId(2, 2, -1));
    EXPECT_EQ(bar->getFlags(), 0x20281u | 0x20000000u);
    EXPECT_STREQ(bar->getLabel(), "Civ Test Bar");

    const std::string printed =
        restart({record("nobind", "No Binding", nullptr), record("emptybind", "Empty", "")});
    EXPECT_TRUE(started) << printed;
    EXPECT_EQ(CIV_Plugin::findOverlayCreator("nobind"), nullptr);
    ASSERT_NE(CIV_Plugin::findOverlayCreator("emptybind"), nullptr);

    PI_Table::EntryList entries;
    PI_PluginMgr::get()->getOverlayEntries(entries);
    std::vector<std::string> order, expected;
    for (const auto &entry : entries)
        if (std::string(entry.first.buffer()) == "civ_test")
            expected.push_back("cbar");
        else if (std::string(entry.first.buffer()) == "emptybind")
            expected.push_back("ebar");
    std::map<int, std::string> byPlace;
    for (const auto &entry : CIV_Plugin::getToolbarCreators())
        byPlace[-entry.second.creator->getId().getIndex()] = entry.second.tag;
    for (const auto &entry : byPlace)
        order.push_back(entry.second);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(byPlace.begin()->first, 1);
    EXPECT_EQ(CIV_Plugin::findToolbarCreator("ebar")->getFlags(), 0x20289u) << "side 5";
}

// A plug-in labelled like a built-in node overlay is refused the command
// with the command manager's message; the built-in keeps it, before and
// after the plug-ins' stop, and the start goes on.
TEST_F(CIVPlugin, ClashingCommandKeepsTheBuiltIn)
{
    const std::string printed = restart({record("transform2", "Transform", "bound")});
    EXPECT_TRUE(started);
    EXPECT_NE(printed.find("A command '/Toggle Overlay Transform' already exists..."),
              std::string::npos)
        << printed;
    ASSERT_NE(CIV_Plugin::findOverlayCreator("transform2"), nullptr);
    CMD_Command *command = IV_OverlayCreator::findCommand(transformOverlay.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(IV_OverlayCreator::findCommand(CIV_Plugin::findOverlayCreator("transform2")),
              command);
    CIV_Plugin::stop();
    EXPECT_EQ(IV_OverlayCreator::findCommand(transformOverlay.get()), command)
        << "the built-in's command outlives the plug-in types";
    CIV_Plugin::start();
}

// A press, drags and a release reach the plug-in with the pick value;
// while a buffer is in continuous update they run inside one posted
// "plugin" bloc and the drags say so; otherwise no bloc and 0.
TEST_F(CIVPlugin, PointerCallsAndTheContinuousBloc)
{
    CIV_PluginObject *object = show();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getNode(), node);
    ASSERT_NE(dynamic_cast<CIV_OverlayPlugin *>(overlay.get()), nullptr);
    EXPECT_STREQ(dynamic_cast<CIV_OverlayPlugin *>(overlay.get())->getBinding(), "civ_test");
    for (bool continuous : {true, false})
    {
        SCOPED_TRACE(continuous ? "continuous" : "at release");
        std::remove(log.c_str());
        recorder.clear();
        if (continuous)
            env->incrementViewerUpdates();
        RE_Event press = event(RE_Event::LEFT_PRESS, 5);
        overlay->leftPress(press);
        EXPECT_EQ(object->isBlocOpen(), continuous);
        RE_Event drag = event(RE_Event::MOTION, 5);
        overlay->leftDrag(drag);
        overlay->leftDrag(drag);
        RE_Event release = event(RE_Event::LEFT_RELEASE, 5);
        overlay->leftRelease(release);
        EXPECT_FALSE(object->isBlocOpen());
        dispatch();
        const std::string v = continuous ? "1" : "0";
        EXPECT_EQ(pointerLines(), (std::vector<std::string>{"press 5 0", "drag 5 " + v,
                                                            "drag 5 " + v, "release 5 0"}));
        EXPECT_EQ(blocs("beginbloc"), continuous ? 1 : 0);
        EXPECT_EQ(blocs("endbloc"), continuous ? 1 : 0);
        if (continuous)
            env->decrementViewerUpdates();
    }
}

// With the current buffer empty the object is bound to no node: it draws
// nothing and ignores the pointer.
TEST_F(CIVPlugin, EmptyBufferDrawsNothingAndIgnoresThePointer)
{
    CIV_PluginObject *object = show();
    ASSERT_NE(object, nullptr);
    state->setBufferNode(nullptr, 0);
    object->handleChanged();
    EXPECT_EQ(object->getNode(), nullptr);
    std::remove(log.c_str());
    env->incrementViewerUpdates();
    RE_Event press = event(RE_Event::LEFT_PRESS, 5);
    overlay->leftPress(press);
    EXPECT_FALSE(object->isBlocOpen());
    overlay->leftRelease(press);
    env->decrementViewerUpdates();
    EXPECT_EQ(readLines(log), std::vector<std::string>{});
    EXPECT_EQ(blocs("beginbloc"), 0);
}

namespace {

float
parmOf(OP_Node *node, const char *name)
{
    std::unique_ptr<OP_SetEvalContext> context(node->createSetEvalContext(false));
    UT_Value value;
    if (!context->getParmValue(value, name, UT_Frame(1.0f)))
        return -1000.0f;
    return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
}

} // namespace

// The toolbar's context: its own parameter first, then the control-overlay
// buffer's node before the front buffer's; nothing without a node.
TEST_F(CIVPlugin, ToolbarContextRoutesToTheTargetNode)
{
    build();
    OP_Node *front = make("transform", "front");
    OP_Node *control = make("transform", "control");
    CIV_DockPluginContext context(state);
    int count = 0;
    EXPECT_FALSE(context.getNumInputs(count)) << "no node";
    EXPECT_FALSE(context.setParmValue(UT_Value(10.0f), "rotate", UT_Frame(1.0f), true));

    state->setBufferNode(front, 0);
    EXPECT_TRUE(context.setParmValue(UT_Value(30.0f), "rotate", UT_Frame(1.0f), true));
    EXPECT_FLOAT_EQ(parmOf(front, "rotate"), 30.0f);
    state->setBufferNode(control, 2);
    EXPECT_TRUE(context.setParmValue(UT_Value(45.0f), "rotate", UT_Frame(1.0f), true));
    EXPECT_FLOAT_EQ(parmOf(control, "rotate"), 45.0f);
    EXPECT_FLOAT_EQ(parmOf(front, "rotate"), 30.0f) << "the control-overlay node first";
    EXPECT_TRUE(context.getNumInputs(count));
    EXPECT_FALSE(context.setParmValue(UT_Value(1.0f), "nosuch", UT_Frame(1.0f), true));

    // A toolbar parameter of a node parameter's name is the toolbar's.
    context.addParm("rotate", nullptr, new UI_Value(0));
    EXPECT_TRUE(context.setParmValue(UT_Value(7), "rotate", UT_Frame(1.0f), true));
    EXPECT_FLOAT_EQ(parmOf(control, "rotate"), 45.0f);
    UT_Value got;
    ASSERT_TRUE(context.getParmValue(got, "rotate", UT_Frame(1.0f)));
    EXPECT_EQ(got.getInt(), 7);
}

// The overlay's context: the node first, then "toolbar.param" on the open
// toolbar strip of that name (split at the first dot); a closed or unknown
// toolbar gives false.
TEST_F(CIVPlugin, OverlayContextSplitsToolbarNames)
{
    CIV_PluginObject *object = show();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getToolbarKeys(), std::vector<int>{-1});
    std::unique_ptr<IV_OverlayContext> context(object->createContext());
    ASSERT_NE(dynamic_cast<CIV_OverlayContext *>(context.get()), nullptr);
    EXPECT_EQ(std::unique_ptr<IV_OverlayContext>(
                  CIV_PluginObject(nullptr, state, CIV_Plugin::findOverlayCreator("civ_test"),
                                   "civ_test")
                      .createContext()),
              nullptr)
        << "no compositing viewer dock";
    UT_Value value;
    // Showing the node opened the overlay with its toolbar strip.
    DOCK_ChildCreator *bar = CIV_Plugin::findToolbarCreator("cbar");
    auto *strip = dynamic_cast<CIV_DockPlugin *>(dock->findChild(bar->getId()));
    ASSERT_NE(strip, nullptr);
    strip->close();
    EXPECT_FALSE(context->getParmValue(value, "cbar.show", UT_Frame(1.0f))) << "closed";
    strip->open();
    EXPECT_EQ(strip->getCivState(), state);
    ASSERT_NE(dynamic_cast<CIV_DockPluginContext *>(strip->getContext()), nullptr);
    ASSERT_NE(strip->getOp(), nullptr);
    ASSERT_TRUE(context->getParmValue(value, "cbar.show", UT_Frame(1.0f)));
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_TRUE(context->setParmValue(UT_Value(0), "cbar.show", UT_Frame(1.0f), true));
    ASSERT_TRUE(context->getParmValue(value, "cbar.show", UT_Frame(1.0f)));
    EXPECT_EQ(value.getInt(), 0);
    EXPECT_FALSE(context->getParmValue(value, "cbar.show.x", UT_Frame(1.0f)))
        << "toolbar cbar, parameter show.x";
    EXPECT_FALSE(context->getParmValue(value, "other.show", UT_Frame(1.0f)));
    EXPECT_FALSE(context->getParmValue(value, "show", UT_Frame(1.0f)));
    std::string tag, parm;
    ASSERT_TRUE(IV_OverlayContext::splitName("a.b.c", tag, parm));
    EXPECT_EQ(tag + "|" + parm, "a|b.c");

    // A control changed on the strip tells the plug-in with the strip's op
    // current: the plug-in reads the viewer's time through it.
    state->setCurrentTime(UT_Frame(12.0f));
    std::remove(log.c_str());
    const IV_DockPluginContext::Entry *show = strip->getContext()->find("show");
    ASSERT_TRUE(show && show->value);
    show->value->setInt(1);
    show->value->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    const std::vector<std::string> told = readLines(log);
    ASSERT_FALSE(told.empty());
    for (const std::string &line : told)
        EXPECT_EQ(line, "parm show 1 12.0");
}

// --- The image-request op ------------------------------------------------------

namespace {

// The fake executioner: keeps what was submitted, answers nothing.
struct Submission
{
    std::unique_ptr<EXEC_ProcessList> list;
    MSG_Address requester;
    int priority = 0;
    int sliceLimit = 0;
};
std::vector<Submission> theSubmissions;

void
fakeSubmit(EXEC_ProcessList *list, const MSG_Address &requester, int priority, int sliceLimit)
{
    Submission s;
    s.list.reset(list);
    s.requester = requester;
    s.priority = priority;
    s.sliceLimit = sliceLimit;
    theSubmissions.push_back(std::move(s));
}

struct Done
{
    int calls = 0;
    intptr_t userData = 0;
    int count = -1;
    int firstHandle = 0;
    float frame = -1;
};
Done theDone;

void
doneCallback(CPI_Image *, void *userData, void **handles, int count, float frame)
{
    ++theDone.calls;
    theDone.userData = reinterpret_cast<intptr_t>(userData);
    theDone.count = count;
    theDone.firstHandle = count > 0 && handles[0] ? *static_cast<int *>(handles[0]) : 0;
    theDone.frame = frame;
}

} // namespace

class CIVPluginOp : public CIVPlugin
{
protected:
    void SetUp() override
    {
        CIVPlugin::SetUp();
        if (HasFatalFailure())
            return;
        theSubmissions.clear();
        theDone = Done();
        CIV_DockPluginOp::setSubmitter(&fakeSubmit);
        build();
        plate = make("plate", "p");
        xf = make("transform", "t");
        ASSERT_TRUE(xf->setInput(0, plate));
        state->setBufferNode(xf, 0);
        void *library = dlopen(VONK_CIV_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr);
        liveOps = reinterpret_cast<int (*)()>(dlsym(library, "civTestLiveOps"));
        dlclose(library);
        ASSERT_NE(liveOps, nullptr);
        errors();
    }
    void TearDown() override
    {
        CIV_DockPluginOp::setSubmitter(nullptr);
        theSubmissions.clear();
        CIVPlugin::TearDown();
    }
    // A list over the node's input with one plug-in operation, started.
    void startChain(CIV_DockPluginOp &op, intptr_t userData)
    {
        void *input = op.getInputOp(0, 1.0f, 2, 1.0f, 1.0f);
        ASSERT_NE(input, nullptr);
        void *step = op.addImageOp("civ_test_invert", op.createPrivateData("civ_test_invert"),
                                   &input, 1);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(op.startExecution(&doneCallback, reinterpret_cast<void *>(userData), step), 0);
    }
    void answer(CIV_DockPluginOp &op, int type)
    {
        std::unique_ptr<MSG_Message> note(type == EXEC_Notify::ERROR
                                              ? new EXEC_ErrorNotify(MSG_Address(), type)
                                              : new EXEC_Notify(MSG_Address(), type));
        delete op.handleMessage(note.get());
    }

    OP_Node *plate = nullptr;
    OP_Node *xf = nullptr;
    int (*liveOps)() = nullptr;
};

// Without a list nothing is added or started (the user data is kept);
// private data made for one operation and passed with another's name
// stays; a block not made here is refused.
TEST_F(CIVPluginOp, RefusalsWithoutAListOrWithStrangePrivateData)
{
    CIV_DockPluginOp op(state);
    EXPECT_EQ(op.addImageOp("civ_test_invert", nullptr, nullptr, 0), nullptr);
    EXPECT_NE(errors().find("Adding op failed because : No execlist has been created"),
              std::string::npos);
    EXPECT_EQ(op.startExecution(&doneCallback, reinterpret_cast<void *>(intptr_t(42)), nullptr),
              0);
    EXPECT_NE(errors().find("Unable to startExecution because there is no valid ExecList"),
              std::string::npos);
    EXPECT_EQ(reinterpret_cast<intptr_t>(op.getUserData()), 42);
    EXPECT_TRUE(theSubmissions.empty());

    ASSERT_EQ(op.createNewExecList(), 1);
    void *block = op.createPrivateData("civ_test_invert");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(op.getNumPrivateData(), 1u);
    EXPECT_EQ(op.addImageOp("other", block, nullptr, 0), nullptr);
    EXPECT_NE(errors().find("Couldn't add op 'other' because private data passed  was created "
                            "for op 'civ_test_invert'"),
              std::string::npos);
    EXPECT_EQ(op.getNumPrivateData(), 1u) << "the block stays";
    int stranger = 0;
    EXPECT_EQ(op.addImageOp("civ_test_invert", &stranger, nullptr, 0), nullptr);
    EXPECT_NE(errors().find("Couldn't add op 'civ_test_invert' because private data was not "
                            "properly created!"),
              std::string::npos);
    EXPECT_EQ(op.destroyPrivateData(&stranger), 0);
    EXPECT_EQ(op.destroyPrivateData(block), 0);
    EXPECT_EQ(op.getNumPrivateData(), 0u);
    EXPECT_EQ(liveOps(), 0);
    {
        CIV_DockPluginOp unused(state);
        ASSERT_NE(unused.createPrivateData("civ_test_invert"), nullptr);
        EXPECT_EQ(liveOps(), 1);
    }
    EXPECT_EQ(liveOps(), 0) << "a block no operation took goes with the op";
}

// A second request replaces the list with a warning; an operation gets
// exactly as many inputs as it takes; all done calls the callback with the
// user data and the plug-in operations' instance values, then releases
// every operation.
TEST_F(CIVPluginOp, AllDoneCallsBackAndReleases)
{
    CIV_DockPluginOp op(state);
    EXPECT_EQ(op.createNewExecList(), 1);
    void *input = op.getInputOp(0, 1.0f, 2, 1.0f, 1.0f);
    ASSERT_NE(input, nullptr);
    EXPECT_NE(errors().find("Only one ExecList can be active, removing old one"),
              std::string::npos);
    void *two[] = {input, input};
    auto *step = static_cast<EXEC_ProcessNode *>(op.addImageOp("civ_test_invert", op.createPrivateData("civ_test_invert"), two, 2));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getNumInputs(), 1) << "the first of more inputs";
    auto *bare = static_cast<EXEC_ProcessNode *>(op.addImageOp("civ_test_invert", op.createPrivateData("civ_test_invert"), nullptr, 0));
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->getNumInputs(), 1);
    EXPECT_EQ(bare->getInput(0), nullptr) << "a missing input is null";
    EXPECT_EQ(liveOps(), 2);
    EXPECT_EQ(op.getNumPluginOps(), 2u);

    EXPECT_EQ(op.startExecution(&doneCallback, reinterpret_cast<void *>(intptr_t(77)), step), 0);
    ASSERT_EQ(theSubmissions.size(), 1u);
    EXPECT_EQ(theSubmissions[0].requester, op.getAddress());
    EXPECT_EQ(theSubmissions[0].priority, 10);
    EXPECT_EQ(theSubmissions[0].sliceLimit, 1);
    EXPECT_FALSE(op.hasExecList());
    EXPECT_TRUE(op.isRunning());
    answer(op, EXEC_Notify::EXECBEGIN);
    EXPECT_EQ(theDone.calls, 0) << "only all done completes";
    answer(op, EXEC_Notify::ALLDONE);
    EXPECT_EQ(theDone.calls, 1);
    EXPECT_EQ(theDone.userData, 77);
    EXPECT_EQ(theDone.count, 2);
    EXPECT_GT(theDone.firstHandle, 0);
    EXPECT_FLOAT_EQ(theDone.frame, float(state->getCurrentTime()));
    EXPECT_FALSE(op.isRunning());
    EXPECT_EQ(op.getNumPluginOps(), 0u);
    theSubmissions.clear();
    EXPECT_EQ(liveOps(), 0) << "the executioner's list was the last holder";
}

// An error or an abort releases everything without calling back; a later
// start works, and a start while a list runs leaves it alone.
TEST_F(CIVPluginOp, ErrorAndAbortReleaseWithoutCallingBack)
{
    for (int type : {int(EXEC_Notify::ERROR), int(EXEC_Notify::USERABORT)})
    {
        SCOPED_TRACE(type);
        theDone = Done();
        theSubmissions.clear();
        CIV_DockPluginOp op(state);
        startChain(op, 5);
        ASSERT_TRUE(op.isRunning());
        // A second start while the first runs keeps the first's callback.
        startChain(op, 6);
        EXPECT_EQ(theSubmissions.size(), 1u);
        EXPECT_TRUE(op.hasExecList());
        EXPECT_EQ(reinterpret_cast<intptr_t>(op.getUserData()), 5);
        EXPECT_EQ(op.getNumPluginOps(), 2u);
        answer(op, type);
        EXPECT_EQ(op.getNumPluginOps(), 1u) << "the running list's operation is released";
        EXPECT_EQ(theDone.calls, 0);
        EXPECT_FALSE(op.isRunning());
        EXPECT_EQ(op.getUserData(), nullptr);
        theSubmissions.clear();
        // The list still held belongs to the op; a new start submits it.
        void *input = op.getInputOp(0, 1.0f, 2, 1.0f, 1.0f);
        void *step = op.addImageOp("civ_test_invert", op.createPrivateData("civ_test_invert"),
                                   &input, 1);
        EXPECT_EQ(op.startExecution(&doneCallback, reinterpret_cast<void *>(intptr_t(8)), step), 0);
        ASSERT_EQ(theSubmissions.size(), 1u);
        answer(op, EXEC_Notify::ALLDONE);
        EXPECT_EQ(theDone.calls, 1);
        EXPECT_EQ(theDone.userData, 8);
        theSubmissions.clear();
        errors();
    }
    EXPECT_EQ(liveOps(), 0);
}

// After a hundred completed chains no operation is held.
TEST_F(CIVPluginOp, NoOperationHeldAfterAHundredRuns)
{
    CIV_DockPluginOp op(state);
    for (int i = 0; i < 100; ++i)
    {
        startChain(op, i);
        answer(op, i % 3 == 0 ? EXEC_Notify::ALLDONE
                              : (i % 3 == 1 ? EXEC_Notify::ERROR : EXEC_Notify::USERABORT));
        theSubmissions.clear();
    }
    EXPECT_EQ(theDone.calls, 34);
    EXPECT_EQ(liveOps(), 0);
    EXPECT_EQ(op.getNumPluginOps(), 0u);
}

// The viewer queries: buffer 0 is the current buffer, a number past the
// last answers false; without a state the defaults.
TEST_F(CIVPluginOp, ViewerQueries)
{
    CIV_DockPluginOp op(state);
    CPI_Image image{};
    EXPECT_EQ(op.getSourceImage(state->getNumBuffers() + 1, image), 0);
    EXPECT_EQ(op.getConvertedImage(-1, image), 0);
    EXPECT_EQ(op.setImageViewerTime(12.0f), 1);
    EXPECT_FLOAT_EQ(op.getImageViewerTime(), 12.0f);
    float first = 0, last = 0;
    EXPECT_EQ(op.getFlipbookRange(first, last), 1);
    EXPECT_FLOAT_EQ(last, first + state->getPlayRange().getLength() - 1.0f);

    CIV_DockPluginOp none(nullptr);
    EXPECT_EQ(none.getSourceImage(0, image), 0);
    EXPECT_EQ(none.createNewExecList(), 0);
    EXPECT_FLOAT_EQ(none.getCurrentXScale(), 1.0f);
    EXPECT_FLOAT_EQ(none.getCurrentYScale(), 1.0f);
    EXPECT_FLOAT_EQ(none.getImageViewerTime(), 0.0f);
    EXPECT_EQ(none.unnamedOperation(), 0);
    errors();
}

namespace {

// The first pixel's first channel of what a chain handed back, 0 to 1.
float theFirstSample = -1.0f;
int theResultWidth = -1;

void
sampleCallback(CPI_Image *image, void *, void **, int, float)
{
    ++theDone.calls;
    if (!image || !image->data || image->width <= 0)
        return;
    theResultWidth = image->width;
    if (image->bitsPerChannel == 8)
        theFirstSample = float(*static_cast<unsigned char *>(image->data)) / 255.0f;
    else if (image->bitsPerChannel == 32)
        theFirstSample = *static_cast<float *>(image->data);
}

} // namespace

// On the real executioner: the node's input kept as it is, then through
// civ_test's operation, which inverts it; each time the callback gets the
// result image.
TEST_F(CIVPluginOp, RealExecutionHandsTheResultBack)
{
    CIV_DockPluginOp::setSubmitter(nullptr);
    const bool ownQueue = !MSG_LockedQueue::get();
    if (ownQueue)
    {
        ASSERT_TRUE(MSG_LockedQueue::start());
    }
    ASSERT_TRUE(IM_Op::start(2));
    ASSERT_TRUE(IM_Cache::start());
    ASSERT_TRUE(EXEC_Executioner::start());
    float samples[2] = {-1.0f, -1.0f};
    {
        CIV_DockPluginOp op(state);
        for (int run = 0; run < 2; ++run)
        {
            theDone = Done();
            theFirstSample = -1.0f;
            theResultWidth = -1;
            void *step = op.getInputOp(0, 1.0f, 2, 1.0f, 1.0f);
            ASSERT_NE(step, nullptr);
            if (run == 1)
                step = op.addImageOp("civ_test_invert", op.createPrivateData("civ_test_invert"),
                                     &step, 1);
            ASSERT_NE(step, nullptr);
            op.startExecution(&sampleCallback, nullptr, step);
            ASSERT_TRUE(op.isRunning()) << errors();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (op.isRunning() && std::chrono::steady_clock::now() < deadline)
            {
                MSG_LockedQueue::get()->processEvents();
                MSG_Queue::get()->dispatch(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(theDone.calls, 1);
            EXPECT_GT(theResultWidth, 0);
            samples[run] = theFirstSample;
        }
    }
    EXEC_Executioner::stop();
    MSG_LockedQueue::get()->processEvents();
    MSG_Queue::get()->dispatch(0);
    IM_Cache::stop();
    IM_Op::stop();
    if (ownQueue)
        MSG_LockedQueue::stop();
    ASSERT_GE(samples[0], 0.0f);
    EXPECT_NEAR(samples[1], 1.0f - samples[0], 1.0f / 255.0f) << "inverted";
    EXPECT_EQ(liveOps(), 0);
}
