// The overlay registry with its toggle commands, the handle tables of
// overlay objects (press, drag and release by pick value, hovering with
// leave before enter) and which viewer notices reach the object's hooks.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayObject.h"
#include "IV_State.h"
#include "RE_Event.h"

#include "IV_TestSupport.h"

#include <string>
#include <vector>

namespace {

// The creator is looked up by name when the overlay is made, so it must already be registered
// under that name. Where two creators share a name, the overlay gets the first of them. The caller
// owns the result.
IV_Overlay *
makeOverlay(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new IV_Overlay(state, IV_OverlayCreator::find(name));
    overlay->setName(name);
    return overlay;
}

// Logs each table operation as "<what> <handle>:<sub-id>"; a press on
// handle 1 takes the pointer grab as the built-in objects do, one on
// handle 2 does not.
class TestObject : public IV_OverlayObject
{
public:
    // Each index covers one shape of the tables: 1 has a full set of press and hover operations, 2
    // can be pressed but has no drag or release of its own, and 3 has a hover entry whose
    // operations are all null. The template argument is spelled out where nullptr is passed, since
    // a null pointer gives no class to deduce.
    explicit TestObject(IV_State *state) : IV_OverlayObject(state)
    {
        setPressHandlers(1, &TestObject::press, &TestObject::drag, &TestObject::release);
        setPressHandlers<TestObject>(2, &TestObject::press, nullptr, nullptr);
        setHoverHandlers(1, &TestObject::enterH, &TestObject::moveH, &TestObject::leaveH);
        setHoverHandlers(2, &TestObject::enterH, &TestObject::moveH, &TestObject::leaveH);
        setHoverHandlers<TestObject>(3, nullptr, nullptr, nullptr);
    }
    // The three hooks log a bare word without a pick, so the notice test can compare the log with
    // a single string.
    void handleChanged() override { log.push_back("handle"); }
    void sizeChanged() override { log.push_back("size"); }
    void viewChanged() override { log.push_back("view"); }

    std::vector<std::string> log;

private:
    void note(const char *what, RE_Event &e)
    {
        // The numbers come from the event the operation receives, not from the one the test sent.
        // That is how "drag 1:7" can appear for a drag sent at 2:3: the event arrives with the
        // pressed pick in it.
        log.push_back(std::string(what) + " " + std::to_string(handleIndex(e)) + ":" +
                      std::to_string(pickSubId(e)));
    }
    void press(RE_Event &e)
    {
        note("press", e);
        // The grab decides where later drags go. With it they stay with the pressed handle;
        // without it a press on 2:5 followed by a drag at 1:6 logs "drag 1:6".
        if (handleIndex(e) == 1)
            setGrab(true);
    }
    void drag(RE_Event &e) { note("drag", e); }
    void release(RE_Event &e) { note("release", e); }
    void enterH(RE_Event &e) { note("enter", e); }
    void moveH(RE_Event &e) { note("move", e); }
    void leaveH(RE_Event &e) { note("leave", e); }
};

class IVOverlays : public IV_StateFixture
{
protected:
    void TearDown() override
    {
        // The object was built on the fixture's state, so it has to go before the base class tears
        // down. Tests that make no object leave the pointer null, and the reset does nothing.
        object.reset();
        IV_StateFixture::TearDown();
    }
    // The position is the same for all events; only the type and the pick value tell them apart.
    RE_Event event(int type, int handle, int sub)
    {
        RE_Event e(MSG_Address(), type, nullptr, 0, 5, 5);
        // An index of 0x80 or more sets the top bit, so the value turns negative as an int.
        // PickValueBits checks that it reads back unchanged as unsigned.
        e.setData(int(IV_OverlayObject::makePick(handle, sub)));
        return e;
    }
    // Dereferences the object, so a test must create it first.
    void send(int type, int handle, int sub)
    {
        RE_Event e = event(type, handle, sub);
        switch (type)
        {
        case RE_Event::ENTER: object->enter(e); break;
        case RE_Event::LEAVE: object->leave(e); break;
        case RE_Event::MOTION: object->mouseMove(e); break;
        case RE_Event::LEFT_PRESS: object->leftPress(e); break;
        case RE_Event::LEFT_RELEASE: object->leftRelease(e); break;
        // DRAG ends up here because it matches none of the cases above.
        default: object->leftDrag(e); break;
        }
    }
    std::unique_ptr<TestObject> object;
};

// A marker for send() alone; it must stay different from the event types in its switch.
const int DRAG = -1;

} // namespace

TEST_F(IVOverlays, RegistryListsBothOfOneNameAndFindsTheFirst)
{
    // With nothing registered the list is null rather than empty. This also relies on earlier
    // tests having taken their creators out again.
    EXPECT_EQ(IV_OverlayCreator::getCreators(), nullptr);
    EXPECT_EQ(IV_OverlayCreator::find("roi"), nullptr);
    IV_OverlayCreator a("Display ROI", "roi", makeOverlay);
    // Shares its name with the first but not its label. Command names are built from the label, so
    // both commands can be registered.
    IV_OverlayCreator b("Display ROI Again", "roi", makeOverlay);
    IV_OverlayCreator c("Display Active Area", "activearea", makeOverlay, false, true);
    IV_OverlayCreator::registerCommand(&a);
    IV_OverlayCreator::registerCommand(&b);
    IV_OverlayCreator::registerCommand(&c);

    ASSERT_NE(IV_OverlayCreator::getCreators(), nullptr);
    EXPECT_EQ(IV_OverlayCreator::getCreators()->size(), 3u);
    EXPECT_EQ(IV_OverlayCreator::find("roi"), &a);
    EXPECT_EQ(IV_OverlayCreator::find("activearea"), &c);
    EXPECT_EQ(IV_OverlayCreator::find(nullptr), nullptr);
    // Only a whole name matches, not the start of one.
    EXPECT_EQ(IV_OverlayCreator::find("ro"), nullptr);

    CMD_Command *command = IV_OverlayCreator::findCommand(&c);
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->getName(), "Toggle Overlay Display Active Area");
    EXPECT_STREQ(command->getCommandText(), "iv_action overlay_toggle {activearea}");
    ASSERT_EQ(command->getNumContextItems(), 1);
    EXPECT_STREQ(command->getContextItem(0), "Image Viewer");

    // The creator makes a named overlay of its own type.
    std::unique_ptr<IV_Overlay> overlay(c.create(nullptr, state.get()));
    ASSERT_TRUE(overlay);
    EXPECT_STREQ(overlay->getOverlayName(), "activearea");
    // Holds because makeOverlay finds this creator in the registry, so the check must come before
    // the creators are unregistered.
    EXPECT_EQ(overlay->getCreator(), &c);
    EXPECT_TRUE(overlay->attachSource(nullptr));

    // Taking the first out leaves the second to be found; the command
    // stays. The registry goes with the last creator.
    IV_OverlayCreator::unregister(&a);
    EXPECT_EQ(IV_OverlayCreator::find("roi"), &b);
    EXPECT_NE(IV_OverlayCreator::findCommand(&a), nullptr);
    // The registry hands out the addresses of these local objects, so they are taken out before
    // they go out of scope.
    IV_OverlayCreator::unregister(&b);
    IV_OverlayCreator::unregister(&c);
    EXPECT_EQ(IV_OverlayCreator::getCreators(), nullptr);
    // Unregistering a creator leaves its command in the manager, so the commands are removed by
    // name to keep them from clashing with later tests.
    for (IV_OverlayCreator *gone : {&a, &b, &c})
        CMD_Manager::get()->unregisterCommand("", gone->getCommandName().buffer());
}

TEST_F(IVOverlays, RefusedCommandStillRegistersTheCreator)
{
    IV_OverlayCreator a("Same", "one", makeOverlay);
    IV_OverlayCreator b("Same", "two", makeOverlay);
    IV_OverlayCreator::registerCommand(&a);
    testing::internal::CaptureStdout();
    IV_OverlayCreator::registerCommand(&b);
    std::string out = testing::internal::GetCapturedStdout();
    // Searches for the line instead of comparing the whole output, so other text printed around it
    // does no harm.
    EXPECT_NE(out.find("Unable to register iv command 'Toggle Overlay Same'\n"),
              std::string::npos);
    EXPECT_EQ(IV_OverlayCreator::find("two"), &b);
    IV_OverlayCreator::unregister(&a);
    IV_OverlayCreator::unregister(&b);
    // One call is enough, as the second registration of this command name was refused.
    CMD_Manager::get()->unregisterCommand("", "Toggle Overlay Same");
}

TEST_F(IVOverlays, HandleDispatchByPickValue)
{
    // Each case starts from a fresh object: events (type, handle, sub-id)
    // and the operations they reach.
    struct
    {
        const char *what;
        std::vector<std::vector<int>> events;
        std::vector<std::string> expected;
    } cases[] = {
        {"a drag after leaving the pressed handle still reaches it",
         {{RE_Event::LEFT_PRESS, 1, 7}, {DRAG, 2, 3}, {DRAG, 0, 0}},
         {"press 1:7", "drag 1:7", "drag 1:7"}},
        {"hover moves leave the old pick before entering the new",
         {{RE_Event::ENTER, 1, 4}, {RE_Event::MOTION, 1, 4}, {RE_Event::MOTION, 2, 9},
          {RE_Event::LEAVE, 2, 9}},
         {"enter 1:4", "move 1:4", "leave 1:4", "enter 2:9", "leave 2:9"}},
        {"index 0, an index past the tables and empty operations do nothing",
         {{RE_Event::ENTER, 0, 1}, {RE_Event::MOTION, 200, 1}, {RE_Event::MOTION, 3, 1},
          {RE_Event::LEFT_PRESS, 0, 1}, {DRAG, 0, 1}, {RE_Event::LEFT_RELEASE, 0, 1},
          {RE_Event::LEFT_PRESS, 255, 1}, {DRAG, 255, 1}},
         {}},
        {"a release works the hover out again from where it happens",
         {{RE_Event::ENTER, 1, 1}, {RE_Event::LEFT_PRESS, 1, 1}, {RE_Event::MOTION, 2, 2},
          {RE_Event::LEAVE, 2, 2}, {RE_Event::LEFT_RELEASE, 2, 2}},
         {"enter 1:1", "press 1:1", "release 1:1", "leave 1:1", "enter 2:2"}},
        {"hovering waits while a pressed handle holds the grab",
         {{RE_Event::LEFT_PRESS, 1, 3}, {RE_Event::MOTION, 2, 2}, {RE_Event::LEAVE, 2, 2},
          {RE_Event::ENTER, 2, 2}},
         {"press 1:3"}},
        {"a drag without the grab goes to the handle under the pointer",
         {{RE_Event::LEFT_PRESS, 2, 5}, {DRAG, 1, 6}},
         {"press 2:5", "drag 1:6"}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        object = std::make_unique<TestObject>(state.get());
        for (const std::vector<int> &e : c.events)
            send(e[0], e[1], e[2]);
        // Order and absence both count. In the release case, the motion and leave at 2:2 log
        // nothing while 1:1 holds the grab; the release then goes to 1:1, followed by "leave 1:1"
        // and "enter 2:2".
        EXPECT_EQ(object->log, c.expected);
        // Some cases end without a release and still hold the grab. It is dropped here so that the
        // next case does not start with the old object grabbing.
        if (UI_Feel::getGrabFeel() == object.get())
            object->setGrab(false);
    }
}

TEST_F(IVOverlays, PickValueBits)
{
    RE_Event e = event(RE_Event::MOTION, 0xab, 0x123456);
    // The handle index fills the top 8 bits and the sub-id the lower 24: 0xab and 0x123456 give
    // 0xab123456.
    EXPECT_EQ(IV_OverlayObject::pickValue(e), 0xab123456u);
    EXPECT_EQ(IV_OverlayObject::handleIndex(e), 0xab);
    EXPECT_EQ(IV_OverlayObject::pickSubId(e), 0x123456);
    // The index is read as unsigned, so the highest one gives 255 and not -1.
    EXPECT_EQ(IV_OverlayObject::handleIndex(0xff000001u), 255);
}

TEST_F(IVOverlays, ViewerNoticesReachTheHooks)
{
    object = std::make_unique<TestObject>(state.get());
    struct
    {
        int type;
        // The one hook expected to run, or null when the notice must leave the log empty.
        const char *hook;
    } cases[] = {
        {IV_Notify::SOURCE_CHANGED, "view"},   {IV_Notify::CURRENT_TIME, "view"},
        {IV_Notify::NEW_SOURCE, "handle"},     {IV_Notify::IMAGE_PAN, "size"},
        {IV_Notify::VIEWER_SIZE, "size"},      {IV_Notify::ZOOM_FACTOR, "size"},
        {IV_Notify::SCALE_FACTOR, "size"},     {IV_Notify::PIXEL_RATIO_MODE, "size"},
        {IV_Notify::WIPE_TYPE, nullptr},       {IV_Notify::WIPE_VALUE, nullptr},
        {IV_Notify::CONVERTED_IMAGE, nullptr},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.type);
        // One object serves all cases, so the log is emptied before each notice.
        object->log.clear();
        IV_Notify msg(state->getAddress(), c.type);
        EXPECT_EQ(object->handleMessage(&msg), nullptr);
        if (c.hook)
            EXPECT_EQ(object->log, std::vector<std::string>{c.hook});
        else
            EXPECT_TRUE(object->log.empty());
    }
    // The state's own setters reach the object as a listener.
    object->log.clear();
    // The test never adds the object as a listener itself; constructing it on the state is enough
    // for the notice to arrive, and it runs the size hook exactly once.
    state->setImagePan(10, 4);
    EXPECT_EQ(object->log, std::vector<std::string>{"size"});
    object->log.clear();
    state->setWipeType(4);
    EXPECT_TRUE(object->log.empty());
}
