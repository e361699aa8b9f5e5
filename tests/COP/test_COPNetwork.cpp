// The group node: unique child names, exported ports kept equal to the
// group's ports, labels, evaluation through the ports, and its text.

#include "COP_TestNodes.h"

#include "COP_Network.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FRD_Reader.h"
#include "MSG_Undo.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_StrStream.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks group nodes inside a throwaway root group, "proj", made afresh for each test once the
// types "source" and "filter" are registered. The tests build and wire children under that root,
// then compare names, ports, evaluation results and saved text with fixed expectations. Messages
// are read through errors(), which hands over only what has gathered since its last call, so a
// test that provokes a message has to collect it. A child taken out of its parent belongs to the
// test, which deletes it. A derived fixture adds preset files on top of the same root.
class COPNetwork : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        COP_Table *table = COP_Table::get();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a table to register its types in.
        ASSERT_NE(table, nullptr);
        COPaddTestType<COP_TestSource>("source", "Source", 0, 0, 1, 4);
        COPaddTestType<COP_TestFilter>("filter", "Filter", 1, 4, 1, 1);
        resetProject();
    }
    void TearDown() override
    {
        // The root and its nodes are destroyed while everything the base fixture set up still
        // stands.
        project.reset();
        COP_Fixture::TearDown();
    }
    void resetProject()
    {
        // Emptied first on purpose: reset(new ...) alone would build the new root before deleting
        // the old one, and two trees named "proj" would exist for a moment.
        project.reset();
        project.reset(new COP_Network("proj", nullptr,
                                      COP_Table::get()->find("group")->getOperator()));
    }
    // Gives null both when createChild() fails and when the node is not a COP_Network, since
    // dynamic_cast passes a null pointer through.
    COP_Network *group(const char *name)
    {
        return dynamic_cast<COP_Network *>(project->createChild("group", name));
    }
    // Reads into whatever project currently holds, so a test that wants only the text's nodes
    // calls resetProject() first.
    bool read(const std::string &text)
    {
        UT_StrStream stream;
        stream.setString(text.c_str());
        COP_Reader reader(project.get());
        return FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    }
    // Builds the same two-part text that read() takes: the node tree from saveTree(), the "%% Node
    // GUI" marker, which is added here, then saveGUI() for places and underlays.
    std::string write()
    {
        UT_StrStream os;
        OP_SavedNodes saved;
        EXPECT_TRUE(project->saveTree(saved, 0, os, false));
        os << "%% Node GUI\n";
        EXPECT_TRUE(project->saveGUI(0, os));
        // A std::string must not be built from a null pointer, so a stream without a buffer
        // becomes an empty string.
        return os.getString() ? os.getString() : "";
    }
    // Joins the names with single spaces in iteration order, without sorting, so a comparison
    // checks the network's own order as well as its contents.
    static std::string names(const OP_Node *net)
    {
        std::string out;
        for (auto it = net->beginChildren(); it != net->endChildren(); ++it)
            out += (out.empty() ? "" : " ") + std::string((*it)->getName().buffer());
        return out;
    }

    // Owns the root and, through it, the children still attached. Nodes taken out with
    // removeChild() or releaseChild() are no longer covered and need their own delete.
    std::unique_ptr<COP_Network> project;
    // Evaluation context at frame 1. It is const, so tests that need another reference kind or
    // index change a copy.
    const IM_Context at1{UT_Frame(1.0f)};
};

} // namespace

// The steps build on each other: the six children made first decide the later counts and the
// suffix in "blur3".
TEST_F(COPNetwork, TypeAndNames)
{
    OP_Operator *op = COP_Table::get()->find("group")->getOperator();
    EXPECT_STREQ(op->getLabel().buffer(), "Group");
    EXPECT_EQ(op->getMaxInputs(), -1);
    EXPECT_EQ(op->getMaxOutputs(), -1);
    EXPECT_TRUE(op->hasFlags(OP_Operator::FLAG_MERGE | OP_Operator::FLAG_NETWORK));

    // Names: the type name and 1 without one; a taken name gets the next
    // free suffix; children are kept in name order.
    EXPECT_STREQ(project->createChild("filter", nullptr)->getName().buffer(), "filter1");
    EXPECT_STREQ(project->createChild("filter", "")->getName().buffer(), "filter2");
    EXPECT_STREQ(project->createChild("filter", "blur")->getName().buffer(), "blur");
    EXPECT_STREQ(project->createChild("filter", "blur")->getName().buffer(), "blur1");
    EXPECT_STREQ(project->createChild("filter", "blur")->getName().buffer(), "blur2");
    EXPECT_STREQ(project->createChild("group", nullptr)->getName().buffer(), "group1");
    EXPECT_EQ(names(project.get()), "blur blur1 blur2 filter1 filter2 group1");
    // An unknown type gives null and one message, and leaves no half-made child behind: the count
    // below is still 6.
    EXPECT_EQ(project->createChild("nothing", "x"), nullptr);
    EXPECT_EQ(errors(), "Unknown node type 'nothing'");
    EXPECT_EQ(project->getNumChildren(), 6);

    // The keep-name lets a node keep its own name.
    UT_CharString name("blur");
    // The first argument is the name to keep. "blur" is taken, but by the node asking, so the name
    // stays and the result is false, meaning unchanged.
    EXPECT_FALSE(project->makeUniqueChildName("blur", name));
    EXPECT_STREQ(name.buffer(), "blur");
    // With no name to keep, "blur", "blur1" and "blur2" are all taken, so the buffer is rewritten
    // to "blur3" and the result is true.
    EXPECT_TRUE(project->makeUniqueChildName("", name));
    EXPECT_STREQ(name.buffer(), "blur3");

    // A renamed child is found under its new name and moves in the order.
    OP_Node *blur = project->findChild("blur");
    ASSERT_TRUE(blur->setName("zed"));
    EXPECT_EQ(project->findChild("blur"), nullptr);
    EXPECT_EQ(project->findChild("zed"), blur);
    EXPECT_EQ(names(project.get()), "blur1 blur2 filter1 filter2 group1 zed");

    // Paths.
    COP_Network *inner = dynamic_cast<COP_Network *>(project->findChild("group1"));
    ASSERT_NE(inner, nullptr);
    OP_Node *deep = inner->createChild("filter", "deep");
    EXPECT_EQ(project->findNodeByPath("group1/deep"), deep);
    // Leading, doubled and trailing slashes make no difference to the node found.
    EXPECT_EQ(project->findNodeByPath("/group1//deep/"), deep);
    // "zed" exists but is a filter without children, so a path going through it gives null, just
    // as a missing last part does.
    EXPECT_EQ(project->findNodeByPath("zed/deep"), nullptr);
    EXPECT_EQ(project->findNodeByPath("group1/none"), nullptr);
    // An empty path finds nothing; it does not stand for the network itself.
    EXPECT_EQ(project->findNodeByPath(""), nullptr);
    EXPECT_EQ(project->findChild(nullptr), nullptr);

    // Removing gives the node back: not deleted, and no longer a child.
    project->removeChild(deep);
    // deep is a child of group1, not of the project, so asking the project to remove it changes
    // nothing. Only the call on inner below detaches it.
    EXPECT_EQ(project->getNumChildren(), 6);
    inner->removeChild(deep);
    EXPECT_EQ(inner->getNumChildren(), 0);
    EXPECT_FALSE(inner->isChild(deep));
    // The node has no parent to destroy it any more, so the test has to.
    delete deep;
}

// Children that leave are no longer found by name and their names are
// free again; of two children given the same name, the one that stays is
// found once the other leaves.
TEST_F(COPNetwork, ChildrenThatLeaveAreNotFoundByName)
{
    OP_Node *a = project->createChild("filter", "a");
    OP_Node *b = project->createChild("filter", "b");
    OP_Node *c = project->createChild("filter", "c");
    // Looks "b" up while it is still a child. An answer remembered from this call would show up
    // after the removal as a pointer to a deleted node.
    ASSERT_EQ(project->findChild("b"), b);
    project->removeChild(b);
    delete b;
    EXPECT_EQ(project->findChild("b"), nullptr);
    EXPECT_EQ(project->findChild("a"), a);
    EXPECT_EQ(project->findChild("c"), c);
    // Had the removed child's name stayed reserved, this node would be called "b1".
    EXPECT_STREQ(project->createChild("filter", "b")->getName().buffer(), "b");
    // Like removeChild(), this leaves the node alive and in the caller's hands, but it also
    // reports whether it worked.
    ASSERT_TRUE(project->releaseChild(c));
    EXPECT_EQ(project->findChild("c"), nullptr);
    delete c;

    // A child adopted under a name already taken.
    OP_Node *first = project->createChild("filter", "x");
    // Made through the table because createChild() would turn a second "x" into "x1". adoptChild()
    // keeps the name as it is, which gives two children called "x".
    OP_Node *second = COP_Table::get()->createNode("filter", project.get(), "x");
    ASSERT_NE(second, nullptr);
    project->adoptChild(second);
    ASSERT_TRUE(project->isChild(second));
    project->removeChild(first);
    delete first;
    EXPECT_EQ(project->findChild("x"), second);
    project->removeChild(second);
    delete second;
    EXPECT_EQ(project->findChild("x"), nullptr);
    // What remains is a and the second b; c and both nodes named "x" have left.
    EXPECT_EQ(names(project.get()), "a b");
}

// Children made, adopted under taken names, renamed and removed in a random
// order, with the children walked now and then: the walk is always a stable
// sort by name of the order they came in (a child adopted under a taken
// name after the ones before it), and each name finds the first of them.
// Few children coming into a large network and many into a small one take
// different paths.
TEST_F(COPNetwork, ChildrenStayInNameOrderAsTheyComeAndGo)
{
    // The fixed seed makes each run repeat the same steps. Raw values with % are used because the
    // standard fixes the generator's output but not that of its distributions.
    std::mt19937 random(7);
    struct Entry
    {
        OP_Node *node;
        unsigned seq;
    };
    // Kept in order of arrival: new entries go to the end and erasing keeps the rest in order. The
    // stable sort relies on this to break ties between equal names.
    std::vector<Entry> model;
    unsigned seq = 0;
    // Only 300 names for up to 1500 steps, so requests for taken names are common. The model does
    // not predict the resulting suffix; it reads the name back from the node.
    auto word = [&random]() { return "n" + std::to_string(random() % 300); };
    // Sorts a copy, so the arrival order in model survives. Returns the joined names for
    // comparison with names(), and the sorted entries for checking lookups.
    auto expected = [&model]() {
        std::vector<Entry> sorted = model;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) {
            return std::strcmp(a.node->getName().buffer(), b.node->getName().buffer()) < 0;
        });
        std::string out;
        for (const Entry &e : sorted)
            out += (out.empty() ? "" : " ") + std::string(e.node->getName().buffer());
        return std::make_pair(out, sorted);
    };
    for (int step = 0; step < 1500; ++step)
    {
        SCOPED_TRACE(step);
        // Of 20 values, 9 create, 2 adopt, 1 renames, 4 remove and 4 do nothing but perhaps walk.
        // That is a net gain of 7 in 20 steps, so the network grows to roughly 500 children.
        const unsigned what = random() % 20;
        // Below five children a step creates, so the branches that follow can take random() %
        // model.size() without dividing by zero.
        if (what < 9 || model.size() < 5)
        {
            OP_Node *node = project->createChild("filter", word().c_str());
            ASSERT_NE(node, nullptr);
            model.push_back({node, seq++});
        }
        else if (what < 11)
        {
            // Takes the name of an existing child, so the adopted node is a true duplicate and
            // must sort after the earlier ones of that name.
            const std::string name(model[random() % model.size()].node->getName().buffer());
            OP_Node *node = COP_Table::get()->createNode("filter", project.get(), name.c_str());
            ASSERT_NE(node, nullptr);
            project->adoptChild(node);
            model.push_back({node, seq++});
        }
        else if (what < 12)
        {
            const size_t k = random() % model.size();
            // Each step number occurs once and the other names start with "n", so a rename does
            // not land on a taken name. Its place among equals is therefore not in question.
            model[k].node->setName(("r" + std::to_string(step)).c_str());
        }
        else if (what < 16)
        {
            const size_t k = random() % model.size();
            OP_Node *node = model[k].node;
            // The pointer was copied out above because model[k] is gone after the erase. The node
            // is then detached before it is deleted.
            model.erase(model.begin() + long(k));
            project->removeChild(node);
            delete node;
        }
        // Mostly a few children between walks, sometimes many.
        if (step % (step < 700 ? 3 : 97) == 0)
        {
            auto want = expected();
            ASSERT_EQ(names(project.get()), want.first);
            for (const Entry &e : want.second)
            {
                OP_Node *found = project->findChild(e.node->getName().buffer());
                const Entry *first = nullptr;
                // want.second is sorted stably, so the first entry with an equal name is the
                // earliest arrival, the one findChild() must return. The search ends at e itself
                // at the latest, so first is not null below.
                for (const Entry &f : want.second)
                    if (std::strcmp(f.node->getName().buffer(), e.node->getName().buffer()) == 0)
                    {
                        first = &f;
                        break;
                    }
                ASSERT_EQ(found, first->node) << e.node->getName().buffer();
            }
        }
    }
    // The last walk is at step 1455, so this also covers the changes made after it.
    EXPECT_EQ(project->getNumChildren(), int(model.size()));
}

TEST_F(COPNetwork, CreatingANodeIsOneUndoStep)
{
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    int before = undo->getNumUndoBlocks();
    ASSERT_NE(project->createChild("filter", "a"), nullptr);
    // Exactly one more block: whatever createChild() records inside is undone together.
    EXPECT_EQ(undo->getNumUndoBlocks(), before + 1);
    UT_CharString name;
    ASSERT_TRUE(undo->getUndoName(name));
    EXPECT_STREQ(name.buffer(), "new node");
    EXPECT_EQ(undo->getDepth(), 0);
    // An unknown type still closes its block.
    EXPECT_EQ(project->createChild("nothing", "b"), nullptr);
    EXPECT_EQ(undo->getDepth(), 0);
    // Collects the unknown-type message provoked above; its text is checked in another test.
    errors();
}

TEST_F(COPNetwork, PortsFollowTheExportedFlags)
{
    COP_Network *g = group("g");
    OP_Node *a = g->createChild("filter", "a");
    OP_Node *b = g->createChild("filter", "b");
    OP_Node *src = g->createChild("source", "src");
    ASSERT_TRUE(a && b && src);

    // Ports are numbered in the order of export: a's input 0 becomes group input 0 and b's input 1
    // becomes group input 1. A label joins the child's name and the child's own input label.
    ASSERT_TRUE(a->exportInput(0, true));
    ASSERT_TRUE(b->exportInput(1, true));
    EXPECT_EQ(g->getNumInputs(), 2u);
    EXPECT_STREQ(g->getInputLabel(0), "a - Input image 1");
    EXPECT_STREQ(g->getInputLabel(1), "b - Input image 2");
    // An index without a port still gets a general label, counted from 1, so index 4 reads "Input
    // 5".
    EXPECT_STREQ(g->getInputLabel(4), "Input 5");
    EXPECT_STREQ(g->getOutputLabel(0), "Output 1");

    // Exporting twice adds nothing; clearing the flag removes the port.
    ASSERT_TRUE(a->exportInput(0, true));
    EXPECT_EQ(g->getNumInputs(), 2u);
    ASSERT_TRUE(a->exportInput(0, false));
    EXPECT_EQ(g->getNumInputs(), 1u);
    // The ports close up: with a's gone, b's moves from index 1 to 0.
    EXPECT_STREQ(g->getInputLabel(0), "b - Input image 2");

    // Outputs: a, then src's outputs 0 and 1 as group outputs 1 and 2... b
    // as 3: removing src drops both entries and both ports.
    ASSERT_TRUE(src->ensureOutput(1));
    ASSERT_TRUE(a->exportOutput(0, true));
    ASSERT_TRUE(b->exportOutput(0, true));
    ASSERT_TRUE(src->exportOutput(0, true));
    ASSERT_TRUE(src->exportOutput(1, true));
    // Exports are appended, so the list is now a, b, src 0, src 1. Clearing a moves the others up,
    // and exporting it again puts it last: b, src 0, src 1, a.
    ASSERT_TRUE(a->exportOutput(0, false));
    ASSERT_TRUE(a->exportOutput(0, true));
    ASSERT_EQ(g->getNumOutputs(), 4u);
    EXPECT_STREQ(g->getOutputLabel(1), "src - Output Image");
    EXPECT_STREQ(g->getOutputLabel(2), "src - Output Image");
    EXPECT_STREQ(g->getOutputLabel(3), "a - Output Image");
    g->removeChild(src);
    delete src;
    ASSERT_EQ(g->getNumOutputs(), 2u);
    EXPECT_STREQ(g->getOutputLabel(0), "b - Output Image");
    EXPECT_STREQ(g->getOutputLabel(1), "a - Output Image");
    // Starts at a value no port here has, so the 1 below can only have been written by the call.
    unsigned at = 9;
    EXPECT_TRUE(g->findExportedOutput(a, 0, at));
    EXPECT_EQ(at, 1u);

    // Moving a port moves its entry with it.
    ASSERT_TRUE(g->moveOutput(1, 0));
    EXPECT_STREQ(g->getOutputLabel(0), "a - Output Image");
    EXPECT_STREQ(g->getOutputLabel(1), "b - Output Image");
    OP_Node *child = nullptr;
    unsigned index = 0;
    EXPECT_TRUE(g->getExportedOutputEntry(1, child, index));
    EXPECT_EQ(child, b);
    // Two entries remain, at 0 and 1, so index 2 is refused.
    EXPECT_FALSE(g->getExportedOutputEntry(2, child, index));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetwork, EvaluationThroughThePorts)
{
    COP_Network *g = group("g");
    EXPECT_EQ(errors(), "");

    // An empty group cannot be viewed.
    int index = -1, kind = -1;
    g->getViewerDefault(index, kind);
    EXPECT_EQ(kind, int(IM_Context::USER_DEFINED));
    IM_Context user(at1);
    user.setReferenceKind(IM_Context::USER_DEFINED);
    EXEC_ProcessList list;
    EXPECT_EQ(g->getOutputOp(user, list), nullptr);
    EXPECT_EQ(errors(), "This node cannot be viewed because it contains no inputs or outputs in node 'g'");

    // Outside: src feeds the group's input 0, which stands for f's input 0;
    // f's output is the group's output 0.
    auto *src = dynamic_cast<COP_TestSource *>(project->createChild("source", "src"));
    ASSERT_NE(src, nullptr);
    src->setDesc(IM_ImgDesc(IM_Region(40, 30), 2, 4));
    // A disabled filter passes its input 0 on.
    OP_Node *f = g->createChild("filter", "f");
    // Disabled, f hands on its input, so what the group reports below can be compared directly
    // with src.
    f->setDisabled(true);
    ASSERT_TRUE(f->exportInput(0, true));
    g->getViewerDefault(index, kind);
    EXPECT_EQ(kind, int(IM_Context::INPUT));
    ASSERT_TRUE(g->setInput(0, src, 0));
    // f has no link of its own to src; the group's port is followed outwards to find it.
    EXPECT_EQ(f->getInputNode(0), src);
    ASSERT_TRUE(f->exportOutput(0, true));
    g->getViewerDefault(index, kind);
    // With both an input and an output exported, the output is what gets viewed.
    EXPECT_EQ(kind, int(IM_Context::OUTPUT));
    EXPECT_EQ(index, 0);

    IM_ImgDesc desc;
    ASSERT_TRUE(g->getInfo(desc, at1));
    EXPECT_EQ(desc.getWindow().getWidth(), 40);
    EXPECT_EQ(desc.getBitDepth(), 2);
    int width = 0, height = 0;
    ASSERT_TRUE(g->getFullSize(width, height, at1));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    src->setRange(UT_FrameRange(UT_Frame(3.0f), UT_Frame(9.0f)));
    UT_FrameRange range, own;
    ASSERT_TRUE(g->getSampleRange(range, IM_Context::OUTPUT, 0));
    ASSERT_TRUE(src->getSampleRange(own, IM_Context::OUTPUT, 0));
    EXPECT_EQ(range.getStart().compare(own.getStart()), 0);
    EXPECT_EQ(range.getEnd().compare(own.getEnd()), 0);
    EXPECT_EQ(range.getStart().compare(UT_Frame(3.0f)), 0);

    // A change of what feeds the group reaches the child behind the port.
    src->setDesc(IM_ImgDesc(IM_Region(50, 30), 2, 4));
    // getInfo() has already answered 40 for this frame. Marking src out of date under a new change
    // stamp has to travel through the port to f, or the old answer would come back.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    ASSERT_TRUE(g->getInfo(desc, at1));
    EXPECT_EQ(desc.getWindow().getWidth(), 50);
    // So does connecting another node to the group's input.
    auto *other = dynamic_cast<COP_TestSource *>(project->createChild("source", "other"));
    other->setDesc(IM_ImgDesc(IM_Region(60, 30), 2, 4));
    ASSERT_TRUE(g->setInput(0, other, 0));
    ASSERT_TRUE(g->getInfo(desc, at1));
    EXPECT_EQ(desc.getWindow().getWidth(), 60);
    // src is put back because the cook below compares the group's step with the one src gives.
    ASSERT_TRUE(g->setInput(0, src, 0));

    // A cook through the exported output is f's, which passes src on.
    EXEC_ProcessList cooked;
    EXEC_ProcessNode *step = g->getOutputOp(at1, cooked);
    ASSERT_NE(step, nullptr);
    // Both calls share one process list, and src answers with the very step the group returned:
    // neither the group nor f adds one of its own.
    EXPECT_EQ(step, src->getOutputOp(at1, cooked));

    // Beyond the exported outputs.
    IM_Context beyond(at1);
    beyond.setReferenceIndex(3);
    EXEC_ProcessList none;
    EXPECT_EQ(g->getOutputOp(beyond, none), nullptr);
    EXPECT_EQ(errors(), "Beyond end of outputs, asking for 3, 1 available");
}

TEST_F(COPNetwork, TextWrittenReadAndWrittenAgain)
{
    // "group( src )" wires input 0 from outside, while "input inner 0;" inside the braces ties
    // that port to the child. The lines after the marker carry places and underlays only.
    const char *text = "src = source( )\n{\n}\n\n"
                       "g = group( src )\n{\n  inner = filter( /* exported */ )\n  {\n  }\n\n"
                       "  input inner 0;\n  output inner 0;\n}\n\n"
                       "%% Node GUI\n"
                       "underlay: \"top note\" 1,2 30,40 5;\n"
                       "src( 0,0 );\n"
                       "g( 3,4 1,1.5 timeline )\n{\n"
                       "  underlay: low -1,-2 3,4 0;\n  underlay: \"high one\" 0,0 1,1 7;\n"
                       "  inner( 1,1 );\n}\n";
    ASSERT_TRUE(read(text));
    EXPECT_EQ(errors(), "");
    auto *g = dynamic_cast<COP_Network *>(project->findChild("g"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getNumExportedInputs(), 1u);
    EXPECT_EQ(g->getNumExportedOutputs(), 1u);
    EXPECT_EQ(g->getInputNode(0), project->findChild("src"));
    EXPECT_EQ(g->getNumUnderlays(), 2);
    EXPECT_EQ(project->getNumUnderlays(), 1);
    // The writer adds comments and spacing of its own, so its output differs from the text above.
    // The round trip therefore compares one written text with the next, not with the input.
    const std::string first = write();
    EXPECT_NE(first.find("%% Node GUI\n// Underlays\nunderlay: \"top note\" 1,2 30,40 5;\n\n"
                         "g( "),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("{\n  // Underlays\n  underlay: low -1,-2 3,4 0;\n"
                         "  underlay: \"high one\" 0,0 1,1 7;\n\n  inner("),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("  inner = filter( /* exported */ )\n"), std::string::npos) << first;
    EXPECT_NE(first.find("  input inner 0;\n  output inner 0;\n"), std::string::npos) << first;
    // Image nodes size their tiles from their slots: size 1 is not written.
    EXPECT_NE(first.find("g( 3,4 timeline )\n{\n"),
              std::string::npos)
        << first;

    resetProject();
    ASSERT_TRUE(read(first));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(write(), first);

    // A group without underlays writes no underlay comment.
    resetProject();
    ASSERT_NE(project->createChild("group", "empty"), nullptr);
    EXPECT_EQ(write().find("// Underlays"), std::string::npos);
}

namespace {

// Node presets from a scratch directory as the node-preset path.
class COPNetworkPreset : public COPNetwork
{
protected:
    void SetUp() override
    {
        COPNetwork::SetUp();
        // The services start in this order and TearDown() stops them in reverse.
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        // A writable array, not a pointer to a literal, because mkdtemp() replaces the X
        // characters in place.
        char pattern[] = "/tmp/vonk_cop_presets.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        // All the paths point to the scratch directory before the path cache starts, so the user's
        // own files cannot affect the result.
        for (const char *name : theVariables)
            setenv(name, myDir.c_str(), 1);
        ASSERT_TRUE(PI_PathCache::start());
        PRM_DeclList templates;
        // The default of 10 is what the tests expect wherever no preset is applied.
        templates.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"),
                                  PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("plate", "Plate", &templates, nullptr, "", 0, 1, 1, 1, 0),
            nullptr));
    }
    void TearDown() override
    {
        // The nodes go first, while the services they were made under are still running. The base
        // TearDown() resets the pointer again, which does nothing when it is already null.
        project.reset();
        PI_PathCache::stop();
        for (const char *name : theVariables)
            unsetenv(name);
        PI_BuiltIns::stop();
        // Keeps whatever the plug-in manager prints while stopping out of the test output.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        OS_Env::stop();
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        COPNetwork::TearDown();
    }
    // The directory is named after the node type and the file is "Default.preset". On a second
    // call mkdir() fails because the directory exists, which is ignored, and mode "w" replaces the
    // earlier text.
    void writePreset(const char *text)
    {
        std::string dir = myDir + "/plate";
        mkdir(dir.c_str(), 0755);
        std::FILE *file = std::fopen((dir + "/Default.preset").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    static float size(OP_Node *node)
    {
        // Differs from both 10 and 7, so a failed evaluation cannot pass for an expected size.
        float value = -1.0f;
        EXPECT_TRUE(node->evalFloat("size", value, UT_Frame(1.0f)));
        return value;
    }

    // Shared by SetUp() and TearDown(), so a variable added here is both set and unset.
    static constexpr const char *theVariables[] = {
        "VONK_PREFERENCES_PATH", "VONK_THEME_PATH",     "VONK_LAYOUT_PATH",
        "VONK_DOCUMENT_PATH",    "VONK_PLUGIN_PATH",    "VONK_PRESET_PATH",
        "VONK_CUSTOMNODE_PATH",  "VONK_FONT_PATH"};
    std::string myDir;
};

} // namespace

TEST_F(COPNetworkPreset, DefaultPresetOnlyWithoutAName)
{
    // No preset: the defaults.
    EXPECT_EQ(size(project->createChild("plate", nullptr)), 10.0f);
    writePreset("size: 7;\n");
    // The file appeared after the first plate was made, so a missing preset must not be remembered
    // from that earlier creation.
    EXPECT_EQ(size(project->createChild("plate", nullptr)), 7.0f);
    // A name, even an empty one, takes no preset.
    EXPECT_EQ(size(project->createChild("plate", "")), 10.0f);
    EXPECT_EQ(size(project->createChild("plate", "p")), 10.0f);
    EXPECT_EQ(errors(), "");

    // A broken preset leaves the defaults and shows no error.
    writePreset("size: ;;; { ( 3\n");
    // The value is 10, not 7: nothing is carried over from the preset that was readable before.
    EXPECT_EQ(size(project->createChild("plate", nullptr)), 10.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkPreset, RemovingAChildDropsItsImportedParameters)
{
    auto *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *plate = g->createChild("plate", "p");
    PRM_Id id;
    ASSERT_TRUE(plate->getParmAddress("size", id));
    // Gives the group a parameter "psize" that stands for the plate's "size".
    ASSERT_TRUE(g->importParm(plate, id, "psize"));
    ASSERT_NE(g->findParm("psize"), nullptr);
    g->removeChild(plate);
    // Checked before the plate is deleted: the removal itself must drop the import, or the group
    // would keep a parameter referring to a deleted node.
    EXPECT_EQ(g->findParm("psize"), nullptr);
    delete plate;
    EXPECT_EQ(errors(), "");
}
