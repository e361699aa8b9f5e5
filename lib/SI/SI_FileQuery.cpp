#include "SI_FileQuery.h"

#include "MSG_MessageFactory.h"
#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"

namespace {

const char *const theTypeName = "si_file_query";

MSG_Message *
makeQuery(int kind)
{
    return new SI_FileQuery(kind);
}

const MSG_SubTypeTable::Entry theKinds[] = {
    {"save_before_closing", SI_FileQuery::SAVE_BEFORE_CLOSING, makeQuery},
};

const MSG_SubTypeTable theTable(theTypeName, "SI File Query", -1, theKinds);

} // namespace

SI_FileQuery::SI_FileQuery(int kind) : SI_FileMessage(theTable, kind) {}

SI_FileQuery::SI_FileQuery(const MSG_Address &sender, int kind)
    : SI_FileMessage(theTable, sender, kind)
{
}

SI_FileQuery::~SI_FileQuery() = default;

bool
SI_FileQuery::loadFromString(const MSG_WordList &words)
{
    return MSG_WordReader(words, theTypeName, getKindName()).needAtLeast(1);
}

const MSG_SubTypeTable &
SI_FileQuery::getTable()
{
    return theTable;
}

MSG_Message *
SI_FileQuery::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
SI_FileQuery::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &SI_FileQuery::create);
}

void
SI_FileQuery::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
