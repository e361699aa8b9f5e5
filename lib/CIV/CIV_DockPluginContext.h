#ifndef CIV_DockPluginContext_h
#define CIV_DockPluginContext_h

#include "CIV_PluginTarget.h"
#include "IV_DockPluginContext.h"

// The evaluation context of a plug-in toolbar strip in the compositing
// viewer: a parameter request names the toolbar's own parameter first and
// the viewer's target node's otherwise; the node-only requests go to the
// target node.
class CIV_DockPluginContext : public CIV_PluginTarget<IV_DockPluginContext>
{
public:
    explicit CIV_DockPluginContext(IV_State *state);
    ~CIV_DockPluginContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;

protected:
    CIV_State *getTargetState() const override;
};

#endif
