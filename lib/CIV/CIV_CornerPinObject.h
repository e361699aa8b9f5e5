#ifndef CIV_CornerPinObject_h
#define CIV_CornerPinObject_h

#include "CIV_TransformWidget.h"
#include "PRM_Id.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// The quadrilateral of a "cornerpin" node on the viewer image: handle 7,
// whose parts are corner masks (1 bottom-left, 2 top-left, 4 top-right, 8
// bottom-right; an edge is the mask of its two corners: 3 left, 6 top, 12
// right, 9 bottom). A drag moves the corners of its mask (Shift keeps the
// larger component); the corners reach the node at the release, or at
// every step while some viewer updates continuously, in one "corner pin
// change" bloc. Corner marks show only where both edges are longer than
// 45 pixels; with no corner parameter settable everything is dashed and
// cannot be grabbed. Uses the widget's drawing set-up and hover, none of
// its transform handles.
class CIV_CornerPinObject : public CIV_TransformWidget
{
public:
    enum
    {
        HANDLE = 7
    };

    explicit CIV_CornerPinObject(IV_State *state);
    ~CIV_CornerPinObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void handleChanged() override;
    void viewChanged() override;
    // Moves all four corners, then writes them.
    void nudge(float dx, float dy) override;

    // The corner in view pixels of the viewer image, in the order
    // bottom-left, top-left, top-right, bottom-right.
    void getCorner(int i, float &x, float &y) const;
    bool isEditable() const { return myEditable; }
    // Whether the corner's mark is drawn (both its edges long).
    bool hasMark(int i) const;

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

private:
    void paint(RE_Render &r);
    void commitCorners(int mask);
    void press(RE_Event &event);
    void drag(RE_Event &event);
    void release(RE_Event &event);
    void hoverCorner(RE_Event &event);
    void unhoverCorner(RE_Event &event);

    PRM_Id myParms[8];
    float myCorners[4][2];
    float myStartCorners[4][2];
    float myDragStart[2] = {0.0f, 0.0f};
    float myDragPoint[2] = {0.0f, 0.0f};
    int myPressMask = 0;
    int myHoverMask = 0;
    bool myEditable = false;
};

#endif
