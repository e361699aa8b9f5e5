#ifndef CAP_DockStripMainMenu_h
#define CAP_DockStripMainMenu_h

#include "CAP_DockStripMenuBar.h"

class PREF_Notify;
class SI_MenuButton;
class UI_Event;

// The main window's menu bar: File, Edit, Views, Tools, Layouts, Render
// and Help. Its items run the commands of the command manager, so each
// does what the command's hot key does. "Help Tags" and the user-interface
// preference follow each other both ways.
class CAP_DockStripMainMenu : public CAP_DockStripMenuBar
{
public:
    CAP_DockStripMainMenu(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CAP_DockStripMainMenu() override;

    // The creator ("Main Menu", "mainmenu") and the commands "Undo",
    // "Redo" and "Start Render".
    static bool start();
    static DOCK_ChildCreator *get();
    static void stop();

    MSG_Message *handleMessage(MSG_Message *msg) override;

    UI_Value &getHelpTagsValue() { return myHelpTags; }

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);
    void buildMenus();
    void recentChanged(UI_Event *event);
    void helpTagsChanged(UI_Event *event);
    void renderPanelChanged(UI_Event *event);
    void onSettingsChanged(const PREF_Notify &notify);

    static const MSG_Handlers<CAP_DockStripMainMenu> theHandlers;

    UI_Value myHelpTags;
    UI_Value myRenderPanel;
    UI_Value myRecent[4];
    // The "Layouts" menu's button; its value is the dock's layouts list,
    // which the dock keeps.
    SI_MenuButton *myLayoutsButton = nullptr;
};

#endif
