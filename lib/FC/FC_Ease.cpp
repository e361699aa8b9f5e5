/*
 * Blends the two keys' values with a weight that follows half a cosine wave, so the change is slow
 * near both keys and fastest midway.
 */
#include "FC_Ease.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cmath>

bool
FC_Ease::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    float u = position(time, t0, t1);
    // The weight is 0.146 at u = 0.25, 0.5 at u = 0.5 and 0.854 at u = 0.75.
    blend(out, float(0.5 - 0.5 * std::cos(double(float(M_PI * u)))), v0, v1);
    return true;
}

void
FC_Ease::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
               const UT_Frame &, const UT_Value &) const
{
    out = new FC_Ease;
}

FC_Interp *
FC_Ease::clone() const
{
    return new FC_Ease;
}

void
FC_Ease::save(UT_CharString &out) const
{
    out.append("\"ease\"");
}

// There are no parameters, so the words are not examined.
bool
FC_Ease::load(const std::vector<char *> &)
{
    return true;
}

bool
FC_Ease::write(OS_Stream &stream) const
{
    return put(stream, "ease") && stream.getError() == nullptr;
}
