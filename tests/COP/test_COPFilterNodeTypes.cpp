// Neighbourhood, combining and expression node types turn their parameters
// into the steps they cook: the operation, its settings and its inputs.

#include "COP_TestNodeTypes.h"

#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_MinMax.h"
#include "IM_Pixmath.h"

#include <string>
#include <vector>

namespace {

class COPFilterNodeTypes : public COP_NodeTypesFixture
{
protected:
    // Sources "a" and "b" of the sizes and channel counts and a node "n" of
    // the type over them with the statements.
    void makeBinary(const std::string &type, const std::string &statements, int channelsA = 4,
                    int channelsB = 4)
    {
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = " + type +
                         "( a, b )\n{\n" + statements + "}\n\n"));
        setSource("a", 64, 32, 0, channelsA);
        setSource("b", 64, 32, 0, channelsB);
        ASSERT_EQ(errors(), "");
    }
};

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
        std::vector<int> rules;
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
        SCOPED_TRACE(c.statements);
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
        ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, IM_Context(UT_Frame(1.0f))));
        EXPECT_EQ(desc.getChannels(), c.resultChannels);
    }
}

// Both inputs are required: with B unconnected the node cooks nothing.
TEST_F(COPFilterNodeTypes, MinMaxNeedsBothInputs)
{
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
    EXPECT_EQ(op->getNumInputs(), 3);
    ASSERT_NE(step->getInput(0), nullptr);
    EXPECT_EQ(step->getInput(1), nullptr);
    ASSERT_NE(step->getInput(2), nullptr);
    auto *lut = dynamic_cast<IM_ApplyLUT *>(step->getInput(0)->getOp());
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->getBitDepth(), IM_BitDepth::FLOAT32);
    EXPECT_EQ(dynamic_cast<IM_ApplyLUT *>(step->getInput(2)->getOp()), nullptr);
    IM_ImgDesc desc;
    ASSERT_TRUE(get<COP_Node>("n")->getInfo(desc, IM_Context(UT_Frame(1.0f))));
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::FLOAT32);

    // One input at the default expression compiles.
    resetProject();
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = pixmath( a )\n{\n}\n\n"));
    setSource("a", 8, 8, IM_BitDepth::UINT8, 4);
    EXEC_ProcessList plain;
    EXPECT_NE(opOf<IM_Pixmath>("n", plain), nullptr) << errors();
}

// Expressions that are empty or do not compile are COP error 23.
TEST_F(COPFilterNodeTypes, PixmathInvalidExpressions)
{
    for (const char *expression : {"", "x +", "a"})
    {
        SCOPED_TRACE(expression);
        resetProject();
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = pixmath( a )\n{\n  expression: \"" +
                         std::string(expression) + "\";\n}\n\n"));
        setSource("a", 8, 8, IM_BitDepth::UINT8, 4);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), "Invalid pixmath expression");
    }
}
