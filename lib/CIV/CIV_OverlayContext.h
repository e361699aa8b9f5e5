#ifndef CIV_OverlayContext_h
#define CIV_OverlayContext_h

#include "CIV_PluginTarget.h"
#include "IV_OverlayContext.h"

#include <vector>

class CIV_Dock;
class IV_DockPlugin;

// The evaluation context of a node overlay plug-in's calls: every request
// goes to the viewer's target node. A parameter request the node does not
// answer is tried as "toolbar.param" (split at the first '.') on the
// plug-in's toolbar strip of that name in the dock, the first of the
// toolbar keys whose strip's tag matches.
class CIV_OverlayContext : public CIV_PluginTarget<IV_OverlayContext>
{
public:
    // The keys are the placement numbers of the plug-in's toolbar strips.
    CIV_OverlayContext(CIV_Dock *dock, CIV_State *state, const std::vector<int> &toolbars);
    ~CIV_OverlayContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;
    PI_EvalContext *clone() const override;

    CIV_Dock *getCivDock() const { return myCivDock; }

protected:
    CIV_State *getTargetState() const override { return myCivState; }

private:
    // The context of the first strip among the keys whose tag is the part
    // of the name before its first '.' (parm gets the rest); null without
    // a dock, a '.', such a strip or its context.
    PI_EvalContext *toolbar(const char *name, std::string &parm) const;

    CIV_Dock *myCivDock;
    CIV_State *myCivState;
};

#endif
