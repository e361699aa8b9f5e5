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
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(1, 1, 1, 0, false)),
      myState(state),
      myName(new UI_Value(name ? name : "")),
      mySelected(new UI_Value(0)),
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
    if (myState)
        myState->removeName(myName);
    // The name field lets go of its values when they go.
    delete myName;
    delete mySelected;
}

MSG_Message *
EPLE_Parm::handleMessage(MSG_Message *msg)
{
    auto *action = dynamic_cast<UI_Action *>(msg);
    if (action && action->getSubType() == UI_Action::DELETE && getParent())
    {
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE),
                                   getParent()->getAddress());
        return nullptr;
    }
    return SI_Container::handleMessage(msg);
}

void
EPLE_Parm::buildContents()
{
    myTitle = new EPLE_ParmTitle(this);
    addChild(myTitle);
    setStretchHorizontal(true);
}

bool
EPLE_Parm::isSelected() const
{
    return mySelected->getInt() != 0;
}

void
EPLE_Parm::select(bool shift, bool ctrl)
{
    if (ctrl)
        mySelected->setInt(isSelected() ? 0 : 1);
    else
    {
        if (!shift)
        {
            if (auto *parent = dynamic_cast<UI_Container *>(getParent()))
            {
                for (int i = 0; i < parent->getNumChildren(); ++i)
                {
                    auto *other = dynamic_cast<EPLE_Parm *>(parent->getChild(i));
                    if (other && other != this && other->isSelected())
                    {
                        other->mySelected->setInt(0);
                        other->mySelected->changed(other, 1);
                    }
                }
            }
        }
        mySelected->setInt(1);
    }
    mySelected->changed(this, 1);
}

bool
EPLE_Parm::dropped(EPLE_Parm *other)
{
    if (!other || other == this || other->getParent() != getParent())
        return false;
    auto *area = dynamic_cast<UI_Container *>(getParent());
    auto *list = area ? dynamic_cast<EPLE_ParmList *>(area->getParent()) : nullptr;
    if (!list)
        return false;
    const int a = list->indexOf(this);
    const int b = list->indexOf(other);
    list->moveSelectedTo(a >= b ? a + 1 : a);
    return true;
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
    if (myExisting && myState && myState->makeNameUnique(myName))
        myName->changed(this, 1);
}
