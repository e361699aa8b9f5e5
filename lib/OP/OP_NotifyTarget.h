#ifndef OP_NotifyTarget_h
#define OP_NotifyTarget_h

#include "MSG_Address.h"
#include "OP_Notify.h"

// A notification about one node or underlay named by its address
// ("deleted", "added", "namechanged", "underlayadded" ...), and the base of
// the notifications that add a detail to the address:
//     op_notify deleted 12
class OP_NotifyTarget : public OP_Notify
{
public:
    // Address 0.
    explicit OP_NotifyTarget(int code);
    OP_NotifyTarget(int code, const MSG_Address &target);
    OP_NotifyTarget(const MSG_Address &sender, int code, const MSG_Address &target);
    ~OP_NotifyTarget() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and an address that resolves.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getTarget() const { return myTarget; }
    void setTarget(const MSG_Address &target) { myTarget = target; }

protected:
    // Reads the address from word 1, reporting a failure.
    bool readTarget(const MSG_WordReader &in);

private:
    MSG_Address myTarget;
};

#endif
