/*
 * Runs UT_GetOpt over small word lists and compares what each getNextOption() call gives back: the
 * code, its argument, the index reached and the errors raised. The table test builds a new parser
 * for each row, feeds it tables, letters and words, and catches its errors in a list pushed on the
 * error manager. The second test follows a program's own loop, then reuses one parser after
 * reset() and after more options are added. In both, the tables and letters are in place before
 * the parse that needs them.
 */
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_GetOpt.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Codes start at 4096 so that they cannot equal a short option, which comes back as its character
// ('a', 'v'), or the results -1 and -2.
enum { TAG = 4096, PROC, TAGS, TALLY, HELP, VERBOSE, LEVEL };

// A null name ends each table. Here "pro" and "proc" can only mean processors, and "t" only tag.
const UT_GetOptEntry theOptions[] = {
    {"tag", UT_GetOptBase::REQUIRED_ARG, TAG},
    {"processors", UT_GetOptBase::REQUIRED_ARG, PROC},
    {"help", UT_GetOptBase::NO_ARG, HELP},
    {"level", UT_GetOptBase::OPTIONAL_ARG, LEVEL},
    {nullptr, 0, 0}};
// Both names begin with "ta", which makes that prefix ambiguous. "tags" also extends "tag" of
// theOptions, so --tag with both tables loaded must pick the exact name.
const UT_GetOptEntry theTagsTally[] = {
    {"tally", UT_GetOptBase::NO_ARG, TALLY},
    {"tags", UT_GetOptBase::NO_ARG, TAGS},
    {nullptr, 0, 0}};
// Shares its first letter with the short option v: in the word -hv the rest of the group must give
// 'v', not VERBOSE.
const UT_GetOptEntry theVerbose[] = {
    {"verbose", UT_GetOptBase::NO_ARG, VERBOSE},
    {nullptr, 0, 0}};

// One step of a parse: the result and its argument ("" for none).
struct Step
{
    // An option's code or letter, -1 at the end of the options, or -2 after an error.
    int result;
    const char *argument;
};

struct Case
{
    const char *what;
    int flags;
    // The first table goes to the constructor and the others through addOptions(); an empty vector
    // passes null, leaving just the short letters.
    std::vector<const UT_GetOptEntry *> tables;
    const char *shortOptions;
    std::vector<const char *> words;
    std::vector<Step> steps;        // up to and including -1 or -2
    std::vector<std::string> errors;
    int indexAfter;                 // getIndex() after the last step
};

// Turns null into "", since a std::string must not be built from null. A null and an empty
// argument therefore look alike in the table; the next test checks for null itself.
std::string argText(const char *a)
{
    return a ? std::string(a) : std::string("");
}

TEST(GetOpt, Table)
{
    // The last number shows which words were used up. An unknown word stays current (--nosuch=3
    // ends at 0), while a missing argument (--tag ends at 1) or a bad letter after a good one (-ax
    // ends at 1) moves past it. In "-ab X rest", b takes X, so the index is 2 and "rest" remains.
    const Case cases[] = {
        {"long with following word", 0, {theOptions}, "", {"--tag", "5"},
         {{TAG, "5"}, {-1, ""}}, {}, 2},
        {"abbreviation with =", 0, {theOptions}, "", {"--proc=4", "--tag=7"},
         {{PROC, "4"}, {TAG, "7"}, {-1, ""}}, {}, 2},
        {"the last '=' splits", 0, {theOptions}, "", {"--tag=a=b"},
         {{-2, ""}}, {"No such option 'tag=a'"}, 0},
        {"the last '=' splits, full names", UT_GetOptBase::FULL_NAMES, {theOptions}, "", {"--tag=a=b"},
         {{-2, ""}}, {"No such option 'tag=a'"}, 0},
        {"required argument missing", 0, {theOptions}, "", {"--tag"},
         {{-2, ""}}, {"Option 'tag' needs an argument"}, 1},
        {"no-argument option given one", 0, {theOptions}, "", {"--help=yes", "x"},
         {{-2, ""}}, {"Option 'help' cannot have an argument"}, 1},
        {"following word taken whatever it is", 0, {theOptions}, "", {"--tag", "--help"},
         {{TAG, "--help"}, {-1, ""}}, {}, 2},
        {"optional argument takes the next word", 0, {theOptions}, "", {"--level", "3", "--level"},
         {{LEVEL, "3"}, {LEVEL, ""}, {-1, ""}}, {}, 3},
        {"ambiguous prefix", 0, {theTagsTally}, "", {"--ta"},
         {{-2, ""}}, {"Option 'ta' matches more than one option"}, 0},
        {"exact name beats longer ones", 0, {theOptions, theTagsTally}, "", {"--tag", "1", "--tags"},
         {{TAG, "1"}, {TAGS, ""}, {-1, ""}}, {}, 3},
        {"full names required", UT_GetOptBase::FULL_NAMES, {theOptions}, "", {"--proc", "1"},
         {{-2, ""}}, {"No such option 'proc'"}, 0},
        {"unknown long option named without its argument", 0, {theOptions}, "", {"--nosuch=3"},
         {{-2, ""}}, {"No such option 'nosuch'"}, 0},
        {"full name given", UT_GetOptBase::FULL_NAMES, {theOptions}, "", {"--processors", "8"},
         {{PROC, "8"}, {-1, ""}}, {}, 2},
        {"short group", 1, {}, "ab:", {"-ab", "X", "rest"},
         {{'a', ""}, {'b', "X"}, {-1, ""}}, {}, 2},
        {"short argument in the word", 1, {}, "ab:", {"-abX", "-a"},
         {{'a', ""}, {'b', "X"}, {'a', ""}, {-1, ""}}, {}, 2},
        {"short argument missing", 1, {}, "ab:", {"-b"},
         {{-2, ""}}, {"Option 'b' needs an argument"}, 1},
        {"unknown letter first", 1, {}, "ab:", {"-x"},
         {{-2, ""}}, {"No such option 'x'"}, 0},
        {"unknown letter inside a group", 1, {}, "ab:", {"-ax", "next"},
         {{'a', ""}, {-2, ""}}, {"No such option 'ax'"}, 1},
        {"colon is no option letter", 1, {}, "b:", {"-:"},
         {{-2, ""}}, {"No such option ':'"}, 0},
        {"lone dashes", 1, {}, "a", {"--"},
         {{-2, ""}}, {"No such option '--'"}, 0},
        {"lone dash", 0, {theOptions}, "a", {"-"},
         {{-2, ""}}, {"No such option '-'"}, 0},
        {"plain word ends the options", 0, {theOptions}, "a", {"-a", "file.vonk", "-a"},
         {{'a', ""}, {-1, ""}}, {}, 1},
        {"single dash long option", 0, {theOptions}, "", {"-help", "-pro", "2"},
         {{HELP, ""}, {PROC, "2"}, {-1, ""}}, {}, 3},
        {"single letter: short before long", 0, {theOptions}, "h", {"-h", "-t", "9"},
         {{'h', ""}, {TAG, "9"}, {-1, ""}}, {}, 3},
        {"several letters: long before short", 0, {theOptions, theVerbose}, "hv", {"-he", "-hv"},
         {{HELP, ""}, {'h', ""}, {'v', ""}, {-1, ""}}, {}, 2},
        {"no match with flags 0 names the word", 0, {theOptions}, "a", {"-zz"},
         {{-2, ""}}, {"No such option 'zz'"}, 0},
        {"error 15 stays when the short option then matches", 0, {theTagsTally}, "t", {"-ta"},
         {{'t', ""}, {-2, ""}}, {"Option 'ta' matches more than one option", "No such option 'ta'"}, 1},
        {"empty words", 0, {theOptions}, "", {},
         {{-1, ""}}, {}, 0},
    };

    // The loop calls through UT_ErrorMgr::get(), so a failed start ends the test here.
    ASSERT_TRUE(UT_ErrorMgr::start());
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UT_GetOpt opt(c.tables.empty() ? nullptr : c.tables[0], c.shortOptions, c.flags);
        for (size_t i = 1; i < c.tables.size(); ++i)
            opt.addOptions(c.tables[i], nullptr);
        opt.setArgs(int(c.words.size()), c.words.data());

        // A new list for each row, so errors from one row are not counted in the next.
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        for (const Step &s : c.steps)
        {
            int r = opt.getNextOption();
            ASSERT_EQ(r, s.result);
            // For -1 and -2 the "" in the step is only a filler and is not compared.
            if (r >= 0)
            {
                EXPECT_EQ(argText(opt.getArgument()), s.argument);
            }
        }
        UT_ErrorMgr::get()->popErrorList();

        EXPECT_EQ(opt.getIndex(), c.indexAfter);
        // The counts must agree before the loop below, which uses the same i to index c.errors.
        ASSERT_EQ(errors.getNumErrors(), int(c.errors.size()));
        for (int i = 0; i < errors.getNumErrors(); ++i)
        {
            const UT_Error *e = errors.getError(i);
            UT_CharString m;
            e->getMessage(m);
            EXPECT_EQ(argText(m.buffer()), c.errors[size_t(i)]);
            EXPECT_STREQ(e->getType().buffer(), "Common");
            EXPECT_EQ(e->getSeverity(), 3);
            // Only the range of the code is checked; the message text compared above tells the
            // errors apart.
            EXPECT_GE(e->getCode(), 14);
            EXPECT_LE(e->getCode(), 17);
        }
    }
}

TEST(GetOpt, ProgramLoopAndReset)
{
    const char *argv[] = {"vonk_render", "--tag", "12", "-v", "scene.vonk", "out.tif"};
    UT_GetOpt opt(theOptions, "v", 0);
    // Skips the program name, so five words remain and index 0 is --tag.
    opt.setArgs(5, argv + 1);
    std::vector<int> seen;
    for (int r; (r = opt.getNextOption()) != -1;)
    {
        ASSERT_NE(r, -2);
        seen.push_back(r);
    }
    EXPECT_EQ(seen, (std::vector<int>{TAG, 'v'}));
    // The loop stopped at the first plain word without using it up, so the remaining words come
    // out here in order, then null.
    EXPECT_STREQ(opt.getNextArgument(), "scene.vonk");
    EXPECT_STREQ(opt.getNextArgument(), "out.tif");
    EXPECT_EQ(opt.getNextArgument(), nullptr);

    // Goes back to the first word but keeps the words and options, so --tag gives 12 again.
    opt.reset();
    EXPECT_EQ(opt.getIndex(), 0);
    EXPECT_EQ(opt.getNextOption(), TAG);
    EXPECT_STREQ(opt.getArgument(), "12");

    // Options added later are found too, and their letters.
    static const UT_GetOptEntry more[] = {{"zebra", 0, 77}, {nullptr, 0, 0}};
    opt.addOptions(more, "q");
    const char *words[] = {"--zeb", "-q"};
    // New words start from index 0, although the parse of the old ones was left in the middle.
    opt.setArgs(2, words);
    EXPECT_EQ(opt.getNextOption(), 77);
    EXPECT_EQ(opt.getArgument(), nullptr);
    EXPECT_EQ(opt.getNextOption(), 'q');
    EXPECT_EQ(opt.getNextOption(), -1);
}

} // namespace
