/*
 * Maps a pair of numbers to two knobs and a bar along one axis, and turns left-button drags into
 * writes to that pair. updateGeometry() derives the pixel positions from the value; zoneOf()
 * compares a pointer position with them, and leftPress() fixes the zone and the starting points
 * for the whole drag. track() then moves absolutely through setKnob() or relatively through
 * moveBy(), and both recompute the geometry after writing, so the positions follow the value as
 * stored. draw() paints from the same positions.
 */
#include "UI_Range.h"

#include "LO_Look.h"
#include "RE_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

namespace {

const float theTolerance = 0.00001f;

} // namespace

UI_Range::UI_Range(bool vertical, LO_Look *look, int width, int height)
    : UI_SliderRange(vertical, look, width, height)
{
}

UI_Range::~UI_Range()
{
    deleteLooks();
}

void
UI_Range::deleteLooks()
{
    for (LO_Look *&look : myLooks)
    {
        if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
        {
            // One look may fill several slots.
            for (LO_Look *&other : myLooks)
                if (&other != &look && other == look)
                    other = nullptr;
            delete look;
        }
        look = nullptr;
    }
}

void
UI_Range::setLooks(LO_Look *low, LO_Look *bar, LO_Look *high, LO_Look *lowAlternate,
                   LO_Look *barAlternate, LO_Look *highAlternate)
{
    LO_Look *fresh[PIECES] = {low, bar, high, lowAlternate, barAlternate, highAlternate};
    for (LO_Look *&look : myLooks)
        if (std::find(std::begin(fresh), std::end(fresh), look) != std::end(fresh))
            look = nullptr; // kept: it is among the new ones
    deleteLooks();
    std::copy(std::begin(fresh), std::end(fresh), myLooks);
}

void
UI_Range::getNaturalSize(int &width, int &height)
{
    width = height = 14;
    if (LO_Look *look = getLook())
        look->getNaturalSize(width, height);
    keepMinimumSize(width, height);
}

void
UI_Range::updateGeometry()
{
    int width = getRequestedWidth(), height = getRequestedHeight();
    if (width == 0 || height == 0)
        return;
    float low = myMin, high = myMax;
    if (UI_Value *value = getValue())
    {
        low = value->getFloatElement(0);
        high = value->getFloatElement(1);
    }
    // Only the drawn copies are limited; the value keeps a number outside the range, and the flags
    // remember that it was cut.
    auto clampDrawn = [&](float &v, bool &clamped) {
        clamped = v < myMin || v > myMax;
        v = std::min(std::max(v, myMin), myMax);
    };
    clampDrawn(low, myLowClamped);
    clampDrawn(high, myHighClamped);

    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    myTrackStart = myVertical ? top : left;
    int length = myVertical ? height - top - bottom : width - left - right;
    int knobWidth = 1, knobHeight = 1;
    if (myLooks[LOW])
        myLooks[LOW]->getNaturalSize(knobWidth, knobHeight);
    myKnobLength = std::max(knobWidth, 1);
    // Positions are leading edges, so the last one lies a knob short of the track's end. A width
    // of 120 with borders of 2 and a knob of 16 gives start 2, end 102 and a travel of 100.
    myTrackEnd = myTrackStart + length - myKnobLength;
    int travel = myTrackEnd - myTrackStart;
    float span = myMax - myMin;
    // On that track a range of 0 to 10 puts 2.5 at 2 + 25 = 27. An empty range would divide by
    // zero, so both knobs go to the start.
    auto position = [&](float v) {
        if (span == 0.0f)
            return myTrackStart;
        return myTrackStart + int(std::floor((v - myMin) / span * float(travel) + 0.5f));
    };
    myLowPos = position(low);
    myHighPos = position(high);
}

// The tests run from low to high, so where the knobs overlap the low one is hit. With knobs of 16
// at 20 and 30, 32 gives 1 and 40 gives 3.
int
UI_Range::zoneOf(int p) const
{
    if (p < myLowPos)
        return 0;
    if (p < myLowPos + myKnobLength)
        return 1;
    if (p < myHighPos)
        return 2;
    if (p < myHighPos + myKnobLength)
        return 3;
    return 4;
}

int
UI_Range::clampToTrack(int k) const
{
    // The start wins when the track is shorter than a knob.
    return std::max(myTrackStart, std::min(k, myTrackEnd));
}

void
UI_Range::announce(int reason)
{
    if (UI_Value *value = getValue())
        value->changed(this, reason);
}

void
UI_Range::setKnob(int k, int reason, int zone)
{
    UI_Value *value = getValue();
    if (!value || zone == 2)
        return;
    int element = zone < 2 ? 0 : 1;
    int travel = myTrackEnd - myTrackStart;
    float v = myMin;
    // Inverse of the mapping in updateGeometry(): leading edge 52 on a track from 2 to 102 gives 5
    // in a range of 0 to 10.
    if (travel > 0)
        v = myMin + float(k - myTrackStart) / float(travel) * (myMax - myMin);
    // A knob never passes the other one's value: the range stays ordered.
    if (element == 0)
        v = std::min(v, value->getFloatElement(1));
    else
        v = std::max(v, value->getFloatElement(0));
    // Only the reports during a drag are dropped when nothing moves; its start and end are
    // announced even with the value unchanged.
    if (reason == UI_VALUE_ACTIVE && std::fabs(v - value->getFloatElement(element)) < theTolerance)
        return;
    value->setFloatElement(v, element);
    announce(reason);
    updateGeometry();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Range::moveBy(int p, int reason, int zone, float factor)
{
    UI_Value *value = getValue();
    if (!value)
        return;
    int travel = myTrackEnd - myTrackStart;
    float raw = 0.0f;
    if (travel > 0)
        raw = (myMax - myMin) * (float(p - myLastPos) / float(travel)) * factor;
    float d = raw;
    bool moves[2] = {zone <= 2, zone >= 2};
    float old[2] = {value->getFloatElement(0), value->getFloatElement(1)};
    // Both ends share one distance, so a limit met by either shortens the move of both and the bar
    // keeps its width: 6 and 9 moved by 2 in a range up to 10 become 7 and 10.
    for (int e = 0; e < 2; ++e)
    {
        if (!moves[e])
            continue;
        if (old[e] + d < myMin)
            d = myMin - old[e];
        if (old[e] + d > myMax)
            d = myMax - old[e];
    }
    // A value already outside the range can turn the correction against the drag: 12 with a
    // maximum of 10 and a move of +1 gives -2. The value then stays put.
    if ((d > 0.0f && raw < 0.0f) || (d < 0.0f && raw > 0.0f))
        d = 0.0f;
    if (zone != 2 && std::fabs(d) >= theTolerance)
    {
        if (zone < 2 && old[0] + d > old[1])
            d = old[1] - old[0];
        if (zone > 2 && old[1] + d < old[0])
            d = old[0] - old[1];
    }
    bool written = false;
    for (int e = 0; e < 2; ++e)
    {
        if (moves[e] && std::fabs(d) >= theTolerance)
        {
            value->setFloatElement(old[e] + d, e);
            written = true;
        }
    }
    if (written || reason == UI_VALUE_START || reason == UI_VALUE_CHANGED)
        announce(reason);
    updateGeometry();
    // Taken over even when a limit cut the move, so turning back takes effect at once.
    myLastPos = p;
    if (written && isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Range::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    int p = axisOf(event);
    myLastPos = p;
    myPressPos = p;
    myZone = zoneOf(p);
    myFine = event.isShiftDown();
    if (myFine)
        moveBy(p, UI_VALUE_START, myZone, 0.1f);
    else if (myZone == 2)
        moveBy(p, UI_VALUE_START, myZone, 1.0f);
    else if (myZone == 0 || myZone == 4)
    {
        // The knob is centred on the pointer: a press at 60 with a knob of 16 asks for leading
        // edge 52. From then on the drag counts as one of that knob.
        setKnob(clampToTrack(p - myKnobLength / 2), UI_VALUE_START, myZone);
        myZone = myZone == 0 ? 1 : 3;
    }
    else
        setKnob(myZone == 1 ? myLowPos : myHighPos, UI_VALUE_START, myZone);
    // Read after the press has moved the knob, so that track() adds the pointer's travel to where
    // the knob really is.
    myDragOrigin = myZone > 1 ? myHighPos : myLowPos;
    grabPointer();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Range::track(RE_Event &event, int reason)
{
    UI_Value *value = getValue();
    if (!value)
        return;
    int p = axisOf(event);
    if (myZone == 2 || (myFine && value->getType() == UT_Value::FLOATVEC))
        moveBy(p, reason, myZone, myFine ? 0.1f : 1.0f);
    else
        setKnob(clampToTrack(p + myDragOrigin - myPressPos), reason, myZone);
}

void
UI_Range::leftDrag(RE_Event &event)
{
    track(event, UI_VALUE_ACTIVE);
}

void
UI_Range::leftRelease(RE_Event &event)
{
    UI_Feel::leftRelease(event);
    releasePointer();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    track(event, UI_VALUE_CHANGED);
}

void
UI_Range::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    UI_Feel::draw(r);
    if (!isEnabled())
        return;
    int x0 = getOwnWindow() ? 0 : getRawPlacedX();
    int y0 = getOwnWindow() ? 0 : getRawPlacedY();
    int width = getRawPlacedWidth(), height = getRawPlacedHeight();
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    LO_Look *lowLook = myLowClamped && myLooks[LOW_ALTERNATE] ? myLooks[LOW_ALTERNATE]
                                                              : myLooks[LOW];
    // The bar reaches one pixel into the high knob, which is drawn after it: low at 20, high at 60
    // and a knob of 16 give 25 pixels from 36.
    struct
    {
        LO_Look *look;
        int at, length;
    } pieces[3] = {
        {lowLook, myLowPos, myKnobLength},
        {myLooks[BAR], myLowPos + myKnobLength, myHighPos - myLowPos - myKnobLength + 1},
        {myLooks[HIGH], myHighPos, myKnobLength},
    };
    for (const auto &piece : pieces)
    {
        if (!piece.look)
            continue;
        piece.look->setState(isEnabled(), isLocated(), false, isPressed(), isLocateSensitive(),
                             isPressSensitive());
        if (myVertical)
            piece.look->draw(&r, x0 + left, y0 + piece.at, width - left - right, piece.length,
                             nullptr);
        else
            piece.look->draw(&r, x0 + piece.at, y0 + top, piece.length, height - top - bottom,
                             nullptr);
    }
}
