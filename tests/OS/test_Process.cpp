/*
 * Runs real child programs through the OS_Process calls and checks their arguments, exit statuses,
 * output and clean-up. Children hand their results back through files in /tmp, which the tests
 * read with readFile, or poll with a deadline where the child runs on its own. Some tests also
 * wait for children directly, to prove that none was left behind or taken from another owner. The
 * last test changes how this whole process treats a signal and has to restore it before it ends.
 */
#include "OS_Process.h"
#include "OS_Signal.h"
#include "OSTestUtil.h"

#include <chrono>
#include <gtest/gtest.h>
#include <csignal>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <sstream>
#include <sys/prctl.h>
#include <vector>

namespace {

// A file that does not exist reads as an empty string; the polling loops below rely on this while
// the child has not written yet.
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Only a name is made, not a file. The process id keeps test programs running at the same time
// from sharing it.
std::string tempPath(const char *tag)
{
    return "/tmp/vonk_" + std::string(tag) + "_" + std::to_string(getpid());
}

// Arguments reach the program exactly as given: no shell sees them.
TEST(Process, RunProgramPassesArgumentsUnchanged)
{
    std::string out = tempPath("args"), marker = tempPath("marker");
    unlink(marker.c_str());
    std::string subst = "$(touch " + marker + ")";
    std::vector<std::string> args = {
        "two words", "it's", "\"double\"", subst, "`touch " + marker + "`",
        "*", "", "semi;colon | pipe > x", "tab\there", "caf\xc3\xa9",
    };
    // After -c and the script, sh takes the next argument as $0 and the rest as "$@". So the
    // output path travels as $0, and printf writes each tested argument on a line of its own.
    std::vector<const char *> argv = {"sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out.c_str()};
    std::string expect;
    for (const std::string &a : args)
    {
        argv.push_back(a.c_str());
        expect += a + "\n";
    }
    argv.push_back(nullptr);

    // No program can end with -5, so a status left unwritten would show.
    int status = -5;
    EXPECT_TRUE(OSrunProgram(argv.data(), &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(out), expect);
    // The marker would exist if a shell had run either of the touch commands among the arguments.
    EXPECT_NE(access(marker.c_str(), F_OK), 0);
    unlink(out.c_str());
}

TEST(Process, ExitStatus)
{
    // A program ended by a signal reports 128 plus the signal number, as a shell does: SIGTERM is
    // 15, giving 143. A command the shell cannot find gives 127.
    struct Case { const char *command; int status; } cases[] = {
        {"exit 0", 0}, {"exit 1", 1}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM},
        {"/nonexistent/program", 127},
    };
    for (const Case &c : cases)
    {
        int status = -5;
        EXPECT_TRUE(OSrunShellCommand(c.command, &status)) << c.command;
        EXPECT_EQ(status, c.status) << c.command;
        const char *argv[] = {"sh", "-c", c.command, nullptr};
        status = -5;
        EXPECT_TRUE(OSrunProgram(argv, &status)) << c.command;
        EXPECT_EQ(status, c.status) << c.command;
    }
    EXPECT_TRUE(OSrunShellCommand("exit 1"));   // the status is optional
    EXPECT_FALSE(OSrunShellCommand(nullptr));
    const char *empty[] = {nullptr};
    EXPECT_FALSE(OSrunProgram(empty));
    EXPECT_FALSE(OSrunProgram(nullptr));
    EXPECT_FALSE(OSspawnCommand("true"));
}

// A missing program is not a failed call: the result is still true, with status 127 and the
// argument list printed. False is kept for calls with nothing to run, such as a null or empty
// list.
TEST(Process, ProgramThatCannotStart)
{
    const char *argv[] = {"vonk-no-such-program", "a b", nullptr};
    int status = -5;
    bool ok = false;
    std::string out = captureStdout([&] { ok = OSrunProgram(argv, &status); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(status, 127);
    EXPECT_EQ(out, "Error running vonk-no-such-program\nArgument list:\n"
                   "   0: vonk-no-such-program\n   1: a b\n");
}

// Another child of the process is left for its own owner to collect.
TEST(Process, WaitsForOwnChildOnly)
{
    // This child has ended, or soon will, while the command below runs. A wait for just any child
    // could collect it, and the waitpid for it further down would then fail.
    pid_t other = fork();
    if (other == 0)
        _exit(42);
    int status = -5;
    EXPECT_TRUE(OSrunShellCommand("exit 5", &status));
    EXPECT_EQ(status, 5);
    int st = 0;
    ASSERT_EQ(waitpid(other, &st, 0), other);
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 42);
}

// A browser that records its arguments; its remote control always fails, so a
// Netscape-family browser is tried twice.
std::string makeBrowser(const std::string &dir, const char *name, const std::string &log)
{
    std::string path = dir + "/" + name;
    // Each call appends one line with every argument in brackets, so spaces and $(x) show whether
    // an argument was split or expanded. The temporary stream closes at the end of the statement,
    // before the script is made executable and run.
    std::ofstream(path) << "#!/bin/sh\nprintf '[%s]' \"$@\" >> '" << log
                        << "'\necho >> '" << log << "'\n[ \"$1\" = -remote ] && exit 1\nexit 0\n";
    chmod(path.c_str(), 0755);
    return path;
}

// The browser runs on after OSlaunchBrowser returns, so its log has to be polled. After 60 seconds
// the text found so far is returned, and the caller's comparison then fails showing it.
std::string waitForLines(const std::string &path, int lines)
{
    std::string text;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;)
    {
        text = readFile(path);
        if (std::count(text.begin(), text.end(), '\n') >= lines)
            break;
        usleep(1000);
    }
    return text;
}

TEST(Process, LaunchBrowser)
{
    char dirTemplate[] = "/tmp/vonk_browser_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate, log = dir + "/log";
    const char *location = "/help/a page $(x).html";

    // The name only has to contain "netscape" for the remote call to be tried first. That fails,
    // so a second line with the bare location follows; konqueror below gets the location at once.
    std::string netscape = makeBrowser(dir, "my-netscape", log);
    EXPECT_TRUE(OSlaunchBrowser(location, netscape.c_str()));
    EXPECT_EQ(waitForLines(log, 2),
              "[-remote][openURL(/help/a page $(x).html,new-window)]\n[/help/a page $(x).html]\n");
    // Nothing is left for this process to collect.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);

    unlink(log.c_str());
    std::string konqueror = makeBrowser(dir, "konqueror", log);
    std::string why = "untouched";
    EXPECT_TRUE(OSlaunchBrowser(location, konqueror.c_str(), &why));
    EXPECT_EQ(why, "untouched");
    EXPECT_EQ(waitForLines(log, 1), "[/help/a page $(x).html]\n");

    // A browser that cannot be started is told apart, with the reason.
    const struct
    {
        std::string program;
        const char *reason;
    } refused[] = {{dir + "/missing-browser", "No such file or directory"},
                   {dir + "/log", "Permission denied"}};
    // The log exists, written by the script's redirection, but has no execute permission, which
    // gives the second reason.
    for (const auto &c : refused)
    {
        why.clear();
        EXPECT_FALSE(OSlaunchBrowser(location, c.program.c_str(), &why)) << c.program;
        EXPECT_EQ(why, c.reason) << c.program;
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);

    EXPECT_STREQ(OSgetDefaultBrowser(), "netscape");
    EXPECT_STREQ(OSgetFallbackBrowser(), "konqueror");
    unlink(log.c_str());
    unlink(netscape.c_str());
    unlink(konqueror.c_str());
    rmdir(dir.c_str());
}

// The child of a process that dies receives SIGTERM.
TEST(Process, ChildEndsWithParent)
{
    std::string pidFile = tempPath("pid");
    unlink(pidFile.c_str());
    std::string dummy;
    // Three generations are at work: this child, the parent it forks, and the shell that the
    // parent runs. The exit code tells which step failed: 2 for no pid file, 3 for a shell that
    // could not be collected, 4 for a wrong ending.
    int st = runInChild([&] {
        // This process adopts the orphaned shell, so it can collect it.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        pid_t parent = fork();
        if (parent == 0)
        {
            // The pid is written to a second name and then moved, so the reader finds either no
            // file or a complete one. exec keeps the pid, so the number then belongs to the sleep.
            std::string cmd = "echo $$ > " + pidFile + ".tmp && mv " + pidFile + ".tmp " +
                              pidFile + " && exec sleep 10";
            OSrunShellCommand(cmd.c_str());
            _exit(0);
        }
        std::string text;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             text.empty() && std::chrono::steady_clock::now() < until;)
        {
            text = readFile(pidFile);
            if (text.empty())
                usleep(1000);
        }
        if (text.empty())
            _exit(2);
        pid_t shell = pid_t(std::stol(text));
        // SIGKILL cannot be caught, so the parent has no chance to pass a signal on; the SIGTERM
        // has to come without its help.
        kill(parent, SIGKILL);
        waitpid(parent, nullptr, 0);
        int sst = 0;
        if (waitpid(shell, &sst, 0) != shell)
            _exit(3);
        _exit(WIFSIGNALED(sst) && WTERMSIG(sst) == SIGTERM ? 0 : 4);
    }, dummy);
    unlink(pidFile.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}

} // namespace

// A process that ignores SIGXFSZ (the batch programs do, so that a write
// past the file-size limit fails as a write) starts its programs with the
// signal's default action: an ignored disposition would survive the exec.
TEST(Process, ChildrenGetTheFileSizeSignalBack)
{
    OS_Signal::ignoreFileSizeSignal(true);
    struct sigaction now = {};
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    const std::string file = tempPath("xfsz");
    // With a limit of zero blocks the redirection can still create the file, but the first byte
    // echo writes raises SIGXFSZ. Were the signal still ignored, the write would merely fail and
    // the shell would exit with an ordinary error status.
    const std::string command = "ulimit -f 0; echo past the limit > '" + file + "'";
    const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
    int status = -5;
    EXPECT_TRUE(OSrunProgram(argv, &status));
    EXPECT_EQ(status, 128 + SIGXFSZ);
    status = -5;
    EXPECT_TRUE(OSrunShellCommand(command.c_str(), &status));
    EXPECT_EQ(status, 128 + SIGXFSZ);
    unlink(file.c_str());
    // Dispositions belong to the whole process, so later tests would inherit the ignored signal.
    OS_Signal::ignoreFileSizeSignal(false);
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}
