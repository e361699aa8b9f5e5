#ifndef OP_NotifyParmTwoIndices_h
#define OP_NotifyParmTwoIndices_h

#include "OP_NotifyParm.h"

// "listitemmoved" and "parmextramoved": an entry of a list parameter, or an
// extra parameter, moved; the two indices are as the change reports them:
//     op_notify listitemmoved 7 2 0
class OP_NotifyParmTwoIndices : public OP_NotifyParm
{
public:
    // Both indices 0.
    explicit OP_NotifyParmTwoIndices(int code);
    OP_NotifyParmTwoIndices(const MSG_Address &sender, int code);
    OP_NotifyParmTwoIndices(const MSG_Address &sender, int code, const PRM_Id &parm,
                            unsigned indexOne, unsigned indexTwo);
    ~OP_NotifyParmTwoIndices() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the parameter id and the two indices.
    bool loadFromString(const MSG_WordList &words) override;

    unsigned getIndexOne() const { return myIndexOne; }
    void setIndexOne(unsigned index) { myIndexOne = index; }
    unsigned getIndexTwo() const { return myIndexTwo; }
    void setIndexTwo(unsigned index) { myIndexTwo = index; }

private:
    unsigned myIndexOne;
    unsigned myIndexTwo;
};

#endif
