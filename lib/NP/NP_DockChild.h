#ifndef NP_DockChild_h
#define NP_DockChild_h

#include "DOCK_Child.h"

class NP_Dock;
class NP_State;

// The base of the node panel's strips: a dockable view that reaches its
// panel and, through it, the panel state.
class NP_DockChild : public DOCK_Child
{
public:
    NP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                 UI_Feel *contents);
    ~NP_DockChild() override;

    NP_Dock *getNPDock() const;
    NP_State *getState() const;
};

#endif
