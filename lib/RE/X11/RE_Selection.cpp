// The X selections of the server connection: the primary selection and the
// named clipboards, put, fetched and served to other clients.

#include "RE_Server.h"
#include "RE_XLib.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {
const char *const thePrimaryKey = "XA_PRIMARY";
const char *const theClipboardPrefix = "VonkClip_";

bool
isPrimary(const char *name)
{
    return !name || !*name;
}
} // namespace

bool
RE_Server::SelectionKeyLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    return std::strcmp(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "") < 0;
}

Atom
RE_Server::lookupSelection(const char *name, bool &owned, UT_CharString &text, bool store)
{
    owned = false;
    if (!myDisplay)
        return 0;
    UT_CharString key;
    if (isPrimary(name))
        key = thePrimaryKey;
    else
    {
        key = theClipboardPrefix;
        key.append(name);
    }

    Atom atom;
    auto found = mySelections.find(key);
    if (found == mySelections.end())
    {
        atom = isPrimary(name) ? XA_PRIMARY : XInternAtom(myDisplay, key.buffer(), False);
        if (!atom)
        {
            if (!store)
                text = UT_CharString();
            return 0;
        }
        found = mySelections.emplace(key, std::make_pair(atom, store ? text : UT_CharString()))
                    .first;
    }
    else
    {
        atom = found->second.first;
        if (store)
            found->second.second = text;
    }

    if (!store)
    {
        // Whether the program still owns it is the server's to say.
        if (XGetSelectionOwner(myDisplay, atom) == mySelectionWindow)
        {
            owned = true;
            text = found->second.second;
        }
        else
            text = UT_CharString();
    }
    return atom;
}

void
RE_Server::setSelection(const UT_CharString &text, const char *name)
{
    UT_CharString stored(text);
    bool owned;
    Atom atom = lookupSelection(name, owned, stored, true);
    if (!atom)
        return;
    lookupSelection(nullptr, owned, stored, true);
    XSetSelectionOwner(myDisplay, atom, mySelectionWindow, CurrentTime);
    XSetSelectionOwner(myDisplay, XA_PRIMARY, mySelectionWindow, CurrentTime);
    XFlush(myDisplay);
}

void
RE_Server::getSelection(UT_CharString &text, const char *name)
{
    text = UT_CharString();
    bool owned;
    Atom atom = lookupSelection(name, owned, text, false);
    if (!atom || owned)
        return;
    if (XGetSelectionOwner(myDisplay, atom) == None)
    {
        atom = XA_PRIMARY;
        if (XGetSelectionOwner(myDisplay, atom) == None)
            return;
    }
    XConvertSelection(myDisplay, atom, XA_STRING, XA_STRING, mySelectionWindow, CurrentTime);

    // Wait for the owner's answer on the connection, handling every other
    // event as the main loop would (a request the program serves itself is
    // answered meanwhile). An owner that never answers is given up at the
    // deadline.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(mySelectionTimeout > 0 ? mySelectionTimeout : 0);
    XEvent notify;
    std::memset(&notify, 0, sizeof notify);
    bool answered = false;
    while (!answered)
    {
        while (!answered && XPending(myDisplay) > 0)
        {
            XEvent event;
            XNextEvent(myDisplay, &event);
            if (event.type == SelectionNotify &&
                event.xselection.requestor == mySelectionWindow &&
                event.xselection.selection == atom)
            {
                notify = event;
                answered = true;
            }
            else
                dispatchEvent(event);
        }
        if (answered)
            break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count();
        if (left <= 0)
            return;
        pollfd wait;
        wait.fd = ConnectionNumber(myDisplay);
        wait.events = POLLIN;
        wait.revents = 0;
        if (poll(&wait, 1, int(left)) < 0 && errno != EINTR)
            return;
    }

    // No property: the owner refused.
    if (notify.xselection.property == None)
        return;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(myDisplay, mySelectionWindow, XA_STRING, 0, 0, False,
                           AnyPropertyType, &type, &format, &count, &remaining,
                           &data) != Success)
        return;
    if (data)
        XFree(data);
    data = nullptr;
    if (type != XA_STRING || remaining == 0 || remaining > theMaxSelectionBytes)
        return;
    // The length counts 32-bit units.
    long length = long((remaining + 3) / 4);
    if (XGetWindowProperty(myDisplay, mySelectionWindow, XA_STRING, 0, length, False,
                           AnyPropertyType, &type, &format, &count, &remaining,
                           &data) != Success)
        return;
    // The text ends at its first NUL byte (Xlib terminates the data).
    if (data && type == XA_STRING && format == 8)
        text = reinterpret_cast<const char *>(data);
    if (data)
        XFree(data);
}

void
RE_Server::handleSelectionRequest(XEvent &event)
{
    const XSelectionRequestEvent &request = event.xselectionrequest;
    Atom property = request.property != None ? request.property : request.target;

    XEvent reply;
    std::memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = myDisplay;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;

    if (request.target == XA_STRING)
    {
        for (const auto &entry : mySelections)
        {
            if (entry.second.first != request.selection)
                continue;
            const UT_CharString &stored = entry.second.second;
            static const unsigned char nothing = 0;
            const unsigned char *bytes =
                stored.buffer() ? reinterpret_cast<const unsigned char *>(stored.buffer())
                                : &nothing;
            XChangeProperty(myDisplay, request.requestor, property, XA_STRING, 8,
                            PropModeReplace, bytes, stored.length());
            reply.xselection.property = property;
            break;
        }
    }
    XSendEvent(myDisplay, request.requestor, False, 0, &reply);
}
