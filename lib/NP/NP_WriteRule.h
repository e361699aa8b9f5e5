#ifndef NP_WriteRule_h
#define NP_WriteRule_h

class NP_State;
class PRM_Parm;
class UT_Frame;

// The auto-key rule of a value edit: "setparm" without a panel state, for
// a parameter that cannot be animated, that is not animated or that has a
// key at the time; "addkeyparm" with auto-key on; refused for an animated
// parameter without a key at the time while auto-key is off.
class NP_WriteRule
{
public:
    // False when the edit is refused; otherwise the request's sub-type.
    static bool subType(const NP_State *state, const PRM_Parm &parm, const UT_Frame &time,
                        int &out);
};

#endif
