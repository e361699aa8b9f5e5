/*
 * Shows a colour vector on a stack of sliders through a private vector that holds the same
 * components multiplied by a display scale. Changes of the outer value enter through
 * valueChanged() and are multiplied; slider edits arrive at scaledChanged() and are multiplied by
 * the inverse before going out. Each slider is bound to one element of the private vector, in the
 * order the sliders were created. setScale() changes both factors and the slider ranges together.
 */
#include "SI_RGBsliders.h"

#include "SI_Looks.h"
#include "SI_ValueSlider.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Vector.h"

#include <vector>

SI_RGBsliders::SI_RGBsliders(bool hasAlpha, bool hasOpacity, int lookKind)
    : SI_Container(true, lookKind, new UI_LayoutVertical(2, 0, 1, 0, false)),
      myScaled(new UI_Vector(3 + int(hasAlpha) + int(hasOpacity), false)),
      myWidthValue(new UI_Value(0)), myHasAlpha(hasAlpha), myHasOpacity(hasOpacity)
{
    struct Row
    {
        const char *label;
        int look;
        bool present;
    };
    const Row rows[5] = {
        {"R:", SI_Looks::RED_RAMP, true},        {"G:", SI_Looks::GREEN_RAMP, true},
        {"B:", SI_Looks::BLUE_RAMP, true},       {"A:", SI_Looks::GREY_RAMP_H, hasAlpha},
        {"O:", SI_Looks::GREY_RAMP_H, hasOpacity},
    };
    SI_Looks *looks = SI_Looks::get();
    for (const Row &row : rows)
    {
        if (!row.present)
            continue;
        LO_Look *track = looks ? looks->getLook(row.look) : nullptr;
        // The count before its increment serves as the element index, so elements follow the rows
        // present, not the row numbers. With opacity but no alpha, "O:" takes element 3. All
        // sliders share one width value.
        auto *slider = new SI_ValueSlider(row.label, myWidthValue, track,
                                          myScaled->getElement(mySliderCount), 0, 0.0f, 1.0f,
                                          false);
        slider->setStretchHorizontal(true);
        slider->setStretchVertical(false);
        slider->setRange(0.0f, myScale);
        addChild(slider);
        mySliders[mySliderCount++] = slider;
    }
    // Registered once the sliders exist, so building them cannot call back into scaledChanged().
    myScaled->addInterest(this, static_cast<UI_EventMethod>(&SI_RGBsliders::scaledChanged));
}

SI_RGBsliders::~SI_RGBsliders()
{
    // The sliders forget the vector when it goes.
    removeAllChildren();
    myScaled->removeInterest(this);
    delete myScaled;
    myScaled = nullptr;
    // The sliders were given this value too, so it is deleted after they are removed.
    delete myWidthValue;
}

SI_ValueSlider *
SI_RGBsliders::getSlider(int index) const
{
    // Any index outside the sliders present, negative ones included, gives null.
    return index >= 0 && index < mySliderCount ? mySliders[index] : nullptr;
}

void
SI_RGBsliders::valueChanged(int reason)
{
    UI_Value *outer = getValue();
    if (myScaled && outer
        && (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE || reason == UI_VALUE_START
            || reason == UI_VALUE_NEW))
    {
        std::vector<float> values;
        outer->getFloatVector(values);
        // Fits the copy to the sliders: missing components become 0 and surplus ones are cut off.
        // With three sliders, an outer vector of four loses its alpha in this copy, not in the
        // outer value.
        values.resize(size_t(myScaled->getSize()), 0.0f);
        for (float &v : values)
            v *= myScale;
        myScaled->setFloatVector(values);
        myScaled->changed(this, reason);
    }
    SI_Container::valueChanged(reason);
}

void
SI_RGBsliders::scaledChanged(UI_Event *event)
{
    UI_Value *outer = getValue();
    // UI_VALUE_NEW is taken inward by valueChanged() but is not sent outward from here.
    int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    if (!myScaled || !outer
        || (reason != UI_VALUE_CHANGED && reason != UI_VALUE_ACTIVE && reason != UI_VALUE_START))
        return;
    std::vector<float> values;
    myScaled->getFloatVector(values);
    // With a scale of 255, a slider at 51 gives about 0.2 in the outer value.
    for (float &v : values)
        v *= myInverseScale;
    // Elements past the sliders (a longer outer vector) keep their own.
    std::vector<float> old;
    outer->getFloatVector(old);
    for (size_t i = values.size(); i < old.size(); ++i)
        values.push_back(old[i]);
    outer->setFloatVector(values);
    outer->changed(this, reason);
}

void
SI_RGBsliders::setScale(float scale)
{
    // The scale must not be 0, since its inverse is stored for the way back.
    myScale = scale;
    myInverseScale = 1.0f / scale;
    for (int i = 0; i < mySliderCount; ++i)
        mySliders[i]->setRange(0.0f, scale);
    // Reloads the sliders from the outer value, which is in unscaled units. At scale 1 a component
    // of 0.5 shows as 0.5; after setScale(255) it shows as 127.5.
    valueChanged(UI_VALUE_CHANGED);
}

void
SI_RGBsliders::applyStrings(const char *const strings[5], bool tags)
{
    // Slot 3 is alpha and slot 4 opacity whichever sliders exist.
    int slider = 0;
    const bool present[5] = {true, true, true, myHasAlpha, myHasOpacity};
    for (int i = 0; i < 5; ++i)
    {
        if (!present[i])
            continue;
        // The slider index advances before the null test, so that a skipped string does not shift
        // later ones. Without alpha but with opacity, slot 4 goes to slider 3.
        SI_ValueSlider *s = mySliders[slider++];
        // A null for red, green or blue is still passed on; a null for alpha or opacity leaves
        // that slider's help as it is.
        if (i >= 3 && !strings[i])
            continue;
        if (tags)
            s->setHelpTag(strings[i]);
        else
            s->setHelpText(strings[i]);
    }
}

void
SI_RGBsliders::setHelpTags(const char *r, const char *g, const char *b, const char *a,
                           const char *o)
{
    const char *const strings[5] = {r, g, b, a, o};
    applyStrings(strings, true);
}

void
SI_RGBsliders::setHelpTexts(const char *r, const char *g, const char *b, const char *a,
                            const char *o)
{
    const char *const strings[5] = {r, g, b, a, o};
    applyStrings(strings, false);
}
