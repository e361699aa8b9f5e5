// Masked single-input nodes: the mask parameters, their states, the mask's
// inversion and the cook's wiring.

#include "COP_MaskSimple.h"
#include "COP_ParmStd.h"
#include "COP_TestNodes.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_InverseFilter.h"
#include "IM_Op.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"

#include <memory>

namespace {

// Passes its image on; remembers the mask settings it was made with.
class MaskedOp : public IM_Op
{
public:
    // Both execute methods succeed without touching a pixel: these tests look at how the steps are
    // wired, not at image results.
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return 2; }
};

// A node whose getImOp copies the mask action and channel into public members, so a test can see
// what the cook read. If either read fails it returns null and makes no operation.
class TestMasked : public COP_MaskSimple
{
public:
    TestMasked(const char *name, OP_Operator *op, bool invert = true)
        : COP_MaskSimple(name, nullptr, op, invert)
    {
    }
    bool reloadFromText(const char *) override { return false; }
    IM_Op *getImOp(const IM_Context &context) override
    {
        if (!getMaskAction(action, context.getFrame()) ||
            !getMaskChannel(channel, context.getFrame()))
            return nullptr;
        // The caller takes over this reference; the count of two checked in the cook test leaves
        // no room for one kept here.
        return new MaskedOp;
    }
    int action = -1, channel = -1;
};

// Leaves getImOp to the base class, whose report is what MissingOperationIsReported checks.
class Unfinished : public COP_MaskSimple
{
public:
    Unfinished(const char *name, OP_Operator *op) : COP_MaskSimple(name, nullptr, op, true) {}
    bool reloadFromText(const char *) override { return false; }
};

class COPMaskSimple : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        // The 7 is the channel selection default that ParametersAndLabels reads back.
        COP_MaskSimple::addParms(&templates, true, true, 7);
        myOp.reset(new OP_Operator("masked", "Masked", &templates, nullptr, "", 1, 2, 1, 1, 0));
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        image.reset(new COP_TestSource("image", nullptr, mySourceOp.get()));
        mask.reset(new COP_TestSource("mask", nullptr, mySourceOp.get()));
        node.reset(new TestMasked("masked", myOp.get()));
        // Only the image is connected, so each test starts without a mask and connects one itself
        // when it needs it.
        ASSERT_TRUE(node->setInput(0, image.get(), 0));
    }
    void TearDown() override
    {
        // Nodes are released before the operators they were constructed with.
        node.reset();
        image.reset();
        mask.reset();
        myOp.reset();
        mySourceOp.reset();
        COP_Fixture::TearDown();
    }
    bool enabled(const char *name)
    {
        // The result of findParm is used unchecked, so the name must be a parameter of the node.
        return node->findParm(name)->getFlags() & PRM_Base::FLAG_ENABLED;
    }
    int channelParm()
    {
        int value = -1;
        node->evalInt("mask_channel", value, UT_Frame(1.0f));
        return value;
    }
    void maskChannels(int channels)
    {
        mask->setDesc(IM_ImgDesc(IM_Region(8, 8), 0, channels));
        // Marking the mask out of date is what lets the node notice the new channel count; the
        // tests call no update themselves.
        mask->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }

    std::unique_ptr<OP_Operator> myOp, mySourceOp;
    std::unique_ptr<COP_TestSource> image, mask;
    std::unique_ptr<TestMasked> node;
    const IM_Context at1{UT_Frame(1.0f)};
};

} // namespace

TEST_F(COPMaskSimple, ParametersAndLabels)
{
    int value = -1;
    ASSERT_TRUE(node->getChannelSelect(value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 7);
    ASSERT_TRUE(node->getMaskAction(value, UT_Frame(1.0f)));
    // Without a mask the action reads 2 and its parameter is disabled; once a mask is connected
    // the same call gives 1.
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(enabled("mask_action"));
    EXPECT_FALSE(enabled("mask_channel"));
    EXPECT_FALSE(enabled("mask_invert"));
    EXPECT_STREQ(node->getInputLabel(0), "Input Image");
    EXPECT_STREQ(node->getInputLabel(2), "Mask Image    (optional)");
    EXPECT_FALSE(node->isMaskRequired());

    PRM_DeclList bare;
    COP_MaskSimple::addParms(&bare, false, false, 31);
    EXPECT_EQ(bare.entries(), 2);
    COP_MaskSimple::addParms(nullptr, true, true, 31);
    OP_Operator plainOp("plain", "Plain", &bare, nullptr, "", 1, 2, 1, 1, 0);
    TestMasked plain("plain", &plainOp, false);
    // Starts true so that the check below proves getMaskInvert wrote false, as a node built
    // without inversion must.
    bool invert = true;
    EXPECT_TRUE(plain.getMaskInvert(invert, UT_Frame(1.0f)));
    EXPECT_FALSE(invert);
}

TEST_F(COPMaskSimple, MaskChannelFollowsTheMask)
{
    maskChannels(4);
    ASSERT_TRUE(node->setInput(1, mask.get(), 0));
    // The automatic choice is the mask's last channel: index 3 of four here, and index 0 once the
    // mask has a single channel.
    EXPECT_EQ(channelParm(), 3);
    EXPECT_TRUE(enabled("mask_action"));
    EXPECT_TRUE(enabled("mask_invert"));
    int action = -1;
    ASSERT_TRUE(node->getMaskAction(action, UT_Frame(1.0f)));
    EXPECT_EQ(action, 1);
    maskChannels(1);
    EXPECT_EQ(channelParm(), 0);

    // A value the user set stays.
    node->getParm("mask_channel")->setFlag(PRM_Base::FLAG_USER_SET, true);
    // Back to four channels, where the automatic choice would be 3 again; the user's flag keeps
    // the 0.
    maskChannels(4);
    EXPECT_EQ(channelParm(), 0);
    PRM_NameList items;
    const MSG_Address address = node->getAddress();
    COP_MaskSimple::buildMaskChannelChoices(items, &address, "mask_channel");
    // The menu is built from the mask's four channels even though the chosen value is pinned.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMaskSimple, CookWiresImageMaskAndInversion)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = node->getOutputOp(at1, list);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getInput(1), nullptr);
    // Held by the node's kept list and by this request's copy of it only.
    EXPECT_EQ(step->getOp()->getRefCount(), 2);
    EXPECT_EQ(node->action, 2);

    maskChannels(4);
    ASSERT_TRUE(node->setInput(1, mask.get(), 0));
    // Channel n is inverted through bit 1 << n: 2 gives 4 and 0 gives 1. Channel 7 lies beyond the
    // mask's four channels and gives 16, which is 1 << 4.
    const struct
    {
        int channel, bits;
    } cases[] = {{2, 4}, {7, 16}, {0, 1}};
    for (const auto &c : cases)
    {
        node->getParm("mask_invert")->setInt(1, UT_Frame(1.0f), true, true);
        node->getParm("mask_channel")->setInt(c.channel, UT_Frame(1.0f), true, true);
        // A fresh list for each case, so the step found for the mask below comes from this cook
        // and not from an earlier one.
        EXEC_ProcessList masked;
        step = node->getOutputOp(at1, masked);
        ASSERT_NE(step, nullptr);
        EXEC_ProcessNode *inverted = step->getInput(1);
        ASSERT_NE(inverted, nullptr);
        // Inversion is a separate step placed between the mask and the node: a lookup operation
        // holding one inverse filter, limited to the selected channel.
        auto *lut = dynamic_cast<IM_ApplyLUT *>(inverted->getOp());
        ASSERT_NE(lut, nullptr) << c.channel;
        ASSERT_EQ(lut->getFilters().size(), 1u);
        auto *filter = dynamic_cast<IM_InverseFilter *>(lut->getFilters()[0]);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getChannelMask(), c.bits) << c.channel;
        EXPECT_EQ(lut->getRefCount(), 2);
        // The inserted step has no address to notify, unlike a step that stands for a node.
        EXPECT_TRUE(inverted->getNotifyAddresses().empty());
        // Closes the chain: the mask's own step feeds the inversion, which feeds input 1 of the
        // node's step.
        EXPECT_EQ(inverted->getInput(0), masked.findStep(mask->getAddress(), at1));
    }

    // Inversion off: the mask's own step.
    node->getParm("mask_invert")->setInt(0, UT_Frame(1.0f), true, true);
    EXEC_ProcessList plain;
    step = node->getOutputOp(at1, plain);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getInput(1), plain.findStep(mask->getAddress(), at1));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMaskSimple, MissingOperationIsReported)
{
    Unfinished unfinished("u", myOp.get());
    ASSERT_TRUE(unfinished.setInput(0, image.get(), 0));
    EXEC_ProcessList list;
    // The report goes to standard output, so the capture wraps just the cook and is ended before
    // the checks.
    testing::internal::CaptureStdout();
    EXPECT_EQ(unfinished.getOutputOp(at1, list), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(printed.rfind("Virtual member: ", 0), 0u) << printed;
    // The message names the derived class, not the base that prints it. A substring search allows
    // for text before the name, such as a spelling of the unnamed namespace.
    EXPECT_NE(printed.find("Unfinished::getImOp must be defined in file lib/COP/COP_MaskSimple"),
              std::string::npos)
        << printed;
}
