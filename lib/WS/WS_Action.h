#ifndef WS_Action_h
#define WS_Action_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "ws_action": the requests of the worksheet's commands, taken by the
// worksheet dock: centring on a node (WS_ActionNode, with the node's name),
// switching the display of all or the selected tiles between thumbnail,
// icon and plain node, selecting all inputs or outputs, and arming the
// drawing of a new underlay. The text is the sub-type word alone, as in
// "ws_action create_underlay"; further words are ignored.
class WS_Action : public MSG_Message
{
public:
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

    const char *getTypeName() const override;
    bool isRequest() const override;
    // The sub-type word; an action without a sub type cannot be written.
    void saveToString(UT_CharString &out) const override;
    // Takes no arguments.
    bool loadFromString(const MSG_WordList &words) override;

    void setSubType(int subType);
    // The word of the table; "" for a value not in it.
    static const char *getSubTypeName(int subType);

    static const MSG_SubTypeTable &getTable();
    // The creator of "ws_action"; the caller owns the result.
    static MSG_Message *create(const MSG_WordList &words);
    // Registers "ws_action" with the message factory.
    static bool start();
    static void stop();
};

#endif
