// New windows for a node from its tile's menu: where each kind of view
// opens, and the route of the request: a main window from the window
// manager, the view in it, and the node dropped on the view.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "OP_Node.h"
#include "RE_Server.h"
#include "UI_ActionSelectMenu.h"
#include "UI_WindowManager.h"
#include "WS_DockFixture.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_NodeWindow.h"
#include "WS_WindowRecorder.h"

#include <string>

namespace {

TEST(WSNodeWindowPlacement, EachViewOpensWhereItsKindSays)
{
    enum Kind { PANEL, CURVES, VIEWER };
    struct Case
    {
        Kind kind;
        int screenW, screenH;
        bool known;
        int imageW, imageH;
        const char *view;
        bool placed;
        int x, y, w, h;
    };
    const Case cases[] = {
        // The bottom third: the node panel at the left, a third wide, the
        // curve editor over the other two thirds.
        {PANEL, 1280, 1024, false, 0, 0, "nodepanel", true, 0, 682, 426, 341},
        {CURVES, 1280, 1024, false, 0, 0, "curveeditor", true, 426, 682, 853, 341},
        // An image viewer 200 x 100 larger than the image, centred.
        {VIEWER, 1280, 1024, true, 720, 486, "imageviewer", true, 180, 219, 920, 586},
        // Too wide: 98 % of the width from 5 % in; the height still fits.
        {VIEWER, 1280, 1024, true, 2048, 486, "imageviewer", true, 64, 219, 1254, 586},
        // Too high as well: 96 % of the height from 5 % in.
        {VIEWER, 1280, 1024, true, 2048, 1556, "imageviewer", true, 64, 51, 1254, 983},
        // An image of unknown size: where the window manager puts it.
        {VIEWER, 1280, 1024, false, 0, 0, "imageviewer", false, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        const WS_NodeWindowPlacement p =
            c.kind == PANEL    ? WSnodePanelPlacement(c.screenW, c.screenH)
            : c.kind == CURVES ? WScurveEditorPlacement(c.screenW, c.screenH)
                               : WSimageViewerPlacement(c.screenW, c.screenH, c.known, c.imageW,
                                                        c.imageH);
        SCOPED_TRACE(testing::Message() << c.view << " " << c.imageW << "x" << c.imageH);
        EXPECT_STREQ(p.view, c.view);
        EXPECT_EQ(p.placed, c.placed);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
    }
}

class WSNodeWindows : public WS_DockFixture
{
protected:
    void SetUp() override
    {
        WS_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (!UI_WindowManager::get())
        {
            myManager = true;
            ASSERT_TRUE(UI_WindowManager::start());
        }
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        if (myManager)
            UI_WindowManager::stop();
        WS_DockFixture::TearDown();
    }
    // The tile's menu request, recorded.
    void request(WS_Node *tile, const char *name, WS_WindowRecorder &views)
    {
        COPUI_Request::setRecorder(&views);
        UI_ActionSelectMenu select(MSG_Address(), UI_Action::SELECT_MENU);
        select.setName(name);
        delete tile->handleMessage(&select);
        COPUI_Request::setRecorder(nullptr);
    }
    bool myManager = false;
};

// "Create Curve Editor Window" asks for a main window over the right two
// thirds of the bottom third, then a curve editor in it, and hands the
// node to the editor; "Create Image Viewer Window" places the viewer by
// the node's image; the menu's command reaches the tile the same way; a
// request of no kind opens nothing.
TEST_F(WSNodeWindows, TheTileMenuOpensAViewOfTheNode)
{
    OP_Node *a = top->createChild("plate", "a");
    ASSERT_NE(a, nullptr);
    auto *source = dynamic_cast<COP_TestSource *>(a);
    ASSERT_NE(source, nullptr);
    source->setDesc(IM_ImgDesc(IM_Region(320, 240), 0, 4));
    SIdispatch();
    WS_Node *tile = dock->getNetwork()->findTile(a);
    ASSERT_NE(tile, nullptr);
    const int w = RE_Server::get()->getScreenWidth(tile->getScreen());
    const int h = RE_Server::get()->getScreenHeight(tile->getScreen());
    ASSERT_GT(w, 600);
    ASSERT_GT(h, 400);

    WS_WindowRecorder curves;
    request(tile, "curveview", curves);
    ASSERT_EQ(curves.getEntries().size(), 2u) << curves.texts();
    const std::string main = curves.getEntries()[0].text;
    EXPECT_NE(main.find("window_open {mainwindow}"), std::string::npos) << main;
    EXPECT_NE(main.find(" lo " + std::to_string(w / 3) + " " + std::to_string(2 * h / 3)),
              std::string::npos)
        << main;
    EXPECT_NE(main.find(" si " + std::to_string(2 * w / 3) + " " + std::to_string(h / 3)),
              std::string::npos)
        << main;
    EXPECT_EQ(curves.getEntries()[1].target, curves.window.getAddress());
    EXPECT_NE(curves.getEntries()[1].text.find("window_open {curveeditor}"), std::string::npos)
        << curves.getEntries()[1].text;
    EXPECT_EQ(curves.view.shown, a->getAddress());

    WS_WindowRecorder viewer;
    request(tile, "imageviewer", viewer);
    ASSERT_EQ(viewer.getEntries().size(), 2u) << viewer.texts();
    const std::string placed = viewer.getEntries()[0].text;
    EXPECT_NE(placed.find(" lo " + std::to_string((w - 520) / 2) + " " +
                          std::to_string((h - 340) / 2)),
              std::string::npos)
        << placed;
    EXPECT_NE(placed.find(" si 520 340"), std::string::npos) << placed;
    EXPECT_NE(viewer.getEntries()[1].text.find("window_open {imageviewer}"), std::string::npos);
    EXPECT_EQ(viewer.view.shown, a->getAddress());

    // The menu's "Create Node Panel Window" runs the tile's command on the
    // tile: a node panel at the left of the bottom third.
    CMD_Command *command = CMD_Manager::get()->findCommand("", "Create Node View Window");
    ASSERT_NE(command, nullptr);
    WS_WindowRecorder panel;
    COPUI_Request::setRecorder(&panel);
    CMD_Manager::get()->runCommand(command, tile->getAddress(), 0);
    SIdispatch();
    COPUI_Request::setRecorder(nullptr);
    ASSERT_EQ(panel.getEntries().size(), 2u) << panel.texts();
    EXPECT_NE(panel.getEntries()[0].text.find(" lo 0 " + std::to_string(2 * h / 3)),
              std::string::npos)
        << panel.getEntries()[0].text;
    EXPECT_NE(panel.getEntries()[0].text.find(" si " + std::to_string(w / 3) + " " +
                                              std::to_string(h / 3)),
              std::string::npos)
        << panel.getEntries()[0].text;
    EXPECT_NE(panel.getEntries()[1].text.find("window_open {nodepanel}"), std::string::npos);
    EXPECT_EQ(panel.view.shown, a->getAddress());

    // A name no view row holds, or one in another case, opens nothing.
    for (const char *name : {"nodeinfo", "ImageViewer", ""})
    {
        WS_WindowRecorder none;
        request(tile, name, none);
        EXPECT_TRUE(none.getEntries().empty()) << name << ": " << none.texts();
    }
}

} // namespace
