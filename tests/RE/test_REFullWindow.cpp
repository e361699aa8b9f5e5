#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Top-level and full-screen windows against the test X servers (no window
// manager runs there, so each window is its own frame): size limits, split
// screens, the window-manager properties and icon, stacking lists and
// restacking, transients, blocking and the modal stack, the failures.

#include "RE_FullWindow.h"
#include "RE_FullscreenWindow.h"
#include "RE_Icon.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Counts the geometry changes it is told of.
class TEST_Full : public RE_FullWindow
{
public:
    TEST_Full(int style, const MSG_Address &owner, int screen = -1, RE_Window *parent = nullptr)
        : RE_FullWindow(style, owner, screen, parent)
    {
    }
    void geometryChanged(int x, int y, int width, int height) override
    {
        ++myChanges;
        RE_FullWindow::geometryChanged(x, y, width, height);
    }
    int myChanges = 0;
};

class REFullWindow : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
    }
    void TearDown() override
    {
        unsetenv("VONK_SPLIT_SCREEN");
        RE_Server::setWMIconLookup(nullptr);
        RE_Fixture::TearDown();
    }
    // Restarts the server on the one-screen display split in two.
    void startSplit()
    {
        RE_Server::stop();
        const char *noShm = std::getenv("VONK_TEST_DISPLAY_NOSHM");
        ASSERT_NE(noShm, nullptr) << "scripts/test.sh exports the second test server";
        setenv("VONK_SPLIT_SCREEN", "2", 1);
        testing::internal::CaptureStdout();
        bool ok = RE_Server::start(noShm);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << out;
        ASSERT_EQ(RE_Server::get()->getNumScreens(), 2);
    }
    // An open window at a place and size (logical coordinates).
    std::unique_ptr<TEST_Full> make(int style, int x, int y, int w, int h, int screen = -1,
                                    RE_Window *parent = nullptr)
    {
        auto win = std::make_unique<TEST_Full>(style, owner.address(), screen, parent);
        win->geometryChanged(x, y, w, h);
        win->open(parent);
        win->myChanges = 0;
        return win;
    }
    // The positions of X windows among the root's children, bottom first
    // (-1 for one that is not a child), from one look at the tree: other
    // test programs on the same server make and destroy windows meanwhile,
    // which moves the positions between two looks.
    std::vector<int> stackPositions(const std::vector<Window> &windows, int xscreen = 0)
    {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        XQueryTree(dpy(), RootWindow(dpy(), xscreen), &root, &parent, &children, &n);
        std::vector<int> at(windows.size(), -1);
        for (unsigned i = 0; i < n; ++i)
            for (size_t k = 0; k < windows.size(); ++k)
                if (children[i] == windows[k])
                    at[k] = int(i);
        if (children)
            XFree(children);
        return at;
    }
    // True when the first window lies above the second.
    bool stackedAbove(Window upper, Window lower)
    {
        const std::vector<int> at = stackPositions({upper, lower});
        return at[1] >= 0 && at[0] > at[1];
    }
    // The position and size of an X window relative to its parent.
    static void xGeometry(Display *d, Window w, int &x, int &y, int &width, int &height)
    {
        Window root;
        unsigned gw = 0, gh = 0, border, depth;
        x = y = -1;
        XGetGeometry(d, w, &root, &x, &y, &gw, &gh, &border, &depth);
        width = int(gw);
        height = int(gh);
    }
    // A property as longs (format 32) or bytes.
    std::vector<long> longProperty(Window w, Atom property, Atom &type)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(dpy(), w, property, 0, 1024, False, AnyPropertyType, &actual,
                               &format, &count, &after, &data) == Success &&
            data && format == 32)
        {
            const long *values = reinterpret_cast<const long *>(data);
            out.assign(values, values + count);
        }
        if (data)
            XFree(data);
        type = actual;
        return out;
    }
    std::string textProperty(Window w, Atom property)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::string out;
        if (XGetWindowProperty(dpy(), w, property, 0, 1024, False, AnyPropertyType, &actual,
                               &format, &count, &after, &data) == Success &&
            data && format == 8)
            out.assign(reinterpret_cast<const char *>(data), count);
        if (data)
            XFree(data);
        return out;
    }

    TEST_Owner owner;
};

} // namespace

TEST_F(REFullWindow, SizeLimitsClampEachDimension)
{
    struct Case
    {
        const char *name;
        int w, h;
        int minW, minH, maxW, maxH;
        int wantW, wantH;
    };
    const Case cases[] = {
        {"maximum lowers only the height", 100, 500, 0, 0, 200, 400, 100, 400},
        {"minimum raises only the height", 500, 100, 200, 150, 0, 0, 500, 150},
        {"both dimensions past the maximum", 300, 500, 0, 0, 200, 400, 200, 400},
        {"inside both limits", 300, 300, 100, 100, 400, 400, 300, 300},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto win = make(0, 20, 30, c.w, c.h);
        ASSERT_NE(win->getXWindow(), 0u);
        if (c.maxW || c.maxH)
            win->setMaximumSize(c.maxW, c.maxH);
        if (c.minW || c.minH)
            win->setMinimumSize(c.minW, c.minH);
        XSync(dpy(), False);
        int x, y, w, h;
        xGeometry(dpy(), win->getXWindow(), x, y, w, h);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
        EXPECT_EQ(x, 20);
        EXPECT_EQ(y, 30);
        EXPECT_EQ(win->myChanges, c.wantW != c.w || c.wantH != c.h ? 1 : 0);

        // Later requests are clamped the same way.
        int cw = 1000, ch = 1;
        win->clampSize(cw, ch);
        EXPECT_EQ(cw, c.maxW ? c.maxW : 1000);
        EXPECT_EQ(ch, c.minH ? c.minH : 1);
    }

    // A closed window keeps the limits and its stored geometry follows them.
    TEST_Full closed(0, owner.address());
    closed.geometryChanged(0, 0, 100, 500);
    closed.setMaximumSize(200, 400);
    int x, y, w, h;
    closed.getGeometry(x, y, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 400);
}

TEST_F(REFullWindow, SplitScreenOffsetsTheRootPosition)
{
    ASSERT_NO_FATAL_FAILURE(startSplit());
    RE_Server *s = RE_Server::get();
    ASSERT_EQ(s->getScreenWidth(1), 640);

    auto right = make(0, 10, 20, 100, 50, 1);
    ASSERT_NE(right->getXWindow(), 0u);
    EXPECT_EQ(right->getScreen(), 1);
    EXPECT_EQ(right->getXScreen(), 0);
    XSync(dpy(), False);
    int x, y, w, h;
    xGeometry(dpy(), right->getXWindow(), x, y, w, h);
    EXPECT_EQ(x, 650);
    EXPECT_EQ(y, 20);
    right->getGeometry(x, y, w, h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);

    // Moves are given and answered in logical coordinates too.
    RE_Server::moveResizeWindow(right.get(), 30, 40, 0, 0);
    XSync(dpy(), False);
    xGeometry(dpy(), right->getXWindow(), x, y, w, h);
    EXPECT_EQ(x, 670);
    right->getGeometry(x, y, w, h);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    // A transient sits on the root too: placed and answered the same way.
    auto dialog = make(5, 10, 20, 60, 40, 1, right.get());
    xGeometry(dpy(), dialog->getXWindow(), x, y, w, h);
    EXPECT_EQ(x, 650);
    dialog->getGeometry(x, y, w, h);
    EXPECT_EQ(x, 10);

    // The first logical screen has no offset; a screen past the last is the last.
    auto left = make(0, 10, 20, 100, 50, 0);
    xGeometry(dpy(), left->getXWindow(), x, y, w, h);
    EXPECT_EQ(x, 10);
    TEST_Full past(0, owner.address(), 7);
    EXPECT_EQ(past.getScreen(), 1);
    EXPECT_EQ(past.getXScreen(), 0);

    // A full-screen window covers its logical screen.
    RE_FullscreenWindow full(owner.address(), nullptr, 1);
    full.open(nullptr);
    ASSERT_NE(full.getXWindow(), 0u);
    xGeometry(dpy(), full.getXWindow(), x, y, w, h);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 1024);
    full.getGeometry(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(full.getDisplayWidth(), 640);
    EXPECT_EQ(full.getDisplayHeight(), 1024);
}

TEST_F(REFullWindow, WindowManagerProperties)
{
    auto win = make(0, 5, 6, 120, 80);
    win->setMinimumSize(50, 40);
    auto popup = make(4, 0, 0, 30, 20);
    Window w = win->getXWindow();
    ASSERT_NE(w, 0u);

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(dpy(), w, &hint));
    EXPECT_STREQ(hint.res_name, "Vonk");
    EXPECT_STREQ(hint.res_class, "Vonk");
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type;
    std::vector<long> protocols =
        longProperty(w, XInternAtom(dpy(), "WM_PROTOCOLS", False), type);
    EXPECT_EQ(protocols, (std::vector<long>{long(XInternAtom(dpy(), "WM_DELETE_WINDOW", False)),
                                            long(XInternAtom(dpy(), "_WM_QUIT_APP", False))}));

    XWMHints *wm = XGetWMHints(dpy(), w);
    ASSERT_NE(wm, nullptr);
    EXPECT_TRUE(wm->flags & InputHint);
    EXPECT_TRUE(wm->input);
    EXPECT_EQ(wm->initial_state, NormalState);
    // The window-manager icon the root's icon sizes choose (none offered:
    // 16 x 16), with its mask.
    ASSERT_TRUE(wm->flags & IconPixmapHint);
    ASSERT_TRUE(wm->flags & IconMaskHint);
    EXPECT_EQ(wm->icon_pixmap, RE_Server::getWindowIcon(0)->getPixmap(0));
    EXPECT_EQ(wm->icon_mask, RE_Server::getWindowIcon(0)->getMask(0));
    XFree(wm);

    // The size hints of the creation (position, size), with the minimum
    // set on the window since then: the window manager is told at once.
    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(dpy(), w, &size, &supplied));
    EXPECT_EQ(size.flags & (USPosition | USSize | PMinSize | PMaxSize),
              USPosition | USSize | PMinSize);
    EXPECT_EQ(size.x, 5);
    EXPECT_EQ(size.width, 120);
    EXPECT_EQ(size.min_width, 50);
    EXPECT_EQ(size.min_height, 40);
    // A new minimum replaces it; none (0 by 0) takes the hint away, and the
    // rest of the hints stay.
    win->setMinimumSize(70, 30);
    ASSERT_TRUE(XGetWMNormalHints(dpy(), w, &size, &supplied));
    EXPECT_TRUE(size.flags & PMinSize);
    EXPECT_EQ(size.min_width, 70);
    EXPECT_EQ(size.min_height, 30);
    win->setMinimumSize(0, 0);
    ASSERT_TRUE(XGetWMNormalHints(dpy(), w, &size, &supplied));
    EXPECT_EQ(size.flags & (USPosition | USSize | PMinSize), USPosition | USSize);
    EXPECT_EQ(size.width, 120);
    // A hint alone is only advice: the window keeps its size and the
    // program's own resizes are not held to it.
    win->setMinimumSizeHint(300, 200);
    ASSERT_TRUE(XGetWMNormalHints(dpy(), w, &size, &supplied));
    EXPECT_TRUE(size.flags & PMinSize);
    EXPECT_EQ(size.min_width, 300);
    EXPECT_EQ(size.min_height, 200);
    int cw = 150, ch = 90;
    win->clampSize(cw, ch);
    EXPECT_EQ((std::vector<int>{cw, ch}), (std::vector<int>{150, 90}));
    int gx = 0, gy = 0, gw = 0, gh = 0;
    win->getGeometry(gx, gy, gw, gh);
    EXPECT_EQ((std::vector<int>{gw, gh}), (std::vector<int>{120, 80}));

    // Titles, the empty one of the creation first.
    EXPECT_EQ(textProperty(w, XA_WM_NAME), "");
    win->setTitle("Node Editor");
    win->setIconTitle("Nodes");
    win->setTitle(nullptr);
    win->setIconTitle("Nodes 2");
    XSync(dpy(), False);
    EXPECT_EQ(textProperty(w, XA_WM_NAME), "");
    EXPECT_EQ(textProperty(w, XA_WM_ICON_NAME), "Nodes 2");
    win->setTitle("Node Editor");
    EXPECT_EQ(textProperty(w, XA_WM_NAME), "Node Editor");

    // A standard colormap on the root, and the window made with the one the
    // server connection chose (other test programs on the same server may
    // have replaced the root's since).
    XStandardColormap *maps = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetRGBColormaps(dpy(), DefaultRootWindow(dpy()), &maps, &count, XA_RGB_BEST_MAP));
    XFree(maps);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(dpy(), w, &attributes));
    ASSERT_NE(RE_xlib(RE_Server::get()->getColormap(0)), nullptr);
    EXPECT_EQ(attributes.colormap, RE_xlib(RE_Server::get()->getColormap(0))->colormap);
    EXPECT_FALSE(attributes.override_redirect);

    // Only the pop-up is override-redirect with save-under.
    ASSERT_TRUE(XGetWindowAttributes(dpy(), popup->getXWindow(), &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_TRUE(attributes.save_under);

    // Limits set before the creation reach the size hints.
    TEST_Full limited(8, owner.address());
    limited.geometryChanged(0, 0, 100, 100);
    limited.setMinimumSize(10, 0);
    limited.setMaximumSize(300, 200);
    limited.open(nullptr);
    ASSERT_TRUE(XGetWMNormalHints(dpy(), limited.getXWindow(), &size, &supplied));
    EXPECT_EQ(size.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(size.min_width, 10);
    EXPECT_EQ(size.max_height, 200);
}

namespace {
std::vector<std::string> theIconsAsked;

bool
recordIcon(const char *name, int, Pixmap &pixmap, Pixmap &mask)
{
    theIconsAsked.push_back(name);
    pixmap = 0x1234;
    mask = 0;
    return true;
}
} // namespace

TEST_F(REFullWindow, IconChosenFromTheOfferedSizes)
{
    RE_Server::setWMIconLookup(&recordIcon);
    Window root = DefaultRootWindow(dpy());
    Atom iconSize = XInternAtom(dpy(), "WM_ICON_SIZE", False);
    struct Case
    {
        std::vector<int> maxWidths; // empty: no WM_ICON_SIZE on the root
        const char *icon;
    };
    const Case cases[] = {
        {{}, "X Windows Icon 16x16"},
        {{0}, "X Windows Icon 16x16"},
        {{16}, "X Windows Icon 16x16"},
        {{8, 32}, "X Windows Icon 32x32"},
        {{33}, "X Windows Icon 64x64"},
        {{64, 16}, "X Windows Icon 64x64"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.icon);
        XDeleteProperty(dpy(), root, iconSize);
        if (!c.maxWidths.empty())
        {
            std::vector<XIconSize> sizes;
            for (int m : c.maxWidths)
                sizes.push_back(XIconSize{1, 1, m, m, 1, 1});
            XSetIconSizes(dpy(), root, sizes.data(), int(sizes.size()));
        }
        theIconsAsked.clear();
        auto win = make(0, 0, 0, 10, 10);
        EXPECT_EQ(theIconsAsked, std::vector<std::string>{c.icon});
        XWMHints *wm = XGetWMHints(dpy(), win->getXWindow());
        ASSERT_NE(wm, nullptr);
        EXPECT_TRUE(wm->flags & IconPixmapHint);
        EXPECT_EQ(wm->icon_pixmap, Pixmap(0x1234));
        EXPECT_FALSE(wm->flags & IconMaskHint);
        XFree(wm);
    }
    XDeleteProperty(dpy(), root, iconSize);
    XSync(dpy(), False);
}

TEST_F(REFullWindow, RestackRaisesOnlyWindowsOutOfOrder)
{
    auto a = make(0, 0, 0, 20, 20);
    auto b = make(0, 10, 0, 20, 20);
    auto c = make(0, 20, 0, 20, 20);
    for (TEST_Full *w : {a.get(), b.get(), c.get()})
        w->show();
    XSync(dpy(), False);
    const std::vector<RE_Window *> &list = RE_Window::getStackList(0);
    ASSERT_EQ(list, (std::vector<RE_Window *>{a.get(), b.get(), c.get()}));

    // The real order from bottom to top: C, B, A.
    for (TEST_Full *w : {c.get(), b.get(), a.get()})
        XRaiseWindow(dpy(), w->getXWindow());
    XSync(dpy(), False);
    auto order = [&](std::vector<TEST_Full *> ws) {
        std::vector<Window> windows;
        for (TEST_Full *w : ws)
            windows.push_back(w->getXWindow());
        const std::vector<int> at = stackPositions(windows);
        return std::is_sorted(at.begin(), at.end()) && at.front() >= 0;
    };
    ASSERT_TRUE(order({c.get(), b.get(), a.get()}));

    // Raising B: the list becomes A, C, B and so does the stacking.
    b->raise();
    XSync(dpy(), False);
    EXPECT_EQ(list, (std::vector<RE_Window *>{a.get(), c.get(), b.get()}));
    EXPECT_TRUE(order({a.get(), c.get(), b.get()}));

    // Windows in order are not touched: a watcher sees no restacking.
    Display *watcher = XOpenDisplay(DisplayString(dpy()));
    ASSERT_NE(watcher, nullptr);
    XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
    XSync(watcher, False);
    std::vector<Window> mine = {a->getXWindow(), b->getXWindow(), c->getXWindow()};
    auto restacked = [&]() {
        XSync(dpy(), False);
        XSync(watcher, False);
        std::vector<Window> seen;
        while (XPending(watcher))
        {
            XEvent e;
            XNextEvent(watcher, &e);
            // Only this test's windows: other test programs share the
            // server and move their own.
            if (e.type == ConfigureNotify &&
                std::find(mine.begin(), mine.end(), e.xconfigure.window) != mine.end())
                seen.push_back(e.xconfigure.window);
        }
        return seen;
    };
    b->raise();
    EXPECT_EQ(restacked(), std::vector<Window>{});

    // A window behind an out-of-order one is raised after it, so the list
    // order holds even for a window that sat high before.
    auto d = make(0, 30, 0, 20, 20);
    mine.push_back(d->getXWindow());
    d->show();                            // list and order A, C, B, D
    XLowerWindow(dpy(), c->getXWindow()); // order C, A, B, D
    restacked();
    d->raise();
    EXPECT_EQ(list, (std::vector<RE_Window *>{a.get(), c.get(), b.get(), d.get()}));
    EXPECT_EQ(restacked(), (std::vector<Window>{c->getXWindow(), b->getXWindow(),
                                                d->getXWindow()}));
    EXPECT_TRUE(order({a.get(), c.get(), b.get(), d.get()}));
    XCloseDisplay(watcher);

    // Hidden, closed and deleted windows leave the list.
    d->hide();
    EXPECT_EQ(list, (std::vector<RE_Window *>{a.get(), c.get(), b.get()}));
    c->close();
    EXPECT_EQ(list, (std::vector<RE_Window *>{a.get(), b.get()}));
    a.reset();
    EXPECT_EQ(list, (std::vector<RE_Window *>{b.get()}));
    RE_Server::stop();
    EXPECT_TRUE(RE_Window::getStackList(0).empty());
}

TEST_F(REFullWindow, PopupsAndTransientHints)
{
    auto main = make(0, 0, 0, 50, 50);
    auto other = make(0, 0, 0, 50, 50);
    main->show();
    other->show();
    auto dialog = make(5, 0, 0, 30, 30, -1, main.get());
    dialog->show();
    Window forWindow = 0;
    ASSERT_TRUE(XGetTransientForHint(dpy(), dialog->getXWindow(), &forWindow));
    EXPECT_EQ(forWindow, main->getXWindow());
    // Shown styles other than 0 are raised over their list.
    EXPECT_EQ(RE_Window::getStackList(0).back(), dialog.get());

    // A pop-up is transient for the last other window of its list.
    auto popup = make(4, 0, 0, 20, 20);
    popup->show();
    ASSERT_TRUE(XGetTransientForHint(dpy(), popup->getXWindow(), &forWindow));
    EXPECT_EQ(forWindow, dialog->getXWindow());
    EXPECT_TRUE(stackedAbove(popup->getXWindow(), dialog->getXWindow()));
}

// A modal dialog takes the keyboard once the server has mapped it (the
// windows behind it take no input), and a pop-up shown over it (a help
// tag) is not covered by the dialog raised again.
TEST_F(REFullWindow, AModalDialogTakesTheKeyboardAndLeavesPopupsOverIt)
{
    RE_Server *s = RE_Server::get();
    auto main = make(0, 0, 0, 60, 60);
    main->show();
    auto dialog = make(8, 0, 0, 30, 30);
    dialog->show();
    XSync(dpy(), False);
    s->processEvents();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy(), &focus, &revert);
    EXPECT_EQ(focus, dialog->getXWindow());

    auto tag = make(4, 0, 0, 20, 20);
    tag->show();
    XSync(dpy(), False);
    s->processEvents();
    XSync(dpy(), False);
    EXPECT_TRUE(stackedAbove(tag->getXWindow(), dialog->getXWindow()));
    // Gone, the dialog gives the keyboard back to the pointer.
    tag->hide();
    dialog->hide();
    XSync(dpy(), False);
    XGetInputFocus(dpy(), &focus, &revert);
    EXPECT_EQ(focus, Window(PointerRoot));
}

TEST_F(REFullWindow, TransientsBlockTheirFamily)
{
    RE_Server *s = RE_Server::get();
    auto main = make(0, 0, 0, 60, 60);
    auto tool = make(5, 0, 0, 30, 30, -1, main.get());
    ASSERT_NE(main->getTransients(), nullptr);
    EXPECT_EQ(*main->getTransients(), std::vector<RE_Window *>{tool.get()});
    EXPECT_FALSE(main->isBlocked(true));
    EXPECT_FALSE(tool->isBlocked(true));

    {
        auto blocker = make(7, 0, 0, 30, 30, -1, main.get());
        EXPECT_EQ(main->getTransients()->size(), 2u);
        EXPECT_TRUE(main->isBlocked(true));
        EXPECT_TRUE(main->isBlocked(false));
        EXPECT_TRUE(tool->isBlocked(true)) << "a sibling answers for the family";
        EXPECT_FALSE(tool->isBlocked(false));
        EXPECT_FALSE(blocker->isBlocked(true)) << "the blocker itself takes input";
        EXPECT_TRUE(s->isInputBlocked(main.get()));
        EXPECT_TRUE(s->isInputBlocked(tool.get()));
        EXPECT_FALSE(s->isInputBlocked(blocker.get()));

        // The blocker is brought to the front.
        main->show();
        blocker->show();
        XRaiseWindow(dpy(), main->getXWindow());
        XSync(dpy(), False);
        main->raiseBlocker();
        XSync(dpy(), False);
        EXPECT_TRUE(stackedAbove(blocker->getXWindow(), main->getXWindow()));
    }
    // Deleting the blocker closed it and took it off the list.
    EXPECT_EQ(*main->getTransients(), std::vector<RE_Window *>{tool.get()});
    EXPECT_FALSE(main->isBlocked(true));

    // A blocked transient of a transient blocks the top through it.
    auto nested = make(7, 0, 0, 10, 10, -1, tool.get());
    EXPECT_TRUE(tool->isBlocked(false));
    EXPECT_TRUE(main->isBlocked(false));
    nested.reset();
    tool->close();
    EXPECT_TRUE(main->getTransients()->empty());
}

TEST_F(REFullWindow, TransientsFollowTheirParent)
{
    auto main = make(0, 0, 0, 60, 60);
    auto tool = make(6, 0, 0, 30, 30, -1, main.get());
    main->show();
    tool->show();
    XSync(dpy(), False);
    ASSERT_TRUE(tool->isViewable());

    // Raised with a viewable parent.
    XRaiseWindow(dpy(), main->getXWindow());
    main->updateTransients();
    XSync(dpy(), False);
    EXPECT_TRUE(stackedAbove(tool->getXWindow(), main->getXWindow()));

    // Hidden with a parent that is not viewable.
    XUnmapWindow(dpy(), main->getXWindow());
    XSync(dpy(), False);
    main->updateTransients();
    XSync(dpy(), False);
    EXPECT_FALSE(tool->isViewable());
    EXPECT_EQ(RE_Window::getStackList(0), std::vector<RE_Window *>{main.get()});

    // Minimising and restoring reach the transients.
    Atom state = XInternAtom(dpy(), "WM_STATE", False);
    main->minimize();
    Atom type;
    EXPECT_EQ(longProperty(tool->getXWindow(), state, type), (std::vector<long>{IconicState, 0}));
    main->restore();
    EXPECT_EQ(longProperty(tool->getXWindow(), state, type), (std::vector<long>{NormalState, 0}));
}

TEST_F(REFullWindow, ModalStackWhileShown)
{
    RE_Server *s = RE_Server::get();
    auto older = make(8, 0, 0, 30, 30);
    auto newer = make(8, 0, 0, 30, 30);
    auto closed = std::make_unique<TEST_Full>(8, owner.address());

    closed->show();
    closed->hide();
    EXPECT_EQ(s->getNumModal(), 0) << "a window without an X window is not pushed";

    older->show();
    EXPECT_EQ(s->getModal(), older.get());
    newer->show();
    EXPECT_EQ(s->getNumModal(), 2);
    EXPECT_EQ(s->getModal(), newer.get());

    // Hiding the older one while the newer is on top changes nothing.
    older->hide();
    EXPECT_EQ(s->getNumModal(), 2);
    EXPECT_EQ(s->getModal(), newer.get());

    newer->hide();
    EXPECT_EQ(s->getModal(), older.get());
    EXPECT_EQ(s->getNumModal(), 1);
    // Deleting a window on the stack takes it off.
    older.reset();
    EXPECT_EQ(s->getNumModal(), 0);
}

TEST_F(REFullWindow, WindowThatCannotBeMadeStaysClosed)
{
    RE_Server *s = RE_Server::get();
    int before = s->getNumWindows();
    TEST_Full win(0, owner.address());
    win.geometryChanged(0, 0, 0, 10);
    testing::internal::CaptureStdout();
    win.open(nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Couldn't open a top level window!!!\n");
    EXPECT_EQ(win.getXWindow(), 0u);
    EXPECT_EQ(s->getNumWindows(), before);
    // Showing and hiding a closed window do nothing.
    win.show();
    win.hide();
    EXPECT_TRUE(RE_Window::getStackList(0).empty());

    // Once it has a size it opens.
    win.geometryChanged(0, 0, 10, 10);
    win.open(nullptr);
    EXPECT_NE(win.getXWindow(), 0u);
    EXPECT_EQ(s->getNumWindows(), before + 1);
}

TEST(REFullWindowDeathTest, InvalidStylesFail)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int style : {1, 3, 9, -1})
    {
        SCOPED_TRACE(style);
        // The report goes to standard output: sent to the error stream here.
        EXPECT_DEATH(
            {
                dup2(2, 1);
                RE_FullWindow w(style, MSG_Address(), -1, nullptr);
                w.open(nullptr);
            },
            "X11_FullWindow, line 542 should not have been reached:\n\tUnknown Window Style "
            "received");
    }
}
