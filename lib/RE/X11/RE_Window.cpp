/*
 * Ties a window object to its X window's lifetime, gathers its damage and keeps the stacking order
 * of each logical screen. Opening creates the X window before registering it with the server, and
 * closing goes the other way, since the server's table is keyed by the X id. Damage grows as one
 * rectangle, and a single redraw event stands for all of it until clearDamage is called. The
 * stacking lists are shared by the whole program and hold plain pointers that they do not own.
 */
#include "RE_Window.h"

#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_XLib.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {
void
emptyDamage(RE_Rect &r)
{
    // With the origin at the largest int, the first real area lies to the left and above, so it
    // replaces the empty rectangle through the ordinary merge.
    r.x = r.y = INT_MAX;
    r.width = r.height = -1;
}
} // namespace

namespace {
std::vector<std::vector<RE_Window *>> theStackLists;

Display *
serverDisplay()
{
    RE_Server *server = RE_Server::get();
    return server ? server->getDisplay() : nullptr;
}

// The list of the window's logical screen, made when asked to.
std::vector<RE_Window *> *
stackListOf(const RE_Window *window, bool make)
{
    int screen = window->getScreen();
    if (screen < 0)
        screen = 0;
    if (size_t(screen) >= theStackLists.size())
    {
        if (!make)
            return nullptr;
        theStackLists.resize(size_t(screen) + 1);
    }
    // The pointer is good only until the outer vector next grows or is cleared, so callers use it
    // at once and do not store it.
    return &theStackLists[size_t(screen)];
}
} // namespace

RE_Window::RE_Window(const MSG_Address &owner, RE_Window *parent)
    : RE_BaseWindow(parent), myOwner(owner)
{
    emptyDamage(myDamage);
}

RE_Window::~RE_Window()
{
    // During destruction the call reaches this class's close, not an override in a derived class,
    // whose part is already gone.
    close();
}

const RE_Window *
RE_Window::getTop() const
{
    const RE_Window *w = this;
    while (w->getParent())
        w = w->getParent();
    return w;
}

RE_Window *
RE_Window::getTop()
{
    RE_Window *w = this;
    while (w->getParent())
        w = w->getParent();
    return w;
}

bool
RE_Window::isDescendantOf(const RE_Window *other) const
{
    for (const RE_Window *w = this; w; w = w->getParent())
        if (w == other)
            return true;
    return false;
}

bool
RE_Window::isBlocked(bool askTop) const
{
    if (!askTop || !getParent())
        return false;
    // The call is virtual, so a topmost window of a derived class can give its own answer. The
    // recursion stops there because the top has no parent.
    return getTop()->isBlocked(true);
}

void
RE_Window::raiseBlocker()
{
    if (getParent())
        getTop()->raiseBlocker();
}

void
RE_Window::open(RE_Window *parent)
{
    // A null parent means keep the present one; it does not detach the window. The parent is set
    // before the X window is created.
    if (parent && parent != getParent())
        setParent(parent);
    createXWindow();
    if (getXWindow())
        if (RE_Server *server = RE_Server::get())
            server->addWindow(this);
}

void
RE_Window::close()
{
    if (!getXWindow())
        return;
    // Unregistering looks the window up by its X id, so it has to come before the X window is
    // destroyed.
    if (RE_Server *server = RE_Server::get())
        server->removeWindow(this);
    destroyXWindow();
}

bool
RE_Window::handleExpose(int, int, int, int)
{
    return false;
}

RE_Event *
RE_Window::addDamage(int x, int y, int width, int height)
{
    if (width < 0 || height < 0)
    {
        clearDamage();
        return nullptr;
    }
    bool changed = false;
    RE_Rect &d = myDamage;
    // In 64 bits: the empty damage lies at the largest int.
    if (x < d.x)
    {
        d.width = d.width > 0 ? int(int64_t(d.width) + (int64_t(d.x) - x)) : width;
        d.x = x;
        changed = true;
    }
    if (y < d.y)
    {
        d.height = d.height > 0 ? int(int64_t(d.height) + (int64_t(d.y) - y)) : height;
        d.y = y;
        changed = true;
    }
    // Left and top edges are moved first, so the right and bottom tests use the updated origin.
    // Example: damage at (10, 20) of 100 x 50 merged with (50, 10) of 100 x 20 becomes (10, 10) of
    // 140 x 60.
    if (int64_t(x) + width > int64_t(d.x) + d.width)
    {
        d.width = int(int64_t(x) + width - d.x);
        changed = true;
    }
    if (int64_t(y) + height > int64_t(d.y) + d.height)
    {
        d.height = int(int64_t(y) + height - d.y);
        changed = true;
    }
    // The rectangle has already grown at this point, so a redraw still pending covers the new area
    // too. Without clearDamage after a repaint, no further event would be made.
    if (!changed || myRedrawPosted)
        return nullptr;
    myRedrawPosted = true;
    return new RE_Event(MSG_Address(), RE_Event::REDRAW, this, 0, 0, 0, 0, 0);
}

RE_Event *
RE_Window::addDamage(const RE_Rect &rect)
{
    return addDamage(rect.x, rect.y, rect.width, rect.height);
}

void
RE_Window::getDamage(RE_Rect &rect) const
{
    rect = myDamage;
}

void
RE_Window::clearDamage()
{
    emptyDamage(myDamage);
    myRedrawPosted = false;
}

// ---------------------------------------------------------------------------
// Stacking lists

void
RE_Window::addToStackList(RE_Window *window)
{
    if (!window)
        return;
    std::vector<RE_Window *> &list = *stackListOf(window, true);
    if (std::find(list.begin(), list.end(), window) == list.end())
        list.push_back(window);
}

void
RE_Window::removeFromStackList(RE_Window *window)
{
    if (!window)
        return;
    // Only the list of the window's current logical screen is searched, so a window has to be
    // removed before its screen changes.
    if (std::vector<RE_Window *> *list = stackListOf(window, false))
        list->erase(std::remove(list->begin(), list->end(), window), list->end());
}

void
RE_Window::setPopupTransients(RE_Window *window)
{
    Display *dpy = serverDisplay();
    std::vector<RE_Window *> *list = window ? stackListOf(window, false) : nullptr;
    if (!dpy || !list || !window->getXWindow())
        return;
    for (RE_Window *other : *list)
        if (other != window && other->getXWindow())
            XSetTransientForHint(dpy, window->getXWindow(), other->getXWindow());
}

void
RE_Window::restack(RE_Window *window)
{
    if (!window)
        return;
    std::vector<RE_Window *> &list = *stackListOf(window, true);
    // Removing and then appending keeps one entry per window and makes it the last. This happens
    // before the display is consulted, so the order is recorded even when X cannot be asked.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    list.push_back(window);

    Display *dpy = serverDisplay();
    if (!dpy)
        return;
    int xscreen = window->getXScreen();
    if (xscreen < 0 || xscreen >= ScreenCount(dpy))
        xscreen = DefaultScreen(dpy);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, RootWindow(dpy, xscreen), &root, &parent, &children, &count))
        return;
    // X lists the children from bottom to top.
    std::unordered_map<Window, unsigned> position;
    for (unsigned i = 0; i < count; ++i)
        position[children[i]] = i;
    if (children)
        XFree(children);

    // A window is out of order when its frame is missing from the root's
    // children or lies below the frame of a window earlier in the list. A
    // window raised goes to the top, above every later one, so each window
    // after it is raised too: the list ends up stacked in list order.
    const unsigned top = count;
    std::vector<RE_Window *> raised;
    bool seen = false;
    unsigned highest = 0;
    for (RE_Window *w : list)
    {
        if (!w->getXWindow() || !w->isViewable())
            continue;
        auto it = position.find(w->getFrameWindow());
        unsigned at = it == position.end() ? top : it->second;
        // Example: A, B, C at positions 5, 3, 7 of 10. A stays; B lies below 5, so it is raised
        // and counts as 10; C at 7 is now below 10 and is raised too. Raising B, then C, gives A,
        // B, C from bottom to top.
        if (it == position.end() || (seen && highest > at))
        {
            raised.push_back(w);
            at = top;
        }
        highest = seen ? std::max(highest, at) : at;
        seen = true;
    }
    for (RE_Window *w : raised)
        XRaiseWindow(dpy, w->getXWindow());
}

const std::vector<RE_Window *> &
RE_Window::getStackList(int screen)
{
    // A function returning a reference needs a lasting object to refer to, so screens without a
    // list share this empty one.
    static const std::vector<RE_Window *> theEmpty;
    if (screen < 0 || size_t(screen) >= theStackLists.size())
        return theEmpty;
    return theStackLists[size_t(screen)];
}

void
RE_Window::clearStackLists()
{
    theStackLists.clear();
}
