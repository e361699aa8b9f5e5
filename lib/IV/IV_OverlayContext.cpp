/*
 * Routes an overlay plug-in's parameter calls to the dock strip that owns the parameter. Each call
 * hands its dotted name to findToolbar, which splits it with splitName, looks through the dock's
 * strips in the order of the toolbar references, and returns the strip together with the bare
 * parameter name. The call is then forwarded to that strip's own context, whose answer is returned
 * as it stands. The strip is looked up afresh for each call, so opening or closing a toolbar
 * between two calls takes effect at once.
 */
#include "IV_OverlayContext.h"

#include "DOCK_ChildId.h"
#include "DOCK_Dock.h"
#include "IV_Dock.h"
#include "IV_DockPlugin.h"
#include "IV_DockPluginContext.h"

#include <cstring>
#include <string>

IV_OverlayContext::IV_OverlayContext(UI_Object *dock, IV_State *state,
                                     const std::vector<int> &toolbars)
    : myDock(dock), myState(state), myToolbars(toolbars)
{
}

IV_OverlayContext::~IV_OverlayContext() = default;

bool
IV_OverlayContext::splitName(const char *name, std::string &tag, std::string &parm)
{
    // A null name is treated like one without a dot. Only the first dot splits, so "a.b.c" gives
    // the tag "a" and the parameter "b.c". Both outputs stay untouched when the answer is false.
    const char *dot = name ? std::strchr(name, '.') : nullptr;
    if (!dot)
        return false;
    tag.assign(name, size_t(dot - name));
    parm.assign(dot + 1);
    return true;
}

IV_DockPlugin *
IV_OverlayContext::findToolbar(const char *name, std::string &parm) const
{
    std::string tag;
    // The cast gives null both for a null dock and for an object that is not a DOCK_Dock, so one
    // test covers the two.
    auto *dock = dynamic_cast<DOCK_Dock *>(myDock);
    if (!dock || !splitName(name, tag, parm))
        return nullptr;
    for (int index : myToolbars)
    {
        auto *strip = dynamic_cast<IV_DockPlugin *>(
            dock->findChild(DOCK_ChildId(IV_Dock::DOCK_TYPE, DOCK_ChildId::KIND_STRIP, index)));
        // The test for a context here is what lets the callers use getContext() without checking
        // it again.
        if (strip && strip->isOpen() && strip->getContext() && tag == strip->getTag())
            return strip;
    }
    return nullptr;
}

bool
IV_OverlayContext::setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                                bool notify)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->setParmValue(value, parm.c_str(), time, notify);
}

bool
IV_OverlayContext::setBinaryParm(const void *data, int64_t size, int flag, const char *name)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->setBinaryParm(data, size, flag, parm.c_str());
}

bool
IV_OverlayContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->getParmValue(value, parm.c_str(), time);
}

bool
IV_OverlayContext::getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                                 const char *name)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->getBinaryParm(data, size, flag, parm.c_str());
}

bool
IV_OverlayContext::enableParm(bool enable, const char *name)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->enableParm(enable, parm.c_str());
}

bool
IV_OverlayContext::canSetParameter(const char *name, const UT_Frame &time)
{
    std::string parm;
    IV_DockPlugin *strip = findToolbar(name, parm);
    return strip && strip->getContext()->canSetParameter(parm.c_str(), time);
}

PI_EvalContext *
IV_OverlayContext::clone() const
{
    // The copy shares the dock and state pointers, which this class does not own, but has its own
    // list of toolbar indices.
    return new IV_OverlayContext(myDock, myState, myToolbars);
}
