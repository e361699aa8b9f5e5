#ifndef COP_Action_h
#define COP_Action_h

#include "COP_Message.h"
#include "MSG_Family.h"

// "cop_action": a request to a group node to restructure its children.
// The one sub-type is "explodesubnet" (COP_ActionNode).
class COP_Action : public MSG_Family<COP_Action, COP_Message>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        EXPLODE_SUBNET = 0,
        UNKNOWN = 1     // never given a sub-type
    };

    explicit COP_Action(int code);
    COP_Action(const MSG_Address &sender, int code);
    ~COP_Action() override;
};

#endif
