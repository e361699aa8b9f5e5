#ifndef OP_ReturnParm_h
#define OP_ReturnParm_h

#include "OP_Return.h"
#include "PRM_Id.h"
#include "UT_Value.h"

// "parm_id" and "parm_value": the id of a parameter, or its id and its
// value at the sample asked for. The value is written without its type
// name:
//     op_return parm_id 17
//     op_return parm_value 17 0.5
// Read into an answer whose value has no type yet (as every answer made
// from text), the value takes the first type its word reads as: integer,
// float, boolean word, else string.
class OP_ReturnParm : public OP_Return
{
public:
    // Id 0, an undefined value.
    explicit OP_ReturnParm(int code);
    OP_ReturnParm(const MSG_Address &sender, int code);
    OP_ReturnParm(const MSG_Address &sender, int code, const PRM_Id &parm);
    OP_ReturnParm(const MSG_Address &sender, int code, const PRM_Id &parm,
                  const UT_Value &value);
    ~OP_ReturnParm() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword and the id; for "parm_value" also the value.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getParmId() const { return myParmId; }
    void setParmId(const PRM_Id &id) { myParmId = id; }
    const UT_Value &getValue() const { return myValue; }
    void setValue(const UT_Value &value) { myValue = value; }

private:
    PRM_Id myParmId;
    UT_Value myValue;
};

#endif
