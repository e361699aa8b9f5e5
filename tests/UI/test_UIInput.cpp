#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Input through the X server to feels: a click and a key typed with XTEST
// reach the right child feels of a mapped window through the main loop;
// a drag released where no window of the program is leaves no pointer
// grab behind. These tests move the pointer and type, so they share one
// resource lock.

#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"
#include "UI_FeelTestSupport.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// Notes presses, releases and keys; a test hook may end the loop.
class InputFeel : public UI_Feel
{
public:
    InputFeel(Log &log, const char *name) : UI_Feel(nullptr, 80, 60), myLog(log), myName(name) {}

    void leftPress(RE_Event &e) override { note("press", e); }
    void leftRelease(RE_Event &e) override
    {
        note("release", e);
        UI_Feel::leftRelease(e);
    }
    bool handleKey(RE_Event *e) override
    {
        if (e->getType() == RE_Event::KEY_PRESS)
            note("key", *e);
        return true;
    }

    std::function<void()> myAfter;

private:
    void note(const char *op, const RE_Event &e)
    {
        myLog.push_back(myName + " " + op + " " + std::to_string(e.getX()) + ","
                        + std::to_string(e.getY()));
        if (myAfter)
            myAfter();
    }

    Log &myLog;
    std::string myName;
};

class UIInput : public UI_XFixture
{
protected:
    void SetUp() override
    {
        UI_XFixture::SetUp();
        if (HasFatalFailure())
            return;
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
        top = new UI_Container(nullptr, nullptr, 200, 100);
        top->setPosition(100, 100);
        window = new TEST_TopWindow(top->getAddress(), 100, 100, 200, 100);
        top->setWindow(window);
        a = new InputFeel(log, "A");
        b = new InputFeel(log, "B");
        a->setGeometry(10, 10, 80, 60);
        b->setGeometry(110, 10, 80, 60);
        top->addChild(a);
        top->addChild(b);
        top->setOpen(true);
        XSync(dpy(), False);
        pump();
        ASSERT_TRUE(window->isViewable());
    }
    void TearDown() override
    {
        delete top;
        top = nullptr;
        if (RE_Server::get())
            XSync(dpy(), False);
        UI_XFixture::TearDown();
    }

    Log log;
    UI_Container *top = nullptr;
    TEST_TopWindow *window = nullptr;
    InputFeel *a = nullptr, *b = nullptr;
};

} // namespace

TEST_F(UIInput, ClickAndKeyReachTheirFeels)
{
    Display *d = dpy();
    XTestFakeMotionEvent(d, 0, 100 + 30, 100 + 25, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XTestFakeMotionEvent(d, 0, 100 + 150, 100 + 40, 0);
    XSetInputFocus(d, window->getXWindow(), RevertToPointerRoot, CurrentTime);
    KeyCode code = XKeysymToKeycode(d, XK_a);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XSync(d, False);
    b->myAfter = [] { MSG_Queue::get()->quit(0); };
    ASSERT_TRUE(runLoop());
    EXPECT_EQ(log, (Log{"A press 20,15", "A release 20,15", "B key 40,30"}));
}

// The pointer grab of a drag is real while it lasts: another client cannot
// grab. Released over the bare root, the drag ends without a drop and
// takes the grab with it.
TEST_F(UIInput, DragReleasedOverTheRootLeavesNoGrab)
{
    Display *d = dpy();
    XWarpPointer(d, None, RootWindow(d, 0), 0, 0, 0, 0, 130, 125);
    XSync(d, False);
    Display *other = XOpenDisplay(DisplayString(d));
    ASSERT_NE(other, nullptr);
    auto otherGrab = [&] {
        int answer = XGrabPointer(other, RootWindow(other, 0), False, ButtonPressMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XUngrabPointer(other, CurrentTime);
        XSync(other, False);
        return answer;
    };

    auto *dragged = new PaintFeel(UT_Color(UT_Color::RGB, 1, 0, 0), true, 10, 10);
    RE_Event start(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 20, 15);
    a->beginDrag(start, a->getAddress(), nullptr, dragged);
    XSync(d, False);
    EXPECT_EQ(UI_Feel::getGrabFeel(), a);
    EXPECT_TRUE(RE_Server::get()->isPointerGrabbed());
    EXPECT_EQ(otherGrab(), AlreadyGrabbed);

    XWarpPointer(d, None, RootWindow(d, 0), 0, 0, 0, 0, 1200, 1000);
    XSync(d, False);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0,
                     1200 - 110, 1000 - 110);
    a->buttonRelease(release);
    XSync(d, False);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_FALSE(a->isDragSource());
    EXPECT_FALSE(RE_Server::get()->isPointerGrabbed());
    EXPECT_EQ(otherGrab(), GrabSuccess);
    XCloseDisplay(other);
}
