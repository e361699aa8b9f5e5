// The files a job reads besides its footage are inputs too: the project
// file itself (by name, through a frame pattern, another spelling, a
// symbolic or a hard link) and the file of every file parameter of a node
// upstream (an image input's proxy level, the project a file group reads). An output that names one is
// refused before anything is written, naming the node and the file, and the
// file stays as it was; outputs beside them, or whose frames never name
// them, render as ever.

#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";
const std::string theFrontEnd = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk";

class RenderOwnInputs : public VRProgramTest
{
protected:
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    std::string bytesOf(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string &name, const std::string &text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // One colour node into an output over the range, through the given
    // node text (which reads the colour as "c" and is named "mid").
    static std::string project(const std::string &output, int first, int last,
                               const std::string &mid = "")
    {
        return std::string("version 2.2 \"01-May-2002\";\n"
                           "c = color(  )\n{\n  size.width: 4;\n  size.height: 2;\n}\n") +
               mid + "o = imageout( " + (mid.empty() ? "c" : "mid") +
               " )\n{\n  path.format: tiff;\n  path.file_id: \"" + output +
               "\";\n  range.begin: " + std::to_string(first) +
               ";\n  range.end: " + std::to_string(last) + ";\n}\n";
    }
};

} // namespace

TEST_F(RenderOwnInputs, OutputsNamingAFileTheJobReadsAreRefused)
{
    // A small TIFF for the image input's levels to read.
    write("make.vonk", project("frame.tif", 1, 1));
    VRResult made = run(theRender, {"make.vonk"});
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string image = bytesOf("frame.tif");

    const std::string proxyInput =
        "mid = imagein(  )\n{\n  full.file_info.file_id: \"frame.tif\";\n"
        "  medium.file_info.file_id: \"proxy.$F4.tif\";\n}\n";
    const struct
    {
        const char *what;
        std::string program;
        std::string projectFile;
        std::string text;
        // Made before the run: a symbolic or a hard link to the project.
        std::string symlink, hardlink;
        // The file that must be named and kept.
        std::string named, kept;
        const char *how;
    } cases[] = {
        {"the project's own name", theRender, "shot.vonk", project("shot.vonk", 1, 1), "", "",
         "shot.vonk", "shot.vonk", "as its project file"},
        {"a frame pattern that names the project", theRender, "0001.vonk",
         project("$F4.vonk", 1, 3), "", "", "0001.vonk", "0001.vonk", "as its project file"},
        {"the project through ./", theRender, "shot.vonk", project("./shot.vonk", 1, 1), "", "",
         "./shot.vonk", "shot.vonk", "as its project file"},
        {"a symbolic link to the project", theRender, "shot.vonk", project("link.vonk", 1, 1),
         "link.vonk", "", "link.vonk", "shot.vonk", "as its project file"},
        {"a hard link to the project", theRender, "shot.vonk", project("hard.vonk", 1, 1), "",
         "hard.vonk", "hard.vonk", "shot.vonk", "as its project file"},
        {"the project, through the front end", theFrontEnd, "shot.vonk",
         project("shot.vonk", 1, 1), "", "", "shot.vonk", "shot.vonk", "as its project file"},
        {"an image input's footage", theRender, "shot.vonk", project("frame.tif", 1, 1, proxyInput),
         "", "", "frame.tif", "frame.tif", "through node 'mid'"},
        {"an image input's proxy level at another frame", theRender, "shot.vonk",
         project("proxy.$F4.tif", 1, 2, proxyInput), "", "", "proxy.0002.tif", "proxy.0002.tif",
         "through node 'mid'"},
        {"the project a file group reads", theRender, "shot.vonk",
         project("sub.vonk", 1, 1, "mid = filegroup(  ) { file { file_id: \"sub.vonk\"; } }\n"),
         "", "", "sub.vonk", "sub.vonk", "through node 'mid'"},
    };
    write("sub.vonk", "version 2.2 \"01-May-2002\";\n"
                      "inner = color(  )\n{\n  size.width: 4;\n  size.height: 2;\n}\n"
                      "output inner 0;\n");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        write(c.projectFile, c.text);
        write("proxy.0002.tif", image);
        if (!c.symlink.empty())
        {
            ASSERT_EQ(symlink(c.projectFile.c_str(), path(c.symlink).c_str()), 0);
        }
        if (!c.hardlink.empty())
        {
            ASSERT_EQ(link(path(c.projectFile).c_str(), path(c.hardlink).c_str()), 0);
        }
        const std::string before = bytesOf(c.kept);
        VRResult r = c.program == theFrontEnd ? run(c.program, {"--render", c.projectFile})
                                              : run(c.program, {c.projectFile});
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Rendering failed: Image Out node 'o' would write over '" +
                                c.named + "', which this render reads " + c.how),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("Rendering complete"), std::string::npos) << r.output;
        EXPECT_TRUE(bytesOf(c.kept) == before) << c.kept << " was written over";
        for (const std::string &made : {c.symlink, c.hardlink})
        {
            if (!made.empty())
            {
                EXPECT_EQ(unlink(path(made).c_str()), 0);
            }
        }
    }
    EXPECT_TRUE(bytesOf("frame.tif") == image);
}

// Outputs beside the project, or whose frames the project's name never
// matches, render: the job is refused only for a file it reads.
TEST_F(RenderOwnInputs, OutputsBesideTheInputsRender)
{
    const struct
    {
        const char *what;
        std::string projectFile;
        std::string output;
        int first, last;
        std::vector<std::string> written;
    } cases[] = {
        {"another name beside the project", "shot.vonk", "shot.tif", 1, 1, {"shot.tif"}},
        {"the project's pattern at frames it does not name", "0001.vonk", "$F4.vonk", 2, 3,
         {"0002.vonk", "0003.vonk"}},
        {"a frame pattern of another extension", "0001.vonk", "$F4.tif", 1, 2,
         {"0001.tif", "0002.tif"}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = project(c.output, c.first, c.last);
        write(c.projectFile, text);
        VRResult r = run(theRender, {c.projectFile});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Rendering complete"), std::string::npos) << r.output;
        EXPECT_EQ(bytesOf(c.projectFile), text);
        for (const std::string &file : c.written)
            EXPECT_EQ(bytesOf(file).compare(0, 2, "II"), 0) << file << " holds no TIFF";
    }
}
