/*
 * Evaluates a segment as a cubic polynomial in u, the position between the keys, with coefficients
 * worked out anew at each call from the two values, the two slopes and the segment's length.
 */
#include "FC_Cubic.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstring>

bool
FC_Cubic::operator==(const FC_Interp &other) const
{
    if (other.getType() != getType())
        return false;
    const FC_Cubic &o = static_cast<const FC_Cubic &>(other);
    return close(myStartSlope, o.myStartSlope) && close(myEndSlope, o.myEndSlope);
}

bool
FC_Cubic::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                   const UT_Frame &t1, const UT_Value &v1) const
{
    // A segment without length yields the end key's value. This test comes first, so it also holds
    // for values that cannot be interpolated.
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
    // Slopes are per unit of time but u is not, hence the factor d. For V0 = 0, V1 = 10, d = 2, s0
    // = 1 and s1 = 0, C is -18 and B is 26: u = 0.5 gives 5.25 and u = 1 gives 10.
    float s0 = myStartSlope, s1 = myEndSlope;

    // C = 2 (V0 - V1) + (s0 - s1) d
    UT_Value c(v0);
    c -= v1;
    c *= 2.0f;
    c += (s0 - s1) * d;
    // B = (V1 - V0) - d s0 - C
    UT_Value b(v1);
    b -= v0;
    b -= d * s0;
    b -= c;
    // ((C u + B) u + d s0) u + V0
    out = c;
    out *= u;
    out += b;
    out *= u;
    out += d * s0;
    out *= u;
    out += v0;
    return true;
}

void
FC_Cubic::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                const UT_Frame &, const UT_Value &) const
{
    out = new FC_Cubic;
}

FC_Interp *
FC_Cubic::clone() const
{
    return new FC_Cubic(myStartSlope, myEndSlope);
}

void
FC_Cubic::save(UT_CharString &out) const
{
    const float values[2] = { myStartSlope, myEndSlope };
    saveCall(out, "cubic", values, 2);
}

bool
FC_Cubic::load(const std::vector<char *> &words)
{
    if (words.size() != 3 || !words[0] || std::strcmp(words[0], "cubic") != 0)
        return false;
    // A bad second number leaves the start slope already replaced.
    return parseNumber(words[1], myStartSlope) && parseNumber(words[2], myEndSlope);
}

bool
FC_Cubic::write(OS_Stream &stream) const
{
    const float values[2] = { myStartSlope, myEndSlope };
    return writeCall(stream, "cubic", values, 2);
}
