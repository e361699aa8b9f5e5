/*
 * Carries a colour both ways between the outer RGB value and an inner HSV vector whose elements
 * the three sliders edit. valueChanged converts outer to inner, innerChanged converts inner to
 * outer, and both compare with the last HSV colour seen, so that the ramps are rebuilt only when
 * the colour moves and repeated active changes are dropped. Saturation and value are multiplied by
 * a scale in the inner vector but kept as 0 to 1 in the remembered colour and the ramps.
 */
#include "SI_HSVsliders.h"

#include "LO_Gradient.h"
#include "SI_Looks.h"
#include "SI_ValueSlider.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Vector.h"
#include "UT_Color.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Applied alike to hue in degrees and to unscaled saturation and value.
const float theTolerance = 0.00001f;

// Clamped before and after the conversion, as the sliders show it.
void
convert(float c[3], int from, int to)
{
    UT_Color color(from, c[0], c[1], c[2]);
    color.clamp();
    color.setType(to);
    color.clamp();
    color.getValue(c[0], c[1], c[2]);
}

bool
isMove(int reason)
{
    return reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE || reason == UI_VALUE_START;
}

} // namespace

// The last colour starts at -FLT_MAX, which no clamped colour comes near, so the first value to
// arrive counts as different and builds the ramps.
SI_HSVsliders::SI_HSVsliders(int count, int lookKind)
    : SI_RGBtoYYY(UT_Color::HSV, count, lookKind, new UI_LayoutVertical(2, 0, 1, 0, false)),
      myWidthValue(new UI_Value(0)),
      myHueRamp(UT_Color::HSV, UT_Color(UT_Color::HSV, 0, 1, 1),
                UT_Color(UT_Color::HSV, 360, 1, 1)),
      mySatRamp(UT_Color::RGB, UT_Color(UT_Color::RGB, 0, 0, 0),
                UT_Color(UT_Color::RGB, 1, 1, 1)),
      myValRamp(UT_Color::RGB, UT_Color(UT_Color::RGB, 0, 0, 0),
                UT_Color(UT_Color::RGB, 1, 1, 1)),
      myLastH(-FLT_MAX), myLastS(-FLT_MAX), myLastV(-FLT_MAX)
{
    setInnerFormat("%5.3f");
    SI_Looks *looks = SI_Looks::get();
    LO_Gradient *ramps[3] = {nullptr, nullptr, nullptr};
    UT_GradientColor *gradients[3] = {&myHueRamp, &mySatRamp, &myValRamp};
    for (int i = 0; i < 3; ++i)
    {
        ramps[i] = dynamic_cast<LO_Gradient *>(looks ? looks->getLook(SI_Looks::GRADIENT_H)
                                                     : nullptr);
        if (ramps[i])
        {
            ramps[i]->setGradient(gradients[i], false);
            ramps[i]->setDirty();
        }
    }
    mySatLook = ramps[1];
    myValLook = ramps[2];
    myHueSlider = addHsvSlider("H:", ramps[0], 0, 360.0f);
    mySatSlider = addHsvSlider("S:", ramps[1], 1, 1.0f);
    myValSlider = addHsvSlider("V:", ramps[2], 2, 1.0f);
}

// The sliders' looks read the ramps: the children go before them.
SI_HSVsliders::~SI_HSVsliders()
{
    removeAllChildren();
    mySatLook = myValLook = nullptr;
    // The sliders were handed this value for their labels' width, so it goes after them.
    delete myWidthValue;
}

SI_ValueSlider *
SI_HSVsliders::addHsvSlider(const char *label, LO_Gradient *look, int element, float max)
{
    UI_Vector *inner = getInner();
    auto *slider = new SI_ValueSlider(label, myWidthValue, look,
                                      inner ? inner->getElement(element) : nullptr, 0, 0.0f,
                                      1.0f, false);
    slider->setStretchHorizontal(true);
    slider->setStretchVertical(false);
    slider->setRange(0.0f, max);
    addChild(slider);
    return slider;
}

bool
SI_HSVsliders::sameAsLast(float h, float s, float v) const
{
    // Expects unscaled saturation and value; scaled ones would never match what rebuildRamps
    // stored.
    return std::fabs(h - myLastH) < theTolerance && std::fabs(s - myLastS) < theTolerance
           && std::fabs(v - myLastV) < theTolerance;
}

void
SI_HSVsliders::rebuildRamps(float h, float s, float v)
{
    // Each track shows what moving its own slider would give with the other two held. For h = 0, s
    // = 1, v = 0.5 the saturation ramp runs from mid grey to dark red and the value ramp from
    // black to full red. The hue ramp does not depend on the colour and stays.
    mySatRamp.setColors(UT_Color(UT_Color::RGB, v, v, v), UT_Color(UT_Color::HSV, h, 1, v));
    myValRamp.setColors(UT_Color(UT_Color::RGB, 0, 0, 0), UT_Color(UT_Color::HSV, h, s, 1));
    myLastH = h;
    myLastS = s;
    myLastV = v;
    if (mySatLook)
        mySatLook->setDirty();
    if (myValLook)
        myValLook->setDirty();
    if (isOpen())
        for (SI_ValueSlider *slider : {mySatSlider, myValSlider})
            if (UI_Feel *track = slider ? slider->getChild(1) : nullptr)
                track->refresh(UI_REFRESH_POSTED);
}

void
SI_HSVsliders::valueChanged(int reason)
{
    UI_Value *outer = getValue();
    UI_Vector *inner = getInner();
    if (inner && outer
        && (isMove(reason) || reason == UI_VALUE_NEW))
    {
        std::vector<float> values;
        outer->getFloatVector(values);
        // Padded to three so that the components can be read from a shorter outer value; missing
        // ones count as 0.
        values.resize(size_t(std::max(inner->getSize(), 3)), 0.0f);
        float c[3] = {values[0], values[1], values[2]};
        convert(c, UT_Color::RGB, UT_Color::HSV);
        bool same = sameAsLast(c[0], c[1], c[2]);
        if (!same)
            rebuildRamps(c[0], c[1], c[2]);
        // An unchanged colour is still passed on for a start or a final change, since these mark
        // the ends of an edit.
        if (!same || reason == UI_VALUE_CHANGED || reason == UI_VALUE_START)
        {
            values[0] = c[0];
            // With a scale of 100, a saturation of 0.5 reaches its slider as 50; hue stays in
            // degrees.
            values[1] = c[1] * myScale;
            values[2] = c[2] * myScale;
            values.resize(size_t(inner->getSize()));
            inner->setFloatVector(values);
            inner->changed(this, reason);
        }
    }
    SI_Container::valueChanged(reason);
}

void
SI_HSVsliders::innerChanged(UI_Event *event)
{
    UI_Value *outer = getValue();
    UI_Vector *inner = getInner();
    int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    if (!inner || !outer || !isMove(reason))
        return;
    std::vector<float> values;
    inner->getFloatVector(values);
    values.resize(size_t(std::max(inner->getSize(), 3)), 0.0f);
    float c[3] = {values[0], values[1] * myInverseScale, values[2] * myInverseScale};
    bool same = sameAsLast(c[0], c[1], c[2]);
    if (same && reason == UI_VALUE_ACTIVE)
        return;
    // Done before the conversion below, which overwrites c with RGB.
    if (!same)
        rebuildRamps(c[0], c[1], c[2]);
    convert(c, UT_Color::HSV, UT_Color::RGB);
    // The outer vector's own further elements stay; the inner ones carry
    // what the outer one sent.
    std::vector<float> old;
    outer->getFloatVector(old);
    for (int i = 0; i < 3; ++i)
        values[size_t(i)] = c[i];
    // The result takes the outer vector's size, but at least three. With an inner size of 4 and an
    // outer of 5, element 3 comes from the inner vector and element 4 from the old outer one.
    values.resize(std::max(old.size(), size_t(3)));
    for (size_t i = size_t(inner->getSize()); i < old.size(); ++i)
        values[i] = old[i];
    outer->setFloatVector(values);
    outer->changed(this, reason);
}

void
SI_HSVsliders::setScale(float scale)
{
    myScale = scale;
    // The scale must not be 0, as innerChanged multiplies by this inverse to get back to 0 to 1.
    myInverseScale = 1.0f / scale;
    for (SI_ValueSlider *slider : {mySatSlider, myValSlider})
        if (slider)
            slider->setRange(0.0f, scale);
    // The colour itself has not moved, so only a reason that passes unchanged colours, such as
    // this one, rewrites the inner vector in the new scale.
    valueChanged(UI_VALUE_CHANGED);
}
