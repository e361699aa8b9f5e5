#ifndef CAP_DockStripSpinner_h
#define CAP_DockStripSpinner_h

#include "CAP_DockChildOf.h"

// The main window's process strip: a "Stop" button that cancels the
// current cook, the memory display and the execution spinner.
class CAP_DockStripSpinner : public CAP_DockChildOf<CAP_DockStripSpinner>
{
public:
    CAP_DockStripSpinner(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CAP_DockStripSpinner() override;

    static bool start();

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
};

#endif
