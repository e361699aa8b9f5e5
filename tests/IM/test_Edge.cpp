// Edge detection: the Roberts cross and the Sobel operator of any odd size
// on the neighbourhood-filter framework.

#include "IMOpsTestUtil.h"

#include "IMUEC_Roberts.h"
#include "IMUEC_Sobel.h"
#include "IM_Edge.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using EdgePtr = std::unique_ptr<IM_Edge, OpDeleter>;

// Turns a backing colour component, held as a float, into the level stored at the given depth, so
// that it can be compared with what sample() returns. Float images keep the value as it is.
double
levelOf(int depth, float v)
{
    return depth == U8 ? IMquantize8(v) : depth == U16 ? IMquantize16(v) : double(v);
}

// Stores a computed magnitude the way the integer conversions are expected to: clamp to 0 and the
// top level first, then drop the fraction, so at 8 bits 254.9 becomes 254, 360.6 becomes 255 and
// -3 becomes 0. At F32 the value is only narrowed to single precision, with no clamp at either
// end.
double
convertModel(int depth, double m)
{
    if (depth == F32)
        return double(float(m));
    double top = depth == U8 ? 255.0 : 65535.0;
    return m < 0 ? 0 : m > top ? top : std::trunc(m);
}

// The plain model of an edge run.
struct Model
{
    // Not owned: the source image has to outlive the model.
    const IM_Img *src;
    // 0 copies source pixels whose window does not fit, 1 grows the result and reads the backing
    // colour outside the source, 2 repeats the nearest edge pixel, 3 mirrors about the edge pixel.
    int border;
    int kind;
    int size; // stored size

    // Roberts reads a 3x3 window whatever size is stored, so the reach of a run and the size the
    // operation reports can differ.
    int runSize() const { return kind == IM_Edge::ROBERTS ? 3 : size; }

    // The source level at any coordinates once the border rule is applied. Where the rule leads to
    // no source pixel, the backing colour of the channel is returned.
    double ext(int x, int y, int c) const
    {
        const IM_Region &r = src->getWindow();
        auto map = [this](int v, int lo, int hi, bool &out) {
            if (v >= lo && v <= hi)
                return v;
            // Clamping settles each axis by itself, so a point off a corner reads the corner
            // pixel.
            if (border == 2)
                return v < lo ? lo : hi;
            if (border == 3)
            {
                // The edge pixel is the axis and is not repeated: with lo = 3, v = 2 reads 4. One
                // reflection is tried; with lo = 0 and hi = 2, v = -3 lands on 3, still outside,
                // and falls through to the backing colour.
                int m = v < lo ? 2 * lo - v : 2 * hi - v;
                if (m >= lo && m <= hi)
                    return m;
            }
            // Once out is set, the caller ignores the returned coordinate.
            out = true;
            return v;
        };
        bool out = false;
        int sy = map(y, r.getY(), r.getTopY(), out);
        // When y has already left the image the answer is the backing colour whatever x is, so x
        // is not mapped.
        int sx = out ? x : map(x, r.getX(), r.getLastX(), out);
        return out ? levelOf(src->getBitDepth(), src->getBackingColor(c)) : sample(src, sx, sy, c);
    }

    // P(k, l) of the window centred on (x, y).
    double P(int x, int y, int c, int k, int l) const
    {
        // Rows grow upward in the image while k counts the window's lines from the top, hence the
        // opposite signs. For a 3x3 window P(1, 1) is the centre and P(2, 2) is the pixel at (x +
        // 1, y - 1).
        int h = runSize() / 2;
        return ext(x - h + l, y + h - k, c);
    }

    // The filter's value with no regard to whether the pixel is to be filtered at all; expected()
    // decides that first.
    double filtered(int x, int y, int c) const
    {
        int depth = src->getBitDepth();
        if (kind == IM_Edge::ROBERTS)
        {
            // The two diagonals of the 2x2 block made of the centre, its right neighbour and the
            // two pixels below them. The window's top line and left column do not contribute.
            double a = P(x, y, c, 1, 1) - P(x, y, c, 2, 2);
            double b = P(x, y, c, 1, 2) - P(x, y, c, 2, 1);
            // The magnitude is rounded to single precision before the conversion, because with
            // truncation a tiny difference just under a whole number would change the stored
            // level.
            return convertModel(depth, double(float(std::sqrt(a * a + b * b))));
        }
        int s = size, r = s / 2;
        // Sums in double: the integer samples and weights stay exact here, so integer depths can
        // be compared without a tolerance.
        double gx = 0, gy = 0;
        for (int k = 0; k < s; ++k)
            for (int l = 0; l < s; ++l)
            {
                double p = P(x, y, c, k, l);
                // Columns left of the centre count +1 and those to the right -1; lines above count
                // -1 and those below +1. The centre line or column has sign 0 in its own direction
                // and is doubled in the other one, which gives 1 2 1 at size 3 and 1 1 2 1 1 at
                // size 5.
                double h = l < r ? 1 : l > r ? -1 : 0, v = k < r ? -1 : k > r ? 1 : 0;
                gx += p * h * (k == r ? 2 : 1);
                gy += p * v * (l == r ? 2 : 1);
            }
        // One side of the window has r columns of total weight 2r + 2, so dividing by the product
        // makes a full step come out at its own height. Size 5 gives 2 * 6 = 12. Size 1 has r = 0;
        // the scale of 0 avoids the division and makes the result 0.
        double scale = r > 0 ? double(float(1.0 / double(r * (2 * r + 2)))) : 0.0;
        // The root is narrowed to float and the scale is applied afterwards. The order matters for
        // integer depths, where the product is truncated.
        return convertModel(depth, double(float(std::sqrt(gx * gx + gy * gy))) * scale);
    }

    // The tests run from the outside inward: beyond the reach the result is backing colour, in
    // mode 0 the rim is the source itself, and what remains is filtered.
    double expected(int x, int y, int c) const
    {
        int h = runSize() / 2;
        // The reach uses the window the kernel really reads. Roberts with a stored size of 9
        // reaches 1 pixel beyond the source while the result grows by 4, so the outer 3 pixels are
        // expected to be backing colour.
        IM_Region reach = src->getWindow();
        if (border == 1)
            reach.expand(h, h);
        if (!reach.contains(x, y))
            return levelOf(src->getBitDepth(), src->getBackingColor(c));
        if (border == 0)
        {
            // Expanding by a negative amount shrinks the window. A 21 kernel needs 10 pixels on
            // each side, which a height of 17 does not have, so the inner region is empty and each
            // pixel is expected to be copied.
            IM_Region inner = src->getWindow();
            inner.expand(-h, -h);
            if (inner.isEmpty() || !inner.contains(x, y))
                return ext(x, y, c);
        }
        return filtered(x, y, c);
    }
};

// Each channel gets its own backing value, 0.25, 0.5, 0.75 and so on, so that reading the backing
// colour of the wrong channel shows up.
ImgPtr
makeSource(const IM_Region &r, int depth, int channels, uint32_t seed)
{
    IM_ImgDesc desc(r, depth, channels);
    std::vector<float> b;
    for (int c = 0; c < channels; ++c)
        b.push_back(0.25f + 0.25f * float(c));
    desc.setBackingColor(b);
    ImgPtr image(IM_Img::create(desc, "src"));
    fillPattern(image.get(), seed);
    return image;
}

// A result for the operation's description of the source, its pixels set
// to a pattern first so that unwritten pixels show.
ImgPtr
makeResult(IM_Op &op, const IM_Img *src)
{
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc()};
    IM_ImgDesc desc;
    // An ASSERT would return without a value, which a function returning an image cannot do, so a
    // failure is recorded here and the run goes on.
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    fillPattern(result.get(), 99);
    return result;
}

EdgePtr
makeEdge(int kind, int size, int border)
{
    EdgePtr op(new IM_Edge);
    op->setKind(kind);
    op->setSize(size);
    op->setBorderMode(border);
    return op;
}

// A one-channel image from rows listed top row first.
ImgPtr
imageOf(int depth, const std::vector<std::vector<double>> &rows)
{
    // The rows must not be empty and all need the length of the first one, which sets the width.
    int h = int(rows.size()), w = int(rows[0].size());
    ImgPtr image = makeImage(w, h, 0, 0, depth, 1);
    // Row y = 0 is the bottom of the image, so the list is read backwards: of two rows, rows[0] is
    // stored at y = 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setSample(image.get(), x, y, 0, rows[size_t(h - 1 - y)][size_t(x)]);
    return image;
}

} // namespace

class IMEdge : public OpsTest
{
};

// The documented values: steps, crosses, truncation and size 1.
TEST_F(IMEdge, KnownValues)
{
    // A vertical step, 0 up to x = 5 and 200 from x = 6 on, with equal rows, so only the
    // horizontal gradient contributes.
    const std::vector<double> step(12, 0.0);
    std::vector<std::vector<double>> stepRows(5, step);
    for (auto &row : stepRows)
        for (size_t x = 6; x < row.size(); ++x)
            row[x] = 200;
    struct Case
    {
        const char *name;
        int kind, size, depth;
        std::vector<std::vector<double>> rows;
        int y; // the row checked
        // Expected values from x = 0 on. A shorter list checks only the first pixels, and the
        // empty one belongs to the size 21 case, which is checked apart.
        std::vector<double> want;
    };
    const std::vector<std::vector<double>> flat(4, std::vector<double>(5, 77));
    // In "step sobel 5" at x = 4 the right side covers columns 5 and 6, of which only 6 is 200:
    // 200 * 6 / 12 = 100. In "roberts 16" the differences are 30000 and -40000, whose magnitude is
    // 50000. "roberts clamps" has 255 in both, about 360.6, and stores 255.
    const std::vector<Case> cases = {
        {"flat roberts", IM_Edge::ROBERTS, 3, U8, flat, 2, {0, 0, 0, 0, 0}},
        {"flat sobel 3", IM_Edge::SOBEL, 3, U8, flat, 2, {0, 0, 0, 0, 0}},
        {"flat sobel 7", IM_Edge::SOBEL, 7, U16, flat, 1, {0, 0, 0, 0, 0}},
        {"flat sobel 5 float", IM_Edge::SOBEL, 5, F32, {{0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}}, 0, {0, 0, 0}},
        {"step sobel 3", IM_Edge::SOBEL, 3, U8, stepRows, 2, {0, 0, 0, 0, 0, 200, 200, 0, 0, 0, 0, 0}},
        {"step sobel 5", IM_Edge::SOBEL, 5, U8, stepRows, 2, {0, 0, 0, 0, 100, 200, 200, 100, 0, 0, 0, 0}},
        {"step sobel 21", IM_Edge::SOBEL, 21, U8, stepRows, 2, {}},
        {"sobel size 1", IM_Edge::SOBEL, 1, U8, stepRows, 2, std::vector<double>(12, 0.0)},
        // Row y - 1 lies below row y: the window's lower lines.
        {"roberts a only", IM_Edge::ROBERTS, 3, U8, {{255, 0}, {0, 0}}, 1, {255}},
        {"roberts clamps", IM_Edge::ROBERTS, 3, U8, {{255, 255}, {0, 0}}, 1, {255}},
        {"roberts float", IM_Edge::ROBERTS, 3, F32, {{1, 1}, {0, 0}}, 1, {double(float(std::sqrt(2.0)))}},
        {"roberts 16", IM_Edge::ROBERTS, 3, U16, {{30000, 0}, {40000, 0}}, 1, {50000}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ImgPtr src = imageOf(c.depth, c.rows);
        // Border mode 2 repeats the edge pixels, so a flat image stays flat past its rim and the
        // 21 kernel can run on a 12x5 image.
        EdgePtr op = makeEdge(c.kind, c.size, 2);
        ImgPtr result = makeResult(*op, src.get());
        ASSERT_TRUE(op->execute(result.get(), {src.get()}));
        if (c.size == 21)
        {
            // The exact value would be 200, but 1 / 220 rounded to single precision is slightly
            // too small, so the product falls just under 200 and truncates to 199. Sizes 3 and 5
            // do not lose the level this way.
            EXPECT_EQ(sample(result.get(), 5, c.y, 0), 199);
            EXPECT_EQ(sample(result.get(), 6, c.y, 0), 199);
            continue;
        }
        for (size_t x = 0; x < c.want.size(); ++x)
            EXPECT_DOUBLE_EQ(sample(result.get(), int(x), c.y, 0), c.want[x]) << "x " << x;
    }
    // Integer magnitudes truncate toward zero.
    EXPECT_EQ(truncUint8::apply(254.9), 254);
    EXPECT_EQ(truncUint8::apply(-3.0), 0);
    EXPECT_EQ(truncUint8::apply(360.6), 255);
    EXPECT_EQ(truncUint16::apply(65534.99), 65534);
    EXPECT_EQ(truncUint16::apply(1e9), 65535);
    EXPECT_EQ(truncFloat32::apply(-2.5), -2.5f);
    // The scales, rounded once to single precision.
    EXPECT_EQ((IMUEC_Sobel<uint8_t, int64_t, truncUint8>(3, 1).getScale()), 0.25f);
    // The outer parentheses keep the commas of the template arguments from splitting the macro's
    // arguments. With r as half the size, the divisors r * (2r + 2) are 4, 12 and 24.
    EXPECT_EQ((IMUEC_Sobel<uint8_t, int64_t, truncUint8>(5, 1).getScale()), float(1.0 / 12));
    EXPECT_EQ((IMUEC_Sobel<uint8_t, int64_t, truncUint8>(7, 1).getScale()), float(1.0 / 24));
}

// Every kernel, size, depth and border mode against the plain model, on
// random images; integer depths exactly. Roberts with a stored size of 9
// reads a 3x3 window but describes itself by its size.
TEST_F(IMEdge, MatchesModel)
{
    struct Kernel
    {
        int kind, size;
    };
    const Kernel kernels[] = {{IM_Edge::ROBERTS, 3}, {IM_Edge::ROBERTS, 9}, {IM_Edge::SOBEL, 3},
                              {IM_Edge::SOBEL, 5},   {IM_Edge::SOBEL, 7},   {IM_Edge::SOBEL, 21}};
    uint32_t seed = 1;
    for (int depth : {U8, U16, F32})
        for (const Kernel &k : kernels)
            for (int border = 0; border <= 3; ++border)
            {
                SCOPED_TRACE(testing::Message() << "depth " << depth << " kind " << k.kind
                                                << " size " << k.size << " border " << border);
                // The window starts away from (0, 0), so mixing up image coordinates and buffer
                // offsets gives wrong pixels. The seed moves on with each combination, which keeps
                // the images different yet repeatable.
                ImgPtr src = makeSource(IM_Region(23, 17, -5, 3), depth, 3, seed++);
                EdgePtr op = makeEdge(k.kind, k.size, border);
                ImgPtr result = makeResult(*op, src.get());
                IM_Region expectWindow = src->getWindow();
                // The result grows by half of the stored size, also for Roberts, which reads less
                // than that.
                if (border == 1)
                    expectWindow.expand(k.size / 2, k.size / 2);
                ASSERT_EQ(result->getWindow(), expectWindow);
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                EXPECT_EQ(op->getKernelWidth(), k.size);
                EXPECT_EQ(op->getKernelHeight(), k.size);
                Model m{src.get(), border, k.kind, k.size};
                int bad = 0;
                const IM_Region &w = result->getWindow();
                // The limit is looked at once per pixel, so the three channels of the pixel that
                // reaches it are still compared and reported.
                for (int y = w.getY(); y <= w.getTopY() && bad < 5; ++y)
                    for (int x = w.getX(); x <= w.getLastX() && bad < 5; ++x)
                        for (int c = 0; c < 3; ++c)
                        {
                            double want = m.expected(x, y, c), got = sample(result.get(), x, y, c);
                            // Integer depths must match exactly. Float sums collect rounding
                            // errors with the number of terms, so the tolerance grows with the
                            // kernel size as well as with the value.
                            double tol = depth == F32 ? 2e-5 * (1 + std::fabs(want)) * k.size : 0;
                            if (std::fabs(got - want) > tol)
                            {
                                ADD_FAILURE() << "at " << x << "," << y << " c " << c << ": " << got
                                              << " want " << want;
                                ++bad;
                            }
                        }
            }
}

// A 16-bit step under a 301 kernel: the sums pass 2^31 and must not wrap.
TEST_F(IMEdge, WideSobelSumsDoNotOverflow)
{
    // At size 301 one side of the window weighs 150 * 302 = 45300, and 45300 * 65535 is about
    // 2.97e9, above 2^31.
    std::vector<std::vector<double>> rows(3, std::vector<double>(6, 0.0));
    for (auto &row : rows)
        for (size_t x = 3; x < row.size(); ++x)
            row[x] = 65535;
    ImgPtr src = imageOf(U16, rows);
    EdgePtr op = makeEdge(IM_Edge::SOBEL, 301, 2);
    ImgPtr result = makeResult(*op, src.get());
    ASSERT_TRUE(op->execute(result.get(), {src.get()}));
    Model m{src.get(), 2, IM_Edge::SOBEL, 301};
    for (int x = 0; x < 6; ++x)
    {
        EXPECT_EQ(sample(result.get(), x, 1, 0), m.expected(x, 1, 0)) << x;
        // A bound that does not depend on the model. Over the six columns 148 of the 150 columns
        // of one side stay uncancelled at the image's ends, about 64661, so a wrapped or lost sum
        // would be noticed.
        EXPECT_GT(sample(result.get(), x, 1, 0), 30000) << x;
    }
}

namespace {

// Runs one worker through its three ways of being called on the same random lines and expects
// equal output. rows is the number of line pointers the worker reads and width the pixels its
// window spans.
template <typename T>
void
checkWorkerCalls(IM_ConvolveBlastLine &w, int rows, int width, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int nch = 1; nch <= 6; ++nch)
    {
        SCOPED_TRACE(testing::Message() << "rows " << rows << " channels " << nch);
        const int count = 7;
        // A window starting at the last of the count pixels still needs width - 1 more: 7 outputs
        // at width 3 take 9 pixels per line.
        std::vector<std::vector<T>> data(size_t(rows),
                                         std::vector<T>(size_t((count + width - 1) * nch)));
        std::vector<const void *> lines;
        for (auto &row : data)
        {
            // Floats run from -0.5 to 1.5, so values outside 0 to 1 take part; integer samples
            // keep the low bits of the generator and cover the full range.
            for (T &v : row)
                v = std::is_floating_point<T>::value ? T(double(rng() % 20001) / 10000.0 - 0.5)
                                                     : T(rng());
            lines.push_back(row.data());
        }
        std::vector<T> run(size_t(count * nch)), pixel(run.size()), channel(run.size());
        // The calls move the line pointers they are given, so each form starts from a fresh copy.
        std::vector<const void *> l = lines;
        w.blastRun(run.data(), l.data(), count, nch);
        l = lines;
        // No position is passed: the worker itself has to step the pointers by one pixel per call,
        // which the check below confirms for each line.
        for (int j = 0; j < count; ++j)
            w.blastPixel(pixel.data() + j * nch, l.data(), nch);
        for (int k = 0; k < rows; ++k)
            EXPECT_EQ(l[size_t(k)], static_cast<const void *>(data[size_t(k)].data() + count * nch));
        for (int c = 0; c < nch; ++c)
        {
            l = lines;
            // For a single channel the pointers start at that channel's first sample, and the
            // output does too. Both then advance by nch samples per pixel, so the line ends at c +
            // count * nch.
            for (auto &p : l)
                p = static_cast<const T *>(p) + c;
            w.blastChannel(channel.data() + c, l.data(), count, nch, c);
            EXPECT_EQ(l[0], static_cast<const void *>(data[0].data() + c + count * nch));
        }
        // Compared without a tolerance, for float too: the call form must not change a single
        // value.
        EXPECT_EQ(run, pixel);
        EXPECT_EQ(run, channel);
    }
}

template <typename T, typename Acc, typename C>
void
checkWorkers(uint32_t seed)
{
    IMUEC_Roberts<T, C> roberts;
    checkWorkerCalls<T>(roberts, 3, 3, seed);
    for (int size : {3, 5})
    {
        // Made for fewer channels than it is handed: the general path grows.
        IMUEC_Sobel<T, Acc, C> sobel(size, 2);
        // One worker object serves 1 to 6 channels in turn, so whatever it keeps between calls
        // must not leak into the next channel count.
        checkWorkerCalls<T>(sobel, size, size, seed + uint32_t(size));
    }
}

} // namespace

// blastRun, blastPixel and blastChannel agree for 1 to 6 channels.
TEST_F(IMEdge, WorkerCallsAgree)
{
    checkWorkers<uint8_t, int64_t, truncUint8>(1);
    checkWorkers<uint16_t, int64_t, truncUint16>(2);
    checkWorkers<float, float, truncFloat32>(3);
}

// A refused run has to return false, log its reason and leave the result as it was.
TEST_F(IMEdge, BadInput)
{
    ImgPtr src = makeImage(6, 5, 0, 0, U8, 3);
    ImgPtr src16 = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr src1 = makeImage(6, 5, 0, 0, U8, 1);
    struct Case
    {
        const char *text;
        IM_Img *source;
        int kind, size;
    };
    // The result below is 8-bit with three channels, which makes src16 and src1 the mismatched
    // sources. Even sizes and 0 are refused for Roberts as well, although it would read 3x3
    // anyway.
    const Case cases[] = {
        {"Image Input is NULL", nullptr, IM_Edge::SOBEL, 3},
        {"same bit depth", src16.get(), IM_Edge::SOBEL, 3},
        {"same number of channels", src1.get(), IM_Edge::SOBEL, 3},
        {"Kernel Size for convolve is invalid", src.get(), IM_Edge::SOBEL, 4},
        {"Kernel Size for convolve is invalid", src.get(), IM_Edge::ROBERTS, 0},
        {"Kernel Size for convolve is invalid", src.get(), IM_Edge::ROBERTS, 8},
        // A kind with no worker fails the bands without a message.
        {"", src.get(), 2, 3},
    };
    for (const Case &c : cases)
    {
        EdgePtr op = makeEdge(c.kind, c.size, 2);
        ImgPtr result = makeImage(6, 5, 0, 0, U8, 3);
        fillPattern(result.get(), 5);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {c.source})) << c.text;
        // Fetched in each round, because the last case expects an empty text after earlier rounds
        // have logged messages.
        std::string text = messages();
        if (c.text[0])
        {
            EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
            EXPECT_EQ(bytesOf(result.get()), before) << c.text;
        }
        else
        {
            // The bytes are not compared here; this case checks the failure and the silence.
            EXPECT_EQ(text, "");
        }
    }
    // A null result has no bytes to compare, so it is tried outside the table.
    EdgePtr op = makeEdge(IM_Edge::SOBEL, 3, 2);
    EXPECT_FALSE(op->execute(nullptr, {src.get()}));
    EXPECT_NE(messages().find("Image Result is NULL"), std::string::npos);
}

// Splitting the work among threads must not show in the output: the run with one worker is the
// reference and those with 3 and 8 must match it byte for byte.
TEST_F(IMEdge, SameBytesOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
        for (int kind : {IM_Edge::ROBERTS, IM_Edge::SOBEL})
        {
            ImgPtr src = makeSource(IM_Region(61, 47, -20, -9), depth, 4, 8);
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                // The operation and its result are made anew for each pool, so nothing carries
                // over from the run before.
                EdgePtr op = makeEdge(kind, 5, 3);
                ImgPtr result = makeResult(*op, src.get());
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                if (first.empty())
                    first = bytesOf(result.get());
                else
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
            }
        }
}
