#include "EXEC_Notify.h"

#include "EXEC_ErrorNotify.h"
#include "MSG_MessageFactory.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cstring>

namespace {

const char *const theTypeName = "exec_notify";

// The sub-type table, searched in this order.
const struct
{
    const char *name;
    int code;
} theTypes[] = {
    {"alldone", EXEC_Notify::ALLDONE},
    {"error", EXEC_Notify::ERROR},
    {"userabort", EXEC_Notify::USERABORT},
    {"execbegin", EXEC_Notify::EXECBEGIN},
    {"executing", EXEC_Notify::EXECUTING},
    {"execcaching", EXEC_Notify::EXECCACHING},
    {"execend", EXEC_Notify::EXECEND},
    {"unknown", EXEC_Notify::UNKNOWN},
};

// The code of a name a message may carry (codes 0 to 6), or -1.
int
readableCode(const char *word)
{
    for (const auto &t : theTypes)
        if (t.code != EXEC_Notify::UNKNOWN && std::strcmp(t.name, word) == 0)
            return t.code;
    return -1;
}

} // namespace

EXEC_Notify::EXEC_Notify(int type)
    : myType(type), myRequestNumber(0)
{
}

EXEC_Notify::EXEC_Notify(const MSG_Address &sender, int type)
    : MSG_Message(sender), myType(type), myRequestNumber(0)
{
}

EXEC_Notify::~EXEC_Notify() = default;

const char *
EXEC_Notify::getTypeName() const
{
    return theTypeName;
}

bool
EXEC_Notify::isRequest() const
{
    return true;
}

const char *
EXEC_Notify::getSubTypeName(int type)
{
    for (const auto &t : theTypes)
        if (t.code == type)
            return t.name;
    return "";
}

void
EXEC_Notify::saveToString(UT_CharString &out) const
{
    const char *name = getSubTypeName(myType);
    out.append(*name ? name : getSubTypeName(UNKNOWN));
    out.append(' ');
    out.append(UTuintToText(myRequestNumber));
}

bool
EXEC_Notify::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
        return false;
    unsigned number;
    if (!UTparseUInt(words[1], &number))
        return false;
    myRequestNumber = number;
    return true;
}

MSG_Message *
EXEC_Notify::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        MSG_Message::addError(1, theTypeName);
        return nullptr;
    }
    int code = readableCode(words[0]);
    if (code < 0)
    {
        MSG_Message::addError(2, theTypeName, words[0]);
        return nullptr;
    }
    EXEC_Notify *notify = code == ERROR ? new EXEC_ErrorNotify(code) : new EXEC_Notify(code);
    if (!notify)
        return nullptr;
    if (!notify->loadFromString(words))
    {
        delete notify;
        return nullptr;
    }
    return notify;
}

bool
EXEC_Notify::start()
{
    return MSG_MessageFactory::addType(theTypeName, &EXEC_Notify::create);
}

void
EXEC_Notify::stop()
{
    if (MSG_MessageFactory::get())
        MSG_MessageFactory::removeType(theTypeName);
}
