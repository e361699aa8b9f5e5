#include <gtest/gtest.h>

// The default hot keys through the X server: the test bed opens a window,
// the pointer goes over it, and Ctrl+w typed through XTEST closes it;
// opening it again maps the same X window. The keyboard focus is put on
// the window, so that windows of tests running beside this one cannot take
// the keys when they cover the pointer. In the same way "12a3" and Return
// typed into an integer field commit 123 through the default hot key
// "Confirm Yes", the refused "a" rings the bell, and the window shows the
// caret as a red line one text line high.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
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
#include <vector>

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

// The columns of the window's top-left width x height that hold a vertical
// run of pure red pixels exactly length long (and no other red).
std::vector<int>
caretColumns(Display *d, Window w, int width, int height, int length)
{
    std::vector<int> found;
    XImage *image = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return found;
    for (int x = 0; x < width; ++x)
    {
        int red = 0, run = 0, longest = 0;
        for (int y = 0; y < height; ++y)
        {
            bool isRed = (XGetPixel(image, x, y) & 0xffffff) == 0xff0000;
            red += isRed;
            run = isRed ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (red > 0 && red == longest && longest == length)
            found.push_back(x);
    }
    XDestroyImage(image);
    return found;
}

void
typeKey(Display *d, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
}

// A connection of the test's own that can fake input.
class UIWindowKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X server";
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
        // Windows of other test programs come and go while the tree is read.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    void TearDown() override
    {
        if (!d)
            return;
        XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
        XSetErrorHandler(nullptr);
        XCloseDisplay(d);
    }
    // The one viewable window of that name; 0 when none shows within ten
    // seconds.
    Window waitForWindow(const char *name)
    {
        Window w = 0;
        waitFor(d, [&] {
            std::vector<Window> found = named(d, name);
            w = found.size() == 1 ? found[0] : 0;
            return w && viewable(d, w);
        });
        return w && viewable(d, w) ? w : 0;
    }

    Display *d = nullptr;
};

} // namespace

TEST_F(UIWindowKeys, CtrlWClosesTheWindowUnderThePointer)
{
    {
        TestBed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        const std::string open = "ui_window_action window_open_internal TestOne lo 700 560 si 200 150";
        bed.send(open);
        Window w = waitForWindow("TestOne");
        ASSERT_NE(w, 0u);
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
}

TEST_F(UIWindowKeys, ReturnCommitsTheNumberTypedIntoAField)
{
    int xkbEvent = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion, op;
    ASSERT_TRUE(XkbQueryExtension(d, &op, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor));
    ASSERT_TRUE(XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
    XFontStruct *font = XLoadQueryFont(d, "fixed");
    ASSERT_NE(font, nullptr);
    const int lineHeight = font->ascent + font->descent;
    const int advance = XTextWidth(font, "0", 1);
    XFreeFont(d, font);
    auto bells = [&] {
        int n = 0;
        XSync(d, False);
        while (XPending(d))
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == xkbEvent
                && reinterpret_cast<XkbAnyEvent *>(&e)->xkb_type == XkbBellNotify)
                ++n;
        }
        return n;
    };

    {
        TestBed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        bed.send("ui_window_action window_open_internal TestText lo 300 200 si 200 40");
        Window w = waitForWindow("TestText");
        ASSERT_NE(w, 0u);
        int x, y;
        Window child;
        XTranslateCoordinates(d, w, RootWindow(d, 0), 0, 0, &x, &y, &child);

        // A click at the right of the field puts the caret after its "0".
        XTestFakeMotionEvent(d, 0, x + 170, y + 20, 0);
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        std::vector<int> before;
        ASSERT_TRUE(waitFor(d, [&] {
            before = caretColumns(d, w, 200, 40, lineHeight);
            return before.size() == 1;
        })) << "no caret after the click";
        bells();

        for (KeySym sym : {XK_BackSpace, XK_1, XK_2, XK_a, XK_3})
            typeKey(d, sym);
        std::vector<int> after;
        EXPECT_TRUE(waitFor(d, [&] {
            after = caretColumns(d, w, 200, 40, lineHeight);
            return after.size() == 1 && after[0] == before[0] + 2 * advance;
        })) << "the caret is not after \"123\"";
        EXPECT_GE(bells(), 1) << "the refused letter rang no bell";

        typeKey(d, XK_Return);
        XSync(d, False);
        EXPECT_EQ(bed.line(), "committed 123");
        // The field gave up the focus: no caret is drawn.
        std::vector<int> last;
        EXPECT_TRUE(waitFor(d, [&] {
            last = caretColumns(d, w, 200, 40, lineHeight);
            return last.empty();
        })) << "caret still at " << (last.empty() ? -1 : last[0]) << " was " << after[0];
        XTestFakeMotionEvent(d, 0, 1200, 1000, 0);
        EXPECT_EQ(bed.finish(), 0);
    }
}
