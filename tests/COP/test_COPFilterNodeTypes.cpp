// Neighbourhood, combining and expression node types turn their parameters
// into the steps they cook: the operation, its settings and its inputs.

#include "COP_TestNodeTypes.h"

#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "COP_Text.h"
#include "IM_ApplyLUT.h"
#include "IM_Convolve.h"
#include "IM_Add.h"
#include "IM_DegrainCore.h"
#include "IM_Grain.h"
#include "IM_MinMax.h"
#include "IM_Pixmath.h"
#include "IM_Rank.h"
#include "IM_SharpenCore.h"
#include "IM_StandardDev.h"
#include "IM_Text.h"
#include "IM_WallisOp.h"
#include "IM_UnsharpMask.h"
#include "IM_VectorBlur.h"
#include "IM_VectorBlurUD.h"
#include "IM_VectorWarp.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_Base.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Cooks small projects written as text and compares the resulting steps with tables of expected
// values. The helpers write sources and a node "n" over them, read that text and then give the
// sources their size, depth and channels. A test cooks "n" into a process list, casts the step's
// operation to the expected type and reads back its settings and inputs. Projects reuse the same
// node names, so resetProject() comes before the next one is read. Parameter flags are checked
// apart from cooking, after an update call on the node. The text tests add a derived fixture with
// more services, and the last test examines parameters converted on reading.
class COPFilterNodeTypes : public COP_NodeTypesFixture
{
protected:
    // Sources "a" and "b" of the sizes and channel counts and a node "n" of
    // the type over them with the statements.
    void makeBinary(const std::string &type, const std::string &statements, int channelsA = 4,
                    int channelsB = 4)
    {
        // The ASSERT macros need a void function and return only from this helper, not from the
        // test that called it. Callers therefore check the step or operation themselves before
        // using it.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = " + type +
                         "( a, b )\n{\n" + statements + "}\n\n"));
        // setSource() addresses the sources by the names given in the text, so it follows the
        // read.
        setSource("a", 64, 32, 0, channelsA);
        setSource("b", 64, 32, 0, channelsB);
        // Stops a misspelt statement here, before its message could be mistaken for one from the
        // cook.
        ASSERT_EQ(errors(), "");
    }
    // "src" (a test source of the size) feeding a node "n" of the type
    // with the statements.
    void makeFiltered(const std::string &type, const std::string &statements, int width,
                      int height, int depth = 0, int channels = 4, float aspect = 1.0f)
    {
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + type + "( src )\n{\n" + statements +
                         "}\n\n"));
        setSource("src", width, height, depth, channels, aspect);
        ASSERT_EQ(errors(), "");
    }
    // Reads the enabled flag as it stands and doesn't bring it up to date, so the test calls the
    // node's update method first. A missing node or parameter counts as a failure and gives false
    // instead of a null access.
    bool enabled(const char *parm)
    {
        PRM_Base *p = node("n") ? get<COP_Node>("n")->findParm(parm) : nullptr;
        EXPECT_NE(p, nullptr) << parm;
        return p && (p->getFlags() & PRM_Base::FLAG_ENABLED);
    }
};

// A parameter value that reads without a message but fails on evaluation, because its expression
// ends inside an open bracket. It brings its own leading space, semicolon and newline, so it goes
// straight after "name:".
const std::string theBroken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";

} // namespace

// The five channel rules go to the operation in the order red, green,
// blue, alpha, other; the output menu picks the smaller or larger channel
// count of the two inputs.
TEST_F(COPFilterNodeTypes, MinMaxRulesAndChannels)
{
    struct Case
    {
        const char *statements;
        int channelsA, channelsB;
        // Named items arrive as menu indices: input_a is 0, input_b 1 and minimum 2, while a
        // channel left out gives 3. A plain number is taken as the index itself, so "alpha: 1"
        // means the same as input_b.
        std::vector<int> rules;
        // 1 takes the larger channel count and 0 the smaller; without an output statement it is 1.
        // With 3 and 4 channels that gives 4 or 3. The last row swaps the two inputs to show that
        // the smaller count is used whichever side it is on.
        int maxChannels;
        int resultChannels;
    } cases[] = {
        {"", 4, 4, {3, 3, 3, 3, 3}, 1, 4},
        {"  red: input_a;\n  green: input_b;\n  blue: minimum;\n  alpha: 1;\n  other: 2;\n", 4, 4,
         {0, 1, 2, 1, 2}, 1, 4},
        {"  output: minimum;\n", 3, 4, {3, 3, 3, 3, 3}, 0, 3},
        {"  output: maximum;\n", 3, 4, {3, 3, 3, 3, 3}, 1, 4},
        {"  output: 0;\n", 4, 3, {3, 3, 3, 3, 3}, 0, 3},
    };
    for (const Case &c : cases)
    {
        // Adds the row's statements to a failure message, which would otherwise show only the
        // source line shared by the whole table.
        SCOPED_TRACE(c.statements);
        // The rows define the same nodes a, b and n, so the project of the previous row has to go
        // first.
        resetProject();
        makeBinary("minmax", c.statements, c.channelsA, c.channelsB);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        auto *op = dynamic_cast<IM_MinMax *>(step->getOp());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->getTypes(), c.rules);
        EXPECT_EQ(op->getMaxChannels(), c.maxChannels);
        ASSERT_EQ(step->getNumInputs(), 2);
        IM_ImgDesc desc;
        // The node's own description of its result is asked for separately from the step, so the
        // menu has to affect both in the same way.
        ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, IM_Context(UT_Frame(1.0f))));
        EXPECT_EQ(desc.getChannels(), c.resultChannels);
    }
}

// Both inputs are required: with B unconnected the node cooks nothing.
TEST_F(COPFilterNodeTypes, MinMaxNeedsBothInputs)
{
    // minmax( a ) fills only the first slot. The test asks for no step and for some message,
    // without fixing its wording.
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = minmax( a )\n{\n}\n\n"));
    setSource("a", 8, 8, 0, 4);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_NE(errors(), "");
}

// The slots reach the operation in place, an empty one as an empty entry;
// an 8-bit input is converted to the float of the other, and the result is
// float.
TEST_F(COPFilterNodeTypes, PixmathSlotsAndDepth)
{
    // Nothing between the two commas leaves slot 2 empty. The expression counts slots from 1, so c
    // has to stay third: if the gap were closed up, c would move to slot 2 and [3] would have no
    // input.
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nc = src( )\n{\n}\n\n"
                     "n = pixmath( a,  , c )\n{\n  expression: \"[1] + [3]\";\n}\n\n"));
    setSource("a", 32, 16, IM_BitDepth::UINT8, 4);
    setSource("c", 32, 16, IM_BitDepth::FLOAT32, 4);
    ASSERT_EQ(errors(), "");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    auto *op = dynamic_cast<IM_Pixmath *>(step->getOp());
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(step->getNumInputs(), 3);
    // The operation keeps its own input count, which has to agree with the step's three slots, the
    // empty one included.
    EXPECT_EQ(op->getNumInputs(), 3);
    ASSERT_NE(step->getInput(0), nullptr);
    EXPECT_EQ(step->getInput(1), nullptr);
    ASSERT_NE(step->getInput(2), nullptr);
    // The first input is a lookup step placed between the 8-bit source and the operation, not the
    // source's own step.
    auto *lut = dynamic_cast<IM_ApplyLUT *>(step->getInput(0)->getOp());
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->getBitDepth(), IM_BitDepth::FLOAT32);
    // The third input is float already, so no conversion is put in front of it.
    EXPECT_EQ(dynamic_cast<IM_ApplyLUT *>(step->getInput(2)->getOp()), nullptr);
    IM_ImgDesc desc;
    ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, IM_Context(UT_Frame(1.0f))));
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::FLOAT32);

    // One input at the default expression compiles.
    resetProject();
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = pixmath( a )\n{\n}\n\n"));
    setSource("a", 8, 8, IM_BitDepth::UINT8, 4);
    EXEC_ProcessList plain;
    // An 8-bit input on its own is enough here; the node's built-in expression has to compile
    // without an expression statement.
    EXPECT_NE(opOf<IM_Pixmath>("n", plain), nullptr) << errors();
}

// Expressions that are empty or do not compile are COP error 23; one that
// does not parse is followed by where: the node, the column of the token
// the parser could not take, and the expression's line with a caret.
TEST_F(COPFilterNodeTypes, PixmathInvalidExpressions)
{
    const struct
    {
        const char *expression, *where;
    } cases[] = {
        {"", ""},
        {"x +", "In node 'n', column 4: parse error at line 1\nx +\n   ^"},
        {"a", "In node 'n', column 1: parse error at line 1 near \"a\"\na\n^"},
        {"sin(1, 2)", "In node 'n', column 6: parse error at line 1 near \",\"\nsin(1, 2)\n     ^"},
        {"x\\n+ nosuch(1)",
         "In node 'n', column 3: parse error at line 2 near \"nosuch\"\n+ nosuch(1)\n  ^"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.expression);
        resetProject();
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = pixmath( a )\n{\n  expression: \"" +
                         std::string(c.expression) + "\";\n}\n\n"));
        setSource("a", 8, 8, IM_BitDepth::UINT8, 4);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // The empty expression gives the bare message. The line break is added only when a
        // position follows, since the comparison is on the whole text.
        EXPECT_EQ(errors(), std::string("Invalid pixmath expression in node 'n'") + (*c.where ? "\n" : "") +
                                c.where);
    }
}

// The unsharp mask's kernel is a fraction of the image width in both
// directions (times the pixel aspect vertically); the amount is kept to
// 0..1, and a float input always uses float arithmetic.
TEST_F(COPFilterNodeTypes, UnsharpMaskSettings)
{
    struct Case
    {
        const char *statements;
        // 0 and 1 are integer depths and 2 is float.
        int depth;
        float aspect;
        // Without statements the size is 0.01 of the width: 2048 * 0.01 = 20.48 both ways. In the
        // second row 2048 * 0.005 = 10.24, and the pixel aspect of 2 brings the vertical size to
        // 20.48. Amounts of -1 and 3 come out as 0 and 1.
        float amount, sizeX, sizeY;
        // floatMath is 0 only in the row that asks for "int" on an integer input. The last row
        // asks for "int" too, but its source is float and the request is overruled.
        int floatMath, edge;
    } cases[] = {
        {"", 0, 1.0f, 1.0f, 20.48f, 20.48f, 1, IM_SepConvolve::EDGE_BLACK},
        {"  mask_amount: -1;\n  kernel_size: 0.005;\n", 0, 2.0f, 0.0f, 10.24f, 20.48f, 1,
         IM_SepConvolve::EDGE_BLACK},
        {"  mask_amount: 3;\n  border: \"hold\";\n", 1, 1.0f, 1.0f, 20.48f, 20.48f, 1,
         IM_SepConvolve::EDGE_BORDER},
        {"  mask_amount: 0.25;\n  kernel_type: \"int\";\n  border: \"mirror\";\n", 0, 1.0f,
         0.25f, 20.48f, 20.48f, 0, IM_SepConvolve::EDGE_MIRROR},
        {"  kernel_type: \"int\";\n", 2, 1.0f, 1.0f, 20.48f, 20.48f, 1,
         IM_SepConvolve::EDGE_BLACK},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        // Width and height differ so that a vertical size taken from the height would show up:
        // 1556 * 0.01 is 15.56, not 20.48.
        makeFiltered("unsharpmask", c.statements, 2048, 1556, c.depth, 4, c.aspect);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_UnsharpMask *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getAmount(), c.amount);
        EXPECT_NEAR(op->getKernelSizeX(), c.sizeX, 1e-3);
        EXPECT_NEAR(op->getKernelSizeY(), c.sizeY, 1e-3);
        EXPECT_EQ(op->getKernelShape(), IM_SepConvolve::GAUSSIAN);
        EXPECT_EQ(op->getFloatMath(), c.floatMath);
        EXPECT_EQ(op->getEdgeMode(), c.edge);
        EXPECT_EQ(op->getEdgeRegion(), IM_Region(2048, 1556));
        // Mask mode 2 goes with the empty second slot checked below. With a mask connected the
        // mode is a different one, as the next test shows.
        EXPECT_EQ(op->getMaskMode(), 2);
        // 31 is 1 + 2 + 4 + 8 + 16, one bit for each of the five channel positions: red, green,
        // blue, alpha and other.
        EXPECT_EQ(op->getChannelMask(), 31);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(1), nullptr);
    }

    // A float input shows the kernel type at float, disabled.
    resetProject();
    makeFiltered("unsharpmask", "  kernel_type: \"int\";\n", 64, 32, 2);
    // The override depends on the input's depth, so it is brought up to date before the value and
    // the flag are read.
    get<COP_Node>("n")->updateInputDependentParms();
    // Starts at a value that is not a menu index, so a call that left it untouched could not pass
    // for the expected 1.
    int type = -1;
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("kernel_type", type, UT_Frame(1.0f)));
    EXPECT_EQ(type, 1);
    EXPECT_FALSE(enabled("kernel_type"));
}

// An amount or size that cannot be evaluated is COP error 7; a mask input
// reaches the operation as its second input.
TEST_F(COPFilterNodeTypes, UnsharpMaskErrorsAndMask)
{
    // One parameter is broken at a time. The message names the node and not the parameter, so both
    // give the same text.
    for (const char *parm : {"mask_amount", "kernel_size"})
    {
        SCOPED_TRACE(parm);
        resetProject();
        makeFiltered("unsharpmask", std::string("  ") + parm + ":" + theBroken, 64, 32);
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // Two messages in order: first the expression's own parse error, then the node's report
        // that it got no value.
        EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
    }
    resetProject();
    // Source b becomes the mask. Only the change away from mode 2 is checked, not which mask mode
    // replaces it.
    makeBinary("unsharpmask", "");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    auto *op = dynamic_cast<IM_UnsharpMask *>(step->getOp());
    ASSERT_NE(op, nullptr);
    EXPECT_NE(op->getMaskMode(), 2);
    ASSERT_EQ(step->getNumInputs(), 2);
    EXPECT_NE(step->getInput(1), nullptr);
}

// The window is floor(size * width + 0.5) pixels made odd; below 3 the node
// hands on its input's own step. The menus reach the operation with the
// border menu as the neighbourhood border modes.
TEST_F(COPFilterNodeTypes, RankWindowAndSettings)
{
    struct Case
    {
        const char *statements;
        // An even result goes down to the next odd number. 720 * 0.005 + 0.5 = 4.1 gives 4 and
        // then 3; 720 * 0.02 + 0.5 = 14.9 gives 14 and then 13. 720 * 0.002 + 0.5 = 1.94 gives 1,
        // below 3, so the input passes. The node's own default size is also too small to filter.
        int window; // 0: the input passes
        // The border menu comes out as 0 for none, 2 for hold and 3 for mirror, with 1 when
        // nothing is stated.
        int operation, coverage, border;
    } cases[] = {
        {"", 0, IM_Rank::MIN, IM_Rank::BOX, 1},
        {"  kernel_size: 0.005;\n", 3, IM_Rank::MIN, IM_Rank::BOX, 1},
        {"  kernel_size: 0.004;\n", 3, IM_Rank::MIN, IM_Rank::BOX, 1},
        {"  kernel_size: 0.002;\n", 0, IM_Rank::MIN, IM_Rank::BOX, 1},
        {"  kernel_size: 0.01;\n  operation: median;\n  coverage: cross;\n  border: hold;\n",
         7, IM_Rank::MEDIAN, IM_Rank::CROSS, 2},
        {"  kernel_size: 0.02;\n  operation: pmedian;\n  border: mirror;\n", 13,
         IM_Rank::PMEDIAN, IM_Rank::BOX, 3},
        {"  kernel_size: 0.005;\n  operation: max;\n  border: none;\n", 3, IM_Rank::MAX,
         IM_Rank::BOX, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("rank", c.statements, 720, 486);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        auto *op = dynamic_cast<IM_Rank *>(step->getOp());
        if (c.window == 0)
        {
            // A passed input means no filter operation and a list holding just the source's step.
            // The remaining checks would go through a null pointer, hence the continue.
            EXPECT_EQ(op, nullptr);
            EXPECT_EQ(list.getNumSteps(), 1);
            continue;
        }
        ASSERT_NE(op, nullptr);
        // The window is square and both sides come from the width. Taken from the height of 486, a
        // size of 0.02 would give 9 instead of 13.
        EXPECT_EQ(op->getKernelWidth(), c.window);
        EXPECT_EQ(op->getKernelHeight(), c.window);
        EXPECT_EQ(op->getOperation(), c.operation);
        EXPECT_EQ(op->getCoverage(), c.coverage);
        EXPECT_EQ(op->getBorderMode(), c.border);
        EXPECT_EQ(op->getFullWindow(), IM_Region(720, 486));
        EXPECT_EQ(op->getChannelMask(), 31);
        EXPECT_EQ(op->getMaskMode(), 2);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(1), nullptr);
    }
}

// threshold is read, and enabled, only for the outlier kind and rank only
// for the rank kind: a broken expression in the other does not stop the
// filter.
TEST_F(COPFilterNodeTypes, RankReadsThresholdAndRankOnlyForTheirKinds)
{
    struct Case
    {
        std::string statements;
        // False rows expect no operation. Their threshold and rank are placeholders that the loop
        // never compares.
        bool cooks;
        // A parameter that is not read shows up as 1 for the threshold and 0.5 for the rank, even
        // when its own expression is broken.
        float threshold, rank;
    } cases[] = {
        {"  operation: median;\n  rank:" + theBroken + "  threshold:" + theBroken, true, 1.0f,
         0.5f},
        {"  operation: outlier;\n  threshold: 0.3;\n  rank:" + theBroken, true, 0.3f, 0.5f},
        {"  operation: rank;\n  rank: 0.7;\n  threshold:" + theBroken, true, 1.0f, 0.7f},
        {"  operation: rank;\n  rank:" + theBroken, false, 0.0f, 0.0f},
        {"  operation: outlier;\n  threshold:" + theBroken, false, 0.0f, 0.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        // The explicit size gives a window of 3 pixels. At the default size the node would pass
        // its input on, and there would be no operation to examine.
        makeFiltered("rank", "  kernel_size: 0.005;\n" + c.statements, 720, 486);
        errors();
        EXEC_ProcessList list;
        auto *op = opOf<IM_Rank>("n", list);
        if (!c.cooks)
        {
            EXPECT_EQ(op, nullptr);
            EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
            continue;
        }
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getThreshold(), c.threshold);
        EXPECT_FLOAT_EQ(op->getRank(), c.rank);
    }

    // Menu values outside the items are refused with a reason.
    for (const char *statements : {"  operation: 9;\n", "  border: 4;\n", "  border: -1;\n"})
    {
        SCOPED_TRACE(statements);
        resetProject();
        makeFiltered("rank", std::string("  kernel_size: 0.005;\n") + statements, 720, 486);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // There is no "parse error" line in front here: the value evaluates well enough and is
        // turned down only for being outside the menu. Border items run from 0 to 3, so 4 and -1
        // lie just beyond the two ends.
        EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
    }

    // No kernel size is needed for these rows, because the flags depend on the parameters alone
    // and nothing is cooked.
    const struct
    {
        const char *operation;
        bool threshold, rank;
    } flags[] = {{"min", false, false}, {"outlier", true, false}, {"rank", false, true}};
    for (const auto &f : flags)
    {
        SCOPED_TRACE(f.operation);
        resetProject();
        makeFiltered("rank", std::string("  operation: ") + f.operation + ";\n", 64, 32);
        // The flags follow the operation only once this has run, so it comes before enabled().
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_EQ(enabled("threshold"), f.threshold);
        EXPECT_EQ(enabled("rank"), f.rank);
    }
}

// The high-pass kernels: hpone and hpthree are 3x3 whatever the kernel
// size, hptwo is N x N with -amount around amount * (N * N - 1) + 1; the
// amount is kept to 0..1.
TEST_F(COPFilterNodeTypes, SharpenHighPassKernels)
{
    // Equals the node's default amount, which the first two rows leave unset. With it, both
    // written-out kernels have 1 + 4 * 0.5 = 3 in the centre and sum to 1, so a flat area keeps
    // its value.
    const float a = 0.5f;
    struct Case
    {
        const char *statements;
        int size;
        // An empty list tells the loop to build the kernel from centre and rest. A filled one is
        // compared as it stands, and then centre and rest are unused.
        std::vector<float> kernel; // empty: hptwo's
        // For size 9 the centre is 0.5 * 80 + 1 = 41 and the other 80 entries are -0.5, which
        // again sums to 1. An amount of 3 is held at 1 and gives 9 and -1 for size 3; an amount of
        // 0 or -1 gives 1 and 0, the identity.
        float centre, rest;
    } cases[] = {
        {"  method: hpone;\n  kernsize: size9;\n", 3,
         {0, -a, 0, -a, 1 + 4 * a, -a, 0, -a, 0}, 0, 0},
        {"  method: hpthree;\n  kernsize: size7;\n", 3,
         {a, -2 * a, a, -2 * a, 1 + 4 * a, -2 * a, a, -2 * a, a}, 0, 0},
        {"  amount: 0;\n", 3, {}, 1.0f, 0.0f},
        {"  kernsize: size9;\n", 9, {}, 41.0f, -0.5f},
        {"  kernsize: size5;\n  amount: -1;\n", 5, {}, 1.0f, 0.0f},
        {"  amount: 3;\n", 3, {}, 9.0f, -1.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("sharpen", c.statements, 64, 32);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_Convolve *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        // Compared before the kernel is analysed, so the size asked for is seen even in rows whose
        // identity kernel is trimmed afterwards.
        EXPECT_EQ(op->getKernelWidth(), c.size);
        EXPECT_EQ(op->getKernelHeight(), c.size);
        std::vector<float> expected = c.kernel;
        if (expected.empty())
        {
            expected.assign(size_t(c.size * c.size), c.rest);
            // The number of entries is odd, so half of it, rounded down, is the middle: index 4 of
            // 9, or 40 of 81.
            expected[expected.size() / 2] = c.centre;
        }
        // The analysis trims rows and columns of zeros: the identity is
        // left as its centre.
        if (c.kernel.empty() && c.rest == 0.0f)
            expected = {c.centre};
        // The kernel is read after the analysis, so the expected list has to be the trimmed one.
        // The zeros in hpone's corners survive, because no row or column of it is zero throughout.
        ASSERT_TRUE(op->analyseKernel());
        const std::vector<float> &kernel = op->getFloatKernel();
        ASSERT_EQ(kernel.size(), expected.size());
        for (size_t i = 0; i < kernel.size(); ++i)
            EXPECT_FLOAT_EQ(kernel[i], expected[i]) << i;
        EXPECT_EQ(op->getBorderMode(), 1);
        EXPECT_EQ(op->getFullWindow(), IM_Region(64, 32));
        EXPECT_EQ(op->getChannelMask(), 31);
        // The source is followed by two optional slots, which are present but empty.
        ASSERT_EQ(step->getNumInputs(), 3);
        EXPECT_EQ(step->getInput(1), nullptr);
        EXPECT_EQ(step->getInput(2), nullptr);
    }
}

// The statistical method runs on float: an integer input is converted to
// float and back; the gain enters ten times over and is only kept above 0.
TEST_F(COPFilterNodeTypes, SharpenStatisticalConvertsOnlyNonFloat)
{
    for (int depth : {0, 1, 2})
    {
        SCOPED_TRACE(depth);
        resetProject();
        makeFiltered("sharpen", "  method: statistical;\n  kernsize: size5;\n"
                                "  advanced.gain: 25;\n", 64, 32, depth);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        // For an integer source the last step is the conversion back, and the filter lies one step
        // further up. For a float source the last step is the filter itself.
        EXEC_ProcessNode *wallisStep = step;
        if (depth != 2)
        {
            auto *back = dynamic_cast<IM_ApplyLUT *>(step->getOp());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->getBitDepth(), depth);
            wallisStep = step->getInput(0);
        }
        auto *wallis = dynamic_cast<IM_WallisOp *>(wallisStep->getOp());
        ASSERT_NE(wallis, nullptr);
        // 25 * 10 = 250: the gain has no upper limit that would cut it off here.
        EXPECT_FLOAT_EQ(wallis->getGain(), 250.0f);
        EXPECT_FLOAT_EQ(wallis->getAmount(), 0.5f);
        ASSERT_EQ(wallisStep->getNumInputs(), 4);
        EXEC_ProcessNode *source = wallisStep->getInput(0);
        auto *mean = dynamic_cast<IM_StandardDev *>(wallisStep->getInput(1)->getOp());
        auto *deviation = dynamic_cast<IM_StandardDev *>(wallisStep->getInput(2)->getOp());
        ASSERT_NE(mean, nullptr);
        ASSERT_NE(deviation, nullptr);
        EXPECT_EQ(mean->getStatMode(), 0);
        EXPECT_EQ(deviation->getStatMode(), 1);
        EXPECT_EQ(mean->getKernelWidth(), 5);
        EXPECT_EQ(mean->getBorderMode(), 2);
        // These compare step pointers, not settings. Mean, deviation and filter have to share one
        // source step, so an integer image is converted once and not separately for each. The
        // deviation also takes the finished mean as its second input.
        EXPECT_EQ(wallisStep->getInput(1)->getInput(0), source);
        EXPECT_EQ(wallisStep->getInput(2)->getInput(0), source);
        EXPECT_EQ(wallisStep->getInput(2)->getInput(1), wallisStep->getInput(1));
        // Between an integer source and the filters lies the conversion to float. A float source
        // feeds them directly, so the cast gives null.
        auto *forward = dynamic_cast<IM_ApplyLUT *>(source->getOp());
        if (depth == 2)
            EXPECT_EQ(forward, nullptr);
        else
        {
            ASSERT_NE(forward, nullptr);
            EXPECT_EQ(forward->getBitDepth(), IM_BitDepth::FLOAT32);
        }
    }
}

// The frequency methods compare the (prefiltered) source with its
// Gaussian blur under the per-channel thresholds, master plus offset.
TEST_F(COPFilterNodeTypes, SharpenFrequencyMethods)
{
    // Master 0.01 plus the offsets 0.005 for red and 0.01 for green; the other three channels add
    // nothing. The last row raises the master to 0.1 and sets a blue offset of 0.05, so red
    // becomes 0.105, green 0.11 and blue 0.15.
    const std::vector<float> defaults = {0.015f, 0.02f, 0.01f, 0.01f, 0.01f};
    struct Case
    {
        const char *statements;
        const char *prefilter; // "", "blue" or "degrain"
        std::vector<float> noise;
        // The strength is five times the amount: 0.5 gives 2.5 and 1 gives 5. The exponent is
        // passed on unchanged and is 4 unless stated.
        float strength, exponent;
    } cases[] = {
        {"  method: frequency;\n", "", defaults, 2.5f, 4.0f},
        {"  method: frequency_blue;\n  kernsize: size7;\n", "blue", defaults, 2.5f, 4.0f},
        {"  method: frequency_grain;\n  advanced.exponent: 2;\n", "degrain", defaults, 2.5f,
         2.0f},
        {"  method: frequency;\n  amount: 1;\n  advanced.noise_levels_list.noise_levels: 0.1;\n"
         "  advanced.noise_levels_list.blue: 0.05;\n",
         "", {0.105f, 0.11f, 0.15f, 0.1f, 0.1f}, 5.0f, 4.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("sharpen", c.statements, 64, 32);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *core = step ? dynamic_cast<IM_SharpenCore *>(step->getOp()) : nullptr;
        ASSERT_NE(core, nullptr) << errors();
        // The loop below indexes five levels, so a shorter list has to end the test here.
        ASSERT_EQ(core->getNoiseLevels().size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(core->getNoiseLevels()[i], c.noise[i], 1e-6) << i;
        EXPECT_FLOAT_EQ(core->getStrength(), c.strength);
        EXPECT_FLOAT_EQ(core->getExponent(), c.exponent);
        ASSERT_EQ(step->getNumInputs(), 3);
        // This is the image after any prefilter. The blur has to start from the same step,
        // otherwise the comparison would also pick up what the prefilter removed.
        EXEC_ProcessNode *source = step->getInput(0);
        auto *blur = dynamic_cast<IM_SepConvolve *>(step->getInput(1)->getOp());
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(step->getInput(1)->getInput(0), source);
        EXPECT_EQ(blur->getKernelShape(), IM_SepConvolve::GAUSSIAN);
        EXPECT_EQ(blur->getEdgeMode(), IM_SepConvolve::EDGE_BORDER);
        EXPECT_EQ(blur->getFloatMath(), 1);
        const std::string pre = c.prefilter;
        if (pre == "blue")
        {
            // Size 7 applies to the comparison blur only. The prefilter keeps its 3 pixels and
            // works on channel bit 4 alone, which is blue.
            EXPECT_FLOAT_EQ(blur->getKernelSizeX(), 7.0f);
            auto *blue = dynamic_cast<IM_SepConvolve *>(source->getOp());
            ASSERT_NE(blue, nullptr);
            EXPECT_FLOAT_EQ(blue->getKernelSizeX(), 3.0f);
            EXPECT_EQ(blue->getChannelMask(), 4);
        }
        else
            EXPECT_FLOAT_EQ(blur->getKernelSizeX(), 3.0f);
        if (pre == "degrain")
        {
            auto *degrain = dynamic_cast<IM_DegrainCore *>(source->getOp());
            ASSERT_NE(degrain, nullptr);
            EXPECT_EQ(degrain->getKernelSize(), 0);
            EXPECT_EQ(degrain->getKernelWidth(), 3);
            EXPECT_EQ(degrain->getBorderMode(), 2);
        }
        if (pre.empty())
        {
            // Without a prefilter, neither a blur nor a degrain step may come between the source
            // and the comparison.
            EXPECT_EQ(dynamic_cast<IM_SepConvolve *>(source->getOp()), nullptr);
            EXPECT_EQ(dynamic_cast<IM_DegrainCore *>(source->getOp()), nullptr);
        }
    }
}

// The unsharp-mask method, the panel's flags by method, and the failures:
// a method outside the menu or a parameter that cannot be evaluated is
// COP error 7.
TEST_F(COPFilterNodeTypes, SharpenQuilFlagsAndFailures)
{
    makeFiltered("sharpen", "  method: quilsharp;\n  kernsize: size5;\n", 64, 32);
    EXEC_ProcessList quil;
    auto *unsharp = opOf<IM_UnsharpMask>("n", quil);
    ASSERT_NE(unsharp, nullptr) << errors();
    // Unlike in the unsharpmask node, the amount is not held to 0..1 here. The kernel size is the
    // pixel count from the menu, not a fraction of the image width.
    EXPECT_FLOAT_EQ(unsharp->getAmount(), 1.5f);
    EXPECT_FLOAT_EQ(unsharp->getKernelSizeX(), 5.0f);
    EXPECT_EQ(unsharp->getEdgeMode(), IM_SepConvolve::EDGE_BORDER);
    EXPECT_EQ(unsharp->getFloatMath(), 1);

    const struct
    {
        const char *method;
        // hpone and hpthree have a fixed 3x3 kernel, so kernsize is off for them. The exponent
        // flag also stands for the noise level list, which is enabled together with it.
        bool kernsize, gain, exponent;
    } flags[] = {
        {"hpone", false, false, false},      {"hptwo", true, false, false},
        {"hpthree", false, false, false},    {"statistical", true, true, false},
        {"quilsharp", true, false, false},   {"frequency_grain", true, true, true},
    };
    for (const auto &f : flags)
    {
        SCOPED_TRACE(f.method);
        resetProject();
        makeFiltered("sharpen", std::string("  method: ") + f.method + ";\n", 64, 32);
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_EQ(enabled("kernsize"), f.kernsize);
        EXPECT_EQ(enabled("advanced.gain"), f.gain);
        EXPECT_EQ(enabled("advanced.exponent"), f.exponent);
        EXPECT_EQ(enabled("advanced.noise_levels_list"), f.exponent);
    }

    // The elements of a braced list in a range-based for must have one type. The plain literals
    // are wrapped in std::string to match the two concatenations, which are strings already.
    for (const std::string &statements :
         {std::string("  method: 9;\n"), std::string("  method: -1;\n"),
          std::string("  kernsize: 4;\n"),
          "  amount:" + theBroken, "  advanced.gain:" + theBroken})
    {
        SCOPED_TRACE(statements);
        resetProject();
        makeFiltered("sharpen", statements, 64, 32);
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // Stored so that the check and the failure message use the same text. The search is for a
        // part of it because the rows with a broken expression have a parse error in front.
        const std::string e = errors();
        // The broken gain stops the cook even though the default method, hptwo, has that parameter
        // disabled. So disabled does not mean unread here, in contrast to threshold and rank in
        // the rank node.
        EXPECT_NE(e.find("Unable to get value for parameter in node 'n'"), std::string::npos) << e;
    }
}

// The vector blur follows input 1's vectors only when input 1 is connected
// and the mask action is "Direction"; otherwise it blurs uniformly along
// the angle (in radians), with input 1 as its mask. Angle and mask channel
// are enabled to match.
TEST_F(COPFilterNodeTypes, VectorBlurChoosesItsOperation)
{
    struct Case
    {
        // Whether a second source is connected. Without one, "direction" falls back to the uniform
        // blur, as the second row shows.
        bool second;
        const char *statements;
        bool perPixel;
        // A magnitude of 0 is raised to 1 in the third row. Angles are given in degrees, so 90
        // becomes pi / 2 and 45 becomes pi / 4. The angle is not compared when the blur follows
        // vectors.
        float magnitude, angle;
        // 2 without a second input, 1 for mix and 0 for binary. The row that follows vectors does
        // not check its value.
        int maskMode;
        // The angle is off only when vectors supply the direction. The mask channel is on only
        // when the second input really serves as a mask.
        bool angleEnabled, channelEnabled;
    } cases[] = {
        {false, "", false, 10.0f, 0.0f, 2, true, false},
        {false, "  mask_action: direction;\n  angle: 90;\n", false, 10.0f, float(M_PI / 2), 2,
         true, false},
        {true, "  mask_action: direction;\n  magnitude: 0;\n", true, 1.0f, 0.0f, 0, false,
         false},
        {true, "  mask_action: mix;\n  angle: 45;\n  magnitude: 20;\n", false, 20.0f,
         float(M_PI / 4), 1, true, true},
        {true, "  mask_action: binary;\n", false, 10.0f, 0.0f, 0, true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.second ? "vectors, " : "") + c.statements);
        resetProject();
        if (c.second)
            makeBinary("vectorblur", c.statements);
        else
            makeFiltered("vectorblur", c.statements, 64, 32);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_EQ(step->getNumInputs(), 2);
        // The second slot is there in both operations, and it holds a step exactly when the second
        // source is connected.
        EXPECT_EQ(step->getInput(1) != nullptr, c.second);
        if (c.perPixel)
        {
            auto *op = dynamic_cast<IM_VectorBlur *>(step->getOp());
            ASSERT_NE(op, nullptr);
            EXPECT_FLOAT_EQ(op->getScaleX(), c.magnitude);
            EXPECT_FLOAT_EQ(op->getScaleY(), c.magnitude);
            EXPECT_FLOAT_EQ(op->getExtentLow(), -1.0f);
            EXPECT_FLOAT_EQ(op->getExtentHigh(), 1.0f);
            EXPECT_EQ(op->getChannelMask(), 31);
        }
        else
        {
            auto *op = dynamic_cast<IM_VectorBlurUD *>(step->getOp());
            ASSERT_NE(op, nullptr);
            EXPECT_FLOAT_EQ(op->getAngle(), c.angle);
            EXPECT_FLOAT_EQ(op->getLengthX(), c.magnitude);
            EXPECT_FLOAT_EQ(op->getLengthY(), c.magnitude);
            EXPECT_EQ(op->getBorderMode(), 2);
            EXPECT_EQ(op->getMaskMode(), c.maskMode);
        }
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_EQ(enabled("angle"), c.angleEnabled);
        EXPECT_EQ(enabled("mask_channel"), c.channelEnabled);
    }
    // Compared letter for letter, including the two spaces before "Image".
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(1), "Vector/Mask  Image (optional)");

    // Extents and filter reach the uniform blur; a magnitude that cannot be
    // evaluated is COP error 7.
    resetProject();
    // Replaces the default extents of -1 and 1, so the blur runs to one side only.
    makeFiltered("vectorblur", "  extents.low: 0;\n  extents.high: 0.5;\n", 64, 32);
    EXEC_ProcessList list;
    auto *ud = opOf<IM_VectorBlurUD>("n", list);
    ASSERT_NE(ud, nullptr) << errors();
    EXPECT_FLOAT_EQ(ud->getExtentLow(), 0.0f);
    EXPECT_FLOAT_EQ(ud->getExtentHigh(), 0.5f);
    resetProject();
    makeFiltered("vectorblur", "  magnitude:" + theBroken, 64, 32);
    errors();
    EXEC_ProcessList broken;
    EXPECT_EQ(cook("n", broken), nullptr);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
}

// The warp scales input 1's vectors by the magnitude (at least 0.5) and
// needs both inputs.
TEST_F(COPFilterNodeTypes, VectorWarpSettings)
{
    const struct
    {
        const char *statements;
        // The lower limit turns a magnitude of 0 into 0.5; larger values such as 12 go through
        // unchanged.
        float magnitude;
        // The selection becomes the channel mask as it is: 7 is 1 + 2 + 4, which is red, green and
        // blue.
        int select;
    } cases[] = {
        {"", 1.0f, 31},
        {"  magnitude: 0;\n  channel_select: 7;\n", 0.5f, 7},
        {"  magnitude: 12;\n", 12.0f, 31},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeBinary("vectorwarp", c.statements);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_VectorWarp *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getScaleX(), c.magnitude);
        EXPECT_FLOAT_EQ(op->getScaleY(), c.magnitude);
        EXPECT_EQ(op->getChannelMask(), c.select);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_NE(step->getInput(1), nullptr);
    }
    resetProject();
    // Only the image is connected. Here a missing vector input is a failure, while the vector blur
    // carries on without one.
    makeFiltered("vectorwarp", "", 64, 32);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_NE(errors(), "");
}

namespace {

// The settings test and the second half of the failure test need this font installed on the
// machine, because the text is laid out with it.
const char *const theFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text node's services: preferences (the project's globals) and the
// file layer that opens fonts.
class COPTextNode : public COPFilterNodeTypes
{
protected:
    void SetUp() override
    {
        COPFilterNodeTypes::SetUp();
        // If one of these fails, googletest skips the test body but still runs TearDown().
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
    }
    void TearDown() override
    {
        // The project goes first, while the services its nodes may use are still running. The
        // services then stop in the reverse of their starting order.
        resetProject();
        PI_PathCache::stop();
        PI_BuiltIns::stop();
        // Keeps whatever the plugin manager prints on stopping out of the test output. Each
        // capture has to be ended by GetCapturedStdout(), or standard output would stay
        // redirected.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        COPFilterNodeTypes::TearDown();
    }
    COP_Text *text() { return get<COP_Text>("n"); }
};

} // namespace

// Frame numbers, escapes and project globals in the text.
TEST_F(COPTextNode, ExpandsFramesEscapesAndGlobals)
{
    // Nothing is cooked in this test; expandText() is called on the node directly.
    makeFiltered("text", "", 64, 32);
    ASSERT_NE(text(), nullptr);
    const struct
    {
        const char *text;
        float frame;
        const char *expanded;
    } plain[] = {
        {"Frame:$F4", 7.0f, "Frame:0007"},
        {"Frame:$F4", 12345.0f, "Frame:12345"},
        {"Frame:$F4", 6.5f, "Frame:0007"},
        {"$F", -3.0f, "-3"},
        {"\\$F4 and \\\\", 7.0f, "$F4 and \\"},
        {"costs $", 7.0f, "costs $"},
        {"$$F", 7.0f, "$7"},
        {"$SHOT/$F", 7.0f, "/7"}, // without the project's globals a name gives nothing
    };
    for (const auto &c : plain)
        EXPECT_EQ(text()->expandText(c.text, UT_Frame(c.frame)), c.expanded) << c.text;

    // The globals live in a preference group named after the project. It is created only now,
    // because the last row above relies on its absence.
    UT_CharString path(text()->getProjectName());
    path.append("/Globals");
    PREF_Group *globals = PREF_Manager::get()->createGroup(path.buffer());
    ASSERT_NE(globals, nullptr);
    ASSERT_TRUE(globals->addItem(PREF_Template("SHOT", "Shot", PREF_Template::STRING,
                                               PRM_DeclDefault(""), PRM_DeclRange(),
                                               PREF_Template::FLAGS_GLOBAL)));
    globals->setString("SHOT", "sq010");
    // Once the group exists, an unknown name such as $TAKE stays as written instead of vanishing.
    // $F2x also stays, since the letter makes it a longer name and not $F2 followed by an x.
    EXPECT_EQ(text()->expandText("$SHOT/$F3 $TAKE $F2x \\$SHOT", UT_Frame(12.0f)),
              "sq010/012 $TAKE $F2x $SHOT");
}

// Sizes follow the image's two sides; the pivot is a fraction of the laid
// out block; the angle is passed in radians; the text is expanded for the
// cooked frame.
TEST_F(COPTextNode, OperationSettings)
{
    const std::string font = std::string("  font: \"") + theFont + "\";\n";
    // Both pivots are set to 0 because they are not 0 by default; the second half leaves them out
    // and gets the middle of the block.
    makeFiltered("text", font + "  pivot.x: 0;\n  pivot.y: 0;\n", 720, 486);
    EXEC_ProcessList list;
    auto *op = opOf<IM_Text>("n", list, IM_Context(UT_Frame(7.0f)));
    ASSERT_NE(op, nullptr) << errors();
    // No text is stated, so this is the node's default text with the cooked frame, 7, filled in.
    EXPECT_EQ(op->getLines(), std::vector<std::string>{"Frame:0007"});
    EXPECT_EQ(op->getFontFile(), theFont);
    EXPECT_EQ(op->getFileManager(), "filemanager");
    // The default size is a twentieth of each side: 720 / 20 = 36, and 486 / 20 = 24.3, which
    // becomes 24 whole pixels.
    EXPECT_EQ(op->getPixelWidth(), 36);
    EXPECT_EQ(op->getPixelHeight(), 24);
    EXPECT_EQ(op->getLetterSpacing(), 0);
    EXPECT_FLOAT_EQ(op->getPivotX(), 0.0f);
    EXPECT_FLOAT_EQ(op->getPivotY(), 0.0f);
    EXPECT_FLOAT_EQ(op->getOpacity(), 1.0f);
    EXPECT_EQ(op->getColor(), std::vector<float>(5, 1.0f));
    EXPECT_EQ(op->getChannelMask(), 31);
    int blockW = 0, blockH = 0;
    ASSERT_TRUE(text()->getTextSize(IM_Context(UT_Frame(7.0f)), blockW, blockH));
    EXPECT_GT(blockW, 0);
    EXPECT_GT(blockH, 0);

    resetProject();
    // Kerning and leading are fractions of the width and the height: 720 * 0.01 = 7.2 and 486 *
    // 0.01 = 4.86. The escaped line break in the text splits it into two lines.
    makeFiltered("text",
                 font + "  text: \"A\\nB\";\n  kerning: 0.01;\n  leading: 0.01;\n"
                        "  rotate: 90;\n  offset.x: 0.1;\n  offset.y: 0.2;\n"
                        "  scale.width: 2;\n  scale.height: 0.5;\n  opacity: 3;\n"
                        "  color\n  {\n    green: 0.25;\n  }\n",
                 720, 486);
    EXEC_ProcessList second;
    op = opOf<IM_Text>("n", second);
    ASSERT_NE(op, nullptr) << errors();
    EXPECT_EQ(op->getLines(), (std::vector<std::string>{"A", "B"}));
    // Spacing is in 64ths of a pixel, but is rounded to whole pixels first: 7.2 becomes 7 and then
    // 448, not 461.
    EXPECT_EQ(op->getLetterSpacing(), 7 * 64);  // 7.2 px
    EXPECT_EQ(op->getLineSpacing(), 5 * 64);    // 4.86 px
    EXPECT_NEAR(op->getRotation(), M_PI / 2, 1e-6);
    // Positions keep their fraction, unlike the spacing: 720 * 0.1 = 72 and 486 * 0.2 = 97.2.
    EXPECT_FLOAT_EQ(op->getPositionX(), 72.0f);
    EXPECT_FLOAT_EQ(op->getPositionY(), 97.2f);
    EXPECT_FLOAT_EQ(op->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(op->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(op->getOpacity(), 1.0f);
    // Only green is stated; the other four channels stay at 1.
    EXPECT_EQ(op->getColor(), (std::vector<float>{1.0f, 0.25f, 1.0f, 1.0f, 1.0f}));
    // The text has no frame number in it, so the block measures the same at any frame and can be
    // compared with the cooked one.
    ASSERT_TRUE(text()->getTextSize(IM_Context(UT_Frame(1.0f)), blockW, blockH));
    EXPECT_FLOAT_EQ(op->getPivotX(), 0.5f * float(blockW));
    EXPECT_FLOAT_EQ(op->getPivotY(), 0.5f * float(blockH));
}

// A missing font leaves the font error and no operation; a parameter that
// cannot be evaluated is COP error 7.
TEST_F(COPTextNode, Failures)
{
    // Read directly and not through makeFiltered(), which would insist that no message is left at
    // this point.
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = text( src )\n{\n"
                     "  font: \"/nonexistent/font.ttf\";\n}\n\n"));
    setSource("src", 64, 32, 0, 4);
    errors();
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_NE(errors().find("Unable to open font file"), std::string::npos);
    int w = 0, h = 0;
    // Measuring needs the font as well, so it reports failure and not an empty block.
    EXPECT_FALSE(text()->getTextSize(IM_Context(UT_Frame(1.0f)), w, h));
    errors();

    resetProject();
    // Uses the installed font so that the character size is the only thing that can fail.
    makeFiltered("text", std::string("  font: \"") + theFont + "\";\n  char_size:" + theBroken,
                 64, 32);
    errors();
    EXEC_ProcessList broken;
    EXPECT_EQ(cook("n", broken), nullptr);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
}

// The grain step, its blur chain and the addition at the input's depth:
// preset or custom amplitudes scaled by size and weights, the seed from
// the frame, blurs only where the size passes 1.
TEST_F(COPFilterNodeTypes, GrainSteps)
{
    struct Case
    {
        const char *statements;
        int depth;
        float frame;
        // 2 is the preset used when no film type is stated. 0 stands for custom, and then the
        // deviations come from the next field.
        int film;                     // the preset the amplitudes come from, or 0
        // Master plus offset: a master of 0.02 with a green offset of 0.01 gives 0.03. Preset rows
        // leave it empty and do not use it.
        float deviation[3];           // custom: before the scale
        // Grain size and weight together: the red weight of 0.5 comes on top of 1 and gives 1.5,
        // and a grain size of 1.5 scales the three channels alike. A grain size of 0 takes the
        // amplitude away.
        float scale[3];
        // A custom size is the grain size times 1 plus the correlation, whose default is 0.2. That
        // gives 1.2, or 1.5 * 1.2 = 1.8 for the larger grain; a blue offset of 0.3 gives 1.5. A
        // correlation of 0 gives exactly 1, which does not pass 1, so there is no blur.
        std::vector<float> blurSizes; // one per blur, in chain order; {-1}: the preset's
        // Equal sizes share one blur over the full mask of 31. As soon as one channel differs,
        // red, green and blue get a blur each, with masks 1, 2 and 4.
        std::vector<int> blurMasks;
    } cases[] = {
        {"", 0, 3.0f, 2, {}, {1, 1, 1}, {-1}, {}},
        {"", 1, 8.0f, 2, {}, {1, 1, 1}, {-1}, {}},
        {"  custom\n  {\n    film_type: custom;\n    spatial_corr_list\n    {\n"
         "      spatial_corr: 0;\n    }\n  }\n",
         0, 1.0f, 0, {0.02f, 0.02f, 0.02f}, {1, 1, 1}, {}, {}},
        {"  custom\n  {\n    film_type: custom;\n    spatial_corr_list\n    {\n"
         "      blue: 0.3;\n    }\n    std_dev_list\n    {\n      green: 0.01;\n"
         "    }\n  }\n  weight_list\n  {\n    red: 0.5;\n  }\n",
         2, 1.0f, 0, {0.02f, 0.03f, 0.02f}, {1.5f, 1, 1}, {1.2f, 1.2f, 1.5f}, {1, 2, 4}},
        {"  custom\n  {\n    film_type: custom;\n  }\n  grain_size: 1.5;\n", 0, 1.0f, 0,
         {0.02f, 0.02f, 0.02f}, {1.5f, 1.5f, 1.5f}, {1.8f}, {31}},
        {"  grain_size: 0;\n", 0, 1.0f, 2, {}, {0, 0, 0}, {}, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("grain", c.statements, 64, 32, c.depth, 4);
        const IM_Context context{UT_Frame(c.frame)};
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, context);
        ASSERT_NE(step, nullptr) << errors();
        auto *add = dynamic_cast<IM_Add *>(step->getOp());
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->getDepthRule(), 0);
        ASSERT_EQ(step->getNumInputs(), 2);
        // Walk back through the blurs to the grain.
        std::vector<float> sizes;
        std::vector<int> masks;
        // Input 0 of the addition is the image and input 1 is the grain after its last blur.
        EXEC_ProcessNode *at = step->getInput(1);
        while (auto *blur = dynamic_cast<IM_SepConvolve *>(at->getOp()))
        {
            // The walk runs from the last blur to the first, so each find goes to the front to
            // restore chain order.
            sizes.insert(sizes.begin(), blur->getKernelSizeX());
            masks.insert(masks.begin(), blur->getChannelMask());
            EXPECT_EQ(blur->getKernelShape(), IM_SepConvolve::GAUSSIAN);
            EXPECT_EQ(blur->getEdgeMode(), IM_SepConvolve::EDGE_MIRROR);
            EXPECT_EQ(blur->getFloatMath(), 1);
            at = at->getInput(0);
        }
        auto *grain = dynamic_cast<IM_Grain *>(at->getOp());
        ASSERT_NE(grain, nullptr);
        if (c.blurSizes == std::vector<float>{-1})
        {
            // A preset's sizes: one blur per channel whose size passes 1.
            float preset[3];
            grain->getBlurSizes(preset);
            ASSERT_FALSE(sizes.empty());
            for (size_t i = 0; i < sizes.size(); ++i)
            {
                ASSERT_TRUE(masks[i] == 1 || masks[i] == 2 || masks[i] == 4) << masks[i];
                // Turns the channel bits 1, 2 and 4 into the array positions 0, 1 and 2.
                EXPECT_FLOAT_EQ(sizes[i], preset[masks[i] == 1 ? 0 : masks[i] == 2 ? 1 : 2]);
            }
        }
        else
        {
            ASSERT_EQ(sizes.size(), c.blurSizes.size());
            for (size_t i = 0; i < sizes.size(); ++i)
                EXPECT_NEAR(sizes[i], c.blurSizes[i], 1e-5) << i;
            EXPECT_EQ(masks, c.blurMasks);
        }
        // The grain has to be made from the very step it is added to.
        EXPECT_EQ(at->getInput(0), step->getInput(0));
        EXPECT_EQ(grain->getSeed(), int(c.frame));
        // The expected amplitudes come from a second grain object and not from literals, so the
        // preset values are not repeated here. The scaling calls multiply: red in the fourth row
        // gets 0.02 and then 1.5, a factor of 0.03 in total.
        IM_Grain reference;
        reference.setFilmType(c.film);
        if (c.film == 0)
            reference.scaleDeviation(c.deviation);
        reference.scaleDeviation(c.scale);
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_NEAR(grain->getDeviation()[ch], reference.getDeviation()[ch], 1e-6) << ch;
            EXPECT_NEAR(grain->getDeviationSlope()[ch], reference.getDeviationSlope()[ch], 1e-6)
                << ch;
        }
        IM_ImgDesc desc;
        // Grain is added without changing the depth, so the result is described with the depth of
        // the source.
        ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, context));
        EXPECT_EQ(desc.getBitDepth(), c.depth);
    }
}

// The custom parameters are enabled only for the custom film type; the
// reference is input 1 and the mask input 2.
TEST_F(COPFilterNodeTypes, GrainFlagsAndInputs)
{
    for (const char *film : {"custom", "\"5247ac\""})
    {
        SCOPED_TRACE(film);
        resetProject();
        makeFiltered("grain", std::string("  custom\n  {\n    film_type: ") + film +
                                  ";\n  }\n", 64, 32);
        get<COP_Node>("n")->updateParmFlags();
        const bool custom = std::string(film) == "custom";
        // These cover the master values as well as single channel offsets inside the nested
        // groups.
        for (const char *parm : {"custom.color_corr", "custom.std_dev_list.std_dev",
                                 "custom.std_dev_list.green",
                                 "custom.spatial_corr_list.spatial_corr",
                                 "custom.spatial_corr_list.blue"})
            EXPECT_EQ(enabled(parm), custom) << parm;
    }
    // Refers to the last project of the loop. The name hides the fixture's node() function from
    // here on, and the pointer is not used after the reset below.
    auto *node = get<COP_Node>("n");
    EXPECT_STREQ(node->getInputLabel(1), "Reference");
    EXPECT_STREQ(node->getInputLabel(2), "Mask Image");

    resetProject();
    // The empty slot leaves the reference unconnected and keeps the mask at input 2.
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nm = src( )\n{\n}\n\n"
                     "n = grain( src, , m )\n{\n}\n\n"));
    setSource("src", 64, 32, 0, 4);
    setSource("m", 64, 32, 0, 1);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    EXEC_ProcessNode *grainStep = step->getInput(1);
    // Skips the blurs behind the grain; reaching the end of the chain leaves null for the
    // assertion below.
    while (grainStep && !dynamic_cast<IM_Grain *>(grainStep->getOp()))
        grainStep = grainStep->getInput(0);
    ASSERT_NE(grainStep, nullptr);
    // The grain step has just the image and the mask, so the node's third slot becomes the step's
    // second.
    ASSERT_EQ(grainStep->getNumInputs(), 2);
    EXPECT_NE(grainStep->getInput(1), nullptr);
    EXPECT_NE(dynamic_cast<IM_Grain *>(grainStep->getOp())->getMaskMode(), 2);

    // A mask without channels is refused with a reason.
    setSource("m", 64, 32, 0, 0);
    errors();
    EXEC_ProcessList empty;
    EXPECT_EQ(cook("n", empty), nullptr);
    EXPECT_NE(errors().find("Unable to get value for parameter in node 'n'"), std::string::npos);
}

// A grain node of a file before 1.2 becomes custom grain: the old size
// list, amount and saturation land in the custom group (sizes one less,
// not below 0), falloff and channel selection are dropped, and the node is
// reported, once, as not identical.
TEST_F(COPFilterNodeTypes, GrainOfOlderVersionsConverts)
{
    struct Case
    {
        const char *body;
        // A size of 0.5 less one would be -0.5 and is held at 0, while its red offset of 0.25 is
        // carried over undiminished. The amount becomes the deviation: 0.1 plus a green offset of
        // 0.05 gives 0.15. Saturation becomes the colour correlation, 0.75 if it is not stated.
        float spatial, spatialRed, deviation, deviationGreen, colorCorr;
    } cases[] = {
        {"", 0.0f, 0.0f, 0.03f, 0.03f, 0.75f},
        {"amount: 0.05; saturation: 0.3; falloff: 2; falloff.red: 1; channel_select: 7;", 0.0f,
         0.0f, 0.05f, 0.05f, 0.3f},
        {"size_list { size: 0.5; red: 0.25; } amount_list { amount: 0.1; green: 0.05; } "
         "falloff_list { falloff: 3; }",
         0.0f, 0.25f, 0.1f, 0.15f, 0.75f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.body);
        resetProject();
        // The version line at the top of the text selects the conversion. The bodies use dotted
        // names as well as braces, and both forms have to convert.
        ASSERT_TRUE(read(std::string("version 1.1 \"01-Jan-2001\";\ng = grain( ) { ") + c.body +
                         " }\n"));
        const std::string e = errors();
        EXPECT_NE(e.find("Grain nodes converted from older version will not be identical"),
                  std::string::npos)
            << e;
        // A line break would separate two messages, so its absence shows that there was only one.
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        auto *g = get<COP_Node>("g");
        ASSERT_NE(g, nullptr);
        const UT_Frame at(1.0f);
        int film = -1;
        EXPECT_TRUE(g->evalInt("custom.film_type", film, at));
        // 0 is the custom film type, and the starting value of -1 cannot be mistaken for it.
        EXPECT_EQ(film, 0);
        std::vector<UT_Value> spatial, deviation;
        // Entry 0 is the master, followed by red, green and blue, with the offsets already added
        // to the master. The size checks below protect the indexing.
        ASSERT_TRUE(g->evalList("custom.spatial_corr_list", spatial, at));
        ASSERT_TRUE(g->evalList("custom.std_dev_list", deviation, at));
        ASSERT_EQ(spatial.size(), 4u);
        ASSERT_EQ(deviation.size(), 4u);
        EXPECT_NEAR(COP_ParmStd::getFloatValue(spatial[0]), c.spatial, 1e-6);
        EXPECT_NEAR(COP_ParmStd::getFloatValue(spatial[1]), c.spatialRed, 1e-6);
        EXPECT_NEAR(COP_ParmStd::getFloatValue(deviation[0]), c.deviation, 1e-6);
        EXPECT_NEAR(COP_ParmStd::getFloatValue(deviation[2]), c.deviationGreen, 1e-6);
        float colorCorr = 0.0f;
        EXPECT_TRUE(g->evalFloat("custom.color_corr", colorCorr, at));
        EXPECT_NEAR(colorCorr, c.colorCorr, 1e-6);
    }
    // A current file keeps what it says.
    resetProject();
    // The same node type under a newer version line has to read without the conversion message.
    ASSERT_TRUE(read("version 2.2 \"01-May-2002\";\ng = grain( ) { grain_size: 1.5; }\n"));
    EXPECT_EQ(errors(), "");
}
