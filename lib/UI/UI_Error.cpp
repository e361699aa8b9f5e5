/*
 * Keeps the toolkit's error texts and hands each report, as a code and an argument list, to the
 * error manager under the same name that registerTable uses, so that code and text meet there.
 */
#include "UI_Error.h"

#include "UT_ErrorMgr.h"

#include <cstdarg>

namespace {

// The order has to follow UI_Error::Code, since the code picks the text: code 7 picks the eighth
// entry, which takes three strings.
const char *const theFormats[UI_Error::NUM_ERRORS] = {
    "Can't find UI file: %s",
    "Can't open image file because %s",
    "Can't read image file because %s",
    "Can't find window %s",
    "%s: Can't create window type %s",
    "%s: Don't know window type %s",
    "%s: Open needs a target address or window type",
    "%s: Can't swap unopened window %s with %s",
    "%s: Can't replace unopened window %s",
    "%s: Can't swap window %s with %s because they are not the same type",
    "%s: Can't move unopened window %s",
    "Cannot find sub group %s in group %s",
    "Cannot find value %s in group %s",
    "Cannot parse %s value %s as %s",
    "%s",
};

} // namespace

const char *
UI_Error::getTypeName()
{
    return "UI";
}

const char *const *
UI_Error::getFormats()
{
    return theFormats;
}

// The answer compares pointers, not texts: it is true only when the manager hands back the very
// string that opens this array.
bool
UI_Error::registerTable()
{
    UT_ErrorMgr::registerErrorTable(getTypeName(), theFormats, NUM_ERRORS);
    return UT_ErrorMgr::getErrorFormat(getTypeName(), 0) == theFormats[0];
}

// The ellipsis checks nothing, so the arguments must match the format in number, and each must be
// a plain C string because the formats use only %s.
void
UI_addMessage(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addMessageV(UI_Error::getTypeName(), code, args);
    va_end(args);
}

void
UI_addWarning(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addWarningV(UI_Error::getTypeName(), code, args);
    va_end(args);
}

void
UI_addAbort(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV(UI_Error::getTypeName(), code, args);
    va_end(args);
}

void
UI_addFatal(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addFatalV(UI_Error::getTypeName(), code, args);
    va_end(args);
}
