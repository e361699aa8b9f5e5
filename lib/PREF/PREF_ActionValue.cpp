/*
 * Adds a value text to the path of a preference action, for writing and for reading.
 */
#include "PREF_ActionValue.h"

PREF_ActionValue::PREF_ActionValue(int subType)
    : PREF_Action(subType)
{
}

PREF_ActionValue::PREF_ActionValue(const MSG_Address &sender, int subType,
                                   const char *path, const char *value)
    : PREF_Action(sender, subType, path), myValue(value)
{
}

PREF_ActionValue::~PREF_ActionValue() = default;

void
PREF_ActionValue::saveToString(UT_CharString &out) const
{
    PREF_Action::saveToString(out);
    out.append(" {");
    out.append(myValue);
    out.append('}');
}

bool
PREF_ActionValue::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        MSG_Message::addError(0, typeName(), getSubTypeName(), 2);
        return false;
    }
    // The path is stored before the exact count is tested, so a list of two words, or of four,
    // fails with the new path set and the old value kept.
    setPath(words[1]);
    if (words.size() != 3)
    {
        MSG_Message::addError(0, typeName(), getSubTypeName(), 2);
        return false;
    }
    myValue = words[2];
    return true;
}
