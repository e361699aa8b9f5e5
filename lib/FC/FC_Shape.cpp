/*
 * Interpolates, splits, compares and edits keyed lists of values. Segment i joins key i to key i +
 * 1 and drives all elements of both lists, so elements pair up by position alone. Comparison and
 * the search for changed frames both rest on equality of keys and segments, while removing
 * elements leaves key times and segments alone.
 */
#include "FC_Shape.h"

#include "FC_Linear.h"

#include <algorithm>

FC_Shape::FC_Shape(int valueType)
    : FC_Base<FC_KeyShape, std::vector<UT_Value>>(valueType)
{
}

FC_Shape::~FC_Shape() = default;

FC_Interp *
FC_Shape::createSegment() const
{
    return new FC_Linear;
}

bool
FC_Shape::evaluateSegment(std::vector<UT_Value> &out, const UT_Frame &time,
                          const FC_Interp &segment, unsigned i, unsigned j) const
{
    const FC_KeyShape &a = myKeys[i];
    const FC_KeyShape &b = myKeys[j];
    const std::vector<UT_Value> &va = a.getValue();
    const std::vector<UT_Value> &vb = b.getValue();
    // The segment is not asked here, so even an undefined one yields a list: with 3 values at
    // frame 1 and 4 at frame 10, frame 9 gives the 3.
    if (va.size() != vb.size())
    {
        // The number of points changes in a step at the next key.
        out = time.compare(b.getTime()) == 0 ? vb : va;
        return true;
    }
    out.resize(va.size());
    // On false, out is already resized and may be partly filled.
    for (size_t k = 0; k < va.size(); ++k)
        if (!segment.evaluate(out[k], time, a.getTime(), va[k], b.getTime(), vb[k]))
            return false;
    return true;
}

void
FC_Shape::splitSegment(const FC_Interp &segment, FC_Interp *&out, const UT_Frame &time,
                       unsigned i, unsigned j) const
{
    static const UT_Value theEmpty;
    const FC_KeyShape &a = myKeys[i];
    const FC_KeyShape &b = myKeys[j];
    segment.split(out, time, a.getTime(), a.getValue().empty() ? theEmpty : a.getValue()[0],
                  b.getTime(), b.getValue().empty() ? theEmpty : b.getValue()[0]);
}

bool
FC_Shape::operator==(const FC_Shape &other) const
{
    // Sizes are settled first because the loops below index both curves with one counter.
    if (myValueType != other.myValueType || myBeforeMode != other.myBeforeMode
        || myAfterMode != other.myAfterMode || mySegments.size() != other.mySegments.size()
        || myKeys.size() != other.myKeys.size())
        return false;
    if (myKeys.empty() && !FC_KeyShape::valuesEqual(myDefaultValue, other.myDefaultValue))
        return false;
    for (size_t i = 0; i < mySegments.size(); ++i)
        if (*mySegments[i] != *other.mySegments[i])
            return false;
    for (size_t i = 0; i < myKeys.size(); ++i)
        if (myKeys[i] != other.myKeys[i])
            return false;
    return true;
}

void
FC_Shape::getChangedRange(const FC_Shape &other, UT_FrameRange &range) const
{
    unsigned n = getNumKeys();
    unsigned on = other.getNumKeys();
    if (n == 0 || on == 0 || myValueType != other.myValueType)
    {
        range = UTfullFrameRange;
        return;
    }
    float lower = UT_Frame::MIN_FRAME;
    float upper = UT_Frame::MAX_FRAME;
    unsigned m = std::min(n, on);
    bool forwardAll = false;
    bool backwardAll = false;

    if (myBeforeMode == other.myBeforeMode && myKeys[0] == other.myKeys[0])
    {
        // Key k is compared together with the segment leading to it, as a change in either can
        // show from key k - 1 on.
        unsigned k = 1;
        for (; k < m; ++k)
            if (myKeys[k] != other.myKeys[k] || *mySegments[k - 1] != *other.mySegments[k - 1])
            {
                lower = myKeys[k - 1].getTime();
                break;
            }
        if (k == m)
        {
            if (n != on)
                lower = myKeys[m - 1].getTime();
            else
                forwardAll = true;
        }
    }

    if (m > 1 && myAfterMode == other.myAfterMode && myKeys[n - 1] == other.myKeys[on - 1])
    {
        // Two counters, as curves of different length are matched from their ends. With keys at 1,
        // 10, 20 and 30 and only the value at 10 changed, the forward pass gives 1 and this one
        // stops at 20.
        unsigned i = n - 1;
        unsigned j = on - 1;
        while (i > 0 && j > 0 && myKeys[i - 1] == other.myKeys[j - 1]
               && *mySegments[i - 1] == *other.mySegments[j - 1])
        {
            --i;
            --j;
        }
        upper = myKeys[i].getTime();
        backwardAll = i == 0 && j == 0 && n == on;
    }

    if (forwardAll && backwardAll)
        upper = UT_Frame::MIN_FRAME;
    range.setStartEnd(UT_Frame(lower), UT_Frame(upper));
}

void
FC_Shape::removeElements(std::vector<unsigned> &indexes)
{
    // Erasing from the largest index down keeps the remaining indexes valid: for 1 and 3, erasing
    // 1 first would move old element 4 to place 3.
    std::sort(indexes.begin(), indexes.end());
    while (!indexes.empty())
    {
        unsigned index = indexes.back();
        indexes.pop_back();
        for (FC_KeyShape &key : myKeys)
        {
            std::vector<UT_Value> &values = key.getValue();
            if (index < values.size())
                values.erase(values.begin() + index);
        }
    }
}
