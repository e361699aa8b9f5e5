#ifndef UI_Action_h
#define UI_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "ui_action": a request that a toolkit object carry out one generic user
// operation (new, save, cut, select, confirm a dialog, pan, toggle or set a
// named value, lay out again ...). Feels send these to each other, and hot
// keys and commands make them from text such as "ui_action pan left true";
// a feel that does not handle one passes it to its parent.
//
// The text is the type's keyword and, for the four subclasses, their
// arguments; keywords are compared exactly. Which class a type uses is
// fixed: select_menu UI_ActionSelectMenu, toggle_value
// UI_ActionToggleValue, set_value, increment_value and decrement_value
// UI_ActionSetValue, nudge and pan UI_ActionDirection, the rest this class.
class UI_Action : public MSG_Family<UI_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        NEW = 0,
        OPEN = 1,
        IMPORT = 2,
        CLOSE = 3,
        SAVE = 4,
        SAVE_AS = 5,
        REVERT = 6,
        QUIT = 7,
        CUT = 8,
        COPY = 9,
        PASTE = 10,
        DELETE_ME = 11,
        DELETE = 12,
        TOGGLE = 13,
        SELECT = 14,
        SELECT_TOGGLE = 15,
        SELECT_ALL = 16,
        SELECT_MENU = 17,
        CONFIRM_YES = 18,
        CONFIRM_NO = 19,
        CONFIRM_CANCEL = 20,
        CONFIRM_APPLY = 21,
        TOGGLE_VALUE = 22,
        SET_VALUE = 23,
        INCREMENT_VALUE = 24,
        DECREMENT_VALUE = 25,
        NUDGE = 26,
        MOVE_ITEM = 27,
        LOWER = 28,
        RAISE = 29,
        GO_HOME = 30,
        GO_CENTER = 31,
        GO_CENTROID = 32,
        FIT = 33,
        PAN = 34,
        GROUP = 35,
        UNGROUP = 36,
        HELP = 37,
        TOGGLE_EXPAND = 38,
        TOGGLE_EXPAND_ALL = 39,
        LAYOUT_CONTENTS = 40,
        NO_TYPE = 41    // never given a type
    };

    enum Direction
    {
        UP = 0,
        DOWN = 1,
        LEFT = 2,
        RIGHT = 3
    };

    explicit UI_Action(int type);
    UI_Action(const MSG_Address &sender, int type);
    ~UI_Action() override;

    bool isRequest() const override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type that is not in the table.
    const char *getTypeKeyword() const;
};

#endif
