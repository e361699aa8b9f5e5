// The standard jog slider: the theme's jog-slider look of its orientation,
// drawing from the scroll and scale values it was given, with the tick
// spacings passed on; jogging moves the value the ticks follow.

#include "LO_SliderInfinite.h"
#include "RE_Event.h"
#include "SI_SliderInfinite.h"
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
