/*
 * Solves for the fifth-degree polynomial that meets both key values and the four stored shape
 * parameters, then evaluates it at the time's fraction of the segment. The coefficients are worked
 * out at every call from the keys passed in, so the segment stores no derived state. Save, load
 * and write share one parameter order: both slopes, then both curvatures.
 */
#include "FC_Quintic.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstring>

bool
FC_Quintic::operator==(const FC_Interp &other) const
{
    if (other.getType() != getType())
        return false;
    const FC_Quintic &o = static_cast<const FC_Quintic &>(other);
    return close(myStartSlope, o.myStartSlope) && close(myEndSlope, o.myEndSlope)
        && close(myStartCurvature, o.myStartCurvature)
        && close(myEndCurvature, o.myEndCurvature);
}

bool
FC_Quintic::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0,
                     const UT_Value &v0, const UT_Frame &t1, const UT_Value &v1) const
{
    // Caught first because position divides by the length; two keys at one time therefore give the
    // end value even where the values cannot be blended.
    if (float(t0) == float(t1))
    {
        out = v1;
        return true;
    }
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    float u = position(time, t0, t1);
    float d = float(t1) - float(t0);
    float m0 = d * myStartSlope;
    float a0 = 0.5f * myStartCurvature * d;
    // The end slope (e) and end curvature (f) that the cubic and higher terms still have to supply
    // once m0 and a0 have given their share; b is the same for the end value. With all four
    // parameters 0 and key values 0 and 1, b = 1 gives C = 6, D = -15 and E = 10.
    float e = (-myEndSlope - myStartCurvature) * d - m0;
    float f = (myEndCurvature - myStartCurvature) * d;

    // B = V1 - V0 - m0 - a0
    UT_Value b(v1);
    b -= v0;
    b -= m0;
    b -= a0;
    // C = 0.5 (12 B - 6 e + f)
    UT_Value c(b);
    c *= 12.0f;
    c += -6.0f * e + f;
    c *= 0.5f;
    // D = -0.25 (10 C + 2 e - f)
    UT_Value dd(c);
    dd *= 10.0f;
    dd += 2.0f * e - f;
    dd *= -0.25f;
    // E = B - D - C
    UT_Value ee(b);
    ee -= dd;
    ee -= c;
    // ((((C u + D) u + E) u + a0) u + m0) u + V0
    out = c;
    out *= u;
    out += dd;
    out *= u;
    out += ee;
    out *= u;
    out += a0;
    out *= u;
    out += m0;
    out *= u;
    out += v0;
    return true;
}

void
FC_Quintic::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                  const UT_Frame &, const UT_Value &) const
{
    out = new FC_Quintic;
}

FC_Interp *
FC_Quintic::clone() const
{
    return new FC_Quintic(myStartSlope, myEndSlope, myStartCurvature, myEndCurvature);
}

void
FC_Quintic::save(UT_CharString &out) const
{
    const float values[4] = { myStartSlope, myEndSlope, myStartCurvature, myEndCurvature };
    saveCall(out, "quintic", values, 4);
}

bool
FC_Quintic::load(const std::vector<char *> &words)
{
    if (words.size() != 5 || !words[0] || std::strcmp(words[0], "quintic") != 0)
        return false;
    return parseNumber(words[1], myStartSlope) && parseNumber(words[2], myEndSlope)
        && parseNumber(words[3], myStartCurvature) && parseNumber(words[4], myEndCurvature);
}

bool
FC_Quintic::write(OS_Stream &stream) const
{
    const float values[4] = { myStartSlope, myEndSlope, myStartCurvature, myEndCurvature };
    return writeCall(stream, "quintic", values, 4);
}
