#ifndef PRM_ParmMaster_h
#define PRM_ParmMaster_h

#include "PRM_Parm.h"

// The first member of a master-delta list. Every change of the master is
// also announced, with the same kind and range, for each delta of its list,
// whose values are the master's value plus their offsets. A copy of a
// master is a plain value parameter.
class PRM_ParmMaster : public PRM_Parm
{
public:
    PRM_ParmMaster(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    ~PRM_ParmMaster() override;

    void notifyChanged(int kind, int detail, const UT_FrameRange &range) override;
    // Appends getValue() of the time and gives evaluate()'s, which the
    // deltas add to, from one evaluation; nothing on failure.
    bool appendValueAndRaw(std::vector<UT_Value> &values, UT_Value &raw,
                           const UT_Frame &time) const;
};

#endif
