#ifndef OP_NotifyParmRenamed_h
#define OP_NotifyParmRenamed_h

#include "OP_NotifyParm.h"

// "listitemrenamed": an entry of a list parameter, named by its sub id,
// got a new name. The index is written before the sub id:
//     op_notify listitemrenamed 7 0 9
class OP_NotifyParmRenamed : public OP_NotifyParm
{
public:
    // Sub id 0, index 0.
    explicit OP_NotifyParmRenamed(int code);
    OP_NotifyParmRenamed(const MSG_Address &sender, int code);
    OP_NotifyParmRenamed(const MSG_Address &sender, int code, const PRM_Id &parm,
                         unsigned index);
    OP_NotifyParmRenamed(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const PRM_Id &subId);
    ~OP_NotifyParmRenamed() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the parameter id, the index and the sub id.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getSubId() const { return mySubId; }
    void setSubId(const PRM_Id &id) { mySubId = id; }
    unsigned getIndex() const { return myIndex; }
    void setIndex(unsigned index) { myIndex = index; }

private:
    PRM_Id mySubId;
    unsigned myIndex;
};

#endif
