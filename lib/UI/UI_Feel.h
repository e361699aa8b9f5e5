#ifndef UI_Feel_h
#define UI_Feel_h

#include "UI_Object.h"
#include "UT_CharString.h"

#include <cstdint>
#include <map>
#include <vector>

class LO_Look;
struct RE_Rect;
class UI_Value;
class UT_Matrix3;

// An interactive rectangle of a window: a parent, a look that draws it, an
// optional value it listens to, a requested geometry (relative to the
// parent; a size of 0 means the natural size) and a placed rectangle (in
// the coordinates of the enclosing window), and state flags.
//
// Layout is lazy and coalesced: a size change marks the ancestors up to
// the one being laid out, a layout request goes to the topmost of them
// once per turn of the message loop, and the placed rectangle is computed
// only when read.
class UI_Feel : public UI_Object
{
public:
    typedef std::map<MSG_Address, UT_CharString> WindowVariables;

    UI_Feel(LO_Look *look, int width, int height);
    // Leaves its value, tells its parent at once, deletes an owned look;
    // then the listeners hear of the deletion.
    ~UI_Feel() override;

    // Forgets a deleted value or parent.
    void interestDeleted(UI_Object *deleted) override;
    virtual bool getName(UT_CharString &out) const;
    virtual bool getPath(UT_CharString &out, bool full) const;

    virtual const char *getHelpTag() const { return myHelpTag; }
    virtual const char *getHelpText() const { return myHelpText; }
    virtual const char *getHelpFile() const { return myHelpFile; }

    // Redraws an open, value-sensitive feel for every reason but none and a
    // change of range.
    virtual void valueChanged(int reason);

    virtual void setPosition(int x, int y);
    virtual void setSize(int width, int height);
    virtual bool setGeometry(int x, int y, int width, int height);
    virtual void layout();
    virtual void relayoutTop();
    virtual void requestLayout();
    // The look's natural size (or the borders plus one), with a requested
    // dimension in place of the natural one unless the feel follows it.
    virtual void getNaturalSize(int &width, int &height);
    virtual void getLookBorders(int &left, int &bottom, int &right, int &top);
    virtual void invalidatePlacement() { setPlacementValid(false); }
    // The map from the feel's coordinates to those of its placement; false
    // when there is nothing to apply.
    virtual bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset);
    virtual void setOpen(bool open);
    // Damage: a feel passes its area up to the feel that owns the window.
    virtual void refresh(int mode, const RE_Rect *area = nullptr);
    virtual void refreshNow(int mode);
    virtual void setEnabled(bool on) { setFlag(0, 0x01, on); }
    virtual void setLayoutValid(bool on) { setFlag(0, 0x02, on); }
    virtual void setLayoutValidUp(bool on);
    virtual void setParent(UI_Feel *parent);
    virtual bool isDescendantOf(const UI_Feel *feel) const;
    // The hot-key contexts that apply to the feel, outermost first: the
    // parent's, then the feel's own (a plain feel has none of its own).
    virtual void getHotKeyContexts(std::vector<UT_CharString> &list) const;
    virtual UI_Feel *findNextFeel(UI_Feel *) { return nullptr; }
    virtual UI_Feel *findPreviousFeel(UI_Feel *) { return nullptr; }
    virtual void place(bool throughParent);
    virtual void placeTransformed(const UT_Matrix3 &m);
    virtual void commitGeometry();
    virtual void open();
    virtual void close();

    void setLook(LO_Look *look);
    LO_Look *getLook() const { return myLook; }
    // Leaves the old value's listeners, joins the new one's, and takes it
    // as new.
    void setValue(UI_Value *value);
    UI_Value *getValue() const { return myValue; }
    UI_Feel *getParent() const { return myParent; }
    void setHelpTag(const char *text) { myHelpTag = text; }
    void setHelpText(const char *text) { myHelpText = text; }
    void setHelpFile(const char *text) { myHelpFile = text; }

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

    // "winvarN" (N the map's count plus one) stored for the feel, replacing
    // an earlier name.
    static void nameWindowVariable(UI_Feel *feel, WindowVariables &map, UT_CharString &name);
    // The name of the feel or of its nearest ancestor that has one.
    static bool findWindowVariable(UI_Feel *feel, const WindowVariables &map,
                                   UT_CharString &name);
    static UI_Feel *castFromAddress(const MSG_Address &address);

    // The flags.
    bool isEnabled() const { return flag(0, 0x01); }
    bool isLayoutValid() const { return flag(0, 0x02); }
    bool isInLayout() const { return flag(0, 0x04); }
    void setInLayout(bool on) { setFlag(0, 0x04, on); }
    bool isLayoutPosted() const { return flag(0, 0x08); }
    void setLayoutPosted(bool on) { setFlag(0, 0x08, on); }
    bool isSearchGuard() const { return flag(0, 0x10); }
    void setSearchGuard(bool on) { setFlag(0, 0x10, on); }
    bool isLocated() const { return flag(0, 0x20); }
    void setLocated(bool on) { setFlag(0, 0x20, on); }
    bool isOpen() const { return flag(0, 0x40); }
    bool isPickRendered() const { return flag(0, 0x80); }
    void setPickRendered(bool on) { setFlag(0, 0x80, on); }
    bool hasPickChildren() const { return flag(1, 0x01); }
    void setHasPickChildren(bool on) { setFlag(1, 0x01, on); }
    bool isValueSensitive() const { return flag(1, 0x02); }
    void setValueSensitive(bool on) { setFlag(1, 0x02, on); }
    bool isPlacementValid() const { return flag(1, 0x04); }
    void setPlacementValid(bool on) { setFlag(1, 0x04, on); }
    bool isSelected() const { return flag(1, 0x08); }
    void setSelected(bool on) { setFlag(1, 0x08, on); }
    bool isPressed() const { return flag(1, 0x10); }
    void setPressed(bool on) { setFlag(1, 0x10, on); }
    bool isTransparent() const { return flag(1, 0x20); }
    void setTransparent(bool on) { setFlag(1, 0x20, on); }
    bool isDrawOverChildren() const { return flag(1, 0x40); }
    void setDrawOverChildren(bool on) { setFlag(1, 0x40, on); }
    bool isClipsChildren() const { return flag(1, 0x80); }
    void setClipsChildren(bool on) { setFlag(1, 0x80, on); }
    bool isDragSource() const { return flag(2, 0x01); }
    void setDragSource(bool on) { setFlag(2, 0x01, on); }
    bool isLayoutNaturalWidth() const { return flag(2, 0x02); }
    bool isLayoutNaturalHeight() const { return flag(2, 0x04); }
    void setLayoutNatural(bool width, bool height)
    {
        setFlag(2, 0x02, width);
        setFlag(2, 0x04, height);
    }
    bool isNaturalWidth() const { return flag(2, 0x08); }
    bool isNaturalHeight() const { return flag(2, 0x10); }
    void setNatural(bool width, bool height)
    {
        setFlag(2, 0x08, width);
        setFlag(2, 0x10, height);
    }
    bool isLocateSensitive() const { return flag(2, 0x20); }
    void setLocateSensitive(bool on) { setFlag(2, 0x20, on); }
    bool isPressSensitive() const { return flag(2, 0x40); }
    void setPressSensitive(bool on) { setFlag(2, 0x40, on); }
    // Whether layouts give the feel its natural width (height).
    bool followsNaturalWidth() const { return isLayoutNaturalWidth() || isNaturalWidth(); }
    bool followsNaturalHeight() const { return isLayoutNaturalHeight() || isNaturalHeight(); }
    // Whether layouts stretch the feel across the space they give it.
    bool isStretchHorizontal() const { return myStretchHorizontal; }
    void setStretchHorizontal(bool on) { myStretchHorizontal = on; }
    bool isStretchVertical() const { return myStretchVertical; }
    void setStretchVertical(bool on) { myStretchVertical = on; }

private:
    bool flag(int byte, uint8_t mask) const { return (myFlags[byte] & mask) != 0; }
    void setFlag(int byte, uint8_t mask, bool on)
    {
        myFlags[byte] = uint8_t(on ? myFlags[byte] | mask : myFlags[byte] & ~mask);
    }
    // The requested rectangle mapped through the parent's transform, or as
    // it is.
    void placeThrough(const UT_Matrix3 *m);

    UI_Feel *myParent = nullptr;
    uint8_t myFlags[3] = {0, 0, 0};
    bool myStretchHorizontal = false;
    bool myStretchVertical = false;
    LO_Look *myLook = nullptr;
    UI_Value *myValue = nullptr;
    int myX = 0, myY = 0, myWidth = 0, myHeight = 0;
    int myPlacedX = 0, myPlacedY = 0, myPlacedWidth = 0, myPlacedHeight = 0;
    const char *myHelpTag = nullptr;
    const char *myHelpText = nullptr;
    const char *myHelpFile = nullptr;
};

#endif
