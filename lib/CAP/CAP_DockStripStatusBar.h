#ifndef CAP_DockStripStatusBar_h
#define CAP_DockStripStatusBar_h

#include "CAP_DockChildOf.h"

// The main window's status bar: one label across the window that shows
// the application's status text (for example "Saved " and a path), and a
// message too long for it whole in a tip (CAP_StatusLabel).
class CAP_DockStripStatusBar : public CAP_DockChildOf<CAP_DockStripStatusBar>
{
public:
    CAP_DockStripStatusBar(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CAP_DockStripStatusBar() override;

    static bool start();

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
};

#endif
