#ifndef COPUI_Notify_h
#define COPUI_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "copui_notify": what the project environment tells its listeners (its
// project changed, it is closing) and what the parameter and input/output
// browsers tell theirs (a toggle changed). Notifications are built by their
// senders with all their fields; their text is only written, for printing
// and tracing, and no text ever makes one.
class COPUI_Notify : public MSG_Family<COPUI_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        ENVIRONMENT_CHANGE = 0,
        ENVIRONMENT_CLOSE = 1,
        PARM_BROWSER_CHANGE = 2,
        IO_BROWSER_CHANGE = 3,  // no keyword
        NO_TYPE = 4             // never given a type
    };

    explicit COPUI_Notify(int type);
    COPUI_Notify(const MSG_Address &source, int type);
    ~COPUI_Notify() override;

    // Never succeeds.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    const char *getTypeKeyword() const;
};

#endif
