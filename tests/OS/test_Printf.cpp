/*
 * Compares the exact text printed by the OSprintf family, and how the process ends when a check
 * fails. Output that returns normally is collected with captureStdout; calls that abort run in a
 * forked child through runInChild, which hands back the wait status and the text, so the test
 * process survives. Several expectations contain this file's own line numbers, computed from
 * __LINE__ next to the call.
 */
#include "OS_Printf.h"
#include "OSTestUtil.h"

#include <gtest/gtest.h>
#include <csignal>
#include <string>

namespace {

TEST(Printf, PrintsAndIndents)
{
    struct Case { int level; const char *expect; } cases[] = {
        {0, "x"}, {1, "  x"}, {3, "      x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captureStdout([&] { OSprintfIndented(c.level, "%s", "x"); }), c.expect)
            << c.level;
    // One capture holds both texts in order, so OSerrorPrintf writes to the same place as
    // OSprintf.
    EXPECT_EQ(captureStdout([] { OSprintf("%d-%s\n", 42, "a"); OSerrorPrintf("e%c", '!'); }),
              "42-a\ne!");
    EXPECT_EQ(captureStdout([] { OSprintStack(); }), "Print Stack not available\n");
}

// A line printed with OSprintfLine, or ended with OSendLine, starts on a
// line of its own whatever was printed before; a long text counts too.
TEST(Printf, LinesStartOnALineOfTheirOwn)
{
    // The expected text for this one is built in the loop, as it is too long to spell out.
    const std::string longText(3000, 'x');
    struct Case
    {
        std::string before;
        const char *expect;
    } cases[] = {
        {"", "W\n|"},
        {"done\n", "done\nW\n|"},
        {"Rendering frame 1 ", "Rendering frame 1 \nW\n|"},
        {longText, nullptr},
        {longText + "\n", nullptr},
    };
    for (const Case &c : cases)
    {
        const std::string out = captureStdout([&] {
            // Whether a line is open carries over from one print to the next, also between cases:
            // each ends with "|" and no newline. This newline gives every case the same start, and
            // is put back in front of the expected text below.
            OSprintf("\n");
            OSprintf("%s", c.before.c_str());
            OSprintfLine("W\n");
            OSendLine();
            OSprintf("|");
        });
        // back() is reached only for cases without a spelled-out text, which are the long ones, so
        // it is not called on the empty string of the first case.
        const std::string expect =
            c.expect ? std::string(c.expect)
                     : c.before + (c.before.back() == '\n' ? "" : "\n") + "W\n|";
        EXPECT_EQ(out, "\n" + expect) << c.before.substr(0, 20);
    }
    // The first OSendLine closes the line "open"; the second finds nothing open and prints
    // nothing, so no blank line appears.
    EXPECT_EQ(captureStdout([] {
                  OSprintf("open");
                  OSendLine();
                  OSendLine();
                  OSprintf("next\n");
              }),
              "open\nnext\n");
}

// The text survives the abort because every print is flushed at once.
TEST(Printf, NotReachedReportsAndAborts)
{
    std::string out;
    // The .cpp ending is dropped from the reported name, and the message follows after a colon, a
    // newline and a tab. The plain variant below puts its message directly after "reached".
    int st = runInChild([] { OSnotReached("lib/UT/UT_Color.cpp", 17, "Unknown color type\n"); }, out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGABRT);
    EXPECT_EQ(out, "File lib/UT/UT_Color, line 17 should not have been reached:\n\t"
                   "Unknown color type\n");

    st = runInChild([] { OSnotReachedPlain("lib/MSG/UNDO_Notify", 9, "Don't have %d in type table\n", 7); },
                    out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGABRT);
    EXPECT_EQ(out, "File lib/MSG/UNDO_Notify, line 9 should not have been reached"
                   "Don't have 7 in type table\n");

    // The macro names this file by its path in the tree.
    int line = __LINE__ + 1;
    st = runInChild([&] { OS_NOT_REACHED("why %s", "not"); }, out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(out, "File tests/OS/test_Printf, line " + std::to_string(line) +
                   " should not have been reached:\n\twhy not");
}

TEST(Printf, AssertionReport)
{
    std::string out;
    const char *nodeName = nullptr;
    // The macro stands two lines further down, and the report carries the line of the macro. A
    // line inserted between the two breaks the expected text.
    int line = __LINE__ + 2;
    int st = runInChild([&] {
        OS_ASSERT_NOTNULL(nodeName, "Unable to get unique node name");
    }, out);
    ASSERT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGABRT);
    EXPECT_EQ(out, "Assertion Failure in file tests/OS/test_Printf, line " + std::to_string(line) +
                   "\n\tStatement( NOTNULL( nodeName ) )\n\n\tUnable to get unique node name\n");

    // A holding condition does nothing.
    st = runInChild([] { OS_ASSERT(1 + 1 == 2, "math"); OSprintf("ok"); }, out);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(out, "ok");
}

TEST(Printf, ReportPath)
{
    // Only an extension of the last path component is cut: the dot in "some.dir" belongs to a
    // directory, and the leading dot of ".hidden" starts the name.
    struct Case { const char *in, *out; } cases[] = {
        {"lib/UT/UT_UserTime", "lib/UT/UT_UserTime"},
        {"lib/UT/UT_UserTime.cpp", "lib/UT/UT_UserTime"},
        {"some.dir/file", "some.dir/file"},
        {".hidden", ".hidden"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(OSreportPath(c.in), c.out) << c.in;
}

} // namespace
