/*
 * Ties the text of a window request to the object that carries it. One table maps each keyword to
 * a type code and a maker function, and a second maps the words for sides to their codes. Both
 * constructors that take a type code bind the object to the first table, where its keyword is
 * looked up later. The two side lookups serve the placement options, one for reading them and one
 * for writing them.
 */
#include "UI_WindowAction.h"

#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowActionTargetFileName.h"

namespace {

// Takes the type code as an argument because one class can serve several rows, as
// UI_WindowActionOpen does for both open types.
template <typename T>
MSG_Message *
make(int type)
{
    return new T(type);
}

typedef UI_WindowAction W;

const MSG_SubTypeTable::Entry theTypes[] = {
    {"window_open", W::WINDOW_OPEN, make<UI_WindowActionOpen>},
    {"window_open_internal", W::WINDOW_OPEN_INTERNAL, make<UI_WindowActionOpen>},
    {"window_close", W::WINDOW_CLOSE, make<UI_WindowActionTarget>},
    {"window_close_all_children", W::WINDOW_CLOSE_ALL_CHILDREN, make<UI_WindowAction>},
    {"window_minimize", W::WINDOW_MINIMIZE, make<UI_WindowActionTarget>},
    {"window_maximize", W::WINDOW_MAXIMIZE, make<UI_WindowActionTarget>},
    {"window_restore", W::WINDOW_RESTORE, make<UI_WindowActionTarget>},
    {"window_move", W::WINDOW_MOVE, make<UI_WindowActionMove>},
    {"window_save_layout", W::WINDOW_SAVE_LAYOUT, make<UI_WindowActionTargetFileName>},
    {"window_restore_default_layout", W::WINDOW_RESTORE_DEFAULT_LAYOUT, make<UI_WindowAction>},
};

// Sides are only looked up by word or code, so no row has a maker. Corner codes are sets of edges:
// topleft is 1 | 4 = 5.
const MSG_SubTypeTable::Entry theSides[] = {
    {"top", W::TOP, nullptr},
    {"bottom", W::BOTTOM, nullptr},
    {"left", W::LEFT, nullptr},
    {"right", W::RIGHT, nullptr},
    {"topleft", W::TOPLEFT, nullptr},
    {"topright", W::TOPRIGHT, nullptr},
    {"bottomleft", W::BOTTOMLEFT, nullptr},
    {"bottomright", W::BOTTOMRIGHT, nullptr},
    {"as_is", W::AS_IS, nullptr},
};
const MSG_SubTypeTable theSideTable("ui_window_action", "UI_Window side", 0, theSides);

} // namespace

const MSG_SubTypeTable UI_WindowAction::theTable("ui_window_action", "UI_Window action",
                                                 W::NO_TYPE, theTypes);

UI_WindowAction::UI_WindowAction(int type)
{
    setSubType(theTable, type);
}

UI_WindowAction::UI_WindowAction(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

UI_WindowAction::UI_WindowAction(const UI_WindowAction &other)
    : MSG_Family(other)
{
}

UI_WindowAction::~UI_WindowAction() = default;

bool
UI_WindowAction::isRequest() const
{
    return true;
}

UI_WindowAction *
UI_WindowAction::clone() const
{
    return new UI_WindowAction(*this);
}

const char *
UI_WindowAction::getTypeKeyword() const
{
    return theTable.getName(getType());
}

bool
UI_WindowAction::sideFromName(const char *word, Side &side)
{
    int code = 0;
    if (!theSideTable.findCode(word, code))
        return false;
    // Set only after the word was found, so the caller's value survives an unknown word.
    side = Side(code);
    return true;
}

bool
UI_WindowAction::sideName(int side, const char *&word)
{
    // A set of edges outside the nine rows, such as TOP | BOTTOM = 3, has no word.
    const char *name = theSideTable.findName(side);
    if (!name)
        return false;
    word = name;
    return true;
}
