/*
 * Turns pointer positions into values and values back into a knob position. A press, its drags and
 * the release all go through track, which picks a knob position or a fine step and passes it to
 * writeValue, where the value is set and announced. updateGeometry then reads the value back and
 * derives the track, the knob, the clamped flag and the enabled state. Drawing and the next event
 * use those results, so they are only as fresh as its last run.
 */
#include "UI_Slider.h"

#include "LO_Look.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

namespace {

const float theTolerance = 0.00001f;

void
deleteUnshared(LO_Look *look)
{
    if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
        delete look;
}

} // namespace

// The knob fraction starts at 1, so the first updateGeometry with a size disables the feel until a
// smaller or a fixed knob is set; myWantsEnabled remembers the state asked for.
UI_Slider::UI_Slider(bool vertical, LO_Look *look, int width, int height)
    : UI_SliderRange(vertical, look, width, height), myWantsEnabled(isEnabled())
{
    setValueSensitive(true);
    setHelpTag("slider");
}

UI_Slider::~UI_Slider()
{
    if (myKnobSizeValue)
        myKnobSizeValue->removeInterest(this);
    deleteUnshared(myKnobLook);
    // One look may serve in both roles and must then be deleted just once.
    if (myKnobAlternateLook != myKnobLook)
        deleteUnshared(myKnobAlternateLook);
}

void
UI_Slider::interestDeleted(UI_Object *deleted)
{
    // Forgetting the value here keeps the destructor and setKnobSizeValue from calling
    // removeInterest on a deleted object.
    if (deleted && deleted == myKnobSizeValue)
        myKnobSizeValue = nullptr;
    UI_SliderRange::interestDeleted(deleted);
}

void
UI_Slider::getNaturalSize(int &width, int &height)
{
    width = height = 0;
    if (LO_Look *look = getLook())
        look->getNaturalSize(width, height);
    if (myKnobLook)
        myKnobLook->getNaturalSize(width, height);
    keepMinimumSize(width, height);
}

void
UI_Slider::setEnabled(bool on)
{
    myWantsEnabled = on;
    UI_SliderRange::setEnabled(on && canMove());
}

void
UI_Slider::enter(RE_Event &event)
{
    UI_SliderRange::enter(event);
}

void
UI_Slider::mouseMove(RE_Event &event)
{
    UI_SliderRange::mouseMove(event);
}

void
UI_Slider::leave(RE_Event &event)
{
    UI_SliderRange::leave(event);
}

void
UI_Slider::setKnobLooks(LO_Look *look, LO_Look *alternate)
{
    // A look passed in again, in either role, is kept, so the two can be swapped.
    if (myKnobLook != look && myKnobLook != alternate)
        deleteUnshared(myKnobLook);
    if (myKnobAlternateLook != look && myKnobAlternateLook != alternate
        && myKnobAlternateLook != myKnobLook)
        deleteUnshared(myKnobAlternateLook);
    myKnobLook = look;
    myKnobAlternateLook = alternate;
}

void
UI_Slider::setKnobSize(float fraction)
{
    myKnobFraction = std::min(std::max(fraction, 0.0f), 1.0f);
    updateGeometry();
}

void
UI_Slider::setKnobSizeValue(UI_Value *value)
{
    if (myKnobSizeValue)
        myKnobSizeValue->removeInterest(this);
    myKnobSizeValue = value;
    if (!value)
    {
        setKnobSize(1.0f);
        return;
    }
    value->addInterest(this, static_cast<UI_EventMethod>(&UI_Slider::onKnobSize));
    readKnobSize();
}

void
UI_Slider::onKnobSize(UI_Event *)
{
    readKnobSize();
}

void
UI_Slider::readKnobSize()
{
    if (myKnobSizeValue)
        setKnobSize(myKnobSizeValue->getFloat());
}

void
UI_Slider::setFixedKnob(bool on)
{
    myFixedKnob = on;
    updateGeometry();
}

int
UI_Slider::clampToTrack(int k) const
{
    return std::max(myTrackStart, std::min(k, myTrackEnd));
}

int
UI_Slider::knobPositionForEvent(const RE_Event &event) const
{
    return clampToTrack(axisOf(event) - myKnobLength / 2);
}

float
UI_Slider::valueAtPosition(int k) const
{
    int travel = myTrackEnd - myTrackStart;
    // A knob that fills the track has no travel; the check avoids dividing by zero and yields the
    // minimum, or the maximum when reversed.
    float t = travel > 0 ? float(k - myTrackStart) / float(travel) : 0.0f;
    return myReversed ? myMax - t * (myMax - myMin) : myMin + t * (myMax - myMin);
}

int
UI_Slider::positionOfValue(float v) const
{
    float span = myMax - myMin;
    int offset = 0;
    // Adding a half before the floor rounds to the nearest pixel. For an interval of 0 to 10 and a
    // track from 0 to 75, the value 4 gives 30, or 45 when reversed.
    if (span != 0.0f)
        offset = int(std::floor((v - myMin) / span * float(myTrackEnd - myTrackStart) + 0.5f));
    return myReversed ? myTrackEnd - offset : myTrackStart + offset;
}

void
UI_Slider::updateGeometry()
{
    int width = getRequestedWidth(), height = getRequestedHeight();
    if (width == 0 || height == 0)
        return;
    int length = myVertical ? height : width;
    float v = getValue() ? getValue()->getFloat() : myMin;
    myClamped = v < myMin || v > myMax;
    v = std::min(std::max(v, myMin), myMax);
    myTrackStart = 0;
    if (getLook())
    {
        int left = 0, bottom = 0, right = 0, top = 0;
        getLookBorders(left, bottom, right, top);
        myTrackStart = myVertical ? top : left;
        length -= myVertical ? top + bottom : left + right;
    }
    if (myFixedKnob && myKnobLook)
    {
        int knobWidth = 0, knobHeight = 0;
        myKnobLook->getNaturalSize(knobWidth, knobHeight);
        myKnobLength = knobWidth;
    }
    else
        myKnobLength = int(std::floor(float(length) * myKnobFraction + 0.5f));
    myKnobLength = std::max(myKnobLength, 1);
    // The end is the last place for the knob's leading edge, not the end of the track: a length of
    // 100 and a fraction of 0.25 give a knob of 25 and, without borders, an end of 75.
    myTrackEnd = myTrackStart + length - myKnobLength;
    myKnobPos = positionOfValue(v);
    // Calls the base version because this class's setEnabled would overwrite myWantsEnabled, and
    // the feel would stay disabled once the knob can move again.
    UI_SliderRange::setEnabled(myWantsEnabled && canMove());
}

bool
UI_Slider::writeValue(float v, int reason)
{
    UI_Value *value = getValue();
    if (!value)
        return false;
    // Drag steps below the tolerance are neither written nor announced; a press and a release
    // always are, so listeners see both ends of a drag.
    if (reason == UI_VALUE_ACTIVE && std::fabs(v - value->getFloat()) < theTolerance)
    {
        updateGeometry();
        return false;
    }
    value->setFloat(v);
    value->changed(nullptr, reason);
    updateGeometry();
    return isOpen();
}

bool
UI_Slider::writeAt(int k, int reason)
{
    return writeValue(adjustValue(valueAtPosition(k)), reason);
}

bool
UI_Slider::writeFine(int p, int reason)
{
    int travel = myTrackEnd - myTrackStart;
    float delta = 0.0f;
    // With a travel of 75 and an interval of 0 to 1, a motion of 15 pixels gives 0.02.
    if (travel > 0)
        delta = float(p - myLastPointer) / float(travel) * (myMax - myMin) * 0.1f;
    if (myReversed)
        delta = -delta;
    myLastPointer = p;
    float current = getValue() ? getValue()->getFloat() : myMin;
    return writeValue(adjustValue(current + delta), reason);
}

bool
UI_Slider::locate(RE_Event &event, int reason)
{
    bool onKnob = reason == UI_VALUE_CHANGED ? false : isEventOnKnob(event);
    bool changed = onKnob != myPointerOnKnob;
    myPointerOnKnob = onKnob;
    return isLocateSensitive()
           && (reason == UI_VALUE_START || reason == UI_VALUE_CHANGED || changed);
}

bool
UI_Slider::track(RE_Event &event, int reason)
{
    int p = axisOf(event);
    if (reason == UI_VALUE_START)
    {
        myPointerAtPress = p;
        myLastPointer = p;
        myKnobAtPress = myKnobPos;
        myFine = event.isShiftDown();
        if (myFine)
            return writeFine(p, reason);
        int target = myKnobPos;
        if (!isOnKnob(p))
        {
            if (myJumpToClick)
                target = p - myKnobLength / 2;
            else
                target = p < myKnobPos ? myKnobPos - myKnobLength : myKnobPos + myKnobLength;
        }
        bool redraw = writeAt(clampToTrack(target), reason);
        // Read again because paging, the clamp or adjustValue may have put the knob elsewhere; the
        // drags go on from there.
        myKnobAtPress = myKnobPos;
        return redraw;
    }
    UI_Value *value = getValue();
    // Each fine step adds to the value read back, so a type that rounds could swallow it; values
    // that are not FLOAT are dragged at full speed even with Shift.
    if (myFine && (!value || value->getType() == UT_Value::FLOAT))
        return writeFine(p, reason);
    // Keeps the pointer at the same spot on the knob: pressed at 45 with the knob at 38, a pointer
    // at 55 asks for 48.
    return writeAt(clampToTrack(p + myKnobAtPress - myPointerAtPress), reason);
}

void
UI_Slider::leftPress(RE_Event &event)
{
    UI_SliderRange::leftPress(event);
    setPressed(true);
    grabPointer();
    if (track(event, UI_VALUE_START))
        refresh(UI_REFRESH_POSTED);
}

void
UI_Slider::leftDrag(RE_Event &event)
{
    if (track(event, UI_VALUE_ACTIVE))
        refresh(UI_REFRESH_POSTED);
}

void
UI_Slider::leftRelease(RE_Event &event)
{
    UI_SliderRange::leftRelease(event);
    setPressed(false);
    releasePointer();
    if (track(event, UI_VALUE_CHANGED))
        refresh(UI_REFRESH_POSTED);
}

void
UI_Slider::draw(RE_Render &r)
{
    UI_SliderRange::draw(r);
    drawKnob(r);
}

void
UI_Slider::drawKnob(RE_Render &r)
{
    if (!isOpen() || (!isEnabled() && myHideKnobWhenDisabled))
        return;
    LO_Look *look = myClamped && myKnobAlternateLook ? myKnobAlternateLook : myKnobLook;
    if (!look)
        return;
    look->setState(isEnabled(), isLocated(), isSelected() || isPressed(), isPressed(),
                   isLocateSensitive(), isPressSensitive());
    // A feel with its own window draws from that window's origin, otherwise from its placed
    // corner.
    int x0 = getOwnWindow() ? 0 : getRawPlacedX();
    int y0 = getOwnWindow() ? 0 : getRawPlacedY();
    if (myVertical)
        look->draw(&r, x0, y0 + myKnobPos, getRawPlacedWidth(), myKnobLength, nullptr);
    else
        look->draw(&r, x0 + myKnobPos, y0, myKnobLength, getRawPlacedHeight(), nullptr);
}
