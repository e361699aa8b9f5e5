// The colour node types: the channel swap, its entries following the
// output channel count, its input checks and the one combine step it
// cooks; the colour curves; the colour correction layers.

#include "CCCurveModifier.h"
#include "COP_ChannelSwap.h"
#include "COP_ColorCorrect.h"
#include "COP_ColorCurvesFilter.h"
#include "COP_MaskSimple.h"
#include "COP_TestNodeTypes.h"

#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BrightnessFilter.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "IM_HueAdjust.h"
#include "IM_InverseFilter.h"
#include "IM_Monochrome.h"
#include "OP_Operator.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"
#include "IM_Combine.h"
#include "IM_Pad.h"
#include "FC_Curve.h"
#include "UT_Value.h"
#include "OP_Creator.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a small project of sources "a" and "b" and a node "n" under test, then turns what "n"
// cooks to into short strings, so a whole chain of steps can be compared with one literal.
// entries() does the same for a parameter list. The two describe() overloads, picked by static
// type, cover operations and the look-up filters they hold.
class COPColorNodes : public COP_NodeTypesFixture
{
protected:
    // "a" and "b", test sources, and "n" of the type over the inputs.
    void makeNode(const std::string &type, const std::string &inputs,
                  const std::string &statements)
    {
        // Both sources are made even when the inputs name one or none, so a test can set up "a"
        // and "b" alike for each of its cases. The statements go in front of the closing brace as
        // they are, so non-empty ones must end with a newline.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = " + type + "( " + inputs +
                         " )\n{\n" + statements + "}\n\n"));
        ASSERT_EQ(errors(), "");
    }
    // The tokens of the node's list entries, and their template names.
    std::string entries(const char *list = "channel_list")
    {
        auto *n = get<COP_Node>("n");
        PRM_List *l = n ? dynamic_cast<PRM_List *>(n->findParm(list)) : nullptr;
        if (!l)
            return "<none>";
        std::string out;
        for (unsigned i = 0; i < l->getNumParms(); ++i)
        {
            UT_CharString token;
            PRM_Base *item = l->getParm(i);
            // Evaluated as a string, a menu entry gives its token, such as "input1.red", and not
            // its number. The expected texts therefore don't depend on how the menu is numbered.
            if (!n->evalString(item->getId(), token, UT_Frame(1.0f)))
                return "<unreadable>";
            out += std::string(out.empty() ? "" : " ") + item->getDecl()->getName().buffer() +
                   "=" + token.buffer();
        }
        return out;
    }
    // The steps from the node's output back to input "a": one word per
    // operation, look-up tables with their filters' first slots.
    std::string chain(EXEC_ProcessNode *step, const EXEC_ProcessList &list)
    {
        // The step of "a" is the stopping point. If it is not in the list this is null, the walk
        // runs off the end of the chain and the result carries the "<not from a>" mark.
        EXEC_ProcessNode *input = list.findStep(node("a")->getAddress(), output());
        std::string out;
        // Follows input 0, the image, so a mask on input 1 does not appear in the text. Each
        // operation is put in front of the earlier ones, which makes the result read from source
        // to output, as in "[bright 2,0/7] > [bright 0.5,0/7]". A node that passes "a" through
        // starts at the stopping step and gives an empty string.
        for (; step && step != input; step = step->getNumInputs() ? step->getInput(0) : nullptr)
            out = describe(step->getOp()) + (out.empty() ? "" : " > ") + out;
        return step ? out : "<not from a> " + out;
    }
    // "%g" drops trailing zeros, so 1.0 prints as "1" and 0.5 as "0.5". The result is also pasted
    // into parameter statements, not just compared.
    static std::string number(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    // The part after the slash is the filter's channel mask, so "gamma 0.5/7" is an exponent of
    // 0.5 in slot 0 under mask 7. The other slots are not printed, and a difference confined to
    // them goes unnoticed here.
    static std::string describe(const IM_ApplyLUTFilter *f)
    {
        std::string mask = "/" + std::to_string(f->getChannelMask());
        if (auto *b = dynamic_cast<const IM_BrightnessFilter *>(f))
            return "bright " + number(b->getBrightness(0)) + "," + number(b->getOffset(0)) + mask;
        if (auto *c = dynamic_cast<const IM_ContrastFilter *>(f))
            return "contrast " + number(c->getContrast(0)) + "," + number(c->getPivot(0)) + mask;
        if (auto *g = dynamic_cast<const IM_GammaFilter *>(f))
            return "gamma " + number(g->getExponent(0)) + mask;
        if (dynamic_cast<const IM_InverseFilter *>(f))
            return "invert" + mask;
        if (auto *r = dynamic_cast<const IM_BitDepthRemapFilter *>(f))
            return "stretch " + number(r->getBlackIn(0)) + "," + number(r->getWhiteOut(0)) + mask;
        if (dynamic_cast<const COP_ColorCurvesFilter *>(f))
            return "curves" + mask;
        // A modifier wraps other filters, so this calls itself for each of them. Both masks are
        // printed: in "range(bright 1.5,0/7)/7" the inner 7 belongs to the brightness filter and
        // the outer one to the modifier.
        if (auto *m = dynamic_cast<const CCCurveModifier *>(f))
        {
            std::string inner;
            for (const IM_ApplyLUTFilter *i : m->getFilters())
                inner += (inner.empty() ? "" : ", ") + describe(i);
            return "range(" + inner + ")" + mask;
        }
        // An unknown filter type yields "?", which matches none of the expected chains. A new
        // filter kind needs its own branch before a test can name it.
        return "?";
    }
    static std::string describe(IM_Op *op)
    {
        // The brackets enclose one step. Two filters sharing a step read "[x; y]", while two steps
        // read "[x] > [y]", so the tests notice when filters are merged or split.
        if (auto *lut = dynamic_cast<IM_ApplyLUT *>(op))
        {
            std::string out;
            for (const IM_ApplyLUTFilter *f : lut->getFilters())
                out += (out.empty() ? "" : "; ") + describe(f);
            return "[" + out + "]";
        }
        // The second number is an offset, not the parameter itself: a saturation of 0.5 is
        // expected as -0.5, the distance from a neutral 1.
        if (auto *h = dynamic_cast<IM_HueAdjust *>(op))
            return "hue " + number(h->getOffset()[0]) + "," + number(h->getOffset()[1]) + "/" +
                   std::to_string(h->getChannelMask());
        // No channel mask is printed here, so the expected text for a monochrome layer can't show
        // whether one was applied.
        if (auto *m = dynamic_cast<IM_Monochrome *>(op))
            return "mono " + std::to_string(m->getLuminanceType()) + "," +
                   number(m->getAmount());
        // Channels are printed relative to the first channel of input 1, so the default red and
        // green entries read "swap 0,1".
        if (auto *c = dynamic_cast<IM_Combine *>(op))
        {
            std::string out;
            for (int e : c->getChannels())
                out += (out.empty() ? "" : ",") + number(float(e - IM_Combine::CHANNEL_A));
            return "swap " + out;
        }
        return "?";
    }
    // The context of the node's first output at frame 1. Steps are looked up by node address
    // together with this context, and the same one serves checkInputs() and getInfo(), so all of
    // them speak of the same image.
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
    // With no statements the node has four entries: the first three map to the matching channels
    // of input 1 and the fourth is white.
    makeNode("channelswap", "a", "");
    EXPECT_EQ(entries(), "swap_channel_red=input1.red swap_channel_green=input1.green "
                         "swap_channel_blue=input1.blue swap_channel_alpha=white");
    setParms("n", "channels_out: 1;\n");
    EXPECT_EQ(entries(), "swap_channel_red=input1.red");
    // The count goes from 1 to 6 in the same text that sets entry 0. Green, blue and alpha were
    // dropped by the previous change, so they come back with their default mapping, and entries
    // from the fourth on are white. Input 2 is not connected, yet the entry keeps "input2.10", as
    // the list itself does not check inputs.
    setParms("n", "channels_out: 6;\n  channel_list\n  {\n    channel_list[0]: \"input2.10\";\n  }\n");
    EXPECT_EQ(entries(), "swap_channel_red=input2.10 swap_channel_green=input1.green "
                         "swap_channel_blue=input1.blue swap_channel_alpha=white "
                         "swap_channel_5=white swap_channel_6=white");
    // An entry added beyond the count is removed again.
    auto *n = get<COP_ChannelSwap>("n");
    PRM_Id list, item;
    ASSERT_TRUE(n->getParmAddress("channel_list", list));
    // Adding succeeds and the node takes the surplus entry away afterwards, so the address
    // returned in "item" is not one to go on using.
    ASSERT_TRUE(n->addListItem(list, "swap_channel_7", item));
    EXPECT_EQ(n->getListSize("channel_list"), 6u);
    // Ten at most, whatever a file says.
    setParms("n", "channels_out: 12;\n");
    // The request for 12 is cut to 10 without an error message, as the check on errors() below
    // confirms.
    EXPECT_EQ(n->getListSize("channel_list"), 10u);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPColorNodes, ChannelSwapInputChecks)
{
    // A channel needs as many input channels as its position: "input2.blue" is the third, so it
    // fails with two channels and passes with three. Luminance is content with a single channel.
    // In the last case three default entries read the missing input 1, yet one message is
    // expected, not three.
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
         "Input 1 needs at least 5 channels in node 'n'"},
        {"a, b", "channel_list\n{\n channel_list[1]: \"input2.luminance\";\n}\n", 4, 1, ""},
        {"a, b", "channel_list\n{\n channel_list[3]: \"input2.blue\";\n}\n", 4, 2,
         "Input 2 needs at least 3 channels in node 'n'"},
        {"a, b", "channel_list\n{\n channel_list[3]: \"input2.blue\";\n}\n", 4, 3, ""},
        // Only constants: no input is needed.
        {"", "channels_out: 2;\nchannel_list\n{\n channel_list[0]: \"black\";\n"
             " channel_list[1]: \"white\";\n}\n", 4, 4, ""},
        {"", "", 4, 4, "Input image 1 is not connected"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.inputs) + "\n" + c.statements);
        // makeNode() defines "a", "b" and "n" anew, so the nodes of the previous case have to go
        // first. Pointers to them end here too, which is why "n" is fetched again in each pass.
        resetProject();
        makeNode("channelswap", c.inputs, c.statements);
        setSource("a", 8, 4, 0, c.channelsA);
        setSource("b", 8, 4, 0, c.channelsB);
        // The return value and the messages must agree: true goes with no message, false with
        // exactly the text of the case.
        EXPECT_EQ(get<COP_Node>("n")->checkInputs(output()), std::string(c.error).empty());
        EXPECT_EQ(errors(), c.error);
    }
}

// One combine over both inputs, each brought to the deeper depth and the
// union of the windows; the entries become the combine's channels.
TEST_F(COPColorNodes, ChannelSwapCombinesConformedInputs)
{
    // Names all five entries in the list header so that channel_list[4] has something to refer to.
    // Entry 3 is left unset on purpose of the expectation below, where it has to come out as the
    // default white.
    makeNode("channelswap", "a, b",
             "channels_out: 5;\nluminance_type: \"pal\";\nchannel_list: swap_channel_red swap_channel_green "
             "swap_channel_blue swap_channel_alpha swap_channel_5\n{\n"
             " channel_list[0]: \"input2.blue\";\n channel_list[1]: \"input1.luminance\";\n"
             " channel_list[2]: \"black\";\n channel_list[4]: \"input2.luminance\";\n}\n");
    setSource("a", 8, 4, 0, 4);
    auto *b = get<COP_TestSource>("b");
    // This window is 6 by 10 with its corner at (-2, 1), depth 2 and three channels. It overlaps
    // "a" only in part and is deeper, so both the union of windows and the raising of depth have
    // work to do.
    b->setDesc(IM_ImgDesc(IM_Region(6, 10, -2, 1), 2, 3));
    // The description was changed directly on the source, so the change is announced by hand for
    // all frames; results kept from the former description must not be reused.
    b->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    auto *combine = step ? dynamic_cast<IM_Combine *>(step->getOp()) : nullptr;
    ASSERT_NE(combine, nullptr) << errors();
    // In entry order: blue of input 2, luminance of input 1, black, the default white, and
    // luminance of input 2. The low digits of the first value hold the channel's index, 2 for
    // blue.
    EXPECT_EQ(combine->getChannels(),
              (std::vector<int>{0x60002, 0x30000, 0x10000, 0x20000, 0x40000}));
    EXPECT_EQ(combine->getLuminanceType(), 2);
    IM_ImgDesc desc;
    ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, output()));
    // Input 1 spans 0 to 8 across and 0 to 4 up, input 2 spans -2 to 4 and 1 to 11. The union runs
    // from -2 to 8 and 0 to 11, which is 10 by 11 with its corner at (-2, 0).
    EXPECT_EQ(desc.getWindow(), IM_Region(10, 11, -2, 0));
    EXPECT_EQ(desc.getBitDepth(), 2);
    // The output's channel count is that of the entries, here 5, and not the 4 or 3 of either
    // input.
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
    // One step behind the pad of input 1 sits the change of depth from 0 to 2.
    auto *raise = dynamic_cast<IM_ApplyLUT *>(step->getInput(0)->getInput(0)->getOp());
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->getBitDepth(), 2);
    // Input 2 already has the output depth, so its pad stands directly on the source's own step
    // with no conversion between them.
    EXPECT_EQ(step->getInput(1)->getInput(0), list.findStep(node("b")->getAddress(), output()));

    // Constants only: no input steps, the window of the connected inputs.
    resetProject();
    // White needs no image, so the combine is cooked without any input. With nothing connected
    // there is no window to take over, and an empty one is expected instead of an error.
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
// A brightness node cooked again after an edit upstream, at frames 1 and
// 10, multiplies and offsets by the values its lists give at that frame,
// through every way they change: an edit, keys, an expression of the frame,
// and a constant again.
TEST_F(COPColorNodes, BrightnessFactorsFollowTheValuesOfTheirLists)
{
    // "u" stands between the source and the tested node so that something above "n" can be edited
    // without touching the parameters of "n".
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nu = brightness( a )\n{\n}\n\n"
                     "n = brightness( u )\n{\n}\n\n"));
    auto *n = get<COP_Node>("n");
    // The cases run in order on one node and build on each other: the expression replaces the red
    // keys while the green offset is still keyed, and the last case turns both back into
    // constants.
    const struct
    {
        const char *change;
        std::function<void()> apply;
    } cases[] = {
        {"defaults", [] {}},
        {"an edit", [&] { setParms("n", "brightness_list.red: 0.5;\noffset_list.green: 0.25;\n"); }},
        {"keys",
         [&] {
             for (const char *parm : {"brightness_list.red", "offset_list.green"})
             {
                 // Two keys with different values, 0.25 at frame 1 and 2 at frame 10, so factors
                 // left over from the other frame would show as a mismatch.
                 ASSERT_TRUE(n->getParm(parm)->setKey(UT_Value(0.25f), UT_Frame(1.0f), true));
                 ASSERT_TRUE(n->getParm(parm)->setKey(UT_Value(2.0f), UT_Frame(10.0f), true));
             }
         }},
        {"an expression",
         [&] {
             // The expression covers frames -10000 to 10000, so both tested frames fall inside it:
             // it gives 0.25 at frame 1 and 2.5 at frame 10.
             setParms("n", "brightness_list.red: constant 0@-10000 expression( \"$F / 4\" ) "
                           "0@10000 constant;\n");
         }},
        {"a constant again", [&] { setParms("n", "brightness_list.red: 0.75;\noffset_list.green: 0.5;\n"); }},
    };
    float upstream = 1.0f;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        for (float frame : {1.0f, 10.0f})
        {
            SCOPED_TRACE(frame);
            // A new value for each cook, 1.125, then 1.25 and so on up to 2.25, so "u" really
            // changes each time. Steps of 1/8 are exact in a float and print without rounding.
            upstream += 0.125f;
            setParms("u", "brightness_list.red: " + number(upstream) + ";\n");
            std::vector<UT_Value> factors, offsets;
            // The expected numbers are read from the node's own lists at the same frame and not
            // written out, so one comparison serves constants, keys and expressions.
            ASSERT_TRUE(n->evalList("brightness_list", factors, UT_Frame(frame)));
            ASSERT_TRUE(n->evalList("offset_list", offsets, UT_Frame(frame)));
            ASSERT_EQ(factors.size(), 6u);
            ASSERT_EQ(offsets.size(), 6u);
            EXEC_ProcessList list;
            auto *lut = opOf<IM_ApplyLUT>("n", list, IM_Context(UT_Frame(frame)));
            ASSERT_NE(lut, nullptr) << errors();
            ASSERT_EQ(lut->getFilters().size(), 1u);
            auto *filter = dynamic_cast<const IM_BrightnessFilter *>(lut->getFilters()[0]);
            ASSERT_NE(filter, nullptr);
            for (int k = 0; k < 5; ++k)
            {
                // Entry 1 of the list is red and belongs to slot 0 of the filter, hence k + 1. The
                // six entries thus leave entry 0 without a slot of its own in this comparison.
                // Equality is exact because the values are expected to arrive unaltered.
                EXPECT_EQ(filter->getBrightness(k), factors[size_t(k + 1)].getFloat()) << k;
                EXPECT_EQ(filter->getOffset(k), offsets[size_t(k + 1)].getFloat()) << k;
            }
        }
    }
    // The keys and the expression move the values with the frame.
    std::vector<UT_Value> at1, at10;
    // The last case left constants, so the keys are set again. This shows that the values do
    // differ between the frames, without which the comparisons above would prove nothing about
    // following the frame.
    ASSERT_TRUE(n->getParm("brightness_list.red")->setKey(UT_Value(0.25f), UT_Frame(1.0f), true));
    ASSERT_TRUE(n->getParm("brightness_list.red")->setKey(UT_Value(2.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(n->evalList("brightness_list", at1, UT_Frame(1.0f)));
    ASSERT_TRUE(n->evalList("brightness_list", at10, UT_Frame(10.0f)));
    EXPECT_NE(at1[1].getFloat(), at10[1].getFloat());
    EXPECT_EQ(errors(), "");
}

// A brightness node cooked, then changed around and cooked again: its factors
// and offsets are those its lists give, whether only its enabled flags
// turned (for other input channels) or a value changed as well, before or
// after the flags.
TEST_F(COPColorNodes, BrightnessValuesAcrossAFlagRefresh)
{
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = brightness( a )\n{\n}\n\n"));
    auto *n = get<COP_Node>("n");
    // The cases share one node and build on each other, with the source going through 3, 4, 1, 4
    // and 1 channels. Their order matters, since each one starts from the flags and values the one
    // before left.
    const struct
    {
        const char *change;
        std::function<void()> apply;
    } cases[] = {
        {"the channels", [&] { setSource("a", 8, 4, 0, 3); }},
        {"a value, then the channels",
         [&] {
             setParms("n", "brightness_list.red: 0.5;\n");
             setSource("a", 8, 4, 0, 4);
         }},
        {"the channels, shown, then a value",
         [&] {
             // With one channel the input has no alpha, so the offset changed next belongs to an
             // entry the input lacks. The refresh in between brings the flags up to date before
             // the value changes.
             setSource("a", 8, 4, 0, 1);
             n->refreshParmFlags();
             setParms("n", "offset_list.alpha: 0.25;\n");
         }},
        {"a value, shown, then the channels",
         [&] {
             setParms("n", "brightness_list.green: 1.5;\n");
             n->refreshParmFlags();
             setSource("a", 8, 4, 0, 4);
         }},
        {"the channels back", [&] { setSource("a", 8, 4, 0, 1); }},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.change);
        {
            // This first cook gives the node an earlier result to start from, so the cook after
            // the change has something stale it could wrongly reuse. The block ends the list's
            // life before the change is made.
            EXEC_ProcessList list;
            ASSERT_NE(opOf<IM_ApplyLUT>("n", list, IM_Context(UT_Frame(1.0f))), nullptr)
                << errors();
        }
        c.apply();
        std::vector<UT_Value> factors, offsets;
        ASSERT_TRUE(n->evalList("brightness_list", factors, UT_Frame(1.0f)));
        ASSERT_TRUE(n->evalList("offset_list", offsets, UT_Frame(1.0f)));
        ASSERT_EQ(factors.size(), 6u);
        ASSERT_EQ(offsets.size(), 6u);
        EXEC_ProcessList list;
        auto *lut = opOf<IM_ApplyLUT>("n", list, IM_Context(UT_Frame(1.0f)));
        ASSERT_NE(lut, nullptr) << errors();
        ASSERT_EQ(lut->getFilters().size(), 1u);
        auto *filter = dynamic_cast<const IM_BrightnessFilter *>(lut->getFilters()[0]);
        ASSERT_NE(filter, nullptr);
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ(filter->getBrightness(k), factors[size_t(k + 1)].getFloat()) << k;
            EXPECT_EQ(filter->getOffset(k), offsets[size_t(k + 1)].getFloat()) << k;
        }
    }
    EXPECT_EQ(errors(), "");
}

// A brightness node's step after each change of its mask settings or of
// the mask's wiring, at frames 1 and 10: the channel selection, mask mode
// and mask channel are those the node's parameters give at that frame.
TEST_F(COPColorNodes, BrightnessMaskSettingsFollowTheirParameters)
{
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nm = src( )\n{\n}\n\n"
                     "n = brightness( a )\n{\n}\n\n"));
    // Four channels, so that the mask channel 2 chosen later exists in the mask image.
    setSource("m", 8, 4, 0, 4);
    auto *n = get<COP_MaskSimple>("n");
    auto *m = get<COP_Node>("m");
    // The cases accumulate on one node. The mask's action and channel are changed while it is
    // wired, then it is unwired and wired again, so the settings have to survive a spell without a
    // mask input.
    const struct
    {
        const char *change;
        std::function<void()> apply;
    } cases[] = {
        {"defaults", [] {}},
        {"the selection", [&] { setParms("n", "channel_select: 5;\n"); }},
        {"mask wired", [&] { ASSERT_TRUE(n->setInput(1, m)); }},
        {"the action", [&] { setParms("n", "mask_action: \"mix\";\n"); }},
        {"the mask channel", [&] { setParms("n", "mask_channel: 2;\n"); }},
        {"the selection keyed",
         [&] {
             // 3 and 12 have no bit in common, so a selection kept from the other frame can't pass
             // for the right one.
             ASSERT_TRUE(n->getParm("channel_select")->setKey(UT_Value(3), UT_Frame(1.0f), true));
             ASSERT_TRUE(n->getParm("channel_select")->setKey(UT_Value(12), UT_Frame(10.0f), true));
         }},
        {"mask unwired", [&] { ASSERT_TRUE(n->setInput(1, nullptr)); }},
        {"the selection constant again", [&] { setParms("n", "channel_select: 6;\n"); }},
        {"mask wired again", [&] { ASSERT_TRUE(n->setInput(1, m)); }},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        // Going back to frame 1 after frame 10 catches a step that follows the frame forwards but
        // then sticks.
        for (float frame : {1.0f, 10.0f, 1.0f})
        {
            SCOPED_TRACE(frame);
            int action = -1, channel = -1, select = -1;
            // The node's own reading of its settings is the reference for the cooked step. The
            // variables start at -1, so an output left unfilled does not look like a real setting.
            ASSERT_TRUE(n->getMaskSettings(action, channel, select, UT_Frame(frame)));
            EXEC_ProcessList list;
            auto *lut = opOf<IM_ApplyLUT>("n", list, IM_Context(UT_Frame(frame)));
            ASSERT_NE(lut, nullptr) << errors();
            ASSERT_EQ(lut->getFilters().size(), 1u);
            EXPECT_EQ(lut->getFilters()[0]->getChannelMask(), select);
            EXPECT_EQ(lut->getMaskMode(), action);
            EXPECT_EQ(lut->getMaskChannel(), channel);
        }
    }
    EXPECT_EQ(errors(), "");
}

// The source's channels change under a chain of two brightness nodes: the
// entries of the last node's lists (and of the one above it) follow once a
// panel shows them or a cook asks, whatever the change before.
TEST_F(COPColorNodes, BrightnessFlagsBelowASourceChangeFollowIt)
{
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nb1 = brightness( a )\n{\n}\n\n"
                     "b2 = brightness( b1 )\n{\n}\n\n"));
    // A parameter that can't be found counts as disabled, so a misspelt name fails where an
    // enabled entry is expected but would go unnoticed where a disabled one is.
    auto enabled = [this](const char *node, const char *entry) {
        PRM_Base *parm = get<COP_Node>(node)->findParm(entry);
        return parm && parm->hasFlag(PRM_Base::FLAG_ENABLED);
    };
    // Each count differs from the one before it, so at least one flag must turn in every step
    // after the first. Showing and cooking alternate, which makes each of them pick up from flags
    // the other way left behind.
    const struct
    {
        int channels;
        bool cook;
    } cases[] = {{3, false}, {4, true}, {1, false}, {3, true}, {4, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.channels) + (c.cook ? " cooked" : " shown"));
        setSource("a", 8, 4, 0, c.channels);
        if (c.cook)
        {
            EXEC_ProcessList list;
            ASSERT_NE(cook("b2", list), nullptr) << errors();
        }
        else
            get<COP_Node>("b2")->refreshParmFlags();
        for (const char *node : {"b1", "b2"})
        {
            EXPECT_EQ(enabled(node, "brightness_list.red"), true) << node;
            // Blue is the third channel and alpha the fourth, so they need 3 and 4 input channels.
            // Red stays enabled throughout, as no case has fewer than one.
            EXPECT_EQ(enabled(node, "brightness_list.blue"), c.channels >= 3) << node;
            EXPECT_EQ(enabled(node, "brightness_list.alpha"), c.channels >= 4) << node;
        }
    }
    EXPECT_EQ(errors(), "");
}

// A brightness node's flags after each change around it, by cook or by a
// panel's refresh, equal those of a node made fresh in its place: whether
// its input's channels or wiring or its mask's wiring moved (the flags
// must follow) or only a value upstream did (they stay as they are).
TEST_F(COPColorNodes, BrightnessFlagsAfterEachChangeAroundIt)
{
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nm = src( )\n{\n}\n\n"
                     "b1 = brightness( a )\n{\n}\n\nb2 = brightness( b1 )\n{\n}\n\n"));
    setSource("m", 8, 4, 0, 1);
    auto *b1 = get<COP_Node>("b1");
    auto *b2 = get<COP_Node>("b2");
    auto *m = get<COP_Node>("m");
    // The order of these names is the order of digits in the expected strings: four brightness
    // entries, the alpha offset, then three mask parameters. "11100000" means red, green and blue
    // are enabled and the rest are not.
    const char *entries[] = {"brightness_list.red",  "brightness_list.green",
                             "brightness_list.blue", "brightness_list.alpha",
                             "offset_list.alpha",    "mask_action",
                             "mask_channel",         "mask_invert"};
    // Gives one character per entry, with "?" for a parameter that can't be found, so a missing
    // one is not mistaken for a disabled one.
    auto flags = [&](COP_Node *node) {
        std::string out;
        for (const char *entry : entries)
        {
            PRM_Base *parm = node->findParm(entry);
            out += !parm ? '?' : parm->hasFlag(PRM_Base::FLAG_ENABLED) ? '1' : '0';
        }
        return out;
    };
    // With four channels the first five digits are on, with one just the first. The last three
    // follow the mask's wiring alone and come on together. Without an image input everything is
    // off, whatever the source holds.
    const struct
    {
        const char *change;
        std::function<void()> apply;
        const char *expected;
    } cases[] = {
        {"input channels", [&] { setSource("a", 8, 4, 0, 3); }, "11100000"},
        {"an upstream value", [&] { setParms("b1", "brightness_list.red: 0.5;\n"); }, "11100000"},
        {"input channels", [&] { setSource("a", 8, 4, 0, 4); }, "11111000"},
        {"an upstream value again", [&] { setParms("b1", "brightness_list.red: 0.7;\n"); },
         "11111000"},
        {"input disconnected", [&] { ASSERT_TRUE(b2->setInput(0, nullptr)); }, "00000000"},
        {"input connected", [&] { ASSERT_TRUE(b2->setInput(0, b1)); }, "11111000"},
        {"mask wired", [&] { ASSERT_TRUE(b2->setInput(1, m)); }, "11111111"},
        {"an upstream value, masked", [&] { setParms("b1", "brightness_list.red: 0.9;\n"); },
         "11111111"},
        {"mask unwired", [&] { ASSERT_TRUE(b2->setInput(1, nullptr)); }, "11111000"},
        {"fewer input channels", [&] { setSource("a", 8, 4, 0, 1); }, "10000000"},
    };
    // The whole table runs twice on the same nodes, first by refresh and then by cook. It
    // therefore has to end with the wiring it began with, "b2" over "b1" and no mask, or the
    // second pass would start from another state.
    for (bool byCook : {false, true})
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(c.change) + (byCook ? ", cooked" : ", shown"));
            c.apply();
            if (byCook)
            {
                // Without an input the cook fails; its refresh is what counts.
                EXEC_ProcessList list;
                cook("b2", list);
            }
            else
                b2->refreshParmFlags();
            EXPECT_EQ(flags(b2), c.expected);
        }
}

TEST_F(COPColorNodes, ColorCurvesStepAndFlags)
{
    // Without a mask input the expected mode is 2; with "b" wired and the action set to "mix" it
    // is 1. The last case keeps selection 7 for a source of one channel, so the mask is not cut
    // down to the channels present.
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
        // setSource() has just changed the channel count, so the flags are brought up to date
        // before they are read.
        n->updateParmFlags();
        // Starts at 1 to leave out the master curve, which stands for no single channel. The index
        // then equals the channel count a curve needs: with 3 channels red, green and blue are
        // enabled, alpha and other are not.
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
        // All six curves must be there, including those disabled for want of a channel: disabling
        // an entry does not leave a gap in the filter.
        for (int i = 0; i < 6; ++i)
            ASSERT_NE(filter->getCurve(i), nullptr) << i;
        // The red curve of the last case falls from 1 at 0 to 0 at 1.
        float in[3] = {0.25f, 0.25f, 0.25f}, out[3];
        // The filter is applied directly to three values, independent of the source's channel
        // count. A falling line from 1 to 0 turns 0.25 into 0.75, while the default curves return
        // 0.25 unchanged.
        filter->apply(out, in, 1, 3);
        EXPECT_NEAR(out[0], std::string(c.statements).find("red") != std::string::npos ? 0.75f : 0.25f, 1e-5);
        // Green keeps its value in the red case too, which shows that a channel curve acts on its
        // own channel alone.
        EXPECT_FLOAT_EQ(out[1], 0.25f);
        EXPECT_EQ(step->getInput(0), list.findStep(node("a")->getAddress(), output()));
        // Mode 2 goes with no mask step on input 1; otherwise that input must be the very step of
        // "b".
        EXPECT_EQ(step->getInput(1),
                  c.maskMode == 2 ? nullptr : list.findStep(node("b")->getAddress(), output()));
    }
}

TEST_F(COPColorNodes, ColorCorrectHelpKeys)
{
    const UT_PopupHelpEntry *help = COP_ColorCorrect::getHelpTable();
    ASSERT_NE(help, nullptr);
    std::vector<std::string> keys, texts;
    // The table has no stored length; an entry with a null key ends it. Text and document are read
    // without a null check, so an entry without them must hold empty strings.
    for (; help->key; ++help)
    {
        keys.push_back(help->key);
        if (*help->text)
            texts.push_back(help->key);
        EXPECT_STREQ(help->document, "");
    }
    // Adding or removing a key means changing this count, and the first and last key are tied to
    // their places as well.
    EXPECT_EQ(keys.size(), 223u);
    EXPECT_EQ(keys.front(), "colorcorrect");
    EXPECT_EQ(keys.back(), "colorcorrect.mask_channel");
    for (const char *key : {"colorcorrect.adjustments.bright_contrast_gamma.tone.master.brightness_list.red",
                            "colorcorrect.adjustments.swap.channel_list.channel",
                            "colorcorrect.adjustments.printer_lights.lights_per_stop"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "colorcorrect.mask_invert"), keys.end());
    // Asks the help manager by key instead of reading the table, so this also checks that the
    // node's texts can be found through the manager.
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("colorcorrect.mask_action"),
                 "When a mask image is specified, controls how it is used");
    // The few keys that carry a text of their own, in table order.
    EXPECT_EQ(texts, (std::vector<std::string>{"colorcorrect.adjustments.invert.channel_select",
                                               "colorcorrect.channel_select",
                                               "colorcorrect.mask_action",
                                               "colorcorrect.mask_channel"}));
}

// The active layers become one chain of steps after input 1, each under
// the node's channel mask; layers at their defaults add nothing.
TEST_F(COPColorNodes, ColorCorrectLayerWalk)
{
    // Worked values behind the chains: gamma 2 becomes the exponent 1/2, and gamma 0 gives 10000
    // where a division would have no result. Stops are powers of two, so 1 gives a factor of 2 and
    // -1 gives 0.5. An invert layer's own selection 31 is narrowed by the node's 7 to 7. A master
    // tone adjustment comes before the range adjustments of its layer.
    struct Case
    {
        const char *statements;
        const char *chain; // "" when input 1 passes through
    } cases[] = {
        {"", ""},
        {"adjustments: bright_contrast_gamma bright_contrast_gamma\n{\n}\n", ""},
        // Every other kind adds its step even at its defaults.
        {"adjustments: fstops curves\n{\n}\n", "[bright 1,0/7] > [curves/7]"},
        {"adjustments: bright_contrast_gamma\n{\n  adjustments[0].tone.master.gamma: 2;\n}\n",
         "[gamma 0.5/7]"},
        {"adjustments: bright_contrast_gamma\n{\n  adjustments[0].tone.master.gamma: 0;\n}\n",
         "[gamma 10000/7]"},
        {"adjustments: bright_contrast_gamma\n{\n  adjustments[0].tone.shadows.brightness: 1.5;\n}\n",
         "[range(bright 1.5,0/7)/7]"},
        {"adjustments: bright_contrast_gamma\n{\n  adjustments[0].tone.midtones.contrast: 1.2;\n"
         "  adjustments[0].tone.master.offset: 0.25;\n}\n",
         "[bright 1,0.25/7] > [range(contrast 1.2,0.5/7)/7]"},
        {"adjustments: fstops fstops\n{\n  adjustments[0].stops: 1;\n  adjustments[1].stops: -1;\n}\n",
         "[bright 2,0/7] > [bright 0.5,0/7]"},
        {"adjustments: printer_lights\n{\n  adjustments[0].lights: 33;\n}\n", "[bright 2,0/7]"},
        {"channel_select: 7;\nadjustments: invert\n{\n  adjustments[0].channel_select: 31;\n}\n",
         "[invert/7]"},
        {"channel_select: 15;\nadjustments: hueadjust monochrome contrast_stretch\n{\n"
         "  adjustments[0].hue: 90;\n  adjustments[0].saturation: 0.5;\n"
         "  adjustments[1].luminance: \"pal\";\n  adjustments[1].amount: 0.5;\n"
         "  adjustments[2].black_in: 0.25;\n}\n",
         "hue 90,-0.5/15 > mono 2,0.5 > [stretch 0.25,1/15]"},
        {"adjustments: swap\n{\n  adjustments[0].channels_out: 2;\n}\n", "swap 0,1"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeNode("colorcorrect", "a", c.statements);
        // The source is given depth 2 here, the float depth, and the expected chains accordingly
        // hold the layers' steps and no change of depth.
        setSource("a", 8, 4, 2, 4);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_EQ(chain(step, list), c.chain);
        EXPECT_EQ(errors(), "");
    }

    // The default tone ranges: shadows weigh 1 at 0 down to 0 at 0.5,
    // midtones peak at 0.5, highlights rise from 0.5 to 1.
    const struct
    {
        const char *tone;
        float weights[3]; // at 0, 0.5 and 1
    } ranges[] = {{"shadows", {1, 0, 0}}, {"midtones", {0, 1, 0}}, {"highlights", {0, 0, 1}}};
    for (const auto &r : ranges)
    {
        SCOPED_TRACE(r.tone);
        resetProject();
        // A gamma other than the default is needed, as a tone at its defaults adds no step and
        // there would be no curve to look at.
        makeNode("colorcorrect", "a",
                 std::string("adjustments: bright_contrast_gamma\n{\n  adjustments[0].tone.") +
                     r.tone + ".gamma: 2;\n}\n");
        EXEC_ProcessList list;
        auto *lut = opOf<IM_ApplyLUT>("n", list);
        ASSERT_NE(lut, nullptr) << errors();
        auto *modifier = dynamic_cast<const CCCurveModifier *>(lut->getFilters()[0]);
        ASSERT_TRUE(modifier && modifier->getCurve());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(CCCurveModifier::weight(modifier->getCurve(), 0.5f * float(i)),
                        r.weights[i], 1e-6f) << i;
    }
}

// The mask input reaches every masked layer but not a swap; an inactive
// layer takes no part; a layer that cannot be built leaves the node
// without an image instead of a half-corrected one.
TEST_F(COPColorNodes, ColorCorrectMaskInactiveAndFailures)
{
    // The swap comes last, so the cooked step is the swap's and the masked layer is found one step
    // further up on input 0.
    makeNode("colorcorrect", "a, b",
             "mask_action: \"mix\";\nadjustments: fstops swap\n{\n  adjustments[0].stops: 1;\n}\n");
    setSource("a", 8, 4, 2, 4);
    EXEC_ProcessList list;
    EXEC_ProcessNode *swap = cook("n", list);
    ASSERT_NE(swap, nullptr) << errors();
    EXEC_ProcessNode *mask = list.findStep(node("b")->getAddress(), output());
    ASSERT_NE(mask, nullptr);
    // On a swap, input 1 is a second image to take channels from, not a mask, so it has to stay
    // empty here.
    EXPECT_EQ(swap->getInput(1), nullptr);
    EXEC_ProcessNode *stops = swap->getInput(0);
    EXPECT_EQ(stops->getInput(1), mask);
    EXPECT_EQ(dynamic_cast<IM_ApplyLUT *>(stops->getOp())->getMaskMode(), 1);

    auto *n = get<COP_ColorCorrect>("n");
    PRM_List *layers = n->getParmList("adjustments");
    // Switching off both layers leaves the node with nothing to do, though the stops layer still
    // holds a value other than its default.
    for (unsigned i = 0; i < 2; ++i)
        ASSERT_TRUE(n->setParmFlag(layers->getParm(i)->getId(), PRM_Base::FLAG_ACTIVE, false));
    EXEC_ProcessList passed;
    // Both cooks use one list, so a node that passes its input through gives the very same step
    // and the pointers can be compared.
    EXPECT_EQ(cook("n", passed), cook("a", passed));

    // A swap entry beyond input 1's luminance, after a layer that built.
    resetProject();
    makeNode("colorcorrect", "a", "adjustments: fstops swap\n{\n}\n");
    // The reset ended the former node, so the pointer is fetched again before use.
    n = get<COP_ColorCorrect>("n");
    n->updateParmFlags();
    auto *swapList = dynamic_cast<PRM_List *>(n->findParm("adjustments[1].channel_list"));
    PRM_Base *entry = swapList ? swapList->getParm(0) : nullptr;
    ASSERT_NE(entry, nullptr);
    // The number is set by the entry's address and not as a token, which allows a choice that the
    // layer can't use with the one input it has.
    n->setParmValue(entry->getId(), UT_Value(13), UT_Frame(1.0f), true);
    // Reading the messages also clears them, so what the calls above may have reported is not
    // mixed with the error expected from the cook.
    errors();
    EXEC_ProcessList failed;
    // The stops layer before the swap can be built, but its step must not be returned as though
    // the chain were complete.
    EXPECT_EQ(cook("n", failed), nullptr);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
}

// Monochrome and hue layers need three channels: one error per active one.
TEST_F(COPColorNodes, ColorCorrectInputCheck)
{
    makeNode("colorcorrect", "a", "adjustments: monochrome hueadjust monochrome fstops\n{\n}\n");
    auto *n = get<COP_ColorCorrect>("n");
    PRM_List *layers = n->getParmList("adjustments");
    // Two monochrome layers and one hue layer need three channels, the stops layer does not. With
    // 2 channels that makes three errors, or two once the hue layer is switched off. One channel
    // instead of two does not add to the count.
    struct Case
    {
        int channels;
        bool secondActive;
        int errors;
    } cases[] = {{3, true, 0}, {2, true, 3}, {2, false, 2}, {1, false, 2}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.channels);
        setSource("a", 8, 4, 0, c.channels);
        // The node is kept from case to case, so the flag is set both ways each time and does not
        // carry over.
        n->setParmFlag(layers->getParm(1)->getId(), PRM_Base::FLAG_ACTIVE, c.secondActive);
        EXPECT_EQ(n->checkInputs(output()), c.errors == 0);
        std::string expected;
        // The same message is expected once per layer, joined by newlines with none at the end;
        // repeats are not folded into one.
        for (int i = 0; i < c.errors; ++i)
            expected += std::string(i ? "\n" : "") + "Input A needs at least 3 channels in node 'n'";
        EXPECT_EQ(errors(), expected);

    }
}

// A swap layer's entries follow its "channels_out" and keep what the user
// set; the channel members of later layers follow the channels it gives.
TEST_F(COPColorNodes, ColorCorrectSwapUpkeepAndChannelFlags)
{
    makeNode("colorcorrect", "a", "adjustments: contrast_stretch swap fstops\n{\n}\n");
    setSource("a", 8, 4, 0, 3);
    auto *n = get<COP_ColorCorrect>("n");
    n->updateParmFlags();
    // Reads the list afresh at each call, so it shows the entries after the latest change.
    auto swapEntries = [&]() { return entries("adjustments[1].channel_list"); };
    EXPECT_EQ(swapEntries(), "swap_channel_red=input1.red swap_channel_green=input1.green "
                             "swap_channel_blue=input1.blue swap_channel_alpha=white");
    // One layer before the swap and one after it are watched. The first sees the source's 3
    // channels, so blue is enabled and alpha is not. The last sees the swap's default 4, so alpha
    // is enabled there and "other" is not.
    PRM_Base *alpha = n->findParm("adjustments[0].white_in_list.alpha");
    PRM_Base *blue = n->findParm("adjustments[0].black_out_list.blue");
    PRM_Base *fstopsAlpha = n->findParm("adjustments[2].stops_list.alpha");
    PRM_Base *fstopsOther = n->findParm("adjustments[2].stops_list.other");
    ASSERT_TRUE(alpha && blue && fstopsAlpha && fstopsOther);
    EXPECT_FALSE(alpha->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_TRUE(blue->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_TRUE(fstopsAlpha->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_FALSE(fstopsOther->hasFlag(PRM_Base::FLAG_ENABLED));

    PRM_Base *count = n->findParm("adjustments[1].channels_out");
    ASSERT_NE(count, nullptr);
    // Raising the count to 6 must add the entries and enable "other" in the later layer by itself,
    // as updateParmFlags() is not called again.
    n->setParmValue(count->getId(), UT_Value(6), UT_Frame(1.0f), true);
    EXPECT_EQ(swapEntries(), "swap_channel_red=input1.red swap_channel_green=input1.green "
                             "swap_channel_blue=input1.blue swap_channel_alpha=white "
                             "swap_channel_5=white swap_channel_6=white");
    EXPECT_TRUE(fstopsOther->hasFlag(PRM_Base::FLAG_ENABLED));
    // A value the user set stays; one the node set follows the mapping.
    PRM_List *list = dynamic_cast<PRM_List *>(n->findParm("adjustments[1].channel_list"));
    ASSERT_NE(list, nullptr);
    // Both entries are set to 0, which is black, and differ in the last argument alone: true marks
    // the value as the user's, false as the node's own. After the count changes, the first is
    // still black and the second is back at input1.green.
    n->setParmValue(list->getParm(0)->getId(), UT_Value(0), UT_Frame(1.0f), true);
    n->setParmValue(list->getParm(1)->getId(), UT_Value(0), UT_Frame(1.0f), false);
    n->setParmValue(count->getId(), UT_Value(2), UT_Frame(1.0f), true);
    EXPECT_EQ(swapEntries(), "swap_channel_red=black swap_channel_green=input1.green");
    // The swap now gives two channels, so alpha is out of reach for the layer after it.
    EXPECT_FALSE(fstopsAlpha->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_EQ(errors(), "");
}
