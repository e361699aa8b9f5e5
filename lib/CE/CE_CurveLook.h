#ifndef CE_CurveLook_h
#define CE_CurveLook_h

#include "LO_Look.h"
#include "UT_Color.h"

class CE_AbsCurve;
class CE_Viewport;
class FC_Interp;

// One shown curve: the part before its first key and after its last key
// (dashed), each segment by its kind, the tangent handles of the cubic,
// Bezier and quintic kinds, the key boxes with the labels of selected keys,
// and the curve's name. In a pick pass every piece is tagged with the
// curve feel and a value of a kind (high byte) and an index (low 24 bits).
// Sampled segments take at most one vertex per pixel column of the window,
// however far apart their keys lie; a segment of an unknown kind draws
// nothing.
class CE_CurveLook : public LO_Look
{
public:
    enum PickKind
    {
        PICK_SEGMENT = 0,
        PICK_KEY = 1,
        PICK_OUTSIDE = 2,
        PICK_OUT_HANDLE = 3,
        PICK_IN_HANDLE = 4
    };
    static int pickValue(int kind, int index) { return (kind << 24) | (index & 0xFFFFFF); }

    CE_CurveLook(CE_AbsCurve *curve, CE_Viewport *viewport, const UT_Color &shade,
                 int colorIndex);
    ~CE_CurveLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    // In a pick pass: the key boxes alone, tagged as draw tags them, so that
    // the canvas can lay them over what it picks above its curves.
    void pickKeys(RE_Render *r);

    int getColorIndex() const { return myColorIndex; }
    void setColorIndex(int index) { myColorIndex = index; }
    // The palette entry of the colour index, looked up now.
    UT_Color lookUpColor() const;
    const UT_Color &getCurveColor() const { return myColor; }
    // The vertices the last draw gave its sampled segments.
    int getSampleCount() const { return mySamples; }

private:
    void drawSegments(RE_Render *r);
    void drawSegment(RE_Render *r, int i, const FC_Interp *interp, float ta, float va, float tb,
                     float vb);
    // A polyline through the segment's values at a, a + step, ... below b,
    // and at tb when it lies before the window's end.
    void drawSampled(RE_Render *r, const FC_Interp *interp, float step, float ta, float va,
                     float tb, float vb);
    void drawExpression(RE_Render *r, const FC_Interp *interp, float ta, float va, float tb,
                        float vb);
    void drawHandle(RE_Render *r, int kind, int index, float x1, float y1, float x2, float y2);
    void drawKeys(RE_Render *r);
    void drawName(RE_Render *r);
    void pick(RE_Render *r, int kind, int index);

    CE_AbsCurve *myCurve;
    CE_Viewport *myViewport;
    int myColorIndex;
    UT_Color myColor;
    UT_Color myShade;
    int mySamples = 0;
};

#endif
