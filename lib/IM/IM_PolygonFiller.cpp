/*
 * Chooses the filler class for a pixel type, fill mode and channel choice. create turns a depth
 * code into a pixel type and hands over to createFor, which looks the mode up in a table of make
 * functions.
 */
#include "IM_PolygonFiller.h"

#include "IM_DepthTable.h"
#include "IM_PolygonFillerKernels.h"

#include <new>

namespace {

using namespace IM_PolygonFill;

template <typename T, template <typename> class Mode>
IM_PolygonFiller *
make(bool channelSubset)
{
    // The nothrow form gives null when memory runs out, so callers test one result for both
    // failures.
    if (channelSubset)
        return new (std::nothrow) FillerChannel<T, Mode<T>>;
    return new (std::nothrow) Filler<T, Mode<T>>;
}

typedef IM_PolygonFiller *(*Maker)(bool);

} // namespace

template <typename T>
IM_PolygonFiller *
IM_PolygonFiller::createFor(int mode, bool channelSubset)
{
    // Indexed by mode code.
    static const Maker theMakers[NUM_MODES] = {make<T, FillerMix>, make<T, FillerAdd>,
                                               make<T, FillerSub>, make<T, FillerMin>,
                                               make<T, FillerMax>, make<T, FillerMult>};
    // Must come before the lookup, which has no bounds check.
    if (mode < 0 || mode >= NUM_MODES)
        return nullptr;
    return theMakers[mode](channelSubset);
}

// The template body lives here, so other sources can link only to these three instances.
template IM_PolygonFiller *IM_PolygonFiller::createFor<uint8_t>(int, bool);
template IM_PolygonFiller *IM_PolygonFiller::createFor<uint16_t>(int, bool);
template IM_PolygonFiller *IM_PolygonFiller::createFor<float>(int, bool);

IM_PolygonFiller *
IM_PolygonFiller::create(int depth, int mode, bool channelSubset)
{
    return IMwithPixelType(
        depth, [&](auto pixel) { return createFor<decltype(pixel)>(mode, channelSubset); },
        []() -> IM_PolygonFiller * { return nullptr; });
}
