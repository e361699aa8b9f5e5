#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The test plug-in civ_test, loaded by the plug-in manager, in a
// compositing viewer on the X server: its node overlay drawn over the
// viewer when a node of its type is shown, and a real button press on its
// box reaching the plug-in with the box's pick value and frame position.

#include "CIV_TestSupport.h"
#include "CIV_PluginTestSupport.h"

#include "CIV_Dock.h"
#include "CIV_Plugin.h"
#include "CIV_PluginObject.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COP_TestNodes.h"
#include "IM_MetaMap.h"
#include "IM_Plugin.h"
#include "IV_DockScrollArea.h"
#include "IV_Overlay.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class CIVPluginWindow : public CIV_WindowFixture
{
protected:
    void SetUp() override
    {
        log = std::string(testing::TempDir()) + "civ_window." + std::to_string(getpid()) + ".log";
        std::remove(log.c_str());
        setenv("VONK_CIV_TEST_LOG", log.c_str(), 1);
        CIV_WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        COPaddTestType<COP_TestFilter>("civ_test", "Civ Test", 0, 1, 1, 1);
    }
    void startDocking() override
    {
        CIV_WindowFixture::startDocking();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CIV_startPlugins(ownMetaMap));
    }
    void stopDocking() override
    {
        CIV_stopPlugins(ownMetaMap);
        CIV_WindowFixture::stopDocking();
    }
    void TearDown() override
    {
        CIV_WindowFixture::TearDown();
        unsetenv("VONK_CIV_TEST_LOG");
        std::remove(log.c_str());
    }
    void settle()
    {
        Display *d = RE_Server::get()->getDisplay();
        for (int i = 0; i < 4; ++i)
        {
            RE_Server::get()->processEvents();
            dispatch();
            XSync(d, False);
            if (IV_DockScrollArea *canvas = dock->getCanvas())
                canvas->refresh(UI_REFRESH_NOW);
        }
        XSync(d, False);
    }
    // The plug-in's object in the open overlay of its type, or null.
    CIV_PluginObject *object() const
    {
        IV_DockScrollArea *canvas = dock->getCanvas();
        if (!canvas)
            return nullptr;
        for (UI_Feel *child : canvas->getChildren())
            if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
                if (std::string(overlay->getOverlayName()) == "civ_test" &&
                    overlay->getNumChildren() > 0)
                    return dynamic_cast<CIV_PluginObject *>(overlay->getChild(0));
        return nullptr;
    }
    std::vector<std::string> lines(const char *prefix) const
    {
        std::ifstream in(log);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    std::string log;
    bool ownMetaMap = false;
};

// Showing a civ_test node opens the plug-in's overlay, which draws its
// white box over the middle of the viewed image; a press there reaches the
// plug-in with pick value 5 and the frame position under the pointer.
TEST_F(CIVPluginWindow, OverlayDrawnAndPressReachesThePlugin)
{
    OP_Node *node = make("civ_test", "c1");
    openWindow();
    dock->showNode(node, 0);
    settle();
    CIV_PluginObject *plugin = object();
    ASSERT_NE(plugin, nullptr) << "the overlay of the node's type is open";
    EXPECT_EQ(plugin->getNode(), node);
    EXPECT_FALSE(lines("draw 0").empty()) << "the plug-in drew";

    IV_DockScrollArea *canvas = dock->getCanvas();
    const IV_ViewInfo &view = plugin->getViewer();
    int width = 0, height = 0;
    view.getDisplaySize(width, height);
    ASSERT_GT(width, 8);
    ASSERT_GT(height, 8);
    Display *d = RE_Server::get()->getDisplay();
    ::Window canvasWindow = canvas->getWindow()->getXWindow();
    int cx = 0, cy = 0, ox = 0, oy = 0;
    view.unitToViewer(0.5f, 0.5f, cx, cy);
    view.unitToViewer(0.1f, 0.9f, ox, oy);
    // The box's middle and a point of the image outside it.
    const std::vector<unsigned long> px = readBack(d, canvasWindow, canvas->getRawPlacedWidth(),
                                                   canvas->getRawPlacedHeight());
    ASSERT_FALSE(px.empty());
    const auto at = [&](int x, int y) {
        return px[size_t(y) * size_t(canvas->getRawPlacedWidth()) + size_t(x)] & 0xffffff;
    };
    EXPECT_EQ(at(cx, cy), 0xffffffu) << "the box is white";
    EXPECT_NE(at(ox, oy), 0xffffffu) << "outside the box";

    // A real press and release on the box, through the server.
    int rx = 0, ry = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, canvasWindow, DefaultRootWindow(d), cx, cy, &rx, &ry, &child);
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XSync(d, False);
    settle();
    XTestFakeButtonEvent(d, 1, True, 0);
    XSync(d, False);
    settle();
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         lines("release").empty() && std::chrono::steady_clock::now() < until;)
    {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::vector<std::string> presses = lines("press");
    ASSERT_EQ(presses.size(), 1u);
    std::istringstream in(presses[0]);
    std::string what;
    int pick = 0;
    float x = 0, y = 0;
    in >> what >> pick >> x >> y;
    EXPECT_EQ(pick, 5);
    EXPECT_NEAR(x, 0.5f, 0.02f);
    EXPECT_NEAR(y, 0.5f, 0.02f);
    EXPECT_EQ(lines("release").size(), 1u);
}

} // namespace
