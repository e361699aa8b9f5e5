#ifndef UNDO_Notify_h
#define UNDO_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// What the undo manager posts to its listeners whenever its lists change.
// Text form: "undo changed".
class UNDO_Notify : public MSG_Family<UNDO_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Kind
    {
        CHANGED = 0,
        NUM_KINDS       // marks an uninitialised notify
    };

    explicit UNDO_Notify(int kind = NUM_KINDS);
    UNDO_Notify(const MSG_Address &sender, int kind);

    // Accepts exactly one word, the sub type itself.
    bool loadFromString(const MSG_WordList &words) override;

    int getKind() const { return getSubType(); }
    // The kind's sub-type name; "" when it is not in the table.
    const char *getKindName() const;
};

#endif
