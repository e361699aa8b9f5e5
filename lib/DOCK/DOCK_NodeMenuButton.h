#ifndef DOCK_NodeMenuButton_h
#define DOCK_NodeMenuButton_h

#include "SI_MenuButton.h"

class DOCK_Dock;

// The node-menu button of a title bar: the menu it opens below itself is
// the node menu of the dock the view holds, asked for at every press so
// that the node shown and the modifiers held choose the menu and its mode.
// The choice goes to that dock. The menu stays the dock kind's.
class DOCK_NodeMenuButton : public SI_MenuButton
{
public:
    explicit DOCK_NodeMenuButton(DOCK_Dock *dock);
    // Lets go of the shared menu before the button's own teardown.
    ~DOCK_NodeMenuButton() override;

    void leftPress(RE_Event &event) override;
    void interestDeleted(UI_Object *deleted) override;

    DOCK_Dock *getDock() const { return myDock; }

private:
    DOCK_Dock *myDock;
};

#endif
