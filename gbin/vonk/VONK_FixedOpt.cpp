/*
 * Stores the value count and the passed-on flag beside the base's name.
 */
#include "VONK_FixedOpt.h"

VONK_FixedOpt::VONK_FixedOpt(const char *name, int numArgs, bool passedOn)
    : VONK_Opt(name),
      myNumArgs(numArgs),
      myPassedOn(passedOn)
{
}
