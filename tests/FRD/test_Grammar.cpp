/*
 * Feeds short texts in the project file grammar to frdtest::parse and compares what comes out: the
 * calls made on the node, preference and window readers, the return code and the positioned error
 * messages. Each reader appends one line per call to the Log it was built with, so readers that
 * share a Log also show the order of calls between them. A text without a leading "%%" marker is
 * read as nodes if a node reader is passed, and otherwise as the section of the one reader given.
 * Tests that read several texts into one Log clear it between reads, because the expected output
 * is the whole Log.
 */
#include "FRD_TestReaders.h"

#include <gtest/gtest.h>

#include <string>

using frdtest::Log;
using frdtest::NodeLog;
using frdtest::PrefLog;
using frdtest::Result;
using frdtest::WindowLog;

namespace
{

// Node and window sections must both report a bad version statement with this same text, so two
// tests compare against it.
const char *const theVersionFormat =
    "version is a number followed by a date (e.g. 1.0 \"01-Jan-1970\")";

// Reads a text into the node reader only.
Result
readNodes(const std::string &text, Log &log)
{
    // The reader lives only for this call, but the lines it writes stay in the caller's log.
    NodeLog node(log);
    return frdtest::parse(text, &node, nullptr, nullptr);
}

// Ends every line with a newline, the last one included, so expected texts must also end in "\n".
// An empty log gives an empty string.
std::string
joined(const Log &log)
{
    std::string out;
    for (const std::string &line : log)
        out += line + "\n";
    return out;
}

// Runs one text through the node statements and their nesting. Each opening call must be matched
// by its closing call at the right depth, which is why the whole log is compared and not single
// lines.
TEST(FRDGrammar, NodeSection)
{
    Log log;
    // A leading or trailing comma in the input list counts as an empty item, so "blur(, src:1, )"
    // gives ((), (src, 1), ()), while "t()" gives an empty list with no items.
    const Result r = readNodes(
        "version 2.2 \"01-May-2002\";\n"
        "blur1 = blur(, src:1, ) {\n"
        "  DISABLED;\n"
        "  size.x[2].y : 1;\n"
        "  x (min = 0 !animated locked);\n"
        "  grp (on) { a : 2; b : <1 2 3>; }\n"
        "  connect input 0 blur1 0;\n"
        "  connect output 1 other 2;\n"
        "  clone other;\n"
        "  spare float extra;\n"
        "  import n p as q;\n"
        "  input in1 1.6;\n"
        "  output out1 0;\n"
        "  inner = t(a, b:0) { }\n"
        "}\n"
        "n2 = t();\n",
        log);
    EXPECT_EQ(r.code, 0);
    // The streamed errors[0] is evaluated only when the check fails, and then the vector has an
    // element, so indexing it here does not touch an empty vector.
    EXPECT_TRUE(r.errors.empty()) << r.errors[0];
    EXPECT_EQ(r.pooled, 0);
    // "size.x[2].y" opens three nested parameters and needs three endParm lines. setParmFlags
    // takes three lists: plain names, names written with "!", and name = value pairs, so "(min = 0
    // !animated locked)" becomes ((locked), (animated), ((min, 0))). A block sets its own flags
    // before its nested parameters begin. The input number 1.6 arrives rounded to 2.
    EXPECT_EQ(joined(log),
              "node checkVersion 2.2 2002-5-1\n"
              "beginNode blur1 blur ((), (src, 1), ())\n"
              "disableNode\n"
              "beginParm size\nbeginParm x[2]\nbeginParm y\n"
              "setParmValue 1\nsetParmFlags ((), (), ())\n"
              "endParm\nendParm\nendParm\n"
              "beginParm x\nsetParmFlags ((locked), (animated), ((min, 0)))\n"
              "endParm\n"
              "beginParm grp\nsetParmFlags ((on), (), ())\n"
              "beginParm a\nsetParmValue 2\nsetParmFlags ((), (), ())\nendParm\n"
              "beginParm b\nsetParmValue ((1, 2, 3))\n"
              "setParmFlags ((), (), ())\nendParm\n"
              "endParm\n"
              "connectInput 0 blur1 0\n"
              "connectOutput 1 other 2\n"
              "cloneNode other\n"
              "addSpareParm float extra\n"
              "importParm n p q\n"
              "exportInput in1 2\n"
              "exportOutput out1 0\n"
              "beginNode inner t ((a), (b, 0))\n"
              "endNode\n"
              "endNode\n"
              "beginNode n2 t ()\n"
              "endNode\n");
}

// Every value shape a parameter line can carry.
TEST(FRDGrammar, ParameterValues)
{
    // A whole parameter statement and the text expected after "setParmValue " in the log, with
    // lists printed in parentheses.
    struct Case
    {
        const char *line;
        const char *value;
    };
    // A keyed value becomes three parts: the leading name, a list that alternates keys and
    // segments, and the closing name. In "linear 0 @ 1 bezier(1 2 3 4) <1 2> @ 5 constant" the
    // keys are (0, 1) and ((1, 2), 5), with (bezier, (1, 2, 3, 4)) between them. A vector, shape
    // or backquoted value standing alone sits in a list of one, but as the value of a key it has
    // no such extra level.
    const Case cases[] = {
        {"p : 1.5;", "1.5"},
        {"p : <1 2>;", "((1, 2))"},
        {"p : a \"b c\" d;", "(a, b c, d)"},
        {"p : linear 0 @ 1 bezier(1 2 3 4) <1 2> @ 5 constant;",
         "(linear, ((0, 1), (bezier, (1, 2, 3, 4)), ((1, 2), 5)), constant)"},
        {"p : linear 0 @ 1 expression(\"ch(\\\"x\\\")\") 2 @ 3 linear;",
         "(linear, ((0, 1), (expression, (ch(\"x\"))), (2, 3)), linear)"},
        {"p : [<1 2> <3 4> <5 6>];", "(((1, 2), (3, 4), (5, 6)))"},
        {"p : linear [<1 2> <3 4>] @ 1 cubic [<5 6> <7 8>] @ 2 linear;",
         "(linear, ((((1, 2), (3, 4)), 1), (cubic), (((5, 6), (7, 8)), 2)), "
         "linear)"},
        // A shape of one point, and shapes whose points were all removed.
        {"p : [<1 2>];", "(((1, 2)))"},
        {"p : [ ];", "(())"},
        {"p : constant [ <1 2> ]@1 linear [ ]@9 constant;",
         "(constant, ((((1, 2)), 1), (linear), ((), 9)), constant)"},
        {"p : `linear 1 @ 0 linear`;", "((linear, ((1, 0)), linear))"},
        {"p : `5`;", "(5)"},
        {"p : linear `linear 1 @ 0 linear` @ 1 cubic(1 2) `x` @ 2 linear;",
         "(linear, (((linear, ((1, 0)), linear), 1), (cubic, (1, 2)), (x, 2)), "
         "linear)"},
    };
    for (const Case &c : cases)
    {
        // A fresh log for each case keeps the line count and the index below valid.
        Log log;
        const Result r = readNodes(c.line, log);
        EXPECT_EQ(r.code, 0) << c.line;
        EXPECT_TRUE(r.errors.empty()) << c.line << ": " << r.errors[0];
        // One plain parameter makes exactly four lines: beginParm, setParmValue, setParmFlags and
        // endParm. ASSERT leaves the test if the count differs, so log[1] is never read out of
        // range.
        ASSERT_EQ(log.size(), 4u) << c.line << "\n" << joined(log);
        EXPECT_EQ(log[1], std::string("setParmValue ") + c.value) << c.line;
        EXPECT_EQ(r.pooled, 0);
    }

    // Block heads take values, names and name calls too.
    Log log;
    // As a block head "<1 2>" gives (1, 2), one list level less than the same value in a statement
    // ended by ";". The head of f3 has a colon but no value, so no setParmValue is made for it.
    readNodes("f : g(h) i(j) { } f2 : <1 2> { } f3 : { } f4 : a b { }", log);
    EXPECT_EQ(joined(log),
              "beginParm f\nsetParmValue ((g, h), (i, j))\n"
              "setParmFlags ((), (), ())\nendParm\n"
              "beginParm f2\nsetParmValue (1, 2)\n"
              "setParmFlags ((), (), ())\nendParm\n"
              "beginParm f3\nsetParmFlags ((), (), ())\nendParm\n"
              "beginParm f4\nsetParmValue (a, b)\n"
              "setParmFlags ((), (), ())\nendParm\n");
}

// A malformed statement must cost exactly one error and nothing more: the read still returns 0 and
// the node statement after it is read as usual.
TEST(FRDGrammar, KeywordStatementReports)
{
    // The report is the message alone; its line and column are worked out from the text in the
    // loop.
    struct Case
    {
        const char *text;
        const char *report;
    };
    const Case cases[] = {
        {"enabled;", "parser error, expected disabled"},
        {"input a;", "input needs node name and an input number"},
        {"input a b;", "input needs node name and an input number"},
        {"input a 1e30;", "input needs node name and an input number"},
        {"output a;", "output needs node name and an output number"},
        {"import a b c d;", "import needs a node, a parameter, and a name"},
        {"spare a;", "spare needs a parameter type and a name"},
        {"clone a b;", "clone needs node name"},
        {"connect input 0 a;", "connect needs 4 things"},
        {"connect sideways 0 a 0;", "connect needs input or output"},
        {"foo bar;", "parser error, expected version, export, import, clone, "
                     "or connect"},
        {"version 2;", theVersionFormat},
        {"version 2.2 \"01-May-02\";", theVersionFormat},
        {"version 2.2 \"32-May-2002\";", theVersionFormat},
    };
    for (const Case &c : cases)
    {
        Log log;
        const Result r = readNodes(std::string(c.text) + "\nn = t();", log);
        EXPECT_EQ(r.code, 0) << c.text;
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        // Columns count from 0 and the error is reported at the closing ";", the last character of
        // each text. "input a;" has 8 characters, so its report says col 7.
        EXPECT_EQ(r.errors[0], std::string("Error on line 1 (col ") +
                                   std::to_string(std::string(c.text).size() - 1) +
                                   "): " + c.report)
            << c.text;
        // The next statement is read normally.
        ASSERT_FALSE(log.empty()) << c.text;
        // The node is the last thing in the text, so its closing line must be the last line
        // logged.
        EXPECT_EQ(log.back(), "endNode") << c.text;
        EXPECT_EQ(r.pooled, 0);
    }

    // A date that does not read names its parts on standard error, leaving
    // standard output alone.
    Log log;
    // Capture starts after the loop and just before this read, so the output compared below comes
    // from this statement alone. The expected parts 99, 99 and 10000 are out-of-range values and
    // not numbers taken from the text.
    testing::internal::CaptureStderr();
    const Result r = readNodes("version 2.2 \"1-May-02\";", log);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Version date out of range: 99-99-10000\n");
    EXPECT_EQ(r.printed, "");
    // The reader is not asked about a version whose date could not be read.
    EXPECT_TRUE(log.empty());
}

// Checks which number and date checkVersion receives, first in a node section and then in a window
// section.
TEST(FRDGrammar, VersionStatements)
{
    struct Case
    {
        const char *text;
        const char *version;  // what checkVersion gets, or null
    };
    // Versions 1 and 1.0 without a date are accepted but arrive as 0.0 2001-0-0, not as the number
    // written. "version 2;" without a date is an error instead, as KeywordStatementReports
    // expects.
    const Case cases[] = {
        {"version 1;", "0.0 2001-0-0"},
        {"version 1.0;", "0.0 2001-0-0"},
        {"version 2.2 \"01-May-2002\";", "2.2 2002-5-1"},
        {"version 1.2 \"01-Jan-1999\";", "1.2 1999-1-1"},
        {"version 2 \"1-May-2002\";", nullptr},  // month 99
    };
    for (const Case &c : cases)
    {
        Log log;
        readNodes(c.text, log);
        if (c.version)
        {
            // A missing or doubled call ends the test here, before log[0] is read.
            ASSERT_EQ(log.size(), 1u) << c.text;
            EXPECT_EQ(log[0], std::string("node checkVersion ") + c.version);
        }
        else
            EXPECT_TRUE(log.empty()) << c.text;
    }

    // In preference and window sections: NAME FLOAT [NAME] ;
    Log log;
    WindowLog window(log);
    // Only the window reader is passed, so these lines are read as a window section although no
    // marker names one. The third line misspells the keyword and the fourth has a date that does
    // not read; neither reaches the reader, and reading goes on after the third.
    Result r = frdtest::parse("version 1.5;\nversion 2.1 \"02-Feb-2001\";\n"
                              "versio 2.2;\nversion 2.2 \"1-May-02\";",
                              nullptr, nullptr, &window);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "window checkVersion 0.0 2001-0-0\n"
                           "window checkVersion 2.1 2001-2-2\n");
    ASSERT_EQ(r.errors.size(), 2u);
    // The column is that of the token where the statement can no longer be completed: in "versio
    // 2.2;" that is the ";" at index 10.
    EXPECT_EQ(r.errors[0],
              "Error on line 3 (col 10): parser error, forget a '=', ':' or '{'?");
    EXPECT_EQ(r.errors[1], std::string("Error on line 4 (col 22): ") +
                               theVersionFormat);
    EXPECT_EQ(r.printed, "");
}

// A newer version stops the whole read, before the window reader is asked
// and before anything after the statement.
TEST(FRDGrammar, NewerVersionStopsTheRead)
{
    Log log;
    NodeLog node(log);
    WindowLog window(log);
    PrefLog pref(log);
    // All three readers are present, yet only the node reader may appear in the log. The date is
    // the same as in the accepted 2.2 statement, so the higher number alone causes the refusal.
    Result r = frdtest::parse("version 2.3 \"01-May-2002\";\nn = t();",
                              &node, &pref, &window);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(joined(log), "node checkVersion 2.3 2002-5-1\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "Error on line 1 (col 25): version is newer");

    // The same number one day later is newer too. The window reader is
    // asked after the node reader accepted.
    log.clear();
    // The version stands in a window section, but the node reader is still asked first, and its
    // refusal returns 1 before the window reader is called or "a = b;" is read.
    r = frdtest::parse("%% Windows\nversion 2.2 \"02-May-2002\";\n"
                       "a = b;",
                       &node, nullptr, &window);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(joined(log), "node checkVersion 2.2 2002-5-2\n");
    log.clear();
    // With no node reader the window reader is the one asked, and its refusal stops the read with
    // 1 in the same way.
    r = frdtest::parse("version 2.2 \"02-May-2002\";\na = b;", nullptr,
                       nullptr, &window);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(joined(log), "window checkVersion 2.2 2002-5-2\n");
    log.clear();
    // The version comes before the window marker, yet both readers are asked about it, the node
    // reader first. Acceptance by both lets the later window section be read.
    r = frdtest::parse("version 2.2 \"01-May-2002\";\n%% Windows\na = b;",
                       &node, nullptr, &window);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "node checkVersion 2.2 2002-5-1\n"
                           "window checkVersion 2.2 2002-5-1\n"
                           "createPlainView a b\nendView\n");

    // The preference reader is never asked.
    log.clear();
    r = frdtest::parse("version 9.9 \"01-May-2002\";\nx : 1;", nullptr, &pref,
                       nullptr);
    // Even 9.9 returns 0 here, and the statement after it is read.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "setInt x 1\n");
}

TEST(FRDGrammar, DisplaySection)
{
    Log log;
    NodeLog node(log);
    // In "(1.5, 2 3, 4 thumbnail autokey)" the first pair is the position and the optional second
    // pair is the size; flag names may follow. The section also mixes in statements that fail,
    // each of which must leave the ones after it readable.
    const Result r = frdtest::parse(
        "%% Node GUI\n"
        "n1 (1.5, 2 3, 4 thumbnail autokey) { n2 (0, -1) ; }\n"
        "n3 (1, 2 bogus icon timeline);\n"
        "underlay : n1 1, 2 3, 4 5;\n"
        "other : n1 1, 2 3, 4 5;\n"
        "timerange 1 100;\n"
        "timerange 1;\n"
        "currenttime 5;\n"
        "currenttime 1 2;\n"
        "selection n1 \"n 3\";\n"
        "n4 (1e39, 2 3, 4);\n"
        "n5 (1, 2 -3e38, 1e40);\n"
        "weird 1;\n",
        &node, nullptr, nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.pooled, 0);
    // Every entry first sets its four flags to 0 and then turns on those named, so a flag left out
    // ends as 0. Entry n2 gives no size and gets no setNodeSize. The unknown flag on n3 is
    // reported, but icon and timeline after it still take effect.
    EXPECT_EQ(joined(log),
              "beginNodeDisplay n1\n"
              "setThumbnail 0\nsetIcon 0\nsetTimeline 0\nsetAutoKey 0\n"
              "setNodePosition 1.5 2\nsetNodeSize 3 4\n"
              "setThumbnail 1\nsetAutoKey 1\n"
              "beginNodeDisplay n2\n"
              "setThumbnail 0\nsetIcon 0\nsetTimeline 0\nsetAutoKey 0\n"
              "setNodePosition 0 -1\n"
              "endNodeDisplay\n"
              "endNodeDisplay\n"
              "beginNodeDisplay n3\n"
              "setThumbnail 0\nsetIcon 0\nsetTimeline 0\nsetAutoKey 0\n"
              "setNodePosition 1 2\n"
              "setIcon 1\nsetTimeline 1\n"
              "endNodeDisplay\n"
              "addUnderlay n1 1 2 3 4 5\n"
              "setTimeRange 1 100\n"
              "setCurrentTime 5\n"
              "addSelected n1\naddSelected n 3\n"
              // A number beyond the float range: that pair is refused.
              "beginNodeDisplay n4\n"
              "setThumbnail 0\nsetIcon 0\nsetTimeline 0\nsetAutoKey 0\n"
              "setNodeSize 3 4\n"
              "endNodeDisplay\n"
              "beginNodeDisplay n5\n"
              "setThumbnail 0\nsetIcon 0\nsetTimeline 0\nsetAutoKey 0\n"
              "setNodePosition 1 2\n"
              "endNodeDisplay\n");
    // A refused pair is reported at its second number, even if the first is the one out of range.
    // For n4 that is the 2 at col 10, although 1e39 starts at col 4. In n5 the value -3e38 still
    // fits a float, and 1e40 is what spoils the pair.
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{
                  "Error on line 3 (col 9): Unknown node display flag bogus",
                  "Error on line 5 (col 21): Expecting \"underlay\", got other",
                  "Error on line 7 (col 11): timerange needs 2 numbers",
                  "Error on line 9 (col 15): currenttime needs a single number",
                  "Error on line 11 (col 10): node position needs 2 numbers",
                  "Error on line 12 (col 16): node size needs 2 numbers",
                  "Error on line 13 (col 7): parser error, forget a '=', ':' or '{'?",
              }));
}

TEST(FRDGrammar, WindowSection)
{
    Log log;
    WindowLog window(log);
    // The shape of the argument list is varied from view to view: four or five numbers, a side of
    // another view, a side with one or two numbers, empty parentheses, or none at all.
    const Result r = frdtest::parse(
        "main = Desktop (0, 0, 640, 480) {\n"
        "  view1 = Viewer (left of main, 0.5) { v.state.x : 1 two <3 4>; }\n"
        "  bar = ToolBar (top, 2);\n"
        "  area = ToolArea (left, 1, 2, shutter);\n"
        "  area2 = ToolArea (left, 1, 2);\n"
        "  area3 = ToolArea (left, 1, 2, other) { }\n"
        "  p = Plain;\n"
        "  e = Empty ();\n"
        "  f = Five (1, 2, 3, 4, 5);\n"
        "  bad = X (left on main, 1);\n"
        "}\n",
        nullptr, nullptr, &window);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.pooled, 0);
    // Missing arguments are filled in: four numbers get a fifth of 0, and empty parentheses give
    // -1 four times and then 0. The last tool area argument is 1 for "shutter" and 0 when it is
    // absent or another word. Tool bars and areas close with endBar, views with endView. The final
    // two endView lines belong to bad, which got no create call, and to main.
    EXPECT_EQ(joined(log),
              "createView main Desktop 0 0 640 480 0\n"
              "createDockedView view1 Viewer left main 0.5\n"
              "setState v.state.x (1, two, (3, 4))\n"
              "endView\n"
              "createToolBar bar ToolBar top 2\nendBar\n"
              "createToolArea area ToolArea left 1 2 1\nendBar\n"
              "createToolArea area2 ToolArea left 1 2 0\nendBar\n"
              "createToolArea area3 ToolArea left 1 2 0\nendBar\n"
              "createPlainView p Plain\nendView\n"
              "createView e Empty -1 -1 -1 -1 0\nendView\n"
              "createView f Five 1 2 3 4 5\nendView\n"
              "endView\n"
              "endView\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0],
              "Error on line 10 (col 26): expecting \"<side> of <view>\"");
}

TEST(FRDGrammar, PreferenceSection)
{
    Log log;
    PrefLog pref(log);
    // The written form of a value picks the call: 12 goes to setInt, 1.5 to setFloat, and both a
    // quoted string and a bare word to setString. A quoted group name is passed on whole, slash
    // included.
    const Result r = frdtest::parse(
        "%% Preferences\n"
        "version 2.2 \"01-May-2002\";\n"
        "\"User Interface/Settings\" {\n"
        "  size : 12; scale : 1.5; name : \"a b\"; ident : abc;\n"
        "  Sub { x : -1; } Empty { }\n"
        "}\n"
        "top : 0x10;\n",
        nullptr, &pref, nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.pooled, 0);
    // The version statement leaves no line here. The value 0x10 is read as an integer without an
    // error and arrives as 0.
    EXPECT_EQ(joined(log),
              "beginGroup User Interface/Settings\n"
              "setInt size 12\nsetFloat scale 1.5\n"
              "setString name a b\nsetString ident abc\n"
              "beginGroup Sub\nsetInt x -1\nendGroup\n"
              "beginGroup Empty\nendGroup\n"
              "endGroup\n"
              "setInt top 0\n");
}

// A project text: a node section first, then the other sections in any
// order, each going to its reader.
TEST(FRDGrammar, SectionsInAnyOrder)
{
    Log log;
    NodeLog node(log);
    PrefLog pref(log);
    WindowLog window(log);
    // The text starts without a marker and is read as nodes because a node reader is given. The
    // "%% Nodes" section is empty, and Preferences comes twice; both are allowed. The shared log
    // shows that sections are handled in the order of the text.
    const Result r = frdtest::parse("n = t();\n"
                                    "%% Windows\nw = v;\n"
                                    "%% Preferences\nx : 1;\n"
                                    "%% Node Display\nn (1, 2);\n"
                                    "%% Nodes\n"
                                    "%% Preferences\ny : a;\n",
                                    &node, &pref, &window);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log),
              "beginNode n t ()\nendNode\n"
              "createPlainView w v\nendView\n"
              "setInt x 1\n"
              "beginNodeDisplay n\nsetThumbnail 0\nsetIcon 0\nsetTimeline 0\n"
              "setAutoKey 0\nsetNodePosition 1 2\nendNodeDisplay\n"
              "setString y a\n");

    // Without readers the text is checked for its syntax only.
    const Result bare = frdtest::parse("%% Nodes\nn = t() { p : 1; }\n"
                                       "%% Preferences\nx : 1;\n",
                                       nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.code, 0);
    EXPECT_TRUE(bare.errors.empty());
    EXPECT_EQ(bare.pooled, 0);

    // Empty inputs are accepted.
    EXPECT_EQ(frdtest::parse("", nullptr, nullptr, nullptr).code, 0);
    EXPECT_EQ(frdtest::parse("", &node, nullptr, nullptr).code, 0);
    EXPECT_EQ(frdtest::parse("%% Preferences\n", nullptr, &pref, nullptr).code, 0);
}

TEST(FRDGrammar, RecoveryInsideBlocks)
{
    // An error inside a node block ends that node; the next node is read.
    Log log;
    // The bad value of a is dropped up to its ";", so b is still read into n, and a itself makes
    // no calls. The block of k has no ";" after the bad token, so its "}" ends the recovery and
    // closes the node.
    Result r = readNodes("n = t() { a : ! ; b : 2; }\nm = t();\n"
                         "k = t() { ! }\nj = t();", log);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log),
              "beginNode n t ()\n"
              "beginParm b\nsetParmValue 2\nsetParmFlags ((), (), ())\nendParm\n"
              "endNode\n"
              "beginNode m t ()\nendNode\n"
              "beginNode k t ()\nendNode\n"
              "beginNode j t ()\nendNode\n");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Error on line 1 (col 14): parse error",
                            "Error on line 3 (col 10): parse error"}));
    EXPECT_EQ(r.pooled, 0);

    // An error inside a parameter block leaves the path it entered.
    log.clear();
    // The block of g holds only bad tokens, so g logs its empty flags and closes at once. Its
    // endParm must come before h, or h would be logged as nested in g.
    r = readNodes("n = t() { g { 1 2 } h : 3; }", log);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log),
              "beginNode n t ()\n"
              "beginParm g\nsetParmFlags ((), (), ())\nendParm\n"
              "beginParm h\nsetParmValue 3\nsetParmFlags ((), (), ())\nendParm\n"
              "endNode\n");

    // An error right after "{" skips to the matching "}" across nested
    // blocks; the group stays open for what follows.
    log.clear();
    PrefLog pref(log);
    // The bad 1 at col 4 starts a skip that counts braces and ends at the "}" at col 21, the one
    // matching the brace after the 1. So x and y are never logged, while z is still read inside g.
    r = frdtest::parse("g { 1 { x : 1; { y } } z : 2; }\nw : 3;", nullptr,
                       &pref, nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "beginGroup g\nsetInt z 2\nendGroup\nsetInt w 3\n");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Error on line 1 (col 4): parse error",
                            "Error on line 1 (col 21): Skipping to next preference"}));

    // The same for nodes, windows and display entries.
    log.clear();
    r = readNodes("1 2 { a { } b } n = t();", log);
    EXPECT_EQ(joined(log), "beginNode n t ()\nendNode\n");
    ASSERT_EQ(r.errors.size(), 2u);
    // Only part of the message is compared, so the position of the skip report is not checked
    // here.
    EXPECT_NE(r.errors[1].find("Skipping to next node/parameter"), std::string::npos);

    log.clear();
    WindowLog window(log);
    r = frdtest::parse("a = b; 1 { c = d; } e = f;", nullptr, nullptr, &window);
    EXPECT_EQ(joined(log), "createPlainView a b\nendView\n"
                           "createPlainView e f\nendView\n");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[1].find("Skipping to next window"), std::string::npos);

    log.clear();
    NodeLog node(log);
    // The three errors are the stray 3, the skip over its block, and the 5 inside k. Entry k was
    // already open when the 5 was met, so the last line logged must be its endNodeDisplay.
    r = frdtest::parse("%% Node GUI\nn (1, 2); 3 { m (1, 1); } k (0, 0) { 5 }",
                       &node, nullptr, nullptr);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[1].find("Skipping to next node"), std::string::npos);
    EXPECT_EQ(log.back(), "endNodeDisplay");
    EXPECT_EQ(r.code, 0);
}

// A bad token right after what could open a group, a parameter path, a
// display entry or a view is found before that opening call is made, so no
// opening call is left without its closing call.
TEST(FRDGrammar, NoOpeningCallBeforeAnError)
{
    Log log;
    PrefLog pref(log);
    // Each of x, bad and h fails once, which makes the three errors. Only g, whose "{" was seen,
    // opens a group, and it closes even though its sole statement was bad.
    Result r = frdtest::parse("x;\nbad 5;\ng { h; } y : 1;", nullptr, &pref,
                              nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "beginGroup g\nendGroup\nsetInt y 1\n");
    EXPECT_EQ(r.errors.size(), 3u);

    log.clear();
    // The flag list of p is complete when the stray x is met, yet neither beginParm nor
    // setParmFlags has been logged for p. Both wait until the token after the list is known to
    // fit.
    r = readNodes("n = t() { p (f) x; q : 1; }", log);
    EXPECT_EQ(joined(log), "beginNode n t ()\n"
                           "beginParm q\nsetParmValue 1\n"
                           "setParmFlags ((), (), ())\nendParm\nendNode\n");

    log.clear();
    NodeLog node(log);
    r = frdtest::parse("%% Node GUI\nn;\nm (1, 2);", &node, nullptr, nullptr);
    // The first and last lines are enough: a trace of the failed entry n would come before the
    // opening of m.
    EXPECT_EQ(log.front(), "beginNodeDisplay m");
    EXPECT_EQ(log.back(), "endNodeDisplay");

    log.clear();
    WindowLog window(log);
    r = frdtest::parse("a = b c;\nd = e;", nullptr, nullptr, &window);
    EXPECT_EQ(joined(log), "createPlainView d e\nendView\n");
}

// Outside a read a reader's report has no position but still reaches the
// error list; leaving a path that was never entered does nothing.
TEST(FRDGrammar, ReaderOutsideARead)
{
    UT_ErrorMgr::start();
    UT_ErrorList errors;
    // Sends reports to the local list, so the test can count them without a parse around the
    // reader.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    Log log;
    NodeLog node(log);
    node.error("No project to load into!");
    node.endPath();
    // The list must be popped before the ASSERT below. A failed ASSERT returns at once and would
    // leave the manager pointing at a local list that no longer exists.
    UT_ErrorMgr::get()->popErrorList();
    ASSERT_EQ(errors.getNumErrors(), 1);
    UT_CharString message;
    errors.getError(0)->getMessage(message);
    // The message is compared whole, so a "line ... (col ...)" prefix would fail the test.
    EXPECT_STREQ(message.buffer(), "No project to load into!");
    EXPECT_TRUE(log.empty());
}

TEST(FRDGrammar, RecoveryAtSectionAndFileLevel)
{
    // A bad first statement is dropped up to its ";".
    Log log;
    NodeLog node(log);
    PrefLog pref(log);
    Result r = frdtest::parse("1 x;\n%% Preferences\na : 1;", &node, &pref,
                              nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "setInt a 1\n");
    EXPECT_EQ(r.printed, "");
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Error on line 1 (col 0): parse error"}));

    // A first section that ends before its first statement is complete is
    // thrown away with the marker after it ("TOK_NODE error"); the tokens
    // up to the next marker then go one by one ("Top level error").
    log.clear();
    // The 1 has no ";" before the marker, so the first Preferences section is lost with it. The
    // four tokens "a", ":", "1" and ";" then fail one by one, and together with the TOK_NODE error
    // that makes five printed lines and five list entries. Reading resumes at the second marker.
    r = frdtest::parse("1\n%% Preferences\na : 1;\n%% Preferences\nb : 2;",
                       &node, &pref, nullptr);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "setInt b 2\n");
    EXPECT_EQ(r.printed, "TOK_NODE error\nTop level error\nTop level error\n"
                         "Top level error\nTop level error\n");
    EXPECT_EQ(r.errors.size(), 5u);
    EXPECT_EQ(r.pooled, 0);

    // Without a marker, a text that starts with no section is a top-level
    // error.
    r = frdtest::parse("x ; %% Nodes\n", nullptr, nullptr, nullptr);
    EXPECT_EQ(r.code, 0);
    // The tokens "x" and ";" before the marker give one line each. With a node reader the same
    // text would have started a node section instead.
    EXPECT_EQ(r.printed, "Top level error\nTop level error\n");
}

TEST(FRDGrammar, BadInputNeverCrashes)
{
    // Unclosed or surplus constructs and bytes outside ASCII. Where char is signed, 0xff, 0xfe and
    // 0x80 are negative, which matters to any code that uses a character as an index.
    const char *const texts[] = {
        "n = t() { a : \"abc ; }",          // unterminated string
        "n = t(); /* never closed",         // unterminated comment
        "n = t() { p : 1;",                 // missing "}"
        "n = t(); } } m = t();",            // extra "}"
        "n = t() { { { { } m = t(); ",      // unbalanced, skipped to the end
        "1 { 2 { 3 {",                      // skip block runs into the end
        "%% Windows\n1 {",                  // the same in a window section
        "p : linear 0 @ 1 bezier(1 2 3 4) <1 2;",
        "\xff\xfe\x01 = \x80;",
        "n = t(a:b:c);",
        "%% Node GUI\nn (1 2, 3);\nunderlay : n 1, 2 3, 4 -5;",
    };
    for (const char *text : texts)
    {
        Log log;
        NodeLog node(log);
        PrefLog pref(log);
        WindowLog window(log);
        // Passing all three readers makes the unmarked texts read as nodes, and lets the marked
        // ones reach their reader.
        const Result r = frdtest::parse(text, &node, &pref, &window);
        // Either result is fine for broken input, but the 2 that DeepNesting expects for a stack
        // overflow is not.
        EXPECT_TRUE(r.code == 0 || r.code == 1) << text;
    }

    // The unterminated comment is reported once; the statement before it
    // counts.
    Log log;
    const Result r = readNodes("n = t(); /* never closed", log);
    EXPECT_EQ(r.code, 0);
    // Column 9 is where the comment opens, not where the text ends.
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Error on line 1 (col 9): Unterminated comment"}));
    EXPECT_EQ(joined(log), "beginNode n t ()\nendNode\n");

    // A missing "}" at the end stops the read.
    log.clear();
    // The end of the text inside an open block returns 1, unlike the unterminated comment above,
    // which returns 0 because its statement was already complete.
    EXPECT_EQ(readNodes("n = t() { p : 1;", log).code, 1);

    // A negative underlay count reaches the reader as 0.
    log.clear();
    NodeLog node(log);
    // The count is the last number, so "4 -5" gives a final 4 for the second size value and a
    // count of 0 in place of -5.
    frdtest::parse("%% Node GUI\nunderlay : n 1, 2 3, 4 -5;", &node, nullptr,
                   nullptr);
    EXPECT_EQ(joined(log), "addUnderlay n 1 2 3 4 0\n");
}

// Nesting deeper than the parser's stack allows stops the read with
// "parser stack overflow"; moderate nesting reads.
TEST(FRDGrammar, DeepNesting)
{
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "n = t() {\n";
    Log log;
    Result r = readNodes(deep, log);
    // An overflow returns 2, apart from the 1 for a refused version or a text that ends too early.
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(r.errors.size(), 1u);
    // The position is left out of the comparison, so the test does not fix the exact depth at
    // which the stack runs out.
    EXPECT_NE(r.errors[0].find("): parser stack overflow"), std::string::npos);

    std::string nested;
    for (int i = 0; i < 1000; ++i)
        nested += "n = t() {\n";
    nested += std::string(1000, '}');
    log.clear();
    r = readNodes(nested, log);
    EXPECT_EQ(r.code, 0);
    // 1000 nested nodes log one beginNode and one endNode each, which makes 2000 lines.
    EXPECT_EQ(log.size(), 2000u);

    // Deep braces in a skipped block do not use the parser's stack.
    std::string skipped = "1 " + std::string(100000, '{') +
                          std::string(100000, '}') + " n = t();";
    log.clear();
    // The leading 1 is the bad token that starts the skip. The 100000 braces go far beyond the
    // 5000 levels that overflowed above, and reading n afterwards shows that the skip ended
    // exactly at the matching last brace.
    r = readNodes(skipped, log);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(joined(log), "beginNode n t ()\nendNode\n");
}

} // namespace

namespace
{

// The node-statement shapes a project reader relies on: four input items
// with a trailing comma, a rounded export number, a flags-only and a
// value-only statement, and a group with two nested statements.
TEST(FRDGrammar, NodeStatementShapes)
{
    Log log;
    // The list "a, , b:2, " has four items, the second and fourth empty. The number 0.6 must
    // arrive as 1, which tells rounding from cutting off, since the latter would give 0.
    const Result r = readNodes("g = group(a, , b:2, ) {\n"
                               "  input a 0.6;\n"
                               "  p (locked !user_set);\n"
                               "  q : 4;\n"
                               "  r { s : 1; t : 2; }\n"
                               "}\n",
                               log);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.errors.empty()) << r.errors[0];
    // A statement with flags alone makes no setParmValue, while one with a value alone still makes
    // setParmFlags with three empty lists. The endParm of r comes only after both s and t have
    // closed.
    EXPECT_EQ(joined(log), "beginNode g group ((a), (), (b, 2), ())\n"
                           "exportInput a 1\n"
                           "beginParm p\nsetParmFlags ((locked), (user_set), ())\nendParm\n"
                           "beginParm q\nsetParmValue 4\nsetParmFlags ((), (), ())\nendParm\n"
                           "beginParm r\nsetParmFlags ((), (), ())\n"
                           "beginParm s\nsetParmValue 1\nsetParmFlags ((), (), ())\nendParm\n"
                           "beginParm t\nsetParmValue 2\nsetParmFlags ((), (), ())\nendParm\n"
                           "endParm\n"
                           "endNode\n");
}

} // namespace
