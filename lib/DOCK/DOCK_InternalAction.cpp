/*
 * Defines the docking classes' internal requests as one message family. A table ties each keyword
 * to its code and to a function that makes the right class: begin_split and begin_resize get
 * classes of their own, delete_closed_children the plain one. The constructors set their code
 * through the same table.
 */
#include "DOCK_InternalAction.h"

#include "DOCK_Action.h"
#include "DOCK_InternalActionXY.h"
#include "DOCK_InternalActionXYEdge.h"

namespace {

// Gives the table a plain function pointer for each class; T needs a constructor that takes the
// code.
template <typename T>
MSG_Message *
make(int code)
{
    return new T(code);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"begin_split", DOCK_InternalAction::BEGIN_SPLIT, make<DOCK_InternalActionXY>},
    {"begin_resize", DOCK_InternalAction::BEGIN_RESIZE, make<DOCK_InternalActionXYEdge>},
    {"delete_closed_children", DOCK_InternalAction::DELETE_CLOSED_CHILDREN,
     make<DOCK_InternalAction>},
};
} // namespace

const MSG_SubTypeTable DOCK_InternalAction::theTable("dock_internal_action",
                                                     "DOCK Internal Action",
                                                     DOCK_InternalAction::NO_TYPE, theTypes);

DOCK_InternalAction::DOCK_InternalAction(const MSG_Address &sender, int subType)
    : MSG_Family(sender)
{
    MSG_Message::setSubType(theTable, subType);
}

DOCK_InternalAction::DOCK_InternalAction(int subType)
{
    MSG_Message::setSubType(theTable, subType);
}

// Sets no sub-type itself, leaving all copying to MSG_Family.
DOCK_InternalAction::DOCK_InternalAction(const DOCK_InternalAction &other) : MSG_Family(other)
{
}

DOCK_InternalAction::~DOCK_InternalAction() = default;

bool
DOCK_InternalAction::isRequest() const
{
    return true;
}

void
DOCK_InternalAction::saveToString(UT_CharString &) const
{
    DOCK_Action::reportNotReached(__FILE__, __LINE__, "%s: Cannot saveString\n",
                                  getClassName());
}

bool
DOCK_InternalAction::loadFromString(const MSG_WordList &)
{
    DOCK_Action::reportNotReached(__FILE__, __LINE__, "%s: Cannot loadString\n",
                                  getClassName());
    return false;
}

// A derived class must override this, or its clone is a plain DOCK_InternalAction without the
// derived part.
DOCK_InternalAction *
DOCK_InternalAction::clone() const
{
    return new DOCK_InternalAction(*this);
}

const char *
DOCK_InternalAction::getSubTypeKeyword() const
{
    return theTable.getName(getSubType());
}

// Virtual, so the reports above can name the derived class.
const char *
DOCK_InternalAction::getClassName() const
{
    return "DOCK_InternalAction";
}
