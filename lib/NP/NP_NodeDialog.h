#ifndef NP_NodeDialog_h
#define NP_NodeDialog_h

#include "COPUI_Node.h"
#include "PRM_Id.h"
#include "UT_Frame.h"

#include <vector>

class COPUI_Notify;
class NP_Base;
class NP_State;
class OP_NotifyBloc;
class OP_NotifyParm;
class OP_NotifyParmFlag;
class OP_NotifyParmOneItem;
class OP_NotifyParmTwoIndices;
class OP_NotifyReplace;
class PRM_Base;
class PJ_Notify;
class SI_Button;
class SI_Notify;
class UI_Event;

// The parameter panel of one node: one widget per parameter of the node
// and per extra parameter of a group, in a scroll area (the dialog itself
// when embedded), with the group editors' two buttons on top for a group.
// It keeps the panel state in step with the node (name, type label,
// pass-through, auto-key), follows the node selection unless pinned, and
// counts itself as a viewer of the node it is pinned to.
//
// Changes that arrive inside the node's undo blocs of kinds 0 and 2 wait
// for the outermost bloc to end: then the widgets are updated once each,
// or the panel is rebuilt once when the parameters themselves changed
// (their widgets are taken away at once, so that none shows a parameter
// that is gone).
class NP_NodeDialog : public COPUI_Node
{
public:
    // Without a state the dialog shows nothing and follows nothing.
    NP_NodeDialog(NP_State *state, COPUI_Environment *environment);
    ~NP_NodeDialog() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool setNode(OP_Node *node) override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    void interestDeleted(UI_Object *deleted) override;

    // The nearest key time before / after the time over the node's
    // parameters; the time itself when there is none.
    UT_Frame getPrevKeyTime(const UT_Frame &time) const;
    UT_Frame getNextKeyTime(const UT_Frame &time) const;
    // The first widget that shows the parameter, or none.
    NP_Base *findWidget(const PRM_Id &parm) const;
    // Updates that widget without a notice.
    void updateWidget(const PRM_Id &parm);
    bool isInBloc() const { return myBlocDepth != 0; }

    NP_State *getState() const { return myState; }
    // The widget list (with empty places where no widget was made).
    const std::vector<NP_Base *> &getWidgets() const { return myWidgets; }
    UI_Container *getContents() const { return myContents; }
    SI_Button *getGroupIOButton() const { return myGroupIOButton; }
    SI_Button *getExtraParmsButton() const { return myExtraParmsButton; }
    // How often the panel was rebuilt, for the bloc and speed checks.
    int getRebuildCount() const { return myRebuildCount; }

    // Rebuilds the widgets for the node shown.
    void rebuild();
    // Updates every widget (the name value first), unless a value drag is
    // under way or there is no node.
    void refreshAll();
    // Shows the selection's current node while following it.
    void followSelection();
    // Turns following on or off, with the viewer registration.
    void setFollowMode(bool on);

private:
    void makeContents();
    void createWidgets();
    void deleteWidgets();
    void updateGroupButtons();
    void nameEdited(UI_Event *event);
    bool isPinned() const;
    void postToNode(OP_Node *node, int code) const;
    void addWidget(OP_Node *node, PRM_Base *parm, OP_Node *owner);
    // The dialog's node when the notice is about it; otherwise the report
    // (a format taking the notifying node's name) is printed and none
    // returned.
    OP_Node *aboutMyNode(const OP_Notify &note, const char *report) const;

    static const MSG_Handlers<NP_NodeDialog> theHandlers;
    bool onStateChanged(const SI_Notify &note);
    bool onStateDeleted(const SI_Notify &note);
    void onBlocBegin(const OP_NotifyBloc &note);
    void onBlocEnd(const OP_NotifyBloc &note);
    void onReplace(const OP_NotifyReplace &note);
    void onDisabled(const OP_Notify &note);
    void onOutOfDate(const OP_Notify &note);
    void onInputChanged(const OP_Notify &note);
    void onNameChanged(const OP_Notify &note);
    void onAutoKeyChanged(const OP_Notify &note);
    void onParmChanged(const OP_NotifyParm &note);
    void onFlagChanged(const OP_NotifyParmFlag &note);
    void onListItemAdded(const OP_NotifyParmOneItem &note);
    void onListItemRemoved(const OP_NotifyParmOneItem &note);
    void onListItemMoved(const OP_NotifyParmTwoIndices &note);
    void onListItemRenamed(const OP_NotifyParm &note);
    // The widget of the notice's parameter; none without a state, or when
    // the change waits for the end of the node's bloc.
    NP_Base *changedWidget(const OP_NotifyParm &note);
    // The widget of the list the notice is about; none without a state.
    NP_Base *listWidget(const OP_NotifyParm &note);
    void onStructure(const OP_Notify &note);
    void onSelectionChanged(const PJ_Notify &note);
    void onSampleChanged(const PJ_Notify &note);
    void onEnvironmentChange(const COPUI_Notify &note);
    void stateChanged();

    std::vector<NP_Base *> myWidgets;
    UI_Container *myContents = nullptr;
    SI_Button *myGroupIOButton = nullptr;
    SI_Button *myExtraParmsButton = nullptr;
    NP_State *myState;
    int myBlocDepth = 0;
    bool myRefreshPending = false;
    bool myRebuildPending = false;
    bool myFollowing = true;
    int myRebuildCount = 0;
};

#endif
