/*
 * Gives the timer's message its text form and makes it known to the message factory. Text comes in
 * through create, which builds a message and lets loadFromString read the single id word that
 * saveToString writes.
 */
#include "MSG_TimerNotify.h"

#include "MSG_MessageFactory.h"
#include "UT_CharString.h"
#include "UT_String.h"

static const char *const theTypeName = "timernotify";

static MSG_Message *
makeNotify(int)
{
    return new MSG_TimerNotify;
}

// The family has one kind and its text no sub-type word: the table only
// tells the family apart for handler tables.
static const MSG_SubTypeTable::Entry theKinds[] = {
    {"timernotify", 0, makeNotify},
};

// The unknown code is -1 and both constructors set code 0, so a new notify already has a known
// kind.
static const MSG_SubTypeTable theTable(theTypeName, "Timer Notify", -1, theKinds);

MSG_TimerNotify::MSG_TimerNotify()
{
    setSubType(theTable, 0);
}

MSG_TimerNotify::MSG_TimerNotify(const MSG_Address &sender)
    : MSG_Message(sender)
{
    setSubType(theTable, 0);
}

const MSG_SubTypeTable &
MSG_TimerNotify::getTable()
{
    return theTable;
}

const char *
MSG_TimerNotify::getTypeName() const
{
    return theTypeName;
}

void
MSG_TimerNotify::saveToString(UT_CharString &out) const
{
    // Ids may be negative after wrapping. With a 32-bit int, -1 is written as 4294967295, and the
    // cast in loadFromString turns it back into -1.
    out.append(UTuintToText(unsigned(myId)));
}

bool
MSG_TimerNotify::loadFromString(const MSG_WordList &words)
{
    if (words.size() != 1)
    {
        // With no sub-type word to name, the type name fills both places in the error.
        MSG_Message::addError(0, theTypeName, theTypeName, 1);
        return false;
    }
    // Parsing goes into a local, so a refused word leaves myId as it was.
    unsigned id;
    if (!UTparseUInt(words[0], &id, false))
        return false;
    myId = int(id);
    return true;
}

MSG_Message *
MSG_TimerNotify::create(const MSG_WordList &words)
{
    MSG_TimerNotify *notify = new MSG_TimerNotify;
    if (!notify->loadFromString(words))
    {
        delete notify;
        return nullptr;
    }
    return notify;
}

bool
MSG_TimerNotify::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &MSG_TimerNotify::create);
}

void
MSG_TimerNotify::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
