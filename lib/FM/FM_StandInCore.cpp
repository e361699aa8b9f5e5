// A band synthesis core that takes the nearest source frame: a band at a
// time t <= 0.5 is the earlier frame's, above 0.5 the later frame's. It
// serves every interp mode and stands where the synthesis along the
// motion vectors is not built in.

#include "FM_Interp.h"

#include <cstring>

namespace
{
// Copies the band of the nearer frame into the result planes and marks
// every result pixel layer 1.
void
synthesise(FM_ArsData *arsd, const FM_InterpParms &parms, float t)
{
    FM_OptFlow &optf = arsd[0].optf[0];
    const bool later = t > 0.5f;
    const std::vector<FM_DerData *> &from = later ? optf.derp : optf.derm;
    const int *frame = later ? parms.laterBand : parms.earlierBand;
    const int *band = parms.outputBand;
    const int dy = band[FM_BAND_Y] - frame[FM_BAND_Y];
    const int dx = band[FM_BAND_X] - frame[FM_BAND_X];
    const size_t rows = size_t(band[FM_BAND_H]), width = size_t(band[FM_BAND_W]);
    if (!optf.derw.empty() && optf.derw[0]->fk)
        memset(optf.derw[0]->fk, 1, rows * width);
    for (int c = 0; c < parms.channels && size_t(c) < optf.derw.size(); ++c)
    {
        const uint16_t *src = from[size_t(c)]->fg.data();
        uint16_t *dst = optf.derw[size_t(c)]->fg.data();
        for (size_t r = 0; r < rows; ++r)
            memcpy(dst + r * width,
                   src + (size_t(dy) + r) * size_t(frame[FM_BAND_W]) + size_t(dx),
                   width * sizeof(uint16_t));
    }
}

void
resultPlanes(FM_ArsData *arsd, const FM_InterpParms &parms, std::vector<const uint16_t *> &planes)
{
    FM_OptFlow &optf = arsd[0].optf[0];
    planes.assign(size_t(parms.channels), nullptr);
    for (int c = 0; c < parms.channels; ++c)
        planes[size_t(c)] = optf.derw[size_t(c)]->fg.data();
}
} // namespace

void
interpolateBand(FM_Interp &interp, FM_ArsData *arsd, int16_t *const *, int16_t *const *,
                FM_OutSlot *slots, FM_TimeList &times, FM_BlurAccum *accums,
                FM_InterpParms &parms)
{
    std::vector<const uint16_t *> planes;
    resultPlanes(arsd, parms, planes);
    const int *band = parms.outputBand;
    tlistRewind(times);
    const int count = times.count;
    for (int i = 0; i < count; ++i)
    {
        const float t = tlistNext(times);
        synthesise(arsd, parms, t);
        if (accums)
            accumulateSample(accums, parms, planes.data(), t);
        else if (slots)
            copyBandToOutput(interp, slots[i], planes.data(), band[FM_BAND_X], band[FM_BAND_Y],
                             band[FM_BAND_W], band[FM_BAND_H], parms.channels);
    }
}

int
interpolateBandAt(FM_Interp &, FM_ArsData *arsd, int16_t *const *, int16_t *const *,
                  FM_OutSlot *, FM_BlurAccum *accums, FM_InterpParms &parms,
                  uint16_t **channelPlanes, int, float time)
{
    synthesise(arsd, parms, time);
    std::vector<const uint16_t *> planes;
    resultPlanes(arsd, parms, planes);
    for (int c = 0; c < parms.channels; ++c)
        channelPlanes[c] = const_cast<uint16_t *>(planes[size_t(c)]);
    if (accums)
        accumulateSample(accums, parms, planes.data(), time);
    return 0;
}
