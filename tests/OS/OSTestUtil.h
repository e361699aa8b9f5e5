#ifndef OSTestUtil_h
#define OSTestUtil_h

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs fn with standard output sent to a temporary file and gives back what
// was written there.
template <typename Fn>
std::string
captureStdout(Fn fn)
{
    fflush(stdout);
    char path[] = "/tmp/vonk_stdout_XXXXXX";
    int fd = mkstemp(path);
    int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    fn();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string out;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buf, sizeof(buf))) > 0)
        out.append(buf, size_t(n));
    close(fd);
    unlink(path);
    return out;
}

// Runs fn in a forked child whose standard output is captured; gives the
// child's wait status and its output.
template <typename Fn>
int
runInChild(Fn fn, std::string &out)
{
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        fn();
        fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    out.clear();
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof(buf))) > 0)
        out.append(buf, size_t(n));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return st;
}

#endif
