#ifndef PRM_MasterDeltaList_h
#define PRM_MasterDeltaList_h

#include "PRM_StaticList.h"

class PRM_ParmMaster;

// A static list whose first member is a master parameter and whose other
// members are deltas (the RGBA groups). The master is named beside the
// list, by its own name, not inside it. A copy is a plain static list of
// plain value parameters.
class PRM_MasterDeltaList : public PRM_StaticList
{
public:
    PRM_MasterDeltaList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    ~PRM_MasterDeltaList() override;

    // The first member when it is a master, else null.
    PRM_ParmMaster *getMaster() const;
    // The members' values in order, the master evaluated once for all the
    // deltas (each would evaluate it again, and find the master by two
    // casts): a cook reads a whole group at every request.
    bool getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const override;
    // Announces a change of the master for every delta, in member order.
    void notifyDeltas(int kind, const UT_FrameRange &range);

    bool getChildName(UT_CharString &out, const PRM_Base *child,
                      const PRM_Base *root) const override;
    PRM_Base *findByName(const char *name) override;
    const PRM_Base *findByName(const char *name) const override;
};

#endif
