// The roto node: the base image for each input and setting, the
// anti-aliasing level of an edge, the shapes it draws and skips, and the
// channel-select and alpha defaults that follow the input.

#include "COP_TestNodeTypes.h"

#include "COP_Roto.h"
#include "IM_ApplyLUT.h"
#include "IM_Bezier.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "OP_Notify.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A closed square outline from (x0, y0) to (x1, y1) with straight sides:
// anchors with handles on them, as shape text.
std::string
square(float x0, float y0, float x1, float y1, int anchors = 4)
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string text = "constant [";
    // Each anchor is written three times because a handle lying on its anchor bends nothing, which
    // keeps the sides straight. So n anchors give 3n points: 4 make 12 and 2 make 6.
    for (int i = 0; i < anchors; ++i)
        for (int k = 0; k < 3; ++k)
            text += " < " + std::to_string(corners[i % 4][0]) + " " +
                    std::to_string(corners[i % 4][1]) + " >";
    return text + " ]@1 constant";
}

class COPRoto : public COP_NodeTypesFixture
{
protected:
    // "src" of the channel count feeding roto "r" with the statements.
    void make(int channels, const std::string &statements)
    {
        // Starting from an empty project lets one test call this several times with the same node
        // names.
        resetProject();
        // An ASSERT in here leaves just this helper, not the test that called it.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nr = roto( src )\n{\n" + statements + "}\n\n"));
        setSource("src", 40, 20, 0, channels);
        roto = get<COP_Roto>("r");
        ASSERT_TRUE(roto);
        // Fetching the messages also empties them, so whatever loading left behind cannot show up
        // in a later check of errors().
        errors();
    }
    static IM_Context at(int quality = IM_Context::HIGH)
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        context.setQuality(quality);
        return context;
    }
    PRM_List *item(unsigned index)
    {
        auto *splines = dynamic_cast<PRM_NamedVarList *>(roto->getParmList("splines"));
        return splines ? dynamic_cast<PRM_List *>(splines->getParm(index)) : nullptr;
    }
    int channelSelect(unsigned index)
    {
        int value = -1;
        EXPECT_TRUE(roto->evalInt(item(index), "spline_channel_select", value, UT_Frame(1.0f)));
        return value;
    }

    // Looked up anew by each make(), since the reset there discards the network that the old
    // pointer belonged to.
    COP_Roto *roto = nullptr;
};

// The extra statements go into shape a alone, so a test can compare a shape that has settings with
// one left at its defaults.
std::string
twoShapes(const std::string &first, const std::string &second, const std::string &more = "")
{
    return "  splines: a b\n  {\n    a\n    {\n      spline: " + first + ";\n" + more +
           "    }\n    b\n    {\n      spline: " + second + ";\n    }\n  }\n";
}

} // namespace

TEST(COPRotoArithmetic, BaseImages)
{
    const int A = IM_Combine::CHANNEL_A, ZERO = IM_Combine::ZERO, ONE = IM_Combine::ONE;
    using Base = COP_Roto::Base;
    const struct
    {
        const char *what;
        // As the case names tell, output 1 asks for alpha alone, and alpha runs 0 black, 1 white,
        // 2 input, 3 inverted. Three channels hold no alpha to take, so an added one comes out
        // black for input and white for inverted.
        int channels, output, alpha;
        bool addAlpha;
        int kind;
        std::vector<int> entries;
        // The channel to invert, counted in the result, or -1 for none. A whole RGBA image inverts
        // channel 3, but alpha picked out on its own has become channel 0.
        int invert;
        float value;
    } cases[] = {
        {"RGBA, black alpha", 4, 0, 0, true, Base::COMBINE, {A, A + 1, A + 2, ZERO}, -1, 0},
        {"RGBA, white alpha", 4, 0, 1, false, Base::COMBINE, {A, A + 1, A + 2, ONE}, -1, 0},
        {"RGBA, input alpha", 4, 0, 2, true, Base::INPUT, {}, -1, 0},
        {"RGBA, inverted alpha", 4, 0, 3, true, Base::INVERT, {}, 3, 0},
        {"five channels, black", 5, 0, 0, true, Base::COMBINE, {A, A + 1, A + 2, ZERO, A + 4},
         -1, 0},
        {"RGB, added alpha inverted: white", 3, 0, 3, true, Base::COMBINE,
         {A, A + 1, A + 2, ONE}, -1, 0},
        {"RGB, added alpha from input: black", 3, 0, 2, true, Base::COMBINE,
         {A, A + 1, A + 2, ZERO}, -1, 0},
        {"RGB, added alpha, alpha only", 3, 1, 1, true, Base::CONSTANT, {}, -1, 1},
        {"RGB without added alpha", 3, 1, 0, false, Base::INPUT, {}, -1, 0},
        {"one channel, white", 1, 0, 1, true, Base::CONSTANT, {}, -1, 1},
        {"one channel, black", 1, 0, 0, false, Base::CONSTANT, {}, -1, 0},
        {"one channel, inverted", 1, 0, 3, false, Base::INVERT, {}, 0, 0},
        {"one channel, input", 1, 0, 2, false, Base::INPUT, {}, -1, 0},
        {"RGBA alpha only, black", 4, 1, 0, false, Base::CONSTANT, {}, -1, 0},
        {"RGBA alpha only, input", 4, 1, 2, false, Base::COMBINE, {A + 3}, -1, 0},
        {"RGBA alpha only, inverted", 4, 1, 3, false, Base::COMBINE, {A + 3}, 0, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const Base base = COP_Roto::getBase(c.channels, c.output, c.alpha, c.addAlpha);
        EXPECT_EQ(base.kind, c.kind);
        // Every part is compared in each case, so the parts a kind has no use for must hold their
        // defaults: no entries, -1 and 0.
        EXPECT_EQ(base.entries, c.entries);
        EXPECT_EQ(base.invert, c.invert);
        EXPECT_EQ(base.value, c.value);
    }
}

TEST(COPRotoArithmetic, AntialiasLevels)
{
    const struct
    {
        // The widths sit on both sides of a limit: 129 gives 0 and 128 gives 1, 97 gives 1 and 96
        // gives 2, 17 gives 6 and 16 gives 7. A wider edge needs a lower level; from 8 down, zero
        // and negative widths included, the level stays at 8.
        int edge, level;
    } levels[] = {{129, 0}, {128, 1}, {97, 1}, {96, 2}, {65, 2}, {49, 3}, {33, 4},
                  {25, 5},  {20, 6},  {17, 6}, {16, 7}, {9, 7},  {8, 8},  {0, 8}, {-40, 8}};
    for (const auto &l : levels)
        EXPECT_EQ(COP_Roto::getAntialiasLevel(l.edge), l.level) << l.edge;
    // 0.01 of a 2048-pixel frame: 20 pixels.
    const int level = COP_Roto::getAntialiasLevel(int(std::floor(2048 * 0.01f)));
    // 20 pixels give level 6. High quality keeps it, medium leaves a quarter in whole numbers, 6 /
    // 4 = 1, and low leaves 0.
    EXPECT_EQ(COP_Roto::getQualityLevel(level, IM_Context::HIGH), 6);
    EXPECT_EQ(COP_Roto::getQualityLevel(level, IM_Context::MEDIUM), 1);
    EXPECT_EQ(COP_Roto::getQualityLevel(level, IM_Context::LOW), 0);
}

TEST_F(COPRoto, ShapesDrawnInListOrder)
{
    make(4, twoShapes(square(0.25f, 0.25f, 0.75f, 0.75f), square(0, 0, 0.5f, 0.5f),
                      "      spline_opacity: 0.25;\n      spline_operation: 4;\n"
                      "      spline_edge_width: 0.05;\n"
                      "      spline_render_color\n      {\n        alpha: 0.5;\n      }\n"));
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("r", list, at(IM_Context::MEDIUM));
    ASSERT_TRUE(step) << errors();
    auto *second = dynamic_cast<IM_Bezier *>(step->getOp());
    ASSERT_TRUE(second);
    // The cook returns the shape drawn last, and input 0 of each step is the image it draws onto.
    // Walking the inputs therefore meets the shapes in reverse list order and ends at the base.
    EXEC_ProcessNode *firstStep = step->getInput(0);
    auto *first = dynamic_cast<IM_Bezier *>(firstStep->getOp());
    ASSERT_TRUE(first);
    // The base: RGB of the input, black alpha.
    auto *combine = dynamic_cast<IM_Combine *>(firstStep->getInput(0)->getOp());
    ASSERT_TRUE(combine);
    EXPECT_EQ(combine->getChannels()[3], int(IM_Combine::ZERO));

    // Twelve control points, scaled to pixels, closed by the first again.
    ASSERT_EQ(first->getPoints().size(), 13u);
    // Points 0 to 2 belong to the first anchor, so point 3 opens the second one, (0.75, 0.25). On
    // the 40 x 20 source that is 0.75 x 40 = 30 and 0.25 x 20 = 5.
    EXPECT_FLOAT_EQ(first->getPoints()[3].getFloatElement(0), 30.0f);
    EXPECT_FLOAT_EQ(first->getPoints()[3].getFloatElement(1), 5.0f);
    EXPECT_EQ(first->getFillMode(), 4);
    // Edge 0.05 x 40 = 2 pixels: level 8, a quarter at medium quality.
    EXPECT_EQ(first->getSubsampleBits(), 2);
    EXPECT_EQ(second->getFillMode(), 0);
    // This shape sets no edge width; 2 at medium quality again means level 8, so its default edge
    // is at most 8 pixels wide here.
    EXPECT_EQ(second->getSubsampleBits(), 2);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPRoto, ShapesLeftOut)
{
    // Five anchors and more points draw; two anchors (six points) is the
    // least; five points are left out.
    const std::string five =
        "constant [ < 0 0 > < 0 0 > < 1 0 > < 1 0 > < 1 1 > ]@1 constant";
    make(4, twoShapes(square(0.25f, 0.25f, 0.75f, 0.75f, 2), five));
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("r", list, at());
    ASSERT_TRUE(step);
    auto *only = dynamic_cast<IM_Bezier *>(step->getOp());
    ASSERT_TRUE(only);
    // Two anchors make six points, and the closing copy of the first makes seven.
    EXPECT_EQ(only->getPoints().size(), 7u);
    EXPECT_FALSE(dynamic_cast<IM_Bezier *>(step->getInput(0)->getOp()));

    // An inactive shape is not drawn; without shapes the base stands.
    item(0)->setFlag(PRM_Base::FLAG_ACTIVE, false);
    EXEC_ProcessList again;
    // Shape a is now inactive and shape b has too few points, so nothing is left to draw and the
    // cook returns the base combine itself.
    step = cook("r", again, at());
    ASSERT_TRUE(step);
    EXPECT_TRUE(dynamic_cast<IM_Combine *>(step->getOp()));
    make(4, "");
    EXEC_ProcessList none;
    step = cook("r", none, at());
    ASSERT_TRUE(step);
    EXPECT_TRUE(dynamic_cast<IM_Combine *>(step->getOp()));

    // A one-channel input with white alpha: a constant base the shapes
    // draw their alpha into.
    make(1, "  alpha: white;\n" + twoShapes(square(0.25f, 0.25f, 0.75f, 0.75f),
                                            square(0, 0, 1, 1)));
    EXEC_ProcessList one;
    step = cook("r", one, at());
    ASSERT_TRUE(step);
    ASSERT_TRUE(dynamic_cast<IM_Bezier *>(step->getOp()));
    // Both shapes are drawn, so the constant base lies two inputs below the result.
    EXPECT_TRUE(dynamic_cast<IM_Color *>(step->getInput(0)->getInput(0)->getOp()));
}

TEST_F(COPRoto, DefaultsFollowTheInput)
{
    const struct
    {
        int channels;
        const char *statements;
        // A new shape selects 8 when the result has an alpha, the input's own or an added one, and
        // 31 when it has none. The alpha parameter starts at 0, but at 2, the input's, for a
        // single channel.
        int select, alpha;
    } cases[] = {
        {4, "", 8, 0},
        {3, "", 8, 0},
        {3, "  add_alpha: 0;\n", 31, 0},
        {1, "", 31, 2},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " " << c.statements);
        make(c.channels, c.statements);
        roto->addSpline("shape");
        OP_Notify added(roto->getAddress(), OP_NOTIFY_LIST_ITEM_ADDED);
        // The notice is handed over directly, so no queue has to be dispatched. The reply belongs
        // to the caller, and deleting a null one does nothing.
        delete roto->handleMessage(&added);
        EXPECT_EQ(channelSelect(0), c.select);
        int alpha = -1;
        ASSERT_TRUE(roto->evalInt("alpha", alpha, UT_Frame(1.0f)));
        EXPECT_EQ(alpha, c.alpha);
        UT_CharString name;
        EXPECT_STREQ(dynamic_cast<PRM_NamedVarList *>(roto->getParmList("splines"))
                         ->getGroupName(0),
                     "shape");
    }
    // What the user set stays.
    make(4, "  alpha: white;\n");
    // An empty name makes the list choose one, Spline1, which the path on the next line relies on.
    roto->addSpline("");
    ASSERT_TRUE(roto->getParm("splines.Spline1.spline_channel_select")->setInt(3, true, true));
    // One channel would bring the defaults 31 and 2. The values set above, 3 and 1 (white), differ
    // from both, so a reset by the change notice would show.
    setSource("src", 40, 20, 0, 1);
    OP_Notify changed(roto->getAddress(), OP_NOTIFY_INPUT_CHANGED);
    delete roto->handleMessage(&changed);
    EXPECT_EQ(channelSelect(0), 3);
    int alpha = -1;
    ASSERT_TRUE(roto->evalInt("alpha", alpha, UT_Frame(1.0f)));
    EXPECT_EQ(alpha, 1);

    // Flags from the input.
    make(3, "  add_alpha: 0;\n");
    // Three channels without an added alpha leave no alpha to choose or to output alone, so both
    // parameters are disabled. Four channels bring their own, so there is nothing to add.
    roto->updateParmFlags();
    EXPECT_TRUE(roto->findParm("add_alpha")->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_FALSE(roto->findParm("alpha")->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_FALSE(roto->findParm("output")->hasFlag(PRM_Base::FLAG_ENABLED));
    make(4, "");
    roto->updateParmFlags();
    EXPECT_FALSE(roto->findParm("add_alpha")->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_TRUE(roto->findParm("output")->hasFlag(PRM_Base::FLAG_ENABLED));
}
