// The image node base: required inputs, merged input descriptors, inputs
// brought to a common depth, log data, tile sizes and the information text.

#include "COP_TestNodes.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_Op.h"
#include "IM_Pad.h"
#include "OP_Operator.h"
#include "UT_Error.h"

#include <memory>

namespace {

// Exercises what an image node does with its inputs: checking that they are there, merging their
// descriptors, adding conversion steps to a process list, and reporting about itself. Most tests
// use one filter node whose first two slots are fed by stub sources; a test gives a source a
// descriptor, marks it changed, and asks the filter for the merged result or the steps. Error
// texts gather in the fixture and are emptied by reading them, so a check that follows sees only
// newer reports.
IM_ImgDesc
image(int depth, int width = 64, int kind = IM_ImgDesc::LINEAR)
{
    // Each image is 32 high with 4 channels, so another height or channel count in a result points
    // to a descriptor built elsewhere.
    IM_ImgDesc desc(IM_Region(width, 32), depth, 4);
    desc.setDataKind(kind);
    return desc;
}

class COPNode : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        // Two inputs are required and five are allowed, so slots 2 to 4 may stay empty.
        myFilterOp.reset(new OP_Operator("filter", "Filter", nullptr, nullptr, "", 2, 5, 1, 1, 0));
        a = source("a");
        b = source("b");
        c = source("c");
        node.reset(new COP_TestFilter("f", nullptr, myFilterOp.get()));
        // Only the required slots are filled; c stays free for tests that need a third input.
        ASSERT_TRUE(node->setInput(0, a, 0));
        ASSERT_TRUE(node->setInput(1, b, 0));
    }
    void TearDown() override
    {
        // The node is wired to the sources, and all of them were given raw operator pointers, so
        // the order is node, sources, operators.
        node.reset();
        mySources.clear();
        mySourceOp.reset();
        myFilterOp.reset();
        COP_Fixture::TearDown();
    }
    COP_TestSource *source(const char *name)
    {
        // The vector holds pointers, so a, b and c stay valid when it grows.
        mySources.emplace_back(new COP_TestSource(name, nullptr, mySourceOp.get()));
        return mySources.back().get();
    }
    static void set(COP_TestSource *s, const IM_ImgDesc &desc)
    {
        s->setDesc(desc);
        // Without this the node could go on using a descriptor worked out before the change.
        s->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }

    // Members are destroyed in reverse order, so operators declared first outlive the sources and
    // the node.
    std::unique_ptr<OP_Operator> mySourceOp, myFilterOp;
    std::vector<std::unique_ptr<COP_TestSource>> mySources;
    std::unique_ptr<COP_TestFilter> node;
    COP_TestSource *a = nullptr, *b = nullptr, *c = nullptr;
    const IM_Context at1{UT_Frame(1.0f)};
};

} // namespace

TEST_F(COPNode, RequiredInputs)
{
    EXPECT_TRUE(node->checkInputs(at1));
    // Optional input 3 may stay empty.
    ASSERT_TRUE(node->setInput(3, c, 0));
    // Clearing a slot that was never filled also succeeds.
    ASSERT_TRUE(node->setInput(2, nullptr, 0));
    EXPECT_TRUE(node->checkInputs(at1));
    ASSERT_TRUE(node->setInput(0, nullptr, 0));
    EXPECT_FALSE(node->checkInputs(at1));
    // The message counts inputs from 1, so slot 0 is reported as image 1.
    EXPECT_EQ(errors(), "Input image 1 is not connected");
    // The path of an empty slot may have a null buffer, which std::string cannot take.
    EXPECT_EQ(std::string(node->getInputPath(0).buffer() ? node->getInputPath(0).buffer() : ""), "");
    EXPECT_STREQ(node->getInputPath(1).buffer(), "/b");
}

TEST_F(COPNode, MergedDescriptors)
{
    const struct
    {
        IM_ImgDesc first, second;
        int depth;      // of getInputsInfo
        int anyDepth;   // of getInputsBitDepth
        int kind;
    } cases[] = {
        {image(0), image(1), 1, 1, IM_ImgDesc::LINEAR},
        {image(1), image(2), 2, 2, IM_ImgDesc::LINEAR},
        {image(2), image(0), 2, 2, IM_ImgDesc::LINEAR},
        // An unknown first depth stays unknown in the merge only.
        {image(3), image(1), 3, 1, IM_ImgDesc::LINEAR},
        {image(0, 64, IM_ImgDesc::LOG), image(0), 0, 0, IM_ImgDesc::LINEAR},
        {image(0), image(0, 64, IM_ImgDesc::LOG), 0, 0, IM_ImgDesc::LINEAR},
    };
    // Among known depths the larger wins in either order: 0 with 1 gives 1, 2 with 0 gives 2. One
    // linear input is enough to make the merge linear. For depths 3 and 1 the merge keeps 3, while
    // getInputsBitDepth passes over the unknown one and gives 1.
    for (const auto &cs : cases)
    {
        set(a, cs.first);
        set(b, cs.second);
        IM_ImgDesc merged;
        ASSERT_TRUE(node->getInputsInfo(merged, at1, false, false, false));
        EXPECT_EQ(merged.getBitDepth(), cs.depth);
        EXPECT_EQ(merged.getDataKind(), cs.kind);
        // No case expects -1, so a call that succeeds without writing the depth is caught.
        int depth = -1;
        ASSERT_TRUE(node->getInputsBitDepth(at1, depth));
        EXPECT_EQ(depth, cs.anyDepth);
    }

    // Windows join only when asked; other fields are the first input's.
    IM_ImgDesc wide(IM_Region(100, 10, -5, 0), 0, 3);
    wide.setPixelAspect(2.0f);
    set(a, image(0));
    set(b, wide);
    IM_ImgDesc merged;
    ASSERT_TRUE(node->getInputsInfo(merged, at1, false, false, false));
    EXPECT_EQ(merged.getWindow().getWidth(), 64);
    EXPECT_EQ(merged.getChannels(), 4);
    // The aspect of 2 was set on the second input alone, so it does reach the merge, while the 4
    // channels come from the first.
    EXPECT_FLOAT_EQ(merged.getPixelAspect(), 2.0f);
    ASSERT_TRUE(node->getInputsInfo(merged, at1, true, false, false));
    // The second window spans x from -5 to 94 and 10 rows, the first x from 0 to 63 and 32 rows.
    // Joined they are 100 wide and 32 high.
    EXPECT_EQ(merged.getWindow().getWidth(), 100);
    EXPECT_EQ(merged.getWindow().getHeight(), 32);
    IM_Region window;
    // This call joins the windows without being asked by a flag.
    ASSERT_TRUE(node->getInputsWindow(at1, window));
    EXPECT_EQ(window.getX(), -5);

    // An unconnected input fails the merge unless allowed.
    ASSERT_TRUE(node->setInput(0, nullptr, 0));
    EXPECT_FALSE(node->getInputsInfo(merged, at1, false, false, false));
    EXPECT_TRUE(node->getInputsInfo(merged, at1, false, true, false));
    // With slot 0 empty, b is the first input that counts, and it has 3 channels.
    EXPECT_EQ(merged.getChannels(), 3);
}

TEST_F(COPNode, InputStepsAtACommonDepth)
{
    set(a, image(0));
    set(b, image(2));
    EXEC_ProcessList list;
    std::vector<EXEC_ProcessNode *> steps;
    ASSERT_TRUE(node->getMatchedInputOps(steps, list, at1, false, false, false));
    ASSERT_EQ(steps.size(), 2u);
    // b is float already: its own step. a goes through one look-up step,
    // whose operation the step alone holds.
    EXPECT_EQ(steps[1], list.findStep(b->getAddress(), at1));
    ASSERT_NE(steps[0], list.findStep(a->getAddress(), at1));
    auto *lut = dynamic_cast<IM_ApplyLUT *>(steps[0]->getOp());
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->getRefCount(), 1);
    EXPECT_EQ(lut->getBitDepth(), 2);
    ASSERT_EQ(lut->getFilters().size(), 1u);
    EXPECT_NE(dynamic_cast<IM_BitDepthRemapFilter *>(lut->getFilters()[0]), nullptr);
    // The look-up step reads the source's own step, which stays in the list beside it.
    EXPECT_EQ(steps[0]->getInput(0), list.findStep(a->getAddress(), at1));
    EXPECT_EQ(steps[0]->getInput(1), nullptr);
    EXPECT_EQ(steps[0]->getNotifyAddresses().size(), 1u);
    // The result descriptor is read only after computeDescs has worked it out.
    ASSERT_TRUE(steps[0]->computeDescs());
    EXPECT_EQ(steps[0]->getResultDesc().getBitDepth(), 2);

    // Padding always adds a step.
    IM_ImgDesc target = image(2);
    // The target has the depth b already has, so the step comes from the padding flag and not from
    // a conversion.
    EXEC_ProcessNode *padded = node->getConvertedInputOp(1, list, target, at1, true);
    ASSERT_NE(padded, nullptr);
    auto *pad = dynamic_cast<IM_Pad *>(padded->getOp());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getRefCount(), 1);
    // The step made for b earlier in this list is used again rather than doubled.
    EXPECT_EQ(padded->getInput(0), steps[1]);
}

TEST_F(COPNode, UnconnectedAndOutOfRangeInputsKeepTheirSlots)
{
    ASSERT_TRUE(node->setInput(2, c, 0));
    ASSERT_TRUE(node->setInput(1, nullptr, 0));
    EXEC_ProcessList list;
    std::vector<EXEC_ProcessNode *> steps;
    ASSERT_TRUE(node->getMatchedInputOps(steps, list, at1, false, true, false));
    // The null keeps its place so that steps[i] still belongs to input i; dropping it would move c
    // into slot 1.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NE(steps[0], nullptr);
    EXPECT_EQ(steps[1], nullptr);
    EXPECT_NE(steps[2], nullptr);

    // c ends before frame 50: left out of the merge, null in the list.
    c->setRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)));
    set(c, image(2));
    const IM_Context at50{UT_Frame(50.0f)};
    // Emptied so that the size of 3 counts the entries of the second call alone.
    steps.clear();
    ASSERT_TRUE(node->getMatchedInputOps(steps, list, at50, false, true, true));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NE(steps[0], nullptr);
    EXPECT_EQ(steps[1], nullptr);
    EXPECT_EQ(steps[2], nullptr);
    // Float c did not raise the merge: a's own step, unconverted.
    EXPECT_EQ(steps[0], list.findStep(a->getAddress(), at50));
}

TEST_F(COPNode, LogDataBecomesLinear)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = node->getInputOp(0, at1, list);
    ASSERT_NE(step, nullptr);
    // Linear data needs no step and comes back as the same pointer; a null step stays null, so an
    // empty input can be passed straight through.
    EXPECT_EQ(node->convertLogToLinear(step, image(0), list), step);
    EXPECT_EQ(node->convertLogToLinear(nullptr, image(0, 64, IM_ImgDesc::LOG), list), nullptr);
    const struct
    {
        // Log data of depth 0 is raised to 1 when made linear, while 1 and 2 keep their depth.
        int depth, converted;
    } cases[] = {{2, 2}, {0, 1}, {1, 1}};
    for (const auto &cs : cases)
    {
        // Each pass starts from the same input step, so the conversions stand side by side and do
        // not chain.
        EXEC_ProcessNode *linear =
            node->convertLogToLinear(step, image(cs.depth, 64, IM_ImgDesc::LOG), list);
        ASSERT_NE(linear, step);
        auto *lut = dynamic_cast<IM_ApplyLUT *>(linear->getOp());
        ASSERT_NE(lut, nullptr);
        EXPECT_EQ(lut->getBitDepth(), cs.converted);
        EXPECT_NE(dynamic_cast<IM_LogToLinFilter *>(lut->getFilters()[0]), nullptr);
        EXPECT_EQ(lut->getRefCount(), 1);
    }
    // Here the descriptor gives the wanted result: its depth of 1 becomes that of the look-up.
    // Note that the list comes before it, unlike in convertLogToLinear.
    EXEC_ProcessNode *back = node->convertLinearToLog(step, list, image(1, 64, IM_ImgDesc::LOG));
    ASSERT_NE(back, step);
    EXPECT_EQ(dynamic_cast<IM_ApplyLUT *>(back->getOp())->getBitDepth(), 1);
}

TEST_F(COPNode, TileHeights)
{
    // The fourth and third numbers from the end that matter here are the least and the greatest
    // input count, with -1 for no limit. The operators are declared before the nodes that use them
    // and so outlive them.
    OP_Operator five("five", "Five", nullptr, nullptr, "", 1, 5, 1, 1, 0);
    OP_Operator none("none", "None", nullptr, nullptr, "", 0, 0, 1, 1, 0);
    OP_Operator open("open", "Open", nullptr, nullptr, "", 1, -1, 1, 1, 0);
    const struct
    {
        OP_Operator *op;
        bool thumbnail;
        float height;
    } cases[] = {
        {&five, false, 3.0f}, {&five, true, 3.0f}, {&none, false, 1.0f}, {&none, true, 3.0f},
        // Unlimited inputs count as the slots plus one: 1 slot gives 1.
        {&open, false, 1.0f},
    };
    for (const auto &cs : cases)
    {
        COP_TestFilter n("n", nullptr, cs.op);
        n.setThumbnail(cs.thumbnail);
        // The thumbnail raises a tile without inputs from 1 to 3 but adds nothing to one that is
        // already 3 high.
        n.updateTileSize();
        EXPECT_FLOAT_EQ(n.getHeight(), cs.height) << cs.op->getName().buffer();
        EXPECT_FLOAT_EQ(n.getWidth(), 1.0f);
    }
    // Slot changes resize the tile.
    COP_TestFilter grow("grow", nullptr, &open);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(grow.appendInput());
    // The last table row gives 1 for this operator; four more slots bring 3 with no call of
    // updateTileSize, so appendInput resizes the tile itself.
    EXPECT_FLOAT_EQ(grow.getHeight(), 3.0f);
}

TEST_F(COPNode, InfoText)
{
    set(a, image(2, 720));
    UT_CharString text;
    a->getInfoText(text, UT_Frame(1.0f), 0);
    EXPECT_STREQ(text.buffer(), "Full name:\t   /a\n\n\nResolution at current frame:  720 x 32\n"
                                "Pixel type:  Float\nChannels:  4\n");
    // A failed descriptor leaves the defaults.
    ASSERT_TRUE(node->setInput(0, nullptr, 0));
    node->getInfoText(text, UT_Frame(1.0f), 0);
    // Only the part that shows the defaults is compared, not the whole text.
    EXPECT_NE(std::string(text.buffer()).find("Pixel type:  unknown\nChannels:  0\n"),
              std::string::npos)
        << text.buffer();
    // Takes away the reports of the failed descriptor, whose wording is not checked here.
    errors();
}

TEST_F(COPNode, ErrorReports)
{
    // Every report of the table names the node; a free text that quotes
    // the name already is kept as it is.
    node->addError(16, "Input image 1", 3);
    // Count, code and severity are read before errors(), which empties the list.
    ASSERT_EQ(myErrors.getNumErrors(), 1);
    EXPECT_EQ(myErrors.getError(0)->getCode(), 16);
    EXPECT_EQ(myErrors.getSeverity(), UT_Error::ABORT);
    // The text for code 16 starts with "Input" itself, so the word appears twice.
    EXPECT_EQ(errors(), "Input Input image 1 needs at least 3 channels in node 'f'");
    // Called on the class and not on a node, so this report names none. The size, 2 to the power
    // 33, does not fit 32 bits and shows that it is printed in full; the cast has to come before
    // the shift.
    COP_Node::addOutOfMemory(size_t(1) << 33);
    EXPECT_EQ(errors(), "Out of memory trying to allocate 8589934592 bytes");
    node->addWarning(7);
    // The earlier abort was emptied by errors(), so the severity is that of the warning alone.
    EXPECT_EQ(myErrors.getSeverity(), UT_Error::WARNING);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'f'");
    const struct
    {
        const char *text;
        const char *reported;
    } texts[] = {
        {"Couldn't get transform", "Couldn't get transform in node 'f'"},
        {"Out of memory in node 'f': too big", "Out of memory in node 'f': too big"},
        {"Unable to read 'f.tif'\n", "Unable to read 'f.tif' in node 'f'\n"},
    };
    for (const auto &t : texts)
    {
        // Only the name in its own quotes counts as naming the node: 'f.tif' does not, so the
        // suffix is added, and it goes before the closing newline.
        node->addError(8, t.text);
        EXPECT_EQ(errors(), t.reported);
    }
}
