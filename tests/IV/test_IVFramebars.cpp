#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The sample plug-in framebars in a viewer, as a user meets it: loaded by
// the plug-in manager, listed as the overlay "Mask 1:1.85", and toggled by
// its command over a grey image, read back from the canvas's window.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "DOCK_Dock.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_TestSupport.h"
#include "IV_Dock.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_ImgGenerator.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "RE_ImageWindow.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"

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
        ISstopPlugins();
        testing::internal::CaptureStdout();
        const bool ok = PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                                PI_PluginMgr::IMAGEREADER | PI_PluginMgr::LUT |
                                                PI_PluginMgr::OVERLAY,
                                            PI_PluginMgr::FileList()) &&
                        PI_BuiltIns::start() &&
                        PI_PluginMgr::get()->initialize({VONK_FRAMEBARS_PLUGIN}) &&
                        IV_Dock::start();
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
        top = std::make_unique<UI_Container>(nullptr, nullptr, W, H);
        top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
        dock = new IV_Dock("imageviewer1", nullptr, state, new IV_DockWorkArea, nullptr, false,
                           true);
        top->addChild(dock);
        dock->setGeometry(0, 0, W, H);
        top->layout();
        top->setOpen(true);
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
        EXPECT_TRUE(waitUntil([&] {
            pump();
            return IV_buffersIdle(state) && state->getConvertedImage(0);
        }));
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        RE_ImageWindow *window = canvas->getImageWindow();
        EXPECT_NE(window, nullptr);
        if (!window)
            return {};
        cw = canvas->getRawPlacedWidth();
        ch = canvas->getRawPlacedHeight();
        return readBack(d, window->getXWindow(), cw, ch);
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
        dock->handleMessage(msg.get());
        pump();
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
