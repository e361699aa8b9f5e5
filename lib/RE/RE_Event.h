#ifndef RE_Event_h
#define RE_Event_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

#include <cstdint>

class RE_Window;

// The input-event message of the user interface ("re_event"): key and
// button presses and releases, wheel steps, pointer motion, crossings,
// exposure, map, unmap and geometry changes, close and quit requests. The X
// server connection makes one for each X event it translates and posts it
// to the owner of the window concerned; receivers copy it and make their own.
// It has no text form. Its sub-type table names each kind of event, so that
// handler tables (MSG_Handlers) take input events by code like every other
// family; no name of it makes a message.
class RE_Event : public MSG_Family<RE_Event>
{
public:
    // The family of every event; its codes are the types (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        QUIT = 0,
        CLOSE = 1,
        REDRAW = 2,
        ENTER = 3,
        LEAVE = 4,
        MOVE = 5,
        CONFIGURE = 6,
        UNMAP = 7,
        MAP = 8,
        REFRESH = 9,
        LEFT_PRESS = 10,
        MIDDLE_PRESS = 11,
        RIGHT_PRESS = 12,
        LEFT_RELEASE = 13,
        MIDDLE_RELEASE = 14,
        RIGHT_RELEASE = 15,
        MOTION = 16,
        WHEEL_DOWN = 17,
        WHEEL_UP = 18,
        KEY_PRESS = 19,
        KEY_RELEASE = 20,
        NONE = 21
    };

    enum State
    {
        LEFT_BUTTON = 1,
        MIDDLE_BUTTON = 2,
        RIGHT_BUTTON = 4,
        ALT_KEY = 16,
        SHIFT_KEY = 32,
        CTRL_KEY = 64,
        KEY_REPEAT = 256
    };

    // The empty event: type NONE, no window, state 0, rectangle -1, time 0.
    explicit RE_Event(const MSG_Address &sender);
    // The rectangle form.
    RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state,
             int x, int y, int width = -1, int height = -1, int time = 0);
    // Marks the key form, whose arguments would otherwise read like the
    // rectangle form's.
    struct KeyForm
    {
    };
    // The key form; width and height 0.
    RE_Event(const MSG_Address &sender, int type, RE_Window *window, unsigned state, KeyForm,
             int key, int character, int x, int y, int time);
    // Copies sender and targets, then the key fields of key events and the
    // rectangle of every other type.
    RE_Event(const RE_Event &other);
    RE_Event &operator=(const RE_Event &other) = delete;
    ~RE_Event() override;

    // Appends the fixed word "re_message".
    void saveToString(UT_CharString &out) const override;
    // An internal consistency failure: events have no text form.
    bool loadFromString(const MSG_WordList &words) override;

    // Adds "re_event" to the message registry without a creator, so that no
    // text ever becomes an event; unregisterType removes it.
    static bool registerType();

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    RE_Window *getWindow() const { return myWindow; }
    void setWindow(RE_Window *window) { myWindow = window; }

    // x, y, width and height as one rectangle of four ints.
    int *getRect() { return myRect; }
    const int *getRect() const { return myRect; }
    int getX() const { return myRect[0]; }
    int getY() const { return myRect[1]; }
    int getWidth() const { return myRect[2]; }
    int getHeight() const { return myRect[3]; }
    void setX(int x) { myRect[0] = x; }
    void setY(int y) { myRect[1] = y; }
    void setWidth(int w) { myRect[2] = w; }
    void setHeight(int h) { myRect[3] = h; }

    // A word the toolkit may use for the detail of a hit test; 0 otherwise.
    int getData() const { return myData; }
    void setData(int data) { myData = data; }

    int getTime() const { return myTime; }
    void setTime(int time) { myTime = time; }
    unsigned getState() const { return myState; }
    void setState(unsigned state) { myState = uint16_t(state); }
    int getKey() const { return myKey; }
    int getChar() const { return myChar; }
    void setKey(int key, int character)
    {
        myKey = uint8_t(key);
        myChar = int8_t(character);
    }

    bool isButtonDown() const { return myState & (LEFT_BUTTON | MIDDLE_BUTTON | RIGHT_BUTTON); }
    bool isLeftDown() const { return myState & LEFT_BUTTON; }
    bool isMiddleDown() const { return myState & MIDDLE_BUTTON; }
    bool isRightDown() const { return myState & RIGHT_BUTTON; }
    bool isModifierDown() const { return myState & (ALT_KEY | SHIFT_KEY | CTRL_KEY); }
    bool isAltDown() const { return myState & ALT_KEY; }
    bool isShiftDown() const { return myState & SHIFT_KEY; }
    bool isCtrlDown() const { return myState & CTRL_KEY; }
    bool isRepeat() const { return myState & KEY_REPEAT; }

private:
    RE_Window *myWindow = nullptr;
    int myRect[4] = {-1, -1, -1, -1};
    int myData = 0;
    int myTime = 0;
    uint16_t myState = 0;
    uint8_t myKey = 0;
    int8_t myChar = 0;
};

#endif
