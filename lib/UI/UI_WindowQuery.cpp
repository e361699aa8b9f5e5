/*
 * Ties each window question's keyword to its number and to makeQuery through one table. Both
 * constructors hand that table to setSubType along with the type, and getTypeKeyword looks the
 * number up in the same table to get the keyword back.
 */
#include "UI_WindowQuery.h"

namespace {

MSG_Message *
makeQuery(int type)
{
    return new UI_WindowQuery(type);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"window_list", UI_WindowQuery::WINDOW_LIST, makeQuery},
    {"screen", UI_WindowQuery::SCREEN, makeQuery},
};
} // namespace

const MSG_SubTypeTable UI_WindowQuery::theTable("ui_window_query", "UI Action",
                                                UI_WindowQuery::NO_TYPE, theTypes);

UI_WindowQuery::UI_WindowQuery(int type)
{
    setSubType(theTable, type);
}

UI_WindowQuery::UI_WindowQuery(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

UI_WindowQuery::~UI_WindowQuery() = default;

bool
UI_WindowQuery::isRequest() const
{
    return true;
}

const char *
UI_WindowQuery::getTypeKeyword() const
{
    return theTable.getName(getType());
}
