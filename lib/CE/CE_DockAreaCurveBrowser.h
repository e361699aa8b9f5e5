#ifndef CE_DockAreaCurveBrowser_h
#define CE_DockAreaCurveBrowser_h

#include "DOCK_Child.h"

class CE_Dock;
class OP_Node;

// The curve editor's "Curve Browser" view: the nodes the editor is
// assigned to, from which curves are chosen. It tells its dock that it is
// there for as long as it lives. The node tree with its curve toggles is
// built on this view.
class CE_DockAreaCurveBrowser : public DOCK_Child
{
public:
    CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name, CE_Dock *dock);
    ~CE_DockAreaCurveBrowser() override;

    // Assigns the node to the editor's state.
    virtual void addNode(OP_Node *node);
    // Assigns the nodes of the project's selection in place of the others.
    virtual void rebuildFromSelection();

    CE_Dock *getCurveDock() const { return myDock; }
    // The dock is going: the view no longer tells it anything.
    void forgetCurveDock() { myDock = nullptr; }

private:
    CE_Dock *myDock;
};

#endif
