/*
 * Tests what IM_Op gives to every operation: reference counts, default answers of its virtual
 * methods, the error table and the static image checks. Small ops derived from IM_Unary and
 * IM_Trinary fill in the required methods, so the base behaviour is what gets measured. The
 * fixture starts the module without worker threads and puts its own error list on the error
 * manager's stack. Failing calls write their text there, and messages() reads and clears it, so
 * each expected text belongs to one call.
 */
#include "IM_BitDepth.h"
#include "IM_Binary.h"
#include "IM_Img.h"
#include "IM_Trinary.h"
#include "IM_Unary.h"
#include "PI_HostFunctions.h"
#include "PI_Util.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::string
takeMessages(UT_ErrorList &list)
{
    UT_CharString text;
    list.getMessages(text);
    // The buffer can be null when there is no text, and building a std::string from null is
    // undefined.
    std::string s = text.buffer() ? text.buffer() : "";
    // Without this the next check would also see the errors of this one.
    list.clear();
    return s;
}

// Starts the module with a pool of the given size and collects the errors
// of the calling thread.
class IMOpFixture : public ::testing::Test
{
protected:
    // The module and its abort flag are static and survive a test, so both are reset before the
    // start. An ASSERT only leaves the function it stands in, so a failed start does not by itself
    // end the caller.
    void startModule(int workers)
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        IM_Op::clearAbort();
        ASSERT_TRUE(IM_Op::start(workers));
    }
    void SetUp() override { UT_ErrorMgr::get()->pushErrorList(&myErrors); }
    void TearDown() override
    {
        // Clears an abort that a test may have raised, so it does not carry over, and takes the
        // list off the stack while the fixture still owns it.
        IM_Op::stop();
        IM_Op::clearAbort();
        UT_ErrorMgr::get()->popErrorList();
    }
    std::string messages() { return takeMessages(myErrors); }

    UT_ErrorList myErrors;
};

class IMOp : public IMOpFixture
{
protected:
    void SetUp() override
    {
        IMOpFixture::SetUp();
        startModule(0);  // no worker threads: the caller runs every job
    }
};

std::atomic<int> theDeleted{0};

// Its destructor raises theDeleted, which lets a test see exactly when a reference call frees the
// op.
class CountedOp : public IM_Unary
{
public:
    ~CountedOp() override { ++theDeleted; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool processLines(int, int) override { return true; }
};

class ThreeInputs : public IM_Trinary
{
public:
    // Fixes the number of inputs, which DefaultSlots uses to check that two descriptions are too
    // few.
    int getNumInputs() const override { return 3; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool processLines(int, int) override { return true; }
};

// Bigger than the pool's largest class: served by the general heap.
class LargeOp : public CountedOp
{
public:
    char myPayload[4096] = {};
};

TEST_F(IMOp, ReferenceCounts)
{
    // Shared by the whole program, so it has to start from 0 here.
    theDeleted = 0;
    EXPECT_EQ(IM_Op::decRef(nullptr), 0);
    EXPECT_EQ(IM_Op::incRef(nullptr), 0);

    IM_Op *op = new CountedOp;
    EXPECT_EQ(op->getRefCount(), 1);
    EXPECT_EQ(IM_Op::incRef(op), 2);
    EXPECT_EQ(IM_Op::decRef(op), 1);
    // lowerRef takes a reference away without ever deleting, even at 0, while decRef deletes when
    // none is left. The count goes 1, 2, 1, 0, 0, and only the last decRef frees the op; the
    // pointer is dead after that.
    EXPECT_EQ(IM_Op::lowerRef(op), 0);
    EXPECT_EQ(theDeleted.load(), 0);
    EXPECT_EQ(IM_Op::lowerRef(op), 0);  // never below 0
    EXPECT_EQ(IM_Op::decRef(op), 0);     // a count of 0 deletes
    EXPECT_EQ(theDeleted.load(), 1);

    IM_Op *large = new LargeOp;
    IM_Op::decRef(large);
    EXPECT_EQ(theDeleted.load(), 2);
}

TEST_F(IMOp, DefaultSlots)
{
    // Lives on the stack, so it must not be passed to decRef, which would delete it.
    ThreeInputs op;
    EXPECT_EQ(op.combine(&op), nullptr);
    EXPECT_FALSE(op.isNoOp());
    EXPECT_TRUE(op.canCache());
    EXPECT_FALSE(op.canRunInPlace(0));
    EXPECT_TRUE(op.prepare());
    EXPECT_TRUE(op.finish(false));

    // The regions are appended, not replaced: the entry already there stays, and one copy of the
    // requested region follows for each of the three inputs.
    std::vector<IM_Region> needed = {IM_Region(1, 1)};
    EXPECT_TRUE(op.computeInputDescs(IM_Region(5, 6, 7, 8), needed));
    EXPECT_EQ(needed, (std::vector<IM_Region>{IM_Region(1, 1), IM_Region(5, 6, 7, 8),
                                              IM_Region(5, 6, 7, 8), IM_Region(5, 6, 7, 8)}));

    IM_ImgDesc a(IM_Region(4, 4), IM_BitDepth::UINT8, 3);
    a.setBackingColor({0.1f, 0.2f, 0.3f});
    IM_ImgDesc b(IM_Region(2, 2, 6, 6), IM_BitDepth::UINT16, 4);
    // A description of unknown depth must be left out of the merge. Its 8 channels and its offset
    // of -10 would show up in the result otherwise.
    IM_ImgDesc undetermined(IM_Region(50, 50, -10, -10), IM_BitDepth::UNKNOWN, 8);

    IM_ImgDesc result(IM_Region(1, 1), 2, 1);
    const IM_ImgDesc before = result;
    // Two descriptions for three inputs fail, and the result must be left untouched.
    EXPECT_FALSE(op.computeResultDesc({a, b}, result));
    EXPECT_EQ(result, before);
    ASSERT_TRUE(op.computeResultDesc({a, undetermined, b}, result));
    // The merge takes the deeper type and the larger channel count, and fills the first image's
    // colour with 0 for the fourth channel. The window is the box around both: 4 by 4 at (0, 0)
    // and 2 by 2 at (6, 6) span 8 by 8.
    EXPECT_EQ(result.getBitDepth(), IM_BitDepth::UINT16);
    EXPECT_EQ(result.getChannels(), 4);
    EXPECT_EQ(result.getBackingColor(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f}));
    EXPECT_EQ(result.getWindow(), IM_Region(8, 8, 0, 0));

    CountedOp one;
    ASSERT_TRUE(one.computeResultDesc({b}, result));
    EXPECT_EQ(result, b);
}

TEST_F(IMOp, ErrorTable)
{
    IM_Op::error(IM_Op::ERR_PLUGIN, "width", "blur");
    EXPECT_EQ(messages(), "Plugin Error: Invalid width in blur op");
    IM_Op::error(IM_Op::ERR_NEEDS_MIN_CHANNELS, "src", 1, 3);
    EXPECT_EQ(messages(), "Image src needs 1 or at least 3 channels");
    IM_Op::error(IM_Op::ERR_DISK_CACHE_FULL, "/tmp/x");
    EXPECT_EQ(messages(),
              "Unable to write to VONK temp disk cache file '/tmp/x'.\n"
              "This means the disk cache file system is full, you can:\n"
              "1) Set the environment variable VONK_TMPDIR to point to a\n"
              "   disk with more space.\n"
              "2) Make more space by removing some files on that file system.");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("IM", 0), "%s");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("IM", 25), "Plugin Error: Invalid %s in %s op");
    // The table ends at 25, and an index past it gives this text instead of reading beyond it.
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("IM", 26), "BAD ERROR INDEX");
    ASSERT_EQ(myErrors.getNumErrors(), 0);
    IM_Op::error(IM_Op::ERR_TEXT, "text");
    ASSERT_EQ(myErrors.getNumErrors(), 1);
    EXPECT_EQ(myErrors.getError(0)->getSeverity(), UT_Error::ABORT);
    EXPECT_STREQ(myErrors.getError(0)->getType().buffer(), "IM");
    myErrors.clear();
    // systemError takes its code from errno, which is set by hand to make the result predictable.
    errno = 2;
    IM_Op::systemError("opening");
    ASSERT_EQ(myErrors.getNumErrors(), 1);
    EXPECT_STREQ(myErrors.getError(0)->getType().buffer(), "System");
    EXPECT_EQ(myErrors.getError(0)->getCode(), 2);
    myErrors.clear();
}

TEST_F(IMOp, Checks)
{
    // "same" has the layout of a but its own pixels. The moved, deep and four images each differ
    // from a in one trait, while wide differs in size, depth and channels.
    IM_Img *a = IM_Img::create(IM_ImgDesc(IM_Region(4, 4), IM_BitDepth::UINT8, 3), "a");
    IM_Img *same = IM_Img::create(IM_ImgDesc(IM_Region(4, 4), IM_BitDepth::UINT8, 3), "same");
    IM_Img *moved = IM_Img::create(IM_ImgDesc(IM_Region(4, 4, 1, 0), IM_BitDepth::UINT8, 3), "m");
    IM_Img *wide = IM_Img::create(IM_ImgDesc(IM_Region(6, 4), IM_BitDepth::FLOAT32, 4), "w");
    IM_Img *deep = IM_Img::create(IM_ImgDesc(IM_Region(4, 4), IM_BitDepth::UINT16, 3), "d");
    IM_Img *four = IM_Img::create(IM_ImgDesc(IM_Region(4, 4), IM_BitDepth::UINT8, 4), "f");
    IM_Img *none = nullptr;

    struct Case { std::function<bool()> check; bool ok; const char *message; };
    // With a null image, the checks that compare two images fail silently, while those of a single
    // image report the same text as for a mismatch. checkSameLayout reports only the first
    // difference it meets. For checkInside, moved covers columns 1 to 4 and a ends at 3, so column
    // 4 sticks out.
    const Case cases[] = {
        {[&] { return IM_Op::checkNotNull("source", a); }, true, ""},
        {[&] { return IM_Op::checkNotNull("source", none); }, false, "Image source is NULL"},
        {[&] { return IM_Op::checkSameSize("A", "B", a, same); }, true, ""},
        {[&] { return IM_Op::checkSameSize("A", "B", a, wide); }, false, "Images A and B are not the same size"},
        {[&] { return IM_Op::checkSameSize("A", "B", a, none); }, false, ""},
        {[&] { return IM_Op::checkSameOffset("A", "B", a, moved); }, false, "Images A and B don't have the same offset"},
        {[&] { return IM_Op::checkInside("A", "B", a, wide); }, true, ""},
        {[&] { return IM_Op::checkInside("A", "B", moved, a); }, false, "Image A is not inside of image B"},
        {[&] { return IM_Op::checkInside("A", "B", none, a); }, false, ""},
        {[&] { return IM_Op::checkSameBitDepth("A", "B", a, deep); }, false, "Images A and B don't have the same bit depth"},
        {[&] { return IM_Op::checkSameChannels("A", "B", a, four); }, false, "Images A and B don't have the same number of channels"},
        {[&] { return IM_Op::checkSameLayout("A", "B", a, same); }, true, ""},
        {[&] { return IM_Op::checkSameLayout("A", "B", a, moved); }, false, "Images A and B don't have the same offset"},
        {[&] { return IM_Op::checkSameLayout("A", "B", a, deep); }, false, "Images A and B don't have the same bit depth"},
        {[&] { return IM_Op::checkSameLayout("A", "B", a, four); }, false, "Images A and B don't have the same number of channels"},
        {[&] { return IM_Op::checkSameLayout("A", "B", none, four); }, false, ""},
        {[&] { return IM_Op::checkBitDepth("mask", wide, IM_BitDepth::FLOAT32); }, true, ""},
        {[&] { return IM_Op::checkBitDepth("mask", a, IM_BitDepth::FLOAT32); }, false, "Image mask needs to be Float"},
        {[&] { return IM_Op::checkBitDepth("mask", none, IM_BitDepth::UINT8); }, false, "Image mask needs to be 8 bit"},
        {[&] { return IM_Op::checkChannels("src", four, 4); }, true, ""},
        {[&] { return IM_Op::checkChannels("src", a, 4); }, false, "Image src needs 4 channels"},
        {[&] { return IM_Op::checkChannelsEither("src", a, 1, 3); }, true, ""},
        {[&] { return IM_Op::checkChannelsEither("src", none, 1, 3); }, false, "Image src needs 1 or 3 channels"},
        {[&] { return IM_Op::checkMinChannels("src", four, 3); }, true, ""},
        {[&] { return IM_Op::checkMinChannels("src", a, 4); }, false, "Image src needs 4 channels"},
        {[&] { return IM_Op::checkMinChannels("src", none, 1); }, false, "Image src needs 1 channels"},
    };
    int index = 0;
    for (const Case &c : cases)
    {
        // Adds the row number to a failure, since all rows share the same two checks.
        SCOPED_TRACE(index++);
        EXPECT_EQ(c.check(), c.ok);
        EXPECT_EQ(messages(), c.message);
    }
    // Compares the pixel storage, not the layout: two images of equal layout do not count as the
    // same data.
    EXPECT_TRUE(IM_Op::sameData(a, a));
    EXPECT_FALSE(IM_Op::sameData(a, same));
    EXPECT_FALSE(IM_Op::sameData(a, none));
    // The checks captured these pointers by reference, so the images may only go after the loop
    // has run.
    for (IM_Img *img : {a, same, moved, wide, deep, four})
        delete img;
}

} // namespace
