/*
 * Answers an expression's lookups during evaluation. Functions come from the registry and F from
 * the stored frame, while other variables, globals and parameters go to the previous context on
 * the stack. With no previous context those lookups fail with false or null.
 */
#include "FC_EvalContext.h"

#include "XPR_Functions.h"

#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <cstring>

FC_EvalContext::~FC_EvalContext() = default;

XPR_Function *
FC_EvalContext::findFunction(const char *name)
{
    XPR_Functions *functions = XPR_Functions::get();
    return functions ? functions->findFunction(UT_CharString(name)) : nullptr;
}

bool
FC_EvalContext::getVariable(const char *name, UT_Value &result)
{
    if (name && std::strcmp(name, "F") == 0)
    {
        result = UT_Value(myFrame);
        return true;
    }
    // A null name also gets here, since it only skips the comparison with F.
    XPR_EvalContext *previous = getPrevious();
    return previous && previous->getVariable(name, result);
}

PREF_Value *
FC_EvalContext::findGlobal(const char *name)
{
    XPR_EvalContext *previous = getPrevious();
    return previous ? previous->findGlobal(name) : nullptr;
}

bool
FC_EvalContext::getParmValue(const std::vector<UT_Value> &path,
                             const std::vector<UT_Value> &names, const UT_Value &time,
                             UT_Value &result)
{
    XPR_EvalContext *previous = getPrevious();
    return previous && previous->getParmValue(path, names, time, result);
}

void
FC_EvalContext::addError(const char *message, int, int)
{
    // The two positions are dropped; only the message reaches the error list.
    UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(message);
}
