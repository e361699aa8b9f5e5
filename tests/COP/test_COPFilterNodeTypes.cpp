// Neighbourhood, combining and expression node types turn their parameters
// into the steps they cook: the operation, its settings and its inputs.

#include "COP_TestNodeTypes.h"

#include "COP_Table.h"
#include "IM_MinMax.h"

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
