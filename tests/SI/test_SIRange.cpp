// The range control: a low field, the two-knob slider and a high field
// over one two-element vector, side by side; typing into a field moves the
// slider; a value that is no vector leaves the fields empty; the part
// looks with and without the caller's slider look.

#include "LO_CenterRange.h"
#include "SI_Looks.h"
#include "SI_Range.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "UI_Range.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <string>
#include <vector>

namespace {

class SIRange : public SI_WidgetFixture
{
protected:
    static std::string shown(SI_TextEditField *field)
    {
        return SIshownText(field->getTextEdit());
    }
    // Where a knob stands along the track, 0 at its start and 1 at its end.
    static float fraction(const UI_Range &slider, int position)
    {
        return float(position - slider.getTrackStart()) /
               float(slider.getTrackEnd() - slider.getTrackStart());
    }
};

} // namespace

TEST_F(SIRange, FieldsAndSliderShareTheVector)
{
    UI_Vector range(std::vector<float>{10.0f, 60.0f});
    SI_Range control(&range, nullptr, 0.0f, 100.0f);
    control.setSize(300, 0);
    control.layout();
    UI_Range *slider = control.getSlider();
    // The parts hold the vector, the control none.
    EXPECT_EQ(control.getValue(), nullptr);
    EXPECT_EQ(slider->getValue(), &range);
    EXPECT_EQ(control.getLowField()->getTextEdit()->getValue(), range.getElement(0));
    EXPECT_EQ(control.getHighField()->getTextEdit()->getValue(), range.getElement(1));
    EXPECT_EQ(shown(control.getLowField()), "10");
    EXPECT_EQ(shown(control.getHighField()), "60");
    EXPECT_NEAR(fraction(*slider, slider->getLowPosition()), 0.1f, 0.01f);
    EXPECT_NEAR(fraction(*slider, slider->getHighPosition()), 0.6f, 0.01f);

    // Typing 20 into the low field moves the slider's low end.
    UI_TextEdit *low = control.getLowField()->getTextEdit();
    low->setText("20");
    low->focusOut();
    SIdispatch();
    EXPECT_FLOAT_EQ(range.getFloatElement(0), 20.0f);
    EXPECT_FLOAT_EQ(range.getFloatElement(1), 60.0f);
    EXPECT_NEAR(fraction(*slider, slider->getLowPosition()), 0.2f, 0.01f);

    // A change of the vector shows in both fields.
    range.setFloatElement(30.0f, 0);
    range.setFloatElement(70.0f, 1);
    range.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_EQ(shown(control.getLowField()), "30");
    EXPECT_EQ(shown(control.getHighField()), "70");
    EXPECT_NEAR(fraction(*slider, slider->getHighPosition()), 0.7f, 0.01f);

    // The interval changes, not the chosen range.
    control.setRange(0.0f, 200.0f);
    float min, max;
    slider->getRange(min, max);
    EXPECT_FLOAT_EQ(max, 200.0f);
    EXPECT_FLOAT_EQ(range.getFloatElement(1), 70.0f);
}

TEST_F(SIRange, ValueThatIsNoVector)
{
    UI_Range *slider;
    UI_Vector range(std::vector<float>{1.0f, 2.0f});
    UI_Value plain(5.0f);
    SI_Range control(&range, nullptr, 0.0f, 100.0f);
    slider = control.getSlider();
    control.setValue(&plain);
    EXPECT_EQ(slider->getValue(), &plain);
    EXPECT_EQ(control.getValue(), &plain);
    EXPECT_EQ(control.getLowField()->getTextEdit()->getValue(), nullptr);
    EXPECT_EQ(control.getHighField()->getTextEdit()->getValue(), nullptr);
}

TEST_F(SIRange, LooksAndLayout)
{
    UI_Vector range(std::vector<float>{10.0f, 60.0f});
    SI_Looks *looks = SI_Looks::get();
    ASSERT_NE(looks, nullptr);
    LO_Look *thumb = looks->getLook(SI_Looks::THUMB);
    LO_Look *separator = looks->getLook(SI_Looks::SEPARATOR_H);

    // The theme's range look, no separator between the knobs.
    SI_Range plain(&range, nullptr, 0.0f, 100.0f);
    EXPECT_NE(dynamic_cast<LO_CenterRange *>(plain.getSlider()->getLook()), nullptr);
    EXPECT_EQ(plain.getSlider()->getPieceLook(0), thumb);
    EXPECT_EQ(plain.getSlider()->getPieceLook(1), nullptr);
    EXPECT_EQ(plain.getSlider()->getPieceLook(2), thumb);
    EXPECT_EQ(plain.getSlider()->getPieceLook(3), nullptr);

    // The caller's look with the separator as the second part look.
    LO_Look *ramp = looks->getLook(SI_Looks::GREY_RAMP_H);
    SI_Range grey(&range, ramp, 0.0f, 100.0f);
    EXPECT_EQ(grey.getSlider()->getLook(), ramp);
    EXPECT_EQ(grey.getSlider()->getPieceLook(1), separator);

    // Low field, slider, high field, 1 pixel apart; the slider takes the
    // spare width and all three the full height.
    ASSERT_EQ(plain.getNumChildren(), 3);
    UI_Feel *low = plain.getChild(0), *slider = plain.getChild(1), *high = plain.getChild(2);
    EXPECT_EQ(low, plain.getLowField());
    EXPECT_EQ(slider, plain.getSlider());
    EXPECT_EQ(high, plain.getHighField());
    for (int width : {200, 320})
    {
        plain.setSize(width, 0);
        plain.layout();
        int l = 0, b = 0, r = 0, t = 0;
        plain.getLookBorders(l, b, r, t);
        EXPECT_EQ(low->getRequestedX(), l);
        EXPECT_EQ(slider->getRequestedX(), low->getRequestedX() + low->getRequestedWidth() + 1);
        EXPECT_EQ(high->getRequestedX(), slider->getRequestedX() + slider->getRequestedWidth() + 1);
        EXPECT_EQ(high->getRequestedX() + high->getRequestedWidth(), width - r);
        for (UI_Feel *part : {low, slider, high})
            EXPECT_EQ(part->getRequestedHeight(), plain.getRequestedHeight() - t - b);
        EXPECT_EQ(low->getRequestedWidth(), high->getRequestedWidth());
    }
}
