#ifndef OP_NotifyParmFlag_h
#define OP_NotifyParmFlag_h

#include "OP_NotifyParm.h"

// "changed" and "flag_changed": a parameter changed, with its flag word.
// The text names the flag word when it is exactly one named flag, and
// leaves it out otherwise (such a text then does not read back):
//     op_notify flag_changed 7 locked
class OP_NotifyParmFlag : public OP_NotifyParm
{
public:
    // Flags 0.
    explicit OP_NotifyParmFlag(int code);
    OP_NotifyParmFlag(const MSG_Address &sender, int code);
    OP_NotifyParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm);
    OP_NotifyParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm, int flags);
    ~OP_NotifyParmFlag() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the parameter id and a flag name (case matters).
    bool loadFromString(const MSG_WordList &words) override;

    int getFlags() const { return myFlags; }
    void setFlags(int flags) { myFlags = flags; }
    // Whether the flag word is exactly "user_set".
    bool isUserSet() const { return myFlags == 2; }

private:
    int myFlags;
};

#endif
