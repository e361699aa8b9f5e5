/*
 * Draws a text and an inner look as one and measures them together. computeSize joins the text's
 * size with that from innerSize; draw fills the background, places and draws the inner look, gives
 * the remaining area to LO_Text::draw and finishes with the bevel. Without an inner look the text
 * has the whole interior.
 */
#include "LO_LabeledLook.h"

#include "LO_Placement.h"
#include "OS_Printf.h"

#include <algorithm>

LO_LabeledLook::LO_LabeledLook(const char *text, LO_Look *inner, LO_Attributes *attributes,
                               int justification, int placement, unsigned kind)
    : LO_Text(text, attributes, 2, 1, justification, kind), myInner(inner),
      myPlacement(placement)
{
}

LO_LabeledLook::~LO_LabeledLook()
{
    if (myInner && !myInner->hasKindFlag(KIND_SHARED))
        delete myInner;
    myInner = nullptr;
}

void
LO_LabeledLook::badPlacement() const
{
    OS_NOT_REACHED("LO_LabeledLook: Invalid placement %d\n", myPlacement);
}

void
LO_LabeledLook::innerSize(int &width, int &height)
{
    // The inner look is used without a test, so callers check it first.
    myInner->getNaturalSize(width, height);
    if (myInnerWidth > 0)
        width = myInnerWidth;
    if (myInnerHeight > 0)
        height = myInnerHeight;
}

bool
LO_LabeledLook::hasStoredText() const
{
    const char *stored = getText();
    return stored && *stored;
}

void
LO_LabeledLook::computeSize(int &width, int &height, const char *text)
{
    LO_Text::computeSize(width, height, text);
    if (!myInner)
        return;
    if (!LO_Placement::isValid(myPlacement))
        badPlacement();
    // The stored text decides, not the one passed in: while it is empty, the size is the inner
    // look's alone.
    if (!hasStoredText())
        width = height = 0;
    int w, h;
    innerSize(w, h);
    // Text of 40 by 12 with an inner look of 16 by 16 gives 56 by 16 beside, or 40 by 28 stacked.
    if (LO_Placement::isBeside(myPlacement))
    {
        width += w;
        height = std::max(height, h);
    }
    else
    {
        width = std::max(width, w);
        height += h;
    }
}

void
LO_LabeledLook::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    RE_Rect interior;
    getInterior(x, y, width, height, interior.x, interior.y, interior.width, interior.height);
    fillUnselected(r, x, y, width, height);

    RE_Rect area = interior;
    if (myInner)
    {
        int textWidth = 0, textHeight = 0, w, h;
        if (hasStoredText())
            LO_Text::computeSize(textWidth, textHeight, getText());
        innerSize(w, h);
        RE_Rect box;
        if (!LO_Placement::place(myPlacement, interior, w, h, interior.y + textHeight, box,
                                 area))
            badPlacement();
        myInner->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                          isLocateSensitive(), isPressSensitive());
        myInner->draw(r, box.x, box.y, box.width, box.height, nullptr);
    }
    // A non-null data must point to a C string; it is drawn in place of the stored text.
    LO_Text::draw(r, data ? static_cast<const char *>(data) : getText(), area.x, area.y,
                  area.width, area.height, true);
    drawBevel(r, x, y, width, height);
}
