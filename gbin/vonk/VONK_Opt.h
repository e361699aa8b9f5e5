#ifndef VONK_Opt_h
#define VONK_Opt_h

#include "UT_CharString.h"

#include <vector>

// One option of the front end's command line: its name and the values that
// followed it. The values point into the program's argument vector, which
// outlives every option.
class VONK_Opt
{
public:
    explicit VONK_Opt(const char *name);
    VONK_Opt(const VONK_Opt &other) = default;
    VONK_Opt &operator=(const VONK_Opt &other) = default;
    virtual ~VONK_Opt();

    const char *getName() const { return myName.buffer(); }
    const std::vector<const char *> &getArgs() const { return myArgs; }
    void addArg(const char *arg) { myArgs.push_back(arg); }

private:
    UT_CharString myName;
    std::vector<const char *> myArgs;
};

#endif
