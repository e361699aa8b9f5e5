// The screen keyer node types: the values they copy into their
// operations, the screen-colour pick, their viewer outputs, sizes and
// frames, and the inputs they refuse.

#include "COP_TestNodeTypes.h"
#include "COP_Ultimatte.h"

#include "IM_ApplyLUT.h"
#include "IM_Ultimatte.h"
#include "IM_UltimatteAE.h"
#include "IM_UltimatteCC.h"
#include "IM_UltimatteCSC.h"
#include "IM_UltimatteGK.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_ActionViewerOutput.h"
#include "PRM_Base.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

namespace {

// Keeps the viewer-output requests it hears as "kind,index".
class ViewerListener
{
public:
    // The interface is built on this object, so the address that getAddress gives out belongs to
    // this listener and is valid only while it lives.
    ViewerListener() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // Messages of other kinds pass through unrecorded. Nothing is sent back, so the return value
    // is null for those that were recorded too.
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *action = dynamic_cast<OP_ActionViewerOutput *>(msg))
            heard.push_back(std::to_string(action->getOutput()) + "," +
                            std::to_string(action->getOption()));
        return nullptr;
    }
    // Requests stand in the order they arrived, so back() is the latest one. A test clears the
    // vector before a step that must stay silent.
    std::vector<std::string> heard;

private:
    MSG_OwnedInterface<ViewerListener> myInterface;
};

// Copies the values into a vector so that one == compares all of them and a failure prints them.
// The pointer must lead to at least three floats.
std::vector<float>
three(const float *v)
{
    return {v[0], v[1], v[2]};
}

// The helpers below look for a node named "n" and evaluate at frame 1, so make or an equal read
// has to come first.
class COPUltimatte : public COP_NodeTypesFixture
{
protected:
    // Sources a, b and c and the node "n" with the statements.
    void make(const std::string &node, const std::string &statements)
    {
        // The statements go into the node's braces as they stand, so each one needs its own
        // semicolon and line end. The ASSERT macros need a function that returns nothing, which is
        // why values are fetched by other helpers.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nc = src( )\n{\n}\n\nn = " +
                         node + "\n{\n" + statements + "}\n\n"));
        // A project that reads but leaves a message fails here, so what errors() gives later comes
        // from the test's own steps.
        ASSERT_EQ(errors(), "");
    }
    float value(const char *parm)
    {
        // The start value of -1 is what the caller gets if the evaluation leaves v alone. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        float v = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalFloat(parm, v, UT_Frame(1.0f))) << parm;
        return v;
    }
    int integer(const char *parm)
    {
        int v = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalInt(parm, v, UT_Frame(1.0f))) << parm;
        return v;
    }
    // Finds a source's step by node address and context. The context must match the one the source
    // was cooked with, here frame 1 with its other settings at their defaults.
    EXEC_ProcessNode *stepOf(const char *name, EXEC_ProcessList &list)
    {
        return list.findStep(node(name)->getAddress(), IM_Context(UT_Frame(1.0f)));
    }
};

} // namespace

TEST_F(COPUltimatte, KeyerSettings)
{
    // Several values lie outside their range on purpose, and others are left out, so the checks
    // below cover limits and defaults as well as plain copies.
    make("ultimatte( a, b, c )",
         "  reference\n  {\n    red: 0.1;\n    green: 0.8;\n    blue: 1.5;\n  }\n"
         "  output: \"matteonly\";\n  inv_matte: 1;\n"
         "  matte.matte_density: 120;\n  matte.black_gloss_2: 7;\n"
         "  matte.density_list\n  {\n    density: 80;\n    red: 10;\n    blue: 40;\n  }\n"
         "  matte.cleanup: 3;\n  matte.veil_list.green: -60;\n  flare.gate2: 30;\n"
         "  flare.gray_balance: 20;\n  g_matte_channel: 1;\n  h_mask_channel: 3;\n");
    setSource("a", 16, 8, 0, 4);
    // The last two arguments are depth and channel count. With 2 channels, b has 1 as its highest
    // channel index, which is the g_matte_channel asked for, and c with 4 channels allows the 3 of
    // h_mask_channel.
    setSource("b", 16, 8, 0, 2);
    setSource("c", 16, 8, 0, 4);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    // The guard on a null step lets a failed cook reach the ASSERT below, which then prints the
    // reported errors.
    auto *op = step ? dynamic_cast<IM_Ultimatte *>(step->getOp()) : nullptr;
    ASSERT_NE(op, nullptr) << errors();
    EXPECT_TRUE(op->getMatteOnly());
    EXPECT_TRUE(op->getInvertMatte());
    EXPECT_EQ(op->getGarbageMatteChannel(), 1);
    EXPECT_EQ(op->getHoldOutChannel(), 3);
    // Blue was given as 1.5 and arrives as 1.0, while red and green are inside the range and pass
    // unchanged.
    EXPECT_EQ(three(op->getBackingColor()), (std::vector<float>{0.1f, 0.8f, 1.0f}));
    // The 120 in the statements is held to the upper limit of 100.
    EXPECT_EQ(op->getMatteDensity(), 100.0f);
    EXPECT_EQ(op->getBlackGloss(), 0.0f);
    EXPECT_EQ(op->getBlackGloss2(), 7.0f);
    // The channel values are added to the master and the sum is held to 100: red 80 + 10 = 90,
    // green 80 + 0 = 80, blue 80 + 40 = 120, which becomes 100.
    EXPECT_EQ(three(op->getDensity()), (std::vector<float>{90, 80, 100}));
    EXPECT_EQ(op->getCleanUp(), 3.0f);
    EXPECT_EQ(op->getCleanUpBalance(), 50.0f);
    EXPECT_EQ(op->getLevelBalance(), 50.0f);
    EXPECT_EQ(op->getShadowNoise(), 50.0f);
    // The lower limit works the same way: the default of 50 with green at -60 gives -10, which
    // becomes 0.
    EXPECT_EQ(three(op->getVeil()), (std::vector<float>{50, 0, 50}));
    EXPECT_EQ(op->getWhiteBalance(), 50.0f);
    EXPECT_EQ(op->getGrayBalance(), 20.0f);
    EXPECT_EQ(op->getBlackBalance(), 50.0f);
    EXPECT_EQ(op->getGate13(), 100.0f);
    EXPECT_EQ(op->getGate2(), 30.0f);
    ASSERT_EQ(step->getNumInputs(), 3);
    // Comparing step pointers shows that the inputs are the sources' own steps in the order a, b,
    // c, with no conversion step between.
    EXPECT_EQ(step->getInput(0), stepOf("a", list));
    EXPECT_EQ(step->getInput(1), stepOf("b", list));
    EXPECT_EQ(step->getInput(2), stepOf("c", list));

    // Without mattes the operation has none.
    resetProject();
    make("ultimatte( a )", "");
    setSource("a", 16, 8, 0, 4);
    EXEC_ProcessList alone;
    step = cook("n", alone);
    ASSERT_NE(step, nullptr) << errors();
    // The missing mattes leave null inputs but the step itself exists, so code that walks the
    // inputs has to expect null.
    EXPECT_EQ(step->getInput(1), nullptr);
    EXPECT_EQ(step->getInput(2), nullptr);
}

// Picking the screen colour shows the node's output and sets gate 2 for a
// green (50) or blue (0) screen, until the user sets gate 2; a change of
// blue counts only when it is the user-set flag.
TEST_F(COPUltimatte, ScreenColourPick)
{
    make("ultimatte( a )", "");
    setSource("a", 16, 8, 0, 4);
    auto *n = get<COP_Ultimatte>("n");
    ViewerListener viewer;
    // The listener must be registered before the first colour is set, or the request made by that
    // pick would go unheard.
    n->addListener(viewer.getAddress());
    int index = -1, kind = -1;
    n->getViewerDefault(index, kind);
    // Before a pick the viewer default is the node's first input. The same call is repeated after
    // the pick to show that it has moved to the output.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, IM_Context::INPUT);

    // A green screen.
    n->getParm("reference.red")->setFloat(0.2f, UT_Frame(1.0f), true, true);
    n->getParm("reference.green")->setFloat(0.9f, UT_Frame(1.0f), true, true);
    // The pick's effects are checked after the queue has delivered its messages, so each change in
    // this test is followed by a dispatch.
    MSG_Queue::get()->dispatch(0);
    EXPECT_FALSE(viewer.heard.empty());
    EXPECT_EQ(viewer.heard.back(), "1,0");
    // Green at 0.9 is the largest of the reference colours here, which counts as a green screen.
    EXPECT_EQ(value("flare.gate2"), 50.0f);
    n->getViewerDefault(index, kind);
    EXPECT_EQ(kind, IM_Context::OUTPUT);

    // Blue above green by a disabling of blue: no pick.
    viewer.heard.clear();
    PRM_Base *blue = n->findParm("reference.blue");
    blue->setFlag(PRM_Base::FLAG_ENABLED, false);
    // The dispatch gives a wrongly sent request the chance to arrive. Without it the empty list
    // would prove nothing.
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(viewer.heard.empty());
    // Setting blue by the user picks a blue screen.
    blue->setFlag(PRM_Base::FLAG_ENABLED, true);
    // Blue at 1.0 now exceeds green at 0.9, so the screen counts as blue.
    n->getParm("reference.blue")->setFloat(1.0f, UT_Frame(1.0f), true, true);
    MSG_Queue::get()->dispatch(0);
    EXPECT_FALSE(viewer.heard.empty());
    // Gate 2 held 50 from the first pick and still changes to 0, so a value set by a pick does not
    // count as set by the user.
    EXPECT_EQ(value("flare.gate2"), 0.0f);

    // Once the user has set gate 2, picks leave it.
    n->getParm("flare.gate2")->setFloat(20.0f, UT_Frame(1.0f), true, true);
    // Both colours were set by the user earlier. Clearing their flags makes the next setFloat
    // calls turn the flags on again, which is the change a pick reacts to.
    n->getParm("reference.blue")->clearUserSet();
    n->getParm("reference.green")->clearUserSet();
    n->getParm("reference.blue")->setFloat(0.1f, UT_Frame(1.0f), true, true);
    n->getParm("reference.green")->setFloat(0.95f, UT_Frame(1.0f), true, true);
    MSG_Queue::get()->dispatch(0);
    // Green at 0.95 over blue at 0.1 would bring gate 2 to 50, so the unchanged 20 shows that the
    // user's value won.
    EXPECT_EQ(value("flare.gate2"), 20.0f);
}

// The matte channels follow their mattes: brought to the last channel
// when beyond it, disabled without a matte.
TEST_F(COPUltimatte, MatteChannelsFollowTheMattes)
{
    // Both channels ask for index 3, but b is the only matte connected, so the two parameters take
    // different paths.
    make("ultimatte( a, b )", "  g_matte_channel: 3;\n  h_mask_channel: 3;\n");
    setSource("a", 16, 8, 0, 4);
    setSource("b", 16, 8, 0, 2);
    // The adjustment is made by this call alone, with no cook.
    get<COP_Node>("n")->updateParmFlags();
    // Source b has 2 channels, with indices 0 and 1, so 3 comes down to 1.
    EXPECT_EQ(integer("g_matte_channel"), 1);
    // With no third input there is no channel count to hold the value to, so it stays at 3 and the
    // parameter is merely disabled.
    EXPECT_EQ(integer("h_mask_channel"), 3);
    EXPECT_TRUE(get<COP_Node>("n")->findParm("g_matte_channel")->getFlags() &
                PRM_Base::FLAG_ENABLED);
    EXPECT_FALSE(get<COP_Node>("n")->findParm("h_mask_channel")->getFlags() &
                 PRM_Base::FLAG_ENABLED);
    // The label is there for an input that has nothing connected.
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(2), "Holdout Matte  (optional)");
}

// The foreground and background keyer: the background's size and frames,
// inputs at the deeper depth, widths within 3 to 9 and the ten switches.
TEST_F(COPUltimatte, ForegroundBackgroundKeyer)
{
    // Width and transparency exceed their ranges, correction falls below its own, and vertical is
    // switched off to separate the horizontal switches from the vertical ones.
    make("ultimatte_ae( a, b, c )",
         "  vertical: 0;\n  width: 11;\n  correction: 1;\n  smoothing: 30;\n  interlace: 1;\n"
         "  invert: 1;\n  position: 40;\n  transparency: 150;\n"
         "  overlay_color\n  {\n    green: 0.5;\n  }\n  g_matte_channel: 0;\n");
    // Foreground and background differ in both size and depth, so each result below shows which
    // input it was taken from.
    setSource("a", 2048, 1556, 0, 4);
    setSource("b", 1920, 1080, 1, 4);
    setSource("c", 1920, 1080, 0, 1);
    get<COP_TestSource>("b")->setRange(UT_FrameRange(UT_Frame(5.0f), UT_Frame(20.0f)));
    auto *n = get<COP_UltimatteAE>("n");
    int width = 0, height = 0;
    // The size is available at frame 1 although the background's frames start at 5.
    EXPECT_TRUE(n->getFullSize(width, height, IM_Context(UT_Frame(1.0f))));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    UT_FrameRange range;
    EXPECT_TRUE(n->getSampleRange(range, IM_Context::OUTPUT, 0));
    EXPECT_EQ(range, UT_FrameRange(UT_Frame(5.0f), UT_Frame(20.0f)));

    EXEC_ProcessList list;
    // Cooked at frame 6, which lies inside the background's range of 5 to 20.
    EXEC_ProcessNode *step = cook("n", list, IM_Context(UT_Frame(6.0f)));
    auto *op = step ? dynamic_cast<IM_UltimatteAE *>(step->getOp()) : nullptr;
    ASSERT_NE(op, nullptr) << errors();
    // Width 11 comes down to 9, and on the next line correction 1 goes up to 3.
    EXPECT_EQ(op->getWidth(), 9);
    EXPECT_EQ(op->getCorrection(), 3);
    // The single smoothing value of 30 feeds both directions. Whether a direction is used is told
    // by the switches below.
    EXPECT_EQ(op->getSmoothH(), 30.0f);
    EXPECT_EQ(op->getSmoothV(), 30.0f);
    EXPECT_EQ(op->getPosition(), 40.0f);
    EXPECT_EQ(op->getTransparency(), 100.0f);
    EXPECT_EQ(three(op->getOverlayColor()), (std::vector<float>{0, 0.5f, 0}));
    // The switches are compared in one vector, so the two lists must keep the same order. With
    // vertical at 0, getVCorrectOn and getVSmoothOn are false while their horizontal partners and
    // the general switches stay true.
    EXPECT_EQ((std::vector<bool>{op->getOverlayOn(), op->getCorrectOn(), op->getHCorrectOn(),
                                 op->getHFineOn(), op->getVCorrectOn(), op->getSmoothOn(),
                                 op->getHSmoothOn(), op->getVSmoothOn(), op->getInterlace(),
                                 op->getInvert()}),
              (std::vector<bool>{false, true, true, true, false, true, true, false, true, true}));
    // The reference region is the foreground's size, although the node's own size is the
    // background's.
    EXPECT_EQ(op->getReferenceRegion(), IM_Region(2048, 1556));
    // The 8-bit foreground is raised to the background's 16 bits.
    ASSERT_EQ(step->getNumInputs(), 3);
    auto *raise = step->getInput(0) ? dynamic_cast<IM_ApplyLUT *>(step->getInput(0)->getOp())
                                    : nullptr;
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->getBitDepth(), 1);
    EXPECT_NE(step->getInput(2), nullptr);

    // Disabled, the node has the foreground's size.
    n->setDisabled(true);
    // The same call gave 1920 x 1080 while the node was enabled.
    EXPECT_TRUE(n->getFullSize(width, height, IM_Context(UT_Frame(1.0f))));
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1556);
}

// The colour controls copy their three channels and ignore the two
// colours; images of three channels or fewer are refused.
TEST_F(COPUltimatte, ColourControls)
{
    // Holds one row of twelve values per run, so the run with the two colours set can be compared
    // whole with the run without them.
    std::vector<std::vector<float>> seen;
    for (const char *colours : {"", "  reference_color.red: 0.5;\n  sample_color.blue: 1;\n"})
    {
        resetProject();
        make("ultimatte_cc( a )",
             std::string(colours) + "  controls.level_list\n  {\n    level: 90;\n    red: 20;\n"
                                    "  }\n  controls.gamma_list.blue: -10;\n"
                                    "  controls.saturation_list.saturation: 10;\n");
        setSource("a", 16, 8, 0, 4);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_UltimatteCC *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        std::vector<float> all;
        // The order here fixes the layout of the row: level, gamma, black, saturation, with three
        // channels each.
        for (const float *v : {op->getLevel(), op->getGamma(), op->getBlack(),
                               op->getSaturation()})
            all.insert(all.end(), v, v + 3);
        seen.push_back(all);
    }
    // Level red is 90 + 20 = 110, held to 100. Gamma blue is 50 - 10 = 40. Black keeps its default
    // of 50, and the saturation master of 10 fills its three channels.
    EXPECT_EQ(seen[0], (std::vector<float>{100, 90, 90, 50, 50, 40, 50, 50, 50, 10, 10, 10}));
    EXPECT_EQ(seen[1], seen[0]);

    resetProject();
    make("ultimatte_cc( a )", "");
    setSource("a", 16, 8, 0, 3);
    EXEC_ProcessList list;
    // Three channels is the largest count that is still refused, and the cook gives no step.
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(errors(), "Input A needs at least 4 channels in node 'n'");
}

// The image and its clean plate must share a bit depth and have at least 3 channels each. Failures
// are collected, not stopped at the first: the depth message comes first, then input A, then input
// B.
TEST_F(COPUltimatte, CleanPlateKeyer)
{
    struct Case
    {
        int aDepth, aChannels, bDepth, bChannels;
        // The full expected text, with messages parted by line ends. An empty string marks the
        // case that must cook.
        const char *error;
    } cases[] = {
        {0, 4, 0, 3, ""},
        {0, 4, 1, 4, "Input A and Input B require the same bit depth in node 'n'"},
        {1, 2, 1, 1,
         "Input A needs at least 3 channels in node 'n'\nInput B needs at least 3 channels in node 'n'"},
        {0, 3, 2, 2,
         "Input A and Input B require the same bit depth in node 'n'\nInput B needs at least 3 channels in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.error);
        // The cases reuse the names a, b and n, so the project is emptied before each one is read.
        resetProject();
        make("ultimatte_csc( a, b )",
             "  sample_color\n  {\n    blue: 0.75;\n  }\n  matte_density: 70;\n"
             "  black_gloss: -5;\n");
        setSource("a", 16, 8, c.aDepth, c.aChannels);
        setSource("b", 16, 8, c.bDepth, c.bChannels);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        EXPECT_EQ(errors(), c.error);
        // A refused case must yield no step, and the operation's values are checked only where the
        // cook succeeds.
        if (*c.error)
        {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        auto *op = step ? dynamic_cast<IM_UltimatteCSC *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(three(op->getSampleColor()), (std::vector<float>{0, 0, 0.75f}));
        EXPECT_EQ(op->getMatteDensity(), 70.0f);
        // The -5 in the statements is held to the lower limit of 0.
        EXPECT_EQ(op->getBlackGloss(), 0.0f);
        EXPECT_EQ(step->getInput(1), stepOf("b", list));
    }
    // The node left from the last case was refused by its cook, and its label is still available.
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(1), "Clean Plate");
}

// The grain keyer chains its passes (at least one), scales its screen
// filter to 0 .. 100 and shows the filter area through its one viewer
// output, which has the output's size.
TEST_F(COPUltimatte, GrainKeyerPassesAndFilterArea)
{
    // The rows cover the default, a plain value, the lower limit, where 0 still gives one pass,
    // and 12, which is not cut down.
    struct Case
    {
        const char *statements;
        int passes;
    } cases[] = {{"", 1}, {"  advanced.filter_passes: 3;\n", 3},
                 {"  advanced.filter_passes: 0;\n", 1}, {"  advanced.filter_passes: 12;\n", 12}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        make("ultimatte_gk( a )", std::string(c.statements) +
                                      "  advanced.screen_filter.green: 0.25;\n"
                                      "  filter_orphans: 0;\n");
        setSource("a", 32, 16, 0, 4);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_UltimatteGK *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        // The filter is multiplied by 100: green 0.25 becomes 25, and the untouched channels come
        // out at 100.
        EXPECT_EQ(three(op->getScreenFilter()), (std::vector<float>{100, 25, 100}));
        EXPECT_FALSE(op->getFilterOrphans());
        EXPECT_FALSE(op->getShowFilterArea());
        EXPECT_EQ(op->getRegion(), IM_Region(32, 16));
        int passes = 0;
        // The passes are separate steps that share one operation, linked through input 0. The walk
        // ends at the first step with another operation, the source's: for 3 passes it counts
        // three steps and stops at a.
        for (EXEC_ProcessNode *s = step; s && s->getOp() == op; s = s->getInput(0))
            ++passes;
        EXPECT_EQ(passes, c.passes);
    }
    // The project of the last case is still loaded, so the viewer checks run on the node with 12
    // passes.
    auto *n = get<COP_UltimatteGK>("n");
    EXPECT_EQ(n->getNumViewerOutputs(), 1);
    UT_CharString label;
    n->getViewerOutputLabel(0, label);
    EXPECT_STREQ(label.buffer(), "Filter Area");
    int index = -1, kind = -1;
    n->getViewerDefault(index, kind);
    EXPECT_EQ(kind, IM_Context::INPUT);

    IM_Context area{UT_Frame(1.0f)};
    // Kind and index together ask for viewer output 0 in place of the node's ordinary result.
    area.setReferenceKind(IM_Context::USER_DEFINED);
    area.setReferenceIndex(0);
    int width = 0, height = 0;
    EXPECT_TRUE(n->getFullSize(width, height, area));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, area);
    auto *op = step ? dynamic_cast<IM_UltimatteGK *>(step->getOp()) : nullptr;
    ASSERT_NE(op, nullptr) << errors();
    // The flag was false in the ordinary cooks above, so it follows the context asked for and not
    // a parameter.
    EXPECT_TRUE(op->getShowFilterArea());
}

// Older projects: a keyer before 1.2 of 17 September 2001 gets gate 1 and
// 3 at 50, also in 1.2 projects of before that day; the old density and
// veil masters are refused without bringing the reader down; channel
// numbers keep their channel in the ten-channel menus and become words
// in the other keyer's.
TEST_F(COPUltimatte, OlderKeyerProjects)
{
    // The last two rows share a version number and differ only in their date, which shows that the
    // date alone can decide the gate value.
    struct Case
    {
        const char *version;
        float gate13;
        const char *error;
    } cases[] = {
        {"1.1 \"01-Jan-2001\"", 50.0f, "Couldn't find parameter density_list for node n"},
        {"1.2 \"01-Sep-2001\"", 50.0f, "Couldn't find parameter density_list for node n"},
        {"1.2 \"20-Sep-2001\"", 100.0f, "Couldn't find parameter density for node n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.version);
        resetProject();
        // The read succeeds although the density statement is refused, and the statements and the
        // node after it are still taken in.
        ASSERT_TRUE(read(std::string("version ") + c.version +
                         ";\nn = ultimatte( )\n{\n  density: 30;\n  g_matte_channel: 2;\n"
                         "  h_mask_channel: 3;\n}\n"
                         "ae = ultimatte_ae( )\n{\n  g_matte_channel: 1;\n}\n"));
        // Searches for the message instead of comparing the whole text, so further messages do not
        // matter here.
        EXPECT_NE(errors().find(c.error), std::string::npos);
        EXPECT_EQ(value("flare.gate13"), c.gate13);
        // The refused density of 30 leaves no trace: the list keeps its default of 100.
        EXPECT_EQ(value("matte.density_list.red"), 100.0f);
        EXPECT_EQ(integer("g_matte_channel"), 2);
        EXPECT_EQ(integer("h_mask_channel"), 3);
        UT_CharString word;
        EXPECT_TRUE(get<COP_Node>("ae")->evalString("g_matte_channel", word, UT_Frame(1.0f)));
        // Channel numbers count from 0, so the stored 1 becomes the second word, "green".
        EXPECT_STREQ(word.buffer(), "green");
    }
}

// Parameters that cannot be evaluated are reported by every member.
TEST_F(COPUltimatte, ParametersThatCannotBeEvaluated)
{
    // The expression spans the keys at -10000 and 10000, so frame 1 falls on it, and its text
    // breaks off after an open bracket. The leading space and the closing semicolon let each row
    // append it straight after the parameter's colon.
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    struct Case
    {
        const char *node;
        std::string statements;
    } cases[] = {
        {"ultimatte( a )", "  matte.cleanup:" + broken},
        {"ultimatte( a )", "  flare.gate2:" + broken},
        {"ultimatte_ae( a, b )", "  smoothing:" + broken},
        {"ultimatte_cc( a )", "  controls.black_list.black:" + broken},
        {"ultimatte_csc( a, b )", "  black_gloss:" + broken},
        {"ultimatte_gk( a )", "  advanced.filter_passes:" + broken},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.node);
        resetProject();
        // Reads the project directly because make insists on an empty error text, which a broken
        // expression need not leave.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = " + std::string(c.node) +
                         "\n{\n" + c.statements + "}\n\n"));
        // Both sources have 4 channels and the same depth, which meets the keyers' input checks,
        // so the parameter is the one thing left to fail.
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 4);
        // Reading the errors also empties them, so the text compared below comes from the cook
        // alone.
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // The wording is the same for all the node types: the parser's message first, then the one
        // that names the node.
        EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
    }
}
