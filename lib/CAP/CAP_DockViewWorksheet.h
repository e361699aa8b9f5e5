#ifndef CAP_DockViewWorksheet_h
#define CAP_DockViewWorksheet_h

#include "CAP_DockChildOf.h"

class SI_Notify;

// The worksheet as a view of the main window; its title names the network
// the worksheet shows.
class CAP_DockViewWorksheet : public CAP_DockChildOf<CAP_DockViewWorksheet>
{
public:
    CAP_DockViewWorksheet(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewWorksheet() override;

    static bool start();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateTitle() override;
    SI_MenuStrip *createTitleMenu() override;

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    void onStateChanged(const SI_Notify &notify);
    static const MSG_Handlers<CAP_DockViewWorksheet> theHandlers;
};

#endif
