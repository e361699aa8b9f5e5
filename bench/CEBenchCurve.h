/*
 * Gives the benchmarks a fixed curve behind the editor's CE_AbsCurve interface. The constructor
 * builds an FC_Curve, and the key, segment and evaluate queries read from it. The editing and
 * selection overrides do nothing, so the shape stays the same for the whole run.
 */
#ifndef CEBenchCurve_h
#define CEBenchCurve_h

// The curve the curve editor's benchmarks draw and fit.

#include "CE_AbsCurve.h"
#include "FC_Curve.h"
#include "FC_Interp.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_Value.h"

// One float curve of two keys with an ease segment between them.
class EaseCurve : public CE_AbsCurve
{
public:
    EaseCurve(float ta, float tb) : myCurve(UT_Value::FLOAT)
    {
        for (float t : {ta, tb})
        {
            const unsigned i = myCurve.insertKey(UT_Frame(t), 0);
            // The first key gets -1 and the second 1. The comparison is exact because t is a copy
            // of ta or tb; with equal times both keys would get -1.
            myCurve.getKey(i).setValue(UT_Value(t == ta ? -1.0f : 1.0f));
        }
        // Comes after the loop because segment 0 needs both keys.
        myCurve.setSegment(0, FC_Interp::create(FC_INTERP_EASE));
    }
    void commitChange() override {}
    void moveSelected(float, float) override {}
    void deleteSelected() override {}
    void clearSelection() override {}
    void selectInBox(int, int, int, int) override {}
    void saveDragCopy() override {}
    void commitIfSelected() override {}
    bool isKeySelected(int) const override { return false; }
    int getNumKeys() const override { return int(myCurve.getNumKeys()); }
    void getKey(int index, float &time, float &value) const override
    {
        time = myCurve.getKey(unsigned(index)).getTime();
        value = myCurve.getKey(unsigned(index)).getValue().getFloat();
    }
    void setKey(int, float, float) override {}
    void deleteKey(int) override {}
    const FC_Interp *getSegmentInterp(int index) const override
    {
        // The cast makes a negative index huge (-1 becomes 4294967295), so one comparison turns
        // away both ends of the range with a null.
        return unsigned(index) < myCurve.getNumSegments() ? myCurve.getSegment(unsigned(index))
                                                          : nullptr;
    }
    float getConstantValue() const override { return 0.0f; }
    const char *getCurveName() const override { return "ease"; }
    bool evaluate(float time, float &value) const override
    {
        UT_Value out;
        // On failure value is left as the caller had it.
        if (!myCurve.evaluate(out, UT_Frame(time)))
            return false;
        value = out.getFloat();
        return true;
    }
    bool getCurveText(UT_CharString &) const override { return false; }
    bool setFromText(const char *) override { return false; }

private:
    FC_Curve myCurve;
};

#endif
