#include "COP_Query.h"

#include "COP_QuerySelection.h"
#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"createsubnet", COP_Query::CREATE_SUBNET, nullptr},
};
const MSG_SubTypeTable theTable("cop_query", "COP Query", COP_Query::UNKNOWN, theSubTypes);

} // namespace

COP_Query::COP_Query(int code) : myType(code)
{
}

COP_Query::COP_Query(const MSG_Address &sender, int code) : MSG_Message(sender), myType(code)
{
}

COP_Query::~COP_Query() = default;

const char *
COP_Query::getTypeName() const
{
    return "cop_query";
}

const char *
COP_Query::getSubTypeName() const
{
    return theTable.getName(myType);
}

bool
COP_Query::appendSubType(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    if (myType == UNKNOWN)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized COP Query\n",
                      OSreportPath(__FILE__), __LINE__);
        return false;
    }
    const char *name = theTable.findName(myType);
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Don't have %d in type table\n",
                      OSreportPath(__FILE__), __LINE__, myType);
        return false;
    }
    out.append(name);
    return true;
}

void
COP_Query::saveToString(UT_CharString &out) const
{
    appendSubType(out);
}

bool
COP_Query::loadFromString(const MSG_WordList &)
{
    return true;
}

const MSG_SubTypeTable &
COP_Query::getTable()
{
    return theTable;
}

MSG_Message *
COP_Query::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
COP_Query::registerType()
{
    return MSG_MessageFactory::addType("cop_query", &COP_Query::create);
}

void
COP_Query::unregisterType()
{
    MSG_MessageFactory::removeType("cop_query");
}
