// What a render may write, through the built program: never a file the same
// render reads (at any frame, through a link too), never a device or a
// FIFO; a link at an output path is written through to its target. And a
// stop that comes between the end of the load and the first frame starts
// no frame.

#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

class RenderFootage : public VRProgramTest
{
protected:
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    std::string bytesOf(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string &name) const
    {
        struct stat st;
        return lstat(path(name).c_str(), &st) == 0;
    }
    // Writes src/x.0001.tif to src/x.0003.tif, each a colour of its own.
    void writeSources()
    {
        ASSERT_EQ(mkdir(path("src").c_str(), 0755), 0);
        std::ofstream(path("make.vonk"))
            << "version 2.2 \"01-May-2002\";\n"
               "c = color(  )\n{\n"
               "  color.red: constant 0@-10000 expression( \"$F / 4\" ) 0@10000 constant;\n"
               "  color.green: 0.8;\n  size.width: 16;\n  size.height: 8;\n}\n"
               "o = imageout( c )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"src/x.$F4.tif\";\n  range.begin: 1;\n  range.end: 3;\n}\n";
        VRResult made = run(theRender, {"make.vonk"});
        ASSERT_EQ(made.status, 0) << made.output;
        for (int f = 1; f <= 3; ++f)
            mySources.push_back(bytesOf(sourceName(f)));
    }
    static std::string sourceName(int f) { return "src/x.000" + std::to_string(f) + ".tif"; }
    // The sources read through a brightness into an output.
    VRResult renderInto(const std::string &output, int first, int last,
                        const std::string &through = "brightness( in )\n{\n  brightness: 0.5;\n}\n")
    {
        std::ofstream(path("own.vonk"))
            << "version 2.2 \"01-May-2002\";\n"
               "in = imagein(  )\n{\n  full.file_info.file_id: \"src/x.$F4.tif\";\n}\n"
               "dark = "
            << through
            << "out = imageout( dark )\n{\n  path.format: tiff;\n  path.file_id: \"" << output
            << "\";\n  range.begin: " << first << ";\n  range.end: " << last << ";\n}\n";
        return run(theRender, {"own.vonk"});
    }
    void expectSourcesKept()
    {
        for (int f = 1; f <= 3; ++f)
        {
            struct stat st;
            ASSERT_EQ(lstat(path(sourceName(f)).c_str(), &st), 0) << f;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << f;
            EXPECT_TRUE(bytesOf(sourceName(f)) == mySources[size_t(f - 1)]) << "frame " << f;
        }
    }

    std::vector<std::string> mySources;
};

} // namespace

// An output among the render's own inputs is refused before anything is
// written, naming the node and the file: at the same frame, at a frame the
// input reads for another one, and through links to the sources. The
// source frames stay as they were.
TEST_F(RenderFootage, OwnInputsAreNeverWrittenOver)
{
    writeSources();
    for (int f = 1; f <= 3; ++f)
        ASSERT_EQ(symlink(("src/x.000" + std::to_string(f) + ".tif").c_str(),
                          path("link.000" + std::to_string(f) + ".tif").c_str()),
                  0);
    const struct
    {
        const char *what;
        std::string output;
        int first, last;
        std::string through;
        std::string file;
    } cases[] = {
        {"the same frames", "src/x.$F4.tif", 1, 3, "", "src/x.0001.tif"},
        // Frame 2 alone writes the file the input reads at frame 3.
        {"a frame read for another", "src/x.0003.tif", 2, 2,
         "timeblur( in )\n{\n  kernel_shape: box;\n}\n", "src/x.0003.tif"},
        {"links to the sources", "link.$F4.tif", 1, 3, "", "link.0001.tif"},
        {"a path that reaches the sources", "./src/../src/x.$F4.tif", 1, 3, "",
         "src/x.0001.tif"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        VRResult r = c.through.empty() ? renderInto(c.output, c.first, c.last)
                                       : renderInto(c.output, c.first, c.last, c.through);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("Rendering failed: Image Out node 'out' "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Completed"), std::string::npos) << r.output;
        expectSourcesKept();
        for (int f = 1; f <= 3; ++f)
        {
            struct stat st;
            ASSERT_EQ(lstat(path("link.000" + std::to_string(f) + ".tif").c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << f;
        }
    }
    // Another sequence beside them is written as ever.
    VRResult r = renderInto("src/y.$F4.tif", 1, 3);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(exists("src/y.0003.tif"));
    expectSourcesKept();
}

// An output path that is a device or a FIFO is refused, naming the node and
// the file, and stays what it was; a symbolic link to a file not yet made
// is written through: the link stays and its target gets the frame.
TEST_F(RenderFootage, OutputsAreRegularFilesAndLinksAreWrittenThrough)
{
    writeSources();
    ASSERT_EQ(mkfifo(path("pipe.0001.tif").c_str(), 0644), 0);
    // A reader holds the FIFO, so that a write into it would not wait.
    const int reader = open(path("pipe.0001.tif").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The device that is always full, made here rather than touched in /dev.
    const bool device = mknod(path("full.0001.tif").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    if (!device)
        std::fprintf(stderr, "no device node can be made here (%s): that case is left out\n",
                     strerror(errno));
    for (const char *name : {"pipe", "full"})
    {
        if (std::string(name) == "full" && !device)
            continue;
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".0001.tif";
        VRResult r = renderInto(std::string(name) + ".$F4.tif", 1, 1);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("Rendering failed: Image Out node 'out' "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(file + "' because it is not a regular file"), std::string::npos)
            << r.output;
        struct stat st;
        ASSERT_EQ(lstat(path(file).c_str(), &st), 0);
        EXPECT_TRUE(std::string(name) == "pipe" ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
    }
    close(reader);

    ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0755), 0);
    ASSERT_EQ(symlink("elsewhere/new.0001.tif", path("out.0001.tif").c_str()), 0);
    // A link to a file that exists is written through as well.
    std::ofstream(path("elsewhere/old.0002.tif")) << "old";
    ASSERT_EQ(symlink("elsewhere/old.0002.tif", path("out.0002.tif").c_str()), 0);
    VRResult r = renderInto("out.$F4.tif", 1, 2);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char *link : {"out.0001.tif", "out.0002.tif"})
    {
        struct stat st;
        ASSERT_EQ(lstat(path(link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    for (const char *target : {"elsewhere/new.0001.tif", "elsewhere/old.0002.tif"})
    {
        struct stat st;
        ASSERT_EQ(lstat(path(target).c_str(), &st), 0) << target;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << target;
        EXPECT_EQ(bytesOf(target).compare(0, 2, "II"), 0) << target << " holds no TIFF";
    }
    // The new files were made beside the targets and renamed over them.
    for (const char *folder : {"", "elsewhere"})
        if (DIR *dir = opendir(path(folder).c_str()))
        {
            while (dirent *e = readdir(dir))
                EXPECT_EQ(std::string(e->d_name).find("tmp."), std::string::npos)
                    << folder << "/" << e->d_name;
            closedir(dir);
        }
    expectSourcesKept();
}

namespace
{

// The program with standard output and standard error on pipes. Once
// standard error holds the trigger, the program is sent the signal; then
// both are read to their end.
struct HeldRun
{
    int status = -1;
    std::string output, errors;
};

HeldRun
runHoldingErrors(const std::string &dir, const std::vector<std::string> &args,
                 const std::string &trigger, int signal)
{
    const VRCommand command(theRender, args, dir);

    int out[2], err[2];
    HeldRun r;
    if (pipe(out) != 0 || pipe(err) != 0)
        return r;
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        execve(command.argv()[0], command.argv(), command.envp());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    bool sent = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *into[2] = {&r.output, &r.errors};
    int open = 2;
    while (open > 0)
    {
        // Standard error is left unread from the trigger until the signal
        // has gone: the program waits in its write meanwhile.
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[512];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                into[i]->append(buffer, size_t(n));
            else if (n == 0 || errno != EINTR)
            {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
            if (i == 1 && !sent && r.errors.find(trigger) != std::string::npos)
                sent = kill(pid, signal) == 0;
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

// A terminate signal that comes after the load has ended, while the program
// still writes the load's report (held by the test, which does not read
// it until the signal has gone) and before any frame: the stop is said,
// no frame starts, none is written or reported complete, and the status
// is 128 + the signal.
TEST_F(RenderFootage, StopBetweenTheLoadAndTheFirstFrameStartsNoFrame)
{
    std::string project = "version 2.2 \"01-May-2002\";\n"
                          "c = color(  )\n{\n";
    // Each misspelt setting is a line of the load's report, which is more
    // than a pipe holds.
    for (int i = 0; i < 4000; ++i)
        project += "  misspelt_setting_" + std::to_string(i) + ": 1;\n";
    project += "  color.red: 0.5;\n  size.width: 64;\n  size.height: 64;\n}\n"
               "o = imageout( c )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"late.$F4.tif\";\n  range.begin: 1;\n  range.end: 5;\n}\n";
    std::ofstream(myDir + "/late.vonk") << project;

    HeldRun r = runHoldingErrors(myDir, {"--processors", "2", "late.vonk"},
                                 "Error loading Vonk project file", SIGTERM);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.output;
    EXPECT_NE(r.output.find("Stopped by SIGTERM"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Rendering '"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Completed"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Rendering complete"), std::string::npos) << r.output;
    for (int f = 1; f <= 5; ++f)
        EXPECT_FALSE(exists("late.000" + std::to_string(f) + ".tif")) << f;
    // The whole report was written all the same.
    EXPECT_NE(r.errors.find("misspelt_setting_3999"), std::string::npos);
}
