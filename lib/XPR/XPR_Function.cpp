#include "XPR_Function.h"

#include "XPR_EvalContext.h"
#include "XPR_ExprNode.h"

#include "UT_CharString.h"
#include "UT_Value.h"

XPR_Function::~XPR_Function() = default;

bool
XPR_Function::getFloatArg(const UT_Value &value, float &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT: out = value.getFloat(); return true;
    case UT_Value::INT: out = float(value.getInt()); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1.0f : 0.0f; return true;
    default: return false;
    }
}

bool
XPR_Function::getIntArg(const UT_Value &value, int &out)
{
    switch (value.getType())
    {
    case UT_Value::INT: out = value.getInt(); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1 : 0; return true;
    default: return false;
    }
}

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
