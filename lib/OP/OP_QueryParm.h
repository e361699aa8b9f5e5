#ifndef OP_QueryParm_h
#define OP_QueryParm_h

#include "OP_Query.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

// A question about one parameter of a node, named by its id or by its name:
// "getparmid" and "getparmcurve", and the base of the value and list-entry
// queries. The text names the parameter by name only, in braces:
//     op_query getparmid {size}
class OP_QueryParm : public OP_Query
{
public:
    // Id 0, no name.
    explicit OP_QueryParm(int code);
    OP_QueryParm(const MSG_Address &sender, int code);
    OP_QueryParm(const MSG_Address &sender, int code, const PRM_Id &parm);
    OP_QueryParm(const MSG_Address &sender, int code, const char *parmName);
    ~OP_QueryParm() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword and the name; the id becomes 0.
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
