#ifndef RE_Server_h
#define RE_Server_h

#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"
#include "RE_EventTranslator.h"
#include "RE_Rect.h"
#include "RE_XTypes.h"
#include "UT_CharString.h"

#include <bitset>
#include <chrono>
#include <deque>
#include <map>
#include <utility>
#include <vector>

class MSG_Message;
template <class Owner>
class MSG_Handlers;
class RE_BaseWindow;
class RE_Cursor;
class RE_Event;
class RE_Font;
class RE_FontList;
class RE_Icon;
class RE_MSGGenerator;
class RE_Window;

// The program's one connection to the X server. It owns the Display, knows
// the screens (and the split mode that shows one physical screen as several
// logical screens side by side), chooses each screen's visual and standard
// colormap, keeps the cursors and the font list, registers every RE window
// by its X window id and turns X events into RE_Events posted to the owner
// of the window concerned. It keeps the stack of modal windows and the
// pointer grab, and installs the X error handler.
//
// Screen numbers: a logical screen indexes the screen sizes, an X screen the
// display's screens; -1 is the display's default screen. Without split mode
// the two coincide. Main thread only.
class RE_Server
{
public:
    // Creates the server for the display name (null or empty: $DISPLAY) and
    // makes it the singleton; true when it has at least one logical screen,
    // then registers the "re_event" message type, starts the icon cache and
    // registers the three window-manager icons.
    static bool start(const char *display);
    static void stop();
    static RE_Server *get();

    virtual MSG_Message *handleMessage(MSG_Message *msg);
    virtual ~RE_Server();

    RE_Server(const RE_Server &) = delete;
    RE_Server &operator=(const RE_Server &) = delete;

    int getNumScreens() const { return myNumScreens; }
    int getNumXScreens() const { return myNumXScreens; }
    int getDefaultScreen() const;
    // The size of a logical screen; any negative number is the default one.
    int getScreenWidth(int screen) const;
    int getScreenHeight(int screen) const;
    // The chosen visual of an X screen, falling back (with a warning) to the
    // screen's default visual; null past the last X screen.
    RE_XVisualInfo *getVisualInfo(int screen);
    int getDepth(int screen);
    RE_XColormapInfo *getColormap(int screen) const;
    // The font of that name from the font list.
    RE_Font *getFont(const char *name);
    RE_FontList *getFontList() const { return myFontList; }

    bool hasSharedMemory() const { return mySharedMemory; }
    void setSharedMemory(bool on) { mySharedMemory = on; }
    Display *getDisplay() const { return myDisplay; }
    const char *getDisplayName() const { return myDisplayName; }
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    void bell();
    void flush();
    // Root position and RE_Event::State bits of the pointer.
    void queryPointer(int &x, int &y, int &state);

    // Reads an X geometry "[=]WxH[{+|-}X{+|-}Y]" (at most 255 characters).
    // A negative offset counts from the right or bottom edge of the logical
    // screen ("-0" stays at 0). True, with -1 for an absent offset, only
    // when width and height are both positive.
    static bool parseGeometry(RE_Rect &out, const char *spec, int screen);
    // The same against a screen of the given size.
    static bool parseGeometry(RE_Rect &out, const char *spec, int screenWidth,
                              int screenHeight);

    bool hasPendingEvents();
    // Dispatches one pending event; false when none was pending.
    bool processEvent();
    // Dispatches events until none is pending.
    void processEvents();
    // Dispatches one event read by the caller.
    void dispatchEvent(XEvent &event);
    static int keysymToKey(RE_XID sym);

    // The window-manager icons "X Windows Icon 16x16", "... 32x32" and
    // "... 64x64" (index 0, 1, 2), registered by start with the key colour
    // magenta: the name, and the cached icon (null for another index or
    // when it could not be made).
    static const char *getWindowIconName(int index);
    static RE_Icon *getWindowIcon(int index);

    // Text selections: the primary one (null or empty name) and the named
    // clipboards, whose atoms are "VonkClip_" + name. Only XA_STRING text
    // is offered and accepted. Putting text on a clipboard also puts it on
    // the primary selection, and claims both for the selection window.
    void setSelection(const UT_CharString &text, const char *name);
    // The text of the clipboard, or of the primary selection when the
    // clipboard has no owner; empty when nothing can be had. Text the
    // program owns comes from its table without a conversion. Otherwise the
    // owner is asked and its answer awaited for at most the selection
    // timeout, dispatching every other event meanwhile; an owner that sends
    // the text in parts (INCR) is read to the end, each part awaited for at
    // most the timeout. A text above theMaxSelectionBytes is not read.
    // Without fallBack only the named clipboard is asked: one without an
    // owner reads as empty, whatever the primary selection holds.
    void getSelection(UT_CharString &text, const char *name, bool fallBack = true);
    // The table entry of the name, added on first use (storing the text
    // when store is set). Without store, owned tells whether the selection
    // window owns the selection and text becomes the stored text then, else
    // empty. 0 when the atom cannot be had.
    RE_XID lookupSelection(const char *name, bool &owned, UT_CharString &text, bool store);
    RE_XID getSelectionWindow() const { return mySelectionWindow; }
    // How long getSelection waits for the owner's answer, in milliseconds.
    void setSelectionTimeout(int milliseconds) { mySelectionTimeout = milliseconds; }
    int getSelectionTimeout() const { return mySelectionTimeout; }
    static constexpr int theDefaultSelectionTimeout = 2000;
    static constexpr unsigned long theMaxSelectionBytes = 16UL << 20;

    // The registry of RE windows by X window id.
    void addWindow(RE_Window *window);
    void removeWindow(RE_Window *window);
    RE_Window *findWindow(RE_XID id) const;
    int getNumWindows() const { return int(myWindows.size()); }
    // The owner of the registered window under the pointer, else 0.
    MSG_Address getWindowUnderPointer(RE_Window *excluded);
    // Posts REFRESH to the owner of every registered window that is not a
    // basic child window.
    void refreshWindows();

    void pushModal(RE_Window *window);
    // Pops only when the window is on top of the stack.
    void popModal(RE_Window *window);
    RE_Window *getModal() const { return myModal.empty() ? nullptr : myModal.back(); }
    int getNumModal() const { return int(myModal.size()); }
    bool isInputBlocked(RE_Window *window) const;
    void keepOnTop(RE_Window *window);

    // A window with an X window grabs the pointer; null releases it.
    void grabPointer(RE_Window *window);
    bool isPointerGrabbed() const { return myPointerGrabbed; }
    // The window holds the keyboard (the viewer's full screen); null ends
    // it. Keys go to the window, except while a dialog that took the focus
    // when it appeared is up: that dialog has them, as without the grab.
    bool grabKeyboard(RE_Window *window);

    // A cursor number that replaces every window's own (-1 ends it).
    void setCursorOverride(int cursor);
    int getCursorOverride() const { return myCursorOverride; }
    void applyCursor(RE_BaseWindow *window);
    // The cursor object of a number on an X screen (-1 the default one).
    RE_Cursor *getCursorObject(int number, int xscreen) const;

    // Geometry of any window: 0x80000000 keeps x or y, a size of 0 or less
    // keeps the size; sizes are clamped by the window. Nothing when all four
    // are the current ones.
    static void moveResizeWindow(RE_BaseWindow *window, int x, int y, int width, int height);

    RE_XID getDeleteAtom() const { return myDeleteAtom; }
    RE_XID getQuitAtom() const { return myQuitAtom; }
    const RE_EventTranslator &getTranslator() const { return myTranslator; }

    // The window-manager icon of top-level windows: the icon code installs
    // a look-up of a registered icon by name that fills in its pixmap and
    // mask for an X screen and answers whether it found the icon. Without
    // one (null, the start) windows get no icon.
    typedef bool (*WMIconLookup)(const char *name, int xscreen, RE_XID &pixmap, RE_XID &mask);
    static void setWMIconLookup(WMIconLookup lookup);
    static WMIconLookup getWMIconLookup();

private:
    // No rows: the server handles no message (tests/OP/data/handlers.txt).
    static const MSG_Handlers<RE_Server> theHandlers;

    explicit RE_Server(const char *display);

    void initVisuals();
    bool findStandardColormap(int screen);
    void createStandardColormap(int screen);
    RE_XVisualInfo *lookupVisual(unsigned long id, int screen) const;
    void post(RE_Event *event, RE_Window *window);

    void handleKey(XEvent &event);
    // The mapped dialog that has the X focus (one that took it when it
    // appeared), else null.
    RE_Window *focusedDialog() const;
    // Takes the keys held from the server's keymap report.
    void handleKeymap(XEvent &event);
    void handleButton(XEvent &event);
    void handleMotion(XEvent &event);
    void handleCrossing(XEvent &event);
    void handleExpose(XEvent &event);
    void handleUnmap(XEvent &event);
    void handleMap(XEvent &event);
    void handleReparent(XEvent &event);
    void handleGravity(XEvent &event);
    void handleConfigure(XEvent &event);
    void handleClientMessage(XEvent &event);
    void handleMappingNotify(XEvent &event);
    // Serves another client's request for one of the program's selections.
    void handleSelectionRequest(XEvent &event);
    // Sends the next part of a text served in parts when the requestor has
    // deleted the last one.
    void handleSelectionProperty(XEvent &event);
    // Registers the window-manager icons; true.
    static bool registerWindowIcons();

    std::map<RE_XID, RE_Window *> myWindows;
    std::deque<RE_Window *> myModal;
    bool mySharedMemory = false;
    int myNumScreens = 0;
    int myNumXScreens = 0;
    std::vector<std::pair<int, int>> myScreenSizes;
    std::vector<RE_Cursor *> myCursors;
    int myCursorOverride = -1;
    RE_FontList *myFontList = nullptr;
    char *myDisplayName = nullptr;
    Display *myDisplay = nullptr;
    // Per X screen: the chosen visual (freed with XFree) and the standard
    // colormap record (ours).
    std::vector<std::pair<RE_XVisualInfo *, RE_XColormapInfo *>> myVisuals;
    RE_MSGGenerator *myGenerator = nullptr;
    MSG_OwnedInterface<RE_Server> myInterface;
    RE_EventTranslator myTranslator;
    bool myPointerGrabbed = false;
    // The window that holds the keyboard, or null.
    RE_Window *myKeyboardGrab = nullptr;
    // The server sends a held key's repeats as presses alone (XKB's
    // detectable auto-repeat), and the keys held by X key code.
    bool myDetectableRepeat = false;
    std::bitset<256> myHeldKeys;
    RE_XID mySelectionWindow = 0;
    struct SelectionKeyLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const;
    };
    // Selection key -> (atom, the text last put on it).
    std::map<UT_CharString, std::pair<RE_XID, UT_CharString>, SelectionKeyLess> mySelections;
    int mySelectionTimeout = theDefaultSelectionTimeout;
    // A text served in parts (INCR) to the property of a requestor window:
    // how much of it is sent, and when the requestor last took a part.
    struct SelectionSend
    {
        RE_XID requestor;
        RE_XID property;
        UT_CharString text;
        size_t sent;
        std::chrono::steady_clock::time_point active;
    };
    std::vector<SelectionSend> mySelectionSends;
    RE_XID myDeleteAtom = 0;
    RE_XID myQuitAtom = 0;
    bool myCursorTableMade = false;
};

#endif
