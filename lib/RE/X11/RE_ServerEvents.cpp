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
    // The grab sends every key to the window that holds the keyboard; a
    // dialog over it that took the focus has them instead, with the
    // pointer's place in its own coordinates.
    if (window && window == myKeyboardGrab)
        if (RE_Window *dialog = focusedDialog())
        {
            int x = 0, y = 0;
            Window child = 0;
            if (XTranslateCoordinates(myDisplay, event.xkey.window, dialog->getXWindow(),
                                      event.xkey.x, event.xkey.y, &x, &y, &child))
            {
                event.xkey.window = dialog->getXWindow();
                event.xkey.x = x;
                event.xkey.y = y;
                window = dialog;
            }
        }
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

RE_Window *
RE_Server::focusedDialog() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(myDisplay, &focus, &revert);
    RE_Window *window = focus > PointerRoot ? findWindow(focus) : nullptr;
    auto *full = dynamic_cast<RE_BaseFullWindow *>(window);
    if (!full || window == myKeyboardGrab ||
        (full->getType() != RE_BaseWindow::STYLE_BLOCKING_TRANSIENT &&
         full->getType() != RE_BaseWindow::STYLE_MODAL))
        return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(myDisplay, focus, &attributes) ||
        attributes.map_state != IsViewable)
        return nullptr;
    return window;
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
    // A dialog that appears takes the keyboard, so that typing reaches its
    // fields wherever the pointer is (without a window manager the focus
    // follows the pointer, and the windows behind a dialog take no input).
    // Focus returns to the pointer when it goes.
    auto *full = dynamic_cast<RE_BaseFullWindow *>(window);
    XWindowAttributes attributes;
    if (full &&
        (full->getType() == RE_BaseWindow::STYLE_BLOCKING_TRANSIENT ||
         full->getType() == RE_BaseWindow::STYLE_MODAL) &&
        XGetWindowAttributes(myDisplay, event.xmap.window, &attributes) &&
        attributes.map_state == IsViewable)
        XSetInputFocus(myDisplay, event.xmap.window, RevertToPointerRoot, CurrentTime);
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
