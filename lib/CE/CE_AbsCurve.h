#ifndef CE_AbsCurve_h
#define CE_AbsCurve_h

#include "UI_Feel.h"

class FC_Interp;
class UT_CharString;

// One curve shown in a curve editor's canvas: the toolkit feel through
// which the canvas, the curve look and the keypoint viewer read and change
// its keys, its key selection, its segments, its name and its text form.
// Each kind of curve (value parameters, curve-valued parameters, shapes)
// implements it over its own private copy of the parameter's curve.
class CE_AbsCurve : public UI_Feel
{
public:
    CE_AbsCurve();
    CE_AbsCurve(LO_Look *look, int width, int height);
    ~CE_AbsCurve() override;

    // Hook before the curve is changed; empty here.
    virtual void beginChange() {}
    // Sends the curve to its node.
    virtual void commitChange() = 0;
    // Restores the drag copy, then moves the selected keys.
    virtual void moveSelected(float dtime, float dvalue) = 0;
    virtual void deleteSelected() = 0;
    virtual void clearSelection() = 0;
    // Selects exactly the keys inside the box of two pixel corners.
    virtual void selectInBox(int xa, int ya, int xb, int yb) = 0;
    virtual void saveDragCopy() = 0;
    virtual void commitIfSelected() = 0;

    virtual bool isKeySelected(int index) const = 0;
    virtual int getNumKeys() const = 0;
    // Frame and value of key i.
    virtual void getKey(int index, float &time, float &value) const = 0;
    virtual void setKey(int index, float time, float value) = 0;
    virtual void deleteKey(int index) = 0;
    // The interpolation of segment i (key i to key i + 1), or none.
    virtual const FC_Interp *getSegmentInterp(int index) const = 0;
    // The constant value of a curve without keys.
    virtual float getConstantValue() const = 0;
    // The parameter's reference name.
    virtual const char *getCurveName() const = 0;
    // The curve's value at a time; false when it has none there.
    virtual bool evaluate(float time, float &value) const = 0;
    virtual bool getCurveText(UT_CharString &out) const = 0;
    // Sets the parameter from a parameter line ("name: text").
    virtual bool setFromText(const char *line) = 0;
    // Make the node's expression context current around the drawing of
    // expression segments; nothing here.
    virtual void pushEvalContext() const {}
    virtual void popEvalContext() const {}
    // False for curves that carry key times only (shapes and animated
    // curves), whose key values cannot be typed in.
    virtual bool hasKeyValues() const { return true; }
};

#endif
