/*
 * Builds the strip of key stepping, auto-key, extra parameters and pass-through buttons and keeps
 * it in step with the panel state. Most buttons just run a named command, while auto-key works
 * through a value owned by the strip. stateChanged() copies the state into that value and
 * autoKeyToggled() copies it back; each compares first, which ends the round trip.
 */
#include "NP_DockStripControls.h"

#include "CMD_Manager.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_Notify.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

namespace {

// Gives null when there is no command manager, and the button is then handed a null command.
CMD_Command *
command(const char *name)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand("", name) : nullptr;
}

SI_Button *
iconButton(const char *icon, int type, int lookKind, const char *commandName, const char *help)
{
    auto *button = new SI_IconButton(icon, nullptr, type, lookKind, 0, 0, 1, 1);
    button->setCommand(command(commandName));
    button->setHelpTag(help);
    return button;
}

} // namespace

NP_DockStripControls::NP_DockStripControls(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock)
    : NP_DockChild(creator, name, dock,
                   new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 2, 0, false))),
      myAutoKey(new UI_Value(0))
{
    auto *box = static_cast<SI_Container *>(getChild());
    myKeyGroup = new SI_Container(false, 6, new UI_LayoutHorizontal(0, 0, 1, 0, false));
    myKeyGroup->addChild(
        iconButton("VCR/Step Reverse", 0, 37, "Go To Previous Keyframe", "prev_key"));
    SI_Button *autoKey =
        iconButton("Animation/AutoKey", 2, 37, "Toggle Auto-Keyframe Mode", "auto_key");
    // The button and the strip share this value, so the destructor has to part them before
    // deleting it.
    autoKey->setValue(myAutoKey);
    myAutoKeyButton = autoKey;
    myKeyGroup->addChild(autoKey);
    myKeyGroup->addChild(
        iconButton("VCR/Step Forward", 0, 37, "Go To Next Keyframe", "next_key"));
    box->addChild(myKeyGroup);
    myExtraParms = iconButton("Animation/Extra Parms", 0, 8, "Launch Extra Parameters Editor",
                              "extra_parms");
    box->addChild(myExtraParms);
    myPassThrough = new SI_Button("Pass Thru", 2, 9, 1, 0, 0, 2, 1);
    myPassThrough->setCommand(command("Toggle Node Pass Thru"));
    myPassThrough->setHelpTag("pass_thru");
    box->addChild(myPassThrough);

    myAutoKey->addInterest(this,
                           static_cast<UI_EventMethod>(&NP_DockStripControls::autoKeyToggled));
    // Pass-through uses the state's own value, so it needs no copying in stateChanged().
    if (NP_State *state = getState())
        myPassThrough->setValue(state->getPassThroughValue());
    // Called once by hand, so that the buttons fit the current node before any notice arrives.
    stateChanged();
}

NP_DockStripControls::~NP_DockStripControls()
{
    // Interest and button are both detached before the value is deleted at the end.
    myAutoKey->removeInterest(this);
    // The button may outlive this part of the view: it lets go of the
    // value first.
    myAutoKeyButton->setValue(nullptr);
    // Contents that never went into the view are not deleted with it.
    if (UI_Feel *contents = getChild())
        if (!contents->getParent())
            delete contents;
    delete myAutoKey;
}

void
NP_DockStripControls::stateChanged()
{
    NP_State *state = getState();
    OP_Node *node = state ? state->getNode() : nullptr;
    // A node without inputs has nothing to pass through, so the button is disabled for it as well
    // as for no node.
    myPassThrough->setEnabled(node && node->getNumInputs() > 0);
    myKeyGroup->setEnabled(node != nullptr);
    myExtraParms->setEnabled(node != nullptr);
    updateChildBar();
    const int autoKey = state && state->getAutoKey() ? 1 : 0;
    // Without a state the value counts as 0.
    if (myAutoKey->getInt() != autoKey)
    {
        myAutoKey->setInt(autoKey);
        myAutoKey->changed(this, UI_VALUE_CHANGED);
    }
}

void
NP_DockStripControls::autoKeyToggled(UI_Event *)
{
    NP_State *state = getState();
    const bool on = myAutoKey->getInt() != 0;
    // A click that turns 0 into 1 finds the state still off, sets it and sends the notice; the
    // stateChanged() that follows sees 1 on both sides and writes nothing.
    if (!state || state->getAutoKey() == on)
        return;
    state->setAutoKey(on);
    state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
}
