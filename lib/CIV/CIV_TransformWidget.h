#ifndef CIV_TransformWidget_h
#define CIV_TransformWidget_h

#include "CIV_OverlayObject.h"
#include "CIV_TransformMath.h"
#include "UT_Matrix3.h"

class IV_ViewInfo;

// The on-image handles that move, rotate, scale and re-pivot an image: a
// translate circle at the image centre, a pivot cross, a rotate circle
// round the pivot, scale bars and corner marks round the centre, and the
// outline of the image, whose edges scale it from the opposite edge. The
// widget keeps its own copy of the transform, in view pixels of its
// rectangle (the viewer image unless a subclass has another), draws the
// handles through it and turns drags into new values, handed to the commit
// operations: at the release, and at every step while some viewer updates
// continuously (inside one continuous bloc).
//
// Handles: 2 translate, 3 pivot (reached through 4 with Ctrl), 4 rotate,
// 5 scale axes (parts 1 width bars, 2 height bars, 3 corner marks), 6 the
// outline (parts 4 left, 5 right, 6 top, 7 bottom).
class CIV_TransformWidget : public CIV_OverlayObject
{
public:
    enum Flags
    {
        ROTATING = 0x1,
        PIVOTING = 0x2,
        SCALING = 0x4,
        SHOW_TRANSLATE = 0x8,
        EDIT_TRANSLATE = 0x10,
        SHOW_SCALE = 0x20,
        EDIT_SCALE = 0x40,
        SHOW_PIVOT = 0x80,
        EDIT_PIVOT = 0x100,
        SHOW_ROTATE = 0x200,
        EDIT_ROTATE = 0x400,
        NO_PICK = 0x8000
    };
    enum Handle
    {
        TRANSLATE = 2,
        PIVOT = 3,
        ROTATE = 4,
        SCALE_AXES = 5,
        OUTLINE = 6
    };

    explicit CIV_TransformWidget(IV_State *state);
    ~CIV_TransformWidget() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void sizeChanged() override;
    void viewChanged() override;
    // Moves the offset by the screen displacement, then commits it.
    void nudge(float dx, float dy) override;

    // Where the handles' unit space lies: the viewer image here.
    virtual const IV_ViewInfo &getRect() const;

    void buildMatrix(UT_Matrix3 &matrix) const;
    void toOffsetSpace(float &dx, float &dy) const;
    // The matrices from the values, the inverse left as the matrix when
    // the matrix has none.
    void updateMatrix();
    const UT_Matrix3 &getMatrix() const { return myMatrix; }
    const UT_Matrix3 &getInverse() const { return myInverse; }
    // The pivot as drawn, through the matrix in use (view pixels).
    void pivotPoint(float &x, float &y) const;
    void pivotCorrection(float &x, float &y) const;

    void setFlags(unsigned mask, bool on);
    bool hasFlags(unsigned mask) const { return (myFlags & mask) == mask; }
    unsigned getFlags() const { return myFlags; }
    const CIV_TransformValues &getValues() const { return myValues; }
    void setValues(const CIV_TransformValues &values);
    void setOrder(int order) { myValues.order = order; }
    int getOrder() const { return myValues.order; }
    void setRotate(float r) { myValues.rotate = r; }
    float getRotate() const { return myValues.rotate; }
    void setScale(float x, float y);
    float getScaleX() const { return myValues.scale[0]; }
    float getScaleY() const { return myValues.scale[1]; }
    void setOffset(float x, float y);
    float getOffsetX() const { return myValues.offset[0]; }
    float getOffsetY() const { return myValues.offset[1]; }
    void setPivot(float x, float y);
    float getPivotX() const { return myValues.pivot[0]; }
    float getPivotY() const { return myValues.pivot[1]; }
    float getOffsetScaleX() const { return myOffsetScale[0]; }
    float getOffsetScaleY() const { return myOffsetScale[1]; }

    // Unit space of the rectangle to view pixels and back, in place.
    void unitToPixels(float &x, float &y) const;
    void pixelsToUnit(float &x, float &y) const;
    // The event's pointer in view pixels of the rectangle.
    void pointerPixels(const RE_Event &event, float &x, float &y) const;

    int getHoverHandle() const { return myHoverHandle; }
    int getHoverPart() const { return myHoverPart; }

protected:
    virtual void commitTranslate() {}
    virtual void commitPivot() {}
    virtual void commitRotate() {}
    virtual void commitScaleAxes() {}
    virtual void commitScaleEdges() {}

    // The drawing set-up the subclasses share: the rectangle's unit space
    // on the render, and a point in view pixels through the drawing matrix.
    void beginRect(RE_Render &r) const;
    void endRect(RE_Render &r) const;
    void toUnit(const UT_Matrix3 &draw, float &x, float &y) const;
    // Appends to a matrix of view pixels the step into the overlay's frame
    // (unit space of the viewer image); frameSize is a size in screen
    // pixels there.
    void drawMatrix(UT_Matrix3 &matrix) const;
    void frameSize(float pixels, float &x, float &y) const;
    // The palette colour, the second when the pointer is inside and hovers
    // the handle (and part, for part >= 0).
    UT_Color handleColor(int entry, int handle, int part) const;

    void hover(RE_Event &event);
    void unhover(RE_Event &event);

    float myOffsetScale[2] = {1.0f, 1.0f};
    int myHoverHandle = 0;
    int myHoverPart = 0;

private:
    void paint(RE_Render &r);
    void drawPivot(RE_Render &r, const UT_Matrix3 &draw) const;
    void drawRotate(RE_Render &r, const UT_Matrix3 &draw) const;
    void drawOutline(RE_Render &r, const UT_Matrix3 &draw) const;
    void drawScaleAxes(RE_Render &r, const UT_Matrix3 &draw) const;
    void drawTranslate(RE_Render &r, const UT_Matrix3 &draw) const;
    // Dashed and unpickable without the edit bit; pick value otherwise.
    bool beginHandle(RE_Render &r, unsigned editBit, int handle, int part) const;
    void endHandle(RE_Render &r, bool dashed) const;

    bool holdsGrab() const { return getGrabFeel() == this; }
    void startDrag(const char *label);
    void finishDrag();
    // The pointer through the inverse, in unit space of the rectangle.
    void untransformedUnit(const RE_Event &event, float &x, float &y) const;

    void pressTranslate(RE_Event &event);
    void dragTranslate(RE_Event &event);
    void releaseTranslate(RE_Event &event);
    void pressRotate(RE_Event &event);
    void dragRotate(RE_Event &event);
    void releaseRotate(RE_Event &event);
    void pressPivot(RE_Event &event);
    void dragPivot(RE_Event &event);
    void releasePivot(RE_Event &event);
    void pressScale(RE_Event &event);
    void dragScale(RE_Event &event);
    void releaseScale(RE_Event &event);

    unsigned myFlags = 0;
    CIV_TransformValues myValues;
    float myGrab[2] = {0.0f, 0.0f};
    float myStartAngle = 0.0f;
    float myStartRotate = 0.0f;
    float myPressPoint[2] = {0.0f, 0.0f};
    float myStartOffset[2] = {0.0f, 0.0f};
    UT_Matrix3 myMatrix;
    UT_Matrix3 myInverse;
    int myPressPart = 0;
};

#endif
