#ifndef SI_ExecuteSpinner_h
#define SI_ExecuteSpinner_h

#include "UI_Feel.h"

#include <vector>

class EXEC_Notify;
class MSG_TimerNotify;
template <class T>
class MSG_Handlers;

// A small animated icon that turns while the executioner computes images
// and stands still otherwise. It hears the executioner only through its
// begin and end notices on the main queue; while an execution runs and the
// spinner is open it shows the icon sets "Spinner01" to "Spinner16" in
// turn, one every 0.2 seconds. Sets the catalogue lacks are left out; with
// none the spinner is 1 x 1 pixel and draws nothing.
class SI_ExecuteSpinner : public UI_Feel
{
public:
    SI_ExecuteSpinner();
    ~SI_ExecuteSpinner() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The largest frame, at least 1 x 1; a requested size replaces it.
    void getNaturalSize(int &width, int &height) override;
    // The frame stands against the right edge.
    void draw(RE_Render &r) override;
    // Turns at once when an execution began while closed.
    void open() override;
    void close() override;

    // Shows the next frame and sets the timer for the one after it.
    void nextFrame();
    void stopTimer();

    int getNumFrames() const { return int(myFrames.size()); }
    unsigned getFrameIndex() const { return myFrameIndex; }
    bool isRunning() const { return myRunning; }
    bool isTimerPending() const { return myTimer != 0; }

private:
    bool onBegin(const EXEC_Notify &notify);
    bool onEnd(const EXEC_Notify &notify);
    bool onTimer(const MSG_TimerNotify &notice);

    static const MSG_Handlers<SI_ExecuteSpinner> theHandlers;

    std::vector<LO_Look *> myFrames;
    unsigned myFrameIndex = 0;
    int myTimer = 0;
    int myFrameWidth = 0;
    bool myRunning = false;
};

#endif
