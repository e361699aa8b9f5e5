#ifndef SI_FileAction_h
#define SI_FileAction_h

#include "MSG_Family.h"
#include "SI_FileMessage.h"

// The request "si_file_action" by which the application asks for, and
// carries out, the file-level steps of a project. Kinds 0 to 7 are what the
// application shell asks a save/load runner to start, 8 to 10 the runner's
// own steps that ask the user for a file, 11 to 17 what the runner hands
// back to the shell once the user agreed. Kinds 9 and 16 have no name and
// no text form.
//
// This plain form carries only the kind; SI_FileActionPath adds a path.
// The kinds with a path are always made as path actions (create does so
// for text), so a receiver's row for one of them takes SI_FileActionPath.
// Text form: the type name, a blank and the kind's name
// ("si_file_action quit").
class SI_FileAction : public MSG_Family<SI_FileAction, SI_FileMessage>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Kind
    {
        START_CLOSE = 0,
        START_QUIT = 1,
        START_NEW = 2,
        START_OPEN = 3,
        START_OPEN_MRU = 4,
        START_IMPORT = 5,
        START_REVERT = 6,
        START_SAVE = 7,
        OPEN_SELECT = 8,
        IMPORT_SELECT = 9,
        SAVE_SELECT = 10,
        CLOSE = 11,
        QUIT = 12,
        NEW = 13,
        OPEN_FROM = 14,
        OPEN_FROM_MRU = 15,
        IMPORT_FROM = 16,
        SAVE_TO = 17
    };

    explicit SI_FileAction(int kind);
    SI_FileAction(const MSG_Address &sender, int kind);
    ~SI_FileAction() override;

    // At least the kind's word.
    bool loadFromString(const MSG_WordList &words) override;
};

#endif
