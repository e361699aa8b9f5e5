/*
 * Turns an image a quarter turn by walking each result row along one source column. execute works
 * out which source region the result needs and has the base class check it. sourcePart then
 * narrows the source to exactly that region, or copies it when both images share memory, and the
 * bands run turnLines on what it returns. Turned picks the copy loop by pixel size, so most depths
 * share a loop. The region methods use the same axis as the loop and must stay in step with it.
 */
#include "IM_Rotate90.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

typedef bool (*TurnLines)(IM_UnaryLines::Band &band, int units);

// Copies the band's result rows, each pixel as N units of UNIT bytes
// (N == 0: the count given), moved by fixed-size copies so that no value
// is loaded as a number.
template <size_t UNIT, int N>
bool
turnLines(IM_UnaryLines::Band &band, int units)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    // A fixed N is known at compile time, so the inner loop has a constant length; only N == 0
    // reads the count from units.
    const int n = N > 0 ? N : units;
    const size_t pixel = UNIT * size_t(n);
    const int width = result->getWidth();
    // Result column 0 reads the source's top row. That holds only when the source window is
    // exactly the region from getSourceRegion, which sourcePart provides.
    const int top = source->getTopY();
    // Bytes from one source row to the row below it. Padding is counted in pixels, so it is added
    // to the width before scaling by the pixel size.
    const ptrdiff_t stride =
        ptrdiff_t(pixel) * (ptrdiff_t(source->getWidth()) + source->getPadding());
    for (int y; band.next(y);)
    {
        char *dst = static_cast<char *>(result->getLineAddr(y));
        const char *src = static_cast<const char *>(source->getPixelAddr(y, top));
        if (!dst || !src)
            return false;
        for (int x = 0; x < width; ++x, dst += pixel, src += stride)
        {
            if (N > 0)
                for (int u = 0; u < N; ++u)
                    memcpy(dst + u * UNIT, src + u * UNIT, UNIT);
            else
                for (int u = 0; u < n; ++u)
                    memcpy(dst + size_t(u) * UNIT, src + size_t(u) * UNIT, UNIT);
        }
    }
    return true;
}

// The sizes listed go by size alone, any other one channel of type T at a
// time.
struct Turned
{
    template <typename T>
    static bool band(const IM_UnaryLines &, IM_UnaryLines::Band &band)
    {
        // Depth does not matter when bits are only moved: a 4-byte pixel may be four 8-bit
        // channels or one float and takes the same copy. Five 8-bit channels match no case and go
        // one channel at a time.
        switch (band.getResult()->getBytesPerPixel())
        {
        case 1: return turnLines<1, 1>(band, 0);
        case 2: return turnLines<2, 1>(band, 0);
        case 3: return turnLines<1, 3>(band, 0);
        case 4: return turnLines<4, 1>(band, 0);
        case 6: return turnLines<2, 3>(band, 0);
        case 8: return turnLines<8, 1>(band, 0);
        case 12: return turnLines<4, 3>(band, 0);
        case 16: return turnLines<8, 2>(band, 0);
        case 24: return turnLines<8, 3>(band, 0);
        default: return turnLines<sizeof(T), 0>(band, band.getChannels());
        }
    }
};

} // namespace

IM_Rotate90::~IM_Rotate90() = default;

void
IM_Rotate90::setCenter(int center, bool halfPixel)
{
    // Twice the centre keeps a half-pixel centre a whole number. For height 480, center 240 with
    // halfPixel gives axis 479, so source row 479 lands in column 0.
    myAxis = int(2 * int64_t(center) - (halfPixel ? 1 : 0));
}

IM_Region
IM_Rotate90::getSourceRegion(const IM_Region &wanted) const
{
    // Width and height swap. With axis 9, a wanted box 4 wide and 2 high at (1, 5) needs a source
    // box 2 wide and 4 high at (5, 5): its top row 8 is 9 - 1 and its lowest row 5 is 9 - 4.
    return IM_Region(wanted.getHeight(), wanted.getWidth(), wanted.getY(),
                     int(int64_t(myAxis) - wanted.getX() - wanted.getWidth() + 1));
}

IM_Region
IM_Rotate90::getResultRegion(const IM_Region &source) const
{
    // The inverse of getSourceRegion: with axis 9, the source box 2 wide and 4 high at (5, 5)
    // gives back the box 4 wide and 2 high at (1, 5).
    return IM_Region(source.getHeight(), source.getWidth(),
                     int(int64_t(myAxis) - source.getY() - source.getHeight() + 1), source.getX());
}

bool
IM_Rotate90::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    result = inputDescs[0];
    result.setWindow(getResultRegion(inputDescs[0].getWindow()));
    return true;
}

bool
IM_Rotate90::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.clear();
    needed.push_back(getSourceRegion(wanted));
    return true;
}

bool
IM_Rotate90::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules rules;
    rules.sourceRequired = true;
    // The turned window generally lies elsewhere than the result's, so the source is tested
    // against needed instead of the result window.
    rules.sourceCoversResult = false;
    rules.resultName = "Result";
    rules.sourceName = "Source";
    // The source holds the turned result window.
    IM_Region needed;
    if (result)
    {
        needed = getSourceRegion(result->getWindow());
        // The rules keep a pointer to the local needed, which therefore has to live until runLines
        // returns.
        rules.sourceHolds = &needed;
    }
    return runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                    IM_DepthBands<Turned>::theBands);
}

IM_Img *
IM_Rotate90::sourcePart(IM_Img *result, IM_Img *source, std::unique_ptr<IM_Img> &part)
{
    // The rules checked that the source holds it.
    const IM_Region needed = getSourceRegion(result->getWindow());
    const IM_Region &have = source->getWindow();
    if (sameData(source, result))
    {
        // Turned rows read columns that other rows write: read a copy.
        IM_ImgDesc desc(*source);
        // Only the needed region is copied, and the copy keeps the source's coordinates, so the
        // loop addresses it just like the source.
        desc.setWindow(needed);
        part.reset(IM_Img::create(desc, "Rotate Source", false));
        std::unique_ptr<IM_Img> view(part ? source->getSubImage(needed) : nullptr);
        if (!part || !view)
        {
            // A message is raised here only when the copy exists but the view of the source could
            // not be made.
            if (part)
                error(ERR_OUT_OF_MEMORY);
            return nullptr;
        }
        const size_t bytes = size_t(part->getBytesPerRow());
        for (int y = needed.getY(); y <= needed.getTopY(); ++y)
            memcpy(part->getLineAddr(y), view->getLineAddr(y), bytes);
        return part.get();
    }
    if (have == needed)
        return source;
    // The view is owned by part, which the caller holds; the raw pointer returned is valid only as
    // long as part is.
    part.reset(source->getSubImage(needed));
    if (!part)
        error(ERR_OUT_OF_MEMORY);
    return part.get();
}
