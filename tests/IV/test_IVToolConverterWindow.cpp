// The display-conversion tool as a user works it, on an X server: the tool
// beside a viewer canvas in a window; "Automatic" clicked off, another
// plug-in chosen from the menu, its gain typed into the page's field, and
// the canvas read back after each step.

#include "DC_Converter.h"
#include "DC_ParmSlider.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IV_DockScrollArea.h"
#include "IV_ImgGenerator.h"
#include "IV_State.h"
#include "IV_ToolConverter.h"
#include "RE_Event.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_Button.h"
#include "SI_OptionMenuButton.h"
#include "UI_Container.h"
#include "UI_Switcher.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

#include "IV_ConverterTestSupport.h"
#include "IV_WindowTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class IVToolConverterWindow : public IV_ConverterFixture
{
protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
        IV_ConverterFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(IV_startRendering(display));
    }
    void TearDown() override
    {
        if (canvas)
            canvas->setState(nullptr);
        top.reset();
        if (RE_Server::get())
        {
            EXPECT_TRUE(settle());
        }
        IV_stopRendering();
        IV_ConverterFixture::TearDown();
    }
    void show()
    {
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
    // The canvas's middle pixel once every request is done.
    unsigned long shownPixel()
    {
        EXPECT_TRUE(settle());
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        std::vector<unsigned long> px =
            readBack(d, canvas->getImageWindow()->getXWindow(), W, H);
        return px.empty() ? 0 : px[size_t((H / 2) * W + W / 2)] & 0xffffff;
    }
    static RE_Event ev(int type, int x, int y)
    {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    }

    static constexpr int W = 80, H = 60;
    std::unique_ptr<UI_Container> top;
    IV_DockScrollArea *canvas = nullptr;
    IV_ToolConverter *tool = nullptr;
};

} // namespace

TEST_F(IVToolConverterWindow, ChoosingAPluginAndTypingAGainChangeTheShownImage)
{
    IM_ImgDesc desc(IM_Region(400, 300), IM_BitDepth::UINT8, 4);
    auto *source = new IS_FakeSource(desc, {0.5f, 0.25f, 1.0f, 1.0f});
    auto *generator = new IV_ImgGenerator(state.get(), 0);
    generator->setSource(source);
    state->setImageGenerator(generator, 0);
    sources[0] = source;
    show();

    // Automatic: both plug-ins rate 0, the first by name converts with its
    // default gain of 1; the menu and the page are disabled.
    IV_DisplayConverterPages &pages = tool->getPages();
    EXPECT_STREQ(pages.getMenuButton()->getShownLabel(), "A");
    EXPECT_FALSE(pages.getMenuButton()->isEnabled());
    EXPECT_EQ(shownPixel(), 0x8040ffu);

    // A click on "Automatic" turns it off and enables the menu.
    SI_Button *toggle = pages.getToggle();
    RE_Event press = ev(RE_Event::LEFT_PRESS, 2, 2);
    toggle->enter(press);
    toggle->leftPress(press);
    RE_Event release = ev(RE_Event::LEFT_RELEASE, 2, 2);
    toggle->leftRelease(release);
    pump();
    EXPECT_EQ(pages.getAutomatic().getInt(), 0);
    EXPECT_TRUE(pages.getMenuButton()->isEnabled());

    // "B" from the menu, as its strip sets the choice.
    pages.getChosen().setInt(1);
    pages.getChosen().changed(pages.getMenuButton(), UI_VALUE_CHANGED);
    pump();
    EXPECT_STREQ(pages.getMenuButton()->getShownLabel(), "B");
    EXPECT_STREQ(state->getConverterPlugin(0)->getLutName(), "blut");
    EXPECT_EQ(pages.getSwitcher()->getCurrent(), pages.getPage(0, 1));

    // The gain typed into B's field: the 8-bit source's 128, 64 and 255
    // times 1.5 give 192, 96 and 255 (clamped).
    auto *gain = dynamic_cast<DC_ParmSlider *>(pages.getPage(0, 1)->findParmFeel("gain"));
    ASSERT_NE(gain, nullptr);
    UI_TextEdit *field = gain->getTextField();
    field->setFocus(true);
    field->cursorToEnd(false);
    for (char c : std::string(".5"))
    {
        RE_Event key(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm{},
                     REgetKeyByChar(c), c, 0, 0, 0);
        field->handleKey(&key);
    }
    field->setFocus(false);
    pump();
    EXPECT_STREQ(field->getLine(0), "1.5");
    EXPECT_EQ(shownPixel(), 0xc060ffu);
    EXPECT_EQ(written(*tool), "conversion_automatic: false;\n"
                              "conversion_plugin: \"blut\";\n"
                              "conversion_blut_gain: 1.5;\n");
}
