#ifndef CIV_ParmChange_h
#define CIV_ParmChange_h

#include "MSG_Address.h"

class CIV_State;
class FC_Curve;
class OP_Node;
class PRM_Id;
class UT_Frame;
class UT_Value;

// How an on-image edit becomes a parameter request to its node: the node's
// auto-key rule (OP_Parameters::valueEditAction) with the auto key of the
// viewer's current buffer; an edit the rule refuses sends nothing. Requests
// carry the set flag.
class CIV_ParmChange
{
public:
    enum Choice
    {
        NOTHING = -1
    };

    // The action code for the parameter at the time, or NOTHING.
    static int choose(const OP_Node *node, const CIV_State *state, const PRM_Id &parm,
                      const UT_Frame &time);
    // Sends (send now) or posts the change from the sender; nothing without
    // node, state or parameter.
    static void setParm(const MSG_Address &sender, OP_Node *node, const CIV_State *state,
                        const PRM_Id &parm, const UT_Value &value, const UT_Frame &time,
                        bool sendNow);
    // "setparmcurve" with a copy of the curve; nothing without a node.
    static void setCurve(const MSG_Address &sender, OP_Node *node, const PRM_Id &parm,
                         const FC_Curve &curve, bool sendNow);
    // Whether a change at the state's current time would be taken.
    static bool canSetParm(const OP_Node *node, const CIV_State *state, const PRM_Id &parm);
};

#endif
