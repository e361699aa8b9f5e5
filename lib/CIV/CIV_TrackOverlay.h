#ifndef CIV_TrackOverlay_h
#define CIV_TrackOverlay_h

#include "CIV_CopOverlay.h"
#include "UT_Frame.h"

#include <vector>

class CIV_TrackObject;
class EXEC_Notify;
class IV_Notify;
class IV_OverlayCreator;
class OP_Notify;
class OP_NotifyParmFlag;

// The overlay of track nodes: one handle object per visible track point,
// and interactive tracking. Tracking is asked for through "track_tracking"
// in the viewer's value table (0 forwards, 1 one step forwards, 2 stop,
// 4 one step backwards, 5 backwards): each step tracks every active point
// into the next frame on the executioner and, once it answers alldone,
// keys the points there and moves the viewer to the frame. Steps stop at
// the ends of the flipbook range, on error or abort, when the node goes,
// after a single step, or when "track_tracking" becomes 2; the value is
// then set back to 2. Six more keys of the table choose what is drawn.
//
// The node is held by address: a node deleted while a step runs ends the
// tracking when the step's answer comes, with nothing written.
class CIV_TrackOverlay : public CIV_CopOverlay
{
public:
    static bool createCreator();
    static IV_OverlayCreator *getCreator();
    static void destroyCreator();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

    explicit CIV_TrackOverlay(IV_State *state);
    // Removes the seven keys from the value table.
    ~CIV_TrackOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Covers the canvas it joins, whose layout may already be done.
    void setParent(UI_Feel *parent) override;
    // Rebuilds the point objects from the node's "points".
    void nodeChanged() override;

    const std::vector<CIV_TrackObject *> &getPointObjects() const { return myObjects; }
    int getMode() const { return myMode; }
    bool isBusy() const { return myBusy; }
    const UT_Frame &getTrackFrame() const { return myTrackFrame; }

    // The keys of the value table and their defaults.
    static const char *const theKeys[7];
    static const int theDefaults[7];

private:
    static const MSG_Handlers<CIV_TrackOverlay> theHandlers;
    void onValues(const IV_Notify &note);
    bool endsStep(const EXEC_Notify &note);
    void onAllDone(const EXEC_Notify &note);
    void onError(const EXEC_Notify &note);
    void onUserAbort(const EXEC_Notify &note);
    bool fromShownNode(const OP_Notify &note) const;
    void onParmChanged(const OP_Notify &note);
    void onListChanged(const OP_Notify &note);
    void onFlagChanged(const OP_NotifyParmFlag &note);

    void deleteObjects();
    void trackStep();
    void finishStep(bool stop, bool error);

    UT_Frame myTrackFrame = UT_Frame(1.0f);
    std::vector<CIV_TrackObject *> myObjects;
    int myMode = 2;
    bool myBusy = false;
    int myRequest = -1;
};

#endif
