#ifndef UI_WindowAction_h
#define UI_WindowAction_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

// "ui_window_action": a request about a window to the window manager or a
// docking area: open a window of a named kind, close, minimise, maximise or
// restore one, move it, close the children of a docking area, save a
// layout, restore the default layout. Commands and hot keys are made of
// such texts ("ui_window_action window_open_internal aboutvonk").
//
// Which class a type uses is fixed: window_open and window_open_internal
// UI_WindowActionOpen; window_close, window_minimize, window_maximize and
// window_restore UI_WindowActionTarget; window_move UI_WindowActionMove;
// window_save_layout UI_WindowActionTargetFileName; the others this class.
// Receivers that pass a request on send a clone of it.
class UI_WindowAction : public MSG_Family<UI_WindowAction>
{
public:
    // The family's sub-type table (getTable); "ui_window_action" is made
    // from text by it (create).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        WINDOW_OPEN = 0,
        WINDOW_OPEN_INTERNAL = 1,
        WINDOW_CLOSE = 2,
        WINDOW_CLOSE_ALL_CHILDREN = 3,
        WINDOW_MINIMIZE = 4,
        WINDOW_MAXIMIZE = 5,
        WINDOW_RESTORE = 6,
        WINDOW_MOVE = 7,
        WINDOW_SAVE_LAYOUT = 8,
        WINDOW_RESTORE_DEFAULT_LAYOUT = 9,
        NO_TYPE = 10    // never given a type
    };

    // The sides of a window or a docking area: sets of its edges.
    enum Side
    {
        TOP = 1,
        BOTTOM = 2,
        LEFT = 4,
        RIGHT = 8,
        TOPLEFT = TOP | LEFT,
        TOPRIGHT = TOP | RIGHT,
        BOTTOMLEFT = BOTTOM | LEFT,
        BOTTOMRIGHT = BOTTOM | RIGHT,
        AS_IS = 16
    };

    explicit UI_WindowAction(int type);
    UI_WindowAction(const MSG_Address &sender, int type);
    // Sender, targets and type.
    UI_WindowAction(const UI_WindowAction &other);
    ~UI_WindowAction() override;

    bool isRequest() const override;
    // A new action of the same class with every field and flag of this one
    // (null when no memory could be had). The caller owns it.
    virtual UI_WindowAction *clone() const;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type that is not in the table.
    const char *getTypeKeyword() const;

    static bool isLeftOrRight(int side) { return side == LEFT || side == RIGHT; }
    static bool isTopOrBottom(int side) { return side == TOP || side == BOTTOM; }
    static bool isCorner(int side)
    {
        return side == TOPLEFT || side == TOPRIGHT || side == BOTTOMLEFT || side == BOTTOMRIGHT;
    }
    // The side of a word, compared exactly; false (side untouched) when the
    // word is none of the nine.
    static bool sideFromName(const char *word, Side &side);
    // The word of a side; false (word untouched) for a code without one.
    static bool sideName(int side, const char *&word);
};

#endif
