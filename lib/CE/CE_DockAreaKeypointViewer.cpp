#include "CE_DockAreaKeypointViewer.h"

#include "CE_Dock.h"

CE_DockAreaKeypointViewer::CE_DockAreaKeypointViewer(DOCK_ChildCreator *creator,
                                                     const char *name, CE_Dock *dock)
    : DOCK_Child(creator, name, dock, nullptr), myDock(dock)
{
    if (myDock)
        myDock->setKeypointViewer(this);
}

CE_DockAreaKeypointViewer::~CE_DockAreaKeypointViewer()
{
    // The dock must not keep a view that is gone.
    if (myDock && myDock->getKeypointViewer() == this)
        myDock->setKeypointViewer(nullptr);
}
