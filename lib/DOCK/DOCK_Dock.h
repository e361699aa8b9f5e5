#ifndef DOCK_Dock_h
#define DOCK_Dock_h

#include "UI_Container.h"

class DOCK_DockCreator;

// The contents of an editor window: the container that holds dockable views
// on its sides, in its corners and in its work area. This is the part views
// rely on: the dock's kind and type, and the update lock that views raise
// while they rebuild themselves.
class DOCK_Dock : public UI_Container
{
public:
    DOCK_Dock(DOCK_DockCreator *creator, int dockType, UI_Layout *layout = nullptr,
              LO_Look *look = nullptr);
    ~DOCK_Dock() override;

    DOCK_DockCreator *getDockCreator() const { return myDockCreator; }
    int getDockType() const { return myDockType; }

    void lockUpdates() { ++myUpdateLock; }
    void unlockUpdates()
    {
        if (myUpdateLock > 0)
            --myUpdateLock;
    }
    bool isUpdateLocked() const { return myUpdateLock > 0; }

private:
    DOCK_DockCreator *myDockCreator;
    int myDockType;
    int myUpdateLock = 0;
};

#endif
