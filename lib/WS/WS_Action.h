#ifndef WS_Action_h
#define WS_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "ws_action": the requests of the worksheet's commands, taken by the
// worksheet dock: centring on a node (WS_ActionNode, with the node's name),
// switching the display of all or the selected tiles between thumbnail,
// icon and plain node, selecting all inputs or outputs, and arming the
// drawing of a new underlay. The text is the sub-type word alone, as in
// "ws_action create_underlay"; further words are ignored.
class WS_Action : public MSG_Family<WS_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        CENTER_ON_NODE = 0,
        SET_ALL_THUMBNAIL = 1,
        SET_ALL_ICON = 2,
        SET_ALL_NODE_ONLY = 3,
        SET_SELECTED_THUMBNAIL = 4,
        SET_SELECTED_ICON = 5,
        SET_SELECTED_NODE_ONLY = 6,
        SELECT_ALL_INPUTS = 7,
        SELECT_ALL_OUTPUTS = 8,
        CREATE_UNDERLAY = 9,
        UNSET = 10    // never given a sub type
    };

    explicit WS_Action(int subType);
    WS_Action(const MSG_Address &sender, int subType);
    ~WS_Action() override;

    bool isRequest() const override;
    // The sub-type word; an action without a sub type cannot be written.
    // Takes no arguments.

    void setSubType(int subType);
    // The word of the table; "" for a value not in it.
    static const char *getSubTypeName(int subType);

    // Registers "ws_action" with the message factory.
    static bool start();
    static void stop();
};

#endif
