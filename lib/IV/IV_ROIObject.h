#ifndef IV_ROIObject_h
#define IV_ROIObject_h

#include "IV_RegionEditObject.h"

class IM_Region;
class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Handles that edit the viewer's region of interest in frame coordinates:
// handle 1 the edges, 2 the corners (Shift keeps the aspect), 3 the whole
// box. The region is written back to the viewer, in image pixels, on every
// release. Making the object switches the viewer's use and editing of the
// region on.
class IV_ROIObject : public IV_RegionEditObject
{
public:
    explicit IV_ROIObject(IV_State *state);
    ~IV_ROIObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void handleChanged() override;
    void viewChanged() override;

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
    void paint(RE_Render &r) override;

    void dragEdge(RE_Event &event);
    void dragCorner(RE_Event &event);
    void pressBox(RE_Event &event);
    void dragBox(RE_Event &event);
    void release(RE_Event &event);

    void onNotify(const IV_Notify &msg);
    static const MSG_Handlers<IV_ROIObject> theHandlers;

    float myGrabX = 0.0f;
    float myGrabY = 0.0f;
};

#endif
