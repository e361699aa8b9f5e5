// The built retimer from outside: its command lines and exit status, the
// manager's checks, the .retime file, and frame rounding and averaging
// checked in the files they write against a plain model of the curve.

#include "OSUnusableFolders.h"
#include "RetimeProgramTest.h"

#include <tiffio.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <ctime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

const std::string theSynopsis =
    "Usage: " + theRetime +
    "  [--help] [--processors <number>] [  --start <number> ] [  --end <number> ] [  "
    "--inputframes <images> ] [  --outputframes <images> ] [  --curve <curvestring> ] [  "
    "--flowmotic <breaking> <smoothness> <vectors> ] [  --vector-overwrite ] [  --highquality "
    "] [  --frameavg ] [  --frameround ] [  --motionblur <aperature in> <aperature out> ] "
    "<.retime file>\n";
const std::string theDetails =
    "\n"
    "  --help                        - Print this help screen\n"
    "  --processors <number>         - Number of processors to use\n"
    "  --start <number>              - Frame to start retiming at\n"
    "  --end <number>                - Frame to stop retiming at\n"
    "  --inputframes <images>        - Sequence to process\n"
    "  --outputframes <images>       - Sequence to output to\n"
    "  --curve <curvestring>         - Curve used to determine retiming\n"
    "  --flowmotic <b> <s> <v>       - Turn on Flowmotic mode\n"
    "  --vector-overwrite            - Tell Flowmotic to overwrite vector files\n"
    "  --highquality                 - Turn on the high quality flag to Flowmotic\n"
    "  --frameavg                    - Turn on frame averaging mode\n"
    "  --frameround                  - Turn on frame rounding mode\n"
    "  --motionblur                  - Turn on Flowmotic motion blur\n";

} // namespace

// Refusals before anything starts: the message, the usage where the
// command line is at fault, status 255.
TEST_F(RetimeProgram, CommandLines)
{
    writeFile("a.retime", "operation: frame_rounding;\n");
    const struct
    {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"--help"}, theSynopsis + theDetails},
        {{}, "Error: No retime output range start set\n\n" + theSynopsis + theDetails},
        {{"--frameround"}, "Error: No retime output range start set\n\n"},
        // A retime file is no option: the usage follows.
        {{"a.retime"}, "Error: No retime output range start set\n\n" + theSynopsis + theDetails},
        {{"--start", "1", "a.retime"},
         "Error: No retime output range end set\n\n" + theSynopsis + theDetails},
        {{"--start", "1", "--frameround"}, "Error: No retime output range end set\n\n"},
        {{"--start", "1", "--end", "4"}, theSynopsis + theDetails},
        {{"--start", "x", "--end", "4"}, "Start 'x' is not a frame number\n" + theSynopsis},
        {{"--start", "1", "--end", "4.5"}, "End '4.5' is not a frame number\n" + theSynopsis},
        // Options whose extra values are missing are incomplete.
        {{"--start", "1", "--end", "4", "--flowmotic", "3"},
         "Option 'flowmotic' needs an argument\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--motionblur", "180"},
         "Option 'motionblur' needs an argument\n" + theSynopsis},
        // Numbers that are none, not finite or out of range name the option.
        {{"--start", "1", "--end", "4", "--flowmotic", "nan", "0", "v"},
         "Flowmotic breaking 'nan' is not a whole number from 0 to 3\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "abc", "0", "v"},
         "Flowmotic breaking 'abc' is not a whole number from 0 to 3\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "2.5", "0", "v"},
         "Flowmotic breaking '2.5' is not a whole number from 0 to 3\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "4", "0", "v"},
         "Flowmotic breaking '4' is not a whole number from 0 to 3\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "2", "inf", "v"},
         "Flowmotic smoothness 'inf' is not a number from -4 to 4\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "2", "nan", "v"},
         "Flowmotic smoothness 'nan' is not a number from -4 to 4\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "2", "0.5x", "v"},
         "Flowmotic smoothness '0.5x' is not a number from -4 to 4\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--flowmotic", "2", "-4.5", "v"},
         "Flowmotic smoothness '-4.5' is not a number from -4 to 4\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--motionblur", "nan", "180"},
         "Motion blur aperture in 'nan' is not a number of degrees from 0\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--motionblur", "-1", "180"},
         "Motion blur aperture in '-1' is not a number of degrees from 0\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--motionblur", "90", "1e999"},
         "Motion blur aperture out '1e999' is not a number of degrees from 0\n" + theSynopsis},
        {{"--processors", "2x", "--start", "1", "--end", "4"},
         "Processors argument '2x' isn't an integer\n" + theSynopsis},
        {{"--start", "nan", "--end", "4"}, "Start 'nan' is not a frame number\n" + theSynopsis},
        {{"--start", "1", "--end", "99999999999"},
         "End '99999999999' is not a frame number\n" + theSynopsis},
        {{"--start", "1", "--end", "4", "--frameavg", "a.retime"},
         "Error cannot set retiming parmaters and pass in a .retime file"},
        {{"--start", "1", "--end", "4", "missing.retime"},
         "failed because : 'Couldn't open file \"missing.retime\"'\n"
         "Couldn't open .retime file 'missing.retime'\n"},
        // A prefix of the tag option only.
        {{"--t", "5", "--start", "1", "--end", "4"}, theSynopsis + theDetails},
    };
    for (const auto &c : cases)
    {
        VRResult r = run(theRetime, c.args);
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 255) << line;
        EXPECT_EQ(r.output, c.output) << line;
    }
}

// The manager's checks: nothing is written, the reason is printed, status 1.
TEST_F(RetimeProgram, StartChecks)
{
    writeSources(12);
    const struct
    {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"--start", "10", "--end", "10", "--frameround"},
         "failed because : 'Requested frame range is invalid'"},
        {{"--start", "1", "--end", "7", "--frameround", "--curve",
          "constant 1@1 linear 5@5 constant"},
         "failed because : 'Output frame 6 is out of range of the defined curve'\n"},
        {{"--start", "10", "--end", "13", "--frameround"},
         "failed because : 'Output frame13 is out of range for given source images( 10 to 13 "
         "_)'\n"},
        // Frames of 5 x 3 are too small for the motion analysis: the first
        // pair fails and ends the retime.
        {{"--start", "1", "--end", "3", "--flowmotic", "3", "0.5", "v.$F4.dat"},
         "Analyzing input frame 1 of 1 to 2\nfailed because : 'The frame in.0001.tif (5x3) is too "
         "small for motion analysis'\n"},
        // A curve value that is no number or beyond the frame numbers is
        // named, not taken as a wrapped-around frame.
        {{"--start", "1", "--end", "3", "--frameround", "--curve",
          "constant 1@1 linear 1e10@3 constant"},
         "failed because : 'The curve's value at output frame 2 (5e+09) is no source frame'\n"},
        {{"--start", "1", "--end", "3", "--frameround", "--curve",
          "constant 1@1 expression( \"acos(2)\" ) 3@3 constant"},
         "failed because : 'The curve's value at output frame 1 (nan) is no source frame'\n"},
        {{"--start", "1", "--end", "3", "--frameround", "--outputframes", ""},
         "failed because : 'No target files provided'"},
        {{"--start", "1", "--end", "3", "--frameround", "--outputframes", "none/o.$F4.tif"},
         "failed because : 'Output directory 'none' does not exist'\n"},
    };
    for (const auto &c : cases)
    {
        VRResult r = retime(c.args);
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 1) << line;
        EXPECT_EQ(r.output, c.output) << line;
        EXPECT_TRUE(readFile(frameName("out", 10)).empty()) << line;
    }

    // A curve that does not read is refused before anything starts.
    VRResult r = retime({"--start", "1", "--end", "3", "--frameround", "--curve", "{1"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output.rfind("failed because : 'Error on line 1", 0), 0u) << r.output;
    const std::string named = "Couldn't read the curve '{1' of --curve\n";
    EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), named.size())), named);
    r = retime({"--start", "1", "--end", "3", "--frameround", "--curve",
                "constant 1@1 linear nan@3 constant"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.output.find("Couldn't read the curve 'constant 1@1 linear nan@3 constant' of "
                            "--curve\n"),
              std::string::npos)
        << r.output;
}

// Rounding along the default curve copies the source frames, one progress
// line per output frame; more processors give the same files.
TEST_F(RetimeProgram, RoundingCopiesTheSourceFrames)
{
    writeSources(12);
    VRResult r = retime({"--start", "10", "--end", "12", "--frameround"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(isProgressOf(r.output, 10, 12)) << r.output;
    for (int f = 10; f <= 12; ++f)
        EXPECT_EQ(readFile(frameName("out", f)), source(f)) << f;
    EXPECT_TRUE(readFile(frameName("out", 13)).empty());

    // A single image has no range of frames: every output frame reads it.
    ASSERT_EQ(rename((myDir + "/" + frameName("in", 7)).c_str(), (myDir + "/still.tif").c_str()),
              0);
    r = run(theRetime, {"--start", "1", "--end", "3", "--frameround", "--inputframes",
                        "still.tif", "--outputframes", "still.$F4.tif"});
    EXPECT_EQ(r.status, 0) << r.output;
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(readFile(frameName("still", f)), source(7)) << f;
}

// A temporary folder that cannot be used does not stop the retime: TMPDIR's
// folder takes its place, with a warning on standard error naming the
// variable and both folders.
TEST_F(RetimeProgram, UnusableTemporaryFolderIsPassedOver)
{
    writeSources(2);
    myCaptureErrors = true;
    OSUnusableFolders unusable(myDir);
    const std::string fallback = myDir + "/fallback";
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    for (const OSUnusableFolder &f : unusable.folders())
    {
        SCOPED_TRACE(f.what);
        VRResult r = run(theRetime,
                         {"--start", "1", "--end", "2", "--frameround", "--inputframes",
                          "in.$F4.tif", "--outputframes", "out.$F4.tif"},
                         {"VONK_TMPDIR=" + f.path, "TMPDIR=" + fallback});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.errors, OSunusableFolderWarning("VONK_TMPDIR", f.path, f.why, fallback));
        EXPECT_TRUE(isProgressOf(r.output, 1, 2)) << r.output;
        EXPECT_EQ(readFile(frameName("out", 2)), source(2));
        std::remove((myDir + "/" + frameName("out", 2)).c_str());
    }
}

// The output format is a setting of its own (tiff here): output names
// whose extension is another format's are warned of, naming the frames and
// the format written; the frames are still written in it. Names of the
// format written, or with an extension of no format, are not.
TEST_F(RetimeProgram, OutputNamesOfAnotherFormatAreWarnedOf)
{
    writeSources(3);
    const char *warning = "Warning: the output frames out.$F4.cdi are written in the tiff "
                          "format, not in the cdi format their extension names\n";
    VRResult r = run(theRetime, {"--start", "1", "--end", "3", "--frameround", "--inputframes",
                                 "in.$F4.tif", "--outputframes", "out.$F4.cdi"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(warning), 0u) << r.output;
    for (int f = 1; f <= 3; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "out.%04d.cdi", f);
        EXPECT_EQ(readFile(name), source(f)) << f;
    }
    for (const char *quiet : {"t.$F4.tiff", "u.$F4.xyz", "v"})
    {
        r = run(theRetime, {"--start", "1", "--end", "3", "--frameround", "--inputframes",
                            "in.$F4.tif", "--outputframes", quiet});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("Warning"), std::string::npos) << quiet << r.output;
    }
}

// Averaging mixes floor(s) towards ceil(s) by s - floor(s), rounding takes
// floor(s + 0.5), for the curve's source frame s of each output frame.
TEST_F(RetimeProgram, AveragingAndRoundingFollowTheCurve)
{
    writeSources(12);
    const char *const curve = "constant 4.25@1 linear 4@2 linear 4.5@3 linear 4.49@4 constant";
    const double s[] = {4.25, 4.0, 4.5, 4.49};
    for (const char *processors : {"1", "3", "8"})
    {
        VRResult r = retime({"--processors", processors, "--start", "1", "--end", "4",
                             "--frameavg", "--curve", curve});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(isProgressOf(r.output, 1, 4)) << r.output;
        for (int f = 1; f <= 4; ++f)
        {
            const std::vector<uint16_t> got = readFile(frameName("out", f));
            const double below = std::floor(s[f - 1]), t = s[f - 1] - below;
            const std::vector<uint16_t> a = source(int(below)), b = source(int(std::ceil(s[f - 1])));
            ASSERT_EQ(got.size(), a.size()) << f;
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_LE(std::fabs(got[i] - (a[i] + (double(b[i]) - a[i]) * t)), 1.0)
                    << "frame " << f << " sample " << i << " processors " << processors;
        }
    }
    EXPECT_EQ(readFile(frameName("out", 2)), source(4));

    VRResult r = retime({"--start", "1", "--end", "4", "--frameround", "--curve", curve});
    ASSERT_EQ(r.status, 0) << r.output;
    const int rounded[] = {4, 4, 5, 4};
    for (int f = 1; f <= 4; ++f)
        EXPECT_EQ(readFile(frameName("out", f)), source(rounded[f - 1])) << f;
}

// A .retime file holds the node's parameters after the saved-file header;
// a statement the node cannot take refuses the file.
TEST_F(RetimeProgram, RetimeFiles)
{
    writeSources(12);
    const std::string header = "// Vonk 2.2 01-May-2002\n"
                               "// Saved Sat Dec 19 2026 by tester\n\n"
                               "version 2.2 \"01-May-2002\";\n\n";
    writeFile("good.retime", header +
                                 "input.path.file_id: \"in.$F4.tif\";\n"
                                 "input.path.file_mgr: \"filemanager\";\n"
                                 "input.path.user_format: automatic;\n"
                                 "output.path.file_id: \"res.$F4.tif\";\n"
                                 "output.path.format: tiff;\n"
                                 "operation: frame_rounding;\n"
                                 "analysis.breaking: hard;\n"
                                 "analysis.smoothness: 0.5;\n"
                                 "analysis.quality: 1;\n"
                                 "analysis.vector.file_id: \"v.$F4.dat\";\n"
                                 "analysis.overwrite_vectors: 1;\n"
                                 "interpolation.motion_blur: 1;\n"
                                 "interpolation.aperture_in: 90;\n"
                                 "interpolation.aperture_out: 180;\n"
                                 "retime: constant 2@1 linear 3@2 constant;\n");
    VRResult r = run(theRetime, {"--start", "1", "--end", "2", "good.retime"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isProgressOf(r.output, 1, 2)) << r.output;
    EXPECT_EQ(readFile(frameName("res", 1)), source(2));
    EXPECT_EQ(readFile(frameName("res", 2)), source(3));

    writeFile("bad.retime", header + "operation: frame_rounding;\noperatoin: frame_averaging;\n");
    r = run(theRetime, {"--start", "1", "--end", "2", "bad.retime"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "failed because : 'Error on line 7 (col 26): Couldn't find parameter "
                        "operatoin for node retiming1'\n"
                        "Couldn't open .retime file 'bad.retime'\n");

    // A menu value that is no item of its menu refuses the file, naming
    // the file, the line and the value.
    const struct
    {
        std::string statements;
        std::string report;
    } menus[] = {
        {"operation: frame_rounding;\nanalysis.breaking: 7;\n",
         "Error on line 8 of menu.retime: analysis.breaking value 7 is not an item of its menu "
         "(0 to 3)"},
        {"analysis.breaking:\n  -1;\noperation: frame_rounding;\n",
         "Error on line 7 of menu.retime: analysis.breaking value -1 is not an item of its menu "
         "(0 to 3)"},
        {"operation: 3;\n",
         "Error on line 7 of menu.retime: operation value 3 is not an item of its menu (0 to 2)"},
        // The value kept is the last statement's.
        {"operation: frame_rounding;\noperation: 9;\n",
         "Error on line 8 of menu.retime: operation value 9 is not an item of its menu (0 to 2)"},
    };
    for (const auto &m : menus)
    {
        writeFile("menu.retime", header + "output.path.file_id: \"menu.$F4.tif\";\n" +
                                     m.statements);
        r = run(theRetime, {"--start", "1", "--end", "2", "menu.retime"});
        EXPECT_EQ(r.status, 255) << m.statements;
        EXPECT_EQ(r.output, "failed because : '" + m.report +
                                "'\nCouldn't open .retime file 'menu.retime'\n")
            << m.statements;
        EXPECT_EQ(access((myDir + "/" + frameName("menu", 1)).c_str(), F_OK), -1) << m.statements;
    }
}

// The front end hands a .retime file over to the retimer.
TEST_F(RetimeProgram, FrontEndHandsOver)
{
    writeSources(3);
    writeFile("r.retime", "input.path.file_id: \"in.$F4.tif\";\n"
                          "output.path.file_id: \"fe.$F4.tif\";\n"
                          "operation: frame_rounding;\n");
    VRResult r = run(theBin + "vonk", {"--retime", "--start", "1", "--end", "3", "r.retime"});
    EXPECT_EQ(r.status, 0) << r.output;
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(readFile(frameName("fe", f)), source(f)) << f;
}

// A motion-vector retime analyses every pair of source frames, then
// interpolates them. An identity retime gives the sources (through the
// 10-bit log working form); output frames whose source times lie within
// 0.05 of a source frame are that frame's, the same bytes on any number
// of processors.
TEST_F(RetimeProgram, FlowmoticRetimeWritesTheNearestFrames)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(5);
    VRResult r = retime({"--start", "1", "--end", "5", "--flowmotic", "3", "0.5", "v.$F4.dat"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isFlowmoticProgressOf(r.output, 1, 5)) << r.output;
    for (int f = 1; f <= 4; ++f)
        EXPECT_EQ(access((myDir + "/" + withExtension(frameName("v", f), "dat")).c_str(), F_OK), 0)
            << f;
    std::vector<std::vector<uint16_t>> identity(6);
    for (int f = 1; f <= 5; ++f)
    {
        identity[size_t(f)] = readFile(frameName("out", f));
        const std::vector<uint16_t> in = source(f);
        ASSERT_EQ(identity[size_t(f)].size(), in.size()) << f;
        // One code of 10-bit log is 0.77 % of the linear value.
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_LE(std::fabs(double(identity[size_t(f)][i]) - in[i]), 0.005 * in[i] + 12)
                << "frame " << f << " sample " << i;
    }
    EXPECT_NE(identity[1], identity[2]);

    // Source times 1, 1.02, 2, 2.98, 3: frames 1, 1, 2, 3, 3. Three
    // processors analyse three pairs at once, one share each: the vector
    // files are those of one processor.
    const int nearest[] = {0, 1, 1, 2, 3, 3};
    std::vector<uint16_t> first[6];
    std::vector<std::string> vectors;
    for (const char *processors : {"1", "3", "8"})
    {
        SCOPED_TRACE(processors);
        r = run(theRetime, {"--processors", processors, "--start", "1", "--end", "5",
                            "--inputframes", "in.$F4.tif", "--outputframes", "near.$F4.tif",
                            "--curve",
                            "constant 1@1 linear 1.02@2 linear 2@3 linear 2.98@4 linear 3@5 "
                            "constant",
                            "--flowmotic", "3", "0.5", "v.$F4.dat"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(isFlowmoticProgressOf(r.output, 1, 3)) << r.output;
        for (int n = 1; n <= 5; ++n)
        {
            const std::vector<uint16_t> got = readFile(frameName("near", n));
            EXPECT_EQ(got, identity[size_t(nearest[n])]) << "frame " << n;
            if (first[n].empty())
                first[n] = got;
            EXPECT_EQ(got, first[n]) << "frame " << n;
        }
        for (int f = 1; f <= 4 && std::string(processors) != "8"; ++f)
        {
            std::ifstream in(myDir + "/" + withExtension(frameName("v", f), "dat"),
                             std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            if (vectors.size() < 4)
                vectors.push_back(bytes);
            EXPECT_TRUE(bytes == vectors[size_t(f - 1)] && !bytes.empty()) << "pair " << f;
        }
    }
}

// Motion blur: each output frame is the mean of its samples (an 18-degree
// shutter of 9-degree samples: two, 0.025 apart), here all within 0.05 of
// a source frame, which they copy. The sources are film-log "cdi" files,
// so the frames pass through unconverted and come out exact; frames whose
// two samples fall in two intervals travel through a partial sum, and no
// partial-sum file is left behind.
TEST_F(RetimeProgram, FlowmoticMotionBlurAveragesTheSamples)
{
    const int width = 53, height = 37;
    auto code = [](int f, int x, int y, int c) {
        return (f * 97 + x * 13 + y * 29 + c * 211) % 1000 + 7;
    };
    for (int f = 1; f <= 4; ++f)
    {
        std::string bytes = std::string("VCDI\1\0\3\x10", 8);
        for (uint32_t v : {uint32_t(width), uint32_t(height), 1u, 0u})
            for (int k = 0; k < 4; ++k)
                bytes += char((v >> (8 * k)) & 0xFF);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const uint16_t v = uint16_t(code(f, x, y, c));
                    bytes += char(v & 0xFF);
                    bytes += char(v >> 8);
                }
        writeFile(withExtension(frameName("in", f), "cdi"), bytes);
    }
    writeFile("mb.retime", "input.path.file_id: \"in.$F4.cdi\";\n"
                           "output.path.file_id: \"mb.$F4.cdi\";\n"
                           "output.path.format: cdi;\n"
                           "operation: flowmotic;\n"
                           "analysis.vector.file_id: \"v.$F4.dat\";\n"
                           "interpolation.motion_blur: 1;\n"
                           "interpolation.aperture_in: 9;\n"
                           "interpolation.aperture_out: 18;\n"
                           "retime: constant 1@1 linear 1.02@2 linear 2@3 linear 2.98@4 "
                           "linear 3@5 linear 4@6 constant;\n");
    VRResult r = run(theRetime, {"--start", "1", "--end", "6", "mb.retime"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isFlowmoticProgressOf(r.output, 1, 4)) << r.output;
    const int nearest[] = {0, 1, 1, 2, 3, 3, 4};
    for (int n = 1; n <= 6; ++n)
    {
        SCOPED_TRACE(n);
        int w = 0, h = 0, c = 0;
        const std::vector<uint16_t> got =
            readCdi(myDir + "/" + withExtension(frameName("mb", n), "cdi"), w, h, c);
        ASSERT_EQ(got.size(), size_t(width * height * 3));
        int bad = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k)
                    bad += got[(size_t(y) * width + size_t(x)) * 3 + size_t(k)] !=
                           code(nearest[n], x, y, k);
        EXPECT_EQ(bad, 0);
    }
    DIR *dir = opendir(myDir.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent *e = readdir(dir))
        EXPECT_EQ(std::string(e->d_name).find("_tmp"), std::string::npos) << e->d_name;
    closedir(dir);
}

namespace
{
// Sets the file's modification time that many seconds from now.
void
dateFile(const std::string &path, int seconds)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}
} // namespace

// A vector file damaged after it was written (a value that is not finite
// or far beyond the frame) is measured again with a warning naming it: the
// frames come out as from the sound file, and nothing crashes.
TEST_F(RetimeProgram, DamagedVectorFilesAreMeasuredAgain)
{
    myWidth = 53;
    myHeight = 37;
    // Grey frames, on which no pair starts its search again: the vectors of
    // a pair read back do not hand on the settings such a search leaves for
    // the next pair, so a pair measured again after one read back would
    // start from other settings than in one run.
    myGreySources = true;
    writeSources(4);
    const std::vector<std::string> args = {"--start", "1", "--end", "7", "--curve",
                                           "constant 1@1 linear 4@7 constant",
                                           "--flowmotic", "2", "0", "v.$F4.dat"};
    VRResult r = retime(args);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::vector<uint16_t>> sound;
    for (int f = 1; f <= 7; ++f)
        sound.push_back(readFile(frameName("out", f)));
    const std::string file = myDir + "/v.0002.dat";
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first vector of the earlier frame: after the header, the frame's
    // name and its times. Every float of the file is read and checked: the
    // spacing and the extents of the header, the times, the vectors and
    // flags of both frames, the last float of the file.
    const size_t first = good.find('\0', 80) + 1 + 28;
    const size_t name = first - 28 - 80;
    const size_t later = first + (good.size() - 80 - 2 * (name + 28)) / 2 + name;
    const float values[] = {INFINITY, -INFINITY, NAN, 1e30f};
    for (float value : values)
        for (size_t at : {size_t(48), size_t(76), first - 28, first, first + 4 * 4 * 9 + 4,
                          first + 8, later + 20, later + 28 + 12, good.size() - 4})
        {
            SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(at));
            std::string bad = good;
            uint32_t bits;
            memcpy(&bits, &value, 4);
            for (int i = 0; i < 4; ++i)
                bad[at + size_t(i)] = char(bits >> (24 - 8 * i));
            writeFile("v.0002.dat", bad);
            r = retime(args);
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find("Warning: the vector file v.0002.dat is damaged; frames 2 "
                                    "and 3 are analysed again\n"),
                      std::string::npos)
                << r.output;
            for (int f = 1; f <= 7; ++f)
                EXPECT_EQ(readFile(frameName("out", f)), sound[size_t(f - 1)]) << f;
            std::ifstream again(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), good);
        }

    // A file that ends early is named and fails the retime before a frame
    // is written or anything is left.
    for (const std::string &name : namesWith(myDir, "out."))
        std::remove((myDir + "/" + name).c_str());
    writeFile("v.0002.dat", good.substr(0, good.size() / 2));
    r = retime(args);
    EXPECT_EQ(r.status, 1) << r.output;
    // The file may be read while the pair before it is still being
    // analysed, so its line can come before that pair's last one.
    EXPECT_NE(r.output.find("The vector file v.0002.dat is truncated\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("failed because : 'read of vector data file v.0002.dat failed'\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("bufferf"), std::string::npos) << r.output;
    EXPECT_EQ(namesWith(myDir, "out."), std::vector<std::string>{});
    EXPECT_EQ(namesWith(myDir, "tmp"), std::vector<std::string>{});
}

// Two sequences of one size through one vector path: the second does not
// take the first one's vectors, but gives the frames of its own.
TEST_F(RetimeProgram, EachSequenceHasItsOwnVectors)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(5);
    // Sequence b holds the frames of in shifted by one.
    for (int f = 1; f <= 4; ++f)
    {
        std::ifstream from(myDir + "/" + frameName("in", f + 1), std::ios::binary);
        std::ofstream(myDir + "/" + frameName("b", f), std::ios::binary) << from.rdbuf();
    }
    auto retimeOf = [&](const char *input, const char *output, const char *vectors) {
        return run(theRetime, {"--start", "1", "--end", "7", "--inputframes", input,
                               "--outputframes", output, "--curve",
                               "constant 1@1 linear 4@7 constant", "--flowmotic", "2", "0",
                               vectors});
    };
    VRResult r = retimeOf("b.$F4.tif", "own.$F4.tif", "own.$F4.dat");
    ASSERT_EQ(r.status, 0) << r.output;
    r = retimeOf("in.$F4.tif", "a.$F4.tif", "vectors.$F4.dat");
    ASSERT_EQ(r.status, 0) << r.output;
    // Older than the vectors: only the names tell the sequences apart.
    for (int f = 1; f <= 4; ++f)
        dateFile(myDir + "/" + frameName("b", f), -3600);
    r = retimeOf("b.$F4.tif", "bo.$F4.tif", "vectors.$F4.dat");
    ASSERT_EQ(r.status, 0) << r.output;
    // In a log the warning has a line of its own between the pair's two.
    EXPECT_NE(r.output.find("Analyzing input frame 1 of 1 to 3\n"
                            "Warning: the vector file vectors.0001.dat was made from other or "
                            "older source frames; frames 1 and 2 are analysed again\n"
                            "completed in "),
              std::string::npos)
        << r.output;
    for (int f = 1; f <= 7; ++f)
        EXPECT_EQ(readFile(frameName("bo", f)), readFile(frameName("own", f))) << f;
    EXPECT_NE(readFile(frameName("bo", 2)), readFile(frameName("a", 2)));

    // A source frame changed after its vectors were written.
    dateFile(myDir + "/" + frameName("b", 3), 3600);
    r = retimeOf("b.$F4.tif", "bo.$F4.tif", "vectors.$F4.dat");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Warning: the vector file vectors.0002.dat was made"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Warning: the vector file vectors.0003.dat was made"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("vectors.0001.dat was made"), std::string::npos) << r.output;

    // On a terminal the warning ends the pair's open line first, and the
    // time follows on the next.
    dateFile(myDir + "/" + frameName("b", 3), 7200);
    myTerminal = true;
    r = retimeOf("b.$F4.tif", "bo.$F4.tif", "vectors.$F4.dat");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Analyzing input frame 2 of 1 to 3 \n"
                            "Warning: the vector file vectors.0002.dat was made from other or "
                            "older source frames; frames 2 and 3 are analysed again\n"
                            "completed in "),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.rfind("Analyzing input frame 1 of 1 to 3 completed in ", 0), 0u)
        << r.output;
}

// A hang-up, interrupt or terminate signal in the middle of a retime: the
// program exits with 128 + the signal and leaves no reserved name, device
// temporary or partial sum behind; the frames it wrote are whole. A rerun
// removes what a killed run left of its frames.
TEST_F(RetimeProgram, SignalsLeaveNoPartialFiles)
{
    myWidth = 120;
    myHeight = 90;
    writeSources(24);
    const std::vector<std::string> blur = {"--start", "1", "--end", "47", "--curve",
                                           "constant 1@1 linear 24@47 constant", "--flowmotic",
                                           "2", "0", "v.$F4.dat", "--motionblur", "90", "180"};
    VRResult r = retime(blur);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(namesWith(myDir, "tmp"), std::vector<std::string>{}) << r.output;
    const std::vector<std::string> rounding = {"--start", "1", "--end", "2000", "--curve",
                                               "constant 1@1 linear 24@2000 constant",
                                               "--frameround"};
    const struct
    {
        const std::vector<std::string> *args;
        const char *trigger;
    } modes[] = {{&rounding, "Interpolating output frame 1 of"},
                 {&blur, "Interpolating from source frame 2 of"}};
    for (const auto &mode : modes)
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
        {
            SCOPED_TRACE(std::string(mode.trigger) + " " + std::to_string(sig));
            for (const std::string &name : namesWith(myDir, "out."))
                std::remove((myDir + "/" + name).c_str());
            std::vector<std::string> args = {"--inputframes", "in.$F4.tif", "--outputframes",
                                             "out.$F4.tif"};
            args.insert(args.end(), mode.args->begin(), mode.args->end());
            r = run(theRetime, args, {}, sig, mode.trigger);
            EXPECT_EQ(r.status, 128 + sig) << r.output;
            EXPECT_EQ(namesWith(myDir, "tmp"), std::vector<std::string>{}) << r.output;
            const std::vector<std::string> written = namesWith(myDir, "out.");
            EXPECT_LT(written.size(), mode.args == &rounding ? 2000u : 47u);
            for (const std::string &name : written)
                EXPECT_FALSE(readFile(name).empty()) << name;
        }

    // What a run killed outright left: reserved and device temporaries of
    // its frames and partial sums, older than the rerun. Names of other
    // files stay.
    const std::vector<std::string> left = {"tmp.ab12cd.out.0006.tif",
                                           ".tmp.ab12cd.out.0006.tif.zz99yy", "out.0005.tif_tmp3",
                                           "tmp.qq12cd.out.0005.tif_tmp3"};
    const std::vector<std::string> kept = {"tmp.ab12cd.other.tif", "out.0005.tif_tmpx",
                                           "tmp.ab12cd.out.0099.tif"};
    for (const std::string &name : left)
    {
        writeFile(name, "left");
        dateFile(myDir + "/" + name, -3600);
    }
    for (const std::string &name : kept)
    {
        writeFile(name, "kept");
        dateFile(myDir + "/" + name, -3600);
    }
    r = retime({"--start", "1", "--end", "9", "--frameround"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesWith(myDir, "tmp"), expected);
}

// A terminate signal while the .retime file is read (a FIFO the test holds
// open until it has sent the signal): the stop is said, no frame is
// interpolated or written, and the status is 128 + the signal, not that
// of a file that could not be read.
TEST_F(RetimeProgram, StopWhileTheSettingsAreReadStartsNoFrame)
{
    writeSources(4);
    ASSERT_EQ(mkfifo((myDir + "/held.retime").c_str(), 0600), 0);
    const std::string settings = "version 2.2 \"01-May-2002\";\n"
                                 "input.path.file_id: \"in.$F4.tif\";\n"
                                 "output.path.file_id: \"held.$F4.tif\";\n"
                                 "output.path.format: tiff;\n"
                                 "operation: frame_rounding;\n"
                                 "retime: constant 1@1 linear 4@4 constant;\n";
    myStarted = [this, &settings](pid_t pid) {
        // The open returns once the program has opened the file to read it.
        const int fifo = open((myDir + "/held.retime").c_str(), O_WRONLY);
        ASSERT_GE(fifo, 0);
        EXPECT_EQ(write(fifo, settings.data(), settings.size()), ssize_t(settings.size()));
        EXPECT_EQ(kill(pid, SIGTERM), 0);
        close(fifo);
    };
    VRResult r = run(theRetime, {"--start", "1", "--end", "4", "held.retime"});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.output;
    EXPECT_NE(r.output.find("Stopped by SIGTERM"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Interpolating"), std::string::npos) << r.output;
    EXPECT_EQ(namesWith(myDir, "held."), std::vector<std::string>{"held.retime"}) << r.output;
}

// The retime curve in the braced form of parameter values and in the stream
// form, through --curve and through the "retime" statement of a .retime
// file, gives the same frames.
TEST_F(RetimeProgram, BracedAndStreamCurvesGiveTheSameFrames)
{
    writeSources(5);
    const std::string stream = "constant 1@1 linear 5@9 constant";
    const std::string braced = "\"float\" \"constant\" {{1} {1}} \"linear\" {{9} {5}} \"constant\"";
    VRResult r = run(theRetime, {"--start", "1", "--end", "9", "--inputframes", "in.$F4.tif",
                                 "--outputframes", "s.$F4.tif", "--frameavg", "--curve", stream});
    ASSERT_EQ(r.status, 0) << r.output;
    r = run(theRetime, {"--start", "1", "--end", "9", "--inputframes", "in.$F4.tif",
                        "--outputframes", "b.$F4.tif", "--frameavg", "--curve", braced});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isProgressOf(r.output, 1, 9)) << r.output;
    writeFile("braced.retime", "// retime: \"float\" in a comment\n"
                               "input.path.file_id: \"in.$F4.tif\";\n"
                               "output.path.file_id: \"f.$F4.tif\";\n"
                               "operation: frame_averaging;\n"
                               "retime: " + braced + ";\n");
    r = run(theRetime, {"--start", "1", "--end", "9", "braced.retime"});
    ASSERT_EQ(r.status, 0) << r.output;
    for (int f = 1; f <= 9; ++f)
    {
        const std::vector<uint16_t> want = readFile(frameName("s", f));
        ASSERT_FALSE(want.empty()) << f;
        EXPECT_EQ(readFile(frameName("b", f)), want) << f;
        EXPECT_EQ(readFile(frameName("f", f)), want) << f;
    }
    EXPECT_NE(readFile(frameName("s", 2)), readFile(frameName("s", 3)));
}

// A curve that runs backwards gives the frames of the forward curve in
// reverse order, in every mode.
TEST_F(RetimeProgram, BackwardCurvesReverseTheFrames)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(5);
    const std::vector<std::vector<std::string>> modes = {
        {"--frameavg"}, {"--frameround"}, {"--flowmotic", "2", "0", "v.$F4.dat"}};
    for (const std::vector<std::string> &mode : modes)
    {
        SCOPED_TRACE(mode[0]);
        for (const char *direction : {"fw", "bw"})
        {
            std::vector<std::string> args = {
                "--start", "1", "--end", "9", "--inputframes", "in.$F4.tif", "--outputframes",
                std::string(direction) + ".$F4.tif", "--curve",
                direction[0] == 'f' ? "constant 1@1 linear 5@9 constant"
                                    : "constant 5@1 linear 1@9 constant"};
            args.insert(args.end(), mode.begin(), mode.end());
            VRResult r = run(theRetime, args);
            ASSERT_EQ(r.status, 0) << r.output;
        }
        for (int f = 1; f <= 9; ++f)
        {
            const std::vector<uint16_t> forward = readFile(frameName("fw", 10 - f));
            ASSERT_FALSE(forward.empty()) << f;
            EXPECT_EQ(readFile(frameName("bw", f)), forward) << f;
        }
        EXPECT_NE(readFile(frameName("bw", 1)), readFile(frameName("bw", 3)));
    }
}

// Frames of different sizes in the source range are refused by every mode
// before anything is written, naming both files and sizes.
TEST_F(RetimeProgram, FramesOfDifferentSizesAreRefused)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(3);
    myWidth = 50;
    myHeight = 30;
    writeSources(4);
    myWidth = 53;
    myHeight = 37;
    writeSources(3);
    const std::vector<std::vector<std::string>> modes = {
        {"--frameavg"}, {"--frameround"}, {"--flowmotic", "2", "0", "v.$F4.dat"}};
    for (const std::vector<std::string> &mode : modes)
    {
        std::vector<std::string> args = {"--start", "1", "--end", "7", "--curve",
                                         "constant 1@1 linear 4@7 constant"};
        args.insert(args.end(), mode.begin(), mode.end());
        VRResult r = retime(args);
        EXPECT_EQ(r.status, 1) << mode[0];
        EXPECT_EQ(r.output, "failed because : 'The images in.0001.tif (53x37) and in.0004.tif "
                            "(50x30) have different sizes'\n")
            << mode[0];
        EXPECT_TRUE(namesWith(myDir, "out.").empty()) << mode[0];
        EXPECT_TRUE(namesWith(myDir, ".dat").empty()) << mode[0];
    }
    // A range that stays among frames of one size retimes.
    VRResult r = retime({"--start", "1", "--end", "3", "--frameround"});
    EXPECT_EQ(r.status, 0) << r.output;
}

// Values that are no number, from the command line or the retime file,
// refuse the retime with the parameter's name: status 1, no frame written
// (the output of an earlier run left as it was), never "completed".
TEST_F(RetimeProgram, ValuesThatAreNoNumberAreRefused)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(4);
    writeFile("nan.retime", "input.path.file_id: \"in.$F4.tif\";\n"
                            "output.path.file_id: \"out.$F4.tif\";\n"
                            "operation: flowmotic;\n"
                            "analysis.vector.file_id: \"v.$F4.dat\";\n"
                            "interpolation.motion_blur: 1;\n"
                            "interpolation.aperture_in: constant 0@-10000 expression( "
                            "\"acos(2)\" ) 0@10000 constant;\n"
                            "interpolation.aperture_out: 18;\n");
    const std::string aperture = "Parameter 'interpolation.aperture_in' of node 'retiming1' is "
                                 "not a finite number";
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--start", "1", "--end", "4", "nan.retime"}, aperture},
    };
    for (const auto &c : cases)
    {
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        writeFile(frameName("out", 1), "older output");
        VRResult r = run(theRetime, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("failed because : '" + c.message + "'"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("completed"), std::string::npos) << r.output;
        EXPECT_EQ(access((myDir + "/" + frameName("out", 2)).c_str(), F_OK), -1);
        std::ifstream old(myDir + "/" + frameName("out", 1));
        std::string kept;
        std::getline(old, kept);
        EXPECT_EQ(kept, "older output");
    }

    // A value the retime file gives that its parameter cannot hold is
    // refused where it is read: the file fails as any report of it does
    // (status 255), before a frame is made.
    const std::string head = "input.path.file_id: \"in.$F4.tif\";\n"
                             "output.path.file_id: \"out.$F4.tif\";\n"
                             "operation: frame_averaging;\n";
    const struct
    {
        const char *line;
        const char *report;
    } literals[] = {
        {"interpolation.aperture_in: nan;\n",
         "Error on line 4 (col 30): Parameter interpolation.aperture_in of node retiming1 is not "
         "a finite number"},
        {"analysis.smoothness: inf;\n",
         "Error on line 4 (col 24): Parameter analysis.smoothness of node retiming1 is not a "
         "finite number"},
        {"analysis.quality: 2147483648;\n",
         "Error on line 4 (col 28): Parameter analysis.quality of node retiming1 is out of range "
         "(2147483648)"},
    };
    for (const auto &c : literals)
    {
        SCOPED_TRACE(c.line);
        writeFile("odd.retime", head + c.line);
        writeFile(frameName("out", 1), "older output");
        VRResult r = run(theRetime, {"--start", "1", "--end", "4", "odd.retime"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.output, std::string("failed because : '") + c.report +
                                "'\nCouldn't open .retime file 'odd.retime'\n");
        std::ifstream old(myDir + "/" + frameName("out", 1));
        std::string kept;
        std::getline(old, kept);
        EXPECT_EQ(kept, "older output");
        EXPECT_EQ(access((myDir + "/" + frameName("out", 2)).c_str(), F_OK), -1);
    }
}

// An output frame whose path is a FIFO is refused with a message naming
// it, and the FIFO stays: a retime writes regular files only (and never
// waits for a reader, nor replaces the FIFO by a file).
TEST_F(RetimeProgram, OutputsThatAreNoRegularFilesAreRefused)
{
    writeSources(2);
    ASSERT_EQ(mkfifo((myDir + "/o.0001.tif").c_str(), 0600), 0);
    // A reader holds it, so that a write into it would not wait.
    const int reader = open((myDir + "/o.0001.tif").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    VRResult r = run(theRetime, {"--start", "1", "--end", "2", "--inputframes", "in.$F4.tif",
                                 "--outputframes", "o.$F4.tif", "--curve",
                                 "constant 1@1 linear 2@2 constant", "--frameround"});
    close(reader);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Cannot write 'o.0001.tif' because it is not a regular file"),
              std::string::npos)
        << r.output;
    struct stat st;
    ASSERT_EQ(lstat((myDir + "/o.0001.tif").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A retime never writes over what it reads: output images or vector files
// named as the source images (by the same or another name of the file), or
// vector files named as the output images, are refused before anything is
// written; without overwriting, a file of another kind where a vector file
// would go is refused as well. Each names the file, status 1.
TEST_F(RetimeProgram, WritesNeverReplaceTheSources)
{
    myWidth = 53;
    myHeight = 37;
    writeSources(4);
    writeFile("v.0002.dat", "not vectors");
    ASSERT_EQ(symlink(".", (myDir + "/here").c_str()), 0);
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--outputframes", "in.$F4.tif", "--frameavg"},
         "The output image in.0001.tif is one of the source images"},
        {{"--outputframes", "here/in.$F4.tif", "--frameround"},
         "The output image here/in.0001.tif is one of the source images"},
        {{"--outputframes", "o.$F4.tif", "--flowmotic", "2", "0", "in.$F4.tif",
          "--vector-overwrite"},
         "The vector file in.0001.tif is one of the source images"},
        {{"--outputframes", "o.$F4.tif", "--flowmotic", "2", "0", "o.$F4.tif"},
         "The vector file o.0001.tif is one of the output images"},
        {{"--outputframes", "o.$F4.tif", "--flowmotic", "2", "0", "v.$F4.dat"},
         "The file v.0002.dat is no vector file; it is replaced only when vectors are "
         "overwritten"},
    };
    for (const auto &c : cases)
    {
        std::vector<std::string> args = {"--start", "1", "--end", "7", "--inputframes",
                                         "in.$F4.tif", "--curve",
                                         "constant 1@1 linear 4@7 constant"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        VRResult r = run(theRetime, args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.output, "failed because : '" + c.message + "'\n");
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ(readFile(frameName("in", f)), source(f)) << c.message;
        EXPECT_TRUE(namesWith(myDir, "o.").empty()) << c.message;
        EXPECT_TRUE(namesWith(myDir, "in.0005").empty()) << c.message;
    }
    // The settings file the retime reads is an input too: an output image
    // or a vector file named as it is refused, and it stays as it was.
    const std::string sources = "input.path.file_id: \"in.$F4.tif\";\n";
    const struct
    {
        std::string settings, message;
    } settingsCases[] = {
        {sources + "output.path.file_id: \"$F4.retime\";\noperation: frame_rounding;\n",
         "The output image 0001.retime is the retime file"},
        {sources + "output.path.file_id: \"o.$F4.tif\";\noperation: flowmotic;\n"
                   "analysis.vector.file_id: \"here/$F4.retime\";\n"
                   "analysis.overwrite_vectors: 1;\n",
         "The vector file here/0001.retime is the retime file"},
    };
    for (const auto &c : settingsCases)
    {
        writeFile("0001.retime", c.settings);
        VRResult r = run(theRetime, {"--start", "1", "--end", "4", "0001.retime"});
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.output, "failed because : '" + c.message + "'\n");
        std::ifstream kept(myDir + "/0001.retime", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.settings)
            << c.message;
        EXPECT_TRUE(namesWith(myDir, "o.").empty()) << c.message;
    }
    // Asked to overwrite vectors, the retime replaces the other file.
    VRResult r = run(theRetime, {"--start", "1", "--end", "7", "--inputframes", "in.$F4.tif",
                                 "--outputframes", "o.$F4.tif", "--curve",
                                 "constant 1@1 linear 4@7 constant", "--flowmotic", "2", "0",
                                 "v.$F4.dat", "--vector-overwrite"});
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(myDir + "/v.0002.dat", std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "CIMF");
}


// What a farm meets, through the built retimer: a frame or a vector file
// past the file-size limit fails as a write naming its file (status 1, not
// killed by the signal), and a run killed outright leaves its temporary
// directory, which the next run removes. Nothing else is left: no
// temporary of a frame beside the outputs, no temporary directory.
TEST_F(RetimeProgram, FaultsNameTheirFileAndLeaveNothing)
{
    myWidth = 120;
    myHeight = 90;
    writeSources(3);
    const std::vector<std::string> args = {
        "--start", "1", "--end", "3", "--frameround", "--inputframes", "in.$F4.tif",
        "--outputframes", "out.$F4.tif"};
    const struct
    {
        const char *what;
        std::vector<std::string> extra;
        const char *said;
    } limited[] = {
        {"a frame", {}, "failed because : 'Unable to write file 'out.0001.tif':\nFile too large\n"},
        {"a vector file", {"--flowmotic", "2", "0", "v.$F4.dat"},
         "failed because : 'Unable to write file 'v.0001.dat':\nFile too large'\n"},
    };
    for (const auto &c : limited)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> words = {"-c", "ulimit -f 16; exec \"$0\" \"$@\"", theRetime};
        words.insert(words.end(), args.begin(), args.end());
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        VRResult r = run("/bin/sh", words);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_EQ(namesWith(myDir, "out."), std::vector<std::string>{});
        EXPECT_EQ(namesWith(myDir, "v."), std::vector<std::string>{});
        EXPECT_EQ(namesWith(myDir, "tmp."), std::vector<std::string>{});
        EXPECT_EQ(namesWith(myDir + "/tmp", "VONK"), std::vector<std::string>{});
    }

    pid_t killed = 0;
    myStarted = [&](pid_t pid) { killed = pid; };
    std::vector<std::string> many = args;
    many[3] = "2000";
    many.insert(many.end(), {"--curve", "constant 1@1 linear 3@2000 constant"});
    VRResult r = run(theRetime, many, {}, SIGKILL, "Interpolating output frame 1 of");
    myStarted = nullptr;
    EXPECT_EQ(r.status, -1) << r.output;
    EXPECT_EQ(namesWith(myDir + "/tmp", "VONK"),
              std::vector<std::string>{"VONK." + std::to_string(killed)});
    r = retime({"--start", "1", "--end", "3", "--frameround"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(namesWith(myDir + "/tmp", "VONK"), std::vector<std::string>{});
    EXPECT_EQ(namesWith(myDir, "tmp."), std::vector<std::string>{});
}
