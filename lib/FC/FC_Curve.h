#ifndef FC_Curve_h
#define FC_Curve_h

#include "FC_Base.h"
#include "FC_KeyPoint.h"
#include "UT_MemPool.h"

// A keyed curve of single values: the curve of every animated value.
// New keys get linear segments.
class FC_Curve : public FC_Base<FC_KeyPoint, UT_Value>
{
public:
    UT_POOL_ALLOCATION(UTgetFcPool())

    explicit FC_Curve(int valueType);
    FC_Curve(const FC_Curve &other) = default;
    FC_Curve &operator=(const FC_Curve &other) = default;
    ~FC_Curve() override;

    FC_Interp *createSegment() const override;
    bool evaluateSegment(UT_Value &out, const UT_Frame &time, const FC_Interp &segment,
                         unsigned i, unsigned j) const override;
    void splitSegment(const FC_Interp &segment, FC_Interp *&out, const UT_Frame &time,
                      unsigned i, unsigned j) const override;

private:
    // Key i's time and value; the default value stands in without keys.
    void keyAt(unsigned i, UT_Frame &time, const UT_Value *&value) const
    {
        if (i < myKeys.size())
        {
            time = myKeys[i].getTime();
            value = &myKeys[i].getValue();
        }
        else
        {
            time = UT_Frame(1.0f);
            value = &myDefaultValue;
        }
    }
};

#endif
