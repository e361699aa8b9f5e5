/*
 * Lists the names of the registered expression functions, one to a row, and keeps no copy of them.
 * Without a registry there are no rows, and an unknown row reads as an empty string.
 */
#include "EE_ExprFunctionQuery.h"

#include "XPR_Function.h"
#include "XPR_Functions.h"

int
EE_ExprFunctionQuery::getNumRows()
{
    XPR_Functions *functions = XPR_Functions::get();
    return functions ? int(functions->getNumFunctions()) : 0;
}

const char *
EE_ExprFunctionQuery::getColumnLabel(int)
{
    return "Math Functions";
}

const char *
EE_ExprFunctionQuery::getEntry(int, int row)
{
    XPR_Functions *functions = XPR_Functions::get();
    XPR_Function *function = functions && row >= 0 ? functions->getFunction(unsigned(row)) : nullptr;
    return function ? function->getName() : "";
}
