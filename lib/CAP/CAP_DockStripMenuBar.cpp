/*
 * Finds the main window by casting the strip's dock on each call, so no second pointer has to be
 * kept current.
 */
#include "CAP_DockStripMenuBar.h"

#include "CAP_Dock.h"

CAP_DockStripMenuBar::CAP_DockStripMenuBar(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock)
    : DOCK_StripMenuBar(true, creator, name, dock)
{
}

CAP_DockStripMenuBar::~CAP_DockStripMenuBar() = default;

CAP_Dock *
CAP_DockStripMenuBar::getMainDock() const
{
    return dynamic_cast<CAP_Dock *>(getDock());
}
