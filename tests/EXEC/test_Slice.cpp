#include "EXEC_Instr.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "IM_KeepImg.h"
#include "IM_Slice.h"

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

} // namespace
