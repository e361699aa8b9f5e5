#include "RE_ImageBlit.h"

#include "IM_Img.h"
#include "RE_DisplayImg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

long long
floorDiv(long long a, long long n)
{
    long long q = a / n;
    return (a % n != 0 && ((a < 0) != (n < 0))) ? q - 1 : q;
}

long long
ceilDiv(long long a, long long n)
{
    return -floorDiv(-a, n);
}

int
clampInt(long long v)
{
    return int(std::max<long long>(INT_MIN / 2, std::min<long long>(INT_MAX / 2, v)));
}

// A region from its edges x0 .. x1 - 1 and y0 .. y1 - 1.
IM_Region
fromEdges(long long x0, long long x1, long long y0, long long y1)
{
    IM_Region r;
    if (x1 > x0 && y1 > y0)
        r.set(clampInt(x1 - x0), clampInt(y1 - y0), clampInt(x0), clampInt(y0));
    return r;
}

// Lower and upper display edges of image edges a0 < a1 under a zoom and pan.
void
mapEdges(long long a0, long long a1, int zoom, int pan, long long &d0, long long &d1)
{
    if (zoom > 0)
    {
        d0 = a0 * zoom + pan;
        d1 = a1 * zoom + pan;
    }
    else
    {
        d0 = floorDiv(a0, -zoom) + pan;
        d1 = ceilDiv(a1, -zoom) + pan;
    }
}

// The inverse: the image edges whose pixels cover display edges d0 < d1.
void
unmapEdges(long long d0, long long d1, int zoom, int pan, long long &a0, long long &a1)
{
    if (zoom > 0)
    {
        a0 = floorDiv(d0 - pan, zoom);
        a1 = ceilDiv(d1 - pan, zoom);
    }
    else
    {
        a0 = (d0 - pan) * -zoom;
        a1 = (d1 - pan) * -zoom;
    }
}

} // namespace

// What one shown image needs in the row loop.
struct RE_ImageBlit::Shown
{
    const IM_Img *img;
    IM_Region data, frame;
    Converter convert;
    const uint8_t *backing;
    int view, lum;
};

IM_Region
RE_ImageBlit::toDisplay(const IM_Region &r) const
{
    if (r.isEmpty())
        return IM_Region();
    long long x0, x1, y0, y1;
    mapEdges(r.getX(), (long long)r.getX() + r.getWidth(), myZoomX, myPanX, x0, x1);
    mapEdges(r.getY(), (long long)r.getY() + r.getHeight(), myZoomY, myPanY, y0, y1);
    return fromEdges(x0, x1, y0, y1);
}

bool
RE_ImageBlit::displayToSource(const IM_Img *img, const IM_Region &d, IM_Region &src,
                              IM_Region &srcOnDisplay) const
{
    src = IM_Region();
    srcOnDisplay = IM_Region();
    if (d.isEmpty())
        return false;
    long long x0, x1, y0, y1;
    unmapEdges(d.getX(), (long long)d.getX() + d.getWidth(), myZoomX, myPanX, x0, x1);
    unmapEdges(d.getY(), (long long)d.getY() + d.getHeight(), myZoomY, myPanY, y0, y1);
    src = fromEdges(x0, x1, y0, y1);
    srcOnDisplay = toDisplay(src);
    return src.intersect(img->getWindow());
}

bool
RE_ImageBlit::drawRows(int hi, int lo) const
{
    if (!myImageA)
    {
        if (myImageB && !myDataOnDisplayB.isEmpty())
            drawAlone(shownB(), hi, lo);
    }
    else if (!myImageB || myWipeType == 8 || (myWipeType == 7 && myWipeRegion.isEmpty()) ||
             (myWipeType != 7 && myWipeAmount > -0.00001f && myWipeAmount < 0.00001f))
    {
        if (!myDataOnDisplayA.isEmpty())
            drawAlone(shownA(), hi, lo);
    }
    else
        return drawWipe(hi, lo);
    return true;
}

// The source columns and magnify counts of a display span.
struct RE_ImageBlit::Geometry
{
    bool has = false;
    IM_Region src, srcOnDisplay;
    size_t colOffset = 0;
    int count = 0, lead = 0, trail = 0;
};

void
RE_ImageBlit::spanGeometry(const IM_Img *img, const IM_Region &d, Geometry &g) const
{
    g = Geometry();
    g.has = displayToSource(img, d, g.src, g.srcOnDisplay);
    if (!g.has)
        return;
    const IM_Region &win = img->getWindow();
    g.colOffset = size_t(std::max(0, (g.src.getX() - win.getX()) * img->getChannels()));
    g.count = g.src.getWidth();
    if (myZoomX > 1 && g.count > 0)
    {
        const int z = myZoomX;
        g.lead = z - (d.getX() - g.srcOnDisplay.getX());
        --g.count;
        if (g.count == 0)
            g.lead = std::min(g.lead, d.getWidth());
        if (g.count > 0)
        {
            g.trail = z - (g.srcOnDisplay.getX() + g.srcOnDisplay.getWidth() - d.getX() - d.getWidth());
            --g.count;
            if (g.count == 0 && g.lead + g.trail > d.getWidth())
                g.trail = d.getWidth() - g.lead;
        }
    }
    else if (myZoomX < -1 && g.count > 0)
    {
        // Samples every n-th source pixel from the first; when the data
        // window does not start on a multiple of n the samples fall one
        // short of the displayed width, and the rest of the width repeats
        // the last source pixel.
        const int n = -myZoomX;
        g.trail = std::max(0, d.getWidth() - (g.count + n - 1) / n);
    }
}

bool
RE_ImageBlit::sourceRow(const IM_Region &data, const IM_Region &src, int y, long long &sy) const
{
    if (src.isEmpty() || y < data.getY() || y > data.getTopY())
        return false;
    if (myZoomY == 1)
        sy = (long long)y - myPanY;
    else if (myZoomY > 1)
        sy = floorDiv((long long)y - myPanY, myZoomY);
    else
        sy = std::max<long long>(src.getY(),
                                 std::min<long long>(src.getTopY(), ((long long)y - myPanY) * -myZoomY));
    return sy >= src.getY() && sy <= src.getTopY();
}

namespace {

// The averages of a row of box sums: every nx-th pixel (and the last) of
// out gets the rounded mean of its box, nx columns of sums over the rows.
// The mean is a multiply by the area's reciprocal (2^32 / area rounded up,
// exact while 256 area^2 < 2^32), a division beyond.
template <typename Sum>
void
averageBoxes(const Sum *sum, uint8_t *out, int width, int nch, int nx, int rows)
{
    for (int x = 0; x < width; x += nx)
    {
        const int cols = std::min(nx, width - x);
        const uint32_t area = uint32_t(cols) * uint32_t(rows);
        const uint64_t reciprocal = area <= 4096 ? ((uint64_t(1) << 32) + area - 1) / area : 0;
        const Sum *box = sum + size_t(x) * size_t(nch);
        uint8_t *to = out + size_t(x) * size_t(nch);
        for (int c = 0; c < nch; ++c)
        {
            uint32_t total = area / 2;
            for (int k = 0; k < cols; ++k)
                total += box[size_t(k) * size_t(nch) + size_t(c)];
            to[c] = uint8_t(reciprocal ? uint32_t((uint64_t(total) * reciprocal) >> 32) : total / area);
        }
        // The converter shows the last pixel where the display runs past
        // the last sample: that pixel stands for its box too.
        if (x + cols == width && cols > 1)
            memcpy(out + size_t(width - 1) * size_t(nch), to, size_t(nch));
    }
}

// The rows of a box added byte by byte into sums: a straight run (sixteen
// bytes a step for sixteen-bit sums where SSE2 is there).
template <typename Sum>
void
sumRows(const IM_Img *img, size_t offset, int first, int rows, size_t bytes, Sum *sum)
{
    const uint8_t *line = static_cast<const uint8_t *>(img->getLineAddr(first)) + offset;
    size_t start = 0;
#ifdef __SSE2__
    if (sizeof(Sum) == 2)
    {
        const __m128i zero = _mm_setzero_si128();
        for (; start + 16 <= bytes; start += 16)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + start));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(sum + start), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(sum + start + 8), _mm_unpackhi_epi8(v, zero));
        }
    }
#endif
    for (size_t i = start; i < bytes; ++i)
        sum[i] = line[i];
    for (int r = 1; r < rows; ++r)
    {
        line = static_cast<const uint8_t *>(img->getLineAddr(first + r)) + offset;
        size_t i = 0;
#ifdef __SSE2__
        if (sizeof(Sum) == 2)
        {
            const __m128i zero = _mm_setzero_si128();
            for (; i + 16 <= bytes; i += 16)
            {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + i));
                __m128i *lo = reinterpret_cast<__m128i *>(sum + i);
                __m128i *hi = reinterpret_cast<__m128i *>(sum + i + 8);
                _mm_storeu_si128(lo, _mm_add_epi16(_mm_loadu_si128(lo), _mm_unpacklo_epi8(v, zero)));
                _mm_storeu_si128(hi, _mm_add_epi16(_mm_loadu_si128(hi), _mm_unpackhi_epi8(v, zero)));
            }
        }
#endif
        for (; i < bytes; ++i)
            sum[i] = Sum(sum[i] + line[i]);
    }
}

// Four-channel pixels of sixteen-bit sums: a box's four channels at once,
// its mean by a shift (an area that is a power of two) or by the high half
// of a multiply by 65536 / area rounded up (exact for an area up to 16).
// Answers the pixels done; the rest are left to averageBoxes.
#ifdef __SSE2__
int
averageBoxes4(const uint16_t *sum, uint8_t *out, int width, int nx, int rows)
{
    const uint32_t area = uint32_t(nx) * uint32_t(rows);
    int shift = -1;
    for (int k = 0; k < 16; ++k)
        if (area == (1u << k))
            shift = k;
    if (shift < 0 && area > 16)
        return 0;
    const __m128i half = _mm_set1_epi16(short(area / 2));
    const __m128i reciprocal = _mm_set1_epi16(short((65536u + area - 1) / area));
    const __m128i count = _mm_cvtsi32_si128(shift < 0 ? 0 : shift);
    int x = 0;
    if (nx == 2)
    {
        // Two boxes a step: the pixel pairs of two registers added across.
        for (; x + 4 <= width; x += 4)
        {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + size_t(x) * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + size_t(x) * 4 + 8));
            const __m128i total =
                _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), half);
            const __m128i mean = shift >= 0 ? _mm_srl_epi16(total, count) : _mm_mulhi_epu16(total, reciprocal);
            const __m128i packed = _mm_packus_epi16(mean, mean);
            const int first = _mm_cvtsi128_si32(packed), second = _mm_cvtsi128_si32(_mm_srli_si128(packed, 4));
            memcpy(out + size_t(x) * 4, &first, 4);
            memcpy(out + size_t(x + 2) * 4, &second, 4);
            if (x + 4 == width)
                memcpy(out + size_t(width - 1) * 4, &second, 4);
        }
    }
    // Whole boxes only; the last, partial one has another area.
    for (; x + nx <= width; x += nx)
    {
        __m128i total = half;
        for (int k = 0; k < nx; ++k)
            total = _mm_add_epi16(total, _mm_loadl_epi64(reinterpret_cast<const __m128i *>(sum + size_t(x + k) * 4)));
        const __m128i mean = shift >= 0 ? _mm_srl_epi16(total, count) : _mm_mulhi_epu16(total, reciprocal);
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(mean, mean));
        memcpy(out + size_t(x) * 4, &packed, 4);
        if (x + nx == width && nx > 1)
            memcpy(out + size_t(width - 1) * 4, &packed, 4);
    }
    return x;
}
#endif

} // namespace

const uint8_t *
RE_ImageBlit::sourcePixels(const IM_Img *img, const Geometry &g, long long sy) const
{
    const int nx = myZoomX < -1 ? -myZoomX : 1;
    const int ny = myZoomY < -1 ? -myZoomY : 1;
    if (nx == 1 && ny == 1)
        return static_cast<const uint8_t *>(img->getLineAddr(int(sy))) + g.colOffset;
    const int nch = img->getChannels();
    const int width = std::max(0, g.src.getWidth());
    const long long top = std::min<long long>(sy + ny - 1, g.src.getTopY());
    const int rows = int(std::max<long long>(1, top - sy + 1));
    const size_t bytes = size_t(width) * size_t(nch);
    // The sums and the averages per thread, grown once: the rows of a band
    // and the spans of a wipe reuse them. Sixteen-bit sums while a box
    // cannot overflow them (up to 1/16 on both axes).
    thread_local std::vector<uint32_t> wide;
    thread_local std::vector<uint16_t> narrow;
    thread_local std::vector<uint8_t> averages;
    if (averages.size() < bytes)
        averages.resize(bytes);
    if (uint32_t(nx) * uint32_t(rows) <= 256u)
    {
        if (narrow.size() < bytes)
            narrow.resize(bytes);
        sumRows(img, g.colOffset, int(sy), rows, bytes, narrow.data());
        int done = 0;
#ifdef __SSE2__
        if (nch == 4)
            done = averageBoxes4(narrow.data(), averages.data(), width, nx, rows);
#endif
        averageBoxes(narrow.data() + size_t(done) * size_t(nch), averages.data() + size_t(done) * size_t(nch),
                     width - done, nch, nx, rows);
    }
    else
    {
        if (wide.size() < bytes)
            wide.resize(bytes);
        sumRows(img, g.colOffset, int(sy), rows, bytes, wide.data());
        averageBoxes(wide.data(), averages.data(), width, nch, nx, rows);
    }
    return averages.data();
}

void
RE_ImageBlit::drawAlone(const Shown &s, int hi, int lo) const
{
    if (hi < lo)
        return;
    const int bpp = myDisplayImage->getBytesPerPixel();
    const int nch = s.img->getChannels();
    const IM_Region &data = s.data;
    IM_Region frame = s.frame;
    const IM_Region band(myDisplayImage->getWidth(), hi - lo + 1, myOriginX, lo);
    const bool frameCounts = !frame.isEmpty() && frame.intersect(band);

    // The span geometry is the same for every row.
    Geometry g;
    spanGeometry(s.img, data, g);

    // The columns a row copy covers: the frame's where it reaches further.
    int copyX0 = data.getX(), copyX1 = data.getLastX();
    if (frameCounts)
    {
        copyX0 = std::min(copyX0, frame.getX());
        copyX1 = std::max(copyX1, frame.getLastX());
    }
    long long copyBytes = (long long)(copyX1 - copyX0 + 1) * bpp;
    const long long rowEnd = (long long)(myDisplayImage->getWidth() - (copyX0 - myOriginX)) * bpp - myStartByte;
    copyBytes = std::max(0LL, std::min(copyBytes, rowEnd));

    auto column = [&](unsigned char *row, int x) { return row + size_t(x - myOriginX) * size_t(bpp); };
    int lastSource = INT_MIN;
    const unsigned char *lastRow = nullptr;
    for (int y = hi; y >= lo; --y)
    {
        unsigned char *row = displayRow(y);
        long long sy = 0;
        if (g.has && sourceRow(data, g.src, y, sy))
        {
            if (myZoomY > 1 && lastRow && sy == lastSource)
            {
                memcpy(column(row, copyX0), lastRow, size_t(copyBytes));
                continue;
            }
            if (frameCounts && frame.getX() < data.getX())
                (this->*myFillSpan)(column(row, frame.getX()), bpp, data.getX() - frame.getX(), s.backing);
            const uint8_t *srcRow = sourcePixels(s.img, g, sy);
            (this->*s.convert)(column(row, data.getX()), srcRow, bpp, nch, g.count, s.view, s.lum, g.lead,
                               g.trail);
            if (frameCounts && frame.getLastX() > data.getLastX())
                (this->*myFillSpan)(column(row, data.getLastX() + 1), bpp, frame.getLastX() - data.getLastX(),
                                    s.backing);
            lastSource = int(sy);
            lastRow = column(row, copyX0);
        }
        else if (frameCounts && y >= frame.getY() && y <= frame.getTopY())
        {
            (this->*myFillSpan)(column(row, frame.getX()), bpp, frame.getWidth(), s.backing);
        }
    }
}

RE_ImageBlit::Shown
RE_ImageBlit::shownA() const
{
    return {myImageA, myDataOnDisplayA, myFrameOnDisplayA, myConvertA, myBackingBytesA, myChannelA,
            myLuminanceTypeA};
}

RE_ImageBlit::Shown
RE_ImageBlit::shownB() const
{
    return {myImageB, myDataOnDisplayB, myFrameOnDisplayB, myConvertB, myBackingBytesB, myChannelB,
            myLuminanceTypeB};
}

void
RE_ImageBlit::fillColumns(unsigned char *row, int x0, int x1, const uint8_t *bytes) const
{
    x0 = std::max(x0, myOriginX);
    x1 = std::min(x1, myOriginX + myDisplayImage->getWidth() - 1);
    if (x1 < x0)
        return;
    const int bpp = myDisplayImage->getBytesPerPixel();
    (this->*myFillSpan)(row + size_t(x0 - myOriginX) * size_t(bpp), bpp, x1 - x0 + 1, bytes);
}

void
RE_ImageBlit::preFill(int hi, int lo, const std::vector<IM_Region> &keep) const
{
    const IM_Region band(myDisplayImage->getWidth(), hi - lo + 1, myOriginX, lo);
    std::vector<IM_Region> keepList, boxes;
    for (const IM_Region &r : keep)
        if (!r.isEmpty())
            keepList.push_back(r);
    IM_Region::combineLists(IM_Region::DIFFERENCE, {band}, keepList, boxes, true);
    for (const IM_Region &b : boxes)
    {
        if (b.isEmpty())
            continue;
        for (int y = b.getY(); y <= b.getTopY(); ++y)
            fillColumns(displayRow(y), b.getX(), b.getLastX(), myBackgroundBytes);
    }
}

// One row's run of columns x0 .. x1 from one image: its data where it has
// a source, its backing colour over the rest of its frame, the background
// elsewhere.
void
RE_ImageBlit::drawSpan(const Shown &s, int y, int x0, int x1) const
{
    x0 = std::max(x0, myOriginX);
    x1 = std::min(x1, myOriginX + myDisplayImage->getWidth() - 1);
    if (x1 < x0 || y < myOriginY || y >= myOriginY + myDisplayImage->getHeight())
        return;
    const IM_Region span(x1 - x0 + 1, 1, x0, y);
    IM_Region f = s.frame, d = s.data;
    const bool hasF = !f.isEmpty() && f.intersect(span);
    const bool hasD = !d.isEmpty() && d.intersect(span);
    unsigned char *row = displayRow(y);
    const uint8_t *bg = myBackgroundBytes;
    Geometry g;
    if (hasD)
        spanGeometry(s.img, d, g);
    if (hasD && g.has)
    {
        if (x0 < d.getX())
        {
            if (hasF && f.getX() < d.getX())
            {
                fillColumns(row, x0, f.getX() - 1, bg);
                fillColumns(row, f.getX(), d.getX() - 1, s.backing);
            }
            else
                fillColumns(row, x0, d.getX() - 1, bg);
        }
        // The one-row span maps to exactly the source row of y.
        const int sy = g.src.getY();
        const uint8_t *srcRow = sourcePixels(s.img, g, sy);
        const int bpp = myDisplayImage->getBytesPerPixel();
        (this->*s.convert)(row + size_t(d.getX() - myOriginX) * size_t(bpp), srcRow, bpp,
                           s.img->getChannels(), g.count, s.view, s.lum, g.lead, g.trail);
        if (x1 > d.getLastX())
        {
            if (hasF && f.getLastX() > d.getLastX())
            {
                fillColumns(row, d.getLastX() + 1, f.getLastX(), s.backing);
                fillColumns(row, f.getLastX() + 1, x1, bg);
            }
            else
                fillColumns(row, d.getLastX() + 1, x1, bg);
        }
    }
    else if (!hasF)
        fillColumns(row, x0, x1, bg);
    else
    {
        fillColumns(row, x0, f.getX() - 1, bg);
        fillColumns(row, f.getX(), f.getLastX(), s.backing);
        fillColumns(row, f.getLastX() + 1, x1, bg);
    }
}

bool
RE_ImageBlit::drawWipe(int hi, int lo) const
{
    const Shown a = shownA(), b = shownB();
    const int W = myClip.getWidth(), H = myClip.getHeight();
    const IM_Region box(myDisplayImage->getWidth(), myDisplayImage->getHeight(), myOriginX, myOriginY);
    const bool dataDiffer = !(myDataOnDisplayA == myDataOnDisplayB);
    auto clipped = [&box](IM_Region r, const IM_Region &part) {
        if (r.isEmpty() || !r.intersect(part) || !r.intersect(box))
            return IM_Region();
        return r;
    };
    switch (myWipeType)
    {
    case 0: // horizontal: B left of the split
    case 1: // vertical: B below the split
    {
        const bool horiz = myWipeType == 0;
        const int split = int(std::floor(myWipeAmount * float(horiz ? W : H) + 0.5f));
        IM_Region partA, partB;
        if (horiz)
        {
            partA = fromEdges(split, W, 0, H);
            partB = fromEdges(0, split, 0, H);
        }
        else
        {
            partA = fromEdges(0, W, split, H);
            partB = fromEdges(0, W, 0, split);
        }
        Shown sa = a, sb = b;
        sa.data = clipped(a.data, partA);
        sa.frame = clipped(a.frame, partA);
        sb.data = clipped(b.data, partB);
        sb.frame = clipped(b.frame, partB);
        if (horiz || !(sa.data == sb.data))
            preFill(hi, lo, {sa.data, sb.data});
        if (horiz)
        {
            drawAlone(sa, hi, lo);
            drawAlone(sb, hi, lo);
        }
        else
        {
            drawAlone(a, hi, std::max(lo, split));
            drawAlone(b, std::min(hi, split - 1), lo);
        }
        return true;
    }
    case 4:
        return drawBlend(hi, lo);
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        break;
    default:
        return true;
    }

    IM_Region region = myWipeRegion;
    if (myWipeType == 7 && (region.isEmpty() || !region.intersect(box)))
    {
        drawAlone(a, hi, lo);
        return true;
    }
    if (dataDiffer)
        preFill(hi, lo, {myFrameOnDisplayA, myFrameOnDisplayB});

    const float amount = myWipeAmount;
    const int t = int(std::floor(amount * float(W + H) + 0.5f));
    const int hw = W / 2, hh = H / 2;
    const int q = int(std::floor(float(W) * (1.0f - amount) + 0.5f));
    const int fullRadius = int(std::floor(std::sqrt(float(hw) * float(hw) + float(hh) * float(hh)) + 0.5f));
    const int radius = int(std::floor(float(fullRadius) * amount + 0.5f));
    const int boxX0 = myOriginX, boxX1 = myOriginX + myDisplayImage->getWidth() - 1;
    for (int y = hi; y >= lo; --y)
    {
        switch (myWipeType)
        {
        case 2:
        case 3:
        {
            // B covers columns 0 .. bw - 1 along a 45-degree edge.
            const long long v = myWipeType == 2 ? std::max<long long>((long long)t + y - H + 1, 0)
                                                : std::max<long long>((long long)t - y - 1, 0);
            const int bw = int(std::min<long long>(v, W));
            if (bw < W)
                drawSpan(a, y, bw, W - 1);
            if (bw > 0)
                drawSpan(b, y, 0, bw - 1);
            break;
        }
        case 5:
        {
            // Each row's edge follows from its distance to the middle row,
            // so every band gives the same diamond.
            const int s = y < hh ? q - 1 - y : q - (H - 1 - y);
            const int L = std::max(0, std::min(s, W));
            if (L >= hw)
                drawSpan(a, y, 0, W - 1);
            else if (L == 0)
                drawSpan(b, y, 0, W - 1);
            else
            {
                const int u = 2 * hw - 2 * L;
                drawSpan(a, y, 0, L - 1);
                drawSpan(b, y, L, L + u - 1);
                drawSpan(a, y, L + u, W - 1);
            }
            break;
        }
        case 6:
        {
            const int dy = std::abs(y - hh);
            if (dy >= radius)
            {
                drawSpan(a, y, 0, W - 1);
                break;
            }
            const int dx = int(std::floor(std::sqrt(float(radius * radius - dy * dy)) + 0.5f));
            const int first = hw - dx, last = std::min(hw + dx, W - 1);
            if (first < 1)
                drawSpan(b, y, 0, W - 1);
            else
            {
                drawSpan(a, y, 0, first - 1);
                drawSpan(b, y, first, last);
                drawSpan(a, y, last + 1, W - 1);
            }
            break;
        }
        default: // 7, region
            if (y < region.getY() || y > region.getTopY())
                drawSpan(a, y, boxX0, boxX1);
            else
            {
                if (region.getX() > boxX0)
                    drawSpan(a, y, boxX0, region.getX() - 1);
                drawSpan(b, y, region.getX(), region.getLastX());
                if (region.getLastX() < boxX1)
                    drawSpan(a, y, region.getLastX() + 1, boxX1);
            }
            break;
        }
    }
    return true;
}

// Mixes the two images row by row through two row buffers of the band.
bool
RE_ImageBlit::drawBlend(int hi, int lo) const
{
    const int bpp = myDisplayImage->getBytesPerPixel();
    const int width = myDisplayImage->getWidth();
    const size_t rowBytes = size_t(width) * size_t(bpp);
    const int alpha = int(std::floor((1.0f - myWipeAmount) * 255.0f + 0.5f));
    const Shown shown[2] = {shownA(), shownB()};
    // Per image: the row outside its frame's rows (background only), the
    // row inside them (backing over the frame's columns) and the working
    // row. Choosing the template by row keeps every band's result the
    // same whatever the band division.
    std::vector<unsigned char> plain[2], framed[2], buf[2];
    try
    {
        for (int i = 0; i < 2; ++i)
        {
            plain[i].resize(rowBytes + size_t(myStartByte));
            framed[i].resize(rowBytes + size_t(myStartByte));
            buf[i].resize(rowBytes + size_t(myStartByte));
        }
    }
    catch (const std::bad_alloc &)
    {
        // The band stays as it was; the blit reports failure so that the
        // owner blits again.
        return false;
    }
    Geometry g[2];
    const int lastX = myOriginX + width - 1;
    for (int i = 0; i < 2; ++i)
    {
        fillColumns(plain[i].data() + myStartByte, myOriginX, lastX, myBackgroundBytes);
        framed[i] = plain[i];
        const IM_Region &f = shown[i].frame;
        if (!f.isEmpty())
            fillColumns(framed[i].data() + myStartByte, f.getX(), f.getLastX(), shown[i].backing);
        if (!shown[i].data.isEmpty())
            spanGeometry(shown[i].img, shown[i].data, g[i]);
    }

    // A row's key per image: its source row, or which template it shows.
    const long long PLAIN = LLONG_MIN, FRAMED = LLONG_MIN + 1;
    long long last[2] = {PLAIN, PLAIN};
    // The template each working row holds outside the data's columns.
    const std::vector<unsigned char> *bufFrom[2] = {nullptr, nullptr};
    const unsigned char *prevRow = nullptr;
    for (int y = hi; y >= lo; --y)
    {
        unsigned char *row = displayRow(y);
        long long key[2];
        bool has[2];
        for (int i = 0; i < 2; ++i)
        {
            long long sy = 0;
            has[i] = g[i].has && sourceRow(shown[i].data, g[i].src, y, sy);
            const IM_Region &f = shown[i].frame;
            const bool inFrame = !f.isEmpty() && y >= f.getY() && y <= f.getTopY();
            key[i] = has[i] ? sy : (inFrame ? FRAMED : PLAIN);
        }
        if (myZoomY > 1 && prevRow && key[0] == last[0] && key[1] == last[1])
        {
            memcpy(row, prevRow, rowBytes - size_t(myStartByte));
            continue;
        }
        const unsigned char *mixed[2];
        for (int i = 0; i < 2; ++i)
        {
            const Shown &s = shown[i];
            const IM_Region &f = s.frame;
            const bool inFrame = !f.isEmpty() && y >= f.getY() && y <= f.getTopY();
            const std::vector<unsigned char> &pattern = inFrame ? framed[i] : plain[i];
            if (!has[i])
            {
                mixed[i] = pattern.data();
                continue;
            }
            // The converter writes every pixel of the data's columns and
            // nothing else, so the working row keeps the rest of its
            // template from one row to the next.
            if (bufFrom[i] != &pattern)
            {
                buf[i] = pattern;
                bufFrom[i] = &pattern;
            }
            unsigned char *b = buf[i].data() + myStartByte;
            const uint8_t *srcRow = sourcePixels(s.img, g[i], key[i]);
            (this->*s.convert)(b + size_t(s.data.getX() - myOriginX) * size_t(bpp), srcRow, bpp,
                               s.img->getChannels(), g[i].count, s.view, s.lum, g[i].lead, g[i].trail);
            mixed[i] = buf[i].data();
        }
        blendLines(row, mixed[0] + myStartByte, mixed[1] + myStartByte, alpha, bpp, width);
        last[0] = key[0];
        last[1] = key[1];
        prevRow = row;
    }
    return true;
}
