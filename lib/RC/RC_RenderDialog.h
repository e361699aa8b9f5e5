#ifndef RC_RenderDialog_h
#define RC_RenderDialog_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "SI_Container.h"
#include "UI_Value.h"

#include <map>

class COPUI_Environment;
class COPUI_Notify;
class PJ_NotifyNode;
class RC_RenderEntry;
class SI_Button;
class SI_ScrollFinite;
class UI_Action;
class UI_Container;
class UI_Event;

// The contents of the render control: a "Render" button over a scrolled
// list with one entry per image output node of the project's render list.
// The list follows the project's render-entry notifications (relayed by the
// environment); "Render" is enabled while there is an entry and asks the
// project's render manager to render everything. A delete request asks the
// networks of the selected entries' nodes to delete them.
class RC_RenderDialog : public SI_Container
{
public:
    explicit RC_RenderDialog(COPUI_Environment *environment);
    ~RC_RenderDialog() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Adds an entry for an image output node not listed yet; nothing for
    // an address listed already or one that names no image output.
    void addEntry(const MSG_Address &node);
    void removeEntry(const MSG_Address &node);
    // The selection rules of a press on an entry's title: toggle only the
    // entry; else, without add, clear every other selected entry; then
    // select the entry.
    void selectEntry(RC_RenderEntry *entry, bool add, bool toggle);
    // Asks to delete the nodes of the selected entries.
    void deleteSelected();

    // The entry of the node; none when it is not listed.
    RC_RenderEntry *findEntry(const MSG_Address &node) const;
    int getNumEntries() const { return int(myEntries.size()); }
    // The entries in the order the list shows them.
    RC_RenderEntry *getEntry(int index) const;
    SI_Button *getRenderButton() const { return myButton; }
    SI_Container *getList() const { return myList; }
    // How many pixels the dialog is narrower than its widest row: the
    // entries' natural width less the width the list is shown in; 0 when
    // every row fits.
    int getMissingWidth();
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

private:
    static const MSG_Handlers<RC_RenderDialog> theHandlers;
    void onEntryAdded(const PJ_NotifyNode &note);
    void onEntryRemoved(const PJ_NotifyNode &note);
    void onEntryChanged(const PJ_NotifyNode &note);
    void onEnvironmentChange(const COPUI_Notify &note);
    void onEnvironmentClose(const COPUI_Notify &note);
    bool onDelete(const UI_Action &action);
    void renderPressed(UI_Event *event);

    // Every entry of the current project's render list.
    void addProjectEntries();
    void removeAllEntries();
    void updateButton();

    COPUI_Environment *myEnvironment;
    std::map<MSG_Address, RC_RenderEntry *> myEntries;
    UI_Value myRender;
    SI_Button *myButton = nullptr;
    SI_ScrollFinite *myScroll = nullptr;
    SI_Container *myList = nullptr;
};

#endif
