#ifndef COPUI_CopyPaste_h
#define COPUI_CopyPaste_h

#include "UI_Object.h"

class OP_Node;
class OP_Selection;
class PJ_Project;
class UT_CharString;

// Copy, cut, paste and delete of the selected nodes of a project and of the
// selected variable-list parameters of a node. What is copied travels as
// project text through the X clipboards "Nodes" and "VarListParms", so it
// can be pasted into another network, project or running program. Each
// node operation is one undo step; each parameter operation one change
// bloc of the node.
//
// Pasted text comes from another X client and is untrusted: only the named
// clipboard is asked (never the primary selection), node text is read only
// when it is a node fragment, the bounded project reader reads it, its
// errors are shown and nothing in it is run.
class COPUI_CopyPaste : public UI_Object
{
public:
    static bool start();
    static void stop();
    static COPUI_CopyPaste *get();

    // True when the selection is empty (nothing to do) or the nodes were
    // put on the clipboard; false when they could not be, the clipboard
    // keeping its previous text.
    bool copyNodes(PJ_Project *project);
    // Deletes the selected nodes from the network in one undo step.
    bool deleteNodes(PJ_Project *project, OP_Node *network);
    // Copies, then deletes only when the copy succeeded; one undo step.
    bool cutNodes(PJ_Project *project, OP_Node *network);
    // Reads the "Nodes" clipboard into the network in one undo step "node
    // paste"; the nodes made join the selection when one is given.
    void pasteNodes(OP_Node *network, OP_Selection *selection);

    bool copyParms(OP_Node *node);
    // True when they ran (a node was given), whatever was removed.
    bool deleteParms(OP_Node *node);
    bool cutParms(OP_Node *node);
    bool pasteParms(OP_Node *node);

    // The separator between the node blocks and their GUI entries.
    static const char *getGuiMarker() { return "%% Node GUI\n"; }

private:
    COPUI_CopyPaste() = default;
    ~COPUI_CopyPaste() override = default;
};

#endif
