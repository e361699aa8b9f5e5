#ifndef CE_TestCurve_h
#define CE_TestCurve_h

// A shown curve for the curve editor's tests: a float curve of its own,
// keys selected by hand, and a record of what was asked of it.

#include "CE_AbsCurve.h"
#include "FC_Curve.h"

#include <string>
#include <vector>

class CE_TestCurve : public CE_AbsCurve
{
public:
    explicit CE_TestCurve(const char *name, float constant = 0.0f);
    ~CE_TestCurve() override;

    // Adds a key; from the second key on, the segment from the key before
    // it to this one is of the kind. Keys must be added in time order.
    void addKey(float time, float value, int kind = 2);
    // Puts a segment (owned by the curve from then on) after key i.
    void setSegmentAt(int index, FC_Interp *segment);
    void select(int index, bool on);
    FC_Curve &curve() { return myCurve; }

    void commitChange() override {}
    void moveSelected(float, float) override {}
    void deleteSelected() override {}
    void clearSelection() override { mySelected.assign(mySelected.size(), false); }
    void selectInBox(int, int, int, int) override {}
    void saveDragCopy() override {}
    void commitIfSelected() override {}
    bool isKeySelected(int index) const override;
    int getNumKeys() const override;
    void getKey(int index, float &time, float &value) const override;
    void setKey(int, float, float) override {}
    void deleteKey(int) override {}
    const FC_Interp *getSegmentInterp(int index) const override;
    float getConstantValue() const override { return myConstant; }
    const char *getCurveName() const override { return myName.c_str(); }
    bool evaluate(float time, float &value) const override;
    bool getCurveText(UT_CharString &out) const override;
    bool setFromText(const char *line) override;

    // What setFromText was given, in order; evaluate calls counted.
    std::vector<std::string> myLines;
    mutable int myEvaluations = 0;

private:
    std::string myName;
    float myConstant;
    FC_Curve myCurve;
    std::vector<bool> mySelected;
};

#endif
