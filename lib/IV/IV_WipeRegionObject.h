#ifndef IV_WipeRegionObject_h
#define IV_WipeRegionObject_h

#include "IV_RegionEditObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Handles that edit the viewer's wipe region in viewer coordinates, 0 to 1
// over the whole canvas with y upwards: handle 1 the whole box, 2 the
// edges, 3 the corners (Shift keeps the aspect). Every drag writes the
// region to the viewer at once, so that the wipe follows the pointer.
class IV_WipeRegionObject : public IV_RegionEditObject
{
public:
    explicit IV_WipeRegionObject(IV_State *state);
    ~IV_WipeRegionObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // A canvas pixel (rows from the top) in viewer coordinates and back.
    void toViewer(int px, int py, float &x, float &y) const;
    void toPixels(float x, float y, int &px, int &py) const;

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    void readRegion();
    void writeRegion();
    void pointer(const RE_Event &event, float &x, float &y) const;
    void paint(RE_Render &r) override;

    void pressBox(RE_Event &event);
    void dragBox(RE_Event &event);
    void releaseBox(RE_Event &event);
    void dragEdge(RE_Event &event);
    void dragCorner(RE_Event &event);
    void release(RE_Event &event);

    void onWipeRegionChanged(const IV_Notify &msg);
    static const MSG_Handlers<IV_WipeRegionObject> theHandlers;

    float myLastX = 0.0f;
    float myLastY = 0.0f;
};

#endif
