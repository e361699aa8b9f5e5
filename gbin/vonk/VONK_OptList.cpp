/*
 * Builds one table from a fixed list of options and the registered script names, then looks names
 * up in it, whole or by their beginning. start replaces the single global table that get answers
 * and stop deletes. The script names are read once, in start, so a script option registered later
 * is not in the table. find and isUnambiguous use the same matching rule, so a caller can ask the
 * second whether the first had more than one candidate.
 */
#include "VONK_OptList.h"

#include "PI_ScriptOption.h"
#include "VONK_FixedOpt.h"
#include "VONK_ScriptOpt.h"

#include <cstring>
#include <strings.h>

namespace
{
VONK_OptList *theOptList = nullptr;

struct FixedEntry
{
    const char *name;
    int numArgs;
    bool passedOn;
};

// The modes of the front end, then the options handed to the programs.
const FixedEntry theFixedOptions[] = {
    {"gui", 0, false},
    {"flip", 0, false},
    {"render", 0, false},
    {"retime", 0, false},
    {"file", 0, false},
    {"help", 0, false},
    {"help-file-types", 0, false},
    {"tag", 1, false},
    {"processors", 1, true},
    {"multihead", 0, true},
    {"display", 1, true},
    {"start", 1, true},
    {"end", 1, true},
    {"incr", 1, true},
    {"layer", 4, true},
    {"global", 2, true},
    {"geometry", 1, true},
    {"untitled", 0, true},
    {"tile", 0, true},
    {"terse", 0, true},
    {"inputframes", 1, true},
    {"outputframes", 1, true},
    {"curve", 1, true},
    {"flowmotic", 3, true},
    {"vector-overwrite", 0, true},
    {"highquality", 0, true},
    {"frameavg", 0, true},
    {"frameround", 0, true},
    {"motionblur", 2, true},
};

const char *
textOf(const UT_CharString &s)
{
    const char *text = s.buffer();
    return text ? text : "";
}

bool
beginsWithNoCase(const char *name, const char *prefix)
{
    return strncasecmp(name, prefix, strlen(prefix)) == 0;
}
} // namespace

bool
VONK_OptList::NoCaseLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    // The map's order and its idea of equality: names that differ only in case are one key, and a
    // null buffer counts as an empty name.
    return strcasecmp(textOf(a), textOf(b)) < 0;
}

bool
VONK_OptList::start()
{
    std::vector<UT_CharString> names;
    PI_ScriptOption::getRegisteredNames(names);
    delete theOptList;
    theOptList = new VONK_OptList(names);
    return true;
}

void
VONK_OptList::stop()
{
    delete theOptList;
    theOptList = nullptr;
}

VONK_OptList *
VONK_OptList::get()
{
    return theOptList;
}

VONK_OptList::VONK_OptList(const std::vector<UT_CharString> &scriptNames)
{
    for (const FixedEntry &entry : theFixedOptions)
        add(new VONK_FixedOpt(entry.name, entry.numArgs, entry.passedOn));
    for (const UT_CharString &name : scriptNames)
        add(new VONK_ScriptOpt(textOf(name)));
}

VONK_OptList::~VONK_OptList()
{
    for (auto &entry : myOptions)
        delete entry.second;
}

void
VONK_OptList::add(VONK_Opt *option)
{
    // emplace leaves an existing entry alone, so the first option of a name wins and the newcomer
    // is deleted here. The fixed options are added first: a script option named Render gives way
    // to the mode render.
    if (!myOptions.emplace(UT_CharString(option->getName()), option).second)
        delete option;
}

VONK_Opt *
VONK_OptList::find(const char *name) const
{
    if (!name)
        return nullptr;
    auto exact = myOptions.find(UT_CharString(name));
    if (exact != myOptions.end())
        return exact->second;
    // With the fixed options alone, "fl" gives flip, which sorts before flowmotic.
    for (const auto &entry : myOptions)
        if (beginsWithNoCase(textOf(entry.first), name))
            return entry.second;
    return nullptr;
}

bool
VONK_OptList::isUnambiguous(const char *name) const
{
    if (!name)
        return true;
    int count = 0;
    for (const auto &entry : myOptions)
    {
        const char *option = textOf(entry.first);
        if (strcasecmp(option, name) == 0)
        {
            // An equal name settles it, whatever was counted before: help passes although
            // help-file-types begins with it too.
            count = 1;
            break;
        }
        if (beginsWithNoCase(option, name))
            ++count;
    }
    // No match passes as well, so an unknown name shows only in find's null.
    return count <= 1;
}
