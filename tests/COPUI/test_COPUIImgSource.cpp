// A node's output as an image source: the description cache and the
// out-of-date notices made of the node's notifications.

#include "COPUI_ImgSource.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "IS_Notify.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_BlocType.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifySampleRange.h"
#include "PJ_Project.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes the image source's notices as "type first..last".
struct TEST_Viewer
{
    TEST_Viewer() : myInterface(this) {}
    ~TEST_Viewer() { myInterface.clearOwner(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        auto *note = dynamic_cast<IS_Notify *>(msg);
        // Messages of other kinds are ignored, so seen holds only the image source's own notices.
        if (!note)
            return nullptr;
        // The type is used as an index, so this order has to match the values of the first four
        // IS_Notify types. Higher values become "other".
        const char *names[] = {"outofdate", "continuous", "cvt", "name"};
        std::string text = note->getType() < 4 ? names[note->getType()] : "other";
        // Only types up to SRC_CONTINUOUS are written with their range, as in "outofdate 2..5".
        // The others are noted by name alone, as in "name".
        if (note->getType() <= IS_Notify::SRC_CONTINUOUS)
            text += " " + std::to_string(int(note->getRange().getStart())) + ".." +
                    std::to_string(int(note->getRange().getLast()));
        seen.push_back(text);
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    std::vector<std::string> seen;
    MSG_OwnedInterface<TEST_Viewer> myInterface;
};

class COPUIImgSource : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        p = project(newProject());
        node = dynamic_cast<COP_TestSource *>(p->getNetwork()->createChild("plate", "a"));
        ASSERT_TRUE(node);
        source = std::make_unique<COPUI_ImgSource>(node);
        // Made once the message system is up, so that it has an address.
        watcher = std::make_unique<TEST_Viewer>();
        source->addListener(watcher->address());
    }
    void TearDown() override
    {
        // The source goes before the watcher it notifies, and both go before the base fixture is
        // torn down.
        source.reset();
        watcher.reset();
        COPUI_Fixture::TearDown();
    }
    // A notice of the node, delivered to the source alone.
    void deliver(MSG_Message &&msg)
    {
        // The message is a temporary of the caller, so it has to be delivered before this returns.
        // sendToTargets does that, whereas a queued message would be gone by the time it was
        // dispatched.
        msg.addTarget(source->getAddress());
        MSG_Queue::sendToTargets(&msg);
    }
    void bloc(int code, int type)
    {
        deliver(OP_NotifyBloc(node->getAddress(), code, node->getAddress(), type, nullptr));
    }
    void outOfDate(float first, float last)
    {
        UT_FrameRange range;
        // Both ends belong to the range: outOfDate(2, 5) is noted as "outofdate 2..5".
        range.setStartEnd(UT_Frame(first), UT_Frame(last));
        deliver(OP_NotifySampleRange(node->getAddress(), OP_NOTIFY_OUT_OF_DATE,
                                     node->getAddress(), range, 0));
    }

    PJ_Project *p = nullptr;
    COP_TestSource *node = nullptr;
    std::unique_ptr<TEST_Viewer> watcher;
    std::unique_ptr<COPUI_ImgSource> source;
    std::vector<std::string> &seen() { return watcher->seen; }
};

TEST_F(COPUIImgSource, OneQueryPerContext)
{
    EXPECT_STREQ(source->getName(), "a");
    IM_Context one(UT_Frame(1.0f)), two(UT_Frame(2.0f));
    IM_ImgDesc desc;
    ASSERT_TRUE(source->getImageDesc(desc, one));
    // 64 is the width the node starts with. The change to 8 below makes it visible whether an
    // answer comes from the cache or from the node.
    EXPECT_EQ(desc.getWindow().getWidth(), 64);
    // Asked again, the cached description answers, not the node.
    node->setDesc(IM_ImgDesc(IM_Region(8, 8), 0, 4));
    ASSERT_TRUE(source->getImageDesc(desc, one));
    EXPECT_EQ(desc.getWindow().getWidth(), 64);
    // Another context forgets the first (keep-many is off).
    ASSERT_TRUE(source->getImageDesc(desc, two));
    EXPECT_EQ(desc.getWindow().getWidth(), 8);
    EXPECT_EQ(source->getNumCached(), 1);
    source->setKeepMany(true);
    ASSERT_TRUE(source->getImageDesc(desc, one));
    // Asking for frame 2 had dropped the entry of frame 1, so the node is asked again and gives 8,
    // not the earlier 64. With keep-many on, frame 2 now stays cached as well.
    EXPECT_EQ(desc.getWindow().getWidth(), 8);
    EXPECT_EQ(source->getNumCached(), 2);

    // An out-of-date range drops what lies in it.
    outOfDate(2, 5);
    // Of the cached frames 1 and 2 only frame 2 lies in 2..5, so the entry of frame 1 survives.
    EXPECT_EQ(source->getNumCached(), 1);
    EXPECT_EQ(seen(), std::vector<std::string>{"outofdate 2..5"});
}

TEST_F(COPUIImgSource, BlocsAccumulateAndDragsAreContinuous)
{
    // The cases run one after another on the same source, so each has to close the blocs it opens,
    // or the next would start inside one.
    struct Case
    {
        const char *label;
        std::function<void()> steps;
        std::vector<std::string> seen;
    } cases[] = {
        {"two ranges in one bloc",
         [&] {
             // Inside a PARM bloc the ranges are held back and joined into one that spans both.
             // 1..10 and 20..30 become 1..30, with the gap 11..19 included, and one notice is sent
             // at the end.
             bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::PARM);
             outOfDate(1, 10);
             outOfDate(20, 30);
             EXPECT_TRUE(source->isInBloc());
             bloc(OP_NOTIFY_BLOC_END, OP_BlocType::PARM);
         },
         {"outofdate 1..30"}},
        {"a drag",
         [&] {
             // In a CONTINUOUS bloc each range is reported at once, as the span gathered so far:
             // 3..4, then 3..8. The end repeats the whole span as an ordinary out-of-date notice.
             bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::CONTINUOUS);
             outOfDate(3, 4);
             outOfDate(7, 8);
             bloc(OP_NOTIFY_BLOC_END, OP_BlocType::CONTINUOUS);
         },
         {"continuous 3..4", "continuous 3..8", "outofdate 3..8"}},
        {"a drag that changed nothing", [&] {
             // With no range gathered, the end still sends a notice, and it covers the widest
             // range, -1000000..1000000.
             bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::CONTINUOUS);
             bloc(OP_NOTIFY_BLOC_END, OP_BlocType::CONTINUOUS);
         },
         {"outofdate -1000000..1000000"}},
        {"other blocs do not count", [&] {
             // Here the range goes out as it came, and the end of the bloc adds no notice of its
             // own, unlike the end of the empty drag above.
             bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::LOCATION);
             outOfDate(5, 6);
             bloc(OP_NOTIFY_BLOC_END, OP_BlocType::LOCATION);
         },
         {"outofdate 5..6"}},
        {"enabled inside a bloc waits for its end", [&] {
             bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::PARM);
             // Enabling names no frames, so the widest range counts as out of date. Inside the
             // bloc the notice is held, which the empty list checks before the end is delivered.
             deliver(OP_Notify(node->getAddress(), OP_NOTIFY_ENABLED));
             EXPECT_TRUE(seen().empty());
             bloc(OP_NOTIFY_BLOC_END, OP_BlocType::PARM);
         },
         {"outofdate -1000000..1000000"}},
        {"disabled outside a bloc", [&] {
             deliver(OP_Notify(node->getAddress(), OP_NOTIFY_DISABLED));
         },
         {"outofdate -1000000..1000000"}},
        {"renamed", [&] { deliver(OP_Notify(node->getAddress(), OP_NOTIFY_NAME_CHANGED)); },
         {"name"}},
        {"another sender", [&] {
             // The sender here is an empty address and not the node's, so the source drops the
             // notice. The same notice sent by the node in an earlier case does get through.
             deliver(OP_Notify(MSG_Address(), OP_NOTIFY_DISABLED));
         },
         {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        seen().clear();
        c.steps();
        EXPECT_EQ(seen(), c.seen);
        EXPECT_FALSE(source->isInBloc());
    }
}

TEST_F(COPUIImgSource, ADeletedNodeIsLetGo)
{
    // The bloc is left open on purpose: no end follows, so the deletion notice itself has to reset
    // the bloc state.
    bloc(OP_NOTIFY_BLOC_BEGIN, OP_BlocType::PARM);
    deliver(OP_Notify(node->getAddress(), OP_NOTIFY_DELETED));
    // Only the notice is delivered and the node itself still exists, so it is the message that
    // makes the source drop its pointer. From then on each query has to cope with a null node.
    EXPECT_EQ(source->getNode(), nullptr);
    EXPECT_FALSE(source->isInBloc());
    EXPECT_EQ(source->getName(), nullptr);
    IM_ImgDesc desc;
    EXPECT_FALSE(source->getImageDesc(desc, IM_Context(UT_Frame(1.0f))));
    // Both stay uninitialised because the call is expected to fail, and they are not read
    // afterwards.
    int width, height;
    EXPECT_FALSE(source->getImageSize(width, height, IM_Context(UT_Frame(1.0f))));
    // The listeners hear nothing of the deletion, nor of the bloc that was cut short.
    EXPECT_TRUE(seen().empty());
}

} // namespace
