#include "PRM_ParmMaster.h"

#include "PRM_MasterDeltaList.h"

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
    if (PRM_MasterDeltaList *list = dynamic_cast<PRM_MasterDeltaList *>(getParent()))
        list->notifyDeltas(kind, range);
}
