/*
 * Implements the segment that copies the start key's value, whatever the time or the end key, and
 * so has no parameters to save, load or compare.
 */
#include "FC_Constant.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

bool
FC_Constant::evaluate(UT_Value &out, const UT_Frame &, const UT_Frame &, const UT_Value &v0,
                      const UT_Frame &, const UT_Value &) const
{
    // No test for interpolable values is needed, since nothing is computed from them.
    out = v0;
    return true;
}

void
FC_Constant::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                   const UT_Frame &, const UT_Value &) const
{
    out = new FC_Constant;
}

FC_Interp *
FC_Constant::clone() const
{
    return new FC_Constant;
}

void
FC_Constant::save(UT_CharString &out) const
{
    out.append("\"constant\"");
}

// Accepts whatever word list it gets, the name included, because there is no member to fill.
bool
FC_Constant::load(const std::vector<char *> &)
{
    return true;
}

bool
FC_Constant::write(OS_Stream &stream) const
{
    return put(stream, "constant") && stream.getError() == nullptr;
}
