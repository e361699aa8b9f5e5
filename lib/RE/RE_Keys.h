#ifndef RE_Keys_h
#define RE_Keys_h

// The key codes of the user interface: 1 to 124, each with a name, and 0 for
// "no key". Key events carry these codes, and hot keys are stored by name.
enum RE_KeyCode
{
    RE_KEY_NONE = 0,
    RE_KEY_A = 1,           // "a" .. "z" are 1 .. 26
    RE_KEY_0 = 27,          // "0" .. "9" are 27 .. 36
    RE_KEY_BRK = 69,
    RE_KEY_STP = 70,
    RE_KEY_CAP = 71,
    RE_KEY_LALT = 72,
    RE_KEY_RALT = 73,
    RE_KEY_LCTRL = 74,
    RE_KEY_RCTRL = 75,
    RE_KEY_RSHFT = 76,
    RE_KEY_LSHFT = 77,
    RE_KEY_ESC = 78,
    RE_KEY_TAB = 79,
    RE_KEY_ENTER = 80,
    RE_KEY_SPACE = 81,
    RE_KEY_LINEFEED = 82,
    RE_KEY_BACKSPACE = 83,
    RE_KEY_LEFTARROW = 84,
    RE_KEY_DOWNARROW = 85,
    RE_KEY_RIGHTARROW = 86,
    RE_KEY_UPARROW = 87,
    RE_KEY_F1 = 88,         // "F1" .. "F12" are 88 .. 99
    RE_KEY_PRNTSCRN = 100,
    RE_KEY_SCRLLOCK = 101,
    RE_KEY_PAUSE = 102,
    RE_KEY_INS = 103,
    RE_KEY_HOME = 104,
    RE_KEY_PAGEUP = 105,
    RE_KEY_DELETE = 106,
    RE_KEY_END = 107,
    RE_KEY_PAGEDOWN = 108,
    RE_KEY_NUMLOCK = 109,
    RE_KEY_PAD0 = 110,      // "PAD0" .. "PAD9" are 110 .. 119
    RE_KEY_PADPER = 120,
    RE_KEY_PADMINUS = 121,
    RE_KEY_PADSLASH = 122,
    RE_KEY_PADASTER = 123,
    RE_KEY_PADPLUS = 124,   // named "PASPLUS"
    RE_NUM_KEYS = 124
};

// The name of a key code, or null when no key has that code.
const char *REgetKeyName(int key);
// The code whose name equals the text exactly (case matters); 0 when none
// does or the text is null.
int REgetKeyByName(const char *name);
// The code of the key whose name is the one printable character c, else 0.
int REgetKeyByChar(int c);

#endif
