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

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <string>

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

TEST_F(REInput, HeldKeyRepeatsInPairs)
{
    Display *d = dpy();
    int opcode, event, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(d, &opcode, &event, &error, &major, &minor));
    unsigned delay = 0, interval = 0;
    XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval);
    // Short, so that the held key repeats soon; restored below.
    XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 40, 20);
    XAutoRepeatOn(d);
    KeyCode code = XKeysymToKeycode(d, XK_a);
    ASSERT_NE(code, 0);

    // Released after four repeats, whether or not they were recognised.
    bool released = false;
    myOwner().myHook = [&](const TEST_Seen &s) {
        if (s.type == RE_Event::KEY_PRESS && myOwner().count(RE_Event::KEY_PRESS) >= 5 &&
            !released)
        {
            released = true;
            XTestFakeKeyEvent(d, code, False, 0);
            XFlush(d);
        }
    };
    myOwner().myDone = [&](const TEST_Seen &s) {
        return released && s.type == RE_Event::KEY_RELEASE && !(s.state & RE_Event::KEY_REPEAT);
    };
    XTestFakeKeyEvent(d, code, True, 0);
    XFlush(d);
    bool finished = runLoop();
    XkbSetAutoRepeatRate(d, XkbUseCoreKbd, delay, interval);
    ASSERT_TRUE(finished) << "the key events did not arrive";

    std::vector<TEST_Seen> keys;
    for (const TEST_Seen &s : myOwner().mySeen)
        if (s.type == RE_Event::KEY_PRESS || s.type == RE_Event::KEY_RELEASE)
            keys.push_back(s);
    // Press, then release and press pairs with the repeat bit, then the
    // final release without it.
    std::string seen;
    for (const TEST_Seen &k : keys)
        seen += (k.type == RE_Event::KEY_PRESS ? "P" : "R") +
                std::string(k.state & RE_Event::KEY_REPEAT ? "r " : " ");
    SCOPED_TRACE(seen);
    ASSERT_GE(keys.size(), 10u);
    ASSERT_EQ(keys.size() % 2, 0u);
    // The server stamps the two halves of a repeat separately, so under load
    // a pair can come with two times: then it is no pair. Every pair with
    // one time carries the bit on both halves.
    int pairs = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        bool press = i % 2 == 0;
        EXPECT_EQ(keys[i].type, press ? RE_Event::KEY_PRESS : RE_Event::KEY_RELEASE) << i;
        EXPECT_EQ(keys[i].key, 1) << i;
        EXPECT_EQ(keys[i].character, 'a') << i;
        EXPECT_EQ(keys[i].window, myWindow);
        EXPECT_EQ(keys[i].state & ~unsigned(RE_Event::KEY_REPEAT), 0u) << i;
        if (press && i > 0)
        {
            bool first = keys[i - 1].state & RE_Event::KEY_REPEAT;
            bool second = keys[i].state & RE_Event::KEY_REPEAT;
            EXPECT_EQ(first, second) << i;
            pairs += first && second;
        }
    }
    EXPECT_EQ(keys.front().state, 0u);
    EXPECT_EQ(keys.back().state, 0u);
    EXPECT_GE(pairs, 1);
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
