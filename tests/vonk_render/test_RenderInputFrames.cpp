// Sequences whose frames do not fit, and projects that loaded with errors,
// rendered by the built program: a frame of another size or a damaged file
// fails its frame with a message naming the file (and both sizes), and a
// render of a project whose load reported errors says so at the end.

#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <string>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

class RenderInputFrames : public VRProgramTest
{
protected:
    // Writes in.NNNN.tif for the frames first to last: a colour of the size.
    void writeFrames(int first, int last, int width, int height)
    {
        std::ofstream(myDir + "/make.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "c = color(  )\n{\n  color.red: 0.5;\n  color.alpha: 0.5;\n  size.width: "
            << width << ";\n  size.height: " << height
            << ";\n}\n"
               "o = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"in.$F4.tif\";\n"
               "  range.begin: "
            << first << ";\n  range.end: " << last << ";\n}\n";
        ASSERT_EQ(run(theRender, {"make.vonk"}).status, 0);
    }
    // Reads in.NNNN.tif into out.NNNN.tif for frames 1 to 4.
    VRResult readFrames(const std::string &extra = "")
    {
        std::ofstream(myDir + "/read.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "in = imagein(  )\n{\n  full.file_info.file_id: \"in.$F4.tif\";\n}\n"
               "out1 = imageout( in )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n  range.begin: 1;\n  range.end: 4;\n"
            << extra << "}\n";
        return run(theRender, {"read.vonk"});
    }
    bool exists(const std::string &file) const
    {
        return access((myDir + "/" + file).c_str(), F_OK) == 0;
    }
};

} // namespace

// A frame of another size, larger or smaller, and a file cut short: the
// render stops at that frame with status 1 and names the file; the frames
// before it are written, the frame itself is not.
TEST_F(RenderInputFrames, FramesThatDoNotFitFailLoudly)
{
    const struct
    {
        int width, height;
        bool truncate;
        std::string message;
    } cases[] = {
        {8, 5, false, "The image in.0003.tif is 8x5, not the 4x3 of its sequence in node 'in'"},
        {2, 2, false, "The image in.0003.tif is 2x2, not the 4x3 of its sequence in node 'in'"},
        {4, 3, true, "The file 'in.0003.tif' is damaged: it cannot be read as an image"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.message);
        for (int f = 1; f <= 4; ++f)
            std::remove((myDir + "/out." + std::to_string(1000 + f).substr(1) + ".tif").c_str());
        writeFrames(1, 4, 4, 3);
        writeFrames(3, 3, c.width, c.height);
        if (c.truncate)
        {
            ASSERT_EQ(truncate((myDir + "/in.0003.tif").c_str(), 100), 0);
        }
        const VRResult r = readFrames();
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_TRUE(exists("out.0002.tif"));
        EXPECT_FALSE(exists("out.0003.tif"));
    }
    // A missing frame keeps its own message.
    writeFrames(1, 4, 4, 3);
    std::remove((myDir + "/in.0003.tif").c_str());
    const VRResult r = readFrames();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Unable to open file 'in.0003.tif' for read"), std::string::npos)
        << r.output;
}

// A misspelt parameter and a value that does not read would fall back to
// their defaults: the load prints both under the file's name and the job
// fails before a frame is written (status 255).
TEST_F(RenderInputFrames, LoadErrorsFailTheJob)
{
    writeFrames(1, 4, 4, 3);
    myCaptureErrors = true;
    VRResult r = readFrames("  quallity: 2;\n  overwrite: maybe;\n");
    EXPECT_EQ(r.status, 255) << r.output;
    EXPECT_FALSE(exists("out.0001.tif"));
    EXPECT_EQ(r.errors.rfind("Error loading Vonk project file 'read.vonk':\n", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("Couldn't find parameter quallity for node out1"), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("Couldn't load parameter overwrite for node out1 (maybe)"),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(r.output.find("Rendering"), std::string::npos) << r.output;

    // A clean load renders, and adds nothing.
    r = readFrames();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(exists("out.0004.tif"));
    EXPECT_EQ(r.errors, "");
}

// A FIFO or a folder given as the project is refused before it is opened
// (a FIFO would block the read for good), with the name in the message.
TEST_F(RenderInputFrames, ProjectThatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(mkfifo((myDir + "/fifo.vonk").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((myDir + "/folder.vonk").c_str(), 0700), 0);
    myCaptureErrors = true;
    for (const char *project : {"fifo.vonk", "folder.vonk"})
    {
        const VRResult r = run(theRender, {project});
        EXPECT_EQ(r.status, 255) << r.output;
        EXPECT_NE(r.errors.find(std::string("Error loading Vonk project file '") + project +
                                "':\nIt is not a regular file"),
                  std::string::npos)
            << r.errors;
    }
}
