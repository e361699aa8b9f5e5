#include "IM_Rank.h"

#include "IM_DepthTable.h"
#include "im_RankKernels.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

using namespace im_rank;

namespace {

// The kernel families, as the factory picks them.
enum Family
{
    F_MIN,
    F_MAX,
    F_MEAN,
    F_MEDIAN3,
    F_MEDIAN5,
    F_RANK,
    F_OUTLIER,
    F_MAXIMIN,
    F_MINIMAX,
    F_PMEDIAN,
    FAMILIES
};

// The kernel of a family (not FAMILIES), coverage and the pixel type of a
// depth code, through the one dispatch by depth; null for an undetermined
// depth.
const Entry *
entryOf(int family, int coverage, int depth)
{
    const int shape = coverage == IM_Rank::BOX ? 0 : 1;
    return IMwithPixelType(
        depth,
        [&](auto pixel) -> const Entry * {
            const int column = Column<decltype(pixel)>::index;
            if (family <= F_MEAN)
                return &theFoldKernels[family][shape][column];
            if (family <= F_MEDIAN5)
                return &theMedianKernels[family - F_MEDIAN3][shape][column];
            return &theGatherKernels[family - F_RANK][shape][column];
        },
        []() -> const Entry * { return nullptr; });
}

// A threshold in the value range of a pixel type: float values as they
// are, integer ones the threshold, limited to 0 to 1, in steps of the type
// rounded to nearest.
template <typename T>
double
levelOf(float threshold)
{
    if (std::is_same<T, float>::value)
        return double(threshold);
    float t = std::isnan(threshold) ? 0.0f : threshold < 0.0f ? 0.0f : threshold > 1.0f ? 1.0f : threshold;
    float scaled = t * float(std::numeric_limits<T>::max());
    return std::floor(double(scaled) + 0.5);
}

// The family of a kind and window; FAMILIES for an unknown kind.
int
familyOf(int kind, int width, int height)
{
    switch (kind)
    {
    case IM_Rank::MIN: return F_MIN;
    case IM_Rank::MAX: return F_MAX;
    case IM_Rank::MEAN: return F_MEAN;
    case IM_Rank::MEDIAN:
        if (width == 3 && height == 3)
            return F_MEDIAN3;
        if (width == 5 && height == 5)
            return F_MEDIAN5;
        return F_RANK;
    case IM_Rank::OUTLIER: return F_OUTLIER;
    case IM_Rank::MAXIMIN: return F_MAXIMIN;
    case IM_Rank::MINIMAX: return F_MINIMAX;
    case IM_Rank::PMEDIAN: return F_PMEDIAN;
    case IM_Rank::RANK: return F_RANK;
    default: return FAMILIES;
    }
}

} // namespace

IM_Rank::~IM_Rank() = default;

int
IM_Rank::sampleCount(int coverage, int width, int height)
{
    return coverage == BOX ? width * height : width + height - 1;
}

int
IM_Rank::rankIndex(int n, float fraction)
{
    if (n <= 1)
        return 0;
    double f = std::isnan(fraction) ? 0.5 : double(fraction);
    double r = std::floor(f * double(n - 1) + 0.5);
    if (!(r > 0))
        return 0;
    return r >= double(n - 1) ? n - 1 : int(r);
}

double
IM_Rank::thresholdLevel(float threshold, int bitDepth)
{
    // An undetermined depth keeps the 8-bit steps.
    return IMwithPixelType(
        bitDepth, [threshold](auto pixel) { return levelOf<decltype(pixel)>(threshold); },
        [threshold] { return levelOf<uint8_t>(threshold); });
}

const char *
IM_Rank::kernelName(int bitDepth) const
{
    int family = familyOf(myOperation, myKernelWidth, myKernelHeight);
    const Entry *entry = family == FAMILIES ? nullptr : entryOf(family, myCoverage, bitDepth);
    return entry ? entry->name : nullptr;
}

IM_ConvolveBlastLine *
IM_Rank::createKernel(int bitDepth, int channels) const
{
    int family = familyOf(myOperation, myKernelWidth, myKernelHeight);
    if (family == FAMILIES || myKernelWidth <= 0 || myKernelHeight <= 0 || channels <= 0)
        return nullptr;
    // Sample counts are ints.
    if (int64_t(myKernelWidth) * int64_t(myKernelHeight) > int64_t(INT_MAX))
        return nullptr;
    const Entry *entry = entryOf(family, myCoverage, bitDepth);
    if (!entry || !entry->make)
        return nullptr;
    Setup s;
    s.width = myKernelWidth;
    s.height = myKernelHeight;
    s.channels = channels;
    float fraction = myOperation == RANK ? myRank : 0.5f;
    s.rank = rankIndex(sampleCount(myCoverage, myKernelWidth, myKernelHeight), fraction);
    s.threshold = thresholdLevel(myThreshold, bitDepth);
    IM_ConvolveBlastLine *kernel = entry->make(s);
    if (!kernel)
        error(ERR_OUT_OF_MEMORY);
    return kernel;
}

IM_ConvolveBlastLine *
IM_Rank::createBlastLine(int bitDepth)
{
    return createKernel(bitDepth, myInput ? myInput->getChannels() : 0);
}
