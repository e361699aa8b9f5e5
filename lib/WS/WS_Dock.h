#ifndef WS_Dock_h
#define WS_Dock_h

#include "DOCK_Dock.h"
#include "UI_MenuPopper.h"

#include <vector>

class COPUI_Action;
class PJ_Project;
class COPUI_Environment;
class COPUI_NodeMenuStrip;
class RE_Event;
class SI_PromptUser;
class DOCK_ChildCreator;
class DOCK_DockCreator;
class OP_ActionCreateNode;
class OP_Node;
class UI_Action;
class UI_Event;
class UI_Value;
class WS_Action;
class WS_ActionNode;
class WS_Network;
class WS_NodeFindWindow;
class WS_State;

// The worksheet editor as a dock: its work area is the drawn network of
// one group network, and its requests edit that network's nodes: creation
// picked in a node menu (by the node-menu context: at a point, from a node
// or an output, into an input or a wire, as a replacement), entering and
// leaving groups, grouping with the loop check and ungrouping, the tile
// display modes, underlays and centring on a node. Every edit goes to the
// nodes as node requests with the dock as sender. It pops up the node menu
// on the space bar, and opens the group editors, the custom-name editor,
// the "Name for New Custom Node?" prompt, the group node panel and "Find
// Nodes" for the group network it shows.
class WS_Dock : public DOCK_Dock
{
public:
    static const int DOCK_TYPE = 4;

    // The dock kind "Worksheet" with its default layout, the worksheet
    // commands and the network module; false at the first step that fails.
    static bool start();
    static void stop();
    static DOCK_DockCreator *getCreator();
    static const char *getDefaultLayout();
    // The view kind "Navigator", docked in a corner.
    static DOCK_ChildCreator *getNavigatorCreator();

    // The dock owns the state. Unless the layout is kept, the default
    // layout is read.
    WS_Dock(COPUI_Environment *environment, const char *name, WS_State *state,
            bool keepLayout);
    ~WS_Dock() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The base's contexts, then "Node View", then "Worksheet".
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    // The base's layout lines, then the network's view lines ("network",
    // "view_offset", "view_scale") at the same indent.
    bool saveChildren(int indent, UT_CharString &out, int flags) override;
    // The network's smallest canvas: the node menu and the other strips
    // give way to it in a small worksheet.
    void getWorkAreaMinimum(int &width, int &height) override;

    // The shared node menu for the node-menu context (see
    // WS_NodeMenuContext::choose), its modes and current node set; null
    // when the context gives none. The event is the one that pops it up.
    COPUI_NodeMenuStrip *chooseNodeMenu(const RE_Event *event);
    // The base's, then the node menu the space bar popped up comes down;
    // the node-menu context is reset.
    void releaseMenu(RE_Event &event) override;
    // The space bar: a press pops up the node menu the context picks (the
    // feels under the pointer set it on their way up), its release takes
    // the menu down. Other keys go to the base.
    bool handleKey(RE_Event *event) override;
    // The base's; the node-menu context is reset unless a node menu is up.
    void layout() override;
    // The node menu the space bar popped up (an empty one shows as the
    // toolkit's "No items to choose from" strip), null while none is up.
    COPUI_NodeMenuStrip *getOpenNodeMenu() const;

    WS_State *getState() const { return myState; }
    WS_Network *getNetwork() const;
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

    // The group network shown; null without one.
    OP_Node *getNetworkNode() const;

    // Saves the selected nodes as the custom node of that name; a refused
    // name is shown in the error dialog and nothing is written.
    bool saveSelectionAsCustom(const char *name);
    // "Name for New Custom Node?": the prompt, made at the first use, opens
    // with an empty name; the name confirmed is saved as above.
    void promptCustomName();
    SI_PromptUser *getCustomPrompt() const { return myCustomPrompt; }

    // "Find Nodes": made at the first use, over the group network shown
    // then, with the dock as its listener; later uses open the same window
    // over the network shown at that time. Null before the first use.
    WS_NodeFindWindow *openFindWindow();
    WS_NodeFindWindow *getFindWindow() const { return myFindWindow; }

private:
    static const MSG_Handlers<WS_Dock> theHandlers;
    void onCreateNode(const OP_ActionCreateNode &action);
    void onCenterOnNode(const WS_ActionNode &action);
    void onSetAllThumbnail(const WS_Action &action);
    void onSetAllIcon(const WS_Action &action);
    void onSetAllNodeOnly(const WS_Action &action);
    void onSetSelectedThumbnail(const WS_Action &action);
    void onSetSelectedIcon(const WS_Action &action);
    void onSetSelectedNodeOnly(const WS_Action &action);
    void onSelectAllInputs(const WS_Action &action);
    void onSelectAllOutputs(const WS_Action &action);
    void onCreateUnderlay(const WS_Action &action);
    // True while the dock shows a network node and its tiles.
    bool showsNetwork() const;
    void onNetworkPushIn(const COPUI_Action &action);
    void onNetworkPullOut(const COPUI_Action &action);
    void onSaveAsCustom(const COPUI_Action &action);
    void onManageCustom(const COPUI_Action &action);
    void onNodeFind(const COPUI_Action &action);
    void onExtraParmsEdit(const COPUI_Action &action);
    void onGroupIOEdit(const COPUI_Action &action);
    void onGroupNodePanel(const COPUI_Action &action);
    void onOtherEnvironmentAction(const COPUI_Action &action);
    void onGroup(const UI_Action &action);
    void onUngroup(const UI_Action &action);
    void onCut(const UI_Action &action);
    void onCopy(const UI_Action &action);
    void onPaste(const UI_Action &action);
    void onDelete(const UI_Action &action);
    void onSelectAll(const UI_Action &action);
    void onFit(const UI_Action &action);
    PJ_Project *clipboardProject() const;
    std::vector<OP_Node *> selectedNodes() const;
    void customNamed(UI_Event *event);

    COPUI_Environment *myEnvironment;
    WS_State *myState;
    WS_NodeFindWindow *myFindWindow = nullptr;
    SI_PromptUser *myCustomPrompt = nullptr;
    UI_Value *myCustomName = nullptr;
    // The node menu of a space-bar press, at the pointer.
    UI_MenuPopper myNodeMenuPopper;
    COPUI_NodeMenuStrip *myShownNodeMenu = nullptr;
};

#endif
