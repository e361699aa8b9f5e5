/*
 * Keeps the table from X window ids to window objects and answers or acts through it: lookup, the
 * owner under the pointer, refresh, modality, grabs, cursors and geometry. Windows are entered
 * under their X id, so one without an id is never found here. The modal stack and the pointer grab
 * flag together decide whether input is blocked and which window is raised, with the grab taking
 * precedence over both. A cursor override is stored first and then applied to each registered
 * window.
 */
#include "RE_Server.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "RE_BaseFullWindow.h"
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
    // The id alone is not enough: an entry that now belongs to another window object must stay.
    if (it != myWindows.end() && it->second == window)
        myWindows.erase(it);
    // Clearing the pointer here keeps the server from referring to a window that has been
    // unregistered. This runs even when the window had no table entry.
    if (myKeyboardGrab == window)
        myKeyboardGrab = nullptr;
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
    // XQueryPointer returns False for a screen the pointer is not on, so the loop moves on. The
    // first screen that has the pointer settles the answer, even if that answer is an empty
    // address.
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
        // The child of the root is not a registered window, as happens when a window manager has
        // wrapped ours in a frame. Each viewable window is therefore climbed up to its own
        // outermost ancestor, which is compared with that child.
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
                // XQueryTree allocates the child list on each call; only the parent is wanted
                // here, so the list is released at once.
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
        if (!window->getXWindow() || window->getType() == RE_BaseWindow::TYPE_BASIC)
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
    // Only the top of the stack is popped. A call for a window lower down changes nothing; such a
    // window leaves the stack through removeWindow.
    if (!myModal.empty() && myModal.back() == window)
        myModal.pop_back();
}

bool
RE_Server::isInputBlocked(RE_Window *window) const
{
    // The grab is tested first, so while it is held neither the window's own blocker nor the modal
    // stack stops input.
    if (myPointerGrabbed)
        return false;
    if (window->isBlocked(true))
        return true;
    if (myModal.empty())
        return false;
    // Only the innermost modal window counts: with A and then B pushed, a child of A is blocked
    // while a child of B, or B itself, still gets input.
    return !window->isDescendantOf(myModal.back());
}

void
RE_Server::keepOnTop(RE_Window *window)
{
    if (myPointerGrabbed)
        return;
    if (!myModal.empty())
    {
        // Pop-ups (menus, help tags) stay over the modal window: raising it
        // over a help tag that just appeared would hide the tag behind it.
        auto *full = dynamic_cast<RE_BaseFullWindow *>(window);
        if (window != myModal.back() &&
            !(full && full->getType() == RE_BaseWindow::STYLE_POPUP))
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
        myKeyboardGrab = nullptr;
        return true;
    }
    // A window without an X window counts as success, though no grab is made and the recorded grab
    // stays as it was.
    if (!window->getXWindow())
        return true;
    int answer = XGrabKeyboard(myDisplay, window->getXWindow(), False, GrabModeAsync,
                               GrabModeAsync, CurrentTime);
    const bool grabbed =
        answer != AlreadyGrabbed && answer != GrabNotViewable && answer != GrabFrozen;
    // The holder is recorded only after the server's answer, so a refused request leaves the
    // previous holder in place.
    if (grabbed)
        myKeyboardGrab = window;
    return grabbed;
}

void
RE_Server::setCursorOverride(int cursor)
{
    // Must be stored before the loop, because applyCursor reads it. Storing -1 ends the override
    // and gives each window its own cursor back.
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
    // The cursors lie screen after screen in one array. With 10 cursors per screen, cursor 3 of
    // screen 1 would be entry 13. The size check below covers screens whose cursors have not been
    // loaded.
    size_t index = size_t(xscreen) * RE_Cursor::theNumCursors + size_t(number);
    return index < myCursors.size() ? myCursors[index] : nullptr;
}

void
RE_Server::applyCursor(RE_BaseWindow *window)
{
    if (!myDisplay || !window || !window->getXWindow())
        return;
    int number = myCursorOverride != -1 ? myCursorOverride : window->getCursor();
    bool fullScreen = window->getType() == RE_BaseWindow::TYPE_FULL_SCREEN;
    Window id = window->getXWindow();
    // A number outside the table means no cursor of our own: a full-screen window gets the
    // standard arrow, and others get None, which makes X show the parent's cursor.
    if (number < 0 || number >= RE_Cursor::theNumCursors)
    {
        if (fullScreen)
        {
            XSetWindowAttributes attributes;
            attributes.cursor = XCreateFontCursor(myDisplay, XC_left_ptr);
            XChangeWindowAttributes(myDisplay, id, CWCursor, &attributes);
            // Freeing right away is fine: the X server keeps the cursor alive for as long as a
            // window still uses it.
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
    // The smallest int marks a coordinate to leave alone, since 0 and negative positions are
    // valid. For sizes, zero or less has that meaning.
    const int keep = int(0x80000000u);
    if (x == keep)
        x = cx;
    if (y == keep)
        y = cy;
    if (width <= 0)
        width = cw;
    if (height <= 0)
        height = ch;
    // Clamping comes before the comparison, so a request that the size limits reduce to the
    // current geometry ends here without an X request.
    window->clampSize(width, height);
    if (x == cx && y == cy && width == cw && height == ch)
        return;
    // The window is told its new geometry in its own coordinates; only then are the values
    // converted in place to root coordinates for X. Swapping the two calls would hand root
    // coordinates to geometryChanged.
    window->geometryChanged(x, y, width, height);
    window->toRootCoords(x, y, width, height);
    RE_Server *server = get();
    if (window->getXWindow() && server && server->getDisplay() && width > 0 && height > 0)
    {
        XMoveResizeWindow(server->getDisplay(), window->getXWindow(), x, y, unsigned(width),
                          unsigned(height));
        window->noteGeometry(x, y, width, height);
    }
}
