#ifndef CAP_DockViewNodePanel_h
#define CAP_DockViewNodePanel_h

#include "CAP_DockChildOf.h"

class SI_Notify;

// The node parameter panel as a view of the main window. Its title names
// the shown node; its pin turns the panel's follow-selection mode off.
class CAP_DockViewNodePanel : public CAP_DockChildOf<CAP_DockViewNodePanel>
{
public:
    CAP_DockViewNodePanel(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewNodePanel() override;

    static bool start();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateTitle() override;
    SI_MenuStrip *createTitleMenu() override;
    void setPinned(bool pinned) override;

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    void onStateChanged(const SI_Notify &notify);
    static const MSG_Handlers<CAP_DockViewNodePanel> theHandlers;
};

#endif
