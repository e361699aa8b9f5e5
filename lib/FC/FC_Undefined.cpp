/*
 * Implements a segment without state: evaluation fails at every time, copies are fresh objects,
 * and the text form is one fixed word.
 */
#include "FC_Undefined.h"

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstring>

bool
FC_Undefined::evaluate(UT_Value &, const UT_Frame &, const UT_Frame &, const UT_Value &,
                       const UT_Frame &, const UT_Value &) const
{
    return false;
}

void
FC_Undefined::split(FC_Interp *&out, const UT_Frame &, const UT_Frame &, const UT_Value &,
                    const UT_Frame &, const UT_Value &) const
{
    // A cut gap is a gap on both sides, so time and keys play no part.
    out = new FC_Undefined;
}

FC_Interp *
FC_Undefined::clone() const
{
    return new FC_Undefined;
}

void
FC_Undefined::save(UT_CharString &out) const
{
    out.append("\"undefined\"");
}

bool
FC_Undefined::load(const std::vector<char *> &words)
{
    // Words after the first are ignored.
    return !words.empty() && words[0] && std::strcmp(words[0], "undefined") == 0;
}

bool
FC_Undefined::write(OS_Stream &stream) const
{
    return put(stream, "undefined") && stream.getError() == nullptr;
}
