/*
 * Lists the words of the notification kinds with the factory that makes a message for each, and
 * accepts a text only when nothing follows the kind's word.
 */
#include "SI_FileNotify.h"

#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"

namespace {

const char *const theTypeName = "si_file_notify";

MSG_Message *
makeNotify(int kind)
{
    return new SI_FileNotify(kind);
}

typedef SI_FileNotify N;

// "cancel_QUIT" is written so, and only so.
const MSG_SubTypeTable::Entry theKinds[] = {
    {"cancel_close", N::CANCEL_CLOSE, makeNotify}, {"cancel_QUIT", N::CANCEL_QUIT, makeNotify},
    {"cancel_new", N::CANCEL_NEW, makeNotify},     {"cancel_open", N::CANCEL_OPEN, makeNotify},
    {"cancel_save", N::CANCEL_SAVE, makeNotify},   {"done_close", N::DONE_CLOSE, makeNotify},
    {"done_quit", N::DONE_QUIT, makeNotify},       {"done_new", N::DONE_NEW, makeNotify},
    {"done_open", N::DONE_OPEN, makeNotify},       {"done_save", N::DONE_SAVE, makeNotify},
};

} // namespace

// Objects in one source file are initialised in order of definition, so the table has to stay
// below the entries it is built from.
const MSG_SubTypeTable SI_FileNotify::theTable(theTypeName, "SI File Notify", -1, theKinds);

SI_FileNotify::SI_FileNotify(int kind) : MSG_Family(theTable, kind) {}

SI_FileNotify::SI_FileNotify(const MSG_Address &sender, int kind)
    : MSG_Family(theTable, sender, kind)
{
}

SI_FileNotify::~SI_FileNotify() = default;

// A further word is refused with the count 2, as the runners have always
// reported it.
bool
SI_FileNotify::loadFromString(const MSG_WordList &words)
{
    // The kind's own word is counted, so "done_save" alone has size 1 and passes, while "done_save
    // x" has size 2 and is reported.
    if (words.size() == 1)
        return true;
    MSG_WordReader(words, theTypeName, getKindName()).reportCount(2);
    return false;
}
