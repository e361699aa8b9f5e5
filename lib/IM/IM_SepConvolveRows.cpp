#include "IM_SepConvolve.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_SepConvolveEdge.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolvePrivate.h"
#include "IM_UnaryLines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

struct RowPass : IM_SCPass
{
    const IM_Img *input;
    int lx;
    int ly;
    int edgeMode;
    const IM_SepConvolveEdge *edge;
    const IM_SepConvolveHCopyLoop *copy;
};

// The row pass over intermediate rows rowTop down to rowBottom: every row
// is filled from the input row the edge mode gives it (the backing colour
// where it gives none), extended at its ends and filtered channel by
// channel into the result row or its line buffer.
template <typename T, typename Acc>
bool
sepConvolveHorizontal(int rowTop, int rowBottom, const RowPass &p)
{
    const IM_Img &res = *p.result;
    const IM_Img &in = *p.input;
    const int x = res.getX(), y = res.getY(), w = res.getWidth(), yT = res.getTopY();
    const int hx = p.lx >> 1, hy = p.ly >> 1;
    const int channels = res.getChannels();
    const int total = w + 2 * hx;

    // With every channel filtered by an applier that takes many runs at
    // once, the channels of a row are filtered side by side, each a run
    // of its own, in place over the extended row.
    bool together = p.applier->canConvolveRuns() && std::is_same<Acc, float>::value;
    for (int c = 0; c < channels; ++c)
        together = together && selected(p.channelMask, c);
    const int runs = together ? channels : 1;
    // The 8-bit and 16-bit fixed-point kernels filter whole rows of every
    // channel, from a padded line of levels; with black edges only while
    // the backing colour is levels too.
    using Fixed = FixedKernel<std::conditional_t<std::is_same<T, float>::value, uint8_t, T>>;
    constexpr bool canFix = !std::is_same<T, float>::value && std::is_same<Acc, int32_t>::value;
    const typename Fixed::Kernel *fixed = nullptr;
    std::vector<typename Fixed::Level> backingLevels(size_t(channels), 0);
    if constexpr (canFix)
        fixed = fixedKernel<T>(p);
    if (fixed)
    {
        const std::vector<float> &back = in.getBackingColor();
        const double top = Fixed::TOP;
        for (int c = 0; c < channels; ++c)
        {
            fixed = selected(p.channelMask, c) ? fixed : nullptr;
            double v = size_t(c) < back.size()
                           ? std::floor(double(back[size_t(c)]) * top + 0.5)
                           : 0.0;
            if (!(v == v))
                v = 0.0;
            if (p.edgeMode == IM_SepConvolve::EDGE_BLACK && !(v >= 0.0 && v <= top))
                fixed = nullptr;
            backingLevels[size_t(c)] = typename Fixed::Level(v >= 0.0 && v <= top ? v : 0.0);
        }
    }
    const size_t lineSamples = size_t(total) * size_t(channels);
    std::unique_ptr<typename Fixed::Level[]> levels =
        allocate<typename Fixed::Level>(fixed ? lineSamples : 0);
    std::unique_ptr<typename Fixed::Sum[]> prefix = allocate<typename Fixed::Sum>(
        fixed ? size_t(w) * size_t(channels) + size_t(p.lx) * size_t(channels) : 0);
    if (!levels || !prefix)
        return noMemory();
    Lines work;
    if (!work.make<Acc>(*p.applier, w))
        return noMemory();
    std::unique_ptr<Acc[]> padded = allocate<Acc>(size_t(total) * size_t(runs));
    std::unique_ptr<double[]> scratch =
        allocate<double>(together ? p.applier->getRunScratch(runs) / sizeof(double) + 1 : 1);
    if (!padded || !scratch)
        return noMemory();

    // Columns of the padded line: extension, input samples from startX,
    // extension.
    const int inX = in.getX(), inW = in.getWidth();
    const bool haveInput = in.hasMemory() && inW > 0 && in.getHeight() > 0;
    int nLeft = hx + inX - x;
    int startX = inX;
    if (nLeft < 0)
    {
        startX = x - hx;
        nLeft = 0;
    }
    int nRight = hx + (x + w) - (inX + inW);
    if (nRight < 0)
        nRight = 0;
    int nMiddle = total - nLeft - nRight;
    bool rowsFromInput = haveInput;
    if (nMiddle < 1 && haveInput)
    {
        // The line does not reach the input's columns: black rows are all
        // backing colour; the other modes extend the nearest input column.
        if (p.edgeMode == IM_SepConvolve::EDGE_BLACK)
            rowsFromInput = false;
        else if (x + w - 1 + hx < inX)
        {
            nLeft = total - 1, nMiddle = 1, nRight = 0;
            startX = inX;
        }
        else
        {
            nLeft = 0, nMiddle = 1, nRight = total - 1;
            startX = inX + inW - 1;
        }
    }
    // The column of the unfiltered channels' first source pixel.
    const int copyX = x > inX ? x : inX;
    const int inY = in.getY(), inT = in.getTopY();

    // The base's band gives the rows, reading the abort flag before each.
    IM_UnaryLines::Band rows(nullptr, nullptr, rowTop, rowBottom);
    for (int r; rows.next(r);)
    {
        T *dst;
        if (r >= y && r <= yT)
            dst = static_cast<T *>(res.hasMemory() ? const_cast<IM_Img &>(res).getPixelAddr(x, r)
                                                   : nullptr);
        else if (r > yT)
            dst = reinterpret_cast<T *>(p.lineBuffers[yT + hy - r]);
        else
            dst = reinterpret_cast<T *>(p.lineBuffers[r - y + 2 * hy]);
        if (!dst)
            continue;

        // The input row that feeds row r.
        int source = r;
        bool haveRow = rowsFromInput;
        if (haveRow)
        {
            switch (p.edgeMode)
            {
            case IM_SepConvolve::EDGE_MIRROR:
                if (r > inT)
                    source = 2 * inT - r < inY ? inY : 2 * inT - r;
                else if (r < inY)
                    source = 2 * inY - r > inT ? inT : 2 * inY - r;
                break;
            case IM_SepConvolve::EDGE_BORDER:
                source = r < inY ? inY : (r > inT ? inT : r);
                break;
            default:
                haveRow = r >= inY && r <= inT;
                break;
            }
        }
        if (!haveRow)
        {
            for (int c = 0; c < channels; ++c)
            {
                T v = backing<T>(in, c);
                T *o = dst + c;
                int i = 0;
                for (; i + 4 <= w; i += 4)
                {
                    o[i * channels] = v;
                    o[(i + 1) * channels] = v;
                    o[(i + 2) * channels] = v;
                    o[(i + 3) * channels] = v;
                }
                for (; i < w; ++i)
                    o[i * channels] = v;
            }
            continue;
        }
        const T *src = static_cast<const T *>(in.getPixelAddr(startX, source));
        if constexpr (canFix)
            if (fixed)
            {
                Fixed::Kernel::extendLevels(levels.get(), src, nLeft, nMiddle, nRight, channels,
                                            p.edgeMode, backingLevels.data());
                fixed->filterRow(dst, levels.get(), prefix.get(), w * channels, channels);
                continue;
            }
        if (together)
        {
            p.edge->extendPixels(padded.get(), src, nLeft, nMiddle, nRight, channels);
            if constexpr (std::is_same<Acc, float>::value)
                p.applier->convolveRowInPlace(dst, padded.get(), channels, scratch.get(), w);
            continue;
        }
        for (int c = 0; c < channels; ++c)
        {
            if (selected(p.channelMask, c))
            {
                p.edge->extendLine(padded.get(), src, nLeft, nMiddle, nRight, c, channels);
                p.applier->convolveLine(dst, padded.get(), work.get(), w, c, channels);
            }
            else
            {
                const void *from = copyX <= in.getLastX() ? in.getPixelAddr(copyX, source) : src;
                p.copy->copyRow(dst, from, res, in, c);
            }
        }
    }
    return !rows.aborted();
}

} // namespace

void
IM_SepConvolve::fillPass(IM_SCPass &pass, int direction) const
{
    pass.result = myResult;
    pass.lineBuffers = myLineBuffers.data();
    pass.applier = myApplier[direction];
    pass.channelMask = myChannelMask;
    pass.fixed = myVectorPaths ? myFixed[direction] : nullptr;
    pass.fixed16 = myVectorPaths ? myFixed16[direction] : nullptr;
}

bool
IM_SepConvolve::processLines(int rowTop, int rowBottom)
{
    RowPass p;
    fillPass(p, 0);
    p.input = myInput;
    p.lx = myKernelLength[0];
    p.ly = myKernelLength[1];
    p.edgeMode = myEdgeMode;
    p.edge = myEdgeHandler;
    return runPass<IM_SCHorizontalChannelCopy>(
        myResult->getBitDepth(), myBuiltFloat, p, [&](auto pixel, auto sample) {
            return sepConvolveHorizontal<decltype(pixel), decltype(sample)>(rowTop, rowBottom, p);
        });
}
