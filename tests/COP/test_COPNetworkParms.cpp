// Parameters across the nodes of a group: imports of a node that is
// deleted, and sharing, each with undo and redo compared against the
// project text.

#include "COP_TestNodes.h"

#include "COP_Network.h"
#include "COP_Table.h"
#include "MSG_Undo.h"
#include "OP_ActionTarget.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Frame.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <memory>
#include <string>

namespace {

// Checks how parameters that link nodes of one network survive deletion, destruction and undo.
// SetUp registers a "plate" node type with a single float parameter and builds an empty network;
// the tests fill it with plates of distinct whole sizes, so a value read through a link tells
// which node it came from. The project text serves as a snapshot: a test that undoes or redoes
// takes it after a step and expects the same text when that step is reached again.
class COPNetworkParms : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        templates.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"),
                                  PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
        // From here on createChild("plate") makes a COP_TestFilter that carries "size", so this
        // has to run before the first plate is created.
        COPreplaceType(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("plate", "Plate", &templates, nullptr, "", 0, 1, 1, 1, 0), nullptr));
        project.reset(new COP_Network("proj", nullptr,
                                      COP_Table::get()->find("group")->getOperator()));
    }
    void TearDown() override
    {
        // The network goes first, while what the base fixture set up still stands: the reverse of
        // SetUp.
        project.reset();
        COP_Fixture::TearDown();
    }
    // Checks use EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns a node.
    static OP_Node *plate(OP_Node *net, const char *name, float size)
    {
        OP_Node *node = net->createChild("plate", name);
        EXPECT_NE(node, nullptr);
        PRM_Id id;
        EXPECT_TRUE(node->getParmAddress("size", id));
        EXPECT_TRUE(node->setParmValue(id, UT_Value(size), UT_Frame(1.0f), true));
        return node;
    }
    // Gives "none" for a null node or a parameter that does not evaluate, so a missing link
    // compares like a value. The float is cut to an integer: 3.0 and 3.7 both give "3", hence the
    // whole sizes in the tests.
    static std::string size(const OP_Node *node, const char *name = "size")
    {
        float value = 0.0f;
        if (!node || !node->evalFloat(name, value, UT_Frame(1.0f)))
            return "none";
        return std::to_string(int(value));
    }
    std::string text()
    {
        UT_StrStream os;
        OP_SavedNodes saved;
        EXPECT_TRUE(project->saveTree(saved, 0, os, false));
        // A null buffer becomes an empty text, since a std::string must not be built from a null
        // pointer.
        return os.getString() ? os.getString() : "";
    }
    // Deletes by message to the network, which leaves a step that undo can take back, unlike
    // removeChild followed by delete.
    void deleteNode(OP_Node *net, OP_Node *node)
    {
        OP_ActionTarget del(MSG_Address(), OP_ACTION_DELETE, node->getAddress());
        delete net->handleMessage(&del);
    }

    std::unique_ptr<COP_Network> project;
};

} // namespace

TEST_F(COPNetworkParms, DeletingTheSourceOfAnImportDropsItUntilUndo)
{
    // The source alone, and the source inside a group that is deleted.
    for (bool inGroup : {false, true})
    {
        SCOPED_TRACE(inGroup ? "group" : "node");
        project.reset(new COP_Network("proj", nullptr,
                                      COP_Table::get()->find("group")->getOperator()));
        // With the group, a is a grandchild of the project and goes only because its parent does,
        // while b stays outside in both passes.
        OP_Node *holder = inGroup ? project->createChild("group", "g") : project.get();
        OP_Node *a = plate(holder, "a", 3.0f);
        OP_Node *b = plate(project.get(), "b", 5.0f);
        PRM_Id id;
        ASSERT_TRUE(a->getParmAddress("size", id));
        // b keeps its own size of 5 and gains "asize", so the 3 read next can only come from a.
        ASSERT_TRUE(b->importParm(a, id, "asize"));
        EXPECT_EQ(size(b, "asize"), "3");
        const std::string before = text();

        // Everything below goes through b, because the deletion may have freed a and holder.
        deleteNode(project.get(), inGroup ? holder : a);
        EXPECT_EQ(b->findParm("asize"), nullptr);
        EXPECT_EQ(size(b, "asize"), "none");
        const std::string after = text();
        EXPECT_EQ(after.find("import"), std::string::npos) << after;

        MSG_Undo::get()->undo();
        EXPECT_EQ(text(), before);
        EXPECT_EQ(size(b, "asize"), "3");
        MSG_Undo::get()->redo();
        EXPECT_EQ(text(), after);
        EXPECT_EQ(size(b, "asize"), "none");
        // A second undo shows that redo left a step that can itself be taken back.
        MSG_Undo::get()->undo();
        EXPECT_EQ(text(), before);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(COPNetworkParms, DestroyingAGroupLeavesNoImportOfItsChildren)
{
    // Destroying records nothing; the importer forgets the parameter.
    OP_Node *g = project->createChild("group", "g");
    OP_Node *a = plate(g, "a", 3.0f);
    OP_Node *b = plate(project.get(), "b", 5.0f);
    PRM_Id id;
    ASSERT_TRUE(a->getParmAddress("size", id));
    ASSERT_TRUE(b->importParm(a, id, "asize"));
    // removeChild only detaches the group; the caller then owns it and deletes it, and a goes with
    // it.
    project->removeChild(g);
    delete g;
    EXPECT_EQ(size(b, "asize"), "none");
    EXPECT_EQ(text().find("import"), std::string::npos);
}

TEST_F(COPNetworkParms, UndoOfAShareRestoresTheEarlierGroup)
{
    OP_Node *a = plate(project.get(), "a", 3.0f);
    OP_Node *b = plate(project.get(), "b", 5.0f);
    OP_Node *c = plate(project.get(), "c", 7.0f);

    ASSERT_TRUE(c->shareParms(b));
    EXPECT_EQ(size(c), "5");
    const std::string sharingB = text();
    // Moves c straight from the group of b to that of a, so one undo must lead back to b and not
    // to c's own values.
    ASSERT_TRUE(c->shareParms(a));
    EXPECT_EQ(size(c), "3");
    const std::string sharingA = text();

    MSG_Undo::get()->undo();
    EXPECT_EQ(size(c), "5");
    EXPECT_EQ(c->getParmGroup(), b->getParmGroup());
    EXPECT_NE(c->getParmGroup(), a->getParmGroup());
    EXPECT_EQ(text(), sharingB);
    MSG_Undo::get()->redo();
    EXPECT_EQ(c->getParmGroup(), a->getParmGroup());
    EXPECT_EQ(text(), sharingA);

    // Back to the group of its own, with its own value.
    MSG_Undo::get()->undo();
    // Two steps back: the first returns to sharing with b (5), the second to c alone (7).
    MSG_Undo::get()->undo();
    EXPECT_EQ(size(c), "7");
    EXPECT_NE(c->getParmGroup(), b->getParmGroup());
    EXPECT_EQ(size(b), "5");
    EXPECT_EQ(errors(), "");
}
