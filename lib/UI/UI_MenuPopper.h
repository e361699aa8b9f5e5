#ifndef UI_MenuPopper_h
#define UI_MenuPopper_h

#include "RE_Event.h"
#include "UI_Object.h"

class UI_Feel;
class UI_MenuStrip;

// The member object a feel embeds to pop a menu strip up beside itself or
// at the pointer and to take it down again. Placements, with the owner
// ow x oh, the strip sw x sh and the event at ex, ey (owner coordinates):
//   0 above the owner, the strip's bottom one owner height above its top;
//   1 left of it, tops aligned;   2 and 9 right of it, tops aligned;
//   3 below it, left edges aligned;   4 below, right edges aligned;
//   5 below, centred;   6 five pixels right of the pointer, the pointer a
//   third of the way down;   7 centred on the pointer.
// A strip that does not fit its screen is moved once by the placement's
// rule (see place). Placement 8 and values from 10 are internal errors.
class UI_MenuPopper : public UI_Object
{
public:
    enum Placement
    {
        ABOVE = 0,
        LEFT = 1,
        RIGHT = 2,
        BELOW = 3,
        BELOW_RIGHT = 4,
        BELOW_CENTER = 5,
        AT_POINTER = 6,
        CENTER_ON_POINTER = 7,
        RIGHT_ALT = 9
    };

    // The target starts as the owner.
    UI_MenuPopper(UI_Feel *owner, int placement);
    // Pops an open menu down.
    ~UI_MenuPopper() override;

    // A deleted strip is forgotten (and the popper is closed).
    void interestDeleted(UI_Object *deleted) override;

    // Shows the strip for the event (owner coordinates); a null strip
    // leaves the popper closed, an empty one shows the single-item strip
    // "No items to choose from".
    void popup(UI_MenuStrip *menu, RE_Event &event);
    // Pops the menu down when open, then deletes the empty-menu strip.
    void release(RE_Event &event);
    // Closes the strip, detaches it and ends a menu bar's tracking.
    void popdown();
    // Places the strip by the placement and opens it.
    void placeAndOpen(RE_Event &event);

    void setPlacement(int placement) { myPlacement = placement; }
    int getPlacement() const { return myPlacement; }
    UI_MenuStrip *getMenu() const { return myMenu; }
    void setTarget(UI_Feel *target) { myTarget = target; }
    UI_Feel *getTarget() const { return myTarget; }
    UI_Feel *getOwner() const { return myOwner; }
    bool isOpen() const { return myOpen; }

    // While open: the feel of the strip under the event's position (owner
    // coordinates), with its detail; null when closed.
    virtual UI_Feel *forwardEvent(RE_Event &event, int &detail);

    // The screen position of a strip sw x sh for the placement: (ox, oy) is
    // the owner's origin on the screen, ow x oh its size, (ex, ey) the event
    // in owner coordinates, W x H the screen. The fit corrections apply
    // once.
    static void place(int placement, int ox, int oy, int ow, int oh, int sw, int sh, int ex,
                      int ey, int W, int H, int &x, int &y);
    // A copy of the event, of the type, at its position carried through the
    // screen from the coordinates of one feel into those of another, for
    // the window that shows the other.
    static RE_Event convertEvent(const RE_Event &event, UI_Feel *from, UI_Feel *to, int type);
    // The strip shown for an empty menu, null when none is up.
    static UI_MenuStrip *getEmptyStrip();

private:
    // Takes the strip as the menu, watching it for its deletion.
    void setMenu(UI_MenuStrip *menu);

    UI_Feel *myOwner;
    UI_Feel *myTarget;
    UI_MenuStrip *myMenu = nullptr;
    int myPlacement;
    bool myOpen = false;
};

#endif
