/*
 * Each override prints one fixed line through OSprintf and returns false. The class keeps no state
 * of its own, so the calls can come in any order and any number of times. Arguments are never
 * read, and results passed by reference stay as the caller had them, except in
 * getGlobalFrameRange.
 */
#include "IV_ToolbarRefusals.h"

#include "OS_Printf.h"

IV_ToolbarRefusals::IV_ToolbarRefusals() = default;

IV_ToolbarRefusals::~IV_ToolbarRefusals() = default;

bool
IV_ToolbarRefusals::setSequenceParmRange(int, int)
{
    OSprintf("Toolbar plugins cannot have sequence range parms\n");
    return false;
}

// The two references are not written, so a caller has to test the result before it reads them;
// variables that were uninitialised stay so.
bool
IV_ToolbarRefusals::getSequenceParmRange(int &, int &)
{
    OSprintf("Toolbar plugins cannot have sequence range parms\n");
    return false;
}

// False means refused here, not that the parm is at its default; the return value alone cannot
// tell the two apart.
bool
IV_ToolbarRefusals::isParmUserSet(const char *)
{
    OSprintf("isParmUserSet shouldn't be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::getNumInputs(int &)
{
    OSprintf("getNumInputs should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::addInput()
{
    OSprintf("addInput should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::removeInput(int)
{
    OSprintf(" removeInput should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::addVarListGroup(const char *, const char *)
{
    OSprintf("addVarListGroup should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::removeVarListGroup(const char *, int)
{
    OSprintf("removeVarListGroup should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::moveVarListGroup(const char *, int, int)
{
    OSprintf("moveVarListGroup should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::getVarListSize(const char *, int &)
{
    OSprintf("getVarListSize should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::isInputConnected(int)
{
    OSprintf("isInputConnected should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::getGlobalFrameRange(int &start, int &end)
{
    OSprintf("Toolbar plugins cannot get the global frame range");
    // Zeroed so that a caller that ignores the result reads 0 to 0 instead of whatever its
    // variables held.
    start = 0;
    end = 0;
    return false;
}

bool
IV_ToolbarRefusals::getInputDesc(CPI_ImageDesc &, int, float)
{
    OSprintf("getInputDesc should not be called here");
    return false;
}

bool
IV_ToolbarRefusals::getInputFullSize(int &, int &, int, float)
{
    OSprintf("getInputFullSize should not be called here\n");
    return false;
}

bool
IV_ToolbarRefusals::getInputRange(UT_FrameRange &, int)
{
    OSprintf("getInputRange should not be called here\n");
    return false;
}
