/*
 * Adds a direction and a step size to an action and converts both to and from words. Writing and
 * reading go through one direction table, so a saved message loads back with the same values.
 */
#include "UI_ActionDirection.h"

#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

namespace {

// These rows only pair words with codes; no message is made from them, hence the null factories.
const MSG_SubTypeTable::Entry theDirections[] = {
    {"up", UI_Action::UP, nullptr},
    {"down", UI_Action::DOWN, nullptr},
    {"left", UI_Action::LEFT, nullptr},
    {"right", UI_Action::RIGHT, nullptr},
};
const MSG_SubTypeTable theDirectionTable("ui_action", "UI Action Direction", -1, theDirections);

} // namespace

UI_ActionDirection::UI_ActionDirection(int type) : UI_Action(type)
{
}

UI_ActionDirection::UI_ActionDirection(const MSG_Address &sender, int type, int direction,
                                       bool large)
    : UI_Action(sender, type), myDirection(direction), myLarge(large)
{
}

UI_ActionDirection::~UI_ActionDirection() = default;

const char *
UI_ActionDirection::getDirectionName(int direction)
{
    return theDirectionTable.getName(direction);
}

bool
UI_ActionDirection::findDirection(const char *word, int &direction)
{
    return theDirectionTable.findCode(word, direction);
}

void
UI_ActionDirection::saveToString(UT_CharString &out) const
{
    UI_Action::saveToString(out);
    MSG_WordWriter(out).word(getDirectionName(myDirection)).boolean(myLarge);
}

bool
UI_ActionDirection::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    // Three words are needed because the keyword counts as word 0: in "pan left true" the
    // direction is word 1 and the boolean word 2.
    if (!in.needAtLeast(3))
        return false;
    if (!in.read(1, "direction", "a Direction",
                 [this](const char *w) { return findDirection(w, myDirection); }))
        return false;
    return in.readBool(2, myLarge, "large", "a boolean");
}
