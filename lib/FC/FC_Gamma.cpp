/*
 * Blends two keys with a power of the position as the weight. evaluate passes position's result
 * and the stored gamma to weight, whose result goes to blend; split and clone carry the gamma
 * along.
 */
#include "FC_Gamma.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cmath>
#include <cstring>

float
FC_Gamma::weight(float u, float gamma)
{
    // Gamma 0 is excluded here, so at u 0 it falls through to the loop and gives 1.
    if (u == 0.0f && gamma > 0.0f)
        return 0.0f;
    float whole = std::floor(gamma);
    if (whole != gamma)
        return std::pow(u, gamma);
    // Repeated squaring; a negative exponent is the power of 1/u.
    double base = u;
    // For gamma 5 the loop multiplies in u, skips u^2, then multiplies in u^4, giving u^5. For
    // gamma -2 the base becomes 1/u and the result is 1/u^2.
    double e = whole;
    if (e < 0)
    {
        base = 1.0 / base;
        e = -e;
    }
    // Halving never brings an infinite exponent below 1, so the pass limit is what ends the loop
    // then.
    double result = 1.0;
    // Exponents beyond 2^63 cannot be counted in an integer; they square
    // the base to its limit just the same.
    for (int i = 0; e >= 1.0 && i < 2048; ++i)
    {
        if (std::fmod(e, 2.0) == 1.0)
            result *= base;
        base *= base;
        e = std::floor(e / 2.0);
    }
    return float(result);
}

bool
FC_Gamma::operator==(const FC_Interp &other) const
{
    // The type test must come first, because it is what makes the cast valid.
    return other.getType() == getType()
        && close(myGamma, static_cast<const FC_Gamma &>(other).myGamma);
}

bool
FC_Gamma::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                   const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    blend(out, weight(position(time, t0, t1), myGamma), v0, v1);
    return true;
}

void
FC_Gamma::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                const UT_Frame &, const UT_Value &) const
{
    out = new FC_Gamma(myGamma);
}

FC_Interp *
FC_Gamma::clone() const
{
    return new FC_Gamma(myGamma);
}

void
FC_Gamma::save(UT_CharString &out) const
{
    saveCall(out, "gamma", &myGamma, 1);
}

bool
FC_Gamma::load(const std::vector<char *> &words)
{
    if (words.size() < 2 || !words[0] || std::strcmp(words[0], "gamma") != 0)
        return false;
    return parseNumber(words[1], myGamma);
}

bool
FC_Gamma::write(OS_Stream &stream) const
{
    return writeCall(stream, "gamma", &myGamma, 1);
}
