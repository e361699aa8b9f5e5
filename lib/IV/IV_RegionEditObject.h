#ifndef IV_RegionEditObject_h
#define IV_RegionEditObject_h

#include "IV_EditBox.h"
#include "IV_OverlayObject.h"

// What the region editors share: the box, the edge or corner in drag with
// the aspect at the press, the hovered handle and sub-id, the hover
// operations that redraw when they change, and the drawing of the box's
// edges and corners in both passes. Subclasses register the handles and
// draw through paint.
class IV_RegionEditObject : public IV_OverlayObject
{
public:
    explicit IV_RegionEditObject(IV_State *state);
    ~IV_RegionEditObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;

    const IV_EditBox &getBox() const { return myBox; }

    // The edges and corners of a box of frame coordinates: corners with
    // arms (ax, ay) when the inset (cx, cy) is above 0, edges inset by it;
    // the box filled as boxHandle in a pick pass, where lines are 5 wide.
    // The hovered handle and sub-id take the palette entry's second colour.
    void drawHandles(RE_Render &r, const IV_EditBox &box, float cx, float cy, float ax,
                     float ay, int boxHandle, int edgeHandle, int cornerHandle) const;

protected:
    virtual void paint(RE_Render &r) = 0;

    // Press on an edge or corner: takes the grab, keeps the sub-id (and for
    // a corner the aspect).
    void pressEdge(RE_Event &event);
    void pressCorner(RE_Event &event);
    // The dragged edge or corner to the point; false without the grab.
    bool dragEdgeTo(float x, float y);
    bool dragCornerTo(float x, float y, bool keepAspect);
    // Ends a drag: false without the grab, else the grab is dropped.
    bool endDrag();

    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    IV_EditBox myBox;

private:
    int myEdge = -1;
    int myCorner = -1;
    float myAspect = 1.0f;
    int myHoverHandle = 0;
    int myHoverSub = 0;
};

#endif
