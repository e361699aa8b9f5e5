/*
 * Chooses the editor page for a preference row: the editor code decides first, and the value type
 * counts only for a plain row.
 */
#include "PREFUI_Page.h"

#include "PREF_Template.h"

int
PREFUI_Page::choose(int kind, int type)
{
    switch (kind)
    {
    case 0:
    case 1:
    case 2: return FILE;
    case 3: return USERTIME;
    case 4: return HOTKEY;
    case PREF_Template::FLAGS_GLOBAL: return GLOBAL;
    // Leaves the switch, so that a plain COLOR row, say, reaches the type switch below.
    case PREF_Template::FLAGS_NONE: break;
    default: return EMPTY;
    }
    switch (type)
    {
    case PREF_Template::FLOAT:
    case PREF_Template::INT: return NUMBER;
    case PREF_Template::TOGGLE: return BOOL;
    case PREF_Template::STRING:
    case PREF_Template::STRING_LIST: return STRING;
    case PREF_Template::PATH: return FILE;
    case PREF_Template::COLOR: return COLOR;
    default: return EMPTY;
    }
}
