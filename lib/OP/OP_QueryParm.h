#ifndef OP_QueryParm_h
#define OP_QueryParm_h

#include "OP_ParmMessage.h"
#include "OP_Query.h"

class OP_Return;

// A question about one parameter of a node, named by its id or by its name:
// "getparmid" and "getparmcurve", and the base of the value and list-entry
// queries. The text names the parameter by name only, in braces:
//     op_query getparmid {size}
class OP_QueryParm : public OP_ParmMessage<OP_Query>
{
public:
    // The reply: a node reply, the parameter's id (OP_ReturnParm) for
    // getparmid and its curve (OP_ReturnCurve) for getparmcurve.
    using Reply = OP_Return;

    using OP_ParmMessage<OP_Query>::OP_ParmMessage;
    ~OP_QueryParm() override;
};

#endif
