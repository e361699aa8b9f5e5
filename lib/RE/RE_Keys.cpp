/*
 * Translates between key codes, key names and characters through one constant table, in which a
 * code's entry sits at index code minus one. Lookups by text or character scan from the front and
 * turn the index they stop at back into a code, with 0 meaning no match.
 */
#include "RE_Keys.h"

#include <cstring>

namespace {
// In code order: entry i holds the name of code i + 1.
const char *const theKeyNames[RE_NUM_KEYS] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "`", "~", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")",
    "-", "_", "=", "+", "{", "}", "[", "]",
    "\\", "|", ";", ":", "'", "\"", ",", "<", ".", ">", "/", "?",
    "BRK", "STP", "CAP",
    "LALT", "RALT", "LCTRL", "RCTRL", "RSHFT", "LSHFT",
    "ESC", "TAB", "enter", " ", "linefeed", "backspace",
    "leftarrow", "downarrow", "rightarrow", "uparrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PRNTSCRN", "SCRLLOCK", "PAUSE", "INS", "HOME", "PAGEUP", "DELETE", "END",
    "PAGEDOWN", "NUMLOCK",
    "PAD0", "PAD1", "PAD2", "PAD3", "PAD4", "PAD5", "PAD6", "PAD7", "PAD8", "PAD9",
    "PADPER", "PADMINUS", "PADSLASH", "PADASTER", "PASPLUS",
};
} // namespace

const char *
REgetKeyName(int key)
{
    // Both ends are checked because code 0 would read index -1 and code 125 would read past the
    // last entry.
    if (key < 1 || key > RE_NUM_KEYS)
        return nullptr;
    return theKeyNames[key - 1];
}

int
REgetKeyByName(const char *name)
{
    if (!name)
        return 0;
    for (int i = 0; i < RE_NUM_KEYS; ++i)
        if (std::strcmp(theKeyNames[i], name) == 0)
            return i + 1;
    return 0;
}

int
REgetKeyByChar(int c)
{
    // The table holds letters in lower case only, so 'A' (65) becomes 'a' (97) and gives code 1.
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    if (c < 32 || c > 126)
        return 0;
    // The single-character names lie in codes 1-68 and 81 (the blank).
    if (c == ' ')
        return RE_KEY_SPACE;
    for (int i = 0; i < 68; ++i)
        if (theKeyNames[i][0] == c && theKeyNames[i][1] == '\0')
            return i + 1;
    return 0;
}
