#ifndef TL_DockChild_h
#define TL_DockChild_h

#include "DOCK_Child.h"

class TL_Dock;
class TL_State;

// The base of the clip editor's own views: they find the clip editor and
// its state through the dock they belong to.
class TL_DockChild : public DOCK_Child
{
public:
    TL_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                 UI_Feel *contents);
    ~TL_DockChild() override;

    // The view's dock as a clip editor, or null.
    TL_Dock *getTimelineDock() const;
    // That dock's state, or null.
    TL_State *getState() const;
};

#endif
