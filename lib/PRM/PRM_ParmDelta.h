#ifndef PRM_ParmDelta_h
#define PRM_ParmDelta_h

#include "PRM_Parm.h"

class PRM_ParmMaster;

// A channel of a master-delta list: its curve holds an offset, and its
// value is the master's value plus that offset, so that moving the master
// moves every channel while each keeps its offset. Outside such a list it
// can be neither read nor written. A copy of a delta is a plain value
// parameter holding the offset.
class PRM_ParmDelta : public PRM_Parm
{
public:
    PRM_ParmDelta(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    ~PRM_ParmDelta() override;

    // The master of the list this delta belongs to, or null.
    PRM_ParmMaster *getMaster() const;
    // The offset itself, without the master.
    bool getOffset(UT_Value &out, const UT_Frame &time) const;

    bool getValue(UT_Value &out, const UT_Frame &time) const override;
    // getValue() with the master's value (its evaluate()) already at hand.
    bool getValueOver(const UT_Value &masterValue, UT_Value &out, const UT_Frame &time) const;
    bool evaluate(UT_Value &out, const UT_Frame &time) const override;
    // Stores the value less the master's value as the offset.
    bool setValue(const UT_Value &value, const UT_Frame &time, bool userSet,
                  bool notify) override;
    // The default is the offset itself.
    void revertToDefault() override;
};

#endif
