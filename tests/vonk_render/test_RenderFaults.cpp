// What a render farm meets, through the built renderer: a file-size limit,
// an output folder that is not there, memory that runs out, and a run
// killed outright. Each failure says which file or node failed, ends with
// a failed status and leaves no temporary behind.

#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A sanitizer's build reserves far more address space than a memory limit
// for the program's own needs leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VR_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VR_SANITIZER 1
#endif
#endif

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

// The names in a folder, sorted; empty when it is not there.
std::vector<std::string>
namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str()))
    {
        while (dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool
exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

class RenderFaults : public VRProgramTest
{
protected:
    // Frames 1 to last (2 unless given) of a colour of the size, through
    // the node n given (or straight), written by the output 'example' to
    // the file pattern.
    void writeProject(int width, int height, const std::string &file, const std::string &node = "",
                      const std::string &extra = "", int last = 2)
    {
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "c = color(  )\n{\n  size.width: " << width << ";\n  size.height: " << height
            << ";\n  color.red: 0.5;\n}\n"
            << (node.empty() ? "" : "n = " + node + "\n") << "example = imageout( "
            << (node.empty() ? "c" : "n") << " )\n{\n  path.format: tiff;\n  path.file_id: \""
            << file << "\";\n  conversion.bit_depth: \"native\";\n" << extra
            << "  range.begin: 1;\n  range.end: " << last << ";\n}\n";
    }
};

} // namespace

TEST_F(RenderFaults, FailuresNameTheirFileOrNodeAndLeaveNothing)
{
    const std::string limit = "ulimit -f 64; exec \"$0\" \"$@\"";
    const std::string memory = "ulimit -v 1000000; exec \"$0\" \"$@\"";
    // Room for the blur's kernel, not for its passes' working lines.
    const std::string more = "ulimit -v 2500000; exec \"$0\" \"$@\"";
    const struct
    {
        const char *what;
        int width, height;
        std::string file, node, extra;
        // The shell's limit the renderer runs under, none when empty.
        std::string shell;
        std::vector<std::string> said;
        // What the folders o1 and out hold afterwards.
        std::vector<std::string> o1, out;
    } cases[] = {
        // A frame past the file-size limit is a failed write, not a
        // program killed mid-frame with its temporaries left.
        {"file-size limit", 2048, 1556, "out/f.$F4.tif", "", "", limit,
         {"ERROR: Incomplete render of 'example' frame 1 in range 1 to 2\n"
          "\tFailed because : Unable to write file 'out/f.0001.tif':\nFile too large\n",
          "Rendering failed: Unable to write file 'out/f.0001.tif':\nFile too large\n"},
         {},
         {}},
        // The folder of frame 2 is not there and is not to be made: frame
        // 1 is written, frame 2 fails naming its file and its node.
        {"missing folder", 16, 9, "o$F/f.$F4.tif", "", "  make_dir: 0;\n", "",
         {"Rendering failed: Unable to write file 'o2/f.0002.tif' because : 'No such file or "
          "directory'\n",
          "\nImage Out node 'example' wrote no image for frame 2\n"},
         {"f.0001.tif"},
         {}},
        // Memory for an image, or for a blur's kernel, that the limit does
        // not give: the node is named.
        {"image memory", 20000, 20000, "out/f.$F4.tif", "", "", memory,
         {"\tFailed because : Could not allocate memory for image in node 'c'\n"},
         {},
         {}},
        {"kernel memory", 16, 9, "out/f.$F4.tif", "blur( c )\n{\n  kernel_size: 1000000;\n}\n", "",
         memory,
         {"\tFailed because : Out of memory in node 'n'\n"},
         {},
         {}},
        {"working memory", 16, 9, "out/f.$F4.tif", "blur( c )\n{\n  kernel_size: 1000000;\n}\n",
         "", more,
         {"\tFailed because : Out of memory in node 'n'\n"},
         {},
         {}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.shell == memory || c.shell == more)
        {
#ifdef VR_SANITIZER
            std::cout << "Skipping '" << c.what
                      << "': a sanitizer's build cannot start under an address-space limit\n";
            continue;
#endif
        }
        ASSERT_EQ(system(("rm -rf '" + myDir + "/out' '" + myDir + "/o1' '" + myDir + "/tmp'")
                             .c_str()),
                  0);
        ASSERT_EQ(mkdir((myDir + "/tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((myDir + "/o1").c_str(), 0755), 0);
        writeProject(c.width, c.height, c.file, c.node, c.extra);
        const VRResult r = c.shell.empty()
                               ? run(theRender, {"p.vonk"})
                               : run("/bin/sh", {"-c", c.shell, theRender, "p.vonk"});
        EXPECT_EQ(r.status, 1) << r.output;
        for (const std::string &line : c.said)
            EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
        EXPECT_EQ(namesIn(myDir + "/out"), c.out);
        EXPECT_EQ(namesIn(myDir + "/o1"), c.o1);
        EXPECT_FALSE(exists(myDir + "/o2"));
        // The program's own temporary directory went with it.
        EXPECT_EQ(namesIn(myDir + "/tmp"), std::vector<std::string>{});
    }
}

// A run killed outright keeps its temporary directory; the next run removes
// it, with every other left by a process that is gone, and keeps those of
// live processes, links, names of other kinds and folders open to others.
TEST_F(RenderFaults, KilledRunsLeaveNothingTheNextRunKeeps)
{
    // Far more frames than the run has time for before the kill.
    writeProject(2048, 1556, "out/f.$F4.tif", "", "", 1000);
    ASSERT_EQ(mkdir((myDir + "/out").c_str(), 0755), 0);
    pid_t killed = 0;
    myStarted = [&](pid_t pid) { killed = pid; };
    VRResult r = run(theRender, {"p.vonk"}, {}, SIGKILL, "Rendering 'example' frame 1");
    EXPECT_EQ(r.status, -1) << r.output;
    ASSERT_NE(killed, 0);
    const std::string left = "VONK." + std::to_string(killed);
    ASSERT_EQ(namesIn(myDir + "/tmp"), std::vector<std::string>{left});
    myStarted = nullptr;

    const std::string tmp = myDir + "/tmp/";
    // Numbers no process can have (above the kernel's largest).
    ASSERT_EQ(mkdir((tmp + "VONK.99999991").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tmp + "VONK.99999991/sub").c_str(), 0700), 0);
    std::ofstream(tmp + "VONK.99999991/sub/cached") << "left";
    std::ofstream(tmp + "VONK.99999991/file") << "left";
    ASSERT_EQ(mkdir((tmp + "VONK.99999992.a1b2c3").c_str(), 0700), 0);
    // A live process's (this test's), a link, a name of another kind.
    const std::string live = "VONK." + std::to_string(getpid());
    ASSERT_EQ(mkdir((tmp + live).c_str(), 0700), 0);
    ASSERT_EQ(mkdir((myDir + "/elsewhere").c_str(), 0700), 0);
    std::ofstream(myDir + "/elsewhere/kept") << "kept";
    ASSERT_EQ(symlink("../elsewhere", (tmp + "VONK.99999993").c_str()), 0);
    ASSERT_EQ(mkdir((tmp + "VONK.99999994x").c_str(), 0700), 0);
    // One open to others is not of a run's making.
    ASSERT_EQ(mkdir((tmp + "VONK.99999996").c_str(), 0700), 0);
    ASSERT_EQ(chmod((tmp + "VONK.99999996").c_str(), 0770), 0);
    std::vector<std::string> kept = {live, "VONK.99999993", "VONK.99999994x", "VONK.99999996"};
    // Another user's, where the test may give it one.
    if (geteuid() == 0)
    {
        ASSERT_EQ(mkdir((tmp + "VONK.99999995").c_str(), 0700), 0);
        ASSERT_EQ(chown((tmp + "VONK.99999995").c_str(), 65534, 65534), 0);
        kept.push_back("VONK.99999995");
    }
    std::sort(kept.begin(), kept.end());

    writeProject(16, 9, "out/f.$F4.tif");
    r = run(theRender, {"p.vonk"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(namesIn(myDir + "/tmp"), kept);
    EXPECT_EQ(namesIn(myDir + "/elsewhere"), std::vector<std::string>{"kept"});
    // The killed run's output temporaries went too: only whole frames are
    // left.
    for (const std::string &name : namesIn(myDir + "/out"))
        EXPECT_EQ(name.rfind("f.", 0), 0u) << name;
    EXPECT_TRUE(exists(myDir + "/out/f.0002.tif"));
}
