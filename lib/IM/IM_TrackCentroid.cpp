/*
 * Finds a bright feature's centre in one search image as a weighted centroid. execute turns the
 * window's pixels into weighted entries, picks the heaviest through a strict ordering, and
 * averages their coordinates into the position the base class reports. The reference region
 * supplies only a pixel count here; its place is not used.
 */
#include "IM_TrackCentroid.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

struct Entry
{
    float weight;
    int x, y;
    int64_t order; // the pixel's place in the scan
};

// Larger weights first, then the earlier pixel: a total order, so that
// selecting the first n gives exactly the entries a stable sort would.
bool
before(const Entry &a, const Entry &b)
{
    // Relies on weights never being NaN, which execute ensures: a NaN would compare false both
    // ways and break the ordering the standard algorithms require.
    return a.weight > b.weight || (a.weight == b.weight && a.order < b.order);
}

} // namespace

IM_TrackCentroid::IM_TrackCentroid() = default;

IM_TrackCentroid::~IM_TrackCentroid() = default;

bool
IM_TrackCentroid::needsReference() const
{
    return false;
}

bool
IM_TrackCentroid::execute(IM_Img *, const std::vector<IM_Img *> &inputs)
{
    const IM_Img *search = inputs.empty() ? nullptr : inputs[0];
    if (!search)
        return false;

    bool found = false;
    // An empty window without data passes this test, yields no entries and ends in the failure
    // path below.
    if (!IMisPixelType<float>(search->getBitDepth()) || search->getChannels() != 1 ||
        (!search->getData() && !search->getWindow().isEmpty()))
    {
        OSprintf("Wrong number of channels or bit depth\n");
    }
    else
    {
        const IM_Region &w = search->getWindow();
        std::vector<Entry> entries;
        try
        {
            // Room for the whole window is taken here, so the push_backs below never reallocate
            // outside the try.
            entries.reserve(size_t(w.getWidth()) * size_t(w.getHeight()));
        }
        catch (const std::bad_alloc &)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
        int64_t order = 0;
        for (int y = w.getTopY(); y >= w.getY(); --y)
        {
            const float *row = static_cast<const float *>(search->getLineAddr(y));
            for (int x = w.getX(); x <= w.getLastX(); ++x, ++order)
            {
                float v = row[x - w.getX()];
                // A pixel that is not a number weighs nothing.
                float weight = std::isnan(v) ? 0.0f : v * v;
                entries.push_back({weight, x, y, order});
            }
        }
        // Widened before multiplying so the area cannot overflow int; a 5 x 5 region gives 25 / 2
        // = 12 pixels.
        const int64_t wanted =
            int64_t(myReferenceRegion.getWidth()) * int64_t(myReferenceRegion.getHeight()) / 2;
        const size_t n = wanted <= 0 ? 0 : std::min(size_t(wanted), entries.size());
        if (n > 0 && n < entries.size())
            std::nth_element(entries.begin(), entries.begin() + std::ptrdiff_t(n) - 1,
                             entries.end(), before);
        // The first n in the collection's order; the sums run in that
        // order, largest weights first.
        std::sort(entries.begin(), entries.begin() + std::ptrdiff_t(n), before);
        double sx = 0.0, sy = 0.0, sw = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const Entry &e = entries[i];
            sx += double(e.x) * e.weight;
            sy += double(e.y) * e.weight;
            sw += e.weight;
        }
        // Guards the division: an all-black selection sums to 0. Otherwise weights 4 at x = 10 and
        // 1 at x = 15 give 55 / 5 = 11.
        if (n >= 1 && !(sw > -0.00001 && sw < 0.00001))
        {
            myFoundX = float(sx / sw);
            myFoundY = float(sy / sw);
            found = true;
        }
    }
    if (found)
        return true;
    OSprintf("Tracked failed\n");
    myFoundX = 0.0f;
    myFoundY = 0.0f;
    return false;
}
