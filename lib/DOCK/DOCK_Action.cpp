/*
 * Gives docking requests their text form and the helpers to read it back. A static table ties each
 * keyword to a sub-type code and to a function that makes the class holding that sub-type's
 * arguments. Saving looks the keyword up by the code, after which the derived classes append their
 * arguments with the write helpers. Loading in those classes checks the word count first and then
 * parses word by word, reporting the first argument that fails.
 */
#include "DOCK_Action.h"

#include "DOCK_ActionReplace.h"
#include "DOCK_ActionSwap.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_InternalAction.h"
#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cstdarg>

namespace {

// The table stores one of these per class. Only the code is passed, so the arguments start at
// their constructor defaults.
template <typename T>
MSG_Message *
make(int code)
{
    return new T(code);
}

// CHILD_SHUTTER takes no arguments, so the base class itself serves for it. NO_TYPE has no row and
// thus no keyword.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"child_toggle", DOCK_Action::CHILD_TOGGLE, make<DOCK_ActionToggle>},
    {"child_swap", DOCK_Action::CHILD_SWAP, make<DOCK_ActionSwap>},
    {"child_replace", DOCK_Action::CHILD_REPLACE, make<DOCK_ActionReplace>},
    {"child_shutter", DOCK_Action::CHILD_SHUTTER, make<DOCK_Action>},
};

} // namespace

const MSG_SubTypeTable DOCK_Action::theTable("dock_action", "DOCK Action", DOCK_Action::NO_TYPE,
                                             theTypes);

DOCK_Action::DOCK_Action(int subType)
{
    MSG_Message::setSubType(theTable, subType);
}

DOCK_Action::DOCK_Action(const MSG_Address &sender, int subType) : MSG_Family(sender)
{
    MSG_Message::setSubType(theTable, subType);
}

DOCK_Action::DOCK_Action(const DOCK_Action &other) : MSG_Family(other)
{
}

DOCK_Action::~DOCK_Action() = default;

bool
DOCK_Action::isRequest() const
{
    return true;
}

void
DOCK_Action::saveToString(UT_CharString &out) const
{
    saveKeyword(out);
}

DOCK_Action *
DOCK_Action::clone() const
{
    return new DOCK_Action(*this);
}

const char *
DOCK_Action::getSubTypeKeyword() const
{
    return theTable.getName(getSubType());
}

bool
DOCK_Action::registerTypes()
{
    // The second type is registered only when the first call succeeds.
    return MSG_MessageFactory::addType("dock_action", &DOCK_Action::create)
           && MSG_MessageFactory::addType("dock_internal_action", &DOCK_InternalAction::create);
}

void
DOCK_Action::unregisterTypes()
{
    MSG_MessageFactory::removeType("dock_internal_action");
    MSG_MessageFactory::removeType("dock_action");
}

void
DOCK_Action::reportNotReached(const char *file, int line, const char *format, ...)
{
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t", OSreportPath(file),
                  line);
    va_list args;
    va_start(args, format);
    OSverrorPrintf(format, args);
    va_end(args);
}

bool
DOCK_Action::saveKeyword(UT_CharString &out) const
{
    // A hot key or a layout line must not end the program: the action is
    // reported and written as nothing.
    if (getSubType() == NO_TYPE)
    {
        reportNotReached(__FILE__, __LINE__, "Attempting to save uninitialized DOCK Action\n");
        return false;
    }
    // The null of findName tells a code without a row apart; the empty keyword that getName gives
    // for it would be written unnoticed.
    const char *name = theTable.findName(getSubType());
    if (!name)
    {
        reportNotReached(__FILE__, __LINE__, "Don't have %d in type table\n", getSubType());
        return false;
    }
    out.append(name);
    return true;
}

bool
DOCK_Action::checkCount(const MSG_WordList &words, int n) const
{
    // The keyword is words[0] and counts towards n: child_toggle, with one argument, asks for 2.
    // Surplus words are accepted.
    if (int(words.size()) >= n)
        return true;
    addError(0, getTypeName(), getSubTypeKeyword(), n);
    return false;
}

void
DOCK_Action::badArgument(const char *argument, const char *word, const char *into) const
{
    addError(3, getTypeName(), getSubTypeKeyword(), argument, word ? word : "", into);
}

bool
DOCK_Action::readChild(const char *word, DOCK_ChildId &id) const
{
    // The identifier is written only after a creator is found, so a word that fails leaves the
    // caller's value as it was.
    const DOCK_ChildCreator *creator = DOCK_ChildCreator::findByTag(word);
    if (!creator)
    {
        badArgument("child", word, "child tag");
        return false;
    }
    id = creator->getId();
    return true;
}

void
DOCK_Action::writeChild(const DOCK_ChildId &id, UT_CharString &out)
{
    const DOCK_ChildCreator *creator = DOCK_ChildCreator::findById(id);
    out.append(' ');
    // The empty braces hold the argument's place, so that a word after it, such as the source
    // address of child_replace, keeps its position.
    if (!creator || !DOCK_ChildCreator::appendTagWord(creator->getTag(), out, true))
        out.append("{}");
}

void
DOCK_Action::writeAddress(const MSG_Address &address, UT_CharString &out)
{
    out.append(" {");
    address.getName(out);
    out.append('}');
}
