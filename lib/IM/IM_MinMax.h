#ifndef IM_MinMax_h
#define IM_MinMax_h

#include "IM_BinaryOp.h"

#include <vector>

// Every channel of the result from two inputs by a rule of its own: A's
// value, B's value, the smaller or the larger of the two, compared at the
// result's depth (as floats where an input is float). Channel i follows
// rule i of the list, or its last rule. The inputs may have different
// channel counts: the result has the larger (or, when asked, the smaller)
// count, and a channel only one input has comes from that input. The
// result's backing colour follows the same rules on the inputs' backing
// colours, unquantised. A rule list that is empty or holds a value outside
// 0..3 is refused with IM error 15.
class IM_MinMax : public IM_BinaryOp
{
public:
    enum
    {
        SOURCE_A = 0,
        SOURCE_B = 1,
        MINIMUM = 2,
        MAXIMUM = 3
    };

    IM_MinMax() = default;
    ~IM_MinMax() override;

    // inputs A and B, both required (IM error 2 with "result", "sourceA"
    // or "sourceB"); their channel counts need not agree, but the result
    // has no more channels than the larger count (IM error 10).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;

    void setTypes(const std::vector<int> &types) { myTypes = types; }
    const std::vector<int> &getTypes() const { return myTypes; }
    // 1: the result has the larger of the two channel counts; any other
    // value: the smaller.
    void setMaxChannels(int maxChannels) { myMaxChannels = maxChannels; }
    int getMaxChannels() const { return myMaxChannels; }

private:
    // True when the list has a rule and every rule is known; else IM
    // error 15 naming the list or the rule.
    bool checkTypes() const;
    int typeOf(size_t channel) const;

    std::vector<int> myTypes;
    // The rules fitted to the result of the run in progress, one per
    // channel.
    std::vector<int> myLineTypes;
    int myMaxChannels = 1;
};

#endif
