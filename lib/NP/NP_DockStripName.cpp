#include "NP_DockStripName.h"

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

const MSG_Handlers<NP_DockStripName> NP_DockStripName::theHandlers = {
    MSG_Handlers<NP_DockStripName>::on<&NP_DockStripName::onStateNotify>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED,
        SI_Notify::STATE_DELETED),
};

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
    // The presets' entries come with the node presets; the button holds
    // their place.
    myPresets = new SI_MenuButton("Presets", static_cast<SI_MenuStrip *>(nullptr), 10, true);
    myPresets->setHelpTag("presets");
    box->addChild(myPresets);
    if (state)
    {
        myListened = state;
        state->addListener(getAddress());
        myName->setValue(state->getNameValue());
        state->getNameValue()->addInterest(
            this, static_cast<UI_EventMethod>(&NP_DockStripName::nameChanged));
    }
    stateChanged();
}

NP_DockStripName::~NP_DockStripName()
{
    if (myListened)
    {
        myListened->getNameValue()->removeInterest(this);
        myListened->removeListener(getAddress());
    }
    // Contents that never went into the view are not deleted with it.
    if (UI_Feel *contents = getChild())
        if (!contents->getParent())
            delete contents;
}

MSG_Message *
NP_DockStripName::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return NP_DockChild::handleMessage(msg); });
}

bool
NP_DockStripName::onStateNotify(const SI_Notify &note)
{
    if (!myListened || note.getSender() != myListened->getAddress())
        return false;
    if (note.getSubType() == SI_Notify::STATE_DELETED)
    {
        myListened = nullptr;
        return true;
    }
    stateChanged();
    return true;
}

void
NP_DockStripName::stateChanged()
{
    NP_State *state = myListened;
    OP_Node *node = state ? state->getNode() : nullptr;
    myPresets->setEnabled(node && !node->isNetwork());
    nameChanged(nullptr);
}

void
NP_DockStripName::nameChanged(UI_Event *)
{
    NP_State *state = myListened;
    const char *name = state ? state->getNameValue()->getString() : nullptr;
    myName->setEnabled(name && *name);
}
