/*
 * Gives a message its type and subtype names by looking up its code in a subtype table, and writes
 * the subtype name out as text. Both constructors set table and code together, and the name
 * methods depend on that table.
 */
#include "COP_Message.h"

#include "OS_Printf.h"
#include "UT_CharString.h"

COP_Message::COP_Message(const MSG_SubTypeTable &table, int code)
{
    setSubType(table, code);
}

COP_Message::COP_Message(const MSG_Address &sender, const MSG_SubTypeTable &table, int code)
    : MSG_Message(sender)
{
    setSubType(table, code);
}

COP_Message::~COP_Message() = default;

const char *
COP_Message::getTypeName() const
{
    return getSubTypeTable()->getTypeName();
}

const char *
COP_Message::getSubTypeName() const
{
    return getSubTypeTable()->getName(getType());
}

bool
COP_Message::appendSubType(UT_CharString &out, const char *file, int line) const
{
    // Reported, not fatal: the program goes on without the text.
    if (getType() == getSubTypeTable()->getUnknownCode())
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized %s\n",
                      OSreportPath(file), line, getSubTypeTable()->getLabel());
        return false;
    }
    // A code that is set but not in the table is reported by its number, and out stays unchanged,
    // as with the unknown code above.
    const char *name = getSubTypeTable()->findName(getType());
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Don't have %d in type table\n",
                      OSreportPath(file), line, getType());
        return false;
    }
    out.append(name);
    return true;
}

void
COP_Message::saveToString(UT_CharString &out) const
{
    // The result is dropped: on failure the caller just gets no text added.
    appendSubType(out);
}

bool
COP_Message::loadFromString(const MSG_WordList &)
{
    // Accepts any words without reading them, so the code set at construction stays.
    return true;
}
