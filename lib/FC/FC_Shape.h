#ifndef FC_Shape_h
#define FC_Shape_h

#include "FC_Base.h"
#include "FC_KeyShape.h"
#include "UT_MemPool.h"

// A keyed curve whose keys hold whole lists of values: the points of a
// shape, animated together. Between two keys with lists of one length every
// element moves along the segment; between lists of different lengths the
// start key's list holds until the next key. New keys get linear segments.
class FC_Shape : public FC_Base<FC_KeyShape, std::vector<UT_Value>>
{
public:
    UT_POOL_ALLOCATION(UTgetFcPool())

    // The default list holds as many empty values as the type code says.
    explicit FC_Shape(int valueType);
    FC_Shape(const FC_Shape &other) = default;
    FC_Shape &operator=(const FC_Shape &other) = default;
    ~FC_Shape() override;

    FC_Interp *createSegment() const override;
    bool evaluateSegment(std::vector<UT_Value> &out, const UT_Frame &time,
                         const FC_Interp &segment, unsigned i, unsigned j) const override;
    // The segment is handed the first element of each key's list (an empty
    // value for an empty list).
    void splitSegment(const FC_Interp &segment, FC_Interp *&out, const UT_Frame &time,
                      unsigned i, unsigned j) const override;

    // Same value type, modes, segment and key counts, equal segments and
    // equal keys; without keys equal default lists.
    bool operator==(const FC_Shape &other) const;
    bool operator!=(const FC_Shape &other) const { return !(*this == other); }

    // A range that holds every frame at which this curve and the other one
    // may differ: the whole range when either has no keys or the types
    // differ; a single frame at -1000000 when they are equal.
    void getChangedRange(const FC_Shape &other, UT_FrameRange &range) const;

    // Removes the elements at the indexes from every key's list, largest
    // index first (duplicates remove one element each); the list is
    // emptied. Indexes beyond a key's list are skipped for that key. The
    // default list is not changed.
    void removeElements(std::vector<unsigned> &indexes);
};

#endif
