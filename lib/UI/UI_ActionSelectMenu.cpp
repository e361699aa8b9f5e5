/*
 * Carries a menu entry's name as the single argument of an action, written in braces and read back
 * as word 1.
 */
#include "UI_ActionSelectMenu.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

UI_ActionSelectMenu::UI_ActionSelectMenu(int type) : UI_Action(type)
{
}

UI_ActionSelectMenu::UI_ActionSelectMenu(const MSG_Address &sender, int type)
    : UI_Action(sender, type)
{
}

UI_ActionSelectMenu::~UI_ActionSelectMenu() = default;

void
UI_ActionSelectMenu::saveToString(UT_CharString &out) const
{
    UI_Action::saveToString(out);
    // The braces keep a name with spaces together as one word.
    MSG_WordWriter(out).braced(getName());
}

bool
UI_ActionSelectMenu::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(2))
        return false;
    setName(in.word(1));
    return true;
}
