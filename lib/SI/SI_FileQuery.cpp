/*
 * Registers the single query kind under its word, with makeQuery as the factory, and checks the
 * word count of a text form.
 */
#include "SI_FileQuery.h"

#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"

namespace {

const char *const theTypeName = "si_file_query";

MSG_Message *
makeQuery(int kind)
{
    return new SI_FileQuery(kind);
}

const MSG_SubTypeTable::Entry theKinds[] = {
    {"save_before_closing", SI_FileQuery::SAVE_BEFORE_CLOSING, makeQuery},
};

} // namespace

const MSG_SubTypeTable SI_FileQuery::theTable(theTypeName, "SI File Query", -1, theKinds);

SI_FileQuery::SI_FileQuery(int kind) : MSG_Family(theTable, kind) {}

SI_FileQuery::SI_FileQuery(const MSG_Address &sender, int kind)
    : MSG_Family(theTable, sender, kind)
{
}

SI_FileQuery::~SI_FileQuery() = default;

bool
SI_FileQuery::loadFromString(const MSG_WordList &words)
{
    // The kind's word satisfies the minimum of 1; no upper limit is tested, unlike in
    // SI_FileNotify.
    return MSG_WordReader(words, theTypeName, getKindName()).needAtLeast(1);
}
