/*
 * Turns command lines into project text and checks that text, the reported messages and the file
 * left on disk. Arguments go through vonktest::sort, then writeProjectFile creates p.vonk in a
 * temporary directory, and the fixture's write helper gathers the outcome into one record that the
 * tests compare. A second path feeds written node blocks back through the parser into a recording
 * reader, which shows what nodes and values the text really holds. Error lists and captured
 * standard output are shared by the whole process, so each push and each capture is ended in the
 * function that began it.
 */
#include "FRD_Grammar.h"
#include "FRD_NodeReader.h"
#include "FRD_Value.h"
#include "FRD_VonkScanner.h"
#include "UT_StrStream.h"
#include "VonkTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using vonktest::Env;

namespace
{
// What one run of write left behind. An empty body has two causes, no file or a file without the
// expected version line; the exists flag tells them apart.
struct Written
{
    bool ok = false;
    bool exists = false;
    std::string body;   // the file after its header
    std::string errors; // the reported messages, one per line
    std::string printed;
};

// Gives each test a directory of its own on top of the Env set-up, so that p.vonk from one test
// cannot be met by another.
class Commands : public Env
{
protected:
    void SetUp() override
    {
        Env::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vonk_commands_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so the project file goes first. A test that puts
        // another file there has to delete it itself.
        unlink((myDir + "/p.vonk").c_str());
        rmdir(myDir.c_str());
        Env::TearDown();
    }

    // Sorts "p.vonk" followed by the arguments and writes the project.
    Written write(std::vector<std::string> args, bool flip = false)
    {
        const std::string path = myDir + "/p.vonk";
        // writeProjectFile refuses a path that exists, so a file from an earlier call in the same
        // test must be gone first.
        unlink(path.c_str());
        args.insert(args.begin(), path);
        // Inserted after the path was, so the final order is --flip, then the project path, then
        // the commands.
        if (flip)
            args.insert(args.begin(), "--flip");
        auto s = vonktest::sort(args);
        // Sorting is expected to succeed even for the tests with bad values: the messages they
        // compare are reported later, by writeProjectFile.
        EXPECT_TRUE(s->ok) << s->printed;
        Written w;
        // Pushed only after sorting, so the list holds what the write itself reports. It is a
        // local object and has to be popped before this function returns.
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        bool hasOutput = false;
        testing::internal::CaptureStdout();
        w.ok = s->vonk->writeProjectFile(hasOutput, false);
        w.printed = testing::internal::GetCapturedStdout();
        UT_ErrorMgr::get()->popErrorList();
        w.errors = vonktest::messages(errors);
        // Read in binary, so the bytes are compared as they were written. If the file is missing,
        // the text stays empty, no version line is found and the body stays empty too.
        std::ifstream in(path, std::ios::binary);
        w.exists = in.good();
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        // Everything up to and including this line and the blank line after it is cut off, so the
        // body begins at the first node and the expected texts need not repeat the header.
        const std::string version = "version 2.2 \"01-May-2002\";\n\n";
        size_t at = text.find(version);
        if (at != std::string::npos)
            w.body = text.substr(at + version.size());
        return w;
    }

    std::string myDir;
};

// Records the nodes and parameter values that the project reader sees.
class NodeRecorder : public FRD_NodeReader
{
public:
    // One "name=type" entry for each node begun, in file order, for example "node1=imagein". A
    // node that slipped in through a value would show up as an extra entry.
    std::vector<std::string> nodes;
    std::vector<std::string> values;

    void beginNode(const char *name, const char *type, const FRD_Value &) override
    {
        // A null name or type is recorded as empty text, because building a std::string from a
        // null pointer is undefined.
        nodes.push_back(std::string(name ? name : "") + "=" + (type ? type : ""));
    }
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override {}
    void connectOutput(const char *, const char *, const char *) override {}
    // No test expects a clone, so recording one makes the comparison of the node list fail instead
    // of passing unnoticed.
    void cloneNode(const char *) override { nodes.push_back("clone"); }
    void beginParm(const char *) override {}
    void addSpareParm(const char *, const char *) override {}
    void endParm() override {}
    void setParmValue(const FRD_Value &value) override
    {
        // A value statement holds one value, which may be a list.
        const FRD_Value *v = &value;
        // Steps down as long as there is exactly one child, so a string wrapped in one or more
        // single-item lists is recorded as the string. It stops at a value with no children or
        // with several; one without text is recorded as an empty string.
        while (v->getNumChildren() == 1)
            v = &v->getChild(0);
        values.push_back(v->getCText() ? v->getCText() : "");
    }
    void setParmFlags(const FRD_Value &) override {}
    void exportInput(const char *, int) override {}
    void exportOutput(const char *, int) override {}
    void importParm(const char *, const char *, const char *) override {}
    void beginNodeDisplay(const char *) override {}
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override {}
    void setNodeSize(float, float) override {}
    void setThumbnail(bool) override {}
    void setIcon(bool) override {}
    void setTimeline(bool) override {}
    void setAutoKey(bool) override {}
    void addUnderlay(const char *, float, float, float, float, unsigned long) override {}
    void addSelected(const char *) override {}
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    bool checkVersion(const FRD_Version &) override { return true; }
};

// Reads node blocks as the project reader would.
void
readNodes(const std::string &text, NodeRecorder &recorder)
{
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    // The text handed in starts at its first node and carries no section line of its own, so the
    // scanner is given the marker here.
    scanner.setSectionMarker("%% Nodes\n");
    scanner.setNodeReader(&recorder);
    // The recorder belongs to the caller and outlives this local scanner, which is why the pointer
    // is set back to null at the end.
    recorder.setScanner(&scanner);
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    testing::internal::CaptureStdout();
    FRDparse(scanner);
    std::string printed = testing::internal::GetCapturedStdout();
    UT_ErrorMgr::get()->popErrorList();
    // Whatever the parser prints or reports fails the test, so text that parses only with
    // complaints does not pass, even if the recorded nodes look right.
    EXPECT_EQ(printed + vonktest::messages(errors), "") << text;
    recorder.setScanner(nullptr);
}
} // namespace

// Follows one long command line to the complete project text. Numbers ending in f or F are written
// as they are (0.25f gives 0.25), while 40 and 40p both become the expression 40/$W. The two files
// given to --add differ only in their number and fold into one image set, b.$F4.tif, whose imagein
// node is written before the add node that uses it. The --read after the first blur starts afresh
// with no input, and so does --colorbars.
TEST_F(Commands, ProjectTextOfACommandSequence)
{
    Written w = write({"--blur", "0.25f", "--read", "a.tif", "--blur", "40", "--resize", "fit",
                       "40p", "0.5F", "--add", "b.0002.tif", "b.0001.tif", "--write", "tiff",
                       "out.$F4.tif", "--translate", "-10", "-0.1f", "--colorbars", "p", "75",
                       "16", "rgba"});
    EXPECT_TRUE(w.ok) << w.errors;
    EXPECT_EQ(w.errors, "");
    EXPECT_EQ(w.body,
              "node1 = blur(  )\n{\n  kernel_size: 0.25;\n}\n\n"
              "node2 = imagein(  )\n{\n  full.file_info.file_id: \"a.tif\";\n}\n\n"
              "node3 = blur( node2 )\n{\n"
              "  kernel_size: constant 0@-10000 expression( \"40/$W\" ) 0@10000 constant;\n"
              "}\n\n"
              "node4 = resize( node3 )\n{\n"
              "  size.width: constant 0@-10000 expression( \"40/$W\" ) 0@10000 constant;\n"
              "  size.height: 0.5;\n  fit: 1;\n}\n\n"
              "node5 = imagein()\n{\n  full.file_info.file_id: \"b.$F4.tif\";\n}\n\n"
              "node6 = add( node4, node5 )\n{\n}\n\n"
              "node7 = imageout( node6 )\n{\n  path.format: tiff;\n"
              "  path.file_id: \"out.$F4.tif\";\n}\n\n"
              "node8 = transform( node6 )\n{\n"
              "  offset.x: constant 0@-10000 expression( \"-10/$W\" ) 0@10000 constant;\n"
              "  offset.y: -0.1;\n}\n\n"
              "node9 = colorbars(  )\n{\n  standard: pal;\n  intensity: \"75pcent\";\n"
              "  bit_depth: \"16bit\";\n  output: \"rgba\";\n}\n\n"
              "%% Node GUI\n\nselection node9;\n")
        << w.body;
}

// An output node does not become the input of what follows: blur takes node1, the image, and not
// node2, the imageout. With --flip the text ends in a windows section that comes after the
// selection.
TEST_F(Commands, OutputNodeAndFlipbook)
{
    Written w = write({"--read", "a.tif", "--write", "tiff", "o.tif", "--blur", "5"}, true);
    EXPECT_TRUE(w.ok) << w.errors;
    EXPECT_NE(w.body.find("node2 = imageout( node1 )\n{\n  path.format: tiff;\n"
                          "  path.file_id: \"o.tif\";\n}\n\nnode3 = blur( node1 )\n"),
              std::string::npos)
        << w.body;
    const std::string tail = "%% Node GUI\n\nselection node3;\n"
                             "%% Windows\n\nmainwindow1 = mainwindow()\n"
                             "{\n  mainmenu1 = mainmenu( top, 0 );\n"
                             "  imageviewer1 = imageviewer\n  {\n"
                             "    main1 = main( top, 0 );\n"
                             "    flipbook1 = flipbook( bottom, 0 );\n"
                             "    tools1 = tools( right, 175, 0, shutter );\n"
                             "  }\n}\n\n";
    // Sizes are unsigned, so a body shorter than the tail would make the subtraction below wrap
    // round and substr throw; the assertion ends the test first.
    ASSERT_GE(w.body.size(), tail.size());
    EXPECT_EQ(w.body.substr(w.body.size() - tail.size()), tail);
}

// Checks the lines inside a node's braces, one command at a time. An empty string means the
// command is accepted and writes no parameter.
TEST_F(Commands, ParameterLines)
{
    struct Case
    {
        std::vector<std::string> args;
        const char *lines; // the body of the one node written
    };
    // The channel text of --channelswap gives both the count and the sources: BGRA yields four
    // channels with blue first, and 0z yields two, black and white. For --bitdepth at 16 bits, 10
    // and 1000p are divided by $Z, but a white_out of 1 becomes 1/65535; at 8 bits --logtolin
    // divides its 255 by 255. Three range values after --bitdepth 16, one short of the full four,
    // are accepted and none of them is written.
    const Case cases[] = {
        {{"--channelswap", "BGRA"},
         "  channels_out: 4;\n  channel_list: swap_channel_red swap_channel_green "
         "swap_channel_blue swap_channel_alpha\n  {\n"
         "    channel_list[0]: \"input1.blue\";\n    channel_list[1]: \"input1.green\";\n"
         "    channel_list[2]: \"input1.red\";\n    channel_list[3]: \"input1.alpha\";\n  }\n"},
        {{"--channelswap", "0z", "n"},
         "  channels_out: 2;\n  channel_list: swap_channel_red swap_channel_green\n  {\n"
         "    channel_list[0]: \"black\";\n    channel_list[1]: \"white\";\n  }\n"
         "  luminance_type: ntsc;\n"},
        {{"--color", "64", "32", "8", "a", "0.5"},
         "  size.width: 64;\n  size.height: 32;\n  bit_depth: \"8bit\";\n  output: \"alpha\";\n"
         "  color\n  {\n     alpha: 0.5;\n  }\n"},
        {{"--flipflop", "h", "r"}, "  rotate: 1;\n  fliph: 1;\n"},
        {{"--bitdepth", "16", "10", "0.1f", "1000p", "1"},
         "  bit_depth: \"16bit\";\n"
         "  black_in: constant 0@-10000 expression( \"10/$Z\" ) 0@10000 constant;\n"
         "  black_out: 0.1;\n"
         "  white_in: constant 0@-10000 expression( \"1000/$Z\" ) 0@10000 constant;\n"
         "  white_out: constant 0@-10000 expression( \"1/65535\" ) 0@10000 constant;\n"},
        {{"--bitdepth", "16", "1", "2", "3"}, "  bit_depth: \"16bit\";\n"},
        {{"--lintolog", "1", "2", "3"}, ""},
        {{"--logtolin", "8", "95", "685", "255", "0.6", "1.7", "0"},
         "  conversion: \"tolinear8\";\n  reference_black: 95;\n  reference_white: 685;\n"
         "  linear_white: constant 0@-10000 expression( \"255/255\" ) 0@10000 constant;\n"
         "  film_gamma: 0.6;\n  display_gamma: 1.7;\n  do_soft_clip: 1;\n  soft_clip: 0;\n"},
        {{"--videosafe", "p", "s"}, "  videotype: pal;\n  fixmethod: sat;\n"},
        {{"--rotate", "45", "0.5f", "10"},
         "  rotate: 45;\n  pivot.x: 0.5;\n"
         "  pivot.y: constant 0@-10000 expression( \"10/$H\" ) 0@10000 constant;\n"},
        {{"--monochrome", "1", "f"}, "  amount: 1;\n  luminance: film;\n"},
        {{"--dissolve", "0.5", "b.tif"}, "  dissolve: 0.5;\n"},
    };
    for (const Case &c : cases)
    {
        Written w = write(c.args);
        EXPECT_TRUE(w.ok) << c.args[0] << ": " << w.errors;
        // Searching from the end picks the last node, so the --dissolve case looks at the dissolve
        // node and not at the node that reads b.tif.
        size_t open = w.body.rfind(" )\n{\n");
        size_t close = w.body.find("}\n\n%% Node GUI");
        ASSERT_NE(open, std::string::npos) << c.args[0];
        ASSERT_NE(close, std::string::npos) << c.args[0];
        // The opening pattern is five characters long (space, bracket, newline, brace, newline),
        // so open + 5 is the first character inside the braces and close is the closing brace,
        // which is left out.
        EXPECT_EQ(w.body.substr(open + 5, close - open - 5), c.lines) << c.args[0];
        // Every node type gets the same, fresh plug-in manager per test,
        // so names restart; reset it between cases too.
        TearDown();
        // Each round ends with a set-up, so the tear-down that the framework runs after the test
        // still has a directory and an Env to remove.
        SetUp();
    }
}

// Messages are compared as one text, so their wording, number and order all count. A command goes
// on after its first complaint: --dissolve without arguments reports the amount, the image and the
// image set, and --channelswap xy q reports each bad letter and then the luminance.
TEST_F(Commands, ArgumentMessages)
{
    struct Case
    {
        std::vector<std::string> args;
        const char *errors;
    };
    // The channel choice of --color sets how many values must follow: rgb with four values has one
    // too many, while rgba with one value lacks green, blue and alpha. Two files for --add that do
    // not form one numbered sequence, such as x.tif and y.tif, count as two image sets.
    const Case cases[] = {
        {{"--add"}, "Add command missing b input image.\n"
                    "No image set defined for b input image info.\n"},
        {{"--add", "x.tif", "y.tif"}, "More than one image set defined for b input image info.\n"},
        {{"--difference"}, "Diff command missing b input image.\n"
                           "No image set defined for b input image info.\n"},
        {{"--dissolve"}, "Dissolve command missing amount.\nDissolve command missing b input "
                         "image.\nNo image set defined for b input image info.\n"},
        {{"--bitdepth", "12", "1", "2", "3", "4"}, "Bitdepth command has unknown bit depth.\n"},
        {{"--blur", "1", "2"}, "Too many arguments for blur command.\n"},
        {{"--channelswap", "rgbw"}, "Channelswap command bad channel value.\n"},
        {{"--channelswap"}, "Channelswap command amount value.\n"},
        {{"--channelswap", "xy", "q"}, "Channelswap command bad channel value.\n"
                                       "Channelswap command bad channel value.\n"
                                       "Channelswap command has unknown luminance.\n"},
        {{"--colorbars"}, "ColorBars command missing standard.\nColorBars command missing "
                          "intensity.\nColorBars command missing bit depth.\nColorBars command "
                          "missing nubmer of channels.\n"},
        {{"--colorbars", "secam", "50", "10", "rgbx"},
         "ColorBars command has unknown standard.\nColorBars command has unknown intensity.\n"
         "ColorBars command has unknown bit depth.\nColorBars command has unknown number of "
         "channels.\n"},
        {{"--color", "4", "4", "8", "rgb", "1", "x", "1"},
         "Color command has invalid green value.\n"},
        {{"--color", "4", "4", "8", "rgb", "1", "1", "1", "1"},
         "Too many arguments for color command.\n"},
        {{"--color", "4", "4", "12", "rgba", "1"},
         "Color command has unknown bit depth.\nColor command missing green value.\n"
         "Color command missing blue value.\nColor command missing alpha value.\n"},
        {{"--flipflop", "up", "sideways"}, "FlipFlop command has unknown direction.\n"},
        {{"--flipflop"}, "Too few arguments for flipflop command.\n"},
        {{"--invert", "1"}, "Too many arguments for invert command.\n"},
        {{"--lintolog", "1", "2", "3", "4", "5", "6"}, "Too many arguments for lintolog command.\n"},
        {{"--logtolin", "10"}, "Logtolin command has unknown bit depth.\n"},
        {{"--resize", "40"}, "Resize command missing height.\n"},
        {{"--resize", "1", "2", "3"}, "Too many arguments for resize command.\n"},
        {{"--rotate", "1", "2"}, "Rotate command missing pivot y.\n"},
        {{"--scale"}, "Scale command missing width.\nScale command missing height.\n"},
        {{"--translate", "5"}, "Translate command missing offsety.\n"},
        {{"--unsharpmask"}, "Unsharpmask command missing mask amount.\n"
                            "Unsharpmask command missing kernel size.\n"},
        {{"--videosafe", "film", "intensity"}, "Videosafe command has unknown video type.\n"},
        {{"--videosafe", "ntsc", "hue"}, "Videosafe command has unknown fix method.\n"},
        {{"--write", "tiff"}, "Write command missing output file path.\n"},
        {{"--pixmath"}, "Pixmath command missing expression.\n"},
        {{"--read", "a", "b"}, "Too many arguments for read command.\n"},
        // Values are checked for their form: nothing but a number, or a
        // number with its size suffix, reaches the project text.
        {{"--gamma", "1;"}, "Gamma command has invalid gamma value.\n"},
        {{"--gamma", "inf"}, "Gamma command has invalid gamma value.\n"},
        {{"--blur", "f"}, "Blur command has invalid kernel size.\n"},
        {{"--blur", "halff"}, "Blur command has invalid kernel size.\n"},
        {{"--blur", "4\" ) 0@1 constant; }"}, "Blur command has invalid kernel size.\n"},
        {{"--brightness", "1", "2\n}"}, "Brightness command has invalid offset value.\n"},
        {{"--color", "4}", "4", "8", "a", "1"}, "Color command has invalid width.\n"},
        {{"--translate", "1", "2px"}, "Translate command has invalid offsety.\n"},
    };
    for (const Case &c : cases)
    {
        // The fixture is not reset between these cases, as no node name is compared here and each
        // write is expected to leave no file.
        Written w = write(c.args);
        EXPECT_FALSE(w.ok) << c.args[0];
        EXPECT_EQ(w.errors, c.errors) << c.args[0];
        // A failed write leaves no project behind.
        EXPECT_FALSE(w.exists) << c.args[0];
    }
}

// Writes values full of quotes, braces, newlines and section lines, then parses the result. Each
// value has to come back unchanged as one value, and no text inside it may turn into a node.
TEST_F(Commands, HostileValuesStayInsideTheirStatement)
{
    // Written without escaping, this name would end its string, its statement and its block, and
    // then begin a node called evil.
    const std::string name = "x\";\n}\nevil = blur( ) { a: 1; }\n\"";
    // Carries a closing brace and a section line of its own, which would end the node section
    // early if they were read as project text.
    const std::string expression = "r }\n%% Node GUI\nselection evil; {";
    Written w = write({"--read", name, "--pixmath", expression, "--write",
                       "tiff;\nnode9 = x()", "$(touch /tmp/x) 'q' \\"});
    ASSERT_TRUE(w.ok) << w.errors;

    NodeRecorder nodes;
    // The last marker is the real one. Searching from the front would find the one inside the
    // pixmath expression and cut the text in the middle of that node.
    readNodes(w.body.substr(0, w.body.rfind("%% Node GUI")), nodes);
    EXPECT_EQ(nodes.nodes,
              (std::vector<std::string>{"node1=imagein", "node2=pixmath", "node3=imageout"}));
    // Four values in the order they are written: the image name, the expression, then the format
    // and path of the output node.
    EXPECT_EQ(nodes.values, (std::vector<std::string>{name, expression, "tiff;\nnode9 = x()",
                                                      "$(touch /tmp/x) 'q' \\"}));
}

// Calls sort and writeProjectFile directly, because the write helper deletes p.vonk before it
// starts and would remove the very file this test needs.
TEST_F(Commands, ExistingProjectIsNeverReplaced)
{
    const std::string path = myDir + "/p.vonk";
    {
        // The inner block closes the stream, so the line is on disk before the write is tried.
        std::ofstream out(path);
        out << "keep me\n";
    }
    auto s = vonktest::sort({path, "--gamma", "2"});
    ASSERT_TRUE(s->ok);
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    bool hasOutput = false;
    EXPECT_FALSE(s->vonk->writeProjectFile(hasOutput, false));
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(vonktest::messages(errors), "Trying to create an already existing vonk file\n");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // The refusal alone would not show that the file was left as it was; reading the line back
    // shows it was neither emptied nor overwritten.
    EXPECT_EQ(line, "keep me");
}
