/*
 * Turns preference requests into text and back. The sub-type table links each name to a code and a
 * maker function; start registers createFromWords under the type name, and from then on text of
 * that type is made into objects through the table. The object then reads its own words in
 * loadFromString, and saveToString writes the same form again.
 */
#include "PREF_Action.h"

#include "MSG_MessageFactory.h"
#include "PREF_ActionValue.h"

static const char *const theTypeName = "pref_action";

// Gives the table one plain function per class. The code is passed in because one class can serve
// several entries: beginbloc and endbloc both make a PREF_Action.
template <class T>
static MSG_Message *
makeAction(int code)
{
    return new T(code);
}

// The sub-type table: name, code and the class that text makes. "unknown"
// names the uninitialised code, which no action may carry.
static const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"beginbloc", PREF_Action::BEGIN_BLOC, makeAction<PREF_Action>},
    {"endbloc", PREF_Action::END_BLOC, makeAction<PREF_Action>},
    {"setvalue", PREF_Action::SET_VALUE, makeAction<PREF_ActionValue>},
    {"unknown", PREF_Action::UNKNOWN, nullptr},
};

const MSG_SubTypeTable PREF_Action::theTable(theTypeName, "PREF Action", PREF_Action::UNKNOWN,
                                             theSubTypes);

PREF_Action::PREF_Action(int subType)
{
    setSubType(theTable, subType);
}

PREF_Action::PREF_Action(const MSG_Address &sender, int subType, const char *path)
    : MSG_Family(sender), myPath(path)
{
    setSubType(theTable, subType);
}

PREF_Action::~PREF_Action() = default;

const char *
PREF_Action::typeName()
{
    return theTypeName;
}

bool
PREF_Action::isRequest() const
{
    return true;
}

const char *
PREF_Action::getSubTypeName() const
{
    return theTable.getName(getSubType());
}

void
PREF_Action::saveToString(UT_CharString &out) const
{
    // The braces keep a path with blanks, such as User Interface/Worksheet, together as one word
    // when the text is read back.
    theTable.appendName(getSubType(), out);
    out.append(" {");
    out.append(myPath);
    out.append('}');
}

bool
PREF_Action::loadFromString(const MSG_WordList &words)
{
    // Word 0 is the sub type and word 1 the path. Words after these are ignored here, and on
    // failure the old path stays.
    if (words.size() < 2)
    {
        MSG_Message::addError(0, theTypeName, getSubTypeName(), 1);
        return false;
    }
    myPath = words[1];
    return true;
}

MSG_Message *
PREF_Action::createFromWords(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
PREF_Action::start()
{
    return MSG_MessageFactory::addType(theTypeName, &PREF_Action::createFromWords);
}

void
PREF_Action::stop()
{
    MSG_MessageFactory::removeType(theTypeName);
}
