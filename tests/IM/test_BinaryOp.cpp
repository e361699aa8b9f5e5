#include "IMEngineTestUtil.h"
#include "IM_Add.h"
#include "IM_BinaryLine.h"
#include "IM_BinaryOp.h"
#include "IM_BinaryOpLine.h"

#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

using namespace IMEngineTest;

namespace {

// A + 2B through floats: asymmetric, so that swapped inputs show.
struct ProbeSample
{
    template <typename R, typename A, typename B>
    R apply(A a, B b) const
    {
        return IMfromFloat<R>(IMtoFloat(a) + 2.0f * IMtoFloat(b));
    }
};

// A worker for a run without B: A's samples, B's line must be null.
class AOnlyLine : public IM_BinaryOpLine
{
public:
    void process(void *result, const void *a, const void *b, int width, int channels, int channelsA,
                 int channelsB, void *) const override
    {
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(channelsB, 0);
        EXPECT_EQ(channelsA, channels);
        const float *pa = static_cast<const float *>(a);
        float *dst = static_cast<float *>(result);
        for (int i = 0; i < width * channels; ++i)
            dst[i] = pa[i] + 1.0f;
    }
};

typedef std::tuple<int, int, int, int, int> Record;  // word, box (w, h, x, y)

// Records the words it is asked to refine and the boxes it computes;
// answers a replacement word where one is given, fails the band of one
// word when asked.
class ProbeOp : public IM_BinaryOp
{
public:
    int refineMode(int mode, const std::vector<float> &a, const std::vector<float> &b) override
    {
        myWords.push_back(mode);
        auto it = myReplace.find(mode);
        return it == myReplace.end() ? IM_BinaryOp::refineMode(mode, a, b) : it->second;
    }
    IM_BinaryOpLine *createLine(int r, int a, int b) override
    {
        myDepths = {r, a, b};
        if (myAOnly)
            return new AOnlyLine;
        return IMcreateBinaryLine<ProbeSample>(this, __FILE__, __LINE__, r, a, b);
    }
    bool processLines(int lastLine, int firstLine) override
    {
        {
            std::lock_guard<std::mutex> lock(myLock);
            const IM_Region &w = myResult->getWindow();
            myRecords.insert(Record(getMode(), w.getWidth(), w.getHeight(), w.getX(), w.getY()));
        }
        if (getMode() == myFailWord)
            return false;
        if (myAbort)
            setAbort();
        return IM_BinaryOp::processLines(lastLine, firstLine);
    }

    std::vector<int> myWords;
    std::map<int, int> myReplace;
    std::set<Record> myRecords;
    std::vector<int> myDepths;
    std::mutex myLock;
    int myFailWord = -1;
    bool myAbort = false;
    bool myAOnly = false;
};

struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
typedef std::unique_ptr<ProbeOp, OpDeleter> ProbePtr;

class IMBinaryOp : public Module
{
protected:
    void makeInputs(const IM_Region &wa, const IM_Region &wb, const IM_Region &wr)
    {
        myA = makeImage(wa, IM_BitDepth::FLOAT32, 2, {0.1f, 0.2f});
        myB = makeImage(wb, IM_BitDepth::FLOAT32, 2, {0.3f, 0.4f});
        myR = makeImage(wr, IM_BitDepth::FLOAT32, 2, {0.9f, 0.95f});
        fillImage(*myA, [](int x, int y, int c) { return 0.01f * float(x + 3 * y + c); });
        fillImage(*myB, [](int x, int y, int c) { return 0.02f * float(2 * x + y + c); });
        fillImage(*myR, [](int, int, int) { return -7.0f; });
    }
    // What each pixel of the result must hold after a run of the probe.
    void checkPixels()
    {
        const IM_Region &r = myR->getWindow();
        for (int y = r.getY(); y <= r.getTopY(); ++y)
            for (int x = r.getX(); x <= r.getLastX(); ++x)
                for (int c = 0; c < 2; ++c)
                {
                    bool inA = myA->getWindow().contains(x, y);
                    bool inB = myB->getWindow().contains(x, y);
                    float want = myR->getBackingColor(c);
                    if (inA || inB)
                        want = (inA ? getValue(*myA, x, y, c) : myA->getBackingColor(c)) +
                               2.0f * (inB ? getValue(*myB, x, y, c) : myB->getBackingColor(c));
                    ASSERT_NEAR(getValue(*myR, x, y, c), want, 1e-6f)
                        << x << ", " << y << ", " << c;
                }
    }

    ImgPtr myA, myB, myR;
};

// Which parts are formed, with which word and boxes, and what they hold.
TEST_F(IMBinaryOp, PartsOfWindows)
{
    const int none = IM_BinaryOp::PART_NONE, aOnly = IM_BinaryOp::PART_A_ONLY;
    const int bOnly = IM_BinaryOp::PART_B_ONLY, both = IM_BinaryOp::PART_BOTH;
    EXPECT_EQ(none, 0x1000);
    EXPECT_EQ(aOnly, 0x4021);
    EXPECT_EQ(bOnly, 0x4012);
    EXPECT_EQ(both, 0x4011);
    struct Case
    {
        const char *name;
        IM_Region a, b, r;
        std::vector<int> words;
        std::set<Record> records;
    } cases[] = {
        {"disjoint", IM_Region(4, 3, 0, 0), IM_Region(4, 3, 6, 2), IM_Region(10, 5, 0, 0),
         {none, aOnly, bOnly},
         {Record(aOnly, 4, 3, 0, 0), Record(bOnly, 4, 3, 6, 2)}},
        {"overlapping", IM_Region(6, 4, 0, 0), IM_Region(6, 4, 3, 0), IM_Region(9, 4, 0, 0),
         {none, aOnly, bOnly, both},
         {Record(aOnly, 3, 4, 0, 0), Record(bOnly, 3, 4, 6, 0), Record(both, 3, 4, 3, 0)}},
        {"equal", IM_Region(5, 4, 1, 1), IM_Region(5, 4, 1, 1), IM_Region(5, 4, 1, 1),
         {none, both},
         {Record(both, 5, 4, 1, 1)}},
        {"larger result", IM_Region(5, 4, 1, 1), IM_Region(5, 4, 1, 1), IM_Region(8, 7, 0, 0),
         {none, both},
         {Record(both, 5, 4, 1, 1)}},
    };
    for (const Case &t : cases)
    {
        SCOPED_TRACE(t.name);
        makeInputs(t.a, t.b, t.r);
        ProbePtr op(new ProbeOp);
        ASSERT_TRUE(op->execute(myR.get(), {myA.get(), myB.get()}));
        EXPECT_EQ(op->myWords, t.words);
        EXPECT_EQ(op->myRecords, t.records);
        EXPECT_EQ(op->myDepths, (std::vector<int>{2, 2, 2}));
        checkPixels();
        EXPECT_EQ(messages(), "");
    }
}

// runParts without B: the worker is made for depth 3, B has no part, and
// the A-only part, refined to a word that does not read B, gets null lines.
TEST_F(IMBinaryOp, RunPartsWithoutB)
{
    makeInputs(IM_Region(4, 2, 1, 0), IM_Region(1, 1, 0, 0), IM_Region(6, 2, 0, 0));
    ProbePtr op(new ProbeOp);
    op->myAOnly = true;
    op->myReplace[IM_BinaryOp::PART_A_ONLY] = IM_BinaryOp::MODE_PROCESS | IM_BinaryOp::MODE_A_PART;
    ASSERT_TRUE(op->runParts(myR.get(), myA.get(), nullptr));
    EXPECT_EQ(op->myDepths, (std::vector<int>{2, 2, IM_BitDepth::UNKNOWN}));
    EXPECT_EQ(op->myWords, (std::vector<int>{IM_BinaryOp::PART_NONE, IM_BinaryOp::PART_A_ONLY}));
    for (int x = 0; x < 6; ++x)
        EXPECT_FLOAT_EQ(getValue(*myR, x, 1, 1),
                        x >= 1 && x < 5 ? getValue(*myA, x, 1, 1) + 1.0f : 0.95f) << x;

    // The unrefined word would read B's backing colour, which it lacks.
    ProbePtr plain(new ProbeOp);
    plain->myAOnly = true;
    EXPECT_FALSE(plain->runParts(myR.get(), myA.get(), nullptr));
    EXPECT_EQ(messages(), "Image sourceB is NULL");
}

// A word of 0 leaves its part as it was; a failing part skips the later
// ones and fails the run; an abort fails the run.
TEST_F(IMBinaryOp, WordsFailuresAndAbort)
{
    const IM_Region wa(6, 4, 0, 0), wb(6, 4, 3, 0), wr(9, 4, 0, 0);

    makeInputs(wa, wb, wr);
    ProbePtr zero(new ProbeOp);
    zero->myReplace[IM_BinaryOp::PART_A_ONLY] = 0;
    ASSERT_TRUE(zero->execute(myR.get(), {myA.get(), myB.get()}));
    for (int x = 0; x < 9; ++x)
    {
        float a = x < 6 ? getValue(*myA, x, 2, 0) : 0.1f;
        EXPECT_FLOAT_EQ(getValue(*myR, x, 2, 0), x < 3 ? -7.0f : a + 2.0f * getValue(*myB, x, 2, 0))
            << x;
    }

    makeInputs(wa, wb, wr);
    ProbePtr failing(new ProbeOp);
    failing->myFailWord = IM_BinaryOp::PART_A_ONLY;
    EXPECT_FALSE(failing->execute(myR.get(), {myA.get(), myB.get()}));
    EXPECT_EQ(failing->myWords,
              (std::vector<int>{IM_BinaryOp::PART_NONE, IM_BinaryOp::PART_A_ONLY}));
    EXPECT_FLOAT_EQ(getValue(*myR, 7, 1, 0), -7.0f);  // the B-only part never ran

    makeInputs(wa, wb, wr);
    ProbePtr aborting(new ProbeOp);
    aborting->myAbort = true;
    EXPECT_FALSE(aborting->execute(myR.get(), {myA.get(), myB.get()}));
    IM_Op::clearAbort();
    EXPECT_EQ(messages(), "");
}

// Missing images fail silently, unlike channel counts give IM error 8;
// the result is untouched.
TEST_F(IMBinaryOp, BadInputs)
{
    makeInputs(IM_Region(3, 2), IM_Region(3, 2), IM_Region(3, 2));
    ImgPtr three = makeImage(IM_Region(3, 2), IM_BitDepth::FLOAT32, 3);
    struct Case
    {
        IM_Img *result, *a, *b;
        const char *message;
    } cases[] = {
        {nullptr, myA.get(), myB.get(), ""},
        {myR.get(), nullptr, myB.get(), ""},
        {myR.get(), myA.get(), nullptr, ""},
        {myR.get(), three.get(), myB.get(),
         "Images result and sourceA don't have the same number of channels"},
        {myR.get(), myA.get(), three.get(),
         "Images result and sourceB don't have the same number of channels"},
        {myR.get(), three.get(), nullptr,
         "Images result and sourceA don't have the same number of channels"},
    };
    for (const Case &t : cases)
    {
        ProbePtr op(new ProbeOp);
        EXPECT_FALSE(op->execute(t.result, {t.a, t.b}));
        EXPECT_EQ(messages(), t.message);
        EXPECT_TRUE(op->myWords.empty());
        EXPECT_FLOAT_EQ(getValue(*myR, 1, 1, 1), -7.0f);
    }
    ProbePtr op(new ProbeOp);
    EXPECT_FALSE(op->execute(myR.get(), {myA.get()}));
}

// The result descriptor: A's with the window around both and the depth by
// the rule.
TEST_F(IMBinaryOp, ResultDescriptor)
{
    IM_ImgDesc a(IM_Region(4, 4, 0, 0), IM_BitDepth::UINT8, 3);
    a.setBackingColor(std::vector<float>{0.1f, 0.2f, 0.3f});
    IM_ImgDesc b(IM_Region(2, 2, 6, 5), IM_BitDepth::FLOAT32, 3);
    IM_ImgDesc unknown(IM_Region(2, 2, 6, 5), IM_BitDepth::UNKNOWN, 3);
    struct Case
    {
        int rule;
        const IM_ImgDesc *b;
        int depth;
    } cases[] = {
        {IM_BinaryOp::DEPTH_A, &b, 0},      {IM_BinaryOp::DEPTH_B, &b, 2},
        {IM_BinaryOp::DEPTH_LOWER, &b, 0},  {IM_BinaryOp::DEPTH_HIGHER, &b, 2},
        {IM_BinaryOp::DEPTH_LOWER, &unknown, 0}, {IM_BinaryOp::DEPTH_HIGHER, &unknown, 0},
        {7, &b, 0},
    };
    for (const Case &t : cases)
    {
        ProbePtr op(new ProbeOp);
        op->setDepthRule(t.rule);
        IM_ImgDesc result;
        ASSERT_TRUE(op->computeResultDesc({a, *t.b}, result));
        EXPECT_EQ(result.getBitDepth(), t.depth) << t.rule;
        EXPECT_EQ(result.getWindow(), IM_Region(8, 7, 0, 0));
        EXPECT_EQ(result.getBackingColor(), a.getBackingColor());
        EXPECT_EQ(result.getChannels(), 3);
    }
    ProbePtr op(new ProbeOp);
    IM_ImgDesc untouched(IM_Region(1, 1), IM_BitDepth::UINT16, 1);
    EXPECT_FALSE(op->computeResultDesc({a}, untouched));
    EXPECT_FALSE(op->computeResultDesc({a, b, b}, untouched));
    EXPECT_EQ(untouched.getBitDepth(), IM_BitDepth::UINT16);
    EXPECT_EQ(op->getNumInputs(), 2);
    EXPECT_TRUE(op->canRunInPlace(0));
}

// The code a factory reports for a triple without a worker.
TEST_F(IMBinaryOp, MissingDepthCodes)
{
    struct Case
    {
        int r, a, b, code;
    } cases[] = {
        {2, 0, 0, 2}, {0, 1, 1, 1}, {1, 0, 0, 0}, {0, 2, 2, 2}, {1, 2, 2, 2},
        {2, 0, 1, 2}, {3, 0, 0, 3}, {0, 3, 2, 3}, {1, 0, 3, 3}, {0, 1, 2, 1},
    };
    for (const Case &t : cases)
    {
        EXPECT_FALSE(IMbinaryLineExists(t.r, t.a, t.b));
        EXPECT_EQ(IMbinaryLineMissingDepth(t.r, t.a, t.b), t.code) << t.r << t.a << t.b;
    }
    int count = 0;
    for (int r = 0; r < 4; ++r)
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                count += IMbinaryLineExists(r, a, b);
    EXPECT_EQ(count, 15);
}

// An input of an undetermined depth (an empty image may have one) has no
// pixel type to choose a line for: the run is refused with the base's
// message, the result untouched, instead of stopping the program.
TEST_F(IMBinaryOp, InputOfAnUndeterminedDepthRefused)
{
    makeInputs(IM_Region(3, 2), IM_Region(3, 2), IM_Region(3, 2));
    ImgPtr unknown = makeImage(IM_Region(0, 0), IM_BitDepth::UNKNOWN, 2);
    ASSERT_NE(unknown, nullptr);
    const struct
    {
        const char *name;
        IM_Img *a, *b;
    } cases[] = {
        {"A", unknown.get(), myB.get()},
        {"B", myA.get(), unknown.get()},
    };
    for (const auto &c : cases)
    {
        std::unique_ptr<IM_Add, OpDeleter> add(new IM_Add);
        EXPECT_FALSE(add->execute(myR.get(), {c.a, c.b})) << c.name;
        EXPECT_EQ(messages(), "Bit depth is invalid") << c.name;
        EXPECT_FLOAT_EQ(getValue(*myR, 1, 1, 1), -7.0f) << c.name;
    }
}

} // namespace
