#ifndef OP_ParmMessage_h
#define OP_ParmMessage_h

#include "MSG_WordWriter.h"
#include "OP_Message.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

// A message of family Base (OP_Action, OP_Query) about one parameter of the
// node it is addressed to, named by its id, or by its name when the id is 0.
// The text names it by name only, in braces, after the keyword; reading it
// clears the id:
//     op_action factory_default {blur.size}
//     op_query getparmid {size}
template <class Base>
class OP_ParmMessage : public Base
{
public:
    // Id 0, no name.
    explicit OP_ParmMessage(int code)
        : Base(code), myParmId(0u)
    {
    }
    OP_ParmMessage(const MSG_Address &sender, int code)
        : Base(sender, code), myParmId(0u)
    {
    }
    OP_ParmMessage(const MSG_Address &sender, int code, const PRM_Id &parm)
        : Base(sender, code), myParmId(parm)
    {
    }
    OP_ParmMessage(const MSG_Address &sender, int code, const char *parmName)
        : Base(sender, code), myParmId(0u), myParmName(parmName)
    {
    }

    void saveToString(UT_CharString &out) const override
    {
        Base::saveToString(out);
        MSG_WordWriter(out).braced(myParmName.buffer());
    }

    // At least the keyword and the parameter name; the id becomes 0.
    bool loadFromString(const MSG_WordList &words) override
    {
        MSG_WordReader in = this->reader(words);
        if (!in.needAtLeast(2))
            return false;
        myParmId = PRM_Id(0u);
        myParmName = in.word(1);
        return true;
    }

    const PRM_Id &getParmId() const { return myParmId; }
    void setParmId(const PRM_Id &id) { myParmId = id; }
    const UT_CharString &getParmName() const { return myParmName; }
    void setParmName(const char *name) { myParmName = name; }

private:
    PRM_Id myParmId;
    UT_CharString myParmName;
};

#endif
