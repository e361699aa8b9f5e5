#ifndef OP_NotifyParm_h
#define OP_NotifyParm_h

#include "OP_Notify.h"
#include "PRM_Id.h"

// A notification about one parameter of the sending node, or about its
// parameters as a whole (id 0): "groupreplaced", the import, spare and
// extra-parameter changes; and the base of the parameter notifications
// that add details. The node is the sender; there is no target:
//     op_notify parmspareadded 7
class OP_NotifyParm : public OP_Notify
{
public:
    // Id 0.
    explicit OP_NotifyParm(int code);
    OP_NotifyParm(const MSG_Address &sender, int code);
    OP_NotifyParm(const MSG_Address &sender, int code, const PRM_Id &parm);
    ~OP_NotifyParm() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword and a parameter id; further words are ignored.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getParmId() const { return myParmId; }
    void setParmId(const PRM_Id &id) { myParmId = id; }

private:
    PRM_Id myParmId;
};

#endif
