#ifndef DOCK_ChildCreator_h
#define DOCK_ChildCreator_h

#include "DOCK_ChildId.h"
#include "DOCK_Side.h"

#include <cstdint>

class DOCK_Child;
class DOCK_Dock;
class UT_CharString;

// The record of one kind of dockable view: its label for people, its tag
// for texts and files, its identifier, the flag bits that shape every view
// made from it (with the default side in the top four bits) and the function
// that makes such a view. Editor modules make their creators once and
// register them when they start: registering puts the creator in the
// module's creator list, through which docks, layouts and dock actions find
// it by tag or identifier, and adds its "Open", "Toggle" and "Replace"
// commands to the "Window" context.
class DOCK_ChildCreator
{
public:
    typedef DOCK_Child *(*CreateFunc)(DOCK_ChildCreator *creator, const char *name,
                                      DOCK_Dock *dock, bool flag);

    enum Flags : uint32_t
    {
        DOCKABLE = 0x1,             // docks in a docking area or strip of its side
        NO_TITLE_BAR = 0x2,
        NOT_TOP_BOTTOM = 0x4,       // may not dock on the top or bottom side
        NOT_LEFT_RIGHT = 0x8,       // may not dock on the left or right side
        CLOSE_BUTTON = 0x10,        // a docked view's title bar has a close button
        RESTORE_BUTTON = 0x20,      // ... and a restore button
        NO_CONTENTS = 0x40,         // no contents container is made
        ORIENT_CONTENTS = 0x80,     // the contents' layout follows the view's
        KEEP_LOOK = 0x100,          // the view keeps its own look
        TOGGLE = 0x200,             // toggled by hot key, listed in the Window menu
        RESIZABLE = 0x400,          // a floating view resizes by its borders
        FLOAT_VERTICAL = 0x800,     // a floating view's contents run top to bottom
        FIXED_ORIENTATION = 0x1000, // the view never switches its own layout
        OPENABLE = 0x2000,          // open and replace by hot key; split button
        IGNORE_SIZE = 0x4000,       // the view's layout ignores sizes
        DOCK_LOOK = 0x8000,         // the docking look even when floating
        NOT_IN_MENU = 0x10000,      // never listed in the Window menu
        OWN_ROW = 0x20000,          // always in a docking container of its own
        MAXIMIZABLE = 0x40000,      // answers window_maximize by naming itself
        PIN_BUTTON = 0x80000,       // the title bar has a pin button
        // The default side code in bits 28 to 31 (see getSide); at most one.
        SIDE_TOP = 0x10000000,
        SIDE_BOTTOM = 0x20000000,
        SIDE_LEFT = 0x30000000,
        SIDE_RIGHT = 0x40000000,
        SIDE_TOPLEFT = 0x50000000,
        SIDE_TOPRIGHT = 0x60000000,
        SIDE_BOTTOMLEFT = 0x70000000,
        SIDE_BOTTOMRIGHT = 0x80000000
    };
    // The default side code lives in bits 28 to 31.
    static constexpr int SIDE_SHIFT = 28;

    DOCK_ChildCreator(const char *label, const char *tag, const DOCK_ChildId &id,
                      uint32_t flags, CreateFunc create);
    virtual ~DOCK_ChildCreator();

    DOCK_ChildCreator(const DOCK_ChildCreator &) = delete;
    DOCK_ChildCreator &operator=(const DOCK_ChildCreator &) = delete;

    const char *getLabel() const { return myLabel; }
    const char *getTag() const { return myTag; }
    const DOCK_ChildId &getId() const { return myId; }
    uint32_t getFlags() const { return myFlags; }

    // The default side from the side code: 1 to 8 give top, bottom, left,
    // right, top-left, top-right, bottom-left and bottom-right; every other
    // code none.
    DOCK_Side getSide() const { return sideFromCode(int((myFlags >> SIDE_SHIFT) & 0xF)); }
    static DOCK_Side sideFromCode(int code);

    bool isDockable() const { return has(DOCKABLE); }
    bool hasTitleBar() const { return !has(NO_TITLE_BAR); }
    bool isNotTopBottom() const { return has(NOT_TOP_BOTTOM); }
    bool isNotLeftRight() const { return has(NOT_LEFT_RIGHT); }
    bool hasCloseButton() const { return has(CLOSE_BUTTON); }
    bool hasRestoreButton() const { return has(RESTORE_BUTTON); }
    bool hasContents() const { return !has(NO_CONTENTS); }
    bool isOrientContents() const { return has(ORIENT_CONTENTS); }
    bool takesDockingLook() const { return !has(KEEP_LOOK); }
    bool isToggle() const { return has(TOGGLE); }
    bool isResizable() const { return has(RESIZABLE); }
    bool isFloatVertical() const { return has(FLOAT_VERTICAL); }
    bool isFixedOrientation() const { return has(FIXED_ORIENTATION); }
    bool isOpenable() const { return has(OPENABLE); }
    bool isIgnoreSize() const { return has(IGNORE_SIZE); }
    bool isDockLook() const { return has(DOCK_LOOK); }
    bool isNotInMenu() const { return has(NOT_IN_MENU); }
    bool isOwnRow() const { return has(OWN_ROW); }
    bool isMaximizable() const { return has(MAXIMIZABLE); }
    bool hasPinButton() const { return has(PIN_BUTTON); }

    // A new view made by the create function, or null (also without one).
    DOCK_Child *create(const char *name, DOCK_Dock *dock, bool flag);

    // Registers the three "Window" commands of the creator and appends it to
    // the creator list; a command that cannot be registered is reported and
    // the later ones are skipped, the creator is listed all the same.
    static void registerCommands(DOCK_ChildCreator *creator);
    // Unregisters the commands and takes the creator out of the list;
    // nothing for null or a creator that is not listed.
    static void unregisterCommands(DOCK_ChildCreator *creator);

    // The first listed creator of the tag, or of the identifier; null when
    // there is none.
    static DOCK_ChildCreator *findByTag(const char *tag);
    static DOCK_ChildCreator *findById(const DOCK_ChildId &id);
    static int getNumCreators();
    // Null beyond the end; in registration order.
    static DOCK_ChildCreator *getCreator(int index);

    // Appends the tag as one word of a message text: in braces when its
    // braces balance, otherwise in double quotes; false (nothing appended)
    // for a tag that neither form can carry whole. Plain, a tag that is one
    // word already goes out as it is.
    static bool appendTagWord(const char *tag, UT_CharString &out, bool braced);

private:
    bool has(uint32_t bit) const { return (myFlags & bit) != 0; }

    const char *myLabel;
    const char *myTag;
    DOCK_ChildId myId;
    uint32_t myFlags;
    CreateFunc myCreate;
};

#endif
