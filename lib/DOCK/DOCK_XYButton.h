#ifndef DOCK_XYButton_h
#define DOCK_XYButton_h

#include "UI_Feel.h"

// A button that asks the dock, through its parents, to begin an internal
// docking operation at the pressed point (the split button of a title bar
// begins dragging a split).
class DOCK_XYButton : public UI_Feel
{
public:
    DOCK_XYButton(int subType, LO_Look *look, int cursor);
    ~DOCK_XYButton() override;

    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    // A window of its own, when the button has one, shows its cursor.
    void createWindow() override;

    int getSubType() const { return mySubType; }

private:
    int mySubType;
    int myCursor;
    bool myCursorShown = false;
};

#endif
