#ifndef VONK_ScriptOpt_h
#define VONK_ScriptOpt_h

#include "VONK_Opt.h"

// A script command: one node of the project that the front end writes. Its
// values are the command's arguments.
class VONK_ScriptOpt : public VONK_Opt
{
public:
    explicit VONK_ScriptOpt(const char *name);
};

#endif
