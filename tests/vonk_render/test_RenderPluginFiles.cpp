// The batch programs on plug-in folders a farm can have: a plug-in copy
// cut short (a copy to a shared folder still being written), files that are
// no plug-in of this machine, a folder of the path that cannot be read and
// a folder without the reader a project needs. A file or folder that
// fails is told, naming it and why, and the program runs on with the
// plug-ins that load: the frames are written with the build's tiff
// plug-in.

#include "VRProgramTest.h"
#include "VRTiff.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const std::string theBin = std::string(VONK_BINARY_DIR) + "/gbin/bin/";
const std::string theBuiltPlugins = std::string(VONK_BINARY_DIR) + "/gbin/plugIns";

std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RenderPluginFiles : public VRProgramTest
{
protected:
    void SetUp() override
    {
        VRProgramTest::SetUp();
        myPng = readFile(theBuiltPlugins + "/png.so");
        ASSERT_GT(myPng.size(), 20000u);
        myInput.width = 3;
        myInput.height = 2;
        myInput.channels = 3;
        for (int i = 0; i < 18; ++i)
            myInput.v.push_back(double(i * 13 % 256));
        for (const char *name : {"in.0001.tif", "in.0002.tif"})
            ASSERT_TRUE(VRwriteTiff(myDir + "/" + name, myInput, false));
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "A = imagein(  )\n{\n  full.file_info.file_id: \"in.$F4.tif\";\n}\n"
               "out = imageout( A )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
        std::ofstream(myDir + "/r.retime") << "input.path.file_id: \"in.$F4.tif\";\n"
                                              "output.path.file_id: \"out.$F4.tif\";\n"
                                              "operation: frame_rounding;\n";
    }

    // A folder below the test's directory holding the files given.
    std::string folder(const std::string &name,
                       const std::vector<std::pair<std::string, std::string>> &files)
    {
        const std::string path = myDir + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        for (const auto &file : files)
            std::ofstream(path + "/" + file.first, std::ios::binary) << file.second;
        return path;
    }

    // Whether out.0001.tif holds the input's samples.
    void expectFrameWritten(const std::string &why)
    {
        VRTiff out;
        ASSERT_TRUE(VRreadTiff(myDir + "/out.0001.tif", out)) << why;
        EXPECT_EQ(out.width, myInput.width) << why;
        EXPECT_EQ(out.height, myInput.height) << why;
        EXPECT_EQ(out.v, myInput.v) << why;
        unlink((myDir + "/out.0001.tif").c_str());
    }

    std::string cutShort(size_t bytes) const
    {
        return "it is not a complete plug-in: it is cut short at " + std::to_string(bytes) +
               " bytes (its parts reach " + std::to_string(myPng.size()) + " bytes)";
    }

    std::string myPng;
    VRTiff myInput;
};

// Each broken file or folder is told once under the start-up report, the
// render goes on and the good plug-ins still read and write its frame. A
// project whose reader is absent fails its node, naming the format.
TEST_F(RenderPluginFiles, BrokenFilesAndFoldersArePassedOver)
{
    const auto &header = *reinterpret_cast<const Elf64_Ehdr *>(myPng.data());
    ASSERT_GT(header.e_shoff, 0u);
    // Into the second section header: every load segment lies before it.
    const size_t inSections = size_t(header.e_shoff) + header.e_shentsize + 5;
    ASSERT_LT(inSections, myPng.size());
    std::string otherClass = myPng;
    otherClass[EI_CLASS] = ELFCLASS32;
    std::ofstream(myDir + "/a-file") << "a plain file where a folder should be\n";

    struct Case
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> files; // of the case's folder
        // The file told (in the case's folder) and why, or the folder told
        // (below the test's directory).
        std::string named, why;
        bool folderNamed = false;
    } cases[] = {
        {"cut at 1000 bytes", {{"png.so", myPng.substr(0, 1000)}}, "png.so", cutShort(1000)},
        {"cut at 4096 bytes", {{"png.so", myPng.substr(0, 4096)}}, "png.so", cutShort(4096)},
        {"cut at 8192 bytes", {{"png.so", myPng.substr(0, 8192)}}, "png.so", cutShort(8192)},
        {"cut at 20000 bytes", {{"png.so", myPng.substr(0, 20000)}}, "png.so", cutShort(20000)},
        {"cut inside the section headers", {{"png.so", myPng.substr(0, inSections)}}, "png.so",
         cutShort(inSections)},
        {"a text named .so", {{"notes.so", "install the plug-ins here\n"}}, "notes.so",
         "it is not a plug-in: it is not a shared object (ELF) file"},
        {"a plug-in of the other word size", {{"png.so", otherClass}}, "png.so",
         "it is built for 32-bit programs, and this program is 64-bit"},
        {"a folder below a plain file", {}, "a-file/plugins", "", true},
    };
    int n = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string dir = folder("case" + std::to_string(++n), c.files);
        const std::string first = c.folderNamed ? myDir + "/" + c.named : dir;
        const std::string told =
            c.folderNamed ? "The plug-in folder '" + first +
                                "' cannot be read (Not a directory): no plug-in in it is loaded\n"
                          : "Unable to load so file '" + dir + "/" + c.named + "': " + c.why + "\n";
        const VRResult r = run(theBin + "vonk_render", {"p.vonk"},
                               {"VONK_PLUGIN_PATH=" + first + ":" + theBuiltPlugins});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.rfind("Error Loading Preferences:\n" + told, 0), 0u) << r.output;
        EXPECT_EQ(r.output.find(told), r.output.rfind(told)) << r.output;
        EXPECT_NE(r.output.find("Rendering complete\n"), std::string::npos) << r.output;
        expectFrameWritten(c.what);
    }

    // Without the tiff plug-in a file is not called damaged: what is
    // missing is said, with the format its first bytes or its name show,
    // and the job fails without a frame.
    const std::string pngOnly = folder("png-only", {{"png.so", myPng}});
    const std::string tiff = readFile(myDir + "/in.0001.tif");
    std::ofstream(myDir + "/plate.dat", std::ios::binary) << tiff;
    std::ofstream(myDir + "/notes.txt") << "frames 1 to 2\n";
    const struct
    {
        const char *file;
        std::string why;
    } unread[] = {
        {"in.$F4.tif", "The file 'in.0001.tif' cannot be read: no installed plug-in reads TIFF "
                       "images in node 'A'\n"},
        {"plate.dat", "The file 'plate.dat' cannot be read: no installed plug-in reads TIFF "
                      "images in node 'A'\n"},
        {"notes.txt", "The file 'notes.txt' cannot be read: no installed plug-in reads '.txt' "
                      "files in node 'A'\n"},
    };
    for (const auto &c : unread)
    {
        SCOPED_TRACE(c.file);
        std::ofstream(myDir + "/png.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "A = imagein(  )\n{\n  full.file_info.file_id: \""
            << c.file
            << "\";\n}\n"
               "out = imageout( A )\n{\n  path.format: png;\n"
               "  path.file_id: \"out.$F4.png\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
        const VRResult r =
            run(theBin + "vonk_render", {"png.vonk"}, {"VONK_PLUGIN_PATH=" + pngOnly});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("damaged"), std::string::npos) << r.output;
        EXPECT_NE(access((myDir + "/out.0001.png").c_str(), F_OK), 0);
    }
}

// A plug-in cut short is passed over by every batch program alike.
TEST_F(RenderPluginFiles, EveryBatchProgramRunsOn)
{
    const std::string dir = folder("plugins", {{"png.so", myPng.substr(0, 4096)}});
    const std::string told =
        "Unable to load so file '" + dir + "/png.so': " + cutShort(4096) + "\n";
    const std::string path = "VONK_PLUGIN_PATH=" + dir + ":" + theBuiltPlugins;
    const struct
    {
        const char *program;
        std::vector<std::string> args;
    } programs[] = {
        {"vonk_render", {"p.vonk"}},
        {"vonk", {"--render", "p.vonk"}},
        {"vonk_retime", {"--start", "1", "--end", "2", "r.retime"}},
    };
    for (const auto &p : programs)
    {
        SCOPED_TRACE(p.program);
        const VRResult r = run(theBin + p.program, p.args, {path});
        EXPECT_EQ(r.status, 0) << r.output;
        // The front end loads the plug-ins for itself before it hands the
        // render over, and each program tells it once.
        const bool frontEnd = std::string(p.program) == "vonk";
        const std::string heading = frontEnd ? "Error Loading Plugins:\n"
                                             : "Error Loading Preferences:\n";
        EXPECT_EQ(r.output.rfind(heading + told, 0), 0u) << r.output;
        const size_t second = r.output.find(told, told.size());
        if (frontEnd)
        {
            EXPECT_NE(second, std::string::npos) << r.output;
        }
        EXPECT_EQ(r.output.find(told, second == std::string::npos ? told.size() : second + 1),
                  std::string::npos)
            << r.output;
        expectFrameWritten(p.program);
        unlink((myDir + "/out.0002.tif").c_str());
    }
}

} // namespace
