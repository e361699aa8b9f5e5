/*
 * Defines the family's sub-type table, which ties the name createsubnet to its code, and the
 * constructors that pass this table to MSG_Family.
 */
#include "COP_Query.h"

#include "COP_QuerySelection.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"createsubnet", COP_Query::CREATE_SUBNET, nullptr},
};

} // namespace

const MSG_SubTypeTable COP_Query::theTable("cop_query", "COP Query", COP_Query::UNKNOWN,
                                           theSubTypes);

COP_Query::COP_Query(int code) : MSG_Family(theTable, code)
{
}

COP_Query::COP_Query(const MSG_Address &sender, int code)
    : MSG_Family(sender, theTable, code)
{
}

COP_Query::~COP_Query() = default;

