/*
 * Blends two keys with the weight 1 - cos(pi/2 * u), u being what position gives for the time.
 * There are no parameters to keep, so split and clone make a fresh object and load accepts
 * whatever words it gets.
 */
#include "FC_EaseIn.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cmath>

bool
FC_EaseIn::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                    const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    float u = position(time, t0, t1);
    // At u 0.5 the weight is about 0.293, so keys 0 and 10 give 2.93.
    blend(out, float(1.0 - std::cos(double(float(M_PI * u / 2.0)))), v0, v1);
    return true;
}

void
FC_EaseIn::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                 const UT_Frame &, const UT_Value &) const
{
    out = new FC_EaseIn;
}

FC_Interp *
FC_EaseIn::clone() const
{
    return new FC_EaseIn;
}

void
FC_EaseIn::save(UT_CharString &out) const
{
    out.append("\"easein\"");
}

bool
FC_EaseIn::load(const std::vector<char *> &)
{
    return true;
}

bool
FC_EaseIn::write(OS_Stream &stream) const
{
    return put(stream, "easein") && stream.getError() == nullptr;
}
