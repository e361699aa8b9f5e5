#ifndef UI_MenuButton_h
#define UI_MenuButton_h

#include "UI_Button.h"
#include "UI_MenuPopper.h"

class UI_MenuStrip;

// A button that opens a menu strip through its popper while it is pressed:
// on the left button, or on the right one for a right-button menu; in
// keyboard-popup mode also on Space. It owns the strip. With the
// indicator flag it draws a small right-pointing triangle and (unless told
// otherwise) makes room for it in its natural width. Without a menu it
// acts as a plain button on release.
class UI_MenuButton : public UI_Button
{
public:
    UI_MenuButton(UI_MenuStrip *menu, int placement, int type, bool rightButton,
                  bool indicator, LO_Look *look, int width, int height);
    // Deletes the menu, then the popper goes.
    ~UI_MenuButton() override;

    // A deleted menu is forgotten.
    void interestDeleted(UI_Object *deleted) override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    // The own rectangle, else what lies under the pointer in the open menu.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void draw(RE_Render &r) override;
    void close() override;

    // Called just before the button releases its open menu.
    virtual void closingMenu(UI_MenuStrip *menu);

    // Takes the strip (owned); the old one is not deleted.
    void setMenu(UI_MenuStrip *menu);
    UI_MenuStrip *getMenu() const { return myMenu; }
    void setMenuPlacement(int placement) { myPopper.setPlacement(placement); }
    int getMenuPlacement() const { return myPopper.getPlacement(); }
    void setMenuTarget(UI_Feel *target) { myPopper.setTarget(target); }
    bool isMenuOpen() const;
    // The strip shown now (the menu, or the strip of an empty menu); null
    // when none is up.
    UI_MenuStrip *getShownMenu() const;
    void setKeyboardPopup(bool on) { myKeyboardPopup = on; }
    bool getKeyboardPopup() const { return myKeyboardPopup; }
    void setRightButtonMenu(bool on) { myRightButton = on; }
    bool isRightButtonMenu() const { return myRightButton; }
    void setShowIndicator(bool on) { myIndicator = on; }
    bool getShowIndicator() const { return myIndicator; }
    void setIndicatorWidens(bool on) { myIndicatorWidens = on; }
    bool getIndicatorWidens() const { return myIndicatorWidens; }
    UI_MenuPopper &getPopper() { return myPopper; }

    // The indicator in the rectangle, when the button is open and shows it.
    void drawMarker(RE_Render &r, int x, int y, int width, int height);

private:
    // The press of the button that opens the menu.
    void pressMenu(RE_Event &event, bool redraw);
    // The release of that button.
    void releaseMenu(RE_Event &event);

    UI_MenuPopper myPopper;
    bool myKeyboardPopup = false;
    bool myRightButton;
    bool myIndicator;
    bool myIndicatorWidens = true;
    UI_MenuStrip *myMenu = nullptr;
};

#endif
