#ifndef OP_ActionParmFlag_h
#define OP_ActionParmFlag_h

#include "OP_ActionParm.h"

// "set_flag": sets or clears one flag of a parameter, written by the
// flag's name:
//     op_action set_flag {blur.size} locked true
class OP_ActionParmFlag : public OP_ActionParm
{
public:
    // Flag 0, off.
    explicit OP_ActionParmFlag(int code);
    OP_ActionParmFlag(const MSG_Address &sender, int code);
    OP_ActionParmFlag(const MSG_Address &sender, int code, const PRM_Id &parm, int flag,
                      bool on);
    OP_ActionParmFlag(const MSG_Address &sender, int code, const char *parmName, int flag,
                      bool on);
    ~OP_ActionParmFlag() override;

    // A flag without a name is left out of the text.
    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name, a flag name and the on word. A word
    // that is no flag name fails without a report.
    bool loadFromString(const MSG_WordList &words) override;

    int getFlag() const { return myFlag; }
    void setFlag(int flag) { myFlag = flag; }
    bool getOn() const { return myOn; }
    void setOn(bool on) { myOn = on; }

private:
    int myFlag;
    bool myOn;
};

#endif
