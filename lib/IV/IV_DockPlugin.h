#ifndef IV_DockPlugin_h
#define IV_DockPlugin_h

#include "IV_DockChild.h"
#include "UT_Frame.h"

#include <list>
#include <string>

class IV_DockPluginContext;
class MSG_Address;
class PI_EvalContext;
class PI_EvalOp;
class PI_Overlay;
class PI_PluginOverlay;
class PI_ToolbarInfo;
class PRM_Decl;
class UI_Event;
class UI_Value;

// The strip of one toolbar of an overlay plug-in: one control per
// parameter the toolbar declares, its values kept in the strip's context.
// Icon toggles and button strips tell the plug-in's parameter function of
// each change; menus tell it themselves; command buttons call the
// plug-in's button functions with the viewer's current time. The strip
// holds its own instance of the plug-in, separate from the overlay's.
class IV_DockPlugin : public IV_DockChild
{
public:
    // The toolbar is the plug-in's last one of the tag; none gives an empty
    // strip. A null plug-in gives no instance.
    IV_DockPlugin(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                  PI_PluginOverlay *plugin, const char *tag);
    ~IV_DockPlugin() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateChildBar() override;

    // The strip's context, for its viewer state.
    virtual void createContext();
    // Sets up the extra context pushed around plug-in calls; the viewer's
    // strip has none.
    virtual void clearBusy();
    // One control per supported declaration of the toolbar; the others are
    // refused with a message and skipped.
    virtual void buildControls();
    // A watched value changed: the plug-in hears of each parameter on it,
    // and the viewer shows the plug-in's overlay drawn anew.
    virtual void invoke(UI_Event *change);

    // The image-request operation made current around the plug-in's calls;
    // the viewer's strips have none.
    virtual PI_EvalOp *getEvalOp() const { return nullptr; }

    IV_DockPluginContext *getContext() const { return myContext; }
    PI_EvalContext *getOperationContext() const { return myOperationContext; }
    PI_Overlay *getInstance() const { return myInstance; }
    PI_PluginOverlay *getPlugin() const { return myPlugin; }
    const PI_ToolbarInfo *getToolbar() const { return myToolbar; }
    const char *getTag() const { return myTag.c_str(); }
    // The row the controls (or their labelled rows) are added to.
    UI_Container *getControls() const { return getContents(); }

    // What a command button of a strip runs: the strip is found by its
    // address (nothing when it is gone), and the plug-in's button function
    // for the name is called with the time rounded to a whole frame and
    // the strip's instance value; then the viewer shows the plug-in's
    // overlay drawn anew.
    static void runButton(const MSG_Address &address, const char *name, const UT_Frame &time);

    // The create function of the toolbar child creators.
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool flag);

protected:
    // Both become the strip's; a context before is deleted.
    void setContext(IV_DockPluginContext *context);
    void setOperationContext(PI_EvalContext *context);

private:
    void addControl(const PRM_Decl &decl);
    // The plug-in cannot redraw its overlay from a toolbar's call (no
    // drawing context is current then), so the strip has the viewer's
    // canvas drawn again, when the overlay is on.
    void refreshOverlay() const;
    // A row holding the declaration's label (unless it asks for none) and
    // the control.
    UI_Feel *row(const PRM_Decl &decl, UI_Feel *control);
    const char *helpTag(const PRM_Decl &decl);

    IV_DockPluginContext *myContext = nullptr;
    PI_EvalContext *myOperationContext = nullptr;
    PI_PluginOverlay *myPlugin;
    const PI_ToolbarInfo *myToolbar = nullptr;
    PI_Overlay *myInstance = nullptr;
    UI_Value *myLabelValue;
    std::string myTag;
    // The help tags the controls point at.
    std::list<std::string> myHelpTags;
    // Values the strip watches.
    std::list<UI_Value *> myWatched;

    static const MSG_Handlers<IV_DockPlugin> theHandlers;
    void onViewerNotify(const class IV_Notify &notice);
};

#endif
