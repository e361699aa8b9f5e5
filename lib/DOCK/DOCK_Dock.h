#ifndef DOCK_Dock_h
#define DOCK_Dock_h

#include "UI_Container.h"

class DOCK_Child;
class DOCK_DockCreator;
class SI_MenuStrip;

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

    // Fills the menu with the dock's Window-menu entries: views docked on
    // its sides, views of its work area, each replacing the target view
    // when one is given. The base lists nothing.
    virtual void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                                 DOCK_Child *replaceTarget);

private:
    DOCK_DockCreator *myDockCreator;
    int myDockType;
    int myUpdateLock = 0;
};

#endif
