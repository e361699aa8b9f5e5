#ifndef CIV_GradientObject_h
#define CIV_GradientObject_h

#include "CIV_OverlayObject.h"
#include "PRM_Id.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// The line of a "gradient" node from its start to its end point, in unit
// space of the viewer image: handle 1, part 1 the start square, 2 the end
// square, 3 the line (both ends). Written at the release, or at every step
// inside one continuous "gradient change" bloc while some viewer updates
// continuously.
class CIV_GradientObject : public CIV_OverlayObject
{
public:
    explicit CIV_GradientObject(IV_State *state);
    ~CIV_GradientObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void handleChanged() override;
    void viewChanged() override;

    void getLine(float &sx, float &sy, float &ex, float &ey) const;

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

private:
    void paint(RE_Render &r);
    void commitLine();
    void pointer(const RE_Event &event, float &x, float &y) const;
    void press(RE_Event &event);
    void drag(RE_Event &event);
    void release(RE_Event &event);
    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    PRM_Id myParms[4];
    float myStart[2] = {0.0f, 0.0f};
    float myEnd[2] = {1.0f, 1.0f};
    float myLastPoint[2] = {0.0f, 0.0f};
    int myPressMask = 0;
    int myHoverHandle = 0;
    int myHoverPart = 0;
};

#endif
