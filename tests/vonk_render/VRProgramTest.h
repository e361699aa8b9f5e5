#ifndef VRProgramTest_h
#define VRProgramTest_h

// A test that runs a built program of the system from outside: each test
// gets a temporary directory with an empty preference path and a
// temporary directory of its own, in which the program runs with the
// build tree's plug-ins; the program's standard output and exit status
// come back.

#include "VRCommand.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char **environ;

struct VRResult
{
    int status = -1;
    std::string output;
    // Standard error, when the test asked for it (myCaptureErrors).
    std::string errors;
};

class VRProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/prefs").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Runs the program in myDir with the arguments and extra settings. With
    // a signal, the program is sent it once its output holds the trigger.
    VRResult run(const std::string &program, const std::vector<std::string> &args,
               const std::vector<std::string> &settings = {}, int signal = 0,
               const std::string &trigger = "")
    {
        const VRCommand command(program, args, myDir, settings);

        // Standard output is a pipe, or with myTerminal a pseudo-terminal in
        // raw mode (no newline translation), read from its master side.
        int fds[2] = {-1, -1};
        if (myTerminal)
        {
            fds[0] = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(fds[0], 0);
            EXPECT_EQ(grantpt(fds[0]), 0);
            EXPECT_EQ(unlockpt(fds[0]), 0);
            const char *name = ptsname(fds[0]);
            fds[1] = name ? open(name, O_RDWR | O_NOCTTY) : -1;
            EXPECT_GE(fds[1], 0);
            termios raw{};
            EXPECT_EQ(tcgetattr(fds[1], &raw), 0);
            cfmakeraw(&raw);
            EXPECT_EQ(tcsetattr(fds[1], TCSANOW, &raw), 0);
        }
        else
            EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            if (myCaptureErrors)
            {
                const int err = open(errorsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (err < 0)
                    _exit(126);
                dup2(err, 2);
                close(err);
            }
            if (chdir(myDir.c_str()) != 0)
                _exit(126);
            execve(command.argv()[0], command.argv(), command.envp());
            _exit(127);
        }
        close(fds[1]);
        if (myStarted)
            myStarted(pid);
        VRResult r;
        char buffer[4096];
        ssize_t n;
        bool sent = false;
        // The master side of a terminal answers EIO once the program and
        // its children have closed the other side: the end of the output.
        while ((n = read(fds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
            {
                r.output.append(buffer, size_t(n));
                if (signal && !sent && r.output.find(trigger) != std::string::npos)
                    sent = kill(pid, signal) == 0;
            }
        close(fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (myCaptureErrors)
        {
            std::ifstream in(errorsFile(), std::ios::binary);
            r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return r;
    }

    std::string errorsFile() const { return myDir + "/stderr.txt"; }

    std::string myDir;
    // Whether run() keeps the program's standard error (else it is the
    // test's own).
    bool myCaptureErrors = false;
    // Whether run() gives the program a terminal as standard output (else
    // a pipe, as a log file would be).
    bool myTerminal = false;
    // Called with the program's process once it runs, before its output is
    // read: a test that feeds it an input or signals it at a point of its
    // own does so there.
    std::function<void(pid_t)> myStarted;
};

#endif
