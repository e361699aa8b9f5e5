#include "SI_FileAction.h"

#include "MSG_MessageFactory.h"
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

// Every kind is a valid one: no code marks a kind never set.
const MSG_SubTypeTable theTable(theTypeName, "SI File Action", -1, theKinds);

} // namespace

SI_FileAction::SI_FileAction(int kind) : SI_FileMessage(theTable, kind) {}

SI_FileAction::SI_FileAction(const MSG_Address &sender, int kind)
    : SI_FileMessage(theTable, sender, kind)
{
}

SI_FileAction::~SI_FileAction() = default;

bool
SI_FileAction::loadFromString(const MSG_WordList &words)
{
    return MSG_WordReader(words, theTypeName, getKindName()).needAtLeast(1);
}

const MSG_SubTypeTable &
SI_FileAction::getTable()
{
    return theTable;
}

MSG_Message *
SI_FileAction::create(const MSG_WordList &words)
{
    return theTable.createFromWords(words);
}

bool
SI_FileAction::registerType()
{
    return MSG_MessageFactory::addType(theTypeName, &SI_FileAction::create);
}

void
SI_FileAction::unregisterType()
{
    MSG_MessageFactory::removeType(theTypeName);
}
