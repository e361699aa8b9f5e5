// The built-in display look-up tables as a viewer shows them, on an X
// server: the display-conversion tool beside a canvas picks "LHG" for an
// 8-bit linear image and "kinoptic" for a 16-bit log image, and the canvas
// is read back from the server.

#include "DC_Converter.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverterPlugin.h"
#include "IV_BuiltIns.h"
#include "IV_ConverterTypeMenu.h"
#include "IV_DockScrollArea.h"
#include "IV_ImgGenerator.h"
#include "IV_State.h"
#include "IV_ToolConverter.h"
#include "PI_LUT.h"
#include "PI_PluginLUT.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_OptionMenuButton.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_Value.h"

#include "IV_ConverterTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Beside the fixture's two test plug-ins (which rate every image 0) the
// built-ins are registered, and the tool kind's names filled again.
class IVBuiltInsWindow : public IV_ConverterFixture
{
protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
        IV_ConverterFixture::SetUp();
        if (HasFatalFailure())
            return;
        testing::internal::CaptureStdout();
        bool ok = IV_BuiltIns::start() && IV_ToolConverter::start();
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << out;
        // "LHG" sorts first, then "alut", "blut" and "kinoptic".
        ASSERT_STREQ(IV_ConverterTypeMenu::getItemName(0), "LHG");
        testing::internal::CaptureStdout();
        bool started = RE_Server::start(display);
        out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << out;
        ASSERT_TRUE(RE_ImageOp::start(2));
        ASSERT_TRUE(RE_Render::start());
    }
    void TearDown() override
    {
        if (canvas)
            canvas->setState(nullptr);
        top.reset();
        if (RE_Server::get())
        {
            EXPECT_TRUE(settle());
            RE_Render::stop();
            RE_ImageOp::stop();
            RE_Server::stop();
        }
        IV_ConverterFixture::TearDown();
        testing::internal::CaptureStdout();
        IV_BuiltIns::stop();
        testing::internal::GetCapturedStdout();
    }
    // A constant image on buffer 0 beside the conversion tool.
    void show(int depth, int kind, std::vector<float> values)
    {
        IM_ImgDesc desc(IM_Region(200, 150), depth, 3);
        desc.setDataKind(kind);
        auto *source = new IS_FakeSource(desc, std::move(values));
        auto *generator = new IV_ImgGenerator(state.get(), 0);
        generator->setSource(source);
        state->setImageGenerator(generator, 0);
        sources[0] = source;
        top = std::make_unique<UI_Container>(nullptr, nullptr, 400, 300);
        top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, 400, 300));
        canvas = new IV_DockScrollArea(W, H);
        top->addChild(canvas);
        canvas->setGeometry(0, 0, W, H);
        tool = new IV_ToolConverter(IV_ToolConverter::getCreator(), state.get());
        top->addChild(tool);
        int w = 0, h = 0;
        tool->getNaturalSize(w, h);
        tool->setGeometry(W + 10, 0, w, h);
        top->layout();
        top->setOpen(true);
        canvas->setState(state.get());
        pump();
    }
    // Automatic off, then low and high set on LHG's page.
    void byHand(float low, float high)
    {
        IV_DisplayConverterPages &pages = tool->getPages();
        pages.getAutomatic().setInt(0);
        pages.getAutomatic().changed(nullptr, UI_VALUE_CHANGED);
        pump();
        DC_Converter *page = pages.getPage(0, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->getLUT() ? page->getLUT()->getPlugin()->getName() : "", "LHG");
        ASSERT_TRUE(page->setParmValue("low", UT_Value(low)));
        ASSERT_TRUE(page->setParmValue("high", UT_Value(high)));
        pump();
    }
    // The canvas's middle pixel as red, green and blue once every request
    // is done.
    std::vector<int> shown()
    {
        EXPECT_TRUE(settle());
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        std::vector<unsigned long> px = readBack(d, canvas->getImageWindow()->getXWindow(), W, H);
        unsigned long p = px.empty() ? 0 : px[size_t((H / 2) * W + W / 2)];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    static void expectNear(const std::vector<int> &got, const std::vector<int> &want, int tol)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
    }

    static constexpr int W = 80, H = 60;
    std::unique_ptr<UI_Container> top;
    IV_DockScrollArea *canvas = nullptr;
    IV_ToolConverter *tool = nullptr;
};

} // namespace

TEST_F(IVBuiltInsWindow, LowHighGammaOnAnEightBitImage)
{
    // 51, 102 and 153 of 255.
    show(IM_BitDepth::UINT8, IM_ImgDesc::LINEAR, {0.2f, 0.4f, 0.6f});
    EXPECT_STREQ(tool->getPages().getMenuButton()->getShownLabel(), "Low High Gamma");
    ASSERT_NE(state->getConverterPlugin(0), nullptr);
    EXPECT_STREQ(state->getConverterPlugin(0)->getLutName(), "LHG");
    expectNear(shown(), {51, 102, 153}, 1);

    // By hand, low 0.2 and high 0.6: 51 gives 0, 102 about half, 153 full.
    byHand(0.2f, 0.6f);
    expectNear(shown(), {0, 128, 255}, 1);
}

TEST_F(IVBuiltInsWindow, LowHighGammaClipsBelowLowAndAboveHigh)
{
    show(IM_BitDepth::UINT8, IM_ImgDesc::LINEAR, {0.1f, 0.8f, 1.0f});
    expectNear(shown(), {26, 204, 255}, 1);
    byHand(0.2f, 0.6f);
    expectNear(shown(), {0, 255, 255}, 1);
}

TEST_F(IVBuiltInsWindow, KinopticOnASixteenBitLogImage)
{
    show(IM_BitDepth::UINT16, IM_ImgDesc::LOG, {685 / 65535.0f, 685 / 65535.0f, 685 / 65535.0f});
    ASSERT_NE(state->getConverterPlugin(0), nullptr);
    EXPECT_STREQ(state->getConverterPlugin(0)->getLutName(), "kinoptic");
    EXPECT_STREQ(tool->getPages().getMenuButton()->getShownLabel(), "Kinoptic Emulation");
    expectNear(shown(), {255, 255, 255}, 1);
}

TEST_F(IVBuiltInsWindow, KinopticPrintBelowWhite)
{
    show(IM_BitDepth::UINT16, IM_ImgDesc::LOG, {445 / 65535.0f, 445 / 65535.0f, 445 / 65535.0f});
    EXPECT_STREQ(state->getConverterPlugin(0)->getLutName(), "kinoptic");
    expectNear(shown(), {71, 70, 74}, 2);
}
