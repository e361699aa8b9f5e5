#ifndef IV_OverlayContext_h
#define IV_OverlayContext_h

#include "IV_ToolbarRefusals.h"

#include <string>
#include <vector>

class IV_DockPlugin;
class IV_State;
class UI_Object;

// The evaluation context of an overlay plug-in's calls. Parameter calls
// name a toolbar parameter as "tag.param" and go to the plug-in's open
// toolbar of that tag (false when none is open); the node-only requests
// are refused with a line on standard output and answer false.
class IV_OverlayContext : public IV_ToolbarRefusals
{
public:
    IV_OverlayContext(UI_Object *dock, IV_State *state, const std::vector<int> &toolbars);
    ~IV_OverlayContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    PI_EvalContext *clone() const override;

    UI_Object *getDock() const { return myDock; }
    IV_State *getState() const { return myState; }
    const std::vector<int> &getToolbars() const { return myToolbars; }

    // Splits "tag.param" at its first "."; false without one.
    static bool splitName(const char *name, std::string &tag, std::string &parm);

private:
    // The first open toolbar strip among the references whose tag is the
    // part of the name before its first "."; parm gets the rest. Null
    // without a dock, a "." or such a strip.
    IV_DockPlugin *findToolbar(const char *name, std::string &parm) const;

    UI_Object *myDock;
    IV_State *myState;
    std::vector<int> myToolbars;
};

#endif
