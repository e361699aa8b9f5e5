/*
 * Translates update modes to names and labels, and names back to modes, through two tables indexed
 * by the mode.
 */
#include "CIV_UpdateMode.h"

#include "UT_CharString.h"

#include <cstring>

namespace {

// Both tables are read once isValid has passed the mode, so a new mode needs an entry in each, at
// its own number.
const char *const theNames[] = {"manual", "automatic", "continuous"};
const char *const theLabels[] = {"Manual", "Automatic", "Continuous"};

} // namespace

const char *
CIV_UpdateMode::getName(int mode)
{
    return isValid(mode) ? theNames[mode] : nullptr;
}

bool
CIV_UpdateMode::getName(int mode, UT_CharString &out)
{
    out = isValid(mode) ? theNames[mode] : "";
    return isValid(mode);
}

bool
CIV_UpdateMode::fromName(const char *name, int &mode)
{
    if (!name)
        return false;
    for (int i = 0; i < NUM_MODES; ++i)
        if (std::strcmp(name, theNames[i]) == 0)
        {
            mode = i;
            return true;
        }
    return false;
}

const char *
CIV_UpdateMode::getLabel(int mode)
{
    return isValid(mode) ? theLabels[mode] : nullptr;
}
