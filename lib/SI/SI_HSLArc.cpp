/*
 * Assembles an editor for a range of hue, saturation and luminance from a sector picker, sliders
 * and an eyedropper. setValues binds all the controls to the caller's values, so the picker and
 * the sliders edit the same vectors. A screen pick starts in beginPick, which hands over the
 * address of one colour object shared by all editors; npPicked then reads the sampled minima and
 * maxima from the colour it is given and writes them into the bound values. createPickColor must
 * have run before a pick can start.
 */
#include "SI_HSLArc.h"

#include "RE_Event.h"
#include "SI_AlignedLabel.h"
#include "SI_EyeDropperMenuButton.h"
#include "SI_HSArc.h"
#include "SI_Looks.h"
#include "SI_Range.h"
#include "SI_ValueSliderButton.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Vector.h"
#include "si_HSLAColor.h"
#include "si_HSLAEyeDropper.h"

#include <cmath>
#include <vector>

namespace {

// One object serves every editor. It lives from createPickColor to destroyPickColor, and beginPick
// does nothing while it is null.
si_HSLAColor *thePickColor = nullptr;

// Half the width of the hue range a scrub over one hue gives: equal hue
// bounds stand for the whole circle, so a single hue becomes a band this
// far either side of it, wrapped round 0.
constexpr float theSingleHueHalfWidth = 1.0f;

float
wrapHue(float hue)
{
    // fmod keeps the sign of its argument, so -1 stays -1 and needs a turn added to become 359;
    // 361 becomes 1.
    const float h = std::fmod(hue, 360.0f);
    return h < 0.0f ? h + 360.0f : h;
}

SI_Container *
flatRow(int alignment)
{
    return new SI_Container(true, SI_Looks::NONE,
                            new UI_LayoutHorizontal(alignment, 0, 0, 0, false));
}

SI_Container *
flatColumn(int alignment, int spacing)
{
    return new SI_Container(true, SI_Looks::NONE,
                            new UI_LayoutVertical(alignment, 0, spacing, 0, false));
}

} // namespace

bool
SI_HSLArc::createPickColor()
{
    if (!thePickColor)
        thePickColor = new si_HSLAColor();
    return thePickColor != nullptr;
}

void
SI_HSLArc::destroyPickColor()
{
    delete thePickColor;
    thePickColor = nullptr;
}

si_HSLAColor *
SI_HSLArc::getPickColor()
{
    return thePickColor;
}

SI_HSLArc::SI_HSLArc(UI_Value *widthValue, int lookKind)
    : SI_Container(true, lookKind, new UI_LayoutVertical(3, 0, 0, 0, false)),
      myWidthValue(widthValue)
{
    SI_Looks *looks = SI_Looks::get();
    myArc = new SI_HSArc(128, 128);
    myLumRange = new SI_Range(nullptr, looks ? looks->getLook(SI_Looks::GREY_RAMP_H) : nullptr,
                              0.0f, 100.0f);
    mySamplingMenu = new SI_EyeDropperMenuButton(SI_Looks::INSET_MENU_BUTTON, true, false);
    if (mySamplingMenu)
    {
        auto *row = new SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                                     new UI_LayoutHorizontal(0, 0, 0, 0, false));
        row->addChild(mySamplingMenu);
        myEyeDropper = new si_HSLAEyeDropper(this);
        row->addChild(myEyeDropper);
        addChild(row);
    }
    SI_Container *middle = flatRow(5);
    SI_Container *groups = flatColumn(2, 3);
    middle->setStretchHorizontal(true);
    groups->setStretchHorizontal(true);
    if (myArc && middle && groups)
    {
        // The table holds the addresses of the member pointers, so that one loop can create and
        // store all four sliders.
        SI_ValueSliderButton **ends[4] = {&myHueLow, &myHueHigh, &mySatLow, &mySatHigh};
        for (SI_ValueSliderButton **end : ends)
        {
            *end = new SI_ValueSliderButton(nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 1.0f,
                                            false);
            (*end)->setStretchHorizontal(true);
        }
        // Hue is edited in degrees; the saturation sliders keep the 0 to 1 range given at their
        // creation.
        myHueLow->setRange(0.0f, 360.0f);
        myHueHigh->setRange(0.0f, 360.0f);
        groups->addChild(makeGroup("Hue", myHueLow, myHueHigh));
        groups->addChild(makeGroup("Saturation", mySatLow, mySatHigh));
        middle->addChild(groups);
        middle->addChild(myArc);
        addChild(middle);
    }
    if (myLumRange)
    {
        myLumRange->setRange(0.0f, 1.0f);
        myLumRange->setStretchHorizontal(true);
        SI_Container *row = flatRow(0);
        row->addChild(new SI_AlignedLabel("Luminance", myWidthValue, SI_Looks::LABEL, 0, 0, 0,
                                          2, 1));
        row->addChild(myLumRange);
        addChild(row);
    }
}

SI_HSLArc::~SI_HSLArc()
{
    // The pointers cleared below name widgets in the child tree, or values that belong to the
    // caller and are not deleted here.
    removeAllChildren();
    myArc = nullptr;
    myHueLow = myHueHigh = mySatLow = mySatHigh = nullptr;
    myLumRange = nullptr;
    mySamplingMenu = nullptr;
    myEyeDropper = nullptr;
    myHueValue = mySatValue = nullptr;
    myLumValue = nullptr;
}

SI_Container *
SI_HSLArc::makeGroup(const char *label, SI_ValueSliderButton *low, SI_ValueSliderButton *high)
{
    SI_Container *row = flatRow(0);
    // All the row labels are given the same width value, which ties their widths together.
    row->addChild(new SI_AlignedLabel(label, myWidthValue, SI_Looks::LABEL, 0, 0, 0, 2, 1));
    SI_Container *column = flatColumn(0, 0);
    column->addChild(low);
    column->addChild(high);
    row->addChild(column);
    return row;
}

void
SI_HSLArc::setValues(UI_Vector *hue, UI_Vector *saturation, UI_Value *luminance)
{
    myHueValue = hue;
    mySatValue = saturation;
    myLumValue = luminance;
    if (myArc)
        myArc->setRanges(hue, saturation);
    struct Bind
    {
        SI_ValueSliderButton *end;
        UI_Vector *vector;
        int element;
    };
    const Bind binds[4] = {
        {myHueLow, hue, 0}, {myHueHigh, hue, 1}, {mySatLow, saturation, 0}, {mySatHigh, saturation, 1}};
    // Each slider is bound to a single element of its vector, element 0 for the low end and 1 for
    // the high end. A null vector detaches its two sliders.
    for (const Bind &bind : binds)
        if (bind.end)
            bind.end->setValue(bind.vector ? bind.vector->getElement(bind.element) : nullptr);
    if (myLumRange)
        myLumRange->setValue(luminance);
}

void
SI_HSLArc::beginPick(RE_Event &event)
{
    if (!thePickColor)
        return;
    // The sampling style is read from the menu at the start of each pick, since the shared colour
    // may still hold the style another editor set.
    if (mySamplingMenu)
        thePickColor->setPickStyle(mySamplingMenu->areaKind());
    UI_Feel::beginPick(event, thePickColor->getAddress(), 7, 8, 9);
}

void
SI_HSLArc::npPicked(const MSG_Address &data, int phase)
{
    // An address that does not lead to a colour of this type is ignored.
    auto *color = dynamic_cast<si_HSLAColor *>(UI_Color::lookup(data));
    if (!color)
        return;
    std::vector<float> minima, maxima;
    color->getComponents(minima);
    color->getMaxima(maxima);
    if (minima.size() < 3 || maxima.size() < 3)
        return;
    // A scrub over one colour (a uniform area) keys that hue, not every hue.
    if (minima[0] == maxima[0] && minima[0] >= 0.0f)
    {
        // A single hue of 120 becomes 119 to 121. A hue of 0 becomes 359 and 1, so the low element
        // can be the larger number. Negative hues do not get here and are stored as they come.
        const float hue = minima[0];
        minima[0] = wrapHue(hue - theSingleHueHalfWidth);
        maxima[0] = wrapHue(hue + theSingleHueHalfWidth);
    }
    // The order matches the colour's components, so one index serves both lists. A value that was
    // not bound is skipped and the others are still written.
    UI_Value *values[3] = {myHueValue, mySatValue, myLumValue};
    for (int i = 0; i < 3; ++i)
    {
        if (!values[i])
            continue;
        values[i]->setFloatElement(minima[size_t(i)], 0);
        values[i]->setFloatElement(maxima[size_t(i)], 1);
        // The notice follows both elements and passes on the phase of the pick, so listeners can
        // tell a running scrub from its end.
        values[i]->changed(this, phase);
    }
}

// Nothing is put back on a cancel: what npPicked has already written stays in the values.
void
SI_HSLArc::npCanceled(const MSG_Address &)
{
}
