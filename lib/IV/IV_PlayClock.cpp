/*
 * Paces playback by the arrival of images. A start or a timer tick works out the next frame, and
 * moveTo counts the images to wait for and changes the viewer's time. Each arrival counts down;
 * the last one shows the frame, measures the rate reached and, in continuous play, books the next
 * tick. At most one tick is booked at a time, and myIdle says that no requested image is being
 * waited for.
 */
#include "IV_PlayClock.h"

#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "MSG_Timer.h"
#include "UT_FrameRange.h"

#include <algorithm>
#include <cmath>

IV_PlayClock::IV_PlayClock(Host &host) : myHost(host)
{
}

IV_PlayClock::~IV_PlayClock()
{
    // A tick left booked would be aimed at a clock that no longer exists.
    cancelTick();
}

void
IV_PlayClock::setState(IV_State *state)
{
    cancelTick();
    myState = state;
    myIdle = true;
    myPending = 0;
}

int
IV_PlayClock::round(float x)
{
    // Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round
    // would give -3.
    return int(std::floor(x + 0.5f));
}

int
IV_PlayClock::wrapForward(float c, float start, int by)
{
    int s = round(start);
    // Picks the first frame from the start on that keeps the step's phase, for a positive step and
    // frames from 0 up. With start 5, step 3 and c 12 this gives 3 + 0 = 3, which lies before 5,
    // so the result is 6.
    int f = s - (s % by) + (round(c) % by);
    return f < s ? f + by : f;
}

int
IV_PlayClock::wrapBackward(float c, float last, int by)
{
    int l = round(last);
    // The mirror case, the last frame in phase: with last 10, step 3 and c 2 this gives 9 + 2 =
    // 11, which is past 10, so the result is 8.
    int g = l - (l % by) + (round(c) % by);
    return g > l ? g - by : g;
}

OS_Time
IV_PlayClock::now()
{
    if (MSG_Timer *timer = MSG_Timer::get())
        return timer->getTime();
    OS_Time t;
    t.setToNow();
    return t;
}

double
IV_PlayClock::secondsBetween(const OS_Time &from, const OS_Time &to)
{
    if (from.isNever() || to.isNever())
        return 0.0;
    // The microsecond part may be negative and still adds up: from 1 s 900000 to 2 s 100000 gives
    // 1 - 0.8 = 0.2 seconds.
    return double(to.getSeconds() - from.getSeconds()) +
           double(to.getMicroseconds() - from.getMicroseconds()) * 1e-6;
}

void
IV_PlayClock::cancelTick()
{
    if (myTimerId == 0)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(myTimerId);
    // Zero stands for no booked tick. It is set even without a timer, so that tick turns down the
    // old id.
    myTimerId = 0;
}

void
IV_PlayClock::stop(bool update)
{
    myIdle = true;
    myState->setPlayMode(IV_State::PLAY_STOPPED);
    if (update)
        myHost.fullUpdate();
}

void
IV_PlayClock::moveTo(float time, bool stopWithout)
{
    // Counting, clearing the arrival bits and taking the request time all precede setCurrentTime,
    // so an image delivered during that call already meets the new bookkeeping.
    myPending = myHost.countPendingImages();
    myArrived = 0;
    if (myPending < 1 && stopWithout)
    {
        stop(true);
        return;
    }
    myIdle = myPending < 1;
    myRequestTime = now();
    myState->setCurrentTime(UT_Frame(time));
}

void
IV_PlayClock::start()
{
    if (!myState)
        return;
    const UT_FrameRange &range = myState->getPlayRange();
    if (range.getLength() <= 1.0f)
    {
        cancelTick();
        stop(true);
        return;
    }
    int by = myState->getPlayBy();
    float c = myState->getCurrentTime();
    int rc = round(c);
    int s = round(range.getStart());
    // The length counts frames, so a range starting at 1 with length 24 ends at 24.
    int last = round(float(range.getStart()) + range.getLength() - 1.0f);
    float next;
    switch (myState->getPlayMode())
    {
    case IV_State::PLAY_FORWARD:
        myHost.setDoubleBuffer(false);
        [[fallthrough]];
    case IV_State::PLAY_FORWARD_ONE:
        // The rounded frame decides whether the step fits, but the step is added to the exact
        // time, so 3.4 goes to 4.4. Continuous play started at the end wraps to the beginning
        // whatever the play behaviour is.
        if (rc + by <= last && rc + by >= s)
            next = c + float(by);
        else if (myState->getPlayMode() == IV_State::PLAY_FORWARD_ONE &&
                 myState->getPlayBehavior() != IV_State::PLAY_LOOP)
            // A single step stops at the end unless the viewer loops.
            next = float(std::clamp(rc, s, last));
        else
            next = float(wrapForward(c, float(s), by));
        break;
    case IV_State::PLAY_STOPPED:
        myHost.setDoubleBuffer(true);
        [[fallthrough]];
    case IV_State::PLAY_SCRUB:
        // Neither stopped nor scrub mode runs on ticks, so a booked one is dropped.
        cancelTick();
        myIdle = true;
        return;
    case IV_State::PLAY_BACKWARD:
        myHost.setDoubleBuffer(false);
        [[fallthrough]];
    case IV_State::PLAY_BACKWARD_ONE:
        if (rc - by >= s && last >= rc - by)
            next = c - float(by);
        else if (myState->getPlayMode() == IV_State::PLAY_BACKWARD_ONE &&
                 myState->getPlayBehavior() != IV_State::PLAY_LOOP)
            next = float(std::clamp(rc, s, last));
        else
            next = float(wrapBackward(c, float(last), by));
        break;
    default:
        return;
    }
    // A step waits for the images; without a buffer that will deliver,
    // continuous play stops at once and a single step just moves.
    int mode = myState->getPlayMode();
    moveTo(next, mode == IV_State::PLAY_FORWARD || mode == IV_State::PLAY_BACKWARD);
}

int
IV_PlayClock::countPendingImages(const IV_State &state)
{
    int count = 0;
    for (int i = 0; i < 2 && i < state.getNumBuffers(); ++i)
    {
        IS_ImgGenerator *generator = state.getImageGenerator(i);
        // Only a generator with a source and a pending frame change is counted; waiting for any
        // other would hold up playback.
        if (generator && generator->getSource() &&
            (generator->getChangeMask() & IS_ImgGenerator::CHANGED_FRAME))
            ++count;
    }
    return count;
}

bool
IV_PlayClock::failureArrived(int buffer)
{
    // An empty error text means no failure. A real one counts as an arrival, so a frame that
    // cannot be made does not stall playback.
    if (!myState || myIdle || !*myState->getError(buffer))
        return false;
    imageArrived(buffer);
    return true;
}

void
IV_PlayClock::imageArrived(int buffer)
{
    if (!myState)
        return;
    if (myIdle)
    {
        myHost.fullUpdate();
        return;
    }
    if (buffer >= 2)
        return;
    // A failed frame may be told twice (its error, then its image gone).
    if (buffer >= 0)
    {
        // Bit n stands for buffer n, so a second report for the same buffer is not counted. A
        // negative buffer number skips this check and always counts down.
        if (myArrived & (1u << buffer))
            return;
        myArrived |= 1u << buffer;
    }
    // With two images awaited the first arrival sees 2 and returns; the second sees 1 and goes on
    // to show the frame.
    int before = myPending--;
    if (before > 1)
        return;

    myHost.showFrame();
    OS_Time arrived = now();
    double frameTime = secondsBetween(myRequestTime, arrived) + myHost.getLastDrawSeconds();
    float fps = myState->getPlayFps();
    float rate = frameTime > 0.0 ? float(1.0 / frameTime) : HUGE_VALF;
    bool fast = rate > fps;
    // A viewer that keeps up reports the wanted rate, not the higher possible one. Otherwise the
    // shown rate changes only when it is off by more than 0.05, which ignores small jitter.
    if (fast)
        myState->setRealFps(fps);
    else if (std::fabs(rate - myState->getRealFps()) > 0.05f)
        myState->setRealFps(rate);

    switch (myState->getPlayMode())
    {
    case IV_State::PLAY_FORWARD:
    case IV_State::PLAY_BACKWARD:
    {
        OS_Time when = arrived;
        // With step 2 at 24 fps a frame lasts 2/24 = 0.083 s; if it took 0.03 s, the tick is due
        // 0.053 s after the arrival. When not fast, the tick is due at once.
        if (fast)
            when.addSeconds(float(double(myState->getPlayBy()) / fps - frameTime));
        cancelTick();
        if (MSG_Timer *timer = MSG_Timer::get())
            myTimerId = timer->addTimer(myHost.getTickTarget(), when);
        break;
    }
    case IV_State::PLAY_FORWARD_ONE:
    case IV_State::PLAY_STOPPED:
    case IV_State::PLAY_BACKWARD_ONE:
        // No full update is asked for, as showFrame has already drawn the result.
        stop(false);
        break;
    case IV_State::PLAY_SCRUB:
        myIdle = true;
        break;
    default:
        break;
    }
}

bool
IV_PlayClock::tick(int id)
{
    // Id 0 is refused separately because it would otherwise match the value that means no tick is
    // booked.
    if (id == 0 || id != myTimerId)
        return false;
    myTimerId = 0;
    if (!myState || myIdle)
        return true;
    int mode = myState->getPlayMode();
    if (mode != IV_State::PLAY_FORWARD && mode != IV_State::PLAY_BACKWARD)
        return true;
    bool forward = mode == IV_State::PLAY_FORWARD;

    const UT_FrameRange &range = myState->getPlayRange();
    int by = myState->getPlayBy();
    float start = float(range.getStart());
    float last = start + range.getLength() - 1.0f;
    float c = myState->getCurrentTime();

    // Skipping carries the fraction of a frame owed from tick to tick, in
    // single precision as the carry is kept. No measured rate yet means
    // nothing to catch up with.
    float fps = myState->getPlayFps(), real = myState->getRealFps();
    if (myState->getPlaySkip() && real > 0.0f && real < fps)
    {
        // With 24 fps wanted, 10 reached and no carry, q is 2.4: u is 2, 0.4 is carried and c
        // moves one extra frame before the normal step. The next ticks give 2.8 and 3.2, so the
        // third one skips two frames.
        float q = fps / real + mySkipCarry;
        int u = int(q);
        mySkipCarry = q - float(u);
        c += float(forward ? u - 1 : 1 - u);
    }

    float next;
    if (forward && c + float(by) > float(round(last)))
    {
        int behavior = myState->getPlayBehavior();
        if (behavior == IV_State::PLAY_LOOP)
            next = float(wrapForward(c, start, by));
        else
        {
            // Bounce only turns the direction round; no frame is requested and no tick booked
            // here, so play goes on once start is called for the new mode.
            if (behavior == IV_State::PLAY_BOUNCE)
                myState->setPlayMode(IV_State::PLAY_BACKWARD);
            else
                stop(false);
            return true;
        }
    }
    else if (!forward && float(round(start)) > c - float(by))
    {
        int behavior = myState->getPlayBehavior();
        if (behavior == IV_State::PLAY_LOOP)
            next = float(wrapBackward(c, last, by));
        else
        {
            if (behavior == IV_State::PLAY_BOUNCE)
                myState->setPlayMode(IV_State::PLAY_FORWARD);
            else
                stop(false);
            return true;
        }
    }
    else
        next = forward ? c + float(by) : c - float(by);
    // If no image would be delivered, moveTo stops playback, since no arrival would ever book
    // another tick.
    moveTo(next, true);
    return true;
}
