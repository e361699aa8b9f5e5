// Containers and proxies without an X server: the owned child list, names
// and paths, the search for the next keyboard-entry feel, the layout
// object; and the road of device events posted to a container's window
// (its bookkeeping only, no X window), as the feels under them see them.

#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "OS_Time.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "UI_Container.h"
#include "UI_DNDDraw.h"
#include "UI_Event.h"
#include "UI_Layout.h"
#include "UI_Proxy.h"
#include "UI_TestSupport.h"
#include "UI_Value.h"
#include "UT_PopupHelpMgr.h"
#include "UT_CharString.h"

#include <gmock/gmock.h>

#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// Records every pointer and key operation as "name op x,y"; optionally
// accepts keyboard entry, drops and picks.
class LogFeel : public UI_Feel
{
public:
    LogFeel(Log &log, const char *name, int x, int y, int w, int h)
        : UI_Feel(nullptr, w, h), myLog(log), myName(name)
    {
        setGeometry(x, y, w, h);
    }

    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
    }
    void enter(RE_Event &e) override { note("enter", e), UI_Feel::enter(e); }
    void leave(RE_Event &e) override { note("leave", e), UI_Feel::leave(e); }
    void mouseMove(RE_Event &e) override { note("move", e), UI_Feel::mouseMove(e); }
    void leftPress(RE_Event &e) override { note("press", e), UI_Feel::leftPress(e); }
    void leftRelease(RE_Event &e) override { note("release", e), UI_Feel::leftRelease(e); }
    void leftDrag(RE_Event &e) override { note("drag", e); }
    void middlePress(RE_Event &e) override { note("mpress", e); }
    void middleRelease(RE_Event &e) override { note("mrelease", e); }
    bool handleKey(RE_Event *e) override
    {
        note("key", *e);
        return myUsesKeys;
    }
    UI_Feel *findNextFeel(UI_Feel *) override
    {
        return myEntry && isOpen() && isEnabled() ? this : nullptr;
    }
    UI_Feel *findPreviousFeel(UI_Feel *) override
    {
        return myEntry && isOpen() && isEnabled() ? this : nullptr;
    }
    UI_Feel *dragOver(const MSG_Address &, RE_Event &, UI_DNDDraw *) override
    {
        return myAcceptsDrops ? this : nullptr;
    }
    void dropped(const MSG_Address &, RE_Event &e) override { note("dropped", e); }
    UI_Feel *pickAccepts(const MSG_Address &, RE_Event &) override
    {
        return myAcceptsPicks ? this : nullptr;
    }
    void npPicked(const MSG_Address &, int phase) override
    {
        myLog.push_back(myName + " picked " + std::to_string(phase));
    }
    void npCanceled(const MSG_Address &) override { myLog.push_back(myName + " canceled"); }

    bool myUsesKeys = false;
    bool myEntry = false;
    bool myAcceptsDrops = false;
    bool myAcceptsPicks = false;
    int myModalEnds = 0;

private:
    void note(const char *op, const RE_Event &e)
    {
        myLog.push_back(myName + " " + op + " " + std::to_string(e.getX()) + ","
                        + std::to_string(e.getY()));
    }
    bool onEvent(UI_Event *event)
    {
        if (event->getType() == UI_Event::END_KEYBOARD_LOCK)
            ++myModalEnds;
        return false;
    }
    static const MSG_Handlers<LogFeel> theHandlers;

    Log &myLog;
    std::string myName;
};

const MSG_Handlers<LogFeel> LogFeel::theHandlers = {
    MSG_Handlers<LogFeel>::on<&LogFeel::onEvent>(UI_Event::getTable(),
                                                 UI_Event::END_KEYBOARD_LOCK),
};

// Places its children in a row, each at its requested size.
class RowLayout : public UI_Layout
{
public:
    void arrange(UI_Container &c) override
    {
        int x = 0;
        for (int i = 0; i < c.getNumChildren(); ++i)
        {
            UI_Feel *child = c.getChild(i);
            child->setGeometry(x, 0, child->getRequestedWidth(), child->getRequestedHeight());
            x += child->getRequestedWidth();
        }
        ++myArranges;
    }
    void getNaturalSize(UI_Container &c, int &w, int &h) override
    {
        w = h = 0;
        for (int i = 0; i < c.getNumChildren(); ++i)
        {
            w += c.getChild(i)->getRequestedWidth();
            h = std::max(h, c.getChild(i)->getRequestedHeight());
        }
    }
    int myArranges = 0;
};

class UIContainers : public UI_Fixture
{
};

// A top container with a window of its own at (100, 50) on the screen and
// two children side by side.
class UIRouting : public UI_Fixture
{
protected:
    void SetUp() override
    {
        UI_Fixture::SetUp();
        top.reset(new UI_Container(nullptr, nullptr, 200, 100));
        top->setPosition(100, 50);
        window = new RE_Window(top->getAddress(), nullptr);
        top->setWindow(window);
        a = new LogFeel(log, "A", 10, 10, 40, 30);
        b = new LogFeel(log, "B", 60, 10, 40, 30);
        top->addChild(a);
        top->addChild(b);
        top->setOpen(true);
        dispatch();
    }
    void TearDown() override
    {
        top.reset();
        UI_Fixture::TearDown();
    }
    // Posts an event of the top window, in its coordinates, and delivers it.
    void post(int type, int x, int y, unsigned state = 0)
    {
        auto *event = new RE_Event(MSG_Address(), type, window, state, x, y);
        top->getInterface().postMessage(event, top->getAddress());
        dispatch();
    }
    void key(int type, int x, int y)
    {
        auto *event = new RE_Event(MSG_Address(), type, window, 0, RE_Event::KeyForm(), 'a',
                                   'a', x, y, 0);
        top->getInterface().postMessage(event, top->getAddress());
        dispatch();
    }

    Log log;
    std::unique_ptr<UI_Container> top;
    RE_Window *window = nullptr;
    LogFeel *a = nullptr, *b = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// The child list

TEST_F(UIContainers, ChildList)
{
    Log log;
    UI_Container one(nullptr, nullptr, 100, 100), two(nullptr, nullptr, 100, 100);
    auto *f = new LogFeel(log, "f", 0, 0, 10, 10);
    auto *g = new LogFeel(log, "g", 0, 0, 10, 10);
    ASSERT_TRUE(one.addChild(f));
    ASSERT_TRUE(one.addChild(g));
    // Adding a feel of another container moves it.
    ASSERT_TRUE(two.addChild(f));
    EXPECT_FALSE(one.hasChild(f));
    EXPECT_EQ(one.getNumChildren(), 1);
    EXPECT_EQ(f->getParent(), &two);

    // Inserting at the count appends; the count itself is out of range.
    auto *h = new LogFeel(log, "h", 0, 0, 10, 10);
    ASSERT_TRUE(one.insertChild(one.getNumChildren(), h));
    EXPECT_EQ(one.getChild(1), h);
    EXPECT_EQ(one.getChild(2), nullptr);
    auto *first = new LogFeel(log, "first", 0, 0, 10, 10);
    ASSERT_TRUE(one.insertChild(0, first));
    int index = -1;
    EXPECT_TRUE(one.findChildIndex(h, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(one.findChildIndex(f, index));
    EXPECT_EQ(one.findChildByAddress(g->getAddress()), g);

    // A disabled container disables what it is given; enabling reaches all.
    one.setEnabled(false);
    auto *late = new LogFeel(log, "late", 0, 0, 10, 10);
    one.addChild(late);
    EXPECT_FALSE(late->isEnabled());
    EXPECT_FALSE(g->isEnabled());
    one.setEnabled(true);
    for (int i = 0; i < one.getNumChildren(); ++i)
        EXPECT_TRUE(one.getChild(i)->isEnabled());

    // removeChild keeps the feel; removeAllChildren deletes them.
    MSG_Address gAddress = g->getAddress(), hAddress = h->getAddress();
    EXPECT_TRUE(one.removeChild(g));
    EXPECT_FALSE(one.removeChild(g));
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_EQ(UI_Feel::castFromAddress(gAddress), g);
    one.removeAllChildren();
    EXPECT_EQ(one.getNumChildren(), 0);
    EXPECT_EQ(UI_Feel::castFromAddress(hAddress), nullptr);
    delete g;

    // A child deleted elsewhere leaves the list.
    auto *gone = new LogFeel(log, "gone", 0, 0, 10, 10);
    two.addChild(gone);
    delete gone;
    EXPECT_EQ(two.getNumChildren(), 1);
    EXPECT_EQ(two.getChild(0), f);

    // replaceChild puts the new feel in the old one's place and geometry.
    auto *r = new LogFeel(log, "r", 0, 0, 5, 5);
    f->setGeometry(3, 4, 10, 10);
    EXPECT_TRUE(two.replaceChild(f, r, true));
    EXPECT_EQ(two.getChild(0), r);
    EXPECT_EQ(r->getRequestedX(), 3);
    EXPECT_EQ(r->getRequestedWidth(), 10);
    EXPECT_EQ(f->getParent(), nullptr);
    EXPECT_FALSE(two.replaceChild(f, r, false));
    delete f;
}

TEST_F(UIContainers, LayoutObjectAndNaturalSize)
{
    Log log;
    auto *row = new RowLayout;
    UI_Container c(row, nullptr, 0, 0);
    c.addChild(new LogFeel(log, "a", 0, 0, 30, 10));
    c.addChild(new LogFeel(log, "b", 0, 0, 20, 15));
    c.layout();
    EXPECT_EQ(row->myArranges, 1);
    EXPECT_EQ(c.getRequestedWidth(), 50);
    EXPECT_EQ(c.getRequestedHeight(), 15);
    EXPECT_EQ(c.getChild(1)->getPlacedX(), 30);
    c.layout();
    EXPECT_EQ(row->myArranges, 1);     // still valid
    c.setLayout(row);
    EXPECT_TRUE(c.isLayoutValid());    // the same layout changes nothing

    // Without a layout: the bounding box of the children, from (0, 0) or
    // below it.
    UI_Container free(nullptr, nullptr, 0, 0);
    free.addChild(new LogFeel(log, "c", -5, 2, 10, 10));
    free.addChild(new LogFeel(log, "d", 20, 30, 10, 5));
    int w = 0, h = 0;
    free.getNaturalSize(w, h);
    EXPECT_EQ(w, 35);
    EXPECT_EQ(h, 35);
}

TEST_F(UIContainers, NamesAndPaths)
{
    UI_Container root(nullptr, nullptr, 10, 10);
    auto *unnamed = new UI_Container(nullptr, nullptr, 10, 10);
    auto *named = new UI_Container(nullptr, nullptr, 10, 10);
    root.setName("a");
    root.addChild(unnamed);
    unnamed->addChild(named);
    named->setName("b");
    UT_CharString path;
    EXPECT_TRUE(named->getPath(path, true));
    EXPECT_STREQ(path.buffer(), "/b");     // stops at the unnamed ancestor
    EXPECT_FALSE(unnamed->getPath(path, true));
    unnamed->setName("u");
    EXPECT_TRUE(named->getPath(path, true));
    EXPECT_STREQ(path.buffer(), "/a/u/b");
    EXPECT_TRUE(named->getInterfaceName(path));
    EXPECT_STREQ(path.buffer(), "/a/u/b");

    MSG_Address out;
    EXPECT_TRUE(root.findInterfaceChild({"u", "b"}, out));
    EXPECT_EQ(out, named->getAddress());
    EXPECT_TRUE(root.findInterfaceChild({}, out));
    EXPECT_EQ(out, root.getAddress());
    EXPECT_FALSE(root.findInterfaceChild({"u", "x"}, out));
}

TEST_F(UIContainers, FindNextFeelWraps)
{
    Log log;
    UI_Container top(nullptr, nullptr, 100, 100);
    auto *left = new UI_Container(nullptr, nullptr, 50, 50);
    auto *right = new UI_Container(nullptr, nullptr, 50, 50);
    top.addChild(left);
    top.addChild(right);
    auto *text = new LogFeel(log, "text", 0, 0, 10, 10);
    text->myEntry = true;
    auto *plain = new LogFeel(log, "plain", 0, 0, 10, 10);
    auto *start = new LogFeel(log, "start", 0, 0, 10, 10);
    left->addChild(text);
    right->addChild(plain);
    right->addChild(start);
    top.setOpen(true);

    // The only text field comes before the start: the search wraps to it.
    EXPECT_EQ(right->findNextFeel(start), text);
    EXPECT_EQ(left->findPreviousFeel(text), text);
    EXPECT_FALSE(top.isSearchGuard());
    text->setEnabled(false);
    EXPECT_EQ(right->findNextFeel(start), nullptr);
}

TEST_F(UIContainers, Proxies)
{
    UI_Container root(nullptr, nullptr, 100, 100);
    root.setName("a");
    auto *wrapped = new UI_Container(nullptr, nullptr, 50, 50);
    wrapped->setName("b");
    auto *proxy = new UI_Proxy(wrapped, nullptr, nullptr, 50, 50);
    root.addChild(proxy);

    // Children go into the wrapped container.
    Log log;
    auto *f = new LogFeel(log, "f", 0, 0, 10, 10);
    EXPECT_TRUE(proxy->addChild(f));
    EXPECT_EQ(f->getParent(), wrapped);
    EXPECT_EQ(proxy->getNumChildren(), 1);
    EXPECT_EQ(proxy->getChild(0), f);
    EXPECT_EQ(proxy->getChildren().size(), 1u);
    EXPECT_EQ(proxy->getChildren()[0], wrapped);

    // No level of its own: the proxy is named by its child.
    UT_CharString path;
    EXPECT_TRUE(proxy->getPath(path, true));
    EXPECT_STREQ(path.buffer(), "/a/b");
    EXPECT_TRUE(wrapped->getPath(path, true));
    EXPECT_STREQ(path.buffer(), "/a/b");
    wrapped->setName("");
    EXPECT_FALSE(proxy->getPath(path, true));

    // A deleted child is forgotten; the proxy's own count answers.
    delete wrapped;
    EXPECT_EQ(proxy->getChild(), nullptr);
    EXPECT_EQ(proxy->getNumChildren(), 0);

    // Stored for forwarding without joining the list.
    auto *other = new UI_Container(nullptr, nullptr, 10, 10);
    proxy->setChild(other, false);
    EXPECT_EQ(proxy->getChildren().size(), 0u);
    EXPECT_EQ(proxy->getNumChildren(), 0);
    EXPECT_EQ(proxy->getChild(), other);
    proxy->setChild(nullptr, false);
    delete other;
}

// ---------------------------------------------------------------------------
// Routing

// From A to B: A's leave and B's enter come before B's motion; each feel
// gets the event in its own coordinates.
TEST_F(UIRouting, EnterAndLeaveAsThePointerMoves)
{
    post(RE_Event::MOTION, 15, 20);
    post(RE_Event::MOTION, 65, 20);
    EXPECT_EQ(log, (Log{"A enter 5,10", "A move 5,10", "A leave 55,10", "B enter 5,10",
                        "B move 5,10"}));
    EXPECT_EQ(top->getLocatedFeel(), b);
    EXPECT_TRUE(b->isLocated());
    EXPECT_FALSE(a->isLocated());
}

// A release outside every child still reaches the pressed child; a second
// button's press and release are dropped meanwhile.
TEST_F(UIRouting, ButtonsStayWithThePressedFeel)
{
    post(RE_Event::LEFT_PRESS, 15, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::MIDDLE_PRESS, 15, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::MIDDLE_RELEASE, 15, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::MOTION, 300, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 300, 200);
    EXPECT_EQ(log, (Log{"A enter 5,10", "A press 5,10", "A drag 290,10", "A release 290,190"}));
    EXPECT_EQ(UI_Feel::getCurrentButton(), int(RE_Event::NONE));
}

// The later of two overlapping children is on top.
TEST_F(UIRouting, OverlapGoesToTheLaterChild)
{
    auto *c = new LogFeel(log, "C", 30, 10, 40, 30);
    top->addChild(c);
    top->layout();
    post(RE_Event::LEFT_PRESS, 40, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 40, 20);
    EXPECT_EQ(log, (Log{"C enter 10,10", "C press 10,10", "C release 10,10"}));
}

// A press on another feel takes the focus away, even when the press goes
// nowhere; with a keyboard lock every press goes to the holder, in its
// coordinates.
TEST_F(UIRouting, FocusAndKeyboardLock)
{
    a->setFocus(true);
    b->setEnabled(false);
    post(RE_Event::LEFT_PRESS, 65, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 65, 20);
    EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);
    EXPECT_EQ(log, Log{});      // the disabled feel is not found
    b->setEnabled(true);

    a->setKeyboardLock(true);
    post(RE_Event::LEFT_PRESS, 65, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 65, 20);
    EXPECT_EQ(log, (Log{"A press 55,10", "A release 55,10"}));
    a->setKeyboardLock(false);
}

// Keys: the modal feel gets them even when another feel has the focus;
// ending the modal state twice before the loop turns posts one notice.
TEST_F(UIRouting, ModalFeelGetsTheKeys)
{
    a->setModal(true);
    b->setFocus(true);
    key(RE_Event::KEY_PRESS, 65, 20);
    EXPECT_EQ(log, Log{"A key 55,10"});
    a->setModal(false);
    a->setModal(false);
    EXPECT_EQ(UI_Feel::getModalFeel(), a);      // until the notice arrives
    dispatch();
    EXPECT_EQ(a->myModalEnds, 1);
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
    log.clear();
    key(RE_Event::KEY_PRESS, 15, 20);
    EXPECT_EQ(log, Log{"B key -45,10"});
    b->setFocus(false);
}

// A feel that takes the modal state again before the notice of its end
// came through (a menu bar closing one menu and opening the next, as often
// as the arrows are pressed) keeps it and the keys when the notices
// arrive; an end asked for afterwards still ends it, and the end of a feel
// that another replaced does not take the other's.
TEST_F(UIRouting, ModalTakenAgainBeforeItsEndCameThroughStays)
{
    a->setModal(true);
    for (int i = 0; i < 3; ++i)
    {
        a->setModal(false);
        a->setModal(true);
    }
    dispatch();
    EXPECT_EQ(UI_Feel::getModalFeel(), a);
    key(RE_Event::KEY_PRESS, 65, 20);
    EXPECT_EQ(log, Log{"A key 55,10"});
    a->setModal(false);
    dispatch();
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);

    a->setModal(true);
    a->setModal(false);
    b->setModal(true);
    dispatch();
    EXPECT_EQ(UI_Feel::getModalFeel(), b);
    b->setModal(false);
    dispatch();
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
}

// A drop reaches the accepting feel; afterwards both drag cursors read -1,
// and the next drag gives -1 its defaults again.
TEST_F(UIRouting, DragAndDrop)
{
    b->myAcceptsDrops = true;
    post(RE_Event::LEFT_PRESS, 15, 20, RE_Event::LEFT_BUTTON);
    RE_Event start(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 5, 10);
    a->beginDrag(start, a->getAddress(), nullptr, nullptr, -1, 30);
    int accept = 0, reject = 0;
    UI_Feel::getDragCursors(accept, reject);
    EXPECT_EQ(accept, 23);
    EXPECT_EQ(reject, 30);
    EXPECT_EQ(UI_Feel::getGrabFeel(), a);
    post(RE_Event::MOTION, 70, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 70, 20);
    // The grab holder sees the pointer leave it; the target hears of the
    // drag in its coordinates, and the drop at the screen position.
    EXPECT_EQ(log, (Log{"A enter 5,10", "A press 5,10", "A leave 60,10", "B enter 10,10",
                        "B leave 10,10", "B dropped 170,70"}));
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_FALSE(a->isDragSource());
    UI_Feel::getDragCursors(accept, reject);
    EXPECT_EQ(accept, -1);
    EXPECT_EQ(reject, -1);
    a->beginDrag(start, a->getAddress(), nullptr, nullptr, -1, -1);
    UI_Feel::getDragCursors(accept, reject);
    EXPECT_EQ(accept, 23);
    EXPECT_EQ(reject, 24);
    a->cancelDrag(start);
}

// A press of another button than the one that began the pick cancels it,
// and the press then goes its usual way.
TEST_F(UIRouting, PickPressWithAnotherButtonCancels)
{
    b->myAcceptsPicks = true;
    RE_Event start(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 5, 10);
    a->beginPick(start, a->getAddress());
    EXPECT_TRUE(UI_Feel::isPickRunning());
    post(RE_Event::MIDDLE_PRESS, 65, 20, RE_Event::MIDDLE_BUTTON);
    EXPECT_FALSE(UI_Feel::isPickRunning());
    EXPECT_EQ(log, (Log{"B enter 5,10", "A canceled", "B mpress 5,10"}));

    // With the pick button: picked at press and release.
    log.clear();
    post(RE_Event::MIDDLE_RELEASE, 65, 20);
    a->beginPick(start, a->getAddress());
    post(RE_Event::LEFT_PRESS, 65, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 65, 20);
    EXPECT_EQ(log, (Log{"B mrelease 5,10", "A picked 3", "A picked 1"}));
    EXPECT_FALSE(UI_Feel::isPickRunning());
}

// "delete_me" from a child removes and deletes it; the container's entry
// for a located feel that is gone reads as none.
TEST_F(UIRouting, DeleteMeAndTheLocatedEntry)
{
    post(RE_Event::MOTION, 15, 20);
    EXPECT_EQ(top->getLocatedFeel(), a);
    MSG_Address gone = a->getAddress();
    a->requestDelete();
    dispatch();
    EXPECT_EQ(UI_Feel::castFromAddress(gone), nullptr);
    EXPECT_EQ(top->getNumChildren(), 1);
    EXPECT_EQ(top->getLocatedFeel(), nullptr);
    log.clear();
    post(RE_Event::MOTION, 65, 20);
    EXPECT_EQ(log, (Log{"B enter 5,10", "B move 5,10"}));
}

// Deleting the feel that holds the grab, the armed help feel, the drag
// source and the pick source leaves nothing of them in the shared state:
// the events that follow reach only living feels.
TEST_F(UIRouting, DeletedFeelsLeaveTheInputState)
{
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    UT_PopupHelpMgr::get()->addHelp("tag", "", "A's tip");
    a->setHelpTag("tag");
    post(RE_Event::MOTION, 15, 20);
    EXPECT_EQ(UI_Feel::getArmedHelpFeel(), a);
    a->setGrab(true);
    delete a;
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    EXPECT_EQ(UI_Feel::getArmedHelpFeel(), nullptr);
    EXPECT_FALSE(UI_Feel::isHelpTimerRunning());
    post(RE_Event::MOTION, 16, 20);
    post(RE_Event::MOTION, 65, 20);

    auto *c = new LogFeel(log, "C", 10, 10, 40, 30);
    top->addChild(c);
    RE_Event start(MSG_Address(), RE_Event::MOTION, nullptr, RE_Event::LEFT_BUTTON, 5, 10);
    b->myAcceptsDrops = true;
    c->beginDrag(start, c->getAddress(), nullptr, nullptr);
    delete c;
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);
    post(RE_Event::MOTION, 66, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 66, 20);

    auto *d = new LogFeel(log, "D", 10, 10, 40, 30);
    top->addChild(d);
    RE_Event pick(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 5, 10);
    d->beginPick(pick, d->getAddress());
    delete d;
    EXPECT_FALSE(UI_Feel::isPickRunning());
    post(RE_Event::LEFT_PRESS, 66, 20, RE_Event::LEFT_BUTTON);
    post(RE_Event::LEFT_RELEASE, 66, 20);
    EXPECT_EQ(top->getNumChildren(), 1);
    EXPECT_EQ(log.back(), "B release 6,10");
    UT_PopupHelpMgr::stop();
}

// Entering arms the nearest feel up the chain with a help tag and starts
// its timer; the nearest help text shows in the help-text value. A press
// cancels the timer, leaving disarms and clears the text; with help tags
// off nothing is armed.
TEST_F(UIRouting, HelpTagsArmAndCancel)
{
    ASSERT_TRUE(MSG_Timer::start());
    std::unique_ptr<UI_Value> text(new UI_Value(""));
    UI_Feel::setHelpTextValue(text.get());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    UT_PopupHelpMgr::get()->addHelp("top", "", "top tag");
    top->setHelpTag("top");
    b->setHelpText("b text");

    post(RE_Event::MOTION, 15, 20);
    EXPECT_EQ(UI_Feel::getArmedHelpFeel(), top.get());
    EXPECT_TRUE(UI_Feel::isHelpTimerRunning());
    EXPECT_STREQ(text->getString(), "");
    post(RE_Event::MOTION, 65, 20);
    EXPECT_EQ(UI_Feel::getArmedHelpFeel(), top.get());
    EXPECT_STREQ(text->getString(), "b text");
    post(RE_Event::LEFT_PRESS, 65, 20, RE_Event::LEFT_BUTTON);
    EXPECT_FALSE(UI_Feel::isHelpTimerRunning());
    post(RE_Event::LEFT_RELEASE, 65, 20);
    EXPECT_TRUE(UI_Feel::isHelpTimerRunning());

    // When the timer fires, the armed feel's tag shows at the pointer's
    // screen position; moving the pointer takes it away.
    static std::string shownTag;
    static int shownX, shownY;
    static Log *shownLog;
    shownLog = &log;
    UI_Feel::setHelpWindowMaker([](const char *tag, int x, int y, int) -> UI_Feel * {
        shownTag = tag;
        shownX = x;
        shownY = y;
        return new LogFeel(*shownLog, "tag", 0, 0, 10, 10);
    });
    OS_Time later;
    later.setToNow();
    later.add(5, 0);
    MSG_Timer::get()->setTestTime(later);
    MSG_Timer::get()->processEvents();
    dispatch();
    EXPECT_EQ(shownTag, "top tag");
    EXPECT_EQ(shownX, 165);
    EXPECT_EQ(shownY, 70);
    EXPECT_FALSE(UI_Feel::isHelpTimerRunning());
    post(RE_Event::MOTION, 66, 20);
    EXPECT_TRUE(UI_Feel::isHelpTimerRunning());     // a new delay
    UI_Feel::setHelpWindowMaker(nullptr);
    MSG_Timer::get()->clearTestTime();
    post(RE_Event::LEAVE, 250, 20);
    EXPECT_EQ(UI_Feel::getArmedHelpFeel(), nullptr);
    EXPECT_FALSE(UI_Feel::isHelpTimerRunning());
    EXPECT_STREQ(text->getString(), "");

    // A key whose text is empty, or that has no entry at all, gives no tip:
    // the feel keeps the key, and entering arms nothing.
    UT_PopupHelpMgr::get()->addHelp("empty", "", "");
    for (const char *key : {"empty", "no.such.key"})
    {
        SCOPED_TRACE(key);
        top->setHelpTag(key);
        EXPECT_EQ(top->getHelpTag(), nullptr);
        EXPECT_STREQ(top->getHelpKey(), key);
        post(RE_Event::MOTION, 15, 20);
        EXPECT_EQ(UI_Feel::getArmedHelpFeel(), nullptr);
        EXPECT_FALSE(UI_Feel::isHelpTimerRunning());
        post(RE_Event::LEAVE, 250, 20);
    }

    // The help text shown goes with its feel when the feel is deleted (a
    // deleted node's description does not stay in the status display).
    post(RE_Event::MOTION, 65, 20);
    EXPECT_STREQ(text->getString(), "b text");
    top->removeChild(b);
    delete b;
    b = nullptr;
    EXPECT_STREQ(text->getString(), "");

    UI_Feel::setHelpTextValue(nullptr);
    UT_PopupHelpMgr::stop();
    MSG_Timer::stop();
}

// What goes nowhere: events of another window are swallowed; a cursor
// request with no window above and a pick source without its two answers
// say that a subclass must supply them; closing a feel with the pointer
// inside gives it one leave at -1, -1; an event of type none stops the
// program.
TEST_F(UIRouting, MisdirectedRequests)
{
    RE_Window elsewhere(MSG_Address(), nullptr);
    RE_Event stray(MSG_Address(), RE_Event::LEFT_PRESS, &elsewhere, 0, 5, 5);
    delete a->handleMessage(&stray);
    EXPECT_EQ(log, Log{});

    UI_Feel lone(nullptr, 10, 10);
    testing::internal::CaptureStdout();
    lone.setCursor(3, lone.getAddress());
    lone.popCursor();
    RE_Event pick(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 1, 1);
    lone.beginPick(pick, lone.getAddress());
    RE_Event other(MSG_Address(), RE_Event::MIDDLE_PRESS, nullptr, 0, 1, 1);
    EXPECT_FALSE(lone.pickPress(other));
    EXPECT_FALSE(lone.beginPickRender(1, 1));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::MatchesRegex(
                             "Virtual member: UI_Feel::setCursor must be defined in file "
                             "lib/UI/UI_Feel,line [0-9]+\n"
                             "Virtual member: UI_Feel::popCursor must be defined in file "
                             "lib/UI/UI_Feel,line [0-9]+\n"
                             "Virtual member: UI_Feel::npCanceled must be defined in file "
                             "lib/UI/UI_Feel,line [0-9]+\n"
                             "beginPickRender: Warning NULL window: UI_Feel, parent = "
                             "[(]nil[)] [(]NONE[)]\n"));

    post(RE_Event::MOTION, 15, 20);
    log.clear();
    a->close();
    EXPECT_EQ(log, Log{"A leave -1,-1"});
    EXPECT_FALSE(a->isLocated());

    RE_Event none(MSG_Address(), RE_Event::NONE, nullptr, 0, 0, 0);
    EXPECT_DEATH((dup2(2, 1), b->handleMessage(&none)),
                 "File lib/UI/UI_Feel, line [0-9]+ should not have been reached:\n\tBad Device "
                 "Event Received!!!");
}
