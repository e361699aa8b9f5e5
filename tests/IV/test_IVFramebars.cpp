#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Overlay plug-ins in a viewer, as a user meets them: loaded by the plug-in
// manager and toggled by their commands over a grey image, read back from
// the canvas's window. The sample framebars is the overlay "Mask 1:1.85";
// the test plug-in overlay_test's box follows the toggle on its toolbar.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "DOCK_Dock.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_TestSupport.h"
#include "DOCK_ChildCreator.h"
#include "IV_Dock.h"
#include "IV_DockPlugin.h"
#include "IV_DockPluginContext.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_ImgGenerator.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "PI_PluginMgr.h"
#include "RE_ImageWindow.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include "IV_WindowTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class IVFramebars : public IV_WindowFixture
{
protected:
    void SetUp() override
    {
        IV_WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(DOCK_Dock::start());
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        // The viewer lists the plug-ins the manager holds when it starts.
        IV_Dock::stop();
        ASSERT_TRUE(IV_loadPlugins({VONK_FRAMEBARS_PLUGIN, VONK_OVERLAY_TEST_PLUGIN}));
        testing::internal::CaptureStdout();
        const bool ok = IV_Dock::start();
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << out;
    }
    void release() override
    {
        if (state)
            waitUntil([&] { return IV_buffersIdle(state); });
        top.reset();
        LO_RenderStyle::deleteCurrent();
        DOCK_Dock::stop();
    }
    void open()
    {
        state = new IV_State;
        dock = openDock(top, state, W, H);
        IM_ImgDesc desc(IM_Region(300, 200), IM_BitDepth::UINT8, 4);
        IS_ImgGenerator *generator = state->getImageGenerator(0);
        generator->setSource(new IS_FakeSource(desc, {0.5f, 0.5f, 0.5f, 1.0f}));
        generator->setConverter(new IS_FakeConverter);
        generator->update();
        pump();
    }
    // The canvas's pixels once the image is in.
    std::vector<unsigned long> shot()
    {
        IV_DockScrollArea *canvas = dock->getCanvas();
        cw = canvas->getRawPlacedWidth();
        ch = canvas->getRawPlacedHeight();
        return readCanvas(canvas, state);
    }
    // The canvas's window as it is, drawn by nothing but the viewer.
    std::vector<unsigned long> seen()
    {
        pump();
        IV_DockScrollArea *canvas = dock->getCanvas();
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        return readBack(d, canvas->getImageWindow()->getXWindow(), cw, ch);
    }
    unsigned long at(const std::vector<unsigned long> &px, int x, int y) const
    {
        if (x < 0 || y < 0 || x >= cw || y >= ch)
            return 0x1000000;
        return px[size_t(y * cw + x)] & 0xffffff;
    }
    // Runs the command as its hot key or menu item does.
    void run(const char *name)
    {
        CMD_Command *command = CMD_Manager::get()->findCommand(nullptr, name);
        ASSERT_NE(command, nullptr) << name;
        std::unique_ptr<MSG_Message> msg(
            MSG_MessageFactory::createMessage(command->getCommandText()));
        ASSERT_NE(msg, nullptr) << command->getCommandText();
        testing::internal::CaptureStdout();
        dock->handleMessage(msg.get());
        pump();
        testing::internal::GetCapturedStdout();
    }

    const int W = 800, H = 600;
    int cw = 0, ch = 0;
    IV_State *state = nullptr;
    IV_Dock *dock = nullptr;
    std::unique_ptr<UI_Container> top;
};

} // namespace

// "Mask 1:1.85" blackens the rows of the bottom 27.0 % and the top 18.9 %
// of the displayed image and leaves the band between; toggled again, the
// image is back as it was.
TEST_F(IVFramebars, TheMaskBlackensTheBarsAndGoesAgain)
{
    ASSERT_NE(IV_PluginObject::findOverlayCreator("framebars"), nullptr);
    open();
    const std::vector<unsigned long> plain = shot();
    ASSERT_FALSE(plain.empty());
    const IV_ViewInfo &view = state->getViewInfo();
    ASSERT_EQ(view.myDisplayWidth, 300);
    ASSERT_EQ(view.myDisplayHeight, 200);
    int left = 0, bottom = 0, right = 0, topRow = 0;
    view.unitToViewer(0, 0, left, bottom);
    view.unitToViewer(1, 1, right, topRow);
    const unsigned long grey = at(plain, (left + right) / 2, (topRow + bottom) / 2);
    ASSERT_NE(grey, 0u);

    run("Toggle Overlay Mask 1:1.85");
    const std::vector<unsigned long> masked = shot();
    // Rows counted from the image's bottom row, 0 to 199; 54 rows are 27 %
    // and 38 rows 19 % of 200.
    int black = 0, kept = 0;
    for (int row = 0; row < 200; ++row)
    {
        const int y = bottom - row;
        const bool lower = row < 53, upper = row > 200 - 37, band = row > 55 && row < 160;
        for (int x : {left, (left + right) / 2, right})
        {
            SCOPED_TRACE("row " + std::to_string(row) + " x " + std::to_string(x));
            if (lower || upper)
            {
                EXPECT_EQ(at(masked, x, y), 0u);
                ++black;
            }
            else if (band)
            {
                EXPECT_EQ(at(masked, x, y), at(plain, x, y));
                ++kept;
            }
        }
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(kept, 0);
    // The edges of the bars: the last masked and the first kept rows.
    const int cx = (left + right) / 2;
    int lowEdge = 0;
    while (lowEdge < 200 && at(masked, cx, bottom - lowEdge) == 0)
        ++lowEdge;
    int highEdge = 0;
    while (highEdge < 200 && at(masked, cx, topRow + highEdge) == 0)
        ++highEdge;
    EXPECT_NEAR(lowEdge / 200.0, 0.270, 0.01) << lowEdge;
    EXPECT_NEAR(highEdge / 200.0, 0.189, 0.01) << highEdge;

    run("Toggle Overlay Mask 1:1.85");
    const std::vector<unsigned long> again = shot();
    EXPECT_EQ(again, plain);
}

// An overlay switched on after another went covers the canvas at once,
// not only after the canvas's next layout.
TEST_F(IVFramebars, AnOverlayShownLaterCoversTheCanvas)
{
    open();
    shot();
    run("Toggle Overlay Mask 1:1.85");
    run("Toggle Overlay Mask 1:1.85");
    run("Toggle Overlay Display Field Chart");
    IV_Overlay *chart = dock->findOverlay(IV_OverlayCreator::find("field_chart"));
    ASSERT_NE(chart, nullptr);
    IV_DockScrollArea *canvas = dock->getCanvas();
    EXPECT_EQ(chart->getPlacedWidth(), canvas->getPlacedWidth());
    EXPECT_EQ(chart->getPlacedHeight(), canvas->getPlacedHeight());
    ASSERT_EQ(chart->getNumChildren(), 1);
    EXPECT_EQ(chart->getChild(0)->getPlacedWidth(), canvas->getPlacedWidth());
}

// Switched on, overlay_test opens its toolbars with it and covers the
// middle of the image white, the image shown where the overlay sees it
// although the strips made the canvas smaller; its toolbar's toggle turned
// off hides the box at once, and turned on shows it again.
TEST_F(IVFramebars, TheOverlayFollowsItsToolbarsToggle)
{
    open();
    shot();
    const int before = ch;
    run("Toggle Overlay Overlay Test");
    DOCK_ChildCreator *creator = IV_PluginObject::findToolbarCreator("otbar");
    ASSERT_NE(creator, nullptr);
    auto *bar = dynamic_cast<IV_DockPlugin *>(dock->findChild(creator->getId()));
    ASSERT_TRUE(bar && bar->isOpen());
    const std::vector<unsigned long> boxed = shot();
    EXPECT_LT(ch, before) << "the strips take room from the canvas";
    const IV_ViewInfo &view = state->getViewInfo();
    int cx = 0, cy = 0, ex = 0, ey = 0;
    view.unitToViewer(0.5f, 0.5f, cx, cy);
    view.unitToViewer(0.1f, 0.1f, ex, ey);
    EXPECT_EQ(at(boxed, cx, cy), 0xffffffu);
    EXPECT_EQ(at(boxed, ex, ey), 0x808080u) << "the image under the overlay's frame";

    UI_Value *show = bar->getContext()->find("show")->value;
    ASSERT_EQ(show->getInt(), 1);
    for (int on : {0, 1})
    {
        SCOPED_TRACE(on);
        show->setInt(on);
        show->changed(nullptr, UI_VALUE_CHANGED);
        EXPECT_EQ(at(seen(), cx, cy), on ? 0xffffffu : 0x808080u);
    }
}
