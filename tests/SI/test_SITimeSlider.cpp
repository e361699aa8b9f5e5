// The time slider on a window of the test server: the range bars and the
// marks at their frames' knob positions in their colours, the pointer's
// frame as text on either side of the pointer, in the time style. The
// transport buttons: their icon sets, types, help and one choice. The
// time scooter: its row, and the current, start and end frames kept in
// step with the owner's values and the slider.

#include "LO_ComplexWidget.h"
#include "LO_Look.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "SI_IconButton.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "SI_UserTimeScooter.h"
#include "SI_UserTimeSlider.h"
#include "SI_VCRController.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_TextEdit.h"
#include "UI_Vector.h"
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
        top = std::make_unique<UI_Container>(
            nullptr, new SI_FillLook(UT_Color(UT_Color::RGB, 1, 0, 1)), theW, theH);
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
        top->refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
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
        EXPECT_STREQ(button->getHelpKey(), rows[i].help);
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
        SIdispatch();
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

namespace {

class SITimeScooter : public SI_WidgetFixture
{
protected:
    static std::string shown(SI_TextEditField *field)
    {
        return SIshownText(field->getTextEdit());
    }
    // Types the text into the field and leaves it, which commits it.
    static void type(SI_TextEditField *field, const char *text)
    {
        field->getTextEdit()->setText(text);
        field->getTextEdit()->focusOut();
        SIdispatch();
    }
};

} // namespace

TEST_F(SITimeScooter, RowOfFieldsAndSlider)
{
    SI_UserTimeScooter scooter;
    scooter.buildRow();
    ASSERT_EQ(scooter.getNumChildren(), 2);
    auto *current = dynamic_cast<SI_Container *>(scooter.getChild(0));
    auto *range = dynamic_cast<SI_Container *>(scooter.getChild(1));
    ASSERT_NE(current, nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_NE(dynamic_cast<LO_ComplexWidget *>(current->getLook()), nullptr);
    EXPECT_EQ(current->getChild(0), scooter.getCurrentField());
    ASSERT_EQ(range->getNumChildren(), 3);
    EXPECT_EQ(range->getChild(0), scooter.getStartField());
    EXPECT_EQ(range->getChild(1), scooter.getSlider());
    EXPECT_EQ(range->getChild(2), scooter.getEndField());
    EXPECT_TRUE(range->isStretchHorizontal());
    EXPECT_TRUE(scooter.isStretchHorizontal());
    for (SI_TextEditField *field :
         {scooter.getCurrentField(), scooter.getStartField(), scooter.getEndField()})
    {
        EXPECT_EQ(field->getInputType(), 3);
        EXPECT_EQ(field->getTextEdit()->getVisibleColumns(), 4);
    }
    EXPECT_EQ(scooter.getStartField()->getTextEdit()->getValue(), scooter.getStartFieldValue());

    scooter.setSize(400, 0);
    scooter.layout();
    EXPECT_EQ(range->getRequestedX(), current->getRequestedX() + current->getRequestedWidth() + 4);
    EXPECT_GT(scooter.getSlider()->getRequestedWidth(), 200);

    // A slider given is the one in the row.
    auto *own = new SI_UserTimeSlider(true, 0, 0);
    SI_UserTimeScooter given(own);
    given.buildRow();
    EXPECT_EQ(given.getSlider(), own);
    EXPECT_EQ(own->getParent(), given.getChild(1));
}

TEST_F(SITimeScooter, FramesInStep)
{
    SI_UserTimeScooter scooter;
    scooter.buildRow();
    UI_Vector range(std::vector<float>{10.0f, 50.0f});
    scooter.setRangeValue(&range);
    EXPECT_EQ(scooter.getStartFieldValue()->getInt(), 10);
    EXPECT_EQ(scooter.getEndFieldValue()->getInt(), 50);
    float min, max;
    scooter.getSlider()->getRange(min, max);
    EXPECT_FLOAT_EQ(min, 10.0f);
    EXPECT_FLOAT_EQ(max, 50.0f);

    // A float current frame 12.6 shows 13; the slider shares the value.
    UI_Value current(12.6f);
    scooter.setValue(&current);
    SIdispatch();
    EXPECT_EQ(scooter.getCurrentFieldValue()->getInt(), 13);
    EXPECT_EQ(shown(scooter.getCurrentField()), "13");
    EXPECT_EQ(scooter.getSlider()->getValue(), &current);

    // Typing a frame into the current field sets the current frame.
    type(scooter.getCurrentField(), "30");
    EXPECT_FLOAT_EQ(current.getFloat(), 30.0f);
    current.setFloat(41.2f);
    current.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_EQ(shown(scooter.getCurrentField()), "41");

    // An end typed below the start becomes the start: one frame.
    type(scooter.getEndField(), "5");
    EXPECT_EQ(scooter.getEndFieldValue()->getInt(), 10);
    EXPECT_EQ(shown(scooter.getEndField()), "10");
    scooter.getSlider()->getRange(min, max);
    EXPECT_FLOAT_EQ(min, 10.0f);
    EXPECT_FLOAT_EQ(max, 10.0f);
    EXPECT_FLOAT_EQ(range.getFloatElement(1), 10.0f);

    // The start field writes element 0.
    type(scooter.getStartField(), "2");
    EXPECT_FLOAT_EQ(range.getFloatElement(0), 2.0f);
    scooter.getSlider()->getRange(min, max);
    EXPECT_FLOAT_EQ(min, 2.0f);

    // The owner's vector with an end below its start shows the start twice.
    range.setFloatElement(80.0f, 0);
    range.setFloatElement(20.0f, 1);
    range.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_EQ(shown(scooter.getStartField()), "80");
    EXPECT_EQ(shown(scooter.getEndField()), "80");

    // Time code reaches the slider; the fields keep frame numbers.
    UT_UserTime timecode;
    ASSERT_TRUE(timecode.setStyle("timecode"));
    scooter.setUserTime(timecode);
    EXPECT_TRUE(scooter.getSlider()->getUserTime() == timecode);
    EXPECT_EQ(shown(scooter.getStartField()), "80");
    EXPECT_EQ(shown(scooter.getCurrentField()), "41");
    UT_CharString hover;
    scooter.getSlider()->getHoverText(hover);
    EXPECT_NE(std::string(hover.buffer()).find(':'), std::string::npos);
}

TEST_F(SITimeScooter, FramesOfValueKinds)
{
    SI_UserTimeScooter scooter;
    UT_UserTime timecode;
    ASSERT_TRUE(timecode.setStyle("timecode"));
    scooter.setUserTime(timecode);
    UT_CharString text;
    timecode.format(UT_Frame(25.0f), text);

    struct Case
    {
        UI_Value *value;
        float frame;
        bool valid;
    };
    UI_Value f(2.5f), i(7), t(text.buffer()), bad("not a time");
    Case cases[] = {{&f, 2.5f, true}, {&i, 7.0f, true}, {&t, 25.0f, true},
                    {&bad, 0.0f, false}, {nullptr, 0.0f, true}};
    for (const Case &c : cases)
    {
        float frame = -1.0f;
        EXPECT_EQ(scooter.frameFromValue(c.value, frame), c.valid);
        if (c.valid)
        {
            EXPECT_FLOAT_EQ(frame, c.frame);
        }
    }

    // Into values: rounded for an int, formatted for a text; an unchanged
    // value is told only for a final change.
    SI_ReasonRecorder heard(&i);
    scooter.frameIntoValue(7.4f, &i, UI_VALUE_ACTIVE);
    SIdispatch();
    EXPECT_TRUE(heard.reasons.empty());
    scooter.frameIntoValue(7.4f, &i, UI_VALUE_CHANGED);
    scooter.frameIntoValue(8.5f, &i, UI_VALUE_ACTIVE);
    SIdispatch();
    EXPECT_EQ(i.getInt(), 9);
    EXPECT_EQ(heard.reasons, (std::vector<int>{UI_VALUE_CHANGED, UI_VALUE_ACTIVE}));
    scooter.frameIntoValue(25.0f, &bad, UI_VALUE_ACTIVE);
    EXPECT_STREQ(bad.getString(), text.buffer());
}
