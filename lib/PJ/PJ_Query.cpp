/*
 * Converts a "pj_query" between command words and a message, using one table to map tokens to
 * codes and codes to names. create resolves the first word through the table, builds the query and
 * hands the same words to loadFromString, which reads the address from the second; saveToString
 * writes token and address in that order.
 */
#include "PJ_Query.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "UT_CharString.h"

namespace {

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"new", PJ_Query::NEW, nullptr},
    {"rendering_list", PJ_Query::RENDERING_LIST, nullptr},
};

} // namespace

const MSG_SubTypeTable PJ_Query::theTable("pj_query", "PJ Query", PJ_Query::UNKNOWN, theSubTypes);

PJ_Query::PJ_Query(int code)
{
    setSubType(theTable, code);
}

PJ_Query::PJ_Query(const MSG_Address &sender, int code, const MSG_Address &address)
    : MSG_Family(sender), myAddress(address)
{
    setSubType(theTable, code);
}

PJ_Query::~PJ_Query() = default;

bool
PJ_Query::isRequest() const
{
    return true;
}

const char *
PJ_Query::getSubTypeName() const
{
    return theTable.getName(getType());
}

void
PJ_Query::saveToString(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    const char *name = theTable.findName(getType());
    // A code without a name leaves out untouched, since nothing has been appended yet.
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized PJ Query\n",
                      OSreportPath(__FILE__), __LINE__);
        return;
    }
    out.append(name);
    if (!myAddress.isNull())
    {
        out.append(' ');
        myAddress.getName(out);
    }
}

bool
PJ_Query::loadFromString(const MSG_WordList &words)
{
    switch (getType())
    {
    case NEW:
        // words[0] is the token, so "new" alone has size 1 and fails before words[1] is read.
        return words.size() >= 2 && myAddress.fromName(words[1]);
    case RENDERING_LIST:
        return false;
    default:
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Unknown PJ_Query message sub-type\n",
                      OSreportPath(__FILE__), __LINE__);
        return false;
    }
}

MSG_Message *
PJ_Query::create(const MSG_WordList &words)
{
    if (words.empty())
    {
        addError(1, "pj_query");
        return nullptr;
    }
    // A null first word is looked up, and reported, as an empty string.
    const char *word = words[0] ? words[0] : "";
    int code = UNKNOWN;
    if (!theTable.findCode(word, code))
    {
        addError(2, "pj_query", word);
        return nullptr;
    }
    PJ_Query *query = new PJ_Query(MSG_Address(), code, MSG_Address());
    // The result is ignored: "new" without an address still yields a query, its address left as
    // constructed.
    query->loadFromString(words);
    return query;
}
