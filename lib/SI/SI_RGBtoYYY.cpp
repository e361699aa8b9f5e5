/*
 * Converts a colour between an outer RGB vector and an inner vector in another colour space, in
 * both directions. valueChanged() carries outer changes inward and innerChanged() carries edits
 * outward; both convert the first three elements, treat the rest as a tail and pass the reason
 * along. Small differences are filtered out for some reasons, so that a drag does not send the
 * same colour again and again. Pickers added by addSliderColumn() are bound to inner elements and
 * so take part without knowing about RGB.
 */
#include "SI_RGBtoYYY.h"

#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Slider.h"
#include "UI_Vector.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool
sameWithin(const float a[3], const UI_Value &value)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - value.getFloatElement(i)) < 0.00001f))
            return false;
    return true;
}

// The first three floats of the list, padded with zeros.
void
firstThree(std::vector<float> &values, float c[3])
{
    // Grows the caller's list as well, so callers may write elements 0 to 2 back into it without a
    // check.
    if (values.size() < 3)
        values.resize(3, 0.0f);
    for (int i = 0; i < 3; ++i)
        c[i] = values[size_t(i)];
}

// The copy takes the target's length; elements the copy lacks keep the
// target's own, so that a shorter vector on one side loses nothing on the
// other.
void
keepTail(std::vector<float> &values, const UI_Value &target)
{
    std::vector<float> old;
    target.getFloatVector(old);
    // Three is the least length, because the converted colour must fit even when the target is
    // shorter. If the copy has 3 elements and the target 4, the target's fourth is appended; if
    // the copy has 5 and the target 4, the fifth is dropped.
    size_t n = std::max(old.size(), size_t(3));
    for (size_t i = values.size(); i < n; ++i)
        values.push_back(old[i]);
    values.resize(n);
}

} // namespace

SI_RGBtoYYY::SI_RGBtoYYY(int space, int count, int lookKind, UI_Layout *layout)
    : SI_Container(true, lookKind, layout), myInner(new UI_Vector(count, false)), mySpace(space)
{
    myInner->addInterest(this, static_cast<UI_EventMethod>(&SI_RGBtoYYY::innerChanged));
}

SI_RGBtoYYY::~SI_RGBtoYYY()
{
    // Its children hear of the deletion and forget the vector.
    myInner->removeInterest(this);
    delete myInner;
}

void
SI_RGBtoYYY::valueChanged(int reason)
{
    UI_Value *outer = getValue();
    if (myInner && outer
        && (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE || reason == UI_VALUE_START
            || reason == UI_VALUE_NEW))
    {
        std::vector<float> values;
        outer->getFloatVector(values);
        float c[3];
        firstThree(values, c);
        UT_Color color(UT_Color::RGB, c[0], c[1], c[2]);
        // Clamping comes before the conversion, while the components are still RGB: (1.5, 0, 0) is
        // converted as (1, 0, 0).
        color.clamp();
        color.setType(mySpace);
        color.getValue(c[0], c[1], c[2]);
        for (int i = 0; i < 3; ++i)
            values[size_t(i)] = c[i];
        // A press or a final change is passed on even with an equal colour, because listeners may
        // need to see where an edit starts and ends.
        bool quiet = (reason == UI_VALUE_ACTIVE || reason == UI_VALUE_NEW)
                     && sameWithin(c, *myInner);
        if (!quiet)
        {
            // Called after the comparison, so the list gets the inner vector's length just before
            // it is stored.
            keepTail(values, *myInner);
            myInner->setFloatVector(values);
            myInner->changed(this, reason);
        }
    }
    SI_Container::valueChanged(reason);
}

void
SI_RGBtoYYY::innerChanged(UI_Event *event)
{
    UI_Value *outer = getValue();
    int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    if (!myInner || !outer
        || (reason != UI_VALUE_CHANGED && reason != UI_VALUE_ACTIVE && reason != UI_VALUE_START))
        return;
    std::vector<float> values;
    myInner->getFloatVector(values);
    float c[3];
    firstThree(values, c);
    UT_Color color(mySpace, c[0], c[1], c[2]);
    // Here the clamp works on the inner space's components, before they become RGB.
    color.clamp();
    color.setType(UT_Color::RGB);
    color.getValue(c[0], c[1], c[2]);
    for (int i = 0; i < 3; ++i)
        values[size_t(i)] = c[i];
    // Compared in RGB, after conversion: two inner colours that give the same RGB, such as
    // different hues at zero saturation, count as unchanged during a drag.
    if (reason == UI_VALUE_ACTIVE && sameWithin(c, *outer))
        return;
    keepTail(values, *outer);
    outer->setFloatVector(values);
    outer->changed(this, reason);
}

void
SI_RGBtoYYY::setInnerFormat(const char *format)
{
    if (!myInner)
        return;
    for (int i = 0; i < 3; ++i)
        if (UI_Value *element = myInner->getElement(i))
            element->setFormat(format);
}

UI_Slider *
SI_RGBtoYYY::addSliderColumn(LO_Look *track, int element, float min, float max)
{
    if (!myInner)
        return nullptr;
    auto *column = new SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                                    new UI_LayoutHorizontal(5, 0, 0, 0, false));
    auto *slider = new UI_Slider(true, track, 16, 0);
    slider->setStretchVertical(true);
    slider->setStretchHorizontal(false);
    SI_Looks *looks = SI_Looks::get();
    // Without the shared looks the slider keeps the knobs it has and is still added and bound.
    if (looks)
        slider->setKnobLooks(looks->getLook(SI_Looks::THUMB), looks->getLook(SI_Looks::THUMB));
    slider->setFixedKnob(true);
    slider->setJumpToClick(true);
    slider->setReversed(true);
    slider->setRange(min, max);
    // Binds to the element itself, so moving the slider changes the inner vector, whose interest
    // leads to innerChanged().
    slider->setValue(myInner->getElement(element));
    column->addChild(slider);
    addChild(column);
    return slider;
}
