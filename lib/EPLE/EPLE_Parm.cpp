/*
 * Keeps an entry's name value registered with the editor's state for as long as the entry lives,
 * so that other names can be checked against it. The constructor leaves the row empty: a subclass
 * calls buildContents() once its own members are ready. Deleting is only requested here, by a
 * message to the parent, while describe() copies out what the entry holds.
 */
#include "EPLE_Parm.h"

#include "EPLE_ParmList.h"
#include "EPLE_ParmTitle.h"
#include "EPLE_State.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

EPLE_Parm::EPLE_Parm(EPLE_State *state, const char *name, bool existing, const PRM_Id &parm,
                     UI_Value *nameWidth)
    : COPUI_GroupEditorRow(new UI_LayoutHorizontal(1, 1, 1, 0, false)),
      myState(state),
      myName(new UI_Value(name ? name : "")),
      myNameWidth(nameWidth),
      myExisting(existing),
      myParm(parm)
{
    if (myState)
        myState->addName(myName);
    myName->addInterest(this, static_cast<UI_EventMethod>(&EPLE_Parm::nameChanged));
}

EPLE_Parm::~EPLE_Parm()
{
    // The state holds bare pointers and reads them when it looks for clashes, so the name leaves
    // it before being deleted.
    if (myState)
        myState->removeName(myName);
    // The name field lets go of its values when they go.
    delete myName;
}

const MSG_Handlers<EPLE_Parm> EPLE_Parm::theHandlers = {
    MSG_Handlers<EPLE_Parm>::on<&EPLE_Parm::onDelete>(UI_Action::getTable(),
                                                     UI_Action::DELETE),
};

MSG_Message *
EPLE_Parm::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg,
                              [&] { return COPUI_GroupEditorRow::handleMessage(msg); });
}

bool
EPLE_Parm::onDelete(const UI_Action &)
{
    if (!getParent())
        return false;
    getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE),
                               getParent()->getAddress());
    return true;
}

void
EPLE_Parm::buildContents()
{
    myTitle = new EPLE_ParmTitle(this);
    addChild(myTitle);
    setStretchHorizontal(true);
}

bool
EPLE_Parm::dropped(EPLE_Parm *other)
{
    return moveSelectionHere(other);
}

void
EPLE_Parm::describe(EPLE_Changes::Entry &out) const
{
    out.name = myName->getString() ? myName->getString() : "";
    out.existing = myExisting;
    out.parm = myParm;
}

void
EPLE_Parm::nameChanged(UI_Event *)
{
    // A new entry's name stays as typed. Passing this leaves the entry out of the notice, so the
    // corrected text does not come back here.
    if (myExisting && myState && myState->makeNameUnique(myName))
        myName->changed(this, 1);
}
