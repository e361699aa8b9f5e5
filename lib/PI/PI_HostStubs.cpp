// Host functions whose work belongs to parts of the plug-in layer that are
// not built yet. Each does what the real one does when the host has no
// context for it: it prints the function's message and answers 0 (or the
// stated neutral value), or does nothing. Each is removed from here when its
// real implementation arrives.

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"

void
fpiAddPreferenceGroup(const char *)
{
}

void
fpiAddPreferenceValue(const char *, const char *, const char *, const char *, int, int)
{
}

int
fpiGetPreferenceBool(int *, const char *)
{
    return 0;
}

int
fpiGetPreferenceColor(float *, float *, float *, const char *)
{
    return 0;
}

int
fpiGetPreferenceFile(char *, int, char *, int, const char *)
{
    return 0;
}

int
fpiGetPreferenceFloat(float *, const char *)
{
    return 0;
}

int
fpiGetPreferenceInt(int *, const char *)
{
    return 0;
}

int
fpiGetPreferenceString(char *, int, const char *)
{
    return 0;
}

int
fpiSetPreferenceBool(const char *, int)
{
    return 0;
}

int
fpiSetPreferenceColor(const char *, float, float, float)
{
    return 0;
}

int
fpiSetPreferenceFile(const char *, const char *, const char *)
{
    return 0;
}

int
fpiSetPreferenceFloat(const char *, float)
{
    return 0;
}

int
fpiSetPreferenceInt(const char *, int)
{
    return 0;
}

int
fpiSetPreferenceString(const char *, const char *)
{
    return 0;
}

