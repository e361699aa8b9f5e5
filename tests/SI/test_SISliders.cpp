// The standard sliders: the pieces and their layout with and without a
// label, the clamp to the slider's range, the decimals of the track from
// the value one pixel stands for, the knob, and the range vector.

#include "LO_GrooveRange.h"
#include "LO_Range.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Slider.h"
#include "SI_SliderText.h"
#include "SI_TestSupport.h"
#include "SI_ValueSlider.h"
#include "SI_ValueSliderButton.h"
#include "UI_Slider.h"
#include "UI_SliderButton.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

class SISliders : public SI_WidgetFixture
{
};

// Lays the slider out so that its slider feel is the given width.
void
widenSliderTo(SI_SliderBase &slider, UI_Feel &feel, int pixels)
{
    slider.setSize(300, 0);
    slider.layout();
    int width = 300 + pixels - feel.getRequestedWidth();
    slider.setSize(width, 0);
    slider.layout();
}

} // namespace

TEST_F(SISliders, PiecesWithAndWithoutALabel)
{
    UI_Value value(0.5f);
    // Without a label the field and the slider are the container's own
    // children, in the frame of the complex widgets.
    SI_ValueSlider bare(nullptr, nullptr, nullptr, &value, 0, 0.0f, 1.0f, false);
    EXPECT_EQ(bare.getLabel(), nullptr);
    EXPECT_EQ(bare.getSliderArea(), nullptr);
    ASSERT_EQ(bare.getNumChildren(), 2);
    EXPECT_EQ(bare.getChild(0), bare.getTextField());
    EXPECT_EQ(bare.getChild(1), bare.getSliderFeel());
    EXPECT_NE(bare.getLook(), nullptr);
    SI_ValueSlider empty("", nullptr, nullptr, &value, 0, 0.0f, 1.0f, false);
    EXPECT_EQ(empty.getSliderArea(), nullptr);

    // With one: the label, then the slider area holding field and slider.
    UI_Value group(0);
    SI_ValueSlider labelled("Gain", &group, nullptr, &value, 0, 0.0f, 1.0f, false);
    ASSERT_NE(labelled.getLabel(), nullptr);
    ASSERT_NE(labelled.getSliderArea(), nullptr);
    EXPECT_EQ(labelled.getLook(), nullptr);
    ASSERT_EQ(labelled.getNumChildren(), 2);
    EXPECT_EQ(labelled.getChild(0), labelled.getLabel());
    EXPECT_EQ(labelled.getChild(1), labelled.getSliderArea());
    EXPECT_EQ(labelled.getSliderArea()->getChild(0), labelled.getTextField());
    EXPECT_EQ(labelled.getSliderArea()->getChild(1), labelled.getSliderFeel());
    EXPECT_GT(group.getInt(), 0);

    // Every piece shows the one value.
    EXPECT_EQ(labelled.getValue(), &value);
    EXPECT_EQ(labelled.getTextField()->getValue(), &value);
    EXPECT_EQ(labelled.getSliderFeel()->getValue(), &value);
    EXPECT_EQ(labelled.getTextField()->getInputType(), 2);

    // Laid out side by side, the field first, one pixel apart, in the
    // height of the row.
    labelled.setSize(300, 0);
    labelled.layout();
    UI_Feel *field = labelled.getTextField(), *slider = labelled.getSliderFeel();
    EXPECT_EQ(slider->getRequestedX(), field->getRequestedX() + field->getRequestedWidth() + 1);
    EXPECT_EQ(labelled.getRequestedWidth(), 300);
    EXPECT_GT(slider->getRequestedWidth(), 100);
    EXPECT_EQ(labelled.getSliderArea()->getRequestedX(),
              labelled.getLabel()->getRequestedWidth() + 2);

    // The slider button: the text field stretches, the button is vertical.
    SI_ValueSliderButton button("Size", nullptr, nullptr, &value, 0, 0.0f, 10.0f, false);
    ASSERT_NE(button.getButton(), nullptr);
    EXPECT_TRUE(button.getButton()->isVertical());
    EXPECT_EQ(button.getSliderArea()->getChild(1), button.getButton());
    EXPECT_EQ(button.getButton()->getValue(), &value);
    EXPECT_TRUE(button.getTextField()->isStretchHorizontal());
}

TEST_F(SISliders, ClampToTheRange)
{
    for (bool clamp : {true, false})
    {
        SCOPED_TRACE(clamp ? "clamped" : "unclamped");
        UI_Value value(0.5f);
        SI_ValueSlider slider(nullptr, nullptr, nullptr, &value, 200, 0.0f, 1.0f, clamp);
        slider.layout();
        SIdispatch();
        SI_ReasonRecorder other(&value);
        value.setFloat(1.5f);
        value.changed(nullptr, UI_VALUE_CHANGED);
        SIdispatch();
        if (clamp)
        {
            EXPECT_FLOAT_EQ(value.getFloat(), 1.0f);
            EXPECT_EQ(other.reasons, (std::vector<int>{UI_VALUE_CHANGED, UI_VALUE_CHANGED}));
            EXPECT_FALSE(slider.getSliderFeel()->isClamped());
        }
        else
        {
            EXPECT_FLOAT_EQ(value.getFloat(), 1.5f);
            EXPECT_EQ(other.reasons, (std::vector<int>{UI_VALUE_CHANGED}));
            // The knob stands at the end in the alternate look.
            EXPECT_TRUE(slider.getSliderFeel()->isClamped());
        }
    }

    // A new interval clamps at once, and so does a new range vector and a
    // change of it.
    UI_Value value(5.0f);
    SI_Slider slider("Level", nullptr, nullptr, &value, 200, 0.0f, 10.0f, false, true);
    slider.setRange(0.0f, 4.0f);
    EXPECT_FLOAT_EQ(value.getFloat(), 4.0f);
    UI_Vector range(std::vector<float>{1.0f, 3.0f});
    slider.setRangeValue(&range);
    EXPECT_FLOAT_EQ(value.getFloat(), 3.0f);
    range.setFloatElement(2.0f, 1);
    range.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_FLOAT_EQ(value.getFloat(), 2.0f);
    float min, max;
    slider.getSliderFeel()->getRange(min, max);
    EXPECT_FLOAT_EQ(max, 2.0f);
    // Inside the range nothing is written.
    SI_ReasonRecorder other(&value);
    value.setFloat(1.5f);
    value.changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_FLOAT_EQ(value.getFloat(), 1.5f);
    EXPECT_EQ(other.reasons.size(), 1u);
}

TEST_F(SISliders, DecimalsFromThePixelsOfTheRange)
{
    UI_Value value(0.0f);
    SI_ValueSlider slider(nullptr, nullptr, nullptr, &value, 0, 0.0f, 1.0f, false);
    UI_Slider *feel = slider.getSliderFeel();
    widenSliderTo(slider, *feel, 100);
    ASSERT_EQ(feel->getRequestedWidth(), 100);
    auto *track = dynamic_cast<LO_Range *>(feel->getLook());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getDecimals(), 3);
    // The knob takes 13 of the 100 pixels.
    EXPECT_FLOAT_EQ(feel->getKnobSize(), 0.13f);
    struct Case
    {
        float min, max;
        int decimals;
    } cases[] = {{0, 100, 0}, {0, 0.1f, 4}, {0, 1, 3}, {5, 5, 0}, {1, 0, 0}};
    for (const Case &c : cases)
    {
        slider.setRange(c.min, c.max);
        EXPECT_EQ(track->getDecimals(), c.decimals) << c.min << ".." << c.max;
    }
    // An integer field shows none.
    slider.setRange(0.0f, 1.0f);
    slider.setInputType(3);
    EXPECT_EQ(track->getDecimals(), 0);
    slider.setInputType(2);
    EXPECT_EQ(track->getDecimals(), 3);

    // The plain slider labels a grooved track only when asked to.
    for (bool show : {true, false})
    {
        auto *groove = new LO_GrooveRange(nullptr, 0x07);
        SI_Slider plain(nullptr, nullptr, groove, &value, 0, 0.0f, 1.0f, show, false);
        widenSliderTo(plain, *plain.getSliderFeel(), 100);
        plain.setRange(0.0f, 0.1f);
        EXPECT_EQ(groove->getDecimals(), show ? 4 : 0);
    }

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Edge
    {
        float min, max;
        int pixels, decimals;
    } edges[] = {
        {0, 1, 100, 3}, {0, 1, 0, 0},         {0, inf, 100, 0}, {nan, 1, 100, 0},
        {-inf, inf, 100, 0}, {0, 1e-30f, 100, 8}, {0, 1e6f, 10, 0},
    };
    for (const Edge &e : edges)
        EXPECT_EQ(SI_SliderBase::decimalsFor(e.min, e.max, e.pixels), e.decimals)
            << e.min << ".." << e.max << " over " << e.pixels;
}
