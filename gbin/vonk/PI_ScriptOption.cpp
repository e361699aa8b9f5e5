/*
 * Looks up a script option by name in the plug-in manager and answers from the information its
 * record holds. The handle owns nothing: it points into that record, so the record has to stay
 * registered while the handle is in use.
 */
#include "PI_ScriptOption.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_PluginScript.h"
#include "VONK_BuiltIns.h"

#include <cstring>

PI_ScriptOption::PI_ScriptOption(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && name ? mgr->findScriptOption(name) : nullptr;
    if (!myRecord)
    {
        OSprintf("Script Option plugin '%s' doesn't exist or is invalid\n", name ? name : "");
        return;
    }
    myInfo = &myRecord->getInfo();
}

bool
PI_ScriptOption::run(PI_OpenFile *file, const char *previous, unsigned count,
                     const char *const *arguments, UT_CharString &newName) const
{
    if (!myInfo || !myInfo->command)
        return false;
    // Starts as null so that a callback that hands out no name can be recognised afterwards.
    char *handedOut = nullptr;
    int result = myInfo->command(file, previous, count, arguments, &handedOut);
    if (result == 1 && handedOut)
        newName = handedOut;
    // Released whatever the result, since a callback may set a name and still fail; newName has
    // its own copy by now.
    if (handedOut)
        fpiFree(handedOut);
    return result == 1;
}

const char *
PI_ScriptOption::getHelp() const
{
    return myInfo && myInfo->usage ? myInfo->usage : "No Help String Provided";
}

bool
PI_ScriptOption::isOutput() const
{
    return myInfo && myInfo->output != 0;
}

void
PI_ScriptOption::getRegisteredNames(std::vector<UT_CharString> &names)
{
    names.clear();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    // The manager lists its script options by name only; the built-in ones
    // come first, in the order in which they were registered.
    for (int i = 0; i < VONK_BuiltIns::count(); ++i)
    {
        const char *name = VONK_BuiltIns::getName(i);
        if (mgr->findScriptOption(name))
            names.emplace_back(name);
    }
    PI_Table::EntryList entries;
    mgr->getScriptOptionEntries(entries);
    for (const auto &entry : entries)
    {
        // Records without a library are passed over, so that built-in commands added by the first
        // loop are not listed again here.
        const PI_PluginScript *record = mgr->findScriptOption(entry.first.buffer());
        if (record && record->getLibrary())
            names.push_back(entry.first);
    }
}
