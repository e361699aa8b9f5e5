#ifndef CAP_DockViewRenderControl_h
#define CAP_DockViewRenderControl_h

#include "CAP_DockChild.h"

class SI_Notify;

// The render control as a view of the main window; empty until the render
// control's own dock exists.
class CAP_DockViewRenderControl : public CAP_DockChild
{
public:
    CAP_DockViewRenderControl(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewRenderControl() override;

    static bool start();
    static DOCK_ChildCreator *get();
    static void stop();


private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);

};

#endif
