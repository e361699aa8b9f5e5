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
    if (theServer)
        return theServer->getNumScreens() > 0;
    theServer = new RE_Server(display);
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
        for (int c = 0; c < RE_Cursor::theNumCursors; ++c)
            myCursors.push_back(new RE_Cursor(c, s));
    }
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
// Screens, visuals and colormaps

int
RE_Server::getDefaultScreen() const
{
    return myDisplay ? DefaultScreen(myDisplay) : 0;
}

int
RE_Server::getScreenWidth(int screen) const
{
    if (screen < 0)
        screen = getDefaultScreen();
    if (screen >= int(myScreenSizes.size()))
        return 0;
    return myScreenSizes[size_t(screen)].first;
}

int
RE_Server::getScreenHeight(int screen) const
{
    if (screen < 0)
        screen = getDefaultScreen();
    if (screen >= int(myScreenSizes.size()))
        return 0;
    return myScreenSizes[size_t(screen)].second;
}

RE_XVisualInfo *
RE_Server::lookupVisual(unsigned long id, int screen) const
{
    XVisualInfo templ;
    templ.visualid = id;
    templ.screen = screen;
    int n = 0;
    XVisualInfo *found =
        XGetVisualInfo(myDisplay, VisualIDMask | VisualScreenMask, &templ, &n);
    if (found && n < 1)
    {
        XFree(found);
        return nullptr;
    }
    return RE_handle(found);
}

bool
RE_Server::findStandardColormap(int screen)
{
    XStandardColormap *maps = nullptr;
    int count = 0;
    if (!XGetRGBColormaps(myDisplay, RootWindow(myDisplay, screen), &maps, &count,
                          XA_RGB_BEST_MAP))
        return false;
    bool accepted = false;
    if (maps && count > 0 && maps[0].red_max != 0 && maps[0].visualid != 0)
    {
        XVisualInfo *visual = RE_xlib(lookupVisual(maps[0].visualid, screen));
        if (visual && (visual->depth == 24 || visual->depth == 32) &&
            visual->c_class == TrueColor)
        {
            auto &entry = myVisuals[size_t(screen)];
            if (entry.first)
                XFree(RE_xlib(entry.first));
            delete RE_xlib(entry.second);
            entry.first = RE_handle(visual);
            entry.second = RE_handle(new XStandardColormap(maps[0]));
            accepted = true;
        }
        else if (visual)
            XFree(visual);
    }
    if (maps)
        XFree(maps);
    return accepted;
}

namespace {
unsigned long
multiplierOf(unsigned long mask)
{
    switch (mask)
    {
    case 0xffUL: return 1;
    case 0xff00UL: return 256;
    case 0xff0000UL: return 65536;
    case 0xff000000UL: return 16777216;
    default: return 0;
    }
}
} // namespace

void
RE_Server::createStandardColormap(int screen)
{
    XVisualInfo templ;
    int n = 0;
    XVisualInfo *all = XGetVisualInfo(myDisplay, VisualNoMask, &templ, &n);
    XVisualInfo *best = nullptr;
    for (int i = 0; i < n; ++i)
    {
        XVisualInfo &v = all[i];
        if (v.screen != screen || v.c_class == DirectColor)
            continue;
        if (v.depth > 24 && v.depth != 32)
            continue;
        if (!best || v.depth > best->depth)
            best = &v;
    }
    if (!best || (best->depth != 24 && best->depth != 32))
    {
        OSprintf("You do not appear to have a 24-bit TrueColor visual on your\n"
                 "system for the screen (%d) you are attempting to run on.\n"
                 "VONK requires TrueColor to run...\n",
                 screen);
        if (all)
            XFree(all);
        return;
    }
    VisualID id = best->visualid;
    XStandardColormap *record = nullptr;

    Display *second = XOpenDisplay(DisplayString(myDisplay));
    if (second)
    {
        XGrabServer(second);
        XStandardColormap map;
        std::memset(&map, 0, sizeof(map));
        map.red_max = map.green_max = map.blue_max = 255;
        map.base_pixel = 0;
        map.visualid = id;
        map.red_mult = multiplierOf(best->red_mask);
        map.green_mult = multiplierOf(best->green_mask);
        map.blue_mult = multiplierOf(best->blue_mask);
        if (!map.red_mult || !map.green_mult || !map.blue_mult)
            OSprintf("Unable to determine appropriate pixel multiplier!\n");
        else
        {
            Window root = RootWindow(second, screen);
            Colormap cmap = XCreateColormap(second, root, best->visual, AllocNone);
            if (cmap == 0 || cmap == DefaultColormap(second, screen))
                OSprintf("Unable to alloc colormap on screen %d, possible immutable hardware "
                         "colormap.\n",
                         screen);
            else
            {
                map.colormap = cmap;
                XSetRGBColormaps(second, root, &map, 1, XA_RGB_BEST_MAP);
                XSetCloseDownMode(second, RetainPermanent);
                record = new XStandardColormap(map);
            }
        }
        XUngrabServer(second);
        XCloseDisplay(second);
    }
    if (all)
        XFree(all);

    auto &entry = myVisuals[size_t(screen)];
    if (entry.first)
        XFree(RE_xlib(entry.first));
    delete RE_xlib(entry.second);
    entry.first = lookupVisual(id, screen);
    entry.second = RE_handle(record);
}

void
RE_Server::initVisuals()
{
    myVisuals.assign(size_t(myNumXScreens), std::make_pair(nullptr, nullptr));
    for (int s = 0; s < myNumXScreens; ++s)
    {
        if (findStandardColormap(s))
            continue;
        createStandardColormap(s);
        findStandardColormap(s);
    }
}

RE_XVisualInfo *
RE_Server::getVisualInfo(int screen)
{
    if (!myDisplay)
        return nullptr;
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myVisuals.size()))
        return nullptr;
    auto &entry = myVisuals[size_t(screen)];
    if (!entry.first)
    {
        OSprintf("\nWARNING: Using default visual...\n");
        entry.first =
            lookupVisual(XVisualIDFromVisual(DefaultVisual(myDisplay, screen)), screen);
    }
    return entry.first;
}

int
RE_Server::getDepth(int screen)
{
    XVisualInfo *visual = RE_xlib(getVisualInfo(screen));
    return visual ? visual->depth : 0;
}

RE_XColormapInfo *
RE_Server::getColormap(int screen) const
{
    if (!myDisplay)
        return nullptr;
    if (screen < 0)
        screen = DefaultScreen(myDisplay);
    if (screen >= int(myVisuals.size()))
        return nullptr;
    return myVisuals[size_t(screen)].second;
}

RE_Font *
RE_Server::getFont(const char *name)
{
    return myFontList ? myFontList->findFont(name) : nullptr;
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
    char *end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (v > INT_MAX)
        v = INT_MAX;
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
    if (width <= 0 || height <= 0)
        return false;
    // "-0" reads as 0 and so stays at the left or top.
    if (sign && x < 0)
        x = int(int64_t(screenWidth) - width + x);
    if (hasY && y < 0)
        y = int(int64_t(screenHeight) - height + y);
    out.x = x;
    out.y = y;
    out.width = width;
    out.height = height;
    return true;
}

// ---------------------------------------------------------------------------
// Events

bool
RE_Server::hasPendingEvents()
{
    return myDisplay && XPending(myDisplay) != 0;
}

bool
RE_Server::processEvent()
{
    if (!hasPendingEvents())
        return false;
    XEvent event;
    XNextEvent(myDisplay, &event);
    dispatchEvent(event);
    return true;
}

void
RE_Server::processEvents()
{
    while (processEvent())
    {
    }
}

int
RE_Server::keysymToKey(KeySym sym)
{
    return RE_EventTranslator::keysymToKey(sym);
}

void
RE_Server::dispatchEvent(XEvent &event)
{
    switch (event.type)
    {
    case KeyPress:
    case KeyRelease: handleKey(event); break;
    case KeymapNotify: handleKeymap(event); break;
    case ButtonPress:
    case ButtonRelease: handleButton(event); break;
    case MotionNotify: handleMotion(event); break;
    case EnterNotify:
    case LeaveNotify: handleCrossing(event); break;
    case Expose: handleExpose(event); break;
    case UnmapNotify: handleUnmap(event); break;
    case MapNotify: handleMap(event); break;
    case ReparentNotify: handleReparent(event); break;
    case GravityNotify: handleGravity(event); break;
    case ConfigureNotify: handleConfigure(event); break;
    case ClientMessage: handleClientMessage(event); break;
    case MappingNotify: handleMappingNotify(event); break;
    case SelectionRequest: handleSelectionRequest(event); break;
    case PropertyNotify: handleSelectionProperty(event); break;
    default: break;
    }
}

void
RE_Server::post(RE_Event *event, RE_Window *window)
{
    if (!event)
        return;
    event->setSender(getAddress());
    myInterface.postMessage(event, window->getOwner());
}

void
RE_Server::handleKey(XEvent &event)
{
    const size_t code = event.xkey.keycode & 0xffu;
    const bool held = myHeldKeys.test(code);
    myHeldKeys.set(code, event.type == KeyPress);
    RE_Window *window = findWindow(event.xkey.window);
    if (!window || isInputBlocked(window))
        return;
    char text[4];
    KeySym sym = 0;
    int count = XLookupString(&event.xkey, text, sizeof(text), &sym, nullptr);
    if (myDetectableRepeat)
    {
        // A press of a held key is a repeat: the owner gets the pair of a
        // release and a press as from any other server, both marked.
        if (event.type == KeyPress && held)
        {
            XEvent release = event;
            release.type = KeyRelease;
            post(myTranslator.translateKey(release, sym, text, count, &event, getAddress(),
                                           window),
                 window);
        }
        post(myTranslator.translateKey(event, sym, text, count, nullptr, getAddress(), window),
             window);
        return;
    }
    // The press of a repeat may still be unread on the connection: it is
    // read before the release is judged.
    XEvent next;
    const XEvent *peeked = nullptr;
    if (event.type == KeyRelease && XEventsQueued(myDisplay, QueuedAfterReading) > 0)
    {
        XPeekEvent(myDisplay, &next);
        peeked = &next;
    }
    post(myTranslator.translateKey(event, sym, text, count, peeked, getAddress(), window),
         window);
}

void
RE_Server::handleKeymap(XEvent &event)
{
    // Sent after each entry and focus change: a release that went to
    // another client leaves no key marked held here.
    for (size_t code = 0; code < myHeldKeys.size(); ++code)
    {
        const unsigned bits = static_cast<unsigned char>(event.xkeymap.key_vector[code / 8]);
        myHeldKeys.set(code, (bits >> (code % 8)) & 1u);
    }
}

void
RE_Server::handleButton(XEvent &event)
{
    RE_Window *window = findWindow(event.xbutton.window);
    if (!window || isInputBlocked(window))
        return;
    post(RE_EventTranslator::translateButton(event, getAddress(), window), window);
}

void
RE_Server::handleMotion(XEvent &event)
{
    // Motion events of the window that come next in the queue count as
    // the last of them; any other event ends the run, so that presses and
    // releases keep their place between motions.
    Window id = event.xmotion.window;
    while (XEventsQueued(myDisplay, QueuedAfterReading) > 0)
    {
        XEvent next;
        XPeekEvent(myDisplay, &next);
        if (next.type != MotionNotify || next.xmotion.window != id)
            break;
        XNextEvent(myDisplay, &event);
    }
    RE_Window *window = findWindow(id);
    if (!window || isInputBlocked(window))
        return;
    post(RE_EventTranslator::translateMotion(event, getAddress(), window), window);
}

void
RE_Server::handleCrossing(XEvent &event)
{
    RE_Window *window = findWindow(event.xcrossing.window);
    if (!window || isInputBlocked(window))
        return;
    post(RE_EventTranslator::translateCrossing(event, getAddress(), window), window);
}

void
RE_Server::handleExpose(XEvent &event)
{
    RE_Window *window = findWindow(event.xexpose.window);
    if (!window)
        return;
    const XExposeEvent &e = event.xexpose;
    if (window->handleExpose(e.x, e.y, e.width, e.height))
        return;
    post(window->addDamage(e.x, e.y, e.width, e.height), window);
}

void
RE_Server::handleUnmap(XEvent &event)
{
    RE_Window *window = findWindow(event.xunmap.window);
    if (!window || window->getParent())
        return;
    post(new RE_Event(getAddress(), RE_Event::UNMAP, window, 0, -1, -1, -1, -1), window);
}

void
RE_Server::handleMap(XEvent &event)
{
    RE_Window *window = findWindow(event.xmap.window);
    if (!window || window->getParent())
        return;
    post(new RE_Event(getAddress(), RE_Event::MAP, window, 0, -1, -1, -1, -1), window);
    keepOnTop(window);
}

void
RE_Server::handleReparent(XEvent &event)
{
    keepOnTop(findWindow(event.xreparent.window));
}

void
RE_Server::handleGravity(XEvent &event)
{
    keepOnTop(findWindow(event.xgravity.window));
}

void
RE_Server::handleConfigure(XEvent &event)
{
    RE_Window *window = findWindow(event.xconfigure.window);
    if (!window)
        return;
    const XConfigureEvent &e = event.xconfigure;
    window->geometryChanged(e.x, e.y, e.width, e.height);
    keepOnTop(window);
    post(new RE_Event(getAddress(), RE_Event::CONFIGURE, window, 0, e.x, e.y, e.width,
                      e.height),
         window);
}

void
RE_Server::handleClientMessage(XEvent &event)
{
    RE_Window *window = findWindow(event.xclient.window);
    if (!window)
        return;
    Atom atom = Atom(event.xclient.data.l[0]);
    int type;
    if (atom == myDeleteAtom)
        type = RE_Event::CLOSE;
    else if (atom == myQuitAtom)
        type = RE_Event::QUIT;
    else
        return;
    RE_Event *out = new RE_Event(getAddress());
    out->setType(type);
    out->setWindow(window);
    post(out, window);
}

void
RE_Server::handleMappingNotify(XEvent &event)
{
    XRefreshKeyboardMapping(&event.xmapping);
}

// ---------------------------------------------------------------------------
// Windows

void
RE_Server::addWindow(RE_Window *window)
{
    if (window && window->getXWindow())
        myWindows[window->getXWindow()] = window;
}

void
RE_Server::removeWindow(RE_Window *window)
{
    if (!window)
        return;
    auto it = myWindows.find(window->getXWindow());
    if (it != myWindows.end() && it->second == window)
        myWindows.erase(it);
    // A window going away must not stay on the modal stack.
    for (auto m = myModal.begin(); m != myModal.end();)
        m = *m == window ? myModal.erase(m) : m + 1;
}

RE_Window *
RE_Server::findWindow(Window id) const
{
    auto it = myWindows.find(id);
    return it == myWindows.end() ? nullptr : it->second;
}

MSG_Address
RE_Server::getWindowUnderPointer(RE_Window *excluded)
{
    if (!myDisplay)
        return MSG_Address();
    for (int s = 0; s < myNumXScreens; ++s)
    {
        Window root, child;
        int rx, ry, wx, wy;
        unsigned mask;
        if (!XQueryPointer(myDisplay, RootWindow(myDisplay, s), &root, &child, &rx, &ry, &wx,
                           &wy, &mask))
            continue;
        if (!child)
            return MSG_Address();
        if (RE_Window *window = findWindow(child))
            return window == excluded ? MSG_Address() : window->getOwner();
        for (auto &entry : myWindows)
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(myDisplay, entry.first, &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            // The ancestor whose parent is the root: the window manager's frame.
            Window w = entry.first, frame = 0;
            for (;;)
            {
                Window wroot, parent, *children = nullptr;
                unsigned n = 0;
                if (!XQueryTree(myDisplay, w, &wroot, &parent, &children, &n))
                    break;
                if (children)
                    XFree(children);
                if (parent == wroot || parent == 0)
                {
                    frame = w;
                    break;
                }
                w = parent;
            }
            if (frame == child)
                return entry.second->getOwner();
        }
        return MSG_Address();
    }
    return MSG_Address();
}

void
RE_Server::refreshWindows()
{
    for (auto &entry : myWindows)
    {
        RE_Window *window = entry.second;
        if (!window->getXWindow() || window->getType() == 1)
            continue;
        post(new RE_Event(getAddress(), RE_Event::REFRESH, window, 0, 0, 0, 0, 0), window);
    }
}

void
RE_Server::pushModal(RE_Window *window)
{
    myModal.push_back(window);
}

void
RE_Server::popModal(RE_Window *window)
{
    if (!myModal.empty() && myModal.back() == window)
        myModal.pop_back();
}

bool
RE_Server::isInputBlocked(RE_Window *window) const
{
    if (myPointerGrabbed)
        return false;
    if (window->isBlocked(true))
        return true;
    if (myModal.empty())
        return false;
    return !window->isDescendantOf(myModal.back());
}

void
RE_Server::keepOnTop(RE_Window *window)
{
    if (myPointerGrabbed)
        return;
    if (!myModal.empty())
    {
        if (window != myModal.back())
            myModal.back()->raise();
    }
    else if (window && !window->getParent())
        window->updateTransients();
}

void
RE_Server::grabPointer(RE_Window *window)
{
    if (!myDisplay)
        return;
    if (window && window->getXWindow())
    {
        XGrabPointer(myDisplay, window->getXWindow(), False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        myPointerGrabbed = true;
    }
    else
    {
        XUngrabPointer(myDisplay, CurrentTime);
        myPointerGrabbed = false;
    }
    XFlush(myDisplay);
}

bool
RE_Server::grabKeyboard(RE_Window *window)
{
    if (!myDisplay)
        return false;
    if (!window)
    {
        XUngrabKeyboard(myDisplay, CurrentTime);
        return true;
    }
    if (!window->getXWindow())
        return true;
    int answer = XGrabKeyboard(myDisplay, window->getXWindow(), False, GrabModeAsync,
                               GrabModeAsync, CurrentTime);
    return answer != AlreadyGrabbed && answer != GrabNotViewable && answer != GrabFrozen;
}

void
RE_Server::setCursorOverride(int cursor)
{
    myCursorOverride = cursor;
    for (auto &entry : myWindows)
        applyCursor(entry.second);
}

RE_Cursor *
RE_Server::getCursorObject(int number, int xscreen) const
{
    if (number < 0 || number >= RE_Cursor::theNumCursors)
        return nullptr;
    if (xscreen < 0)
        xscreen = 0;
    size_t index = size_t(xscreen) * RE_Cursor::theNumCursors + size_t(number);
    return index < myCursors.size() ? myCursors[index] : nullptr;
}

void
RE_Server::applyCursor(RE_BaseWindow *window)
{
    if (!myDisplay || !window || !window->getXWindow())
        return;
    int number = myCursorOverride != -1 ? myCursorOverride : window->getCursor();
    bool fullScreen = window->getType() == 9;
    Window id = window->getXWindow();
    if (number < 0 || number >= RE_Cursor::theNumCursors)
    {
        if (fullScreen)
        {
            XSetWindowAttributes attributes;
            attributes.cursor = XCreateFontCursor(myDisplay, XC_left_ptr);
            XChangeWindowAttributes(myDisplay, id, CWCursor, &attributes);
            XFreeCursor(myDisplay, attributes.cursor);
        }
            else
            XDefineCursor(myDisplay, id, None);
        window->noteShownCursor(None);
        return;
    }
    RE_Cursor *cursor = getCursorObject(number, window->getXScreen());
    Cursor xcursor = cursor ? cursor->getCursor() : 0;
    if (fullScreen)
    {
        XSetWindowAttributes attributes;
        attributes.cursor = xcursor;
        XChangeWindowAttributes(myDisplay, id, CWCursor, &attributes);
    }
    else
        XDefineCursor(myDisplay, id, xcursor);
    window->noteShownCursor(xcursor);
}

void
RE_Server::moveResizeWindow(RE_BaseWindow *window, int x, int y, int width, int height)
{
    if (!window)
        return;
    int cx, cy, cw, ch;
    window->getGeometry(cx, cy, cw, ch);
    const int keep = int(0x80000000u);
    if (x == keep)
        x = cx;
    if (y == keep)
        y = cy;
    if (width <= 0)
        width = cw;
    if (height <= 0)
        height = ch;
    window->clampSize(width, height);
    if (x == cx && y == cy && width == cw && height == ch)
        return;
    window->geometryChanged(x, y, width, height);
    window->toRootCoords(x, y, width, height);
    RE_Server *server = get();
    if (window->getXWindow() && server && server->getDisplay() && width > 0 && height > 0)
        XMoveResizeWindow(server->getDisplay(), window->getXWindow(), x, y, unsigned(width),
                          unsigned(height));
}
