#ifndef RE_TestSupport_h
#define RE_TestSupport_h

// What the X layer tests share: a fixture that brings the message system and
// the X server connection up and down, a top-level test window (a root child
// of the default screen, override-redirect), an owner that records the
// RE_Events it receives and can end the main loop, and a watchdog that ends
// a loop that waits too long.

#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "MSG_Generator.h"
#include "MSG_OwnedInterface.h"
#include "RE_DblBfrWindow.h"
#include "RE_Event.h"
#include "RE_XLib.h"

#include <functional>
#include <vector>

struct TEST_Seen
{
    int type;
    unsigned state;
    int key;
    int character;
    int x, y, width, height;
    RE_Window *window;
};

class TEST_Owner
{
public:
    TEST_Owner() : myInterface(this) {}

    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }

    // The types seen, in order, leaving out those in skip.
    std::vector<int> types(const std::vector<int> &skip = {}) const;
    int count(int type) const;

    std::vector<TEST_Seen> mySeen;
    // Runs after each event is recorded; returning true ends the loop.
    std::function<bool(const TEST_Seen &)> myDone;
    // Runs after each event is recorded.
    std::function<void(const TEST_Seen &)> myHook;

private:
    MSG_OwnedInterface<TEST_Owner> myInterface;
};

// A window at the top, made directly on the root of the default screen.
class TEST_TopWindow : public RE_DblBfrWindow
{
public:
    TEST_TopWindow(const MSG_Address &owner, int x, int y, int width, int height)
        : RE_DblBfrWindow(owner, nullptr), myX(x), myY(y), myW(width), myH(height) {}

    int getScreen() const override { return 0; }
    int getXScreen() const override { return 0; }
    void createXWindow() override;
    void geometryChanged(int x, int y, int width, int height) override
    {
        ++myGeometryChanges;
        RE_DblBfrWindow::geometryChanged(x, y, width, height);
    }

    int myGeometryChanges = 0;

private:
    int myX, myY, myW, myH;
};

// Ends the main loop with code 1 once the deadline has passed.
class TEST_Watchdog : public MSG_Generator
{
public:
    explicit TEST_Watchdog(double seconds);
    ~TEST_Watchdog() override;
    OS_Waitable getWaitable() override;
    void processEvents() override;
    bool fired() const { return myFired; }

private:
    OS_Time myDeadline;
    bool myFired = false;
};

// Starts OS_Env, the message names and queue; the X server only when asked.
class RE_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server on $DISPLAY and fails the test without one.
    void startServer();
    // Runs the main loop until an owner ends it or the watchdog fires;
    // false when the watchdog fired.
    bool runLoop(double seconds = 10.0);
    // Dispatches what the server has and delivers the posted messages.
    void pump();
    Display *dpy();
};

// The pixels of a drawable's top-left width x height, row-major; empty when
// the server gives no image.
std::vector<unsigned long> readBack(Display *d, Drawable drawable, int width, int height);

#endif
