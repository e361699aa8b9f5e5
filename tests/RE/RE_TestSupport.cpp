/*
 * Runs tests against a live X server with the message loop under a time limit. RE_Fixture starts
 * the services, startServer adds the X connection, and runLoop runs the queue until something
 * quits it. TEST_Owner records the events it receives and can quit the loop when myDone accepts
 * one; TEST_Watchdog quits it at the deadline, which runLoop reports as false.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "RE_TestSupport.h"

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "RE_Server.h"

MSG_Message *
TEST_Owner::handleMessage(MSG_Message *msg)
{
    auto *event = dynamic_cast<RE_Event *>(msg);
    if (!event)
        return nullptr;
    TEST_Seen seen{event->getType(), event->getState(),  event->getKey(),
                   event->getChar(), event->getX(),      event->getY(),
                   event->getWidth(), event->getHeight(), event->getWindow()};
    // Recorded before the hooks run, so a hook that calls count or types finds this event
    // included.
    mySeen.push_back(seen);
    if (myHook)
        myHook(seen);
    if (myDone && myDone(seen))
        MSG_Queue::get()->quit(0);
    return nullptr;
}

std::vector<int>
TEST_Owner::types(const std::vector<int> &skip) const
{
    std::vector<int> out;
    for (const TEST_Seen &s : mySeen)
    {
        bool skipped = false;
        for (int t : skip)
            skipped = skipped || t == s.type;
        if (!skipped)
            out.push_back(s.type);
    }
    return out;
}

int
TEST_Owner::count(int type) const
{
    int n = 0;
    for (const TEST_Seen &s : mySeen)
        n += s.type == type;
    return n;
}

void
TEST_TopWindow::createXWindow()
{
    // With the server's visual and colormap, as top-level windows are made.
    RE_Server *server = RE_Server::get();
    Display *d = server->getDisplay();
    XVisualInfo *visual = RE_xlib(server->getVisualInfo(0));
    XStandardColormap *map = RE_xlib(server->getColormap(0));
    Window root = RootWindow(d, 0);
    XSetWindowAttributes a;
    a.override_redirect = True;
    a.background_pixmap = None;
    // Border and colormap must be given: the defaults copy the parent's, and X answers BadMatch
    // when the depth or visual differs from the root's.
    a.border_pixel = 0;
    a.event_mask = theEventMask;
    a.colormap = map ? map->colormap : XCreateColormap(d, root, visual->visual, AllocNone);
    Window w = XCreateWindow(d, root, myX, myY, unsigned(myW), unsigned(myH), 0, visual->depth,
                             InputOutput, visual->visual,
                             CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWEventMask |
                                 CWColormap,
                             &a);
    setXWindow(w);
}

TEST_Watchdog::TEST_Watchdog(double seconds)
{
    myDeadline.setToNow();
    // Whole seconds, then the rest in millionths: 2.5 gives 2 and 500000.
    myDeadline.add(int64_t(seconds), int64_t((seconds - int64_t(seconds)) * 1e6));
    MSG_Queue::get()->addGenerator(this);
}

TEST_Watchdog::~TEST_Watchdog()
{
    // The queue was given this object's address, so it has to be taken out before the object dies,
    // unless the queue is already gone.
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->removeGenerator(this);
}

OS_Waitable
TEST_Watchdog::getWaitable()
{
    return OS_Waitable(myDeadline);
}

void
TEST_Watchdog::processEvents()
{
    // myFired keeps later calls from quitting the loop a second time.
    if (myDeadline.hasPassed() && !myFired)
    {
        myFired = true;
        MSG_Queue::get()->quit(1);
    }
}

void
RE_Fixture::SetUp()
{
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
}

void
RE_Fixture::TearDown()
{
    // Reverse of the start order. GoogleTest runs this even after a failed assert in SetUp.
    RE_Server::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
    OS_Env::stop();
}

void
RE_Fixture::startServer()
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server (scripts/test.sh)";
    // The start's output is held back and shown only on failure. A failed assert leaves just this
    // function, so the caller has to check for it.
    testing::internal::CaptureStdout();
    bool started = RE_Server::start(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << out;
}

bool
RE_Fixture::runLoop(double seconds)
{
    TEST_Watchdog watchdog(seconds);
    MSG_Queue::get()->run();
    return !watchdog.fired();
}

void
RE_Fixture::pump()
{
    RE_Server::get()->processEvents();
    MSG_Queue::get()->dispatch(0);
}

Display *
RE_Fixture::dpy()
{
    return RE_Server::get()->getDisplay();
}

std::vector<unsigned long>
readBack(Display *d, Drawable drawable, int width, int height)
{
    std::vector<unsigned long> out(size_t(width) * size_t(height));
    XImage *image =
        XGetImage(d, drawable, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    // Stored row by row: with a width of 4, pixel (1, 2) is at 2 * 4 + 1 = 9.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * size_t(width) + size_t(x)] = XGetPixel(image, x, y);
    XDestroyImage(image);
    return out;
}
