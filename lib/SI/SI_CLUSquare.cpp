/*
 * Lets the left button pick two chromas on a plane drawn at the vector's current luminance. Press,
 * drag and release all go through write, which turns the pixel into values and stores them in the
 * vector, while draw reads them back to place the marker. The grab taken on press ties the three
 * mouse steps together.
 */
#include "SI_CLUSquare.h"

#include "LO_ConstantLum.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Event.h"
#include "UI_Vector.h"

SI_CLUSquare::SI_CLUSquare(int width, int height)
    : SI_PanRendered(new LO_ConstantLum(attributeSet(5), 0x07), width, height)
{
    // Start and size, not two ends: -0.81 + 1.62 = 0.81.
    setRange(-0.81f, -0.81f, 1.62f, 1.62f);
    setView(-0.81f, -0.81f, 1.62f, 1.62f);
    setValueSensitive(true);
}

SI_CLUSquare::~SI_CLUSquare() = default;

void
SI_CLUSquare::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW)
        myVector = dynamic_cast<UI_Vector *>(getValue());
    SI_PanRendered::valueChanged(reason);
}

void
SI_CLUSquare::write(RE_Event &event, int reason)
{
    if (!myVector)
        return;
    int px, py;
    clampToFeel(event, px, py);
    float u, v;
    pixelToValue(px, py, u, v);
    const float values[2] = {toHundredths(u), toHundredths(v)};
    // Writing two elements from index 1 leaves the luminance in element 0 as it is.
    if (writeElements(*myVector, this, values, 1, 2, reason))
        refresh(UI_REFRESH_POSTED);
}

void
SI_CLUSquare::leftPress(RE_Event &event)
{
    setGrab(true);
    write(event, UI_VALUE_START);
}

void
SI_CLUSquare::leftDrag(RE_Event &event)
{
    if (getGrabFeel() == this)
        write(event, UI_VALUE_ACTIVE);
}

void
SI_CLUSquare::leftRelease(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    write(event, UI_VALUE_CHANGED);
    setGrab(false);
}

void
SI_CLUSquare::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    auto *look = dynamic_cast<LO_ConstantLum *>(getLook());
    // The look needs the luminance before the base class draws the plane with it.
    if (look && myVector)
        look->setLuminance(myVector->getFloatElement(0));
    SI_PanRendered::draw(r);
    int innerW, innerH;
    getInnerSize(innerW, innerH);
    if (!myVector || innerW <= 0 || innerH <= 0 || r.isPicking())
        return;
    int ox, oy, px, py;
    drawOrigin(ox, oy);
    valueToPixel(myVector->getFloatElement(1), myVector->getFloatElement(2), px, py);
    drawMarker(r, ox + px, oy + py);
}
