/*
 * Looks up environment variables through one shared object and converts their values to text or
 * numbers. start creates the object and must come before get, which gives null until then and
 * again after stop. Lookups call getenv each time, so the object keeps no values of its own.
 */
#include "OS_Env.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace {
OS_Env *theEnv = nullptr;
}

bool
OS_Env::start()
{
    if (!theEnv)
        theEnv = new OS_Env;
    return theEnv != nullptr;
}

OS_Env *
OS_Env::get()
{
    return theEnv;
}

void
OS_Env::stop()
{
    delete theEnv;
    theEnv = nullptr;
}

bool
OS_Env::getString(const char *name, UT_CharString &value) const
{
    const char *text = name ? getenv(name) : nullptr;
    if (!text)
        return false;
    value = text;
    return true;
}

bool
OS_Env::getInt(const char *name, int &value) const
{
    const char *text = name ? getenv(name) : nullptr;
    if (!text)
        return false;
    // A whole number that fits an int, with nothing after it but blanks;
    // anything else is refused and leaves the value as it was.
    char *end = nullptr;
    // strtol leaves errno alone on success, so an old ERANGE would refuse a good number.
    errno = 0;
    // Base 0 follows the prefix: "0x10" gives 16 and "010" gives 8.
    long n = strtol(text, &end, 0);
    if (end == text || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0')
        return false;
    value = int(n);
    return true;
}

bool
OS_Env::getFloat(const char *name, float &value) const
{
    const char *text = name ? getenv(name) : nullptr;
    if (!text)
        return false;
    char *end = nullptr;
    double d = strtod(text, &end);
    value = float(d);
    return end != text;
}

bool
OS_Env::isSet(const char *name, bool &set) const
{
    set = name && getenv(name) != nullptr;
    return set;
}

bool
OS_Env::getNames(std::vector<UT_CharString> &names) const
{
    if (!environ)
        return false;
    for (char **e = environ; *e; ++e)
    {
        const char *eq = strchr(*e, '=');
        // "HOME=/root" has its '=' at 4, so the first four characters are the name.
        if (eq)
            names.emplace_back(*e, int(eq - *e));
        else
            names.emplace_back(*e);
    }
    return true;
}
