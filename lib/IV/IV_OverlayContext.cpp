#include "IV_OverlayContext.h"

#include "OS_Printf.h"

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
    const char *dot = name ? std::strchr(name, '.') : nullptr;
    if (!dot)
        return false;
    tag.assign(name, size_t(dot - name));
    parm.assign(dot + 1);
    return true;
}

bool
IV_OverlayContext::reachesToolbar(const char *name) const
{
    std::string tag, parm;
    if (!myDock || !splitName(name, tag, parm))
        return false;
    // No toolbar strip of this viewer is open to take the call.
    return false;
}

bool
IV_OverlayContext::setParmValue(const UT_Value &, const char *name, const UT_Frame &, bool)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::setBinaryParm(const void *, int64_t, int, const char *name)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::getParmValue(UT_Value &, const char *name, const UT_Frame &)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *name)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::setSequenceParmRange(int, int)
{
    OSprintf("Toolbar plugins cannot have sequence range parms\n");
    return false;
}

bool
IV_OverlayContext::getSequenceParmRange(int &, int &)
{
    OSprintf("Toolbar plugins cannot have sequence range parms\n");
    return false;
}

bool
IV_OverlayContext::isParmUserSet(const char *)
{
    OSprintf("isParmUserSet shouldn't be called here\n");
    return false;
}

bool
IV_OverlayContext::enableParm(bool, const char *name)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::canSetParameter(const char *name, const UT_Frame &)
{
    return reachesToolbar(name);
}

bool
IV_OverlayContext::getNumInputs(int &)
{
    OSprintf("getNumInputs should not be called here\n");
    return false;
}

bool
IV_OverlayContext::addInput()
{
    OSprintf("addInput should not be called here\n");
    return false;
}

bool
IV_OverlayContext::removeInput(int)
{
    OSprintf(" removeInput should not be called here\n");
    return false;
}

bool
IV_OverlayContext::addVarListGroup(const char *, const char *)
{
    OSprintf("addVarListGroup should not be called here\n");
    return false;
}

bool
IV_OverlayContext::removeVarListGroup(const char *, int)
{
    OSprintf("removeVarListGroup should not be called here\n");
    return false;
}

bool
IV_OverlayContext::moveVarListGroup(const char *, int, int)
{
    OSprintf("moveVarListGroup should not be called here\n");
    return false;
}

bool
IV_OverlayContext::getVarListSize(const char *, int &)
{
    OSprintf("getVarListSize should not be called here\n");
    return false;
}

bool
IV_OverlayContext::isInputConnected(int)
{
    OSprintf("isInputConnected should not be called here\n");
    return false;
}

bool
IV_OverlayContext::getGlobalFrameRange(int &start, int &end)
{
    OSprintf("Toolbar plugins cannot get the global frame range");
    start = 0;
    end = 0;
    return false;
}

bool
IV_OverlayContext::getInputDesc(CPI_ImageDesc &, int, float)
{
    OSprintf("getInputDesc should not be called here");
    return false;
}

bool
IV_OverlayContext::getInputFullSize(int &, int &, int, float)
{
    OSprintf("getInputFullSize should not be called here\n");
    return false;
}

bool
IV_OverlayContext::getInputRange(UT_FrameRange &, int)
{
    OSprintf("getInputRange should not be called here\n");
    return false;
}

PI_EvalContext *
IV_OverlayContext::clone() const
{
    return new IV_OverlayContext(myDock, myState, myToolbars);
}
