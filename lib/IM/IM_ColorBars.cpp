/*
 * Draws television colour bars from tables 720 columns wide. Each table is built once from flat
 * plateaus and the steps between them, then kept as spans of equal colour with a column-to-span
 * lookup. The descriptor scales the 720 by 486 or 576 window, and execute hands the result to
 * runLines, which reaches drawBand for the pixel type through Drawn. drawBand picks a table for
 * each line, draws the line where the pattern changes and copies it where it repeats.
 */
#include "IM_ColorBars.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "UT_Matrix3.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int theColumns = 720;

struct Plateau
{
    int first, last;
    float red, green, blue;
};

// A column whose colour is given rather than stepped.
struct Given
{
    int column;
    float red, green, blue;
};

// Span widths add up to 720 from left to right, and spanOf holds an index into spans, so the two
// must be built together.
struct TableData
{
    std::vector<IM_ColorBars::Span> spans;
    // The span of every table column.
    std::array<uint16_t, theColumns> spanOf;
};

// Builds a table from its plateaus: the columns between two plateaus (and
// after the last one, towards black) carry a smooth step from the colour
// on the left to the colour on the right, each channel on its own, one
// span per column; given columns override the step, and a column listed in
// joined forms one span with the column after it.
TableData
buildTable(const std::vector<Plateau> &plateaus, const std::vector<Given> &given,
           const std::vector<int> &joined)
{
    // Plateaus must come in ascending column order without overlap and stay within 0 to 719,
    // because indices are not checked and each step is fitted into the gap before the next
    // plateau.
    std::array<std::array<float, 3>, theColumns> colour{};
    std::array<bool, theColumns> isPlateau{};
    for (size_t i = 0; i < plateaus.size(); ++i)
    {
        const Plateau &p = plateaus[i];
        for (int x = p.first; x <= p.last; ++x)
        {
            colour[size_t(x)] = {p.red, p.green, p.blue};
            isPlateau[size_t(x)] = true;
        }
        const int edgeFirst = p.last + 1;
        const int edgeLast = i + 1 < plateaus.size() ? plateaus[i + 1].first - 1 : theColumns - 1;
        const std::array<float, 3> right =
            i + 1 < plateaus.size()
                ? std::array<float, 3>{plateaus[i + 1].red, plateaus[i + 1].green, plateaus[i + 1].blue}
                : std::array<float, 3>{0.0f, 0.0f, 0.0f};
        // Plateaus ending at 3 and starting at 10 leave columns 4 to 9, so n is 6. When the last
        // plateau ends at 719, n is 0 and no step is made.
        const int n = edgeLast - edgeFirst + 1;
        for (int k = 0; k < n; ++k)
        {
            // A raised-cosine step sampled at the column centres.
            const double t = (k + 0.5) / n;
            // With n = 6 the first t is 1/12 and f about 0.017, so the step stays just short of
            // the plateau colours at both ends.
            const double f = 0.5 - 0.5 * std::cos(M_PI * t);
            const std::array<float, 3> left{p.red, p.green, p.blue};
            for (int c = 0; c < 3; ++c)
                colour[size_t(edgeFirst + k)][size_t(c)] =
                    float(left[size_t(c)] + (right[size_t(c)] - left[size_t(c)]) * f);
        }
    }
    // This must follow the steps, which would otherwise overwrite the given colours.
    for (const Given &g : given)
        colour[size_t(g.column)] = {g.red, g.green, g.blue};

    TableData table;
    int x = 0;
    while (x < theColumns)
    {
        int width = 1;
        // Only plateau columns merge by colour, and two touching plateaus of one colour would
        // become a single span. A step column stays alone unless it is listed in joined; such a
        // column must lie before 719, since its span also covers the next column.
        if (isPlateau[size_t(x)])
            while (x + width < theColumns && isPlateau[size_t(x + width)] &&
                   colour[size_t(x + width)] == colour[size_t(x)])
                ++width;
        else
            for (int j : joined)
                if (j == x)
                    width = 2;
        // The span is appended after this loop, so the current size is already its index.
        for (int k = 0; k < width; ++k)
            table.spanOf[size_t(x + k)] = uint16_t(table.spans.size());
        // The whole span takes the colour of its first column, so a joined pair is expected to
        // hold equal colours.
        table.spans.push_back({colour[size_t(x)][0], colour[size_t(x)][1], colour[size_t(x)][2], width});
        x += width;
    }
    return table;
}

// Gives consecutive columns from first on one grey level each. Six levels from column 4 fill 4 to
// 9, exactly the gap between plateaus ending at 3 and starting at 10.
std::vector<Given>
greyEdge(int first, const std::vector<float> &levels)
{
    std::vector<Given> given;
    for (size_t i = 0; i < levels.size(); ++i)
        given.push_back({first + int(i), levels[i], levels[i], levels[i]});
    return given;
}

const TableData &
tableData(int table)
{
    // Built on the first call and kept for the life of the process, so references to the spans
    // stay valid; C++ makes this initialization thread-safe. The position in the array is the
    // table number. Values below 0 or above 1 are kept here and clipped only when stored as
    // integers.
    static const std::array<TableData, 5> tables = {
        buildTable({{0, 719, 0, 0, 0}}, {}, {}),
        buildTable({{0, 3, 0, 0, 0},
                    {10, 102, 0.998149f, 0.998149f, 0.998149f},
                    {112, 202, 1.005427f, 1.001255f, 0.002698f},
                    {214, 304, -0.001067f, 0.999613f, 0.995221f},
                    {316, 404, 0.000125f, 0.996633f, -0.006316f},
                    {418, 506, 0.998024f, 0.001516f, 1.004465f},
                    {518, 608, 0.999216f, -0.001464f, 0.002928f},
                    {620, 708, -0.001192f, 0.002980f, 1.001537f}},
                   greyEdge(4, {0.006086f, 0.060863f, 0.237365f, 0.505161f, 0.772957f, 0.943373f}), {}),
        buildTable({{0, 2, 0, 0, 0},
                    {12, 102, -0.001192f, 0.002980f, 1.001537f},
                    {112, 202, 0, 0, 0},
                    {214, 304, 0.998024f, 0.001516f, 1.004465f},
                    {316, 406, 0, 0, 0},
                    {416, 506, -0.001067f, 0.999613f, 0.995221f},
                    {518, 610, 0, 0, 0},
                    {617, 710, 0.998149f, 0.998149f, 0.998149f},
                    {717, 719, 0, 0, 0}},
                   {}, {}),
        buildTable({{0, 2, 0, 0, 0},
                    {12, 124, -0.275388f, 0.078792f, 0.316392f},
                    {135, 255, 1.332894f, 1.332894f, 1.332894f},
                    {266, 380, 0.175247f, -0.183556f, 0.485135f},
                    {390, 510, 0, 0, 0},
                    {514, 544, -0.054776f, -0.054776f, -0.054776f},
                    {549, 577, 0, 0, 0},
                    {582, 611, 0.054776f, 0.054776f, 0.054776f},
                    {616, 719, 0, 0, 0}},
                   {}, {}),
        [] {
            std::vector<Given> given = greyEdge(8, {0.01f, 0.12f, 0.39f, 0.76f, 1.10f, 1.28f});
            // Columns 77 and 78 replace the start of the step from 77 to 87; columns 79 to 87 keep
            // the values of that 11-column step.
            given.push_back({77, 1.33f, 1.33f, 1.32f});
            given.push_back({78, 1.33f, 1.33f, 1.32f});
            given.push_back({356, 0.99f, 0, 0.99f});
            given.push_back({357, 0.99f, 0, 0.99f});
            return buildTable({{0, 7, 0, 0, 0},
                               {14, 76, 1.33f, 1.33f, 1.33f},
                               {88, 166, 1.0f, 1.0f, 0},
                               {178, 256, 0, 1.0f, 0.99f},
                               {268, 346, 0, 0.99f, 0},
                               {358, 436, 0.99f, 0, 1.0f},
                               {446, 524, 1.0f, 0, 0},
                               {536, 614, 0, 0, 1.0f},
                               {625, 719, 0, 0, 0}},
                              given, {77, 356});
        }(),
    };
    return tables[size_t(table)];
}

// A table value as a stored sample: integers scaled by gain (intensity x
// top level), clipped and truncated; floats scaled by the intensity alone.
template <typename T>
T
level(float value, float gain);

template <>
uint8_t
level<uint8_t>(float value, float gain)
{
    // Clipping comes before the conversion because converting an out-of-range float to an integer
    // is undefined. At intensity 1, 0.998149 becomes 254.5 and is stored as 254, -0.275388 as 0
    // and 1.332894 as 255.
    const float v = value * gain;
    return v < 0.0f ? 0 : v > 255.0f ? 255 : uint8_t(v);
}

template <>
uint16_t
level<uint16_t>(float value, float gain)
{
    const float v = value * gain;
    return v < 0.0f ? 0 : v > 65535.0f ? 65535 : uint16_t(v);
}

template <>
float
level<float>(float value, float gain)
{
    // Nothing is clipped, so a float image keeps levels below 0 and above 1.
    return value * gain;
}

template <typename T> constexpr T opaque();
template <> constexpr uint8_t opaque<uint8_t>() { return 255; }
template <> constexpr uint16_t opaque<uint16_t>() { return 65535; }
template <> constexpr float opaque<float>() { return 1.0f; }

template <typename T> constexpr float topLevel();
template <> constexpr float topLevel<uint8_t>() { return 255.0f; }
template <> constexpr float topLevel<uint16_t>() { return 65535.0f; }
template <> constexpr float topLevel<float>() { return 1.0f; }

// Draws one line of width pixels from column x0 with a table: span by span
// at scale 1, else column x from table column (x + 0.5) / scale.
template <typename T>
void
drawLine(T *line, const TableData &table, int x0, int width, int channels, float gain, float scaleX)
{
    auto pixel = [&](T *dst, const IM_ColorBars::Span &s) {
        dst[0] = level<T>(s.red, gain);
        dst[1] = level<T>(s.green, gain);
        dst[2] = level<T>(s.blue, gain);
        // Alpha bypasses the gain and stays opaque at any intensity.
        if (channels == 4)
            dst[3] = opaque<T>();
    };
    const std::vector<IM_ColorBars::Span> &spans = table.spans;
    if (std::fabs(scaleX - 1.0f) < 0.00001f)
    {
        // Columns left of the table take its first span, right of it its
        // last one.
        int64_t x = x0;
        // 64-bit arithmetic keeps x0 + width from overflowing an int.
        const int64_t end = int64_t(x0) + width;
        size_t s = 0;
        int64_t spanEnd = spans[0].width;
        if (x > 0)
        {
            if (x >= theColumns)
                s = spans.size() - 1;
            else
                s = table.spanOf[size_t(x)];
            // spanEnd must be the column just past span s, counted from column 0. In the table
            // with greys at 4 to 9, starting at x = 5 gives s = 2 and spanEnd = 4 + 1 + 1 = 6.
            spanEnd = 0;
            for (size_t i = 0; i <= s; ++i)
                spanEnd += spans[i].width;
        }
        while (x < end)
        {
            // The last span runs to the end of the line, whatever its own width.
            const int64_t stop = s + 1 == spans.size() ? end : std::min(spanEnd, end);
            // The colour is converted once per span and then copied to each pixel.
            T first[4];
            pixel(first, spans[s]);
            for (; x < stop; ++x, line += channels)
                for (int c = 0; c < channels; ++c)
                    line[c] = first[c];
            if (s + 1 < spans.size())
            {
                ++s;
                spanEnd += spans[s].width;
            }
        }
        return;
    }
    const float inverse = 1.0f / scaleX;
    for (int i = 0; i < width; ++i, line += channels)
    {
        // Sampling at the pixel centre: at scale 2, pixels 0 and 1 map to 0.25 and 0.75, both in
        // table column 0, and pixel 2 maps to 1.25 in column 1.
        const float column = (float(int64_t(x0) + i) + 0.5f) * inverse;
        // The limits are tested on the float first, so the conversion to int stays in range and
        // the lookup stays inside the table.
        const int tc = column <= 0.0f ? 0 : column >= float(theColumns) ? theColumns - 1 : int(column);
        pixel(line, spans[table.spanOf[size_t(tc)]]);
    }
}

} // namespace

IM_ColorBars::~IM_ColorBars() = default;

const std::vector<IM_ColorBars::Span> &
IM_ColorBars::getTable(int table)
{
    // An unknown table number falls back to NTSC_TOP instead of indexing outside the array.
    return tableData(table < NTSC_TOP || table > PAL_BARS ? NTSC_TOP : table).spans;
}

bool
IM_ColorBars::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    UT_Matrix3 matrix;
    matrix.scale(myScaleX, myScaleY);
    IM_Region window(theColumns, myStandard == NTSC ? 486 : 576, 0, 0);
    window.transform(matrix);
    result.setWindow(window);
    result.setBitDepth(myBitDepth);
    result.setChannels(myChannels);
    result.setPremultiplied(0);
    // A backing colour whose number of values differs from the channel count is not passed on, and
    // the result keeps the one it had.
    if (int(myBackingColor.size()) == myChannels)
        result.setBackingColor(myBackingColor);
    return true;
}

bool
IM_ColorBars::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    // The pattern depends on no input, so no region is requested.
    needed.clear();
    return true;
}

int
IM_ColorBars::getNumInputs() const
{
    return 0;
}

// The pattern of a pixel type; the band's source is the result itself.
struct IM_ColorBars::Drawn
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        // The cast holds because execute passes this band function to its own object's runLines.
        return static_cast<const IM_ColorBars &>(op).drawBand<T>(band);
    }
};

bool
IM_ColorBars::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    Rules rules;
    rules.resultName = "Result";
    return runLines(result, nullptr, rules, IM_DepthBands<Drawn>::theBands);
}

bool
IM_ColorBars::checkRun(const IM_Img &result, const IM_Img &)
{
    // Three colour values and an optional opaque fourth are written.
    if (result.getChannels() < 3 || result.getChannels() > 4)
    {
        error(ERR_INVALID, "Channels");
        return false;
    }
    return true;
}

template <typename T>
bool
IM_ColorBars::drawBand(Band &band) const
{
    IM_Img *result = band.getResult();
    const int x0 = result->getX();
    const int width = result->getWidth();
    const int channels = result->getChannels();
    // Intensity and the type's top level are folded into one factor: intensity 0.5 gives 127.5 for
    // 8-bit samples and 0.5 for floats.
    const float gain = myIntensity * topLevel<T>();
    const size_t bytes = size_t(result->getBytesPerRow());
    auto line = [result](int y) { return static_cast<T *>(result->getLineAddr(y)); };

    int y = 0;
    // Every standard other than NTSC gets the PAL pattern, matching the 576-line window chosen in
    // computeResultDesc.
    if (myStandard != NTSC)
    {
        // The band's top line drawn, the others copies of it.
        if (!band.next(y))
            return true;
        const int top = y;
        drawLine(line(top), tableData(PAL_BARS), x0, width, channels, gain, myScaleX);
        // The pattern does not vary with height here, so one drawn line serves the whole band.
        while (band.next(y))
            memcpy(line(y), line(top), bytes);
        return true;
    }
    // The strip boundaries of the scaled height.
    const double height = std::floor(double(myScaleY) * 486.0 + 0.5);
    const double t1 = std::floor(height * 0.9938 + 0.5);
    const double t2 = std::floor(height * 0.324 + 0.5);
    const double t3 = std::floor(height * 0.245 + 0.5);
    // Starting at -1 makes each band draw its first line itself, so it never copies from a line
    // that belongs to another band.
    int previous = -1;
    while (band.next(y))
    {
        const int table = y >= t1 ? NTSC_TOP : y >= t2 ? NTSC_BARS : y >= t3 ? NTSC_REVERSED : NTSC_BOTTOM;
        // The copy from y + 1 relies on band.next handing out lines downwards one by one, so that
        // the line above is already filled.
        if (table == previous)
            memcpy(line(y), line(y + 1), bytes);
        else
            drawLine(line(y), tableData(table), x0, width, channels, gain, myScaleX);
        previous = table;
    }
    return true;
}
