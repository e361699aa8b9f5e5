#ifndef CIV_DockStripTrack_h
#define CIV_DockStripTrack_h

#include "CIV_DockChild.h"
#include "MSG_Handlers.h"

class DOCK_ChildCreator;
class IV_Notify;
class SI_VCRController;
class UI_Event;
class UI_Value;

// The viewer's "Track" strip: six toggles choosing what the tracker
// overlay draws (feature and search boxes, path points, path, names,
// positions) and the transport that starts, steps and stops tracking. It
// tracks nothing itself: it writes its settings as integers of the
// viewer's value table and announces them; the overlay reads them. Keys
// the overlay has not made are never created here, and a change of
// "track_tracking" made elsewhere comes back to the transport.
class CIV_DockStripTrack : public CIV_DockChild
{
public:
    // The toggles' keys, in the order of the strip.
    enum Toggle
    {
        FEATURE,
        SEARCH,
        POINTS,
        PATH,
        NAME,
        POSITION,
        NUM_TOGGLES
    };

    CIV_DockStripTrack(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CIV_DockStripTrack() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    UI_Value *getTrackingValue() const { return myTracking; }
    UI_Value *getToggleValue(int toggle) const { return myToggles[toggle]; }
    SI_VCRController *getTransport() const { return myTransport; }
    static const char *getToggleKey(int toggle);

    // Transport positions and "track_tracking" codes.
    static int codeOfPosition(int position);
    static int positionOfCode(int code);

    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

private:
    static const MSG_Handlers<CIV_DockStripTrack> theHandlers;
    void onValues(const IV_Notify &note);
    void onToggle(UI_Event *event);
    void onTransport(UI_Event *event);
    // Stores the value under the key when the key exists as an integer
    // with another value, and announces it.
    void write(const char *key, int value);

    UI_Value *myTracking;
    UI_Value *myToggles[NUM_TOGGLES];
    SI_VCRController *myTransport = nullptr;
};

#endif
