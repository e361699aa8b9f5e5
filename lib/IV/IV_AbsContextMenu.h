#ifndef IV_AbsContextMenu_h
#define IV_AbsContextMenu_h

class IV_State;
class UI_MenuStrip;

// The right-button menu of a viewer's canvas, made by the viewer dock: the
// canvas asks it for the menu of the state's current buffer each time the
// right button goes down.
class IV_AbsContextMenu
{
public:
    virtual ~IV_AbsContextMenu() = default;
    // The menu strip for the buffer, brought up to date; null for none.
    virtual UI_MenuStrip *prepareMenu(IV_State &state, int buffer) = 0;
};

#endif
