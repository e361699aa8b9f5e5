/*
 * Writes and reads a move request as its target address followed by the placement options. Both
 * directions must keep that order, and the options themselves are left to the placement base
 * class.
 */
#include "UI_WindowActionMove.h"

#include "MSG_WordReader.h"
#include "UT_CharString.h"

UI_WindowActionMove::UI_WindowActionMove(int type) : UI_WindowActionPlacement(type)
{
}

UI_WindowActionMove::UI_WindowActionMove(const MSG_Address &sender, int type)
    : UI_WindowActionPlacement(sender, type)
{
}

UI_WindowActionMove::UI_WindowActionMove(const MSG_Address &sender, int type,
                                         const MSG_Address &target)
    : UI_WindowActionPlacement(sender, type), myTarget(target)
{
}

UI_WindowActionMove::UI_WindowActionMove(const UI_WindowActionMove &other) = default;

UI_WindowActionMove::~UI_WindowActionMove() = default;

void
UI_WindowActionMove::saveToString(UT_CharString &out) const
{
    UI_WindowAction::saveToString(out);
    out.append(" {");
    myTarget.getName(out);
    out.append('}');
    savePlacement(out);
}

bool
UI_WindowActionMove::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(2))
        return false;
    if (!myTarget.fromName(in.word(1)))
        return false;
    // Word 1 was the target, so the options start at word 2. An unreadable target returns before
    // this call and leaves the placement as it was.
    return loadPlacement(words, 2);
}

UI_WindowAction *
UI_WindowActionMove::clone() const
{
    return new UI_WindowActionMove(*this);
}
