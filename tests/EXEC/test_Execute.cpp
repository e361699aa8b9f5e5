#include "EXEC_Instr.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "IM_CacheEntry.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int W = 16, H = 12;

class EXECRun : public EXEC_RunFixture
{
protected:
    // The bytes of the final instruction's result.
    static std::vector<unsigned char> bytesOf(const EXEC_ProcessList &list)
    {
        const IM_Img *img = list.getInstr(list.getNumInstrs() - 1)->getResult();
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
    // A run of gen -> add, optionally cached, wanting the given rows.
    std::vector<unsigned char> runChain(EXEC_Gen *gen, IM_CacheList *list, int rows)
    {
        EXEC_ProcessList plist;
        EXEC_ProcessNode *g = plist.addOp(gen);
        if (list)
            g->setCache(list, IM_Context(UT_Frame(1.0f)));
        plist.addOp(make<EXEC_AddOne>(), g);
        plist.setResultRegion(IM_Region(W, rows));
        uint64_t bytes = 0;
        EXPECT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), nullptr);
        return bytesOf(plist);
    }
};

// One step read through two slots: the rows both ask for are computed once.
TEST_F(EXECRun, TwoConsumersComputeASharedRegionOnce)
{
    struct Case
    {
        int h0, h1, rows;
    } cases[] = {{6, 6, 6}, {6, 12, 12}, {12, 6, 12}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.h0) + "/" + std::to_string(c.h1));
        EXEC_Gen *gen = make<EXEC_Gen>(W, H);
        EXEC_Pair *pair = make<EXEC_Pair>(c.h0, c.h1);
        EXEC_ProcessList list;
        EXEC_ProcessNode *g = list.addOp(gen);
        list.addOp(pair, g, g);
        list.setResultRegion(IM_Region(W, H));
        uint64_t bytes = 0;
        ASSERT_TRUE(list.plan(bytes));
        EXPECT_GT(bytes, 0u);
        EXPECT_EQ(list.execute(), nullptr);
        EXPECT_EQ(gen->myRows, c.rows);
        EXPECT_EQ(pair->myRuns, 1);
        EXPECT_TRUE(pair->myCorrect);
        // Nothing is left in the store after the step's last use.
        EXPECT_TRUE(g->getReuseImages().empty());
    }
}

// A use that counts on the store for rows the store does not hold (here
// because the earlier use was told nobody reads them later) fails with a
// message naming the inconsistent plan instead of handing on unwritten
// pixels.
TEST_F(EXECRun, MissingReusedRowsFailTheUse)
{
    EXEC_Gen *gen = make<EXEC_Gen>(W, H);
    EXEC_Pair *pair = make<EXEC_Pair>(6, 12);
    EXEC_ProcessList list;
    EXEC_ProcessNode *g = list.addOp(gen);
    list.addOp(pair, g, g);
    list.setResultRegion(IM_Region(W, H));
    uint64_t bytes = 0;
    ASSERT_TRUE(list.plan(bytes));
    int reader = -1;
    for (int i = 0; i < list.getNumInstrs(); ++i)
        if (list.getInstr(i)->getStep() == g && !list.getInstr(i)->getToReuse().empty())
            reader = list.getInstr(i)->getUseIndex();
    ASSERT_GE(reader, 0);
    g->setRequest(reader, {});
    EXPECT_EQ(list.execute(), g);
    EXPECT_EQ(pair->myRuns, 0);
    // Nothing ran short of memory: the plan itself is at fault, and the
    // message says so.
    const std::string text = errors();
    EXPECT_NE(text.find("Inconsistent image processing plan"), std::string::npos) << text;
    EXPECT_EQ(text.find("Out of memory"), std::string::npos) << text;
}

// Cached results are taken instead of computed, and a partial hit on the
// final step still gives the whole result.
TEST_F(EXECRun, CacheHitsComputeOnlyWhatIsMissing)
{
    std::vector<unsigned char> plain = runChain(make<EXEC_Gen>(W, H), nullptr, H);
    ASSERT_EQ(plain.size(), size_t(W * H));

    IM_CacheList *cached = cacheList("gen");
    EXEC_Gen *first = make<EXEC_Gen>(W, H);
    runChain(first, cached, H / 2);
    EXPECT_EQ(first->myRows, H / 2);
    EXPECT_EQ(cached->getNumEntries(), 1);

    EXEC_Gen *second = make<EXEC_Gen>(W, H);
    EXPECT_EQ(runChain(second, cached, H), plain);
    EXPECT_EQ(second->myRows, H / 2);

    // The final step itself with half of it cached: the other half is
    // computed and the cached half pasted.
    IM_CacheList *finalList = cacheList("final");
    for (int rows : {H / 2, H})
    {
        EXEC_Gen *gen = make<EXEC_Gen>(W, H);
        EXEC_ProcessList plist;
        plist.addOp(gen)->setCache(finalList, IM_Context(UT_Frame(1.0f)));
        plist.setResultRegion(IM_Region(W, rows));
        uint64_t bytes = 0;
        ASSERT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), nullptr);
        EXPECT_EQ(gen->myRows, H / 2);
        if (rows == H)
        {
            std::vector<unsigned char> expect;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    expect.push_back(EXECpattern(x, y));
            EXPECT_EQ(bytesOf(plist), expect);
        }
    }

    // Now the final step itself: everything cached, nothing computed.
    EXEC_Receiver receiver;
    EXEC_Gen *third = make<EXEC_Gen>(W, H);
    {
        EXEC_ProcessList plist;
        EXEC_ProcessNode *g = plist.addOp(third);
        g->setCache(cached, IM_Context(UT_Frame(1.0f)));
        g->addNotifyAddress(receiver.address());
        plist.setResultRegion(IM_Region(W, H));
        uint64_t bytes = 0;
        ASSERT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), nullptr);
        EXPECT_EQ(third->myRows, 0);
        std::vector<unsigned char> expect;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                expect.push_back(EXECpattern(x, y));
        EXPECT_EQ(bytesOf(plist), expect);
    }
    deliver();
    EXPECT_EQ(receiver.myReceived,
              (std::vector<std::string>{"exec_notify execbegin 0", "exec_notify execcaching 0",
                                        "exec_notify execend 0"}));
}

// A step that no instruction uses takes nothing from the image cache, and
// its cached bytes do not count in the plan.
TEST_F(EXECRun, UnusedStepsFetchNothingFromTheCache)
{
    IM_CacheList *cached = cacheList("gen");
    runChain(make<EXEC_Gen>(W, H), cached, H);
    ASSERT_EQ(cached->getNumEntries(), 1);

    uint64_t alone = 0, withUnused = 0;
    {
        EXEC_ProcessList plist;
        plist.addOp(make<EXEC_Gen>(W, H));
        plist.setResultRegion(IM_Region(W, H));
        ASSERT_TRUE(plist.plan(alone));
    }
    EXEC_ProcessList plist;
    EXEC_ProcessNode *unused = plist.addOp(make<EXEC_Gen>(W, H));
    unused->setCache(cached, IM_Context(UT_Frame(1.0f)));
    plist.addOp(make<EXEC_Gen>(W, H));
    plist.setResultRegion(IM_Region(W, H));
    ASSERT_TRUE(plist.plan(withUnused));
    EXPECT_EQ(withUnused, alone);
    EXPECT_TRUE(unused->getCachedImages().empty());
    EXPECT_TRUE(unused->getReuseImages().empty());
}

// The cache depth limits which cache-carrying steps store their results.
TEST_F(EXECRun, CacheDepthLimitsStoring)
{
    struct Case
    {
        int depth;
        int entries[3];
    } cases[] = {{-1, {1, 1, 1}}, {0, {0, 0, 0}}, {1, {0, 0, 1}}, {2, {0, 1, 1}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.depth);
        IM_CacheList *lists[3] = {cacheList("a"), cacheList("b"), cacheList("c")};
        EXEC_ProcessList plist;
        EXEC_ProcessNode *s = plist.addOp(make<EXEC_Gen>(W, H));
        s->setCache(lists[0], IM_Context());
        for (int i = 1; i < 3; ++i)
        {
            s = plist.addOp(make<EXEC_AddOne>(), s);
            s->setCache(lists[i], IM_Context());
        }
        plist.setCacheDepth(c.depth);
        plist.setResultRegion(IM_Region(W, H));
        uint64_t bytes = 0;
        ASSERT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lists[i]->getNumEntries(), c.entries[i]) << "step " << i;
    }
}

// A list's uncached frame keeps the results of that frame out of the image
// cache, not those of other frames (a look-ahead, a still), and the bytes
// computed are the same either way.
TEST_F(EXECRun, AnUncachedFrameStoresOnlyOtherFrames)
{
    std::vector<unsigned char> first;
    for (bool uncached : {false, true})
    {
        SCOPED_TRACE(uncached ? "frame 3 uncached" : "all cached");
        const float frames[3] = {3.0f, 4.0f, 3.0f};
        IM_CacheList *lists[3] = {cacheList("a"), cacheList("b"), cacheList("c")};
        EXEC_ProcessList plist;
        EXEC_ProcessNode *s = plist.addOp(make<EXEC_Gen>(W, H));
        s->setCache(lists[0], IM_Context(UT_Frame(frames[0])));
        for (int i = 1; i < 3; ++i)
        {
            s = plist.addOp(make<EXEC_AddOne>(), s);
            s->setCache(lists[i], IM_Context(UT_Frame(frames[i])));
        }
        if (uncached)
            plist.setUncachedFrame(UT_Frame(3.0f));
        plist.setResultRegion(IM_Region(W, H));
        uint64_t bytes = 0;
        ASSERT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lists[i]->getNumEntries(), uncached && frames[i] == 3.0f ? 0 : 1)
                << "step " << i;
        if (first.empty())
            first = bytesOf(plist);
        else
            EXPECT_EQ(bytesOf(plist), first);
    }
    EXPECT_EQ(first.size(), size_t(W * H));
}

// A failure, or an abort, in the second of five instructions ends the run
// there: end messages for it and every later one, nothing cached from it.
TEST_F(EXECRun, FailureOrAbortAtTheSecondInstruction)
{
    for (bool abort : {false, true})
    {
        SCOPED_TRACE(abort ? "abort" : "failure");
        EXEC_Receiver receivers[5];
        IM_CacheList *lists[5];
        EXEC_ProcessList plist;
        EXEC_ProcessNode *steps[5];
        EXEC_AddOne *second = make<EXEC_AddOne>();
        second->myHook = [abort]() {
            if (!abort)
                return false;
            EXEC_ProcessList::setStop();
            IM_Op::setAbort();
            return true;
        };
        for (int i = 0; i < 5; ++i)
        {
            IM_Op *op = i == 0 ? static_cast<IM_Op *>(make<EXEC_Gen>(W, H))
                        : i == 1 ? static_cast<IM_Op *>(second)
                                 : static_cast<IM_Op *>(make<EXEC_AddOne>());
            steps[i] = i == 0 ? plist.addOp(op) : plist.addOp(op, steps[i - 1]);
            lists[i] = cacheList("s");
            steps[i]->setCache(lists[i], IM_Context());
            steps[i]->addNotifyAddress(receivers[i].address());
        }
        plist.setResultRegion(IM_Region(W, H));
        uint64_t bytes = 0;
        ASSERT_TRUE(plist.plan(bytes));
        EXPECT_EQ(plist.execute(), steps[1]);
        deliver();
        const std::string b = "exec_notify execbegin 0", x = "exec_notify executing 0",
                          e = "exec_notify execend 0";
        EXPECT_EQ(receivers[0].myReceived, (std::vector<std::string>{b, x, e}));
        EXPECT_EQ(receivers[1].myReceived, (std::vector<std::string>{b, x, e}));
        for (int i = 2; i < 5; ++i)
            EXPECT_EQ(receivers[i].myReceived, (std::vector<std::string>{b, e}));
        EXPECT_EQ(lists[0]->getNumEntries(), 1);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(lists[i]->getNumEntries(), 0);
        EXEC_ProcessList::clearStop();
        IM_Op::clearAbort();
        errors();
    }
}

// An operation that refuses its input makes the list unplannable.
TEST_F(EXECRun, EmptyOrRefusingListsCannotBePlanned)
{
    uint64_t bytes = 7;
    EXEC_ProcessList empty;
    EXPECT_FALSE(empty.plan(bytes));

    EXEC_ProcessList plist;
    // A two-input operation given one input refuses its descriptors.
    plist.addOp(make<EXEC_Pair>(1, 1), plist.addOp(make<EXEC_Gen>(W, H)));
    plist.setResultRegion(IM_Region(W, H));
    EXPECT_FALSE(plist.plan(bytes));
}

} // namespace
