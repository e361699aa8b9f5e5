#ifndef PREFUI_Notify_h
#define PREFUI_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// Posted by a preference value list to its listeners whenever a pending
// text, a row name or the set of rows changes. One sub-type,
// "curvalue_changed", no arguments. Text form: "prefui_notify curvalue_changed".
class PREFUI_Notify : public MSG_Family<PREFUI_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        CURVALUE_CHANGED = 0,
        UNKNOWN = 1
    };

    explicit PREFUI_Notify(int subType = UNKNOWN);
    PREFUI_Notify(const MSG_Address &sender, int subType);
    ~PREFUI_Notify() override;

    // The words from the sub-type name on; nothing may follow it.
    bool loadFromString(const MSG_WordList &words) override;

    // Add and remove the creator of "prefui_notify" with the factory.
    static bool start();
    static void stop();
};

#endif
