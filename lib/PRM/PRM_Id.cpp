/*
 * Numbers parameters from one counter shared by the process, and converts the numbers to and from
 * text.
 */
#include "PRM_Id.h"

#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_String.h"

namespace {
uint32_t theLastId = 0;
}

PRM_Id::PRM_Id()
{
    // Tested before the increment, so the counter cannot wrap round to 0.
    if (theLastId == UINT32_MAX)
        OS_NOT_REACHED("Out of PRM_Id address space");
    myValue = ++theLastId;
}

void
PRM_Id::toString(UT_CharString &out) const
{
    out.append(' ');
    out.append(UTuintToText(myValue));
}

bool
PRM_Id::fromString(const char *text)
{
    unsigned value;
    if (!UTparseUInt(text, &value))
        return false;
    myValue = value;
    return true;
}
