#include <gtest/gtest.h>

// The default hot keys through the X server: the test bed opens a window,
// the pointer goes over it, and Ctrl+w typed through XTEST closes it;
// opening it again maps the same X window. The keyboard focus is put on
// the window, so that windows of tests running beside this one cannot take
// the keys when they cover the pointer.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// The test bed as a child process, its standard input and output on pipes.
class TestBed
{
public:
    bool start()
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char *argv[] = {const_cast<char *>(VONK_UI_TESTBED), nullptr};
        int failed = posix_spawn(&myPid, VONK_UI_TESTBED, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        myIn = in[1];
        myOut = out[0];
        return failed == 0;
    }
    ~TestBed()
    {
        if (myIn >= 0)
            close(myIn);
        if (myPid > 0 && finish() < 0)
        {
            kill(myPid, SIGKILL);
            waitpid(myPid, nullptr, 0);
        }
        if (myOut >= 0)
            close(myOut);
    }
    void send(const std::string &line)
    {
        std::string text = line + "\n";
        ASSERT_EQ(write(myIn, text.data(), text.size()), ssize_t(text.size()));
    }
    // The next line of output; empty after the timeout.
    std::string line(int milliseconds = 10000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;)
        {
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
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
                return "";
            char buffer[1024];
            ssize_t got = read(myOut, buffer, sizeof buffer);
            if (got <= 0)
                return "";
            myBuffer.append(buffer, size_t(got));
        }
    }
    // Ends the input and waits (at most ten seconds) for the exit status;
    // -1 when the program did not end.
    int finish()
    {
        if (myIn >= 0)
        {
            close(myIn);
            myIn = -1;
        }
        for (int i = 0; i < 1000 && myPid > 0; ++i)
        {
            int status = 0;
            if (waitpid(myPid, &status, WNOHANG) == myPid)
            {
                myPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t myPid = -1;
    int myIn = -1;
    int myOut = -1;
    std::string myBuffer;
};

// Waits up to ten seconds for the condition, syncing with the server.
bool
waitFor(Display *d, const std::function<bool()> &condition)
{
    for (int i = 0; i < 1000; ++i)
    {
        XSync(d, False);
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool
viewable(Display *d, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The root children of screen 0 named so.
std::vector<Window>
named(Display *d, const char *name)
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

} // namespace

TEST(UIWindowKeys, CtrlWClosesTheWindowUnderThePointer)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X server";
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    // Windows of other test programs come and go while the tree is read.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });

    {
        TestBed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        const std::string open = "ui_window_action window_open_internal TestOne lo 700 560 si 200 150";
        bed.send(open);
        Window w = 0;
        ASSERT_TRUE(waitFor(d, [&] {
            std::vector<Window> found = named(d, "TestOne");
            w = found.size() == 1 ? found[0] : 0;
            return w && viewable(d, w);
        }));
        int x, y;
        Window child;
        XTranslateCoordinates(d, w, RootWindow(d, 0), 0, 0, &x, &y, &child);
        EXPECT_EQ(x, 700);
        EXPECT_EQ(y, 560);

        XTestFakeMotionEvent(d, 0, 700 + 50, 560 + 40, 0);
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        KeyCode control = XKeysymToKeycode(d, XK_Control_L);
        KeyCode key = XKeysymToKeycode(d, XK_w);
        XTestFakeKeyEvent(d, control, True, 0);
        XTestFakeKeyEvent(d, key, True, 0);
        XTestFakeKeyEvent(d, key, False, 0);
        XTestFakeKeyEvent(d, control, False, 0);
        XSync(d, False);
        EXPECT_TRUE(waitFor(d, [&] { return !viewable(d, w); })) << "Ctrl+w left it mapped " << w;

        // Opened again: the same X window, mapped.
        bed.send(open);
        EXPECT_TRUE(waitFor(d, [&] { return viewable(d, w); }));
        EXPECT_EQ(named(d, "TestOne"), std::vector<Window>{w});
        XTestFakeMotionEvent(d, 0, 1200, 1000, 0);
        EXPECT_EQ(bed.finish(), 0);
    }
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    XSetErrorHandler(nullptr);
    XCloseDisplay(d);
}
