/*
 * Runs IM_Combine on small images and checks the result against a plain per-pixel reference, fixed
 * values or exact error text. makeCombine builds the operator from a list of entries, one for each
 * result channel, and fillRandom gives repeatable inputs. execute hands bands to processLines,
 * where ProbeCombine counts them before passing them on. The reference side is expected, which
 * resolves one entry for one pixel and leaves luminance entries to luminance. Stored values are
 * compared rather than normalised ones, so integer depths must match exactly.
 */
#include "IMEngineTestUtil.h"
#include "IM_Combine.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <unistd.h>

using namespace IMEngineTest;

namespace {

// An entry is a kind in the high bits with a channel index in the low 16, so A0 | 2 means channel
// 2 of A. The constants and luminances need no index.
const int ZERO = IM_Combine::ZERO, ONE = IM_Combine::ONE;
const int LUM_A = IM_Combine::LUMINANCE_A, LUM_B = IM_Combine::LUMINANCE_B;
const int A0 = IM_Combine::CHANNEL_A, B0 = IM_Combine::CHANNEL_B;

using IMTest::OpDeleter;
using IMTest::setStored;
using IMTest::stored;

// Counts the bands that reach a worker.
class ProbeCombine : public IM_Combine
{
public:
    // The count goes up before the base class runs, so a band that fails is counted too. Note the
    // argument order: the last line comes first.
    bool processLines(int lastLine, int firstLine) override
    {
        myBands.fetch_add(1);
        return IM_Combine::processLines(lastLine, firstLine);
    }
    // Atomic because several workers may be inside processLines at once.
    std::atomic<int> myBands{0};
};
typedef std::unique_ptr<ProbeCombine, OpDeleter> CombinePtr;

// The caller owns the operator. Used as a temporary, as in makeCombine(...)->execute(...), it
// lives until the end of the full expression, which is long enough for the call.
CombinePtr
makeCombine(const std::vector<int> &channels, int luminanceType = 0)
{
    CombinePtr op(new ProbeCombine);
    op->setChannels(channels, luminanceType);
    return op;
}

// Fills the window from a linear congruential sequence that depends on the seed alone. The same
// seed with the same window, depth and channel count therefore gives the same pixels, and InPlace
// relies on that to keep a twin of an image it overwrites.
void
fillRandom(IM_Img &image, uint32_t seed)
{
    uint32_t s = seed * 2654435761u + 777u;
    const IM_Region &w = image.getWindow();
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
            {
                s = s * 1664525u + 1013904223u;
                // The low bits of such a sequence repeat after short periods, so the lowest 8 are
                // dropped before the modulo below.
                uint32_t v = s >> 8;
                const int depth = image.getBitDepth();
                // Integer depths use their full stored range. Floats run from -1.0 to 2.0 in steps
                // of a millionth, so negative values and values above 1 are covered as well.
                setStored(image, x, y, c,
                          depth == IM_BitDepth::UINT8    ? double(v % 256)
                          : depth == IM_BitDepth::UINT16 ? double(v % 65536)
                                                         : double(v % 3000001) / 1000000.0 - 1.0);
            }
}

// The weights of luminance type 1, by depth.
const double theWeights[3][3] = {{76, 150, 29}, {19595, 38469, 7471}, {0.299, 0.587, 0.114}};

// Reference luminance in stored units. The depth value doubles as the row index into theWeights,
// so the rows must keep the order of the depth constants. For floats the weights are first
// narrowed to float, to start from the values a float computation would have.
double
luminance(const IM_Img &image, int x, int y)
{
    const int d = image.getBitDepth();
    if (d == IM_BitDepth::FLOAT32)
        return (stored(image, x, y, 0) * double(float(theWeights[2][0])) +
                stored(image, x, y, 1) * double(float(theWeights[2][1]))) +
               stored(image, x, y, 2) * double(float(theWeights[2][2]));
    const double top = d == IM_BitDepth::UINT8 ? 255.0 : 65535.0;
    double sum = 0.0;
    // Each product is rounded on its own before the sum. At 8 bits the colour (2, 1, 0) gives
    // 0.596 and 0.588, which round to 1 and 1, so the result is 2; rounding the sum 1.18 once
    // would give 1.
    for (int c = 0; c < 3; ++c)
        sum += std::floor(stored(image, x, y, c) * theWeights[d][c] / top + 0.5);
    return sum;
}

// Returns the stored value one entry should produce at one pixel. The depth is taken from A even
// for entries that read B, so both images must have the same depth. Any kind not listed is read as
// a channel of B.
double
expected(int entry, const IM_Img &a, const IM_Img &b, int x, int y)
{
    const int d = a.getBitDepth();
    switch (entry & IM_Combine::KIND_BITS)
    {
    case IM_Combine::ZERO:
        return 0.0;
    case IM_Combine::ONE:
        return d == IM_BitDepth::UINT8 ? 255.0 : d == IM_BitDepth::UINT16 ? 65535.0 : 1.0;
    case IM_Combine::LUMINANCE_A:
        return luminance(a, x, y);
    case IM_Combine::LUMINANCE_B:
        return luminance(b, x, y);
    case IM_Combine::CHANNEL_A:
        return stored(a, x, y, entry & 0xFFFF);
    default:
        return stored(b, x, y, entry & 0xFFFF);
    }
}

class IMCombine : public Module
{
};

// Every worker family at every depth, against the entries read plainly.
TEST_F(IMCombine, EntryLists)
{
    // The length of a list is the channel count of the result. A is made with four channels and B
    // with three below, so index 3 is the highest valid one for A and 2 for B.
    const std::vector<std::vector<int>> specs = {
        {A0, A0 | 1, A0 | 2},                   // strip
        {A0, A0 | 1, A0 | 2, ONE},              // colour and a constant
        {A0, A0 | 1, A0 | 2, B0 | 1},           // colour and one of B
        {A0 | 2, A0 | 1, A0, A0 | 3},           // swap
        {LUM_A, B0 | 1, ZERO, ONE},
        {LUM_B, A0 | 3},
        {LUM_A, LUM_B, A0 | 3, B0 | 2, A0 | 1},
    };
    // The window starts at x = 1, so a mix-up of window coordinates and row offsets would shift
    // the pixels and show.
    const IM_Region w(37, 3, 1, 0);
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
        for (const std::vector<int> &spec : specs)
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", " << spec.size()
                                            << " entries, first " << std::hex << spec[0]);
            ImgPtr a = makeImage(w, depth, 4);
            ImgPtr b = makeImage(w, depth, 3);
            ImgPtr r = makeImage(w, depth, int(spec.size()));
            fillRandom(*a, 1);
            fillRandom(*b, 2);
            // Luminance type 1 has to match theWeights; with another type the reference would no
            // longer apply.
            CombinePtr op = makeCombine(spec, 1);
            ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
            // A tolerance of 0.0 demands equality at the integer depths. Floats get 1e-6, since
            // the reference is computed in double.
            for (int y = w.getY(); y <= w.getTopY(); ++y)
                for (int x = w.getX(); x <= w.getLastX(); ++x)
                    for (size_t c = 0; c < spec.size(); ++c)
                        ASSERT_NEAR(stored(*r, x, y, int(c)), expected(spec[c], *a, *b, x, y),
                                    depth == IM_BitDepth::FLOAT32 ? 1e-6 : 0.0)
                            << x << ", " << c;
        }
    EXPECT_EQ(messages(), "");
}

// Luminance values and the identity, which reaches no worker.
TEST_F(IMCombine, LuminanceAndIdentity)
{
    // Type 1 weights add up to 255 at 8 bits, so white stays exactly 1, and pure red stores 255 *
    // 76 / 255 = 76. The type 0 float cases give 0.9999 for white and 1.9998 for a colour of 2, so
    // float luminance is not clamped at 1.
    struct Case
    {
        int depth, type;
        float r, g, b, want;
    } cases[] = {
        {IM_BitDepth::UINT8, 1, 1.0f, 0.0f, 0.0f, 76.0f / 255.0f},
        {IM_BitDepth::UINT8, 1, 1.0f, 1.0f, 1.0f, 1.0f},
        {IM_BitDepth::UINT8, 1, 0.0f, 0.0f, 0.0f, 0.0f},
        {IM_BitDepth::FLOAT32, 0, 1.0f, 1.0f, 1.0f, 0.9999f},
        {IM_BitDepth::FLOAT32, 0, 2.0f, 2.0f, 2.0f, 1.9998f},
    };
    for (const Case &t : cases)
    {
        ImgPtr a = makeImage(IM_Region(2, 1), t.depth, 3);
        fillImage(*a, [&](int, int, int c) { return c == 0 ? t.r : c == 1 ? t.g : t.b; });
        ImgPtr r = makeImage(IM_Region(2, 1), t.depth, 1);
        // B may be null here because the single entry reads A.
        ASSERT_TRUE(makeCombine({LUM_A}, t.type)->execute(r.get(), {a.get(), nullptr}));
        EXPECT_NEAR(getValue(*r, 1, 0, 0), t.want, 1e-6f) << t.r << " " << t.g << " " << t.b;
    }

    ImgPtr a = makeImage(IM_Region(4, 3), IM_BitDepth::UINT16, 3);
    // B spans x 1 to 2 and y 1 to 2, inside the 4 by 3 window of A. The two windows together are
    // no larger than A, so the result can equal A byte for byte.
    ImgPtr b = makeImage(IM_Region(2, 2, 1, 1), IM_BitDepth::UINT16, 3, {0.5f, 0.5f, 0.5f});
    fillRandom(*a, 5);
    fillRandom(*b, 6);
    CombinePtr op = makeCombine({A0, A0 | 1, A0 | 2});
    IM_ImgDesc desc;
    ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
    ImgPtr r(IM_Img::create(desc, "test"));
    ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
    // Zero bands shows that the pixels were copied without going through processLines.
    EXPECT_EQ(op->myBands.load(), 0);
    EXPECT_EQ(bytesOf(*r), bytesOf(*a));
}

// Constants, the backing colour and the neither-input fill.
TEST_F(IMCombine, ConstantsAndBacking)
{
    ImgPtr a = makeImage(IM_Region(3, 2), IM_BitDepth::UINT8, 3, {0.2f, 0.4f, 0.6f});
    fillRandom(*a, 3);
    CombinePtr rgba = makeCombine({A0, A0 | 1, A0 | 2, ONE});
    IM_ImgDesc desc;
    ASSERT_TRUE(rgba->computeResultDesc({*a, *a}, desc));
    EXPECT_EQ(desc.getChannels(), 4);
    // A constant entry contributes 0 to the backing colour, although computed pixels get the
    // constant itself.
    EXPECT_EQ(desc.getBackingColor(), (std::vector<float>{0.2f, 0.4f, 0.6f, 0.0f}));
    // Widening the window to 5 leaves x = 3 and 4 outside A. The fourth channel is then 255 at x =
    // 1, where the constant is written, and 0 at x = 4, where the backing colour is.
    desc.setWindow(IM_Region(5, 2));
    ImgPtr r(IM_Img::create(desc, "test"));
    ASSERT_TRUE(rgba->execute(r.get(), {a.get(), nullptr}));
    EXPECT_EQ(stored(*r, 1, 1, 3), 255.0);
    EXPECT_EQ(stored(*r, 1, 1, 2), stored(*a, 1, 1, 2));
    EXPECT_EQ(stored(*r, 4, 1, 3), 0.0);

    // Entries beyond an input's colour, and luminance of fewer than three
    // channels, get 0; luminance is that of the quantised colour.
    IM_ImgDesc two(IM_Region(2, 2), IM_BitDepth::UINT8, 2);
    two.setBackingColor(std::vector<float>{0.5f, 0.5f});
    IM_ImgDesc three(IM_Region(2, 2), IM_BitDepth::UINT8, 3);
    three.setBackingColor(std::vector<float>{1.0f, 0.0f, 0.0f});
    // Index 5 and the luminance both ask more of A than its two channels hold, so they give 0. Red
    // in B gives 76 / 255, and the final 0 is simply B's own third value.
    CombinePtr odd = makeCombine({A0 | 5, LUM_A, LUM_B, B0 | 2}, 1);
    ASSERT_TRUE(odd->computeResultDesc({two, three}, desc));
    EXPECT_EQ(desc.getBackingColor(), (std::vector<float>{0.0f, 0.0f, 76.0f / 255.0f, 0.0f}));

    // Neither input: the given window gets the constants, the rest the
    // backing colour.
    IM_ImgDesc given(IM_Region(2, 1, 1, 0), IM_BitDepth::FLOAT32, 1);
    ImgPtr out = makeImage(IM_Region(4, 1), IM_BitDepth::FLOAT32, 1);
    // The marker -1 makes a pixel that nobody writes stand out from both the constant 1 and the
    // backing 0.
    fillImage(*out, [](int, int, int) { return -1.0f; });
    CombinePtr constant = makeCombine({ONE});
    // With no inputs there is nothing to derive a window from, so the description set here
    // supplies it. It covers x 1 and 2 of the four pixels in out.
    constant->setResultDesc(given);
    ASSERT_TRUE(constant->computeResultDesc({}, desc));
    EXPECT_EQ(desc.getWindow(), given.getWindow());
    ASSERT_TRUE(constant->execute(out.get(), {nullptr, nullptr}));
    const float want[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ(getValue(*out, x, 0, 0), want[x]) << x;
    EXPECT_EQ(messages(), "");
}

// Results on an input's memory: every pixel is read before it is written.
TEST_F(IMCombine, InPlace)
{
    ImgPtr a = makeImage(IM_Region(6, 2), IM_BitDepth::FLOAT32, 4);
    fillRandom(*a, 8);
    // Same shape and same seed as a, so this holds the pixels as they were before the call
    // overwrites them.
    ImgPtr before = makeImage(IM_Region(6, 2), IM_BitDepth::FLOAT32, 4);
    fillRandom(*before, 8);
    ASSERT_TRUE(makeCombine({A0 | 2, A0 | 1, A0, A0 | 3})->execute(a.get(), {a.get(), nullptr}));
    // Channels 0 and 2 trade places. Had channel 0 been written before the old one was read,
    // channel 2 would get back its own old value.
    for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(stored(*a, x, 1, c), stored(*before, x, 1, c == 3 ? 3 : 2 - c));

    ImgPtr rgb = makeImage(IM_Region(6, 2), IM_BitDepth::FLOAT32, 3);
    fillRandom(*rgb, 9);
    fillRandom(*before, 10);
    ImgPtr b = makeImage(IM_Region(6, 2), IM_BitDepth::FLOAT32, 4);
    fillRandom(*b, 10);
    // The result is B itself. Entry 3 reads channel 0 of B, which entry 0 overwrites with A's, so
    // the old value has to be fetched first.
    ASSERT_TRUE(
        makeCombine({A0, A0 | 1, A0 | 2, B0})->execute(b.get(), {rgb.get(), b.get()}));
    for (int x = 0; x < 6; ++x)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(stored(*b, x, 1, c), stored(*rgb, x, 1, c));
        EXPECT_EQ(stored(*b, x, 1, 3), stored(*before, x, 1, 0));
    }
    EXPECT_EQ(messages(), "");
}

// The part words: a copy for the identity on A, and an input that no
// entry reads left out of the parts.
TEST_F(IMCombine, PartWords)
{
    // refineMode sees the part word and these colours, not the images. The number of values
    // matters: three entries are a plain copy of a three-value A but need processing when A has
    // four, and an empty colour rules its input out of the part.
    const std::vector<float> three{0.1f, 0.2f, 0.3f}, four{0.1f, 0.2f, 0.3f, 0.4f}, none;
    const int aOnly = IM_BinaryOp::PART_A_ONLY, bOnly = IM_BinaryOp::PART_B_ONLY;
    const int both = IM_BinaryOp::PART_BOTH, fill = IM_BinaryOp::PART_NONE;
    const int copyA = IM_BinaryOp::MODE_COPY_A;
    const int processA = IM_BinaryOp::MODE_PROCESS | IM_BinaryOp::MODE_A_PART;
    const int processB = IM_BinaryOp::MODE_PROCESS | IM_BinaryOp::MODE_B_PART;
    const std::vector<int> identity{A0, A0 | 1, A0 | 2}, fromA{A0 | 1, ONE}, fromB{B0, ZERO};
    const std::vector<int> mixed{A0, LUM_B};
    // The reference members point at the vectors above, which must outlive the table.
    struct Case
    {
        const std::vector<int> &spec;
        int word;
        const std::vector<float> &a, &b;
        int want;
    } cases[] = {
        {identity, aOnly, three, three, copyA}, {identity, both, three, three, copyA},
        {identity, aOnly, four, three, processA}, {identity, bOnly, three, three, bOnly},
        {identity, fill, three, three, fill},   {fromA, aOnly, three, three, processA},
        {fromA, bOnly, three, three, bOnly},    {fromB, bOnly, three, three, processB},
        {fromB, aOnly, three, three, aOnly},    {mixed, aOnly, three, three, aOnly},
        {mixed, both, none, three, processB},   {mixed, both, three, none, processA},
        {mixed, both, three, three, both},
    };
    for (const Case &t : cases)
        EXPECT_EQ(makeCombine(t.spec)->refineMode(t.word, t.a, t.b), t.want)
            << std::hex << t.word << " " << t.spec[0];

    // Only A given, and no entry reads B; A and B apart, B read by none.
    ImgPtr a = makeImage(IM_Region(3, 2, 0, 0), IM_BitDepth::UINT8, 3);
    ImgPtr b = makeImage(IM_Region(3, 2, 3, 0), IM_BitDepth::UINT8, 3);
    fillRandom(*a, 4);
    fillRandom(*b, 5);
    // The cast gives both list elements the same type, which the braced list needs. Without B, x 3
    // to 5 lies outside both inputs and even the constant is missing there. With B those pixels
    // belong to a part, so ONE writes 255 while the entry on A still finds its backing colour, 0.
    for (IM_Img *other : {static_cast<IM_Img *>(nullptr), b.get()})
    {
        ImgPtr r = makeImage(IM_Region(6, 2), IM_BitDepth::UINT8, 2);
        ASSERT_TRUE(makeCombine(fromA)->execute(r.get(), {a.get(), other}));
        for (int x = 0; x < 6; ++x)
        {
            EXPECT_EQ(stored(*r, x, 0, 0), x < 3 ? stored(*a, x, 0, 1) : 0.0) << x;
            EXPECT_EQ(stored(*r, x, 0, 1), x < 3 || other ? 255.0 : 0.0) << x;
        }
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMCombine, BadInput)
{
    ImgPtr a2 = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 2);
    ImgPtr a3 = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 3);
    ImgPtr b3 = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 3);
    ImgPtr bFloat = makeImage(IM_Region(2, 2), IM_BitDepth::FLOAT32, 3);
    ImgPtr r1 = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 1);
    ImgPtr r4 = makeImage(IM_Region(2, 2), IM_BitDepth::UINT8, 4);
    // 0.5 is stored as 128, since 127.5 rounds up. The check for 128 / 255 after each case shows
    // that a refused call left the result alone.
    fillImage(*r1, [](int, int, int) { return 0.5f; });
    // A channel entry needs its index plus one channels, so index 0x7FFF asks for 32768. A result
    // with too many channels is refused as well as one with too few, and the depth of B is checked
    // even when no entry reads B.
    struct Case
    {
        std::vector<int> spec;
        int type;
        IM_Img *result, *a, *b;
        const char *message;
    } cases[] = {
        {{LUM_A}, 0, r1.get(), a2.get(), b3.get(), "Image Source A needs 3 channels"},
        {{B0 | 3}, 0, r1.get(), a3.get(), b3.get(), "Image Source B needs 4 channels"},
        {{LUM_B}, 0, r1.get(), a3.get(), nullptr, "Image Source B is NULL"},
        {{B0}, 0, r1.get(), a3.get(), nullptr, "Image Source B needs 1 channels"},
        {{A0 | 0x7FFF}, 0, r1.get(), a3.get(), nullptr, "Image Source A needs 32768 channels"},
        {{A0, A0 | 1, A0 | 2}, 0, r4.get(), a3.get(), nullptr, "Image result needs 3 channels"},
        {{0x70000}, 0, r1.get(), a3.get(), nullptr, "Combine entry 0x70000 is invalid"},
        {{-1}, 0, r1.get(), a3.get(), nullptr, "Combine entry 0xFFFFFFFF is invalid"},
        {{LUM_A}, 9, r1.get(), a3.get(), nullptr, "Luminance type 9 is invalid"},
        {{A0}, 0, r1.get(), a3.get(), bFloat.get(),
         "Images result and Source B don't have the same bit depth"},
        {{A0}, 0, nullptr, a3.get(), nullptr, "Image result is NULL"},
    };
    for (const Case &t : cases)
    {
        EXPECT_FALSE(makeCombine(t.spec, t.type)->execute(t.result, {t.a, t.b}));
        EXPECT_EQ(messages(), t.message);
        EXPECT_FLOAT_EQ(getValue(*r1, 1, 1, 0), 128.0f / 255.0f);
    }
    // The 16-bit depth differs from that of the 8-bit inputs, so finding it unchanged at the end
    // shows that the failed calls did not write to desc.
    IM_ImgDesc desc(IM_Region(1, 1), IM_BitDepth::UINT16, 1);
    EXPECT_FALSE(makeCombine({0x80000})->computeResultDesc({*a3, *b3}, desc));
    EXPECT_EQ(messages(), "Combine entry 0x80000 is invalid");
    EXPECT_FALSE(makeCombine({LUM_B}, -1)->computeResultDesc({*a3, *b3}, desc));
    EXPECT_EQ(messages(), "Luminance type -1 is invalid");
    // An empty list fails too, but without a message.
    EXPECT_FALSE(makeCombine({})->computeResultDesc({*a3, *b3}, desc));
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(desc.getBitDepth(), IM_BitDepth::UINT16);
}

// The same bytes whatever the number of workers.
TEST_F(IMCombine, SameBytesOnAnyWorkers)
{
    std::vector<std::vector<uint8_t>> runs;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr a = makeImage(IM_Region(30, 20), IM_BitDepth::UINT16, 4, {0.1f, 0.2f, 0.3f, 0.4f});
        // B is shifted by (9, 5), so the windows overlap in part. The inputs are refilled from the
        // same seeds in each round, which leaves the worker count as the one difference between
        // runs.
        ImgPtr b = makeImage(IM_Region(30, 20, 9, 5), IM_BitDepth::UINT16, 3, {0.5f, 0.6f, 0.7f});
        fillRandom(*a, 1);
        fillRandom(*b, 2);
        CombinePtr op = makeCombine({LUM_B, A0 | 3, B0 | 1, ONE, LUM_A}, 2);
        IM_ImgDesc desc;
        ASSERT_TRUE(op->computeResultDesc({*a, *b}, desc));
        ImgPtr r(IM_Img::create(desc, "test"));
        ASSERT_TRUE(op->execute(r.get(), {a.get(), b.get()}));
        runs.push_back(bytesOf(*r));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
}

} // namespace
