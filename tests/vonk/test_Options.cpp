/*
 * Checks how command-line words become options, script commands, files and modes, and how file
 * sequences and size suffixes are recognised. Apart from the usage test, each test walks a table
 * of cases and names the failing case in its message. The sorting test flattens the sorted state
 * into one text, so a single comparison covers names, arguments, order, files and modes. Printed
 * output is compared with exact strings: a sort result carries its own text, while tag scanning
 * and usage have standard output captured around the call.
 */
#include "VONK.h"
#include "VONK_NodeWriter.h"
#include "VONK_Opt.h"
#include "VonkTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vonktest::Env;
using vonktest::sort;

namespace
{
// The sorted command line in one text: fixed options ("--name values"),
// script commands ("+name arguments"), the files and the modes.
std::string
summary(const VONK &v)
{
    std::string out;
    for (const VONK_FixedOpt &o : v.getFixedOpts())
    {
        // The name is the option's own, not the word typed, so --Gu comes out as --gui and --END
        // as --end.
        out += std::string("--") + o.getName();
        for (const char *a : o.getArgs())
            out += std::string(" ") + a;
        out += "\n";
    }
    for (const VONK_ScriptOpt &o : v.getScriptOpts())
    {
        out += std::string("+") + o.getName();
        for (const char *a : o.getArgs())
            out += std::string(" ") + a;
        out += "\n";
    }
    // The file getters give null when no such file was named, and the line is then left out.
    if (v.getProjectFile())
        out += std::string("P=") + v.getProjectFile() + "\n";
    if (v.getRetimeFile())
        out += std::string("R=") + v.getRetimeFile() + "\n";
    const std::pair<bool, const char *> modes[] = {
        {v.isGui(), "gui"},   {v.isFlip(), "flip"}, {v.isRender(), "render"},
        {v.isRetime(), "retime"}, {v.isFile(), "file"}, {v.isHelp(), "help"},
        {v.isHelpFileTypes(), "types"}};
    // Modes are not exclusive: --flip sets two flags and gives "gui flip ". Each name ends in a
    // space, so expected texts need that trailing space; with no mode set, as for --start -5 --END
    // 10, the text ends at the last newline.
    for (const auto &m : modes)
        if (m.first)
            out += std::string(m.second) + " ";
    return out;
}

// Compared character for character, both as the output of a plain --help and as the tail of every
// sorting error, so a change to the wording must be made here too.
const char *const theGeneralUsage =
    "Usage: vonk [--gui|--flip|--render|--retime] [--file] [...] [<vonk_file>]\n"
    "\n"
    "  --gui               - Run VONK normal GUI\n"
    "  --flip              - Run VONK GUI in flipbook mode\n"
    "  --render            - Run VONK renderer\n"
    "  --retime            - Run VONK retimer\n"
    "  --file              - Create VONK file\n"
    "\n"
    "For more options try 'vonk --gui --help' or\n"
    "                     'vonk --flip --help' or\n"
    "                     'vonk --render --help' or\n"
    "                     'vonk --file --help'\n"
    "                     'vonk --retime --help'\n";
} // namespace

// Lookup ignores case and accepts a prefix. An exact name wins over longer ones, so "color" is
// unambiguous although "colorbars" also starts with it. An ambiguous prefix still returns an
// option: "re" finds "read". An unknown name gives null yet counts as unambiguous, so callers need
// both answers.
TEST_F(Env, OptionTableLookup)
{
    struct Case
    {
        const char *name;
        const char *found; // null: nothing
        bool unambiguous;
    };
    const Case cases[] = {
        {"GUI", "gui", true},         {"gui", "gui", true},
        {"Gu", "gui", true},          {"re", "read", false},
        {"color", "color", true},     {"colorb", "colorbars", true},
        {"help", "help", true},       {"help-f", "help-file-types", true},
        {"t", "tag", false},          {"ti", "tile", true},
        {"fl", "flip", false},        {"flipf", "flipflop", true},
        {"zzz", nullptr, true},       {"PIXMATH", "pixmath", true},
        {"vector", "vector-overwrite", true},
    };
    VONK_OptList *table = VONK_OptList::get();
    for (const Case &c : cases)
    {
        VONK_Opt *o = table->find(c.name);
        // EXPECT_STREQ takes null pointers and treats two nulls as equal, which lets the "zzz"
        // case share this check.
        EXPECT_STREQ(o ? o->getName() : nullptr, c.found) << c.name;
        EXPECT_EQ(table->isUnambiguous(c.name), c.unambiguous) << c.name;
    }
}

TEST_F(Env, CommandLineSorting)
{
    struct Case
    {
        std::vector<std::string> args;
        const char *message; // printed before the usage; "" when sorted
        const char *sorted;
    };
    // Position decides what a word means. In "--blur 5 x.vonk" the file name is taken as an
    // argument of blur, while in "a.tif x.vonk --render" it becomes the project. Numbers such as
    // -10 and -.5f stay arguments despite the dash. Neighbouring images fold into one read,
    // a.$F4.tif, but an option between a.1.tif and a.2.tif keeps them as two. A bare ".vonk"
    // counts as an image.
    const Case cases[] = {
        {{"-GUI"}, "", "--gui\ngui "},
        {{"--Gu", "--untitled"}, "", "--gui\n--untitled\ngui "},
        {{"--flip"}, "", "--flip\ngui flip "},
        {{"--re"}, "Ambigious option 're'\n", ""},
        {{"--zzz"}, "Unknown option 'zzz'\n", ""},
        {{"--color", "1", "2"}, "", "+color 1 2\nfile "},
        {{"--translate", "-10", "5", "-.5f"}, "", "+translate -10 5 -.5f\nfile "},
        {{"--layer", "L", "1", "--x", "3", "--gui"}, "", "--layer L 1 --x 3\n--gui\ngui "},
        {{"--layer", "L", "1"}, "Not enough args for option `layer` optName\n", ""},
        {{"--start", "-5", "--END", "10"}, "", "--start -5\n--end 10\n"},
        {{"a.0002.tif", "a.0001.tif", "a.0003.tif"}, "", "+read a.$F4.tif\nfile "},
        {{"a.1.tif", "--gui", "a.2.tif"}, "", "--gui\n+read a.1.tif\n+read a.2.tif\ngui file "},
        {{"a.1.tif", "b.tif", "--blur", "5", "x.vonk"}, "",
         "+read a.1.tif\n+read b.tif\n+blur 5 x.vonk\nfile "},
        {{"x.VONK"}, "", "P=x.VONK\n"},
        {{".vonk"}, "", "+read .vonk\nfile "},
        {{"x.cvonk"}, "", "+read x.cvonk\nfile "},
        {{"a.tif", "x.vonk", "--render"}, "", "--render\n+read a.tif\nP=x.vonk\nrender file "},
        {{"x.vonk", "a.tif"},
         "Can only have either image file names or a vonk file / vonk retime file\n", ""},
        {{"r.retime", "a.tif"},
         "Can only have either image file names or a vonk file / vonk retime file\n", ""},
        {{"x.vonk", "y.vonk"}, "Can only have 1 vonk file\n", ""},
        {{"r.retime", "s.RETIME"}, "Can only have 1 retime file\n", ""},
        {{"--retime", "r.retime"}, "", "--retime\nR=r.retime\nretime "},
        {{"--gui", "--render"}, "Can't use --gui and --render together\n", ""},
        {{"--render", "--retime"}, "Can't use --render and --retime together\n", ""},
        // The modes are named as they were given: flip is the application
        // too, but is told as flip.
        {{"--flip", "--retime"}, "Can't use --flip and --retime together\n", ""},
        {{"--render", "--flip"}, "Can't use --flip and --render together\n", ""},
        {{"--flip", "--gui", "--render"}, "Can't use --gui and --render together\n", ""},
        {{"--help-file-types"}, "", "--help-file-types\nhelp types "},
        {{"--tag", "7", "--file"}, "", "--tag 7\n--file\nfile "},
    };
    for (const Case &c : cases)
    {
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        auto s = sort(c.args);
        // An empty message marks a case that must sort; the summary is compared just for those,
        // since a failed sort is judged by its printed text.
        bool expectOk = *c.message == '\0';
        EXPECT_EQ(s->ok, expectOk) << line;
        if (expectOk)
        {
            EXPECT_EQ(s->printed, "") << line;
            EXPECT_EQ(summary(*s->vonk), c.sorted) << line;
        }
        else
            EXPECT_EQ(s->printed, std::string(c.message) + theGeneralUsage) << line;
    }
}

TEST_F(Env, TagScan)
{
    struct Case
    {
        std::vector<std::string> args;
        bool ok;
        const char *printed;
        uint64_t tag; // 0: the process id stays
    };
    // The scan wants the full word, in any case and with one or two dashes: --ta leaves the tag
    // alone, although option lookup takes prefixes. The long number is the largest 64-bit value,
    // so parsing must not go through a signed or narrower type.
    const Case cases[] = {
        {{"--tag", "12"}, true, "", 12},
        {{"-TAG", "18446744073709551615"}, true, "", 18446744073709551615ull},
        {{"--ta", "9"}, true, "", 0},
        {{"-tag", "5", "--Tag", "6"}, false, "Can't have multiple 'tag' options\n", 0},
        {{"--gui", "--tag"}, false, "Missing argument for 'tag'\n", 0},
        {{"--tag", "x1"}, false, "Bad argument for 'tag': 'x1'\n", 0},
    };
    for (const Case &c : cases)
    {
        std::vector<std::string> words = {"vonk"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        // The pointers refer into the strings of words, which must therefore stay unchanged until
        // scanTag returns.
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        VONK v;
        // Read before the scan, because a new object starts with the process id and a successful
        // scan without a tag must leave it so.
        uint64_t pid = v.getTag();
        testing::internal::CaptureStdout();
        bool ok = v.scanTag(int(argv.size()), argv.data());
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ok, c.ok) << c.args[0];
        EXPECT_EQ(printed, c.printed) << c.args[0];
        if (ok)
        {
            EXPECT_EQ(v.getTag(), c.tag ? c.tag : pid) << c.args[0];
        }
    }
}

TEST_F(Env, UsageTexts)
{
    auto general = sort({"--help"});
    testing::internal::CaptureStdout();
    general->vonk->usage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), theGeneralUsage);

    auto retime = sort({"--retime", "--help"});
    testing::internal::CaptureStdout();
    retime->vonk->usage();
    std::string text = testing::internal::GetCapturedStdout();
    // The two spaces in the search matter: the usage line has "--start" after one space, so the
    // cut falls at the option list instead.
    EXPECT_EQ(text.substr(0, text.find("  --start")),
              "Usage: vonk --retime --start [#] --end [#] [...] [<.retime_file>]\n\n"
              "  --help\t\t\t\t\t\t   - Print this help screen\n");

    // File help lists the commands in registration order.
    auto file = sort({"--file", "--help"});
    testing::internal::CaptureStdout();
    file->vonk->usage();
    text = testing::internal::GetCapturedStdout();
    // Both sides are cut to 120 characters. The first two lines take 72 and 36, so the comparison
    // ends 12 characters into the third, at "  --add <b_i".
    EXPECT_EQ(text.substr(0, 120),
              std::string("Usage: vonk [--gui|--flip|--render|--retime] --file [...] [<vonk_file>]\n"
                          "  <image_file> (Read in image file)\n"
                          "  --add <b_input_image_file>\n")
                  .substr(0, 120));
    EXPECT_LT(text.find("  --colorbars <ntsc"), text.find("  --color <width>"));
    EXPECT_LT(text.find("  --unsharpmask"), text.find("  --under"));
    EXPECT_NE(text.find("  --translate <offset_x>[f|p] <offset_y>[f|p] \n"), std::string::npos);
    // The blank line straight after pixmath shows that it closes the command list; a command
    // registered after it would break this match.
    EXPECT_NE(text.find("  --pixmath <\"expression\">\n\nTo get a list of the image file types"),
              std::string::npos);
}

TEST(VonkFileIds, SequenceSearch)
{
    struct Case
    {
        std::vector<const char *> names;
        std::vector<const char *> ids;
    };
    // The number that differs becomes the frame variable, with its width when zero-padded: 0001 to
    // 0003 give $F4, while 9 and 10 give $F. Gaps are allowed, as in 1, 2, 5. A letter right after
    // the number needs braces, ${F3}x. Names differing elsewhere, or a single file, stay as they
    // are, and a sequence takes the place of its first member.
    const Case cases[] = {
        {{"img.0003.tif", "readme", "img.0001.tif", "img.0002.tif"}, {"img.$F4.tif", "readme"}},
        {{"a.1.tif", "a.2.tif", "a.5.tif"}, {"a.$F.tif"}},
        {{"shot3_v01.tif", "shot2_v01.tif"}, {"shot$F_v01.tif"}},
        {{"img.10.tif", "img.9.tif"}, {"img.$F.tif"}},
        {{"frame002x", "frame001x"}, {"frame${F3}x"}},
        {{"only.tif"}, {"only.tif"}},
        {{"a.tif", "b.tif"}, {"a.tif", "b.tif"}},
        {{"x.0001.tif", "y.0001.tif"}, {"x.0001.tif", "y.0001.tif"}},
        {{"a.1.tif", "a.2.exr", "a.3.exr"}, {"a.1.tif", "a.$F.exr"}},
    };
    for (const Case &c : cases)
    {
        std::vector<UT_CharString> ids;
        // The result is true even when no sequence is found and the names come back unchanged.
        EXPECT_TRUE(VONK::findSequences(c.names, ids));
        // Copied into standard strings so that the whole lists, order included, compare in one
        // step.
        std::vector<std::string> got, want(c.ids.begin(), c.ids.end());
        for (const UT_CharString &id : ids)
            got.emplace_back(id.buffer());
        EXPECT_EQ(got, want) << c.names[0];
    }
}

TEST(VonkFileIds, SizeForFraction)
{
    struct Case
    {
        const char *size;
        bool fraction;
        const char *value;
    };
    // A trailing f or p in either case is dropped only after a number, and just f reports a
    // fraction: "0.5F" gives true and "0.5", "100p" gives false and "100". Words such as "halF" or
    // a lone "F" keep their last letter.
    const Case cases[] = {{"0.5F", true, "0.5"}, {"0.25f", true, "0.25"}, {"100p", false, "100"},
                          {"40P", false, "40"},  {"40", false, "40"},     {"halF", false, "halF"},
                          {"F", false, "F"},     {"halff", false, "halff"}};
    for (const Case &c : cases)
    {
        UT_CharString value;
        EXPECT_EQ(VONK_NodeWriter::sizeForFraction(c.size, value), c.fraction) << c.size;
        EXPECT_STREQ(value.buffer(), c.value) << c.size;
    }
}
