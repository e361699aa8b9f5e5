#ifndef OS_Env_h
#define OS_Env_h

#include "UT_CharString.h"

#include <vector>

// The environment of the process. This is the only code that reads
// environment variables.
class OS_Env
{
public:
    static bool start();
    static OS_Env *get();
    static void stop();

    virtual ~OS_Env() = default;

    // True when the variable is set (also to the empty text), its value
    // copied; false with the value unchanged otherwise.
    bool getString(const char *name, UT_CharString &value) const;
    // strtol in base 0: true when set to a number that fits an int with
    // nothing but blanks after it. Anything else (no digits, other text
    // after the number, a number out of range) gives false and leaves the
    // value alone.
    bool getInt(const char *name, int &value) const;
    // The same with strtod.
    bool getFloat(const char *name, float &value) const;
    // Stores whether the variable is set and returns the same.
    bool isSet(const char *name, bool &set) const;
    // Appends every variable's name in environment order; false only when
    // the process has no environment.
    bool getNames(std::vector<UT_CharString> &names) const;

private:
    OS_Env() = default;
};

#endif
