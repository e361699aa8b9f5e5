#ifndef CAP_DockStripMenuBar_h
#define CAP_DockStripMenuBar_h

#include "DOCK_StripMenuBar.h"

class CAP_Dock;

// A menu-bar strip of the shell, which knows its main window.
class CAP_DockStripMenuBar : public DOCK_StripMenuBar
{
public:
    CAP_DockStripMenuBar(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CAP_DockStripMenuBar() override;

    // The strip's dock when it is a main window, else null.
    CAP_Dock *getMainDock() const;
};

#endif
