/*
 * Answers a plug-in's parameter requests in two steps: the target node is asked first, and a
 * toolbar strip only when there is no node or it returns false. The four parameter calls share
 * toolbar() for the second step, while getInputRange stops at the node. No strip is remembered
 * between calls, so one opened or closed since is noticed at the next request.
 */
#include "CIV_OverlayContext.h"

#include "CIV_Dock.h"
#include "CIV_State.h"
#include "DOCK_ChildId.h"
#include "IV_DockPlugin.h"
#include "IV_DockPluginContext.h"

CIV_OverlayContext::CIV_OverlayContext(CIV_Dock *dock, CIV_State *state,
                                       const std::vector<int> &toolbars)
    : CIV_PluginTarget<IV_OverlayContext>(dock, state, toolbars), myCivDock(dock),
      myCivState(state)
{
}

CIV_OverlayContext::~CIV_OverlayContext() = default;

PI_EvalContext *
CIV_OverlayContext::toolbar(const char *name, std::string &parm) const
{
    std::string tag;
    // For "bar.size" the tag becomes "bar" and parm "size"; a name that does not split ends the
    // search.
    if (!myCivDock || !splitName(name, tag, parm))
        return nullptr;
    for (int index : getToolbars())
    {
        // The cast gives null for a child that is not a plug-in strip, and the loop moves on.
        auto *strip = dynamic_cast<IV_DockPlugin *>(myCivDock->findChild(
            DOCK_ChildId(IV_Dock::DOCK_TYPE, DOCK_ChildId::KIND_STRIP, index)));
        // A closed strip is passed over even if its tag matches. The first open match ends the
        // search, even when its context is null.
        if (strip && strip->isOpen() && tag == strip->getTag())
            return strip->getContext();
    }
    return nullptr;
}

bool
CIV_OverlayContext::setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                                 bool notify)
{
    auto node = target();
    if (node && node->setParmValue(value, name, time, notify))
        return true;
    std::string parm;
    PI_EvalContext *bar = toolbar(name, parm);
    return bar && bar->setParmValue(value, parm.c_str(), time, notify);
}

bool
CIV_OverlayContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    auto node = target();
    if (node && node->getParmValue(value, name, time))
        return true;
    std::string parm;
    PI_EvalContext *bar = toolbar(name, parm);
    return bar && bar->getParmValue(value, parm.c_str(), time);
}

bool
CIV_OverlayContext::enableParm(bool enable, const char *name)
{
    auto node = target();
    if (node && node->enableParm(enable, name))
        return true;
    std::string parm;
    PI_EvalContext *bar = toolbar(name, parm);
    return bar && bar->enableParm(enable, parm.c_str());
}

bool
CIV_OverlayContext::canSetParameter(const char *name, const UT_Frame &time)
{
    auto node = target();
    if (node && node->canSetParameter(name, time))
        return true;
    std::string parm;
    PI_EvalContext *bar = toolbar(name, parm);
    return bar && bar->canSetParameter(parm.c_str(), time);
}

bool
CIV_OverlayContext::getInputRange(UT_FrameRange &range, int index)
{
    auto node = target();
    return node && node->getInputRange(range, index);
}

PI_EvalContext *
CIV_OverlayContext::clone() const
{
    return new CIV_OverlayContext(myCivDock, myCivState, getToolbars());
}
