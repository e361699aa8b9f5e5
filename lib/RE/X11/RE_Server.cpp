/*
 * Opens the X connection and sets up what depends on it: screens, cursors, visuals, fonts, the
 * selection window and the generator that brings X events into the main loop. start makes the
 * single server and then registers the event type and the icons; stop undoes these steps in
 * reverse order. When the display cannot be opened the constructor returns early, so the small
 * requests test the connection before using it. parseGeometry works on text alone and needs the
 * server only to look up a screen's size.
 */
#include "RE_Server.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "RE_BaseIcon.h"
#include "RE_BaseWindow.h"
#include "RE_Cursor.h"
#include "RE_DblBfrWindow.h"
#include "RE_Event.h"
#include "RE_FontList.h"
#include "RE_MSGGenerator.h"
#include "RE_Window.h"
#include "RE_XLib.h"
#include "UT_CharString.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <climits>
#include <cstdlib>
#include <cstring>

static RE_Server *theServer = nullptr;
static RE_Server::WMIconLookup theWMIconLookup = nullptr;

// ---------------------------------------------------------------------------
// Life cycle

bool
RE_Server::start(const char *display)
{
    // A repeated call ignores its argument and only reports whether the server in place has
    // screens; another display can be opened only after stop.
    if (theServer)
        return theServer->getNumScreens() > 0;
    theServer = new RE_Server(display);
    // A failure here or in a later step leaves the server object in place, and get returns it
    // until stop deletes it.
    if (theServer->getNumScreens() <= 0)
        return false;
    if (!RE_Event::registerType())
        return false;
    if (!RE_BaseIcon::start())
        return false;
    // Top-level windows take their window-manager icon from the cache.
    setWMIconLookup(&RE_BaseIcon::lookupWindowIcon);
    return registerWindowIcons();
}

void
RE_Server::stop()
{
    // The lookup is cleared before the icon cache stops, so that it never points into a stopped
    // cache.
    setWMIconLookup(nullptr);
    RE_BaseIcon::stop();
    RE_Event::unregisterType();
    delete theServer;
    theServer = nullptr;
}

RE_Server *
RE_Server::get()
{
    return theServer;
}

void
RE_Server::setWMIconLookup(WMIconLookup lookup)
{
    theWMIconLookup = lookup;
}

RE_Server::WMIconLookup
RE_Server::getWMIconLookup()
{
    return theWMIconLookup;
}

namespace {
// Takes the place of Xlib's default handler, which ends the program on a protocol error. Errors
// arrive asynchronously, so the one printed may belong to a request made well before the current
// call. Xlib ignores the return value.
int
xErrorHandler(Display *display, XErrorEvent *error)
{
    char text[255];
    text[0] = '\0';
    XGetErrorText(display, error->error_code, text, sizeof(text));
    OSprintf("X11 Error received: %s\n", text);
    return 0;
}
} // namespace

RE_Server::RE_Server(const char *display)
    : myInterface(this)
{
    if (display)
    {
        size_t n = std::strlen(display);
        myDisplayName = new char[n + 1];
        std::memcpy(myDisplayName, display, n + 1);
    }

    myDisplay = XOpenDisplay(display);
    if (!myDisplay)
    {
        // Given a null name, Xlib takes the display from DISPLAY, so the message shows that
        // variable's value.
        UT_CharString name;
        if (display && *display)
            name = display;
        else if (!OS_Env::get() || !OS_Env::get()->getString("DISPLAY", name))
            name = "UNKNOWN";
        OSprintf("Unable to open X Display '%s'\n", name.buffer() ? name.buffer() : "");
        return;
    }

    XSetErrorHandler(&xErrorHandler);
    // Without it a held key reaches the program as releases and presses,
    // and whether a release and the press after it are one repeat would
    // depend on how the server happens to split its writes.
    Bool detectable = False;
    myDetectableRepeat = XkbSetDetectableAutoRepeat(myDisplay, True, &detectable) && detectable;
    myDeleteAtom = XInternAtom(myDisplay, "WM_DELETE_WINDOW", False);
    myQuitAtom = XInternAtom(myDisplay, "_WM_QUIT_APP", False);

    myNumScreens = myNumXScreens = ScreenCount(myDisplay);
    myCursorTableMade = RE_Cursor::createTable();
    int split;
    if (myNumXScreens == 1 && OS_Env::get() && OS_Env::get()->getInt("VONK_SPLIT_SCREEN", split))
        myNumScreens = split;

    for (int s = 0; s < myNumXScreens; ++s)
    {
        myScreenSizes.emplace_back(DisplayWidth(myDisplay, s), DisplayHeight(myDisplay, s));
        // Cursors are stored screen by screen: cursor c of X screen s is at s * theNumCursors + c.
        // They are made per X screen, also when one is split below.
        for (int c = 0; c < RE_Cursor::theNumCursors; ++c)
            myCursors.push_back(new RE_Cursor(c, s));
    }
    // A split replaces the size of the one X screen by equal shares of its width at full height:
    // 3840x1080 split in two gives two entries of 1920x1080. The division drops any remainder.
    if (myNumScreens > myNumXScreens)
    {
        int def = DefaultScreen(myDisplay);
        int width = DisplayWidth(myDisplay, def) / myNumScreens;
        int height = DisplayHeight(myDisplay, def);
        myScreenSizes.assign(size_t(myNumScreens), std::make_pair(width, height));
    }

    initVisuals();
    myFontList = new RE_FontList;
    myCursorOverride = -1;
    int opcode, event, error;
    mySharedMemory = XQueryExtension(myDisplay, "MIT-SHM", &opcode, &event, &error);

    int def = DefaultScreen(myDisplay);
    // Not mapped here: this window owns the program's selections and receives the properties in
    // which other clients deliver theirs.
    mySelectionWindow = XCreateSimpleWindow(myDisplay, RootWindow(myDisplay, def), -10, -10, 5,
                                            5, 1, BlackPixel(myDisplay, def),
                                            WhitePixel(myDisplay, def));
    // Texts sent in parts arrive as changes of its properties.
    XSelectInput(myDisplay, mySelectionWindow, PropertyChangeMask);

    myGenerator = new RE_MSGGenerator(ConnectionNumber(myDisplay));
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->addGenerator(myGenerator);
}

RE_Server::~RE_Server()
{
    // Messages still on their way to the server find no one.
    myInterface.clearOwner();
    RE_Window::clearStackLists();
    for (RE_Cursor *cursor : myCursors)
        delete cursor;
    myCursors.clear();
    if (myCursorTableMade)
        RE_Cursor::destroyTable();
    // The two halves of an entry come from different allocators: the first goes back to Xlib
    // through XFree, the second is deleted.
    for (auto &entry : myVisuals)
    {
        if (entry.first)
            XFree(RE_xlib(entry.first));
        delete RE_xlib(entry.second);
    }
    myVisuals.clear();
    delete myFontList;
    myFontList = nullptr;
    if (myDisplay)
    {
        if (mySelectionWindow)
            XDestroyWindow(myDisplay, mySelectionWindow);
        XCloseDisplay(myDisplay);
        myDisplay = nullptr;
    }
    delete[] myDisplayName;
    myDisplayName = nullptr;
    if (myGenerator)
    {
        // The generator belongs to the server, so it is taken off the queue before it is deleted;
        // otherwise the queue would keep a dangling pointer.
        if (MSG_Queue *queue = MSG_Queue::get())
            queue->removeGenerator(myGenerator);
        delete myGenerator;
        myGenerator = nullptr;
    }
    myWindows.clear();
    myModal.clear();
}

const MSG_Handlers<RE_Server> RE_Server::theHandlers = {};

MSG_Message *
RE_Server::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

// ---------------------------------------------------------------------------
// Small requests

void
RE_Server::bell()
{
    if (myDisplay)
        XBell(myDisplay, 100);
}

void
RE_Server::flush()
{
    if (myDisplay)
        XFlush(myDisplay);
}

void
RE_Server::queryPointer(int &x, int &y, int &state)
{
    if (!myDisplay)
        return;
    // XQueryPointer returns False for a screen the pointer is not on, so the loop finds the right
    // one and the position is relative to that screen's root. With no connection or no match the
    // arguments keep their values, so the caller should set them beforehand.
    for (int s = 0; s < myNumXScreens; ++s)
    {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask;
        if (XQueryPointer(myDisplay, RootWindow(myDisplay, s), &root, &child, &rx, &ry, &wx,
                          &wy, &mask))
        {
            x = rx;
            y = ry;
            state = int(RE_EventTranslator::stateFromX(mask));
        }
    }
}

namespace {
// A decimal number with an optional sign, kept within the int range.
int
readNumber(const char *p)
{
    // Reading stops at the first character that is not a digit, so "800x600" gives 800; text
    // without a number gives 0.
    char *end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (v > INT_MAX)
        v = INT_MAX;
    // The bound is one above INT_MIN, so the result can be negated without overflow.
    if (v < INT_MIN + 1)
        v = INT_MIN + 1;
    return int(v);
}
} // namespace

bool
RE_Server::parseGeometry(RE_Rect &out, const char *spec, int screen)
{
    RE_Server *server = get();
    int w = server ? server->getScreenWidth(screen) : 0;
    int h = server ? server->getScreenHeight(screen) : 0;
    return parseGeometry(out, spec, w, h);
}

bool
RE_Server::parseGeometry(RE_Rect &out, const char *spec, int screenWidth, int screenHeight)
{
    if (!spec)
        return false;
    char text[256];
    // strncpy adds no terminator when the text fills the buffer, hence the explicit one; anything
    // past 255 characters is cut off.
    std::strncpy(text, spec, 255);
    text[255] = '\0';

    int width = -1, height = -1, x = -1, y = -1;
    bool hasY = false;
    const char *p = text;
    if (*p == '=')
        ++p;
    const char *cross = std::strchr(p, 'x');
    if (!cross)
        return false;
    width = readNumber(p);
    height = readNumber(cross + 1);
    const char *sign = std::strchr(cross, '+');
    if (!sign)
        sign = std::strchr(cross, '-');
    // Without an offset x and y stay -1. sign and hasY tell that default from an offset given as
    // -1, so it is not measured from the far edge below.
    if (sign)
    {
        x = readNumber(sign);
        const char *second = std::strchr(sign + 1, '+');
        if (!second)
            second = std::strchr(sign + 1, '-');
        if (second)
        {
            y = readNumber(second);
            hasY = true;
        }
    }
    // The rectangle is written only after this check, so a rejected text leaves the caller's
    // values alone.
    if (width <= 0 || height <= 0)
        return false;
    // "-0" reads as 0 and so stays at the left or top.
    if (sign && x < 0)
        x = int(int64_t(screenWidth) - width + x);
    // Negative offsets count from the right or bottom edge: on a 1920x1080 screen, "800x600-10-20"
    // gives x = 1920 - 800 - 10 = 1110 and y = 1080 - 600 - 20 = 460. The 64-bit arithmetic keeps
    // the intermediate values from overflowing.
    if (hasY && y < 0)
        y = int(int64_t(screenHeight) - height + y);
    out.x = x;
    out.y = y;
    out.width = width;
    out.height = height;
    return true;
}
