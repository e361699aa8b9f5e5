// The space bar over a worksheet dock in a window on a real X server: the
// feel under the pointer sets the node menu's context on the key's way up,
// the dock pops up the menu that context picks beside the pointer, and the
// release takes it down and clears the context.
#include "COPUI_NodeMenuStripAll.h"
#include "COPUI_NodeMenuStripInput.h"
#include "COPUI_NodeMenuStripInsert.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "RE_Keys.h"
#include "WS_Connection.h"
#include "WS_DockFixture.h"
#include "WS_Input.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_NodeMenuContext.h"
#include "WS_ScrollInfinite.h"

#include <X11/Xlib.h>

namespace {

class WSDockNodeMenu : public WS_DockFixture
{
protected:
    WSDockNodeMenu() : WS_DockFixture(true) {}
    void SetUp() override
    {
        WS_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        WS_NodeMenuContext::reset();
        a = top->createChild("plate", "a");
        ASSERT_NE(a, nullptr);
        a->setXY(2, 2);
        showInWindow(800, 600);
        ws = shown;
    }
    void TearDown() override
    {
        WS_NodeMenuContext::reset();
        WS_DockFixture::TearDown();
    }
    // A space-bar event at (x, y) of the feel, handed to it as the key
    // road would.
    bool space(UI_Feel *feel, int type, int x, int y, unsigned state = 0)
    {
        RE_Event event(MSG_Address(), type, feel->getWindow(), state, RE_Event::KeyForm(),
                       RE_KEY_SPACE, ' ', x, y, 0);
        return feel->handleKey(&event);
    }
    // Where the X server shows the open menu, in root coordinates.
    static bool menuOrigin(UI_MenuStrip *menu, int &x, int &y)
    {
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        if (!menu || !menu->getWindow())
            return false;
        Window child;
        return XTranslateCoordinates(d, menu->getWindow()->getXWindow(),
                                     DefaultRootWindow(d), 0, 0, &x, &y, &child);
    }

    OP_Node *a = nullptr;
    WS_Dock *ws = nullptr;
};

TEST_F(WSDockNodeMenu, SpaceOverTheCanvasPopsUpTheFullMenu)
{
    WS_ScrollInfinite *canvas = ws->getNetwork()->getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(space(canvas, RE_Event::KEY_PRESS, 300, 300));
    auto *menu = dynamic_cast<COPUI_NodeMenuStripAll *>(ws->getOpenNodeMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_GT(menu->getNumChildren(), 0);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::CANVAS);
    EXPECT_EQ(menu->getNode(), nullptr);
    // Beside the pointer, not at the window's corner.
    int x = 0, y = 0;
    ASSERT_TRUE(menuOrigin(menu, x, y));
    EXPECT_GT(x, 100);
    // A second press while it is up (another feel, the key held) changes
    // nothing.
    EXPECT_TRUE(space(canvas, RE_Event::KEY_PRESS, 10, 10, RE_Event::KEY_REPEAT));
    EXPECT_EQ(ws->getOpenNodeMenu(), menu);

    EXPECT_TRUE(space(ws, RE_Event::KEY_RELEASE, 300, 300));
    EXPECT_EQ(ws->getOpenNodeMenu(), nullptr);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NONE);
}

// A tile gives the output menu on its node; an input stub the input menu;
// the first feel that saw the space bar keeps the context until release.
TEST_F(WSDockNodeMenu, TheFeelUnderThePointerPicksTheMenu)
{
    WS_Node *tile = ws->getNetwork()->findTile(a);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(space(tile, RE_Event::KEY_PRESS, 2, 2));
    auto *out = dynamic_cast<COPUI_NodeMenuStripOutput *>(ws->getOpenNodeMenu());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getNode(), a);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NODE);
    EXPECT_TRUE(space(ws, RE_Event::KEY_RELEASE, 2, 2));
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NONE);

    OP_Node *f = top->createChild("filter", "f");
    ASSERT_NE(f, nullptr);
    f->setXY(6, 2);
    SIdispatch();
    WS_Node *filter = ws->getNetwork()->findTile(f);
    ASSERT_NE(filter, nullptr);
    ASSERT_FALSE(filter->getInputs().empty());
    WS_Input *input = filter->getInputs()[0];
    EXPECT_TRUE(space(input, RE_Event::KEY_PRESS, 1, 1));
    EXPECT_NE(dynamic_cast<COPUI_NodeMenuStripInput *>(ws->getOpenNodeMenu()), nullptr);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::INPUT);
    EXPECT_EQ(WS_NodeMenuContext::getAddress(), input->getAddress());
    // Over the tile now: still the input's context.
    space(tile, RE_Event::KEY_PRESS, 2, 2);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::INPUT);
    space(ws, RE_Event::KEY_RELEASE, 2, 2);
    EXPECT_EQ(ws->getOpenNodeMenu(), nullptr);
}

// Over the wire of a connected input: the insertion menu; a tile pressed
// on afterwards leaves the wire's context until the release.
TEST_F(WSDockNodeMenu, OverAWireTheMenuInsertsIntoIt)
{
    OP_Node *f = top->createChild("filter", "f");
    ASSERT_NE(f, nullptr);
    f->setXY(6, 2);
    ASSERT_TRUE(f->setInput(0, a, 0));
    SIdispatch();
    WS_Node *filter = ws->getNetwork()->findTile(f);
    ASSERT_NE(filter, nullptr);
    ASSERT_FALSE(filter->getInputs().empty());
    WS_Connection *wire = filter->getInputs()[0]->getConnection();
    ASSERT_NE(wire, nullptr);
    EXPECT_TRUE(space(wire, RE_Event::KEY_PRESS, 1, 1));
    EXPECT_NE(dynamic_cast<COPUI_NodeMenuStripInsert *>(ws->getOpenNodeMenu()), nullptr);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::WIRE);
    EXPECT_EQ(WS_NodeMenuContext::getAddress(), filter->getInputs()[0]->getAddress());
    space(ws->getNetwork()->findTile(a), RE_Event::KEY_PRESS, 2, 2);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::WIRE);
    space(ws, RE_Event::KEY_RELEASE, 2, 2);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NONE);
}

// A relayout of the dock clears a context no menu is up for.
TEST_F(WSDockNodeMenu, ARelayoutClearsTheContext)
{
    WS_NodeMenuContext::set(WS_NodeMenuContext::NODE, a->getAddress());
    ws->relayoutTop();
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NONE);
}

} // namespace
