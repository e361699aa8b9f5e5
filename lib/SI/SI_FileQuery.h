#ifndef SI_FileQuery_h
#define SI_FileQuery_h

#include "MSG_Family.h"
#include "SI_FileMessage.h"

class SI_FileActionPath;

// "si_file_query": a save/load runner asks the document's owner, with an
// immediate query, whether the document must be saved before it is closed
// or replaced. The owner answers nothing (nothing to save) or a
// "start_save" SI_FileActionPath naming the document. Text form: the type
// name, a blank and the kind's name ("si_file_query save_before_closing").
class SI_FileQuery : public MSG_Family<SI_FileQuery, SI_FileMessage>
{
public:
    // The reply: the save to make first, when there is one.
    using Reply = SI_FileActionPath;

    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Kind
    {
        SAVE_BEFORE_CLOSING = 0
    };

    explicit SI_FileQuery(int kind);
    SI_FileQuery(const MSG_Address &sender, int kind);
    ~SI_FileQuery() override;

    // The kind's word; further words are ignored.
    bool loadFromString(const MSG_WordList &words) override;
};

#endif
