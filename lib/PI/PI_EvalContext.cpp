#include "PI_EvalContext.h"

#include "PI_PluginMgr.h"
#include "UT_CharString.h"

PI_EvalContext::PI_EvalContext()
    : myInterface(this)
{
}

PI_EvalContext::~PI_EvalContext() = default;

const char *
PI_EvalContext::getProjectName()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    return mgr ? mgr->getProjectName() : "";
}

MSG_Message *
PI_EvalContext::handleMessage(MSG_Message *)
{
    return nullptr;
}

bool
PI_EvalContext::getName(UT_CharString &out) const
{
    out = "evalctxt";
    return true;
}

bool
PI_EvalContext::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (!path.empty())
        return false;
    out = getAddress();
    return true;
}
