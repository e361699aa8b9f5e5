#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The colour pickers: the rendered picker base (mapping, margins, pan and
// zoom), the colour-space binder in both directions, the pointer positions
// of every picker and the numbers they write, the HSV panels, and one click
// on an HSV rectangle with the real pointer through XTEST (that suite moves
// the pointer, so it runs under the input lock).

#include "LO_ConstantLum.h"
#include "LO_SatValSquare.h"
#include "LO_TwoHueCircles.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_CLUEdit.h"
#include "SI_CLUSquare.h"
#include "SI_HSArc.h"
#include "SI_HSCircle.h"
#include "SI_HSVCircle.h"
#include "SI_HSVColorPicker.h"
#include "SI_HSVRectangle.h"
#include "SI_HSVSquare.h"
#include "SI_HueRotate.h"
#include "SI_PanRendered.h"
#include "SI_RGBtoYYY.h"
#include "SI_SVSquare.h"
#include "SI_TestSupport.h"
#include "UI_ActionSetValue.h"
#include "UI_Color.h"
#include "UI_Slider.h"
#include "UI_Vector.h"
#include "UT_Color.h"

#include <X11/extensions/XTest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the notices of a value by reason.
class Counter : public UI_Feel
{
public:
    explicit Counter(UI_Value *value) : UI_Feel(nullptr, 1, 1) { setValue(value); }
    ~Counter() override { setValue(nullptr); }
    void valueChanged(int reason) override
    {
        if (reason >= 0 && reason < 6)
            ++seen[reason];
        if (reason == UI_VALUE_CHANGED && myDone)
            myDone();
    }
    void clear()
    {
        for (int &n : seen)
            n = 0;
    }
    int seen[6] = {0, 0, 0, 0, 0, 0};
    // Runs at every final change.
    std::function<void()> myDone;
};

std::vector<float>
floatsOf(const UI_Value &value)
{
    std::vector<float> out;
    value.getFloatVector(out);
    return out;
}

RE_Event
ev(int type, int x, int y, int data = 0)
{
    RE_Event event(MSG_Address(), type, nullptr, 0, x, y);
    event.setData(data);
    return event;
}

class SIPickers : public SI_WidgetFixture
{
protected:
    static constexpr UT_Color theBlack = UT_Color(UT_Color::RGB, 0, 0, 0);

    static void dispatch()
    {
        if (MSG_Queue *queue = MSG_Queue::get())
            for (int i = 0; i < 4; ++i)
                queue->dispatch(0);
    }
    // A press, no motion and a release at one place.
    template <class F>
    static void click(F &feel, int x, int y, int data = 0)
    {
        RE_Event press = ev(RE_Event::LEFT_PRESS, x, y, data);
        feel.leftPress(press);
        RE_Event release = ev(RE_Event::LEFT_RELEASE, x, y, data);
        feel.leftRelease(release);
    }
    template <class F>
    static void drag(F &feel, int x0, int y0, int x1, int y1, int data = 0)
    {
        RE_Event press = ev(RE_Event::LEFT_PRESS, x0, y0, data);
        feel.leftPress(press);
        RE_Event move = ev(RE_Event::MOTION, x1, y1, data);
        feel.leftDrag(move);
        RE_Event release = ev(RE_Event::LEFT_RELEASE, x1, y1, data);
        feel.leftRelease(release);
    }
    static std::unique_ptr<UI_ActionSetValue> zoom(int type, const char *name, int n)
    {
        auto action = std::make_unique<UI_ActionSetValue>(type);
        action->setName(name);
        action->addValue(UT_Value(n));
        return action;
    }
};

// Records the cursors it is asked to show.
class PanProbe : public SI_PanRendered
{
public:
    using SI_PanRendered::SI_PanRendered;
    void pushCursor(int cursor, const MSG_Address &) override { cursors.push_back(cursor); }
    void popCursor() override { cursors.push_back(-1); }
    std::vector<int> cursors;
};

::testing::AssertionResult
sameView(const SI_PanRendered::Rect &a, float x, float y, float w, float h)
{
    if (std::fabs(a.x - x) < 1e-5f && std::fabs(a.y - y) < 1e-5f && std::fabs(a.w - w) < 1e-5f
        && std::fabs(a.h - h) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "view (" << a.x << ", " << a.y << ", " << a.w << ", "
                                         << a.h << ") instead of (" << x << ", " << y << ", "
                                         << w << ", " << h << ")";
}

} // namespace

// ---------------------------------------------------------------------------
// The rendered picker base

// Zooming in whole steps: set_value n shows the whole range for 0 and 1
// and a quarter for -4; increments go from the whole range to a half and
// a third, a decrement back to a half; the name is matched in any letter
// case, another name changes nothing; the rendered look is told.
TEST_F(SIPickers, ZoomSteps)
{
    struct Step
    {
        int type;
        const char *name;
        int n;
        float w;
    } steps[] = {
        {UI_Action::SET_VALUE, "zoom_factor", -4, 0.25f},
        {UI_Action::SET_VALUE, "zoom_factor", 0, 1.0f},
        {UI_Action::SET_VALUE, "zoom_factor", -4, 0.25f},
        {UI_Action::SET_VALUE, "Zoom_Factor", 1, 1.0f},
        {UI_Action::INCREMENT_VALUE, "ZOOM_FACTOR", 1, 0.5f},
        {UI_Action::INCREMENT_VALUE, "zoom_factor", 1, 1.0f / 3},
        {UI_Action::SET_VALUE, "zoom", -4, 1.0f / 3},
        {UI_Action::DECREMENT_VALUE, "zoom_factor", 1, 0.5f},
        {UI_Action::DECREMENT_VALUE, "zoom_factor", 1, 1.0f},
    };
    auto *look = new LO_SatValSquare(SI_PanRendered::attributeSet(5), 0.0f, 0x07);
    SI_PanRendered feel(look, 100, 100);
    for (const Step &s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.type << " " << s.name << " " << s.n);
        std::unique_ptr<UI_ActionSetValue> action = zoom(s.type, s.name, s.n);
        delete feel.handleMessage(action.get());
        EXPECT_NEAR(feel.getView().w, s.w, 1e-5f);
        EXPECT_NEAR(feel.getView().h, s.w, 1e-5f);
        // Inside the range.
        EXPECT_GE(feel.getView().x, 0.0f);
        EXPECT_LE(feel.getView().x + feel.getView().w, 1.0f + 1e-5f);
        float rect[4];
        look->getParameterRect(rect);
        EXPECT_TRUE(sameView(feel.getView(), rect[0], rect[1], rect[2], rect[3]));
    }
}

// The picture follows the middle button; a step below 0.00001 moves
// nothing; a view as large as the range stays where it is.
TEST_F(SIPickers, Pan)
{
    PanProbe feel(new SI_FillLook(theBlack), 100, 100);
    feel.setView(0.0f, 0.0f, 0.5f, 0.5f);
    RE_Event press = ev(RE_Event::MIDDLE_PRESS, 50, 50);
    feel.middlePress(press);
    RE_Event move = ev(RE_Event::MOTION, 40, 60);
    feel.middleDrag(move);
    EXPECT_TRUE(sameView(feel.getView(), 0.05f, 0.05f, 0.5f, 0.5f));
    RE_Event release = ev(RE_Event::MIDDLE_RELEASE, 40, 60);
    feel.middleRelease(release);
    EXPECT_TRUE(sameView(feel.getView(), 0.05f, 0.05f, 0.5f, 0.5f));
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    // The hand while panning.
    EXPECT_EQ(feel.cursors, (std::vector<int>{5, -1}));

    // A pixel moves a view 0.0001 wide by a millionth.
    feel.setView(0.5f, 0.5f, 0.0001f, 0.0001f);
    feel.middlePress(press);
    RE_Event tiny = ev(RE_Event::MOTION, 49, 51);
    feel.middleDrag(tiny);
    EXPECT_EQ(feel.getView().x, 0.5f);
    EXPECT_EQ(feel.getView().y, 0.5f);
    // The pointer was taken all the same: the next step counts from here.
    RE_Event further = ev(RE_Event::MOTION, 39, 51);
    feel.middleDrag(further);
    EXPECT_NEAR(feel.getView().x, 0.5f + 0.00001f, 1e-7f);
    feel.middleRelease(further);

    feel.setView(0.0f, 0.0f, 1.0f, 1.0f);
    feel.middlePress(press);
    feel.middleDrag(move);
    feel.middleRelease(move);
    EXPECT_TRUE(sameView(feel.getView(), 0.0f, 0.0f, 1.0f, 1.0f));
}

// Pixels and values with margins, world y upward; no inner width gives
// the view's origin.
TEST_F(SIPickers, MappingWithMargins)
{
    SI_PanRendered feel(new SI_FillLook(theBlack), 100, 50);
    feel.setMargins(4, 2);
    feel.setView(10.0f, 20.0f, 2.0f, 4.0f);
    int px, py;
    feel.valueToPixel(10.0f, 20.0f, px, py);
    EXPECT_EQ(px, 4);
    EXPECT_EQ(py, 48);
    feel.valueToPixel(12.0f, 24.0f, px, py);
    EXPECT_EQ(px, 96);
    EXPECT_EQ(py, 2);
    float u, v;
    feel.pixelToValue(50, 25, u, v);
    EXPECT_NEAR(u, 11.0f, 1e-5f);
    EXPECT_NEAR(v, 22.0f, 1e-5f);
    int w, h;
    feel.getNaturalSize(w, h);
    EXPECT_EQ(w, 100 + 8);
    EXPECT_EQ(h, 50 + 4);

    SI_PanRendered narrow(new SI_FillLook(theBlack), 10, 10);
    narrow.setMargins(5, 0);
    narrow.setView(3.0f, 0.0f, 1.0f, 1.0f);
    narrow.pixelToValue(7, 5, u, v);
    EXPECT_EQ(u, 3.0f);
}

// With margins 0 the picker draws exactly like a plain feel of the same
// look; with margins the look is drawn inside them and the margins take
// the look's background.
TEST_F(SIPickers, MarginsOnTheWindow)
{
    const UT_Color red(UT_Color::RGB, 1, 0, 0);
    auto drawn = [&](UI_Feel &feel) {
        feel.setGeometry(4, 4, 30, 20);
        feel.setOpen(true);
        beginWhite();
        feel.draw(*r);
        std::vector<unsigned long> px = endAndRead();
        feel.setOpen(false);
        return px;
    };
    UI_Feel plain(new SI_FillLook(red), 30, 20);
    SI_PanRendered picker(new SI_FillLook(red), 30, 20);
    EXPECT_EQ(drawn(picker), drawn(plain));

    SI_PanRendered framed(new SI_FillLook(red), 30, 20);
    framed.setMargins(3, 2);
    std::vector<unsigned long> px = drawn(framed);
    EXPECT_EQ(at(px, 4 + 3, 4 + 2), pixelOf(red));
    EXPECT_EQ(at(px, 4 + 26, 4 + 17), pixelOf(red));
    // The fill look has no attributes: the margins show black.
    EXPECT_EQ(at(px, 4 + 1, 4 + 10), pixelOf(theBlack));
    EXPECT_EQ(at(px, 4 + 15, 4 + 19), pixelOf(theBlack));
    EXPECT_EQ(at(px, 2, 2), white);
}

// ---------------------------------------------------------------------------
// The colour-space binder

// Attaching fills the inner vector at once and tells its listeners with
// reason 5; outer RGB above 1 shows clamped; alpha and opacity pass
// through both ways.
TEST_F(SIPickers, BinderAttachAndPassThrough)
{
    UI_Vector outer(std::vector<float>{1.5f, 0.2f, 0.2f, 0.7f, 0.8f});
    SI_RGBtoYYY binder(UT_Color::HSV, 5, 0, nullptr);
    Counter inner(binder.getInner());
    inner.clear();
    binder.setValue(&outer);
    std::vector<float> hsv = floatsOf(*binder.getInner());
    ASSERT_EQ(hsv.size(), 5u);
    EXPECT_NEAR(hsv[0], 0.0f, 1e-4f);
    EXPECT_NEAR(hsv[1], 0.8f, 1e-5f);
    EXPECT_NEAR(hsv[2], 1.0f, 1e-5f);
    EXPECT_EQ(hsv[3], 0.7f);
    EXPECT_EQ(hsv[4], 0.8f);
    dispatch();
    EXPECT_EQ(inner.seen[UI_VALUE_NEW], 1);

    // An edit of the inner colour (a drag step) writes the clamped RGB and
    // keeps alpha and opacity.
    binder.getInner()->setFloatElement(120.0f, 0);
    binder.getInner()->changed(nullptr, UI_VALUE_ACTIVE);
    dispatch();
    std::vector<float> rgb = floatsOf(outer);
    ASSERT_EQ(rgb.size(), 5u);
    EXPECT_NEAR(rgb[0], 0.2f, 1e-5f);
    EXPECT_NEAR(rgb[1], 1.0f, 1e-5f);
    EXPECT_NEAR(rgb[2], 0.2f, 1e-5f);
    EXPECT_EQ(rgb[3], 0.7f);
    EXPECT_EQ(rgb[4], 0.8f);
    binder.setValue(nullptr);
}

// A drag step of the outer value that leaves the colour within 0.00001
// tells nobody inside; the same change as a final step always does.
TEST_F(SIPickers, BinderTolerance)
{
    UI_Vector outer(std::vector<float>{0.2f, 0.4f, 0.6f});
    SI_RGBtoYYY binder(UT_Color::HSV, 3, 0, nullptr);
    binder.setValue(&outer);
    Counter inner(binder.getInner());
    dispatch();
    inner.clear();
    struct Case
    {
        float red;
        int reason;
        int told;
    } cases[] = {
        {std::nextafter(0.2f, 1.0f), UI_VALUE_ACTIVE, 0},
        {std::nextafter(0.2f, 1.0f), UI_VALUE_CHANGED, 1},
        {0.25f, UI_VALUE_ACTIVE, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.red << " " << c.reason);
        inner.clear();
        outer.setFloatElement(c.red, 0);
        outer.changed(nullptr, c.reason);
        dispatch();
        EXPECT_EQ(inner.seen[c.reason], c.told);
    }
    binder.setValue(nullptr);
}

// Without an outer value an inner change writes nothing anywhere.
TEST_F(SIPickers, BinderWithoutOuterValue)
{
    UI_Vector bystander(std::vector<float>{0.1f, 0.2f, 0.3f});
    SI_RGBtoYYY binder(UT_Color::HSV, 3, 0, nullptr);
    binder.setValue(&bystander);
    binder.setValue(nullptr);
    binder.getInner()->setFloatElement(200.0f, 0);
    binder.getInner()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(floatsOf(bystander), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

// ---------------------------------------------------------------------------
// Pointer positions to values

TEST_F(SIPickers, Rounding)
{
    float hue, saturation;
    SI_HSCircle::hueSaturationAt(0.456f, 0.0f, false, hue, saturation);
    EXPECT_FLOAT_EQ(saturation, 0.46f);
    EXPECT_EQ(hue, 0.0f);
    const float a = 123.45f * 3.1415927f / 180.0f;
    SI_HSCircle::hueSaturationAt(0.5f * std::cos(a), 0.5f * std::sin(a), false, hue, saturation);
    EXPECT_FLOAT_EQ(hue, 123.5f);
    EXPECT_FLOAT_EQ(saturation, 0.5f);
    EXPECT_FLOAT_EQ(SI_PanRendered::toTenths(123.45f), 123.5f);
    EXPECT_FLOAT_EQ(SI_PanRendered::toHundredths(0.456f), 0.46f);
    // Straight below the centre, and outside the disk.
    SI_HSCircle::hueSaturationAt(0.0f, -0.5f, false, hue, saturation);
    EXPECT_FLOAT_EQ(hue, -90.0f);
    SI_HSCircle::hueSaturationAt(0.0f, -0.5f, true, hue, saturation);
    EXPECT_FLOAT_EQ(hue, 270.0f);
    SI_HSCircle::hueSaturationAt(-3.0f, 0.0f, false, hue, saturation);
    EXPECT_FLOAT_EQ(hue, 180.0f);
    EXPECT_FLOAT_EQ(saturation, 1.0f);
}

// The circle: the centre, a press outside the disk, straight below; press
// and release both announce, the value lands on tenths and hundredths.
TEST_F(SIPickers, CirclePositions)
{
    UI_Vector hs(std::vector<float>{33.0f, 0.33f, 0.5f});
    SI_HSCircle circle(128, 128);
    circle.setValue(&hs);
    int left, bottom, right, top;
    circle.getLookBorders(left, bottom, right, top);
    const int innerW = 128 - left - right, innerH = 128 - top - bottom;
    const int cx = left + innerW / 2, cy = top + innerH / 2;
    struct Case
    {
        int x, y;
        float hue, saturation;
    } cases[] = {
        {cx, cy, 0.0f, 0.0f},
        {cx, 127, -90.0f, 1.0f},
        {0, cy, 180.0f, 1.0f},
        {cx + innerW / 4, cy, 0.0f, 0.5f},
        {cx, cy - innerH / 4, 90.0f, 0.5f},
    };
    Counter seen(&hs);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        seen.clear();
        click(circle, c.x, c.y);
        dispatch();
        EXPECT_FLOAT_EQ(hs.getFloatElement(0), c.hue);
        EXPECT_FLOAT_EQ(hs.getFloatElement(1), c.saturation);
        EXPECT_EQ(hs.getFloatElement(2), 0.5f);
        EXPECT_EQ(seen.seen[UI_VALUE_START], 2);
        EXPECT_EQ(seen.seen[UI_VALUE_CHANGED], 2);
    }
    // A drag to where it already is announces nothing in between.
    seen.clear();
    drag(circle, cx, cy, cx, cy);
    dispatch();
    EXPECT_EQ(seen.seen[UI_VALUE_ACTIVE], 0);
    circle.setValue(nullptr);
}

// The chroma square: its corners give the corners of -0.81 to 0.81, held
// into the feel; the luminance is never written.
TEST_F(SIPickers, CLUSquareCorners)
{
    UI_Vector clu(std::vector<float>{0.4f, 0.0f, 0.0f});
    SI_CLUSquare square(128, 128);
    square.setValue(&clu);
    int left, bottom, right, top;
    square.getLookBorders(left, bottom, right, top);
    struct Case
    {
        int x, y;
        float first, second;
    } cases[] = {
        {left, 128 - bottom, -0.81f, -0.81f},
        {128 - right, top, 0.81f, 0.81f},
        {-20, 300, -0.81f - 1.62f * float(left) / float(128 - left - right), -0.81f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        click(square, c.x, c.y);
        EXPECT_NEAR(clu.getFloatElement(1), c.first, 0.005f);
        EXPECT_NEAR(clu.getFloatElement(2), c.second, 0.005f + 1.62f / 128);
        EXPECT_FLOAT_EQ(clu.getFloatElement(1) * 100, std::round(clu.getFloatElement(1) * 100));
        EXPECT_EQ(clu.getFloatElement(0), 0.4f);
    }
    square.setValue(nullptr);
}

// The HSV rectangle: bottom row black at full saturation, the middle rows
// full colour, the top row white; hue across; the border pixels stay
// within 0 to 360 and 0 to 1. The right button picks as the left does.
TEST_F(SIPickers, HSVRectangleRows)
{
    UI_Vector hsv(std::vector<float>{0.0f, 0.0f, 0.0f});
    SI_HSVRectangle rect(100, 60);
    rect.setValue(&hsv);
    int left, bottom, right, top;
    rect.getLookBorders(left, bottom, right, top);
    const int w = 100 - left - right, h = 60 - top - bottom, half = h / 2;
    struct Case
    {
        int x, y;
        float hue, saturation, value;
    } cases[] = {
        {left, top + h - 1, 0.0f, 1.0f, 0.0f},
        {left + w - 1, top + h - half, 360.0f, 1.0f, 1.0f},
        {left, top + h - half - 1, 0.0f, 1.0f, 1.0f},
        {left + (w - 1) / 2, top, 180.0f * float((w - 1) / 2 * 2) / float(w - 1), 0.0f, 1.0f},
        // The border and beyond.
        {0, 59, 0.0f, 1.0f, 0.0f},
        {99, 0, 360.0f, 0.0f, 1.0f},
        {-40, 200, 0.0f, 1.0f, 0.0f},
    };
    for (bool rightButton : {false, true})
        for (const Case &c : cases)
        {
            SCOPED_TRACE(testing::Message() << rightButton << " " << c.x << "," << c.y);
            hsv.fillFloat(-1.0f, 3);
            if (rightButton)
            {
                RE_Event press = ev(RE_Event::RIGHT_PRESS, c.x, c.y);
                rect.rightPress(press);
                RE_Event release = ev(RE_Event::RIGHT_RELEASE, c.x, c.y);
                rect.rightRelease(release);
            }
            else
                click(rect, c.x, c.y);
            EXPECT_NEAR(hsv.getFloatElement(0), c.hue, 1e-4f);
            EXPECT_FLOAT_EQ(hsv.getFloatElement(1), c.saturation);
            EXPECT_FLOAT_EQ(hsv.getFloatElement(2), c.value);
            EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
        }
    rect.setValue(nullptr);
}

// The saturation-value square on an interior of 100 x 100: columns 0 to
// 0.99, rows 1 down to 0.01, all on hundredths; the border pixels hold
// at 0 and 1. The hue is never written.
TEST_F(SIPickers, SVSquareColumns)
{
    UI_Vector hsv(std::vector<float>{200.0f, 0.5f, 0.5f});
    SI_SVSquare probe(10, 10);
    int left, bottom, right, top;
    probe.getLookBorders(left, bottom, right, top);
    SI_SVSquare square(100 + left + right, 100 + top + bottom);
    square.setValue(&hsv);
    struct Case
    {
        int x, y;
        float saturation, value;
    } cases[] = {
        {left, top, 0.0f, 1.0f},
        {left + 99, top + 99, 0.99f, 0.01f},
        {left + 37, top + 63, 0.37f, 0.37f},
        {0, 0, 0.0f, 1.0f},
        {1000, 1000, 1.0f, 0.0f},
    };
    Counter seen(&hsv);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        seen.clear();
        click(square, c.x, c.y);
        dispatch();
        EXPECT_FLOAT_EQ(hsv.getFloatElement(1), c.saturation);
        EXPECT_FLOAT_EQ(hsv.getFloatElement(2), c.value);
        EXPECT_EQ(hsv.getFloatElement(0), 200.0f);
        EXPECT_EQ(seen.seen[UI_VALUE_START], 2);
    }
    // A value that is not a vector: nothing happens.
    UI_Value plain(0.5f);
    square.setValue(&plain);
    EXPECT_EQ(square.getVector(), nullptr);
    click(square, left + 10, top + 10);
    EXPECT_EQ(plain.getFloat(), 0.5f);
    square.setValue(nullptr);
}

// The colour strip: hue 0 on the first interior column and 360 on the
// last, full colours where the vertical parameter is 0.
TEST_F(SIPickers, ColorPickerStrip)
{
    SI_HSVColorPicker strip(64, 33);
    int left, bottom, right, top;
    strip.getLookBorders(left, bottom, right, top);
    const int innerW = 64 - left - right, innerH = 33 - top - bottom;
    float h, s, v;
    strip.hsvAt(left, top + innerH - 1, h, s, v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    strip.hsvAt(left + innerW - 1, top, h, s, v);
    EXPECT_FLOAT_EQ(h, 360.0f);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    if (innerH % 2 == 1)
    {
        strip.hsvAt(left, top + innerH / 2, h, s, v);
        EXPECT_FLOAT_EQ(s, 1.0f);
        EXPECT_FLOAT_EQ(v, 1.0f);
    }
    // A pick of a colour target takes the RGB under the pointer.
    UI_Color color;
    RE_Event event = ev(RE_Event::LEFT_PRESS, left, top + innerH - 1);
    EXPECT_EQ(strip.pickAccepts(color.getAddress(), event), &strip);
    strip.pickNotify(color.getAddress(), 3, event);
    std::vector<float> rgb;
    color.getComponents(rgb);
    EXPECT_EQ(rgb, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// The arc: dragging the start edge past the end wraps it a turn below;
// dragging the inside moves both edges and lifts them by 360 when they go
// below 0; the inner radius dragged past the outer stops there, the outer
// stops at the rim, and neither goes below the centre.
TEST_F(SIPickers, ArcEdges)
{
    SI_HSArc arc(128, 128);
    int left, bottom, right, top;
    arc.getLookBorders(left, bottom, right, top);
    const float innerW = float(128 - left - right), innerH = float(128 - top - bottom);
    // The pixel of a hue and saturation.
    auto pixel = [&](float hue, float saturation, int &x, int &y) {
        float a = hue * 3.1415927f / 180.0f;
        arc.valueToPixel(saturation * std::cos(a), saturation * std::sin(a), x, y);
    };
    (void)innerW;
    (void)innerH;
    struct Case
    {
        int part;
        float fromHue, fromSat, toHue, toSat;
        float start, end, inner, outer;
    } cases[] = {
        // The start edge dragged past the end.
        {SI_HSArc::START_EDGE, 30, 0.5f, 120, 0.5f, -240, 90, 0.2f, 0.8f},
        // The end edge dragged back across 0 (clockwise).
        {SI_HSArc::END_EDGE, 90, 0.5f, 20, 0.5f, 30, 380, 0.2f, 0.8f},
        // The inside dragged from 60 to 350: both down by 70, lifted by 360.
        {SI_HSArc::INSIDE, 60, 0.5f, 350, 0.5f, 320, 380, 0.2f, 0.8f},
        // The inner arc past the outer one, the outer beyond the rim, the
        // inner towards the centre.
        {SI_HSArc::INNER_ARC, 60, 0.2f, 60, 0.9f, 30, 90, 0.8f, 0.8f},
        {SI_HSArc::OUTER_ARC, 60, 0.5f, 60, 1.0f, 30, 90, 0.2f, 1.0f},
        {SI_HSArc::INNER_ARC, 60, 0.5f, 60, 0.0f, 30, 90, 0.0f, 0.8f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.part << " " << c.toHue << " " << c.toSat);
        UI_Vector hue(std::vector<float>{30.0f, 90.0f});
        UI_Vector sat(std::vector<float>{0.2f, 0.8f});
        arc.setRanges(&hue, &sat);
        int x0, y0, x1, y1;
        pixel(c.fromHue, c.fromSat, x0, y0);
        pixel(c.toHue, c.toSat, x1, y1);
        drag(arc, x0, y0, x1, y1, c.part);
        // The pixels hold the hues to within a degree or so at each end.
        EXPECT_NEAR(hue.getFloatElement(0), c.start, 3.0f);
        EXPECT_NEAR(hue.getFloatElement(1), c.end, 3.0f);
        EXPECT_NEAR(sat.getFloatElement(0), c.inner, 0.02f);
        EXPECT_NEAR(sat.getFloatElement(1), c.outer, 0.02f);
        EXPECT_LE(sat.getFloatElement(0), sat.getFloatElement(1));
        EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
        arc.setRanges(nullptr, nullptr);
    }
    // The inside counts only within both ranges, across 0 as well.
    UI_Vector hue(std::vector<float>{-30.0f, 30.0f});
    UI_Vector sat(std::vector<float>{0.2f, 0.8f});
    arc.setRanges(&hue, &sat);
    int x, y;
    pixel(350.0f, 0.5f, x, y);
    EXPECT_EQ(arc.partAt(SI_HSArc::INSIDE, x, y), SI_HSArc::INSIDE);
    pixel(180.0f, 0.5f, x, y);
    EXPECT_EQ(arc.partAt(SI_HSArc::INSIDE, x, y), 0);
    pixel(10.0f, 0.95f, x, y);
    EXPECT_EQ(arc.partAt(SI_HSArc::INSIDE, x, y), 0);
    EXPECT_EQ(arc.partAt(SI_HSArc::OUTER_ARC, x, y), SI_HSArc::OUTER_ARC);
    // A range that goes away is forgotten.
    {
        UI_Vector gone(std::vector<float>{0.0f, 1.0f});
        arc.setRanges(&hue, &gone);
    }
    EXPECT_EQ(arc.getSaturationRange(), nullptr);
    arc.setRanges(nullptr, nullptr);
}

// The pick pass finds the edges by their ids and the inside by its own.
TEST_F(SIPickers, ArcPickPass)
{
    UI_Container box(nullptr, nullptr, W, H);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
    auto *arc = new SI_HSArc(W, H);
    arc->setGeometry(0, 0, W, H);
    box.addChild(arc);
    UI_Vector hue(std::vector<float>{0.0f, 90.0f});
    UI_Vector sat(std::vector<float>{0.3f, 0.9f});
    arc->setRanges(&hue, &sat);
    box.setOpen(true);
    pump();
    auto pickAt = [&](float h, float s) {
        float a = h * 3.1415927f / 180.0f;
        int x, y;
        arc->valueToPixel(s * std::cos(a), s * std::sin(a), x, y);
        RE_Event event = ev(RE_Event::MOTION, x, y);
        int detail = -1;
        UI_Feel *found = box.findFeel(event, detail);
        return found == arc ? detail : -1;
    };
    EXPECT_EQ(pickAt(45.0f, 0.6f), SI_HSArc::INSIDE);
    EXPECT_EQ(pickAt(45.0f, 0.9f), SI_HSArc::OUTER_ARC);
    EXPECT_EQ(pickAt(45.0f, 0.3f), SI_HSArc::INNER_ARC);
    EXPECT_EQ(pickAt(90.0f, 0.6f), SI_HSArc::END_EDGE);
    EXPECT_EQ(pickAt(0.0f, 0.6f), SI_HSArc::START_EDGE);
    arc->setRanges(nullptr, nullptr);
}

// The dial: counter-clockwise on the screen increases the angle, in tenths
// of a degree, wrapping at 360; a press alone announces reason 3 and the
// release reason 1 with the number unchanged; the centre measures 360;
// crossing the left side changes the value by the small sweep only.
TEST_F(SIPickers, HueDial)
{
    SI_HueRotate dial(128, 128);
    int left, bottom, right, top;
    dial.getLookBorders(left, bottom, right, top);
    const int cx = left + (128 - left - right) / 2, cy = top + (128 - top - bottom) / 2;
    float radius, angle;
    dial.pointerToPolar(cx, cy, radius, angle);
    EXPECT_EQ(angle, 360.0f);
    EXPECT_EQ(radius, 0.0f);
    struct Case
    {
        float start;
        int x0, y0, x1, y1;
        float end;
    } cases[] = {
        {359.9f, cx + 286, cy, cx + 286, cy - 1, 0.1f},    // 0.2 counter-clockwise
        {359.9f, cx + 286, cy, cx + 286, cy + 1, 359.7f},  // 0.2 clockwise
        {0.0f, cx + 573, cy, cx + 573, cy + 1, 359.9f},    // -0.1
        {10.0f, cx - 100, cy - 1, cx - 100, cy + 1, 11.2f}, // across the left side
        {10.0f, cx, cy, cx, cy, 10.0f},                     // the centre
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.x1 - cx << "," << c.y1 - cy);
        UI_Value value(c.start);
        dial.setValue(&value);
        drag(dial, c.x0, c.y0, c.x1, c.y1);
        EXPECT_NEAR(value.getFloat(), c.end, 2e-4f);
        EXPECT_GE(value.getFloat(), 0.0f);
        EXPECT_LT(value.getFloat(), 360.0f);
        dial.setValue(nullptr);
    }
    // A full turn in steps comes back to the start.
    UI_Value value(42.0f);
    dial.setValue(&value);
    Counter seen(&value);
    RE_Event press = ev(RE_Event::LEFT_PRESS, cx + 50, cy);
    dial.leftPress(press);
    for (int step = 1; step <= 36; ++step)
    {
        float a = float(step) * 10.0f * 3.1415927f / 180.0f;
        RE_Event move = ev(RE_Event::MOTION, cx + int(std::lround(50 * std::cos(a))),
                           cy - int(std::lround(50 * std::sin(a))));
        dial.leftDrag(move);
    }
    RE_Event release = ev(RE_Event::LEFT_RELEASE, cx + 50, cy);
    dial.leftRelease(release);
    dispatch();
    EXPECT_NEAR(value.getFloat(), 42.0f, 2e-3f);
    EXPECT_EQ(seen.seen[UI_VALUE_START], 1);
    EXPECT_EQ(seen.seen[UI_VALUE_CHANGED], 1);
    // A press and release without motion: 3 then 1, the number kept.
    seen.clear();
    const float before = value.getFloat();
    click(dial, cx + 30, cy + 7);
    dispatch();
    EXPECT_EQ(value.getFloat(), before);
    EXPECT_EQ(seen.seen[UI_VALUE_START], 1);
    EXPECT_EQ(seen.seen[UI_VALUE_CHANGED], 1);
    dial.setValue(nullptr);
}

// What the pickers show of the current colour on the window: the xor
// cross-hair of the saturation-value square (none without a vector), and
// the marker rings, black at radius 5 and white at 4, of the circle and the
// rectangle.
TEST_F(SIPickers, MarkersOnTheWindow)
{
    auto drawn = [&](UI_Feel &feel) {
        feel.setGeometry(0, 0, W, H);
        feel.setOpen(true);
        beginWhite();
        feel.draw(*r);
        std::vector<unsigned long> px = endAndRead();
        feel.setOpen(false);
        return px;
    };
    {
        SI_SVSquare square(W, H);
        UI_Value plain(0.5f);
        square.setValue(&plain);
        std::vector<unsigned long> bare = drawn(square);
        UI_Vector hsv(std::vector<float>{0.0f, 0.5f, 0.25f});
        square.setValue(&hsv);
        std::vector<unsigned long> crossed = drawn(square);
        int cx, cy;
        square.valueToPixel(0.5f, 0.25f, cx, cy);
        int left, bottom, right, top;
        square.getLookBorders(left, bottom, right, top);
        const unsigned long all = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
        // Border to border, the crossing xored twice.
        for (int x = left; x < W - right; ++x)
        {
            if (x != cx)
            {
                EXPECT_EQ(at(crossed, x, cy), at(bare, x, cy) ^ all) << x;
            }
        }
        for (int y = top; y < H - bottom; ++y)
        {
            if (y != cy)
            {
                EXPECT_EQ(at(crossed, cx, y), at(bare, cx, y) ^ all) << y;
            }
        }
        EXPECT_EQ(at(crossed, cx, cy), at(bare, cx, cy));
        EXPECT_EQ(at(crossed, cx, top - 1), at(bare, cx, top - 1));
        EXPECT_EQ(at(crossed, W - right, cy), at(bare, W - right, cy));
        EXPECT_EQ(at(crossed, cx + 3, cy + 3), at(bare, cx + 3, cy + 3));
        square.setValue(nullptr);
    }
    const unsigned long black = pixelOf(theBlack);
    const unsigned long whitePixel = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    {
        SI_HSCircle circle(W, H);
        UI_Vector hs(std::vector<float>{90.0f, 0.5f});
        circle.setValue(&hs);
        std::vector<unsigned long> px = drawn(circle);
        int mx, my;
        circle.valueToPixel(0.0f, 0.5f, mx, my);
        EXPECT_EQ(at(px, mx + 5, my), black);
        EXPECT_EQ(at(px, mx + 4, my), whitePixel);
        EXPECT_EQ(at(px, mx, my - 5), black);
        circle.setValue(nullptr);
    }
    {
        SI_HSVRectangle rect(W, H);
        UI_Vector hsv(std::vector<float>{180.0f, 1.0f, 0.5f});
        rect.setValue(&hsv);
        std::vector<unsigned long> px = drawn(rect);
        int left, bottom, right, top;
        rect.getLookBorders(left, bottom, right, top);
        const int w = W - left - right, h = H - top - bottom, half = h / 2;
        const int mx = left + int(std::floor(float(w - 1) * 0.5f + 0.5f));
        const int my = top + h - int(std::floor(0.5f * float(half) + 0.5f)) - 1;
        EXPECT_EQ(at(px, mx - 5, my), black);
        EXPECT_EQ(at(px, mx - 4, my), whitePixel);
        rect.setValue(nullptr);
    }
}

// Dragging out of the colour strip hands the colour under the pointer to
// the drag colour and starts a drag with it.
TEST_F(SIPickers, ColorStripDrag)
{
    // As the widget module's start makes it.
    SI_HSVColorPicker::createDragColor();
    ASSERT_NE(SI_HSVColorPicker::getDragColor(), nullptr);
    UI_Container box(nullptr, nullptr, W, H);
    box.setWindow(new TEST_TopWindow(box.getAddress(), 0, 0, W, H));
    auto *strip = new SI_HSVColorPicker(W, H);
    strip->setGeometry(0, 0, W, H);
    box.addChild(strip);
    box.setOpen(true);
    pump();
    int left, bottom, right, top;
    strip->getLookBorders(left, bottom, right, top);
    RE_Event move = ev(RE_Event::MOTION, left, H - bottom - 1);
    strip->leftDrag(move);
    std::vector<float> rgb;
    SI_HSVColorPicker::getDragColor()->getComponents(rgb);
    EXPECT_EQ(rgb, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(UI_Feel::getGrabFeel(), strip);
    RE_Event release = ev(RE_Event::LEFT_RELEASE, left, H - bottom - 1);
    strip->cancelDrag(release);
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    SI_HSVColorPicker::destroyDragColor();
}

// ---------------------------------------------------------------------------
// Panels

// Panels of 4 and 5 components edit only hue, saturation and value; the
// rest passes through. Value 0 on the circle panel gives black whatever the
// circle shows.
TEST_F(SIPickers, CirclePanelPassesExtrasThrough)
{
    for (int count : {4, 5})
    {
        SCOPED_TRACE(count);
        std::vector<float> start{0.2f, 0.4f, 0.6f, 0.7f, 0.8f};
        start.resize(size_t(count));
        UI_Vector outer(start);
        SI_HSVCircle panel(count, 0);
        panel.setValue(&outer);
        ASSERT_NE(panel.getCircle(), nullptr);
        EXPECT_EQ(panel.getCircle()->getValue(), panel.getInner());
        // A click at the circle's centre: saturation 0, a grey of the value.
        int left, bottom, right, top;
        panel.getCircle()->getLookBorders(left, bottom, right, top);
        int c = left + (128 - left - right) / 2;
        click(*panel.getCircle(), c, c);
        dispatch();
        std::vector<float> rgb = floatsOf(outer);
        ASSERT_EQ(int(rgb.size()), count);
        EXPECT_NEAR(rgb[0], 0.6f, 1e-5f);
        EXPECT_NEAR(rgb[1], 0.6f, 1e-5f);
        EXPECT_NEAR(rgb[2], 0.6f, 1e-5f);
        for (int i = 3; i < count; ++i)
            EXPECT_EQ(rgb[size_t(i)], start[size_t(i)]);
        // The value slider's element to 0.
        ASSERT_NE(panel.getSlider(), nullptr);
        UI_Value *element = panel.getSlider()->getValue();
        ASSERT_EQ(element, panel.getInner()->getElement(2));
        panel.getInner()->setFloatElement(0.3f, 1);
        element->setFloat(0.0f);
        element->changed(panel.getSlider(), UI_VALUE_CHANGED);
        dispatch();
        rgb = floatsOf(outer);
        EXPECT_EQ(rgb[0], 0.0f);
        EXPECT_EQ(rgb[1], 0.0f);
        EXPECT_EQ(rgb[2], 0.0f);
        for (int i = 3; i < count; ++i)
            EXPECT_EQ(rgb[size_t(i)], start[size_t(i)]);
        panel.setValue(nullptr);
    }
}

// Moving the hue slider of the square panel changes the outer RGB and
// renders the square for the new hue.
TEST_F(SIPickers, SquarePanelHueSlider)
{
    UI_Vector outer(std::vector<float>{1.0f, 0.0f, 0.0f});
    SI_HSVSquare panel(3, 0);
    panel.setValue(&outer);
    ASSERT_NE(panel.getSlider(), nullptr);
    float low, high;
    panel.getSlider()->getRange(low, high);
    EXPECT_EQ(high, 360.0f);
    UI_Value *hue = panel.getSlider()->getValue();
    ASSERT_EQ(hue, panel.getInner()->getElement(0));
    hue->setFloat(120.0f);
    hue->changed(panel.getSlider(), UI_VALUE_CHANGED);
    dispatch();
    std::vector<float> rgb = floatsOf(outer);
    EXPECT_NEAR(rgb[0], 0.0f, 1e-5f);
    EXPECT_NEAR(rgb[1], 1.0f, 1e-5f);
    EXPECT_NEAR(rgb[2], 0.0f, 1e-5f);

    SI_SVSquare *square = panel.getSquare();
    auto *look = dynamic_cast<LO_SatValSquare *>(square->getLook());
    ASSERT_NE(look, nullptr);
    square->setGeometry(0, 0, W, H);
    square->setOpen(true);
    beginWhite();
    square->draw(*r);
    endAndRead();
    EXPECT_EQ(look->getHue(), 120.0f);
    EXPECT_FALSE(look->isDirty());
    hue->setFloat(240.0f);
    hue->changed(panel.getSlider(), UI_VALUE_CHANGED);
    dispatch();
    beginWhite();
    square->draw(*r);
    std::vector<unsigned long> px = endAndRead();
    EXPECT_EQ(look->getHue(), 240.0f);
    // The top-right corner of the field: saturation and value 1, pure blue,
    // under the cross-hair's row (which the colour at saturation and value
    // 1 puts there) in xor.
    int left, bottom, right, top;
    square->getLookBorders(left, bottom, right, top);
    EXPECT_EQ(at(px, W - right - 1, top),
              pixelOf(UT_Color(UT_Color::RGB, 0, 0, 1)) ^ pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1)));
    // Saturation 0 near value 1 on the left: a light grey where a click
    // picks it.
    const unsigned long light = at(px, left, top + 1);
    EXPECT_EQ(light & 0xff, (light >> 8) & 0xff);
    EXPECT_EQ(light & 0xff, (light >> 16) & 0xff);
    EXPECT_GE(light & 0xff, 0xf0u);
    float s, v;
    square->saturationValueAt(left, top + 1, s, v);
    EXPECT_EQ(s, 0.0f);
    EXPECT_GE(v, 0.97f);
    square->setOpen(false);
    panel.setValue(nullptr);
}

// The chroma panel: the square and the luminance slider work on one CLU
// vector; a change of luminance reaches the outer RGB.
TEST_F(SIPickers, ChromaPanel)
{
    UI_Vector outer(std::vector<float>{0.5f, 0.5f, 0.5f});
    SI_CLUEdit panel(0, 0);
    panel.setValue(&outer);
    ASSERT_NE(panel.getSquare(), nullptr);
    ASSERT_NE(panel.getSlider(), nullptr);
    EXPECT_EQ(panel.getSquare()->getValue(), panel.getInner());
    EXPECT_TRUE(panel.getSlider()->isReversed());
    UT_Color grey(UT_Color::RGB, 0.5f, 0.5f, 0.5f);
    grey.setType(UT_Color::CLU);
    EXPECT_NEAR(panel.getInner()->getFloatElement(0), grey[0], 1e-5f);
    UI_Value *lum = panel.getSlider()->getValue();
    ASSERT_EQ(lum, panel.getInner()->getElement(0));
    UT_Color lighter(UT_Color::RGB, 0.8f, 0.8f, 0.8f);
    lighter.setType(UT_Color::CLU);
    lum->setFloat(lighter[0]);
    lum->changed(panel.getSlider(), UI_VALUE_CHANGED);
    dispatch();
    // The grey of that luminance, as the colour class converts it back.
    UT_Color expected(UT_Color::CLU, lighter[0], panel.getInner()->getFloatElement(1),
                      panel.getInner()->getFloatElement(2));
    expected.setType(UT_Color::RGB);
    std::vector<float> rgb = floatsOf(outer);
    EXPECT_NEAR(rgb[0], 0.8f, 0.01f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[size_t(i)], expected[i], 1e-5f);
    panel.setValue(nullptr);
}

// ---------------------------------------------------------------------------
// The real pointer

class SIPickerInput : public SIPickers
{
};

// A click with the real pointer on a computed pixel of an HSV rectangle in
// a window: the pixel a quarter across and a quarter up from the bottom
// gives hue 90, full saturation and about half the value.
TEST_F(SIPickerInput, ClickOnTheRectangle)
{
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    const int wx = 100, wy = 100, ww = 200, wh = 80;
    UI_Container top(nullptr, nullptr, ww, wh);
    top.setPosition(wx, wy);
    auto *window = new TEST_TopWindow(top.getAddress(), wx, wy, ww, wh);
    top.setWindow(window);
    auto *rect = new SI_HSVRectangle(ww - 20, wh - 20);
    rect->setGeometry(10, 10, ww - 20, wh - 20);
    top.addChild(rect);
    UI_Vector hsv(std::vector<float>{0.0f, 0.0f, 0.0f});
    rect->setValue(&hsv);
    top.setOpen(true);
    XSync(dpy(), False);
    pump();
    ASSERT_TRUE(window->isViewable());

    int left, bottom, right, topBorder;
    rect->getLookBorders(left, bottom, right, topBorder);
    const int w = ww - 20 - left - right, h = wh - 20 - topBorder - bottom, half = h / 2;
    // Column (w - 1) / 4 of the interior, row f = (half - 1) / 2 from the
    // bottom.
    const int column = (w - 1) / 4, f = (half - 1) / 2;
    const int x = wx + 10 + left + column, y = wy + 10 + topBorder + (h - 1 - f);
    Display *d = dpy();
    XTestFakeMotionEvent(d, 0, x, y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    Counter seen(&hsv);
    seen.myDone = [] { MSG_Queue::get()->quit(0); };
    ASSERT_TRUE(runLoop());
    pump();
    EXPECT_NEAR(hsv.getFloatElement(0), float(column) / float(w - 1) * 360.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hsv.getFloatElement(1), 1.0f);
    EXPECT_NEAR(hsv.getFloatElement(2), float(f) / float(half - 1), 1e-5f);
    EXPECT_EQ(seen.seen[UI_VALUE_CHANGED], 1);
    rect->setValue(nullptr);
}
