#include "EXEC_Notify.h"

#include "EXEC_ErrorNotify.h"
#include "MSG_MessageFactory.h"
#include "UT_CharString.h"
#include "UT_String.h"

namespace {

const char *const theTypeName = "exec_notify";

template <class T>
MSG_Message *
makeNotify(int code)
{
    return new T(code);
}

// The sub-type table, searched in this order: name, code and the class
// that text makes. "unknown" is only written, for a code without a name.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"alldone", EXEC_Notify::ALLDONE, makeNotify<EXEC_Notify>},
    {"error", EXEC_Notify::ERROR, makeNotify<EXEC_ErrorNotify>},
    {"userabort", EXEC_Notify::USERABORT, makeNotify<EXEC_Notify>},
    {"execbegin", EXEC_Notify::EXECBEGIN, makeNotify<EXEC_Notify>},
    {"executing", EXEC_Notify::EXECUTING, makeNotify<EXEC_Notify>},
    {"execcaching", EXEC_Notify::EXECCACHING, makeNotify<EXEC_Notify>},
    {"execend", EXEC_Notify::EXECEND, makeNotify<EXEC_Notify>},
    {"unknown", EXEC_Notify::UNKNOWN, nullptr},
};

} // namespace

const MSG_SubTypeTable EXEC_Notify::theTable(theTypeName, "EXEC Notify", EXEC_Notify::UNKNOWN,
                                             theTypes);

EXEC_Notify::EXEC_Notify(int type)
    : myRequestNumber(0)
{
    setSubType(theTable, type);
}

EXEC_Notify::EXEC_Notify(const MSG_Address &sender, int type)
    : MSG_Family(sender), myRequestNumber(0)
{
    setSubType(theTable, type);
}

EXEC_Notify::~EXEC_Notify() = default;

bool
EXEC_Notify::isRequest() const
{
    // A report ends with whom it is addressed to: a node that hears a
    // step's progress tells its own listeners, and nothing passes it on.
    return false;
}

const char *
EXEC_Notify::getSubTypeName(int type)
{
    return theTable.getName(type);
}

void
EXEC_Notify::saveToString(UT_CharString &out) const
{
    const char *name = getSubTypeName(getType());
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
