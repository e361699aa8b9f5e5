// The X selections of the server connection: the primary selection and the
// named clipboards, put, fetched and served to other clients.

#include "RE_Server.h"
#include "RE_XLib.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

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

namespace {
// Reads events until one that match takes (stored in found), dispatching
// every other one as the main loop would; false when the timeout passes
// first.
bool
awaitEvent(RE_Server &server, Display *display, int timeout,
           const std::function<bool(const XEvent &)> &match, XEvent &found)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (match(event))
            {
                found = event;
                return true;
            }
            server.dispatchEvent(event);
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count();
        if (left <= 0)
            return false;
        pollfd wait;
        wait.fd = ConnectionNumber(display);
        wait.events = POLLIN;
        wait.revents = 0;
        if (poll(&wait, 1, int(left)) < 0 && errno != EINTR)
            return false;
    }
}

// The bytes of a window's property, read whole (deleting it when asked);
// false when the read fails or the property is above the limit. A missing
// property reads as type None and no bytes.
bool
readProperty(Display *display, Window window, Atom property, bool remove, unsigned long limit,
             Atom &type, std::string &bytes)
{
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    bytes.clear();
    if (XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) != Success)
        return false;
    if (data)
        XFree(data);
    data = nullptr;
    if (remaining > limit)
        return false;
    // The length counts 32-bit units.
    long length = long((remaining + 3) / 4);
    if (XGetWindowProperty(display, window, property, 0, length, remove ? True : False,
                           AnyPropertyType, &type, &format, &count, &remaining,
                           &data) != Success)
        return false;
    if (data && format == 8)
        bytes.assign(reinterpret_cast<const char *>(data), count);
    if (data)
        XFree(data);
    return true;
}

// The largest property change one request can carry, less its header.
size_t
maxPropertyBytes(Display *display)
{
    long words = XExtendedMaxRequestSize(display);
    if (!words)
        words = XMaxRequestSize(display);
    return size_t(words) * 4 - 1024;
}

// The parts of a text sent by INCR.
size_t
partBytes(Display *display)
{
    return std::min<size_t>(maxPropertyBytes(display), 256u << 10);
}

// A transfer in parts whose requestor took nothing for this long is given up.
constexpr int theIdleSendSeconds = 30;
} // namespace

void
RE_Server::getSelection(UT_CharString &text, const char *name, bool fallBack)
{
    text = UT_CharString();
    bool owned;
    Atom atom = lookupSelection(name, owned, text, false);
    if (!atom || owned)
        return;
    if (XGetSelectionOwner(myDisplay, atom) == None)
    {
        if (!fallBack)
            return;
        atom = XA_PRIMARY;
        if (XGetSelectionOwner(myDisplay, atom) == None)
            return;
    }
    XConvertSelection(myDisplay, atom, XA_STRING, XA_STRING, mySelectionWindow, CurrentTime);

    // Wait for the owner's answer on the connection, handling every other
    // event as the main loop would (a request the program serves itself is
    // answered meanwhile). An owner that never answers is given up at the
    // timeout.
    const Window window = mySelectionWindow;
    XEvent notify;
    if (!awaitEvent(*this, myDisplay, mySelectionTimeout,
                    [&](const XEvent &e) {
                        return e.type == SelectionNotify && e.xselection.requestor == window &&
                               e.xselection.selection == atom;
                    },
                    notify))
        return;

    // No property: the owner refused.
    if (notify.xselection.property == None)
        return;
    Atom type = None;
    std::string bytes;
    const Atom incr = XInternAtom(myDisplay, "INCR", False);
    if (!readProperty(myDisplay, window, XA_STRING, false, theMaxSelectionBytes, type, bytes))
        return;
    if (type == incr)
    {
        // In parts: deleting the property asks for the next one, and an
        // empty part ends the text. Some owners type the parts of a text
        // asked for as XA_STRING as UTF8_STRING (xclip does); taken as
        // text all the same.
        const Atom utf8 = XInternAtom(myDisplay, "UTF8_STRING", False);
        std::string whole;
        XDeleteProperty(myDisplay, window, XA_STRING);
        XFlush(myDisplay);
        for (;;)
        {
            XEvent changed;
            if (!awaitEvent(*this, myDisplay, mySelectionTimeout,
                            [&](const XEvent &e) {
                                return e.type == PropertyNotify && e.xproperty.window == window &&
                                       e.xproperty.atom == XA_STRING &&
                                       e.xproperty.state == PropertyNewValue;
                            },
                            changed))
                return;
            if (!readProperty(myDisplay, window, XA_STRING, true,
                              theMaxSelectionBytes - whole.size(), type, bytes) ||
                (type != XA_STRING && type != utf8))
            {
                // Taken off the owner's hands all the same, so that it
                // does not wait for us.
                XDeleteProperty(myDisplay, window, XA_STRING);
                XFlush(myDisplay);
                return;
            }
            XFlush(myDisplay);
            if (bytes.empty())
                break;
            whole += bytes;
        }
        bytes.swap(whole);
    }
    else if (type != XA_STRING || bytes.empty())
        return;
    // The text ends at its first NUL byte.
    text = bytes.c_str();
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

    const UT_CharString *stored = nullptr;
    for (const auto &entry : mySelections)
        if (entry.second.first == request.selection)
        {
            stored = &entry.second.second;
            break;
        }
    const Atom targets = XInternAtom(myDisplay, "TARGETS", False);
    if (stored && request.target == targets)
    {
        // What the program can convert its text to.
        const long offered[2] = {long(targets), long(XA_STRING)};
        XChangeProperty(myDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(offered), 2);
        reply.xselection.property = property;
    }
    else if (stored && request.target == XA_STRING &&
             size_t(stored->length()) <= maxPropertyBytes(myDisplay))
    {
        static const unsigned char nothing = 0;
        const unsigned char *bytes =
            stored->buffer() ? reinterpret_cast<const unsigned char *>(stored->buffer())
                             : &nothing;
        XChangeProperty(myDisplay, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        bytes, stored->length());
        reply.xselection.property = property;
    }
    else if (stored && request.target == XA_STRING)
    {
        // Too large for one request: announced as INCR with its size, then
        // sent a part each time the requestor deletes the property. Sends
        // whose requestors went away are dropped first (a change that
        // deletes nothing only ends the idle ones).
        XEvent idle;
        std::memset(&idle, 0, sizeof idle);
        idle.type = PropertyNotify;
        idle.xproperty.state = PropertyNewValue;
        handleSelectionProperty(idle);
        if (request.requestor != mySelectionWindow)
            XSelectInput(myDisplay, request.requestor, PropertyChangeMask);
        const long size = long(stored->length());
        XChangeProperty(myDisplay, request.requestor, property,
                        XInternAtom(myDisplay, "INCR", False), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&size), 1);
        mySelectionSends.push_back(SelectionSend{request.requestor, property, *stored, 0,
                                                 std::chrono::steady_clock::now()});
        reply.xselection.property = property;
    }
    XSendEvent(myDisplay, request.requestor, False, 0, &reply);
}

void
RE_Server::handleSelectionProperty(XEvent &event)
{
    const XPropertyEvent &change = event.xproperty;
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < mySelectionSends.size();)
    {
        SelectionSend &send = mySelectionSends[i];
        bool ended = false;
        if (change.state == PropertyDelete && change.window == send.requestor &&
            change.atom == send.property)
        {
            // The next part; after the last one an empty part ends it.
            const size_t total = size_t(send.text.length());
            const size_t n = std::min(partBytes(myDisplay), total - send.sent);
            XChangeProperty(myDisplay, send.requestor, send.property, XA_STRING, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char *>(send.text.buffer()) +
                                send.sent,
                            int(n));
            XFlush(myDisplay);
            ended = n == 0;
            send.sent += n;
            send.active = now;
        }
        else if (now - send.active > std::chrono::seconds(theIdleSendSeconds))
            ended = true;
        if (!ended)
        {
            ++i;
            continue;
        }
        const Window requestor = send.requestor;
        mySelectionSends.erase(mySelectionSends.begin() + long(i));
        bool more = false;
        for (const SelectionSend &other : mySelectionSends)
            more = more || other.requestor == requestor;
        if (!more && requestor != mySelectionWindow)
            XSelectInput(myDisplay, requestor, NoEventMask);
    }
}
