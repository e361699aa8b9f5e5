#ifndef CIV_CropObject_h
#define CIV_CropObject_h

#include "CIV_OverlayObject.h"
#include "IV_EditBox.h"
#include "IV_ViewInfo.h"
#include "PRM_Id.h"

class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// The crop rectangle of a "crop" node on the node's first input image in
// the viewer: handle 1 its interior (moves it), 2 its edges (0 left, 1
// right, 2 bottom, 3 top), 3 its corners (0 bottom-left, 1 bottom-right,
// 2 top-left, 3 top-right; Shift keeps the proportions). The rectangle is
// the object's own during a drag and reaches the node's "corner" and
// "size" only at the release, in one "crop change" bloc. Nothing is drawn
// while the viewer shows another output of the node.
class CIV_CropObject : public CIV_OverlayObject
{
public:
    explicit CIV_CropObject(IV_State *state);
    ~CIV_CropObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void handleChanged() override;
    void sizeChanged() override;
    void viewChanged() override;

    const IV_ViewInfo &getRect() const { return myRect; }
    const IV_EditBox &getBox() const { return myBox; }
    void updateRect();

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

    // Whether the viewer shows the node's first output, where the handles
    // are drawn and grabbed.
    bool isShown() const;

private:
    void paint(RE_Render &r);
    void pointer(const RE_Event &event, float &x, float &y) const;
    // A point of the rectangle's unit space in the overlay's frame.
    void toFrame(float &x, float &y) const;
    void commitPosition();
    void commitRect();
    void write(bool withSize);

    void pressMove(RE_Event &event);
    void dragMove(RE_Event &event);
    void releaseMove(RE_Event &event);
    void pressEdge(RE_Event &event);
    void dragEdge(RE_Event &event);
    void pressCorner(RE_Event &event);
    void dragCorner(RE_Event &event);
    void releaseRect(RE_Event &event);
    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    PRM_Id myParms[4];
    IV_EditBox myBox;
    int myPressEdge = 0;
    int myPressCorner = 0;
    float myAspect = 1.0f;
    float myLastPoint[2] = {0.0f, 0.0f};
    IV_ViewInfo myRect;
    int myImageSize[2] = {0, 0};
    int myHoverHandle = 0;
    int myHoverPart = 0;
};

#endif
