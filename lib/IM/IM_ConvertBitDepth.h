#ifndef IM_ConvertBitDepth_h
#define IM_ConvertBitDepth_h

#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"

#include <cstddef>

// Converts samples of one pixel type into another, by the engine's sample
// rules (IMconvertSample). Instances for every pair of the three pixel
// types; the equal pairs copy.
template <typename D, typename S>
void IMconvertBitDepthLines(void *result, const void *source, size_t samples)
{
    D *dst = static_cast<D *>(result);
    const S *src = static_cast<const S *>(source);
    for (size_t i = 0; i < samples; ++i)
        dst[i] = IMconvertSample<D, S>(src[i]);
}

// Floats into 8-bit and 16-bit samples four at a time in vector registers,
// with the very sums and tests of IMconvertSample, so every sample comes
// out the same as the scalar loop above gives it.
template <>
void IMconvertBitDepthLines<uint8_t, float>(void *result, const void *source, size_t samples);
template <>
void IMconvertBitDepthLines<uint16_t, float>(void *result, const void *source, size_t samples);

// Copies a source image into the window of a result image, converting every
// sample when the two differ in bit depth. The engine's general step for
// passing pixels through unchanged, and the way an image changes depth: a
// change of depth always makes another image (no image changes depth in
// place).
class IM_ConvertBitDepth : public IM_UnaryLines
{
public:
    IM_ConvertBitDepth() = default;
    ~IM_ConvertBitDepth() override;

    // Fills the result's window from the source. False, result untouched,
    // for a missing image (IM error 2), a result window that the source
    // does not hold (IM error 0), different channel counts (IM error 8) or
    // an undetermined bit depth (IM error 15, "Bit depth"). Images sharing
    // pixel memory and an empty result window succeed at once.
    bool execute(IM_Img *result, IM_Img *source);
    // The first input is the source.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // Conversions of several windows run together; the base makes the
    // checks of execute and converts the lines.
    bool canRunTogether() const override;
    // The executioner runs a step in place only when its result has the
    // input's window, depth and channels: the conversion is then the
    // identity over pixels already in place, and nothing is copied.
    bool canRunInPlace(int inputIndex) const override;

protected:
    bool getRunRules(Rules &rules) const override;
    const BandKernel *getRunBands() const override;
};

#endif
