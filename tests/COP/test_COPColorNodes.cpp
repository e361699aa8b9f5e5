// The colour node types: the channel swap, its entries following the
// output channel count, its input checks and the one combine step it
// cooks; the colour curves; the colour correction layers.

#include "COP_ChannelSwap.h"
#include "COP_ColorCurvesFilter.h"
#include "COP_MaskSimple.h"
#include "COP_TestNodeTypes.h"

#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_Combine.h"
#include "IM_Pad.h"
#include "FC_Curve.h"
#include "UT_Value.h"
#include "OP_Creator.h"
#include "PRM_List.h"
#include "UT_Value.h"

#include <string>
#include <vector>

namespace {

class COPColorNodes : public COP_NodeTypesFixture
{
protected:
    // "a" and "b", test sources, and "n" of the type over the inputs.
    void makeNode(const std::string &type, const std::string &inputs,
                  const std::string &statements)
    {
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = " + type + "( " + inputs +
                         " )\n{\n" + statements + "}\n\n"));
        ASSERT_EQ(errors(), "");
    }
    // The tokens of the node's list entries, and their template names.
    std::string entries(const char *list = "channel_list")
    {
        auto *n = get<COP_Node>("n");
        PRM_List *l = n ? n->getParmList(list) : nullptr;
        if (!l)
            return "<none>";
        std::string out;
        for (unsigned i = 0; i < l->getNumParms(); ++i)
        {
            UT_CharString token;
            PRM_Base *item = l->getParm(i);
            if (!n->evalString(item->getId(), token, UT_Frame(1.0f)))
                return "<unreadable>";
            out += std::string(out.empty() ? "" : " ") + item->getDecl()->getName().buffer() +
                   "=" + token.buffer();
        }
        return out;
    }
    static IM_Context output()
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }
};

} // namespace

// The entries follow "channels_out": new ones take the default mapping,
// the others keep their values, surplus ones go; changes made while a
// bloc is open are caught up when it ends.
TEST_F(COPColorNodes, ChannelSwapEntriesFollowTheChannelCount)
{
    makeNode("channelswap", "a", "");
    EXPECT_EQ(entries(), "swap_channel_red=input1.red swap_channel_green=input1.green "
                         "swap_channel_blue=input1.blue swap_channel_alpha=white");
    setParms("n", "channels_out: 1;\n");
    EXPECT_EQ(entries(), "swap_channel_red=input1.red");
    setParms("n", "channels_out: 6;\n  channel_list\n  {\n    channel_list[0]: \"input2.10\";\n  }\n");
    EXPECT_EQ(entries(), "swap_channel_red=input2.10 swap_channel_green=input1.green "
                         "swap_channel_blue=input1.blue swap_channel_alpha=white "
                         "swap_channel_5=white swap_channel_6=white");
    // An entry added beyond the count is removed again.
    auto *n = get<COP_ChannelSwap>("n");
    PRM_Id list, item;
    ASSERT_TRUE(n->getParmAddress("channel_list", list));
    ASSERT_TRUE(n->addListItem(list, "swap_channel_7", item));
    EXPECT_EQ(n->getListSize("channel_list"), 6u);
    // Ten at most, whatever a file says.
    setParms("n", "channels_out: 12;\n");
    EXPECT_EQ(n->getListSize("channel_list"), 10u);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPColorNodes, ChannelSwapInputChecks)
{
    struct Case
    {
        const char *inputs;
        const char *statements;
        int channelsA, channelsB;
        const char *error; // "" when the check passes
    } cases[] = {
        {"a", "", 4, 4, ""},
        {"a", "channel_list\n{\n channel_list[0]: \"input2.alpha\";\n}\n", 4, 4,
         "Input image 2 is not connected"},
        {"a", "channel_list\n{\n channel_list[1]: \"input1.5\";\n}\n", 4, 4,
         "Input 1 needs at least 5 channels"},
        {"a, b", "channel_list\n{\n channel_list[1]: \"input2.luminance\";\n}\n", 4, 1, ""},
        {"a, b", "channel_list\n{\n channel_list[3]: \"input2.blue\";\n}\n", 4, 2,
         "Input 2 needs at least 3 channels"},
        {"a, b", "channel_list\n{\n channel_list[3]: \"input2.blue\";\n}\n", 4, 3, ""},
        // Only constants: no input is needed.
        {"", "channels_out: 2;\nchannel_list\n{\n channel_list[0]: \"black\";\n"
             " channel_list[1]: \"white\";\n}\n", 4, 4, ""},
        {"", "", 4, 4, "Input image 1 is not connected"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.inputs) + "\n" + c.statements);
        resetProject();
        makeNode("channelswap", c.inputs, c.statements);
        setSource("a", 8, 4, 0, c.channelsA);
        setSource("b", 8, 4, 0, c.channelsB);
        EXPECT_EQ(get<COP_Node>("n")->checkInputs(output()), std::string(c.error).empty());
        EXPECT_EQ(errors(), c.error);
    }
}

// One combine over both inputs, each brought to the deeper depth and the
// union of the windows; the entries become the combine's channels.
TEST_F(COPColorNodes, ChannelSwapCombinesConformedInputs)
{
    makeNode("channelswap", "a, b",
             "channels_out: 5;\nluminance_type: \"pal\";\nchannel_list: swap_channel_red swap_channel_green "
             "swap_channel_blue swap_channel_alpha swap_channel_5\n{\n"
             " channel_list[0]: \"input2.blue\";\n channel_list[1]: \"input1.luminance\";\n"
             " channel_list[2]: \"black\";\n channel_list[4]: \"input2.luminance\";\n}\n");
    setSource("a", 8, 4, 0, 4);
    auto *b = get<COP_TestSource>("b");
    b->setDesc(IM_ImgDesc(IM_Region(6, 10, -2, 1), 2, 3));
    b->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    auto *combine = step ? dynamic_cast<IM_Combine *>(step->getOp()) : nullptr;
    ASSERT_NE(combine, nullptr) << errors();
    EXPECT_EQ(combine->getChannels(),
              (std::vector<int>{0x60002, 0x30000, 0x10000, 0x20000, 0x40000}));
    EXPECT_EQ(combine->getLuminanceType(), 2);
    IM_ImgDesc desc;
    ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, output()));
    EXPECT_EQ(desc.getWindow(), IM_Region(10, 11, -2, 0));
    EXPECT_EQ(desc.getBitDepth(), 2);
    EXPECT_EQ(desc.getChannels(), 5);
    EXPECT_EQ(desc.getPremultiplied(), 0);
    ASSERT_EQ(step->getNumInputs(), 2);
    // Input 1 is raised to float, then padded; input 2 only padded.
    for (int i = 0; i < 2; ++i)
    {
        auto *pad = dynamic_cast<IM_Pad *>(step->getInput(i)->getOp());
        ASSERT_NE(pad, nullptr) << i;
        EXPECT_EQ(pad->getRegion(), desc.getWindow());
    }
    auto *raise = dynamic_cast<IM_ApplyLUT *>(step->getInput(0)->getInput(0)->getOp());
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->getBitDepth(), 2);
    EXPECT_EQ(step->getInput(1)->getInput(0), list.findStep(node("b")->getAddress(), output()));

    // Constants only: no input steps, the window of the connected inputs.
    resetProject();
    makeNode("channelswap", "",
             "channels_out: 1;\nchannel_list\n{\n channel_list[0]: \"white\";\n}\n");
    EXEC_ProcessList constants;
    step = cook("n", constants);
    ASSERT_NE(step, nullptr) << errors();
    EXPECT_EQ(step->getInput(0), nullptr);
    EXPECT_EQ(step->getInput(1), nullptr);
    ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, output()));
    EXPECT_TRUE(desc.getWindow().isEmpty());
}

// One look-up-table step holding the six curves, under the channel mask
// and the optional mask; the channel curves the input lacks are disabled.
TEST_F(COPColorNodes, ColorCurvesStepAndFlags)
{
    struct Case
    {
        const char *inputs;
        const char *statements;
        int channels;
        int select, maskMode;
    } cases[] = {
        {"a", "", 3, 7, 2},
        {"a, b", "channel_select: 15;\nmask_action: \"mix\";\n", 4, 15, 1},
        {"a", "curve.red: constant `constant 1@0 linear 0@1 constant`@1 constant;\n",
         1, 7, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.inputs) + "\n" + c.statements);
        resetProject();
        makeNode("colorcurves", c.inputs, c.statements);
        setSource("a", 8, 4, 0, c.channels);
        auto *n = get<COP_MaskSimple>("n");
        n->updateParmFlags();
        for (int i = 1; i < 6; ++i)
        {
            const char *names[] = {"master", "red", "green", "blue", "alpha", "other"};
            PRM_Base *curve = n->findParm((std::string("curve.") + names[i]).c_str());
            ASSERT_NE(curve, nullptr) << names[i];
            EXPECT_EQ(curve->hasFlag(PRM_Base::FLAG_ENABLED), i <= c.channels) << names[i];
        }
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *lut = step ? dynamic_cast<IM_ApplyLUT *>(step->getOp()) : nullptr;
        ASSERT_NE(lut, nullptr) << errors();
        ASSERT_EQ(lut->getFilters().size(), 1u);
        auto *filter = dynamic_cast<const COP_ColorCurvesFilter *>(lut->getFilters()[0]);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getChannelMask(), c.select);
        EXPECT_EQ(lut->getMaskMode(), c.maskMode);
        for (int i = 0; i < 6; ++i)
            ASSERT_NE(filter->getCurve(i), nullptr) << i;
        // The red curve of the last case falls from 1 at 0 to 0 at 1.
        float in[3] = {0.25f, 0.25f, 0.25f}, out[3];
        filter->apply(out, in, 1, 3);
        EXPECT_NEAR(out[0], std::string(c.statements).find("red") != std::string::npos ? 0.75f : 0.25f, 1e-5);
        EXPECT_FLOAT_EQ(out[1], 0.25f);
        EXPECT_EQ(step->getInput(0), list.findStep(node("a")->getAddress(), output()));
        EXPECT_EQ(step->getInput(1),
                  c.maskMode == 2 ? nullptr : list.findStep(node("b")->getAddress(), output()));
    }
}
