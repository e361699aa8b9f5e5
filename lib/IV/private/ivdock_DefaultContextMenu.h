#ifndef ivdock_DefaultContextMenu_h
#define ivdock_DefaultContextMenu_h

#include "IV_AbsContextMenu.h"

class IV_Dock;
class SI_Button;

// The viewer dock's own right-button menu: the dock's overlay toggles,
// filled once, a "MagniZoom" toggle running "Magni Zoom Toggle" and a
// "Full Screen" toggle running "Fullscreen Toggle", whose marks show the
// state's switches at every opening.
class ivdock_DefaultContextMenu : public IV_AbsContextMenu
{
public:
    // The dock is not owned.
    explicit ivdock_DefaultContextMenu(IV_Dock *dock);
    ~ivdock_DefaultContextMenu() override;

    UI_MenuStrip *prepareMenu(IV_State &state, int buffer) override;
    // The first item whose text reads "MagniZoom", or null.
    SI_Button *findMagniZoomItem();

private:
    // The first item whose text reads the label, or null.
    SI_Button *findItem(const char *label);

    IV_Dock *myDock;
};

#endif
