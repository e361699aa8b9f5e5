// A number field typed into through the X server: a click gives it the
// keyboard focus, the typed digits go in, and the commit writes the number
// into the value. The screen shows the caret as a
// red line one text line high.

#include "LO_Attributes.h"
#include "LO_Text.h"
#include "MSG_Queue.h"
#include "RE_Font.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_FeelTestSupport.h"
#include "UI_TextEdit.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"

#include <chrono>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a 200 by 40 window holding one edit field bound to an integer value. The test body works
// on the pointers left here, and TearDown has to cope with a SetUp that stopped halfway.
class UITextInput : public UI_XFixture
{
protected:
    static constexpr int W = 200, H = 40;

    void SetUp() override
    {
        UI_XFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked before the display is used.
        if (HasFatalFailure())
            return;
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
        // The selection is a single shared object, so state from an earlier test would otherwise
        // carry over.
        UI_TextSelection::get().reset();
        attributes.setFont(LO_Attributes::findFont("fixed"));
        ASSERT_NE(attributes.getFont(), nullptr);
        attributes.setBackground(UT_Color(UT_Color::RGB, 0.2f, 0.2f, 0.2f));
        attributes.setForeground(UT_Color(UT_Color::RGB, 1, 1, 1));
        top = new UI_Container(nullptr, nullptr, W, H);
        top->setPosition(100, 100);
        window = new TEST_TopWindow(top->getAddress(), 100, 100, W, H);
        top->setWindow(window);
        field = new UI_TextEdit(3, false, 1, new LO_Text(nullptr, &attributes, 0, 0, 0, 0), 160,
                                20);
        field->setGeometry(20, 10, 160, 20);
        top->addChild(field);
        field->setValue(&value);
        top->setOpen(true);
        XSync(dpy(), False);
        pump();
        ASSERT_TRUE(window->isViewable());
    }
    void TearDown() override
    {
        // Unbinds the value while the field still exists. The pointer is null when SetUp returned
        // early.
        if (field)
            field->setValue(nullptr);
        delete top;
        top = nullptr;
        if (RE_Server::get())
            XSync(dpy(), False);
        UI_XFixture::TearDown();
    }

    // The text and the field are handed the addresses of these two members, which outlive the
    // deletion of top in TearDown.
    LO_Attributes attributes;
    UI_Value value{0};
    UI_Container *top = nullptr;
    UI_TextEdit *field = nullptr;
    TEST_TopWindow *window = nullptr;
};

} // namespace

TEST_F(UITextInput, TypingIntoANumberField)
{
    Display *d = dpy();
    // Root coordinates: the window sits at 100,100 and the field at 20,10 inside it, so 25,20 is 5
    // pixels in from the field's left edge and halfway down its height.
    XTestFakeMotionEvent(d, 0, 100 + 25, 100 + 20, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSetInputFocus(d, window->getXWindow(), RevertToPointerRoot, CurrentTime);
    for (KeySym sym : {XK_BackSpace, XK_1, XK_2, XK_3})
    {
        KeyCode code = XKeysymToKeycode(d, sym);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
    }
    XSync(d, False);
    // Events arrive asynchronously, so this polls until the text matches. After 60 seconds it
    // falls through and the assertions below report the failure.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;)
    {
        pump();
        const char *line = field->getLine(0);
        if (line && std::string(line) == "123")
            break;
        usleep(5000);
    }
    ASSERT_NE(field->getLine(0), nullptr);
    EXPECT_STREQ(field->getLine(0), "123");
    EXPECT_EQ(UI_Feel::getFocusFeel(), field);
    EXPECT_EQ(value.getInt(), 0);   // nothing committed while typing

    field->refreshNow(UI_REFRESH_NOW);
    XSync(d, False);
    pump();
    std::vector<unsigned long> px = readBack(d, window->getBackPixmap(), W, H);
    ASSERT_EQ(px.size(), size_t(W * H));
    unsigned long red = pixelOf(window, UT_Color(UT_Color::RGB, 1, 0, 0));
    // Column 3 is the position after the three digits; adding the field's left edge, 20, gives a
    // window x.
    int x = 20 + field->columnToX(0, 3);
    int run = 0;
    // Counts red pixels down that one column. Pixels are stored row by row, so x 45 in row 10 is
    // entry 10 * 200 + 45 = 2045.
    for (int y = 0; y < H; y++)
        run += px[size_t(y) * W + size_t(x)] == red;
    const RE_Font *font = attributes.getFont();
    EXPECT_EQ(run, font->getAscent() + font->getDescent());

    // Return is bound to "Confirm Yes" by the default hot keys.
    UI_Action yes(UI_Action::CONFIRM_YES);
    // Hands the action straight to the field, with no key event; the commit also gives up the
    // focus.
    field->handleMessage(&yes);
    EXPECT_EQ(value.getInt(), 123);
    EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);
}
