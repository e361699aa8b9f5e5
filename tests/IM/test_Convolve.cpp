// The neighbourhood-filter base, its line windows and border extension, and
// the general convolution with its kernel analysis and workers.

#include "IMOpsTestUtil.h"

#include "IMUC_Line.h"
#include "IM_Convolve.h"
#include "IM_ConvolveKernels.h"
#include "IM_UtilBorder.h"
#include "IM_UtilPixel.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using ConvPtr = std::unique_ptr<IM_Convolve, OpDeleter>;

double
maxLevel(int depth)
{
    return depth == U8 ? 255.0 : depth == U16 ? 65535.0 : 1.0;
}

// A backing value as the level (or value) a pixel of that depth holds.
double
level(int depth, float v)
{
    return depth == U8 ? IMquantize8(v) : depth == U16 ? IMquantize16(v) : double(v);
}

// The kernel weights the operation applies, by the analysis rules: the
// float weights (normalised) and, for integer arithmetic, the integer
// weights and shift; intOk false when the values keep float arithmetic.
struct Weights
{
    std::vector<float> f;
    std::vector<int64_t> i;
    int shift = 0;
    bool intOk = false;
};

// Rebuilds the weights independently of the operation, in two stages: the float weights, divided
// by their sum if asked, then integer weights whose sum comes near 2^shift. The integer stage
// scales by its own sum, so it normalises even when normalise is false, and a negative sum turns
// every sign round.
Weights
weightsOf(const std::vector<float> &k, bool normalise, bool integer)
{
    Weights w;
    w.f = k;
    if (normalise)
    {
        double s = 0;
        for (float v : k)
            s += v;
        // A sum within 1e-7 of 0 cannot be divided by, so the factor is 1 and a kernel such as -1
        // 0 1 / -2 0 2 / -1 0 1 keeps its values.
        float f = s > -1e-7 && s < 1e-7 ? 1.0f : float(1.0 / s);
        for (float &v : w.f)
            v *= f;
    }
    if (!integer)
        return w;
    // The smallest magnitude that counts as non-zero becomes the unit: 1 2 1 / 2 4 2 / 1 2 1
    // divided by 16 has the unit 0.0625 and gives back 1, 2 and 4. If every weight is below
    // 0.00001, g stays at FLT_MAX but is never used, because the loop below then stores only
    // zeros.
    float g = FLT_MAX;
    for (float v : w.f)
        if (std::fabs(v) >= 0.00001f && std::fabs(v) < g)
            g = std::fabs(v);
    w.intOk = true;
    for (float v : w.f)
    {
        if (std::fabs(v) < 0.00001f)
        {
            w.i.push_back(0);
            continue;
        }
        float r = v / g;
        // A weight 1024 or more times the unit rules integer arithmetic out for the whole kernel.
        // The loop still runs on, so w.i is filled but must not be used while intOk is false.
        if (std::fabs(r) >= 1024.0f)
            w.intOk = false;
        w.i.push_back(int64_t(std::floor(r + 0.5f)));
    }
    if (!w.intOk)
        return w;
    int64_t s = 0;
    for (int64_t v : w.i)
        s += v;
    // With a sum of 0 there is nothing to scale to, so the weights are multiplied by 1024 and
    // shifted back by 10 bits, which keeps their size.
    int64_t mult = 1024;
    w.shift = 10;
    if (s != 0)
    {
        int64_t a = s < 0 ? -s : s;
        // Picks a shift that leaves the multiplier between 1024 and 2048, for enough precision.
        // For a sum of 16, log2(16384) is 14, so the shift is 15 and the multiplier 32768 / 16 =
        // 2048. A sum of 1 or -1 gives e = 10 and takes the fixed shift of 12, with a multiplier
        // of 4096 in size.
        int e = int(std::floor(std::log2(1024.0 * double(a))));
        w.shift = e <= 10 ? 12 : e + 1;
        mult = int64_t(std::floor(std::pow(2.0, w.shift) / double(a) + 0.5)) * (s < 0 ? -1 : 1);
    }
    for (int64_t &v : w.i)
        v *= mult;
    return w;
}

// The plain model of a convolution run.
struct Model
{
    // Both images are borrowed and must outlive the model. The tests fill the struct by position,
    // so the order of the fields matters.
    const IM_Img *src;
    const IM_Img *mask; // or null
    int border;
    int kw, kh;
    Weights w;
    // Chosen by the caller; filtered does not look at w.intOk, so the caller has to make sure that
    // the integer weights are usable.
    bool integer;
    int maskMode;
    // Bits 0 to 3 select channels 0 to 3, and bit 4 stands for every channel from 4 on. The value
    // 5 selects channels 0 and 2.
    int channelMask;
    int maskChannel = 0;

    // The source sample at (x, y), extended beyond its window by the mode.
    double ext(int x, int y, int c) const
    {
        const IM_Region &r = src->getWindow();
        double back = level(src->getBitDepth(), src->getBackingColor(c));
        // Brings one coordinate into lo..hi or sets out, which makes the whole sample the backing
        // colour. Mode 2 clamps to the edge. Mode 3 reflects about the edge pixel without
        // repeating it: in 10..14, 9 becomes 11 and 15 becomes 13. It reflects once, so 5 becomes
        // 15, which is still outside, and the backing colour is used. Modes 0 and 1 use the
        // backing colour for everything outside.
        auto map = [this](int v, int lo, int hi, bool &out) {
            if (v >= lo && v <= hi)
                return v;
            if (border == 2)
                return v < lo ? lo : hi;
            if (border == 3)
            {
                int m = v < lo ? 2 * lo - v : 2 * hi - v;
                if (m >= lo && m <= hi)
                    return m;
            }
            out = true;
            return v;
        };
        bool out = false;
        int sy = map(y, r.getY(), r.getTopY(), out);
        // A row that is out already decides the result, so the column is left unmapped; sx and sy
        // are used only if both were brought inside.
        int sx = out ? x : map(x, r.getX(), r.getLastX(), out);
        return out ? back : sample(src, sx, sy, c);
    }

    // Sums the kernel window around (x, y). The first kernel row lies on the highest y, hence y +
    // hh - r, while columns run with x. Integer depths come out rounded and clamped to their
    // levels; float is returned as it is, also outside 0..1.
    double filtered(int x, int y, int c) const
    {
        int hw = kw / 2, hh = kh / 2;
        if (integer)
        {
            int64_t s = 0;
            for (int r = 0; r < kh; ++r)
                for (int q = 0; q < kw; ++q)
                    s += w.i[size_t(r * kw + q)] * int64_t(ext(x - hw + q, y + hh - r, c));
            // Adding half of 2^shift before the shift rounds to nearest: with shift 15, a sum of
            // 3276671 gives 3293055 >> 15 = 100. The shift from weightsOf is at least 10, so shift
            // - 1 is a valid count.
            int64_t v = (s + (int64_t(1) << (w.shift - 1))) >> w.shift;
            double top = maxLevel(src->getBitDepth());
            return v < 0 ? 0 : v > top ? top : double(v);
        }
        double s = 0;
        for (int r = 0; r < kh; ++r)
            for (int q = 0; q < kw; ++q)
                s += double(w.f[size_t(r * kw + q)]) * ext(x - hw + q, y + hh - r, c);
        if (src->getBitDepth() == F32)
            return s;
        double top = maxLevel(src->getBitDepth());
        return s <= 0 ? 0 : s + 0.5 >= top ? top : std::floor(s + 0.5);
    }

    // Decides a result sample in a fixed order: backing colour beyond both source and mask, plain
    // copy where border mode 0 cannot fit the kernel, copy of unselected channels, and only then
    // the filtered value and the mask. The order matters, since an unselected channel ignores the
    // mask altogether.
    double expected(int x, int y, int c) const
    {
        const IM_Region &sw = src->getWindow();
        bool inS = sw.contains(x, y);
        // In border mode CONSTANT the ring of half the kernel around the
        // source is filtered like the source.
        IM_Region reach = sw;
        if (border == 1)
            reach.expand(kw / 2, kh / 2);
        bool inReach = reach.contains(x, y);
        bool inM = mask && mask->getWindow().contains(x, y);
        int depth = src->getBitDepth();
        if (!inReach && !inM)
            return level(depth, src->getBackingColor(c));
        // A copied pixel outside the source is still extended by the border mode: with mode 2 it
        // is the nearest edge pixel, with modes 0 and 1 the backing colour.
        double centre = ext(x, y, c);
        if (border == 0)
        {
            IM_Region inner = sw;
            // A negative amount shrinks the window to the pixels whose whole kernel window lies in
            // the source. A 13 x 11 source under a 7 x 3 kernel keeps 7 x 9 of them; a 4 x 2
            // source keeps none, which is why isEmpty is asked first.
            inner.expand(-(kw / 2), -(kh / 2));
            if (!inS || inner.isEmpty() || !inner.contains(x, y))
                return centre;
        }
        bool selected = c < 4 ? (channelMask >> c) & 1 : (channelMask >> 4) & 1;
        if (!selected)
            return centre;
        double r = filtered(x, y, c);
        if (!mask)
            return r;
        // Outside its window the mask has its own backing colour, so a pixel there can still be
        // filtered in full or in part.
        double m = inM ? sample(mask, x, y, maskChannel)
                       : level(mask->getBitDepth(), mask->getBackingColor(maskChannel));
        if (m == 0)
            return centre;
        if (maskMode == IM_UnaryMask::MASK_ONOFF)
            return r;
        if (depth == F32)
            return centre + (r - centre) * m;
        // Here m is on the same scale as the pixels, so the mask must have the depth of the
        // source. With centre 10, filtered value 200 and m = 128 at 8 bits: (255 * 10 + 128 * 190)
        // / 255 = 105.37, which gives 105.
        double top = maxLevel(depth);
        return std::floor((top * centre + m * (r - centre)) / top + 0.5);
    }
};

// Gives each channel a different backing colour (0.25, 0.5, 0.75, 1 for four channels by default),
// so that channels mixed up outside the window show. The colour goes into the description before
// the image is created from it.
ImgPtr
makeSource(const IM_Region &r, int depth, int channels, uint32_t seed, float backing = 0.25f)
{
    IM_ImgDesc desc(r, depth, channels);
    std::vector<float> b;
    for (int c = 0; c < channels; ++c)
        b.push_back(backing + 0.25f * float(c));
    desc.setBackingColor(b);
    ImgPtr image(IM_Img::create(desc, "src"));
    fillPattern(image.get(), seed);
    return image;
}

// A result for the operation's description of these inputs, its pixels
// first set to a pattern, so that unwritten pixels show.
ImgPtr
makeResult(IM_Op &op, const IM_Img *src, const IM_Img *mask, int grow = 0)
{
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc(),
                                  mask ? IM_ImgDesc(*mask) : IM_ImgDesc()};
    descs.resize(size_t(op.getNumInputs()));
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    IM_Region window = desc.getWindow();
    window.expand(grow, grow);
    desc.setWindow(window);
    ImgPtr result(IM_Img::create(desc, "result"));
    fillPattern(result.get(), 99);
    return result;
}

// A kernel as a table of w * h values, row by row; the first row applies to the highest y of the
// window.
struct KernelCase
{
    const char *name;
    int w, h;
    std::vector<float> values;
    bool normalise;
};

// Builds a kernel that is unchanged by mirroring and by swapping rows and columns. The index
// counts the pairs lo <= hi: (0,0) is 0, (0,1) is 1, (1,1) is 2, (0,2) is 3, (1,2) is 4 and (2,2)
// is 5. Six classes cover sizes up to 5; a larger size would index past the end of cls. Weights of
// 0.1 to 1 keep the ratio far below the limit of 1024.
std::vector<float>
symmetric(int size, std::mt19937 &rng)
{
    std::uniform_real_distribution<float> d(0.1f, 1.0f);
    std::vector<float> cls(6);
    for (float &v : cls)
        v = d(rng);
    std::vector<float> k(size_t(size * size));
    int h = size / 2;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
        {
            int a = std::abs(r - h), b = std::abs(c - h);
            int lo = std::min(a, b), hi = std::max(a, b);
            // Classes by distance from the centre, mirror and diagonal.
            k[size_t(r * size + c)] = cls[size_t(hi * (hi + 1) / 2 + lo)];
        }
    return k;
}

std::vector<KernelCase>
kernelCases()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-0.5f, 1.0f);
    std::vector<float> general(21);
    for (float &v : general)
        v = d(rng);
    // Other tests use positions in this list: entry 2 must stay the 7x3 kernel, and the first
    // three must stay kernels under which a flat area keeps its value. The braces are evaluated
    // from left to right, so the draws from rng always come in the same order. The last kernel
    // sums to -12 and is not normalised: float arithmetic keeps that sum, while the integer
    // weights end up with a positive one.
    return {
        {"sym3", 3, 3, symmetric(3, rng), true},
        {"sym5", 5, 5, symmetric(5, rng), true},
        {"general7x3", 7, 3, general, true},
        {"zeroSum", 3, 3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}, true},
        {"negativeSum", 3, 5, {-1, -2, -1, 0.5f, -3, 0.5f, 0, -1, 0, -2, 1, -2, -1, 0, -1}, false},
    };
}

} // namespace

class IMConvolve : public OpsTest
{
};

//---------------------------------------------------------------------------
// The whole operation against the model.

TEST_F(IMConvolve, MatchesModel)
{
    // The source covers x -6..6 and y -4..6, the mask x 0..10 and y -8..0. They overlap only in
    // part, so there are pixels in both, in one alone and in neither.
    const IM_Region srcWindow(13, 11, -6, -4);
    const IM_Region maskWindow(11, 9, 0, -8);
    const int depths[] = {U8, U16, F32};
    int runs = 0;
    for (const KernelCase &k : kernelCases())
        for (int depth : depths)
            for (int border = 0; border <= 3; ++border)
                for (int maskMode : {IM_UnaryMask::MASK_NONE, IM_UnaryMask::MASK_ONOFF,
                                     IM_UnaryMask::MASK_MIX})
                    for (int channelMask : {31, 5})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << k.name << " depth " << depth << " border " << border
                                     << " mask mode " << maskMode << " channels " << channelMask);
                        ImgPtr src = makeSource(srcWindow, depth, 4, uint32_t(runs + 1));
                        ImgPtr mask;
                        if (maskMode != IM_UnaryMask::MASK_NONE)
                        {
                            mask = makeSource(maskWindow, depth, 2, uint32_t(runs + 1000), 0.5f);
                            // A quarter of the mask values are 0.
                            for (int y = maskWindow.getY(); y <= maskWindow.getTopY(); ++y)
                                for (int x = maskWindow.getX(); x <= maskWindow.getLastX(); ++x)
                                {
                                    // A float pattern value is folded into 0..1, so that the mask
                                    // blend stays between the source and the filtered value.
                                    double v = sample(mask.get(), x, y, 1);
                                    if (depth == F32)
                                        v = std::fabs(v) > 1 ? 1 : std::fabs(v);
                                    // The remainder of a negative sum in C++ is zero or negative,
                                    // so the test for 0 also finds every fourth pixel at negative
                                    // coordinates.
                                    setSample(mask.get(), x, y, 1, (x + y) % 4 == 0 ? 0 : v);
                                }
                        }
                        ConvPtr op(new IM_Convolve);
                        op->setKernel(k.w, k.h, k.values.data());
                        op->setNormalize(k.normalise);
                        // Asked for at every depth, although float pixels are expected to be
                        // filtered in float arithmetic, as the model's integer flag says.
                        op->setIntegerMath(true);
                        op->setBorderMode(border);
                        op->setMaskMode(maskMode);
                        op->setMaskChannel(1);
                        op->setChannelMask(channelMask);
                        // Two pixels beyond the operation's window on every
                        // side, so that every mode has parts outside the
                        // source, with and without mask data.
                        ImgPtr result = makeResult(*op, src.get(), mask.get(), 2);
                        ASSERT_TRUE(op->execute(result.get(), {src.get(), nullptr, mask.get()}))
                            << messages();

                        Model m{src.get(), mask.get(), border, k.w, k.h,
                                weightsOf(k.values, k.normalise, depth != F32),
                                depth != F32, maskMode, channelMask, 1};
                        // Without usable integer weights the model's integer branch would prove
                        // nothing, so each kernel in the list has to stay below the ratio limit.
                        ASSERT_TRUE(depth == F32 || m.w.intOk);
                        int bad = 0;
                        const IM_Region &rw = result->getWindow();
                        for (int y = rw.getY(); y <= rw.getTopY() && bad < 3; ++y)
                            for (int x = rw.getX(); x <= rw.getLastX() && bad < 3; ++x)
                                for (int c = 0; c < 4; ++c)
                                {
                                    double want = m.expected(x, y, c);
                                    double got = sample(result.get(), x, y, c);
                                    // Integer depths must match the model exactly. Float may
                                    // differ by 1e-5, or by that share of the value when it is
                                    // above 1, since the model sums in double.
                                    double tol = depth == F32 ? 1e-5 * std::max(1.0, std::fabs(want)) : 0;
                                    if (std::fabs(got - want) > tol)
                                    {
                                        ADD_FAILURE() << "(" << x << ", " << y << ") channel " << c
                                                      << ": " << got << " want " << want;
                                        // The two pixel loops stop once three samples are wrong,
                                        // so that one error does not bury the log; the channels of
                                        // the pixel at hand are still finished.
                                        ++bad;
                                    }
                                }
                        ++runs;
                    }
}

TEST_F(IMConvolve, SourceSmallerThanKernel)
{
    // No output pixel has its whole window inside the source: border mode
    // NONE copies it, the others extend every line.
    const KernelCase k = kernelCases()[2]; // 7x3
    for (int depth : {U8, U16, F32})
        for (int border = 0; border <= 3; ++border)
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " border " << border);
            // The source covers y -5..-4 only. With the result one pixel larger, the kernel
            // reaches y -7, which mode 3 reflects to -3, outside again, so even the mirror mode
            // has to fall back to the backing colour here.
            ImgPtr src = makeSource(IM_Region(4, 2, -1, -5), depth, 3, 21);
            ConvPtr op(new IM_Convolve);
            op->setKernel(k.w, k.h, k.values.data());
            op->setIntegerMath(true);
            op->setBorderMode(border);
            // Selects channels 0 and 1 of the three, so channel 2 checks the plain copy.
            op->setChannelMask(3);
            ImgPtr result = makeResult(*op, src.get(), nullptr, 1);
            ASSERT_TRUE(op->execute(result.get(), {src.get(), nullptr, nullptr}));
            Model m{src.get(), nullptr, border, k.w, k.h, weightsOf(k.values, true, depth != F32),
                    depth != F32, IM_UnaryMask::MASK_NONE, 3, 0};
            const IM_Region &rw = result->getWindow();
            for (int y = rw.getY(); y <= rw.getTopY(); ++y)
                for (int x = rw.getX(); x <= rw.getLastX(); ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(sample(result.get(), x, y, c), m.expected(x, y, c),
                                    depth == F32 ? 1e-5 : 0)
                            << x << ", " << y << " channel " << c;
        }
}

//---------------------------------------------------------------------------
// Kernel analysis.

TEST_F(IMConvolve, Analysis)
{
    // A 7x7 table holding a centred 1 2 1 / 2 4 2 / 1 2 1 block, with and
    // without normalising.
    std::vector<float> k(49, 0.0f);
    // The block goes to rows and columns 2 to 4 of the table, so its centre is entry 3 * 7 + 3 =
    // 24, the middle of 49. The analysis has to strip the two rings of zeros around it.
    const float block[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            k[size_t((r + 2) * 7 + c + 2)] = block[r * 3 + c];
    for (bool normalise : {true, false})
    {
        ConvPtr op(new IM_Convolve);
        op->setKernel(7, k.data());
        op->setNormalize(normalise);
        op->setIntegerMath(true);
        ASSERT_TRUE(op->analyseKernel());
        EXPECT_EQ(op->getKernelWidth(), 3);
        EXPECT_EQ(op->getKernelHeight(), 3);
        EXPECT_EQ(op->getShift(), 15);
        EXPECT_TRUE(op->isSymmetric());
        // One weight for each class, in the order corner, edge, centre. The full kernel sums to 4
        // * 2048 + 4 * 4096 + 8192 = 32768, which is 2^15 and so matches the shift.
        EXPECT_EQ(op->getReducedIntKernel(), (std::vector<int64_t>{2048, 4096, 8192}));
        std::vector<IM_Region> needed;
        ASSERT_TRUE(op->computeInputDescs(IM_Region(4, 4, 0, 0), needed));
        // The source is needed one pixel further on each side, by the stripped 3x3 size, but the
        // kernel image is needed in the full 7x7 size that was set.
        EXPECT_EQ(needed[0], IM_Region(6, 6, -1, -1));
        EXPECT_EQ(needed[1], IM_Region(7, 7, 0, 0));
    }

    struct Case
    {
        const char *name;
        int size;
        std::vector<float> values;
        bool normalise;
        bool integer;
        bool symmetric;
        int shift;
        std::vector<int64_t> ints;
    };
    std::vector<float> sym5(25);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            sym5[size_t(r * 5 + c)] = 0.01f * float(1 + std::min(r, 4 - r) + std::min(c, 4 - c));
    std::vector<float> sym5Far = sym5, sym5Near = sym5;
    // The two variants sit on either side of the tolerance for symmetry: a difference of 0.00002
    // breaks it, one of 0.000005 does not.
    sym5Far[1] += 0.00002f;  // (0, 1) against its transpose (1, 0)
    sym5Near[1] += 0.000005f;
    // For the negative sum the integer weights add up to -6: log2(6144) is 12.58, so the shift is
    // 13, and 8192 / 6 rounds to 1365. The multiplier takes the sign of the sum, so -1 becomes
    // 1365 and -2 becomes 2730. Zero for the shift with an empty list marks the kernels that must
    // stay in float arithmetic.
    const Case cases[] = {
        {"zero sum", 3, {-1, 0, 1, -2, 0, 2, -1, 0, 1}, true, true, false, 10,
         {-1024, 0, 1024, -2048, 0, 2048, -1024, 0, 1024}},
        {"ratio 2000", 3, {0, 1, 0, 1, 2000, 1, 0, 1, 0}, true, false, true, 0, {}},
        {"negative sum", 3, {0, -1, 0, -1, -2, -1, 0, -1, 0}, false, true, true, 13,
         {0, 1365, 0, 1365, 2730, 1365, 0, 1365, 0}},
        {"5x5 differing by 0.00002", 5, sym5Far, false, false, false, 0, {}},
        {"5x5 differing by 0.000005", 5, sym5Near, false, false, true, 0, {}},
    };
    // Integer values set directly are also the float kernel.
    {
        const int ints[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
        ConvPtr op(new IM_Convolve);
        op->setIntKernel(3, ints);
        ASSERT_TRUE(op->analyseKernel());
        EXPECT_EQ(op->getReducedIntKernel(), (std::vector<int64_t>{2048, 4096, 8192}));
        // The centre is 4 / 16 although setNormalize was not called, so normalising is on by
        // default.
        EXPECT_FLOAT_EQ(op->getReducedFloatKernel().at(2), 0.25f);
    }
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ConvPtr op(new IM_Convolve);
        op->setKernel(c.size, c.values.data());
        op->setNormalize(c.normalise);
        // The case whose name starts with r asks for integer arithmetic without getting it: its
        // ratio of 2000 is over the limit, so the integer kernel must come out empty.
        op->setIntegerMath(c.integer || c.name[0] == 'r');
        ASSERT_TRUE(op->analyseKernel());
        EXPECT_EQ(op->isSymmetric(), c.symmetric);
        if (c.integer)
        {
            EXPECT_EQ(op->getShift(), c.shift);
            EXPECT_EQ(op->getIntKernel(), c.ints);
        }
        else
            EXPECT_TRUE(op->getIntKernel().empty());
    }
}

//---------------------------------------------------------------------------
// Workers.

namespace {

// Window lines over one row of samples per kernel row.
template <typename T>
struct Window
{
    // The line pointers are taken only after data has all its rows, and they stay good as long as
    // no row is resized. A copy of a Window would still point into the rows of the first one.
    Window(int rows, int samples, T value) : data(size_t(rows), std::vector<T>(size_t(samples), value))
    {
        for (auto &row : data)
            lines.push_back(row.data());
    }
    std::vector<std::vector<T>> data;
    std::vector<const void *> lines;
};

} // namespace

TEST_F(IMConvolve, WorkerValues)
{
    // These weights sum to 32768, so a flat value v gives v * 32768, and the shift by 15 returns v
    // itself.
    const int64_t k3[3] = {2048, 4096, 8192};
    // Flat areas stay flat at both integer depths; the bias is half a step.
    for (uint8_t v : {uint8_t(0), uint8_t(100), uint8_t(255)})
    {
        IMUC_3x3IntSym<uint8_t, clampUint8> w(k3, 16384, 15);
        Window<uint8_t> win(3, 9, v);
        uint8_t out[3] = {};
        w.blastRun(out, win.lines.data(), 3, 1);
        EXPECT_EQ(out[0], v);
        EXPECT_EQ(out[2], v);
    }
    for (uint16_t v : {uint16_t(1000), uint16_t(65535)})
    {
        // White at 16 bits is the tight case: 65535 * 32768 + 16384 = 2147467264, only just below
        // 2^31.
        IMUC_3x3IntSym<uint16_t, clampUint16> w(k3, 16384, 15);
        Window<uint16_t> win(3, 3, v);
        uint16_t out = 0;
        w.blastRun(&out, win.lines.data(), 1, 1);
        EXPECT_EQ(out, v);
    }
    // A weighted sum of 3,276,671 gives 100: centre 100 except one corner
    // that is 1 lower weighs -2048 + 2047 ... built as (sum + bias) >> 15.
    EXPECT_EQ(clampUint8::fromInt((3276671 + 16384) >> 15), 100);
    EXPECT_EQ(clampUint8::fromInt((-5 + 16384) >> 15), 0);
    // Floating results round to nearest.
    EXPECT_EQ(clampUint8::fromReal(254.9), 255);
    // Levels above the top clamp to it, negative values and NaN give 0, and a half rounds up, as
    // 1000.5 to 1001 shows. Float samples pass through with neither rounding nor clamping.
    EXPECT_EQ(clampUint8::fromReal(255.5), 255);
    EXPECT_EQ(clampUint8::fromReal(-0.2), 0);
    EXPECT_EQ(clampUint8::fromReal(100.49), 100);
    EXPECT_EQ(clampUint8::fromReal(NAN), 0);
    EXPECT_EQ(clampUint16::fromReal(1000.5), 1001);
    EXPECT_EQ(clampFloat32::fromReal(-0.75), -0.75f);
    // All weights zero: the bias shifted away.
    const int64_t zero[3] = {0, 0, 0};
    IMUC_3x3IntSym<uint16_t, clampUint16> z(zero, 512, 10);
    Window<uint16_t> win(3, 3, 40000);
    // Starts at 1, so a worker that writes nothing is not taken for one that writes 0.
    uint16_t out = 1;
    z.blastRun(&out, win.lines.data(), 1, 1);
    EXPECT_EQ(out, 0);
}

TEST_F(IMConvolve, WorkerCallsAgree)
{
    // Every worker on float samples: blastRun for 1 to 5 channels, one
    // blastPixel per pixel and blastChannel per channel give the same
    // samples, and the per-pixel and per-channel calls move the lines.
    const float k3[3] = {0.1f, 0.2f, 0.3f};
    const float k6[6] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    const float gen[15] = {0, 0.5f, -1, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    // For each kernel row, the first column that has a weight and how many follow from there. Row
    // 0 holds 0.5, -1, 2 from column 1, row 1 is all zero and has length 0, and row 2 uses all
    // five columns.
    const int starts[3] = {1, 5, 0}, lengths[3] = {3, 0, 5};
    std::vector<std::unique_ptr<IM_ConvolveBlastLine>> workers;
    workers.emplace_back(new IMUC_3x3FloatSym<float, clampFloat32>(k3));
    workers.emplace_back(new IMUC_5x5FloatSym<float, clampFloat32>(k6));
    workers.emplace_back(new IMUC_FloatGeneral<float, clampFloat32>(gen, starts, lengths, 5, 3));
    const int rows[] = {3, 5, 3}, widths[] = {3, 5, 5};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-1, 2);
    for (size_t wi = 0; wi < workers.size(); ++wi)
        for (int nch = 1; nch <= 5; ++nch)
        {
            SCOPED_TRACE(testing::Message() << "worker " << wi << " channels " << nch);
            IM_ConvolveBlastLine &w = *workers[wi];
            const int count = 7;
            // The blast calls below belong between beginLines, which gets the run length and
            // channel count and may refuse, and endLines.
            ASSERT_TRUE(w.beginLines(count, nch));
            // A row holds the run plus the rest of the kernel width: 7 pixels under a 5-wide
            // kernel read 11 pixels, times the number of channels.
            Window<float> win(rows[wi], (count + widths[wi] - 1) * nch, 0.0f);
            for (auto &row : win.data)
                for (float &v : row)
                    v = d(rng);
            std::vector<float> run(size_t(count * nch)), pixel(run.size()), channel(run.size());
            // The calls may move the pointers they are given, so each variant works on its own
            // copy and win.lines keeps the starts.
            std::vector<const void *> l = win.lines;
            w.blastRun(run.data(), l.data(), count, nch);
            l = win.lines;
            for (int j = 0; j < count; ++j)
                w.blastPixel(pixel.data() + j * nch, l.data(), nch);
            for (int k = 0; k < rows[wi]; ++k)
                EXPECT_EQ(l[size_t(k)], static_cast<const void *>(win.data[size_t(k)].data() + count * nch));
            for (int c = 0; c < nch; ++c)
            {
                // For a single channel both the lines and the output start at sample c. The worker
                // then steps by nch, so the line still moves by count * nch samples in all.
                l = win.lines;
                for (auto &p : l)
                    p = static_cast<const float *>(p) + c;
                w.blastChannel(channel.data() + c, l.data(), count, nch, c);
                EXPECT_EQ(l[0], static_cast<const void *>(win.data[0].data() + c + count * nch));
            }
            // Exact equality of floats: the three ways to call a worker must give identical
            // results, not merely close ones, or a pixel's value would depend on which call
            // reached it.
            EXPECT_EQ(run, pixel);
            EXPECT_EQ(run, channel);
            // And against a plain sum.
            for (int j = 0; j < count; ++j)
                for (int c = 0; c < nch; ++c)
                {
                    double s = 0;
                    for (int r = 0; r < rows[wi]; ++r)
                        for (int q = 0; q < widths[wi]; ++q)
                        {
                            double wt;
                            if (wi == 2)
                                wt = gen[r * 5 + q];
                            else if (wi == 0)
                            {
                                int a = std::abs(r - 1), b = std::abs(q - 1);
                                // The distance from the centre picks the weight: 2 is a corner
                                // (index 0), 1 an edge (index 1) and 0 the centre (index 2).
                                wt = k3[a + b == 2 ? 0 : a + b == 1 ? 1 : 2];
                            }
                            else
                            {
                                // Places the six weights of the 5x5 kernel, from the corner (0) to
                                // the centre (5), with each mirrored or transposed position
                                // sharing a weight.
                                static const int cls[5][5] = {{0, 1, 2, 1, 0},
                                                              {1, 3, 4, 3, 1},
                                                              {2, 4, 5, 4, 2},
                                                              {1, 3, 4, 3, 1},
                                                              {0, 1, 2, 1, 0}};
                                wt = k6[cls[r][q]];
                            }
                            // A line starts at the left end of the kernel window, not at its
                            // centre, so output pixel j reads the pixels j to j + width - 1.
                            s += wt * win.data[size_t(r)][size_t((j + q) * nch + c)];
                        }
                    EXPECT_NEAR(run[size_t(j * nch + c)], s, 1e-5);
                }
            w.endLines();
        }
}

//---------------------------------------------------------------------------
// Line windows: the mask blends.

namespace {

// A worker that writes one value everywhere.
template <typename T>
class ConstantWorker : public IM_ConvolveBlastLine
{
public:
    explicit ConstantWorker(T v) : myValue(v) {}
    void blastRun(void *dst, const void **, int count, int nch) override
    {
        for (int i = 0; i < count * nch; ++i)
            static_cast<T *>(dst)[i] = myValue;
    }
    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        for (int i = 0; i < count; ++i)
            static_cast<T *>(dst)[i * nch] = myValue;
        // Moves only the first line, which is enough for the one-line window that blend uses.
        lines[0] = static_cast<const T *>(lines[0]) + count * nch;
    }
    void blastPixel(void *dst, const void **lines, int nch) override
    {
        // blastRun leaves the lines where they are, so the step to the next pixel is made here.
        blastRun(dst, lines, 1, nch);
        lines[0] = static_cast<const T *>(lines[0]) + nch;
    }
    T myValue;
};

// Runs one pixel with one channel through a 1x1 line window: s is the source sample, r the value
// the worker writes as the filter result, and m the mask sample. Returns what ends up in the
// result.
template <typename T, typename M>
double
blend(T s, T r, M m, bool mix = true)
{
    ConstantWorker<T> worker(r);
    IMUC_Line<T, M> line(1, 1, &worker);
    T src = s, dst = 0;
    const void *lines[1] = {&src};
    if (mix)
        line.convolveLineMix(&dst, &m, lines, nullptr, nullptr, 0, 0, 1, 1, 1, {});
    else
        line.convolveLineOnOff(&dst, &m, lines, nullptr, nullptr, 0, 0, 1, 1, 1, {});
    // The line has to move on by one sample for every mask value, also for 0, where the source is
    // copied; otherwise the next pixel would read the wrong window.
    EXPECT_EQ(lines[0], static_cast<const void *>(&src + 1));
    return double(dst);
}

} // namespace

TEST_F(IMConvolve, MaskBlends)
{
    EXPECT_EQ((blend<uint8_t, uint8_t>)(10, 200, 128), 105);
    EXPECT_EQ((blend<uint8_t, uint8_t>)(10, 200, 255), 200);
    EXPECT_EQ((blend<uint8_t, uint8_t>)(10, 200, 0), 10);
    EXPECT_EQ((blend<uint8_t, uint8_t>)(10, 200, 1, false), 200);
    EXPECT_EQ((blend<uint8_t, uint16_t>)(0, 255, 65535), 255);
    EXPECT_EQ((blend<uint8_t, uint16_t>)(200, 200, 12345), 200);
    // 39321 is 0.6 of 65535, so the exact blend is 10.6; the expected 10 shows that the fraction
    // is dropped for this pair of depths.
    EXPECT_EQ((blend<uint8_t, uint16_t>)(10, 11, 39321), 10);
    // An 8-bit mask of 255 counts as 255 * 256 = 65280 against 16-bit pixels, so even a full mask
    // stops 255 short of the filtered value.
    EXPECT_EQ((blend<uint16_t, uint8_t>)(0, 65535, 255), 65280);
    EXPECT_EQ((blend<uint16_t, uint8_t>)(65535, 0, 255), 255);
    EXPECT_EQ((blend<uint16_t, uint16_t>)(1000, 3000, 32768), 2000);
    EXPECT_EQ((blend<uint16_t, uint16_t>)(1000, 3000, 65535), 3000);
    EXPECT_EQ((blend<uint16_t, float>)(1000, 2000, 0.25f), 1250);
    EXPECT_EQ((blend<uint8_t, float>)(100, 101, 0.5f), 101);
    EXPECT_EQ((blend<uint8_t, float>)(100, 101, 1.0f), 101);
    EXPECT_EQ((blend<uint8_t, float>)(100, 200, -0.0f), 100);
    EXPECT_FLOAT_EQ((blend<float, uint8_t>)(0, 1, 128), 128.0f / 255.0f);
    // Float masks beyond 0..1 or NaN stay within the pixel range.
    EXPECT_EQ((blend<uint8_t, float>)(100, 200, 3.0f), 255);
    EXPECT_EQ((blend<uint8_t, float>)(100, 200, -3.0f), 0);
    EXPECT_EQ((blend<uint16_t, float>)(1000, 2000, NAN), 0);
}

//---------------------------------------------------------------------------
// Border extension.

TEST_F(IMConvolve, BorderRuns)
{
    // Window x 10..14, y 0..3; a pixel holds 16 * row + column - 10.
    ImgPtr src = makeImage(5, 4, 10, 0, U8, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 10; x < 15; ++x)
            setSample(src.get(), x, y, 0, 16 * y + x - 10);
    std::vector<float> backing{0.5f};
    src->setBackingColor(backing);
    // The expected level at a position, with any negative x standing for the backing colour: 0.5 *
    // 255 + 0.5 = 128.
    auto px = [](int x, int y) { return x < 0 ? 128 : 16 * y + x - 10; };
    const int B = -1; // the backing colour
    struct Case
    {
        int mode;
        int x, width;
        std::vector<int> columns;
    };
    // The columns name the source position each pixel is taken from. From x = 7 the mirror reads
    // 13, 12, 11 before the window and 13, 12, 11 after it. From x = 4, the first two positions
    // reflect to 16 and 15, beyond the far edge, and take the backing colour.
    const Case cases[] = {
        {IM_Border::MIRROR, 7, 11, {13, 12, 11, 10, 11, 12, 13, 14, 13, 12, 11}},
        {IM_Border::REPEAT, 7, 11, {10, 10, 10, 10, 11, 12, 13, 14, 14, 14, 14}},
        {IM_Border::CONSTANT, 7, 11, {B, B, B, 10, 11, 12, 13, 14, B, B, B}},
        {IM_Border::MIRROR, 4, 7, {B, B, 14, 13, 12, 11, 10}},
        {IM_Border::REPEAT, 20, 3, {14, 14, 14}},
        {IM_Border::MIRROR, 6, 4, {14, 13, 12, 11}},
    };
    for (const Case &c : cases)
    {
        IM_UtilBorder<uint8_t> border(c.mode);
        // The fill value 7 is neither in row 2 (32 to 36) nor the backing level 128, so a pixel
        // left unwritten shows.
        std::vector<uint8_t> line(size_t(c.width), 7);
        void *lines[1] = {line.data()};
        border.makeLine(lines, src.get(), 2, c.x, c.width, 1);
        for (int i = 0; i < c.width; ++i)
            EXPECT_EQ(line[size_t(i)], px(c.columns[size_t(i)] < 0 ? -1 : c.columns[size_t(i)], 2))
                << "mode " << c.mode << " x " << c.x << " pixel " << i;
    }
    // Rows 5 down to 1 around centre row 3.
    const struct
    {
        int mode;
        int rows[5];
    } rowCases[] = {
        {IM_Border::REPEAT, {3, 3, 3, 2, 1}},
        {IM_Border::MIRROR, {1, 2, 3, 2, 1}},
        {IM_Border::CONSTANT, {B, B, 3, 2, 1}},
    };
    uint8_t constant[8] = {};
    for (const auto &rc : rowCases)
    {
        IM_UtilBorder<uint8_t> border(rc.mode);
        const void *rows[5];
        border.getRows(rows, src.get(), constant, 3, 11, 5);
        // getRows hands out addresses and the test compares them, so the contents of constant do
        // not matter; rows outside in CONSTANT mode must point to that buffer.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rows[i], rc.rows[i] == B ? static_cast<const void *>(constant)
                                                : src->getPixelAddr(11, rc.rows[i]))
                << "mode " << rc.mode << " entry " << i;
    }
    // Conversion of the backing colour.
    ImgPtr one = makeImage(1, 1, 0, 0, U8, 1);
    const struct
    {
        float v;
        int level;
    } levels[] = {{0.5f, 128}, {0.998f, 254}, {1.0f, 255}, {7.5f, 255}, {-0.0f, 0}, {-3, 0}, {NAN, 0}};
    for (const auto &l : levels)
    {
        one->setBackingColor(std::vector<float>{l.v});
        IM_UtilBorder<uint8_t> border(IM_Border::CONSTANT);
        uint8_t v = 9;
        void *lines[1] = {&v};
        // Row 5 lies outside the one-pixel image, so the only pixel written is the converted
        // backing colour.
        border.makeLine(lines, one.get(), 5, 0, 1, 1);
        EXPECT_EQ(v, l.level) << l.v;
    }
}

//---------------------------------------------------------------------------
// Windows.

TEST_F(IMConvolve, ResultWindows)
{
    const float k[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}; // 5 wide, 3 high
    const IM_Region src(20, 10, 4, 6);
    const struct
    {
        int border;
        IM_Region full;
        IM_Region want;
    } cases[] = {
        {1, src, IM_Region(24, 12, 2, 5)},
        {0, src, src},
        {2, src, src},
        {3, src, src},
        // A piece on the left of the full window: its left edge moves in.
        {1, IM_Region(30, 10, -6, 6), IM_Region(20, 12, 6, 5)},
        {2, IM_Region(30, 10, -6, 6), IM_Region(18, 10, 6, 6)},
        // An empty full window is the source's own.
        {1, IM_Region(), IM_Region(24, 12, 2, 5)},
        {2, IM_Region(), src},
    };
    // In the piece cases the source starts at x = 4 while the full window starts at -6, so there
    // is more image to the left that this piece lacks. The left edge moves in by half the kernel
    // to 6, and the other three sides, which are true image edges, follow the border mode.
    for (const auto &c : cases)
    {
        ConvPtr op(new IM_Convolve);
        op->setKernel(5, 3, k);
        op->setBorderMode(c.border);
        op->setFullWindow(c.full);
        IM_ImgDesc in(src, U8, 3), out;
        ASSERT_TRUE(op->computeResultDesc({in, IM_ImgDesc(), IM_ImgDesc()}, out));
        EXPECT_EQ(out.getWindow(), c.want) << "border " << c.border;
    }
}

//---------------------------------------------------------------------------
// Flat areas and extremes.

TEST_F(IMConvolve, FlatStaysFlat)
{
    std::vector<KernelCase> kernels = kernelCases();
    // The kernels left out sum to zero or less, so a flat area would not keep its value under
    // them.
    kernels.resize(3); // symmetric 3x3, 5x5 and general
    for (const KernelCase &k : kernels)
        for (int depth : {U8, U16, F32})
            for (bool integer : {true, false})
            {
                SCOPED_TRACE(testing::Message() << k.name << " depth " << depth << " integer " << integer);
                // The multiplier in weightsOf is at least 1024 and rounded by at most 0.5, so the
                // weights miss 2^shift by less than 0.05 percent. At level 1000 that is under half
                // a level and rounds away; a much higher level could come out one off.
                double v = depth == U8 ? 100 : depth == U16 ? 1000 : 0.5;
                ImgPtr src = makeSource(IM_Region(9, 8, -3, -2), depth, 3, 1);
                for (int y = -2; y < 6; ++y)
                    for (int x = -3; x < 6; ++x)
                        for (int c = 0; c < 3; ++c)
                            setSample(src.get(), x, y, c, v);
                ConvPtr op(new IM_Convolve);
                op->setKernel(k.w, k.h, k.values.data());
                op->setIntegerMath(integer);
                op->setBorderMode(2);
                ImgPtr result = makeResult(*op, src.get(), nullptr);
                ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                for (int y = -2; y < 6; ++y)
                    for (int x = -3; x < 6; ++x)
                        for (int c = 0; c < 3; ++c)
                            ASSERT_NEAR(sample(result.get(), x, y, c), v, depth == F32 ? 1e-6 : 0);
            }
    // 16-bit white under weights summing to 2^15.
    ImgPtr white = makeSource(IM_Region(5, 5, 0, 0), U16, 1, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            setSample(white.get(), x, y, 0, 65535);
    const float block[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    ConvPtr op(new IM_Convolve);
    op->setKernel(3, block);
    op->setIntegerMath(true);
    op->setBorderMode(2);
    ImgPtr result = makeResult(*op, white.get(), nullptr);
    ASSERT_TRUE(op->execute(result.get(), {white.get()}));
    EXPECT_EQ(sample(result.get(), 2, 2, 0), 65535);
    // At the corner the window is filled up with repeated edge pixels, so it must be as white as
    // the middle.
    EXPECT_EQ(sample(result.get(), 0, 0, 0), 65535);
}

//---------------------------------------------------------------------------
// Bad input and failures.

TEST_F(IMConvolve, BadInput)
{
    const float k3[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    ImgPtr src = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr src16 = makeImage(4, 4, 0, 0, U16, 3);
    ImgPtr src1 = makeImage(4, 4, 0, 0, U8, 1);
    ImgPtr kernel2 = makeImage(3, 3, 0, 0, F32, 2);
    ImgPtr kernelOff = makeImage(3, 3, 1, 0, F32, 1);
    ImgPtr kernelEven = makeImage(4, 3, 0, 0, F32, 1);
    struct Case
    {
        const char *text;
        IM_Img *source;
        IM_Img *kernel;
        bool values;
    };
    // The result is 8-bit with three channels, and each case breaks one condition against it.
    // Where values is false only the kernel size is set and the weights have to come from the
    // kernel image; the last case has neither.
    const Case cases[] = {
        {"Image Input is NULL", nullptr, nullptr, true},
        {"Border mode is invalid", src.get(), nullptr, true},
        {"same bit depth", src16.get(), nullptr, true},
        {"same number of channels", src1.get(), nullptr, true},
        {"Image Kernel needs 1 channels", src.get(), kernel2.get(), false},
        {"Kernel Image must be an odd size in both X and Y, and have no offset", src.get(),
         kernelOff.get(), false},
        {"Kernel Image must be an odd size in both X and Y, and have no offset", src.get(),
         kernelEven.get(), false},
        {"Kernel is invalid", src.get(), nullptr, false},
    };
    for (const Case &c : cases)
    {
        ConvPtr op(new IM_Convolve);
        if (c.values)
            op->setKernel(3, k3);
        else
            op->setKernelSize(3, 3);
        // The letter B picks out the border mode case; 4 is one above the highest mode.
        if (c.text[0] == 'B')
            op->setBorderMode(4);
        ImgPtr result = makeImage(4, 4, 0, 0, U8, 3);
        fillPattern(result.get(), 5);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {c.source, c.kernel, nullptr}));
        EXPECT_NE(messages().find(c.text), std::string::npos) << c.text;
        EXPECT_EQ(bytesOf(result.get()), before) << c.text;
    }
    ConvPtr op(new IM_Convolve);
    op->setKernel(3, k3);
    EXPECT_FALSE(op->execute(nullptr, {src.get(), nullptr, nullptr}));
    EXPECT_NE(messages().find("Image Result is NULL"), std::string::npos);
    // An even width has no centre column, and it is refused as soon as the input windows are asked
    // for.
    op->setKernelSize(4, 3);
    std::vector<IM_Region> needed;
    EXPECT_FALSE(op->computeInputDescs(IM_Region(4, 4, 0, 0), needed));
    EXPECT_NE(messages().find("Kernel Size for convolve is invalid"), std::string::npos);
}

TEST_F(IMConvolve, KernelImageAndPaste)
{
    // A one-channel 3x3 kernel image of 8-bit levels equals the same table
    // (float arithmetic); a 1x1 kernel of value 2 copies the source.
    ImgPtr src = makeSource(IM_Region(7, 6, 0, 0), U16, 2, 4);
    ImgPtr kernel = makeImage(3, 3, 0, 0, U8, 1);
    std::vector<float> values;
    for (int j = 0; j < 9; ++j)
    {
        // Row 0 of the table belongs to the top row of the image, y = 2: entry 0 goes to (0, 2)
        // and entry 8 to (2, 0).
        setSample(kernel.get(), j % 3, 2 - j / 3, 0, 10 * (j + 1));
        values.push_back(IMtoFloat(uint8_t(10 * (j + 1))));
    }
    ConvPtr byImage(new IM_Convolve), byTable(new IM_Convolve);
    byImage->setKernelSize(3, 3);
    byTable->setKernel(3, values.data());
    byTable->setIntegerMath(false);
    ImgPtr a = makeResult(*byImage, src.get(), nullptr), b = makeResult(*byTable, src.get(), nullptr);
    ASSERT_TRUE(byImage->execute(a.get(), {src.get(), kernel.get(), nullptr}));
    ASSERT_TRUE(byTable->execute(b.get(), {src.get(), nullptr, nullptr}));
    EXPECT_EQ(bytesOf(a.get()), bytesOf(b.get()));

    // Normalising divides the weight 2 by its own sum, which leaves 1, so the source comes through
    // unchanged.
    const float two = 2;
    ConvPtr paste(new IM_Convolve);
    paste->setKernel(1, &two);
    ImgPtr c = makeResult(*paste, src.get(), nullptr);
    ASSERT_TRUE(paste->execute(c.get(), {src.get(), nullptr, nullptr}));
    EXPECT_EQ(bytesOf(c.get()), bytesOf(src.get()));
}

namespace {

// Filters the part outside source and mask instead of filling it, with a
// worker that cannot be made there: the first step fails.
class FailingFill : public IM_Convolve
{
public:
    unsigned refineMode(unsigned mode, const std::vector<float> &s,
                        const std::vector<float> &m) override
    {
        if ((mode & ACTION_BITS) == FILL)
            return FILTER | SOURCE_BACKING;
        return IM_Convolve::refineMode(mode, s, m);
    }
    IM_ConvolveBlastLine *createBlastLine(int depth) override
    {
        // getMode tells which part of the result the worker is wanted for, so only the part
        // rerouted in refineMode fails.
        if (getMode() == (FILTER | SOURCE_BACKING))
            return nullptr;
        return IM_Convolve::createBlastLine(depth);
    }
};

class RefusingWorker : public ConstantWorker<uint8_t>
{
public:
    // Always writes uint8_t samples, so it fits 8-bit sources only. The counter belongs to the
    // operation, which is still there to be read after the run, and it is atomic because several
    // threads may use workers at once.
    RefusingWorker(std::atomic<int> *blasts) : ConstantWorker<uint8_t>(1), myBlasts(blasts) {}
    bool beginLines(int, int) override { return false; }
    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        ++*myBlasts;
        ConstantWorker<uint8_t>::blastRun(dst, lines, count, nch);
    }
    std::atomic<int> *myBlasts;
};

class FailingBegin : public IM_Convolve
{
public:
    IM_ConvolveBlastLine *createBlastLine(int) override { return new RefusingWorker(&myBlasts); }
    std::atomic<int> myBlasts{0};
};

class Aborting : public IM_Convolve
{
public:
    IM_ConvolveBlastLine *createBlastLine(int depth) override
    {
        IM_Op::setAbort();
        return IM_Convolve::createBlastLine(depth);
    }
};

} // namespace

TEST_F(IMConvolve, FailuresFailTheRun)
{
    const float k3[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    ImgPtr src = makeSource(IM_Region(6, 6, 0, 0), U8, 1, 2);
    {
        std::unique_ptr<FailingFill, OpDeleter> op(new FailingFill);
        op->setKernel(3, k3);
        op->setBorderMode(2);
        // The two extra pixels on each side lie outside the source and there is no mask, so this
        // is the part that FailingFill reroutes. The bytes must stay as they were, because the run
        // fails before anything is written.
        ImgPtr result = makeResult(*op, src.get(), nullptr, 2);
        fillPattern(result.get(), 3);
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {src.get(), nullptr, nullptr}));
        EXPECT_EQ(bytesOf(result.get()), before);
        messages();
    }
    {
        std::unique_ptr<FailingBegin, OpDeleter> op(new FailingBegin);
        op->setKernel(3, k3);
        ImgPtr result = makeResult(*op, src.get(), nullptr);
        EXPECT_FALSE(op->execute(result.get(), {src.get(), nullptr, nullptr}));
        // Once beginLines has refused, the worker must not be used at all.
        EXPECT_EQ(op->myBlasts.load(), 0);
    }
    {
        std::unique_ptr<Aborting, OpDeleter> op(new Aborting);
        op->setKernel(3, k3);
        ImgPtr result = makeResult(*op, src.get(), nullptr);
        // EXPECT lets the test go on after a failure, so that clearAbort always runs. The abort
        // flag belongs to the class, not to this operation, and would otherwise stay set for later
        // tests.
        EXPECT_FALSE(op->execute(result.get(), {src.get(), nullptr, nullptr}));
        IM_Op::clearAbort();
    }
}

TEST_F(IMConvolve, SameBytesOnAnyWorkerCount)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-0.2f, 1.0f);
    std::vector<float> k(35);
    for (float &v : k)
        v = d(rng);
    for (int depth : {U8, F32})
    {
        ImgPtr src = makeSource(IM_Region(61, 47, -20, -9), depth, 4, 8);
        // The mask lies inside the source window, so the pixels around it blend by its backing
        // colour of 0.3.
        ImgPtr mask = makeSource(IM_Region(40, 30, 0, 0), depth, 1, 9, 0.3f);
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            // The pool is restarted with a new size before each run, and the run with one worker
            // sets the bytes the others must match, float samples included.
            restartPool(workers);
            ConvPtr op(new IM_Convolve);
            op->setKernel(7, 5, k.data());
            op->setIntegerMath(true);
            op->setBorderMode(3);
            op->setMaskMode(IM_UnaryMask::MASK_MIX);
            ImgPtr result = makeResult(*op, src.get(), mask.get());
            ASSERT_TRUE(op->execute(result.get(), {src.get(), nullptr, mask.get()}));
            if (first.empty())
                first = bytesOf(result.get());
            else
                EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
        }
    }
}
