/*
 * Follows the pointer over a frame slider and draws ranges, marks and the pointer's frame on top
 * of the track. The pointer handlers let the base slider act first and then go through locate,
 * which, like track, records the frame and knob position under the event in updateHover. Their
 * results say whether a redraw is needed, and draw later reads the stored position and frame to
 * place the text.
 */
#include "SI_UserTimeSlider.h"

#include "LO_Look.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UT_CharString.h"
#include "UT_Color.h"

#include <cmath>

namespace {

const UT_Color theColorA(UT_Color::RGB, 0.4588f, 0.5843f, 0.7333f);
const UT_Color theColorB(UT_Color::RGB, 0.5922f, 0.7483f, 0.6078f);
const UT_Color theMarkColor(UT_Color::RGB, 0.0f, 1.0f, 0.0f);

// The pointer's frame text stands this far from the knob position.
constexpr int theHoverGap = 10;

} // namespace

SI_UserTimeSlider::SI_UserTimeSlider(bool noLook, int width, int height)
    : UI_Slider(false, noLook ? nullptr : SI_Looks::lookOf(SI_Looks::TIME_SLIDER), width, height)
{
    setKnobLooks(SI_Looks::lookOf(SI_Looks::THUMB), SI_Looks::lookOf(SI_Looks::THUMB));
    setFixedKnob(true);
}

SI_UserTimeSlider::~SI_UserTimeSlider() = default;

void
SI_UserTimeSlider::enter(RE_Event &event)
{
    UI_Slider::enter(event);
    if (locate(event, UI_VALUE_START))
        refresh(UI_REFRESH_POSTED);
}

void
SI_UserTimeSlider::mouseMove(RE_Event &event)
{
    UI_Slider::mouseMove(event);
    if (locate(event, UI_VALUE_ACTIVE))
        refresh(UI_REFRESH_POSTED);
}

void
SI_UserTimeSlider::leave(RE_Event &event)
{
    UI_Slider::leave(event);
    if (locate(event, UI_VALUE_CHANGED))
        refresh(UI_REFRESH_POSTED);
}

bool
SI_UserTimeSlider::updateHover(const RE_Event &event)
{
    const int k = knobPositionForEvent(event);
    const float f = valueAtPosition(k);
    // The comparison is with the frame of the previous event, since the stored frame is replaced
    // even when the move was too small to count.
    const bool moved = std::fabs(f - myHoverFrame) >= 0.00001f;
    myHoverFrame = f;
    myHoverPosition = k;
    return moved;
}

bool
SI_UserTimeSlider::locate(RE_Event &event, int reason)
{
    const bool redraw = UI_Slider::locate(event, reason);
    // Called before the results are combined, so the hover frame is updated even when the base
    // slider already wants a redraw. UI_VALUE_CHANGED, which leave passes, forces a redraw so that
    // the text can disappear.
    const bool moved = updateHover(event);
    return redraw || moved || reason == UI_VALUE_CHANGED;
}

bool
SI_UserTimeSlider::track(RE_Event &event, int reason)
{
    const bool redraw = UI_Slider::track(event, reason);
    const bool moved = updateHover(event);
    return redraw || moved;
}

void
SI_UserTimeSlider::getHoverText(UT_CharString &out) const
{
    out.clear();
    myTime.format(UT_Frame(myHoverFrame), out);
}

void
SI_UserTimeSlider::drawRanges(RE_Render &r, const std::vector<UT_FrameRange> &ranges, int x0,
                              int y)
{
    for (const UT_FrameRange &range : ranges)
    {
        const int from = positionOfValue(range.getStart());
        const int to = positionOfValue(range.getEnd());
        // The end position is included: 20 to 50 fills 31 pixels, and a range within one position
        // still shows one pixel.
        r.fillRectI(x0 + from, y, to - from + 1, 2);
    }
}

void
SI_UserTimeSlider::draw(RE_Render &r)
{
    LO_Look *look = getLook();
    if (!look || !isOpen())
        return;
    UI_Feel::draw(r);
    // In a window of its own the slider draws from the origin, otherwise from its place in the
    // window it shares.
    const int x0 = getOwnWindow() ? 0 : getRawPlacedX();
    const int y0 = getOwnWindow() ? 0 : getRawPlacedY();
    const int width = getRawPlacedWidth(), height = getRawPlacedHeight();
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    r.pushClip(x0 + left, y0 + top, width - left - right, height - top - bottom);

    r.pushColor(theColorA);
    drawRanges(r, myRangesA, x0, y0 + top);
    r.setColor(theColorB);
    // The bars are 2 pixels high, so an offset of 3 leaves one free row between the two lists.
    drawRanges(r, myRangesB, x0, y0 + top + 3);
    r.setColor(theMarkColor);
    for (float frame : myMarks)
    {
        const int x = x0 + positionOfValue(frame);
        r.drawLineI(x, y0 + height - bottom - 4, x, y0 + height - bottom);
    }
    r.popColor();

    if (isSelected() || isLocated())
    {
        UT_CharString text;
        getHoverText(text);
        look->setForegroundColor(&r);
        RE_Font *previous = r.getCurrentFont();
        r.setFont(look->getFont());
        // The text goes to the side with more room. In a width of 200, position 30 starts it 40
        // pixels from the left, while position 150 gives it a box that ends at 140.
        if (myHoverPosition < width / 2)
            r.drawText(6, x0 + myHoverPosition + theHoverGap, y0, width, height,
                       text.buffer());
        else
            r.drawText(8, x0, y0, myHoverPosition - theHoverGap, height, text.buffer());
        r.setFont(previous);
    }

    r.popClip();
    // Drawn after popClip, so the knob is not cut at the look's borders and covers the bars and
    // text.
    drawKnob(r);
}
