// The node text: blocks in input order, the GUI section, selections, the
// undo of a deletion and presets, each read back through the project
// grammar exactly as written.

#include "../FRD/FRD_TestReaders.h"

#include "MSG_Undo.h"
#include "OP_ActionSaveLoad.h"
#include "OP_ActionUndo.h"
#include "OP_Operator.h"
#include "OP_Selection.h"
#include "OP_TestNetwork.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_StrStream.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two parameters are enough here: a size read as a single number and a plain string. Neither is
// written while it still has its default, so an untouched node is an empty pair of braces.
PRM_DeclList
textTemplates()
{
    PRM_DeclList list;
    list.append(OPsizeDecl());
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("label"), PRM_UI_BY_TYPE));
    return list;
}

std::string
readFile(const std::string &path)
{
    // A file that cannot be opened gives an empty string, so a missing file shows up as a failed
    // comparison in the caller.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OPNodeText : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        PRM_DeclList templates = textTemplates();
        // The four numbers before the flags are the least and most inputs, then the least and most
        // outputs. Up to two inputs lets c read b twice; the group type below uses -1 for no upper
        // bound.
        myOp.reset(new OP_Operator("blur", "Blur", &templates, nullptr, "", 1, 2, 1, 1, 0));
        myNetOp.reset(new OP_Operator("group", "Group", nullptr, nullptr, "", 0, -1, 0, -1, 0));
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        // Children in the order c, b, a; a feeds b feeds c.
        c = add(myNet.get(), "c");
        b = add(myNet.get(), "b");
        a = add(myNet.get(), "a");
        // The arguments are the input's index, the source node and the source's output index.
        ASSERT_TRUE(b->setInput(0, a, 0));
        ASSERT_TRUE(c->setInput(0, b, 0));
        dispatch();
    }
    void TearDown() override
    {
        // The network goes first because its nodes were made with pointers to the two operators.
        myNet.reset();
        myOp.reset();
        myNetOp.reset();
        OP_NodeFixture::TearDown();
    }
    OP_TestNode *add(OP_TestNetwork *net, const char *name)
    {
        return OPaddTestNode(net, name, myOp.get());
    }
    // A stream may hand back null instead of an empty string, and building a std::string from null
    // is undefined.
    static std::string text(const UT_StrStream &os) { return os.getString() ? os.getString() : ""; }
    // The project text of the network.
    std::string tree()
    {
        UT_StrStream os;
        // The set starts empty and collects the nodes already written, which is how a node read
        // twice is still written once.
        OP_SavedNodes saved;
        EXPECT_TRUE(myNet->saveTree(saved, 0, os, false));
        return text(os);
    }
    std::string gui(OP_Node *node)
    {
        UT_StrStream os;
        EXPECT_TRUE(node->saveGUI(0, os));
        return text(os);
    }
    // The node calls of the text read back ("%% Nodes" first).
    static frdtest::Log readBack(const std::string &written)
    {
        // The reader adds one line to the log for each call the grammar makes. The checks are
        // EXPECT and not ASSERT because a function that returns a value cannot use ASSERT.
        frdtest::Log log;
        frdtest::NodeLog reader(log);
        frdtest::Result r = frdtest::parse(written, &reader, nullptr, nullptr);
        EXPECT_EQ(r.code, 0) << written;
        EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
        return log;
    }

    std::unique_ptr<OP_Operator> myOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    OP_TestNode *a = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(OPNodeText, BlocksFollowTheirInputsOnce)
{
    // c's second input also reads b: b is still written once.
    ASSERT_TRUE(c->setInput(1, b, 0));
    b->setDisabled(true);
    ASSERT_TRUE(b->setParmValue(PRM_Id(b->getParm("size")->getId()), UT_Value(3.0f),
                                UT_Frame(1.0f), true));
    const std::string written = tree();
    // The children are held as c, b, a, but c first needs b and b first needs a, so the blocks
    // come out as a, b, c. Only a's missing required input leaves a remark; the unused optional
    // inputs of a and b leave nothing.
    EXPECT_EQ(written, "a = blur( /* no input */ )\n{\n}\n\n"
                       "b = blur( a )\n{\n  DISABLED;\n  size: 3;\n}\n\n"
                       "c = blur( b, b )\n{\n}\n\n");
    // The remark in a's brackets is gone after reading, so its input list is empty, while c's list
    // names b twice.
    EXPECT_EQ(readBack(written),
              (frdtest::Log{"beginNode a blur ()", "endNode", "beginNode b blur ((a))",
                            "disableNode", "beginParm size", "setParmValue 3",
                            "setParmFlags ((), (), ())", "endParm", "endNode",
                            "beginNode c blur ((b), (b))", "endNode"}));
}

TEST_F(OPNodeText, GuiEntriesAndGroups)
{
    const struct
    {
        // Each case changes a fresh node and gives the whole entry expected. A size of 1.000001 is
        // a different float from 1 but counts as the default, so no size is written for it.
        std::function<void(OP_Node *)> set;
        const char *entry;
    } cases[] = {
        {[](OP_Node *n) { n->setXY(3.0f, 4.5f), n->setThumbnail(true); }, "a( 3,4.5 thumbnail );\n"},
        {[](OP_Node *n) { n->setSize(1.0f, 1.000001f); }, "a( 0,0 );\n"},
        {[](OP_Node *n) { n->setSize(2.0f, 1.0f), n->setIcon(true); }, "a( 0,0 2,1 icon );\n"},
        {[](OP_Node *n) {
             n->setTimeline(true);
             static_cast<OP_Parameters *>(n)->setAutoKey(true);
         },
         "a( 0,0 timeline autokey );\n"},
    };
    for (const auto &cs : cases)
    {
        // The node names the network as its parent but is never added to it, so it stays out of
        // the network's own GUI text below.
        OP_TestNode node("a", myNet.get(), myOp.get());
        cs.set(&node);
        EXPECT_EQ(gui(&node), cs.entry);
    }

    // A group's children go in braces at the group's level, one deeper.
    auto *g = new OP_TestNetwork("g", myNet.get(), myNetOp.get());
    myNet->addChild(g);
    add(g, "x")->setXY(1, 2);
    const std::string written = gui(myNet.get());
    // Entries follow the child order c, b, a, g and not the input order of the node blocks. The
    // network itself gets no entry.
    EXPECT_EQ(written, "c( 0,0 );\nb( 0,0 );\na( 0,0 );\ng( 0,0 )\n{\n  x( 1,2 );\n}\n");
    frdtest::Log log = readBack("%% Node GUI\n" + written);
    std::string all;
    for (const std::string &line : log)
        all += line + "; ";
    // x is read inside g's entry.
    const std::string tail = "beginNodeDisplay x; setThumbnail 0; setIcon 0; setTimeline 0; "
                             "setAutoKey 0; setNodePosition 1 2; endNodeDisplay; endNodeDisplay; ";
    // Without this check a short log would make the subtraction wrap round and substr throw.
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail) << all;
    EXPECT_NE(all.find("beginNodeDisplay g; "), std::string::npos);
}

TEST_F(OPNodeText, SelectionsWriteTheSelectedNodesOnly)
{
    OP_Selection selection;
    selection.add(c->getAddress());
    selection.add(b->getAddress());
    UT_StrStream os;
    ASSERT_TRUE(OP_Node::saveSelection(selection, 0, os, false));
    // c was selected first, yet b is written before it because c reads b. a is not selected, so it
    // is only named as b's input and gets no block.
    EXPECT_EQ(text(os), "b = blur( a )\n{\n}\n\nc = blur( b )\n{\n}\n\n");
    UT_StrStream guiText;
    ASSERT_TRUE(OP_Node::saveSelectionGUI(selection, 0, guiText));
    // The GUI entries keep the order of selection instead.
    EXPECT_EQ(text(guiText), "c( 0,0 );\nb( 0,0 );\n");

    // The first node still there; toggling twice leaves it as it was.
    EXPECT_EQ(selection.getFirstNode(), c);
    // toggle answers whether the node is selected afterwards: true when it was added, false when
    // it was taken out.
    EXPECT_TRUE(selection.toggle(a->getAddress()));
    EXPECT_FALSE(selection.toggle(a->getAddress()));
    EXPECT_EQ(selection.getAddresses().size(), 2u);
    myNet->destroyChild(c);
    // c's address is still the first in the selection but no longer leads to a node, so the search
    // moves on to b.
    EXPECT_EQ(selection.getFirstNode(), b);
    EXPECT_EQ(OP_Selection::lookup(selection.getAddress()), &selection);
    EXPECT_EQ(OP_Selection::lookup(b->getAddress()), nullptr);
}

TEST_F(OPNodeText, OddNamesAndValuesReadBackExactly)
{
    // Quotes, braces, a line break and bytes outside ASCII each need care in the grammar. The last
    // escape ends before the n because n is no hex digit.
    const char *const names[] = {"say \"hi\"", "{braced}", "two\nlines", "gr\xc3\xbcn"};
    for (const char *name : names)
    {
        OP_TestNode node(name, myNet.get(), myOp.get());
        // A text that looks like a command stays a value.
        const char *value = "x} op_action save_preset {/tmp/op_evil.preset}\n;";
        node.getParm("label")->setString(value, true, false);
        UT_StrStream os;
        OP_SavedNodes saved;
        ASSERT_TRUE(node.saveTree(saved, 0, os, false));
        // The marker starts the GUI section, so one read covers both the node block and its GUI
        // entry.
        os << "%% Node GUI\n";
        ASSERT_TRUE(node.saveGUI(0, os));
        frdtest::Log log = readBack(text(os));
        // The checks below index up to 6: begin node, begin parameter, value, flags, end
        // parameter, end node, begin display.
        ASSERT_GE(log.size(), 7u) << text(os);
        EXPECT_EQ(log[0], "beginNode " + std::string(name) + " blur ()");
        EXPECT_EQ(log[2], "setParmValue (" + std::string(value) + ")");
        EXPECT_EQ(log[6], "beginNodeDisplay " + std::string(name));
    }
    // access answers nonzero when the file is absent, which shows that reading the value did not
    // run the command spelled in it.
    EXPECT_NE(::access("/tmp/op_evil.preset", F_OK), 0);
}

TEST_F(OPNodeText, DeleteUndoHoldsTheWholeNode)
{
    // The network was made without a parent, and it is the parent that receives a deleted node's
    // text, so nothing is saved.
    EXPECT_FALSE(myNet->saveDeleteUndo("delete"));
    const int blocks = MSG_Undo::get()->getNumUndoBlocks();
    b->setDisabled(true);
    ASSERT_TRUE(b->saveDeleteUndo("delete b"));
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
    UT_CharString name;
    ASSERT_TRUE(MSG_Undo::get()->getUndoName(name));
    EXPECT_STREQ(name.buffer(), "delete b");
    // The parent gets the node's text with its consumers and its GUI entry.
    MSG_Undo::get()->undo();
    const std::string undone = myNet->takeDeleteUndo();
    // The connect line records that output 0 fed input 0 of c. It is needed because that link
    // belongs to c's inputs, which b's own input list cannot show.
    EXPECT_EQ(undone, "b = blur( a )\n{\n  DISABLED;\n  connect output 0 c 0;\n}\n\n"
                      "\n%% Node GUI\nb( 0,0 );\n");
}

TEST_F(OPNodeText, PresetsReplaceTheirFileWhole)
{
    // The process id keeps two runs at the same time out of each other's directory.
    const std::string dir = ::testing::TempDir() + "op_presets_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/soft blur.preset";
    ASSERT_TRUE(b->setParmValue(PRM_Id(b->getParm("size")->getId()), UT_Value(3.0f),
                                UT_Frame(1.0f), true));
    OP_ActionSaveLoad save(b->getAddress(), OP_ACTION_SAVE_PRESET, path.c_str());
    EXPECT_EQ(b->handleMessage(&save), nullptr);
    const std::string written = readFile(path);
    EXPECT_NE(written.find("size: 3;\n"), std::string::npos) << written;
    // A preset holds the parameter lines without the node's name, type or inputs.
    EXPECT_EQ(written.find("b = "), std::string::npos);
    EXPECT_EQ(errors(), "");

    // A target that cannot be replaced stays as it was.
    const std::string blocked = dir + "/blocked.preset";
    ::mkdir(blocked.c_str(), 0700);
    const std::string inside = blocked + "/keep";
    { std::ofstream(inside) << "old"; }
    // The target is a directory with a file in it, so it cannot be replaced by a file; the file
    // inside shows that nothing was cleared on the way.
    EXPECT_FALSE(b->savePreset(blocked.c_str()));
    EXPECT_EQ(errors(), "Could not create file '" + blocked + "' because: 'Is a directory'");
    EXPECT_EQ(readFile(inside), "old");
    std::remove(inside.c_str());
    ::rmdir(blocked.c_str());
    // rmdir removes only an empty directory, so the files have to go first.
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}
