/*
 * Frames an image's data window and registers the overlay type that does it. viewChanged works out
 * the box in image pixels and keeps it; draw only converts and paints that box, so a new image
 * shows once viewChanged or handleChanged has run. The static methods share one creator, which
 * registerType makes, create passes on and removeType deletes.
 */
#include "IV_ActiveAreaObject.h"

#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Render.h"

namespace {

IV_OverlayCreator *theCreator = nullptr;

} // namespace

IV_ActiveAreaObject::IV_ActiveAreaObject(IV_State *state) : IV_OverlayObject(state) {}

IV_ActiveAreaObject::~IV_ActiveAreaObject() = default;

void
IV_ActiveAreaObject::getBox(int &x1, int &y1, int &x2, int &y2) const
{
    x1 = myX1;
    y1 = myY1;
    x2 = myX2;
    y2 = myY2;
}

void
IV_ActiveAreaObject::handleChanged()
{
    refresh(UI_REFRESH_POSTED);
    viewChanged();
}

void
IV_ActiveAreaObject::viewChanged()
{
    // The fallback equals the frame around a single pixel at (0, 0).
    myX1 = -1;
    myX2 = 1;
    myY2 = 1;
    myY1 = -1;
    IV_State *state = getState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(0) : nullptr;
    IM_ImgDesc desc;
    if (generator && generator->getFullImageDesc(desc, state->getCurrentTime()))
    {
        const IM_Region &data = desc.getWindow();
        // The edges lie just outside the data: a 1920 x 1080 window at (0, 0) has last pixel
        // (1919, 1079) and gives (-1, -1) to (1920, 1080).
        myX1 = data.getX() - 1;
        myX2 = data.getX() + data.getWidth();
        myY1 = data.getY() - 1;
        myY2 = data.getY() + data.getHeight();
    }
    refresh(UI_REFRESH_POSTED);
}

void
IV_ActiveAreaObject::draw(RE_Render &r)
{
    if (!r.isPicking())
        drawImageBox(r, getState(), myX1, myY1, myX2, myY2, 9, true);
}

void
IV_ActiveAreaObject::drawImageBox(RE_Render &r, const IV_State *state, int x1, int y1, int x2,
                                  int y2, int colorIndex, bool outlined)
{
    if (!state)
        return;
    // Converts the by-value parameters in place, so the caller's box stays in image pixels.
    state->imageToViewer(x1, y1, false);
    state->imageToViewer(x2, y2, false);
    if (x1 >= x2 || y1 >= y2)
        return;
    int width = 0, height = 0;
    state->getViewerSize(width, height);
    // The box in window rows, drawn through the frame transform the
    // overlay has pushed.
    const IV_ViewInfo &view = state->getViewInfo();
    float u1, v1, u2, v2;
    // Rows are flipped: in a viewer 100 rows high, row 0 becomes 99 and row 99 becomes 0.
    view.viewerToUnit(x1, height - y1 - 1, u1, v1);
    view.viewerToUnit(x2, height - y2 - 1, u2, v2);
    if (outlined)
    {
        // Solid black goes first, so that it shows through the gaps of the dashed line drawn over
        // it.
        r.pushColor(UT_Color(UT_Color::RGB, 0, 0, 0));
        r.drawRect(u1, v1, u2 - u1, v2 - v1);
        r.popColor();
        r.pushLineStyle(3);
    }
    r.pushColor(gadgetColor(colorIndex, false));
    r.drawRect(u1, v1, u2 - u1, v2 - v1);
    r.popColor();
    if (outlined)
        r.popLineStyle();
}

bool
IV_ActiveAreaObject::registerType()
{
    // A repeated call keeps the existing creator.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Display Active Area", "activearea", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_ActiveAreaObject::getCreator()
{
    return theCreator;
}

void
IV_ActiveAreaObject::removeType()
{
    delete theCreator;
    // Cleared so that registerType can make a new creator later.
    theCreator = nullptr;
}

IV_Overlay *
IV_ActiveAreaObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_ActiveAreaObject(state),
                                        true);
}
