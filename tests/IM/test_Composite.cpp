/*
 * Tests IM_Composite through OverOp, a subclass that supplies a simple "over" line and records
 * what the base class asks of it. During execute, createLine provides the workers, refineMode
 * settles a mode for each part of the result, and processLines composites bands of a part. Scene
 * builds the images and computes the expected pixel independently of the parts. The other tests
 * cover opacity, refused input, prepareInput and equal bytes for different worker counts.
 */
#include "IMEngineTestUtil.h"
#include "IM_Composite.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"

#include <atomic>
#include <mutex>
#include <utility>

using namespace IMEngineTest;

namespace {

// Lines composited in place, by every worker.
std::atomic<int> theInPlaceLines{0};

// A over B through floats: the colour of A (premultiplied when asked) plus
// B's colour times 1 - alpha; B's alpha is its fourth value, or 1 when B
// has three channels.
template <typename R, typename A, typename L>
class OverLine : public IM_CompositeLine
{
public:
    // Passes the result as B with a stride of 4. This works because process gathers a whole pixel
    // in out before storing any of it, so B is read before it is overwritten.
    void processInPlace(void *result, const void *a, const void *alpha, bool premultiplyA,
                        int strideA, int strideAlpha, int width) const override
    {
        ++theInPlaceLines;
        process(result, a, alpha, premultiplyA, strideA, strideAlpha, result, 4, width);
    }
    void process(void *result, const void *a, const void *alpha, bool premultiplyA, int strideA,
                 int strideAlpha, const void *b, int strideB, int width) const override
    {
        R *dst = static_cast<R *>(result);
        const A *pa = static_cast<const A *>(a);
        // Points at the last channel of the first alpha pixel: offset 3 when alpha is the fourth
        // channel of A (stride 4), offset 0 for a separate one-channel image (stride 1).
        const L *pl = static_cast<const L *>(alpha) + (strideAlpha - 1);
        const R *pb = static_cast<const R *>(b);
        for (int x = 0; x < width; ++x, pa += strideA, pl += strideAlpha, pb += strideB, dst += 4)
        {
            float al = IMtoFloat(*pl);
            float bl = strideB >= 4 ? IMtoFloat(pb[3]) : 1.0f;
            // Holds the finished pixel until all four values are known. Writing straight to dst
            // would destroy B's values when both share memory.
            float out[4];
            for (int c = 0; c < 3; ++c)
                out[c] = IMtoFloat(pa[c]) * (premultiplyA ? al : 1.0f) + IMtoFloat(pb[c]) * (1.0f - al);
            out[3] = al + bl * (1.0f - al);
            for (int c = 0; c < 4; ++c)
                dst[c] = IMfromFloat<R>(out[c]);
        }
    }
};

// Last of three steps that turn depths into template arguments: createLine fixes the result type,
// makeForA the type of A, and this one the type of the alpha. Together they reach 27 combinations,
// and any depth other than the two integer ones is taken as float. B needs no type of its own
// because it is read as the result type.
template <typename R, typename A>
IM_CompositeLine *
makeForAlpha(int depthAlpha)
{
    switch (depthAlpha)
    {
    case IM_BitDepth::UINT8:
        return new OverLine<R, A, uint8_t>;
    case IM_BitDepth::UINT16:
        return new OverLine<R, A, uint16_t>;
    default:
        return new OverLine<R, A, float>;
    }
}

template <typename R>
IM_CompositeLine *
makeForA(int depthA, int depthAlpha)
{
    switch (depthA)
    {
    case IM_BitDepth::UINT8:
        return makeForAlpha<R, uint8_t>(depthAlpha);
    case IM_BitDepth::UINT16:
        return makeForAlpha<R, uint16_t>(depthAlpha);
    default:
        return makeForAlpha<R, float>(depthAlpha);
    }
}

// Records the modes of the parts and the windows computed, and counts the
// lines composited in place.
class OverOp : public IM_Composite
{
public:
    // Hands new workers back through the reference parameters. Returning false makes execute fail
    // before any part is refined.
    bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency) override
    {
        if (myNoWorker)
            return false;
        // An unknown alpha depth means that there is no separate alpha image, so alpha is read
        // from A at A's own depth.
        int alphaDepth = depthAlphaA == IM_BitDepth::UNKNOWN ? depthA : depthAlphaA;
        switch (resultDepth)
        {
        case IM_BitDepth::UINT8:
            line = makeForA<uint8_t>(depthA, alphaDepth);
            break;
        case IM_BitDepth::UINT16:
            line = makeForA<uint16_t>(depthA, alphaDepth);
            break;
        default:
            line = makeForA<float>(depthA, alphaDepth);
            break;
        }
        if (!myNoTransparency)
            transparency = IM_CompositeTransparency::create(alphaDepth, getTransparency());
        return true;
    }
    // Lets the base class decide first, then optionally swaps one mode for another, and records
    // what is returned. The tests compare myModes as a list, so the order in which parts are
    // refined counts too.
    unsigned refineMode(unsigned mode, const std::vector<float> &a, const std::vector<float> &b,
                        const std::vector<float> &alphaA, const std::vector<float> &alphaB,
                        const std::vector<IM_Region> &parts) override
    {
        unsigned refined = IM_Composite::refineMode(mode, a, b, alphaA, alphaB, parts);
        // With both fields at their default 0 the swap changes nothing.
        if (refined == myReplaceMode)
            refined = myReplacement;
        myModes.push_back(refined);
        return refined;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        {
            // The inner block releases the lock before the base class composites, so bands wait
            // for each other just while recording.
            std::lock_guard<std::mutex> lock(myLock);
            IM_Region w = myResult->getWindow();
            myParts.emplace_back(getMode(), IM_Region(w.getWidth(), lastLine - firstLine + 1,
                                                      w.getX(), firstLine));
        }
        return IM_Composite::processLines(lastLine, firstLine);
    }
    void setUseAlpha(bool a, bool b)
    {
        myUseAlphaA = a;
        myUseAlphaB = b;
    }

    std::vector<unsigned> myModes;
    std::vector<std::pair<unsigned, IM_Region>> myParts;
    std::mutex myLock;
    // Setting this to the mode of a part turns that part into myReplacement, which is how
    // InPlaceOverB forces a copy.
    unsigned myReplaceMode = 0;
    unsigned myReplacement = 0;
    // Makes createLine fail outright. myNoTransparency instead lets it succeed without the opacity
    // worker, so the failure comes later, in the bands.
    bool myNoWorker = false;
    bool myNoTransparency = false;
};

struct OpDeleter
{
    // Gives up the reference through decRef instead of deleting the operator directly.
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
using OverPtr = std::unique_ptr<OverOp, OpDeleter>;

class IMComposite : public Module
{
};

// The images of one compositing run with the reference of every pixel.
struct Scene
{
    // A null alpha window means that the colour image carries its own alpha and gets four
    // channels; otherwise it gets three and the alpha becomes an image of its own. The backing
    // colours differ between the images, so a value taken from the wrong one shows up.
    Scene(const IM_Region &r, const IM_Region &wa, const IM_Region &wb, const IM_Region *alphaA,
          const IM_Region *alphaB, int depth = IM_BitDepth::FLOAT32)
    {
        a = makeImage(wa, depth, alphaA ? 3 : 4, {0.1f, 0.2f, 0.3f, 0.4f});
        b = makeImage(wb, depth, alphaB ? 3 : 4, {0.5f, 0.6f, 0.7f, 0.8f});
        fillImage(*a, [](int x, int y, int c) { return c == 3 ? float(x + y) / 20.0f : 0.05f * float(c + x); });
        fillImage(*b, [](int, int y, int c) { return c == 3 ? 0.9f : 0.03f * float(c + y); });
        if (alphaA)
        {
            aa = makeImage(*alphaA, depth, 1, {0.35f});
            fillImage(*aa, [](int x, int, int) { return float(x) / 15.0f; });
        }
        if (alphaB)
        {
            ab = makeImage(*alphaB, depth, 1, {0.65f});
            fillImage(*ab, [](int, int y, int) { return float(y) / 10.0f; });
        }
        result = makeImage(r, depth, 4, {0.11f, 0.22f, 0.33f, 0.44f});
        fillImage(*result, [](int, int, int) { return 0.0f; });
    }
    // Outside its window an image counts as its backing colour, which is what lets parts covered
    // by a single input still be composited.
    float read(const ImgPtr &image, int x, int y, int c) const
    {
        return image->getWindow().contains(x, y) ? getValue(*image, x, y, c) : image->getBackingColor(c);
    }
    // Over, with B's alpha image unseen by the line (B has three channels).
    float want(int x, int y, int c) const
    {
        // One window of the four is enough for a pixel to be composited. Pixels outside them all
        // get the result's backing colour unchanged.
        bool any = a->getWindow().contains(x, y) || b->getWindow().contains(x, y) ||
                   (aa && aa->getWindow().contains(x, y)) || (ab && ab->getWindow().contains(x, y));
        if (!any)
            return result->getBackingColor(c);
        float al = aa ? read(aa, x, y, 0) : read(a, x, y, 3);
        float bl = ab ? 1.0f : read(b, x, y, 3);
        if (c == 3)
            return al + bl * (1.0f - al);
        // A's colour is added as it is, without a transparency or premultiplying, so this
        // reference holds just for operators that leave both settings alone.
        return read(a, x, y, c) + read(b, x, y, c) * (1.0f - al);
    }
    // The order is A, B, alpha of A, alpha of B, with null for an absent image. The pointers stay
    // owned by the scene.
    std::vector<IM_Img *> inputs() const { return {a.get(), b.get(), aa.get(), ab.get()}; }

    ImgPtr a, b, aa, ab, result;
};

TEST_F(IMComposite, PartsAndModes)
{
    // With wal as B's alpha, the pixel (4, 2) lies in A, B and the alpha window, giving 0x50000 |
    // 0x1 | 0x200 | 0x400 = 0x50601. At (5, 2) the alpha window has ended, so 0x400 becomes 0x4000
    // and the mode is 0x54201. The fill, 0x20000, comes first in each list.
    const IM_Region r(12, 6, 0, 0), wa(6, 4, 0, 0), wb(6, 4, 4, 2), wal(3, 6, 2, 0);
    struct Case
    {
        const char *name;
        const IM_Region *alphaA, *alphaB;
        std::vector<unsigned> modes;
    } cases[] = {
        {"no alpha image", nullptr, nullptr, {0x20000, 0x51001, 0x50110, 0x50101}},
        {"alpha B", nullptr, &wal,
         {0x20000, 0x50601, 0x54201, 0x52410, 0x52401, 0x56001, 0x50610, 0x54210}},
        {"alpha A", &wal, nullptr,
         {0x20000, 0x50106, 0x50142, 0x51024, 0x51006, 0x51042, 0x50124, 0x50160}},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(t.name);
        Scene s(r, wa, wb, t.alphaA, t.alphaB);
        OverPtr op(new OverOp);
        ASSERT_TRUE(op->execute(s.result.get(), s.inputs()));
        EXPECT_EQ(op->myModes, t.modes);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(getValue(*s.result, x, y, c), s.want(x, y, c), 1e-6f)
                        << x << ", " << y << ", " << c;
    }
}

// With both alpha images every pixel of the result is computed once or,
// outside every window, filled once; each part's mode says which windows
// cover it.
TEST_F(IMComposite, BothAlphaImagesCoverTheWindowOnce)
{
    // The result spans x -2 to 13 and y -1 to 10, more than the four windows cover, so there are
    // pixels to fill. Its negative origin is why the index into count subtracts r's corner.
    const IM_Region r(16, 12, -2, -1), wa(8, 6, 0, 0), wb(8, 6, 4, 3), waa(5, 10, 2, 0),
        wab(10, 3, 1, 4);
    Scene s(r, wa, wb, &waa, &wab);
    OverPtr op(new OverOp);
    ASSERT_TRUE(op->execute(s.result.get(), s.inputs()));
    std::vector<int> count(size_t(r.getWidth() * r.getHeight()), 0);
    for (const auto &part : op->myParts)
    {
        const IM_Region &p = part.second;
        unsigned mode = part.first;
        for (int y = p.getY(); y <= p.getTopY(); ++y)
            for (int x = p.getX(); x <= p.getLastX(); ++x)
            {
                ++count[size_t((y - r.getY()) * r.getWidth() + x - r.getX())];
                // Each window contributes one of two bits, for pixels inside it or for its backing
                // colour. The pixel (4, 4) is inside all four, so its label is 0x50000 | 0x2 | 0x4
                // | 0x200 | 0x400 = 0x50606.
                unsigned label = 0x50000 | (wa.contains(x, y) ? 0x2u : 0x20u) |
                                 (waa.contains(x, y) ? 0x4u : 0x40u) |
                                 (wb.contains(x, y) ? 0x200u : 0x2000u) |
                                 (wab.contains(x, y) ? 0x400u : 0x4000u);
                ASSERT_EQ(mode, label) << x << ", " << y;
            }
    }
    // Four windows allow 2 * 2 * 2 * 2 = 16 combinations. The one outside all of them is the fill,
    // dropped here, which leaves 15.
    std::vector<unsigned> computed;
    for (unsigned mode : op->myModes)
        if (mode != 0x20000u)
            computed.push_back(mode);
    EXPECT_EQ(computed.size(), 15u);  // every cell of the four windows is present
    for (int y = r.getY(); y <= r.getTopY(); ++y)
        for (int x = r.getX(); x <= r.getLastX(); ++x)
        {
            // The fill does not pass through processLines, so a pixel outside every window must
            // have a count of 0; its value is still checked below.
            bool any = wa.contains(x, y) || wb.contains(x, y) || waa.contains(x, y) || wab.contains(x, y);
            ASSERT_EQ(count[size_t((y - r.getY()) * r.getWidth() + x - r.getX())], any ? 1 : 0);
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(getValue(*s.result, x, y, c), s.want(x, y, c), 1e-6f) << x << ", " << y;
        }
}

// Over B's own pixels: the in-place line call, and a part turned into a
// copy of B copies nothing.
TEST_F(IMComposite, InPlaceOverB)
{
    const IM_Region wb(10, 4, 0, 0), wa(4, 4, 2, 0);
    Scene s(wb, wa, wb, nullptr, nullptr);
    std::vector<uint8_t> before = bytesOf(*s.b);
    // The counter is shared by the whole program, so it has to be reset before the run that is
    // measured.
    theInPlaceLines = 0;
    OverPtr op(new OverOp);
    op->myReplaceMode = 0x50110;  // B alone
    op->myReplacement = 0x40000;
    ASSERT_TRUE(op->execute(s.b.get(), {s.a.get(), s.b.get()}));
    // B covers the whole result, so there is no fill part. A overlaps it on 4 rows, which gives
    // the 4 in-place lines checked next; the part turned into a copy adds none.
    EXPECT_EQ(op->myModes, (std::vector<unsigned>{0x40000, 0x50101}));
    EXPECT_EQ(theInPlaceLines, 4);
    // The first stored row is the top row, y = 3.
    std::vector<uint8_t> after = bytesOf(*s.b);
    for (int x = 0; x < 10; ++x)
    {
        float bv = reinterpret_cast<const float *>(before.data())[x * 4];
        // Columns outside A are moved to x = 2 so that getValue stays within A's window. The value
        // read there is not used, because want takes B's old value for them.
        int ax = x < 2 || x > 5 ? 2 : x;
        float a = getValue(*s.a, ax, 3, 0), al = getValue(*s.a, ax, 3, 3);
        float want = x < 2 || x > 5 ? bv : a + bv * (1.0f - al);
        EXPECT_NEAR(reinterpret_cast<const float *>(after.data())[x * 4], want, 1e-6f) << x;
    }
}

TEST_F(IMComposite, Transparency)
{
    // Backing alphas: a transparency within 0.00001 of 0 leaves A's alpha,
    // 1 makes it 0; colours are premultiplied when asked.
    OverPtr op(new OverOp);
    // The fourth value of a is its alpha, stored as 128 at 8 bits because 127.5 rounds up. b has
    // no fourth value and so counts as opaque, 255.
    std::vector<float> a{0.2f, 0.4f, 0.6f, 0.5f}, b{1.0f, 1.0f, 1.0f};
    uint8_t outA[4], outB[4];
    op->setTransparency(0.00001f);
    op->backingColors8(a, {}, b, {}, IM_BitDepth::UINT8, outA, outB);
    EXPECT_EQ(outA[3], 128);
    EXPECT_EQ(outB[3], 255);
    op->setTransparency(1.0f);
    for (int depth : {0, 1, 2})
    {
        op->backingColors8(a, {}, b, {}, depth, outA, outB);
        EXPECT_EQ(outA[3], 0) << depth;
        uint16_t a16[4], b16[4];
        // The separate one-value colours stand for alpha images and supply the alphas. A full
        // transparency still brings 0.75 down to 0, while B's 0.5 is untouched by it and becomes
        // 32768.
        op->backingColors16(a, {0.75f}, b, {0.5f}, depth, a16, b16);
        EXPECT_EQ(a16[3], 0);
        EXPECT_EQ(b16[3], 32768);
        float af[4], bf[4];
        op->backingColorsFloat(a, {}, b, {}, depth, af, bf);
        EXPECT_EQ(af[3], 0.0f);
    }
    op->setTransparency(0.5f);
    op->setPremultiplyA(true);
    op->backingColors8(a, {}, b, {}, IM_BitDepth::UINT8, outA, outB);
    // The alpha is scaled by the opacity first, and the colour is then multiplied by the scaled
    // alpha, 64, rather than by the original 128.
    EXPECT_EQ(outA[3], 64);                                // 128 * 128 / 255
    EXPECT_EQ(outA[0], IMmultiply(IMquantize8(0.2f), uint8_t(64)));

    // The alpha line scaled by the opacity, at every depth.
    IM_CompositeTransparencyTemplate<uint8_t> t8(0.5f);
    IM_CompositeTransparencyTemplate<uint16_t> t16(0.5f);
    EXPECT_EQ(t8.getOpacity(), 128);
    EXPECT_EQ(t16.getOpacity(), 32768);
    // With a stride of 4 the alpha is the last value of each pixel, and the output is packed, one
    // value per pixel: 255 gives 128, and 100 * 128 / 255 = 50.2 gives 50.
    const uint8_t src8[8] = {1, 2, 3, 255, 1, 2, 3, 100};
    uint8_t alpha8[2];
    t8.process(alpha8, src8, 4, 2);
    EXPECT_EQ(alpha8[0], 128);
    EXPECT_EQ(alpha8[1], 50);

    // Through the lines: half the alpha of A.
    Scene s(IM_Region(6, 3, 0, 0), IM_Region(6, 3, 0, 0), IM_Region(6, 3, 0, 0), nullptr, nullptr);
    OverPtr half(new OverOp);
    half->setTransparency(0.5f);
    ASSERT_TRUE(half->execute(s.result.get(), s.inputs()));
    for (int x = 0; x < 6; ++x)
    {
        // The transparency halves A's alpha, but A's colour is added in full because
        // premultiplying is off. Scene::want does not know about the opacity, so the expected
        // value is worked out here.
        float al = getValue(*s.a, x, 1, 3) * 0.5f;
        EXPECT_NEAR(getValue(*s.result, x, 1, 0), getValue(*s.a, x, 1, 0) + getValue(*s.b, x, 1, 0) * (1.0f - al),
                    1e-6f);
    }
}

TEST_F(IMComposite, FailuresLeaveTheResult)
{
    const IM_Region r(6, 4, 0, 0);
    Scene s(r, r, r, nullptr, nullptr);
    // No input holds -7, so any write to the result would be visible.
    fillImage(*s.result, [](int, int, int) { return -7.0f; });
    ImgPtr three = makeImage(r, IM_BitDepth::FLOAT32, 3);
    ImgPtr eight = makeImage(r, IM_BitDepth::UINT8, 4);
    ImgPtr two = makeImage(r, IM_BitDepth::FLOAT32, 2);
    // A list of two inputs is accepted as having no alpha images. The channels wanted of A depend
    // on the third input: four without an alpha image, three with one.
    struct Case
    {
        std::vector<IM_Img *> inputs;
        IM_Img *result;
        const char *message;
    } cases[] = {
        {{s.a.get(), s.b.get()}, nullptr, "Image result is NULL"},
        {{nullptr, s.b.get()}, s.result.get(), "Image sourceA is NULL"},
        {{s.a.get(), nullptr}, s.result.get(), "Image sourceB is NULL"},
        {{s.a.get(), s.b.get()}, three.get(), "Image result needs 4 channels"},
        {{s.a.get(), eight.get()}, s.result.get(), "Images result and sourceB don't have the same bit depth"},
        {{three.get(), s.b.get()}, s.result.get(), "Image sourceA needs 4 channels"},
        {{s.a.get(), s.b.get(), three.get()}, s.result.get(), "Image sourceA needs 3 channels"},
        {{three.get(), s.b.get(), two.get()}, s.result.get(), "Image alphaA needs 1 channels"},
        {{s.a.get(), three.get(), nullptr, three.get()}, s.result.get(), "Image alphaB needs 1 channels"},
    };
    for (const Case &t : cases)
    {
        OverPtr op(new OverOp);
        EXPECT_FALSE(op->execute(t.result, t.inputs));
        EXPECT_NE(messages().find(t.message), std::string::npos) << t.message;
        // An empty list shows that the input was refused before any part was refined.
        EXPECT_TRUE(op->myModes.empty());
    }
    {
        OverPtr op(new OverOp);
        // When A's alpha is not used, three channels are enough and four are still accepted, so it
        // takes the two-channel image to fail.
        op->setUseAlpha(false, true);
        EXPECT_FALSE(op->execute(s.result.get(), {two.get(), s.b.get()}));
        EXPECT_NE(messages().find("Image sourceA needs 3 or 4 channels"), std::string::npos);
        op->myNoWorker = true;
        EXPECT_FALSE(op->execute(s.result.get(), s.inputs()));
        EXPECT_TRUE(op->myModes.empty());
    }
    EXPECT_EQ(getValue(*s.result, 0, 0, 0), -7.0f);
    // A transparency without its worker fails every band, untouched.
    OverPtr op(new OverOp);
    op->setTransparency(0.5f);
    // createLine still returns true here, so the missing worker is noticed only when the bands
    // run.
    op->myNoTransparency = true;
    EXPECT_FALSE(op->execute(s.result.get(), s.inputs()));
    EXPECT_EQ(getValue(*s.result, 3, 2, 1), -7.0f);
}

// Preparing an input: a three-channel input is copied into the result's
// colour channels where the windows overlap, a four-channel one is
// premultiplied there when asked and passed through otherwise; outside the
// overlap the result keeps its pixels, and a failure returns null.
TEST_F(IMComposite, PrepareInput)
{
    // The input spans x 3 to 6 and y 1 to 4 and reaches past the result, whose x ends at 5 and y
    // at 3. The overlap to be written is x 3 to 5 and y 1 to 3.
    const IM_Region r(6, 4, 0, 0), wi(4, 4, 3, 1);
    auto pattern = [](int x, int y, int c) { return c == 3 ? 0.5f : 0.1f * float(x + y + c); };
    for (int channels : {3, 4})
        for (bool premultiply : {false, true})
        {
            SCOPED_TRACE(std::to_string(channels) + " channels, premultiply " +
                         std::to_string(premultiply));
            ImgPtr input = makeImage(wi, IM_BitDepth::UINT16, channels);
            fillImage(*input, pattern);
            ImgPtr result = makeImage(r, IM_BitDepth::UINT16, 4);
            fillImage(*result, [](int, int, int) { return 0.9f; });
            OverPtr op(new OverOp);
            IM_Img *prepared = op->prepareInput(result.get(), input.get(), premultiply);
            if (channels == 4 && !premultiply)
            {
                EXPECT_EQ(prepared, input.get());
                // The pixel (4, 2) lies in the overlap and (0, 0) outside it. Their equality shows
                // that passing an input through writes nothing into the result.
                EXPECT_EQ(getValue(*result, 4, 2, 0), getValue(*result, 0, 0, 0));
                continue;
            }
            ASSERT_EQ(prepared, result.get()) << messages();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        // The pixel (0, 0) is outside the input's window, so it still holds 0.9 as
                        // stored at 16 bits and can serve as the exact expected value.
                        float want = getValue(*result, 0, 0, 0); // untouched
                        if (wi.contains(x, y) && (channels == 4 || c < 3))
                        {
                            float v = getValue(*input, x, y, c);
                            // The product is formed from the quantised 16-bit values, which
                            // permits an exact comparison. The alpha itself is copied without
                            // being multiplied.
                            want = channels == 4 && c < 3 ? IMtoFloat(IMmultiply(IMquantize16(v), IMquantize16(0.5f)))
                                                          : v;
                        }
                        ASSERT_EQ(getValue(*result, x, y, c), want) << x << ", " << y << ", " << c;
                    }
        }

    // The result's own memory passes through; a copy that cannot be made
    // fails with the copy's error and leaves the result alone.
    ImgPtr result = makeImage(r, IM_BitDepth::UINT8, 4);
    fillImage(*result, [](int, int, int) { return 0.25f; });
    const std::vector<uint8_t> before = bytesOf(*result);
    // The sub-image is a view on the result's own pixels. It comes back as it is even though
    // premultiplying was asked for.
    ImgPtr sub(result->getSubImage(IM_Region(2, 2, 1, 1)));
    OverPtr op(new OverOp);
    EXPECT_EQ(op->prepareInput(result.get(), sub.get(), true), sub.get());
    ImgPtr deeper = makeImage(wi, IM_BitDepth::FLOAT32, 3);
    EXPECT_EQ(op->prepareInput(result.get(), deeper.get(), false), nullptr);
    EXPECT_EQ(messages(), "Images result and source don't have the same bit depth");
    ImgPtr fourDeep = makeImage(wi, IM_BitDepth::FLOAT32, 4);
    EXPECT_EQ(op->prepareInput(result.get(), fourDeep.get(), true), nullptr);
    EXPECT_EQ(messages(), "Images result and source don't have the same bit depth");
    // One comparison covers the three calls above: the one passed through and the two refused for
    // their depth.
    EXPECT_EQ(bytesOf(*result), before);
}

TEST_F(IMComposite, SameBytesOnAnyWorkerCount)
{
    // The result starts at (-3, -2) and is wider than any input, while B reaches y = 39, one row
    // beyond the result's last. Together with the alpha window this splits the result into many
    // parts, so the division into bands varies with the worker count.
    const IM_Region r(57, 41, -3, -2), wa(40, 30, 0, 0), wb(35, 35, 15, 5), waa(20, 41, 5, -2);
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        Scene s(r, wa, wb, &waa, nullptr, IM_BitDepth::UINT16);
        OverPtr op(new OverOp);
        op->setTransparency(0.3f);
        op->setPremultiplyA(true);
        ASSERT_TRUE(op->execute(s.result.get(), s.inputs()));
        std::vector<uint8_t> bytes = bytesOf(*s.result);
        // The run with one worker becomes the reference for those with 3 and 8.
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first) << workers << " workers";
    }
}

} // namespace
