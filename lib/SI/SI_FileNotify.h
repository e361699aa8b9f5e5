#ifndef SI_FileNotify_h
#define SI_FileNotify_h

#include "MSG_Family.h"
#include "SI_FileMessage.h"

// "si_file_notify": how a step that a save/load runner asked of the
// document's owner ended. The owner posts it to the runner; a cancel kind
// (0 to 4) abandons the rest of the runner's plan, a done kind (5 to 8 and
// 10) lets it carry on. Kind 9, the end of an import, has no name and no
// text form. Text form: the type name, a blank and the kind's name.
class SI_FileNotify : public MSG_Family<SI_FileNotify, SI_FileMessage>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Kind
    {
        CANCEL_CLOSE = 0,
        CANCEL_QUIT = 1,
        CANCEL_NEW = 2,
        CANCEL_OPEN = 3,
        CANCEL_SAVE = 4,
        DONE_CLOSE = 5,
        DONE_QUIT = 6,
        DONE_NEW = 7,
        DONE_OPEN = 8,
        DONE_IMPORT = 9,
        DONE_SAVE = 10
    };

    explicit SI_FileNotify(int kind);
    SI_FileNotify(const MSG_Address &sender, int kind);
    ~SI_FileNotify() override;

    // Exactly the kind's word.
    bool loadFromString(const MSG_WordList &words) override;
};

#endif
