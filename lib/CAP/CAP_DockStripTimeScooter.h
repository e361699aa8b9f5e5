#ifndef CAP_DockStripTimeScooter_h
#define CAP_DockStripTimeScooter_h

#include "CAP_DockChildOf.h"
#include "UI_Vector.h"

class COPUI_Notify;
class OP_NotifyTarget;
class OP_NotifySampleRange;
class PJ_Notify;
class PJ_Project;
class cap_UserTimeScooter;

// The main window's strip for moving through the project's frames: the
// current frame, the frame range and the player buttons. Moving it sets
// the project's current frame or range; changes made elsewhere move it.
// The slider marks the key frames of the selected nodes; it watches the
// project's top network, whose changes refresh them.
class CAP_DockStripTimeScooter : public CAP_DockChildOf<CAP_DockStripTimeScooter>
{
public:
    CAP_DockStripTimeScooter(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             COPUI_Environment *environment);
    ~CAP_DockStripTimeScooter() override;

    static bool start();

    MSG_Message *handleMessage(MSG_Message *msg) override;

    UI_Value &getFrameValue() { return myFrame; }
    UI_Vector &getRangeValue() { return myRange; }
    cap_UserTimeScooter *getScooter() const { return myScooter; }
    // The top network it listens to; null address when none.
    const MSG_Address &getWatchedNetwork() const { return myNetwork; }

    // The player buttons' steps, clamped to the range.
    void firstFrame();
    void stepBack();
    void stepForward();
    void lastFrame();

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    PJ_Project *project() const;
    void syncAll();
    void syncTime();
    void syncFrame();
    void syncRange();
    void syncNetwork();
    void syncKeyMarks();
    void unwatchNetwork();
    void setFrame(float frame);

    void frameChanged(UI_Event *event);
    void rangeChanged(UI_Event *event);
    void playerChanged(UI_Event *event);
    void onSelectionChanged(const PJ_Notify &notify);
    void onUserTimeChanged(const PJ_Notify &notify);
    void onCurrentSampleChanged(const PJ_Notify &notify);
    void onSampleRangeChanged(const PJ_Notify &notify);
    void onEnvironmentChange(const COPUI_Notify &notify);
    void onEnvironmentClose(const COPUI_Notify &notify);
    void onDeleted(const OP_NotifyTarget &notify);
    void onOutOfDate(const OP_NotifySampleRange &notify);

    static const MSG_Handlers<CAP_DockStripTimeScooter> theHandlers;

    UI_Value myFrame;
    UI_Vector myRange;
    COPUI_Environment *myEnvironment;
    MSG_Address myNetwork;
    cap_UserTimeScooter *myScooter;
};

#endif
