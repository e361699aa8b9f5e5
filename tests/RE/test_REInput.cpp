#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Input through the X server: XTEST keys, buttons and wheel reach the owner
// through the main loop, exposures of a double-buffered window are repaired
// from its back pixmap, and events that a reply read in are handled without
// waiting. These tests map a window, move the pointer and type, so they
// share one resource lock.

#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <atomic>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {
class REInput : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
        // Made once the queue runs, which hands out the addresses.
        myOwnerObject.reset(new TEST_Owner);
        myWindow = new TEST_TopWindow(myOwner().address(), 100, 100, 200, 150);
        myWindow->open(nullptr);
        myWindow->show();
        XSync(dpy(), False);
        pump();
        ASSERT_EQ(myOwner().count(RE_Event::MAP), 1);
        // The pointer in the window, the keyboard on it.
        XTestFakeMotionEvent(dpy(), 0, 150, 160, 0);
        XSetInputFocus(dpy(), myWindow->getXWindow(), RevertToPointerRoot, CurrentTime);
        XSync(dpy(), False);
        pump();
        myOwner().mySeen.clear();
    }
    void TearDown() override
    {
        delete myWindow;
        myWindow = nullptr;
        myOwnerObject.reset();
        if (RE_Server::get())
            XSync(dpy(), False);
        RE_Fixture::TearDown();
    }
    // A window-manager message to the window, as the sentinel of a sequence.
    void sendClientMessage(Atom atom)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = myWindow->getXWindow();
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(atom);
        XSendEvent(dpy(), myWindow->getXWindow(), False, NoEventMask, &e);
    }
    unsigned long pixelAt(int x, int y)
    {
        XImage *image = XGetImage(dpy(), myWindow->getXWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        XVisualInfo *v = RE_xlib(RE_Server::get()->getVisualInfo(0));
        return pixel & (v->red_mask | v->green_mask | v->blue_mask);
    }

    TEST_Owner &myOwner() { return *myOwnerObject; }

    std::unique_ptr<TEST_Owner> myOwnerObject;
    TEST_TopWindow *myWindow = nullptr;
};
} // namespace

// A key held, repeating every 40 ms, until it has repeated a few times:
// one press, pairs of a release and a press that all carry the repeat bit,
// one release. The release comes from another client, at its time,
// whatever the program is doing then.
TEST_F(REInput, HeldKeyRepeatsInPairs)
{
    Display *d = dpy();
    int opcode, event, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(d, &opcode, &event, &error, &major, &minor));
    unsigned delay = 0, interval = 0;
    XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval);
    // Restored below.
    XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 40, 40);
    XAutoRepeatOn(d);
    KeyCode code = XKeysymToKeycode(d, XK_a);
    ASSERT_NE(code, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XFlush(d);
    // The key is let go once the program has seen it repeat a few times,
    // however long a busy server takes to repeat it (a minute at most).
    std::atomic<int> repeats{0};
    std::thread releaser([code, &repeats] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (repeats.load() < 3 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Display *other = XOpenDisplay(nullptr))
        {
            XTestFakeKeyEvent(other, code, False, 0);
            XCloseDisplay(other);
        }
    });
    myOwner().myDone = [&](const TEST_Seen &s) {
        if (s.type == RE_Event::KEY_PRESS && (s.state & RE_Event::KEY_REPEAT))
            ++repeats;
        return s.type == RE_Event::KEY_RELEASE && !(s.state & RE_Event::KEY_REPEAT);
    };
    bool finished = runLoop();
    releaser.join();
    XkbSetAutoRepeatRate(d, XkbUseCoreKbd, delay, interval);
    ASSERT_TRUE(finished) << "the key events did not arrive";

    std::vector<TEST_Seen> keys;
    for (const TEST_Seen &s : myOwner().mySeen)
        if (s.type == RE_Event::KEY_PRESS || s.type == RE_Event::KEY_RELEASE)
            keys.push_back(s);
    std::string seen;
    for (const TEST_Seen &k : keys)
        seen += (k.type == RE_Event::KEY_PRESS ? "P" : "R") +
                std::string(k.state & RE_Event::KEY_REPEAT ? "r " : " ");
    SCOPED_TRACE(seen);
    // The press, at least three repeats (a release and a press each) and
    // the release.
    ASSERT_GE(keys.size(), 8u);
    ASSERT_EQ(keys.size() % 2, 0u);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const bool press = i % 2 == 0;
        const bool end = i == 0 || i + 1 == keys.size();
        EXPECT_EQ(keys[i].type, press ? RE_Event::KEY_PRESS : RE_Event::KEY_RELEASE) << i;
        EXPECT_EQ(keys[i].key, 1) << i;
        EXPECT_EQ(keys[i].character, 'a') << i;
        EXPECT_EQ(keys[i].window, myWindow);
        EXPECT_EQ(keys[i].state, end ? 0u : unsigned(RE_Event::KEY_REPEAT)) << i;
    }
}

// Button events keep their place between motions: only motions that follow
// each other in the queue are one.
TEST_F(REInput, MotionKeepsItsPlaceAmongButtons)
{
    Display *d = dpy();
    // The window is at (100, 100).
    XTestFakeMotionEvent(d, 0, 120, 125, 0);
    XSync(d, False);
    pump();
    myOwner().mySeen.clear();
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeMotionEvent(d, 0, 160, 150, 0);
    XTestFakeMotionEvent(d, 0, 180, 160, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XTestFakeMotionEvent(d, 0, 190, 170, 0);
    XSync(d, False);
    pump();
    std::vector<TEST_Seen> seen;
    for (const TEST_Seen &s : myOwner().mySeen)
        if (s.type != RE_Event::ENTER && s.type != RE_Event::LEAVE)
            seen.push_back(s);
    struct Want
    {
        int type;
        unsigned state;
        int x, y;
    };
    const Want want[] = {
        {RE_Event::LEFT_PRESS, RE_Event::LEFT_BUTTON, 20, 25},
        {RE_Event::MOTION, RE_Event::LEFT_BUTTON, 80, 60},
        {RE_Event::LEFT_RELEASE, 0, 80, 60},
        {RE_Event::MOTION, 0, 90, 70},
    };
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, want[i].type);
        EXPECT_EQ(seen[i].state, want[i].state);
        EXPECT_EQ(seen[i].x, want[i].x);
        EXPECT_EQ(seen[i].y, want[i].y);
    }
}

TEST_F(REInput, ButtonsWheelAndMotion)
{
    Display *d = dpy();
    // Motions queued together arrive as the last one, in window coordinates.
    for (int i = 0; i < 5; ++i)
        XTestFakeMotionEvent(d, 0, 120 + i, 130 + i, 0);
    XSync(d, False);
    pump();
    ASSERT_EQ(myOwner().count(RE_Event::MOTION), 1);
    EXPECT_EQ(myOwner().mySeen.back().x, 24);
    EXPECT_EQ(myOwner().mySeen.back().y, 34);
    myOwner().mySeen.clear();

    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XTestFakeButtonEvent(d, 4, True, 0);
    XTestFakeButtonEvent(d, 4, False, 0);
    XTestFakeButtonEvent(d, 5, True, 0);
    XTestFakeButtonEvent(d, 5, False, 0);
    sendClientMessage(RE_Server::get()->getDeleteAtom());
    XFlush(d);
    myOwner().myDone = [](const TEST_Seen &s) { return s.type == RE_Event::CLOSE; };
    ASSERT_TRUE(runLoop());
    EXPECT_EQ(myOwner().types({RE_Event::MOTION, RE_Event::ENTER, RE_Event::LEAVE}),
              (std::vector<int>{RE_Event::LEFT_PRESS, RE_Event::LEFT_RELEASE,
                                RE_Event::WHEEL_UP, RE_Event::WHEEL_DOWN, RE_Event::CLOSE}));
    ASSERT_GE(myOwner().mySeen.size(), 2u);
    EXPECT_EQ(myOwner().mySeen[0].state, unsigned(RE_Event::LEFT_BUTTON));
    EXPECT_EQ(myOwner().mySeen[0].x, 24);
    EXPECT_EQ(myOwner().mySeen[1].state, 0u);
}

TEST_F(REInput, ExposeAfterSwapIsRepairedWithoutRedraw)
{
    Display *d = dpy();
    XVisualInfo *v = RE_xlib(RE_Server::get()->getVisualInfo(0));
    GC gc = XCreateGC(d, myWindow->getXWindow(), 0, nullptr);
    // A complete red frame.
    Drawable back = myWindow->getDrawable();
    ASSERT_NE(back, myWindow->getXWindow());
    XSetForeground(d, gc, v->red_mask);
    XFillRectangle(d, back, gc, 0, 0, 200, 150);
    myWindow->swapBuffers(gc);
    myWindow->clearDamage();
    // Spoil the window, then expose a part of it.
    XSetForeground(d, gc, v->blue_mask);
    XFillRectangle(d, myWindow->getXWindow(), gc, 0, 0, 200, 150);
    XClearArea(d, myWindow->getXWindow(), 10, 10, 50, 50, True);
    sendClientMessage(RE_Server::get()->getDeleteAtom());
    XFlush(d);

    unsigned long repaired = 0, spoilt = 0;
    myOwner().myHook = [&](const TEST_Seen &s) {
        if (s.type != RE_Event::CLOSE)
            return;
        repaired = pixelAt(20, 20);
        spoilt = pixelAt(100, 100);
        // A frame being drawn: the next exposure needs a redraw.
        myWindow->getDrawable();
        XClearArea(d, myWindow->getXWindow(), 0, 0, 5, 5, True);
        sendClientMessage(RE_Server::get()->getQuitAtom());
        XFlush(d);
    };
    myOwner().myDone = [](const TEST_Seen &s) { return s.type == RE_Event::QUIT; };
    ASSERT_TRUE(runLoop());
    XFreeGC(d, gc);
    EXPECT_EQ(repaired, v->red_mask);
    EXPECT_EQ(spoilt, v->blue_mask);
    EXPECT_EQ(myOwner().types({RE_Event::MOTION, RE_Event::ENTER, RE_Event::LEAVE}),
              (std::vector<int>{RE_Event::CLOSE, RE_Event::REDRAW, RE_Event::QUIT}));
}

TEST_F(REInput, EventsReadByAReplyAreHandledAtOnce)
{
    Display *d = dpy();
    sendClientMessage(RE_Server::get()->getDeleteAtom());
    XFlush(d);
    myOwner().myHook = [&](const TEST_Seen &s) {
        if (s.type != RE_Event::CLOSE)
            return;
        // The reply to the sync comes after the event: both are read off
        // the connection now, which then holds nothing to wake the loop.
        sendClientMessage(RE_Server::get()->getQuitAtom());
        XSync(d, False);
    };
    myOwner().myDone = [](const TEST_Seen &s) { return s.type == RE_Event::QUIT; };
    // A loop that waited on the connection alone would sleep until the
    // watchdog.
    ASSERT_TRUE(runLoop(5.0));
    EXPECT_EQ(myOwner().types({RE_Event::MOTION, RE_Event::ENTER, RE_Event::LEAVE}),
              (std::vector<int>{RE_Event::CLOSE, RE_Event::QUIT}));
}

TEST_F(REInput, PointerQueries)
{
    RE_Server *s = RE_Server::get();
    // SetUp left the pointer at (150, 160), inside the window.
    int x = 0, y = 0, state = -1;
    s->queryPointer(x, y, state);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 160);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(s->getWindowUnderPointer(nullptr), myOwner().address());
    EXPECT_TRUE(s->getWindowUnderPointer(myWindow).isNull());

    // A child of the window under the pointer is found through the window
    // at the top.
    TEST_Owner childOwner;
    RE_Window child(childOwner.address(), myWindow);
    child.open(nullptr);
    RE_BaseWindow::setGeometry(&child, RE_Rect{0, 0, 100, 100});
    child.show();
    XSync(dpy(), False);
    EXPECT_EQ(s->getWindowUnderPointer(nullptr), myOwner().address());

    XTestFakeMotionEvent(dpy(), 0, 1000, 900, 0);
    XSync(dpy(), False);
    EXPECT_TRUE(s->getWindowUnderPointer(nullptr).isNull());
}
