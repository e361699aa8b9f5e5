// Range feels without windows: the two-knob range, the slider and the
// slider button, driven by pointer events in the feel's coordinates; the
// values they write and the reasons they announce.

#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Range.h"
#include "UI_ScrollValue.h"
#include "UI_Slider.h"
#include "UI_SliderButton.h"
#include "UI_SliderInfinite.h"
#include "UI_StepButton.h"
#include "UI_ClockTestSupport.h"
#include "UI_TestSupport.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <vector>

namespace {

// A look of a given natural size and no borders.
class SizedLook : public LO_Look
{
public:
    SizedLook(int width, int height) : LO_Look(nullptr, 0), myWidth(width), myHeight(height) {}
    void getNaturalSize(int &width, int &height) override
    {
        width = myWidth;
        height = myHeight;
    }
    int myWidth, myHeight;
};

enum Phase
{
    PRESS,
    DRAG,
    RELEASE
};

// Feeds one pointer event to the feel at p along its axis.
void
pointer(UI_Feel &feel, bool vertical, Phase phase, int p, unsigned state = 0)
{
    static const int types[] = {RE_Event::LEFT_PRESS, RE_Event::MOTION, RE_Event::LEFT_RELEASE};
    RE_Event event(feel.getAddress(), types[phase], nullptr, state, vertical ? 5 : p,
                   vertical ? p : 5);
    switch (phase)
    {
    case PRESS: feel.leftPress(event); break;
    case DRAG: feel.leftDrag(event); break;
    case RELEASE: feel.leftRelease(event); break;
    }
}

class UISliders : public UI_Fixture
{
};

// A horizontal range 0..1 on 118 pixels with a 10-pixel knob.
struct RangeRig
{
    RangeRig(float low, float high) : value(std::vector<float>{low, high})
    {
        range.setLooks(new SizedLook(10, 10), new SizedLook(1, 1), new SizedLook(10, 10),
                       nullptr, nullptr, nullptr);
        range.setValue(&value);
        range.setSize(118, 14);
        range.layout();
    }
    float low() const { return value.getFloatElement(0); }
    float high() const { return value.getFloatElement(1); }

    UI_Range range{false, new SizedLook(20, 8), 0, 0};
    UI_Value value;
};

} // namespace

TEST_F(UISliders, RangeGeometryAndZones)
{
    RangeRig rig(0.2f, 0.8f);
    EXPECT_EQ(rig.range.getTrackStart(), 0);
    EXPECT_EQ(rig.range.getTrackEnd(), 108);
    EXPECT_EQ(rig.range.getLowPosition(), 22);
    EXPECT_EQ(rig.range.getHighPosition(), 86);
    EXPECT_EQ(rig.range.zoneOf(21), 0);
    EXPECT_EQ(rig.range.zoneOf(22), 1);
    EXPECT_EQ(rig.range.zoneOf(32), 2);
    EXPECT_EQ(rig.range.zoneOf(86), 3);
    EXPECT_EQ(rig.range.zoneOf(96), 4);

    // A look smaller than 14 on a side is raised to 14.
    int w = 0, h = 0;
    rig.range.getNaturalSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 14);
    UI_Range bare(false, nullptr, 0, 0);
    bare.getNaturalSize(w, h);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 14);

    // A low value below the minimum is drawn at the minimum and kept.
    rig.value.setFloatElement(-0.5f, 0);
    rig.range.valueChanged(UI_VALUE_CHANGED);
    EXPECT_EQ(rig.range.getLowPosition(), 0);
    EXPECT_TRUE(rig.range.isLowClamped());
    EXPECT_FALSE(rig.range.isHighClamped());
    EXPECT_FLOAT_EQ(rig.low(), -0.5f);

    // The interval follows a range vector.
    UI_Vector interval(std::vector<float>{-1.0f, 1.0f});
    rig.range.setRangeValue(&interval);
    float mn = 0, mx = 0;
    rig.range.getRange(mn, mx);
    EXPECT_FLOAT_EQ(mn, -1.0f);
    EXPECT_FLOAT_EQ(mx, 1.0f);
}

TEST_F(UISliders, RangeDrags)
{
    struct Case
    {
        const char *what;
        float low, high;
        int press;
        unsigned state;
        int drag;
        float wantLow, wantHigh;
    } cases[] = {
        // Left of the low knob: its centre jumps to the pointer, then it
        // follows the pointer.
        {"jump then drag", 0.2f, 0.8f, 5, 0, 15, 10.0f / 108, 0.8f},
        // On the knob: it does not move at the press.
        {"click on knob", 0.2f, 0.8f, 25, 0, 25, 22.0f / 108, 0.8f},
        // The bar stops at either end with its width kept.
        {"bar to minimum", 0.2f, 0.8f, 50, 0, -10, 0.0f, 0.6f},
        {"bar to maximum", 0.2f, 0.8f, 50, 0, 200, 0.4f, 1.0f},
        // Shift moves the bar at a tenth of the pointer's speed.
        {"fine bar", 0.2f, 0.8f, 50, RE_Event::SHIFT_KEY, 104, 0.25f, 0.85f},
        // Neither drag lets the low knob pass the high value.
        {"absolute past high", 0.2f, 0.8f, 25, 0, 125, 0.8f, 0.8f},
        {"fine past high", 0.2f, 0.25f, 25, RE_Event::SHIFT_KEY, 133, 0.25f, 0.25f},
        {"high past low", 0.2f, 0.8f, 90, 0, -100, 0.2f, 0.2f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        RangeRig rig(c.low, c.high);
        UI_ReasonRecorder heard(rig.value);
        pointer(rig.range, false, PRESS, c.press, c.state);
        pointer(rig.range, false, DRAG, c.drag, c.state);
        pointer(rig.range, false, RELEASE, c.drag, c.state);
        dispatch();
        EXPECT_NEAR(rig.low(), c.wantLow, 1e-5);
        EXPECT_NEAR(rig.high(), c.wantHigh, 1e-5);
        EXPECT_LE(rig.low(), rig.high());
        ASSERT_GE(heard.myReasons.size(), 2u);
        EXPECT_EQ(heard.myReasons.front(), UI_VALUE_START);
        EXPECT_EQ(heard.myReasons.back(), UI_VALUE_CHANGED);
    }
}

namespace {

// A horizontal slider over [min, max] with a fixed 10-pixel knob on a track
// of length + 10 pixels, or a vertical one.
struct SliderRig
{
    SliderRig(float min, float max, float v, int length, bool vertical = false)
        : slider(vertical, new SizedLook(20, 14), 0, 0), value(0.0f, 0.0f, -1e6f, 1e6f),
          vertical(vertical)
    {
        slider.setKnobLooks(new SizedLook(10, 10), new SizedLook(10, 10));
        slider.setFixedKnob(true);
        slider.setRange(min, max);
        value.setFloat(v);
        slider.setValue(&value);
        if (vertical)
            slider.setSize(14, length + 10);
        else
            slider.setSize(length + 10, 14);
        slider.layout();
    }
    void drag(int from, int to, unsigned state = 0)
    {
        pointer(slider, vertical, PRESS, from, state);
        pointer(slider, vertical, DRAG, to, state);
        pointer(slider, vertical, RELEASE, to, state);
    }

    UI_Slider slider;
    UI_ScrollValue value;
    bool vertical;
};

} // namespace

TEST_F(UISliders, SliderPressAndDrag)
{
    struct Case
    {
        const char *what;
        float min, max, start;
        bool vertical, reversed, jump;
        int from, to;
        unsigned state;
        float want;
    } cases[] = {
        {"click on knob", 0, 100, 50, false, false, false, 55, 55, 0, 50},
        {"page toward click", 0, 100, 50, false, false, false, 85, 85, 0, 60},
        {"page back", 0, 100, 50, false, false, false, 10, 10, 0, 40},
        {"jump to click", 0, 100, 50, false, false, true, 85, 85, 0, 80},
        {"knob drag", 0, 100, 50, false, false, false, 55, 75, 0, 70},
        {"fine float", 0, 1, 0.5f, false, false, false, 10, 110, RE_Event::SHIFT_KEY, 0.6f},
        {"reversed to top", 0, 360, 0, true, true, false, 365, 0, 0, 360},
        {"reversed fine up", 0, 360, 180, true, true, false, 185, 149, RE_Event::SHIFT_KEY,
         183.6f},
        {"reversed plain up", 0, 360, 180, true, true, false, 185, 149, 0, 216},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SliderRig rig(c.min, c.max, c.start, c.vertical ? 360 : 100,
                      c.vertical);
        rig.slider.setReversed(c.reversed);
        rig.slider.setJumpToClick(c.jump);
        rig.slider.valueChanged(UI_VALUE_CHANGED);
        UI_ReasonRecorder heard(rig.value);
        rig.drag(c.from, c.to, c.state);
        dispatch();
        EXPECT_NEAR(rig.value.getFloat(), c.want, 1e-3);
        ASSERT_FALSE(heard.myReasons.empty());
        EXPECT_EQ(heard.myReasons.front(), UI_VALUE_START);
        EXPECT_EQ(heard.myReasons.back(), UI_VALUE_CHANGED);
    }
}

TEST_F(UISliders, SliderGeometryAndStates)
{
    // 0..100 on a 110-pixel track with a 10-pixel knob.
    SliderRig rig(0, 100, 50, 100);
    EXPECT_EQ(rig.slider.getTrackEnd(), 100);
    EXPECT_EQ(rig.slider.getKnobPosition(), 50);
    EXPECT_TRUE(rig.slider.isOnKnob(50));
    EXPECT_TRUE(rig.slider.isOnKnob(60));
    EXPECT_FALSE(rig.slider.isOnKnob(61));

    // A value beyond the maximum is drawn at the end and kept until a press
    // writes the value under the knob.
    rig.value.setFloat(150);
    rig.slider.valueChanged(UI_VALUE_CHANGED);
    EXPECT_EQ(rig.slider.getKnobPosition(), 100);
    EXPECT_TRUE(rig.slider.isClamped());
    EXPECT_FLOAT_EQ(rig.value.getFloat(), 150);
    pointer(rig.slider, false, PRESS, 105);
    EXPECT_FLOAT_EQ(rig.value.getFloat(), 100);
    EXPECT_FALSE(rig.slider.isClamped());
    pointer(rig.slider, false, RELEASE, 105);

    // On an integer value a Shift drag is absolute.
    UI_Value count(50);
    rig.slider.setValue(&count);
    rig.drag(55, 65, RE_Event::SHIFT_KEY);
    EXPECT_EQ(count.getInt(), 60);

    // A proportional knob that fills the track disables the slider.
    UI_Slider bar(false, new SizedLook(20, 14), 200, 14);
    UI_ScrollValue position(1, 10, 0, 100);
    bar.setValue(&position);
    bar.setEnabled(true);
    bar.layout();
    EXPECT_FALSE(bar.isEnabled());
    UI_Value page(0.5f);
    bar.setKnobSizeValue(&page);
    EXPECT_EQ(bar.getKnobLength(), 100);
    EXPECT_TRUE(bar.isEnabled());
    page.setFloat(1.0f);
    page.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_FALSE(bar.isEnabled());
    bar.setKnobSizeValue(nullptr);
    EXPECT_FLOAT_EQ(bar.getKnobSize(), 1.0f);
}

TEST_F(UISliders, SliderButtonRates)
{
    struct Case
    {
        float max;
        int up;
        float want;
    } cases[] = {{1, 20, 0.1f}, {1000, 1, 1.0f}, {1000, -3, -3.0f}};
    for (const Case &c : cases)
    {
        UI_SliderButton button(true, new SizedLook(14, 14), 14, 14);
        button.setRange(0, c.max);
        UI_Value value(0.0f);
        button.setValue(&value);
        UI_ReasonRecorder heard(value);
        pointer(button, true, PRESS, 100);
        pointer(button, true, DRAG, 100 - c.up);
        pointer(button, true, RELEASE, 100 - c.up);
        dispatch();
        EXPECT_NEAR(value.getFloat(), c.want, 1e-5) << c.max;
        EXPECT_EQ(heard.myReasons, (std::vector<int>{3, 2, 1}));
    }
}

TEST_F(UISliders, JogSlider)
{
    struct Case
    {
        const char *what;
        int width;
        unsigned state;
        int move;
        float wantValue, wantScale;
        std::vector<int> valueReasons, scaleReasons;
    } cases[] = {
        // The plane follows the pointer: 10 pixels right lowers the value
        // by 10, reason 2 on each motion and 1 at the release.
        {"jog right", 300, 0, 10, 90.0f, 0.5f, {2, 1}, {}},
        {"jog left", 300, 0, -4, 104.0f, 0.5f, {2, 1}, {}},
        // Ctrl sweeps the scale's range over at most 100 pixels.
        {"scale wide", 300, RE_Event::CTRL_KEY, 10, 100.0f, 0.575f, {}, {2, 1}},
        {"scale wide down", 300, RE_Event::CTRL_KEY, -10, 100.0f, 0.425f, {}, {2, 1}},
        {"scale narrow", 50, RE_Event::CTRL_KEY, 10, 100.0f, 0.65f, {}, {2, 1}},
        // A release without motion still announces once.
        {"no motion", 300, 0, 0, 100.0f, 0.5f, {1}, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_SliderInfinite jog(false, new SizedLook(20, 14), c.width, 14);
        UI_Value value(100.0f);
        UI_ScrollValue scale(0.01f, 0.1f, 0.25f, 1.0f);
        scale.setFloat(0.5f);
        jog.setValue(&value);
        jog.setScaleValue(&scale);
        UI_ReasonRecorder heardValue(value), heardScale(scale);
        RE_Event press(jog.getAddress(), RE_Event::MIDDLE_PRESS, nullptr, c.state, 100, 5);
        jog.middlePress(press);
        RE_Event motion(jog.getAddress(), RE_Event::MOTION, nullptr, c.state, 100 + c.move, 5);
        jog.middleDrag(motion);
        jog.middleRelease(motion);
        dispatch();
        EXPECT_NEAR(value.getFloat(), c.wantValue, 1e-4);
        EXPECT_EQ(heardValue.myReasons, c.valueReasons);
        EXPECT_NEAR(scale.getFloat(), c.wantScale, 1e-5);
        EXPECT_EQ(heardScale.myReasons, c.scaleReasons);
    }
}

TEST_F(UISliders, StepButton)
{
    struct Case
    {
        const char *what;
        int direction;
        float start;
        unsigned state;
        float want;
        bool enabledAfter;
    } cases[] = {
        {"small up", UI_StepButton::SMALL_UP, 50, 0, 51, true},
        {"large with Shift", UI_StepButton::SMALL_UP, 50, RE_Event::SHIFT_KEY, 60, true},
        {"down to the minimum", UI_StepButton::SMALL_DOWN, 1, 0, 0, false},
        {"large down clamps", UI_StepButton::LARGE_DOWN, 4, 0, 0, false},
        {"up to the maximum", UI_StepButton::SMALL_UP, 99.5f, 0, 100, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_StepButton button(new SizedLook(14, 14), c.direction, 14, 14);
        UI_ScrollValue value(1, 10, 0, 100);
        value.setFloat(c.start);
        button.setValue(&value);
        EXPECT_TRUE(button.isEnabled());
        UI_ReasonRecorder heard(value);
        button.setLocated(true);    // the pointer is over the button
        RE_Event press(button.getAddress(), RE_Event::LEFT_PRESS, nullptr, c.state, 5, 5);
        button.leftPress(press);
        RE_Event release(button.getAddress(), RE_Event::LEFT_RELEASE, nullptr, c.state, 5, 5);
        button.leftRelease(release);
        dispatch();
        EXPECT_FLOAT_EQ(value.getFloat(), c.want);
        EXPECT_EQ(button.isEnabled(), c.enabledAfter);
        ASSERT_FALSE(heard.myReasons.empty());
        EXPECT_EQ(heard.myReasons.back(), UI_VALUE_CHANGED);
    }

    // A button at the end of its range starts disabled.
    UI_StepButton top(nullptr, UI_StepButton::SMALL_UP, 14, 14);
    UI_ScrollValue full(1, 10, 0, 100);
    full.setFloat(100);
    top.setValue(&full);
    EXPECT_FALSE(top.isEnabled());
}
