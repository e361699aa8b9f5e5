/*
 * Forks a child, gives it a log, a directory and a filtered environment, and replaces it with the
 * program. The calls share myPid: above zero means a child is still to be collected, and wait sets
 * it back to zero once it has done so. The destructor kills and collects whatever wait did not.
 */
#include "E2E_Child.h"

#include "E2E_Util.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

bool
E2E_Child::start(const std::vector<std::string> &args, const std::string &dir,
                 const std::vector<std::string> &settings, const std::string &log)
{
    std::vector<std::string> env = settings;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "VONK", 4) != 0 && std::strncmp(*e, "HOME=", 5) != 0 &&
            std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    std::vector<std::string> words = args;
    // These pointers reach into words and env, so neither vector may change between here and
    // execve.
    std::vector<char *> argv, envp;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    for (std::string &e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    // Taken before the fork: if the parent dies before prctl takes effect, no death signal comes,
    // and only the changed getppid tells the child to leave.
    const pid_t parent = getpid();
    myPid = fork();
    if (myPid == 0)
    {
        // The program ends with the scenario, however the scenario ends (a
        // sanitizer that stops it, say): one left running would take the
        // input of the next scenario on the same display.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(126);
        // Opened before chdir, so a relative log path counts from the caller's directory, while a
        // relative program path counts from dir.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || chdir(dir.c_str()) != 0)
            _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        execve(argv[0], argv.data(), envp.data());
        // start has already returned true by then; a failed exec shows up only as status 127 from
        // wait, a failed preparation as 126.
        _exit(127);
    }
    return myPid > 0;
}

int
E2E_Child::wait(double seconds)
{
    if (myPid <= 0)
        return -1;
    int status = 0;
    if (!E2E_Util::waitFor(seconds, [&] { return waitpid(myPid, &status, WNOHANG) == myPid; }))
        return -2;
    // Once collected, the id may be given to another process, so signal and the destructor must no
    // longer use it. After -2 it is kept, and wait can be called again.
    myPid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void
E2E_Child::signal(int number)
{
    if (myPid > 0)
        kill(myPid, number);
}

E2E_Child::~E2E_Child()
{
    if (myPid > 0)
    {
        kill(myPid, SIGKILL);
        waitpid(myPid, nullptr, 0);
    }
}
