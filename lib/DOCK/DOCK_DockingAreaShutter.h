#ifndef DOCK_DockingAreaShutter_h
#define DOCK_DockingAreaShutter_h

#include "UI_Button.h"

class UI_Event;
class UI_Value;

// The button in a docking area's resizer bar that shuts the area down to
// the bar and opens it again. Its arrow follows the area's open value.
class DOCK_DockingAreaShutter : public UI_Button
{
public:
    DOCK_DockingAreaShutter(int side, UI_Value *openValue);
    ~DOCK_DockingAreaShutter() override;

    // Without a command of its own the button asks its area to toggle.
    void buttonPressed(RE_Event &event) override;

    // The docking look kind of the arrow for a side and state.
    static int lookKind(int side, bool open);
    int getLookKind() const { return myLookKind; }

private:
    void openChanged(UI_Event *event);
    void updateLook();

    int mySide;
    UI_Value *myOpenValue;
    int myLookKind = 0;
};

#endif
