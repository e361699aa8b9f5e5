#ifndef LO_IconNotify_h
#define LO_IconNotify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "lo_icon": an icon description tells its listeners that its names or its
// transparent colour were set ("icons_set", reason 0). Known by name, never
// made from text.
class LO_IconNotify : public MSG_Family<LO_IconNotify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        ICONS_SET = 0,
        UNKNOWN = 1     // carried by no notice
    };

    LO_IconNotify(const MSG_Address &sender, int reason);
    ~LO_IconNotify() override;

    int getReason() const { return getSubType(); }

    // The type word is known to the message factory, which makes no notice
    // of it from text.
    static bool registerType();
    static void unregisterType();
};

#endif
