#ifndef SI_Notify_h
#define SI_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// The notice a saved view state sends to its listeners: "state_changed"
// when a setting changed, "state_deleted" when the state goes. Text form:
// "si_notify state_changed". Code 2 marks a notice whose sub type was never
// set; nothing makes one and it has no text.
class SI_Notify : public MSG_Family<SI_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum SubType
    {
        STATE_CHANGED = 0,
        STATE_DELETED = 1,
        UNKNOWN = 2
    };

    explicit SI_Notify(int subType = UNKNOWN);
    SI_Notify(const MSG_Address &sender, int subType);
    ~SI_Notify() override;

    // Exactly one word, the sub-type name.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    // "" for a code not in the table.
    const char *getSubTypeName() const;
};

#endif
