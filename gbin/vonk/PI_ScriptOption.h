#ifndef PI_ScriptOption_h
#define PI_ScriptOption_h

#include "UT_CharString.h"
#include "vonk_plugin.h"

#include <vector>

class PI_PluginScript;

// The front end's handle on one registered script option, built-in or from
// a plug-in, made by name whenever a command runs or its help is wanted.
class PI_ScriptOption
{
public:
    // Prints "Script Option plugin '%s' doesn't exist or is invalid\n" when
    // no script option of that name is registered; the handle is then empty.
    explicit PI_ScriptOption(const char *name);

    bool isValid() const { return myInfo != nullptr; }

    // Runs the command callback on the open file. False without a callback
    // or when the callback does not answer 1. A node name handed out by the
    // callback is copied into newName (and released); without one newName
    // is left as it was.
    bool run(PI_OpenFile *file, const char *previous, unsigned count,
             const char *const *arguments, UT_CharString &newName) const;
    // The usage text, or "No Help String Provided".
    const char *getHelp() const;
    bool isOutput() const;

    // The names of the registered script options: the built-in commands in
    // their registration order, then those of plug-ins by name.
    static void getRegisteredNames(std::vector<UT_CharString> &names);

private:
    const PI_PluginScript *myRecord = nullptr;
    const CPI_ScriptOptionInfo *myInfo = nullptr;
};

#endif
