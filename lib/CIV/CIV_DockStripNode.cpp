/*
 * Adds an update button with an indicator, an output selector and the keyframe buttons to the main
 * viewer strip. updateChildBar builds them after the base class's controls. From then on notices
 * drive three refresh methods, which compare the control with the CIV_State and act only on a
 * difference. In the other direction, a change of the auto-key value is passed to the state by
 * onAutoKeyChange.
 */
#include "CIV_DockStripNode.h"

#include "CIV_Notify.h"
#include "CIV_State.h"
#include "CIV_ViewerOutputSelect.h"
#include "CMD_Manager.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IS_ImgGenerator.h"
#include "IV_Dock.h"
#include "IV_Notify.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_InsetButton.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

namespace {

DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CIV_DockStripNode(creator, name, dock);
}

// Finds a command by its label; the result is null when there is no command manager.
CMD_Command *
command(const char *label)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand(nullptr, label) : nullptr;
}

} // namespace

// Four viewer notices, for source, image and time, share one method because they call for the same
// two refreshes.
const MSG_Handlers<CIV_DockStripNode> CIV_DockStripNode::theHandlers = {
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onAutoUpdateModeChanged>(
        CIV_Notify::getTable(), CIV_Notify::AUTO_UPDATE_MODE_CHANGED),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onAutoKeyChanged>(
        CIV_Notify::getTable(), CIV_Notify::AUTO_KEY_CHANGED),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onNodeOverlaysChanged>(
        CIV_Notify::getTable(), CIV_Notify::NODE_OVERLAYS_CHANGED),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onShownImageChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onShownImageChanged>(
        IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onShownImageChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_IMAGE),
    MSG_Handlers<CIV_DockStripNode>::on<&CIV_DockStripNode::onShownImageChanged>(
        IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
};

CIV_DockStripNode::CIV_DockStripNode(DOCK_ChildCreator *creator, const char *name,
                                     DOCK_Dock *dock)
    : IV_DockStripMain(creator, name, dock), myAutoKey(new UI_Value(0))
{
    // The value takes the state's mode before the strip listens to it, so this first copy is not
    // written back.
    if (CIV_State *state = getCivState())
        myAutoKey->setInt(state->getAutoKey(-1) ? 1 : 0);
    myAutoKey->addInterest(this,
                           static_cast<UI_EventMethod>(&CIV_DockStripNode::onAutoKeyChange));
}

CIV_DockStripNode::~CIV_DockStripNode()
{
    myAutoKey->removeInterest(this);
    // The buttons bound to the value go with the contents first.
    if (UI_Container *contents = getContents())
        if (myKeys)
        {
            // Only this container is taken out here, because it holds the button bound to
            // myAutoKey, which is deleted below.
            contents->removeChild(myKeys);
            delete myKeys;
        }
    myKeys = nullptr;
    delete myAutoKey;
}

// Gives null both when there is no state and when it is a plain IV_State; the handlers then do
// nothing.
CIV_State *
CIV_DockStripNode::getCivState() const
{
    return dynamic_cast<CIV_State *>(getState());
}

DOCK_ChildCreator *
CIV_DockStripNode::getCreator()
{
    return theCreator;
}

// Unlike the figure and grain strips, this creator is not listed for commands, so deleteCreator
// has nothing to unlist.
bool
CIV_DockStripNode::makeCreator()
{
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Main Viewer Controls", "main",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 0),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_TOP,
                                           &makeStrip);
    return theCreator != nullptr;
}

void
CIV_DockStripNode::deleteCreator()
{
    delete theCreator;
    theCreator = nullptr;
}

MSG_Message *
CIV_DockStripNode::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_DockStripMain::handleMessage(msg); });
}

void
CIV_DockStripNode::updateChildBar()
{
    // The base class fills the bar first; the controls below are appended to what it leaves.
    IV_DockStripMain::updateChildBar();
    UI_Container *contents = getContents();
    // With more than five children the bar counts as complete. Without this test a further call
    // would add a second set of controls and overwrite myUpdate and myKeys. A change in the number
    // of base controls affects this limit.
    if (!contents || !getState() || contents->getNumChildren() > 5)
        return;
    myUpdate = new SI_InsetButton("Update", "Update Status", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    myUpdate->setHelpTag("viewer_update");
    myUpdate->setCommand(command("Update Foreground Buffer"));
    contents->addChild(myUpdate);
    // Needs myUpdate to be set, and gives the new button its lit state without waiting for a
    // notice.
    refreshIndicator();

    auto *source = new CIV_ViewerOutputSelect(0, getState());
    source->setHelpTag("viewer_source_select");
    contents->addChild(source);

    myKeys = new SI_Container(true, 6, new UI_LayoutHorizontal(0, 0, 1, 0, false));
    auto *prev = new SI_IconButton("VCR/Step Reverse", nullptr, 0, 37, 0, 0, 0, 0);
    prev->setCommand(command("Go To Previous Keyframe"));
    prev->setHelpTag("viewer_prev_key");
    // Bound to myAutoKey, so copyAutoKey can move the button when the mode is changed elsewhere.
    auto *autoKey = new SI_IconButton("Animation/AutoKey", nullptr, 2, 37, 0, 0, 0, 0);
    autoKey->setValue(myAutoKey);
    autoKey->setCommand(command("Toggle Auto-Keyframe Mode"));
    autoKey->setHelpTag("viewer_auto_key");
    auto *next = new SI_IconButton("VCR/Step Forward", nullptr, 0, 37, 0, 0, 0, 0);
    next->setCommand(command("Go To Next Keyframe"));
    next->setHelpTag("viewer_next_key");
    myKeys->addChild(prev);
    myKeys->addChild(autoKey);
    myKeys->addChild(next);
    CIV_State *state = getCivState();
    // The keyframe buttons are usable only while a node overlay exists; refreshKeys keeps this up
    // to date later.
    myKeys->setEnabled(state && state->hasNodeOverlay());
    contents->addChild(myKeys);
}

// Lights the button while image generator 0 has pending changes. With no state or generator it
// counts as unlit, so an old light is put out.
void
CIV_DockStripNode::refreshIndicator()
{
    CIV_State *state = getCivState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(0) : nullptr;
    if (!myUpdate)
        return;
    const bool lit = generator && generator->hasPendingChanges();
    // The new look is stored even when the button is not open; only the redraw depends on that.
    if (lit != myUpdate->isIconSelected())
    {
        myUpdate->setIconSelected(lit);
        if (myUpdate->isOpen())
            myUpdate->refresh(UI_REFRESH_POSTED);
    }
}

// Follows the same pattern for the keyframe buttons, but without a CIV_State it leaves them as
// they are.
void
CIV_DockStripNode::refreshKeys()
{
    CIV_State *state = getCivState();
    if (!myKeys || !state)
        return;
    const bool on = state->hasNodeOverlay();
    if (on != myKeys->isEnabled())
    {
        myKeys->setEnabled(on);
        if (myKeys->isOpen())
            myKeys->refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_DockStripNode::copyAutoKey()
{
    CIV_State *state = getCivState();
    if (!state)
        return;
    // Reduced to 0 or 1, so that the comparison below sees only a real change of mode.
    const int key = state->getAutoKey(-1) ? 1 : 0;
    if (myAutoKey->getInt() != key)
    {
        myAutoKey->setInt(key);
        // Passing this strip as the source moves the button without running onAutoKeyChange, which
        // would write the mode straight back to the state.
        myAutoKey->changed(this, UI_VALUE_CHANGED);
    }
}

// Carries a user's change to the state, with the same -1 that the reads of the mode use.
void
CIV_DockStripNode::onAutoKeyChange(UI_Event *)
{
    if (CIV_State *state = getCivState())
        state->setAutoKey(myAutoKey->getInt() != 0, -1);
}

void
CIV_DockStripNode::onAutoUpdateModeChanged(const CIV_Notify &)
{
    if (getCivState())
        refreshIndicator();
}

void
CIV_DockStripNode::onAutoKeyChanged(const CIV_Notify &)
{
    if (getCivState())
        copyAutoKey();
}

void
CIV_DockStripNode::onNodeOverlaysChanged(const CIV_Notify &)
{
    if (getCivState())
        refreshKeys();
}

// A new current buffer can differ in everything the strip shows, so the auto-key mode is copied
// here too.
void
CIV_DockStripNode::onCurrentBuffer(const IV_Notify &)
{
    if (!getCivState())
        return;
    copyAutoKey();
    refreshKeys();
    refreshIndicator();
}

// Leaves the auto-key value alone and checks only the overlay and the pending changes. It also
// runs on each CURRENT_TIME notice, where the comparisons in the refresh methods avoid needless
// redraws.
void
CIV_DockStripNode::onShownImageChanged(const IV_Notify &)
{
    if (!getCivState())
        return;
    refreshKeys();
    refreshIndicator();
}
