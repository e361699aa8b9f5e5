#ifndef IV_DockChild_h
#define IV_DockChild_h

#include "DOCK_Child.h"

class IV_Dock;
class IV_State;

// The base of a viewer's docked views: it finds the viewer state through
// the viewer dock that holds it (none in another dock) and listens to it.
class IV_DockChild : public DOCK_Child
{
public:
    IV_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                 UI_Feel *contents);
    ~IV_DockChild() override;

    IV_Dock *getViewerDock() const;
    IV_State *getState() const { return myState; }

private:
    IV_State *myState = nullptr;
};

#endif
