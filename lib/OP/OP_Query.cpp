/*
 * Sets up the type table of the "op_query" messages and the behaviour their subclasses start from.
 * The table serves both directions: a keyword read from text leads to a code and a maker, and a
 * message's code leads back to its keyword.
 */
#include "OP_Query.h"

#include "OP_QueryAddUnderlay.h"
#include "OP_QueryClone.h"
#include "OP_QueryCreate.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_QueryParm.h"
#include "OP_QueryParmAdd.h"
#include "OP_QueryParmSample.h"
#include "OP_QueryReplace.h"
#include "UT_CharString.h"

static const char *const theTypeName = "op_query";

// The type table: keyword, code, and the class that text makes.
static const MSG_SubTypeTable::Entry theKeywords[] = {
    {"create", OP_QUERY_CREATE, OP_Message::make<OP_QueryCreate>},
    {"replace", OP_QUERY_REPLACE, OP_Message::make<OP_QueryReplace>},
    {"clone", OP_QUERY_CLONE, OP_Message::make<OP_QueryClone>},
    {"addinput", OP_QUERY_ADD_INPUT, OP_Message::make<OP_QueryInputSet>},
    {"addoutput", OP_QUERY_ADD_OUTPUT, OP_Message::make<OP_QueryInputOutput>},
    {"addlistprm", OP_QUERY_ADD_LIST_PARM, OP_Message::make<OP_QueryParmAdd>},
    {"addtreenode", OP_QUERY_ADD_TREE_NODE, nullptr},
    {"getparmid", OP_QUERY_GET_PARM_ID, OP_Message::make<OP_QueryParm>},
    {"getparmval", OP_QUERY_GET_PARM_VALUE, OP_Message::make<OP_QueryParmSample>},
    {"getparmcurve", OP_QUERY_GET_PARM_CURVE, OP_Message::make<OP_QueryParm>},
    {"addunderlay", OP_QUERY_ADD_UNDERLAY, OP_Message::make<OP_QueryAddUnderlay>},
    {"unknown", OP_QUERY_UNKNOWN, nullptr},
};

const MSG_SubTypeTable OP_Query::theTable(theTypeName, "OP Query", OP_QUERY_UNKNOWN, theKeywords);

OP_Query::OP_Query(int code)
    : MSG_Family(theTable, code)
{
}

OP_Query::OP_Query(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

OP_Query::~OP_Query() = default;

bool
OP_Query::isRequest() const
{
    return true;
}

void
OP_Query::saveToString(UT_CharString &out) const
{
    // A subclass such as OP_ParmMessage calls this first and then appends its fields, so nothing
    // may follow the keyword here.
    appendKeyword(out);
}

bool
OP_Query::loadFromString(const MSG_WordList &)
{
    // This class has no fields to fill; a subclass that can be read from text overrides this.
    return false;
}

const char *
OP_Query::getKeyword() const
{
    // Looks up by code, so a row without a maker, such as "addtreenode", has a keyword too.
    return theTable.getName(getType());
}
