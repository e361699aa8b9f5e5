// The built renderer from outside: its command line, usage, warnings, start
// failures and exit status, the front end's hand-over to it, and renders of
// real projects checked in the files they write. Each run
// gets a temporary directory and an empty preference path of its own; the
// plug-ins are the build tree's.

#include "OSUnusableFolders.h"
#include "OS_SysInfo.h"
#include "VRProgramTest.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const std::string theBin = std::string(VONK_BINARY_DIR) + "/gbin/bin/";
const std::string theRender = theBin + "vonk_render";

using Result = VRResult;

class RenderProgram : public VRProgramTest
{
};

const std::string theSynopsis =
    "Usage: " + theRender +
    "  [--help] [--processors <number>] [ --start <number> ] [ --end <number> ] [ --incr "
    "<number> ] [ --layer <input name> <start> <end> <incr> ] [ --global <global name> "
    "<global value> ] [ --tile ] file\n";
const std::string theDetails =
    "\n"
    "  --help                        - Print this help screen\n"
    "  --processors <number>         - Number of processors to use\n"
    "  --start <number>              - Start frame applied to all inputs\n"
    "  --end <number>                - End frame applied to all inputs\n"
    "  --incr <number>               - Increment applied to all inputs\n"
    "  --layer <name> <s> <e> <i>    - Render only one layer\n"
    "  --global <name> <value>       - Remap global variables\n"
    "  --tile                        - Use automatic tiling\n";

// The frames a line of the form "frames 1-7 and 9 written; 8 and 10-100
// not" says were written (written true) or not, from the text after the
// prefix; false when the line is not there or does not read so.
bool
framesSaid(const std::string &output, const std::string &prefix, bool written,
           std::vector<int> &frames)
{
    frames.clear();
    const size_t at = output.find(prefix);
    if (at == std::string::npos)
        return false;
    std::string line = output.substr(at + prefix.size());
    line = line.substr(0, line.find('\n'));
    const size_t split = line.find(" written");
    if (split == std::string::npos)
        return false;
    std::string part = written ? line.substr(0, split) : line.substr(split + 8);
    if (written)
    {
        if (part == "no frames")
            return true;
        const size_t space = part.find(' ');
        part = space == std::string::npos ? "" : part.substr(space + 1);
    }
    else
    {
        if (part.empty())
            return true;
        if (part.compare(0, 2, "; ") != 0 || part.size() < 6 ||
            part.compare(part.size() - 4, 4, " not") != 0)
            return false;
        part = part.substr(2, part.size() - 6);
    }
    for (char &c : part)
        c = c == ',' ? ' ' : c;
    std::string word;
    for (size_t i = 0; i <= part.size(); ++i)
    {
        if (i < part.size() && part[i] != ' ')
        {
            word += part[i];
            continue;
        }
        if (!word.empty() && word != "and")
        {
            const size_t dash = word.find('-');
            const int first = std::atoi(word.c_str());
            const int last = dash == std::string::npos ? first : std::atoi(word.c_str() + dash + 1);
            if (first <= 0 || last < first)
                return false;
            for (int f = first; f <= last; ++f)
                frames.push_back(f);
        }
        word.clear();
    }
    return true;
}

} // namespace

// Every refused command line prints why and the usage, and exits with 255;
// the detailed lines come with --help and when no project file is given.
TEST_F(RenderProgram, CommandLines)
{
    const std::string machine = std::to_string(OSgetNumProcessors());
    const struct
    {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"--help"}, theSynopsis + theDetails},
        {{"--start", "3", "-he", "p.vonk"}, theSynopsis + theDetails},
        {{}, theSynopsis + theDetails},
        {{"--proc", "2"}, theSynopsis + theDetails},
        {{"--processors", "0", "--tile"},
         "WARNING: Number of processors specified (0) is less than 1, using 1.\n" + theSynopsis +
             theDetails},
        {{"--processors", "100000"},
         "WARNING: Number of processors specified (100000) is more than in system, using " +
             machine + ".\n" + theSynopsis + theDetails},
        // Unreadable numbers of the base options end the start, instead of
        // the next word becoming the project file.
        {{"--processors", "x", "--tag", "3", "p.vonk"},
         "Processors argument 'x' isn't an integer\n" + theSynopsis},
        {{"--tag", "y", "p.vonk"}, "Tag argument 'y' isn't an integer\n" + theSynopsis},
        // The parser's own reports.
        {{"--t", "p.vonk"}, "Option 't' matches more than one option\n" + theSynopsis},
        {{"--bogus", "p.vonk"}, "No such option 'bogus'\n" + theSynopsis},
        {{"--start"}, "Option 'start' needs an argument\n" + theSynopsis},
        {{"--tile=1", "p.vonk"}, "Option 'tile' cannot have an argument\n" + theSynopsis},
        // Frame values: no final period here, one in the layer form.
        {{"--start", "x", "p.vonk"}, "Start 'x' is not a frame number\n" + theSynopsis},
        {{"--end", "1.5", "p.vonk"}, "End '1.5' is not a frame number\n" + theSynopsis},
        {{"--incr", "two", "p.vonk"}, "Increment 'two' is not an integer\n" + theSynopsis},
        {{"--layer", "out1", "1", "x", "1", "p.vonk"},
         "End 'x' is not a frame number.\n" + theSynopsis},
        {{"--layer", "out1", "a", "2", "b", "p.vonk"},
         "Start 'a' is not a frame number.\nIncrement 'b' is not an integer.\n" + theSynopsis},
        {{"--layer", "out1", "1", "2"}, "Set layer missing increment.\n" + theSynopsis},
        {{"--layer", "out1"},
         "Set layer missing start.\nSet layer missing end.\nSet layer missing increment.\n" +
             theSynopsis},
    };
    for (const auto &c : cases)
    {
        Result r = run(theRender, c.args);
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 255) << line;
        EXPECT_EQ(r.output, c.output) << line;
    }
}

// A project file that cannot be read prints the loader's report under the
// file's name, on standard error as every load report.
TEST_F(RenderProgram, UnloadableProject)
{
    myCaptureErrors = true;
    Result r = run(theRender, {"--proc", "1", "missing.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "Error loading Vonk project file 'missing.vonk':\n"
                        "Unable to open file 'missing.vonk' because : 'No such file or directory'\n");
}

// Plug-ins that fail to load are listed after a start that went on.
TEST_F(RenderProgram, PluginErrorsAreListedAfterTheStart)
{
    ASSERT_EQ(mkdir((myDir + "/plugins").c_str(), 0755), 0);
    std::ofstream(myDir + "/plugins/broken.so") << "not a shared object";
    Result r = run(theRender, {}, {"VONK_PLUGIN_PATH=" + myDir + "/plugins"});
    EXPECT_EQ(r.status, 255);
    // The refusal is reported once, in the start-up report.
    const std::string refusal = "Unable to load so file '" + myDir + "/plugins/broken.so'";
    EXPECT_EQ(r.output.rfind("Error Loading Preferences:\n" + refusal, 0), 0u) << r.output;
    EXPECT_EQ(r.output.rfind(refusal), r.output.find(refusal)) << r.output;
    // The start went on to the run step, which found no project file.
    EXPECT_NE(r.output.find("\n" + theSynopsis + theDetails), std::string::npos) << r.output;
}

// The front end hands its render options to the renderer beside it and
// returns the renderer's status.
TEST_F(RenderProgram, FrontEndHandsOver)
{
    std::ofstream(myDir + "/p.vonk") << "";
    Result r = run(theBin + "vonk", {"--render", "--start", "x", "p.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Start 'x' is not a frame number\n" + theSynopsis);

    r = run(theBin + "vonk", {"--render", "--processors", "0", "--layer", "out1", "1", "x", "1",
                              "p.vonk"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "End 'x' is not a frame number.\nWARNING: Number of processors "
                        "specified (0) is less than 1, using 1.\n" + theSynopsis);
}

namespace
{

// Projects rendered by the built program; files are read back with libtiff.
class RenderProjects : public RenderProgram
{
protected:
    // A colour source of 4 x 3 pixels whose red is the global LEVEL
    // (0.25 in the file), into the outputs out1 (frames 1 to 2) and beauty
    // (frames 2 to 3), written as tiff files out1.NNNN.tif and
    // beauty.NNNN.tif.
    void writeProject()
    {
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "c = color(  )\n{\n"
               "  color.red: constant 0@-10000 expression( \"$LEVEL\" ) 0@10000 constant;\n"
               "  color.green: 0;\n  color.blue: 0;\n"
               "  size.width: 4;\n  size.height: 3;\n}\n"
               "out1 = imageout( c )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out1.$F4.tif\";\n  range.begin: 1;\n  range.end: 2;\n}\n"
               "beauty = imageout( c )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"beauty.$F4.tif\";\n  range.begin: 2;\n  range.end: 3;\n}\n"
               "%% Preferences\n\"Globals/LEVEL\": 0.25;\n";
    }
    bool exists(const std::string &file) const
    {
        struct stat info;
        return stat((myDir + "/" + file).c_str(), &info) == 0;
    }
    // The first sample of the file; -1 when it cannot be read.
    int firstSample(const std::string &file)
    {
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "r");
        if (!tif)
            return -1;
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
        int value = TIFFReadScanline(tif, row.data(), 0, 0) == 1 && !row.empty() ? row[0] : -1;
        TIFFClose(tif);
        return value;
    }
    static bool numberChar(char c)
    {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == '+' || c == '-';
    }
    // The output with every "<number> seconds" made "S seconds"; a number
    // starts at a digit.
    static std::string withoutSeconds(const std::string &text)
    {
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(" seconds"); at != std::string::npos;
             at = text.find(" seconds", at + 1))
        {
            size_t start = at;
            while (start > from && numberChar(text[start - 1]))
                --start;
            while (start < at && !(text[start] >= '0' && text[start] <= '9'))
                ++start;
            if (start == at)
                continue;
            out.append(text, from, start - from);
            out += 'S';
            from = at;
        }
        out.append(text, from, std::string::npos);
        return out;
    }
    // True when some line holds ": <number> seconds" at its end.
    static bool hasSecondsFigure(const std::string &text)
    {
        for (size_t at = text.find(" seconds\n"); at != std::string::npos;
             at = text.find(" seconds\n", at + 1))
        {
            size_t start = at;
            while (start > 0 && numberChar(text[start - 1]))
                --start;
            if (start < at && start >= 2 && text.compare(start - 2, 2, ": ") == 0)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(RenderProjects, VerboseAndTerseLines)
{
    writeProject();
    // Standard output a pipe, as a log file: a line per event.
    Result r = run(theRender, {"--layer", "out1", "1", "2", "1", "p.vonk"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSeconds(r.output),
              "Rendering 'out1' frame 1 in range 1 to 2\n"
              "Completed out1 frame 1 in range 1 to 2: S seconds\n"
              "Rendering 'out1' frame 2 in range 1 to 2\n"
              "Completed out1 frame 2 in range 1 to 2: S seconds\n"
              "Rendering complete\n");
    EXPECT_TRUE(hasSecondsFigure(r.output));
    EXPECT_TRUE(exists("out1.0002.tif"));
    EXPECT_FALSE(exists("beauty.0002.tif"));

    // Tiling makes the lines terse.
    r = run(theRender, {"--tile", "--layer", "out1", "1", "1", "1", "p.vonk"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSeconds(r.output),
              "Rendering frame 1 of 1 to 1\ncompleted in S seconds\nRendering complete\n");

    // On a terminal a frame's line is ended by its completion: overwritten
    // after a carriage return, or continued in the terse form.
    myTerminal = true;
    r = run(theRender, {"--layer", "out1", "1", "2", "1", "p.vonk"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSeconds(r.output),
              "Rendering 'out1' frame 1 in range 1 to 2\r"
              "Completed out1 frame 1 in range 1 to 2: S seconds\n"
              "Rendering 'out1' frame 2 in range 1 to 2\r"
              "Completed out1 frame 2 in range 1 to 2: S seconds\n"
              "Rendering complete\n");
    r = run(theRender, {"--terse", "--layer", "out1", "1", "1", "1", "p.vonk"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSeconds(r.output),
              "Rendering frame 1 of 1 to 1 completed in S seconds\nRendering complete\n");
}

// Command lines over a real project: jobs, ranges and globals, and the
// outputs that --layer cannot find.
TEST_F(RenderProjects, JobsRangesAndGlobals)
{
    writeProject();
    // Layer jobs run in name order: beauty before out1.
    Result r = run(theRender, {"--layer", "out1", "1", "1", "1", "--layer", "beauty", "3", "3",
                               "1", "p.vonk"});
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.output.find("'beauty' frame 3"), r.output.find("'out1' frame 1")) << r.output;
    EXPECT_TRUE(exists("beauty.0003.tif"));
    EXPECT_FALSE(exists("beauty.0002.tif"));
    EXPECT_EQ(firstSample("out1.0001.tif"), 64);

    // --start and --end replace every output's range; --global reaches the
    // pixels through the expression, an unknown global is passed over.
    r = run(theRender, {"--start", "5", "--end", "6", "--global", "LEVEL", "0.5", "--global",
                        "NOTHERE", "1", "p.vonk"});
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char *file : {"out1.0005.tif", "out1.0006.tif", "beauty.0005.tif",
                             "beauty.0006.tif"})
        EXPECT_EQ(firstSample(file), 128) << file;
    EXPECT_FALSE(exists("out1.0002.tif"));
    EXPECT_FALSE(exists("beauty.0007.tif"));

    const struct
    {
        const char *layer;
        std::string output;
    } refused[] = {
        {"nosuch", "Cannot find Image Out node 'nosuch'.\n"},
        {"c", "'c' is not an Image Out node.\n"},
    };
    for (const auto &c : refused)
    {
        r = run(theRender, {"--layer", "out1", "9", "9", "1", "--layer", c.layer, "9", "9", "1",
                            "p.vonk"});
        EXPECT_EQ(r.status, 255) << c.layer;
        EXPECT_EQ(r.output, c.output);
        EXPECT_FALSE(exists("out1.0009.tif"));
    }
}

// A frame that fails prints its ERROR lines and makes the status 1; an
// increment below 1 ends the render at once, also with status 1.
TEST_F(RenderProjects, FailuresGiveStatusOne)
{
    // Frame 2 of the input holds a Deflate strip that is no Deflate stream:
    // its header reads, its pixels do not.
    for (int frame = 1; frame <= 2; ++frame)
    {
        TIFF *tif = TIFFOpen((myDir + "/in.000" + std::to_string(frame) + ".tif").c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 64u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 64u);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64u);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        std::vector<uint8_t> pixels(64 * 64 * 3, 90);
        if (frame == 1)
            TIFFWriteEncodedStrip(tif, 0, pixels.data(), tmsize_t(pixels.size()));
        else
            TIFFWriteRawStrip(tif, 0, pixels.data(), 100);
        TIFFClose(tif);
    }
    std::ofstream(myDir + "/f.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "in = imagein(  )\n{\n  full.file_info.file_id: \"in.$F4.tif\";\n}\n"
           "out1 = imageout( in )\n{\n  path.format: tiff;\n"
           "  path.file_id: \"o.$F4.tif\";\n  range.begin: 1;\n  range.end: 2;\n}\n";
    Result r = run(theRender, {"f.vonk"});
    EXPECT_EQ(r.status, 1);
    const std::string reason = "Unable to read TIFF file 'in.0002.tif': Decoding error at "
                               "scanline 0";
    const std::string expected = "Rendering 'out1' frame 1 in range 1 to 2\n"
                                 "Completed out1 frame 1 in range 1 to 2: S seconds\n"
                                 "Rendering 'out1' frame 2 in range 1 to 2\n"
                                 "ERROR: Incomplete render of 'out1' frame 2 in range 1 to 2\n"
                                 "\tFailed because : " + reason;
    EXPECT_EQ(withoutSeconds(r.output).substr(0, expected.size()), expected) << r.output;
    EXPECT_NE(r.output.find("\nRendering failed: " + reason), std::string::npos) << r.output;
    // The log says what the failed render left of its range.
    EXPECT_NE(r.output.find("\nFailed at frame 2: frame 1 written; 2 not\n"), std::string::npos)
        << r.output;
    EXPECT_TRUE(exists("o.0001.tif"));
    // A frame that fails before it is computed (the input has no frame 3)
    // is the frame the failure is told at.
    r = run(theRender, {"--start", "1", "--end", "3", "--incr", "2", "f.vonk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Rendering failed: Frame 3 is out of range in node 'in'\n"
                            "Failed at frame 3: frame 1 written; 3 not\n"),
              std::string::npos)
        << r.output;

    writeProject();
    r = run(theRender, {"--incr", "0", "p.vonk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Rendering failed: Range increment of 'out1' must be at least 1\n");
}

// A range whose start comes after its end is refused naming the output and
// the range, whether the options or a layer give it; nothing is written.
TEST_F(RenderProjects, ReversedRangeIsNamed)
{
    writeProject();
    const struct
    {
        std::vector<std::string> args;
        const char *told;
    } cases[] = {
        {{"--start", "10", "--end", "1", "p.vonk"}, "Frame range 10 to 1 of 'out1' is reversed"},
        // Only the start given: the output's own end (2) comes before it.
        {{"--start", "5", "p.vonk"}, "Frame range 5 to 2 of 'out1' is reversed"},
        {{"--layer", "beauty", "3", "2", "1", "p.vonk"},
         "Frame range 3 to 2 of 'beauty' is reversed"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.told);
        Result r = run(theRender, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, std::string("Rendering failed: ") + c.told +
                                ": its start comes after its end\n");
        DIR *dir = opendir(myDir.c_str());
        ASSERT_NE(dir, nullptr);
        while (const dirent *e = readdir(dir))
            EXPECT_EQ(std::string(e->d_name).find(".tif"), std::string::npos) << e->d_name;
        closedir(dir);
    }
}

// A temporary folder that cannot be used does not stop the render: the
// next variable's folder, and after them the system's, takes its place,
// with a warning on standard error naming the variable and both folders.
TEST_F(RenderProjects, UnusableTemporaryFolderIsPassedOver)
{
    writeProject();
    myCaptureErrors = true;
    OSUnusableFolders unusable(myDir);
    const std::string fallback = myDir + "/fallback";
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    const std::vector<std::string> args = {"--layer", "out1", "1", "1", "1", "p.vonk"};
    for (const OSUnusableFolder &f : unusable.folders())
    {
        SCOPED_TRACE(f.what);
        Result r = run(theRender, args, {"VONK_TMPDIR=" + f.path, "TMPDIR=" + fallback});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.errors, OSunusableFolderWarning("VONK_TMPDIR", f.path, f.why, fallback));
        EXPECT_EQ(withoutSeconds(r.output), "Rendering 'out1' frame 1 in range 1 to 1\n"
                                            "Completed out1 frame 1 in range 1 to 1: S seconds\n"
                                            "Rendering complete\n");
        EXPECT_TRUE(exists("out1.0001.tif"));
        std::remove((myDir + "/out1.0001.tif").c_str());
    }
    // Every variable's folder passed over, in order: the system's is used.
    const std::vector<OSUnusableFolder> &bad = unusable.folders();
    Result r = run(theRender, args,
                   {"VONK_TMPDIR=" + bad.front().path, "TMPDIR=", "TEMP=" + bad.back().path});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string system = OSsystemTempFolder();
    EXPECT_EQ(r.errors,
              OSunusableFolderWarning("VONK_TMPDIR", bad.front().path, bad.front().why, system) +
                  OSunusableFolderWarning("TEMP", bad.back().path, bad.back().why, system));
    EXPECT_TRUE(exists("out1.0001.tif"));
}

// The bundled example renders as scripts/run.sh runs it: from the top of
// the tree, into out/.
TEST_F(RenderProjects, BundledExampleWritesItsImage)
{
    ASSERT_EQ(mkdir((myDir + "/examples").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((myDir + "/out").c_str(), 0755), 0);
    for (const char *file : {"example.vonk", "icon.tif"})
    {
        std::ifstream from(std::string(VONK_SOURCE_DIR) + "/examples/" + file, std::ios::binary);
        std::ofstream(myDir + "/examples/" + file, std::ios::binary) << from.rdbuf();
    }
    Result r = run(theRender, {"examples/example.vonk"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(firstSample("out/example.0001.tif"), -1);
}

namespace
{

// An 8-bit image as doubles 0 to 1, rows top first.
// Its data window may start left of and above the frame (x0, y0 <= 0).
struct Plane
{
    int width = 0, height = 0, channels = 0;
    int x0 = 0, y0 = 0;
    std::vector<double> v;
    size_t index(int x, int y, int c) const
    {
        return (size_t(y - y0) * size_t(width) + size_t(x - x0)) * size_t(channels) + size_t(c);
    }
    double &at(int x, int y, int c) { return v[index(x, y, c)]; }
    double get(int x, int y, int c) const
    {
        // The backing colour (0) beyond the data window.
        if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height)
            return 0.0;
        return v[index(x, y, c)];
    }
};

Plane
makePlane(int width, int height, int channels)
{
    Plane p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.v.assign(size_t(width) * size_t(height) * size_t(channels), 0.0);
    return p;
}

void
quantise(Plane &p)
{
    for (double &v : p.v)
        v = std::floor(std::min(1.0, std::max(0.0, v)) * 255.0 + 0.5) / 255.0;
}

bool
writeTiff8(const std::string &file, const Plane &p, bool unassociatedAlpha)
{
    TIFF *tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(p.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(p.height));
    if (p.channels == 4)
    {
        uint16_t extra = unassociatedAlpha ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    std::vector<uint8_t> row(size_t(p.width) * size_t(p.channels));
    for (int y = 0; y < p.height; ++y)
    {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(std::lround(p.v[size_t(y) * row.size() + i] * 255.0));
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) != 1)
        {
            TIFFClose(tif);
            return false;
        }
    }
    TIFFClose(tif);
    return true;
}

bool
readTiff8(const std::string &file, Plane &p)
{
    TIFF *tif = TIFFOpen(file.c_str(), "r");
    if (!tif)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t channels = 0, bits = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    bool ok = bits == 8;
    p = makePlane(int(w), int(h), channels);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; ok && y < h; ++y)
    {
        ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
        for (size_t i = 0; ok && i < size_t(w) * channels; ++i)
            p.v[size_t(y) * size_t(w) * channels + i] = row[i] / 255.0;
    }
    TIFFClose(tif);
    return ok;
}

// One direction of a separable filter: out(i) = sum over taps of
// weight * in(centre(i) + offset); horizontal when dx is 1.
Plane
filter1D(const Plane &in, int outX0, int outY0, int outWidth, int outHeight, bool horizontal,
         const std::function<void(int, double &, std::vector<std::pair<int, double>> &)> &taps)
{
    Plane out = makePlane(outWidth, outHeight, in.channels);
    out.x0 = outX0;
    out.y0 = outY0;
    std::vector<std::pair<int, double>> list;
    for (int y = out.y0; y < out.y0 + out.height; ++y)
        for (int x = out.x0; x < out.x0 + out.width; ++x)
        {
            double unused = 0.0;
            list.clear();
            taps(horizontal ? x : y, unused, list);
            for (int c = 0; c < in.channels; ++c)
            {
                double sum = 0.0;
                for (const auto &t : list)
                    sum += t.second * (horizontal ? in.get(t.first, y, c) : in.get(x, t.first, c));
                out.at(x, y, c) = sum;
            }
        }
    return out;
}

// The Mitchell-Netravali cubic with B = C = 1/3.
double
mitchell(double x)
{
    const double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
                (8 * B + 24 * C)) / 6;
    return 0.0;
}

// The reference of one frame: A (premultiplied on reading) over B, gamma
// 2.2 on RGB, the 4-pixel Gaussian, the Mitchell half-size resize, 8 bits
// after each step.
Plane
referenceFrame(const Plane &a, const Plane &b)
{
    const int w = a.width, h = a.height;
    Plane over = makePlane(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The reader premultiplies A's colour, in 8 bits.
            const double alpha = a.get(x, y, 3);
            for (int c = 0; c < 3; ++c)
                over.at(x, y, c) = std::floor(a.get(x, y, c) * alpha * 255.0 + 0.5) / 255.0 +
                                   b.get(x, y, c) * (1.0 - alpha);
            over.at(x, y, 3) = 1.0;
        }
    quantise(over);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                over.at(x, y, c) = std::pow(over.at(x, y, c), 1.0 / 2.2);
    quantise(over);

    // The Gaussian of size 4 over five taps: each weight the integral of
    // the cut and lowered Gaussian of a size s over the tap's pixel (the
    // outer ones from the kernel's end), s chosen so that the taps have the
    // variance of the size asked for, (4 / (4 sqrt 2))^2 = 0.5.
    const double A = 0.5241154457, Bk = 0.02166377248;
    double kernel[5] = {};
    auto taps = [&](double s) {
        const double r = s / 2, a = 1.0 - (5.0 - s) / 2 - r;
        auto F = [&](double x) { return A * std::erf(2 * x / r) - Bk * x / r; };
        kernel[0] = kernel[4] = F(a) - F(-r);
        kernel[1] = kernel[3] = F(a + 1) - F(a);
        kernel[2] = F(0.5) - F(-0.5);
        return 2 * (4 * kernel[0] + kernel[1]);
    };
    double low = 3.0, high = 5.0;
    for (int step = 0; step < 50; ++step)
        (taps((low + high) / 2) < 0.5 ? low : high) = (low + high) / 2;
    taps(high);
    auto gauss = [&](int at, double &, std::vector<std::pair<int, double>> &list) {
        for (int k = 0; k < 5; ++k)
            list.emplace_back(at + k - 2, kernel[k]);
    };
    // The blur's result reaches two pixels beyond the frame on every side.
    Plane blurred = filter1D(over, -2, 0, w + 4, h, true, gauss);
    blurred = filter1D(blurred, -2, -2, w + 4, h + 4, false, gauss);
    quantise(blurred);

    // Half size: output pixel i is centred on input 2i + 0.5; the filter
    // is stretched by 2 and its weights normalised.
    auto half = [&](int at, double &, std::vector<std::pair<int, double>> &list) {
        const double centreAt = 2.0 * at + 0.5;
        double sum = 0.0;
        for (int j = int(std::floor(centreAt - 4.0)); j <= int(std::ceil(centreAt + 4.0)); ++j)
        {
            const double weight = mitchell((j - centreAt) / 2.0);
            if (weight != 0.0)
            {
                list.emplace_back(j, weight);
                sum += weight;
            }
        }
        for (auto &t : list)
            t.second /= sum;
    };
    Plane resized = filter1D(blurred, 0, -2, w / 2, h + 4, true, half);
    resized = filter1D(resized, 0, 0, w / 2, h / 2, false, half);
    quantise(resized);
    return resized;
}

} // namespace

// The front end's script commands rendered through the renderer, against a
// reference computed here from the operations' formulas. The frames come
// from the input sequence's first and last files.
TEST_F(RenderProjects, FrontEndChainMatchesTheReference)
{
    const int w = 400, h = 300;
    std::vector<Plane> as, bs;
    for (int frame = 1; frame <= 2; ++frame)
    {
        Plane a = makePlane(w, h, 4), b = makePlane(w, h, 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Sharp edges and ramps, different per frame.
                const bool square = (x / 40 + y / 30 + frame) % 2 == 0;
                a.at(x, y, 0) = square ? 0.9 : 0.2;
                a.at(x, y, 1) = double((x * frame) % 256) / 255.0;
                a.at(x, y, 2) = double(y % 256) / 255.0;
                a.at(x, y, 3) = x < 200 ? double((x + y) % 256) / 255.0 : (square ? 1.0 : 0.0);
                b.at(x, y, 0) = double((3 * x + y) % 256) / 255.0;
                b.at(x, y, 1) = square ? 0.1 : 0.8;
                b.at(x, y, 2) = 0.5;
            }
        quantise(a);
        quantise(b);
        const std::string n = "000" + std::to_string(frame);
        ASSERT_TRUE(writeTiff8(myDir + "/a." + n + ".tif", a, true));
        ASSERT_TRUE(writeTiff8(myDir + "/b." + n + ".tif", b, false));
        as.push_back(a);
        bs.push_back(b);
    }
    Result r = run(theBin + "vonk",
                   {"--render", "a.0001.tif", "a.0002.tif", "--over", "b.0001.tif", "b.0002.tif",
                    "--gamma", "2.2", "--blur", "0.01f", "--resize", "0.5f", "0.5f", "--write",
                    "tiff", "out.$F4.tif"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(exists("out.0003.tif"));
    for (int frame = 1; frame <= 2; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Plane out;
        ASSERT_TRUE(readTiff8(myDir + "/out.000" + std::to_string(frame) + ".tif", out));
        const Plane expected = referenceFrame(as[size_t(frame - 1)], bs[size_t(frame - 1)]);
        ASSERT_EQ(out.width, expected.width);
        ASSERT_EQ(out.height, expected.height);
        ASSERT_GE(out.channels, 3);
        int worst = 0, wx = 0, wy = 0, wc = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const int d = int(std::lround(std::fabs(out.at(x, y, c) - expected.get(x, y, c)) * 255.0));
                    if (d > worst)
                    {
                        worst = d;
                        wx = x;
                        wy = y;
                        wc = c;
                    }
                }
        EXPECT_LE(worst, 1) << "at " << wx << "," << wy << " channel " << wc << ": "
                            << out.at(wx, wy, wc) * 255 << " against "
                            << expected.get(wx, wy, wc) * 255;
    }
}

// A straight colour premultiplied and unpremultiplied again renders back
// to itself within one level.
TEST_F(RenderProjects, UnpremultiplyUndoesPremultiply)
{
    std::ofstream(myDir + "/u.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n"
           "  color.red: 0.8;\n  color.green: 0.4;\n  color.blue: 0.2;\n  color.alpha: 0.5;\n"
           "  size.width: 4;\n  size.height: 3;\n}\n"
           "pm = premultiply( c )\n{\n}\n"
           "um = unpremultiply( pm )\n{\n}\n"
           "out = imageout( um )\n{\n  path.format: tiff;\n"
           "  path.file_id: \"u.$F4.tif\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
    Result r = run(theRender, {"u.vonk"});
    ASSERT_EQ(r.status, 0) << r.output;
    TIFF *tif = TIFFOpen((myDir + "/u.0001.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint16_t samples = 0;
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    ASSERT_EQ(samples, 4);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
    ASSERT_EQ(TIFFReadScanline(tif, row.data(), 1, 0), 1);
    TIFFClose(tif);
    const double straight[4] = {0.8, 0.4, 0.2, 0.5};
    for (size_t x = 0; x < 4; ++x)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(row[4 * x + c], std::floor(straight[c] * 255 + 0.5), 1.0)
                << "pixel " << x << " channel " << c;
}

// Frames of small images are computed each on one thread, as many at once
// as there are processors: every frame is the bytes one processor writes,
// each frame its own (the red follows the frame), and the progress comes
// in frame order.
TEST_F(RenderProjects, SmallFramesAreTheSameOnAnyNumberOfProcessors)
{
    std::ofstream(myDir + "/small.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n"
           "  color.red: constant 0@-10000 expression( \"$F / 40\" ) 0@10000 constant;\n"
           "  color.green: 0.5;\n  color.alpha: 0.6;\n"
           "  size.width: 96;\n  size.height: 64;\n}\n"
           "lit = brightness( c )\n{\n  brightness: 1.2;\n}\n"
           "bg = color(  )\n{\n  color.blue: 0.7;\n  size.width: 96;\n  size.height: 64;\n}\n"
           "comp = over( lit, bg )\n{\n}\n"
           "o = imageout( comp )\n{\n  path.format: tiff;\n"
           "  path.file_id: \"small.$F4.tif\";\n  range.begin: 1;\n  range.end: 30;\n}\n";
    auto bytesOf = [this](int f) {
        char name[32];
        snprintf(name, sizeof name, "/small.%04d.tif", f);
        std::ifstream in(myDir + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::vector<std::string> first;
    for (const char *processors : {"1", "3", "8"})
    {
        SCOPED_TRACE(processors);
        Result r = run(theRender, {"--processors", processors, "--terse", "small.vonk"});
        ASSERT_EQ(r.status, 0) << r.output;
        size_t at = 0;
        for (int f = 1; f <= 30; ++f)
        {
            at = r.output.find("Rendering frame " + std::to_string(f) + " of 1 to 30", at);
            ASSERT_NE(at, std::string::npos) << f << r.output;
            const std::string bytes = bytesOf(f);
            ASSERT_FALSE(bytes.empty()) << f;
            if (first.size() < 30)
                first.push_back(bytes);
            else
                EXPECT_TRUE(bytes == first[size_t(f - 1)]) << "frame " << f;
        }
    }
    EXPECT_FALSE(first[0] == first[29]);
}

// A hang-up, interrupt, quit or terminate signal in the middle of a render
// ends it after the frames in flight (with four processors, three frames are
// in flight when frame 2 is reported): status 128 + the signal, no temporary
// file left, every frame written whole, a completion line only for a frame
// on disk and no "Rendering complete".
TEST_F(RenderProjects, SignalsStopTheRenderCleanly)
{
    std::ofstream(myDir + "/long.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  color.red: 0.5;\n  size.width: 2048;\n  size.height: 1024;\n}\n"
           "o = imageout( c )\n{\n  path.format: tiff;\n"
           "  path.file_id: \"long.$F4.tif\";\n  range.begin: 1;\n  range.end: 100;\n}\n";
    auto frameName = [](int f) {
        char name[32];
        snprintf(name, sizeof name, "long.%04d.tif", f);
        return std::string(name);
    };
    // Reserved and device temporaries hold "tmp." in their names.
    auto countTemporaries = [this]() {
        int temporaries = 0;
        if (DIR *dir = opendir(myDir.c_str()))
        {
            while (dirent *e = readdir(dir))
                temporaries += std::string(e->d_name).find("tmp.") != std::string::npos;
            closedir(dir);
        }
        return temporaries;
    };
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    {
        SCOPED_TRACE(sig);
        Result r = run(theRender, {"--processors", "4", "long.vonk"}, {}, sig,
                       "Rendering 'o' frame 2 ");
        EXPECT_EQ(r.status, 128 + sig) << r.output;
        EXPECT_NE(r.output.find("Stopped by SIG"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Rendering complete"), std::string::npos) << r.output;
        // Once the stop is said, no frame starts and none is reported done.
        const std::string after = r.output.substr(std::min(r.output.find("Stopped by SIG"),
                                                           r.output.size()));
        EXPECT_EQ(after.find("Rendering 'o'"), std::string::npos) << r.output;
        EXPECT_EQ(after.find("Completed"), std::string::npos) << r.output;
        for (size_t at = r.output.find("Completed o frame "); at != std::string::npos;
             at = r.output.find("Completed o frame ", at + 1))
        {
            const int frame = atoi(r.output.c_str() + at + 18);
            EXPECT_TRUE(exists(frameName(frame))) << "reported frame " << frame << "\n"
                                                  << r.output;
        }
        // The log's last line says which frames of the range are on disk
        // and which are not, every one of them once.
        std::vector<int> said, notSaid;
        EXPECT_TRUE(framesSaid(r.output, "\nStopped: ", true, said) &&
                    framesSaid(r.output, "\nStopped: ", false, notSaid))
            << r.output;
        EXPECT_EQ(said.size() + notSaid.size(), 100u) << r.output;
        for (int f : said)
            EXPECT_TRUE(exists(frameName(f))) << "said written: " << f << "\n" << r.output;
        for (int f : notSaid)
            EXPECT_FALSE(exists(frameName(f))) << "said not written: " << f << "\n" << r.output;
        int frames = 0;
        for (int f = 1; f <= 100; ++f)
        {
            const std::string name = frameName(f);
            if (!exists(name))
                continue;
            ++frames;
            EXPECT_EQ(firstSample(name), 128) << name;
            std::remove((myDir + "/" + name).c_str());
        }
        EXPECT_GE(frames, 1);
        EXPECT_LT(frames, 100);
        EXPECT_EQ(countTemporaries(), 0);
    }

    // A run killed outright leaves the temporaries of its frames in flight;
    // the next run into the folder removes them, as their process is gone.
    Result killed = run(theRender, {"--processors", "4", "long.vonk"}, {}, SIGKILL,
                        "Rendering 'o' frame 2 ");
    EXPECT_EQ(killed.status, -1) << killed.output;
    EXPECT_GE(countTemporaries(), 1);
    Result next = run(theRender, {"--start", "1", "--end", "1", "long.vonk"});
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(countTemporaries(), 0);
}
