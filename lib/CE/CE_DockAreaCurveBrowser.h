#ifndef CE_DockAreaCurveBrowser_h
#define CE_DockAreaCurveBrowser_h

#include "DOCK_Child.h"
#include "MSG_Handlers.h"
#include "PRM_Id.h"

#include <map>

class CE_Dock;
class CE_NodeEntry;
class CE_State;
class COPUI_Environment;
class COPUI_Notify;
class OP_Node;
class OP_Notify;
class OP_NotifyParm;
class OP_NotifyReplace;
class PJ_Notify;
class PRM_Base;
class PRM_List;
class SI_Expandable;
class SI_Hierarchy;
class SI_Label;
class SI_ScrollFinite;
class UI_Action;

// The curve editor's "Curve Browser" view: the nodes the editor works on,
// each a collapsible tree of its animatable parameters with a curve toggle
// per parameter. It follows the project's node selection while the state
// does, and keeps every tree in step with its node through the node's
// notices: a rename changes the title in place, a change of the node's
// parameter structure rebuilds that node's tree alone.
class CE_DockAreaCurveBrowser : public DOCK_Child
{
public:
    CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name, CE_Dock *dock);
    ~CE_DockAreaCurveBrowser() override;

    // Lists the node and assigns it to the state; false (nothing changes)
    // when it is assigned already.
    virtual bool addNode(OP_Node *node);
    // Takes the node's tree out, first hiding its curves when asked; false
    // when the node was not assigned.
    virtual bool removeNode(OP_Node *node, bool removeCurves);
    // Drops the nodes outside the project's selection and lists the
    // selected ones.
    virtual void followSelection();
    // Builds a tree for every assigned node.
    virtual void rebuildAssigned();

    MSG_Message *handleMessage(MSG_Message *msg) override;

    CE_Dock *getCurveDock() const { return myDock; }
    // The dock is going: the view no longer tells it anything.
    void forgetCurveDock() { myDock = nullptr; }
    CE_State *getState() const { return myState; }
    SI_ScrollFinite *getScrollArea() const { return myScroll; }
    // The title row of an assigned node's tree, or none.
    CE_NodeEntry *getNodeEntry(OP_Node *node) const;
    // The title of a parameter list in the trees, or none.
    SI_Label *getListLabel(const PRM_Id &list) const;
    // How many node trees were built.
    int getTreeBuildCount() const { return myTreeBuilds; }
    int getColorCounter() const { return myColorCounter; }

    // The kinds of parameter objects a toggle can show.
    enum ParmKind
    {
        KIND_OTHER = 0,
        KIND_VALUE = 1,     // PRM_Parm
        KIND_CURVE = 2      // PRM_AnimCurve or PRM_Shape
    };
    // Which parameters get a toggle, and whether a list opens expanded,
    // by declaration flags, base type and kind; extra parameters by their
    // own rule.
    static bool qualifies(unsigned declFlags, int baseType, int kind);
    static bool qualifiesExtra(unsigned declFlags, int baseType, int kind);
    static bool opensExpanded(unsigned listFlags);

private:
    CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name, CE_Dock *dock,
                            SI_ScrollFinite *scroll);
    void buildTree(OP_Node *node, SI_Hierarchy *item);
    // The toggles of the list's members into the section; how many.
    int addParmList(OP_Node *node, PRM_List *list, SI_Expandable *section);
    int addExtraParms(OP_Node *node, SI_Expandable *section);
    // One member; how many toggles it gave.
    int addParm(OP_Node *node, PRM_Base *parm, SI_Expandable *section, bool extra);
    void relayout();
    void notifyState();
    OP_Node *listenedNode(const OP_Notify &notify) const;
    void rebuildNode(OP_Node *node);

    void onSelection(const PJ_Notify &notify);
    void onEnvironmentChange(const COPUI_Notify &notify);
    void onEnvironmentClose(const COPUI_Notify &notify);
    void onNodeDeleted(const OP_Notify &notify);
    void onNodeReplaced(const OP_NotifyReplace &notify);
    void onNodeRenamed(const OP_Notify &notify);
    void onStructureAdded(const OP_Notify &notify);
    void onStructureRemoved(const OP_Notify &notify);
    void onParmRenamed(const OP_NotifyParm &notify);
    void onDelete(const UI_Action &action);
    static const MSG_Handlers<CE_DockAreaCurveBrowser> theHandlers;

    CE_Dock *myDock;
    COPUI_Environment *myEnvironment = nullptr;
    SI_ScrollFinite *myScroll;
    CE_State *myState = nullptr;
    std::map<PRM_Id, SI_Label *> myLabels;
    int myColorCounter = 0;
    int myTreeBuilds = 0;
};

#endif
