#include "EXEC_Instr.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "IM_BitDepth.h"
#include "IM_ConvertBitDepth.h"
#include "IM_KeepImg.h"
#include "IM_Slice.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

const int W = 16, H = 64;

uint64_t theMemory = 0;
uint64_t fixedMemory()
{
    return theMemory;
}

class EXECSlice : public EXEC_RunFixture
{
protected:
    void SetUp() override
    {
        EXEC_RunFixture::SetUp();
        EXEC_ProcessList::setMemoryQuery(&fixedMemory);
    }
    void TearDown() override
    {
        EXEC_ProcessList::setMemoryQuery(nullptr);
        EXEC_RunFixture::TearDown();
    }
    // gen -> add -> add -> keep; the kept bytes and the slice counts.
    std::vector<unsigned char> run(int limit, uint64_t memory, std::vector<int> &counts,
                                   int &genRows)
    {
        theMemory = memory;
        EXEC_Gen *gen = make<EXEC_Gen>(W, H);
        IM_KeepImg *keep = make<IM_KeepImg>();
        EXEC_ProcessList list;
        EXEC_ProcessNode *s = list.addOp(gen);
        s = list.addOp(make<EXEC_AddOne>(), s);
        s = list.addOp(make<EXEC_AddOne>(), s);
        list.addOp(keep, s);
        list.setResultRegion(IM_Region(W, H));
        bool planned = limit > 1 ? list.planWithinMemory(limit) : [&] {
            uint64_t b;
            return list.plan(b);
        }();
        EXPECT_TRUE(planned);
        EXPECT_EQ(list.execute(), nullptr);
        counts.clear();
        for (const auto &slice : list.getSlices())
            counts.push_back(slice.second->getSliceCount());
        genRows = gen->myRows;
        std::unique_ptr<IM_Img> img(keep->getImage("test"));
        std::vector<unsigned char> out;
        if (!img)
            return out;
        for (int y = img->getY(); y <= img->getTopY(); ++y)
        {
            auto *p = static_cast<const unsigned char *>(img->getLineAddr(y));
            out.insert(out.end(), p, p + img->getWidth());
        }
        return out;
    }
};

TEST_F(EXECSlice, SlicedPlansGiveTheUnslicedBytes)
{
    std::vector<int> counts;
    int rows = 0;
    std::vector<unsigned char> plain = run(1, 1, counts, rows);
    ASSERT_EQ(plain.size(), size_t(W * H));
    EXPECT_TRUE(counts.empty());

    struct Case
    {
        int limit;
        uint64_t memory;
        int maxCount;  // 0: left unsliced
    } cases[] = {{8, 1, 8}, {2, 1, 2}, {8, uint64_t(1) << 40, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(run(c.limit, c.memory, counts, rows), plain);
        EXPECT_EQ(rows, H);  // every row computed once
        if (c.maxCount == 0)
            EXPECT_TRUE(counts.empty());
        else
        {
            ASSERT_FALSE(counts.empty());
            for (int n : counts)
            {
                EXPECT_GE(n, 2);
                EXPECT_LE(n, c.maxCount);
            }
        }
    }
}

// A consumer reading the sliced step through two slots keeps the second.
TEST_F(EXECSlice, InsertSliceReplacesTheFirstSlotOnly)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *g = list.addOp(make<EXEC_Gen>(W, H));
    EXEC_ProcessNode *pair = list.addOp(make<EXEC_Pair>(H, H), g, g);
    list.insertSlice(g);
    ASSERT_EQ(list.getNumSteps(), 3);
    EXEC_ProcessNode *slice = list.getStep(1);
    EXPECT_EQ(list.getFinalStep(), pair);
    EXPECT_EQ(pair->getInput(0), slice);
    EXPECT_EQ(pair->getInput(1), g);
    EXPECT_EQ(g->getConsumers(), 3);
    EXPECT_EQ(slice->getConsumers(), 1);
    ASSERT_EQ(list.getSlices().size(), 1u);
    EXPECT_EQ(list.getSlices().begin()->second->getSliceCount(), 2);

    // Slicing the final step makes the slice step the final one.
    list.insertSlice(pair);
    EXPECT_EQ(list.getFinalStep()->getInput(0), pair);
    EXPECT_EQ(list.getNumSteps(), 4);
}

TEST_F(EXECSlice, KeepImgKeepsItsLastInput)
{
    IM_KeepImg *keep = make<IM_KeepImg>();
    EXPECT_EQ(keep->getImage("x"), nullptr);
    EXPECT_FALSE(keep->canCache());
    std::unique_ptr<IM_Img> a(IM_Img::create(IM_ImgDesc(IM_Region(2, 2), 0, 1), "a"));
    EXPECT_TRUE(keep->execute(nullptr, {a.get()}));
    EXPECT_FALSE(keep->execute(nullptr, {nullptr}));
    std::unique_ptr<IM_Img> got(keep->getImage("x"));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->sameMemory(*a));
}

// A keeper runs once per use even when nothing of its input is wanted, and
// keeps what its input produced for the empty window.
TEST_F(EXECSlice, KeepImgRunsOnceForAnEmptyWindow)
{
    struct Counting : IM_KeepImg
    {
        bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
        {
            ++myRuns;
            return IM_KeepImg::execute(result, inputs);
        }
        int myRuns = 0;
    };
    Counting *keep = make<Counting>();
    EXEC_Gen *gen = make<EXEC_Gen>(W, H);
    EXEC_ProcessList list;
    list.addOp(keep, list.addOp(gen));
    list.setResultRegion(IM_Region());
    uint64_t bytes = 0;
    ASSERT_TRUE(list.plan(bytes));
    EXPECT_EQ(list.execute(), nullptr);
    EXPECT_EQ(keep->myRuns, 1);
    EXPECT_EQ(gen->myRows, 0);
    std::unique_ptr<IM_Img> got(keep->getImage("x"));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->getWindow().isEmpty());
    EXPECT_EQ(errors(), "");
}

// Probes for planning only: their bytes are never looked at.

// A source of w x h pixels with the given number of channels.
class Wide : public EXEC_ProbeOp
{
public:
    Wide(int w, int h, int channels) : myDesc(IM_Region(w, h), IM_BitDepth::UINT8, channels) {}
    int getNumInputs() const override { return 0; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = myDesc;
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    IM_ImgDesc myDesc;
};

// Keeps one channel of its input, reading only the wanted window of it.
class Narrow : public EXEC_ProbeOp
{
public:
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (inputs.size() != 1)
            return false;
        result = inputs[0];
        result.setChannels(1);
        return true;
    }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        needed.push_back(wanted);
        return true;
    }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
};

// A result of a fixed descriptor that reads the same part of its one input
// for any window, so that a band of it needs as much input as the whole.
class Fixed : public EXEC_ProbeOp
{
public:
    Fixed(const IM_ImgDesc &desc, const IM_Region &need) : myDesc(desc), myNeed(need) {}
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = myDesc;
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed) override
    {
        needed.push_back(myNeed);
        return true;
    }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        for (int y = result->getY(); y <= result->getTopY(); ++y)
            std::memset(result->getLineAddr(y), 0, size_t(result->getWidth()));
        return true;
    }
    IM_ImgDesc myDesc;
    IM_Region myNeed;
};

// Reads the wanted window of its first input and a fixed part of its
// second; caches nothing, so it holds no result.
class Sink : public EXEC_ProbeOp
{
public:
    explicit Sink(const IM_Region &second) : mySecond(second) {}
    int getNumInputs() const override { return 2; }
    bool canCache() const override { return false; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (inputs.size() != 2)
            return false;
        result = inputs[0];
        return true;
    }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        needed.push_back(wanted);
        needed.push_back(mySecond);
        return true;
    }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    IM_Region mySecond;
};

class EXECSliceGain : public EXECSlice
{
protected:
    // wide (8 channels) -> narrow -> sink, with a ballast of the given
    // bytes as the sink's second input when not 0. The ballast is found
    // whole in the image cache, so the plan holds its bytes from the start
    // to the sink: every plan's peak grows by exactly that much.
    void build(EXEC_ProcessList &list, uint64_t ballast)
    {
        const IM_Region row(int(ballast), 1);
        EXEC_ProcessNode *held = nullptr;
        if (ballast)
        {
            Fixed *op = make<Fixed>(IM_ImgDesc(row, IM_BitDepth::UINT8, 1), IM_Region(1, 1));
            IM_CacheList *&cached = myBallastLists[ballast];
            if (!cached)
            {
                // Fill the cache by running the ballast alone first.
                cached = cacheList("ballast");
                EXEC_ProcessList fill;
                fill.addOp(op, nullptr)->setCache(cached, IM_Context());
                fill.setResultRegion(row);
                uint64_t b = 0;
                ASSERT_TRUE(fill.plan(b));
                ASSERT_EQ(fill.execute(), nullptr);
                ASSERT_EQ(cached->getNumEntries(), 1);
            }
            held = list.addOp(op, nullptr);
            held->setCache(cached, IM_Context());
        }
        EXEC_ProcessNode *s = list.addOp(make<Wide>(GW, GH, 8));
        myNarrow = list.addOp(make<Narrow>(), s);
        list.addOp(make<Sink>(row), myNarrow, held);
        list.setResultRegion(IM_Region(GW, GH));
    }
    // The peak of the plan with the narrow step cut into n bands.
    uint64_t peakAt(int n, uint64_t ballast)
    {
        EXEC_ProcessList list;
        build(list, ballast);
        list.insertSlice(myNarrow);
        auto slice = *list.getSlices().begin();
        slice.first->setInputs(std::vector<EXEC_ProcessNode *>(size_t(n), myNarrow));
        slice.second->setSliceCount(n);
        uint64_t peak = 0;
        EXPECT_TRUE(list.plan(peak));
        return peak;
    }

    static const int GW = 4, GH = 12;
    std::map<uint64_t, IM_CacheList *> myBallastLists;
    EXEC_ProcessNode *myNarrow = nullptr;
};

// Raising the band count from 2 to 3 is kept only for a gain of more than
// 5%: a ballast held through the whole plan moves the gain onto the
// boundary (new peak x 100 = old peak x 95) and to either side of it.
TEST_F(EXECSliceGain, ExactlyFivePercentIsTakenBack)
{
    const uint64_t p2 = peakAt(2, 0), p3 = peakAt(3, 0);
    ASSERT_LT(p3 * 100, p2 * 95);
    // (b + p3) x 100 = (b + p2) x 95.
    const uint64_t exact = 19 * p2 - 20 * p3;
    ASSERT_GT(exact, 1u);
    EXPECT_EQ(peakAt(2, exact), exact + p2);
    EXPECT_EQ(peakAt(3, exact) * 100, peakAt(2, exact) * 95);

    struct Case
    {
        const char *name;
        uint64_t ballast;
        int bands;
    } cases[] = {{"just above 5%", exact - 1, 3},
                 {"exactly 5%", exact, 2},
                 {"just below 5%", exact + 1, 2},
                 {"no ballast", 0, 3}};
    theMemory = 1;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXEC_ProcessList list;
        build(list, c.ballast);
        ASSERT_TRUE(list.planWithinMemory(3));
        ASSERT_EQ(list.getSlices().size(), 1u);
        auto slice = *list.getSlices().begin();
        EXPECT_EQ(slice.second->getSliceCount(), c.bands);
        EXPECT_EQ(slice.first->getNumInputs(), c.bands);
        EXPECT_EQ(slice.first->getInput(0), myNarrow);
        // The instructions run are those of the last plan: one per band.
        int uses = 0;
        for (int i = 0; i < list.getNumInstrs(); ++i)
            uses += list.getInstr(i)->getStep() == myNarrow;
        EXPECT_EQ(uses, c.bands);
    }
}

// An operation that needs its whole input for every band is never sliced;
// the sliceable step below it is, as the topmost of its own run.
TEST_F(EXECSlice, WholeInputOperationsAreNotSliced)
{
    theMemory = 1;
    EXEC_ProcessList list;
    EXEC_ProcessNode *g = list.addOp(make<EXEC_Gen>(W, H));
    EXEC_ProcessNode *low = list.addOp(make<EXEC_AddOne>(), g);
    EXEC_ProcessNode *whole = list.addOp(
        make<Fixed>(IM_ImgDesc(IM_Region(W, H), IM_BitDepth::UINT8, 1), IM_Region(W, H)), low);
    EXEC_ProcessNode *high = list.addOp(make<EXEC_AddOne>(), whole);
    list.addOp(make<IM_KeepImg>(), high);
    list.setResultRegion(IM_Region(W, H));
    ASSERT_TRUE(list.planWithinMemory(2));
    std::vector<EXEC_ProcessNode *> sliced;
    for (const auto &slice : list.getSlices())
        sliced.push_back(slice.first->getInput(0));
    std::sort(sliced.begin(), sliced.end());
    std::vector<EXEC_ProcessNode *> expect{low, high};
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(sliced, expect);
    EXPECT_EQ(whole->getInput(0)->getInput(0), low);
}

// A step read through two slots is sliced on the first; the run still
// computes every row once and the reader sees the step's pixels on both.
TEST_F(EXECSlice, AStepReadTwiceRunsSliced)
{
    theMemory = 1;
    EXEC_Gen *gen = make<EXEC_Gen>(W, H);
    EXEC_Pair *pair = make<EXEC_Pair>(H, H / 2);
    EXEC_ProcessList list;
    EXEC_ProcessNode *g = list.addOp(gen);
    EXEC_ProcessNode *p = list.addOp(pair, g, g);
    list.setResultRegion(IM_Region(W, H));
    ASSERT_TRUE(list.planWithinMemory(2));
    ASSERT_EQ(list.getSlices().size(), 1u);
    EXPECT_NE(p->getInput(0), g);
    EXPECT_EQ(p->getInput(1), g);
    EXPECT_EQ(list.execute(), nullptr);
    EXPECT_EQ(pair->myRuns, 1);
    EXPECT_TRUE(pair->myCorrect);
    EXPECT_EQ(gen->myRows, H);
}

// The bands of a sliced step are computed straight into the slice's result,
// which then has nothing to copy; a band that also goes to the image cache
// is copied there, and the cached pixels stay the step's own even though a
// consumer may run in place after the slice.
TEST_F(EXECSlice, BandsAreComputedIntoTheSliceResult)
{
    // Adds one and records where each row it computed lies in memory.
    struct Recording : EXEC_AddOne
    {
        bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
        {
            for (int y = result->getY(); y <= result->getTopY(); ++y)
                myRowAt[y] = result->getLineAddr(y);
            return EXEC_AddOne::execute(result, inputs);
        }
        std::map<int, const void *> myRowAt;
    };
    for (bool cached : {false, true})
    {
        SCOPED_TRACE(cached);
        Recording *add = make<Recording>();
        EXEC_AddOne *after = make<EXEC_AddOne>();
        after->myInPlace = true;
        IM_KeepImg *keep = make<IM_KeepImg>();
        IM_CacheList *list = cached ? cacheList("bands") : nullptr;
        EXEC_ProcessList plist;
        EXEC_ProcessNode *banded = plist.addOp(add, plist.addOp(make<EXEC_Gen>(W, H)));
        if (list)
            banded->setCache(list, IM_Context());
        EXEC_ProcessNode *s = plist.addOp(after, banded);
        plist.addOp(keep, s);
        plist.setResultRegion(IM_Region(W, H));
        plist.insertSlice(banded);
        auto slice = *plist.getSlices().begin();
        slice.first->setInputs(std::vector<EXEC_ProcessNode *>(4, banded));
        slice.second->setSliceCount(4);
        uint64_t peak = 0;
        ASSERT_TRUE(plist.plan(peak));
        ASSERT_EQ(plist.execute(), nullptr);
        EXPECT_EQ(errors(), "");

        std::unique_ptr<IM_Img> kept(keep->getImage("kept"));
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(add->myRowAt.size(), size_t(H));
        int inPlace = 0;
        for (int y = 0; y < H; ++y)
        {
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(*static_cast<unsigned char *>(kept->getPixelAddr(x, y)),
                          (unsigned char)(EXECpattern(x, y) + 2));
            inPlace += kept->getLineAddr(y) == add->myRowAt[y];
        }
        if (!cached)
        {
            // Computed into the slice's result, then run over in place.
            EXPECT_EQ(inPlace, H);
            continue;
        }
        // The cache holds the banded step's own pixels.
        std::vector<IM_Img *> found;
        IM_Cache::get()->lock();
        IM_Cache::get()->fetch(list, IM_Context(), found);
        IM_Cache::get()->unlock();
        // One entry per band, each with pixel memory of its own: the cache
        // never holds a whole slice result for the part it counts.
        ASSERT_EQ(found.size(), 4u);
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_FALSE(found[i]->sameMemory(*found[0]));
        for (IM_Img *image : found)
        {
            for (int y = image->getY(); y <= image->getTopY(); ++y)
                for (int x = image->getX(); x <= image->getLastX(); ++x)
                    EXPECT_EQ(*static_cast<unsigned char *>(image->getPixelAddr(x, y)),
                              (unsigned char)(EXECpattern(x, y) + 1));
            delete image;
        }
    }
}

// The first step of a band's chain of in-place steps computes into the
// slice's result, so that the whole chain runs there and the slice has
// nothing to copy. A chain with a step that cannot run in place, or whose
// first pixels something else keeps (the image cache, a later reader of
// the same step), is computed elsewhere instead. The bytes are the
// unsliced ones on any number of workers.
TEST_F(EXECSlice, BandChainsRunInPlaceInTheSliceResult)
{
    // The pattern, recording where each row it wrote lies in memory.
    struct RecordingGen : EXEC_Gen
    {
        using EXEC_Gen::EXEC_Gen;
        bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
        {
            for (int y = result->getY(); y <= result->getTopY(); ++y)
                myRowAt[y] = result->getLineAddr(y);
            return EXEC_Gen::execute(result, inputs);
        }
        std::map<int, const void *> myRowAt;
    };
    // The sum of its two inputs.
    struct Sum : EXEC_ProbeOp
    {
        int getNumInputs() const override { return 2; }
        bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
        {
            if (inputs.size() != 2 || !inputs[0] || !inputs[1])
                return false;
            for (int y = result->getY(); y <= result->getTopY(); ++y)
                for (int x = result->getX(); x <= result->getLastX(); ++x)
                    *static_cast<unsigned char *>(result->getPixelAddr(x, y)) =
                        (unsigned char)(*static_cast<unsigned char *>(
                                            inputs[0]->getPixelAddr(x, y)) +
                                        *static_cast<unsigned char *>(
                                            inputs[1]->getPixelAddr(x, y)));
            return true;
        }
    };
    enum Shape
    {
        IN_PLACE,    // gen -> add -> add -> convert, all in place
        BROKEN,      // the second add cannot run in place
        CACHED,      // gen's bands go to the image cache
        READ_LATER,  // gen is read again, whole, after the slice
    };
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
        for (Shape shape : {IN_PLACE, BROKEN, CACHED, READ_LATER})
        {
            SCOPED_TRACE(testing::Message() << workers << " workers, shape " << shape);
            RecordingGen *gen = make<RecordingGen>(W, H);
            EXEC_AddOne *first = make<EXEC_AddOne>(), *second = make<EXEC_AddOne>();
            first->myInPlace = true;
            second->myInPlace = shape != BROKEN;
            IM_KeepImg *keep = make<IM_KeepImg>();
            IM_CacheList *cached = shape == CACHED ? cacheList("gen") : nullptr;
            EXEC_ProcessList plist;
            EXEC_ProcessNode *g = plist.addOp(gen);
            if (cached)
                g->setCache(cached, IM_Context());
            EXEC_ProcessNode *banded = plist.addOp(
                make<IM_ConvertBitDepth>(), plist.addOp(second, plist.addOp(first, g)));
            EXEC_ProcessNode *top = shape == READ_LATER ? plist.addOp(make<Sum>(), banded, g)
                                                        : banded;
            plist.addOp(keep, top);
            plist.setResultRegion(IM_Region(W, H));
            plist.insertSlice(banded);
            auto slice = *plist.getSlices().begin();
            slice.first->setInputs(std::vector<EXEC_ProcessNode *>(4, banded));
            slice.second->setSliceCount(4);
            uint64_t peak = 0;
            ASSERT_TRUE(plist.plan(peak));
            ASSERT_EQ(plist.execute(), nullptr);
            EXPECT_EQ(errors(), "");

            std::unique_ptr<IM_Img> kept(keep->getImage("kept"));
            ASSERT_NE(kept, nullptr);
            ASSERT_EQ(kept->getWindow(), IM_Region(W, H));
            int wrong = 0, inSlice = 0;
            for (int y = 0; y < H; ++y)
            {
                for (int x = 0; x < W; ++x)
                {
                    const int want = EXECpattern(x, y) + 2 +
                                     (shape == READ_LATER ? EXECpattern(x, y) : 0);
                    wrong += *static_cast<unsigned char *>(kept->getPixelAddr(x, y)) !=
                             (unsigned char)want;
                }
                inSlice += kept->getLineAddr(y) == gen->myRowAt[y];
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(gen->myRows, H);
            if (shape != READ_LATER)
            {
                EXPECT_EQ(inSlice, shape == IN_PLACE ? H : 0);
            }
            if (!cached)
                continue;
            // The cache holds gen's own pixels, not what ran over them.
            std::vector<IM_Img *> found;
            IM_Cache::get()->lock();
            IM_Cache::get()->fetch(cached, IM_Context(), found);
            IM_Cache::get()->unlock();
            EXPECT_EQ(found.size(), 4u);
            for (IM_Img *image : found)
            {
                for (int y = image->getY(); y <= image->getTopY(); ++y)
                    for (int x = image->getX(); x <= image->getLastX(); ++x)
                        wrong += *static_cast<unsigned char *>(image->getPixelAddr(x, y)) !=
                                 EXECpattern(x, y);
                delete image;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

} // namespace

// A slice's result is only left uncleared when its bands write every pixel
// of it: a band whose input covers less of it than the band leaves the rest
// black, even when the result's memory is a reused block full of old bytes.
TEST_F(EXECSlice, RowsNoBandWritesAreBlack)
{
    const int w = 1024, h = 1024;  // one byte per pixel: a reusable block
    const IM_ImgDesc desc(IM_Region(w, h), IM_BitDepth::UINT8, 1);
    for (bool partial : {false, true})
    {
        SCOPED_TRACE(partial);
        {
            std::unique_ptr<IM_Img> old(IM_Img::create(desc, "old bytes", false));
            ASSERT_NE(old, nullptr);
            for (int y = 0; y < h; ++y)
                memset(old->getLineAddr(y), 0xee, size_t(w));
        }
        EXEC_Gen *full = make<EXEC_Gen>(w, h);
        EXEC_Gen *low = make<EXEC_Gen>(w, partial ? 16 : h);
        IM_KeepImg *keep = make<IM_KeepImg>();
        EXEC_ProcessList plist;
        EXEC_ProcessNode *a = plist.addOp(full);
        EXEC_ProcessNode *b = plist.addOp(low);
        plist.addOp(keep, a);
        plist.setResultRegion(IM_Region(w, h));
        plist.insertSlice(a);
        auto slice = *plist.getSlices().begin();
        slice.first->setInputs({a, b, b, b});
        slice.second->setSliceCount(4);
        uint64_t peak = 0;
        ASSERT_TRUE(plist.plan(peak));
        ASSERT_EQ(plist.execute(), nullptr);
        EXPECT_EQ(errors(), "");
        std::unique_ptr<IM_Img> kept(keep->getImage("kept"));
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->getWindow(), IM_Region(w, h));
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const bool written = y < h / 4 || !partial;
                const unsigned char want = written ? EXECpattern(x, y) : 0;
                wrong += *static_cast<unsigned char *>(kept->getPixelAddr(x, y)) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}
