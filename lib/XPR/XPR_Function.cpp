/*
 * Forwards boolean and string argument conversion to XPR_ExprNode, and reports errors to the
 * current evaluation context; with no context the message is dropped without notice.
 */
#include "XPR_Function.h"

#include "XPR_EvalContext.h"
#include "XPR_ExprNode.h"

#include "UT_CharString.h"
#include "UT_Value.h"

XPR_Function::~XPR_Function() = default;

bool
XPR_Function::getBoolArg(const UT_Value &value, bool &out)
{
    return XPR_ExprNode::getBool(value, out);
}

bool
XPR_Function::getStringArg(const UT_Value &value, UT_CharString &out)
{
    return XPR_ExprNode::getString(value, out);
}

void
XPR_Function::error(const char *message)
{
    if (XPR_EvalContext *context = XPR_EvalContext::getCurrent())
        context->addError(message, 0, 0);
}
