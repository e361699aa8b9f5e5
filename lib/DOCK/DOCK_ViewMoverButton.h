#ifndef DOCK_ViewMoverButton_h
#define DOCK_ViewMoverButton_h

#include "DOCK_MoverButton.h"
#include "UI_MenuPopper.h"

class SI_MenuStrip;

// The title of an editor view: it drags like the mover and, on a right
// press, offers a menu of the dock's views with which to replace this one.
// The menu is made on the first press and serves every later one.
class DOCK_ViewMoverButton : public DOCK_MoverButton
{
public:
    DOCK_ViewMoverButton(DOCK_Child *view, LO_Look *look, int cursor);
    ~DOCK_ViewMoverButton() override;

    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;

    SI_MenuStrip *getMenu() const { return myMenu; }
    UI_MenuPopper &getPopper() { return myPopper; }

private:
    UI_MenuPopper myPopper;
    SI_MenuStrip *myMenu = nullptr;
};

#endif
