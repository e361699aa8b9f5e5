/*
 * Hands the name to the base; a script command adds no data.
 */
#include "VONK_ScriptOpt.h"

VONK_ScriptOpt::VONK_ScriptOpt(const char *name)
    : VONK_Opt(name)
{
}
