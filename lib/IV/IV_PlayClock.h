#ifndef IV_PlayClock_h
#define IV_PlayClock_h

#include "MSG_Address.h"
#include "OS_Time.h"

class IV_Notify;
class IV_State;

// The flipbook's clock, kept by a viewer canvas: moves the state's current
// time through the play range one step per frame, waits for the images of
// the new time, measures the rate that frames really come at, holds play
// to the requested rate with MSG_Timer ticks (the period counted from the
// request of the previous frame), optionally skips frames to keep time,
// and ends, loops or bounces at the ends of the range. The back buffer of
// the canvas's window is dropped while playing continuously.
//
// A frame whose request fails counts as arrived, so that its error shows
// and playback goes on. Times come from MSG_Timer's clock, so a test clock
// drives it. Main thread only.
class IV_PlayClock
{
public:
    // What the clock needs of the canvas.
    class Host
    {
    public:
        virtual ~Host() = default;
        // Buffers 0 and 1 whose generator has a source and regenerates on
        // time changes: the images that will arrive for a new time.
        virtual int countPendingImages() = 0;
        // Keeps or drops the back buffer of the window.
        virtual void setDoubleBuffer(bool on) = 0;
        // The canvas brought in step with the whole state.
        virtual void fullUpdate() = 0;
        // The frame complete: the images to the window and a redraw asked.
        virtual void showFrame() = 0;
        // How long the window took to draw its last image, in seconds.
        virtual double getLastDrawSeconds() = 0;
        // Where the ticks go.
        virtual const MSG_Address &getTickTarget() const = 0;
    };

    explicit IV_PlayClock(Host &host);
    // Cancels a pending tick.
    ~IV_PlayClock();

    // No tick and idle without a state.
    void setState(IV_State *state);

    // The state's notices the clock acts on each have their call: play_mode
    // and play_range start or step (start); a converted image counts as
    // arrived (imageArrived), and so does a failure while stepping
    // (failureArrived).
    // On play_mode and play_range: starts, steps or stops.
    void start();
    // On a converted image, or a failed request, of a buffer (-1 any).
    // Each of the two awaited buffers counts once per step; other buffers
    // are not awaited.
    void imageArrived(int buffer = -1);
    // On error_changed of a buffer: while stepping, a buffer with an error
    // counts as arrived; false when the clock took no notice of it.
    bool failureArrived(int buffer);
    // On a MSG_TimerNotify; false when the id is not the clock's tick.
    bool tick(int id);

    bool isIdle() const { return myIdle; }
    int getPending() const { return myPending; }
    int getTimerId() const { return myTimerId; }
    float getSkipCarry() const { return mySkipCarry; }
    const OS_Time &getRequestTime() const { return myRequestTime; }

    // Buffers 0 and 1 whose generator has a source and regenerates on
    // time changes.
    static int countPendingImages(const IV_State &state);
    // floor(x + 0.5).
    static int round(float x);
    // The loop wraps: forward to the first frame of the range with the
    // phase of c modulo the step (never before the start), backward to the
    // last such frame (never past the last frame).
    static int wrapForward(float c, float start, int by);
    static int wrapBackward(float c, float last, int by);
    // The clock's idea of now.
    static OS_Time now();
    static double secondsBetween(const OS_Time &from, const OS_Time &to);

private:
    void stop(bool update);
    void cancelTick();
    // Asks for the new time with the images counted anew; stops play when
    // no buffer will deliver.
    void moveTo(float time, bool stopWithout);

    Host &myHost;
    IV_State *myState = nullptr;
    OS_Time myRequestTime;
    bool myIdle = true;
    int myPending = 0;
    unsigned myArrived = 0;
    int myTimerId = 0;
    float mySkipCarry = 0.0f;
};

#endif
