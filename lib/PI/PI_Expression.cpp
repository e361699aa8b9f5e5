/*
 * Looks the plug-in up once, at construction, and then answers from the registration record's
 * info. The record is borrowed and not deleted here, so it must outlive this object.
 */
#include "PI_Expression.h"

#include "OS_Printf.h"
#include "PI_PluginExpression.h"
#include "PI_PluginMgr.h"

PI_Expression::PI_Expression(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // A null name or a lack of manager ends like an unknown name: a null record and the printed
    // line.
    myRecord = mgr && name ? mgr->findExpression(name) : nullptr;
    if (!myRecord)
        OSprintf("Expression Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_Expression::PI_Expression(PI_PluginExpression *record)
    : myRecord(record)
{
}

PI_Expression::~PI_Expression() = default;

bool
PI_Expression::evaluate(const float *arguments, int count, float &result) const
{
    // Without a record or an evaluate function nothing is called and result keeps its old value.
    return myRecord && myRecord->getInfo().evaluate &&
           myRecord->getInfo().evaluate(arguments, count, &result) != 0;
}

const char *
PI_Expression::getName() const
{
    return myRecord ? myRecord->getInfo().name : nullptr;
}

const char *
PI_Expression::getHelp() const
{
    return myRecord ? myRecord->getInfo().help : nullptr;
}

int
PI_Expression::getMinArgs() const
{
    return myRecord ? myRecord->getInfo().minArgs : 0;
}

int
PI_Expression::getMaxArgs() const
{
    return myRecord ? myRecord->getInfo().maxArgs : 0;
}
