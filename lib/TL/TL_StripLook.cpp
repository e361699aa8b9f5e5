/*
 * Connects the thumbnail look to its strip: drawing, height and thumbnail requests are all passed
 * on to TL_Strip, and the colours come from the shared attributes list.
 */
#include "TL_StripLook.h"

#include "LO_Look.h"
#include "RE_Render.h"
#include "TL_AttributesList.h"
#include "TL_Strip.h"

LO_Attributes *
TL_StripLook::stripAttributes()
{
    TL_AttributesList *list = TL_AttributesList::get();
    return list ? list->getAttributes(TL_AttributesList::STRIP) : nullptr;
}

TL_StripLook::TL_StripLook(TL_Strip *strip)
    : SI_ThumbnailLook(false, stripAttributes(), 7), myStrip(strip)
{
}

TL_StripLook::~TL_StripLook() = default;

void
TL_StripLook::getNaturalSize(int &width, int &height)
{
    width = 1;
    height = myStrip ? myStrip->getStripHeight() : 1;
}

void
TL_StripLook::draw(RE_Render *r, int, int, int, int, void *)
{
    // The rectangle passed in is ignored, because drawStrip works from the strip's own placed
    // position and size.
    if (r && myStrip)
        myStrip->drawStrip(*r);
}

void
TL_StripLook::prepareThumbnails(int screen)
{
    getStrip().updateStripImage(screen);
}

void
TL_StripLook::drawThumbnail(RE_Render &r, const UT_Color &foreground, const UT_Color &background,
                            int index, int x, int y, int w, int h, bool label)
{
    getStrip().drawThumbnail(r, foreground, background, index, x, y, 0, 0, w, h, label, true);
}
