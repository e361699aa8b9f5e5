/*
 * Carries the target address of a window request and turns it into text and back. saveToString
 * lets the base write its part and adds the address's name in braces; loadFromString takes that
 * name from the second word, so the two must agree on the order.
 */
#include "UI_WindowActionTarget.h"

#include "MSG_WordWriter.h"
#include "UT_CharString.h"

UI_WindowActionTarget::UI_WindowActionTarget(int type) : UI_WindowAction(type)
{
}

UI_WindowActionTarget::UI_WindowActionTarget(const MSG_Address &sender, int type)
    : UI_WindowAction(sender, type)
{
}

UI_WindowActionTarget::UI_WindowActionTarget(const MSG_Address &sender, int type,
                                             const MSG_Address &target)
    : UI_WindowAction(sender, type), myTarget(target)
{
}

UI_WindowActionTarget::UI_WindowActionTarget(const UI_WindowActionTarget &other) = default;

UI_WindowActionTarget::~UI_WindowActionTarget() = default;

void
UI_WindowActionTarget::saveToString(UT_CharString &out) const
{
    UI_WindowAction::saveToString(out);
    if (myTarget.isNull())
        return;
    out.append(" {");
    myTarget.getName(out);
    out.append('}');
}

bool
UI_WindowActionTarget::loadFromString(const MSG_WordList &words)
{
    // With the keyword alone this succeeds and myTarget keeps the value it had, matching the text
    // saveToString writes for a null target.
    if (words.size() < 2)
        return true;
    return myTarget.fromName(words[1]);
}

UI_WindowAction *
UI_WindowActionTarget::clone() const
{
    return new UI_WindowActionTarget(*this);
}
