#include "SI_FileAction.h"

#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"
#include "SI_FileActionPath.h"

namespace {

const char *const theTypeName = "si_file_action";

MSG_Message *
makePlain(int kind)
{
    return new SI_FileAction(kind);
}

MSG_Message *
makePath(int kind)
{
    return new SI_FileActionPath(kind);
}

typedef SI_FileAction A;

// The kinds that text can name; the import kinds have no name.
const MSG_SubTypeTable::Entry theKinds[] = {
    {"start_close", A::START_CLOSE, makePlain},
    {"start_quit", A::START_QUIT, makePlain},
    {"start_new", A::START_NEW, makePlain},
    {"start_open", A::START_OPEN, makePath},
    {"start_open_mru", A::START_OPEN_MRU, makePath},
    {"start_import", A::START_IMPORT, makePath},
    {"start_revert", A::START_REVERT, makePath},
    {"start_save", A::START_SAVE, makePath},
    {"open_select", A::OPEN_SELECT, makePath},
    {"save_select", A::SAVE_SELECT, makePath},
    {"close", A::CLOSE, makePlain},
    {"quit", A::QUIT, makePlain},
    {"new", A::NEW, makePlain},
    {"open_from", A::OPEN_FROM, makePath},
    {"open_from_mru", A::OPEN_FROM_MRU, makePlain},
    {"save_to", A::SAVE_TO, makePath},
};

} // namespace

// Every kind is a valid one: no code marks a kind never set.
const MSG_SubTypeTable SI_FileAction::theTable(theTypeName, "SI File Action", -1, theKinds);

SI_FileAction::SI_FileAction(int kind) : MSG_Family(theTable, kind) {}

SI_FileAction::SI_FileAction(const MSG_Address &sender, int kind)
    : MSG_Family(theTable, sender, kind)
{
}

SI_FileAction::~SI_FileAction() = default;

bool
SI_FileAction::loadFromString(const MSG_WordList &words)
{
    return MSG_WordReader(words, theTypeName, getKindName()).needAtLeast(1);
}
