#ifndef IV_AbsContextMenu_h
#define IV_AbsContextMenu_h

class IV_State;
class SI_MenuStrip;
class UI_MenuStrip;

// The right-button menu of a viewer's canvas, made by the viewer dock: the
// canvas asks it for the menu of the state's current buffer each time the
// right button goes down. It owns its menu strip, made on first use.
class IV_AbsContextMenu
{
public:
    IV_AbsContextMenu() = default;
    IV_AbsContextMenu(const IV_AbsContextMenu &) = delete;
    IV_AbsContextMenu &operator=(const IV_AbsContextMenu &) = delete;
    // Deletes the menu.
    virtual ~IV_AbsContextMenu();
    // The menu strip for the buffer, brought up to date; null for none.
    virtual UI_MenuStrip *prepareMenu(IV_State &state, int buffer) = 0;
    // The menu strip, made empty on first use.
    virtual SI_MenuStrip *getMenu();

private:
    SI_MenuStrip *myMenu = nullptr;
};

#endif
