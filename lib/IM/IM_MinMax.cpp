#include "IM_MinMax.h"

#include "IM_BinaryLine.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace {

// The rules of one run, one per result channel.
struct MinMaxRules
{
    std::vector<int> myTypes;
};

// A sample as the result's type: integers by the shifts, floats quantised,
// integers into a float result through the level tables.
template <typename R, typename S>
inline R toResult(S v)
{
    if constexpr (std::is_same<R, float>::value)
        return IMtoFloat(v);
    else
        return IMtoLevel<R>(v);
}

// The smaller (larger when MAX) of two samples: compared as levels of the
// result when all three types are integer, else compared as floats and the
// chosen float stored in the result's type.
template <bool MAX, typename R, typename A, typename B>
inline R choose(A a, B b)
{
    if constexpr (IMallInteger<R, A, B>())
    {
        R x = IMtoLevel<R>(a), y = IMtoLevel<R>(b);
        return MAX ? (y > x ? y : x) : (y < x ? y : x);
    }
    else
    {
        float x = IMtoFloat(a), y = IMtoFloat(b);
        float v = MAX ? (y > x ? y : x) : (y < x ? y : x);
        return IMfromWide<R>(double(v));
    }
}

// Walks the result channel by channel; each line steps by its own channel
// count. A channel only one input has comes from that input.
template <typename Rules, typename R, typename A, typename B>
class MinMaxLine final : public IM_BinaryOpLine
{
public:
    explicit MinMaxLine(const Rules &rules) : myRules(rules) {}

    void process(void *result, const void *a, const void *b, int width, int resultChannels,
                 int channelsA, int channelsB, void *) const override
    {
        const size_t rc = size_t(resultChannels), ac = size_t(channelsA), bc = size_t(channelsB);
        for (size_t i = 0; i < rc; ++i)
        {
            R *dst = static_cast<R *>(result) + i;
            const A *pa = static_cast<const A *>(a) + i;
            const B *pb = static_cast<const B *>(b) + i;
            const size_t n = size_t(width);
            int rule = i < myRules.myTypes.size() ? myRules.myTypes[i] : IM_MinMax::MAXIMUM;
            if (i >= ac)
                rule = IM_MinMax::SOURCE_B;
            else if (i >= bc)
                rule = IM_MinMax::SOURCE_A;
            switch (rule)
            {
            case IM_MinMax::SOURCE_A:
                for (size_t x = 0; x < n; ++x)
                    dst[x * rc] = toResult<R>(pa[x * ac]);
                break;
            case IM_MinMax::SOURCE_B:
                for (size_t x = 0; x < n; ++x)
                    dst[x * rc] = toResult<R>(pb[x * bc]);
                break;
            case IM_MinMax::MINIMUM:
                for (size_t x = 0; x < n; ++x)
                    dst[x * rc] = choose<false, R>(pa[x * ac], pb[x * bc]);
                break;
            default:
                // execute lets no other rule through.
                for (size_t x = 0; x < n; ++x)
                    dst[x * rc] = choose<true, R>(pa[x * ac], pb[x * bc]);
                break;
            }
        }
    }

private:
    Rules myRules;
};

} // namespace

IM_MinMax::~IM_MinMax() = default;

bool
IM_MinMax::checkTypes() const
{
    if (myTypes.empty())
    {
        error(ERR_INVALID, "Min/max type list");
        return false;
    }
    for (int type : myTypes)
        if (type < SOURCE_A || type > MAXIMUM)
        {
            std::string name = "Min/max type " + std::to_string(type);
            error(ERR_INVALID, name.c_str());
            return false;
        }
    return true;
}

int
IM_MinMax::typeOf(size_t channel) const
{
    return channel < myTypes.size() ? myTypes[channel] : myTypes.back();
}

bool
IM_MinMax::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_BinaryOp::computeResultDesc(inputDescs, desc) || !checkTypes())
        return false;
    const IM_ImgDesc &a = inputDescs[0], &b = inputDescs[1];
    const int channelsA = a.getChannels(), channelsB = b.getChannels();
    const int n = myMaxChannels == 1 ? std::max(channelsA, channelsB)
                                     : std::min(channelsA, channelsB);
    desc.setChannels(n);
    // Values past an input's backing colour count as 0.
    const std::vector<float> &colorA = a.getBackingColor(), &colorB = b.getBackingColor();
    std::vector<float> color(size_t(n > 0 ? n : 0));
    for (size_t i = 0; i < color.size(); ++i)
    {
        const float va = i < colorA.size() ? colorA[i] : 0.0f;
        const float vb = i < colorB.size() ? colorB[i] : 0.0f;
        int type = typeOf(i);
        if (int(i) >= channelsA)
            type = SOURCE_B;
        else if (int(i) >= channelsB)
            type = SOURCE_A;
        switch (type)
        {
        case SOURCE_A:
            color[i] = va;
            break;
        case SOURCE_B:
            color[i] = vb;
            break;
        case MINIMUM:
            color[i] = vb < va ? vb : va;
            break;
        default:
            color[i] = vb > va ? vb : va;
            break;
        }
    }
    desc.setBackingColor(color);
    result = desc;
    return true;
}

bool
IM_MinMax::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *a = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *b = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!checkInput(result, a, inputRules("sourceA")) ||
        !checkInput(result, b, inputRules("sourceB")) || !checkTypes())
        return false;
    // Every result channel must come from an input.
    if (!IM_UnaryLines::checkChannelCount("result", result, 0,
                                          std::max(a->getChannels(), b->getChannels())))
        return false;
    myLineTypes.clear();
    for (int i = 0; i < result->getChannels(); ++i)
        myLineTypes.push_back(typeOf(size_t(i)));
    return runParts(result, a, b);
}

IM_BinaryOpLine *
IM_MinMax::createLine(int resultDepth, int depthA, int depthB)
{
    return IMcreateBinaryLine<MinMaxRules, MinMaxLine>(this, __FILE__, __LINE__, resultDepth,
                                                       depthA, depthB, MinMaxRules{myLineTypes});
}
