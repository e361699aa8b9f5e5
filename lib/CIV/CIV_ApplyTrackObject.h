#ifndef CIV_ApplyTrackObject_h
#define CIV_ApplyTrackObject_h

#include "CIV_OverlayObject.h"
#include "PRM_Id.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// The translation offset of a "matchmove" or "stabilize" node as a cross
// on the viewer image (unit space, (0, 0) at the bottom-left), shown while
// the node's translation is on; dragged (Shift keeps the larger component)
// or nudged, it writes "translationlist.offset" in one "apply track change"
// bloc, at the release or at every step while some viewer updates
// continuously.
class CIV_ApplyTrackObject : public CIV_OverlayObject
{
public:
    explicit CIV_ApplyTrackObject(IV_State *state);
    ~CIV_ApplyTrackObject() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void handleChanged() override;
    void viewChanged() override;
    void nudge(float dx, float dy) override;

    bool isShown() const { return myShown; }
    float getOffsetX() const { return myOffset[0]; }
    float getOffsetY() const { return myOffset[1]; }

    // Both types, match move and stabilize; true when both exist.
    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getMatchMoveCreator();
    static IV_OverlayCreator *getStabilizeCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

protected:
    virtual void commitOffset();

private:
    void paint(RE_Render &r);
    void pointerPixels(const RE_Event &event, float &x, float &y) const;

    float myOffset[2] = {0.0f, 0.0f};
    bool myShown = false;
    float myStartOffset[2] = {0.0f, 0.0f};
    PRM_Id myParms[3];
    float myPressPoint[2] = {0.0f, 0.0f};
    float myDragPoint[2] = {0.0f, 0.0f};
};

#endif
