#include "UI_WindowQuery.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"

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
const MSG_SubTypeTable theTable("ui_window_query", "UI Action", UI_WindowQuery::NO_TYPE,
                                theTypes);

} // namespace

UI_WindowQuery::UI_WindowQuery(int type)
{
    setSubType(theTable, type);
}

UI_WindowQuery::UI_WindowQuery(const MSG_Address &sender, int type) : MSG_Message(sender)
{
    setSubType(theTable, type);
}

UI_WindowQuery::~UI_WindowQuery() = default;

const char *
UI_WindowQuery::getTypeName() const
{
    return "ui_window_query";
}

bool
UI_WindowQuery::isRequest() const
{
    return true;
}

void
UI_WindowQuery::saveToString(UT_CharString &out) const
{
    theTable.appendName(getType(), out);
}

bool
UI_WindowQuery::loadFromString(const MSG_WordList &)
{
    OS_NOT_REACHED("%s::loadString should never be called, class must be constructed with "
                   "initialized info...",
                   "UI_WindowQuery");
}

const char *
UI_WindowQuery::getTypeKeyword() const
{
    return theTable.getName(getType());
}

const MSG_SubTypeTable &
UI_WindowQuery::getTable()
{
    return theTable;
}

MSG_Message *
UI_WindowQuery::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        addError(1, "ui_window_query");
        return nullptr;
    }
    const char *word = words[0] ? words[0] : "";
    int type = NO_TYPE;
    if (!theTable.findCode(word, type))
    {
        addError(2, "ui_window_query", word);
        return nullptr;
    }
    return new UI_WindowQuery(type);
}

bool
UI_WindowQuery::registerType()
{
    return MSG_MessageFactory::addType("ui_window_query", &UI_WindowQuery::create);
}

void
UI_WindowQuery::unregisterType()
{
    MSG_MessageFactory::removeType("ui_window_query");
}
