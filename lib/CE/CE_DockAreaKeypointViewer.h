#ifndef CE_DockAreaKeypointViewer_h
#define CE_DockAreaKeypointViewer_h

#include "DOCK_Child.h"

class CE_Dock;
class CE_KeypointContainer;

// The curve editor's "Keypoint Viewer" view, which lists the keys of the
// shown curves. It tells its dock that it is there for as long as it
// lives.
class CE_DockAreaKeypointViewer : public DOCK_Child
{
public:
    CE_DockAreaKeypointViewer(DOCK_ChildCreator *creator, const char *name, CE_Dock *dock);
    ~CE_DockAreaKeypointViewer() override;

    CE_Dock *getCurveDock() const { return myDock; }
    // The dock is going: the view no longer tells it anything.
    void forgetCurveDock() { myDock = nullptr; }
    // The list of keys of the shown curves.
    CE_KeypointContainer *getList() const { return myList; }

private:
    CE_KeypointContainer *myList = nullptr;
    CE_Dock *myDock;
};

#endif
