#include "IM_ConvolveBase.h"

#include "IM_BitDepth.h"
#include "IM_ConvolveBlastLine.h"
#include "IM_DepthTable.h"
#include "IM_GetLine.h"
#include "IM_Img.h"
#include "IM_UtilBorder.h"
#include "IM_UnaryLines.h"
#include "IM_UtilParts.h"
#include "IMUC_Line.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The line window for the source's and the mask's pixel types, and the
// border object for the source's, through the one dispatch by depth; null
// for an undetermined depth.
IM_ConvolveLine *
makeDriver(int depth, int maskDepth, int width, int height, IM_ConvolveBlastLine *worker)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            return IMwithPixelType(
                maskDepth,
                [&](auto maskPixel) -> IM_ConvolveLine * {
                    return new IMUC_Line<T, decltype(maskPixel)>(width, height, worker);
                },
                []() -> IM_ConvolveLine * { return nullptr; });
        },
        []() -> IM_ConvolveLine * { return nullptr; });
}

IM_Border *
makeBorder(int depth, int mode)
{
    return IMwithPixelType(
        depth,
        [mode](auto pixel) -> IM_Border * { return new IM_UtilBorder<decltype(pixel)>(mode); },
        []() -> IM_Border * { return nullptr; });
}

// What the filters need of their images: a source and a result of one
// depth and channel count. The source is read around every result pixel
// and beyond its window by the border rule, so it need not hold the
// result's window.
IM_UnaryLines::Rules
filterRules()
{
    IM_UnaryLines::Rules rules = IM_UnaryLines::readAround("Result", "Input");
    rules.sourceCheckedFirst = true;
    rules.depthNamedSourceFirst = true;
    rules.channelsResultName = "result";
    rules.channelsSourceName = "source";
    return rules;
}

// Owns one sub-image of a part.
struct SubImage
{
    explicit SubImage(IM_Img *image) : myImage(image) {}
    ~SubImage() { delete myImage; }
    SubImage(const SubImage &) = delete;
    SubImage &operator=(const SubImage &) = delete;
    IM_Img *myImage;
};

// Everything one band reads.
struct Band
{
    IM_Img *result;
    const IM_Img *source;
    IM_ConvolveLine *driver;
    const IM_Border *border;
    const IM_GetLine *maskLines; // null for an unmasked part
    bool mix;
    int maskStride;  // samples per mask pixel
    int maskBytes;   // bytes per mask sample
    int maskChannel;
    int kw, kh, hw, hh;
    int bpp; // bytes per pixel of source and result
    const std::vector<uint8_t> *flags;
};

inline const void *
pixelsOn(const void *p, ptrdiff_t pixels, int bpp)
{
    return static_cast<const char *>(p) + pixels * bpp;
}

inline void *
pixelsOn(void *p, ptrdiff_t pixels, int bpp)
{
    return static_cast<char *>(p) + pixels * bpp;
}

// Hands one output line (or its interior) to the line window. xOffset is
// the first pixel's distance from the part's left edge.
void
drive(const Band &b, void *dst, int y, int xOffset, const void **lines, const void **left,
      const void **right, int nLeft, int nRight, int width)
{
    int nch = b.result->getChannels();
    if (!b.maskLines)
    {
        b.driver->convolveLine(dst, lines, left, right, nLeft, nRight, width, nch, *b.flags);
        return;
    }
    const char *m = static_cast<const char *>(b.maskLines->getLine(y)) +
                    (ptrdiff_t(xOffset) * b.maskStride + b.maskChannel) * b.maskBytes;
    if (b.mix)
        b.driver->convolveLineMix(dst, m, lines, left, right, nLeft, nRight, width, nch,
                                  b.maskStride, *b.flags);
    else
        b.driver->convolveLineOnOff(dst, m, lines, left, right, nLeft, nRight, width, nch,
                                    b.maskStride, *b.flags);
}

// The output pixels whose whole window lies inside the source's window.
IM_Region
innerRegion(const Band &b)
{
    IM_Region r = b.source->getWindow();
    r.expand(-b.hw, -b.hh);
    if (!r.isEmpty())
        r.intersect(b.result->getWindow());
    return r;
}

// Border mode NONE: what has no whole window inside the source keeps the
// source's pixel. A part outside the source's window (a masked part where
// only the mask has data) takes the source's backing colour.
bool
bandNone(const Band &b, int lastLine, int firstLine, bool sourceData)
{
    IM_Img *result = b.result;
    const IM_Img *source = b.source;
    const int rx = result->getX(), rw = result->getWidth(), bpp = b.bpp;
    if (!sourceData)
    {
        std::unique_ptr<IM_GetLine> fill(IM_UtilParts::makeFetcher(source, false, rw));
        if (!fill)
            return false;
        IM_UnaryLines::Band rows(result, source, lastLine, firstLine);
        int y;
        while (rows.next(y))
            memcpy(result->getLineAddr(y), fill->getLine(y), size_t(rw) * size_t(bpp));
        return !rows.aborted();
    }
    const IM_Region r = innerRegion(b);
    std::vector<const void *> lines(size_t(b.kh));
    IM_UnaryLines::Band rows(result, source, lastLine, firstLine);
    int y;
    while (rows.next(y))
    {
        void *out = result->getLineAddr(y);
        const void *in = source->getPixelAddr(rx, y);
        if (r.isEmpty() || y < r.getY() || y > r.getTopY())
        {
            memcpy(out, in, size_t(rw) * size_t(bpp));
            continue;
        }
        int nLeft = r.getX() - rx;
        int nRight = result->getLastX() - r.getLastX();
        memcpy(out, in, size_t(nLeft) * size_t(bpp));
        for (int k = 0; k < b.kh; ++k)
            lines[size_t(k)] = source->getPixelAddr(r.getX() - b.hw, y + b.hh - k);
        drive(b, pixelsOn(out, nLeft, bpp), y, nLeft, lines.data(), nullptr, nullptr, 0, 0,
              r.getWidth());
        memcpy(pixelsOn(out, nLeft + r.getWidth(), bpp), pixelsOn(in, nLeft + r.getWidth(), bpp),
               size_t(nRight) * size_t(bpp));
    }
    return !rows.aborted();
}

// Border modes CONSTANT, REPEAT and MIRROR: the margins read border strips
// filled per line, the interior reads the source's rows (or, above and
// below the source, the rows the border maps to).
bool
bandBorder(const Band &b, int lastLine, int firstLine)
{
    IM_Img *result = b.result;
    const IM_Img *source = b.source;
    const int rx = result->getX(), rw = result->getWidth(), bpp = b.bpp, kh = b.kh, hw = b.hw;
    const IM_Region r = innerRegion(b);
    const IM_Region &sw = source->getWindow();

    // Strips: kh lines of the whole width (no inner region) or of each
    // margin, each margin plus the kernel width less one.
    int nLeft = r.isEmpty() ? 0 : r.getX() - rx;
    int nRight = r.isEmpty() ? 0 : result->getLastX() - r.getLastX();
    int leftLen = r.isEmpty() ? rw + 2 * hw : nLeft + 2 * hw;
    int rightLen = nRight + 2 * hw;
    size_t stripPixels = size_t(kh) * (size_t(nLeft > 0 || r.isEmpty() ? leftLen : 0) +
                                       size_t(nRight > 0 ? rightLen : 0));
    std::unique_ptr<unsigned char[]> strips(new (std::nothrow)
                                                unsigned char[stripPixels * size_t(bpp) + 1]);
    const size_t rowsOf = static_cast<size_t>(kh);
    std::vector<const void *> lines(rowsOf), left(rowsOf), right(rowsOf);
    std::vector<void *> leftFill(rowsOf), rightFill(rowsOf);
    if (!strips)
    {
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        return false;
    }
    unsigned char *p = strips.get();
    for (int k = 0; k < kh; ++k)
    {
        leftFill[size_t(k)] = p + size_t(k) * size_t(leftLen) * size_t(bpp);
        left[size_t(k)] = leftFill[size_t(k)];
    }
    p += size_t(kh) * size_t(nLeft > 0 || r.isEmpty() ? leftLen : 0) * size_t(bpp);
    for (int k = 0; k < kh; ++k)
    {
        rightFill[size_t(k)] = p + size_t(k) * size_t(rightLen) * size_t(bpp);
        right[size_t(k)] = rightFill[size_t(k)];
    }

    IM_UnaryLines::Band rows(result, source, lastLine, firstLine);
    int y;
    if (r.isEmpty())
    {
        while (rows.next(y))
        {
            b.border->makeLine(leftFill.data(), source, y, rx - hw, leftLen, kh);
            lines.assign(left.begin(), left.end());
            drive(b, result->getLineAddr(y), y, 0, lines.data(), nullptr, nullptr, 0, 0, rw);
        }
        return !rows.aborted();
    }

    // One line of the backing colour for rows the border leaves outside.
    std::unique_ptr<IM_GetLine> constant;
    if (r.getY() > result->getY() || r.getTopY() < result->getTopY())
    {
        int width = sw.getWidth() > r.getWidth() + b.kw ? sw.getWidth() : r.getWidth() + b.kw;
        constant.reset(IM_UtilParts::makeFetcher(source, false, width));
        if (!constant)
            return false;
    }
    const int x0 = r.getX() - hw;
    while (rows.next(y))
    {
        if (nLeft > 0)
            b.border->makeLine(leftFill.data(), source, y, rx - hw, leftLen, kh);
        if (nRight > 0)
            b.border->makeLine(rightFill.data(), source, y, r.getLastX() + 1 - hw, rightLen, kh);
        if (y - b.hh >= sw.getY() && y + b.hh <= sw.getTopY())
        {
            for (int k = 0; k < kh; ++k)
                lines[size_t(k)] = source->getPixelAddr(x0, y + b.hh - k);
        }
        else
            b.border->getRows(lines.data(), source, constant->getLine(y), y, x0, kh);
        drive(b, result->getLineAddr(y), y, 0, lines.data(), nLeft > 0 ? left.data() : nullptr,
              nRight > 0 ? right.data() : nullptr, nLeft, nRight, rw);
    }
    return !rows.aborted();
}

} // namespace

IM_ConvolveBase::~IM_ConvolveBase() = default;

bool
IM_ConvolveBase::checkImages(const IM_Img *result, const IM_Img *source, const IM_Img *mask)
{
    return checkImages(result, source, mask, filterRules());
}

bool
IM_ConvolveBase::checkImages(const IM_Img *result, const IM_Img *source, const IM_Img *mask,
                             const IM_UnaryLines::Rules &rules)
{
    bool done = false;
    if (!IM_UnaryLines::checkRules(result, source, rules, done))
        return false;
    // The line windows read the mask value at the mask channel of every
    // pixel.
    return !mask || IM_UnaryLines::checkChannelPicked("mask", mask, myMaskChannel);
}

bool
IM_ConvolveBase::checkKernelSize() const
{
    // A mode without a border rule would leave window lines unset.
    if (myBorderMode < IM_Border::NONE || myBorderMode > IM_Border::MIRROR)
    {
        error(ERR_INVALID, "Border mode");
        return false;
    }
    if (myKernelWidth <= 0 || myKernelHeight <= 0 || !(myKernelWidth & 1) || !(myKernelHeight & 1))
    {
        error(ERR_INVALID, "Kernel Size for convolve");
        return false;
    }
    return true;
}

bool
IM_ConvolveBase::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!checkImages(result, source, mask) || !checkKernelSize())
        return false;
    return run(result, source, mask);
}

bool
IM_ConvolveBase::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    const IM_Region &src = inputDescs[0].getWindow();
    if (src.isEmpty())
        return true;
    // An unset full window is the source's own: every edge is a true edge.
    const IM_Region &full = myFullWindow.isEmpty() ? src : myFullWindow;
    int hw = myKernelWidth > 0 ? myKernelWidth / 2 : 0;
    int hh = myKernelHeight > 0 ? myKernelHeight / 2 : 0;
    auto side = [this](bool inner, int half) { return inner ? -half : myBorderMode == 1 ? half : 0; };
    IM_Region w = src;
    w.expand(side(full.getX() < src.getX(), hw), side(full.getLastX() > src.getLastX(), hw),
             side(full.getY() < src.getY(), hh), side(full.getTopY() > src.getTopY(), hh));
    result.setWindow(w);
    return true;
}

bool
IM_ConvolveBase::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (!checkKernelSize())
        return false;
    IM_Region source = wanted;
    source.expand(myKernelWidth / 2, myKernelHeight / 2);
    needed.push_back(source);
    needed.push_back(wanted);
    return true;
}

bool
IM_ConvolveBase::run(IM_Img *result, IM_Img *source, IM_Img *mask)
{
    // Where the filter gives the source's values: in border mode CONSTANT
    // also the ring of half the kernel around its window, into which the
    // result grows, so that the ring holds the filtered edge and not the
    // backing colour.
    IM_Region reach = source->getWindow();
    if (myBorderMode == IM_Border::CONSTANT && !reach.isEmpty())
        reach.expand(runKernelWidth() / 2, runKernelHeight() / 2);
    return runCells(
        result, source, mask, reach,
        [&](const std::vector<IM_Region> &parts) { return copyParts(parts, result, source); },
        [&](unsigned mode, const std::vector<IM_Region> &parts) {
            return filterParts(mode, parts, result, source, mask);
        });
}

bool
IM_ConvolveBase::copyParts(const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *source)
{
    std::vector<IM_Region> inside, outside, cell;
    const std::vector<IM_Region> windows{source->getWindow()};
    for (const IM_Region &part : parts)
    {
        IM_UtilParts::getCell(part, windows, 1u, cell);
        inside.insert(inside.end(), cell.begin(), cell.end());
        IM_UtilParts::getOutside(part, windows, cell);
        outside.insert(outside.end(), cell.begin(), cell.end());
    }
    return IM_UtilParts::copy(result, source, inside) &&
           (outside.empty() || IM_UtilParts::fill(result, outside, source->getBackingColor()));
}

bool
IM_ConvolveBase::filterParts(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                             IM_Img *source, IM_Img *mask)
{
    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        bool sourceData = (mode & SOURCE_DATA) != 0;
        bool maskData = (mode & MASK_DATA) && mask;
        // The source's pixels the part's windows read, cut to its window.
        IM_Region reach = part;
        reach.expand(runKernelWidth() / 2, runKernelHeight() / 2);
        reach.intersect(source->getWindow());
        SubImage sub(IM_UtilParts::getSubImage(result, part, "Result"));
        SubImage subSource(sub.myImage && sourceData
                               ? IM_UtilParts::getSubImage(source, reach, "Input")
                               : nullptr);
        SubImage subMask(sub.myImage && maskData ? IM_UtilParts::getSubImage(mask, part, "Mask")
                                                 : nullptr);
        if (!sub.myImage || (sourceData && !subSource.myImage) || (maskData && !subMask.myImage))
        {
            ok = false;
            break;
        }
        myMode = mode;
        myMask = maskData ? subMask.myImage : (mode & MASK_BACKING) ? mask : nullptr;
        ok = runBands(sub.myImage, sourceData ? subSource.myImage : source);
        if (!ok)
            break;
    }
    myMask = nullptr;
    return ok;
}

bool
IM_ConvolveBase::processLines(int lastLine, int firstLine)
{
    IM_Img *result = myResult;
    const IM_Img *source = myInput;
    const IM_Img *mask = myMask;
    if (!result || !source || !result->getData())
        return false;
    // The kernel goes by the source's depth, which the preparation made
    // the result's.
    int depth = source->getBitDepth();
    if (result->getBitDepth() != depth)
        return false;
    bool masked = (myMode & (MASK_DATA | MASK_BACKING)) && mask;
    int maskDepth = masked ? mask->getBitDepth() : int(IM_BitDepth::UINT8);
    bool sourceData = (myMode & SOURCE_DATA) != 0;
    if (sourceData && !source->getData())
        return false;

    std::unique_ptr<IM_ConvolveBlastLine> worker(createBlastLine(depth));
    if (!worker)
        return false;
    std::unique_ptr<IM_Border> border(makeBorder(depth, myBorderMode));
    std::unique_ptr<IM_ConvolveLine> driver(
        makeDriver(depth, maskDepth, runKernelWidth(), runKernelHeight(), worker.get()));
    if (!border || !driver)
        return false;

    const int width = result->getWidth(), nch = result->getChannels();
    std::unique_ptr<IM_GetLine> maskLines;
    if (masked)
    {
        maskLines.reset(IM_UtilParts::makeFetcher(mask, (myMode & MASK_DATA) != 0, width));
        if (!maskLines)
            return false;
    }
    std::vector<uint8_t> flags;
    channelFlags(nch, flags);

    Band b;
    b.result = result;
    b.source = source;
    b.driver = driver.get();
    b.border = border.get();
    b.maskLines = maskLines.get();
    b.mix = myMaskMode != MASK_ONOFF;
    b.maskStride = masked ? mask->getChannels() : 0;
    b.maskBytes = masked ? IM_BitDepth::getBytesPerChannel(maskDepth) : 0;
    b.maskChannel = myMaskChannel;
    b.kw = runKernelWidth();
    b.kh = runKernelHeight();
    b.hw = b.kw / 2;
    b.hh = b.kh / 2;
    b.bpp = result->getBytesPerPixel();
    b.flags = &flags;

    // A worker that cannot get its scratch memory fails the band unused.
    if (!worker->beginLines(width, nch))
        return false;
    bool ok = myBorderMode == 0 ? bandNone(b, lastLine, firstLine, sourceData)
                                : bandBorder(b, lastLine, firstLine);
    worker->endLines();
    return ok;
}
