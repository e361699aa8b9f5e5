#ifndef DOCK_StripMenuBar_h
#define DOCK_StripMenuBar_h

#include "DOCK_Child.h"

class SI_MenuBar;

// A strip that holds a menu bar: the bar runs along the side the strip is
// docked on, and its menus open away from the window's edge (upwards at
// the bottom, to the right on the left side, to the left on the right
// side, downwards elsewhere).
class DOCK_StripMenuBar : public DOCK_Child
{
public:
    DOCK_StripMenuBar(bool stretch, DOCK_ChildCreator *creator, const char *name,
                      DOCK_Dock *dock);
    ~DOCK_StripMenuBar() override;

    void updateContentsLayout() override;
    // The contents' first child when it is the menu bar, else null.
    SI_MenuBar *getMenuBar() const;

private:
    bool myStretch;
};

#endif
