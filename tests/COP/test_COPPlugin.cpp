// Nodes from node plug-ins: the types made from the loaded plug-ins, the
// questions forwarded to the plug-in's callbacks, and the host calls a
// plug-in makes while it cooks, loaded from a temporary plug-in directory.

#include "COP_Plugin.h"
#include "COP_TestNodes.h"
#include "copplugin_Op.h"

#include "../COP/plugins/node_record.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Add.h"
#include "IM_Context.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Plugin.h"
#include "MSG_Address.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PI_Node.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "PRM_Decl.h"
#include "UT_Error.h"
#include "UT_Value.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A registry operation whose private data is counted, so that a test can
// see every record made for it released again.
int theMade = 0;
int theReleased = 0;

// Makes the private data as a heap int, which releaseCounted casts back and deletes. The two must
// agree on the type, since the registry passes only a void pointer.
void *
makeCounted(const char *)
{
    ++theMade;
    return new int(0);
}

bool
releaseCounted(const char *, void *record)
{
    ++theReleased;
    delete static_cast<int *>(record);
    return true;
}

// Making the operation uses up the record: it is released here, so the caller must not release it
// again. Used and leftover records therefore both count in theReleased.
IM_Op *
makeCountedOp(const char *name, void *record)
{
    releaseCounted(name, record);
    return new IM_Add;
}

// Brings up the whole plug-in chain for each test: copied plug-in files, the plug-in manager, the
// image operation registry, then the node types. It leaves a connected-to-nothing "copnode" node
// and a source ready for use.
class COPPlugin : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/copplugin.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        // The node plug-ins, and image operations made by plug-ins.
        const std::string built = std::string(VONK_BINARY_DIR) + "/tests/";
        std::filesystem::copy_file(built + "COP/plugins/copnodes.so", myDir + "/copnodes.so");
        std::filesystem::copy_file(built + "IM/plugins/imageops.so", myDir + "/imageops.so");

        // Done before the plug-ins are loaded, so the functions are already registered when the
        // manager starts.
        ASSERT_TRUE(COP_Plugin::registerFunctions());
        PI_PluginMgr::FileList files;
        // The directory is walked in no fixed order, so nothing here may depend on which plug-in
        // loads first.
        for (const auto &entry : std::filesystem::directory_iterator(myDir))
            files.emplace_back(entry.path().c_str());
        // Loading must print nothing. The result is kept in a variable and checked only after the
        // capture has ended, because an ASSERT leaving in between would keep the capture open, and
        // googletest aborts when TearDown starts a second one.
        testing::internal::CaptureStdout();
        bool started = PI_PluginMgr::start(PI_PluginMgr::NODE | PI_PluginMgr::IMAGEOP, files);
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started);
        ASSERT_EQ(printed, "");
        ASSERT_TRUE(IM_MetaMap::start());
        // Needs a started registry. The three callbacks make a record, release an unused one, and
        // turn a record into an operation.
        IM_MetaMap::get()->addOp("counted", makeCounted, releaseCounted, makeCountedOp);
        ASSERT_TRUE(IM_Plugin::start());
        // The node types come from the loaded plug-ins, so this follows the plug-in manager's
        // start and precedes the first make().
        ASSERT_TRUE(COP_Plugin::start());

        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        source.reset(new COP_TestSource("src", nullptr, mySourceOp.get()));
        node.reset(make("copnode", "plug"));
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getPluginNode(), nullptr);
        // Reading the errors also empties them, so anything reported during set-up stays out of
        // the test's own checks.
        errors();
    }
    void TearDown() override
    {
        // The list's plug-in operations release their plug-in first.
        myList.reset();
        // Nodes go before their operator and before the plug-in manager stops, since they hold
        // plug-in nodes whose code lives in the loaded libraries.
        node.reset();
        source.reset();
        mySourceOp.reset();
        IM_Plugin::stop();
        IM_MetaMap::stop();
        // Captures and drops whatever stopping the manager prints, to keep it out of the test
        // output.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        std::filesystem::remove_all(myDir);
        COP_Fixture::TearDown();
    }

    // Creates a node by type name, without a parent. The result is null for an unknown type or a
    // node of another class; otherwise the caller owns it.
    COP_Plugin *make(const char *type, const char *name)
    {
        OP_Creator *creator = COP_Table::get()->find(type);
        return creator ? dynamic_cast<COP_Plugin *>(creator->create(name, nullptr)) : nullptr;
    }
    // Gives the record that the plug-in keeps as its private data, through which tests steer it
    // and read what it saw. The cast is unchecked and the plug-in node must not be null, so this
    // cannot be used on a node whose plug-in was not found.
    static NodeRecord &record(COP_Plugin &n)
    {
        return *static_cast<NodeRecord *>(n.getPluginNode()->getPrivateData());
    }
    // Cooks the node in a new list with the plug-in in the mode.
    EXEC_ProcessNode *cook(int mode, const IM_Context &context = IM_Context(UT_Frame(1.0f)))
    {
        // Set before cooking, because the plug-in picks its behaviour from the mode while it
        // cooks.
        record(*node).mode = mode;
        // This destroys the previous list, so a step returned by an earlier call must not be used
        // after the next one.
        myList.reset(new EXEC_ProcessList);
        return node->cook(context, *myList);
    }

    std::string myDir;
    // The order of these members matters: they are destroyed from last to first, the list before
    // the nodes and the source before its operator, as in TearDown.
    std::unique_ptr<OP_Operator> mySourceOp;
    std::unique_ptr<COP_TestSource> source;
    std::unique_ptr<COP_Plugin> node;
    std::unique_ptr<EXEC_ProcessList> myList;
};

} // namespace

TEST_F(COPPlugin, EachNodePluginBecomesANodeType)
{
    struct Case
    {
        const char *type;
        const char *label;
        int minInputs, maxInputs;
        unsigned flags;
        bool thumbnail;
    };
    const Case cases[] = {
        {"copnode", "Plug-in Node", 1, 2, 0, false},
        {"copsource", "Plug-in Source", 0, 0, 0, true},
        {"copgrow", "Plug-in Grow", 0, -1, 0, false},
        {"copmulti", "Plug-in Multi", 1, -1, 2, false},
    };
    for (const Case &c : cases)
    {
        // Adds the type name to any failure inside the loop, which otherwise would not tell the
        // cases apart.
        SCOPED_TRACE(c.type);
        OP_Creator *creator = COP_Table::get()->find(c.type);
        ASSERT_NE(creator, nullptr);
        const OP_Operator *op = creator->getOperator();
        EXPECT_EQ(std::string(op->getLabel().buffer()), c.label);
        EXPECT_EQ(op->getMinInputs(), c.minInputs);
        EXPECT_EQ(op->getMaxInputs(), c.maxInputs);
        // One output is expected of every type, whatever its inputs.
        EXPECT_EQ(op->getMinOutputs(), 1);
        EXPECT_EQ(op->getMaxOutputs(), 1);
        EXPECT_EQ(op->getFlags(), c.flags);
        std::unique_ptr<COP_Plugin> made(make(c.type, "made"));
        // Stops here on null, because record() below dereferences the node.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isThumbnail(), c.thumbnail);
        // Made, then told that every parameter changed.
        EXPECT_STREQ(record(*made).log, "parm *;");
    }
    // The plug-in's declarations are the type's parameters.
    EXPECT_NE(node->getParm("size"), nullptr);
}

TEST_F(COPPlugin, LabelsComeFromThePlugin)
{
    EXPECT_STREQ(node->getInputLabel(0), "Front");
    EXPECT_STREQ(node->getInputLabel(1), "Back");
    EXPECT_STREQ(node->getOutputLabel(0), "Result");
    // Viewer outputs are counted and labelled apart from the node's outputs: output 0 is "Result"
    // while viewer output 0 is "Matte".
    EXPECT_EQ(node->getNumViewerOutputs(), 1);
    UT_CharString label;
    node->getViewerOutputLabel(0, label);
    EXPECT_STREQ(label.buffer(), "Matte");
}

TEST_F(COPPlugin, InputCheckAsksThePluginAfterTheRequiredInputs)
{
    IM_Context context;
    // With nothing connected, the node itself refuses, and its message names the input by the
    // plug-in's label, "Front".
    EXPECT_FALSE(node->checkInputs(context));
    EXPECT_NE(errors().find("Front is not connected"), std::string::npos);
    ASSERT_TRUE(node->setInput(0, source.get()));
    EXPECT_TRUE(node->checkInputs(context));
    // The required input is connected by now, so the refusal that follows can only come from the
    // plug-in's answer.
    record(*node).inputsOk = 0;
    EXPECT_FALSE(node->checkInputs(context));
}

TEST_F(COPPlugin, InputAndParameterChangesReachThePlugin)
{
    // Ending the string at its first character empties the log, which still holds "parm *;" from
    // the node's creation.
    record(*node).log[0] = '\0';
    ASSERT_TRUE(node->setInput(1, source.get()));
    // The new slot is added and then changed; connecting changes it again.
    EXPECT_STREQ(record(*node).log, "added 1;changed 1;changed 1;");

    record(*node).log[0] = '\0';
    PRM_Id size;
    ASSERT_TRUE(node->getParmAddress("size", size));
    ASSERT_TRUE(node->setParmValue(size, UT_Value(7), UT_Frame(1.0f), true));
    EXPECT_STREQ(record(*node).log, "parm size;");

    record(*node).log[0] = '\0';
    // Removing an input is reported once, with no "changed" entry beside it.
    ASSERT_TRUE(node->removeInput(1));
    EXPECT_STREQ(record(*node).log, "removed 1;");
}

TEST_F(COPPlugin, ButtonsRunThroughTheNodeCallback)
{
    const PRM_DeclList &decls =
        PI_PluginMgr::get()->findNode("copnode")->getDeclarations();
    // Stays null if no "go" declaration is found, which makes the comparison below fail.
    void *action = nullptr;
    for (int i = 0; i < decls.entries(); ++i)
        if (std::string(decls(i).getName().buffer()) == "go")
            action = decls(i).getAction();
    EXPECT_EQ(action, reinterpret_cast<void *>(&COP_Plugin::runNodeCallback));

    record(*node).log[0] = '\0';
    // The callback gets the node's address and not a pointer, and has to look the node up. The
    // time 4.6 reaches the plug-in rounded to frame 5.
    COP_Plugin::runNodeCallback(node->getAddress(), "go", 4.6f);
    EXPECT_STREQ(record(*node).log, "go plug go 5;");
}

TEST_F(COPPlugin, FullSizeIsThePluginsScaled)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    struct Case
    {
        float x, y;
        int width, height;
    };
    // The plug-in's size is 2048 by 1556 and each axis is scaled on its own: 0.5 and 1 give 1024
    // by 1556.
    const Case cases[] = {{1.0f, 1.0f, 2048, 1556}, {0.5f, 0.5f, 1024, 778}, {0.5f, 1.0f, 1024, 1556}};
    for (const Case &c : cases)
    {
        IM_Context context(UT_Frame(3.4f));
        context.setScale(c.x, c.y);
        int width = 0, height = 0;
        ASSERT_TRUE(node->computeFullSize(width, height, context));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // The plug-in is asked for a whole frame: 3.4 is rounded to 3.
        EXPECT_EQ(record(*node).sizeFrame, 3.0f);
    }
    // Without its required input the node has no size, description or range.
    ASSERT_TRUE(node->setInput(0, nullptr));
    int width = 0, height = 0;
    IM_ImgDesc desc;
    UT_FrameRange range;
    EXPECT_FALSE(node->computeFullSize(width, height, IM_Context()));
    EXPECT_FALSE(node->computeInfo(desc, IM_Context()));
    EXPECT_FALSE(node->computeSampleRange(range, 1, 0));
}

TEST_F(COPPlugin, FrameRangeComesFromThePlugin)
{
    // Without a sequence range the plug-in is asked with 0 to 0.
    ASSERT_TRUE(node->setInput(0, source.get()));
    EXPECT_EQ(node->getSampleRemap(), nullptr);
    EXPECT_FALSE(node->isTimeline());
    UT_FrameRange range;
    ASSERT_TRUE(node->computeSampleRange(range, 1, 0));
    EXPECT_EQ(record(*node).rangeStart, 0);
    EXPECT_EQ(record(*node).rangeEnd, 0);
    // The answer is the plug-in's own range, start 10 and length 20, and not the 0 to 0 it was
    // asked with.
    EXPECT_EQ(float(range.getStart()), 10.0f);
    EXPECT_EQ(range.getLength(), 20.0f);

    // With one (frames 5 to 20) the node shows on the timeline and the
    // plug-in is asked with its first frame and one past its last.
    std::unique_ptr<COP_Plugin> seq(make("copsource", "seq"));
    ASSERT_NE(seq->getSampleRemap(), nullptr);
    EXPECT_TRUE(seq->isTimeline());
    ASSERT_TRUE(seq->computeSampleRange(range, 1, 0));
    EXPECT_EQ(record(*seq).rangeStart, 5);
    // The end is exclusive, so last frame 20 becomes 21.
    EXPECT_EQ(record(*seq).rangeEnd, 21);
    EXPECT_EQ(float(range.getStart()), 10.0f);
}

TEST_F(COPPlugin, CookBuildsThePluginsSteps)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    // A frame halfway between two is rounded up: the plug-in sees 7 for 6.5. The two scales differ
    // so that swapped axes would show, and both are exact in binary, so they can be compared with
    // EXPECT_EQ.
    IM_Context context(UT_Frame(6.5f));
    context.setQuality(1);
    context.setScale(0.5f, 0.25f);
    EXEC_ProcessNode *step = cook(NODE_BLUR, context);
    ASSERT_NE(step, nullptr);
    const NodeRecord &r = record(*node);
    EXPECT_EQ(r.frame, 7.0f);
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.userDefined, 0);
    EXPECT_EQ(r.currentXScale, 0.5f);
    EXPECT_EQ(r.currentYScale, 0.25f);
    ASSERT_NE(r.input, nullptr);
    ASSERT_GE(step->getNumInputs(), 1);
    // The step must be wired to the very input step the plug-in was handed during the cook.
    EXPECT_EQ(step->getInput(0), r.input);
    EXPECT_NE(step->getCacheList(), nullptr);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPPlugin, PluginOperationsGetTheFrameAndScale)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    // Names the registry operation that the plug-in adds in this mode; the size limit keeps the
    // name within the record's buffer.
    std::snprintf(record(*node).extraOp, sizeof(record(*node).extraOp), "imfull");
    IM_Context context(UT_Frame(1.0f));
    context.setScale(0.5f, 0.5f);
    EXEC_ProcessNode *step = cook(NODE_EXTRA_OP, context);
    ASSERT_NE(step, nullptr);
    // The cast succeeds only if the registry made the operation from an image plug-in and not from
    // a built-in class.
    auto *op = dynamic_cast<IM_Plugin *>(step->getOp());
    ASSERT_NE(op, nullptr);
    // The node's full frame at scale 1 (1556 lines) at the request's scale.
    EXPECT_EQ(op->getLineCount(), 778);
    ASSERT_EQ(step->getNumInputs(), 1);
    EXPECT_EQ(step->getInput(0), record(*node).input);
}

TEST_F(COPPlugin, InputStepsAreCutOrPaddedToTheOperation)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    // The add operation takes two inputs. Of three given steps the third is dropped; with one
    // given, the second slot is filled with null, so the step has two inputs either way.
    for (int mode : {NODE_THREE_TO_ADD, NODE_ONE_TO_ADD})
    {
        SCOPED_TRACE(mode);
        EXEC_ProcessNode *step = cook(mode);
        ASSERT_NE(step, nullptr);
        EXPECT_NE(dynamic_cast<IM_Add *>(step->getOp()), nullptr);
        ASSERT_EQ(step->getNumInputs(), 2);
        void *in = record(*node).input;
        EXPECT_EQ(step->getInput(0), in);
        EXPECT_EQ(step->getInput(1), mode == NODE_THREE_TO_ADD ? in : nullptr);
    }
}

TEST_F(COPPlugin, PrivateDataMisuseIsRefused)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    // Made for "blur": refused for "add", then taken by "blur".
    EXEC_ProcessNode *step = cook(NODE_WRONG_DATA);
    // The refused "add" gives the plug-in null, yet the data survives the refusal, so "blur" can
    // still use it and the cook returns a step.
    EXPECT_EQ(record(*node).results[0], nullptr);
    EXPECT_NE(step, nullptr);
    EXPECT_EQ(errors(), "Couldn't add op 'add' because private data passed was created for op "
                        "'blur'!");

    // Data never made here, and data already destroyed.
    EXPECT_EQ(cook(NODE_UNMADE_DATA), nullptr);
    EXPECT_EQ(record(*node).results[0], nullptr);
    EXPECT_EQ(record(*node).results[1], nullptr);
    // One line for each refused call, and none left over from the cook before, since errors()
    // emptied the list.
    EXPECT_EQ(errors(), "Couldn't add opblur because private data was not properly created!\n"
                        "Couldn't add opblur because private data was not properly created!");

    // An operation the registry does not know gives no step, and the
    // registry's own report.
    EXPECT_EQ(cook(NODE_UNKNOWN_OP), nullptr);
    // Looks at the error list directly, because the registry's report is checked by type and code
    // and not by its text.
    ASSERT_EQ(myErrors.getNumErrors(), 1);
    EXPECT_STREQ(myErrors.getError(0)->getType().buffer(), "IM");
    EXPECT_EQ(myErrors.getError(0)->getCode(), 25);
}

TEST_F(COPPlugin, LeftoverPrivateDataIsDestroyed)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    // The counters are globals shared by all tests in this program, so they start from zero here.
    theMade = theReleased = 0;
    std::snprintf(record(*node).extraOp, sizeof(record(*node).extraOp), "counted");
    EXPECT_NE(cook(NODE_LEFTOVER), nullptr);
    EXPECT_EQ(theMade, 1);
    // The plug-in makes the data and never uses it, so the cook has to release it, and exactly
    // once: a second release would delete the same int twice.
    EXPECT_EQ(theReleased, 1);
}

TEST_F(COPPlugin, RefusedHostCallsReportTheirTexts)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    EXPECT_EQ(cook(NODE_REFUSED), nullptr);
    const NodeRecord &r = record(*node);
    // Each refused call must also give the plug-in a zero answer, besides the error text below,
    // whose lines follow the order of the calls.
    for (int answer : r.answers)
        EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.timeAnswer, 0.0f);
    EXPECT_EQ(errors(), "Node plugins cannot create new exec lists\n"
                        "Node plugins cannot start executions\n"
                        "Node plugins cannot get their source image\n"
                        "Node plugins cannot get their converted image\n"
                        "Node plugins cannot change the current time, yet...\n"
                        "Node plugins cannot get the current time, yet...\n"
                        "Node plugins cannot get the flipbook range");
}

TEST_F(COPPlugin, ReferenceOffsetCountsPastTheConnectedInputs)
{
    ASSERT_TRUE(node->setInput(0, source.get()));
    EXEC_ProcessList list;
    // One input is connected, so the offset is the reference minus one, but not below 0: 0 and 1
    // give 0, and 3 gives 2. The first element names std::pair because the list's type cannot be
    // deduced from braces alone.
    for (auto [reference, offset] : {std::pair{0, 0}, {1, 0}, {3, 2}})
    {
        IM_Context context;
        context.setReferenceIndex(reference);
        std::unique_ptr<copplugin_Op> op(node->makeEvalOp(context, list));
        EXPECT_EQ(op->unnamedOperation(), offset);
    }
}

TEST_F(COPPlugin, MissingPluginFallsBack)
{
    // No loaded plug-in is called "gone", so the type table has no such type and the node is made
    // through COP_Plugin::create directly.
    OP_Operator gone("gone", "Gone", nullptr, nullptr, "", 1, 1, 1, 1, 0);
    // Capturing starts before the creation, since the message is printed while the node is being
    // made.
    testing::internal::CaptureStdout();
    std::unique_ptr<COP_Plugin> orphan(
        static_cast<COP_Plugin *>(COP_Plugin::create("orphan", nullptr, &gone)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Node Plugin 'gone' doesn't exist or is invalid\n");
    EXPECT_EQ(orphan->getPluginNode(), nullptr);
    // The only required input is connected, so the refusals below come from the absent plug-in and
    // not from an open input.
    ASSERT_TRUE(orphan->setInput(0, source.get()));
    EXPECT_STREQ(orphan->getOutputLabel(0), "Output Image");
    EXPECT_EQ(orphan->getNumViewerOutputs(), 0);
    EXEC_ProcessList list;
    IM_Context context;
    // Without a plug-in node there is nobody to ask: labels and counts fall back to fixed answers,
    // while cooking, size and input check fail without a crash.
    EXPECT_EQ(orphan->cook(context, list), nullptr);
    int width = 0, height = 0;
    EXPECT_FALSE(orphan->computeFullSize(width, height, context));
    EXPECT_FALSE(orphan->checkInputs(context));
}
