/*
 * Remembers the time and the Ctrl and Shift keys when a drag starts, and bends each value passed
 * to adjustValue by them through IV_TimeSnap. Keys pressed or let go during the drag change
 * nothing until the next start.
 */
#include "IV_UserTimeSlider.h"
#include "IV_State.h"
#include "IV_TimeSnap.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"

#include <algorithm>
#include <vector>

IV_UserTimeSlider::IV_UserTimeSlider(IV_State *state)
    : SI_UserTimeSlider(false, 0, 0), myState(state)
{
}

IV_UserTimeSlider::~IV_UserTimeSlider() = default;

void
IV_UserTimeSlider::setPress(float time, bool ctrl, bool shift)
{
    myPressTime = time;
    myCtrl = ctrl;
    myShift = shift;
}

bool
IV_UserTimeSlider::track(RE_Event &event, int reason)
{
    if (reason == UI_VALUE_START)
    {
        const UI_Value *value = getValue();
        const unsigned keys = event.getState();
        // Recorded before the base class handles the event, so that an adjustValue call made
        // during this press already sees the new time and keys.
        setPress(value ? value->getFloat() : 0.0f, (keys & RE_Event::CTRL_KEY) != 0,
                 (keys & RE_Event::SHIFT_KEY) != 0);
    }
    return SI_UserTimeSlider::track(event, reason);
}

float
IV_UserTimeSlider::adjustValue(float v)
{
    if (!myCtrl && !myShift)
        return v;
    float low = 0.0f, high = 0.0f;
    getRange(low, high);
    // A range may run backwards; constrain is given its limits in rising order.
    if (high < low)
        std::swap(low, high);
    std::vector<IV_TimeSnap::Span> spans;
    for (const UT_FrameRange &range : getRangesA())
        spans.push_back({float(range.getStart()), range.getLength()});
    const int step = myState ? myState->getPlayBy() : 1;
    return IV_TimeSnap::constrain(v, myPressTime, step, low, high, myCtrl, myShift, spans);
}
