#ifndef OP_ActionParm_h
#define OP_ActionParm_h

#include "OP_Action.h"
#include "OP_ParmMessage.h"

// An action on one parameter of the node it is addressed to: "factory_default"
// and "listclear", and the base of every parameter action. The parameter is
// named by its id, or by its name when the id is 0. The text always names it
// by name, in braces, and reading it clears the id:
//     op_action factory_default {blur.size}
class OP_ActionParm : public OP_ParmMessage<OP_Action>
{
public:
    using OP_ParmMessage<OP_Action>::OP_ParmMessage;
    ~OP_ActionParm() override;
};

#endif
