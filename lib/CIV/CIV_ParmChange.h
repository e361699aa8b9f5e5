#ifndef CIV_ParmChange_h
#define CIV_ParmChange_h

#include "MSG_Address.h"

class CIV_State;
class FC_Curve;
class MSG_Message;
class OP_Node;
class PRM_Id;
class UT_Frame;
class UT_Value;

// How an on-image edit becomes a parameter request to its node: the node's
// auto-key rule (OP_Parameters::valueEditAction) with the auto key of the
// viewer's current buffer; an edit the rule refuses makes no request.
// Requests carry the set flag; the editor delivers them (CIV_UndoBloc).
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
    // The change from the sender, owned by the caller; null without node,
    // state or parameter, or when the rule refuses it.
    static MSG_Message *parmRequest(const MSG_Address &sender, const OP_Node *node,
                                    const CIV_State *state, const PRM_Id &parm,
                                    const UT_Value &value, const UT_Frame &time);
    // "setparmcurve" with a copy of the curve; null without a node.
    static MSG_Message *curveRequest(const MSG_Address &sender, const OP_Node *node,
                                     const PRM_Id &parm, const FC_Curve &curve);
    // Whether a change at the state's current time would be taken.
    static bool canSetParm(const OP_Node *node, const CIV_State *state, const PRM_Id &parm);
};

#endif
