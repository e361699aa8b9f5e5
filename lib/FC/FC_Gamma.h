#ifndef FC_Gamma_h
#define FC_Gamma_h

#include "FC_Interp.h"

// Moves along the power curve u^gamma: gamma 1 is a straight line, larger
// values start slowly, smaller ones quickly; gamma 0 jumps to the end value.
class FC_Gamma : public FC_Interp
{
public:
    explicit FC_Gamma(float gamma = 1.0f) : myGamma(gamma) {}

    float getGamma() const { return myGamma; }
    void setGamma(float gamma) { myGamma = gamma; }

    bool operator==(const FC_Interp &other) const override;
    int getType() const override { return FC_INTERP_GAMMA; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    // The following part keeps the gamma.
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "gamma 2".
    void save(UT_CharString &out) const override;
    // "gamma" and a number.
    bool load(const std::vector<char *> &words) override;
    // "gamma( 2 )".
    bool write(OS_Stream &stream) const override;

    // u raised to gamma: exact powers for whole exponents.
    static float weight(float u, float gamma);

private:
    float myGamma;
};

#endif
