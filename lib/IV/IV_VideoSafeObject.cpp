/*
 * Draws two nested frames and centre marks in unit coordinates, where 0 to 1 spans the displayed
 * image, so they follow its size. Distances meant in pixels, such as the label margins, are first
 * multiplied by the size of one pixel in units. A single creator, held in theCreator, stands for
 * the overlay type: registerType makes it, create passes it on to the new overlay, and removeType
 * deletes it.
 */
#include "IV_VideoSafeObject.h"

#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_ViewInfo.h"
#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Server.h"

namespace {

IV_OverlayCreator *theCreator = nullptr;

// One safe frame from m to 1 - m on both axes, its bottom and top edges
// drawn thicker, and its label inside it above the bottom edge.
void
drawFrame(RE_Render &r, float m, float px, float py, int a, const char *label)
{
    r.drawRect(m, m, 1 - 2 * m, 1 - 2 * m);
    r.pushLineWidth(2);
    r.drawLine(m, m, 1 - m, m);
    r.drawLine(m, 1 - m, 1 - m, 1 - m);
    r.popLineWidth();
    // Margins in pixels turned into units. With a font height of 12 on a 1000 by 500 image, dx is
    // 14 / 1000 = 0.014 and dy is 22 / 500 = 0.044, so the "Action Safe" text box starts at
    // (0.064, 0.094). Taking each margin off twice keeps the box centred in the frame.
    const float dx = px * float(a + 2), dy = py * float(a + 10);
    IV_OverlayObject::drawFrameText(r, 3, m + dx, m + dy, 1 - 2 * m - 2 * dx,
                                    1 - 2 * m - 2 * dy, label);
}

} // namespace

IV_VideoSafeObject::IV_VideoSafeObject(IV_State *state) : IV_OverlayObject(state) {}

IV_VideoSafeObject::~IV_VideoSafeObject() = default;

RE_Font *
IV_VideoSafeObject::overlayFont()
{
    if (LO_AttributesList *list = LO_AttributesList::get())
        if (LO_Attributes *attrs = list->getAttributes(0))
            if (RE_Font *font = attrs->getFont())
                return font;
    return RE_Server::get() ? RE_Server::get()->getFont("fixed") : nullptr;
}

void
IV_VideoSafeObject::draw(RE_Render &r)
{
    // Nothing is drawn in a picking pass, so the frames cannot be picked.
    if (r.isPicking())
        return;
    const IV_ViewInfo &view = getViewer();
    // The sizes are divisors below, so an image without size ends here.
    if (view.myDisplayWidthF <= 0 || view.myDisplayHeightF <= 0)
        return;
    const float px = 1.0f / view.myDisplayWidthF, py = 1.0f / view.myDisplayHeightF;
    RE_Font *font = overlayFont();
    if (font)
        r.setFont(font);
    const int a = font ? font->getHeight() : 0;
    r.pushColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    drawFrame(r, 0.05f, px, py, a, "Action Safe");
    drawFrame(r, 0.1f, px, py, a, "Title Safe");
    // Ticks on the vertical centre line from 0.05 to 0.15, 0.45 to 0.55 and 0.85 to 0.95: the
    // outer two start at the action-safe edges and cross the title-safe ones, the middle one marks
    // the centre.
    for (float y : {0.05f, 0.45f, 0.85f})
        r.drawLine(0.5f, y, 0.5f, y + 0.1f);
    r.pushLineWidth(2);
    for (float x : {0.05f, 0.45f, 0.85f})
        r.drawLine(x, 0.5f, x + 0.1f, 0.5f);
    r.popLineWidth();
    r.popColor();
}

bool
IV_VideoSafeObject::registerType()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Display Video Safe", "video_safe", &create);
    return theCreator != nullptr;
}

IV_OverlayCreator *
IV_VideoSafeObject::getCreator()
{
    return theCreator;
}

void
IV_VideoSafeObject::removeType()
{
    delete theCreator;
    // Cleared so that a second removeType does nothing and a later registerType makes a new
    // creator.
    theCreator = nullptr;
}

IV_Overlay *
IV_VideoSafeObject::create(UI_Object *, IV_State *state, const char *name)
{
    return IV_OverlayTypes::makeOverlay(state, theCreator, name, new IV_VideoSafeObject(state),
                                        false);
}
