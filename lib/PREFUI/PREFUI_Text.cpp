/*
 * Converts between the texts stored for preferences and the forms the value editors show. The
 * methods are static and share no state: parse methods report a bad text by their result, and
 * their counterparts build the text to store. File values and keystrokes also have a display form
 * for the list, which is not meant to be parsed back.
 */
#include "PREFUI_Text.h"

#include "PREF_Value.h"
#include "RE_Keys.h"
#include "UI_HotKey.h"
#include "UI_HotKeyMgr.h"
#include "UT_Color.h"
#include "UT_String.h"
#include "UT_UserTime.h"

#include <climits>
#include <cmath>
#include <cstring>

bool
PREFUI_Text::parseNumber(const char *text, float &out)
{
    // Parsed into a local so that a failure leaves out as it was.
    float value = 0.0f;
    if (!UTparseFloat(text, &value, true) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool
PREFUI_Text::numberText(int type, float value, UT_CharString &out)
{
    if (!std::isfinite(value))
        return false;
    if (type == 1)
    {
        // Truncation gives 3 for 3.9 and -3 for -3.9. The range is tested in double, which holds
        // INT_MAX exactly where a float would round it up to 2147483648; converting an
        // out-of-range value to int is undefined.
        double whole = std::trunc(double(value));
        if (whole < double(INT_MIN) || whole > double(INT_MAX))
            return false;
        out = UTintToText(int(whole));
        return true;
    }
    out = UTfloatToText(value);
    return true;
}

bool
PREFUI_Text::parseBool(const char *text, int &item)
{
    bool on = false;
    if (!UTparseBool(text, &on))
        return false;
    item = on ? 1 : 0;
    return true;
}

const char *
PREFUI_Text::boolText(int item)
{
    return item == 1 ? "on" : "off";
}

const char *
PREFUI_Text::boolLabel(int item)
{
    return item == 1 ? "Value is ON" : "Value is OFF";
}

bool
PREFUI_Text::parseColor(const char *text, float rgb[3], int &space)
{
    UT_Color color;
    if (!text || !PREF_Value::parseColor(text, color))
        return false;
    // The space must be read before setType, which replaces it with RGB.
    space = color.getType();
    color.setType(UT_Color::RGB);
    color.getValue(rgb[0], rgb[1], rgb[2]);
    return true;
}

void
PREFUI_Text::colorText(const float rgb[3], const char *stored, UT_CharString &out)
{
    UT_Color color(UT_Color::RGB, rgb[0], rgb[1], rgb[2]);
    UT_Color old;
    if (stored && PREF_Value::parseColor(stored, old) && old.getType() != UT_Color::RGB)
    {
        // The same colour as stored keeps its text: a grey keeps its hue.
        if (old == color)
        {
            out.clear();
            old.toString(out);
            return;
        }
        // A changed colour is converted to the stored space before it is written; a stored RGB or
        // unreadable text skips this block and is written as RGB.
        color.setType(old.getType());
    }
    out.clear();
    color.toString(out);
}

// The outputs are path, then manager: the reverse of their order in the text and in the arguments
// of joinFile.
bool
PREFUI_Text::splitFile(const char *text, UT_CharString &path, UT_CharString &manager)
{
    path.clear();
    manager.clear();
    if (!text || !*text || !PREF_Value::parsePathWithManager(text, path, manager))
    {
        path.clear();
        manager.clear();
        return false;
    }
    return true;
}

void
PREFUI_Text::joinFile(const char *manager, const char *path, UT_CharString &out)
{
    // A null part becomes empty but the bar is still written, so two nulls give "|".
    out = manager ? manager : "";
    out.append('|');
    out.append(path ? path : "");
}

void
PREFUI_Text::fileCell(const char *text, UT_CharString &out)
{
    UT_CharString path, manager;
    out = "";
    if (!splitFile(text, path, manager))
        return;
    out.append(path);
    out.append(" (filemgr: ");
    out.append(manager);
    out.append(')');
}

void
PREFUI_Text::browserMode(int kind, bool &directoryOnly, bool &managerFixed)
{
    // Code 0 restricts the browser to directories, 1 fixes the manager, 2 does both and other
    // codes do neither.
    directoryOnly = kind == 0 || kind == 2;
    managerFixed = kind == 1 || kind == 2;
}

int
PREFUI_Text::parseUserTime(const char *text)
{
    UT_UserTime style;
    if (!text || !style.setStyle(text))
        return 0;
    return style.getStyle();
}

const char *
PREFUI_Text::userTimeText(int item)
{
    const char *token = UT_UserTime::styleToken(item);
    return token ? token : UT_UserTime::styleToken(0);
}

const char *
PREFUI_Text::userTimeLabel(int item)
{
    const char *label = UT_UserTime::styleLabel(item);
    return label ? label : UT_UserTime::styleLabel(0);
}

bool
PREFUI_Text::parseHotKey(const char *text, bool &ctrl, bool &shift, bool &alt,
                         UT_CharString &key)
{
    // Reset first, so that each failing return leaves the modifiers off and the key empty.
    ctrl = shift = alt = false;
    key = "";
    UI_HotKey stroke;
    const char *name = nullptr;
    if (!text || !UI_HotKeyMgr::parseKeyStroke(stroke, UT_CharString(text)) ||
        !(name = REgetKeyName(stroke.getKey())))
        return false;
    ctrl = stroke.isCtrl();
    shift = stroke.isShift();
    alt = stroke.isAlt();
    key = name;
    return true;
}

void
PREFUI_Text::composeHotKey(bool ctrl, bool shift, bool alt, const char *key, UT_CharString &out)
{
    out = "";
    if (!key || !*key)
        return;
    // Ctrl and Alt with F5 give "CA-F5"; F5 alone gives "-F5", as the dash is written even without
    // modifiers.
    if (ctrl)
        out.append('C');
    if (shift)
        out.append('S');
    if (alt)
        out.append('A');
    out.append('-');
    out.append(key);
}

void
PREFUI_Text::hotKeyDisplay(const char *text, UT_CharString &out)
{
    out = "";
    if (!text || std::strlen(text) < 2)
        return;
    for (const char *p = text; *p; ++p)
    {
        switch (*p)
        {
        case 'C': out.append("Ctrl-"); break;
        case 'S': out.append("Shift-"); break;
        case 'A': out.append("Alt-"); break;
        // The first dash ends the modifiers and the rest is copied as it stands, so letters within
        // the key name are not expanded: "CA-F5" becomes "Ctrl-Alt-F5".
        case '-': out.append(p + 1); return;
        default: out = "Unparseable hot key"; return;
        }
    }
}
