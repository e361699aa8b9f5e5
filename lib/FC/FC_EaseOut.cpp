/*
 * Blends two keys with the weight sin(pi/2 * u), u being what position gives for the time. Without
 * parameters, split and clone need only a fresh object, and load has nothing to read from its
 * words.
 */
#include "FC_EaseOut.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cmath>

bool
FC_EaseOut::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                     const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    float u = position(time, t0, t1);
    // At u 0.5 the weight is already about 0.707, so keys 0 and 10 give 7.07.
    blend(out, float(std::sin(double(float(M_PI * u / 2.0)))), v0, v1);
    return true;
}

void
FC_EaseOut::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                  const UT_Frame &, const UT_Value &) const
{
    out = new FC_EaseOut;
}

FC_Interp *
FC_EaseOut::clone() const
{
    return new FC_EaseOut;
}

void
FC_EaseOut::save(UT_CharString &out) const
{
    out.append("\"easeout\"");
}

bool
FC_EaseOut::load(const std::vector<char *> &)
{
    return true;
}

bool
FC_EaseOut::write(OS_Stream &stream) const
{
    return put(stream, "easeout") && stream.getError() == nullptr;
}
