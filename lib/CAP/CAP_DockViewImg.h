#ifndef CAP_DockViewImg_h
#define CAP_DockViewImg_h

#include "CAP_DockChildOf.h"

class SI_Notify;

// The compositing viewer as a view of the main window. Its title names the
// nodes of the first three buffers; its pin turns the viewer's
// follow-selection mode off.
class CAP_DockViewImg : public CAP_DockChildOf<CAP_DockViewImg>
{
public:
    CAP_DockViewImg(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewImg() override;

    static bool start();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateTitle() override;
    SI_MenuStrip *createTitleMenu() override;
    void setPinned(bool pinned) override;
    void beginUpdate() override;
    void endUpdate() override;

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    void onStateChanged(const SI_Notify &notify);
    static const MSG_Handlers<CAP_DockViewImg> theHandlers;
};

#endif
