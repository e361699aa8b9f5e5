/*
 * Carries a list of window addresses and turns it into text and back. saveToString writes the
 * type's keyword and then a space and a name for each address; loadFromString reads the same
 * layout.
 */
#include "UI_WindowReturn.h"

#include "UT_CharString.h"

namespace {

MSG_Message *
makeReturn(int type)
{
    return new UI_WindowReturn(type);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"window_list", UI_WindowReturn::WINDOW_LIST, makeReturn},
};
} // namespace

const MSG_SubTypeTable UI_WindowReturn::theTable("ui_window_return", "UI Action",
                                                 UI_WindowReturn::NO_TYPE, theTypes);

UI_WindowReturn::UI_WindowReturn(int type)
{
    setSubType(theTable, type);
}

UI_WindowReturn::UI_WindowReturn(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

UI_WindowReturn::~UI_WindowReturn() = default;

void
UI_WindowReturn::saveToString(UT_CharString &out) const
{
    theTable.appendName(getType(), out);
    for (const MSG_Address &window : myWindows)
    {
        out.append(' ');
        window.getName(out);
    }
}

bool
UI_WindowReturn::loadFromString(const MSG_WordList &words)
{
    // Loading replaces whatever addWindow put in before. After a false return the list holds just
    // the addresses that stood before the bad word. The keyword alone loads as an empty list.
    myWindows.clear();
    for (size_t i = 1; i < words.size(); ++i)
    {
        MSG_Address window;
        if (!window.fromName(words[i]))
            return false;
        myWindows.push_back(window);
    }
    return true;
}

const char *
UI_WindowReturn::getTypeKeyword() const
{
    return theTable.getName(getType());
}
