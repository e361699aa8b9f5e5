#ifndef CE_PointCurveFeel_h
#define CE_PointCurveFeel_h

#include "CE_ParmCurveFeel.h"

class FC_Curve;
class RE_Event;

// A parameter's curve feel that edits a curve of points: the left
// button's press and drag on it. A Ctrl press inserts a key and drags it,
// a press on a key drags the key with the selection, a press on a tangent
// handle drags the handle, and a press elsewhere takes the whole curve.
// What the release commits is the feel's own.
class CE_PointCurveFeel : public CE_ParmCurveFeel
{
public:
    CE_PointCurveFeel(CE_State *state, int colorIndex) : CE_ParmCurveFeel(state, colorIndex) {}

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;

protected:
    // The curve that presses and drags edit.
    virtual FC_Curve &getEditedCurve() = 0;
    // Inserts the key of a Ctrl press at the frame and sends it as the
    // feel sends its edits; the index of the key the drag then moves.
    virtual int insertPressedKey(float frame) = 0;

    // The press took the whole curve, not its picked keys.
    bool myWholeCurve = false;
};

#endif
