/*
 * Evaluates a segment as a cubic Bezier in two stages: solve() finds the curve parameter s whose
 * time matches the wanted position, then evaluate() takes the value polynomial at that s. The
 * handles' X values shape only the time polynomial, their Y values only the value polynomial. The
 * setters clamp X to 0..1, while load() stores the numbers as read and clone() clamps them again
 * through the constructor.
 */
#include "FC_Bezier.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstring>

namespace {

float
clampUnit(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The cubic Bezier of 0, x1, x2, 1 at s.
float
timeAt(float s, float x1, float x2)
{
    float r = 1.0f - s;
    return 3.0f * s * r * r * x1 + 3.0f * s * s * r * x2 + s * s * s;
}

bool
small(float x)
{
    return x > -0.00001f && x < 0.00001f;
}

} // namespace

FC_Bezier::FC_Bezier(float x1, float y1, float x2, float y2)
{
    setHandle1(x1, y1);
    setHandle2(x2, y2);
}

void
FC_Bezier::setHandle1(float x, float y)
{
    myHandle1X = clampUnit(x);
    myHandle1Y = y;
}

void
FC_Bezier::setHandle2(float x, float y)
{
    myHandle2X = clampUnit(x);
    myHandle2Y = y;
}

bool
FC_Bezier::operator==(const FC_Interp &other) const
{
    // The type test has to come before the static_cast, which does no check of its own.
    if (other.getType() != getType())
        return false;
    const FC_Bezier &o = static_cast<const FC_Bezier &>(other);
    return close(myHandle1X, o.myHandle1X) && close(myHandle1Y, o.myHandle1Y)
        && close(myHandle2X, o.myHandle2X) && close(myHandle2Y, o.myHandle2Y);
}

float
FC_Bezier::solve(float u, float x1, float x2)
{
    float start = 0.0f, step = 1.0f;
    if (timeAt(0.0f, x1, x2) - u > 0.0f)
    {
        start = 1.0f;
        step = -1.0f;
    }
    // With x1 = x2 = 0.5 and u = 0.296875, m = 0.5 gives time 0.5, which is too far, so start
    // stays 0; the next half step gives m = 0.25, whose time is u, and the loop ends. The step
    // falls below 0.00001 at the 17th halving, which bounds the loop for other inputs.
    float m = start;
    for (int i = 0; i < 32; ++i)
    {
        step *= 0.5f;
        m = start + step;
        float diff = timeAt(m, x1, x2) - u;
        if (diff <= 0.0f)
            start = m;
        if (small(step) || small(diff))
            break;
    }
    return m;
}

bool
FC_Bezier::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                    const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    // For V0 = 0, V1 = 10, y1 = 4, y2 = 0 and s = 0.5 the terms are 0, 1.5, 3.75 and 1.25, in sum
    // 6.5. Both keys' values are read again after out is first written, so out must be a separate
    // object from v0 and v1.
    float s = solve(position(time, t0, t1), myHandle1X, myHandle2X);
    float r = 1.0f - s;

    // V0 (1-s)^3 + (V0 + y1) 3 s (1-s)^2 + (V1 + y2) 3 s^2 (1-s) + V1 s^3
    out = v0;
    out *= r * r * r;
    UT_Value term(v0);
    term += myHandle1Y;
    term *= 3.0f * s * r * r;
    out += term;
    term = v1;
    term += myHandle2Y;
    term *= 3.0f * s * s * r;
    out += term;
    term = v1;
    term *= s * s * s;
    out += term;
    return true;
}

void
FC_Bezier::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                 const UT_Frame &, const UT_Value &) const
{
    out = new FC_Bezier;
}

FC_Interp *
FC_Bezier::clone() const
{
    return new FC_Bezier(myHandle1X, myHandle1Y, myHandle2X, myHandle2Y);
}

void
FC_Bezier::save(UT_CharString &out) const
{
    const float values[4] = { myHandle1X, myHandle2X, myHandle1Y, myHandle2Y };
    saveCall(out, "bezier", values, 4);
}

bool
FC_Bezier::load(const std::vector<char *> &words)
{
    if (words.size() != 5 || !words[0] || std::strcmp(words[0], "bezier") != 0)
        return false;
    // The numbers go straight into the members, so a failure at a later word leaves the earlier
    // handles changed; the segment should be dropped then, as readSegment() does.
    return parseNumber(words[1], myHandle1X) && parseNumber(words[2], myHandle2X)
        && parseNumber(words[3], myHandle1Y) && parseNumber(words[4], myHandle2Y);
}

bool
FC_Bezier::write(OS_Stream &stream) const
{
    const float values[4] = { myHandle1X, myHandle2X, myHandle1Y, myHandle2Y };
    return writeCall(stream, "bezier", values, 4);
}
