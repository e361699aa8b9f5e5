/*
 * Runs a three-input dissolve through the base operation's execute() and checks which parts of the
 * result window are computed, filled or left alone. A recording subclass supplies a line worker
 * typed for the image depths, notes each refined mode, then passes bands of lines on to the base
 * class. The tests compare the samples with the same formula worked out per pixel, for inputs that
 * overlap, lie apart or are absent. They also cover failing runs, the result descriptor and equal
 * output on several worker counts.
 */
#include "IMEngineTestUtil.h"
#include "IM_TrinaryOp.h"
#include "IM_TrinaryOpLine.h"

#include <mutex>
#include <new>
#include <utility>

using namespace IMEngineTest;

namespace {

// A dissolve of A towards B by C, sample by sample, through floats; an
// absent input must come with a null line and stride 0, and reads as 0.
template <typename R, typename A, typename B, typename C>
class DissolveLine : public IM_TrinaryOpLine
{
public:
    // Strides count samples, because the pointers are typed before they are indexed; the result is
    // packed at channels samples per pixel. With a = 0.5, b = 0.25 and no c the sum is 0.5 +
    // (-0.25) * 0 = 0.5, so a missing C leaves A.
    void process(void *result, const void *a, const void *b, const void *c, int width,
                 int channels, int strideA, int strideB, int strideC) const override
    {
        R *dst = static_cast<R *>(result);
        const A *pa = static_cast<const A *>(a);
        const B *pb = static_cast<const B *>(b);
        const C *pc = static_cast<const C *>(c);
        // This holds in both directions: a C outside its window, which reads its backing colour,
        // must still come with a real line and a stride other than 0.
        EXPECT_EQ(pc == nullptr, strideC == 0);
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < channels; ++ch)
            {
                float va = pa ? IMtoFloat(pa[x * strideA + ch]) : 0.0f;
                float vb = pb ? IMtoFloat(pb[x * strideB + ch]) : 0.0f;
                float vc = pc ? IMtoFloat(pc[x * strideC + ch]) : 0.0f;
                dst[x * channels + ch] = IMfromFloat<R>(va + (vb - va) * vc);
            }
    }
};

// The last step of a dispatch that fixes one type per level: createLine() picks R and A,
// makeForB() picks B, and C is picked here. process() then needs no depth test per sample.
template <typename R, typename A, typename B>
IM_TrinaryOpLine *
makeForC(int depthC)
{
    switch (depthC)
    {
    case IM_BitDepth::UINT8:
        return new DissolveLine<R, A, B, uint8_t>;
    case IM_BitDepth::UINT16:
        return new DissolveLine<R, A, B, uint16_t>;
    default:
        return new DissolveLine<R, A, B, float>;  // float, or absent
    }
}

template <typename R, typename A>
IM_TrinaryOpLine *
makeForB(int depthB, int depthC)
{
    switch (depthB)
    {
    case IM_BitDepth::UINT8:
        return makeForC<R, A, uint8_t>(depthC);
    case IM_BitDepth::UINT16:
        return makeForC<R, A, uint16_t>(depthC);
    default:
        return makeForC<R, A, float>(depthC);
    }
}

// Records the parts it computes and the depths it is asked for.
class DissolveOp : public IM_TrinaryOp
{
public:
    // Keeps the base class's decision and only records it, filled parts included, in the order the
    // parts are visited. The top hex digit is 5 for a computed part and 1 for a filled one. In a
    // computed part the digits from the lowest up stand for A, B and C: 1 inside the window, 2
    // outside it, 0 no image.
    unsigned refineMode(unsigned mode, const std::vector<float> &a, const std::vector<float> &b,
                        const std::vector<float> &c) override
    {
        unsigned refined = IM_TrinaryOp::refineMode(mode, a, b, c);
        myModes.push_back(refined);
        return refined;
    }
    // A null return makes execute() fail before any part is refined, which the failure test relies
    // on.
    IM_TrinaryOpLine *createLine(int resultDepth, int depthA, int depthB, int depthC) override
    {
        myDepths = {resultDepth, depthA, depthB, depthC};
        if (myNoWorker)
            return nullptr;
        // Folds two depths into one number: 8-bit gives 0 * 3 + 0 = 0, 16-bit 1 * 3 + 1 = 4, float
        // 2 * 3 + 2 = 8. Only a result of A's own depth gets a worker; B and C are free to differ.
        switch (resultDepth * 3 + depthA)
        {
        case 0:
            return makeForB<uint8_t, uint8_t>(depthB, depthC);
        case 4:
            return makeForB<uint16_t, uint16_t>(depthB, depthC);
        case 8:
            return makeForB<float, float>(depthB, depthC);
        default:
            return nullptr;
        }
    }
    bool processLines(int lastLine, int firstLine) override
    {
        {
            // Bands can run on several workers at once, so these records change under the lock.
            // The inner scope releases it before the base class computes, or the bands would run
            // one after another.
            std::lock_guard<std::mutex> lock(myLock);
            myParts.emplace_back(getMode(), myResult->getWindow());
            myLinesDone += lastLine - firstLine + 1;
        }
        if (myFailMode == getMode())
            return false;
        return IM_TrinaryOp::processLines(lastLine, firstLine);
    }

    std::vector<unsigned> myModes;
    std::vector<std::pair<unsigned, IM_Region>> myParts;
    std::vector<int> myDepths;
    std::mutex myLock;
    int myLinesDone = 0;
    // The initial 0 fails nothing, since the mode of a computed part has a non-zero top digit.
    unsigned myFailMode = 0;
    bool myNoWorker = false;
};

struct OpDeleter
{
    // Operations are reference counted, so the pointer gives up its reference instead of deleting
    // the object.
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
using DissolvePtr = std::unique_ptr<DissolveOp, OpDeleter>;

class IMTrinaryOp : public Module
{
};

// Same float arithmetic in the same order as the line worker, so a mismatch points to wrong inputs
// rather than to rounding.
float
reference(float a, float b, float c)
{
    return a + (b - a) * c;
}

// Parts of three windows: which cells are computed with which mode, the
// values read from data or backing colours, and the fill of the rest.
TEST_F(IMTrinaryOp, PartsAndModes)
{
    // A region takes width, height, x and y: this one covers x 0 to 11 and y 0 to 5.
    const IM_Region r(12, 6, 0, 0);
    struct Case
    {
        const char *name;
        IM_Region a, b, c;
        std::vector<unsigned> modes;
    } cases[] = {
        {"same windows", r, r, r, {0x5111}},
        {"result larger than all", IM_Region(4, 4, 1, 1), IM_Region(4, 4, 1, 1), IM_Region(4, 4, 1, 1),
         {0x1000, 0x5111}},
        {"B apart from A and C", IM_Region(6, 6, 0, 0), IM_Region(6, 6, 6, 0), IM_Region(6, 6, 0, 0),
         {0x5121, 0x5212}},
        {"every cell", IM_Region(6, 4, 0, 0), IM_Region(6, 4, 4, 2), IM_Region(3, 6, 2, 0),
         {0x1000, 0x5111, 0x5211, 0x5122, 0x5121, 0x5221, 0x5112, 0x5212}},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(t.name);
        // The backing colours differ between the images, so a value taken from the wrong source
        // shows. With B apart, the pixel x = 2, y = 0, channel 0 is 0.32 + (0.7 - 0.32) * 0.1 =
        // 0.358, where 0.7 is B's backing.
        ImgPtr a = makeImage(t.a, IM_BitDepth::FLOAT32, 2, {0.1f, 0.2f});
        ImgPtr b = makeImage(t.b, IM_BitDepth::FLOAT32, 2, {0.7f, 0.8f});
        ImgPtr c = makeImage(t.c, IM_BitDepth::FLOAT32, 2, {0.25f, 0.5f});
        ImgPtr result = makeImage(r, IM_BitDepth::FLOAT32, 2, {0.9f, 0.95f});
        fillImage(*a, [](int x, int, int ch) { return 0.3f + 0.01f * float(x + ch); });
        fillImage(*b, [](int, int y, int ch) { return 0.6f + 0.02f * float(y + ch); });
        fillImage(*c, [](int x, int y, int) { return float(x + y) / 20.0f; });
        DissolvePtr op(new DissolveOp);
        ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), c.get()}));
        EXPECT_EQ(op->myModes, t.modes);
        // Filled parts are the base class's work and must not reach processLines().
        for (const auto &part : op->myParts)
            EXPECT_NE(part.first & 0xF000, 0x1000u);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                for (int ch = 0; ch < 2; ++ch)
                {
                    bool inA = t.a.contains(x, y), inB = t.b.contains(x, y), inC = t.c.contains(x, y);
                    // Outside all three windows the result keeps its own backing colour, not a
                    // dissolve of the inputs' backings.
                    float want = result->getBackingColor(ch);
                    if (inA || inB || inC)
                        want = reference(inA ? getValue(*a, x, y, ch) : a->getBackingColor(ch),
                                         inB ? getValue(*b, x, y, ch) : b->getBackingColor(ch),
                                         inC ? getValue(*c, x, y, ch) : c->getBackingColor(ch));
                    ASSERT_NEAR(getValue(*result, x, y, ch), want, 1e-6f) << x << ", " << y;
                }
    }
}

// An absent C: depth 3 for the worker, nibble 0 in the modes, a null line;
// its parts are computed.
TEST_F(IMTrinaryOp, AbsentInput)
{
    ImgPtr a = makeImage(IM_Region(4, 2, 0, 0), IM_BitDepth::UINT8, 1, {0.0f});
    ImgPtr b = makeImage(IM_Region(4, 2, 2, 0), IM_BitDepth::UINT8, 1, {1.0f});
    ImgPtr result = makeImage(IM_Region(6, 2, 0, 0), IM_BitDepth::UINT8, 1);
    fillImage(*a, [](int, int, int) { return 0.5f; });
    fillImage(*b, [](int, int, int) { return 0.25f; });
    DissolvePtr op(new DissolveOp);
    ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), nullptr}));
    EXPECT_EQ(op->myDepths, (std::vector<int>{0, 0, 0, IM_BitDepth::UNKNOWN}));
    // A covers x 0 to 3 and B x 2 to 5, so the parts are the overlap, A alone and B alone. With C
    // read as 0 the result follows A, and past A's window its backing 0.
    EXPECT_EQ(op->myModes, (std::vector<unsigned>{0x5011, 0x5021, 0x5012}));
    for (int x = 0; x < 6; ++x)
        EXPECT_FLOAT_EQ(getValue(*result, x, 1, 0), x < 4 ? getValue(*a, x, 1, 0) : 0.0f);
}

TEST_F(IMTrinaryOp, FailuresLeaveTheResult)
{
    IM_Region r(8, 8, 0, 0);
    ImgPtr a = makeImage(IM_Region(4, 8, 0, 0), IM_BitDepth::FLOAT32, 3);
    ImgPtr b = makeImage(r, IM_BitDepth::FLOAT32, 3);
    ImgPtr c = makeImage(r, IM_BitDepth::FLOAT32, 3);
    ImgPtr four = makeImage(r, IM_BitDepth::FLOAT32, 4);
    auto fresh = [&] {
        ImgPtr result = makeImage(r, IM_BitDepth::FLOAT32, 3);
        // The value -7 is a mark: a sample that still holds it was not written.
        fillImage(*result, [](int, int, int) { return -7.0f; });
        return result;
    };
    ImgPtr result = fresh();
    DissolvePtr op(new DissolveOp);
    const char *names[] = {"sourceA", "sourceB", "sourceC"};
    for (int i = 0; i < 3; ++i)
    {
        std::vector<IM_Img *> inputs{a.get(), b.get(), c.get()};
        inputs[size_t(i)] = four.get();
        EXPECT_FALSE(op->execute(result.get(), inputs));
        EXPECT_NE(messages().find(std::string("Images result and ") + names[i] +
                                  " don't have the same number of channels"),
                  std::string::npos);
    }
    // A is required, unlike C, whose absence the test above accepts.
    EXPECT_FALSE(op->execute(result.get(), {nullptr, b.get(), c.get()}));
    EXPECT_FALSE(op->execute(nullptr, {a.get(), b.get(), c.get()}));
    op->myNoWorker = true;
    EXPECT_FALSE(op->execute(result.get(), {a.get(), b.get(), c.get()}));
    EXPECT_TRUE(op->myModes.empty());
    EXPECT_EQ(getValue(*result, 0, 0, 0), -7.0f);

    // The first computed part fails: the run fails and stops there.
    op->myNoWorker = false;
    // A is four columns wide, so 0x5111 is the left half. The pixel at x = 6 belongs to a later
    // part, which must not run.
    op->myFailMode = 0x5111;
    EXPECT_FALSE(op->execute(result.get(), {a.get(), b.get(), c.get()}));
    EXPECT_EQ(op->myModes, (std::vector<unsigned>{0x5111}));
    EXPECT_EQ(getValue(*result, 6, 3, 0), -7.0f);
}

TEST_F(IMTrinaryOp, SameBytesOnAnyWorkerCount)
{
    // The windows overlap only partly and the result reaches beyond them, so filled and computed
    // parts are both compared.
    ImgPtr a = makeImage(IM_Region(40, 30, 0, 0), IM_BitDepth::UINT16, 3, {0.1f, 0.2f, 0.3f});
    ImgPtr b = makeImage(IM_Region(30, 35, 20, 5), IM_BitDepth::UINT8, 3, {0.4f, 0.5f, 0.6f});
    ImgPtr c = makeImage(IM_Region(25, 25, 10, 10), IM_BitDepth::FLOAT32, 3, {0.5f, 0.5f, 0.5f});
    fillImage(*a, [](int x, int y, int ch) { return float((x * 3 + y * 7 + ch) % 23) / 22.0f; });
    fillImage(*b, [](int x, int y, int ch) { return float((x * 5 + y + ch) % 19) / 18.0f; });
    fillImage(*c, [](int x, int y, int) { return float((x + y) % 9) / 8.0f; });
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        restart(workers);
        ImgPtr result = makeImage(IM_Region(55, 42, -2, -1), IM_BitDepth::UINT16, 3);
        DissolvePtr op(new DissolveOp);
        ASSERT_TRUE(op->execute(result.get(), {a.get(), b.get(), c.get()}));
        std::vector<uint8_t> bytes = bytesOf(*result);
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first) << workers << " workers";
    }
}

TEST_F(IMTrinaryOp, ResultDescriptor)
{
    DissolvePtr op(new DissolveOp);
    IM_ImgDesc a(IM_Region(4, 4, 0, 0), IM_BitDepth::UINT8, 3);
    IM_ImgDesc b(IM_Region(4, 4, 10, 0), IM_BitDepth::UINT16, 3);
    IM_ImgDesc c(IM_Region(4, 4, 50, 50), IM_BitDepth::FLOAT32, 1);
    IM_ImgDesc result;
    op->setDepthInput(2);
    ASSERT_TRUE(op->computeResultDesc({a, b, c}, result));
    // The window is the union of A and B, x 0 to 13; C at 50, 50 does not widen it.
    EXPECT_EQ(result.getWindow(), IM_Region(14, 4, 0, 0));
    EXPECT_EQ(result.getBitDepth(), IM_BitDepth::FLOAT32);
    EXPECT_EQ(result.getChannels(), 3);
    // An index past the last input falls back to A's depth.
    op->setDepthInput(7);
    ASSERT_TRUE(op->computeResultDesc({a, b, c}, result));
    EXPECT_EQ(result.getBitDepth(), IM_BitDepth::UINT8);
    EXPECT_FALSE(op->computeResultDesc({}, result));
}

} // namespace
