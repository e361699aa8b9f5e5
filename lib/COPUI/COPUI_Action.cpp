/*
 * Ties each keyword of the family to a sub-type number and to a function that makes the message
 * object for it. Both constructors hand the table to the base class together with the type, and a
 * message's keyword is looked up again by number. The "set_project" row makes the derived class
 * that carries a name; the other rows make the plain action.
 */
#include "COPUI_Action.h"

#include "COPUI_ActionProject.h"
#include "MSG_MessageFactory.h"

namespace {

// One function per message class, all with the same signature, so a table row can hold a pointer
// to it; T needs a constructor that takes the type alone.
template <typename T>
MSG_Message *
make(int type)
{
    return new T(type);
}

// An action that carries data of its own must name its class here, as set_project does.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"set_project", COPUI_Action::SET_PROJECT, make<COPUI_ActionProject>},
    {"prev_animation_key", COPUI_Action::PREV_ANIMATION_KEY, make<COPUI_Action>},
    {"next_animation_key", COPUI_Action::NEXT_ANIMATION_KEY, make<COPUI_Action>},
    {"add_key", COPUI_Action::ADD_KEY, make<COPUI_Action>},
    {"delete_key", COPUI_Action::DELETE_KEY, make<COPUI_Action>},
    {"delete_all_keys", COPUI_Action::DELETE_ALL_KEYS, make<COPUI_Action>},
    {"factory_default", COPUI_Action::FACTORY_DEFAULT, make<COPUI_Action>},
    {"network_push_in", COPUI_Action::NETWORK_PUSH_IN, make<COPUI_Action>},
    {"network_pull_out", COPUI_Action::NETWORK_PULL_OUT, make<COPUI_Action>},
    {"save_as_custom", COPUI_Action::SAVE_AS_CUSTOM, make<COPUI_Action>},
    {"manage_custom", COPUI_Action::MANAGE_CUSTOM, make<COPUI_Action>},
    {"export", COPUI_Action::EXPORT, make<COPUI_Action>},
    {"unexport", COPUI_Action::UNEXPORT, make<COPUI_Action>},
    {"node_find", COPUI_Action::NODE_FIND, make<COPUI_Action>},
    {"import_footage", COPUI_Action::IMPORT_FOOTAGE, make<COPUI_Action>},
    {"retime_footage", COPUI_Action::RETIME_FOOTAGE, make<COPUI_Action>},
    {"expredit", COPUI_Action::EXPREDIT, make<COPUI_Action>},
    {"extraparmsedit", COPUI_Action::EXTRAPARMSEDIT, make<COPUI_Action>},
    {"groupioedit", COPUI_Action::GROUPIOEDIT, make<COPUI_Action>},
    {"groupnodepanel", COPUI_Action::GROUPNODEPANEL, make<COPUI_Action>},
    {"declone", COPUI_Action::DECLONE, make<COPUI_Action>},
};

} // namespace

// NO_TYPE is one past the highest type in the rows (DECLONE, 20), so a new type has to move it up
// to keep it distinct.
const MSG_SubTypeTable COPUI_Action::theTable("copui_action", "COPUI Action", COPUI_Action::NO_TYPE,
                                              theTypes);

COPUI_Action::COPUI_Action(int type)
{
    setSubType(theTable, type);
}

COPUI_Action::COPUI_Action(const MSG_Address &target, int type)
{
    setSubType(theTable, type);
    addTarget(target);
}

COPUI_Action::~COPUI_Action() = default;

bool
COPUI_Action::isRequest() const
{
    return true;
}

const char *
COPUI_Action::getTypeKeyword() const
{
    return theTable.getName(getType());
}
