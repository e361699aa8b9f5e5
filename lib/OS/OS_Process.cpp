#include "OS_Process.h"

#include "OS_Printf.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a forked child may call before exec is restricted (the parent may have
// other threads holding locks), so its messages are put together by hand and
// written straight to standard output.
void
childWrite(const char *text)
{
    if (!text)
        text = "(null)";
    size_t n = strlen(text);
    while (n > 0)
    {
        ssize_t w = write(STDOUT_FILENO, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        text += w;
        n -= size_t(w);
    }
}

// " %3d: " for an argument index.
void
childWriteIndex(int index)
{
    char digits[16];
    int n = 0;
    unsigned v = unsigned(index);
    do
    {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 15);
    char out[24];
    int k = 0;
    out[k++] = ' ';
    for (int pad = n; pad < 3; ++pad)
        out[k++] = ' ';
    while (n > 0)
        out[k++] = digits[--n];
    out[k++] = ':';
    out[k++] = ' ';
    out[k] = '\0';
    childWrite(out);
}

// Prepares a freshly forked child: it is sent SIGTERM when the parent dies and
// starts with the signal state a new program expects (nothing blocked, SIGPIPE
// and SIGXFSZ not ignored, since an ignored disposition would survive the
// exec).
void
childSetup(pid_t parent, bool tieToParent)
{
    if (tieToParent)
    {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the line above took effect.
        if (getppid() != parent)
            _exit(127);
    }
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

int
decodeStatus(int st)
{
    if (WIFEXITED(st))
        return WEXITSTATUS(st);
    if (WIFSIGNALED(st))
        return 128 + WTERMSIG(st);
    return -1;
}

// Waits for this one child, retrying after interruptions.
bool
waitForChild(pid_t pid, int *status)
{
    int st = 0;
    for (;;)
    {
        pid_t r = waitpid(pid, &st, 0);
        if (r == pid)
            break;
        if (r < 0 && errno == EINTR)
            continue;
        if (status)
            *status = -1;
        return false;
    }
    if (status)
        *status = decodeStatus(st);
    return true;
}

} // namespace

int64_t
OSgetProcessId()
{
    return int64_t(getpid());
}

bool
OSrunShellCommand(const char *command, int *status)
{
    if (status)
        *status = -1;
    if (!command)
        return false;
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        childSetup(parent, true);
        execl("/bin/sh", "sh", "-c", command, (char *)nullptr);
        _exit(127);
    }
    return waitForChild(pid, status);
}

bool
OSrunProgram(const char *const argv[], int *status)
{
    if (status)
        *status = -1;
    if (!argv || !argv[0])
        return false;
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        childSetup(parent, true);
        execvp(argv[0], const_cast<char *const *>(argv));
        childWrite("Error running ");
        childWrite(argv[0]);
        childWrite("\nArgument list:\n");
        for (int i = 0; argv[i]; ++i)
        {
            childWriteIndex(i);
            childWrite(argv[i]);
            childWrite("\n");
        }
        _exit(127);
    }
    return waitForChild(pid, status);
}

bool
OSspawnCommand(const char *)
{
    return false;
}

bool
OSlaunchBrowser(const char *location, const char *browser, std::string *why)
{
    if (!location || !browser)
        return false;
    // Everything the children need is made before forking.
    std::string request = std::string("openURL(") + location + ",new-window)";
    const char *remoteArgs[] = {browser, "-remote", request.c_str(), nullptr};
    const char *showArgs[] = {browser, location, nullptr};
    bool remote = strstr(browser, "etscape") != nullptr;
    // The child that becomes the browser writes the reason its exec failed
    // into this pipe; a successful exec closes it with nothing written.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0)
        report[0] = report[1] = -1;

    // The browser must outlive this call and must not be left as a zombie:
    // an intermediate child starts it and ends at once, so the browser is
    // adopted by the system and this process waits only for the intermediate.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
    {
        int err = errno;
        if (report[0] >= 0)
        {
            close(report[0]);
            close(report[1]);
        }
        OSprintf("Unable to launch html browser '%s'\n", browser);
        if (why)
            *why = strerrordesc_np(err);
        return false;
    }
    if (pid == 0)
    {
        childSetup(parent, false);
        if (report[0] >= 0)
            close(report[0]);
        pid_t shown = fork();
        if (shown != 0)
            _exit(shown < 0 ? 127 : 0);
        if (remote)
        {
            pid_t r = fork();
            if (r == 0)
            {
                execvp(browser, const_cast<char *const *>(remoteArgs));
                _exit(127);
            }
            int st = 0;
            if (r > 0)
            {
                pid_t w;
                while ((w = waitpid(r, &st, 0)) < 0 && errno == EINTR)
                    ;
                if (w == r && WIFEXITED(st) && WEXITSTATUS(st) == 0)
                    _exit(0);
            }
        }
        execvp(browser, const_cast<char *const *>(showArgs));
        int err = errno;
        if (report[1] >= 0)
        {
            ssize_t put;
            while ((put = write(report[1], &err, sizeof err)) < 0 && errno == EINTR)
                ;
        }
        childWrite("Error launching html browser '");
        childWrite(browser);
        childWrite("' with location '");
        childWrite(location);
        childWrite("': ");
        childWrite(strerrordesc_np(err));
        childWrite("\n");
        _exit(127);
    }
    if (report[1] >= 0)
        close(report[1]);
    int st = 0;
    pid_t w;
    while ((w = waitpid(pid, &st, 0)) < 0 && errno == EINTR)
        ;
    // The intermediate child failing means the browser could not be forked.
    if (w == pid && WIFEXITED(st) && WEXITSTATUS(st) != 0)
    {
        if (report[0] >= 0)
            close(report[0]);
        OSprintf("Unable to launch html browser '%s'\n", browser);
        if (why)
            *why = "no process could be made for it";
        return false;
    }
    if (report[0] < 0)
        return true;
    int err = 0;
    ssize_t got;
    while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR)
        ;
    close(report[0]);
    if (got == ssize_t(sizeof err))
    {
        if (why)
            *why = strerrordesc_np(err);
        return false;
    }
    return true;
}

const char *
OSgetDefaultBrowser()
{
    return "netscape";
}

const char *
OSgetFallbackBrowser()
{
    return "konqueror";
}
