#ifndef DOCK_WorkArea_h
#define DOCK_WorkArea_h

#include "DOCK_Container.h"
#include "UI_MenuPopper.h"
#include "UT_CharString.h"

class SI_MenuStrip;

// The plain work area of a dock: its views lie where they are put and may
// overlap. A right press on its empty background pops up the dock's window
// menu.
class DOCK_WorkArea : public DOCK_Container
{
public:
    explicit DOCK_WorkArea(DOCK_Dock *dock);
    ~DOCK_WorkArea() override;

    // The window menu: the dock's views, docked and of the work area, to
    // open or toggle. The caller owns it.
    virtual SI_MenuStrip *createWindowMenu();

    void interestDeleted(UI_Object *deleted) override;
    bool getPath(UT_CharString &out, bool full) const override;
    // Prints a trace of the children it lays out on the terminal.
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    // The children first, then the popped-up menu, then the work area
    // itself (which takes the presses on its background).
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void close() override;
    // The name is also the work area's name for messages, unless the dock
    // lives inside another dock's view.
    void setName(const char *name) override;

    SI_MenuStrip *getWindowMenu() const { return myWindowMenu; }
    UI_MenuPopper &getMenuPopper() { return myMenuPopper; }

private:
    // Takes the name the work area registered for messages back, when it
    // still names this work area.
    void forgetMessageName();

    UI_MenuPopper myMenuPopper;
    SI_MenuStrip *myWindowMenu = nullptr;
    UT_CharString myMessageName;
};

#endif
