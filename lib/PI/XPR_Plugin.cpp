/*
 * Adapts expression plug-ins that work on floats to the host's UT_Value function interface.
 * loadAll wraps the registered plug-ins, and evaluate converts the arguments, forwards them and
 * wraps the answer. Each wrapper owns its PI_Expression; without one it answers 0, null or false.
 */
#include "XPR_Plugin.h"

#include "PI_Expression.h"
#include "PI_PluginMgr.h"
#include "UT_Value.h"

XPR_Plugin::XPR_Plugin(const char *name)
{
    if (name)
        myExpression = new PI_Expression(name);
}

XPR_Plugin::~XPR_Plugin()
{
    delete myExpression;
}

int
XPR_Plugin::getNumArgs() const
{
    return myExpression ? myExpression->getMinArgs() : 0;
}

const char *
XPR_Plugin::getName() const
{
    return myExpression ? myExpression->getName() : nullptr;
}

const char *
XPR_Plugin::getHelp() const
{
    return myExpression ? myExpression->getHelp() : nullptr;
}

bool
XPR_Plugin::evaluate(const std::vector<UT_Value> &args, UT_Value &result)
{
    if (!myExpression)
        return false;
    int count = int(args.size());
    // Both limits are inclusive: with limits 1 and 2, calls with 0 or 3 arguments are refused
    // before any conversion.
    if (count < myExpression->getMinArgs() || count > myExpression->getMaxArgs())
        return false;
    std::vector<float> values(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        if (!getFloatArg(args[i], values[i]))
            return false;
    float answer = 0.0f;
    if (!myExpression->evaluate(values.data(), count, answer))
        return false;
    // Written only after the plug-in succeeds, so a failed call leaves the caller's value
    // untouched.
    result = UT_Value(answer);
    return true;
}

void
XPR_Plugin::loadAll(std::vector<XPR_Function *> &functions)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    PI_Table::EntryList entries;
    mgr->getExpressionEntries(entries);
    for (const auto &entry : entries)
        if (mgr->findExpression(entry.first.buffer()))
            functions.push_back(new XPR_Plugin(entry.first.buffer()));
}
