/*
 * Keeps an RGB colour value and an HSV vector in step while one shared pop-up edits the colour.
 * setColorValue() converts the bound value into the vector that the rectangle works on, and
 * hsvChanged() converts edits back and announces them under the same reason. start() creates the
 * shared selector, get() returns it, and stop() deletes it.
 */
#include "SI_PopupColorSelector.h"

#include "SI_HSVRectangle.h"
#include "UI_Event.h"
#include "UI_Vector.h"
#include "UT_Color.h"

namespace {

// Null before start() and again after stop(), so get() can return null.
SI_PopupColorSelector *theSelector = nullptr;

} // namespace

SI_PopupColorSelector::SI_PopupColorSelector()
    : UI_MenuStrip(nullptr, -1), myHSV(new UI_Vector(3, false)),
      myRectangle(new SI_HSVRectangle(256, 48))
{
    myHSV->addInterest(this, static_cast<UI_EventMethod>(&SI_PopupColorSelector::hsvChanged));
    myRectangle->setValue(myHSV);
    addChild(myRectangle);
}

SI_PopupColorSelector::~SI_PopupColorSelector()
{
    // The interest and the children go first, because both still refer to the vector deleted
    // below.
    myHSV->removeInterest(this);
    removeAllChildren();
    myRectangle = nullptr;
    delete myHSV;
}

void
SI_PopupColorSelector::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    if (UI_Feel *item = getChild(0))
    {
        item->layout();
        int w = item->getRequestedWidth(), h = item->getRequestedHeight();
        // A requested size below 1 in either direction makes both come from the natural size.
        if (w < 1 || h < 1)
            item->getNaturalSize(w, h);
        item->setGeometry(0, 0, w, h);
        setSize(w, h);
    }
    endLayout(previous);
}

void
SI_PopupColorSelector::setColorValue(UI_Value *value)
{
    myColorValue = value;
    // With null bound, the vector keeps its last colour and hsvChanged() drops edits.
    if (!value)
        return;
    UT_Color color(UT_Color::RGB, value->getFloatElement(0), value->getFloatElement(1),
                   value->getFloatElement(2));
    color.setType(UT_Color::HSV);
    float h, s, v;
    color.getValue(h, s, v);
    myHSV->setFloatElement(h, 0);
    myHSV->setFloatElement(s, 1);
    myHSV->setFloatElement(v, 2);
    // Announced after all three elements are set, so that listeners read a complete colour.
    myHSV->changed(this, UI_VALUE_CHANGED);
}

void
SI_PopupColorSelector::hsvChanged(UI_Event *event)
{
    int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    if (!myColorValue ||
        (reason != UI_VALUE_CHANGED && reason != UI_VALUE_ACTIVE && reason != UI_VALUE_START))
        return;
    UT_Color color(UT_Color::HSV, myHSV->getFloatElement(0), myHSV->getFloatElement(1),
                   myHSV->getFloatElement(2));
    color.setType(UT_Color::RGB);
    float r, g, b;
    color.getValue(r, g, b);
    myColorValue->setFloatElement(r, 0);
    myColorValue->setFloatElement(g, 1);
    myColorValue->setFloatElement(b, 2);
    myColorValue->changed(this, reason);
}

bool
SI_PopupColorSelector::start()
{
    if (!theSelector)
        theSelector = new SI_PopupColorSelector();
    return theSelector != nullptr;
}

SI_PopupColorSelector *
SI_PopupColorSelector::get()
{
    return theSelector;
}

void
SI_PopupColorSelector::stop()
{
    delete theSelector;
    theSelector = nullptr;
}
