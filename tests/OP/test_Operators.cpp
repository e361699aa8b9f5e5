/*
 * Checks that making an operator registers its commands with the shared command manager and that
 * deleting it takes them away again, then that creators and the creator table make, replace and
 * clean up operators. Since the manager outlives each operator, the tests compare with a count
 * taken beforehand and put operators in inner scopes to watch the removal. The small functions at
 * the top are the callbacks handed to the creators; one of them counts its calls in a global that
 * a test must reset before reading it.
 */
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "OP_Creator.h"
#include "OP_CreatorTable.h"
#include "OP_Operator.h"
#include "OP_ParmStd.h"
#include "OP_TestNetwork.h"
#include "PRM_DeclList.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <memory>

namespace {

class OPOperators : public OP_NodeFixture
{
protected:
    static CMD_Command *find(const char *context, const char *name)
    {
        return CMD_Manager::get()->findCommand(context, name);
    }
};

// The callback with which a creator makes a node. The caller owns the result.
OP_Node *
makeNode(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new OP_TestNode(name, parent, op);
}

// A global, because the cleanup callback is a plain function that takes no arguments and can carry
// no state.
int theCleanups = 0;

void
countCleanup()
{
    ++theCleanups;
}

OP_Operator *
defineSharpen()
{
    return new OP_Operator("Sharpen", "Sharpen", nullptr, nullptr, "COP_Sharpen", 1, 1, 1, 1, 0);
}

// The name differs from the one above only in case, so both compete for the same place in the
// table.
OP_Operator *
defineLowerSharpen()
{
    return new OP_Operator("sharpen", "Sharpen Too", nullptr, nullptr, "COP_Sharpen", 1, 1, 1, 1,
                           0);
}

OP_Operator *
defineBlur()
{
    return new OP_Operator("blur", "Blur", nullptr, nullptr, "COP_Blur", 1, 2, 1, 1, 0);
}

} // namespace

TEST_F(OPOperators, FieldsFlagsAndCreateCommand)
{
    int before = CMD_Manager::get()->getNumCommands();
    {
        // At least 2 inputs with no upper bound (-1), 1 to 3 outputs, and flags 3.
        OP_Operator op("add", "Add", nullptr, nullptr, "COP_Add", 2, -1, 1, 3, 3);
        EXPECT_STREQ(op.getName().buffer(), "add");
        EXPECT_STREQ(op.getLabel().buffer(), "Add");
        EXPECT_EQ(op.getMinInputs(), 2);
        EXPECT_EQ(op.getMaxInputs(), -1);
        EXPECT_EQ(op.getMinOutputs(), 1);
        EXPECT_EQ(op.getMaxOutputs(), 3);
        // With no templates given, the operator still has a template list, a static one with no
        // entries, so callers need no null check.
        EXPECT_EQ(op.getTemplates().getBaseType(), PRM_TYPE_STATIC_LIST);
        EXPECT_EQ(op.getTemplateList()->entries(), 0);
        // 3 is 1 + 2, so each of these masks is held and 4 is not.
        for (unsigned mask : {1u, 2u, 3u})
            EXPECT_TRUE(op.hasFlags(mask)) << mask;
        EXPECT_FALSE(op.hasFlags(4));
        EXPECT_TRUE(op.isMerge());
        EXPECT_TRUE(op.isGrowable());
        EXPECT_FALSE(op.isNetwork());

        CMD_Command *cmd = find("Node Creation", "Create Add");
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(op.getCreateCommand(), cmd);
        // The command's name uses the label, its text uses the operator's name. The two variables
        // stay unexpanded in the stored text.
        EXPECT_STREQ(cmd->getCommandText(), "op_action createnode add $CMD_CTRL_KEY $CMD_SHIFT_KEY");
        EXPECT_EQ(cmd->getInterpreter(), CMD_Command::INTERP_MESSAGE);
        EXPECT_FALSE(cmd->isHidden());
        EXPECT_EQ(CMD_Manager::get()->getNumCommands(), before + 1);
    }
    EXPECT_EQ(find("Node Creation", "Create Add"), nullptr);
    EXPECT_EQ(CMD_Manager::get()->getNumCommands(), before);
}

TEST_F(OPOperators, EmptyLabelGivesNameAndBareCommand)
{
    // The label falls back to the name, but the command name is built from the label as given,
    // which leaves "Create " with a trailing space.
    OP_Operator op("crop", "", nullptr, nullptr, "COP_Crop", 1, 1, 1, 1, 0);
    EXPECT_STREQ(op.getLabel().buffer(), "crop");
    ASSERT_NE(op.getCreateCommand(), nullptr);
    EXPECT_STREQ(op.getCreateCommand()->getName(), "Create ");
}

TEST_F(OPOperators, ItemCommandsForVariableListItems)
{
    // N "warp" / L "Warp"; variable list V "pins" / W "Pins" with item I
    // "pin" / J "Pin"; a plain float beside it gets no command.
    PRM_DeclList items;
    items.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("pin", "Pin"), PRM_UI_NUMBER));
    PRM_DeclList templates;
    templates.append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("pins", "Pins"),
                              new PRM_DeclList(items), PRM_UI_BY_TYPE));
    templates.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("size", "Size"), PRM_UI_NUMBER));
    int before = CMD_Manager::get()->getNumCommands();
    {
        OP_Operator op("warp", "Warp", &templates, nullptr, "COP_Warp", 1, 1, 1, 1, 0);
        EXPECT_EQ(op.getTemplateList()->entries(), 2);
        // One command creates the node and one creates the list item. The float "size" adds none.
        EXPECT_EQ(CMD_Manager::get()->getNumCommands(), before + 2);
        // The command's name joins the three labels, while its text joins the three names with
        // dots.
        CMD_Command *cmd = find("Node Creation/Sub Item Creation", "Create Warp Pins Pin");
        ASSERT_NE(cmd, nullptr);
        EXPECT_STREQ(cmd->getCommandText(), "op_action createitem warp.pins.pin");
        EXPECT_TRUE(cmd->isHidden());
        // The count is asserted first because the next line reads entry 0.
        ASSERT_EQ(cmd->getNumContextItems(), 1);
        EXPECT_STREQ(cmd->getContextItem(0), "Node Parameter Edit");
        EXPECT_EQ(find("Node Creation/Sub Item Creation", "Create Warp Pins"), nullptr);
    }
    EXPECT_EQ(CMD_Manager::get()->getNumCommands(), before);
}

TEST_F(OPOperators, CommandOfAnotherOperatorIsLeftAlone)
{
    // Two types with one label: the command belongs to the first, and
    // deleting the second must not take it away.
    auto first = std::make_unique<OP_Operator>("blur", "Blur", nullptr, nullptr, "", 1, 1, 1, 1, 0);
    auto second = std::make_unique<OP_Operator>("blur2", "Blur", nullptr, nullptr, "", 1, 1, 1, 1, 0);
    EXPECT_NE(first->getCreateCommand(), nullptr);
    // The command name was already taken when the second operator was made, so it has no command
    // of its own to remove later.
    EXPECT_EQ(second->getCreateCommand(), nullptr);
    second.reset();
    EXPECT_EQ(find("Node Creation", "Create Blur"), first->getCreateCommand());
    first.reset();
    EXPECT_EQ(find("Node Creation", "Create Blur"), nullptr);
}

TEST_F(OPOperators, PopupHelpTableIsAdded)
{
    // The table is passed without a length; the entry of nulls marks its end.
    static const UT_PopupHelpEntry theHelp[] = {
        {"glow", "glow.html", "Makes bright areas glow"},
        {"glow.size", "", "How far the glow spreads"},
        {nullptr, nullptr, nullptr},
    };
    OP_Operator op("glow", "Glow", nullptr, theHelp, "COP_Glow", 1, 1, 1, 1, 0);
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("glow.size"), "How far the glow spreads");
}

TEST_F(OPOperators, CreatorsMakeNodesAndCleanUp)
{
    theCleanups = 0;
    OP_Creator creator(&makeNode, &defineBlur, &countCleanup);
    ASSERT_NE(creator.getOperator(), nullptr);
    {
        // Nodes go before their operator.
        OP_TestNetwork net("proj", nullptr, creator.getOperator());
        // Declared after the network, so the node is destroyed before its parent.
        std::unique_ptr<OP_Node> node(creator.create("blur1", &net));
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->getName().buffer(), "blur1");
        EXPECT_EQ(node->getParent(), &net);
        EXPECT_EQ(node->getOperator(), creator.getOperator());
        // The type allows 1 to 2 inputs, and a new node starts with the minimum.
        EXPECT_EQ(node->getNumInputs(), 1u);
        EXPECT_EQ(node->getNumOutputs(), 1u);
    }
    // Deleting the nodes leaves the command in place; it goes with the operator, in cleanup.
    EXPECT_NE(find("Node Creation", "Create Blur"), nullptr);
    creator.cleanup();
    EXPECT_EQ(theCleanups, 1);
    EXPECT_EQ(creator.getOperator(), nullptr);
    EXPECT_EQ(find("Node Creation", "Create Blur"), nullptr);

    // Here the operator is made beforehand and passed in, and there is no callback for cleanup to
    // run.
    OP_Creator prepared(&makeNode, defineBlur(), nullptr);
    EXPECT_NE(prepared.getOperator(), nullptr);
    prepared.cleanup();
}

TEST_F(OPOperators, TableIgnoresCase)
{
    theCleanups = 0;
    {
        OP_CreatorTable table;
        // A null creator is ignored, as the count of 2 below confirms.
        table.add(nullptr);
        auto *upper = new OP_Creator(&makeNode, &defineSharpen, &countCleanup);
        auto *lower = new OP_Creator(&makeNode, &defineLowerSharpen, &countCleanup);
        auto *blur = new OP_Creator(&makeNode, &defineBlur, nullptr);
        table.add(upper);
        table.add(blur);
        EXPECT_EQ(table.find("SHARPEN"), upper);
        EXPECT_EQ(table.find("sharpen"), upper);
        // The replaced creator is cleaned up and deleted by the table.
        table.add(lower);
        EXPECT_EQ(theCleanups, 1);
        EXPECT_EQ(table.getNumCreators(), 2);
        EXPECT_EQ(table.find("Sharpen"), lower);
        EXPECT_EQ(table.find("BLUR"), blur);
        EXPECT_EQ(table.find("nothing"), nullptr);
        EXPECT_EQ(table.find(nullptr), nullptr);
        // Adding the same creator again keeps it.
        table.add(lower);
        EXPECT_EQ(table.find("sharpen"), lower);
        EXPECT_EQ(theCleanups, 1);

        // Declared after the table, so the node goes before the table deletes the operator it was
        // made with.
        std::unique_ptr<OP_Node> node(table.createNode("Blur", nullptr, "b1"));
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->getName().buffer(), "b1");
        EXPECT_EQ(errors(), "");
        EXPECT_EQ(table.createNode("zap", nullptr, "z1"), nullptr);
        EXPECT_EQ(errors(), "Unknown node type 'zap'");
    }
    // The table cleaned up and deleted what it held.
    EXPECT_EQ(theCleanups, 2);
    EXPECT_EQ(find("Node Creation", "Create Blur"), nullptr);
}

TEST_F(OPOperators, ParmStdIsInstalledOnce)
{
    struct Ranges : OP_ParmStd
    {
        const UT_FrameRange *getFrameRange(const char *) const override { return &myRange; }
        UT_FrameRange myRange;
    };
    // Nothing may be installed yet, or the check after the scope would prove nothing.
    EXPECT_EQ(OP_ParmStd::get(), nullptr);
    {
        Ranges ranges;
        OP_ParmStd::install(&ranges);
        EXPECT_EQ(OP_ParmStd::get(), &ranges);
        EXPECT_EQ(OP_ParmStd::get()->getFrameRange("x"), &ranges.myRange);
    }
    // Destroying the installed object also uninstalls it, so no dangling pointer is left behind.
    EXPECT_EQ(OP_ParmStd::get(), nullptr);
}
