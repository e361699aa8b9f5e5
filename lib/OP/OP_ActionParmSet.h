#ifndef OP_ActionParmSet_h
#define OP_ActionParmSet_h

#include "OP_ActionParmSample.h"
#include "UT_Value.h"

// "setparm" and "addkeyparm": sets a parameter's value, or adds a key, at a
// sample time. The value is written with its type name, in braces so that
// it reads back as one word; the set flag is handed to the parameter with
// the value and is not part of the text:
//     op_action setparm {blur.size} 1.00000000 {float 2.5}
class OP_ActionParmSet : public OP_ActionParmSample
{
public:
    // An undefined value, set flag false.
    explicit OP_ActionParmSet(int code);
    OP_ActionParmSet(const MSG_Address &sender, int code);
    OP_ActionParmSet(const MSG_Address &sender, int code, const PRM_Id &parm,
                     const UT_Frame &sample, const UT_Value &value, bool setFlag);
    ~OP_ActionParmSet() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name, the sample and the typed value.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_Value &getValue() const { return myValue; }
    void setValue(const UT_Value &value) { myValue = value; }
    bool getSetFlag() const { return mySetFlag; }
    void setSetFlag(bool flag) { mySetFlag = flag; }

private:
    UT_Value myValue;
    bool mySetFlag;
};

#endif
