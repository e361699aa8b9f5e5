/*
 * Keeps the option's name; values arrive later through addArg, in call order.
 */
#include "VONK_Opt.h"

VONK_Opt::VONK_Opt(const char *name)
    : myName(name)
{
}

VONK_Opt::~VONK_Opt() = default;
