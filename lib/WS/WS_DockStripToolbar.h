#ifndef WS_DockStripToolbar_h
#define WS_DockStripToolbar_h

#include "WS_DockChild.h"

class DOCK_ChildCreator;

// The worksheet "Toolbar": the view menu, and buttons for the navigator,
// a new underlay, grouping, ungrouping, finding nodes and the group
// editors. The items are made once, the first time the title bar is
// brought up to date.
class WS_DockStripToolbar : public WS_DockChild
{
public:
    WS_DockStripToolbar(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~WS_DockStripToolbar() override;

    void updateChildBar() override;
    // Makes the items unless they are made.
    void buildItems();

    // The navigator's creator, whose toggle command the navigator button
    // runs.
    static void setNavigatorCreator(DOCK_ChildCreator *creator);

private:
    bool myBuilt = false;
};

#endif
