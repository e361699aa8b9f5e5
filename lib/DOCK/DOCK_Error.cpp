/*
 * Keeps the docking error formats and hands them, and each abort with its arguments, to the error
 * manager under one type name.
 */
#include "DOCK_Error.h"

#include "UT_ErrorMgr.h"

#include <cstdarg>

namespace {

// Indexed by Code, so the order must follow the enum. Each format takes two C strings, which
// callers must pass.
const char *const theFormats[DOCK_Error::NUM_ERRORS] = {
    "%s: Can't add layer for %s",
    "%s: Can only add one layer for %s",
    "%s: %s is not dockable",
};

} // namespace

const char *
DOCK_Error::getTypeName()
{
    return "DOCK";
}

const char *const *
DOCK_Error::getFormats()
{
    return theFormats;
}

bool
DOCK_Error::registerTable()
{
    UT_ErrorMgr::registerErrorTable(getTypeName(), theFormats, NUM_ERRORS);
    return UT_ErrorMgr::getErrorFormat(getTypeName(), 0) == theFormats[0];
}

void
DOCK_addAbort(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV(DOCK_Error::getTypeName(), code, args);
    va_end(args);
}
