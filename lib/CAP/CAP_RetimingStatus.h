#ifndef CAP_RetimingStatus_h
#define CAP_RetimingStatus_h

#include "OS_Time.h"
#include "SI_DialogWindow.h"

#include <string>

class MSG_TimerNotify;
class UI_Action;
class UI_Value;

// "Retime Status": the window that follows a retime run of the retiming
// dialog. It shows the phase, the frame being worked on, the time of the
// last step with the running average, the time spent on the current step
// and an estimate of the time left, refreshes the last two once a second,
// and offers Cancel, which aborts the executioner's work; the retiming
// dialog closes the window when the executioner answers.
class CAP_RetimingStatus : public SI_DialogWindow
{
public:
    enum Phase
    {
        ANALYSIS = 0,
        RETIME = 1,
        CANCELLING = 2
    };
    enum Row
    {
        PHASE,
        RENDERING,
        ELAPSED,
        LAST_FRAME,
        ESTIMATE,
        NUM_ROWS
    };

    explicit CAP_RetimingStatus(UI_Feel *parent);
    ~CAP_RetimingStatus() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // At least 500 x 350.
    void getNaturalSize(int &width, int &height) override;

    // A step was submitted: the phase, the time of the step before in
    // seconds, the current, first and last frame, and whether the frames
    // are output frames (else source frames).
    void update(int phase, float stepSeconds, int current, int first, int last, bool frames);

    // "60.0 secs" up to a minute, "01:01" up to an hour, then hours and
    // minutes; a negative time (an estimate overtaken by a slow step) or
    // one that is not a number shows as "0.0 secs".
    static std::string durationText(double seconds);

    std::string getRowText(int row) const;
    int getPhase() const { return myPhase; }
    // The pending one-second tick, 0 when none.
    int getTimer() const { return myTimer; }

private:
    static const MSG_Handlers<CAP_RetimingStatus> theHandlers;
    void onTick(const MSG_TimerNotify &note);
    void onCancel(const UI_Action &action);
    void setRow(int row, const std::string &text);
    // The average step time of the phase; 0 while no step is counted.
    double average(int phase) const;
    void schedule(const OS_Time &from);
    void cancelTick();
    void relayout();

    UI_Value *myRows[NUM_ROWS];
    int myPhase = ANALYSIS;
    int myFirst = 0;
    int myCurrent = 0;
    int myLast = 0;
    double mySums[2] = {0.0, 0.0};
    int myCounts[2] = {0, 0};
    OS_Time myStepStart;
    int myTimer = 0;
};

#endif
