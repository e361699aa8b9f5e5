/*
 * Builds the constant table of host function pointers and a parallel array of their names by
 * expanding one shared list twice. Because both come from the same list in the same order, a slot
 * number means the same function in each.
 */
#include "PI_HostFunctions.h"

namespace
{
const CPI_HostFunctions theTable = {
#define VONK_PI_FN(result, name, arguments) &name,
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
};

const char *const theNames[] = {
#define VONK_PI_FN(result, name, arguments) #name,
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
};

static_assert(sizeof(theNames) / sizeof(theNames[0]) == CPI_HOST_FUNCTION_COUNT,
              "one name per host function");
// Plug-ins see the table as plain consecutive pointers, so padding or an extra member would shift
// the slots; this stops the build instead.
static_assert(sizeof(CPI_HostFunctions) == CPI_HOST_FUNCTION_COUNT * sizeof(void (*)()),
              "the table holds exactly one pointer per host function");
} // namespace

const CPI_HostFunctions &
PIgetHostFunctions()
{
    return theTable;
}

// Gives null for a slot outside the table, such as -1 or CPI_HOST_FUNCTION_COUNT itself.
const char *
PIgetHostFunctionName(int slot)
{
    if (slot < 0 || slot >= CPI_HOST_FUNCTION_COUNT)
        return nullptr;
    return theNames[slot];
}
