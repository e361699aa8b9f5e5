#ifndef EXEC_RegionLists_h
#define EXEC_RegionLists_h

#include "IM_Region.h"

#include <vector>

// The region-list operations of planning with the cases a banded plan meets
// at every use answered without the row sweep: a band asked of a step whose
// other uses ask for the other bands intersects nothing of theirs, a single
// box less or plus nothing is that box, two overlapping boxes share one box,
// and two boxes whose union is a box (adjacent bands) merge into it. Each
// answer is the very list IM_Region::combineLists gives; every other case
// goes to it.
class EXEC_RegionLists
{
public:
    // IM_Region::combineLists for INTERSECT, UNION and DIFFERENCE; result
    // may be the same list as a or b.
    static void combine(int operation, const std::vector<IM_Region> &a,
                        const std::vector<IM_Region> &b, std::vector<IM_Region> &result,
                        bool merge);

private:
    EXEC_RegionLists() = delete;
};

#endif
