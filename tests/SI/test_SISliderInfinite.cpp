// The standard jog slider: the theme's jog-slider look of its orientation,
// drawing from the scroll and scale values it was given, with the tick
// spacings passed on; jogging moves the value the ticks follow. The
// standard infinite scroll area: the values and sliders its flags make,
// its layout, "go_home" and the centre button's command.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "LO_SliderInfinite.h"
#include "RE_Event.h"
#include "SI_IconButton.h"
#include "SI_ScrollInfinite.h"
#include "SI_SliderInfinite.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_ScrollInfinite.h"
#include "SI_TestSupport.h"
#include "UI_ScrollValue.h"
#include "UI_Value.h"

namespace {

class SISliderInfinite : public SI_WidgetFixture
{
};

} // namespace

TEST_F(SISliderInfinite, ThemeLookFollowsTheValues)
{
    for (bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        UI_Value scroll(100.0f), other(7.0f);
        UI_ScrollValue scale(0.01f, 0.1f, 0.25f, 1.0f);
        SI_SliderInfinite jog(vertical, &scroll, &scale, nullptr, 200, 20);
        LO_SliderInfinite *look = jog.getSliderLook();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->isVertical(), vertical);
        EXPECT_EQ(look->getOffsetValue(), &scroll);
        EXPECT_EQ(look->getScaleValue(), &scale);

        jog.setMajorTicks(50);
        jog.setMinorTicks(10);
        jog.setTickOffset(3);
        EXPECT_EQ(look->getLineSpacing(), 50);
        EXPECT_EQ(look->getTickSpacing(), 10);
        EXPECT_EQ(look->getPixelOffset(), 3);

        // Attaching a value makes it the one the ticks follow.
        jog.setValue(&other);
        EXPECT_EQ(look->getOffsetValue(), &other);
        jog.setValue(&scroll);
        jog.setScaleValue(&scale);
        EXPECT_EQ(look->getOffsetValue(), &scroll);

        RE_Event press(jog.getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 50, 50);
        jog.leftPress(press);
        RE_Event motion(jog.getAddress(), RE_Event::MOTION, nullptr, 0, 56, 56);
        jog.leftDrag(motion);
        jog.leftRelease(motion);
        EXPECT_FLOAT_EQ(look->getOffsetValue()->getFloat(), 94.0f);
    }

    // A look given by the caller is kept as it is.
    UI_Value scroll(0.0f);
    SI_SliderInfinite plain(false, &scroll, nullptr, new SI_FillLook(UT_Color(UT_Color::RGB, 0, 0, 0)), 100, 20);
    EXPECT_EQ(plain.getSliderLook(), nullptr);
    plain.setMajorTicks(20);
}

namespace {

class SIScrollInfinite : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CMD_Manager::start());
        ASSERT_TRUE(CMD_Manager::get()->registerCommand(
            "Go Center", "Movement", CMD_Command::INTERP_MESSAGE, "ui_action go_center", false));
    }
    void TearDown() override
    {
        UI_Button::setCommandRunner(nullptr);
        CMD_Manager::stop();
        SI_WidgetFixture::TearDown();
    }
};

const CMD_Command *theRun = nullptr;

} // namespace

TEST_F(SIScrollInfinite, FlagsMakeValuesAndSliders)
{
    struct Case
    {
        int flags;
        bool scrollX, scrollY, scaleX, uniform, sliders;
    } cases[] = {
        {0x1303, true, true, true, true, false},
        {0x1333, true, true, true, true, true},
        {0x0301, true, false, true, false, false},
        // One jog slider without its partner is left out.
        {0x0013, true, true, false, false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        SI_ScrollInfinite area(nullptr, c.flags);
        UI_ScrollInfinite *content = area.getContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getScrollX() != nullptr, c.scrollX);
        EXPECT_EQ(content->getScrollY() != nullptr, c.scrollY);
        EXPECT_EQ(content->getScaleX() != nullptr, c.scaleX);
        if (c.scaleX)
        {
            EXPECT_EQ(content->getScaleX() == content->getScaleY(), c.uniform);
        }
        EXPECT_EQ(area.getHorizontalSlider() != nullptr, c.sliders);
        EXPECT_EQ(area.getVerticalSlider() != nullptr, c.sliders);
        EXPECT_EQ(area.getCenterButton() != nullptr, c.sliders);
        EXPECT_TRUE(content->isStretchHorizontal());
    }
}

TEST_F(SIScrollInfinite, LayoutHomeAndCenterButton)
{
    SI_ScrollInfinite area(nullptr, 0x1333);
    area.setSize(300, 200);
    area.layout();
    UI_ScrollInfinite *content = area.getContent();
    SI_SliderInfinite *h = area.getHorizontalSlider(), *v = area.getVerticalSlider();
    SI_IconButton *center = area.getCenterButton();
    // The vertical slider on the left, the horizontal one along the bottom,
    // the button in the corner and the content in the rest.
    EXPECT_EQ(v->getRequestedX(), content->getRequestedX() - v->getRequestedWidth());
    EXPECT_EQ(h->getRequestedY(), content->getRequestedY() + content->getRequestedHeight());
    EXPECT_EQ(center->getRequestedX(), v->getRequestedX());
    EXPECT_EQ(center->getRequestedY(), h->getRequestedY());
    EXPECT_EQ(h->getRequestedWidth(), content->getRequestedWidth());
    EXPECT_EQ(v->getRequestedHeight(), content->getRequestedHeight());
    EXPECT_GT(content->getRequestedWidth(), 0);

    // Zooming one scale changes both axes.
    UI_Value *scale = content->getScaleX();
    content->zoomOut();
    EXPECT_FLOAT_EQ(content->getScaleY()->getFloat(), 0.95f);
    content->getScrollX()->setFloat(40);
    UI_Action home(area.getAddress(), UI_Action::GO_HOME);
    area.handleMessage(&home);
    EXPECT_FLOAT_EQ(content->getScrollX()->getFloat(), 0);
    EXPECT_FLOAT_EQ(scale->getFloat(), 1);

    // The centre button runs "Go Center" of "Movement".
    ASSERT_NE(center->getCommand(), nullptr);
    UI_Button::setCommandRunner([](const CMD_Command *command, const MSG_Address &, int) {
        theRun = command;
        return true;
    });
    center->setLocated(true);
    RE_Event press(center->getAddress(), RE_Event::LEFT_PRESS, nullptr, 0, 2, 2);
    center->leftPress(press);
    RE_Event release(center->getAddress(), RE_Event::LEFT_RELEASE, nullptr, 0, 2, 2);
    center->leftRelease(release);
    ASSERT_NE(theRun, nullptr);
    EXPECT_STREQ(theRun->getName(), "Go Center");
    EXPECT_STREQ(theRun->getContext(), "Movement");
}
