#ifndef RE_Window_h
#define RE_Window_h

#include "MSG_Address.h"
#include "RE_BaseWindow.h"

class RE_Event;

// A window with an owner: the events of its X window are posted to the
// owner's address. It keeps the area that needs repainting, merging
// exposures into one rectangle and one redraw message until the owner has
// repainted (clearDamage). Opening creates and registers the X window,
// closing unregisters and destroys it; deleting the window closes it.
class RE_Window : public RE_BaseWindow
{
public:
    RE_Window(const MSG_Address &owner, RE_Window *parent);
    // Closes the window.
    ~RE_Window() override;

    // True when other is this window or one of its ancestors.
    virtual bool isDescendantOf(const RE_Window *other) const;
    // False when askTop is false or without parent, else the topmost
    // ancestor's answer.
    virtual bool isBlocked(bool askTop) const;
    // The topmost ancestor's; nothing without parent.
    virtual void raiseBlocker();
    // Stores a new parent, creates the X window and registers it.
    virtual void open(RE_Window *parent);
    // Unregisters and destroys the X window.
    virtual void close();
    // Repairs an exposed area without a redraw; false here.
    virtual bool handleExpose(int x, int y, int width, int height);

    const MSG_Address &getOwner() const { return myOwner; }

    // Merges an area into the damage. Returns a new REDRAW event (empty
    // sender; the caller posts it) when the damage grew and no redraw has
    // been made for it yet, else null. A negative size empties the damage.
    RE_Event *addDamage(int x, int y, int width, int height);
    RE_Event *addDamage(const RE_Rect &rect);
    void getDamage(RE_Rect &rect) const;
    // Empties the damage; the owner calls it when it has repainted.
    void clearDamage();
    bool isRedrawPosted() const { return myRedrawPosted; }

    // The topmost ancestor (this window when it has no parent).
    const RE_Window *getTop() const;
    RE_Window *getTop();

private:
    RE_Rect myDamage;
    bool myRedrawPosted = false;
    MSG_Address myOwner;
};

#endif
