#ifndef WS_DockEditors_h
#define WS_DockEditors_h

class NP_EditorSlot;
class OP_Node;
class WS_Dock;

// The windows a worksheet dock opens on the group network it shows: the
// extra-parameter and group input/output editors (the slots the node panels
// use, so one window of a kind is open in the program), the custom-name
// editor in a slot of its own, and the group node panel in a new main
// window. Opening an editor for the network its open window shows raises
// that window; for another network the open one closes first. Each window
// forgets only itself when it closes.
class WS_DockEditors
{
public:
    static void openExtraParmsEditor(WS_Dock &dock, OP_Node *network);
    static void openGroupIOEditor(WS_Dock &dock, OP_Node *network);
    // The node menus read their custom nodes again once its changes are
    // applied.
    static void openCustomNameEditor(WS_Dock &dock, OP_Node *network);
    // A main window in the bottom third of the dock's screen, one third of
    // its width, with a node panel that shows the group.
    static void openGroupNodePanel(WS_Dock &dock, OP_Node *network);

    static NP_EditorSlot &customNames();
    // Closes every editor window the worksheet opened.
    static void closeAll();
};

#endif
