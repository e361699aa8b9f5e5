#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The server connection against the test X servers: screens and split mode,
// a failed start, the registry, modal blocking and grabs, fonts, cursors and
// window geometry. None of these move the pointer or type.

#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "RE_Cursor.h"
#include "RE_Font.h"
#include "RE_FontList.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <string>

namespace {
class REServer : public RE_Fixture
{
protected:
    void TearDown() override
    {
        unsetenv("VONK_SPLIT_SCREEN");
        RE_Fixture::TearDown();
    }
    // Starts on a display with VONK_SPLIT_SCREEN set (null: unset); the
    // output goes to out.
    bool startWith(const char *display, const char *split, std::string &out)
    {
        RE_Server::stop();
        if (split)
            setenv("VONK_SPLIT_SCREEN", split, 1);
        else
            unsetenv("VONK_SPLIT_SCREEN");
        testing::internal::CaptureStdout();
        bool ok = RE_Server::start(display);
        out = testing::internal::GetCapturedStdout();
        return ok;
    }
};
using REFonts = REServer;
using RECursors = REServer;
using REWindows = REServer;

// A synthetic button press for a window, dispatched in-process.
XEvent
buttonPress(Window w)
{
    XEvent e{};
    e.xbutton.type = ButtonPress;
    e.xbutton.window = w;
    e.xbutton.button = 1;
    return e;
}
} // namespace

TEST_F(REServer, ScreensVisualsAndSplitMode)
{
    const char *noShm = std::getenv("VONK_TEST_DISPLAY_NOSHM");
    ASSERT_NE(noShm, nullptr) << "scripts/test.sh exports the second test server";
    std::string out;

    // The two-screen server: the variable is ignored.
    ASSERT_TRUE(startWith(nullptr, "2", out)) << out;
    RE_Server *s = RE_Server::get();
    EXPECT_EQ(s->getNumScreens(), 2);
    EXPECT_EQ(s->getNumXScreens(), 2);
    EXPECT_EQ(s->getScreenWidth(0), 1280);
    EXPECT_EQ(s->getScreenWidth(1), 1024);
    EXPECT_EQ(s->getScreenHeight(1), 768);
    EXPECT_EQ(s->getScreenWidth(-1), 1280);
    EXPECT_TRUE(s->hasSharedMemory());
    for (int screen : {0, 1})
    {
        XVisualInfo *visual = RE_xlib(s->getVisualInfo(screen));
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->c_class, TrueColor);
        // The deepest of 24 and 32 bits: Xvfb offers a 32-bit visual too.
        EXPECT_EQ(s->getDepth(screen), visual->depth);
        EXPECT_TRUE(visual->depth == 24 || visual->depth == 32) << visual->depth;
        XStandardColormap *map = RE_xlib(s->getColormap(screen));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->red_max, 255u);
        EXPECT_EQ(map->visualid, visual->visualid);
    }
    EXPECT_EQ(RE_xlib(s->getVisualInfo(2)), nullptr);
    // "re_event" is a known type that no text turns into an event.
    EXPECT_TRUE(MSG_MessageFactory::hasType("re_event"));
    EXPECT_EQ(MSG_MessageFactory::createMessage("re_event re_message"), nullptr);
    EXPECT_EQ(s->getDepth(2), 0);

    // The one-screen server without MIT-SHM, split in two halves.
    ASSERT_TRUE(startWith(noShm, "2", out)) << out;
    s = RE_Server::get();
    EXPECT_STREQ(s->getDisplayName(), noShm);
    EXPECT_EQ(s->getNumScreens(), 2);
    EXPECT_EQ(s->getNumXScreens(), 1);
    EXPECT_EQ(s->getScreenWidth(1), 640);
    EXPECT_EQ(s->getScreenHeight(1), 1024);
    EXPECT_FALSE(s->hasSharedMemory());
    // Geometry strings count from the logical screen's edges.
    RE_Rect r;
    ASSERT_TRUE(RE_Server::parseGeometry(r, "100x100-0-10", 1));
    ASSERT_TRUE(RE_Server::parseGeometry(r, "100x100-10-10", 1));
    EXPECT_EQ(r.x, 530);
    EXPECT_EQ(r.y, 914);

    struct Case
    {
        const char *value;
        bool ok;
        int screens;
    } cases[] = {{"abc", true, 1}, {"3x", true, 1}, {"1", true, 1}, {"0", false, 0},
                 {"-2", false, -2}};
    for (const Case &c : cases)
    {
        EXPECT_EQ(startWith(noShm, c.value, out), c.ok) << c.value << out;
        EXPECT_EQ(RE_Server::get()->getNumScreens(), c.screens) << c.value;
    }
}

TEST_F(REServer, NoDisplayFailsTheStart)
{
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::string out;
    bool ok = startWith(nullptr, nullptr, out);
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Unable to open X Display 'UNKNOWN'\n");
    EXPECT_EQ(RE_Server::get()->getNumScreens(), 0);
    // A name that opens nothing is named as given.
    EXPECT_FALSE(startWith(":98765", nullptr, out));
    EXPECT_EQ(out, "Unable to open X Display ':98765'\n");
}

TEST_F(REServer, ModalStackAndGrabs)
{
    startServer();
    RE_Server *s = RE_Server::get();
    TEST_Owner owner;
    TEST_TopWindow main(owner.address(), 0, 0, 50, 50);
    TEST_TopWindow dialog(owner.address(), 60, 0, 50, 50);
    RE_Window button(owner.address(), &dialog);
    main.open(nullptr);
    dialog.open(nullptr);
    button.open(nullptr);
    ASSERT_NE(button.getXWindow(), 0u);
    EXPECT_EQ(s->findWindow(button.getXWindow()), &button);
    EXPECT_EQ(s->getNumWindows(), 3);

    auto delivered = [&](RE_Window &w) {
        size_t before = owner.mySeen.size();
        XEvent e = buttonPress(w.getXWindow());
        s->dispatchEvent(e);
        MSG_Queue::get()->dispatch(0);
        return owner.mySeen.size() > before;
    };
    EXPECT_TRUE(delivered(main));
    s->pushModal(&dialog);
    EXPECT_TRUE(s->isInputBlocked(&main));
    EXPECT_FALSE(delivered(main));
    EXPECT_TRUE(delivered(dialog));
    EXPECT_TRUE(delivered(button));     // inside the modal window
    // While the pointer is grabbed nothing is blocked.
    s->grabPointer(&main);
    EXPECT_TRUE(s->isPointerGrabbed());
    EXPECT_TRUE(delivered(main));
    s->grabPointer(nullptr);
    EXPECT_FALSE(s->isPointerGrabbed());
    EXPECT_FALSE(delivered(main));

    // popModal of a window that is not on top changes nothing.
    s->pushModal(&main);
    s->popModal(&dialog);
    EXPECT_EQ(s->getNumModal(), 2);
    EXPECT_EQ(s->getModal(), &main);
    s->popModal(&main);
    EXPECT_EQ(s->getModal(), &dialog);
    // Closing a modal window takes it off the stack.
    dialog.close();
    EXPECT_EQ(s->getNumModal(), 0);
    EXPECT_EQ(s->findWindow(button.getXWindow()), &button);
    EXPECT_TRUE(delivered(main));
    // Unregistered windows give nothing.
    EXPECT_EQ(s->findWindow(12345), nullptr);
    XEvent e = buttonPress(12345);
    s->dispatchEvent(e);
    EXPECT_EQ(MSG_Queue::get()->getNumPending(), 0);
}

TEST_F(REServer, RefreshAndClientMessages)
{
    startServer();
    RE_Server *s = RE_Server::get();
    TEST_Owner owner;
    TEST_TopWindow top(owner.address(), 0, 0, 20, 20);
    RE_Window basic(owner.address(), &top);
    top.open(nullptr);
    basic.open(nullptr);
    s->refreshWindows();
    for (Atom atom : {s->getDeleteAtom(), s->getQuitAtom(), Atom(XA_PRIMARY)})
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = top.getXWindow();
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(atom);
        s->dispatchEvent(e);
    }
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(owner.types(), (std::vector<int>{RE_Event::REFRESH, RE_Event::CLOSE, RE_Event::QUIT}));
    // Protocol errors are reported and the program goes on.
    testing::internal::CaptureStdout();
    XMapWindow(dpy(), 0x7ffffff0);
    XSync(dpy(), False);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("X11 Error received: BadWindow", 0),
              0u);
    EXPECT_EQ(owner.mySeen[0].window, &top);
    EXPECT_EQ(owner.mySeen[0].width, 0);
    EXPECT_EQ(owner.mySeen[1].x, -1);
}

TEST_F(REFonts, OneLoadAndOneMessagePerName)
{
    startServer();
    RE_Server *s = RE_Server::get();
    RE_FontList *list = s->getFontList();
    ASSERT_NE(list, nullptr);

    RE_Font *fixed = s->getFont("fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_NE(fixed->getFontId(), 0u);
    EXPECT_EQ(s->getFont("fixed"), fixed);
    EXPECT_EQ(list->getNumFonts(), 1);

    testing::internal::CaptureStdout();
    RE_Font *missing = s->getFont("-nobody-nothing-*");
    RE_Font *again = s->getFont("-nobody-nothing-*");
    RE_Font *other = s->getFont("-nobody-else-*");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Unable to load font '-nobody-nothing-*'\n"
                   "Unable to load font '-nobody-else-*'\n");
    EXPECT_EQ(missing, again);
    EXPECT_EQ(missing, other);
    EXPECT_STREQ(missing->getName(), RE_Font::theDefaultName);
    EXPECT_NE(missing->getFontId(), 0u) << "the fallback font is installed with the tests";
    EXPECT_EQ(list->getNumFonts(), 2);
    // The fallback asked for by name and null are the same font.
    EXPECT_EQ(s->getFont(RE_Font::theDefaultName), missing);
    EXPECT_EQ(s->getFont(nullptr), missing);
    EXPECT_EQ(list->getFont(1), missing);
    EXPECT_EQ(list->getFont(2), nullptr);
    EXPECT_EQ(list->getFont(-1), nullptr);
}

TEST_F(RECursors, OverrideReachesEveryWindow)
{
    startServer();
    RE_Server *s = RE_Server::get();
    TEST_Owner owner;
    TEST_TopWindow top(owner.address(), 0, 0, 40, 40);
    RE_Window a(owner.address(), &top);
    RE_Window b(owner.address(), &top);
    a.setCursor(3);             // closed: only stored
    EXPECT_EQ(a.getShownCursor(), 0u);
    top.open(nullptr);
    a.open(nullptr);
    b.open(nullptr);
    b.setCursor(21);
    Cursor ibar = s->getCursorObject(21, 0)->getCursor();
    ASSERT_NE(ibar, 0u);
    EXPECT_EQ(b.getShownCursor(), ibar);

    // Every built-in cursor can be made on both screens.
    for (int screen : {0, 1})
        for (int n = 0; n < RE_Cursor::theNumCursors; ++n)
            EXPECT_NE(s->getCursorObject(n, screen)->getCursor(), 0u) << n << " " << screen;

    s->setCursorOverride(33);
    Cursor wait = s->getCursorObject(33, 0)->getCursor();
    for (RE_Window *w : {static_cast<RE_Window *>(&top), &a, &b})
        EXPECT_EQ(w->getShownCursor(), wait);
    // Setting a window's own cursor keeps the override.
    a.setCursor(4);
    EXPECT_EQ(a.getShownCursor(), wait);
    s->setCursorOverride(-1);
    EXPECT_EQ(top.getShownCursor(), 0u);
    EXPECT_EQ(a.getShownCursor(), s->getCursorObject(4, 0)->getCursor());
    EXPECT_EQ(b.getShownCursor(), ibar);
    // Numbers outside the table show the parent's cursor.
    b.setCursor(40);
    EXPECT_EQ(b.getShownCursor(), 0u);
    XSync(dpy(), False);
}

TEST_F(REWindows, GeometryParentsAndClosing)
{
    startServer();
    TEST_Owner owner;
    TEST_TopWindow top(owner.address(), 10, 20, 100, 80);
    auto *child = new RE_DblBfrWindow(owner.address(), &top);
    top.open(nullptr);
    child->open(nullptr);
    EXPECT_EQ(child->getType(), 2);
    EXPECT_EQ(child->getXScreen(), 0);

    RE_Rect r;
    top.getGeometry(r);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.width, 100);
    child->getGeometry(r);
    EXPECT_EQ(r.width, 1);

    // Width and height 0 only move; the current geometry does nothing.
    RE_Server::moveResizeWindow(&top, 30, 40, 0, 0);
    top.getGeometry(r);
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(top.myGeometryChanges, 1);
    RE_Server::moveResizeWindow(&top, 30, 40, 100, 80);
    EXPECT_EQ(top.myGeometryChanges, 1);
    RE_BaseWindow::resize(child, 50, 40);
    RE_BaseWindow::move(child, 5, 6);
    RE_Point tl, br;
    child->getCorners(tl, br);
    EXPECT_EQ(tl.x, 5);
    EXPECT_EQ(tl.y, 6);
    EXPECT_EQ(br.x, 55);
    EXPECT_EQ(br.y, 46);

    // The back pixmap has the window's size and goes with a new size.
    EXPECT_NE(child->getDrawable(), child->getXWindow());
    Pixmap back = child->getBackPixmap();
    EXPECT_NE(back, 0u);
    RE_BaseWindow::resize(child, 60, 40);
    EXPECT_EQ(child->getBackPixmap(), 0u);
    child->setDoubleBuffer(false);
    EXPECT_EQ(child->getDrawable(), child->getXWindow());

    // Moving a child under another parent moves its X window there.
    TEST_TopWindow other(owner.address(), 0, 0, 10, 10);
    other.open(nullptr);
    child->setParent(&other);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(dpy(), child->getXWindow(), &root, &parent, &children, &count));
    if (children)
        XFree(children);
    EXPECT_EQ(parent, other.getXWindow());
    child->setParent(&top);
    other.close();

    // WM_STATE is written as two 32-bit values.
    top.minimize();
    Atom wmState = XInternAtom(dpy(), "WM_STATE", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    ASSERT_EQ(XGetWindowProperty(dpy(), top.getXWindow(), wmState, 0, 2, False, wmState, &type,
                                 &format, &n, &after, &data),
              Success);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(format, 32);
    EXPECT_EQ(reinterpret_cast<long *>(data)[0], IconicState);
    XFree(data);

    // Closing the parent first: the child's X window went with it.
    Window childId = child->getXWindow();
    top.close();
    EXPECT_EQ(RE_Server::get()->findWindow(childId), child);
    delete child;
    EXPECT_EQ(RE_Server::get()->getNumWindows(), 0);
    XSync(dpy(), False);
}

namespace {
// XGetGeometry of an X window, relative to its parent.
RE_Rect
serverGeometry(Display *d, Window w)
{
    Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border, depth;
    XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth);
    return RE_Rect{ x, y, int(width), int(height) };
}
} // namespace

// A child window's geometry is answered from what the program last gave it,
// without a request to the server, and always equals the server's, also
// where the server keeps only 16 bits of a value; a child put on the root
// (where a window manager may move it) asks the server again.
TEST_F(REWindows, ChildGeometryKnownWithoutAskingTheServer)
{
    startServer();
    TEST_Owner owner;
    TEST_TopWindow top(owner.address(), 0, 0, 200, 150);
    auto *child = new RE_DblBfrWindow(owner.address(), &top);
    top.open(nullptr);
    child->open(nullptr);
    ASSERT_NE(child->getXWindow(), 0u);

    struct Case
    {
        int x, y, width, height;
    } cases[] = {
        { 5, 6, 50, 40 }, { -20, -30, 300, 10 }, { 5, 6, 0, 0 },
        // Beyond 16 bits: the server keeps the low bits.
        { 40000, -40000, 70000, 20 }, { 70000, 3, 65536 + 9, 65536 + 7 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        RE_Server::moveResizeWindow(child, c.x, c.y, c.width, c.height);
        const unsigned long before = XNextRequest(dpy());
        RE_Rect known;
        child->getGeometry(known);
        EXPECT_EQ(XNextRequest(dpy()), before) << "asked the server";
        const RE_Rect actual = serverGeometry(dpy(), child->getXWindow());
        EXPECT_EQ(known.x, actual.x);
        EXPECT_EQ(known.y, actual.y);
        EXPECT_EQ(known.width, actual.width);
        EXPECT_EQ(known.height, actual.height);
    }

    // Moved by someone else while on the root: the server's answer.
    RE_BaseWindow::setGeometry(child, RE_Rect{ 5, 6, 50, 40 });
    child->setParent(nullptr);
    XMoveResizeWindow(dpy(), child->getXWindow(), 11, 12, 33, 44);
    RE_Rect r;
    child->getGeometry(r);
    EXPECT_EQ(r.x, 11);
    EXPECT_EQ(r.y, 12);
    EXPECT_EQ(r.width, 33);
    EXPECT_EQ(r.height, 44);

    // Back under a parent: at (0, 0) with its size.
    child->setParent(&top);
    RE_BaseWindow::move(child, 7, 8);
    child->getGeometry(r);
    const RE_Rect actual = serverGeometry(dpy(), child->getXWindow());
    EXPECT_EQ(r.x, actual.x);
    EXPECT_EQ(r.y, actual.y);
    EXPECT_EQ(r.width, actual.width);
    EXPECT_EQ(r.height, actual.height);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.width, 33);
    delete child;
}
