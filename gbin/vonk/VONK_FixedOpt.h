#ifndef VONK_FixedOpt_h
#define VONK_FixedOpt_h

#include "VONK_Opt.h"

// An option with a fixed number of values: a mode of the front end, or an
// option handed on to the program that the front end starts.
class VONK_FixedOpt : public VONK_Opt
{
public:
    VONK_FixedOpt(const char *name, int numArgs, bool passedOn);

    bool isPassedOn() const { return myPassedOn; }
    int getNumArgs() const { return myNumArgs; }
    bool hasAllArgs() const { return int(getArgs().size()) == myNumArgs; }

private:
    int myNumArgs;
    bool myPassedOn;
};

#endif
