// The node overlay base: binding to the current buffer's node by type, the
// parameter request chosen for an edit, nudging in one undo step, the
// pairing of undo blocs, and a node deleted under an open overlay.

#include "CIV_HandleTestSupport.h"

#include "CIV_CopOverlay.h"
#include "CIV_Notify.h"
#include "CIV_OverlayObject.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IV_OverlayCreator.h"
#include "MSG_MessageFactory.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

namespace {

// A handle object that logs its nudges, the node each would write, and
// its redraw hooks.
class TestObject : public CIV_OverlayObject
{
public:
    using CIV_OverlayObject::CIV_OverlayObject;
    // Logs the step without calling the base or sending a request, so a nudge through the overlay
    // leaves only the overlay's own blocs in the recorder.
    void nudge(float dx, float dy) override
    {
        myNudges.emplace_back(dx, dy);
        // The node is read while the nudge runs, so the log shows what was bound at that moment,
        // not what is bound when the test compares.
        myNudgedNodes.push_back(getNode());
    }
    // Counts the call and then forwards to the base, so the handle still reacts to the change as
    // it would without the log.
    void viewChanged() override
    {
        ++myViewChanges;
        CIV_OverlayObject::viewChanged();
    }
    std::vector<std::pair<float, float>> myNudges;
    std::vector<OP_Node *> myNudgedNodes;
    int myViewChanges = 0;
};

// Counts node changes, so a test can tell a real change of node from a repeated attach that merely
// succeeds.
class TestOverlay : public CIV_CopOverlay
{
public:
    using CIV_CopOverlay::CIV_CopOverlay;
    void nodeChanged() override { ++myNodeChanges; }
    int myNodeChanges = 0;
};

// The viewer left at the state's own size.
class CIVOverlay : public CIV_HandleFixture<>
{
protected:
    CIVOverlay() : CIV_HandleFixture(0, 0) {}
    // Gives the recorded requests in order, each with its way of going in front, such as "send
    // op_action endbloc parm". One comparison then checks the kind, the order and the number of
    // requests.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto &entry : recorder.getEntries())
            out.push_back(std::string(entry.kind == COPUI_RequestRecorder::POST ? "post "
                                                                               : "send ") +
                          entry.text);
        return out;
    }

    // The second argument is the name an overlay is matched by: with a plate shown, the "plate"
    // creator's overlay attaches and the "transform" one refuses.
    IV_OverlayCreator plateCreator{"Plate", "plate", nullptr, true};
    IV_OverlayCreator transformCreator{"Transform", "transform", nullptr, true};
};

TEST_F(CIVOverlay, AttachBindsOnlyANodeOfItsType)
{
    TestOverlay overlay(state.get(), &transformCreator);
    EXPECT_STREQ(overlay.getOverlayName(), "transform");
    EXPECT_FALSE(overlay.attachSource(nullptr)) << "no node shown";
    state->setBufferNode(plate, 0);
    EXPECT_FALSE(overlay.attachSource(nullptr)) << "a node of another type";

    TestOverlay mine(state.get(), &plateCreator);
    EXPECT_TRUE(mine.attachSource(nullptr));
    EXPECT_EQ(mine.getNode(), plate);
    EXPECT_EQ(mine.myNodeChanges, 1);
    EXPECT_TRUE(mine.attachSource(nullptr));
    EXPECT_EQ(mine.myNodeChanges, 1) << "the same node again is no change";

    // A handle object made now is bound at once, to the current buffer's node.
    TestObject object(state.get());
    EXPECT_EQ(object.getNode(), plate);
    // Buffer 1 holds no node here, so the object has to drop the plate when it looks again; the
    // plate itself is still in buffer 0.
    state->setCurrentBuffer(1);
    object.handleChanged();
    EXPECT_EQ(object.getNode(), nullptr);
}

TEST_F(CIVOverlay, SetParmChoice)
{
    // "rotate" of a transform is animatable, "order" is not.
    struct Case
    {
        const char *parm;
        bool autoKey, animated, keyAtTime;
        const char *expected;  // null: nothing is sent
    };
    // With auto key on, an animatable parameter gets a key, unless one already sits at the edit
    // time, which is then set in place. With auto key off, an animated parameter can be changed
    // only where it has a key; between keys the edit is dropped. A parameter that is not
    // animatable is set plainly either way.
    const Case cases[] = {
        {"rotate", false, false, false, "setparm"},
        {"rotate", true, false, false, "addkeyparm"},
        {"rotate", true, true, true, "setparm"},
        {"rotate", true, true, false, "addkeyparm"},
        {"rotate", false, true, false, nullptr},
        {"rotate", false, true, true, "setparm"},
        {"order", true, false, false, "setparm"},
        {"order", false, false, false, "setparm"},
    };
    // The first key goes at frame 1, so an edit at frame 7 falls off the keys unless the case adds
    // a second one there.
    const UT_Frame t(7.0f);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.parm << ", auto key " << c.autoKey
                                          << ", animated " << c.animated << ", key at t "
                                          << c.keyAtTime);
        OP_Node *node = make("transform", "xf");
        PRM_Parm *parm = node->getParm(c.parm);
        ASSERT_NE(parm, nullptr);
        // The value's type follows the parameter: a float for "rotate", an integer for "order".
        const UT_Value value = std::string(c.parm) == "rotate" ? UT_Value(3.0f) : UT_Value(1);
        if (c.animated)
        {
            ASSERT_TRUE(parm->setKey(value, UT_Frame(1.0f), false));
        }
        if (c.animated && c.keyAtTime)
        {
            ASSERT_TRUE(parm->setKey(value, t, false));
        }
        // The node, auto key and time are in place before the object is made, because a handle
        // object binds to the current buffer's node as it is constructed.
        state->setBufferNode(node, 0);
        state->setAutoKey(c.autoKey, 0);
        state->setCurrentTime(t);
        TestObject object(state.get());
        recorder.clear();
        object.setParm(parm->getId(), value, t, true);
        if (c.expected)
        {
            ASSERT_EQ(recorder.getEntries().size(), 1u);
            const auto &entry = recorder.getEntries()[0];
            EXPECT_EQ(entry.kind, COPUI_RequestRecorder::SEND);
            // A search limited to position 0 is a prefix test. The space after the name keeps a
            // longer action name from matching.
            EXPECT_EQ(entry.text.rfind(std::string("op_action ") + c.expected + " ", 0), 0u)
                << entry.text;
            EXPECT_EQ(entry.target, node->getAddress());
            EXPECT_TRUE(object.canSetParm(parm->getId()));
        }
        else
        {
            EXPECT_TRUE(recorder.getEntries().empty());
            // The query has to agree with the edit: it is false in just the case where setParm
            // sends nothing.
            EXPECT_FALSE(object.canSetParm(parm->getId()));
        }
        // Each case has its own node, so keys set in one cannot change the choice in the next. The
        // buffer lets go of the node before it is deleted.
        state->setBufferNode(nullptr, 0);
        top->removeChild(node);
        node->notifyDeleted();
        delete node;
    }
}

TEST_F(CIVOverlay, NudgeIsOneUndoStep)
{
    TestOverlay overlay(state.get(), &plateCreator);
    // Both objects are made while no node is shown, so they start unbound; the nodes logged later
    // show that they follow the overlay's binding.
    auto *first = new TestObject(state.get());
    auto *second = new TestObject(state.get());
    overlay.addChild(first);
    overlay.addChild(second);

    std::unique_ptr<MSG_Message> up(MSG_MessageFactory::createMessage("ui_action nudge up true"));
    ASSERT_NE(up, nullptr);
    // Without a bound node no bloc goes out and nothing moves.
    delete overlay.handleMessage(up.get());
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_TRUE(first->myNudges.empty());

    state->setBufferNode(plate, 0);
    ASSERT_TRUE(overlay.attachSource(nullptr));
    delete overlay.handleMessage(up.get());
    // Two objects were nudged, yet there is one begin and one end, so a single undo takes back the
    // whole nudge.
    EXPECT_EQ(texts(), (std::vector<std::string>{"send op_action beginbloc parm",
                                                 "send op_action endbloc parm"}));
    // The flag "true" picks the large step of 4, upward being positive y. The single entry also
    // shows that the earlier, unbound nudge never arrived.
    EXPECT_EQ(first->myNudges, (std::vector<std::pair<float, float>>{{0.0f, 4.0f}}));
    EXPECT_EQ(second->myNudges, first->myNudges);
    // Every object's nudge writes the node the overlay holds.
    EXPECT_EQ(first->myNudgedNodes, (std::vector<OP_Node *>{plate}));
    EXPECT_EQ(second->myNudgedNodes, first->myNudgedNodes);

    std::unique_ptr<MSG_Message> left(
        MSG_MessageFactory::createMessage("ui_action nudge left false"));
    delete overlay.handleMessage(left.get());
    EXPECT_EQ(first->myNudges.back(), std::make_pair(-1.0f, 0.0f)) << "the small step";
}

TEST_F(CIVOverlay, EveryBeginHasItsEndTheSameWay)
{
    state->setBufferNode(plate, 0);
    TestObject object(state.get());
    object.beginDragBloc(true, "translate");
    EXPECT_TRUE(object.isDragging());
    EXPECT_EQ(recorder.getBlocDepth(), 1);
    object.setParm(plate->getParm("size")->getId(), UT_Value(2.0f), UT_Frame(1.0f), true);
    // The end asked for the other way still goes as the begin went.
    object.endDragBloc(false);
    EXPECT_FALSE(object.isDragging());
    EXPECT_EQ(recorder.getBlocDepth(), 0);
    // The three are the begin, the parameter change and the end.
    ASSERT_EQ(recorder.getEntries().size(), 3u);
    for (const auto &entry : recorder.getEntries())
        EXPECT_EQ(entry.kind, COPUI_RequestRecorder::SEND) << entry.text;
    EXPECT_EQ(recorder.getEntries()[1].blocDepth, 1) << "the change is inside the bloc";

    // A bloc left open when the object goes is closed with it.
    recorder.clear();
    {
        // The inner scope destroys the object with its bloc still open, so the end in the log can
        // only come from its destruction.
        TestObject other(state.get());
        other.beginBloc(0, false, "nudge");
    }
    EXPECT_EQ(texts(), (std::vector<std::string>{"post op_action beginbloc parm",
                                                 "post op_action endbloc parm"}));
    // An end without a begin sends nothing.
    recorder.clear();
    object.endBloc(0, true);
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(CIVOverlay, DeletedNodeLeavesTheOverlayIdle)
{
    state->setBufferNode(plate, 0);
    TestOverlay overlay(state.get(), &plateCreator);
    ASSERT_TRUE(overlay.attachSource(nullptr));
    // The id is taken while the plate exists, as the edit below is tried after its deletion.
    const PRM_Id size = plate->getParm("size")->getId();
    top->removeChild(plate);
    plate->notifyDeleted();
    delete plate;
    plate = nullptr;
    dispatch();
    EXPECT_EQ(overlay.getNode(), nullptr);
    recorder.clear();
    overlay.setParm(size, UT_Value(1.0f), UT_Frame(1.0f), true);
    overlay.nudge(1.0f, 0.0f);
    EXPECT_TRUE(recorder.getEntries().empty()) << "nothing is edited";
    // The test never empties buffer 0 itself, so this also shows that the state no longer offers
    // the deleted node.
    EXPECT_FALSE(overlay.attachSource(nullptr));
}

// Only the notices of the overlay's node count: its parameter blocs (type
// 0) open and close the overlay's bloc, another node's blocs and other
// types do not; its group replace tells the overlay that its node changed.
TEST_F(CIVOverlay, FollowsTheBlocsAndReplaceOfItsNode)
{
    state->setBufferNode(plate, 0);
    TestOverlay overlay(state.get(), &plateCreator);
    ASSERT_TRUE(overlay.attachSource(nullptr));
    const MSG_Address own = plate->getAddress();
    const MSG_Address other = top->getAddress();
    struct Step
    {
        const MSG_Address *sender;
        int code;
        int blocType;
        // The expected state after the step. It carries over from one step to the next, so the
        // order counts: the third step opens the bloc, the next two must leave it open, and the
        // last closes it.
        bool inBloc;
    } steps[] = {
        {&other, OP_NOTIFY_BLOC_BEGIN, 0, false}, {&own, OP_NOTIFY_BLOC_BEGIN, 1, false},
        {&own, OP_NOTIFY_BLOC_BEGIN, 0, true},    {&other, OP_NOTIFY_BLOC_END, 0, true},
        {&own, OP_NOTIFY_BLOC_END, 1, true},      {&own, OP_NOTIFY_BLOC_END, 0, false},
    };
    for (const Step &s : steps)
    {
        OP_NotifyBloc note(*s.sender, s.code, *s.sender, s.blocType, "edit");
        delete overlay.handleMessage(&note);
        EXPECT_EQ(overlay.isInBloc(), s.inBloc)
            << (s.sender == &own ? "own " : "other ") << s.code << " type " << s.blocType;
    }

    // The attach has already counted one change, so the checks compare with this count and not
    // with zero.
    const int before = overlay.myNodeChanges;
    OP_Notify elsewhere(other, OP_NOTIFY_GROUP_REPLACED);
    delete overlay.handleMessage(&elsewhere);
    EXPECT_EQ(overlay.myNodeChanges, before);
    OP_Notify replaced(own, OP_NOTIFY_GROUP_REPLACED);
    delete overlay.handleMessage(&replaced);
    // The node is the same as before, but its contents were replaced, so this counts as a change
    // where a second attach does not.
    EXPECT_EQ(overlay.myNodeChanges, before + 1);
    EXPECT_EQ(overlay.getNode(), plate);
}

TEST_F(CIVOverlay, AutoKeyChangeRedrawsHandles)
{
    state->setBufferNode(plate, 0);
    TestObject object(state.get());
    const int before = object.myViewChanges;
    state->setAutoKey(true, 0);
    // No messages are dispatched in between, so the redraw hook has to run within setAutoKey
    // itself, and just once.
    EXPECT_EQ(object.myViewChanges, before + 1);
}

} // namespace
