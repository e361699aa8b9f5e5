/*
 * Lays out and draws an icon together with a label look. getNaturalSize combines the two sizes;
 * draw fills the background, lets LO_Placement split the interior into a label box and a remaining
 * area, draws the label, and leaves the icon to LO_Icon::draw. Both methods check the placement
 * code only when there is a label.
 */
#include "LO_IconedLook.h"

#include "LO_Placement.h"
#include "OS_Printf.h"

#include <algorithm>

LO_IconedLook::LO_IconedLook(LO_IconDescription *description, LO_Look *label,
                             LO_Attributes *attributes, int placement, unsigned kind)
    : LO_Icon(description, attributes, kind), myLabel(label), myPlacement(placement)
{
}

LO_IconedLook::~LO_IconedLook()
{
    if (myLabel && !myLabel->hasKindFlag(KIND_SHARED))
        delete myLabel;
    myLabel = nullptr;
}

void
LO_IconedLook::badPlacement() const
{
    if (myPlacement == 1)
        OS_NOT_REACHED("LO_IconedLook: Invalid justification");
    OS_NOT_REACHED("LO_IconedLook: Unknown justification style");
}

void
LO_IconedLook::getNaturalSize(int &width, int &height)
{
    LO_Icon::getNaturalSize(width, height);
    if (!myLabel)
        return;
    if (!LO_Placement::isValid(myPlacement))
        badPlacement();
    int lw, lh;
    myLabel->getNaturalSize(lw, lh);
    if (myLabelWidth > 0)
        lw = myLabelWidth;
    if (myLabelHeight > 0)
        lh = myLabelHeight;
    if (LO_Placement::isBeside(myPlacement))
    {
        // The label box is at least as wide as the icon is high.
        width += std::max(lw, height);
        // The height changes only now, since the width above needs the icon's own: with an icon 20
        // high, a label 12 wide adds 20.
        height = std::max(height, lh);
    }
    else
    {
        width = std::max(width, lw);
        height += lh;
    }
}

void
LO_IconedLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    bool bevel = hasKindFlag(KIND_BEVEL);
    RE_Rect interior;
    getInterior(x, y, width, height, interior.x, interior.y, interior.width, interior.height);
    fillBackground(r, x, y, width, height);

    RE_Rect area = interior;
    if (myLabel)
    {
        if (!LO_Placement::isValid(myPlacement))
            badPlacement();
        int nw, nh;
        // The qualified call leaves the label out; nh is the largest picture plus borders, so an
        // interior 60 high with nh 24 leaves a label below or above 36.
        LO_Icon::getNaturalSize(nw, nh);
        // Beside the icon the label box is a square the interior's height;
        // above or below it, as wide as the interior and as high as what the
        // icon leaves.
        bool beside = LO_Placement::isBeside(myPlacement);
        int lw = myLabelWidth > 0 ? myLabelWidth : beside ? interior.height : interior.width;
        int lh = myLabelHeight > 0 ? myLabelHeight
                 : beside          ? interior.height
                                   : interior.height - nh;
        RE_Rect box;
        LO_Placement::place(myPlacement, interior, lw, lh, interior.y + nh, box, area);
        myLabel->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                          isLocateSensitive(), isPressSensitive());
        myLabel->draw(r, box.x, box.y, box.width, box.height, nullptr);
    }
    // One bevel, over the whole rectangle.
    setKindFlag(KIND_BEVEL, false);
    // With the bevel flag off, the base draw neither draws a bevel nor shrinks its fill to fit
    // inside one.
    LO_Icon::draw(r, area.x, area.y, area.width, area.height, nullptr);
    // The flag goes back before drawBevel, which draws nothing without it.
    setKindFlag(KIND_BEVEL, bevel);
    drawBevel(r, x, y, width, height);
}
