#ifndef NP_WriteRule_h
#define NP_WriteRule_h

class NP_State;
class PRM_Parm;
class UT_Frame;

// The request of a value edit in the panel: "setparm" without a panel
// state; otherwise the node's auto-key rule (OP_Parameters::valueEditAction)
// with the panel's auto-key mode.
class NP_WriteRule
{
public:
    // False when the edit is refused; otherwise the request's sub-type.
    static bool subType(const NP_State *state, const PRM_Parm &parm, const UT_Frame &time,
                        int &out);
};

#endif
