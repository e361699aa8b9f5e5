#ifndef PREFUI_Text_h
#define PREFUI_Text_h

#include "UT_CharString.h"

// The text forms the preference editor reads from pending texts and writes
// back into them: numbers, on/off, colours, file values with their file
// manager, time display styles and keystrokes. No widget is involved, so
// what a value editor shows and writes is decided here.
//
// The codes are those of PREF_Template (0 float, 1 integer, ...), never
// those of UT_Value.
class PREFUI_Text
{
public:
    // A pending number: the leading number of the text (trailing text
    // allowed); false, out untouched, for no number or one beyond the range
    // of a float.
    static bool parseNumber(const char *text, float &out);
    // The text written back for a number of the type: an integer (type 1)
    // truncated toward zero, in decimal; any other type "%g". False, out
    // untouched, when the number does not fit (not finite, or beyond the
    // range of an integer).
    static bool numberText(int type, float value, UT_CharString &out);

    // Menu item of an on/off text: 1 on, 0 off; false when the text is none
    // of the words of UTparseBool.
    static bool parseBool(const char *text, int &item);
    // "on" for item 1, else "off".
    static const char *boolText(int item);
    // "Value is ON" for item 1, else "Value is OFF".
    static const char *boolLabel(int item);

    // A preference colour made RGB for the editor; space is the colour
    // space the text names. False for a text that is no colour.
    static bool parseColor(const char *text, float rgb[3], int &space);
    // Writes the edited RGB components back in the colour space of the
    // stored text, so that a colour's meaning does not change with its
    // space. When the stored text is no colour, the RGB form.
    static void colorText(const float rgb[3], const char *stored, UT_CharString &out);

    // "manager|path": false, both cleared, unless exactly two parts.
    static bool splitFile(const char *text, UT_CharString &path, UT_CharString &manager);
    static void joinFile(const char *manager, const char *path, UT_CharString &out);
    // The list's cell of a file value: "path (filemgr: manager)", or empty
    // when the text does not split.
    static void fileCell(const char *text, UT_CharString &out);
    // What the file browser lets the user change for an editor code: the
    // file list and "File:" field (directoryOnly disables them) and the
    // file manager menu (managerFixed disables it).
    static void browserMode(int kind, bool &directoryOnly, bool &managerFixed);

    // The menu index of a time display style name; 0 for an unknown name.
    static int parseUserTime(const char *text);
    // The style name of a menu index ("frames", ...); "frames" outside.
    static const char *userTimeText(int item);
    static const char *userTimeLabel(int item);

    // A stored keystroke: modifier letters C, S, A (any order), "-", a key
    // name of the X layer. False, everything off and the key empty, for a
    // text that names no key.
    static bool parseHotKey(const char *text, bool &ctrl, bool &shift, bool &alt,
                            UT_CharString &key);
    // "C", "S", "A" for the modifiers held, in that order, "-" and the key;
    // the empty text without a key.
    static void composeHotKey(bool ctrl, bool shift, bool alt, const char *key,
                              UT_CharString &out);
    // The list's cell of a keystroke: "Ctrl-", "Shift-", "Alt-" for the
    // letters, then the key; "Unparseable hot key" for any other letter;
    // empty for a text shorter than 2.
    static void hotKeyDisplay(const char *text, UT_CharString &out);
};

#endif
