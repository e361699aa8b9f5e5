#ifndef IV_DockStripFlipbook_h
#define IV_DockStripFlipbook_h

#include "IV_DockChild.h"
#include "IV_TimeSnap.h"
#include "MSG_Handlers.h"

#include <vector>

class IV_Notify;
class IV_PlaybackLoopingSelect;
class SI_DynMenuList;
class SI_Label;
class SI_UserTimeScooter;
class UI_Event;
class UI_Value;
class UI_Vector;

// The viewer's playback strip ("Flipbook"): the time scooter, the play
// step ("By "), the requested rate ("FPS ") and the measured one. Its
// values mirror the state's play settings; a final change of one (reason
// 1) goes to the state, and the state's notices bring the values back, so
// a step or rate the state refuses shows the stored one again. Dragging
// the time scrubs and resumes the play mode on release; a typed time
// stops playback.
class IV_DockStripFlipbook : public IV_DockChild
{
public:
    // The VCR elements, in the order of their buttons.
    enum
    {
        STEP_BACKWARD = 0,
        PLAY_BACKWARD = 1,
        PLAY_FORWARD = 2,
        STEP_FORWARD = 3
    };

    IV_DockStripFlipbook(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~IV_DockStripFlipbook() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Builds the widgets once, with a state and an empty container.
    void updateChildBar() override;

    UI_Value *getStepValue() const { return myStep; }
    UI_Value *getFpsValue() const { return myFps; }
    UI_Value *getTimeValue() const { return myTime; }
    UI_Vector *getRangeValue() const { return myRange; }
    UI_Vector *getVCRValue() const { return myVCR; }
    UI_Value *getFitValue() const { return myFit; }
    // The measured rate as shown, "000.00" until the first one.
    const char *getRateText() const { return myRateText; }
    // The spans every buffer with a source has cached.
    const std::vector<IV_TimeSnap::Span> &getCachedSpans() const { return mySpans; }
    SI_UserTimeScooter *getScooter() const { return myScooter; }
    IV_PlaybackLoopingSelect *getLoopSelect() const { return myLoopSelect; }

    // The creator of "Flipbook" views, made by the viewer's start.
    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

    // Recomputes the cached spans from buffers 0 and 1.
    void updateCachedRanges();

private:
    void syncFromState();
    // The play mode, range, step, skip or rate changed.
    void onPlaySetting(const IV_Notify &notice);
    void onCurrentTime(const IV_Notify &notice);
    void onRealFps(const IV_Notify &notice);
    void onTimeMode(const IV_Notify &notice);
    void onCacheChanged(const IV_Notify &notice);
    void stepChanged(UI_Event *event);
    void fpsChanged(UI_Event *event);
    void timeChanged(UI_Event *event);
    void rangeChanged(UI_Event *event);
    void vcrChanged(UI_Event *event);
    void fitChanged(UI_Event *event);
    // Sets a value without its change reaching the state.
    void showValue(UI_Value *value, float number);
    static const MSG_Handlers<IV_DockStripFlipbook> theHandlers;

    UI_Value *myStep;
    UI_Value *myFps;
    UI_Value *myTime;
    UI_Vector *myRange;
    UI_Vector *myVCR;
    UI_Value *myFit;
    SI_DynMenuList *myFpsChoices;
    SI_Label *myRateLabel = nullptr;
    SI_UserTimeScooter *myScooter = nullptr;
    IV_PlaybackLoopingSelect *myLoopSelect = nullptr;
    int myResumeMode;
    bool mySyncing = false;
    char myRateText[32];
    std::vector<IV_TimeSnap::Span> mySpans;
};

#endif
