#ifndef WS_NodeFindWindow_h
#define WS_NodeFindWindow_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

#include <vector>

class OP_Node;
class PJ_Project;
class SI_Chooser;
class SI_TextEditField;
class UI_Action;
class UI_Event;
class UI_Switcher;
class WS_NodeFindMenu;
class WS_NodeFindQuery;

// "Find Nodes": the user picks a search kind (name, type, category or
// status), sets its criterion and presses "Find"; the matching direct
// children of the network are listed under "Search Results : ". Picking a
// result selects that node alone and asks the listeners (the worksheet
// dock) to centre on it. "Done" closes the window and keeps everything.
// It is a plain top-level window, not a modal dialog: the worksheet takes
// input while it is open.
class WS_NodeFindWindow : public SI_DialogWindow
{
public:
    // Screen -1 is the default screen; neither pointer is owned.
    WS_NodeFindWindow(OP_Node *network, PJ_Project *project, int screen = -1);
    ~WS_NodeFindWindow() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // At least 400 by 300.
    void getNaturalSize(int &width, int &height) override;
    const char *getButtonLabel(int bit) const override;
    // A decorated top-level window, centred on its screen.
    void createWindow() override;

    void setNetwork(OP_Node *network) { myNetwork = network; }
    OP_Node *getNetwork() const { return myNetwork; }

    // Those told of a picked result with "ws_action center_on_node".
    void addListener(const MSG_Address &address);
    void removeListener(const MSG_Address &address);

    // What "Find" does.
    void search();
    // What a picked result does.
    void pickResult(const char *name);

    WS_NodeFindMenu *getMenu(int kind) const { return myMenus[kind]; }
    WS_NodeFindQuery *getQuery() const { return myQuery; }
    SI_Chooser *getChooser() const { return myChooser; }
    UI_Switcher *getSwitcher() const { return mySwitcher; }
    SI_TextEditField *getNameField() const { return myNameField; }
    void setPattern(const char *text);

private:
    static const MSG_Handlers<WS_NodeFindWindow> theHandlers;
    void build();
    void onApply(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void kindChanged(UI_Event *event);
    void resultPicked(UI_Event *event);

    OP_Node *myNetwork;
    PJ_Project *myProject;
    WS_NodeFindMenu *myMenus[4] = {};
    UI_Value *myResult = nullptr;
    WS_NodeFindQuery *myQuery = nullptr;
    SI_Chooser *myChooser = nullptr;
    UI_Switcher *mySwitcher = nullptr;
    SI_TextEditField *myNameField = nullptr;
    std::vector<MSG_Address> myListeners;
};

#endif
