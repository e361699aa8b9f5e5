#ifndef OP_ActionParmOneItem_h
#define OP_ActionParmOneItem_h

#include "OP_ActionParm.h"

// "dellistparm": deletes one entry, named by its id, of a list parameter:
//     op_action dellistparm {layers} 17
class OP_ActionParmOneItem : public OP_ActionParm
{
public:
    // Item 0.
    explicit OP_ActionParmOneItem(int code);
    OP_ActionParmOneItem(const MSG_Address &sender, int code);
    OP_ActionParmOneItem(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const PRM_Id &item);
    OP_ActionParmOneItem(const MSG_Address &sender, int code, const char *parmName,
                         const PRM_Id &item);
    ~OP_ActionParmOneItem() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name and the item id.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getItem() const { return myItem; }
    void setItem(const PRM_Id &item) { myItem = item; }

private:
    PRM_Id myItem;
};

#endif
