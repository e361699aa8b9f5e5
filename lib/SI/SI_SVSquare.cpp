/*
 * Turns left-button positions into saturation and value and draws the result back as a cross-hair.
 * Press, drag and release all go through apply, which converts the position, writes elements 1 and
 * 2 of the attached vector and asks for a redraw. draw then reads the hue and the marked point
 * from the same vector, so no copy of the colour is kept here. Without a vector the buttons change
 * nothing and no cross-hair appears.
 */
#include "SI_SVSquare.h"

#include "LO_SatValSquare.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Event.h"
#include "UI_Vector.h"

#include <algorithm>

SI_SVSquare::SI_SVSquare(int width, int height) : SI_PanRendered(nullptr, width, height)
{
    setLook(new LO_SatValSquare(attributeSet(5), 0.0f, 0x07));
    setValueSensitive(true);
}

SI_SVSquare::~SI_SVSquare() = default;

void
SI_SVSquare::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW)
        myHsv = dynamic_cast<UI_Vector *>(getValue());
    SI_PanRendered::valueChanged(reason);
}

void
SI_SVSquare::saturationValueAt(int x, int y, float &saturation, float &value)
{
    // clampToFeel takes an event, so the bare position is wrapped in a temporary one.
    RE_Event at(MSG_Address(), RE_Event::MOTION, nullptr, 0, x, y);
    int px, py;
    clampToFeel(at, px, py);
    pixelToValue(px, py, saturation, value);
    // The look's borders lie just outside the field: their pixels give the
    // edge's numbers.
    saturation = std::max(0.0f, std::min(toHundredths(saturation), 1.0f));
    value = std::max(0.0f, std::min(toHundredths(value), 1.0f));
}

void
SI_SVSquare::apply(RE_Event &event, int reason)
{
    if (!myHsv)
        return;
    float sv[2];
    saturationValueAt(event.getX(), event.getY(), sv[0], sv[1]);
    // Element 0 is the hue, so writing starts at 1. The redraw is asked for when the write reports
    // success.
    if (writeElements(*myHsv, this, sv, 1, 2, reason))
        refresh(UI_REFRESH_POSTED);
}

void
SI_SVSquare::leftPress(RE_Event &event)
{
    setPressed(true);
    apply(event, UI_VALUE_START);
    setGrab(true);
}

void
SI_SVSquare::leftDrag(RE_Event &event)
{
    if (getGrabFeel() == this)
        apply(event, UI_VALUE_ACTIVE);
}

void
SI_SVSquare::leftRelease(RE_Event &event)
{
    // The final write comes before the grab is let go and carries the reason that ends the edit
    // begun by the press.
    apply(event, UI_VALUE_CHANGED);
    if (getGrabFeel() == this)
        setGrab(false);
}

void
SI_SVSquare::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    auto *look = dynamic_cast<LO_SatValSquare *>(getLook());
    // The look must get the current hue before UI_Feel::draw paints the field with it.
    if (look && myHsv)
        look->setHue(myHsv->getFloatElement(0));
    UI_Feel::draw(r);
    // A picking pass needs the field but not the marker.
    if (!myHsv || r.isPicking())
        return;
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int ox, oy, px, py;
    drawOrigin(ox, oy);
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    valueToPixel(myHsv->getFloatElement(1), myHsv->getFloatElement(2), px, py);
    // Lines end short of their last point: these cover the interior from
    // border to border.
    r.beginXor();
    r.drawLineI(ox + left, oy + py, ox + w - right, oy + py);
    r.drawLineI(ox + px, oy + top, ox + px, oy + h - bottom);
    r.endXor();
}
