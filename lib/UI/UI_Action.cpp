/*
 * Ties each generic user operation to a keyword, a numeric code and the class that carries it. The
 * table is the single source for this: it gives the factory function that creates a message for a
 * type, and getTypeKeyword reads the keyword back from it. Both constructors register the type
 * with that same table.
 */
#include "UI_Action.h"

#include "MSG_MessageFactory.h"
#include "UI_ActionDirection.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"

namespace {

// Gives the table a plain function pointer per message class. It needs a constructor taking just
// the type, which is why each subclass has one; the arguments are filled in afterwards by
// loadFromString.
template <typename T>
MSG_Message *
make(int type)
{
    return new T(type);
}

// The factory in a row must match what the type's text carries. For "pan left true" the row "pan"
// gives code 34 and a UI_ActionDirection, which can then read "left" and "true"; a plain UI_Action
// has no fields for them. Set, increment and decrement share one class because its applyValue
// chooses the arithmetic by type.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"new", UI_Action::NEW, make<UI_Action>},
    {"open", UI_Action::OPEN, make<UI_Action>},
    {"import", UI_Action::IMPORT, make<UI_Action>},
    {"close", UI_Action::CLOSE, make<UI_Action>},
    {"save", UI_Action::SAVE, make<UI_Action>},
    {"save_as", UI_Action::SAVE_AS, make<UI_Action>},
    {"revert", UI_Action::REVERT, make<UI_Action>},
    {"quit", UI_Action::QUIT, make<UI_Action>},
    {"cut", UI_Action::CUT, make<UI_Action>},
    {"copy", UI_Action::COPY, make<UI_Action>},
    {"paste", UI_Action::PASTE, make<UI_Action>},
    {"delete_me", UI_Action::DELETE_ME, make<UI_Action>},
    {"delete", UI_Action::DELETE, make<UI_Action>},
    {"toggle", UI_Action::TOGGLE, make<UI_Action>},
    {"select", UI_Action::SELECT, make<UI_Action>},
    {"select_toggle", UI_Action::SELECT_TOGGLE, make<UI_Action>},
    {"select_all", UI_Action::SELECT_ALL, make<UI_Action>},
    {"select_menu", UI_Action::SELECT_MENU, make<UI_ActionSelectMenu>},
    {"confirm_yes", UI_Action::CONFIRM_YES, make<UI_Action>},
    {"confirm_no", UI_Action::CONFIRM_NO, make<UI_Action>},
    {"confirm_cancel", UI_Action::CONFIRM_CANCEL, make<UI_Action>},
    {"confirm_apply", UI_Action::CONFIRM_APPLY, make<UI_Action>},
    {"toggle_value", UI_Action::TOGGLE_VALUE, make<UI_ActionToggleValue>},
    {"set_value", UI_Action::SET_VALUE, make<UI_ActionSetValue>},
    {"increment_value", UI_Action::INCREMENT_VALUE, make<UI_ActionSetValue>},
    {"decrement_value", UI_Action::DECREMENT_VALUE, make<UI_ActionSetValue>},
    {"nudge", UI_Action::NUDGE, make<UI_ActionDirection>},
    {"move_item", UI_Action::MOVE_ITEM, make<UI_Action>},
    {"lower", UI_Action::LOWER, make<UI_Action>},
    {"raise", UI_Action::RAISE, make<UI_Action>},
    {"go_home", UI_Action::GO_HOME, make<UI_Action>},
    {"go_center", UI_Action::GO_CENTER, make<UI_Action>},
    {"go_centroid", UI_Action::GO_CENTROID, make<UI_Action>},
    {"fit", UI_Action::FIT, make<UI_Action>},
    {"pan", UI_Action::PAN, make<UI_ActionDirection>},
    {"group", UI_Action::GROUP, make<UI_Action>},
    {"ungroup", UI_Action::UNGROUP, make<UI_Action>},
    {"help", UI_Action::HELP, make<UI_Action>},
    {"toggle_expand", UI_Action::TOGGLE_EXPAND, make<UI_Action>},
    {"toggle_expand_all", UI_Action::TOGGLE_EXPAND_ALL, make<UI_Action>},
    {"layout_contents", UI_Action::LAYOUT_CONTENTS, make<UI_Action>},
};

} // namespace

// NO_TYPE is passed as the table's value for no type, so it must stay outside the codes used by
// the rows.
const MSG_SubTypeTable UI_Action::theTable("ui_action", "UI Action", UI_Action::NO_TYPE, theTypes);

UI_Action::UI_Action(int type)
{
    setSubType(theTable, type);
}

UI_Action::UI_Action(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

UI_Action::~UI_Action() = default;

bool
UI_Action::isRequest() const
{
    return true;
}

const char *
UI_Action::getTypeKeyword() const
{
    return theTable.getName(getType());
}
