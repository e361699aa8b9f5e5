#ifndef CIV_Dock_h
#define CIV_Dock_h

#include "IV_Dock.h"
#include "UI_MenuPopper.h"
#include "UT_CharString.h"

#include <map>

class CIV_Notify;
class CIV_State;
class COPUI_Action;
class COPUI_Environment;
class COPUI_Notify;
class IV_Notify;
class OP_ActionCreateNode;
class OP_Node;
class PJ_Action;
class PJ_Notify;
class PJ_Project;
class SI_Notify;

// The image viewer of the compositing application: the generic viewer dock
// bound to the project's environment and a compositing viewer state. The
// front buffer shows the selected node while the state follows the
// selection, a dropped node otherwise (pinned); the viewer's time and the
// project's current sample are one while the viewer is not playing; the
// overlay of the shown node's type is opened over the image while node
// overlays are on; the node menu creates nodes after or in place of the
// shown node.
//
// start registers the subsystem: its pop-up help, the "CIV" errors, the
// command table, the "civ_notify" type, the main strip and buffer tools,
// the node overlay types handed over by their modules (in a fixed order,
// before any plug-in type can take a name) and "Toggle Node Overlays
// Mode". stop takes back what start made, except the command table.
class CIV_Dock : public IV_Dock
{
public:
    static bool start();
    static void stop();

    // The node overlay types, handed over by their modules before start.
    // start registers them with the viewer in its order of labels; stop
    // unregisters them. The creators stay their modules'.
    static void addNodeOverlay(IV_OverlayCreator *creator);
    static void removeNodeOverlay(IV_OverlayCreator *creator);

    // The dock owns the state. The environment may be null.
    CIV_Dock(COPUI_Environment *environment, const char *name, DOCK_Dock *owner,
             CIV_State *state, bool keepLayout);
    ~CIV_Dock() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getHelpText() const override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    void open() override;
    void close() override;
    UI_MenuStrip *getNodeMenu(const RE_Event *event) override;
    bool hasNodeMenu() const override { return true; }
    void updateTools(IV_DockAreaTools *area) override;
    void buildOverlayMenu(SI_MenuStrip *menu) override;
    void updateOverlays() override;

    CIV_State *getCivState() const;
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    UI_Value *getNodeOverlaysValue() const { return myNodeOverlays; }

    // Shows the node in the buffer and updates that buffer.
    void showNode(OP_Node *node, int index);
    // Moves the project's current sample to the previous or next key of the
    // current buffer's node.
    void prevKey();
    void nextKey();
    void createNodeAfter(const char *typeName, bool branch);
    void createNodeReplacing(const char *typeName);

private:
    static void deleteNodeMenus();
    // The node a drag carries: a node's address, or a selection's last node.
    static OP_Node *draggedNode(const MSG_Address &data);
    void followSelection();
    void keyStep(bool forward);
    // Updates the buffer when changes wait; the generic decision aside.
    void updateIfPending(int index);
    UI_Value *getWindowValue(DOCK_ChildCreator *creator);

    // The rows of the names set_value sets (theValues), the last of the
    // dock's value holders.
    void onUpdateFgnd(const UI_ActionSetValue &action);
    void onUpdateBkgd(const UI_ActionSetValue &action);
    static const MSG_Handlers<CIV_Dock> theValues;
    static const MSG_Handlers<CIV_Dock> theHandlers;
    void onFollowSelectionChanged(const CIV_Notify &note);
    void onNodeOverlaysChanged(const CIV_Notify &note);
    void onSourceChanged(const IV_Notify &note);
    void onNewSource(const IV_Notify &note);
    void onCurrentTime(const IV_Notify &note);
    void onPlayModeChanged(const IV_Notify &note);
    // The environment's project; null without one.
    PJ_Project *environmentProject() const;
    // The project's time follows the viewer's while it does not play.
    void followViewerTime(CIV_State &state);
    void onStateNotify(const SI_Notify &note);
    void onEnvironmentChange(const COPUI_Notify &note);
    void onEnvironmentClose(const COPUI_Notify &note);
    void onSelectionChanged(const PJ_Notify &note);
    void onCurrentSampleChanged(const PJ_Notify &note);
    void onUserTimeChanged(const PJ_Notify &note);
    void onDefaultFullsizeChanged(const PJ_Notify &note);
    void onSetCurrentSample(const PJ_Action &action);
    bool onSetCurrentSampleReverse(const PJ_Action &action);
    bool onSetCurrentSampleForward(const PJ_Action &action);
    bool onSetCurrentSampleBegin(const PJ_Action &action);
    bool onSetCurrentSampleEnd(const PJ_Action &action);
    // Stops the play at the first or last frame of the play range; false
    // without a viewer state.
    bool stopAtPlayRangeEnd(bool last);
    void onPrevAnimationKey(const COPUI_Action &action);
    void onNextAnimationKey(const COPUI_Action &action);
    void onCreateNode(const OP_ActionCreateNode &action);

    COPUI_Environment *myEnvironment;
    UI_Value *myNodeOverlays;
    UI_MenuPopper myPopper;
    mutable UT_CharString myHelpText;
};

#endif
