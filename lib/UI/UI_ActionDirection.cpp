#include "UI_ActionDirection.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

#include <cstring>

namespace {

const char *const theDirections[] = {"up", "down", "left", "right"};
const int theNumDirections = int(sizeof(theDirections) / sizeof(theDirections[0]));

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
    return direction >= 0 && direction < theNumDirections ? theDirections[direction] : "";
}

bool
UI_ActionDirection::findDirection(const char *word, int &direction)
{
    for (int i = 0; word && i < theNumDirections; ++i)
        if (std::strcmp(word, theDirections[i]) == 0)
        {
            direction = i;
            return true;
        }
    return false;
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
    if (!in.needAtLeast(3))
        return false;
    if (!in.read(1, "direction", "a Direction",
                 [this](const char *w) { return findDirection(w, myDirection); }))
        return false;
    return in.readBool(2, myLarge, "large", "a boolean");
}
