// A right press on the worksheet of a dock in a window on a real X
// server, routed from the canvas's window as the server delivers it: over
// a tile, also where a wire runs behind it, the tile's menu comes up at
// the pointer, not the canvas's menu nor nothing; over its output no
// menu; over empty canvas the canvas's menu.
#include "OP_Selection.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"
#include "WS_Connection.h"
#include "WS_DockFixture.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_ScrollInfinite.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <set>

namespace {

class WSTileMenu : public WS_DockFixture
{
protected:
    void SetUp() override
    {
        WS_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        // a feeds c; the wire runs straight across behind b.
        a = top->createChild("plate", "a");
        b = top->createChild("plate", "b");
        c = top->createChild("filter", "c");
        ASSERT_TRUE(a && b && c);
        a->setXY(1, 1);
        b->setXY(3, 1);
        c->setXY(5, 1);
        ASSERT_TRUE(c->setInput(0, a, 0));
        showInWindow(800, 600);
        canvas = shown->getNetwork()->getCanvas();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->getOwnWindow(), nullptr);
    }
    void TearDown() override
    {
        // The canvas's menu is left up by the last right press, and the
        // release away from it went to the menu: the press is still on
        // record, and the next test's presses would go nowhere. Both go
        // with the test.
        if (SI_MenuStrip *menu = canvas ? canvas->updateContextMenu() : nullptr)
            if (menu->isOpen())
                menu->close();
        UI_Feel::setCurrentButton(RE_Event::NONE);
        WS_Node::deleteMenu();
        WS_DockFixture::TearDown();
    }
    // A pointer event at (x, y) of the canvas's window, with those state
    // bits, handed to the
    // canvas as the server's event would be.
    void send(int type, int x, int y, unsigned state = 0)
    {
        RE_Event event(MSG_Address(), type, canvas->getOwnWindow(), state, x, y);
        delete canvas->handleMessage(&event);
        SIdispatch();
    }
    // Whether the menu's window is mapped, and where, in the canvas
    // window's coordinates.
    bool shownAt(UI_MenuStrip *menu, int &x, int &y)
    {
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        if (!menu || !menu->getWindow())
            return false;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, menu->getWindow()->getXWindow(), &attributes) ||
            attributes.map_state != IsViewable)
            return false;
        Window child;
        return XTranslateCoordinates(d, menu->getWindow()->getXWindow(),
                                     canvas->getOwnWindow()->getXWindow(), 0, 0, &x, &y,
                                     &child);
    }

    OP_Node *a = nullptr, *b = nullptr, *c = nullptr;
    WS_ScrollInfinite *canvas = nullptr;
};

TEST_F(WSTileMenu, ARightPressOnATileOpensTheTileMenu)
{
    WS_Network *network = shown->getNetwork();
    WS_Node *ta = network->findTile(a), *tb = network->findTile(b);
    WS_Node *tc = network->findTile(c);
    ASSERT_TRUE(ta && tb && tc);
    ASSERT_FALSE(tc->getInputs().empty());
    WS_Connection *wire = tc->getInputs()[0]->getConnection();
    ASSERT_NE(wire, nullptr);

    struct Case
    {
        const char *what;
        WS_Node *tile;
        int dx, dy;
    };
    // Points in the name line, clear of the output column; b's lies inside
    // the wire's bounding box though not on the wire.
    const Case cases[] = {{"a", ta, 10, 6}, {"b", tb, 10, 6}, {"b lower", tb, 20, 20}};
    for (const Case &k : cases)
    {
        const int x = k.tile->getRawPlacedX() + k.dx, y = k.tile->getRawPlacedY() + k.dy;
        if (k.tile == tb)
        {
            ASSERT_GE(x, wire->getRawPlacedX()) << k.what;
            ASSERT_LT(x, wire->getRawPlacedX() + wire->getRawPlacedWidth()) << k.what;
        }
        send(RE_Event::RIGHT_PRESS, x, y);
        SI_MenuStrip *menu = WS_Node::getMenu();
        ASSERT_NE(menu, nullptr) << k.what;
        EXPECT_TRUE(menu->isOpen()) << k.what;
        EXPECT_GT(menu->getNumChildren(), 0) << k.what;
        int mx = -1, my = -1;
        ASSERT_TRUE(shownAt(menu, mx, my)) << k.what;
        // Beside the pointer, not at the window's corner.
        EXPECT_LT(std::abs(mx - x), 200) << k.what;
        EXPECT_LT(std::abs(my - y), 300) << k.what;
        // The canvas's own menu stays down.
        int cx = 0, cy = 0;
        EXPECT_FALSE(shownAt(canvas->updateContextMenu(), cx, cy)) << k.what;
        // Released away from the menu: it goes down, nothing chosen.
        send(RE_Event::RIGHT_RELEASE, 790, 590);
        EXPECT_FALSE(shownAt(menu, mx, my)) << k.what;
    }

    // Over an output the tile opens no menu, and the canvas none either.
    WS_Node::deleteMenu();
    int mx = 0, my = 0;
    send(RE_Event::RIGHT_PRESS, ta->getRawPlacedX() + ta->getRawPlacedWidth() - 3,
         ta->getRawPlacedY() + ta->getRawPlacedHeight() / 2);
    EXPECT_EQ(WS_Node::getMenu(), nullptr);
    EXPECT_FALSE(shownAt(canvas->updateContextMenu(), mx, my));
    send(RE_Event::RIGHT_RELEASE, 790, 590);

    // Empty canvas below the tiles gives the canvas's menu and no tile menu.
    send(RE_Event::RIGHT_PRESS, 400, 400);
    EXPECT_TRUE(shownAt(canvas->updateContextMenu(), mx, my));
    EXPECT_EQ(WS_Node::getMenu(), nullptr);
    send(RE_Event::RIGHT_RELEASE, 790, 590);
}

} // namespace

namespace {

// A left click on a tile selects its node, and a left drag from it moves
// the node by as much as the pointer moved, both routed as the server
// delivers them.
TEST_F(WSTileMenu, LeftClicksAndDragsOnATileReachIt)
{
    WS_Node *tb = shown->getNetwork()->findTile(b);
    ASSERT_NE(tb, nullptr);
    const int x = tb->getRawPlacedX() + 10, y = tb->getRawPlacedY() + 6;
    send(RE_Event::LEFT_PRESS, x, y);
    send(RE_Event::LEFT_RELEASE, x, y);
    EXPECT_EQ(project->getSelection()->getAddresses(), std::set<MSG_Address>{b->getAddress()});

    send(RE_Event::LEFT_PRESS, x, y);
    for (int step = 10; step <= 40; step += 10)
        send(RE_Event::MOTION, x + step, y, 1); // button 1 held
    send(RE_Event::LEFT_RELEASE, x + 40, y);
    // 40 pixels right snap to 40 of the 10-pixel grid: half a node.
    EXPECT_FLOAT_EQ(b->getX(), 3.0f + 40.0f / float(WS_Preferences::Sizes().nodeW));
    EXPECT_FLOAT_EQ(b->getY(), 1.0f);
}

} // namespace
