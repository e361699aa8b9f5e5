#include "COP_Query.h"

#include "COP_QuerySelection.h"
#include "MSG_MessageFactory.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"createsubnet", COP_Query::CREATE_SUBNET, nullptr},
};
const MSG_SubTypeTable theTable("cop_query", "COP Query", COP_Query::UNKNOWN, theSubTypes);

} // namespace

COP_Query::COP_Query(int code) : COP_Message(theTable, code)
{
}

COP_Query::COP_Query(const MSG_Address &sender, int code)
    : COP_Message(sender, theTable, code)
{
}

COP_Query::~COP_Query() = default;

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
