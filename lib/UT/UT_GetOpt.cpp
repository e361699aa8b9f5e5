/*
 * Feeds the option parser from a caller's array, which must stay alive while parsing goes on.
 */
#include "UT_GetOpt.h"

UT_GetOpt::UT_GetOpt(const UT_GetOptEntry *longOptions, const char *shortOptions, int flags)
    : UT_GetOptBase(longOptions, shortOptions, flags)
{
}

void
UT_GetOpt::setArgs(int count, const char *const *words)
{
    reset();
    // A null array counts as empty, so getArg() never indexes it.
    myCount = words && count > 0 ? count : 0;
    myWords = words;
}

const char *
UT_GetOpt::getArg(int index) const
{
    return index >= 0 && index < myCount ? myWords[index] : nullptr;
}
