/*
 * Snaps values to bin centres: apply prepares the bin width and half width once, and the channel
 * loop calls the functor for each selected value.
 */
#include "IM_PosterizeFilter.h"

#include <cmath>

namespace {

struct Posterize
{
    double levels;
    float step;
    float half;
    float operator()(float v, int) const
    {
        // Truncating 1 x levels would land one bin too high. With 4 levels, 1 and above give 3 x
        // 0.25 + 0.125 = 0.875, while 0.6 falls in bin 2 and gives 0.625.
        if (v >= 1.0f)
            return float((levels - 1.0) * step + half);
        const float k = float(std::trunc(double(v) * levels));
        return float(double(k) * step + half);
    }
};

} // namespace

IM_PosterizeFilter::IM_PosterizeFilter() : myLevels(2.0f) {}

IM_PosterizeFilter::IM_PosterizeFilter(const IM_PosterizeFilter &other) = default;

IM_PosterizeFilter::~IM_PosterizeFilter() = default;

void
IM_PosterizeFilter::apply(float *destination, const float *source, int count, int channels) const
{
    // Fewer than one level would divide by zero (or by a negative count):
    // one bin then holds every value.
    const double levels = myLevels >= 1.0f ? double(myLevels) : 1.0;
    Posterize posterize;
    posterize.levels = levels;
    posterize.step = float(1.0 / levels);
    posterize.half = float(double(posterize.step) * 0.5);
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(), posterize);
}

IM_ApplyLUTFilter *
IM_PosterizeFilter::clone() const
{
    return new IM_PosterizeFilter(*this);
}
