#ifndef FC_Cubic_h
#define FC_Cubic_h

#include "FC_Interp.h"

// A cubic that leaves the start key with the start slope and reaches the
// end key with the negated end slope (value per unit of time); with both
// slopes 0 it is the smooth step from key to key.
class FC_Cubic : public FC_Interp
{
public:
    FC_Cubic(float startSlope = 0.0f, float endSlope = 0.0f)
        : myStartSlope(startSlope), myEndSlope(endSlope) {}

    float getStartSlope() const { return myStartSlope; }
    float getEndSlope() const { return myEndSlope; }
    void setStartSlope(float slope) { myStartSlope = slope; }
    void setEndSlope(float slope) { myEndSlope = slope; }

    bool operator==(const FC_Interp &other) const override;
    int getType() const override { return FC_INTERP_CUBIC; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    // The following part starts with default slopes.
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "cubic s0 s1".
    void save(UT_CharString &out) const override;
    // Exactly "cubic" and two numbers.
    bool load(const std::vector<char *> &words) override;
    // "cubic( s0 s1 )".
    bool write(OS_Stream &stream) const override;

private:
    float myStartSlope;
    float myEndSlope;
};

#endif
