/*
 * Makes, writes and reads the overlay requests around one table, which ties each keyword to its
 * type code and to the function that makes the message.
 */
#include "IV_Action.h"

#include "MSG_MessageFactory.h"
#include "MSG_WordWriter.h"

namespace {

const char *const theTypeName = "iv_action";

MSG_Message *
makeAction(int code)
{
    return new IV_Action(code);
}

const MSG_SubTypeTable::Entry theTypes[] = {
    {"overlay_open", IV_Action::OVERLAY_OPEN, makeAction},
    {"overlay_close", IV_Action::OVERLAY_CLOSE, makeAction},
    {"overlay_toggle", IV_Action::OVERLAY_TOGGLE, makeAction},
};

} // namespace

const MSG_SubTypeTable IV_Action::theTable(theTypeName, "IV Action", IV_Action::UNKNOWN, theTypes);

IV_Action::IV_Action(int type)
{
    setSubType(theTable, type);
}

IV_Action::IV_Action(const MSG_Address &sender, int type) : MSG_Family(sender)
{
    setSubType(theTable, type);
}

IV_Action::~IV_Action() = default;

bool
IV_Action::isRequest() const
{
    return true;
}

void
IV_Action::saveToString(UT_CharString &out) const
{
    theTable.appendName(getType(), out);
    if (!myOverlayName.isEmpty())
        MSG_WordWriter(out).braced(myOverlayName.buffer());
}

bool
IV_Action::loadFromString(const MSG_WordList &words)
{
    // Exactly two words, keyword and name, set the overlay name. A lone "overlay_close" passes
    // with the name left as it was, while a lone "overlay_open" reports error 0.
    if (words.size() == 2)
    {
        setOverlayName(words[1]);
        return true;
    }
    // Relies on the type having been set before the words are read.
    if (getType() == OVERLAY_CLOSE)
        return true;
    MSG_Message::addError(0, theTypeName, getTypeKeyword(), 2);
    return false;
}

const char *
IV_Action::getTypeKeyword() const
{
    return theTable.getName(getType());
}
