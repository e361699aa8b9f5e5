#include "LO_LabeledLook.h"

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
    if (!hasStoredText())
        width = height = 0;
    int w, h;
    innerSize(w, h);
    switch (myPlacement)
    {
    case 0:
    case 2:
        width += w;
        height = std::max(height, h);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        width = std::max(width, w);
        height += h;
        break;
    default:
        badPlacement();
    }
}

void
LO_LabeledLook::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    fillUnselected(r, x, y, width, height);

    int tx = ix, ty = iy, tw = iw, th = ih;
    if (myInner)
    {
        int lw, lh, w, h;
        if (hasStoredText())
            LO_Text::computeSize(lw, lh, getText());
        else
            lw = lh = 0;
        innerSize(w, h);
        int lx = ix, ly = iy;
        switch (myPlacement)
        {
        case 0:
            ly = iy + ih / 2 - h / 2;
            tx = ix + w;
            tw = iw - w;
            break;
        case 2:
            lx = ix + iw - w;
            ly = iy + ih / 2 - h / 2;
            tw = iw - w;
            break;
        case 3:
        case 4:
        case 5:
            if (myPlacement == 4)
                lx = ix + iw / 2 - w / 2;
            else if (myPlacement == 5)
                lx = ix + iw - w;
            ly = iy + lh;
            th = ih - h;
            break;
        case 6:
        case 7:
        case 8:
            if (myPlacement != 6)
                lx = ix + iw / 2 - w / 2;
            ty = iy + h;
            th = ih - h;
            break;
        default:
            badPlacement();
        }
        myInner->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                          isLocateSensitive(), isPressSensitive());
        myInner->draw(r, lx, ly, w, h, nullptr);
    }
    LO_Text::draw(r, data ? static_cast<const char *>(data) : getText(), tx, ty, tw, th, true);
    drawBevel(r, x, y, width, height);
}
