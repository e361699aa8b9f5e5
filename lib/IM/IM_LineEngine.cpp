/*
 * Cuts a result region into rectangles by which input windows cover them, then fills those
 * rectangles with a colour or copies them from a source image. getCell and getOutside only compute
 * rectangle lists; fill and copy take such lists and walk each part row by row from the top down.
 * makeBackingLine converts a colour to the wanted depth once, and both fill and Source reuse that
 * line for every row.
 */
#include "IM_LineEngine.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Samples between depths: equal types copy, 8 and 16 bits shift, integer
// levels read through the level tables, floats quantise.
template <typename D, typename S> inline D convertSample(S v) { return IMfromFloat<D>(IMtoFloat(v)); }
template <> inline uint8_t convertSample<uint8_t, uint8_t>(uint8_t v) { return v; }
template <> inline uint16_t convertSample<uint16_t, uint16_t>(uint16_t v) { return v; }
template <> inline float convertSample<float, float>(float v) { return v; }
template <> inline uint16_t convertSample<uint16_t, uint8_t>(uint8_t v) { return IMuint8ToUint16(v); }
template <> inline uint8_t convertSample<uint8_t, uint16_t>(uint16_t v) { return IMuint16ToUint8(v); }

// Converts the colour once into the first pixel and copies that pixel's bytes along the line. The
// first pixel is written without looking at width, so the line must have room for at least one.
template <typename T>
void
writePixels(void *line, const std::vector<float> &color, int channels, int width)
{
    T *dst = static_cast<T *>(line);
    for (int c = 0; c < channels; ++c)
    {
        // On four channels {0.5} gives 0.5 four times, while {0.2, 0.4} gives 0.2, 0.4, 0, 0; an
        // empty colour gives zeros.
        float v = color.size() == 1 ? color[0] : size_t(c) < color.size() ? color[size_t(c)] : 0.0f;
        dst[c] = IMfromFloat<T>(v);
    }
    for (int x = 1; x < width; ++x)
        std::memcpy(dst + int64_t(x) * channels, dst, sizeof(T) * size_t(channels));
}

template <typename D, typename S>
void
convertRow(void *dst, const void *src, int64_t samples)
{
    D *d = static_cast<D *>(dst);
    const S *s = static_cast<const S *>(src);
    for (int64_t i = 0; i < samples; ++i)
        d[i] = convertSample<D>(s[i]);
}

using RowConverter = void (*)(void *, const void *, int64_t);

// Indexed by destination depth * 3 + source depth.
const RowConverter theConverters[9] = {
    convertRow<uint8_t, uint8_t>,  convertRow<uint8_t, uint16_t>,  convertRow<uint8_t, float>,
    convertRow<uint16_t, uint8_t>, convertRow<uint16_t, uint16_t>, convertRow<uint16_t, float>,
    convertRow<float, uint8_t>,    convertRow<float, uint16_t>,    convertRow<float, float>,
};

// Guards the index into theConverters, which has entries for these three depths alone.
bool
knownDepth(int depth)
{
    return depth >= IM_BitDepth::UINT8 && depth <= IM_BitDepth::FLOAT32;
}

} // namespace

// Intersects r with each window named in inside, then subtracts the remaining windows from that
// box. With two windows, inside = 1 leaves the part of windows[0] that windows[1] does not cover,
// and inside = 3 leaves their overlap.
void
IM_LineEngine::getCell(const IM_Region &r, const std::vector<IM_Region> &windows, unsigned inside,
                       std::vector<IM_Region> &parts)
{
    parts.clear();
    IM_Region box = r;
    for (size_t i = 0; i < windows.size(); ++i)
        if ((inside >> i) & 1u)
            if (!box.intersect(windows[i]))
                return;
    // With no bit set the box would still be the whole of r, so that case ends with an empty list;
    // getOutside answers it.
    if (box.isEmpty() || inside == 0)
        return;
    parts.push_back(box);
    std::vector<IM_Region> other(1);
    for (size_t i = 0; i < windows.size() && !parts.empty(); ++i)
    {
        if (((inside >> i) & 1u) || windows[i].isEmpty())
            continue;
        other[0] = windows[i];
        // parts is both operand and result, so each window is cut from what the earlier ones left,
        // and the loop can stop once nothing remains.
        IM_Region::combineLists(IM_Region::DIFFERENCE, parts, other, parts, false);
    }
}

void
IM_LineEngine::getOutside(const IM_Region &r, const std::vector<IM_Region> &windows,
                          std::vector<IM_Region> &parts)
{
    parts.clear();
    if (r.isEmpty())
        return;
    parts.push_back(r);
    std::vector<IM_Region> other(1);
    for (size_t i = 0; i < windows.size() && !parts.empty(); ++i)
    {
        if (windows[i].isEmpty())
            continue;
        other[0] = windows[i];
        IM_Region::combineLists(IM_Region::DIFFERENCE, parts, other, parts, false);
    }
}

bool
IM_LineEngine::fill(IM_Img *result, const std::vector<IM_Region> &parts,
                    const std::vector<float> &color)
{
    if (!IM_Op::checkNotNull("result", result))
        return false;
    int depth = result->getBitDepth();
    int channels = result->getChannels();
    int bpp = result->getBytesPerPixel();
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        // Pixels are asked for only once a non-empty part turns up, so an image without data still
        // succeeds when there is nothing to write.
        if (!result->getData())
        {
            IM_Op::error(IM_Op::ERR_NULL_IMAGE, "result");
            return false;
        }
        void *line = makeBackingLine(depth, channels, color, part.getWidth());
        if (!line)
            return false;
        size_t bytes = size_t(bpp) * size_t(part.getWidth());
        for (int y = part.getTopY(); y >= part.getY(); --y)
            std::memcpy(result->getPixelAddr(part.getX(), y), line, bytes);
        freeLine(line);
    }
    return true;
}

bool
IM_LineEngine::copy(IM_Img *result, const IM_Img *source, const std::vector<IM_Region> &parts)
{
    if (!IM_Op::checkNotNull("result", result) || !IM_Op::checkNotNull("source", source))
        return false;
    if (!IM_Op::checkSameChannels("result", "source", result, source))
        return false;
    int dd = result->getBitDepth();
    int sd = source->getBitDepth();
    if (!knownDepth(dd) || !knownDepth(sd))
    {
        IM_Op::error(IM_Op::ERR_INVALID, "Bit depth");
        return false;
    }
    // A 16-bit result and a float source give 1 * 3 + 2 = 5, the convertRow<uint16_t, float>
    // entry.
    RowConverter convert = theConverters[dd * 3 + sd];
    int64_t channels = result->getChannels();
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        if (!result->getData() || !source->getData())
        {
            IM_Op::error(IM_Op::ERR_NULL_IMAGE, result->getData() ? "source" : "result");
            return false;
        }
        for (int y = part.getTopY(); y >= part.getY(); --y)
            convert(result->getPixelAddr(part.getX(), y), source->getPixelAddr(part.getX(), y),
                    channels * part.getWidth());
    }
    return true;
}

void *
IM_LineEngine::makeBackingLine(int depth, int channels, const std::vector<float> &color, int width)
{
    int bpc = IM_BitDepth::getBytesPerChannel(depth);
    size_t bytes = size_t(bpc) * size_t(channels > 0 ? channels : 0) * size_t(width > 0 ? width : 0);
    // malloc(0) may return null, which would read as a failed allocation, so an empty line still
    // gets one byte.
    void *line = std::malloc(bytes > 0 ? bytes : 1);
    if (!line)
    {
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        return nullptr;
    }
    // writePixels would store a first pixel even at width 0, past the end of this one-byte block.
    if (bytes == 0)
        return line;
    switch (depth)
    {
    case IM_BitDepth::UINT8:
        writePixels<uint8_t>(line, color, channels, width);
        break;
    case IM_BitDepth::UINT16:
        writePixels<uint16_t>(line, color, channels, width);
        break;
    default:
        writePixels<float>(line, color, channels, width);
        break;
    }
    return line;
}

// Pairs with the malloc in makeBackingLine; free ignores null, so Source::clear works with no line
// held.
void
IM_LineEngine::freeLine(void *line)
{
    std::free(line);
}

// Keeps only the pointer, so the image must outlive its use here. The stride counts samples, not
// bytes.
void
IM_LineEngine::Source::setImage(const IM_Img *image, int channels)
{
    clear();
    myImage = image;
    myStride = channels;
}

bool
IM_LineEngine::Source::setBacking(const IM_ImgDesc &desc, int width)
{
    clear();
    myLine = makeBackingLine(desc.getBitDepth(), desc.getChannels(), desc.getBackingColor(), width);
    if (!myLine)
        return false;
    myStride = desc.getChannels();
    return true;
}

void
IM_LineEngine::Source::clear()
{
    freeLine(myLine);
    myLine = nullptr;
    myImage = nullptr;
    myStride = 0;
}

// The setters clear first, so at most one of image and line is set; y has no effect on a colour
// line.
const void *
IM_LineEngine::Source::getLine(int y) const
{
    return myImage ? myImage->getLineAddr(y) : myLine;
}
