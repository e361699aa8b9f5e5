#ifndef UI_Feel_h
#define UI_Feel_h

#include "UI_Object.h"
#include "UT_CharString.h"

#include <cstdint>
#include <map>
#include <vector>

class LO_Look;
class RE_Event;
struct RE_Rect;
class RE_Render;
class RE_Window;
class MSG_TimerNotify;
class UI_Action;
class UI_DNDDraw;
class UI_Event;
class UI_Value;
class UT_Matrix3;

// How a feel's refresh draws the damage it adds to its window.
enum UI_RefreshMode
{
    UI_REFRESH_NOW = 0,              // redraws the damage at once
    UI_REFRESH_NOW_WITH_WINDOWS = 1, // redraws at once, the sub-windows too
    UI_REFRESH_POSTED = 2,           // posts one redraw for all damage until it is drawn
    UI_REFRESH_RECORDED = 3,         // only records the damage
    UI_REFRESH_YIELDING = 4          // as posted, the redraw yielding to other messages
};

// An interactive rectangle of a window: a parent, a look that draws it, an
// optional value it listens to, a requested geometry (relative to the
// parent; a size of 0 means the natural size) and a placed rectangle (in
// the coordinates of the enclosing window), and state flags.
//
// Layout is lazy and coalesced: a size change marks the ancestors up to
// the one being laid out, a layout request goes to the topmost of them
// once per turn of the message loop, and the placed rectangle is computed
// only when read. Damage of a feel goes to the feel that owns its window,
// which draws it all at one posted redraw.
class UI_Feel : public UI_Object
{
public:
    typedef std::map<MSG_Address, UT_CharString> WindowVariables;

    UI_Feel(LO_Look *look, int width, int height);
    // Leaves its value, tells its parent at once, deletes an owned look,
    // gives up every input state that names it and deletes its own window;
    // then the listeners hear of the deletion.
    ~UI_Feel() override;

    // Redraw and layout requests, device events, UI events and the help
    // timer; other requests go to the parent, other notices end here.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Forgets a deleted value or parent.
    void interestDeleted(UI_Object *deleted) override;
    virtual bool getName(UT_CharString &out) const;
    virtual bool getPath(UT_CharString &out, bool full) const;
    // Writes nothing; windows and docks write their layout entry.
    virtual bool writeLayout(int indent, UT_CharString &out);

    virtual const char *getHelpTag() const { return myHelpTag; }
    virtual const char *getHelpText() const { return myHelpText; }
    virtual const char *getHelpFile() const { return myHelpFile; }

    // The own window, else the nearest ancestor's; null when none.
    virtual RE_Window *getWindow() const;
    // The screen of the own window, else the parent's; -1 when none.
    virtual int getScreen() const;

    // Redraws an open, value-sensitive feel for every reason but none and a
    // change of range.
    virtual void valueChanged(int reason);

    virtual void setPosition(int x, int y);
    virtual void setSize(int width, int height);
    virtual bool setGeometry(int x, int y, int width, int height);
    virtual void layout();
    virtual void relayoutTop();
    virtual void requestLayout();
    // The natural size grew: the feel and its ancestors are laid out again
    // at the next turn of the message loop, so that its container makes
    // room for it.
    void naturalSizeGrew();
    // The look's natural size (or the borders plus one), with a requested
    // dimension in place of the natural one unless the feel follows it.
    virtual void getNaturalSize(int &width, int &height);
    virtual void getLookBorders(int &left, int &bottom, int &right, int &top);
    // Moves and resizes the own window to the placed rectangle.
    virtual void placeWindow();
    virtual void raiseWindow();
    virtual void lowerWindow();
    virtual void invalidatePlacement() { setPlacementValid(false); }
    // Moves a valid placement by (dx, dy) pixels, as a scroll of the plane
    // the feel lies on does; an invalid one is left to be made afresh.
    // False when the feel has a window of its own (the caller then places
    // everything again).
    virtual bool offsetPlacement(int dx, int dy);
    // Told by a child whose placement was just made, and by one whose
    // requested rectangle just changed: a container that keeps an index of
    // its children's rectangles, or places them only when asked, follows.
    virtual void childPlaced(UI_Feel *) {}
    virtual void childRectChanged(UI_Feel *) {}
    // The map from the feel's coordinates to those of its placement; false
    // when there is nothing to apply.
    virtual bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset);
    virtual void setOpen(bool open);
    // Damage: a feel passes its area up to the feel that owns the window,
    // which adds it to the window's damage and then draws it as the mode
    // says (UI_RefreshMode).
    virtual void refresh(UI_RefreshMode mode, const RE_Rect *area = nullptr);
    virtual void refreshNow(UI_RefreshMode mode);
    virtual void setEnabled(bool on) { setFlag(Flag::ENABLED, on); }
    virtual void setLayoutValid(bool on) { setFlag(Flag::LAYOUT_VALID, on); }
    virtual void setLayoutValidUp(bool on);
    virtual void setParent(UI_Feel *parent);
    virtual bool isDescendantOf(const UI_Feel *feel) const;
    // The hot-key contexts that apply to the feel, outermost first: the
    // parent's, then the feel's own (a plain feel has none of its own).
    virtual void getHotKeyContexts(std::vector<UT_CharString> &list) const;

    // Pointer operations, the event in the feel's own coordinates.
    virtual void enter(RE_Event &event);
    virtual void mouseMove(RE_Event &event);
    virtual void leave(RE_Event &event);
    virtual void leftPress(RE_Event &event);
    virtual void leftDrag(RE_Event &event);
    virtual void leftRelease(RE_Event &event);
    virtual void middlePress(RE_Event &event);
    virtual void middleDrag(RE_Event &event);
    virtual void middleRelease(RE_Event &event);
    virtual void rightPress(RE_Event &event);
    virtual void rightDrag(RE_Event &event);
    virtual void rightRelease(RE_Event &event);
    // A left press on the feel while it is disabled: nothing here; a feel
    // that can tell why it takes no input says so.
    virtual void disabledPress(RE_Event &) {}
    // Whether the feel, while disabled, is still found under the pointer
    // so that a press can tell why it takes no input; false here.
    virtual bool explainsWhenDisabled() const { return false; }
    // A wheel step (WHEEL_DOWN or WHEEL_UP) over the feel: the base passes
    // it on to the parent, in the parent's window.
    virtual void wheel(RE_Event &event);

    // Drag and drop: the source takes the grab; a cursor of -1 takes its
    // default (23 accept, 24 reject). Without a drag feel the source's
    // topmost feel is searched for drop targets.
    virtual void beginDrag(RE_Event &event, const MSG_Address &data, UI_DNDDraw *outline,
                           UI_Feel *dragFeel, int acceptCursor = -1, int rejectCursor = -1);
    virtual void buttonDrag(RE_Event &event);
    virtual void buttonRelease(RE_Event &event);
    virtual void cancelDrag(RE_Event &event);
    // The feel that takes a drop of data here: the parent's answer.
    virtual UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline);
    virtual void dropped(const MSG_Address &data, RE_Event &event);

    // Pick mode: choosing another feel by pointing at it. Phases: 3 press,
    // 2 drag, 1 release.
    virtual void beginPick(RE_Event &event, const MSG_Address &data, int acceptCursor = -1,
                           int dragCursor = -1, int rejectCursor = -1);
    virtual void pickMotion(RE_Event &event);
    virtual bool pickPress(RE_Event &event);
    virtual void pickDrag(RE_Event &event);
    virtual void pickRelease(RE_Event &event);
    virtual void npPicked(const MSG_Address &data, int phase);
    virtual void npCanceled(const MSG_Address &data);
    virtual UI_Feel *pickAccepts(const MSG_Address &data, RE_Event &event);
    virtual void pickNotify(const MSG_Address &data, int phase, RE_Event &event);

    // Grab, keyboard lock, modal state and focus.
    virtual void grabStarted() {}
    virtual void grabEnded() {}
    virtual void setKeyboardLock(bool on);
    virtual void keyboardLockGained() {}
    virtual void keyboardLockLost() {}
    virtual void setModal(bool on);
    virtual void modalStarted() {}
    virtual void modalEnded() {}
    virtual void setFocus(bool on);
    // A press elsewhere takes the keyboard focus away (setFocus(false)):
    // the field that had it commits what it shows, and the notices of that
    // commit reach their listeners before the press goes on, so that a
    // press that changes what a panel shows cannot drop the typed value on
    // its way. Whether anything was delivered meanwhile (then the feels
    // under the pointer may have changed).
    bool dropFocusForPress();
    virtual void focusIn() {}
    virtual void focusOut() {}
    // Whether the key was used; keys pass up to the parent, but stop at the
    // focus and the modal feel.
    virtual bool handleKey(RE_Event *event);

    virtual UI_Feel *findNextFeel(UI_Feel *) { return nullptr; }
    virtual UI_Feel *findPreviousFeel(UI_Feel *) { return nullptr; }

    // Cursors: passed up to the window that shows them.
    virtual void setCursor(int cursor, const MSG_Address &owner);
    virtual void pushCursor(int cursor, const MSG_Address &owner);
    virtual void popCursor();

    // The feel under the event's position (its coordinates), with a detail
    // word; a pick-rendered feel answers through the pick pass instead.
    virtual UI_Feel *findFeel(RE_Event &event, int &detail);
    // Starts (ends) drawing on the window clipped to the area.
    virtual void beginDraw(RE_Render &r, const RE_Rect &area);
    virtual void endDraw(RE_Render &r);
    virtual void place(bool throughParent);
    virtual void placeTransformed(const UT_Matrix3 &m);
    virtual void commitGeometry();
    virtual void createWindow() {}
    virtual void deleteWindow();
    virtual void attachWindow();
    // Draws the feel through its look.
    virtual void draw(RE_Render &r);
    // A pick pass on the window around (x, y) of the feel.
    virtual bool beginPickRender(int x, int y);
    virtual void pickDraw(RE_Render &r);
    // Ends the pick pass: the feel drawn under its centre and its value.
    virtual bool pickAt(UI_Feel *&hit, int &detail);
    virtual void open();
    virtual void close();
    // Draws the visible part now.
    virtual void redraw(bool first, bool fromParent);
    virtual void redrawWindows() {}

    void setLook(LO_Look *look);
    LO_Look *getLook() const { return myLook; }
    // Leaves the old value's listeners, joins the new one's, and takes it
    // as new.
    void setValue(UI_Value *value);
    UI_Value *getValue() const { return myValue; }
    UI_Feel *getParent() const { return myParent; }
    // The pop-up help tip for a key: the pop-up help manager's popup text
    // for it, null when the key has none or an empty one, so that no tip
    // shows. The key itself is kept, not owned, for getHelpKey.
    void setHelpTag(const char *key);
    const char *getHelpKey() const { return myHelpKey; }
    // The popup text registered for a key, null for none or an empty one.
    static const char *findPopupText(const char *key);
    // The other help strings, stored as given (not owned).
    void setHelpText(const char *text) { myHelpText = text; }
    void setHelpFile(const char *text) { myHelpFile = text; }
    // Takes the window as the feel's own: realised inside its parent
    // window, fitted to the placed rectangle, mapped when the feel is open.
    void setWindow(RE_Window *window);
    RE_Window *getOwnWindow() const { return myWindow; }
    // Posts "delete_me" to the parent.
    void requestDelete();
    // The area of the feel to draw now, in its window's coordinates (its
    // own window's for a feel that has one); false when nothing shows.
    bool getVisibleArea(RE_Rect &area);
    // The feel's whole rectangle clipped to what shows through the windows
    // of its parents, in the coordinates it is drawn in, whatever the
    // damage; false when nothing of it shows.
    bool getVisibleRect(RE_Rect &area);
    // Draws the backgrounds of the transparent ancestors under the feel.
    void drawAncestorsBackground(RE_Render &r);
    // Draws an open feel without a window of its own.
    static void drawIfWindowless(RE_Render &r, UI_Feel *feel);

    // The shared input state. setGrab also grabs (releases) the X pointer.
    void setGrab(bool on);
    // For a windowless feel: the cursor while the pointer is inside it.
    void pushLocateCursor(int cursor);
    void popLocateCursor();
    void cancelHelpTag();
    void restartHelpTag(RE_Event *event);
    static UI_Feel *getGrabFeel();
    static UI_Feel *getKeyboardLockFeel();
    static UI_Feel *getFocusFeel();
    static UI_Feel *getModalFeel();
    static int getCurrentButton();
    static void setCurrentButton(int type);
    static bool isPickRunning();
    // The help-text value the status displays show; the window manager
    // makes it at its start and removes it at its stop.
    static void setHelpTextValue(UI_Value *value);
    static UI_Value *getHelpTextValue();
    // Shows again the help text of the feel the pointer last entered (as
    // its enter did), in place of a message set since.
    static void showPointerHelpText();
    static const UI_Feel *getArmedHelpFeel();
    // The drag cursors as the next drag would take them (-1: default).
    static void getDragCursors(int &accept, int &reject);
    // The feel dragged along by the drag under way (null when none) and the
    // drag's data.
    static UI_Feel *getDraggedFeel();
    static const MSG_Address &getDragData();
    static bool isHelpTimerRunning();
    // Makes the pop-up that shows a help tag at a screen position; the
    // windows module supplies it. Without one no pop-up shows.
    typedef UI_Feel *(*HelpWindowMaker)(const char *tag, int x, int y, int screen);
    static void setHelpWindowMaker(HelpWindowMaker maker);
    // Where help names that are found nowhere else are looked up: the base
    // location of the online manual.
    static void setManualLocation(const char *location);
    static const char *getManualLocation();
    // Shows the manual in the preferences' help browser (or the first of
    // the usual browsers and the desktop's opener that is installed); when
    // none can be started the status line says which were tried.
    static void openManual();

    int getRequestedX() const { return myX; }
    int getRequestedY() const { return myY; }
    int getRequestedWidth() const { return myWidth; }
    int getRequestedHeight() const { return myHeight; }
    // The placed rectangle, placed first when not up to date.
    int getPlacedX();
    int getPlacedY();
    int getPlacedWidth();
    int getPlacedHeight();
    // The fields as they are.
    int getRawPlacedX() const { return myPlacedX; }
    int getRawPlacedY() const { return myPlacedY; }
    int getRawPlacedWidth() const { return myPlacedWidth; }
    int getRawPlacedHeight() const { return myPlacedHeight; }
    void setPlacedRect(int x, int y, int width, int height);
    void setNaturalSize();

    // Marks the feel in layout; its state before.
    bool beginLayout();
    void endLayout(bool previous);
    // The topmost feel up the chain whose parent needs a layout.
    UI_Feel *findLayoutRoot();
    bool overlaps(UI_Feel &other);
    bool overlaps(int x, int y, int width, int height);

    // From the feel's coordinates to those of an ancestor.
    void toAncestor(UI_Feel *ancestor, int &x, int &y);
    // From the feel's coordinates to the screen's and back.
    void toWindow(int &x, int &y);
    void toLocal(int &x, int &y);
    // Adds the placed position of a feel without a window of its own.
    void addWindowOffset(int &x, int &y);
    // A point through the transform that buildTransform gives, built on the
    // feel itself or on its parent, forward or inverted; unchanged when
    // there is none.
    void transformPoint(int &x, int &y, bool onParent, bool withAncestors, bool withOwnOffset,
                        bool inverse);

    // "winvarN" (N the map's count plus one) stored for the feel, replacing
    // an earlier name.
    static void nameWindowVariable(UI_Feel *feel, WindowVariables &map, UT_CharString &name);
    // The name of the feel or of its nearest ancestor that has one.
    static bool findWindowVariable(UI_Feel *feel, const WindowVariables &map,
                                   UT_CharString &name);
    static UI_Feel *castFromAddress(const MSG_Address &address);

    // The flags.
    bool isEnabled() const { return flag(Flag::ENABLED); }
    bool isLayoutValid() const { return flag(Flag::LAYOUT_VALID); }
    bool isInLayout() const { return flag(Flag::IN_LAYOUT); }
    void setInLayout(bool on) { setFlag(Flag::IN_LAYOUT, on); }
    bool isLayoutPosted() const { return flag(Flag::LAYOUT_POSTED); }
    void setLayoutPosted(bool on) { setFlag(Flag::LAYOUT_POSTED, on); }
    bool isSearchGuard() const { return flag(Flag::SEARCH_GUARD); }
    void setSearchGuard(bool on) { setFlag(Flag::SEARCH_GUARD, on); }
    bool isLocated() const { return flag(Flag::LOCATED); }
    void setLocated(bool on) { setFlag(Flag::LOCATED, on); }
    bool isOpen() const { return flag(Flag::OPEN); }
    bool isPickRendered() const { return flag(Flag::PICK_RENDERED); }
    void setPickRendered(bool on) { setFlag(Flag::PICK_RENDERED, on); }
    bool hasPickChildren() const { return flag(Flag::PICK_CHILDREN); }
    void setHasPickChildren(bool on) { setFlag(Flag::PICK_CHILDREN, on); }
    bool isValueSensitive() const { return flag(Flag::VALUE_SENSITIVE); }
    void setValueSensitive(bool on) { setFlag(Flag::VALUE_SENSITIVE, on); }
    bool isPlacementValid() const { return flag(Flag::PLACEMENT_VALID); }
    void setPlacementValid(bool on) { setFlag(Flag::PLACEMENT_VALID, on); }
    bool isSelected() const { return flag(Flag::SELECTED); }
    void setSelected(bool on) { setFlag(Flag::SELECTED, on); }
    bool isPressed() const { return flag(Flag::PRESSED); }
    void setPressed(bool on) { setFlag(Flag::PRESSED, on); }
    bool isTransparent() const { return flag(Flag::TRANSPARENT); }
    void setTransparent(bool on) { setFlag(Flag::TRANSPARENT, on); }
    // The default button of a dialog (the one Return answers) is drawn
    // with a frame around its look.
    bool isDefaultMarked() const { return flag(Flag::DEFAULT_MARK); }
    void setDefaultMarked(bool on) { setFlag(Flag::DEFAULT_MARK, on); }
    bool isDrawOverChildren() const { return flag(Flag::DRAW_OVER_CHILDREN); }
    void setDrawOverChildren(bool on) { setFlag(Flag::DRAW_OVER_CHILDREN, on); }
    bool isClipsChildren() const { return flag(Flag::CLIPS_CHILDREN); }
    void setClipsChildren(bool on) { setFlag(Flag::CLIPS_CHILDREN, on); }
    // A container whose children lie on a scrolled plane (a scroll area):
    // its children are as large as the plane, whatever their placed
    // rectangles, so neither they nor their children are cut to those
    // rectangles, only to the area.
    virtual bool isPlane() const { return false; }
    bool isOnPlane() const { return getParent() && getParent()->isPlane(); }
    bool isDragSource() const { return flag(Flag::DRAG_SOURCE); }
    void setDragSource(bool on) { setFlag(Flag::DRAG_SOURCE, on); }
    bool isLayoutNaturalWidth() const { return flag(Flag::LAYOUT_NATURAL_WIDTH); }
    bool isLayoutNaturalHeight() const { return flag(Flag::LAYOUT_NATURAL_HEIGHT); }
    void setLayoutNatural(bool width, bool height)
    {
        setFlag(Flag::LAYOUT_NATURAL_WIDTH, width);
        setFlag(Flag::LAYOUT_NATURAL_HEIGHT, height);
    }
    bool isNaturalWidth() const { return flag(Flag::NATURAL_WIDTH); }
    bool isNaturalHeight() const { return flag(Flag::NATURAL_HEIGHT); }
    void setNatural(bool width, bool height)
    {
        setFlag(Flag::NATURAL_WIDTH, width);
        setFlag(Flag::NATURAL_HEIGHT, height);
    }
    bool isLocateSensitive() const { return flag(Flag::LOCATE_SENSITIVE); }
    void setLocateSensitive(bool on) { setFlag(Flag::LOCATE_SENSITIVE, on); }
    bool isPressSensitive() const { return flag(Flag::PRESS_SENSITIVE); }
    void setPressSensitive(bool on) { setFlag(Flag::PRESS_SENSITIVE, on); }
    // Whether layouts give the feel its natural width (height).
    bool followsNaturalWidth() const { return isLayoutNaturalWidth() || isNaturalWidth(); }
    bool followsNaturalHeight() const { return isLayoutNaturalHeight() || isNaturalHeight(); }
    // Whether layouts stretch the feel across the space they give it.
    bool isStretchHorizontal() const { return myStretchHorizontal; }
    void setStretchHorizontal(bool on) { myStretchHorizontal = on; }
    bool isStretchVertical() const { return myStretchVertical; }
    void setStretchVertical(bool on) { myStretchVertical = on; }

protected:
    void setOpenFlag(bool on) { setFlag(Flag::OPEN, on); }
    // "Virtual member: ..." for an operation a subclass must supply.
    void reportVirtual(const char *member, int line) const;

private:
    // The state flags, one bit each.
    enum class Flag : uint32_t
    {
        ENABLED = 1u << 0,
        LAYOUT_VALID = 1u << 1,
        IN_LAYOUT = 1u << 2,
        LAYOUT_POSTED = 1u << 3,
        SEARCH_GUARD = 1u << 4,
        LOCATED = 1u << 5,
        OPEN = 1u << 6,
        PICK_RENDERED = 1u << 7,
        PICK_CHILDREN = 1u << 8,
        VALUE_SENSITIVE = 1u << 9,
        PLACEMENT_VALID = 1u << 10,
        SELECTED = 1u << 11,
        PRESSED = 1u << 12,
        TRANSPARENT = 1u << 13,
        DRAW_OVER_CHILDREN = 1u << 14,
        CLIPS_CHILDREN = 1u << 15,
        DRAG_SOURCE = 1u << 16,
        LAYOUT_NATURAL_WIDTH = 1u << 17,
        LAYOUT_NATURAL_HEIGHT = 1u << 18,
        NATURAL_WIDTH = 1u << 19,
        NATURAL_HEIGHT = 1u << 20,
        LOCATE_SENSITIVE = 1u << 21,
        PRESS_SENSITIVE = 1u << 22,
        DEFAULT_MARK = 1u << 23
    };
    bool flag(Flag f) const { return (myFlags & uint32_t(f)) != 0; }
    void setFlag(Flag f, bool on)
    {
        myFlags = on ? myFlags | uint32_t(f) : myFlags & ~uint32_t(f);
    }
    // The requested rectangle mapped through the parent's transform, or as
    // it is.
    void placeThrough(const UT_Matrix3 *m);

    // The closed bounds (in the coordinates of the window the feel sits in)
    // clipped by each window up the chain, back in the feel's drawing
    // coordinates.
    bool clipThroughParents(int x0, int y0, int x1, int y1, RE_Rect &area);

    // The input-event rows of the dispatcher; each takes only the events of
    // the feel's own window.
    bool isForOwnWindow(const RE_Event &event) const;
    void onRedrawEvent(const RE_Event &event);
    bool takesCrossing(const RE_Event &event) const;
    void onEnterEvent(RE_Event *event);
    void onLeaveEvent(RE_Event *event);
    void onRefreshEvent(const RE_Event &event);
    void onPress(RE_Event *event);
    void onRelease(RE_Event *event);
    void onMotion(RE_Event *event);
    void onWheel(RE_Event *event);
    void onKey(RE_Event *event);
    void onNoEvent(const RE_Event &event);
    void pressRoad(RE_Event &event);
    void releaseRoad(RE_Event &event);
    void motionRoad(RE_Event &event);
    void keyRoad(RE_Event &event);
    // Opens the first menu of the menu bar of the feel's window for the
    // keyboard; false when the window has none.
    bool openMenuBarByKey(RE_Event &event);
    void forwardToLock(RE_Event &event);
    MSG_Message *passToParent(MSG_Message *msg);
    // Whether a message no row took goes up to the parent: requests do;
    // notices, heard as a listener or the object's own, end here.
    static bool isPassedUp(const MSG_Message *msg);
    MSG_Message *onHelp(UI_Action *action);
    void onLayoutContents(const UI_Action &action);
    // The toolkit's events: false for one that carries a member, which the
    // object runs.
    bool onOpenEvent(const UI_Event &event);
    bool onCloseEvent(const UI_Event &event);
    bool onEnableEvent(const UI_Event &event);
    bool onDisableEvent(const UI_Event &event);
    bool onValueChangeEvent(const UI_Event &event);
    bool onEndKeyboardLock(const UI_Event &event);
    bool onTimer(const MSG_TimerNotify &notice);
    MSG_Message *onOtherMessage(MSG_Message *msg);
    static const MSG_Handlers<UI_Feel> theHandlers;

    // Arms the help tag of the nearest feel up the chain that has one, and
    // finds the nearest help text.
    void armHelpTag();
    void disarmHelpTag();
    void showHelpTag();
    void showHelpText();
    void setHelpTextShown(const char *text);
    void openHelpFile();
    // Shows a location in the help browser and says on the status line
    // (and on standard output) what was opened with which program, or why
    // nothing was: the location cannot be reached, or no browser could be
    // started. Whether a browser was started.
    static bool showHelpLocation(const char *location);
    // The part of the destructor that clears the shared input state.
    void releaseInputState();
    // The root of the drag and the feel under the pointer (null when none);
    // false when there is no root. atScreen gets the screen position.
    bool findDragTarget(RE_Event &event, RE_Event &atScreen, UI_Feel *&hit);
    void eraseDragOutline();
    // Ends the drag of this source: the grab, the outline and the drag feel
    // go, and the target (when told) hears a leave at the event's position,
    // or at -1, -1 without one.
    void stopDrag(const RE_Event *at, bool tellTarget);
    // The cursor, outline, root and both drag cursors back to none.
    static void resetDrag();

    UI_Feel *myParent = nullptr;
    RE_Window *myWindow = nullptr;
    uint32_t myFlags = 0;
    bool myStretchHorizontal = false;
    bool myStretchVertical = false;
    LO_Look *myLook = nullptr;
    UI_Value *myValue = nullptr;
    int myX = 0, myY = 0, myWidth = 0, myHeight = 0;
    int myPlacedX = 0, myPlacedY = 0, myPlacedWidth = 0, myPlacedHeight = 0;
    const char *myHelpTag = nullptr;
    const char *myHelpKey = nullptr;
    const char *myHelpText = nullptr;
    const char *myHelpFile = nullptr;
};

#endif
