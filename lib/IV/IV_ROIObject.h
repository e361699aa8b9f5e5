#ifndef IV_ROIObject_h
#define IV_ROIObject_h

#include "IV_EditBox.h"
#include "IV_OverlayObject.h"

class IM_Region;
class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Handles that edit the viewer's region of interest in frame coordinates:
// handle 1 the edges, 2 the corners (Shift keeps the aspect), 3 the whole
// box. The region is written back to the viewer, in image pixels, on every
// release. Making the object switches the viewer's use and editing of the
// region on.
class IV_ROIObject : public IV_OverlayObject
{
public:
    explicit IV_ROIObject(IV_State *state);
    ~IV_ROIObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void handleChanged() override;
    void viewChanged() override;

    const IV_EditBox &getBox() const { return myBox; }
    // The viewer's region in frame coordinates, and a box of frame
    // coordinates as a region of image pixels.
    void readRegion();
    IM_Region toRegion(const IV_EditBox &box) const;

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    void writeRegion();
    void pointer(const RE_Event &event, float &x, float &y) const;
    // Image pixels per frame unit on each axis, zoom and scale included.
    void unitsPerPixel(float &ux, float &uy) const;
    void paint(RE_Render &r);

    void pressEdge(RE_Event &event);
    void dragEdge(RE_Event &event);
    void pressCorner(RE_Event &event);
    void dragCorner(RE_Event &event);
    void pressBox(RE_Event &event);
    void dragBox(RE_Event &event);
    void release(RE_Event &event);
    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    void onNotify(const IV_Notify &msg);
    static const MSG_Handlers<IV_ROIObject> theHandlers;

    IV_EditBox myBox;
    int myEdge = -1;
    int myCorner = -1;
    float myAspect = 1.0f;
    float myGrabX = 0.0f;
    float myGrabY = 0.0f;
    int myHoverHandle = 0;
    int myHoverSub = 0;
};

#endif
