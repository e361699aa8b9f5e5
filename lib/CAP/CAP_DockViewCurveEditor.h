#ifndef CAP_DockViewCurveEditor_h
#define CAP_DockViewCurveEditor_h

#include "CAP_DockChildOf.h"

class SI_Notify;

// The curve editor as a view of the main window. Pinned, its title lists
// the nodes the editor is assigned to.
class CAP_DockViewCurveEditor : public CAP_DockChildOf<CAP_DockViewCurveEditor>
{
public:
    CAP_DockViewCurveEditor(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewCurveEditor() override;

    static bool start();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateTitle() override;
    SI_MenuStrip *createTitleMenu() override;
    void setPinned(bool pinned) override;

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    void onStateChanged(const SI_Notify &notify);
    static const MSG_Handlers<CAP_DockViewCurveEditor> theHandlers;
};

#endif
