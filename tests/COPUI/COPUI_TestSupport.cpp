/*
 * Brings the services under the node user interface up and down by hand for each test, and acts as
 * a second X client. SetUp saves the real HOME and points the environment at new directories
 * before the path cache and settings start; TearDown stops the services and puts HOME back. The
 * setting helpers write a preference and call prefChanged themselves, so no message dispatch is
 * needed. TEST_Client has its own display connection, and its read serves the program's server
 * while it waits for the answer.
 */
#include "COPUI_TestSupport.h"

#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "OS_Tag.h"
#include "PI_PathCache.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Server.h"
#include "SI_ErrorDialogMgr.h"
#include "UI_Settings.h"

#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
// At file scope because record is a plain function with no fixture to write to; SetUp empties it,
// so a test sees only its own texts.
std::vector<std::string> theShown;

void
record(const char *text, int, int)
{
    theShown.push_back(text);
}
} // namespace

std::vector<std::string> &
COPUI_Fixture::shown()
{
    return theShown;
}

namespace {
const char *const thePathVariables[] = {"VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                        "VONK_LAYOUT_PATH", "VONK_PRESET_PATH"};
std::string theSavedHome;
// Tells an unset HOME from an empty one, since both leave theSavedHome empty.
bool theHadHome = false;
} // namespace

void
COPUI_Fixture::SetUp()
{
    PJ_Fixture::SetUp();
    shown().clear();
    ASSERT_TRUE(SI_ErrorDialogMgr::start(&record));
    myHome = path("home");
    myCustomA = path("customA");
    myCustomB = path("customB");
    // mkdir fails on a directory that exists, so each of these must be new.
    for (const std::string &d : {myHome, myCustomA, myCustomB, path("tmp")})
        ASSERT_EQ(mkdir(d.c_str(), 0700), 0) << d;
    // Copied before setenv, which may invalidate the pointer getenv gave.
    const char *home = std::getenv("HOME");
    theHadHome = home != nullptr;
    theSavedHome = home ? home : "";
    setenv("HOME", myHome.c_str(), 1);
    for (const char *name : thePathVariables)
        setenv(name, myHome.c_str(), 1);
    setenv("VONK_CUSTOMNODE_PATH", (myCustomA + "|" + myCustomB).c_str(), 1);
    ASSERT_TRUE(PI_PathCache::start());
    testing::internal::CaptureStdout();
    // The result is kept until the capture has ended: an ASSERT returning in between would leave
    // stdout captured.
    const bool settings = UI_Settings::start();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(OS_Tag::start(path("tmp").c_str(), 4711, "VONK"));
    ASSERT_TRUE(MSG_Timer::start());
}

void
COPUI_Fixture::TearDown()
{
    // The reverse of the order of starting; the dialog manager goes later, so record stays in
    // place while these stop.
    MSG_Timer::stop();
    OS_Tag::stop();
    UI_Settings::stop();
    PI_PathCache::stop();
    for (const char *name : thePathVariables)
        unsetenv(name);
    unsetenv("VONK_CUSTOMNODE_PATH");
    if (theHadHome)
        setenv("HOME", theSavedHome.c_str(), 1);
    else
        unsetenv("HOME");
    SI_ErrorDialogMgr::stop();
    PJ_Fixture::TearDown();
}

void
COPUI_Fixture::setSetting(const char *name, const char *value)
{
    // Checked before the capture begins. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/Settings");
    ASSERT_NE(group, nullptr);
    // Reading the settings again reports the missing help browser.
    testing::internal::CaptureStdout();
    group->setString(name, value);
    UI_Settings::get()->prefChanged();
    testing::internal::GetCapturedStdout();
}

void
COPUI_Fixture::setSetting(const char *name, int value)
{
    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/Settings");
    ASSERT_NE(group, nullptr);
    testing::internal::CaptureStdout();
    group->setInt(name, value);
    UI_Settings::get()->prefChanged();
    testing::internal::GetCapturedStdout();
}

struct TEST_Client::Impl
{
    Display *display = nullptr;
    Window window = 0;
};

TEST_Client::TEST_Client() : myImpl(new Impl)
{
    const char *name = std::getenv("DISPLAY");
    myImpl->display = name ? XOpenDisplay(name) : nullptr;
    // Without a display the object still exists, but setOwner and read use the connection
    // unchecked, so callers must ask isOpen first.
    if (!myImpl->display)
        return;
    // Never mapped: it serves only to own selections and to receive their text.
    myImpl->window = XCreateSimpleWindow(myImpl->display, DefaultRootWindow(myImpl->display),
                                         0, 0, 1, 1, 0, 0, 0);
    XSync(myImpl->display, False);
}

TEST_Client::~TEST_Client()
{
    if (myImpl->display)
    {
        XDestroyWindow(myImpl->display, myImpl->window);
        XCloseDisplay(myImpl->display);
    }
    delete myImpl;
}

bool
TEST_Client::isOpen() const
{
    return myImpl->display != nullptr;
}

void
TEST_Client::setOwner(const char *atom, bool own)
{
    Display *d = myImpl->display;
    // None takes the selection from whichever client owns it, not just from this one.
    XSetSelectionOwner(d, XInternAtom(d, atom, False), own ? myImpl->window : None,
                       CurrentTime);
    XSync(d, False);
}

std::string
TEST_Client::read(const char *atomName)
{
    // What the program asked of the server (taking a selection) is done
    // before this connection asks: two connections are ordered only by a
    // round trip.
    if (RE_Server *server = RE_Server::get())
        XSync(server->getDisplay(), False);
    Display *d = myImpl->display;
    const Atom atom = XInternAtom(d, atomName, False);
    const Atom property = XInternAtom(d, "TEST_CLIENT_TEXT", False);
    // The owner is to put its text in the property on this window. XFlush only sends the request;
    // the answer needs the program's server, which is served below.
    XConvertSelection(d, atom, XA_STRING, property, myImpl->window, CurrentTime);
    XFlush(d);
    std::atomic<bool> done{false};
    std::string text;
    // This connection waits on a thread of its own while the program's
    // server answers on this one, for as long as only a program that never
    // answers takes.
    std::thread waiter([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            XEvent event;
            // Does not block, so the deadline is still checked when no answer comes.
            if (XCheckTypedWindowEvent(d, myImpl->window, SelectionNotify, &event))
            {
                // None means refused or unowned, and text stays empty.
                if (event.xselection.property != None)
                {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char *data = nullptr;
                    // The length counts 32-bit units: 1 << 22 is 4194304 of them, or 16 MiB. True
                    // deletes the property once it is read to its end.
                    if (XGetWindowProperty(d, myImpl->window, property, 0, 1 << 22, True,
                                           AnyPropertyType, &type, &format, &count, &after,
                                           &data) == Success &&
                        data)
                    {
                        text.assign(reinterpret_cast<char *>(data), count);
                        XFree(data);
                    }
                }
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    // Until the join only the waiter uses d, so the two threads never share that connection.
    while (!done)
    {
        if (RE_Server *server = RE_Server::get())
            server->processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The waiter holds references to these locals, so it must end before text is read or the
    // function returns.
    waiter.join();
    return text;
}

// Passed to setSetting, a bool would become an int and go through setInt; this stores it with
// setBool.
void
COPUI_Fixture::setToggle(const char *name, bool value)
{
    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/Settings");
    ASSERT_NE(group, nullptr);
    testing::internal::CaptureStdout();
    group->setBool(name, value);
    UI_Settings::get()->prefChanged();
    testing::internal::GetCapturedStdout();
}
