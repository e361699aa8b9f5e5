#include "IM_FlipH.h"

#include "IM_DepthTable.h"
#include "IM_FlipLine.h"
#include "IM_Img.h"

#include <climits>
#include <cstdint>
#include <memory>

namespace {

// The kernels of one pixel size; counts are in units of unitSize bytes.
struct FlipKernels
{
    void (*inPlace)(void *line, int count);
    void (*copy)(void *result, const void *source, int count);
    int unitSize;
};

template <typename U, int N>
constexpr FlipKernels
kernelsOf()
{
    return FlipKernels{&flipLineInPlace<U, N>, &flipLineCopy<U, N>, int(sizeof(U))};
}

// Indexed by pixel size in bytes; a null entry takes the byte-wise forms.
constexpr int theMaxTablePixel = 24;
constexpr FlipKernels theNone{nullptr, nullptr, 1};
constexpr FlipKernels theKernels[theMaxTablePixel + 1] = {
    theNone,                          // 0
    kernelsOf<uint8_t, 1>(),          // 1
    kernelsOf<uint16_t, 1>(),         // 2
    kernelsOf<uint8_t, 3>(),          // 3
    kernelsOf<uint32_t, 1>(),         // 4
    theNone,                          // 5
    kernelsOf<uint16_t, 3>(),         // 6
    theNone,                          // 7
    kernelsOf<uint64_t, 1>(),         // 8
    theNone, theNone, theNone,        // 9-11
    kernelsOf<uint32_t, 3>(),         // 12
    theNone, theNone, theNone,        // 13-15
    kernelsOf<uint64_t, 2>(),         // 16
    theNone, theNone, theNone, theNone, theNone, theNone, theNone, // 17-23
    kernelsOf<uint64_t, 3>(),         // 24
};

FlipKernels
kernelsFor(int pixelSize)
{
    return pixelSize <= theMaxTablePixel ? theKernels[pixelSize] : theNone;
}

// The band's source lines reversed into the result lines, or, in place,
// the band's lines reversed onto themselves.
template <bool InPlace>
struct Flipped
{
    template <typename T>
    static bool band(const IM_UnaryLines &, IM_UnaryLines::Band &band)
    {
        const int pixelSize = band.getResult()->getBytesPerPixel();
        const int64_t lineBytes = int64_t(pixelSize) * band.getWidth();
        if (lineBytes > INT_MAX)
            return false;
        const FlipKernels kernels = kernelsFor(pixelSize);
        const int count = int(lineBytes / kernels.unitSize);
        void *line;
        const void *source;
        while (band.next(line, source))
        {
            if (InPlace)
            {
                if (kernels.inPlace)
                    kernels.inPlace(line, count);
                else
                    flipLineInPlaceBytes(line, count, pixelSize);
            }
            else if (kernels.copy)
                kernels.copy(line, source, count);
            else
                flipLineCopyBytes(line, source, count, pixelSize);
        }
        return true;
    }
};

} // namespace

IM_FlipH::~IM_FlipH() = default;

bool
IM_FlipH::mirrorWindow(IM_Region &window) const
{
    int mirrored = 0;
    if (!mirrorSpan(window.getX(), window.getWidth(), mirrored))
        return false;
    window.setX(mirrored);
    return true;
}

bool
IM_FlipH::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.resultName = "Result";
    rules.sourceName = "Source";
    // The source holds the mirror of the result window; a window without a
    // mirror (one past the coordinates' range) is held by none.
    const IM_Region none;
    IM_Region box;
    if (result)
    {
        box = result->getWindow();
        if (!mirrorWindow(box))
            rules.sourceHolds = &none;
        else if (result != source)
            rules.sourceHolds = &box;
    }
    if (result && result == source)
    {
        // The pixels are exchanged within the window, which then moves to
        // its mirror.
        if (!runLines(result, source, rules, IM_DepthBands<Flipped<true>>::theBands))
            return false;
        result->setWindow(box);
        return true;
    }
    return runLines(result, source, rules, IM_DepthBands<Flipped<false>>::theBands);
}

IM_Img *
IM_FlipH::sourcePart(IM_Img *result, IM_Img *source, std::unique_ptr<IM_Img> &sub)
{
    if (result == source)
        return source;
    if (sameData(result, source))
    {
        // Reversed lines copied onto memory they are read from would mix
        // source and result pixels.
        error(ERR_INVALID, "Region");
        return nullptr;
    }
    // The rules checked that the source holds the mirrored window.
    IM_Region box = result->getWindow();
    mirrorWindow(box);
    if (source->getWindow() == box)
        return source;
    sub.reset(source->getSubImage(box));
    if (!sub)
        error(ERR_OUT_OF_MEMORY);
    return sub.get();
}
