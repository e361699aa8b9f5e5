#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Menus on the X server, driven by in-process events at screen positions:
// where strips open (the placement table, on the one-screen server), how
// they wrap into columns, press-drag-release and hover through sub-menus,
// the keyboard pop-up, menu bars with and without switching on hover, and
// the strip shown for an empty menu.

#include "CMD_Command.h"
#include "LO_Text.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_FeelTestSupport.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_MenuBar.h"
#include "UI_MenuButton.h"
#include "UI_MenuPopper.h"
#include "UI_MenuStrip.h"
#include "UI_TestSupport.h"
#include "UI_Window.h"
#include "UT_ErrorMgr.h"

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The commands run since the test began, by name.
std::map<std::string, int> theRuns;

bool
recordRun(const CMD_Command *command, const MSG_Address &, int)
{
    ++theRuns[command->getName()];
    return true;
}

// An item that runs a command of its name.
struct Item
{
    explicit Item(const char *name)
        : command(name, "Test", CMD_Command::INTERP_MESSAGE, "ui_action help", false)
    {
    }
    CMD_Command command;
};

// The screen rectangle of an X window.
struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry
screenGeometry(Display *d, RE_Window *window)
{
    Geometry g;
    Window root, child;
    unsigned w, h, border, depth;
    XGetGeometry(d, window->getXWindow(), &root, &g.x, &g.y, &w, &h, &border, &depth);
    XTranslateCoordinates(d, window->getXWindow(), root, 0, 0, &g.x, &g.y, &child);
    g.width = int(w);
    g.height = int(h);
    return g;
}

// A panel at (100, 100) whose feels are driven by events at screen
// positions, delivered as the X server would: to the window of the feel
// holding the grab (the panel's when that feel has none), else to the
// window under the point.
class UIMenus : public UI_XFixture
{
protected:
    void SetUp() override
    {
        UI_XFixture::SetUp();
        if (HasFatalFailure())
            return;
        theRuns.clear();
        UI_Button::setCommandRunner(recordRun);
        top = new UI_Container(nullptr, nullptr, 400, 300);
        top->setPosition(100, 100);
        window = new TEST_TopWindow(top->getAddress(), 100, 100, 400, 300);
        top->setWindow(window);
    }
    void TearDown() override
    {
        cleanUp();
        UI_XFixture::TearDown();
    }
    // The panel, the items' commands and the shared input state go.
    void cleanUp()
    {
        delete top;
        top = nullptr;
        for (Item *item : items)
            delete item;
        items.clear();
        UI_Button::setCommandRunner(nullptr);
        UI_Feel::setCurrentButton(RE_Event::NONE);
        if (RE_Server::get())
            pump();
    }

    // A strip of push buttons 80 x 20 named in order; each runs a command
    // of its name.
    UI_MenuStrip *makeStrip(const std::vector<const char *> &names)
    {
        auto *strip = new UI_MenuStrip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
        for (const char *name : names)
            strip->addChild(itemButton(name));
        return strip;
    }
    UI_Button *itemButton(const char *name)
    {
        auto *item = new Item(name);
        items.push_back(item);
        auto *button = new UI_Button(UI_Button::PUSH, nullptr, 80, 20);
        button->setCommand(&item->command);
        return button;
    }
    UI_MenuButton *menuButton(UI_MenuStrip *strip, int x, int y, int placement = 3)
    {
        auto *button = new UI_MenuButton(strip, placement, UI_Button::PUSH, false, true,
                                         nullptr, 60, 20);
        button->setGeometry(x, y, 60, 20);
        return button;
    }
    void show()
    {
        top->setOpen(true);
        XSync(dpy(), False);
        pump();
    }

    // The feel an event at the screen point goes to, and the point in its
    // window's coordinates.
    UI_Feel *receiver(int sx, int sy)
    {
        UI_Feel *grab = UI_Feel::getGrabFeel();
        // The grab window is the grab feel's own, else its enclosing one.
        for (UI_Feel *f = grab; f; f = f->getParent())
            if (f->getOwnWindow())
                return f;
        for (UI_MenuStrip *strip : openStrips())
            if (sx >= strip->getPlacedX() && sx < strip->getPlacedX() + strip->getPlacedWidth()
                && sy >= strip->getPlacedY()
                && sy < strip->getPlacedY() + strip->getPlacedHeight())
                return strip;
        return top;
    }
    std::vector<UI_MenuStrip *> openStrips()
    {
        std::vector<UI_MenuStrip *> open;
        for (UI_MenuStrip *strip : known)
            if (strip->isOpen())
                open.push_back(strip);
        return open;
    }
    void send(int type, int sx, int sy, unsigned state)
    {
        UI_Feel *to = receiver(sx, sy);
        int ox = 0, oy = 0;
        to->toWindow(ox, oy);
        RE_Event event(MSG_Address(), type, to->getOwnWindow(), state, sx - ox, sy - oy);
        delete to->handleMessage(&event);
    }
    void press(int sx, int sy) { send(RE_Event::LEFT_PRESS, sx, sy, RE_Event::LEFT_BUTTON); }
    void drag(int sx, int sy) { send(RE_Event::MOTION, sx, sy, RE_Event::LEFT_BUTTON); }
    void hover(int sx, int sy) { send(RE_Event::MOTION, sx, sy, 0); }
    void release(int sx, int sy) { send(RE_Event::LEFT_RELEASE, sx, sy, 0); }
    // The screen centre of a feel.
    void centre(UI_Feel *feel, int &sx, int &sy)
    {
        sx = feel->getPlacedWidth() / 2;
        sy = feel->getPlacedHeight() / 2;
        feel->toWindow(sx, sy);
    }

    UI_Container *top = nullptr;
    TEST_TopWindow *window = nullptr;
    std::vector<Item *> items;
    // The strips the test made, for the event delivery.
    std::vector<UI_MenuStrip *> known;
};

} // namespace

// More than 30 items wrap into columns of 15; 30 stay in one column; a
// fixed column length holds.
TEST_F(UIMenus, Columns)
{
    const struct
    {
        int items;
        int columnLength;
        std::vector<int> columns;
    } rows[] = {
        {31, 0, {15, 15, 1}},
        {30, 0, {30}},
        {12, 5, {5, 5, 2}},
    };
    for (const auto &row : rows)
    {
        UI_MenuStrip strip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
        for (int i = 0; i < row.items; ++i)
            strip.addChild(new UI_Button(UI_Button::PUSH, nullptr, 40, 10));
        strip.setColumnLength(row.columnLength);
        strip.updateColumns();
        std::map<int, int> perColumn;
        for (int i = 0; i < row.items; ++i)
            ++perColumn[strip.getChild(i)->getPlacedX()];
        std::vector<int> columns;
        for (const auto &c : perColumn)
            columns.push_back(c.second);
        EXPECT_EQ(columns, row.columns) << row.items << " items";
        EXPECT_EQ(strip.getPlacedHeight(), 10 * row.columns[0]);
    }
}

// The first positions and the one correction of every placement, on a
// 1280 x 1024 screen, for an owner 60 x 20 and a strip 100 x 90.
TEST(UIMenuPlacement, Table)
{
    const int W = 1280, H = 1024, ow = 60, oh = 20, sw = 100, sh = 90;
    const struct
    {
        int placement;
        int ox, oy;     // the owner on the screen
        int ex, ey;     // the event in owner coordinates
        int x, y;       // where the strip goes
    } rows[] = {
        {0, 300, 500, 0, 0, 300, 390},          // one owner height between strip and owner
        {0, -10, 50, 0, 0, 0, 0},               // raised onto the screen
        {1, 300, 500, 0, 0, 200, 500},
        {1, 40, 500, 0, 0, 100, 500},           // no room on the left: to the right
        {1, 300, 1000, 0, 0, 200, 910},         // below the bottom: raised by its height
        {2, 300, 500, 0, 0, 360, 500},
        {9, 300, 500, 0, 0, 360, 500},
        {2, 1200, 500, 0, 0, 1100, 500},        // no room on the right: to the left
        {3, 300, 500, 0, 0, 300, 520},
        {3, 300, 1000, 0, 0, 300, 910},         // at the bottom: opens above
        {3, 1250, 500, 0, 0, 1175, 520},        // at the right edge: 5 pixels from it
        {3, -20, 500, 0, 0, 25, 520},           // 20 past the left edge lands at 25
        {4, 300, 500, 0, 0, 260, 520},
        {5, 300, 500, 0, 0, 280, 520},
        {6, 300, 500, 10, 10, 315, 480},
        {6, 1250, 1000, 25, 20, 1180, 934},     // at the corner: clamped onto the screen
        {7, 300, 500, 10, 10, 260, 465},
        {7, 0, 0, 5, 5, 0, 0},
    };
    for (const auto &row : rows)
    {
        int x = -1, y = -1;
        UI_MenuPopper::place(row.placement, row.ox, row.oy, ow, oh, sw, sh, row.ex, row.ey, W,
                             H, x, y);
        EXPECT_EQ(x, row.x) << "placement " << row.placement << " at " << row.ox << "," << row.oy;
        EXPECT_EQ(y, row.y) << "placement " << row.placement << " at " << row.ox << "," << row.oy;
    }
}

// Placement 8 and values from 10 stop the program with an internal error.
TEST(UIMenuPlacementDeathTest, InternalErrors)
{
    int x, y;
    EXPECT_DEATH((dup2(2, 1), UI_MenuPopper::place(8, 0, 0, 1, 1, 1, 1, 0, 0, 10, 10, x, y)),
                 "lib/UI/UI_MenuPopper, line [0-9]+ should not have been "
                 "reached:\n\tUI_MenuPopper: XCF Support not here yet");
    EXPECT_DEATH((dup2(2, 1), UI_MenuPopper::place(10, 0, 0, 1, 1, 1, 1, 0, 0, 10, 10, x, y)),
                 "Unknown menu placement option");
}

namespace {

// Strips popped up for owners on the one-screen server, read back from
// the X server's window tree.
class UIMenuScreen : public UIMenus
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        const char *noShm = std::getenv("VONK_TEST_DISPLAY_NOSHM");
        ASSERT_NE(noShm, nullptr) << "scripts/test.sh exports the one-screen test server";
        testing::internal::CaptureStdout();
        bool started = RE_Server::start(noShm);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << out;
        ASSERT_EQ(RE_Server::get()->getScreenWidth(0), 1280);
        ASSERT_EQ(RE_Server::get()->getScreenHeight(0), 1024);
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(UIregisterTypes());
        ASSERT_TRUE(RE_Render::start());
        theRuns.clear();
    }
    void TearDown() override
    {
        cleanUp();
        UI_XFixture::TearDown();
    }
    // An open panel of the owner's size at the screen position.
    void panelAt(int x, int y)
    {
        top = new UI_Container(nullptr, nullptr, 60, 20);
        top->setPosition(x, y);
        window = new TEST_TopWindow(top->getAddress(), x, y, 60, 20);
        top->setWindow(window);
    }
};

} // namespace

TEST_F(UIMenuScreen, StripsStayOnTheScreen)
{
    const struct
    {
        int placement;
        int px, py;         // the owner's panel
        int ex, ey;         // the event in owner coordinates
        int x, y;
    } rows[] = {
        {3, 300, 1004, 0, 0, 300, 1004 - 80},   // below at the bottom opens above
        {3, 1250, 400, 0, 0, 1280 - 80 - 5, 420},   // at the right edge, 5 pixels from it
        {6, 1220, 1004, 59, 19, 1280 - 80, 1024 - 80}, // a context menu at the corner
        {0, 300, 500, 0, 0, 300, 500 - 80 - 20},    // above, with its gap
    };
    for (const auto &row : rows)
    {
        panelAt(row.px, row.py);
        UI_MenuStrip *strip = makeStrip({"a", "b", "c", "d"});
        UI_MenuButton *owner = menuButton(strip, 0, 0, row.placement);
        top->addChild(owner);
        show();
        RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, row.ex,
                    row.ey);
        owner->getPopper().popup(strip, at);
        XSync(dpy(), False);
        pump();
        ASSERT_TRUE(strip->isOpen());
        ASSERT_NE(strip->getOwnWindow(), nullptr);
        Geometry g = screenGeometry(dpy(), strip->getOwnWindow());
        EXPECT_EQ(g.width, 80);
        EXPECT_EQ(g.height, 80);
        EXPECT_EQ(g.x, row.x) << "placement " << row.placement;
        EXPECT_EQ(g.y, row.y) << "placement " << row.placement;
        owner->getPopper().popdown();
        delete top;
        top = nullptr;
        pump();
    }
}

// Press on a menu button, drag into a sub-menu and release over its item:
// that item fires once and both strips close. Releasing outside fires
// nothing; a right release does not end a menu opened with the left
// button.
TEST_F(UIMenus, PressDragRelease)
{
    UI_MenuStrip *sub = makeStrip({"sub1", "sub2"});
    UI_MenuStrip *menu = makeStrip({"one", "two"});
    auto *subButton = new UI_MenuButton(sub, UI_MenuPopper::RIGHT, UI_Button::PUSH, false, true,
                                        nullptr, 80, 20);
    menu->addChild(subButton);
    known = {menu, sub};
    UI_MenuButton *button = menuButton(menu, 10, 10);
    top->addChild(button);
    show();

    int bx, by;
    centre(button, bx, by);
    press(bx, by);
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), menu);
    EXPECT_EQ(UI_Feel::getModalFeel(), menu) << "the armed strip locks the keyboard";
    RE_Event key(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm(), RE_KEY_A,
                 'a', 0, 0, 0);
    EXPECT_TRUE(menu->handleKey(&key));
    EXPECT_EQ(menu->getPlacedX(), 110);
    EXPECT_EQ(menu->getPlacedY(), 130);

    // Down onto the sub-menu item: its strip opens to the right.
    int x, y;
    centre(subButton, x, y);
    drag(x, y);
    EXPECT_EQ(menu->getCurrentItem(), subButton);
    ASSERT_TRUE(sub->isOpen());
    EXPECT_EQ(menu->getOpenSubMenu(), sub);
    EXPECT_EQ(sub->getPlacedX(), menu->getPlacedX() + 80);
    EXPECT_EQ(sub->getPlacedY(), menu->getPlacedY() + 40);

    // Into the sub-menu's second item, and release there.
    UI_Feel *sub2 = sub->getChild(1);
    centre(sub2, x, y);
    drag(x, y);
    EXPECT_EQ(sub->getCurrentItem(), sub2);
    EXPECT_TRUE(sub2->isPressed());
    send(RE_Event::RIGHT_RELEASE, x, y, RE_Event::LEFT_BUTTON);
    EXPECT_TRUE(sub->isOpen()) << "a right release ends no left menu";
    release(x, y);
    EXPECT_EQ(theRuns["sub2"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    EXPECT_FALSE(sub->isOpen());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::NONE);
    pump();
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
    EXPECT_FALSE(menu->handleKey(&key));

    // Again, releasing outside every strip: nothing fires.
    theRuns.clear();
    press(bx, by);
    ASSERT_TRUE(menu->isOpen());
    centre(menu->getChild(0), x, y);
    drag(x, y);
    send(RE_Event::RIGHT_RELEASE, 450, 380, RE_Event::LEFT_BUTTON);
    EXPECT_TRUE(menu->isOpen()) << "a right release outside ends no left menu";
    release(450, 380);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(theRuns.empty());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
}

// A click on a menu button leaves its menu up: the pointer highlights items
// and opens a sub-menu (beside its item, whatever placement the item was
// made with), a click on a sub-menu's item keeps both up, a click on an
// item chooses it, and a press away from every strip closes them. Pressing,
// dragging over an item and releasing back on the button still closes.
TEST_F(UIMenus, ClickOpens)
{
    UI_MenuStrip *sub = makeStrip({"sub1", "sub2"});
    UI_MenuStrip *menu = makeStrip({"one", "two"});
    auto *subButton = new UI_MenuButton(sub, UI_MenuPopper::BELOW, UI_Button::PUSH, false, true,
                                        nullptr, 80, 20);
    menu->addChild(subButton);
    EXPECT_EQ(subButton->getMenuPlacement(), UI_MenuPopper::RIGHT);
    known = {menu, sub};
    UI_MenuButton *button = menuButton(menu, 10, 10);
    top->addChild(button);
    show();

    int bx, by, x, y;
    centre(button, bx, by);
    press(bx, by);
    release(bx, by);
    ASSERT_TRUE(menu->isOpen()) << "a click closed the menu";
    EXPECT_EQ(UI_Feel::getGrabFeel(), menu);
    UI_Feel *one = menu->getChild(0), *two = menu->getChild(1);
    centre(one, x, y);
    hover(x, y);
    EXPECT_TRUE(one->isPressed()) << "the item under the pointer is not shown armed";
    centre(two, x, y);
    hover(x, y);
    EXPECT_FALSE(one->isPressed());
    EXPECT_TRUE(two->isLocated());
    EXPECT_TRUE(two->isPressed());
    press(x, y);
    EXPECT_TRUE(menu->isOpen());
    release(x, y);
    EXPECT_EQ(theRuns["two"], 1);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::NONE);

    // Through a sub-menu, which opens to the right of its item.
    press(bx, by);
    release(bx, by);
    ASSERT_TRUE(menu->isOpen());
    centre(subButton, x, y);
    hover(x, y);
    ASSERT_TRUE(sub->isOpen());
    EXPECT_EQ(sub->getPlacedX(), menu->getPlacedX() + 80);
    EXPECT_EQ(sub->getPlacedY(), menu->getPlacedY() + 40);
    press(x, y);
    release(x, y);
    EXPECT_TRUE(sub->isOpen()) << "a click on the sub-menu's item closed it";
    EXPECT_TRUE(menu->isOpen());
    centre(sub->getChild(1), x, y);
    hover(x, y);
    press(x, y);
    release(x, y);
    EXPECT_EQ(theRuns["sub2"], 1);
    EXPECT_FALSE(sub->isOpen());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // A press away closes everything and chooses nothing, sub-menu open
    // or not; so does a second click on the button.
    for (bool withSub : {false, true})
    {
        press(bx, by);
        release(bx, by);
        ASSERT_TRUE(menu->isOpen());
        if (withSub)
        {
            centre(subButton, x, y);
            hover(x, y);
            ASSERT_TRUE(sub->isOpen());
        }
        press(450, 380);
        EXPECT_FALSE(menu->isOpen());
        EXPECT_FALSE(sub->isOpen());
        EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
        release(450, 380);
    }
    press(bx, by);
    release(bx, by);
    ASSERT_TRUE(menu->isOpen());
    press(bx, by);
    EXPECT_FALSE(menu->isOpen());
    release(bx, by);
    EXPECT_FALSE(menu->isOpen()) << "the closing click opened the menu again";

    // Press, drag over an item and back, release on the button: closed.
    press(bx, by);
    centre(menu->getChild(0), x, y);
    drag(x, y);
    drag(bx, by);
    release(bx, by);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(theRuns.size(), 2u);
}

// Without a button held, moving onto a sub-menu item opens its sub-menu;
// moving onto a sibling closes it.
TEST_F(UIMenus, HoverOpensAndSiblingCloses)
{
    UI_MenuStrip *sub = makeStrip({"sub1"});
    UI_MenuStrip *menu = makeStrip({"one"});
    auto *subButton = new UI_MenuButton(sub, UI_MenuPopper::RIGHT, UI_Button::PUSH, false, true,
                                        nullptr, 80, 20);
    menu->addChild(subButton);
    menu->addChild(itemButton("three"));
    known = {menu, sub};
    UI_MenuButton *button = menuButton(menu, 10, 10);
    top->addChild(button);
    show();
    RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 0, 0);
    UI_Feel::setCurrentButton(RE_Event::LEFT_PRESS);
    button->getPopper().popup(menu, at);
    ASSERT_TRUE(menu->isOpen());

    int x, y;
    centre(subButton, x, y);
    hover(x, y);
    EXPECT_TRUE(sub->isOpen());
    centre(menu->getChild(2), x, y);
    hover(x, y);
    EXPECT_FALSE(sub->isOpen());
    EXPECT_EQ(menu->getCurrentItem(), menu->getChild(2));
    EXPECT_TRUE(menu->getChild(2)->isLocated());
    EXPECT_FALSE(menu->getChild(2)->isPressed()) << "no button held: not armed";
    button->getPopper().popdown();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(theRuns.empty());
}

// Space opens a keyboard pop-up's menu and closes it on release; other
// keys change nothing while it is open.
TEST_F(UIMenus, KeyboardPopup)
{
    UI_MenuStrip *menu = makeStrip({"one", "two"});
    known = {menu};
    UI_MenuButton *button = menuButton(menu, 10, 10);
    button->setKeyboardPopup(true);
    top->addChild(button);
    show();
    auto key = [&](int type, int code, unsigned state) {
        RE_Event event(MSG_Address(), type, window, state, RE_Event::KeyForm(), code, 0, 20,
                       20, 0);
        return button->handleKey(&event);
    };
    EXPECT_TRUE(key(RE_Event::KEY_PRESS, RE_KEY_SPACE, 0));
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(UI_Feel::getModalFeel(), button);
    EXPECT_EQ(UI_Feel::getGrabFeel(), menu);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(key(RE_Event::KEY_PRESS, RE_KEY_SPACE, RE_Event::KEY_REPEAT));
    EXPECT_FALSE(key(RE_Event::KEY_PRESS, RE_KEY_A, 0));
    EXPECT_TRUE(menu->isOpen());
    // A pointer press on the button while it holds the lock changes nothing.
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 5, 5);
    button->leftPress(press);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(key(RE_Event::KEY_RELEASE, RE_KEY_SPACE, 0));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    pump();
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
    EXPECT_TRUE(theRuns.empty());
}

namespace {

// A bar of two menu buttons on the panel, each with a strip of two items.
class UIMenuBars : public UIMenus
{
protected:
    void makeBar(bool switchOnHover)
    {
        bar = new UI_MenuBar(switchOnHover, new UI_LayoutHorizontal(0, 0, 0, 0, false), nullptr,
                             0, 0);
        bar->setGeometry(0, 0, 120, 20);
        file = makeStrip({"open", "save"});
        edit = makeStrip({"cut", "paste"});
        known = {file, edit};
        fileButton = menuButton(file, 0, 0);
        editButton = menuButton(edit, 0, 0);
        bar->addChild(fileButton);
        bar->addChild(editButton);
        top->addChild(bar);
        show();
        bar->layout();
        ASSERT_EQ(editButton->getPlacedX(), 60);

    }
    UI_MenuBar *bar = nullptr;
    UI_MenuStrip *file = nullptr, *edit = nullptr;
    UI_MenuButton *fileButton = nullptr, *editButton = nullptr;
};

} // namespace

// A plain bar switches menus only while the button is held; both keep the
// menu up after a click, and a bar that switches on hover then switches as
// the pointer crosses the bar; a click on an item chooses it.
TEST_F(UIMenuBars, SwitchOnHover)
{
    for (bool hoverMode : {false, true})
    {
        SCOPED_TRACE(hoverMode ? "switch on hover" : "plain bar");
        makeBar(hoverMode);
        int fx, fy, ex, ey, x, y;
        centre(fileButton, fx, fy);
        centre(editButton, ex, ey);

        // Held: dragging across the bar switches in both kinds.
        press(fx, fy);
        ASSERT_TRUE(file->isOpen());
        EXPECT_EQ(UI_Feel::getGrabFeel(), bar);
        EXPECT_EQ(bar->getActiveButton(), fileButton);
        drag(ex, ey);
        EXPECT_FALSE(file->isOpen());
        EXPECT_TRUE(edit->isOpen());
        EXPECT_EQ(bar->getActiveButton(), editButton);
        drag(fx, fy);
        EXPECT_TRUE(file->isOpen());
        EXPECT_FALSE(edit->isOpen());

        // The release on the button keeps the menu up in both; only the
        // bar that switches on hover goes on switching with no button held.
        release(fx, fy);
        EXPECT_TRUE(file->isOpen());
        hover(ex, ey);
        EXPECT_EQ(edit->isOpen(), hoverMode);
        EXPECT_EQ(file->isOpen(), !hoverMode);
        if (!hoverMode)
        {
            // A click on another button, or away, closes the menu.
            press(ex, ey);
            EXPECT_FALSE(file->isOpen());
            EXPECT_FALSE(edit->isOpen());
            release(ex, ey);
            EXPECT_FALSE(edit->isOpen());
            press(fx, fy);
            release(fx, fy);
            ASSERT_TRUE(file->isOpen());
            press(450, 380);
            EXPECT_FALSE(file->isOpen());
            release(450, 380);
            EXPECT_EQ(bar->getActiveButton(), nullptr);
        }
        if (hoverMode)
        {
            // A click on an item chooses it and takes everything down.
            centre(edit->getChild(1), x, y);
            hover(x, y);
            press(x, y);
            EXPECT_TRUE(edit->isOpen());
            release(x, y);
            EXPECT_FALSE(edit->isOpen());
            EXPECT_EQ(theRuns["paste"], 1);
            EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
            EXPECT_EQ(bar->getActiveButton(), nullptr);

            // A click on the open menu's button closes it.
            press(fx, fy);
            release(fx, fy);
            EXPECT_TRUE(file->isOpen());
            press(fx, fy);
            EXPECT_FALSE(file->isOpen());
            release(fx, fy);
        }
        EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
        UI_Feel::setCurrentButton(RE_Event::NONE);
        pump();
        top->removeChild(bar);
        delete bar;
        bar = nullptr;
    }
    EXPECT_EQ(theRuns.size(), 1u);
}

// Press on a bar button, drag into a sub-menu and release on its item: the
// item's command runs once.
TEST_F(UIMenuBars, DragIntoSubMenuOfBar)
{
    makeBar(false);
    UI_MenuStrip *sub = makeStrip({"recent1", "recent2"});
    known.push_back(sub);
    auto *subButton = new UI_MenuButton(sub, UI_MenuPopper::RIGHT, UI_Button::PUSH, false, true,
                                        nullptr, 80, 20);
    file->addChild(subButton);
    int fx, fy, x, y;
    centre(fileButton, fx, fy);
    press(fx, fy);
    ASSERT_TRUE(file->isOpen());
    centre(subButton, x, y);
    drag(x, y);
    ASSERT_TRUE(sub->isOpen());
    centre(sub->getChild(0), x, y);
    drag(x, y);
    release(x, y);
    EXPECT_EQ(theRuns["recent1"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    EXPECT_FALSE(sub->isOpen());
    EXPECT_FALSE(file->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(bar->getActiveButton(), nullptr);
}

// An empty menu shows the single strip "No items to choose from"; releasing
// over it chooses nothing and the strip goes. A null strip leaves the
// popper closed.
TEST_F(UIMenus, EmptyMenu)
{
    auto *menu = new UI_MenuStrip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
    UI_MenuButton *button = menuButton(menu, 10, 10);
    top->addChild(button);
    show();
    int bx, by;
    centre(button, bx, by);
    press(bx, by);
    UI_MenuStrip *empty = UI_MenuPopper::getEmptyStrip();
    ASSERT_NE(empty, nullptr);
    known = {empty};
    EXPECT_TRUE(empty->isOpen());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(button->getPopper().isOpen());
    ASSERT_EQ(empty->getNumChildren(), 1);
    auto *text = dynamic_cast<LO_Text *>(empty->getChild(0)->getLook());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getText(), "No items to choose from");
    EXPECT_EQ(empty->getOwner(), button);
    EXPECT_EQ(menu->getOwner(), nullptr);
    int x, y;
    centre(empty->getChild(0), x, y);
    drag(x, y);
    release(x, y);
    EXPECT_EQ(UI_MenuPopper::getEmptyStrip(), nullptr);
    EXPECT_FALSE(button->getPopper().isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_TRUE(theRuns.empty());

    RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 0, 0);
    UI_MenuPopper popper(button, 3);
    popper.popup(nullptr, at);
    EXPECT_FALSE(popper.isOpen());
    EXPECT_EQ(popper.getMenu(), nullptr);
}

// An empty menu of a bar: the bar keeps tracking the strip "No items to
// choose from", and releasing over it chooses nothing.
TEST_F(UIMenuBars, EmptyMenuInABar)
{
    makeBar(false);
    file->removeAllChildren();
    int fx, fy, x, y;
    centre(fileButton, fx, fy);
    press(fx, fy);
    UI_MenuStrip *empty = UI_MenuPopper::getEmptyStrip();
    ASSERT_NE(empty, nullptr);
    known.push_back(empty);
    EXPECT_TRUE(empty->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), bar);
    centre(empty->getChild(0), x, y);
    drag(x, y);
    release(x, y);
    EXPECT_EQ(UI_MenuPopper::getEmptyStrip(), nullptr);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(bar->getActiveButton(), nullptr);
    EXPECT_TRUE(theRuns.empty());
}

// The indicator of an open menu button, read back: a right-pointing
// triangle of five columns against the right and bottom of the button,
// each column a pixel shorter at both ends; nothing without the flag.
TEST_F(UIMenus, IndicatorDrawn)
{
    auto *under = new PaintFeel(UT_Color(UT_Color::RGB, 0, 0, 1), true, 400, 300);
    under->setGeometry(0, 0, 400, 300);
    top->addChild(under);
    UI_MenuButton *button = menuButton(nullptr, 0, 0);
    button->setGeometry(0, 0, 40, 20);
    top->addChild(button);
    show();
    unsigned long blue = pixelOf(window, UT_Color(UT_Color::RGB, 0, 0, 1));
    for (bool indicator : {true, false})
    {
        button->setShowIndicator(indicator);
        top->refresh(UI_REFRESH_NOW);
        pump();
        std::vector<unsigned long> px = readBack(dpy(), window->getBackPixmap(), 40, 20);
        ASSERT_EQ(px.size(), 40u * 20u);
        auto marked = [&](int x, int y) { return px[size_t(y * 40 + x)] != blue; };
        // Inner area 39 x 19: five columns from x 33, the first rows 9 to 18.
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
            {
                bool expected = false;
                if (indicator && x >= 33 && x <= 37)
                {
                    int i = x - 33;
                    expected = y >= 9 + i && y <= 18 - i;
                }
                EXPECT_EQ(marked(x, y), expected) << x << "," << y;
                count += marked(x, y);
            }
        EXPECT_EQ(count, indicator ? 10 + 8 + 6 + 4 + 2 : 0);
    }
}

namespace {

// A canvas with a context menu on the right button.
class ContextFeel : public UI_Feel
{
public:
    explicit ContextFeel(UI_MenuStrip *menu)
        : UI_Feel(nullptr, 200, 200), myPopper(this, UI_MenuPopper::AT_POINTER), myMenu(menu)
    {
    }
    ~ContextFeel() override
    {
        myPopper.popdown();
        delete myMenu;
    }
    void rightPress(RE_Event &event) override { myPopper.popup(myMenu, event); }
    void rightRelease(RE_Event &event) override
    {
        ++myReleases;
        myPopper.release(event);
    }
    void leftRelease(RE_Event &) override { ++myLeftReleases; }

    UI_MenuPopper myPopper;
    UI_MenuStrip *myMenu;
    int myReleases = 0;
    int myLeftReleases = 0;
};

} // namespace

// A context menu opened with the right button at the pointer: dragging
// with the right button held arms the item under it, the right release
// there fires it and the canvas's popper takes the strip down.
TEST_F(UIMenus, ContextMenuOnTheRightButton)
{
    UI_MenuStrip *menu = makeStrip({"copy", "paste"});
    known = {menu};
    auto *canvas = new ContextFeel(menu);
    canvas->setGeometry(100, 50, 200, 200);
    top->addChild(canvas);
    show();
    send(RE_Event::RIGHT_PRESS, 250, 200, RE_Event::RIGHT_BUTTON);
    ASSERT_TRUE(menu->isOpen());
    // Five pixels right of the pointer, the pointer a third of the way down.
    EXPECT_EQ(menu->getPlacedX(), 255);
    EXPECT_EQ(menu->getPlacedY(), 200 - 40 / 3);
    EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::RIGHT_PRESS);
    int x, y;
    centre(menu->getChild(1), x, y);
    send(RE_Event::MOTION, x, y, RE_Event::RIGHT_BUTTON);
    EXPECT_TRUE(menu->getChild(1)->isPressed());
    // A left release while the right button is held changes nothing.
    send(RE_Event::LEFT_RELEASE, x, y, RE_Event::RIGHT_BUTTON);
    EXPECT_TRUE(menu->isOpen());
    send(RE_Event::RIGHT_RELEASE, x, y, 0);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(theRuns["paste"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    EXPECT_EQ(canvas->myReleases, 1);
    EXPECT_EQ(canvas->myLeftReleases, 0);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::NONE);
}

// The sub-menus of a context menu opened with the right button: a
// cascade item made for the left button (as the standard menu buttons
// are) opens its strip when the pointer reaches it, whether the right
// button is still held or the menu was left up by a right click; a click
// on the cascade item keeps both strips up, and the item chosen in the
// sub-menu fires once and takes every strip down through the canvas's
// popper. The keyboard goes into the sub-menu as well.
TEST_F(UIMenus, ContextMenuCascades)
{
    UI_MenuStrip *sub = makeStrip({"sub1", "sub2"});
    UI_MenuStrip *menu = makeStrip({"copy"});
    auto *cascade = new UI_MenuButton(sub, UI_MenuPopper::BELOW, UI_Button::PUSH, false, true,
                                      nullptr, 80, 20);
    menu->addChild(cascade);
    menu->addChild(itemButton("paste"));
    known = {menu, sub};
    auto *canvas = new ContextFeel(menu);
    canvas->setGeometry(100, 50, 200, 200);
    top->addChild(canvas);
    show();
    auto expectAllDown = [&](const char *when) {
        EXPECT_FALSE(sub->isOpen()) << when;
        EXPECT_FALSE(menu->isOpen()) << when;
        EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr) << when;
        EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::NONE) << when;
    };
    int x, y;

    // The right button held throughout: dragged onto the cascade, into its
    // strip, released on its second item.
    send(RE_Event::RIGHT_PRESS, 250, 200, RE_Event::RIGHT_BUTTON);
    ASSERT_TRUE(menu->isOpen());
    centre(cascade, x, y);
    send(RE_Event::MOTION, x, y, RE_Event::RIGHT_BUTTON);
    EXPECT_EQ(menu->getCurrentItem(), cascade);
    EXPECT_TRUE(cascade->isPressed()) << "the cascade item under the pointer is not highlighted";
    ASSERT_TRUE(sub->isOpen()) << "dragging onto the cascade item opened no sub-menu";
    EXPECT_EQ(sub->getPlacedX(), menu->getPlacedX() + menu->getPlacedWidth());
    centre(sub->getChild(1), x, y);
    send(RE_Event::MOTION, x, y, RE_Event::RIGHT_BUTTON);
    EXPECT_TRUE(sub->getChild(1)->isPressed());
    send(RE_Event::RIGHT_RELEASE, x, y, 0);
    EXPECT_EQ(theRuns["sub2"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    EXPECT_EQ(canvas->myReleases, 1);
    expectAllDown("after the right release on the sub-menu's item");

    // A right click leaves the menu up; the pointer opens the sub-menu, a
    // click on the cascade item keeps both up, a click in the sub-menu
    // chooses.
    theRuns.clear();
    send(RE_Event::RIGHT_PRESS, 250, 200, RE_Event::RIGHT_BUTTON);
    send(RE_Event::RIGHT_RELEASE, 250, 200, 0);
    ASSERT_TRUE(menu->isOpen()) << "a right click closed the context menu";
    centre(cascade, x, y);
    hover(x, y);
    EXPECT_TRUE(cascade->isPressed());
    ASSERT_TRUE(sub->isOpen()) << "moving onto the cascade item opened no sub-menu";
    press(x, y);
    release(x, y);
    EXPECT_TRUE(menu->isOpen()) << "a click on the cascade item closed the menu";
    ASSERT_TRUE(sub->isOpen()) << "a click on the cascade item closed its sub-menu";
    EXPECT_TRUE(theRuns.empty());
    // Onto a sibling and back: the sub-menu closes and opens again.
    centre(menu->getChild(2), x, y);
    hover(x, y);
    EXPECT_FALSE(sub->isOpen());
    EXPECT_FALSE(cascade->isPressed());
    centre(cascade, x, y);
    hover(x, y);
    ASSERT_TRUE(sub->isOpen());
    centre(sub->getChild(0), x, y);
    hover(x, y);
    press(x, y);
    release(x, y);
    EXPECT_EQ(theRuns["sub1"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    expectAllDown("after the click on the sub-menu's item");

    // From the keyboard: Down twice reaches the cascade, whose strip opens
    // as it does under the pointer; the arrows still move through the menu
    // (Down past the cascade closes it, Up comes back) until Right goes
    // into the sub-menu on its first item; Down and Return choose the
    // second.
    theRuns.clear();
    send(RE_Event::RIGHT_PRESS, 250, 200, RE_Event::RIGHT_BUTTON);
    send(RE_Event::RIGHT_RELEASE, 250, 200, 0);
    ASSERT_TRUE(menu->isOpen());
    ASSERT_EQ(UI_Feel::getModalFeel(), menu) << "the popped strip does not hold the keyboard";
    auto key = [&](int code) {
        RE_Event event(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm(), code,
                       0, 0, 0, 0);
        return menu->handleKey(&event);
    };
    EXPECT_TRUE(key(RE_KEY_DOWNARROW));
    EXPECT_TRUE(key(RE_KEY_DOWNARROW));
    EXPECT_EQ(menu->getCurrentItem(), cascade);
    EXPECT_TRUE(sub->isOpen());
    EXPECT_TRUE(key(RE_KEY_DOWNARROW));
    EXPECT_EQ(menu->getCurrentItem(), menu->getChild(2)) << "Down went into the sub-menu";
    EXPECT_FALSE(sub->isOpen());
    EXPECT_TRUE(key(RE_KEY_UPARROW));
    EXPECT_EQ(menu->getCurrentItem(), cascade);
    EXPECT_TRUE(key(RE_KEY_RIGHTARROW));
    ASSERT_TRUE(sub->isOpen()) << "Right on the cascade item opened no sub-menu";
    EXPECT_EQ(sub->getCurrentItem(), sub->getChild(0));
    EXPECT_TRUE(key(RE_KEY_DOWNARROW));
    EXPECT_TRUE(key(RE_KEY_ENTER));
    EXPECT_EQ(theRuns["sub2"], 1);
    EXPECT_EQ(theRuns.size(), 1u);
    expectAllDown("after Return in the sub-menu");
}

namespace {

// Counts the actions that reach it, by type.
class TargetFeel : public UI_Feel
{
public:
    TargetFeel() : UI_Feel(nullptr, 10, 10) {}
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *action = dynamic_cast<UI_Action *>(msg))
            myTypes.push_back(action->getType());
        return UI_Feel::handleMessage(msg);
    }
    std::vector<int> myTypes;
};

} // namespace

// The items' requests go through the strip to its target; the strip keeps
// its own (a child's deletion, its layout), and without a target nothing
// is passed on.
TEST_F(UIMenus, RequestsGoToTheTarget)
{
    UI_MenuStrip strip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
    UI_Button *doomed = itemButton("doomed");
    strip.addChild(doomed);
    strip.addChild(itemButton("kept"));
    TargetFeel target;
    UI_Action cut(doomed->getAddress(), UI_Action::CUT);
    delete strip.handleMessage(&cut);
    EXPECT_TRUE(target.myTypes.empty());
    strip.setTarget(&target);
    delete strip.handleMessage(&cut);
    UI_Action help(doomed->getAddress(), UI_Action::HELP);
    delete strip.handleMessage(&help);
    UI_Action deleteMe(doomed->getAddress(), UI_Action::DELETE_ME);
    delete strip.handleMessage(&deleteMe);
    EXPECT_EQ(target.myTypes, (std::vector<int>{UI_Action::CUT, UI_Action::HELP}));
    EXPECT_EQ(strip.getNumChildren(), 1) << "the strip removes a child that asks";
    strip.setTarget(nullptr);
}

// A strip made on the default screen and popped up by an owner on the
// second screen moves its window there, and is kept on that screen's
// 1024 x 768.
TEST_F(UIMenus, StripFollowsItsOwnersScreen)
{
    ASSERT_GE(RE_Server::get()->getNumScreens(), 2) << "the test server has two screens";
    UI_MenuStrip *menu = makeStrip({"one", "two"});
    known = {menu};
    UI_MenuButton *first = menuButton(menu, 10, 10);
    first->setMenu(nullptr);
    top->addChild(first);
    show();
    // Opened once from the first screen.
    RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 0, 0);
    first->getPopper().popup(menu, at);
    ASSERT_TRUE(menu->isOpen());
    ASSERT_EQ(menu->getOwnWindow()->getScreen(), 0);
    first->getPopper().popdown();

    UI_Window second(1, false, nullptr);
    second.setGeometry(990, 720, 34, 40);
    auto *owner = new UI_MenuButton(nullptr, UI_MenuPopper::BELOW, UI_Button::PUSH, false, false,
                                    nullptr, 30, 20);
    owner->setGeometry(0, 0, 30, 20);
    second.addChild(owner);
    second.setOpen(true);
    XSync(dpy(), False);
    pump();
    ASSERT_EQ(owner->getScreen(), 1);
    owner->getPopper().popup(menu, at);
    ASSERT_TRUE(menu->isOpen());
    ASSERT_NE(menu->getOwnWindow(), nullptr);
    EXPECT_EQ(menu->getOwnWindow()->getScreen(), 1);
    XSync(dpy(), False);
    Geometry g = screenGeometry(dpy(), menu->getOwnWindow());
    Window root;
    int rx, ry;
    unsigned w, h, border, depth;
    XGetGeometry(dpy(), menu->getOwnWindow()->getXWindow(), &root, &rx, &ry, &w, &h, &border,
                 &depth);
    EXPECT_EQ(root, RootWindow(dpy(), 1));
    // Below the owner would end past the bottom of 768: it opens above, and
    // 5 pixels from the right edge.
    EXPECT_EQ(g.x, 1024 - 80 - 5);
    EXPECT_EQ(g.y, 720 - 40);
    owner->getPopper().popdown();
    second.setOpen(false);
    pump();
    delete menu;
}

// Popping a popper up again takes the strip it shows down first.
TEST_F(UIMenus, PopupAgainTakesTheFirstDown)
{
    UI_MenuStrip *a = makeStrip({"a"});
    UI_MenuStrip *b = makeStrip({"b"});
    UI_MenuButton *button = menuButton(a, 10, 10);
    top->addChild(button);
    show();
    RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 0, 0);
    button->getPopper().popup(a, at);
    ASSERT_TRUE(a->isOpen());
    button->getPopper().popup(b, at);
    EXPECT_FALSE(a->isOpen());
    EXPECT_TRUE(b->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), b);
    button->getPopper().popdown();
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    delete b;
}

namespace {

// Strips read back from the screen: the tests that read pixels of mapped
// windows run one at a time, on a server of their own where there is one.
class UIMenuDrawn : public UIMenus
{
};

} // namespace

// An open strip as the screen shows it: the items over the panel, the
// panel's own colour where the last column ends.
TEST_F(UIMenuDrawn, StripDrawn)
{
    auto *strip = new UI_MenuStrip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
    for (int i = 0; i < 31; ++i)
        strip->addChild(new PaintFeel(UT_Color(UT_Color::RGB, 0, 0, 1), true, 40, 10));
    UI_MenuButton *owner = menuButton(strip, 10, 10);
    top->addChild(owner);
    show();
    RE_Event at(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 0, 0);
    owner->getPopper().popup(strip, at);
    XSync(dpy(), False);
    pump();
    XSync(dpy(), False);
    pump();
    ASSERT_TRUE(strip->isOpen());
    Geometry g = screenGeometry(dpy(), strip->getOwnWindow());
    EXPECT_EQ(g.x, 110);
    EXPECT_EQ(g.y, 130);
    ASSERT_EQ(g.width, 120);
    ASSERT_EQ(g.height, 150);
    std::vector<unsigned long> px =
        readBack(dpy(), strip->getOwnWindow()->getXWindow(), g.width, g.height);
    ASSERT_EQ(px.size(), size_t(g.width * g.height));
    unsigned long blue = pixelOf(strip->getOwnWindow(), UT_Color(UT_Color::RGB, 0, 0, 1));
    unsigned long panel =
        pixelOf(strip->getOwnWindow(), UT_Color(UT_Color::RGB, 0.8f, 0.8f, 0.8f));
    auto pixel = [&](int x, int y) { return px[size_t(y * g.width + x)]; };
    EXPECT_EQ(pixel(5, 5), blue);           // column 1
    EXPECT_EQ(pixel(45, 145), blue);        // column 2, last item
    EXPECT_EQ(pixel(85, 5), blue);          // column 3, its one item
    EXPECT_EQ(pixel(85, 15), panel);        // below it: the panel
    EXPECT_EQ(pixel(115, 145), panel);
    owner->getPopper().popdown();
}
