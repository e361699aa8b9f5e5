/*
 * Carries a change to a named boolean as words of text. Loading fills the name and the mode,
 * saving writes them back in the same order, and applyToggle later works on a boolean that the
 * caller holds.
 */
#include "UI_ActionToggleValue.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"
#include "OS_Printf.h"
#include "UT_String.h"

#include <strings.h>

UI_ActionToggleValue::UI_ActionToggleValue(int type) : UI_Action(type)
{
}

UI_ActionToggleValue::UI_ActionToggleValue(const MSG_Address &sender, int type)
    : UI_Action(sender, type)
{
}

UI_ActionToggleValue::~UI_ActionToggleValue() = default;

void
UI_ActionToggleValue::saveToString(UT_CharString &out) const
{
    UI_Action::saveToString(out);
    const char *mode = myToggle == TOGGLE ? "toggle" : myToggle == ON ? "on" : "off";
    MSG_WordWriter(out).braced(getName()).word(mode);
}

bool
UI_ActionToggleValue::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(3))
        return false;
    // Word 0 is the type keyword, so the name is word 1 and the mode word 2; both exist once the
    // count check has passed.
    setName(in.word(1));
    const char *mode = in.word(2);
    bool on = false;
    if (strcasecmp(mode, "toggle") == 0)
        myToggle = TOGGLE;
    else if (UTparseBool(mode, &on))
        myToggle = on ? ON : OFF;
    else
    {
        // Reported, yet the action stands: it toggles.
        in.reportBadArgument("toggle value", mode, "toggle or a boolean");
        myToggle = TOGGLE;
    }
    return true;
}

bool
UI_ActionToggleValue::applyToggle(bool &target) const
{
    switch (myToggle)
    {
    case TOGGLE:
        target = !target;
        return true;
    case ON:
        // An unchanged target gives false, so turning on what is already on reports no change to
        // the caller.
        if (target)
            return false;
        target = true;
        return true;
    case OFF:
        if (!target)
            return false;
        target = false;
        return true;
    default:
        OS_NOT_REACHED("Bad toggle value");
    }
}
