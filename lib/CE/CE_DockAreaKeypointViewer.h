#ifndef CE_DockAreaKeypointViewer_h
#define CE_DockAreaKeypointViewer_h

#include "DOCK_Child.h"

class CE_Dock;

// The curve editor's "Keypoint Viewer" view, which lists the keys of the
// shown curves. It tells its dock that it is there for as long as it
// lives; the rows of keys are built on this view.
class CE_DockAreaKeypointViewer : public DOCK_Child
{
public:
    CE_DockAreaKeypointViewer(DOCK_ChildCreator *creator, const char *name, CE_Dock *dock);
    ~CE_DockAreaKeypointViewer() override;

    CE_Dock *getCurveDock() const { return myDock; }
    // The dock is going: the view no longer tells it anything.
    void forgetCurveDock() { myDock = nullptr; }

private:
    CE_Dock *myDock;
};

#endif
