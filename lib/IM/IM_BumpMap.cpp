#include "IM_BumpMap.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

struct Offset
{
    float dx, dy;
};

// One sample row of an offset on the current result line: the source rows
// above and below the position and the weight of the upper one.
struct SampleRow
{
    const void *low;
    const void *high;
    float v;
};

// The floor of a value held inside a window's range, without a library
// call.
inline int
floorOf(float s)
{
    int i = int(s);
    return float(i) > s ? i - 1 : i;
}

// Where a sample position falls on one axis of the source: the pixel (and
// its neighbour) and the weight of the neighbour. Nearest reading, or an
// axis one pixel long, takes the pixel the position lies in.
struct Axis
{
    float lo, hiNearest, hiLinear;
    bool linear;

    void place(float s, int &i, int &i1, float &u) const
    {
        if (linear)
        {
            s = s < lo ? lo : (s > hiLinear ? hiLinear : s);
            i = floorOf(s);
            i1 = i + 1;
            u = s - float(i);
        }
        else
        {
            s = s < lo ? lo : (s > hiNearest ? hiNearest : s);
            i = floorOf(s);
            i1 = i;
            u = 0.0f;
        }
    }
};

// The growth of the needed window for a radius: its size rounded up,
// held to a range that cannot overflow a window.
int
growthOf(float radius)
{
    float r = std::fabs(radius);
    if (!(r <= float(1 << 20)))
        return std::isnan(r) ? 0 : 1 << 20;
    return int(std::ceil(r));
}

// The most sample places a band keeps at once.
constexpr size_t MAX_PLACES = size_t(1) << 16;

// Where the sample of one offset falls along x for one result column: the
// element offsets of the pixel and its right neighbour in a source row
// (the height channel included) and the neighbour's weight. Alike on
// every line, so made once per band.
struct Column
{
    size_t a, b;
    float u;
};

// The sample places of a band: one Column per result column and offset,
// the offsets of a column together.
void
placeColumns(Column *cols, const Axis &ax, const Offset *offsets, int count, int rx0, int rw,
             int x0, int stride, int channel)
{
    for (int px = 0; px < rw; ++px)
        for (int k = 0; k < count; ++k)
        {
            int i, i1;
            float u;
            ax.place(float(rx0 + px) + offsets[k].dx + 0.5f, i, i1, u);
            cols[size_t(px) * size_t(count) + size_t(k)] = {
                size_t(i - x0) * size_t(stride) + size_t(channel),
                size_t(i1 - x0) * size_t(stride) + size_t(channel), u};
        }
}

// The band's lines of one strip of columns, taken from the band from its
// highest line; false when the band stops on the abort flag.
template <typename T, bool interpolate>
bool
bumpLines(IM_UnaryLines::Band &band, const Offset *offsets, SampleRow *rows, const Column *cols,
          int count, float invSx, float invSy, int firstColumn, int columns)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    const IM_Region &sw = source->getWindow();
    const Axis ay{float(sw.getY()), float(sw.getTopY()), float(sw.getTopY() - 1),
                  interpolate && sw.getHeight() > 1};
    band.restart();
    for (int y; band.next(y);)
    {
        for (int k = 0; k < count; ++k)
        {
            int j, j1;
            float v;
            ay.place(float(y) + offsets[k].dy + 0.5f, j, j1, v);
            rows[k] = {source->getLineAddr(j), source->getLineAddr(j1), v};
        }
        float *out = static_cast<float *>(result->getLineAddr(y)) + 2 * size_t(firstColumn);
        const Column *col = cols;
        for (int px = 0; px < columns; ++px, out += 2, col += count)
        {
            double sumX = 0.0, sumY = 0.0;
            for (int k = 0; k < count; ++k)
            {
                const Column &c = col[k];
                const SampleRow &r = rows[k];
                const T *low = static_cast<const T *>(r.low);
                float height;
                if constexpr (interpolate)
                {
                    const T *high = static_cast<const T *>(r.high);
                    height = (1.0f - r.v) * ((1.0f - c.u) * IMtoFloat(low[c.a]) + c.u * IMtoFloat(low[c.b])) +
                             r.v * ((1.0f - c.u) * IMtoFloat(high[c.a]) + c.u * IMtoFloat(high[c.b]));
                }
                else
                {
                    height = IMtoFloat(low[c.a]);
                }
                sumX += double(offsets[k].dx) * double(height);
                sumY += double(offsets[k].dy) * double(height);
            }
            out[0] = invSx != 0.0f ? float(sumX * double(invSx)) : 0.0f;
            out[1] = invSy != 0.0f ? float(sumY * double(invSy)) : 0.0f;
        }
    }
    return !band.aborted();
}

} // namespace

// The slopes of a band for a pixel type of the source.
struct IM_BumpMap::Sloped
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        return static_cast<const IM_BumpMap &>(op).bumpBand<T>(band);
    }
};

IM_BumpMap::IM_BumpMap() = default;

IM_BumpMap::~IM_BumpMap() = default;

bool
IM_BumpMap::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    result.setChannels(2);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    result.setBackingColor({0.0f, 0.0f});
    return true;
}

bool
IM_BumpMap::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region r = wanted;
    int gx = growthOf(myRadiusX), gy = growthOf(myRadiusY);
    r.expand(gx, gx, gy, gy);
    needed.push_back(r);
    return true;
}

bool
IM_BumpMap::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    if (!result)
    {
        // Callers have long been told a missing result is not float.
        error(ERR_NEEDS_DEPTH, "result", IM_BitDepth::getName(IM_BitDepth::FLOAT32));
        return false;
    }
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.sameChannels = false;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.backingOutsideSource = true;
    return runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                    IM_DepthBands<Sloped>::theBands);
}

bool
IM_BumpMap::checkRun(const IM_Img &result, const IM_Img &source)
{
    return checkImage("result", &result, 2) && checkChannelPicked("source", &source, myChannel);
}

template <typename T>
bool
IM_BumpMap::bumpBand(Band &band) const
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();

    // The sample offsets, sorted by y then x. Radii that are not finite
    // take no samples.
    const bool finite = std::isfinite(myRadiusX) && std::isfinite(myRadiusY);
    const int count = finite && mySamples > 0 ? mySamples : 0;
    const size_t slots = size_t(count > 0 ? count : 1);
    std::unique_ptr<Offset[]> offsets(new (std::nothrow) Offset[slots]);
    std::unique_ptr<SampleRow[]> rows(new (std::nothrow) SampleRow[slots]);
    if (!offsets || !rows)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    if (count > 0)
    {
        const float step = float(2.0 * M_PI / count);
        float angle = 0.0f;
        for (int k = 0; k < count; ++k, angle += step)
        {
            float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
            offsets[size_t(k)] = {c * myRadiusX, s * myRadiusY};
        }
        std::sort(offsets.get(), offsets.get() + count, [](const Offset &a, const Offset &b) {
            return a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx);
        });
    }
    float sx = 0.0f, sy = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        if (offsets[size_t(k)].dx > 0.0f)
            sx += offsets[size_t(k)].dx;
        if (offsets[size_t(k)].dy > 0.0f)
            sy += offsets[size_t(k)].dy;
    }
    const float invSx = sx > 0.0f ? 1.0f / sx : 0.0f;
    const float invSy = sy > 0.0f ? 1.0f / sy : 0.0f;

    const IM_Region &sw = source->getWindow();
    const Axis ax{float(sw.getX()), float(sw.getLastX()), float(sw.getLastX() - 1),
                  myInterpolate && sw.getWidth() > 1};
    // The band runs in strips of columns whose sample places fit a bounded
    // table, so that many samples on a wide image need no more memory.
    const int rw = result->getWidth();
    const size_t perColumn = slots;
    const int strip = int(std::max<size_t>(1, std::min<size_t>(size_t(rw > 0 ? rw : 1),
                                                                MAX_PLACES / perColumn)));
    std::unique_ptr<Column[]> cols(new (std::nothrow) Column[size_t(strip) * perColumn]);
    if (!cols)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    const auto lines = myInterpolate ? bumpLines<T, true> : bumpLines<T, false>;
    for (int first = 0; first < rw; first += strip)
    {
        const int columns = std::min(strip, rw - first);
        placeColumns(cols.get(), ax, offsets.get(), count, result->getX() + first, columns,
                     sw.getX(), source->getChannels(), myChannel);
        if (!lines(band, offsets.get(), rows.get(), cols.get(), count, invSx, invSy, first,
                   columns))
            return false;
    }
    return true;
}
