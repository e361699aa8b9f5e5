/*
 * Builds nothing: createFeels() returns null, which callers have to allow for.
 */
#include "NP_Empty.h"

NP_Empty::~NP_Empty() = default;

UI_Feel *
NP_Empty::createFeels(int, NP_Base *, bool, bool)
{
    return nullptr;
}

const char *
NP_Empty::getClassName() const
{
    return "NP_Empty";
}
