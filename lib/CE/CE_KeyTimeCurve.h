#ifndef CE_KeyTimeCurve_h
#define CE_KeyTimeCurve_h

#include "CE_CurveLineReader.h"
#include "CE_KeyTimeFeel.h"
#include "FC_BaseStatic.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"
#include "UT_StrStream.h"

#include <memory>

// The key-time feel over a private copy of a keyed curve of whole values
// (an animated curve, a shape curve) and its drag copy: the key hooks and
// the text forms that are the same for every such curve type.
template <class Curve>
class CE_KeyTimeCurve : public CE_KeyTimeFeel
{
public:
    CE_KeyTimeCurve(CE_State *state, int colorIndex, const Curve &empty)
        : CE_KeyTimeFeel(state, colorIndex), myCurve(empty), myDragCopy(empty)
    {
    }

    bool getCurveText(UT_CharString &out) const override
    {
        UT_StrStream stream;
        const bool ok = myCurve.write(stream);
        out = stream.getString() ? stream.getString() : "";
        return ok;
    }

    const Curve &getCurve() const { return myCurve; }

protected:
    FC_BaseStatic &getSegments() override { return myCurve; }
    const FC_BaseStatic &getSegments() const override { return myCurve; }
    unsigned keyCount() const override { return myCurve.getNumKeys(); }
    float keyTime(unsigned index) const override { return float(myCurve.getKey(index).getTime()); }
    void moveKeyTime(unsigned index, float time) override { myCurve.moveKey(index, UT_Frame(time)); }
    void restoreTimes() override
    {
        if (myDragCopy.getNumKeys() != myCurve.getNumKeys())
            return;
        for (unsigned i = 0; i < myCurve.getNumKeys(); ++i)
            myCurve.getKey(i).setTime(myDragCopy.getKey(i).getTime());
    }
    void copyToDrag() override { myDragCopy = myCurve; }
    unsigned insertKeyTime(float time) override
    {
        return myCurve.insertKey(UT_Frame(time), FC_BaseStatic::SPLIT_REPLACE);
    }

    // Reads a parameter line of a curve file with the reader of the curve
    // type (a value tree to a new curve, or none) and sends what it read;
    // what the reading reports is dropped.
    template <class Read>
    bool readLine(const char *line, Read read)
    {
        if (!getNode())
            return false;
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        CE_CurveLineReader reader;
        std::unique_ptr<Curve> curve;
        if (reader.readLine(line))
            if (const FRD_Value *value = reader.getSingleValue())
                curve.reset(read(*value));
        UT_ErrorMgr::get()->popErrorList();
        if (!curve)
            return true;
        beginChange();
        myCurve = *curve;
        resizeSelection();
        clearSelection();
        commitChange();
        copyToDrag();
        refresh(UI_REFRESH_POSTED);
        return true;
    }

    Curve myCurve;
    Curve myDragCopy;
};

#endif
