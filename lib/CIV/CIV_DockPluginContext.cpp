/*
 * Routes a plug-in's parameter calls either to the strip or to a node of the viewer. Each of the
 * four calls first asks find whether the strip has the name, and only then turns to target(), so a
 * strip parameter hides a node parameter of the same name. Without a target node such a call
 * returns false.
 */
#include "CIV_DockPluginContext.h"

#include "CIV_State.h"

CIV_DockPluginContext::CIV_DockPluginContext(IV_State *state)
    : CIV_PluginTarget<IV_DockPluginContext>(state)
{
}

CIV_DockPluginContext::~CIV_DockPluginContext() = default;

// Null when the state isn't a compositing viewer's.
CIV_State *
CIV_DockPluginContext::getTargetState() const
{
    return dynamic_cast<CIV_State *>(getState());
}

bool
CIV_DockPluginContext::setParmValue(const UT_Value &value, const char *name,
                                    const UT_Frame &time, bool notify)
{
    if (find(name))
        return IV_DockPluginContext::setParmValue(value, name, time, notify);
    auto node = target();
    return node && node->setParmValue(value, name, time, notify);
}

bool
CIV_DockPluginContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    if (find(name))
        return IV_DockPluginContext::getParmValue(value, name, time);
    auto node = target();
    return node && node->getParmValue(value, name, time);
}

bool
CIV_DockPluginContext::enableParm(bool enable, const char *name)
{
    if (find(name))
        return IV_DockPluginContext::enableParm(enable, name);
    auto node = target();
    return node && node->enableParm(enable, name);
}

bool
CIV_DockPluginContext::canSetParameter(const char *name, const UT_Frame &time)
{
    if (find(name))
        return IV_DockPluginContext::canSetParameter(name, time);
    auto node = target();
    return node && node->canSetParameter(name, time);
}
