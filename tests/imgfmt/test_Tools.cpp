// Files written by the plug-ins open in the system's own image tools, and
// a program run from the build tree finds the plug-ins with no setting.

#include "ImgfmtEnv.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Writes images through the plug-ins and checks them, and the built front end, by running programs
// as child processes. run forks, collects the child's output through a pipe and returns it with
// the exit status in a ToolRun. The image test takes status 127 as a missing tool and skips. The
// front-end test hands run a filtered copy of environ.
extern char **environ;

using namespace imgfmt;

namespace
{
class ImgfmtTools : public Env
{
};

// The status stays -1 when no pipe could be made, and is also -1 when a signal ended the program.
struct ToolRun
{
    int status = -1; // the exit status; 127 when the program is missing
    std::string output;
};

// Runs the program with its standard output captured and the environment
// given (the caller's when empty).
ToolRun
run(std::vector<std::string> words, std::vector<std::string> env = {})
{
    // Holds pointers into the strings of words, which must not change before the exec call; the
    // null at the end marks the end of the list.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    ToolRun r;
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(fds[1], 1);
        // Standard error goes into the same pipe, so a tool's complaints also appear in the
        // output.
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // execvp searches PATH for the program, execve does not: a caller that passes an
        // environment must give the program's path.
        if (env.empty())
            execvp(argv[0], argv.data());
        else
            execve(argv[0], argv.data(), envp.data());
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    // The parent has to drop its write end, or the loop below would never see the end of the
    // output.
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    // Drains the pipe before waiting: a child that writes more than the pipe holds would block,
    // and waitpid with it.
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            r.output.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
} // namespace

TEST_F(ImgfmtTools, WrittenFilesPassTheSystemTools)
{
    std::vector<unsigned char> pixels = pattern(33, 17, 4, 16, 9);
    ASSERT_TRUE(writeImage("tiff", path("check.tif"), 33, 17, 4, 16, pixels));
    ASSERT_TRUE(writeImage("png", path("check.png"), 33, 17, 4, 16, pixels));

    ToolRun tiff = run({"tiffinfo", "-D", path("check.tif")});
    if (tiff.status == 127)
        GTEST_SKIP() << "tiffinfo is not installed";
    EXPECT_EQ(tiff.status, 0) << tiff.output;
    EXPECT_NE(tiff.output.find("Image Width: 33 Image Length: 17"), std::string::npos)
        << tiff.output;
    EXPECT_NE(tiff.output.find("Bits/Sample: 16"), std::string::npos) << tiff.output;
    EXPECT_NE(tiff.output.find("Samples/Pixel: 4"), std::string::npos) << tiff.output;
    // Leaves out the first letter to match both "Error" and "error".
    EXPECT_EQ(tiff.output.find("rror"), std::string::npos) << tiff.output;

    ToolRun png = run({"pngcheck", "-v", path("check.png")});
    if (png.status == 127)
        GTEST_SKIP() << "pngcheck is not installed";
    EXPECT_EQ(png.status, 0) << png.output;
    // Four samples of 16 bits make the 64 bits per pixel.
    EXPECT_NE(png.output.find("33 x 17 image, 64-bit RGB+alpha"), std::string::npos)
        << png.output;
    EXPECT_NE(png.output.find("No errors detected"), std::string::npos) << png.output;
}

#ifdef VONK_PROGRAM
// The front end built here lists the built formats without VONK_PLUGIN_PATH.
TEST_F(ImgfmtTools, TheBuiltProgramFindsThePlugins)
{
    ASSERT_EQ(mkdir(path("prefs").c_str(), 0755), 0);
    std::vector<std::string> env;
    // Drops each variable whose name starts with VONK, so the plug-in path of the caller cannot
    // help the program.
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "VONK", 4) != 0)
            env.emplace_back(*e);
    env.push_back("VONK_PREFERENCES_PATH=" + path("prefs"));
    env.push_back("VONK_TMPDIR=" + myDir);
    ToolRun listed = run({VONK_PROGRAM, "--help-file-types"}, env);
    EXPECT_EQ(listed.status, 0) << listed.output;
    // Matches the names as one run of lines, so their order counts and another format between them
    // would fail.
    EXPECT_NE(listed.output.find("Available image file types:\n\ncdi\npng\ntiff\n"), std::string::npos)
        << listed.output;
}
#endif
