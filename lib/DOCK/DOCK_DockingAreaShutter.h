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

    // The button runs the command "Shutter" of the "Window" context, whose
    // action reaches its area through its parents; without that command it
    // asks its area to toggle itself.
    void buttonPressed(RE_Event &event) override;

    // The command "Shutter" ("dock_action child_shutter", open to hot
    // keys), registered and unregistered by the docking module's start and
    // stop; whether it was registered.
    static bool registerCommand();
    static void unregisterCommand();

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
