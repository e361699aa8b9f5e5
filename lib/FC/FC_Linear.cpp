/*
 * Blends two key values in proportion to the time elapsed between their keys; with no parameters
 * to carry over, split and clone simply hand out a new segment.
 */
#include "FC_Linear.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

bool
FC_Linear::evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                    const UT_Frame &t1, const UT_Value &v1) const
{
    if (!interpolable(v0, v1))
    {
        out = v0;
        return true;
    }
    // Keys at 10 and 20 with values 0 and 4 give u = 0.5 and the value 2 at time 15.
    float u = position(time, t0, t1);
    blend(out, float(u), v0, v1);
    return true;
}

void
FC_Linear::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                 const UT_Frame &, const UT_Value &) const
{
    out = new FC_Linear;
}

FC_Interp *
FC_Linear::clone() const
{
    return new FC_Linear;
}

void
FC_Linear::save(UT_CharString &out) const
{
    out.append("\"linear\"");
}

bool
FC_Linear::load(const std::vector<char *> &)
{
    return true;
}

bool
FC_Linear::write(OS_Stream &stream) const
{
    return put(stream, "linear") && stream.getError() == nullptr;
}
