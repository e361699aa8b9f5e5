#ifndef LO_IconNotify_h
#define LO_IconNotify_h

#include "MSG_Message.h"

// "lo_icon": an icon description tells its listeners that its names or its
// transparent colour were set (reason 0). Known by name, never made from
// text.
class LO_IconNotify : public MSG_Message
{
public:
    enum { ICONS_SET = 0 };

    LO_IconNotify(const MSG_Address &sender, int reason)
        : MSG_Message(sender), myReason(reason) {}
    ~LO_IconNotify() override;

    const char *getTypeName() const override;
    int getReason() const { return myReason; }

    static bool registerType();
    static void unregisterType();

private:
    int myReason;
};

#endif
