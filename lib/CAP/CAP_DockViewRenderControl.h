#ifndef CAP_DockViewRenderControl_h
#define CAP_DockViewRenderControl_h

#include "CAP_DockChildOf.h"

// The render control as a view of the main window: its contents is the
// render control's dock for the window's environment.
class CAP_DockViewRenderControl : public CAP_DockChildOf<CAP_DockViewRenderControl>
{
public:
    CAP_DockViewRenderControl(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewRenderControl() override;

    static bool start();

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
};

#endif
