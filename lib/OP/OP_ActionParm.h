#ifndef OP_ActionParm_h
#define OP_ActionParm_h

#include "OP_Action.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

// An action on one parameter of the node it is addressed to: "factory_default"
// and "listclear", and the base of every parameter action. The parameter is
// named by its id, or by its name when the id is 0. The text always names it
// by name, in braces, and reading it clears the id:
//     op_action factory_default {blur.size}
class OP_ActionParm : public OP_Action
{
public:
    // Id 0, no name.
    explicit OP_ActionParm(int code);
    OP_ActionParm(const MSG_Address &sender, int code);
    OP_ActionParm(const MSG_Address &sender, int code, const PRM_Id &parm);
    OP_ActionParm(const MSG_Address &sender, int code, const char *parmName);
    ~OP_ActionParm() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword and the parameter name.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getParmId() const { return myParmId; }
    void setParmId(const PRM_Id &id) { myParmId = id; }
    const UT_CharString &getParmName() const { return myParmName; }
    void setParmName(const char *name) { myParmName = name; }

private:
    PRM_Id myParmId;
    UT_CharString myParmName;
};

#endif
