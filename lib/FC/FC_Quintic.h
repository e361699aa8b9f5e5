#ifndef FC_Quintic_h
#define FC_Quintic_h

#include "FC_Interp.h"

// A quintic with given slopes and curvatures at both keys: p(0) and p(1)
// are the key values, p'(0) = d q1, p'(1) = -d q2, p''(0) = d q3 and
// p''(1) = d q4, d being the length of the segment.
class FC_Quintic : public FC_Interp
{
public:
    FC_Quintic(float startSlope = 0.0f, float endSlope = 0.0f,
               float startCurvature = 0.1f, float endCurvature = 0.9f)
        : myStartSlope(startSlope), myEndSlope(endSlope),
          myStartCurvature(startCurvature), myEndCurvature(endCurvature) {}

    float getStartSlope() const { return myStartSlope; }
    float getEndSlope() const { return myEndSlope; }
    float getStartCurvature() const { return myStartCurvature; }
    float getEndCurvature() const { return myEndCurvature; }
    void setStartSlope(float v) { myStartSlope = v; }
    void setEndSlope(float v) { myEndSlope = v; }
    void setStartCurvature(float v) { myStartCurvature = v; }
    void setEndCurvature(float v) { myEndCurvature = v; }

    bool operator==(const FC_Interp &other) const override;
    int getType() const override { return FC_INTERP_QUINTIC; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    // The following part starts with default parameters.
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "quintic q1 q2 q3 q4".
    void save(UT_CharString &out) const override;
    // Exactly "quintic" and four numbers.
    bool load(const std::vector<char *> &words) override;
    // "quintic( q1 q2 q3 q4 )".
    bool write(OS_Stream &stream) const override;

private:
    float myStartSlope;
    float myEndSlope;
    float myStartCurvature;
    float myEndCurvature;
};

#endif
