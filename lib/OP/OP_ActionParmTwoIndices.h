#ifndef OP_ActionParmTwoIndices_h
#define OP_ActionParmTwoIndices_h

#include "OP_ActionParm.h"

// "movelistprm": moves an entry of a list parameter from one position to
// another:
//     op_action movelistprm {layers} 2 0
class OP_ActionParmTwoIndices : public OP_ActionParm
{
public:
    // Both indices 0.
    explicit OP_ActionParmTwoIndices(int code);
    OP_ActionParmTwoIndices(const MSG_Address &sender, int code);
    OP_ActionParmTwoIndices(const MSG_Address &sender, int code, const PRM_Id &parm,
                            unsigned indexOne, unsigned indexTwo);
    OP_ActionParmTwoIndices(const MSG_Address &sender, int code, const char *parmName,
                            unsigned indexOne, unsigned indexTwo);
    ~OP_ActionParmTwoIndices() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the name and both indices.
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
