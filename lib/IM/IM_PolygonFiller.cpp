#include "IM_PolygonFiller.h"

#include "IM_PolygonFillerKernels.h"

#include <new>

namespace {

using namespace IM_PolygonFill;

template <typename T, template <typename> class Mode>
IM_PolygonFiller *
make(bool channelSubset)
{
    if (channelSubset)
        return new (std::nothrow) FillerChannel<T, Mode<T>>;
    return new (std::nothrow) Filler<T, Mode<T>>;
}

typedef IM_PolygonFiller *(*Maker)(bool);

// Indexed by bit depth code, then mode code.
const Maker theMakers[3][IM_PolygonFiller::NUM_MODES] = {
    {make<uint8_t, FillerMix>, make<uint8_t, FillerAdd>, make<uint8_t, FillerSub>,
     make<uint8_t, FillerMin>, make<uint8_t, FillerMax>, make<uint8_t, FillerMult>},
    {make<uint16_t, FillerMix>, make<uint16_t, FillerAdd>, make<uint16_t, FillerSub>,
     make<uint16_t, FillerMin>, make<uint16_t, FillerMax>, make<uint16_t, FillerMult>},
    {make<float, FillerMix>, make<float, FillerAdd>, make<float, FillerSub>,
     make<float, FillerMin>, make<float, FillerMax>, make<float, FillerMult>},
};

} // namespace

IM_PolygonFiller *
IM_PolygonFiller::create(int depth, int mode, bool channelSubset)
{
    if (depth < 0 || depth > 2 || mode < 0 || mode >= NUM_MODES)
        return nullptr;
    return theMakers[depth][mode](channelSubset);
}
