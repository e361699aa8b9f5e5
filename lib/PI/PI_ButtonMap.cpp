/*
 * Stores and looks up button commands by name; emplace keeps the first command when a name comes
 * twice.
 */
#include "PI_ButtonMap.h"

bool
PI_ButtonMap::insert(const UT_CharString &name, CPI_ButtonFunc command)
{
    return myButtons.emplace(name, command).second;
}

CPI_ButtonFunc
PI_ButtonMap::find(const UT_CharString &name) const
{
    auto it = myButtons.find(name);
    return it == myButtons.end() ? nullptr : it->second;
}
