#include "COPUI_TestSupport.h"

#include "COPUI_ErrorDialog.h"
#include "MSG_Queue.h"
#include "RE_Server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
std::vector<std::string> theShown;

void
record(int, const char *text)
{
    theShown.push_back(text);
}
} // namespace

std::vector<std::string> &
COPUI_Fixture::shown()
{
    return theShown;
}

void
COPUI_Fixture::SetUp()
{
    PJ_Fixture::SetUp();
    shown().clear();
    COPUI_ErrorDialog::setHook(&record);
}

void
COPUI_Fixture::TearDown()
{
    COPUI_ErrorDialog::setHook(nullptr);
    PJ_Fixture::TearDown();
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
    if (!myImpl->display)
        return;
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
    XSetSelectionOwner(d, XInternAtom(d, atom, False), own ? myImpl->window : None,
                       CurrentTime);
    XSync(d, False);
}

std::string
TEST_Client::read(const char *atomName)
{
    Display *d = myImpl->display;
    const Atom atom = XInternAtom(d, atomName, False);
    const Atom property = XInternAtom(d, "TEST_CLIENT_TEXT", False);
    XConvertSelection(d, atom, XA_STRING, property, myImpl->window, CurrentTime);
    XFlush(d);
    std::atomic<bool> done{false};
    std::string text;
    // This connection waits on a thread of its own while the program's
    // server answers on this one.
    std::thread waiter([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            XEvent event;
            if (XCheckTypedWindowEvent(d, myImpl->window, SelectionNotify, &event))
            {
                if (event.xselection.property != None)
                {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char *data = nullptr;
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
    while (!done)
    {
        if (RE_Server *server = RE_Server::get())
            server->processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waiter.join();
    return text;
}
