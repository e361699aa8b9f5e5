/*
 * Builds a row of type label, name field and presets button, and keeps their enabled states in
 * step with the panel's node. The label and the field are given the state's own values, so no text
 * is copied here. stateChanged() handles a new node and ends in nameChanged(), which is also
 * called for events of the name value. Without a state the row is still built, with the field and
 * the button disabled.
 */
#include "NP_DockStripName.h"

#include "NP_PresetsMenu.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

NP_DockStripName::NP_DockStripName(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock)
    : NP_DockChild(creator, name, dock,
                   new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 2, 0, false)))
{
    auto *box = static_cast<SI_Container *>(getChild());
    NP_State *state = getState();
    myType = new SI_Label(state ? state->getTypeValue() : nullptr, 17, 0, 120, 20);
    box->addChild(myType);
    myName = new SI_TextEditField(nullptr, nullptr, 0, 18, 200);
    box->addChild(myName);
    myPresetsMenu = new NP_PresetsMenu();
    myPresets = new SI_MenuButton("Presets", myPresetsMenu, 10, true);
    myPresets->setHelpTag("presets");
    box->addChild(myPresets);
    if (state)
    {
        myName->setValue(state->getNameValue());
        state->getNameValue()->addInterest(
            this, static_cast<UI_EventMethod>(&NP_DockStripName::nameChanged));
    }
    stateChanged();
}

NP_DockStripName::~NP_DockStripName()
{
    // The name value belongs to the state, so it can outlive this strip and must not keep an
    // interest in it.
    if (getState())
        getState()->getNameValue()->removeInterest(this);
    // Contents that never went into the view are not deleted with it.
    if (UI_Feel *contents = getChild())
        if (!contents->getParent())
            delete contents;
    delete myPresetsMenu;
}

void
NP_DockStripName::stateChanged()
{
    NP_State *state = getState();
    OP_Node *node = state ? state->getNode() : nullptr;
    myPresets->setEnabled(node && !node->isNetwork());
    // The menu gets null under the same test that disables the button, so it holds no network
    // node.
    myPresetsMenu->setNode(node && !node->isNetwork() ? node : nullptr);
    nameChanged(nullptr);
}

void
NP_DockStripName::nameChanged(UI_Event *)
{
    NP_State *state = getState();
    const char *name = state ? state->getNameValue()->getString() : nullptr;
    // A null name and an empty one both disable the field.
    myName->setEnabled(name && *name);
}
