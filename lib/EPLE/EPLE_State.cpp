/*
 * Finds names that no other registered entry uses. The values belong to the entries, which must
 * remove them before deleting them. Texts are compared as they are at the time of each check, so a
 * renamed entry needs no new registration.
 */
#include "EPLE_State.h"

#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <algorithm>
#include <cstring>
#include <string>

EPLE_State::EPLE_State() = default;

EPLE_State::~EPLE_State() = default;

void
EPLE_State::addName(UI_Value *name)
{
    if (name && std::find(myNames.begin(), myNames.end(), name) == myNames.end())
        myNames.push_back(name);
}

void
EPLE_State::removeName(UI_Value *name)
{
    myNames.erase(std::remove(myNames.begin(), myNames.end(), name), myNames.end());
}

bool
EPLE_State::taken(const UT_CharString &text, const UI_Value *self) const
{
    const char *want = text.buffer() ? text.buffer() : "";
    for (const UI_Value *name : myNames)
    {
        // Skipped by pointer, not by text: another entry with the same text still counts as a
        // clash.
        if (name == self)
            continue;
        const char *have = name->getString();
        if (std::strcmp(have ? have : "", want) == 0)
            return true;
    }
    return false;
}

bool
EPLE_State::uniquify(UT_CharString &text, const UI_Value *self) const
{
    const std::string before(text.buffer() ? text.buffer() : "");
    UTmakeIdentifier(text);
    // Each new candidate is checked against all names again, as the next number may be taken too.
    while (taken(text, self))
        UTincrementName(text);
    return before != (text.buffer() ? text.buffer() : "");
}

bool
EPLE_State::makeUnique(UT_CharString &text) const
{
    return uniquify(text, nullptr);
}

bool
EPLE_State::makeNameUnique(UI_Value *name) const
{
    if (!name)
        return false;
    UT_CharString text(name->getString() ? name->getString() : "");
    if (!uniquify(text, name))
        return false;
    // Sets the text without telling anyone; the caller sends the notice when this answers true.
    name->setString(text.buffer());
    return true;
}
