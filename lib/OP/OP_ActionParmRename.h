#ifndef OP_ActionParmRename_h
#define OP_ActionParmRename_h

#include "OP_ActionParm.h"

// "renamelistparm": renames an entry of a list parameter, named by its id
// when that is not 0, else by its position. The new name is quoted when it
// is no plain identifier:
//     op_action renamelistparm {layers} 2 0 "back plate" true
class OP_ActionParmRename : public OP_ActionParm
{
public:
    // No name, sub id 0, list index 0, not user set.
    explicit OP_ActionParmRename(int code);
    OP_ActionParmRename(const MSG_Address &sender, int code);
    // The entry by position (sub id 0) or by id (list index 0), the
    // parameter by id or by name.
    OP_ActionParmRename(const MSG_Address &sender, int code, const PRM_Id &parm,
                        unsigned listIndex, const char *newName, bool userSet);
    OP_ActionParmRename(const MSG_Address &sender, int code, const PRM_Id &parm,
                        const PRM_Id &subId, const char *newName, bool userSet);
    OP_ActionParmRename(const MSG_Address &sender, int code, const char *parmName,
                        unsigned listIndex, const char *newName, bool userSet);
    OP_ActionParmRename(const MSG_Address &sender, int code, const char *parmName,
                        const PRM_Id &subId, const char *newName, bool userSet);
    ~OP_ActionParmRename() override;

    // The keyword, the name, list index, sub id, new name, user set.
    void saveToString(UT_CharString &out) const override;
    // At least those six words.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getNewName() const { return myNewName; }
    void setNewName(const char *name) { myNewName = name; }
    const PRM_Id &getSubId() const { return mySubId; }
    void setSubId(const PRM_Id &id) { mySubId = id; }
    unsigned getListIndex() const { return myListIndex; }
    void setListIndex(unsigned index) { myListIndex = index; }
    bool getUserSet() const { return myUserSet; }
    void setUserSet(bool userSet) { myUserSet = userSet; }

private:
    UT_CharString myNewName;
    PRM_Id mySubId;
    unsigned myListIndex;
    bool myUserSet;
};

#endif
