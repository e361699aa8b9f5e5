#include "EXEC_Instr.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "IM_BitDepth.h"
#include "IM_Color.h"
#include "IM_KeepImg.h"
#include "IM_OpRun.h"
#include "IM_Slice.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const int W = 24, H = 61;

class EXECSliceTogether : public EXEC_RunFixture
{
};

// A constant colour that counts its prepares and starts and records the
// rows it fills; the start numbered failAt fails.
class CountingFill : public IM_Color
{
public:
    CountingFill()
    {
        setResultDesc(IM_ImgDesc(IM_Region(W, H), IM_BitDepth::UINT8, 1));
        setValues(std::vector<float>{40.0f / 255.0f});
    }
    bool prepare() override
    {
        ++myPrepares;
        return IM_Color::prepare();
    }
    bool startRun(IM_OpRun &run) override
    {
        if (++myStarts == myFailAt)
        {
            error(ERR_TEXT, "refused band");
            return false;
        }
        return IM_Color::startRun(run);
    }
    bool processRun(const IM_OpRun &run, int lastLine, int firstLine) override
    {
        {
            std::lock_guard<std::mutex> lock(myLock);
            for (int y = firstLine; y <= lastLine; ++y)
                ++myFilled[size_t(y)];
        }
        return IM_Color::processRun(run, lastLine, firstLine);
    }

    std::atomic<int> myPrepares{0};
    std::atomic<int> myStarts{0};
    int myFailAt = 0;
    std::mutex myLock;
    std::vector<int> myFilled = std::vector<int>(size_t(H), 0);
};

// Bands whose every use runs over the pixels of the one below go level by
// level, so that the fills of all bands are one job of the pool: one
// prepare, every row filled once, and the bytes of the whole plan. A band
// that holds a second image does not (the bands would hold all of theirs
// at once): each band's fill is then a run of its own.
TEST_F(EXECSliceTogether, InPlaceBandsFillInOneJob)
{
    for (bool inPlace : {true, false})
        for (int bands : {1, 2, 5})
        {
            SCOPED_TRACE(testing::Message() << (inPlace ? "in place, " : "copying, ") << bands);
            CountingFill *fill = make<CountingFill>();
            EXEC_AddOne *add = make<EXEC_AddOne>();
            add->myInPlace = inPlace;
            IM_KeepImg *keep = make<IM_KeepImg>();
            EXEC_ProcessList list;
            EXEC_ProcessNode *s = list.addOp(add, list.addOp(fill));
            list.addOp(keep, s);
            list.setResultRegion(IM_Region(W, H));
            if (bands > 1)
            {
                list.insertSlice(s);
                auto slice = *list.getSlices().begin();
                slice.first->setInputs(std::vector<EXEC_ProcessNode *>(size_t(bands), s));
                slice.second->setSliceCount(bands);
            }
            uint64_t peak = 0;
            ASSERT_TRUE(list.plan(peak));
            ASSERT_EQ(list.execute(), nullptr);
            EXPECT_EQ(errors(), "");

            EXPECT_EQ(fill->myPrepares, bands > 1 && !inPlace ? bands : 1);
            EXPECT_EQ(fill->myStarts, bands);
            EXPECT_EQ(fill->myFilled, std::vector<int>(size_t(H), 1));
            EXPECT_EQ(add->myRows, H);
            std::unique_ptr<IM_Img> kept(keep->getImage("kept"));
            ASSERT_NE(kept, nullptr);
            ASSERT_EQ(kept->getWindow(), IM_Region(W, H));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(*static_cast<unsigned char *>(kept->getPixelAddr(x, y)), 41)
                        << x << "," << y;
        }
}

// A band refused at its start fails the fill's step before any band is
// filled, with the band's error.
TEST_F(EXECSliceTogether, RefusedBandFailsTheStep)
{
    CountingFill *fill = make<CountingFill>();
    fill->myFailAt = 3;
    EXEC_AddOne *add = make<EXEC_AddOne>();
    add->myInPlace = true;
    EXEC_ProcessList list;
    EXEC_ProcessNode *f = list.addOp(fill);
    EXEC_ProcessNode *s = list.addOp(add, f);
    list.addOp(make<IM_KeepImg>(), s);
    list.setResultRegion(IM_Region(W, H));
    list.insertSlice(s);
    auto slice = *list.getSlices().begin();
    slice.first->setInputs(std::vector<EXEC_ProcessNode *>(4, s));
    slice.second->setSliceCount(4);
    uint64_t peak = 0;
    ASSERT_TRUE(list.plan(peak));
    EXPECT_EQ(list.execute(), f);
    EXPECT_EQ(errors(), "refused band");
    EXPECT_EQ(fill->myFilled, std::vector<int>(size_t(H), 0));
    EXPECT_EQ(add->myRows, 0);
}

} // namespace
