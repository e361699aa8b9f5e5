/*
 * Keeps a box one pixel outside the full-size image frame and draws it as an overlay. The three
 * change hooks re-read the size and post a redraw, while draw uses only the stored corners, so a
 * new size shows once one of the hooks has run. registerType has to come before create, which
 * passes the shared creator on to the overlay it makes.
 */
#include "IV_FullSizeObject.h"

#include "IS_ImgGenerator.h"
#include "IV_ActiveAreaObject.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "RE_Render.h"

namespace {

IV_OverlayCreator *theCreator = nullptr;

} // namespace

IV_FullSizeObject::IV_FullSizeObject(IV_State *state) : IV_OverlayObject(state) {}

IV_FullSizeObject::~IV_FullSizeObject() = default;

void
IV_FullSizeObject::getBox(int &x1, int &y1, int &x2, int &y2) const
{
    x1 = myX1;
    y1 = myY1;
    x2 = myX2;
    y2 = myY2;
}

void
IV_FullSizeObject::readSize()
{
    IV_State *state = getState();
    if (!state)
        return;
    int width = 0, height = 0;
    IS_ImgGenerator *generator = state->getImageGenerator(0);
    // A missing generator and one that cannot tell its size both fall back to the default size.
    if (!generator || !generator->getFullImageSize(width, height, state->getCurrentTime()))
        state->getDefaultImageSize(width, height);
    // An image of 1920 by 1080 has pixels 0 to 1919 and 0 to 1079, so the corners (-1, -1) and
    // (1920, 1080) lie just outside it.
    myX1 = -1;
    myY1 = -1;
    myX2 = width;
    myY2 = height;
}

void
IV_FullSizeObject::handleChanged()
{
    readSize();
    refresh(UI_REFRESH_POSTED);
}

void
IV_FullSizeObject::sizeChanged()
{
    readSize();
    refresh(UI_REFRESH_POSTED);
}

void
IV_FullSizeObject::viewChanged()
{
    readSize();
    refresh(UI_REFRESH_POSTED);
}

void
IV_FullSizeObject::draw(RE_Render &r)
{
    // Nothing is drawn in a picking pass, so the box cannot be hit.
    if (!r.isPicking())
        IV_ActiveAreaObject::drawImageBox(r, getState(), myX1, myY1, myX2, myY2, 8, false);
}

bool
IV_FullSizeObject::registerType()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Display Full Size", "fullsize", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_FullSizeObject::getCreator()
{
    return theCreator;
}

void
IV_FullSizeObject::removeType()
{
    delete theCreator;
    // Cleared so that a later registerType makes a new creator.
    theCreator = nullptr;
}

IV_Overlay *
IV_FullSizeObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_FullSizeObject(state),
                                        true);
}
