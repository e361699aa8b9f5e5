/*
 * Runs the test bed program as a child on two pipes and watches its windows over a separate X
 * connection. Commands go out with send, answers come back through line, and finish closes the
 * input and collects the exit status. The fixture opens the display and ignores X errors, which
 * the window searches rely on because a window can vanish between being listed and being asked
 * about. Waiting is done by polling against a steady clock, so changes of the system time do not
 * matter.
 */
#include <gtest/gtest.h>

#include "UI_TestBedSupport.h"

#include <X11/Xutil.h>

#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

bool
TEST_Bed::start()
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the write end of its own input, or it would never see the end of
    // input when the parent closes that pipe.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(VONK_UI_TESTBED), nullptr};
    int failed = posix_spawn(&myPid, VONK_UI_TESTBED, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy of the write end gone, read reports end of output once the child has
    // exited.
    close(out[1]);
    myIn = in[1];
    myOut = out[0];
    return failed == 0;
}

TEST_Bed::~TEST_Bed()
{
    if (myIn >= 0)
        close(myIn);
    // finish gives -1 here only when the time ran out, since an exit status is never negative; the
    // child is then killed and reaped.
    if (myPid > 0 && finish() < 0)
    {
        kill(myPid, SIGKILL);
        waitpid(myPid, nullptr, 0);
    }
    if (myOut >= 0)
        close(myOut);
}

void
TEST_Bed::send(const std::string &line)
{
    std::string text = line + "\n";
    ASSERT_EQ(write(myIn, text.data(), text.size()), ssize_t(text.size()));
}

std::string
TEST_Bed::line(int milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        // Text left over from an earlier read is served first, so one read holding "a\nb\n"
        // answers two calls.
        size_t end = myBuffer.find('\n');
        if (end != std::string::npos)
        {
            std::string text = myBuffer.substr(0, end);
            myBuffer.erase(0, end + 1);
            return text;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{myOut, POLLIN, 0};
        // The time left is worked out anew on each pass, so output arriving in pieces cannot
        // stretch the timeout.
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
            return "";
        char buffer[1024];
        ssize_t got = read(myOut, buffer, sizeof buffer);
        if (got <= 0)
            return "";
        myBuffer.append(buffer, size_t(got));
    }
}

int
TEST_Bed::finish()
{
    if (myIn >= 0)
    {
        close(myIn);
        myIn = -1;
    }
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         myPid > 0 && std::chrono::steady_clock::now() < until;)
    {
        int status = 0;
        if (waitpid(myPid, &status, WNOHANG) == myPid)
        {
            // Forgetting the process keeps a later call, or the destructor, from waiting for or
            // killing a number the system may have given away again.
            myPid = -1;
            // A child ended by a signal has no exit status and counts as 128.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool
TESTwaitFor(Display *d, const std::function<bool()> &condition)
{
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;)
    {
        XSync(d, False);
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool
TESTviewable(Display *d, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

std::vector<Window>
TESTnamed(Display *d, const char *name)
{
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, RootWindow(d, 0), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i)
    {
        char *title = nullptr;
        if (XFetchName(d, children[i], &title) && title)
        {
            if (std::strcmp(title, name) == 0)
                found.push_back(children[i]);
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

void
TEST_BedFixture::SetUp()
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X server";
    d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    // Windows of other test programs come and go while the tree is read.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
}

void
TEST_BedFixture::TearDown()
{
    // TearDown also runs after a failed SetUp, when there may be no connection.
    if (!d)
        return;
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    // Syncing first lets errors of earlier requests reach the ignoring handler; Xlib's default one
    // would end the program.
    XSync(d, False);
    XSetErrorHandler(nullptr);
    XCloseDisplay(d);
}

Window
TEST_BedFixture::waitForWindow(const char *name)
{
    Window w = 0;
    TESTwaitFor(d, [&] {
        std::vector<Window> found = TESTnamed(d, name);
        // Two windows of the same name count as none, so the wait goes on until exactly one is
        // left.
        w = found.size() == 1 ? found[0] : 0;
        return w && TESTviewable(d, w);
    });
    return w && TESTviewable(d, w) ? w : 0;
}
