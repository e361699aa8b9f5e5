/*
 * Passes changes of the master on to the deltas of its list, and hands them its unclamped value.
 */
#include "PRM_ParmMaster.h"

#include "PRM_MasterDeltaList.h"
#include "UT_Value.h"

PRM_ParmMaster::PRM_ParmMaster(PRM_OwnerList *owners, PRM_Base *parent,
                               const PRM_Decl *decl)
    : PRM_Parm(owners, parent, decl)
{
}

PRM_ParmMaster::~PRM_ParmMaster() = default;

void
PRM_ParmMaster::notifyChanged(int kind, int detail, const UT_FrameRange &range)
{
    PRM_Parm::notifyChanged(kind, detail, range);
    // The cast gives null for another kind of parent or none.
    if (PRM_MasterDeltaList *list = dynamic_cast<PRM_MasterDeltaList *>(getParent()))
        list->notifyDeltas(kind, range);
}

bool
PRM_ParmMaster::appendValueAndRaw(std::vector<UT_Value> &values, UT_Value &raw,
                                  const UT_Frame &time) const
{
    if (!PRM_Parm::evaluate(raw, time))
        return false;
    values.push_back(raw);
    // Only the copy is clamped: in a range of 0 to 10, a master of 12 appends 10 but leaves raw
    // 12.
    clampToRange(values.back());
    return true;
}
