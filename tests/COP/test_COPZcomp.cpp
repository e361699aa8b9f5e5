// The depth compositing node: its input pairs and their checks, the steps
// of its cook (fades, premultiplies, depths in floats, one compositing
// step over every active pair), and its layer list, one item per pair.

#include "COP_Table.h"
#include "COP_TestNodeTypes.h"
#include "COP_Zcomp.h"

#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BrightnessFilter.h"
#include "IM_Premultiply.h"
#include "IM_Zcomp.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"

#include <string>
#include <vector>

namespace {

class COPZcomp : public COP_NodeTypesFixture
{
protected:
    // Colour sources a and b (16 x 8, 4 channels), depth sources z and w
    // (1 channel) and "n = zcomp( <inputs> )".
    void make(const std::string &inputs, const std::string &statements = "")
    {
        resetProject();
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nz = src( )\n{\n}\n\n"
                         "w = src( )\n{\n}\n\nn = zcomp( " +
                         inputs + " )\n{\n" + statements + "}\n\n"));
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 4);
        setSource("z", 16, 8, 2, 1);
        setSource("w", 16, 8, 0, 1);
        ASSERT_EQ(errors(), "");
    }
    COP_Zcomp *comp() { return get<COP_Zcomp>("n"); }
    PRM_NamedVarList *layers()
    {
        return dynamic_cast<PRM_NamedVarList *>(comp()->getParmList("input_list"));
    }
    std::string names()
    {
        std::string text;
        for (unsigned i = 0; i < layers()->getNumGroups(); ++i)
            text += std::string(i ? " " : "") + layers()->getGroupName(i);
        return text;
    }
    std::string inputs()
    {
        std::string text;
        for (unsigned i = 0; i < comp()->getNumInputs(); ++i)
            text += comp()->getInputNode(i) ? comp()->getInputNode(i)->getName().buffer() : "-";
        return text;
    }
    EXEC_ProcessNode *source(EXEC_ProcessList &list, const char *name)
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return list.findStep(node(name)->getAddress(), context);
    }
};

} // namespace

TEST_F(COPZcomp, RegistrationAndParameters)
{
    OP_Operator *op = COP_Table::get()->find("zcomp")->getOperator();
    EXPECT_STREQ(op->getLabel().buffer(), "Z Comp");
    EXPECT_EQ(op->getMinInputs(), 1);
    EXPECT_EQ(op->getMaxInputs(), -1);
    EXPECT_TRUE(op->isGrowable());
    EXPECT_FALSE(op->isMerge());
    make("");
    EXPECT_STREQ(comp()->getInputLabel(0), "RGBA");
    EXPECT_STREQ(comp()->getInputLabel(3), "Z Buffer");
    // A new node has one layer.
    EXPECT_EQ(layers()->getNumGroups(), 1u);
    PRM_Base *premultiply = comp()->getListMember("input_list", 0, "premultiply");
    ASSERT_NE(premultiply, nullptr);
    EXPECT_STREQ(premultiply->getDecl()->getLabel().buffer(), "Premulitply");
    EXPECT_NE(comp()->findParm("larger_is_closer"), nullptr);
}

TEST_F(COPZcomp, InputCheck)
{
    struct Case
    {
        const char *inputs;
        const char *error;
    } cases[] = {
        {"a, z, b", "This node requires an even number of inputs in node 'n'"},
        {"a, z, z, w", "Input 3 must contain 4 channels in node 'n'"},
        {"a, b, b, w", "Input 2 must contain 1 channels in node 'n'"},
        {"a, z, b, w", ""},
        // Passed over by the check; the cook needs both images of a layer.
        {"a, /* none */, b, w", "Z Buffer is not connected"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.inputs);
        make(c.inputs);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        EXPECT_EQ(errors(), c.error);
        EXPECT_EQ(step == nullptr, *c.error != 0);
    }
}

// Two pairs: the colours at the merged colour depth, the depths in floats,
// one fade by the opacity below 1 (red, green, blue and alpha), then the
// premultiply; an inactive layer is not fetched.
TEST_F(COPZcomp, StepsOfTheLayers)
{
    make("a, z, b, w",
         "  input_list: a b\n  {\n    a\n    {\n      opacity: 0.25;\n    }\n"
         "    b\n    {\n      premultiply: 1;\n    }\n  }\n");
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        auto *op = dynamic_cast<IM_Zcomp *>(step->getOp());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->getLargerIsCloser(), 0);
        ASSERT_EQ(step->getNumInputs(), 4);

        // Colour a faded by 0.25 in its four colour slots.
        EXEC_ProcessNode *fade = step->getInput(0);
        auto *lut = dynamic_cast<IM_ApplyLUT *>(fade->getOp());
        ASSERT_NE(lut, nullptr);
        auto *filter = dynamic_cast<IM_BrightnessFilter *>(lut->getFilters().at(0));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getChannelMask(), 15);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_FLOAT_EQ(filter->getBrightness(slot), 0.25f);
        EXPECT_EQ(fade->getInput(0), source(list, "a"));
        // z is float already; w is brought to floats.
        EXPECT_EQ(step->getInput(1), source(list, "z"));
        ASSERT_NE(dynamic_cast<IM_Premultiply *>(step->getInput(2)->getOp()), nullptr);
        EXPECT_EQ(step->getInput(2)->getInput(0), source(list, "b"));
        auto *depth = dynamic_cast<IM_ApplyLUT *>(step->getInput(3)->getOp());
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->getBitDepth(), IM_BitDepth::FLOAT32);
        EXPECT_EQ(step->getInput(3)->getInput(0), source(list, "w"));
    }

    // The first layer inactive, larger values nearer.
    layers()->getParm(0)->setFlag(PRM_Base::FLAG_ACTIVE, false);
    ASSERT_TRUE(comp()->getParm("larger_is_closer")->setInt(1, UT_Frame(1.0f), true, true));
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    auto *op = dynamic_cast<IM_Zcomp *>(step->getOp());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->getLargerIsCloser(), 1);
    ASSERT_EQ(step->getNumInputs(), 2);
    EXPECT_EQ(source(list, "a"), nullptr);
    EXPECT_EQ(source(list, "z"), nullptr);
    EXPECT_EQ(errors(), "");
}

// Items follow the colour inputs and their names; a move takes both inputs
// of the layer, whichever way; deleting a layer takes its inputs.
TEST_F(COPZcomp, ListFollowsThePairs)
{
    make("");
    COP_Zcomp *n = comp();
    ASSERT_TRUE(n->setInput(0, node("a")));
    ASSERT_TRUE(n->setInput(1, node("z")));
    ASSERT_TRUE(n->setInput(3, node("w")));
    EXPECT_EQ(names(), "a Layer2");
    ASSERT_TRUE(n->setInput(2, node("b")));
    EXPECT_EQ(names(), "a b");
    ASSERT_TRUE(n->setInput(2, nullptr));
    EXPECT_EQ(names(), "a Layer1");
    ASSERT_TRUE(n->setInput(2, node("b")));

    PRM_Id list = layers()->getId();
    for (unsigned to : {0u, 2u})
    {
        SCOPED_TRACE(to);
        const unsigned from = to ? 0 : 1;
        OP_ActionParmTwoIndices move(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "input_list",
                                     int(from), int(to));
        EXPECT_EQ(n->handleMessage(&move), nullptr);
        EXPECT_EQ(errors(), "");
        EXPECT_EQ(names(), to ? "a b" : "b a");
        EXPECT_EQ(inputs(), to ? "azbw" : "bwaz");
    }
    OP_ActionParmTwoIndices bad(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "input_list", 5, 0);
    n->handleMessage(&bad);
    EXPECT_EQ(errors(), "Error moving parameter item");

    OP_ActionParmOneItem remove(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, list,
                                layers()->getParm(0)->getId());
    EXPECT_EQ(n->handleMessage(&remove), nullptr);
    EXPECT_EQ(inputs(), "bw");
    EXPECT_EQ(names(), "b");
    // The last layer: one slot stays, disconnected, and so does the item.
    OP_ActionParmOneItem last(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, list,
                              layers()->getParm(0)->getId());
    EXPECT_EQ(n->handleMessage(&last), nullptr);
    EXPECT_EQ(inputs(), "-");
    EXPECT_EQ(layers()->getNumGroups(), 1u);
    EXPECT_EQ(errors(), "");
}
