#ifndef CIV_DockPlugin_h
#define CIV_DockPlugin_h

#include "IV_DockPlugin.h"

#include <memory>

class CIV_DockPluginOp;
class CIV_State;

// A toolbar strip of a node overlay plug-in in the compositing viewer: the
// generic strip with a context that reaches the viewer's target node and
// an image-request op made current around the plug-in's calls.
class CIV_DockPlugin : public IV_DockPlugin
{
public:
    CIV_DockPlugin(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                   PI_PluginOverlay *plugin, const char *tag);
    ~CIV_DockPlugin() override;

    void createContext() override;
    void createEvalOp();
    PI_EvalOp *getEvalOp() const override;

    // The state of the compositing viewer holding the strip, or null.
    CIV_State *getCivState() const { return myCivState; }
    CIV_DockPluginOp *getOp() const { return myOp.get(); }

private:
    CIV_State *myCivState;
    std::unique_ptr<CIV_DockPluginOp> myOp;
};

#endif
