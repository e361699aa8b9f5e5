#ifndef OP_NotifyParmOneItem_h
#define OP_NotifyParmOneItem_h

#include "OP_NotifyParm.h"

// "listitemadded" and "listitemremoved": an entry, named by its id, was
// added to or removed from a list parameter:
//     op_notify listitemadded 7 12
class OP_NotifyParmOneItem : public OP_NotifyParm
{
public:
    // Both ids 0.
    explicit OP_NotifyParmOneItem(int code);
    OP_NotifyParmOneItem(const MSG_Address &sender, int code);
    OP_NotifyParmOneItem(const MSG_Address &sender, int code, const PRM_Id &parm);
    OP_NotifyParmOneItem(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const PRM_Id &item);
    ~OP_NotifyParmOneItem() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the parameter id and the item id.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getItem() const { return myItem; }
    void setItem(const PRM_Id &item) { myItem = item; }

private:
    PRM_Id myItem;
};

#endif
