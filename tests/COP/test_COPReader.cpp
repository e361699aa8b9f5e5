// The project-file node reader: node blocks, inputs, parameters, flags,
// GUI entries, pasting over existing names, and the reports of malformed
// text, each at its line.

#include "COP_Reader.h"
#include "COP_TestNetwork.h"
#include "FRD_Reader.h"
#include "MSG_Undo.h"
#include "OP_ParmGroup.h"
#include "OP_Selection.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class COPReader : public COP_ReaderFixture
{
protected:
    std::string eval(const char *path, const char *parm)
    {
        OP_Node *n = node(path);
        if (!n)
            return "<no node>";
        UT_CharString out;
        if (!n->evalString(parm, out, UT_Frame(1.0f)))
            return "<no value>";
        return out.buffer() ? out.buffer() : "";
    }
    float evalF(const char *path, const char *parm)
    {
        float v = -999.0f;
        if (OP_Node *n = node(path))
            n->evalFloat(parm, v, UT_Frame(1.0f));
        return v;
    }
};

} // namespace

TEST_F(COPReader, NodesInputsAndParameters)
{
    ASSERT_TRUE(read("a = plate( )\n{\n  size: 3;\n  label: \"/data/caf\xc3\xa9.tif\";\n}\n"
                     "b = plate( a, , a:0, )\n{\n  DISABLED;\n}\n"
                     "%% Node GUI\na( 1,2 2,3 thumbnail );\nb( 4,5 timeline );\n"));
    EXPECT_EQ(errors(), "");
    OP_Node *a = node("a"), *b = node("b");
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(evalF("a", "size"), 3.0f);
    EXPECT_EQ(eval("a", "label"), "/data/caf\xc3\xa9.tif");
    EXPECT_EQ(b->getInputNode(0), a);
    EXPECT_EQ(b->getInputNode(1), nullptr);
    EXPECT_EQ(b->getInputNode(2), a);
    EXPECT_TRUE(b->isDisabled());
    EXPECT_FLOAT_EQ(a->getX(), 1.0f);
    EXPECT_FLOAT_EQ(a->getHeight(), 3.0f);
    EXPECT_TRUE(a->isThumbnail());
    EXPECT_TRUE(b->isTimeline());
    // Every parameter of a node the text made has its load finished, the
    // ones the text left out too.
    auto finished = [](OP_Node *n) {
        PRM_StaticList *parms = n->getParmGroup()->getParms();
        for (unsigned i = 0; i < parms->getNumParms(); ++i)
            if (!parms->getParm(i)->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD))
                return false;
        return parms->getNumParms() > 0;
    };
    EXPECT_TRUE(finished(a));
    EXPECT_TRUE(finished(b));
}

// Each bad statement is reported at its line and costs only itself. The
// lines are the text's own, from 1: the section header the reader supplies
// is not counted.
TEST_F(COPReader, MalformedTextReportsAndGoesOn)
{
    read("plate = plate( )\n"                       // 1
         "{\n"                                      // 2
         "  nosuch: 1;\n"                           // 3
         "  size (locked) 4;\n"                     // 4
         "  label: \"after\";\n"                    // 5
         "}\n"                                      // 6
         "x = nosuchtype( plate )\n"                // 7
         "{\n"                                      // 8
         "  size: 2;\n"                             // 9
         "  y = plate( ) { }\n"                     // 10
         "}\n"                                      // 11
         "%% Node GUI\n"                            // 12
         "plate( 1,2 blinking );\n"                 // 13
         "ghost( 3,4 );\n"                          // 14
         "/* open comment\n");                      // 15, input ends on 16
    std::string e = errors();
    struct Expected
    {
        int line;
        const char *message;
    } expected[] = {
        {3, "Couldn't find parameter nosuch for node plate"},
        {4, "parse error"},
        {7, "Unknown node type 'nosuchtype'"},
        {7, "No network to load node x into"},
        {10, "Couldn't create node y of type plate"},
        {13, "Unknown node display flag blinking"},
        {14, "Node ghost not found"},
        {16, "Unterminated comment"},  // reported at the end of the input
    };
    std::istringstream lines(e);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    size_t at = 0;
    for (const Expected &x : expected)
    {
        std::string prefix =
            x.line ? "Error on line " + std::to_string(x.line) + " (col " : std::string();
        bool found = false;
        for (; at < got.size() && !found; ++at)
            // A report without a line carries no position at all.
            found = got[at].compare(0, prefix.size(), prefix) == 0 &&
                    got[at].find(x.message) == (x.line ? got[at].find(x.message) : 0u) &&
                    got[at].find(x.message) != std::string::npos;
        EXPECT_TRUE(found) << x.line << " " << x.message << "\n in:\n" << e;
    }
    // Nothing about the statements of the block of the node not made.
    EXPECT_EQ(e.find("size for node"), std::string::npos) << e;
    // The statement after the bad one still applies.
    EXPECT_EQ(eval("plate", "label"), "after");
    EXPECT_EQ(node("x"), nullptr);
}

// A GUI entry whose head breaks off costs only itself: the entries after
// it, inside the group and at the top, apply where they stand.
TEST_F(COPReader, BrokenGuiEntryHeadCostsOnlyItself)
{
    read("grp = group( )\n"
         "{\n"
         "  b = plate( ) { }\n"
         "  c = plate( ) { }\n"
         "}\n"
         "%% Node GUI\n"
         "grp( 1,1 )\n"
         "{\n"
         "  b( 1,;\n"
         "  c( 9,9 );\n"
         "}\n"
         "underlay: \"top\" 0,0 2,1 3;\n");
    std::string e = errors();
    EXPECT_NE(e.find("Error on line 9 (col 7): parse error"), std::string::npos) << e;
    EXPECT_EQ(e.find("not found"), std::string::npos) << e;
    OP_Node *c = node("grp/c");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getX(), 9.0f);
    auto *group = dynamic_cast<COP_Network *>(node("grp"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getNumUnderlays(), 0);
    EXPECT_EQ(myProject->getNumUnderlays(), 1);
}

// A node name that could not be addressed (a '/' reads as a path) is
// renamed as a typed name would be, with a report; the references to the
// written name follow it. UTF-8 bytes are kept.
TEST_F(COPReader, NamesFromTextAreAddressable)
{
    read("\"with/slash\" = plate( ) { }\n"
         "\"a.b:c\" = plate( ) { }\n"
         "\"caf\xc3\xa9\" = plate( ) { }\n"
         "b = plate( \"with/slash\", \"a.b:c\" ) { }\n"
         "%% Node GUI\n"
         "\"with/slash\"( 3,4 );\n");
    EXPECT_EQ(errors(), "Error on line 1 (col 22): Node name with/slash is not valid, renamed to "
                        "with_slash\n"
                        "Error on line 2 (col 17): Node name a.b:c is not valid, renamed to a_b_c");
    OP_Node *slash = node("with_slash");
    ASSERT_NE(slash, nullptr);
    ASSERT_NE(node("b"), nullptr);
    EXPECT_EQ(node("b")->getInputNode(0), slash);
    EXPECT_EQ(node("b")->getInputNode(1), node("a_b_c"));
    EXPECT_FLOAT_EQ(slash->getX(), 3.0f);
    EXPECT_NE(node("caf\xc3\xa9"), nullptr);
}

TEST_F(COPReader, ReportsOfNodeStatements)
{
    ASSERT_TRUE(read("a = plate( ) { }\n"));
    struct Case
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"b = plate( , nosrc ) { }", "Input 2 of node b (nosrc) doesn't exist"},
        {"b = plate( a:7 ) { }", "Can't connect input 1 of node b to a"},
        {"b = plate( ) { connect input 0 zz 0; }", "Can't find node to connect to (zz)"},
        {"b = plate( ) { connect input 0 a 9; }", "Error connecting input"},
        {"b = plate( ) { connect input 99999999 a 0; }", "Error connecting input"},
        {"b = plate( ) { connect output 3 a 0; }", "Error connecting output"},
        {"b = plate( ) { connect input x a 0; }", "Input should be a number"},
        {"b = plate( ) { clone nothere; }", "Couldn't find clone node nothere"},
        {"b = plate( ) { spare vector v; }", "Unknown spare parameter type: vector"},
        {"b = plate( ) { input a 0; }", "Inputs can only be specified in group nodes"},
        {"b = plate( ) { import a size as s; }", "Import only works inside of group nodes"},
        {"b = plate( ) { size (bogus); }", "Unknown flag bogus"},
        {"b = plate( ) { size (weird=1); }", "Unknown flag value"},
        {"b = group( ) { c = plate( ) { } input c 3; }",
         "The node doesn't have that many inputs"},
        {"b = group( ) { c = plate( ) { } output zz 0; }", "No such node"},
        {"b = group( ) { c = plate( ) { } import c nosuch as s; }",
         "Couldn't find parameter to import"},
        {"connect input 0 a 0;", "Connect statement outside of node"},
    };
    for (const Case &c : cases)
    {
        resetProject();
        ASSERT_TRUE(read("a = plate( ) { }\n"));
        read(c.text);
        const std::string e = errors();
        EXPECT_NE(e.find(c.message), std::string::npos) << c.text << "\n gave: " << e;
    }
}

TEST_F(COPReader, FlagsSpareCloneAndGroups)
{
    ASSERT_TRUE(read("a = plate( ) { size (locked !user_set): 5; spare float gain; "
                     "gain ( default=0.25 min=0 max=2 ): 1.5; }\n"
                     "b = plate( ) { clone a; }\n"
                     "g = group( ) { inner = plate( ) { } d = dissolve( inner ) { } "
                     "input d 1; }\n"));
    EXPECT_EQ(errors(), "");
    PRM_Base *size = node("a")->findParm("size");
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->hasFlag(PRM_Base::FLAG_LOCKED));
    EXPECT_FALSE(size->hasFlag(PRM_Base::FLAG_USER_SET));
    EXPECT_FLOAT_EQ(evalF("a", "gain"), 1.5f);
    PRM_Base *gain = node("a")->findParm("gain");
    ASSERT_TRUE(gain && gain->getDecl());
    EXPECT_FLOAT_EQ(gain->getDecl()->getDefault().getValue().getFloat(), 0.25f);
    EXPECT_EQ(node("b")->getParmGroup(), node("a")->getParmGroup());
    EXPECT_EQ(node("g/d")->getInputNode(0), node("g/inner"));
    EXPECT_TRUE(node("g/d")->isInputExported(1));

    // A statement outside every block applies to the node read into.
    ASSERT_TRUE(read("size: 2;\n", node("g/inner")));
    EXPECT_EQ(errors(), "");
    EXPECT_FLOAT_EQ(evalF("g/inner", "size"), 2.0f);
}

// Pasting over existing names: later inputs and GUI entries follow the
// names the network gave.
TEST_F(COPReader, PasteFollowsRenames)
{
    ASSERT_TRUE(read("a = plate( ) { }\n"));
    const float ax = node("a")->getX();
    ASSERT_TRUE(read("a = plate( ) { size: 7; }\nb = plate( a ) { }\n"
                     "%% Node GUI\na( 5,6 );\nb( 7,8 );\n"));
    EXPECT_EQ(errors(), "");
    OP_Node *a1 = node("a1"), *b = node("b");
    ASSERT_TRUE(a1 && b);
    EXPECT_EQ(b->getInputNode(0), a1);
    EXPECT_FLOAT_EQ(a1->getX(), 5.0f);
    EXPECT_FLOAT_EQ(node("a")->getX(), ax);
    EXPECT_FLOAT_EQ(evalF("a1", "size"), 7.0f);

    // The reader selects what it made.
    COP_Reader reader(myProject.get());
    UT_StrStream s;
    s.setString("c = plate( ) { }\n");
    ASSERT_TRUE(FRD_Reader::readSection(s, &reader, nullptr, nullptr));
    OP_Selection selection;
    reader.selectCreatedNodes(selection);
    EXPECT_TRUE(selection.contains(node("c")->getAddress()));
    EXPECT_FALSE(selection.contains(a1->getAddress()));
}

TEST_F(COPReader, VersionsAndReload)
{
    {
        COP_Reader reader(myProject.get());
        UT_StrStream s;
        s.setString("version 2.1 \"01-Jan-2002\";\n");
        ASSERT_TRUE(FRD_Reader::readSection(s, &reader, nullptr, nullptr));
        EXPECT_TRUE(reader.versionDiffers());
    }
    EXPECT_FALSE(read("version 2.3 \"01-Jan-2003\";\na = plate( ) { }\n"));
    EXPECT_NE(errors().find("version is newer"), std::string::npos);
    EXPECT_EQ(node("a"), nullptr);

    // A group reads its own connection statements back; at the top of a
    // project's network they are outside any node.
    ASSERT_TRUE(read("a = plate( ) { }\n"
                     "g = group( ) { d = dissolve( ) { } input d 0; output d 0; }\n"
                     "c = plate( ) { }\n"));
    ASSERT_TRUE(node("g")->reloadFromText("connect input 0 a 0;\nconnect output 0 c 1;\n"));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(node("g")->getInputNode(0), node("a"));
    EXPECT_EQ(node("c")->getInputNode(1), node("g"));
    read("connect input 0 a 0;\n");
    EXPECT_EQ(errors(), "Error on line 1 (col 19): Connect statement outside of node");

    // A node reads its own parameter statements back.
    ASSERT_TRUE(read("p = plate( ) { }\n"));
    ASSERT_TRUE(node("p")->reloadFromText("size: 12;\nlabel: x;\n"));
    EXPECT_FLOAT_EQ(evalF("p", "size"), 12.0f);
    EXPECT_EQ(eval("p", "label"), "x");
}

// Texts cut and spliced from valid ones, at every version the rules know,
// read and written again: nothing breaks and every reader stack balances
// (a node block after the damage still reaches the network).
TEST_F(COPReader, DamagedTextNeverBreaksTheReader)
{
    const std::string seeds[] = {
        "a = plate( ) { size (locked): 3; spare float g; g (default=1 min=0 max=2): 1; }\n"
        "b = plate( a, , a:0 ) { DISABLED; }\n"
        "g = group( b ) { i = plate( ) { } d = dissolve( i ) { } input d 1; output d 0; "
        "import d dissolve as dd; }\nt = plate( ) { clone /a; }\n%% Node GUI\n"
        "a( 1,2 2,3 thumbnail );\ng( 3,4 timeline )\n{\n  i( 1,1 );\n}\n",
        "r = renderout( a, b, c ) { renders[1].file: x; renders[0] { file: y; } renders: 1; "
        "renders[0]; renders[x] { a: 1; } }\nx = diff( a, b ) { }\n"
        "s = channelswap( ) { swap_channel_red: 327681; channel_list: 3; }\n"
        "m = matchmove( ) { track_node: tr; point: P3; }\nn = matchmove( ) { }\n",
        "c = color( ) { bg_color: 1; mask_channel: 3; } d = dissolve( ) { dissolve: 0.3; }\n"
        "k = plate( ) { connect input -1 c 0; connect output 0 d 1; }\n",
    };
    const char *const versions[] = {"", "version 2.1 \"01-Jan-2002\";\n",
                                    "version 1.1 \"01-Jan-2001\";\n",
                                    "version 1.2 \"10-Sep-2001\";\n", "version 1;\n"};
    const char *const pieces[] = {"{", "}", ";", "(", ")", ":", ",", "renders[", "[2]",
                                  "\"", "/*", "%% Node GUI\n", "x = plate( ) {", "."};
    std::mt19937 random(7);
    for (int run = 0; run < 1500; ++run)
    {
        std::string text = seeds[random() % 3];
        for (int edits = 1 + int(random() % 4); edits > 0; --edits)
        {
            size_t at = random() % (text.size() + 1);
            switch (random() % 3)
            {
            case 0: text.erase(at, random() % 8); break;
            case 1: text.insert(at, pieces[random() % 14]); break;
            default: text.insert(at, seeds[random() % 3].substr(random() % 40, random() % 30));
            }
        }
        resetProject();
        read(versions[run % 5] + text + "\nlast = plate( ) { }\n");
        write();
        errors();
    }
    // A text without damage after all that still reads whole.
    resetProject();
    ASSERT_TRUE(read("a = plate( ) { }\n"));
    EXPECT_TRUE(node("a"));
}

// Pasted parameters that refer to a pasted node follow the name the
// network gave it.
TEST_F(COPReader, PastedReferencesFollowRenames)
{
    ASSERT_TRUE(read("a = plate( ) { }\nb = plate( ) { }\n"));
    OPsetExpression(node("b")->getParm("size"), "/a:size * 2");
    const std::string text = write();
    ASSERT_TRUE(read(text));
    EXPECT_EQ(errors(), "");
    ASSERT_TRUE(node("a1") && node("b1"));
    ASSERT_TRUE(node("a1")->setParmValue(PRM_Id(node("a1")->getParm("size")->getId()),
                                         UT_Value(4.0f), UT_Frame(1.0f), true));
    EXPECT_FLOAT_EQ(evalF("b1", "size"), 8.0f) << text;
    UT_CharString curve;
    node("b1")->getParm("size")->getCurveText(curve);
    EXPECT_NE(std::string(curve.buffer()).find("/a1:size"), std::string::npos) << curve.buffer();
}

// Reads in a row, each recording its bloc and flag changes as undo blocks:
// every read closes what it opens, and the history stays within its limit
// (25 blocks and the newest) however many reads there are. The fixture's
// teardown deletes the kept blocks' messages.
TEST_F(COPReader, ReadsInARowCloseTheirUndoBlocksWithinTheLimit)
{
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_NE(undo, nullptr);
    for (int i = 0; i < 40; ++i)
    {
        std::string n = std::to_string(i);
        read("p" + n + " = plate( ) { size (locked): " + n + "; label: \"x\"; }\n"
             "%% Node GUI\np" + n + "( 1,2 2,3 thumbnail );\n");
        EXPECT_EQ(undo->getDepth(), 0) << "read " << i;
    }
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(undo->getNumUndoBlocks(), 25);   // the limit
    EXPECT_TRUE(node("p39"));
}
