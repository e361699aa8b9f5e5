// A project that loaded with errors keeps what it could not read: the block
// of a node whose type is not installed (and its display entry), a
// parameter statement its node
// does not have and a value it could not read are written back by the
// project's save as they were read, and the wire from a kept block to a
// node that was read survives.

#include "PJ_TestSupport.h"

#include "COP_Network.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <string>
#include <vector>

namespace {

class PJKeptText : public PJ_Fixture
{
protected:
    // Reads the text into a new project (the reports caught) and gives the
    // text its save writes.
    std::string readAndSave(const std::string &in, int &reports)
    {
        PJ_Project *p = project(newProject());
        UT_StrStream stream;
        stream.setString(in.c_str());
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        p->read(stream, nullptr, nullptr);
        UT_ErrorMgr::get()->popErrorList();
        reports = errors.getNumErrors();
        myLast = p;
        return text(p);
    }
    PJ_Project *myLast = nullptr;
};

TEST_F(PJKeptText, WhatTheLoadCouldNotTakeIsSavedAsItWas)
{
    const struct
    {
        const char *what;
        std::string in;   // the project text read
        std::string kept; // what the save must hold, byte for byte
        const char *told; // the part as the save's report names it
    } cases[] = {
        {"a node of a type not installed, with its parameters and a block",
         "a = plate(  )\n{\n}\n\n"
         "blue = checker( a, /* no input */, a:0 )\n{\n  DISABLED;\n  size.width: 720;\n"
         "  color (locked)\n  {\n    red: `0.5`;\n    \"odd name\": \"a \\\"b\\\"\";\n  }\n"
         "  // a comment inside\n}\n",
         "blue = checker( a, /* no input */, a:0 )\n{\n  DISABLED;\n  size.width: 720;\n"
         "  color (locked)\n  {\n    red: `0.5`;\n    \"odd name\": \"a \\\"b\\\"\";\n  }\n"
         "  // a comment inside\n}\n",
         "node 'blue'"},
        {"the display entry of a node of a type not installed",
         "a = plate(  )\n{\n}\n\nblue = checker(  )\n{\n}\n\n"
         "%% Node GUI\na( 0,1 );\nblue( 2.5,-1  thumbnail );\n",
         "%% Node GUI\na( 0,1 );\nblue( 2.5,-1  thumbnail );\n", "node 'blue'"},
        {"an unknown parameter of a known node",
         "a = plate(  )\n{\n  size: 3;\n  wobble ( locked ): one   two;\n}\n",
         "\n  size: 3;\n  wobble ( locked ): one   two;\n", "parameter 'wobble' of node 'a'"},
        {"an unknown parameter inside a parameter block of the node",
         "g = group(  )\n{\n  k = plate(  )\n  {\n  }\n\n  wobble\n  {\n    x: 1;\n  }\n}\n",
         "  wobble\n  {\n    x: 1;\n  }\n", "parameter 'wobble' of node 'g'"},
        {"a value the node could not read",
         "a = plate(  )\n{\n  size: <1 2 3>;\n}\n", "\n  size: <1 2 3>;\n",
         "parameter 'size' of node 'a'"},
    };
    for (const auto &c : cases)
    {
        int reports = 0;
        const std::string out = readAndSave(c.in, reports);
        EXPECT_GT(reports, 0) << c.what;
        EXPECT_NE(out.find(c.kept), std::string::npos) << c.what << ":\n" << out;
        std::vector<std::string> told;
        myLast->getNetwork()->describeKeptText(told);
        ASSERT_EQ(told.size(), 1u) << c.what;
        EXPECT_EQ(told[0], c.told) << c.what;

        // Saved and read again, the text is the same: nothing it could not
        // read is lost or doubled.
        int again = 0;
        EXPECT_EQ(readAndSave(out, again).substr(out.find("\n\n")), out.substr(out.find("\n\n")))
            << c.what;
    }
}

TEST_F(PJKeptText, AKeptNodeIsSavedAtItsPlace)
{
    const struct
    {
        const char *what;
        std::string in;
        std::vector<std::string> order; // the node heads, in save order
    } cases[] = {
        {"first", "k = checker(  )\n{\n}\n\na = plate(  )\n{\n}\n",
         {"k = checker(", "a = plate("}},
        {"between", "a = plate(  )\n{\n}\n\nk = checker(  )\n{\n}\n\nb = plate(  )\n{\n}\n",
         {"a = plate(", "k = checker(", "b = plate("}},
        {"two in a row, last",
         "a = plate(  )\n{\n}\n\nk = checker(  )\n{\n}\n\nm = checker(  )\n{\n}\n",
         {"a = plate(", "k = checker(", "m = checker("}},
    };
    for (const auto &c : cases)
    {
        int reports = 0;
        const std::string out = readAndSave(c.in, reports);
        size_t last = 0;
        for (const std::string &head : c.order)
        {
            const size_t at = out.find(head);
            ASSERT_NE(at, std::string::npos) << c.what << ": " << head << "\n" << out;
            EXPECT_GT(at, last) << c.what << ": " << head << "\n" << out;
            last = at;
        }
    }
}

// A value the node could not read gives way to the one the user gives.
TEST_F(PJKeptText, AValueSetAfterTheLoadReplacesTheUnreadOne)
{
    int reports = 0;
    readAndSave("a = plate(  )\n{\n  size: <1 2 3>;\n}\n", reports);
    OP_Node *a = myLast->getNetwork()->findChild("a");
    ASSERT_NE(a, nullptr);
    auto *size = dynamic_cast<PRM_Parm *>(a->findParm("size"));
    ASSERT_NE(size, nullptr);
    ASSERT_TRUE(size->setFloat(5.0f, true, false));
    const std::string out = text(myLast);
    EXPECT_EQ(out.find("<1 2 3>"), std::string::npos) << out;
    EXPECT_NE(out.find("size: 5;"), std::string::npos) << out;
    std::vector<std::string> told;
    myLast->getNetwork()->describeKeptText(told);
    EXPECT_TRUE(told.empty());
}

TEST_F(PJKeptText, WiresToAndFromAKeptNodeSurvive)
{
    int reports = 0;
    const std::string out = readAndSave("a = plate(  )\n{\n}\n\n"
                                        "blue = checker( a )\n{\n}\n\n"
                                        "f = filter( blue:1, a )\n{\n}\n",
                                        reports);
    // The kept block goes out after its source and before the node it
    // feeds, which names it as the text did.
    const size_t a = out.find("a = plate("), blue = out.find("blue = checker( a )\n{\n}\n"),
                 f = out.find("f = filter( blue:1, a )");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(blue, std::string::npos) << out;
    ASSERT_NE(f, std::string::npos) << out;
    EXPECT_LT(a, blue) << out;
    EXPECT_LT(blue, f) << out;
    // A node the user connects in the kept source's place writes its own.
    OP_Node *filter = myLast->getNetwork()->findChild("f");
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->setInput(0, myLast->getNetwork()->findChild("a"), 0));
    EXPECT_NE(text(myLast).find("f = filter( a, a )"), std::string::npos) << text(myLast);
}

} // namespace

namespace {

// What a save cannot keep is named, each once, and not again once agreed.
TEST_F(PJKeptText, WhatASaveWouldLoseIsNamed)
{
    int reports = 0;
    readAndSave("a = plate(  )\n{\n  size: = 3;\n}\n\n"
                "blue = checker( a )\n{\n}\n\n"
                "gone = checker( nothing )\n{\n}\n",
                reports);
    COP_Network *net = myLast->getNetwork();
    std::vector<std::string> lost;
    net->describeKeptLosses(lost);
    // A source missing when the file was read is written back as it was:
    // nothing of it is lost by this save.
    ASSERT_EQ(lost, std::vector<std::string>{"the text from line 3, which could not be read"});

    // The kept node's source deleted, another node given the kept name.
    OP_Node *a = net->findChild("a");
    ASSERT_NE(a, nullptr);
    net->removeChild(a);
    delete a;
    ASSERT_NE(net->createChild("plate", "gone"), nullptr);
    lost.clear();
    net->describeKeptLosses(lost);
    EXPECT_EQ(lost, (std::vector<std::string>{
                        "the text from line 3, which could not be read",
                        "the input of node 'blue' from 'a', which is no longer there",
                        "node 'gone', whose name another node now has"}));
    net->agreeKeptLosses();
    lost.clear();
    net->describeKeptLosses(lost);
    EXPECT_TRUE(lost.empty());
}

} // namespace

namespace {

// Text of the other sections and inputs the load could not take go back
// as they were; nodes after a misplaced display marker are read as nodes.
TEST_F(PJKeptText, EverySectionKeepsWhatItCouldNotTake)
{
    const std::string head = "a = plate(  )\n{\n}\n\n";
    const struct
    {
        const char *what;
        std::string in;
        std::vector<std::string> kept; // each in the saved text, as it is
        const char *told;              // what the save's report names, or ""
    } cases[] = {
        {"nodes after a misplaced display marker",
         head + "%% Node GUI\na( 0,0 );\nb = plate(  )\n{\n}\n\nf = filter( a, b )\n{\n}\n",
         {"b = plate(  )\n{\n}\n", "f = filter( a, b )\n{\n}\n", "a( 0,0"}, ""},
        {"a group and its nodes after a misplaced display marker",
         head + "%% Node GUI\na( 0,0 );\ng = group(  )\n{\n  x = plate(  )\n  {\n  }\n\n"
                "  y = plate(  )\n  {\n  }\n\n  z = filter( x, y )\n  {\n  }\n}\n",
         {"g = group(  )\n{\n", "  x = plate(  )\n", "  y = plate(  )\n",
          "  z = filter( x, y )\n"},
         ""},
        {"an input naming a node that is not there",
         head + "f = filter( a, ghost_node:1 )\n{\n}\n", {"f = filter( a, ghost_node:1 )"},
         "the input of node 'f' from 'ghost_node'"},
        {"a display entry for a node that is not there",
         head + "%% Node GUI\na( 0,1 );\nghost( 3,3 );\n", {"\nghost( 3,3 );\n", "a( 0,1"},
         "the display entry of 'ghost'"},
        {"a display entry block for a node that is not there",
         head + "%% Node GUI\nghost( 3,3 )\n{\n  inner( 1,1 );\n}\n",
         {"\nghost( 3,3 )\n{\n  inner( 1,1 );\n}\n"}, "the display entry of 'ghost'"},
        {"a display statement that could not be read",
         head + "%% Node GUI\na( 0,1 );\nweird = 3 4;\n", {"\nweird = 3 4;\n"},
         "a display statement"},
        {"a keyword statement refused inside a node", head + "b = plate(  )\n{\n  wibble wobble;\n}\n",
         {"\n  wibble wobble;\n"}, "statement 'wibble' of node 'b'"},
        {"a connect statement naming a node that is not there",
         head + "f = filter(  )\n{\n  connect input 0 ghost 0;\n}\n",
         {"\n  connect input 0 ghost 0;\n"}, "statement 'connect' of node 'f'"},
        {"a keyword statement refused at the top", head + "frobnicate now;\n",
         {"\nfrobnicate now;\n"}, "statement 'frobnicate'"},
        {"a display keyword statement refused", head + "%% Node GUI\na( 0,1 );\nzoom 3;\n",
         {"\nzoom 3;\n"}, "a display statement"},
        {"a preference statement that could not be read",
         head + "%% Preferences\nweird = thing;\n", {"\nweird = thing;\n"}, ""},
        {"one inside a preference block",
         head + "%% Preferences\nblk\n{\n  weird = thing;\n}\n", {"\nblk\n{\n  weird = thing;\n}\n"},
         ""},
    };
    for (const auto &c : cases)
    {
        int reports = 0;
        const std::string out = readAndSave(c.in, reports);
        for (const std::string &kept : c.kept)
            EXPECT_NE(out.find(kept), std::string::npos) << c.what << ": " << kept << "\n" << out;
        std::vector<std::string> told, lost;
        myLast->getNetwork()->describeKeptText(told);
        myLast->getNetwork()->describeKeptLosses(lost);
        EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{})
            << c.what;
        EXPECT_TRUE(lost.empty()) << c.what << ": " << (lost.empty() ? "" : lost[0]);

        // Read again, the save gives the same text: nothing kept is lost
        // or doubled.
        int again = 0;
        EXPECT_EQ(readAndSave(out, again).substr(out.find("\n\n")), out.substr(out.find("\n\n")))
            << c.what;
    }
}

// Once the slot is connected the kept name gives way; a load with the
// named node present connects it.
TEST_F(PJKeptText, AKeptInputGivesWayAndConnectsLater)
{
    int reports = 0;
    const std::string out =
        readAndSave("a = plate(  )\n{\n}\n\nf = filter( a, later )\n{\n}\n", reports);
    EXPECT_NE(out.find("f = filter( a, later )"), std::string::npos) << out;
    std::string with = out;
    with.insert(with.find("f = filter("), "later = plate(  )\n{\n}\n\n");
    readAndSave(with, reports);
    EXPECT_EQ(reports, 0);
    OP_Node *f = myLast->getNetwork()->findChild("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getInput(1), myLast->getNetwork()->findChild("later"));

    readAndSave("a = plate(  )\n{\n}\n\nf = filter( a, later )\n{\n}\n", reports);
    f = myLast->getNetwork()->findChild("f");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->setInput(1, myLast->getNetwork()->findChild("a"), 0));
    EXPECT_NE(text(myLast).find("f = filter( a, a )"), std::string::npos) << text(myLast);
    std::vector<std::string> told;
    myLast->getNetwork()->describeKeptText(told);
    EXPECT_TRUE(told.empty());
}

// A kept display entry gives way to a node of its name made since.
TEST_F(PJKeptText, AKeptDisplayEntryGivesWayToANewNode)
{
    int reports = 0;
    readAndSave("a = plate(  )\n{\n}\n\n%% Node GUI\na( 0,1 );\nghost( 3,3 );\n", reports);
    ASSERT_NE(myLast->getNetwork()->createChild("plate", "ghost"), nullptr);
    const std::string out = text(myLast);
    EXPECT_EQ(out.find("ghost( 3,3 );"), std::string::npos) << out;
    EXPECT_NE(out.find("\nghost( "), std::string::npos) << out;
    std::vector<std::string> told;
    myLast->getNetwork()->describeKeptText(told);
    EXPECT_TRUE(told.empty());
}

} // namespace
