#ifndef RE_Window_h
#define RE_Window_h

#include "MSG_Address.h"
#include "RE_BaseWindow.h"

#include <vector>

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

    // The stacking lists, one per logical screen (getScreen of the window):
    // the shown top-level and full-screen windows in the order of their
    // last raise, the last one on top. Program-wide; emptied when the
    // server goes.
    static void addToStackList(RE_Window *window);
    static void removeFromStackList(RE_Window *window);
    // Marks the window transient for every other window of its list, in
    // list order (the last one named is the one the hint keeps).
    static void setPopupTransients(RE_Window *window);
    // Raises the window over the others of its list: it moves to the end
    // of the list, and the windows whose frames are not stacked in list
    // order are raised, in list order. Windows already in order are not
    // touched.
    static void restack(RE_Window *window);
    // The list of a logical screen (empty when there is none yet).
    static const std::vector<RE_Window *> &getStackList(int screen);
    static void clearStackLists();

private:
    RE_Rect myDamage;
    bool myRedrawPosted = false;
    MSG_Address myOwner;
};

#endif
