/*
 * Stores and fetches typed values in an ordered map keyed by name. The typed getters all go
 * through lookup, which treats a missing entry and one of another type alike.
 */
#include "UT_ValueMap.h"

void
UT_ValueMap::set(const char *name, const UT_Value &value, bool replace)
{
    // One search finds the entry or creates an undefined one, which the assignment then fills. An
    // existing entry may change type when replaced.
    auto found = myEntries.try_emplace(UT_CharString(name));
    if (found.second || replace)
        found.first->second = value;
}

void
UT_ValueMap::remove(const char *name)
{
    myEntries.erase(UT_CharString(name));
}

const UT_Value *
UT_ValueMap::lookup(const char *name, UT_Value::Type type) const
{
    // The pointer refers to the stored entry, so it lasts only until that entry is removed.
    auto it = myEntries.find(UT_CharString(name));
    if (it == myEntries.end() || it->second.getType() != type)
        return nullptr;
    return &it->second;
}

bool
UT_ValueMap::getFloat(const char *name, float &value) const
{
    const UT_Value *v = lookup(name, UT_Value::FLOAT);
    if (v)
        value = v->getFloat();
    return v != nullptr;
}

bool
UT_ValueMap::getInt(const char *name, int &value) const
{
    const UT_Value *v = lookup(name, UT_Value::INT);
    if (v)
        value = v->getInt();
    return v != nullptr;
}

bool
UT_ValueMap::getString(const char *name, UT_CharString &value) const
{
    const UT_Value *v = lookup(name, UT_Value::STRING);
    if (v)
        value = v->getString();
    return v != nullptr;
}

bool
UT_ValueMap::getBool(const char *name, bool &value) const
{
    const UT_Value *v = lookup(name, UT_Value::BOOL);
    if (v)
        value = v->getBool();
    return v != nullptr;
}
