/*
 * Serves a stored list of names as rows to the expression query it derives from, ignoring the
 * column asked for.
 */
#include "WS_NodeFindQuery.h"

WS_NodeFindQuery::WS_NodeFindQuery(UI_Value *value) : EE_ExprQuery(value) {}

WS_NodeFindQuery::~WS_NodeFindQuery() = default;

int
WS_NodeFindQuery::getNumRows()
{
    return int(myEntries.size());
}

const char *
WS_NodeFindQuery::getColumnLabel(int)
{
    return "Search Results : ";
}

const char *
WS_NodeFindQuery::getEntry(int, int row)
{
    if (row < 0 || size_t(row) >= myEntries.size())
        return nullptr;
    return myEntries[size_t(row)].c_str();
}

void
WS_NodeFindQuery::setEntries(const std::vector<std::string> &entries)
{
    myEntries = entries;
    // The old row number would point at a different name in the new list.
    setCurrentItem(0, -1);
}
