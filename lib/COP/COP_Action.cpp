#include "COP_Action.h"

#include "COP_ActionNode.h"
#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"explodesubnet", COP_Action::EXPLODE_SUBNET, &COP_ActionNode::make},
};
const MSG_SubTypeTable theTable("cop_action", "COP Action", COP_Action::UNKNOWN, theSubTypes);

} // namespace

COP_Action::COP_Action(int code) : myType(code)
{
}

COP_Action::COP_Action(const MSG_Address &sender, int code) : MSG_Message(sender), myType(code)
{
}

COP_Action::~COP_Action() = default;

const char *
COP_Action::getTypeName() const
{
    return "cop_action";
}

const char *
COP_Action::getSubTypeName() const
{
    return theTable.getName(myType);
}

bool
COP_Action::appendSubType(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    if (myType == UNKNOWN)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized COP Action\n",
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
COP_Action::saveToString(UT_CharString &out) const
{
    appendSubType(out);
}

bool
COP_Action::loadFromString(const MSG_WordList &)
{
    return true;
}

const MSG_SubTypeTable &
COP_Action::getTable()
{
    return theTable;
}

MSG_Message *
COP_Action::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
COP_Action::registerType()
{
    return MSG_MessageFactory::addType("cop_action", &COP_Action::create);
}

void
COP_Action::unregisterType()
{
    MSG_MessageFactory::removeType("cop_action");
}
