#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// X selections between the server connection and a foreign peer, a second
// connection of the test: text the program owns, the fallback to the
// primary selection, requests served to the peer, answers fetched from the
// peer (served on a thread of its own while the program waits), and an
// owner that never answers.
//
// The selections are the X server's, shared by every client: these suites
// hold the lock of the tests that use the server's global state.

#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double
secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string
str(const UT_CharString &s)
{
    return s.buffer() ? std::string(s.buffer()) : std::string();
}

// Another client of the same X server with a window of its own. It can own
// selections, ask for the program's, and answer the program's requests on
// a thread (its connection is used by that thread alone meanwhile).
class TEST_Peer
{
public:
    enum Answer
    {
        TEXT,        // the bytes, as XA_STRING in the requested property
        REFUSE,      // a notification without property
        OTHER_TYPE,  // the bytes typed UTF8_STRING
        SILENT,      // no answer at all
        INCR,        // the bytes in parts of 64 KiB, as large texts come
        INCR_UTF8    // the same with the parts typed UTF8_STRING, as xclip sends
    };

    explicit TEST_Peer(const char *display)
    {
        myDisplay = XOpenDisplay(display);
        if (myDisplay)
            myWindow = XCreateSimpleWindow(myDisplay, DefaultRootWindow(myDisplay), 0, 0, 1, 1,
                                           0, 0, 0);
    }
    ~TEST_Peer()
    {
        stopServing();
        if (myDisplay)
        {
            XDestroyWindow(myDisplay, myWindow);
            XCloseDisplay(myDisplay);
        }
    }
    TEST_Peer(const TEST_Peer &) = delete;
    TEST_Peer &operator=(const TEST_Peer &) = delete;

    Display *display() const { return myDisplay; }
    Window window() const { return myWindow; }
    Atom atom(const char *name) { return XInternAtom(myDisplay, name, False); }

    void setOwner(Atom selection, Window owner)
    {
        XSetSelectionOwner(myDisplay, selection, owner, CurrentTime);
        XSync(myDisplay, False);
    }
    Window owner(Atom selection) { return XGetSelectionOwner(myDisplay, selection); }

    // Answers every request the same way until stopServing.
    void serve(Answer answer, const std::string &bytes)
    {
        stopServing();
        myAnswer = answer;
        myBytes = bytes;
        myRequests = 0;
        mySending = false;
        myStop = false;
        myThread = std::thread([this] { run(); });
    }
    void stopServing()
    {
        if (!myThread.joinable())
            return;
        myStop = true;
        myThread.join();
    }
    // Read after stopServing.
    int requests() const { return myRequests; }
    const XSelectionRequestEvent &lastRequest() const { return myLast; }

private:
    void run()
    {
        while (!myStop)
        {
            while (XPending(myDisplay) > 0)
            {
                XEvent event;
                XNextEvent(myDisplay, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
                else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                         mySending && event.xproperty.window == mySendWindow &&
                         event.xproperty.atom == mySendProperty)
                    sendPart();
            }
            pollfd wait{ ConnectionNumber(myDisplay), POLLIN, 0 };
            poll(&wait, 1, 10);
        }
    }

    void answer(const XSelectionRequestEvent &request)
    {
        ++myRequests;
        myLast = request;
        if (myAnswer == SILENT)
            return;
        if (myAnswer == INCR || myAnswer == INCR_UTF8)
        {
            // The size announced, the parts sent as the requestor deletes
            // the property (sendPart).
            XSelectInput(myDisplay, request.requestor, PropertyChangeMask);
            const long size = long(myBytes.size());
            XChangeProperty(myDisplay, request.requestor, request.property,
                            XInternAtom(myDisplay, "INCR", False), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(&size), 1);
            mySending = true;
            mySendWindow = request.requestor;
            mySendProperty = request.property;
            mySent = 0;
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = myAnswer == REFUSE ? None : request.property;
        if (myAnswer != REFUSE && myAnswer != INCR && myAnswer != INCR_UTF8)
        {
            Atom type = myAnswer == TEXT ? XA_STRING : XInternAtom(myDisplay, "UTF8_STRING", False);
            // In chunks, so that no request is too large for the server.
            long words = XExtendedMaxRequestSize(myDisplay);
            if (!words)
                words = XMaxRequestSize(myDisplay);
            const size_t chunk = std::min<size_t>(size_t(words) * 4 / 2, 4u << 20);
            size_t done = 0;
            do
            {
                size_t n = std::min(chunk, myBytes.size() - done);
                XChangeProperty(myDisplay, request.requestor, request.property, type, 8,
                                done ? PropModeAppend : PropModeReplace,
                                reinterpret_cast<const unsigned char *>(myBytes.data() + done),
                                int(n));
                done += n;
            } while (done < myBytes.size());
        }
        XSendEvent(myDisplay, request.requestor, False, 0, &reply);
        XFlush(myDisplay);
    }

    void sendPart()
    {
        const size_t n = std::min<size_t>(64u << 10, myBytes.size() - mySent);
        const Atom type =
            myAnswer == INCR_UTF8 ? XInternAtom(myDisplay, "UTF8_STRING", False) : XA_STRING;
        XChangeProperty(myDisplay, mySendWindow, mySendProperty, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(myBytes.data() + mySent), int(n));
        XFlush(myDisplay);
        mySent += n;
        mySending = n > 0;
    }

    Display *myDisplay = nullptr;
    Window myWindow = 0;
    bool mySending = false;
    Window mySendWindow = 0;
    Atom mySendProperty = 0;
    size_t mySent = 0;
    std::thread myThread;
    std::atomic<bool> myStop{ false };
    std::atomic<int> myRequests{ 0 };
    Answer myAnswer = TEXT;
    std::string myBytes;
    XSelectionRequestEvent myLast{};
};

class RESelection : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
        server = RE_Server::get();
        peer.reset(new TEST_Peer(std::getenv("DISPLAY")));
        ASSERT_NE(peer->display(), nullptr);
        // Nobody owns what the tests use.
        for (const char *name : { "PRIMARY", "VonkClip_Nodes", "VonkClip_VarListParms",
                                  "VonkClip_Unowned", "VonkClip_Empty", "VonkClip_Stray" })
            peer->setOwner(peer->atom(name), None);
    }
    void TearDown() override
    {
        peer.reset();
        RE_Fixture::TearDown();
    }

    std::string get(const char *name)
    {
        UT_CharString text("left over");
        server->getSelection(text, name);
        return str(text);
    }

    RE_Server *server = nullptr;
    std::unique_ptr<TEST_Peer> peer;
};
} // namespace

TEST_F(RESelection, OwnTextWithoutConversion)
{
    EXPECT_EQ(server->getSelectionTimeout(), 2000);
    const Atom nodes = peer->atom("VonkClip_Nodes");
    // Another program's primary selection is replaced by any copy.
    peer->setOwner(XA_PRIMARY, peer->window());
    server->setSelection(UT_CharString("node text"), "Nodes");
    // Requests of two connections are ordered only by a round trip.
    XSync(dpy(), False);
    EXPECT_EQ(peer->owner(nodes), server->getSelectionWindow());
    EXPECT_EQ(peer->owner(XA_PRIMARY), server->getSelectionWindow());

    // Pasting what the program owns asks the server only who the owner is.
    for (const char *name : { "Nodes", static_cast<const char *>(nullptr), "" })
    {
        unsigned long before = NextRequest(dpy());
        EXPECT_EQ(get(name), "node text") << (name ? name : "null");
        EXPECT_EQ(NextRequest(dpy()) - before, 1u);
    }
    bool owned = false;
    UT_CharString text;
    EXPECT_EQ(server->lookupSelection("Nodes", owned, text, false), nodes);
    EXPECT_TRUE(owned);
    EXPECT_EQ(server->lookupSelection(nullptr, owned, text, false), Atom(XA_PRIMARY));

    // The primary alone leaves the clipboard's text as it was.
    server->setSelection(UT_CharString("field text"), nullptr);
    EXPECT_EQ(get("Nodes"), "node text");
    EXPECT_EQ(get(nullptr), "field text");

    // Once another client owns the clipboard the stored text is not used.
    peer->setOwner(nodes, peer->window());
    server->lookupSelection("Nodes", owned, text, false);
    EXPECT_FALSE(owned);
    EXPECT_EQ(str(text), "");
}

TEST_F(RESelection, FallbackToThePrimaryServedByItself)
{
    // The clipboard has no owner; the primary is the program's own, so its
    // text comes through a full conversion answered by its own handler
    // while it waits.
    server->setSelection(UT_CharString("primary text"), nullptr);
    EXPECT_EQ(get("Unowned"), "primary text");
    // A text with a NUL byte arrives cut there.
    server->setSelection(UT_CharString("ab\0cd", 5), nullptr);
    EXPECT_EQ(get("Unowned"), "ab");

    // Nothing owned: empty, whatever the text held before.
    peer->setOwner(XA_PRIMARY, None);
    EXPECT_EQ(get("Unowned"), "");
    EXPECT_EQ(get(nullptr), "");
    EXPECT_EQ(get("Nodes"), "");
}

TEST_F(RESelection, NamedClipboardWithoutFallBack)
{
    // Primary text of the program's own and of another client never stands
    // in for a clipboard without an owner.
    server->setSelection(UT_CharString("stray primary"), nullptr);
    UT_CharString text("left over");
    server->getSelection(text, "Unowned", false);
    EXPECT_EQ(str(text), "");
    peer->setOwner(XA_PRIMARY, peer->window());
    XSync(peer->display(), False);
    text = "left over";
    server->getSelection(text, "Unowned", false);
    EXPECT_EQ(str(text), "");
    EXPECT_EQ(peer->requests(), 0);

    // An owned clipboard is read as before.
    server->setSelection(UT_CharString("node text"), "Nodes");
    server->getSelection(text, "Nodes", false);
    EXPECT_EQ(str(text), "node text");
}

TEST_F(RESelection, ServesOtherClients)
{
    server->setSelection(UT_CharString("served"), "Nodes");
    server->setSelection(UT_CharString(""), "Empty");
    server->setSelection(UT_CharString("served"), "Nodes");
    // Owned by the selection window, without an entry in the table.
    const Atom stray = peer->atom("VonkClip_Stray");
    XSetSelectionOwner(dpy(), stray, server->getSelectionWindow(), CurrentTime);
    // Requests of two connections are ordered only by a round trip.
    XSync(dpy(), False);

    const Atom utf8 = peer->atom("UTF8_STRING");
    const Atom mine = peer->atom("PEER_PROPERTY");
    struct Case
    {
        const char *label;
        Atom selection, target, property;
        Atom answered;           // the property named in the reply
        const char *written;     // its XA_STRING contents, null: none
    } cases[] = {
        { "clipboard", peer->atom("VonkClip_Nodes"), XA_STRING, mine, mine, "served" },
        { "no property", XA_PRIMARY, XA_STRING, None, XA_STRING, "served" },
        { "empty text", peer->atom("VonkClip_Empty"), XA_STRING, mine, mine, "" },
        { "other target", XA_PRIMARY, utf8, mine, None, nullptr },
        { "no entry", stray, XA_STRING, mine, None, nullptr },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        Display *p = peer->display();
        XDeleteProperty(p, peer->window(), mine);
        XDeleteProperty(p, peer->window(), XA_STRING);
        XConvertSelection(p, c.selection, c.target, c.property, peer->window(), CurrentTime);
        XSync(p, False);
        XEvent reply;
        bool answered = false;
        const Clock::time_point start = Clock::now();
        while (!answered && secondsSince(start) < 10)
        {
            XSync(dpy(), False);
            server->processEvents();
            answered = XCheckTypedWindowEvent(p, peer->window(), SelectionNotify, &reply);
            if (!answered)
            {
                pollfd wait{ ConnectionNumber(p), POLLIN, 0 };
                poll(&wait, 1, 10);
            }
        }
        ASSERT_TRUE(answered);
        EXPECT_EQ(reply.xselection.selection, c.selection);
        EXPECT_EQ(reply.xselection.target, c.target);
        EXPECT_EQ(reply.xselection.requestor, peer->window());
        EXPECT_EQ(reply.xselection.property, c.answered);
        for (Atom property : { mine, Atom(XA_STRING) })
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            ASSERT_EQ(XGetWindowProperty(p, peer->window(), property, 0, 1024, False,
                                         AnyPropertyType, &type, &format, &count, &after, &data),
                      Success);
            if (c.written && property == c.answered)
            {
                EXPECT_EQ(type, Atom(XA_STRING));
                EXPECT_EQ(format, 8);
                EXPECT_EQ(std::string(reinterpret_cast<char *>(data), count), c.written);
            }
            else
                EXPECT_EQ(type, Atom(None)) << "nothing is written";
            if (data)
                XFree(data);
        }
    }
}

// A text too large for one request goes to another client in parts (INCR),
// whole; TARGETS names what the program converts to.
TEST_F(RESelection, ServesLargeTextsInPartsAndItsTargets)
{
    std::string big(20u << 20, 'y');
    for (size_t i = 0; i < big.size(); i += 4093)
        big[i] = char('a' + i % 26);
    server->setSelection(UT_CharString(big.c_str()), nullptr);
    XSync(dpy(), False);

    Display *p = peer->display();
    const Window w = peer->window();
    const Atom mine = peer->atom("PEER_PROPERTY");
    XSelectInput(p, w, PropertyChangeMask);
    // Runs the program until the peer has an event of that type.
    auto await = [&](int type, XEvent &event) {
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < 20)
        {
            XSync(dpy(), False);
            server->processEvents();
            if (XCheckTypedWindowEvent(p, w, type, &event))
                return true;
            pollfd wait{ConnectionNumber(p), POLLIN, 0};
            poll(&wait, 1, 10);
        }
        return false;
    };
    auto property = [&](bool remove, Atom &type, std::string &bytes) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        ASSERT_EQ(XGetWindowProperty(p, w, mine, 0, 1L << 20, remove ? True : False,
                                     AnyPropertyType, &type, &format, &count, &after, &data),
                  Success);
        ASSERT_EQ(after, 0u);
        bytes.assign(reinterpret_cast<char *>(data), format == 32 ? count * sizeof(long) : count);
        if (data)
            XFree(data);
    };

    XConvertSelection(p, XA_PRIMARY, XA_STRING, mine, w, CurrentTime);
    XSync(p, False);
    XEvent event;
    ASSERT_TRUE(await(SelectionNotify, event));
    ASSERT_EQ(event.xselection.property, mine) << "refused";
    Atom type = None;
    std::string bytes;
    property(true, type, bytes);
    ASSERT_EQ(type, peer->atom("INCR"));
    long size = 0;
    std::memcpy(&size, bytes.data(), sizeof size);
    EXPECT_EQ(size, long(big.size()));
    // The changes so far are the announcement's and its deletion: each
    // part written from now on gives one new value.
    XSync(p, False);
    while (XCheckTypedWindowEvent(p, w, PropertyNotify, &event))
    {
    }
    std::string received;
    int parts = 0;
    for (;;)
    {
        do
            ASSERT_TRUE(await(PropertyNotify, event)) << "part " << parts;
        while (event.xproperty.atom != mine || event.xproperty.state != PropertyNewValue);
        property(true, type, bytes);
        EXPECT_EQ(type, Atom(XA_STRING));
        if (bytes.empty())
            break;
        received += bytes;
        ++parts;
    }
    EXPECT_GT(parts, 1);
    EXPECT_EQ(received.size(), big.size());
    EXPECT_TRUE(received == big);

    XConvertSelection(p, XA_PRIMARY, peer->atom("TARGETS"), mine, w, CurrentTime);
    XSync(p, False);
    ASSERT_TRUE(await(SelectionNotify, event));
    ASSERT_EQ(event.xselection.property, mine);
    property(true, type, bytes);
    EXPECT_EQ(type, Atom(XA_ATOM));
    std::vector<long> atoms(bytes.size() / sizeof(long));
    std::memcpy(atoms.data(), bytes.data(), atoms.size() * sizeof(long));
    EXPECT_EQ(atoms, (std::vector<long>{long(peer->atom("TARGETS")), long(XA_STRING)}));
    XSelectInput(p, w, NoEventMask);
}

TEST_F(RESelection, SilentOwnerEndsAtTheBound)
{
    // A mapped window of the program with a pending exposure.
    TEST_Owner owner;
    TEST_TopWindow window(owner.address(), 0, 0, 20, 20);
    window.open(nullptr);
    ASSERT_NE(window.getXWindow(), 0u);
    XMapWindow(dpy(), window.getXWindow());
    XSync(dpy(), False);
    pump();
    window.clearDamage();
    owner.mySeen.clear();

    peer->setOwner(XA_PRIMARY, peer->window());   // and never answers
    XClearArea(peer->display(), window.getXWindow(), 0, 0, 0, 0, True);
    XSync(peer->display(), False);

    server->setSelectionTimeout(300);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(get(nullptr), "");
    EXPECT_GE(secondsSince(start), 0.29);
    // The exposure was handled during the wait; its redraw is delivered
    // by the main loop afterwards.
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(owner.count(RE_Event::REDRAW), 1);
    window.close();
}

// The peer answers on its own thread while the program waits.
using RESelectionPeer = RESelection;

TEST_F(RESelectionPeer, AnswersOfAForeignOwner)
{
    const Atom nodes = peer->atom("VonkClip_Nodes");
    const std::string large(16u << 20, 'a');
    std::string five(5000000, 'x');
    for (size_t i = 0; i < five.size(); i += 997)
        five[i] = char('A' + i % 26);
    struct Case
    {
        const char *label;
        const char *name;        // pasted from
        Atom owned;              // what the peer owns
        TEST_Peer::Answer answer;
        std::string bytes;
        std::string expected;
    } cases[] = {
        { "one byte", nullptr, XA_PRIMARY, TEST_Peer::TEXT, "x", "x" },
        // Lengths that are not a multiple of four arrive whole.
        { "five bytes", nullptr, XA_PRIMARY, TEST_Peer::TEXT, "hello", "hello" },
        { "seven bytes", "Nodes", nodes, TEST_Peer::TEXT, "seven77", "seven77" },
        { "from the primary", "Nodes", XA_PRIMARY, TEST_Peer::TEXT, "fallback", "fallback" },
        { "nul byte", nullptr, XA_PRIMARY, TEST_Peer::TEXT, std::string("ab\0cd", 5), "ab" },
        { "refused", nullptr, XA_PRIMARY, TEST_Peer::REFUSE, "", "" },
        { "other type", nullptr, XA_PRIMARY, TEST_Peer::OTHER_TYPE, "typed", "" },
        { "empty", nullptr, XA_PRIMARY, TEST_Peer::TEXT, "", "" },
        { "16 MiB", nullptr, XA_PRIMARY, TEST_Peer::TEXT, large, large },
        { "over 16 MiB", nullptr, XA_PRIMARY, TEST_Peer::TEXT, large + "b", "" },
        { "5 MB in parts", nullptr, XA_PRIMARY, TEST_Peer::INCR, five, five },
        { "5 MB in UTF8_STRING parts", "Nodes", nodes, TEST_Peer::INCR_UTF8, five, five },
        { "empty in parts", nullptr, XA_PRIMARY, TEST_Peer::INCR, "", "" },
        { "over 16 MiB in parts", nullptr, XA_PRIMARY, TEST_Peer::INCR, large + "b", "" },
    };
    server->setSelectionTimeout(20000);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        peer->setOwner(XA_PRIMARY, None);
        peer->setOwner(nodes, None);
        peer->setOwner(c.owned, peer->window());
        peer->serve(c.answer, c.bytes);
        const Clock::time_point start = Clock::now();
        std::string text = get(c.name);
        const double waited = secondsSince(start);
        peer->stopServing();
        EXPECT_EQ(text.size(), c.expected.size());
        EXPECT_TRUE(text == c.expected);
        // Ended by the answer, not by the bound.
        EXPECT_LT(waited, 10.0);
        ASSERT_EQ(peer->requests(), 1);
        const XSelectionRequestEvent &request = peer->lastRequest();
        EXPECT_EQ(request.selection, c.owned);
        EXPECT_EQ(request.target, Atom(XA_STRING));
        EXPECT_EQ(request.property, Atom(XA_STRING));
        EXPECT_EQ(request.requestor, server->getSelectionWindow());
    }
}
