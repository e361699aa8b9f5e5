/*
 * Shows children through up to four values, a scroll offset and a scale for each direction, and
 * changes those values from the wheel, the middle button, timers and actions. Scrolling by hand or
 * timer goes through scrollBy(), zoom steps and zoom drags through setScaleTo(); both write a
 * value and announce it. onValueChange() answers such announcements by placing the children and
 * asking for a redraw, unless that is already done. A middle drag pans inside the area and turns
 * into timed auto-scroll outside it. One value may serve as both scales, so code that writes
 * scales has to handle it once.
 */
#include "UI_ScrollInfinite.h"

#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_DblBfrWindow.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Layout.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

namespace {

const float theTolerance = 0.00001f;
// The open and the closed hand of the pointer.
const int theCursorHand = 5;
const int theCursorHandClosed = 6;

} // namespace

const MSG_Handlers<UI_ScrollInfinite> UI_ScrollInfinite::theHandlers = {
    // Incrementing and decrementing zoom in and out.
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onIncrementValue>(
        UI_Action::getTable(), UI_Action::INCREMENT_VALUE),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onDecrementValue>(
        UI_Action::getTable(), UI_Action::DECREMENT_VALUE),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onGoHome>(UI_Action::getTable(),
                                                                      UI_Action::GO_HOME),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onGoCenter>(UI_Action::getTable(),
                                                                        UI_Action::GO_CENTER),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onGoCentroid>(
        UI_Action::getTable(), UI_Action::GO_CENTROID),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onFit>(UI_Action::getTable(),
                                                                   UI_Action::FIT),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onValueChange>(UI_Event::getTable(),
                                                                           UI_Event::VALUE_CHANGE),
    MSG_Handlers<UI_ScrollInfinite>::on<&UI_ScrollInfinite::onTimer>(MSG_TimerNotify::getTable(),
                                                                      0),
};

UI_ScrollInfinite::UI_ScrollInfinite(UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_Container(layout, look, width, height)
{
}

UI_ScrollInfinite::~UI_ScrollInfinite()
{
    // The timers were started with this object's address, so they are cancelled before it goes
    // away.
    cancelTimer(myAutoScrollTimer);
    cancelTimer(myCursorTimer);
    for (UI_Value **slot : {&myScrollX, &myScrollY, &myScaleX, &myScaleY})
        replaceValue(*slot, nullptr);
}

MSG_Message *
UI_ScrollInfinite::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

void
UI_ScrollInfinite::wheel(RE_Event &event)
{
    scrollByHand(0, event.getType() == RE_Event::WHEEL_DOWN ? 20 : -20);
}

void
UI_ScrollInfinite::onIncrementValue(const UI_Action &)
{
    zoomIn();
}

void
UI_ScrollInfinite::onDecrementValue(const UI_Action &)
{
    zoomOut();
}

void
UI_ScrollInfinite::onGoHome(const UI_Action &)
{
    goHome(true);
}

void
UI_ScrollInfinite::onGoCenter(const UI_Action &)
{
    goCenter();
}

void
UI_ScrollInfinite::onGoCentroid(const UI_Action &)
{
    goCentroid();
}

void
UI_ScrollInfinite::onFit(const UI_Action &)
{
    fit();
}

bool
UI_ScrollInfinite::onValueChange(const UI_Event &event)
{
    if (event.getCallback() || event.getReason() == UI_VALUE_NEW || !holds(event.getValue()))
        return false;
    // A scroll (scrollBy) that left the values as they are now has placed
    // the children and asked for what is to be drawn (only the strips it
    // uncovered, where it moved the picture): drawing every item again is
    // what a pan step spent most on. Any other change is drawn whole.
    float now[4];
    currentValues(now);
    // scrollBy() records the values after its last write. Equal values here mean that its own
    // placing and drawing already cover this event.
    if (myScrolledValuesKnown && std::equal(now, now + 4, myScrolledValues))
        return true;
    // The scroll that changed the value (zoomBy and the like) may have
    // placed the children already; placing thousands of canvas items again
    // for the same values is what a zoom step would spend most on.
    if (!placedAtCurrentValues())
    {
        invalidatePlacement();
        placeWindow();
    }
    refresh(UI_REFRESH_POSTED);
    return true;
}

bool
UI_ScrollInfinite::onTimer(const MSG_TimerNotify &notice)
{
    // An idle timer field holds 0, so a notice with id 0 must not match it.
    if (notice.getId() != 0 && notice.getId() == myCursorTimer)
    {
        myCursorTimer = 0;
        showCursor(theCursorHand, false);
        return true;
    }
    if (notice.getId() != 0 && notice.getId() == myAutoScrollTimer)
    {
        // Cleared before the step, which may store the id of the next timer in the same field.
        myAutoScrollTimer = 0;
        autoScrollStep();
        return true;
    }
    return false;
}

bool
UI_ScrollInfinite::holds(const UI_Value *value) const
{
    return value
           && (value == myScrollX || value == myScrollY || value == myScaleX || value == myScaleY);
}

void
UI_ScrollInfinite::replaceValue(UI_Value *&slot, UI_Value *value)
{
    if (slot == value)
        return;
    UI_Value *old = slot;
    // The slot is overwritten first so that holds() asks about the remaining slots. When
    // setScale() replaces a value shared by both directions, the first call keeps the listener
    // entry because the vertical slot still has the old value, and the second removes it.
    slot = value;
    if (old && !holds(old))
        old->removeListener(this);
    if (value)
    {
        // One listener entry per value, however many slots hold it.
        value->removeListener(this);
        value->addListener(this);
    }
    invalidatePlacement();
}

void
UI_ScrollInfinite::setScrollX(UI_Value *value)
{
    replaceValue(myScrollX, value);
}

void
UI_ScrollInfinite::setScrollY(UI_Value *value)
{
    replaceValue(myScrollY, value);
}

void
UI_ScrollInfinite::setScaleX(UI_Value *value)
{
    replaceValue(myScaleX, value);
}

void
UI_ScrollInfinite::setScaleY(UI_Value *value)
{
    replaceValue(myScaleY, value);
}

void
UI_ScrollInfinite::setScale(UI_Value *value)
{
    replaceValue(myScaleX, value);
    replaceValue(myScaleY, value);
}

void
UI_ScrollInfinite::interestDeleted(UI_Object *deleted)
{
    // A deleted value is only forgotten; removeListener() is not called on it. Several slots may
    // hold it, so the search does not stop at the first.
    for (UI_Value **slot : {&myScrollX, &myScrollY, &myScaleX, &myScaleY})
        if (deleted && *slot == deleted)
            *slot = nullptr;
    UI_Container::interestDeleted(deleted);
}

void
UI_ScrollInfinite::layout()
{
    if (isLayoutValid())
        return;
    // Read before the container's layout and set again after it, so the area keeps the size asked
    // for whatever its contents need.
    int width = getRequestedWidth(), height = getRequestedHeight();
    UI_Container::layout();
    if (width > 0 && height > 0)
        setSize(width, height);
}

void
UI_ScrollInfinite::getNaturalSize(int &width, int &height)
{
    width = 10;
    height = 10;
}

void
UI_ScrollInfinite::setLayoutValidUp(bool on)
{
    setLayoutValid(on);
    // Goes one level up at most, and leaves a parent alone while that is in its own layout.
    if (UI_Feel *parent = getParent())
        if (!parent->isInLayout())
            parent->setLayoutValid(on);
}

void
UI_ScrollInfinite::createWindow()
{
    if (getOwnWindow())
        return;
    RE_Window *parentWindow = getWindow();
    if (!parentWindow)
        return;
    setWindow(new RE_DblBfrWindow(getAddress(), parentWindow));
}

void
UI_ScrollInfinite::goHome(bool redraw)
{
    for (UI_Value *scroll : {myScrollX, myScrollY})
        if (scroll)
        {
            scroll->setFloat(0.0f);
            scroll->changed(this, UI_VALUE_CHANGED);
        }
    for (UI_Value *scale : {myScaleX, myScaleY})
        if (scale)
        {
            scale->setFloat(1.0f);
            scale->changed(this, UI_VALUE_CHANGED);
            // A value shared by both directions is written and announced once.
            if (myScaleX == myScaleY)
                break;
        }
    invalidatePlacement();
    if (redraw)
        refresh(UI_REFRESH_POSTED);
}

void
UI_ScrollInfinite::goCenter()
{
    int xmin, xmax, ymin, ymax;
    getContentsBounds(xmin, xmax, ymin, ymax);
    if (myScrollX)
    {
        myScrollX->setFloat(float(xmin + (xmax - xmin) / 2 - getRequestedWidth() / 2));
        myScrollX->changed(nullptr, UI_VALUE_CHANGED);
    }
    if (myScrollY)
    {
        myScrollY->setFloat(float(ymin + (ymax - ymin) / 2 - getRequestedHeight() / 2));
        myScrollY->changed(nullptr, UI_VALUE_CHANGED);
    }
    invalidatePlacement();
    refresh(UI_REFRESH_POSTED);
}

void
UI_ScrollInfinite::goCentroid()
{
    goCenter();
}

void
UI_ScrollInfinite::fit()
{
    if (!myScaleX && !myScaleY)
        return;
    int xmin, xmax, ymin, ymax;
    getContentsBounds(xmin, xmax, ymin, ymax);
    int cw = xmax - xmin + 1, ch = ymax - ymin + 1;
    float sx = cw != 0 ? float(getRequestedWidth()) / float(cw) : 0.0f;
    float sy = ch != 0 ? float(getRequestedHeight()) / float(ch) : 0.0f;
    auto write = [&](UI_Value *scale, float s) {
        if (!scale)
            return;
        float low = 0.0f, high = 0.0f;
        scale->getRange(low, high);
        s = std::min(std::max(s, low), high);
        if (std::fabs(s - scale->getFloat()) >= theTolerance)
        {
            scale->setFloat(s);
            scale->changed(this, UI_VALUE_CHANGED);
        }
    };
    // A shared scale takes the smaller factor so that both directions fit: contents of 400 by 100
    // in an area of 200 by 100 give 0.5 and 1, and 0.5 is used.
    if (myScaleX == myScaleY)
        write(myScaleX, std::min(sx, sy));
    else
    {
        write(myScaleX, sx);
        write(myScaleY, sy);
    }
    goCenter();
}

void
UI_ScrollInfinite::zoomIn()
{
    zoomBy(0.05f);
}

void
UI_ScrollInfinite::zoomOut()
{
    zoomBy(-0.05f);
}

// Writes one scale and returns whether it changed. With myZoomAboutCenter the scroll offsets are
// corrected first and without an announcement, so a listener told of the new scale finds offsets
// that match it. The caller has to keep target inside the scale's range.
bool
UI_ScrollInfinite::setScaleTo(UI_Value *scale, float target, bool horizontal,
                              UI_Object *source, int reason)
{
    float current = scale->getFloat();
    if (std::fabs(target - current) < theTolerance)
        return false;
    if (myZoomAboutCenter)
    {
        if (horizontal)
            keepCenterX(current, target);
        if (!horizontal || myScaleX == myScaleY)
            keepCenterY(current, target);
    }
    scale->setFloat(target);
    scale->changed(source, reason);
    return true;
}

void
UI_ScrollInfinite::zoomBy(float delta)
{
    bool changed = false;
    auto step = [&](UI_Value *scale, bool horizontal) {
        float low = 0.0f, high = 0.0f;
        scale->getRange(low, high);
        float current = scale->getFloat();
        float target = delta > 0 ? std::min(current + delta, high) : std::max(current + delta, low);
        // The call stands before the "or" so that it runs even when the other direction has
        // already changed.
        changed = setScaleTo(scale, target, horizontal, this, UI_VALUE_CHANGED) || changed;
    };
    if (myScaleX)
        step(myScaleX, true);
    if (myScaleY && myScaleY != myScaleX)
        step(myScaleY, false);
    if (changed)
    {
        invalidatePlacement();
        refresh(UI_REFRESH_POSTED);
    }
}

// Empty here; autoScrollStep() calls it after a step that moved something, with the distances it
// asked for, which a range limit may have shortened.
void
UI_ScrollInfinite::autoScrolled(int, int)
{
}

void
UI_ScrollInfinite::keepCenterX(float oldScale, float newScale)
{
    if (!myScrollX || oldScale == 0.0f)
        return;
    float half = float(getRequestedWidth()) * 0.5f;
    float s = myScrollX->getFloat();
    // The point under the middle is turned into contents units with the old scale and back with
    // the new one. Width 200, offset 100 and a change from 1 to 2 give (100 + 100) / 1 = 200, then
    // 400, less 100 = 300.
    myScrollX->setFloat(std::floor(std::floor((s + half) / oldScale + 0.5f) * newScale + 0.5f)
                        - half);
}

void
UI_ScrollInfinite::keepCenterY(float oldScale, float newScale)
{
    if (!myScrollY || oldScale == 0.0f)
        return;
    float half = float(getRequestedHeight()) * 0.5f;
    float s = myScrollY->getFloat();
    myScrollY->setFloat(std::floor(std::floor((s + half) / oldScale + 0.5f) * newScale + 0.5f)
                        - half);
}

// Gives the unscaled box around the children's requested geometry, widened by the layout's border.
// With no scroll or scale value set, or with no children, it is the area's own size from 0,
// without a border.
void
UI_ScrollInfinite::getContentsBounds(int &xmin, int &xmax, int &ymin, int &ymax)
{
    bool any = false;
    if (myScrollX || myScrollY || myScaleX || myScaleY)
        for (UI_Feel *child : getChildren())
        {
            if (!child)
                break;
            int x0 = child->getRequestedX(), y0 = child->getRequestedY();
            int x1 = x0 + child->getRequestedWidth(), y1 = y0 + child->getRequestedHeight();
            if (!any)
            {
                xmin = x0, xmax = x1, ymin = y0, ymax = y1;
                any = true;
                continue;
            }
            xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
            ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
        }
    if (!any)
    {
        xmin = 0, xmax = getRequestedWidth(), ymin = 0, ymax = getRequestedHeight();
        return;
    }
    int border = getLayout() ? getLayout()->getBorder() : 0;
    xmin -= border, ymin -= border, xmax += border, ymax += border;
}

// Moves both offsets within their ranges and returns whether either changed. In a range of 0 to
// 800, an offset of 790 moved by 20 stops at 800 and returns true; moved again it returns false,
// which is how auto-scroll finds its end.
bool
UI_ScrollInfinite::scrollBy(int dx, int dy)
{
    float before[4];
    // Taken before the values change, because offsetChildren() and copyScrolled() work from the
    // old values, and children are shifted only if they were placed at them.
    currentValues(before);
    const bool wasPlaced = placedAtCurrentValues();
    bool changed = false;
    auto move = [&](UI_Value *value, int delta) {
        if (!value || delta == 0)
            return;
        float low = 0.0f, high = 0.0f;
        value->getRange(low, high);
        float current = value->getFloat();
        // A scroll by hand moves from the whole pixel nearest: at whole
        // offsets the picture moves by exactly the pixels scrolled at any
        // scale, and what was drawn can be moved instead of drawn again.
        const float from = myScrollByCopy ? std::round(current) : current;
        float target = std::min(std::max(from + float(delta), low), high);
        if (std::fabs(target - current) < theTolerance)
            return;
        value->setFloat(target);
        value->changed(nullptr, UI_VALUE_CHANGED);
        changed = true;
    };
    move(myScrollX, dx);
    move(myScrollY, dy);
    if (changed)
    {
        const bool offset = wasPlaced && offsetChildren(before);
        if (!offset)
            invalidatePlacement();
        const bool copied = offset && myScrollByCopy && copyScrolled(before);
        if (!copied)
            refresh(UI_REFRESH_POSTED);
        // Lets onValueChange() recognise the events of this scroll and not repeat its work.
        currentValues(myScrolledValues);
        myScrolledValuesKnown = true;
    }
    return changed;
}

bool
UI_ScrollInfinite::scrollByHand(int dx, int dy)
{
    // The flag holds for this one call: auto-scroll uses scrollBy() directly and so neither rounds
    // the offset nor moves the picture.
    myScrollByCopy = true;
    const bool changed = scrollBy(dx, dy);
    myScrollByCopy = false;
    return changed;
}

// ---------------------------------------------------------------------------
// The middle button: pan, auto-scroll and zoom drag

void
UI_ScrollInfinite::showCursor(int cursor, bool push)
{
    // Only an area in a window has a cursor to change.
    if (!getWindow())
        return;
    if (push)
    {
        pushCursor(cursor, getAddress());
        // Remembered so that middleRelease() pops only a cursor that was pushed; without a window
        // none was.
        myCursorPushed = true;
    }
    else
        setCursor(cursor, getAddress());
}

void
UI_ScrollInfinite::startTimer(int &id, float seconds)
{
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
        return;
    cancelTimer(id);
    OS_Time when = timer->getTime();
    when.addSeconds(seconds);
    id = timer->addTimer(getAddress(), when);
}

void
UI_ScrollInfinite::cancelTimer(int &id)
{
    if (id == 0)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(id);
    id = 0;
}

void
UI_ScrollInfinite::resetPointer(RE_Event &event)
{
    myLastX = event.getX();
    myLastY = event.getY();
    myDeltaX = myDeltaY = 0;
    myAutoScrolling = false;
}

void
UI_ScrollInfinite::stopAutoScroll()
{
    myAutoScrolling = false;
    cancelTimer(myAutoScrollTimer);
    cancelTimer(myCursorTimer);
}

void
UI_ScrollInfinite::beginPan(RE_Event &event)
{
    resetPointer(event);
}

void
UI_ScrollInfinite::pan(RE_Event &event)
{
    // Last minus current makes the contents follow the pointer: a motion of 10 to the right lowers
    // the offset by 10.
    int dx = myLastX - event.getX(), dy = myLastY - event.getY();
    myLastX = event.getX();
    myLastY = event.getY();
    myDeltaX = dx;
    myDeltaY = dy;
    scrollByHand(dx, dy);
}

void
UI_ScrollInfinite::middlePress(RE_Event &event)
{
    cancelHelpTag();
    // The choice is kept in myZoomDrag until the release, so letting go of Ctrl during the drag
    // does not turn a zoom into a pan. Without a scale Ctrl pans as usual.
    if (event.isCtrlDown() && (myScaleX || myScaleY))
    {
        myZoomDrag = true;
        zoomDrag(event, UI_VALUE_START);
        setGrab(true);
        return;
    }
    myZoomDrag = false;
    resetPointer(event);
    setGrab(true);
    showCursor(theCursorHand, true);
}

void
UI_ScrollInfinite::middleDrag(RE_Event &event)
{
    if (myZoomDrag)
    {
        zoomDrag(event, UI_VALUE_ACTIVE);
        return;
    }
    if (!checkAutoScroll(event, true))
        return;
    cancelTimer(myCursorTimer);
    scrollByHand(myDeltaX, myDeltaY);
    showCursor(theCursorHandClosed, false);
    // A further motion restarts the wait, so the open hand returns 0.2 seconds after the last one.
    startTimer(myCursorTimer, 0.2f);
}

void
UI_ScrollInfinite::middleRelease(RE_Event &event)
{
    UI_Container::middleRelease(event);
    if (getGrabFeel() != this)
        return;
    setGrab(false);
    if (myZoomDrag)
    {
        zoomDrag(event, UI_VALUE_CHANGED);
        myZoomDrag = false;
        // A zoom drag pushed no cursor and started no timer, so there is nothing more to undo.
        return;
    }
    stopAutoScroll();
    if (myCursorPushed)
        popCursor();
    myCursorPushed = false;
}

void
UI_ScrollInfinite::dragScroll(RE_Event &event)
{
    // Scrolls only once the pointer has left the area, and then towards the pointer. The result is
    // not needed, since inside the area nothing moves.
    checkAutoScroll(event, false);
}

bool
UI_ScrollInfinite::checkAutoScroll(RE_Event &event, bool panSense)
{
    int x = event.getX(), y = event.getY();
    // A motion from 50 to 60 gives -10 for a pan and +10 for a drag that scrolls towards the
    // pointer.
    int dx = panSense ? myLastX - x : x - myLastX;
    int dy = panSense ? myLastY - y : y - myLastY;
    bool inside = x >= 0 && x <= getRequestedWidth() && y >= 0 && y <= getRequestedHeight();
    if (inside)
    {
        cancelTimer(myAutoScrollTimer);
        myLastX = x, myLastY = y, myDeltaX = dx, myDeltaY = dy;
        myAutoScrolling = false;
        return true;
    }
    // The motion that crossed the edge sets the speed. Later motions outside are ignored until the
    // pointer comes back in, so they neither alter the speed nor add steps.
    if (!myAutoScrolling)
    {
        cancelTimer(myAutoScrollTimer);
        myLastX = x, myLastY = y, myDeltaX = dx, myDeltaY = dy;
        myAutoScrolling = true;
        autoScrollStep();
    }
    return false;
}

void
UI_ScrollInfinite::autoScrollStep()
{
    if (!myAutoScrolling)
        return;
    // Only a direction in which the pointer lies beyond the edge goes on scrolling: leaving over
    // the right edge while drifting down repeats the horizontal distance alone.
    int sx = myLastX < 0 || myLastX > getRequestedWidth() ? myDeltaX : 0;
    int sy = myLastY < 0 || myLastY > getRequestedHeight() ? myDeltaY : 0;
    if (sx == 0 && sy == 0)
        return;
    // The next step is scheduled only if this one moved, so the series ends at the limit of the
    // ranges.
    if (scrollBy(sx, sy))
    {
        autoScrolled(sx, sy);
        startTimer(myAutoScrollTimer, 0.05f);
    }
}

void
UI_ScrollInfinite::zoomDrag(RE_Event &event, int reason)
{
    if (reason == UI_VALUE_START)
    {
        myStartScaleX = myScaleX ? myScaleX->getFloat() : 1.0f;
        myStartScaleY = myScaleY ? myScaleY->getFloat() : 1.0f;
        myZoomStartX = event.getX();
        myZoomStartY = event.getY();
        return;
    }
    int dx = event.getX() - myZoomStartX;
    bool changed = false;
    auto step = [&](UI_Value *scale, float start, float sign, bool horizontal) {
        float low = 0.0f, high = 0.0f;
        scale->getRange(low, high);
        // A distance of 200 pixels covers the whole range: from 0.5 to 2.5 with a start of 1, 50
        // pixels to the right give 1.5. The distance counts from the press and not from the last
        // motion, so an overshoot past a limit is undone by the same way back.
        float target = start + sign * float(dx) * (high - low) / 200.0f;
        target = std::min(std::max(target, low), high);
        changed = setScaleTo(scale, target, horizontal, nullptr, reason) || changed;
    };
    if (myScaleX)
        step(myScaleX, myStartScaleX, 1.0f, true);
    // A separate vertical scale moves the other way: right enlarges the
    // horizontal scale and shrinks the vertical one.
    if (myScaleY && myScaleY != myScaleX)
        step(myScaleY, myStartScaleY, -1.0f, false);
    if (changed)
    {
        invalidatePlacement();
        refresh(UI_REFRESH_POSTED);
    }
}
