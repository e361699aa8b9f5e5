// Film log conversion, colour, key and ramp node types: the values they
// hand their operations, the parameters they enable and the inputs they
// refuse.

#include "COP_Gradient.h"
#include "COP_IndexedColor.h"
#include "COP_LumaKey.h"
#include "COP_TestNodeTypes.h"

#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_Gradient.h"
#include "IM_HueAdjust.h"
#include "IM_IndexedGradient.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_LumaKey.h"
#include "IM_Monochrome.h"
#include "IM_VideoSafe.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_SampleRemap.h"
#include "UT_Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Loads small project texts, cooks a node and compares the resulting step, parameter flags, menus
// and error text with expected values. A typical test walks a table of cases: it resets the
// project, reads text that defines the nodes, gives the test sources a size, depth and channel
// count, then cooks into a process list and casts the step's operation to the type it should be.
// The order matters, because flags, menus and channel checks depend on the source descriptors,
// which have to be in place before cooking or updating flags. The fixture's helpers build the
// common one-input project and return null, false or an empty string for something missing, so
// that a comparison fails instead of crashing.
class COPColourNodeTypes : public COP_NodeTypesFixture
{
protected:
    // "src" (a test source) feeding a node "n" of the type with the
    // statements.
    void makeFiltered(const std::string &type, const std::string &statements, int depth = 0,
                      int channels = 4, int width = 16, int height = 8)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void. A failure here ends the helper but not the calling test, which goes on to its next
        // statement.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + type + "( src )\n{\n" + statements +
                         "}\n\n"));
        // The descriptor can be set only once the text has created "src". Tests that expect
        // complaints during the load build their text themselves, because the check below demands
        // an empty log.
        setSource("src", width, height, depth, channels);
        ASSERT_EQ(errors(), "");
    }
    // The enabled flags of a list's members, master first ("1101").
    std::string listFlags(const char *name, const char *list)
    {
        // The node has to exist, since its pointer is used unchecked. A list that is not found
        // gives an empty string, which differs from flags such as "1100" and so shows up as a
        // mismatch.
        PRM_List *l = get<COP_Node>(name)->getParmList(list);
        std::string out;
        for (unsigned i = 0; l && i < l->getNumParms(); ++i)
            out += (l->getParm(i)->getFlags() & PRM_Base::FLAG_ENABLED) ? '1' : '0';
        return out;
    }
    bool enabled(const char *name, const char *parm)
    {
        // A missing parameter yields false, the same as a disabled one. The expectation records a
        // failure of its own, so a misspelt name cannot pass in a case that expects the parameter
        // to be off.
        PRM_Base *p = get<COP_Node>(name)->findParm(parm);
        EXPECT_NE(p, nullptr) << parm;
        return p && (p->getFlags() & PRM_Base::FLAG_ENABLED);
    }
    // Null stands for several things here: no step, an operation other than a lookup table, a
    // table with no filter or more than one, or a single filter of another class. The conversion
    // test relies on the last of these to find out which film filter a node made.
    template <class Filter> const Filter *filterOf(EXEC_ProcessNode *step)
    {
        auto *lut = step ? dynamic_cast<IM_ApplyLUT *>(step->getOp()) : nullptr;
        if (!lut || lut->getFilters().size() != 1)
            return nullptr;
        return dynamic_cast<const Filter *>(lut->getFilters()[0]);
    }
};

// The film values of one filter channel: black, white, linear white,
// display gamma, film gamma and (log to linear only) soft clip.
std::vector<float>
channelOf(const IM_LinToLogFilter *f, int c)
{
    // The vector starts as zeros, so the values are defined even if getChannel refuses the
    // channel. That refusal is recorded as a failure without stopping the caller.
    std::vector<float> v(5);
    EXPECT_TRUE(f->getChannel(c, v[0], v[1], v[2], v[3], v[4]));
    return v;
}

// Overload resolution on the filter type picks this version, with a sixth value for the soft clip.
// The different lengths matter: expectValues rejects a five-value expectation against a log to
// linear filter.
std::vector<float>
channelOf(const IM_LogToLinFilter *f, int c)
{
    std::vector<float> v(6);
    EXPECT_TRUE(f->getChannel(c, v[0], v[1], v[2], v[3], v[4], v[5]));
    return v;
}

// The tolerance is 1e-6 for wanted values up to 1 in size and grows in proportion above that, so
// 100 is allowed about 1e-4. One reference code is 1/65535, about 1.5e-5, so neighbouring codes
// are still told apart.
void
expectValues(const std::vector<float> &got, const std::vector<float> &want)
{
    // Checked first and fatally, because the loop indexes both vectors by the length of the first.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f * std::max(1.0f, std::abs(want[i]))) << "value " << i;
}

// The reference codes a film node uses when its text sets none, 95 and 685, already divided into
// fractions. Together with linear white 1, display gamma 1.7 and film gamma 0.6 they make up the
// default rows in the tables below.
const float theBlack = 95.0f / 65535.0f, theWhite = 685.0f / 65535.0f;

} // namespace

// Manual conversion reads the groups member by member, the reference codes
// as fractions of 65535, with the groups' bounds enforced; the log to
// linear result has the chosen depth, the linear to log one always 16 bits.
TEST_F(COPColourNodeTypes, LogConversionValues)
{
    // A channel's value is the group's master plus the channel's own member, bounded afterwards.
    // Black of 100 with green 5 gives 105 for green and 100 for the others. Red film gamma is 0.6
    // - 0.8 = -0.2, raised to 0, and blue display gamma is 1.7 + 1.3 = 3.0. With a soft clip of
    // 20, red 20 + 130 = 150 is cut to 100 and blue 20 - 40 = -20 is raised to 0. Green reference
    // white 685 + 400 = 1085 is cut to 1023.
    struct Case
    {
        const char *type;
        const char *statements;
        // Varied so that a result depth merely copied from the input would be noticed: the linear
        // to log cases feed depths 2 and 0 and both expect UINT16.
        int inputDepth;
        int depth;
        std::vector<std::vector<float>> channels; // red, green, blue
        // Compared only for the log to linear filter; the linear to log rows carry false as a
        // filler.
        bool softClip;
    } cases[] = {
        {"lintolog", "  conversion: \"manual\";\n", 2, IM_BitDepth::UINT16,
         {{theBlack, theWhite, 1, 1.7f, 0.6f}, {theBlack, theWhite, 1, 1.7f, 0.6f},
          {theBlack, theWhite, 1, 1.7f, 0.6f}},
         false},
        {"lintolog",
         "  conversion: 1;\n  reference_black_list\n  {\n    reference_black: 100;\n"
         "    green: 5;\n  }\n  film_gamma_list\n  {\n    red: -0.8;\n  }\n"
         "  display_gamma_list\n  {\n    blue: 1.3;\n  }\n",
         0, IM_BitDepth::UINT16,
         {{100.0f / 65535, theWhite, 1, 1.7f, 0}, {105.0f / 65535, theWhite, 1, 1.7f, 0.6f},
          {100.0f / 65535, theWhite, 1, 3.0f, 0.6f}},
         false},
        {"logtolin", "", 0, IM_BitDepth::UINT16,
         {{theBlack, theWhite, 1, 1.7f, 0.6f, 0}, {theBlack, theWhite, 1, 1.7f, 0.6f, 0},
          {theBlack, theWhite, 1, 1.7f, 0.6f, 0}},
         false},
        {"logtolin",
         "  conversion: \"tolinearfloat\";\n  do_soft_clip: 1;\n  soft_clip_list\n  {\n"
         "    soft_clip: 20;\n    red: 130;\n    blue: -40;\n  }\n"
         "  reference_white_list\n  {\n    green: 400;\n  }\n",
         1, IM_BitDepth::FLOAT32,
         {{theBlack, theWhite, 1, 1.7f, 0.6f, 100}, {theBlack, 1023.0f / 65535, 1, 1.7f, 0.6f, 20},
          {theBlack, theWhite, 1, 1.7f, 0.6f, 0}},
         true},
        {"logtolin", "  conversion: 0;\n", 2, IM_BitDepth::UINT8,
         {{theBlack, theWhite, 1, 1.7f, 0.6f, 0}, {theBlack, theWhite, 1, 1.7f, 0.6f, 0},
          {theBlack, theWhite, 1, 1.7f, 0.6f, 0}},
         false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "\n" + c.statements);
        // The cases reuse the node names "src" and "n", so each one starts from an empty project.
        resetProject();
        makeFiltered(c.type, c.statements, c.inputDepth);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        auto *lut = dynamic_cast<IM_ApplyLUT *>(step->getOp());
        ASSERT_NE(lut, nullptr);
        EXPECT_EQ(lut->getBitDepth(), c.depth);
        // An unmasked step still has two inputs: the image first, then a slot for the mask, which
        // is null when no mask is connected.
        ASSERT_EQ(step->getNumInputs(), 2);
        // The lookup uses the address and context under which the same cook stored the source's
        // step. Equality shows that "n" is linked to that very step.
        EXPECT_EQ(step->getInput(0), list.findStep(node("src")->getAddress(),
                                                   IM_Context(UT_Frame(1.0f))));
        EXPECT_EQ(step->getInput(1), nullptr);
        for (int ch = 0; ch < 3; ++ch)
        {
            SCOPED_TRACE(ch);
            // The two casts exclude each other, so the filter itself decides how many values are
            // read. If neither fits, the last branch fails the case, which would otherwise pass
            // without comparing anything.
            if (auto *f = filterOf<IM_LinToLogFilter>(step))
                expectValues(channelOf(f, ch), c.channels[size_t(ch)]);
            else if (auto *g = filterOf<IM_LogToLinFilter>(step))
            {
                expectValues(channelOf(g, ch), c.channels[size_t(ch)]);
                EXPECT_EQ(g->getDoSoftClip(), c.softClip);
            }
            else
                ADD_FAILURE() << "no film filter";
        }
    }
}

// Automatic conversion after a log to linear node takes the values that
// node recorded for its red channel for all three channels.
TEST_F(COPColourNodeTypes, AutomaticConversionTakesTheRecordedValues)
{
    // Node "n" sets nothing, so it runs in its default automatic mode. "l" has red at black 95 +
    // 25 = 120 and film gamma 0.6 + 0.1 = 0.7, while green's black would be 395 and blue's gamma
    // 0.3. The odd green and blue members are there to show up if "n" took its values channel by
    // channel.
    ASSERT_TRUE(read("src = src( )\n{\n}\n\n"
                     "l = logtolin( src )\n{\n  conversion: 2;\n"
                     "  reference_black_list\n  {\n    red: 25;\n    green: 300;\n  }\n"
                     "  linear_white_list\n  {\n    linear_white: 0.75;\n  }\n"
                     "  film_gamma_list\n  {\n    red: 0.1;\n    blue: -0.3;\n  }\n}\n\n"
                     "n = lintolog( l )\n{\n}\n\n"));
    setSource("src", 16, 8, 0, 3);
    ASSERT_EQ(errors(), "");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    auto *f = filterOf<IM_LinToLogFilter>(step);
    ASSERT_NE(f, nullptr) << errors();
    EXPECT_EQ(dynamic_cast<IM_ApplyLUT *>(step->getOp())->getBitDepth(), IM_BitDepth::UINT16);
    // One expected row serves the three channels. Linear white 0.75 comes from the master, as red
    // has no member of its own in that group.
    for (int c = 0; c < 3; ++c)
        expectValues(channelOf(f, c), {120.0f / 65535, theWhite, 0.75f, 1.7f, 0.7f});
}

// A conversion outside its menu, or one that cannot be evaluated, is
// reported instead of failing the render without a reason.
TEST_F(COPColourNodeTypes, LogConversionOutsideItsMenu)
{
    // The expression has an unclosed bracket, so the text itself loads but the parameter fails
    // when it is evaluated. The keys at frames -10000 and 10000 put the cooked frame inside the
    // expression's segment.
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    // The linear to log menu holds items 0 and 1, so 2 and -1 test it on both sides; log to linear
    // also has item 2, hence 3 there. The broken film gamma comes with manual conversion, the mode
    // in which the group's members are read.
    struct Case
    {
        const char *type;
        std::string statements;
        // An expression that fails to parse logs its own message before the node adds the general
        // one. A plain number outside the menu gives only the node's message.
        const char *prefix;
    } cases[] = {
        {"lintolog", "  conversion: 2;\n", ""},
        {"lintolog", "  conversion: -1;\n", ""},
        {"logtolin", "  conversion: 3;\n", ""},
        {"logtolin", "  do_soft_clip:" + broken, "parse error\n"},
        {"lintolog", "  conversion: 1;\n  film_gamma_list\n  {\n    red:" + broken + "  }\n",
         "parse error\n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "\n" + c.statements);
        resetProject();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + std::string(c.type) + "( src )\n{\n" +
                         c.statements + "}\n\n"));
        setSource("src", 16, 8, 0, 4);
        // The result is dropped, because messages from the load are not under test; the comparison
        // below is about what the cook reports.
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), std::string(c.prefix) + "Unable to get value for parameter in node 'n'");
    }
}

// The film groups are enabled in use, member by member for the input's
// channels; automatic conversion disables the masters; the soft-clip
// group follows its toggle.
TEST_F(COPColourNodeTypes, LogParametersFollowModeAndInput)
{
    // Each flag string has the master first, then red, green and blue. One input channel enables
    // the master and red, "1100". Three or four channels both give "1111", since the groups have
    // no member for alpha.
    struct Case
    {
        const char *type;
        const char *statements;
        int channels;
        const char *film;     // flags of each film group ("0": its master off)
        const char *softClip; // "" for the linear to log type
    } cases[] = {
        {"lintolog", "", 4, "0", ""},
        {"lintolog", "  conversion: \"manual\";\n", 1, "1100", ""},
        {"lintolog", "  conversion: \"manual\";\n", 3, "1111", ""},
        {"logtolin", "", 1, "1100", "0000"},
        {"logtolin", "  do_soft_clip: 1;\n", 1, "1100", "1100"},
        {"logtolin", "  do_soft_clip: 1;\n", 4, "1111", "1111"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.channels) + "\n" +
                     c.statements);
        resetProject();
        makeFiltered(c.type, c.statements, 0, c.channels);
        // Flags are worked out from the current parameters and the input's channel count, so this
        // has to follow the source's setup and come before any flag is read.
        get<COP_Node>("n")->updateParmFlags();
        for (const char *group : {"reference_black_list", "reference_white_list",
                                  "linear_white_list", "display_gamma_list", "film_gamma_list"})
        {
            // Out of use, only the masters are switched off.
            const std::string flags = listFlags("n", group);
            EXPECT_EQ(std::string(c.film) == "0" ? flags.substr(0, 1) : flags, c.film) << group;
        }
        // The linear to log type is skipped, as its expectation is the empty string.
        if (*c.softClip)
        {
            EXPECT_EQ(listFlags("n", "soft_clip_list"), c.softClip);
        }
    }
}

// Older projects name the manual conversion by the input's depth.
TEST_F(COPColourNodeTypes, OlderLinToLogConversionWords)
{
    // The input depth named by the old word is not kept: the three words all end up as item 1, the
    // manual conversion.
    for (const char *word : {"fromlinear8", "fromlinear16", "fromlinearfloat"})
    {
        SCOPED_TRACE(word);
        resetProject();
        // The version statement at the head marks the text as an older one. The node has no input,
        // so the words are converted without any image to look at.
        ASSERT_TRUE(read(std::string("version 2.1 \"01-Jan-2002\";\nn = lintolog( )\n{\n"
                                     "  conversion: \"") +
                         word + "\";\n}\n"));
        EXPECT_EQ(errors(), "");
        // No menu item is -1, so a value that was never written cannot be mistaken for a result.
        int conversion = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalInt("conversion", conversion, UT_Frame(1.0f)));
        EXPECT_EQ(conversion, 1);
    }
}

// The colour operations get the node's values: hue adjustments as HSV
// offsets (saturation and value less 1, their lower bounds enforced, the
// hue unbounded), the monochrome amount clamped and its luminance model,
// the video standard and fix.
TEST_F(COPColourNodeTypes, ColourOperationSettings)
{
    // Hue 400 is passed on unwrapped. Saturation -1 is first raised to 0 and then lowered by 1,
    // giving -1, and value 2.5 gives 1.5. Monochrome amounts 1.5 and -2 become 1 and 0. A
    // luminance of 7 lies outside the menu and falls back to 0, whereas an odd videosafe choice
    // stops the cook, as a later test shows.
    struct Case
    {
        const char *type;
        const char *statements;
        std::vector<float> values; // hue: the three offsets; monochrome: amount, luminance,
                                   // channels; videosafe: standard, reduces intensity
    } cases[] = {
        {"hueadjust", "", {0, 0, 0}},
        {"hueadjust", "  hue: 400;\n  saturation: -1;\n  value: 2.5;\n", {400, -1, 1.5f}},
        {"hueadjust", "  hue: -90;\n  saturation: 2;\n", {-90, 1, 0}},
        {"monochrome", "", {1, 0, 7}},
        {"monochrome", "  amount: 1.5;\n  luminance: \"ntsc\";\n  channel_select: 15;\n",
         {1, 1, 15}},
        {"monochrome", "  amount: -2;\n  luminance: \"pal\";\n", {0, 2, 7}},
        {"monochrome", "  amount: 0.25;\n  luminance: 7;\n", {0.25f, 0, 7}},
        {"videosafe", "", {0, 1}},
        {"videosafe", "  videotype: \"pal\";\n  fixmethod: \"sat\";\n", {1, 0}},
        {"videosafe", "  fixmethod: 1;\n", {0, 0}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "\n" + c.statements);
        resetProject();
        makeFiltered(c.type, c.statements);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_EQ(step->getInput(0), list.findStep(node("src")->getAddress(),
                                                   IM_Context(UT_Frame(1.0f))));
        // Stays empty if the operation is none of the three classes below. Since no case expects
        // an empty vector, the comparison at the end then fails.
        std::vector<float> got;
        if (auto *hue = dynamic_cast<IM_HueAdjust *>(step->getOp()))
        {
            float h, sat, v;
            hue->getOffset().getValue(h, sat, v);
            EXPECT_EQ(hue->getOffset().getType(), UT_Color::HSV);
            // Mode 2 is what the operations report with no mask connected; the masked test below
            // gets 0 for the "binary" action.
            EXPECT_EQ(hue->getMaskMode(), 2);
            got = {h, sat, v};
        }
        else if (auto *mono = dynamic_cast<IM_Monochrome *>(step->getOp()))
        {
            EXPECT_EQ(mono->getMaskMode(), 2);
            got = {mono->getAmount(), float(mono->getLuminanceType()),
                   float(mono->getChannelMask())};
        }
        else if (auto *safe = dynamic_cast<IM_VideoSafe *>(step->getOp()))
            got = {float(safe->getVideoType()), safe->getReduceIntensity() ? 1.0f : 0.0f};
        // Exact comparison works because the expected numbers, such as 0.25 and 1.5, have exact
        // float forms.
        EXPECT_EQ(got, c.values);
    }
}

// A mask reaches the masked colour operations with its action and channel.
TEST_F(COPColourNodeTypes, ColourOperationsUnderAMask)
{
    for (const char *type : {"hueadjust", "monochrome"})
    {
        SCOPED_TRACE(type);
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nm = src( )\n{\n}\n\nn = ") +
                         type + "( src, m )\n{\n  mask_action: \"binary\";\n"
                                "  mask_channel: 1;\n}\n\n"));
        setSource("src", 16, 8, 0, 4);
        // Two channels make mask channel 1 the last one the mask image has.
        setSource("m", 16, 8, 0, 2);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        // Both operations derive from the same mask class, so a single cast to it covers the two
        // node types.
        auto *op = dynamic_cast<IM_UnaryMask *>(step->getOp());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->getMaskMode(), 0);
        EXPECT_EQ(op->getMaskChannel(), 1);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(1), list.findStep(node("m")->getAddress(),
                                                   IM_Context(UT_Frame(1.0f))));
    }
}

// A refused cook returns null and leaves an exact message. Two channels are too few for the hue
// adjustment, while the broken hue runs on three, so there it is the expression and not the
// channel count that stops the cook. The test ends with an image at the limit, which has to be
// accepted.
TEST_F(COPColourNodeTypes, ColourInputsAndValuesRefused)
{
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    struct Case
    {
        const char *type;
        std::string statements;
        int channels;
        std::string error;
    } cases[] = {
        {"hueadjust", "", 2, "Input A needs at least 3 channels in node 'n'"},
        {"monochrome", "", 1, "Input A needs at least 3 channels in node 'n'"},
        {"hueadjust", "  hue:" + broken, 3, "parse error\nUnable to get value for parameter in node 'n'"},
        {"monochrome", "  amount:" + broken, 4, "parse error\nUnable to get value for parameter in node 'n'"},
        {"videosafe", "  videotype: 2;\n", 4, "Unable to get value for parameter in node 'n'"},
        {"videosafe", "  fixmethod: -1;\n", 4, "Unable to get value for parameter in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "\n" + c.statements);
        resetProject();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + std::string(c.type) + "( src )\n{\n" +
                         c.statements + "}\n\n"));
        setSource("src", 16, 8, 0, c.channels);
        // Run before the cook so that the text compared below comes from the cook and not from
        // reading the project.
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), c.error);
    }
    // Three channels are enough; video safe takes any image.
    resetProject();
    // Exactly the minimum number of channels, to catch a limit that is off by one.
    makeFiltered("monochrome", "", 0, 3);
    EXEC_ProcessList list;
    EXPECT_NE(cook("n", list), nullptr) << errors();
}

// The key's source, ranges (clamped to 0 .. 1, not ordered), output and
// invert reach the operation; a garbage matte becomes an on/off mask of
// the chosen channel.
TEST_F(COPColourNodeTypes, LumaKeySettings)
{
    // The key's menu order differs from the operation's numbering: items 1 and 2 become types 4
    // and 5, while the words "ntsc" and "pal" become 1 and 2. In the third case blackmin 1.5 is
    // cut to 1 and whitemax -1 is raised to 0, leaving 1, 0.2, 0.9, 0 unsorted.
    struct Case
    {
        const char *statements;
        int matteChannels; // 0: no matte
        int luminance;
        std::vector<float> ranges;
        bool alphaOnly, invert;
        // The -1 given for cases without a matte is a filler; the mask channel is compared only
        // when a matte is connected.
        int maskMode, maskChannel;
    } cases[] = {
        {"", 0, 0, {0, 0.1f, 0.9f, 1}, false, false, 2, -1},
        {"  lumsource: \"red\";\n  output: \"alpha_only\";\n  invert_alpha: 1;\n", 0, 3,
         {0, 0.1f, 0.9f, 1}, true, true, 2, -1},
        {"  lumsource: \"ntsc\";\n  blackmin: 1.5;\n  blackmax: 0.2;\n  whitemax: -1;\n", 0, 1,
         {1, 0.2f, 0.9f, 0}, false, false, 2, -1},
        {"  lumsource: 1;\n", 0, 4, {0, 0.1f, 0.9f, 1}, false, false, 2, -1},
        {"  lumsource: 2;\n", 0, 5, {0, 0.1f, 0.9f, 1}, false, false, 2, -1},
        {"  lumsource: \"pal\";\n  g_matte_channel: 1;\n", 4, 2, {0, 0.1f, 0.9f, 1}, false,
         false, 0, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nm = src( )\n{\n}\n\nn = lumakey( ") +
                         (c.matteChannels ? "src, m" : "src") + " )\n{\n" + c.statements +
                         "}\n\n"));
        setSource("src", 16, 8, 0, 4);
        // The text defines "m" in every case, connected or not, so it gets at least one channel.
        setSource("m", 16, 8, 0, c.matteChannels ? c.matteChannels : 1);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_LumaKey *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getLuminanceType(), c.luminance);
        EXPECT_EQ((std::vector<float>{op->getBlackMin(), op->getBlackMax(), op->getWhiteMin(),
                                      op->getWhiteMax()}),
                  c.ranges);
        EXPECT_EQ(op->getAlphaOnly(), c.alphaOnly);
        EXPECT_EQ(op->getInvert(), c.invert);
        EXPECT_EQ(op->getMaskMode(), c.maskMode);
        ASSERT_EQ(step->getNumInputs(), 2);
        if (c.matteChannels)
        {
            EXPECT_EQ(op->getMaskChannel(), c.maskChannel);
            EXPECT_EQ(step->getInput(1), list.findStep(node("m")->getAddress(),
                                                       IM_Context(UT_Frame(1.0f))));
        }
        else
            EXPECT_EQ(step->getInput(1), nullptr);
    }
    // A source outside the menu is reported.
    resetProject();
    // The operation types seen above run from 0 to 5, and 6 is the first number past them.
    makeFiltered("lumakey", "  lumsource: 6;\n");
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
}

// The matte channel follows the garbage matte: disabled without one,
// brought to its last channel when beyond it, kept when within.
TEST_F(COPColourNodeTypes, LumaKeyMatteChannelFollowsTheMatte)
{
    // Channel 3 on a one-channel matte drops to 0, its only channel. Channel 3 of four and channel
    // 1 of two are each the last valid one and stay. With no matte the number is left as it was,
    // merely disabled.
    struct Case
    {
        int matteChannels; // 0: none connected
        int before, after;
        bool enabled;
    } cases[] = {{0, 3, 3, false}, {1, 3, 0, true}, {4, 3, 3, true}, {2, 1, 1, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.matteChannels);
        resetProject();
        // The text connects only the image, so the channel number is read before there is a matte
        // to limit it. The matte is connected further down, through setInput.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nm = src( )\n{\n}\n\nn = lumakey( src )\n{\n"
                         "  g_matte_channel: " + std::to_string(c.before) + ";\n}\n\n"));
        setSource("src", 16, 8, 0, 4);
        setSource("m", 16, 8, 0, c.matteChannels ? c.matteChannels : 1);
        if (c.matteChannels)
            get<COP_Node>("n")->setInput(1, node("m"), 0);
        // This call does more than set flags: it also lowers the stored channel number to fit the
        // matte, so the value is read only afterwards.
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_EQ(enabled("n", "g_matte_channel"), c.enabled);
        int channel = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalInt("g_matte_channel", channel, UT_Frame(1.0f)));
        EXPECT_EQ(channel, c.after);
        // The menu has one item per matte channel, or four when nothing is connected.
        PRM_NameList items;
        COP_LumaKey::buildMatteChannelChoices(items, &node("n")->getAddress(), "g_matte_channel");
        EXPECT_EQ(items.size(), size_t(c.matteChannels ? c.matteChannels : 4));
    }
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(1), "Garbage Matte  (optional)");
}

// The ramp source: its size scaled by the context, depth, channels and
// backing colour, and its line in pixels of that size.
TEST_F(COPColourNodeTypes, GradientImages)
{
    // Line ends are fractions of the scaled size: line_start.x of 0.25 on 720 pixels gives 180,
    // and the default end is the far corner. A scale of 0.5 turns 720 by 486 into 360 by 243. The
    // alpha output has one channel, taken from ramp channel 3, so its backing keeps the 0.25 alpha
    // and drops the 0.5 red.
    struct Case
    {
        const char *statements;
        float scale;
        IM_Region window;
        int depth, channels, source;
        std::vector<float> line, backing;
    } cases[] = {
        {"", 1.0f, IM_Region(720, 486), 0, 4, 0, {0, 0, 720, 486}, {0, 0, 0, 0}},
        {"", 0.5f, IM_Region(360, 243), 0, 4, 0, {0, 0, 360, 243}, {0, 0, 0, 0}},
        {"  output: \"alpha\";\n  backing_color\n  {\n    red: 0.5;\n    alpha: 0.25;\n  }\n",
         1.0f, IM_Region(720, 486), 0, 1, 3, {0, 0, 720, 486}, {0.25f}},
        {"  output: \"rgb\";\n  bit_depth: \"32bit\";\n  line_start.x: 0.25;\n"
         "  line_end.y: 0;\n  backing_color\n  {\n    red: 0.5;\n  }\n",
         1.0f, IM_Region(720, 486), 2, 3, 0, {180, 0, 720, 0}, {0.5f, 0, 0}},
        // A width an expression gives below one pixel is taken in by the
        // bound (a 0 in the text is refused at the load).
        {"  size.width: constant 0@-10000 expression( \"0\" ) 0@10000 constant;\n"
         "  size.height: 6000;\n  bit_depth: \"16bit\";\n", 1.0f,
         IM_Region(1, 6000), 1, 4, 0, {0, 0, 1, 6000}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("g = gradient( )\n{\n") + c.statements + "}\n\n"));
        ASSERT_EQ(errors(), "");
        auto *g = get<COP_Gradient>("g");
        ASSERT_NE(g->getSampleRemap(), nullptr);
        // The range 1 to 10 has to contain the cooked frame 3, because the node refuses frames
        // outside it, as the end of the test shows.
        g->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
        IM_Context context{UT_Frame(3.0f)};
        context.setScale(c.scale, c.scale);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("g", list, context);
        auto *op = step ? dynamic_cast<IM_Gradient *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(step->getNumInputs(), 0);
        IM_ImgDesc desc;
        // The ramp is a source, so its description is worked out from an empty list of inputs.
        ASSERT_TRUE(op->computeResultDesc({}, desc));
        EXPECT_EQ(desc.getWindow(), c.window);
        EXPECT_EQ(desc.getBitDepth(), c.depth);
        EXPECT_EQ(desc.getChannels(), c.channels);
        EXPECT_EQ(desc.getBackingColor(), c.backing);
        EXPECT_EQ(op->getChannel(), c.source);
        std::vector<float> line(4);
        op->getLine(line[0], line[1], line[2], line[3]);
        EXPECT_EQ(line, c.line);
        // The default ramp runs from all channels 0 to all channels 1.
        ASSERT_NE(op->getGradient(), nullptr);
        ASSERT_EQ(op->getGradient()->getNumChannels(), 4);
        // The -1 entries lie outside the ramp's values, so a channel that getValue leaves
        // untouched fails the check.
        float low[4] = {-1, -1, -1, -1}, high[4] = {-1, -1, -1, -1};
        op->getGradient()->getValue(0.0f, low);
        op->getGradient()->getValue(1.0f, high);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(low[k], 0.0f);
            EXPECT_FLOAT_EQ(high[k], 1.0f);
        }
        int width = 0, height = 0;
        // The size returned here follows the context's scale too: at 0.5 it is 360 by 243, not 720
        // by 486.
        EXPECT_TRUE(g->getFullSize(width, height, context));
        EXPECT_EQ(width, c.window.getWidth());
        EXPECT_EQ(height, c.window.getHeight());
    }
    // From here on the test uses the node left by the last case, whose remap still covers frames 1
    // to 10. The sample range it reports has to be that same range.
    UT_FrameRange range, remapped;
    EXPECT_TRUE(get<COP_Gradient>("g")->getSampleRange(range, IM_Context::OUTPUT, 0));
    EXPECT_TRUE(get<COP_Gradient>("g")->getSampleRemap()->getFrameRange(remapped));
    EXPECT_EQ(range, remapped);
    EXPECT_TRUE(get<COP_Gradient>("g")->isTimeline());
    EXPECT_TRUE(get<COP_Gradient>("g")->isThumbnail());

    EXEC_ProcessList list;
    // Frame 11.6 is past the end of the range at 10. The message gives the frame rounded to a
    // whole number, 12.
    EXPECT_EQ(cook("g", list, IM_Context(UT_Frame(11.6f))), nullptr);
    EXPECT_EQ(errors(), "Frame 12 is out of range in node 'g'");
}

// The ramp is indexed by the luminance (menu item 0 on images of three or
// more channels) or by a channel, the items after the luminance counting
// from the first channel.
TEST_F(COPColourNodeTypes, IndexedColorIndexing)
{
    // With three or more channels item 0 is the luminance, so item 2 means channel 1 and item 6
    // means channel 5. With one or two channels there is no luminance item, and item 1 means
    // channel 1 directly. A luminance type of 5 is outside its menu and falls back to 0.
    struct Case
    {
        const char *statements;
        int channels;
        bool luminance;
        int index; // luminance type or channel
    } cases[] = {
        {"", 4, true, 0},
        {"  luminance_type: \"pal\";\n", 3, true, 2},
        {"  luminance_type: 5;\n", 3, true, 0},
        {"  index_channel: 2;\n", 4, false, 1},
        {"  index_channel: 6;\n", 6, false, 5},
        {"", 1, false, 0},
        {"  index_channel: 1;\n", 2, false, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.statements) + std::to_string(c.channels));
        resetProject();
        makeFiltered("indexedcolor", c.statements, 0, c.channels);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_IndexedGradient *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getUseLuminance(), c.luminance);
        // The index column has two meanings, so only the setting that is in use is compared.
        EXPECT_EQ(c.luminance ? op->getLuminanceType() : op->getIndexChannel(), c.index);
        EXPECT_EQ(op->getChannelMask(), 31);
        EXPECT_EQ(op->getMaskMode(), 2);
        // The default ramp, black to white, in three channels.
        ASSERT_NE(op->getGradient(), nullptr);
        // Three channels here, where the gradient source's default ramp has four.
        ASSERT_EQ(op->getGradient()->getNumChannels(), 3);
        float low[3] = {-1, -1, -1}, high[3] = {-1, -1, -1};
        op->getGradient()->getValue(0.0f, low);
        op->getGradient()->getValue(1.0f, high);
        EXPECT_EQ(std::vector<float>(low, low + 3), std::vector<float>(3, 0.0f));
        EXPECT_EQ(std::vector<float>(high, high + 3), std::vector<float>(3, 1.0f));
    }
}

// The index menu follows input 0; the luminance model is enabled only
// while the luminance of a colour image is the index.
TEST_F(COPColourNodeTypes, IndexedColorMenuAndFlags)
{
    // The "lum" item appears from three channels up. Images of one or two channels get numbered
    // names, while larger ones use the colour words and start numbering after alpha, at
    // "channel5". Without an input the four colour words are offered but no "lum", so the
    // luminance model is off even though the index is 0.
    struct Case
    {
        int channels; // 0: no input
        int index;
        const char *items;
        bool luminance;
    } cases[] = {
        {0, 0, "red green blue alpha", false},
        {1, 0, "channel1", false},
        {2, 0, "channel1 channel2", false},
        {3, 0, "lum red green blue", true},
        {4, 0, "lum red green blue alpha", true},
        {4, 2, "lum red green blue alpha", false},
        {6, 0, "lum red green blue alpha channel5 channel6", true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.channels);
        resetProject();
        if (c.channels)
            makeFiltered("indexedcolor", "  index_channel: " + std::to_string(c.index) + ";\n", 0,
                         c.channels);
        else
            ASSERT_TRUE(read("n = indexedcolor( )\n{\n}\n\n"));
        get<COP_Node>("n")->updateParmFlags();
        PRM_NameList items;
        // Called directly with the node's address and the parameter's name, so the menu can be
        // checked without any interface.
        COP_IndexedColor::buildIndexChoices(items, &node("n")->getAddress(), "index_channel");
        std::string names;
        for (const PRM_Name &item : items)
            names += (names.empty() ? "" : " ") + std::string(item.getName().buffer());
        EXPECT_EQ(names, c.items);
        EXPECT_EQ(enabled("n", "luminance_type"), c.luminance);
    }
}

// Older projects numbered the index and mask channels; the numbers become
// the channels' words.
TEST_F(COPColourNodeTypes, OlderIndexChannelNumbers)
{
    // The old numbers count channels from 0 with no luminance item in front: 2 becomes "blue" and
    // 3 becomes "alpha". Neither node has an input, so the words do not depend on a connected
    // image.
    ASSERT_TRUE(read("version 1.1 \"01-Jan-2001\";\n"
                     "n = indexedcolor( )\n{\n  index_channel: 2;\n  mask_channel: 3;\n}\n"
                     "m = indexedcolor( )\n{\n  index_channel: 12;\n}\n"));
    EXPECT_EQ(errors(), "");
    UT_CharString word;
    EXPECT_TRUE(get<COP_Node>("n")->evalString("index_channel", word, UT_Frame(1.0f)));
    EXPECT_STREQ(word.buffer(), "blue");
    EXPECT_TRUE(get<COP_Node>("n")->evalString("mask_channel", word, UT_Frame(1.0f)));
    EXPECT_STREQ(word.buffer(), "alpha");
    // Numbers past the ten channels stay numbers.
    int index = -1;
    EXPECT_TRUE(get<COP_Node>("m")->evalInt("index_channel", index, UT_Frame(1.0f)));
    EXPECT_EQ(index, 12);
}

// The key's ranges and the ramp's line fail the same way: the parse error comes first, then the
// node's own message, and the cook gives no step.
TEST_F(COPColourNodeTypes, KeyRampAndGradientParametersThatCannotBeEvaluated)
{
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    struct Case
    {
        const char *type;
        std::string statements;
    } cases[] = {
        {"lumakey", "  whitemin:" + broken},
        {"gradient", "  line_end.x:" + broken},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        resetProject();
        // The ramp takes no input, so only the key is connected to "src". The source is defined
        // for both so that the setup below can stay the same.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + std::string(c.type) +
                         (std::string(c.type) == "gradient" ? "( )" : "( src )") + "\n{\n" +
                         c.statements + "}\n\n"));
        setSource("src", 16, 8, 0, 4);
        // The typed lookup gives null for the key node, which skips this step. For the ramp the
        // frame range has to be set, or the frame could be refused before the broken parameter is
        // reached.
        if (auto *g = get<COP_Gradient>("n"))
            g->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)),
                                               false);
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
    }
}

// Menus whose items follow the inputs keep their item through a save and
// a reload, and an older channel number names the channel of the connected
// image: the reader sets them once the inputs are connected.
TEST_F(COPColourNodeTypes, InputMenusSurviveAReload)
{
    // Source "a" has four channels and "b" two, so the same kind of menu is tried at different
    // lengths. Item 3 on "a" is blue, after the luminance, red and green, and item 1 on "b" is its
    // second channel.
    struct Case
    {
        const char *text;
        const char *parm;
        int index;
    } cases[] = {
        {"n = indexedcolor( a )\n{\n  index_channel: 3;\n}\n\n", "index_channel", 3},
        {"n = indexedcolor( b )\n{\n  index_channel: 1;\n}\n\n", "index_channel", 1},
        {"n = lumakey( a, b )\n{\n  g_matte_channel: 1;\n}\n\n", "g_matte_channel", 1},
        {"n = monochrome( a, b )\n{\n  mask_channel: 1;\n}\n\n", "mask_channel", 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        const std::string sources = "a = src( )\n{\n}\n\nb = src( )\n{\n}\n\n";
        ASSERT_TRUE(read(sources + c.text));
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 2);
        const std::string text = write();
        resetProject();
        // The sources' descriptors as before, while the text is read.
        ASSERT_TRUE(read(sources));
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 2);
        // Takes the text from the definition of "n" to the end, which relies on the save placing
        // "n" after both sources. If the definition were not found, substr would throw.
        ASSERT_TRUE(read(text.substr(text.find("n = "))));
        EXPECT_EQ(errors(), "");
        int index = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalInt(c.parm, index, UT_Frame(1.0f)));
        EXPECT_EQ(index, c.index) << text;
    }
    // An older number: blue of the connected colour image.
    resetProject();
    // The old number 2 counts from red at 0 and so means blue. In the menu of a connected colour
    // image item 2 is green, because the luminance comes first, so keeping the bare number would
    // select another channel.
    ASSERT_TRUE(read("version 1.1 \"01-Jan-2001\";\na = src( )\n{\n}\n\n"
                     "n = indexedcolor( a )\n{\n  index_channel: 2;\n}\n"));
    UT_CharString word;
    EXPECT_TRUE(get<COP_Node>("n")->evalString("index_channel", word, UT_Frame(1.0f)));
    EXPECT_STREQ(word.buffer(), "blue");
}
