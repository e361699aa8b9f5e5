#ifndef RC_Dock_h
#define RC_Dock_h

#include "DOCK_Dock.h"

class COPUI_Environment;
class DOCK_DockCreator;
class RC_RenderDialog;

// The render control: a docking window (kind "Render Control", tag
// "rendercontrol") whose work area lists the project's image output nodes
// with a "Render" button. A node with outputs dropped on it gets a new
// "imageout" node 1.5 units to its right, fed by its first output.
class RC_Dock : public DOCK_Dock
{
public:
    static constexpr int DOCK_TYPE = 6;

    // Lays out the default layout unless restoring.
    RC_Dock(COPUI_Environment *environment, const char *name, UI_Object *parent,
            bool restoring);
    ~RC_Dock() override;

    // Registers the dock kind; false when it cannot be made.
    static bool start();
    static void stop();
    // The dock kind record; null while stopped.
    static DOCK_DockCreator *getCreator();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    bool saveChildren(int indent, UT_CharString &out, int flags) override;

    RC_RenderDialog *getDialog() const { return myDialog; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

private:
    COPUI_Environment *myEnvironment;
    RC_RenderDialog *myDialog;
};

#endif
