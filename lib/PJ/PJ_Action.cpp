/*
 * Turns the words of a project request into a message object and back into text. create() looks up
 * the first word in the sub-type table, lets the entry's maker build the class for it, then has
 * that object's loadFromString() read the words. Saving runs the other way: saveToString() starts
 * with appendSubType() and writes nothing when the code has no token. Both directions rest on the
 * one table, so a token and its code are paired in a single place.
 */
#include "PJ_Action.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "PJ_ActionFile.h"
#include "PJ_ActionSample.h"
#include "PJ_ActionSampleRange.h"
#include "PJ_ActionUserTime.h"

namespace {

// The table stores a pointer to one instance of this per class. The code is passed on because one
// class can serve several sub-types, as PJ_ActionFile does for 1, 2 and 3.
template <typename T>
MSG_Message *
make(int code)
{
    return new T(code);
}

// Sub-types 4 and 5 have a token but no class: text names them, but no
// message of them can be built.
const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"close", PJ_Action::CLOSE, make<PJ_Action>},
    {"save", PJ_Action::SAVE, make<PJ_ActionFile>},
    {"save_selection", PJ_Action::SAVE_SELECTION, make<PJ_ActionFile>},
    {"merge_custom", PJ_Action::MERGE_CUSTOM, make<PJ_ActionFile>},
    {"set_preview_quality", PJ_Action::SET_PREVIEW_QUALITY, nullptr},
    {"set_preview_size", PJ_Action::SET_PREVIEW_SIZE, nullptr},
    {"set_current_sample", PJ_Action::SET_CURRENT_SAMPLE, make<PJ_ActionSample>},
    {"set_current_sample_reverse", PJ_Action::SET_CURRENT_SAMPLE_REVERSE,
     make<PJ_ActionSample>},
    {"set_current_sample_forward", PJ_Action::SET_CURRENT_SAMPLE_FORWARD,
     make<PJ_ActionSample>},
    {"set_current_sample_begin", PJ_Action::SET_CURRENT_SAMPLE_BEGIN, make<PJ_ActionSample>},
    {"set_current_sample_end", PJ_Action::SET_CURRENT_SAMPLE_END, make<PJ_ActionSample>},
    {"set_sample_range", PJ_Action::SET_SAMPLE_RANGE, make<PJ_ActionSampleRange>},
    {"set_user_time", PJ_Action::SET_USER_TIME, make<PJ_ActionUserTime>},
};

} // namespace

const MSG_SubTypeTable PJ_Action::theTable("pj_action", "PJ Action", PJ_Action::UNKNOWN,
                                           theSubTypes);

PJ_Action::PJ_Action()
{
    setSubType(theTable, UNKNOWN);
}

PJ_Action::PJ_Action(int code)
{
    setSubType(theTable, code);
}

PJ_Action::PJ_Action(const MSG_Address &sender, int code, const char *project)
    : MSG_Family(sender), myProjectName(project ? project : "")
{
    setSubType(theTable, code);
}

PJ_Action::~PJ_Action() = default;

bool
PJ_Action::isRequest() const
{
    return true;
}

const char *
PJ_Action::getSubTypeName() const
{
    return theTable.getName(getType());
}

bool
PJ_Action::appendSubType(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    if (getType() == UNKNOWN)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized PJ Action\n",
                      OSreportPath(__FILE__), __LINE__);
        return false;
    }
    // findName() tells a missing entry apart by null, where getSubTypeName() would give an empty
    // string that could be appended unnoticed.
    const char *name = theTable.findName(getType());
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Don't have %d in type table\n",
                      OSreportPath(__FILE__), __LINE__, getType());
        return false;
    }
    out.append(name);
    return true;
}

void
PJ_Action::saveToString(UT_CharString &out) const
{
    if (!appendSubType(out))
        return;
    out.append(' ');
    out.append(myProjectName);
}

// needed is only the word count put in the error; the test itself is for two words, since words[1]
// is what gets read.
bool
PJ_Action::loadProjectName(const MSG_WordList &words, int needed)
{
    if (words.size() < 2)
    {
        addError(0, "pj_action", words.empty() ? "" : words[0], needed);
        return false;
    }
    setProjectName(words[1]);
    return true;
}

bool
PJ_Action::loadFromString(const MSG_WordList &words)
{
    return loadProjectName(words, 2);
}

MSG_Message *
PJ_Action::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        addError(1, "pj_action");
        return nullptr;
    }
    const char *word = words[0] ? words[0] : "";
    const MSG_SubTypeTable::Entry *entry = theTable.findEntry(word);
    if (!entry)
    {
        addError(2, "pj_action", word);
        return nullptr;
    }
    // "set_preview_size", for example, finds its entry with code 5 but has no maker, so it ends
    // here.
    if (!entry->maker)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "%s don't know type %d (%s)\n",
                      OSreportPath(__FILE__), __LINE__, "pj_action", entry->code, word);
        return nullptr;
    }
    // The words "set_current_sample_reverse" and "1" give code 7 and a PJ_ActionSample, whose own
    // loadFromString() then reads the "1".
    MSG_Message *msg = entry->maker(entry->code);
    if (!msg->loadFromString(words))
    {
        // Nobody else has seen the message yet, so a failed read must free it here.
        delete msg;
        return nullptr;
    }
    return msg;
}
