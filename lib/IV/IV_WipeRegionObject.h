#ifndef IV_WipeRegionObject_h
#define IV_WipeRegionObject_h

#include "IV_EditBox.h"
#include "IV_OverlayObject.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// Handles that edit the viewer's wipe region in viewer coordinates, 0 to 1
// over the whole canvas with y upwards: handle 1 the whole box, 2 the
// edges, 3 the corners (Shift keeps the aspect). Every drag writes the
// region to the viewer at once, so that the wipe follows the pointer.
class IV_WipeRegionObject : public IV_OverlayObject
{
public:
    explicit IV_WipeRegionObject(IV_State *state);
    ~IV_WipeRegionObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;

    const IV_EditBox &getBox() const { return myBox; }
    // A canvas pixel (rows from the top) in viewer coordinates and back.
    void toViewer(int px, int py, float &x, float &y) const;
    void toPixels(float x, float y, int &px, int &py) const;

    // The edges and corners of a box of frame coordinates: corners with
    // arms (ax, ay) when the inset (cx, cy) is above 0, edges inset by it;
    // the box filled as boxHandle in a pick pass, where lines are 5 wide.
    // The hovered handle and sub-id take the palette entry's second colour.
    static void drawHandles(RE_Render &r, const IV_OverlayObject &object, const IV_EditBox &box,
                            float cx, float cy, float ax, float ay, int boxHandle,
                            int edgeHandle, int cornerHandle, int hoverHandle, int hoverSub);

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    void readRegion();
    void writeRegion();
    void pointer(const RE_Event &event, float &x, float &y) const;
    void paint(RE_Render &r);

    void pressBox(RE_Event &event);
    void dragBox(RE_Event &event);
    void releaseBox(RE_Event &event);
    void pressEdge(RE_Event &event);
    void dragEdge(RE_Event &event);
    void pressCorner(RE_Event &event);
    void dragCorner(RE_Event &event);
    void release(RE_Event &event);
    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    void onNotify(const IV_Notify &msg);
    static const MSG_Handlers<IV_WipeRegionObject> theHandlers;

    IV_EditBox myBox;
    int myEdge = -1;
    int myCorner = -1;
    float myAspect = 1.0f;
    float myLastX = 0.0f;
    float myLastY = 0.0f;
    int myHoverHandle = 0;
    int myHoverSub = 0;
};

#endif
