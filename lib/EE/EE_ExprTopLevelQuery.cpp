/*
 * Lists three fixed category names under one title; a row outside 0 to 2 gives an empty string,
 * not null.
 */
#include "EE_ExprTopLevelQuery.h"

namespace {
const char *const theCategories[] = {"Math Functions", "Node Parameters", "Variables"};
}

int
EE_ExprTopLevelQuery::getNumRows()
{
    return 3;
}

const char *
EE_ExprTopLevelQuery::getColumnLabel(int)
{
    return "Expression Browser";
}

const char *
EE_ExprTopLevelQuery::getEntry(int, int row)
{
    return row >= 0 && row < 3 ? theCategories[row] : "";
}
