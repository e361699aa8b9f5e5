#include "LO_IconedLook.h"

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
    int lw, lh;
    myLabel->getNaturalSize(lw, lh);
    if (myLabelWidth > 0)
        lw = myLabelWidth;
    if (myLabelHeight > 0)
        lh = myLabelHeight;
    switch (myPlacement)
    {
    case 0:
    case 2:
        // The label box is as wide as it is high at least.
        width += std::max(lw, height);
        height = std::max(height, lh);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        width = std::max(width, lw);
        height += lh;
        break;
    default:
        badPlacement();
    }
}

void
LO_IconedLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    bool bevel = hasKindFlag(KIND_BEVEL);
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    fillBackground(r, x, y, width, height);

    int ax = ix, ay = iy, aw = iw, ah = ih;
    if (myLabel)
    {
        int nw, nh;
        LO_Icon::getNaturalSize(nw, nh);
        bool beside = myPlacement == 0 || myPlacement == 2;
        int lw = myLabelWidth > 0 ? myLabelWidth : beside ? ih : iw;
        int lh = myLabelHeight > 0 ? myLabelHeight : beside ? ih : ih - nh;
        int lx = ix, ly = iy;
        switch (myPlacement)
        {
        case 0:
            ly = iy + ih / 2 - lh / 2;
            ax = ix + lw;
            aw = iw - lw;
            break;
        case 2:
            lx = ix + iw - lw;
            ly = iy + ih / 2 - lh / 2;
            aw = iw - lw;
            break;
        case 3:
        case 4:
        case 5:
            if (myPlacement == 4)
                lx = ix + iw / 2 - lw / 2;
            else if (myPlacement == 5)
                lx = ix + iw - lw;
            ly = iy + nh;
            ah = ih - lh;
            break;
        case 6:
        case 7:
        case 8:
            if (myPlacement != 6)
                lx = ix + iw / 2 - lw / 2;
            ay = iy + lh;
            ah = ih - lh;
            break;
        default:
            badPlacement();
        }
        myLabel->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                          isLocateSensitive(), isPressSensitive());
        myLabel->draw(r, lx, ly, lw, lh, nullptr);
    }
    setKindFlag(KIND_BEVEL, false);
    LO_Icon::draw(r, ax, ay, aw, ah, nullptr);
    setKindFlag(KIND_BEVEL, bevel);
    drawBevel(r, x, y, width, height);
}
