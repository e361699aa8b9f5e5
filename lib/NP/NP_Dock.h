#ifndef NP_Dock_h
#define NP_Dock_h

#include "COPUI_NodeMenuStrip.h"
#include "DOCK_Dock.h"

class COPUI_Action;
class COPUI_Environment;
class DOCK_ChildCreator;
class NP_NodeDialog;
class NP_State;
class OP_ActionCreateNode;
class OP_Node;
class OS_Stream;
class RE_Event;
class UI_Action;

// The node panel: a docking window (kind "Node Panel", tag "nodepanel")
// whose main view is the node dialog of its state, with a "Name" strip
// (type, name field, presets) and a "Controls" strip (key stepping,
// auto-key, extra parameters, pass-through) on top by default. It steps
// the project's time from key to key of the node shown, opens the group
// editors, cuts, copies, pastes and deletes the node's selected layers,
// creates and replaces nodes from its node menu, and shows a node dropped
// on it, pinning the panel to it.
class NP_Dock : public DOCK_Dock
{
public:
    // The dock type of node panels.
    enum
    {
        TYPE = 5
    };

    // The dock owns the state (none makes a panel that shows nothing); it
    // restores its default layout unless a layout is given.
    NP_Dock(COPUI_Environment *environment, const char *name, NP_State *state,
            bool layoutGiven);
    ~NP_Dock() override;

    // Registers the dock kind, the strip kinds, the widget creator, the
    // popup help and the commands; false at the first part that fails.
    static bool start();
    static void stop();
    // The dock kind record; null while stopped.
    static DOCK_DockCreator *getCreator();
    static DOCK_ChildCreator *getControlsCreator();
    static DOCK_ChildCreator *getNameCreator();
    // The built-in default layout of the kind.
    static const char *getDefaultLayoutText();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;

    // The panel state (the dock's own state object).
    NP_State *getState() const;
    NP_NodeDialog *getDialog() const { return myDialog; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

    // The dock's state lines, and the node of a pinned panel when the
    // windows go into a project file (flags not 0).
    bool saveChildren(int indent, UT_CharString &out, int flags) override;
    // The help document of the shown node's type; none without a node.
    const char *getHelpDocument() const;
    // The shared node menu for the title bar: the types that take an
    // input with a node shown, else the source types; Ctrl and Shift only
    // with a node, the mode from the event's modifiers.
    COPUI_NodeMenuStrip *getNodeMenu(const RE_Event *event) override;
    // A view holding the panel shows the node menu in its title bar.
    bool hasNodeMenu() const override { return true; }
    // Shows the node and pins the panel to it (a drop).
    void showNode(OP_Node *node);

protected:
    bool onPrevAnimationKey(const COPUI_Action &action);
    bool onNextAnimationKey(const COPUI_Action &action);
    bool onExtraParmsEdit(const COPUI_Action &action);
    bool onGroupIOEdit(const COPUI_Action &action);
    bool onCut(const UI_Action &action);
    bool onCopy(const UI_Action &action);
    bool onPaste(const UI_Action &action);
    bool onDelete(const UI_Action &action);
    void onCreateNode(const OP_ActionCreateNode &action);

private:
    static const MSG_Handlers<NP_Dock> theHandlers;

    COPUI_Environment *myEnvironment;
    NP_NodeDialog *myDialog;
};

#endif
