#ifndef SE_SegmentsHierarchy_h
#define SE_SegmentsHierarchy_h

#include "MSG_Address.h"
#include "SI_Hierarchy.h"

class FC_SampleRemap;
class SE_SegmentExpandable;
class UI_Value;

// The segment list of a clip entry: one open section per segment of the
// shared curve (the sequence editor's copy, not owned).
class SE_SegmentsHierarchy : public SI_Hierarchy
{
public:
    SE_SegmentsHierarchy(FC_SampleRemap *curve, const MSG_Address &node);
    ~SE_SegmentsHierarchy() override;

    // Empties the list and makes one section per segment.
    void build(const MSG_Address &node, UI_Value *labelWidth);
    // Every section's numbers again from the curve.
    using SI_Hierarchy::refresh;
    void refresh();

    int getNumEntries() const { return getNumChildren(); }
    SE_SegmentExpandable *getEntry(int i) const;

private:
    void clearEntries();

    FC_SampleRemap *myCurve;
    MSG_Address myNode;
};

#endif
