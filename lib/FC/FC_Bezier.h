#ifndef FC_Bezier_h
#define FC_Bezier_h

#include "FC_Interp.h"

// A cubic Bezier from key to key. Each handle has an X, the fraction of the
// segment's length at which it stands (0 to 1), and a Y, the offset of its
// value from its key's value (the first handle from the start key, the
// second from the end key).
class FC_Bezier : public FC_Interp
{
public:
    // The default handles (0.5, 0) and (0.5, 0); X values are clamped.
    FC_Bezier(float x1 = 0.5f, float y1 = 0.0f, float x2 = 0.5f, float y2 = 0.0f);

    float getHandle1X() const { return myHandle1X; }
    float getHandle1Y() const { return myHandle1Y; }
    float getHandle2X() const { return myHandle2X; }
    float getHandle2Y() const { return myHandle2Y; }
    // Set one handle; X is clamped to 0..1.
    void setHandle1(float x, float y);
    void setHandle2(float x, float y);

    bool operator==(const FC_Interp &other) const override;
    int getType() const override { return FC_INTERP_BEZIER; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    // The following part starts with default handles.
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    // The copy's handles are clamped.
    FC_Interp *clone() const override;
    // "bezier x1 x2 y1 y2": both X values first.
    void save(UT_CharString &out) const override;
    // Exactly "bezier" and four numbers in the saved order (not clamped).
    bool load(const std::vector<char *> &words) override;
    // "bezier( x1 x2 y1 y2 )".
    bool write(OS_Stream &stream) const override;

    // The curve parameter s at which the time polygon 0, x1, x2, 1 reaches
    // u, by bisection (at most 32 halvings).
    static float solve(float u, float x1, float x2);

private:
    float myHandle1X;
    float myHandle1Y;
    float myHandle2X;
    float myHandle2Y;
};

#endif
