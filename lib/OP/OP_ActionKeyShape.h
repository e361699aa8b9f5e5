#ifndef OP_ActionKeyShape_h
#define OP_ActionKeyShape_h

#include "OP_ActionParmSample.h"
#include "UT_Value.h"

#include <vector>

// "addkeyshape": adds a key to a shape parameter at the sample time: the
// key's values (one per component of the shape, each a float vector), how
// the key goes in among keys already at that time (a split style), and a
// flag handed on with the key (not part of the text):
//     op_action addkeyshape {mask.points} 1.00000000 split_after {{2 0 0}} {{2 1 1}}
class OP_ActionKeyShape : public OP_ActionParmSample
{
public:
    // No values, split style 0 ("split_replace"), flag false.
    explicit OP_ActionKeyShape(int code);
    OP_ActionKeyShape(const MSG_Address &sender, int code);
    OP_ActionKeyShape(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const UT_Frame &sample, const std::vector<UT_Value> &values,
                      int splitStyle, bool keyFlag);
    OP_ActionKeyShape(const MSG_Address &sender, int code, const char *parmName,
                      const UT_Frame &sample, const std::vector<UT_Value> &values,
                      int splitStyle, bool keyFlag);
    ~OP_ActionKeyShape() override;

    // The sample's text, the split style name, then " {value}" for each
    // value, without its type name.
    void saveToString(UT_CharString &out) const override;
    // At least the keyword, name, sample, split style name and two values.
    // A value that does not read is reported and kept as it was before the
    // word; the result is that of the last value.
    bool loadFromString(const MSG_WordList &words) override;

    const std::vector<UT_Value> &getValues() const { return myValues; }
    void setValues(const std::vector<UT_Value> &values) { myValues = values; }
    int getSplitStyle() const { return mySplitStyle; }
    void setSplitStyle(int style) { mySplitStyle = style; }
    bool getKeyFlag() const { return myKeyFlag; }
    void setKeyFlag(bool flag) { myKeyFlag = flag; }

private:
    std::vector<UT_Value> myValues;
    int mySplitStyle;
    bool myKeyFlag;
};

#endif
