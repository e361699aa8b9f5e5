// The time slider on a window of the test server: the range bars and the
// marks at their frames' knob positions in their colours, the pointer's
// frame as text on either side of the pointer, in the time style. The
// transport buttons: their icon sets, types, help and one choice.

#include "LO_Look.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "SI_IconButton.h"
#include "SI_TestSupport.h"
#include "SI_UserTimeSlider.h"
#include "SI_VCRController.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_UserTime.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class SITimeSlider : public SI_WidgetFixture
{
protected:
    static constexpr int theW = 220, theH = 24;

    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        top = std::make_unique<UI_Container>(nullptr, new SI_FillLook(UT_Color(UT_Color::RGB, 1, 0, 1)), theW, theH);
        topWindow = new TEST_TopWindow(top->getAddress(), 0, 0, theW, theH);
        top->setWindow(topWindow);
        slider = new SI_UserTimeSlider(false, theW, theH);
        slider->setGeometry(0, 0, theW, theH);
        slider->setNatural(false, false);
        slider->setRange(1.0f, 100.0f);
        slider->setValue(&frame);
        top->addChild(slider);
        top->layout();
        top->setOpen(true);
        pump();
    }
    void TearDown() override
    {
        top.reset();
        SI_WidgetFixture::TearDown();
    }
    std::vector<unsigned long> shown()
    {
        top->refreshNow(1);
        pump();
        XSync(dpy(), False);
        return readBack(dpy(), topWindow->getBackPixmap(), theW, theH);
    }
    static unsigned long px(const std::vector<unsigned long> &p, int x, int y)
    {
        return p[size_t(y) * theW + x];
    }
    static std::string rgb(unsigned long pixel)
    {
        return std::to_string((pixel >> 16) & 0xff) + "," + std::to_string((pixel >> 8) & 0xff) +
               "," + std::to_string(pixel & 0xff);
    }
    void hoverAt(int x)
    {
        RE_Event motion(slider->getAddress(), RE_Event::MOTION, nullptr, 0, x, theH / 2);
        slider->locate(motion, UI_VALUE_ACTIVE);
    }

    UI_Value frame{90.0f};
    std::unique_ptr<UI_Container> top;
    TEST_TopWindow *topWindow = nullptr;
    SI_UserTimeSlider *slider = nullptr;
};

} // namespace

TEST_F(SITimeSlider, BarsAndMarksAtTheirFrames)
{
    slider->setRangesA({UT_FrameRange(UT_Frame(10.0f), 5.0f)});
    slider->setRangesB({UT_FrameRange(UT_Frame(20.0f), 10.0f)});
    slider->setMarks({40.0f, 60.0f});
    std::vector<unsigned long> p = shown();
    ASSERT_EQ(p.size(), size_t(theW * theH));
    int left = 0, bottom = 0, right = 0, top = 0;
    slider->getLookBorders(left, bottom, right, top);

    // Bar A from the knob position of frame 10 to that of frame 15, rows T
    // and T + 1 only.
    const int a0 = slider->positionOfValue(10.0f), a1 = slider->positionOfValue(15.0f);
    ASSERT_GT(a1, a0 + 3);
    for (int x : {a0, (a0 + a1) / 2, a1})
    {
        EXPECT_EQ(rgb(px(p, x, top)), "117,149,187") << x;
        EXPECT_EQ(rgb(px(p, x, top + 1)), "117,149,187") << x;
        EXPECT_NE(rgb(px(p, x, top + 2)), "117,149,187") << x;
    }
    EXPECT_NE(rgb(px(p, a0 - 1, top)), "117,149,187");
    EXPECT_NE(rgb(px(p, a1 + 1, top)), "117,149,187");
    // Bar B in rows T + 3 and T + 4.
    const int b0 = slider->positionOfValue(20.0f), b1 = slider->positionOfValue(30.0f);
    for (int x : {b0, b1})
    {
        EXPECT_EQ(rgb(px(p, x, top + 3)), "151,191,155") << x;
        EXPECT_EQ(rgb(px(p, x, top + 4)), "151,191,155") << x;
        EXPECT_NE(rgb(px(p, x, top + 2)), "151,191,155") << x;
    }
    // The marks: green from height - B - 4 down to the bottom border.
    for (float mark : {40.0f, 60.0f})
    {
        const int x = slider->positionOfValue(mark);
        for (int y = theH - bottom - 4; y < theH - bottom; ++y)
            EXPECT_EQ(rgb(px(p, x, y)), "0,255,0") << x << "," << y;
        EXPECT_NE(rgb(px(p, x, theH - bottom - 5)), "0,255,0");
        EXPECT_NE(rgb(px(p, x + 1, theH - bottom - 2)), "0,255,0");
    }
}

TEST_F(SITimeSlider, PointerFrameBesideThePointer)
{
    std::vector<unsigned long> before = shown();
    slider->setLocated(true);
    // The text is where the two pictures differ: the pointer in the left
    // half puts it right of the knob position, in the right half left of
    // it.
    hoverAt(40);
    const int leftK = slider->getHoverPosition();
    std::vector<unsigned long> onLeft = shown();
    hoverAt(170);
    const int rightK = slider->getHoverPosition();
    ASSERT_GE(rightK, theW / 2);
    ASSERT_LT(leftK, theW / 2);
    std::vector<unsigned long> onRight = shown();

    int leftMin = theW, leftMax = -1, rightMin = theW, rightMax = -1;
    for (int y = 0; y < theH; ++y)
        for (int x = 0; x < theW; ++x)
            if (px(onLeft, x, y) != px(onRight, x, y))
            {
                int &lo = x < theW / 2 ? leftMin : rightMin;
                int &hi = x < theW / 2 ? leftMax : rightMax;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    ASSERT_GE(leftMax, 0);
    ASSERT_GE(rightMax, 0);
    // Glyphs may leave a pixel or two of their cell blank.
    EXPECT_GE(leftMin, leftK + 10);
    EXPECT_LE(leftMin, leftK + 12);
    EXPECT_LT(rightMax, rightK - 10);
    EXPECT_GE(rightMax, rightK - 13);

    // Once the pointer has left the slider shows as before.
    RE_Event away(slider->getAddress(), RE_Event::MOTION, nullptr, 0, 170, theH / 2);
    slider->leave(away);
    EXPECT_FALSE(slider->isLocated());
    EXPECT_TRUE(shown() == before);
}

TEST_F(SITimeSlider, HoverFrameInTheTimeStyle)
{
    hoverAt(slider->positionOfValue(25.0f) + slider->getKnobLength() / 2);
    EXPECT_NEAR(slider->getHoverFrame(), 25.0f, 0.5f);
    UT_CharString text;
    slider->getHoverText(text);
    UT_CharString frames;
    UT_UserTime().format(UT_Frame(slider->getHoverFrame()), frames);
    EXPECT_STREQ(text.buffer(), frames.buffer());

    UT_UserTime timecode;
    ASSERT_TRUE(timecode.setStyle("timecode"));
    slider->setUserTime(timecode);
    slider->getHoverText(text);
    UT_CharString expected;
    timecode.format(UT_Frame(slider->getHoverFrame()), expected);
    EXPECT_STREQ(text.buffer(), expected.buffer());
    EXPECT_NE(std::string(text.buffer()).find(':'), std::string::npos);

    // The same frame again asks for no redraw; another one does, and the
    // pointer leaving always does.
    const int k = slider->getHoverPosition();
    RE_Event same(slider->getAddress(), RE_Event::MOTION, nullptr, 0,
                  k + slider->getKnobLength() / 2, theH / 2);
    slider->setPointerOnKnob(slider->isEventOnKnob(same));
    EXPECT_FALSE(slider->locate(same, UI_VALUE_ACTIVE));
    RE_Event other(slider->getAddress(), RE_Event::MOTION, nullptr, 0, 5, theH / 2);
    EXPECT_TRUE(slider->locate(other, UI_VALUE_ACTIVE) || slider->isPointerOnKnob());
    EXPECT_TRUE(slider->locate(other, UI_VALUE_CHANGED));

    // Without a look nothing is drawn at all.
    SI_UserTimeSlider bare(true, 100, 20);
    EXPECT_EQ(bare.getLook(), nullptr);
    EXPECT_NE(bare.getKnobLook(), nullptr);
}

TEST_F(SITimeSlider, TransportButtons)
{
    SI_VCRController vcr;
    ASSERT_EQ(vcr.getNumChildren(), int(SI_VCRController::NUM_BUTTONS));
    struct Row
    {
        int type;
        const char *help;
    } rows[] = {
        {UI_Button::PUSH, "vcrcontroller.step_rev"},
        {UI_Button::TOGGLE, "vcrcontroller.play_rev"},
        {UI_Button::TOGGLE, "vcrcontroller.stop"},
        {UI_Button::TOGGLE, "vcrcontroller.play_fwd"},
        {UI_Button::PUSH, "vcrcontroller.step_fwd"},
    };
    for (int i = 0; i < SI_VCRController::NUM_BUTTONS; ++i)
    {
        auto *button = dynamic_cast<SI_IconButton *>(vcr.getChild(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->getType(), rows[i].type) << i;
        EXPECT_STREQ(button->getHelpTag(), rows[i].help);
        EXPECT_NE(button->getLook(), nullptr) << i;
        EXPECT_TRUE(button->isValueSensitive());
    }
    EXPECT_EQ(vcr.getBehavior(), UI_ButtonStrip::ONE_OF);

    // One choice: choosing play forward and then stop leaves only stop on.
    UI_Value choice(0);
    vcr.setValue(&choice);
    for (int chosen : {SI_VCRController::PLAY_FORWARD, SI_VCRController::STOP})
    {
        choice.setInt(chosen);
        choice.changed(nullptr, UI_VALUE_CHANGED);
        MSG_Queue::get()->dispatch(0);
        for (int i = SI_VCRController::PLAY_REVERSE; i <= SI_VCRController::PLAY_FORWARD; ++i)
            EXPECT_EQ(vcr.getChild(i)->getValue()->getInt() != 0, i == chosen) << chosen << i;
    }

    // The row is laid out left to right, one pixel apart.
    vcr.layout();
    for (int i = 1; i < SI_VCRController::NUM_BUTTONS; ++i)
        EXPECT_EQ(vcr.getChild(i)->getRequestedX(),
                  vcr.getChild(i - 1)->getRequestedX() + vcr.getChild(i - 1)->getRequestedWidth() +
                      1);
}
