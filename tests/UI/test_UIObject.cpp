// Toolkit objects: addresses and listeners, the immediate deletion notice,
// look-up by address, pool allocation; the event they exchange and the
// module's error reports.

#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "PREF_Manager.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UI_Object.h"
#include "UI_TestSupport.h"
#include "UT_CharString.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Records the deletion notices and the callbacks that reach it.
class Recorder : public UI_Object
{
public:
    void interestDeleted(UI_Object *deleted) override
    {
        myDeleted.push_back(deleted);
        UI_Object::interestDeleted(deleted);
    }
    void onEvent(UI_Event *event) { myCalled.push_back(event); }

    std::vector<UI_Object *> myDeleted;
    std::vector<UI_Event *> myCalled;
};

// Larger than the pool's limit: served by the heap.
class Big : public UI_Object
{
public:
    char myBytes[4000];
};

// A few sizes inside the pool's classes.
template <size_t N>
class Sized : public UI_Object
{
public:
    char myBytes[N];
};

class UIObject : public UI_Fixture
{
};

std::vector<MSG_Address>
listeners(const UI_Object &object)
{
    std::vector<MSG_Address> out;
    object.getInterface().getListeners(out);
    return out;
}

// Each listener hears of the deletion once, before delete returns, and a
// plain object that listened to the deleted one drops it from its own
// listeners; nothing is left in the queue.
TEST_F(UIObject, DeletionNotifiesEachListenerAtOnce)
{
    Recorder a, b, bystander;
    Recorder *gone = new Recorder;
    MSG_Address goneAddress = gone->getAddress();
    gone->addInterest(&a);
    gone->addInterest(&b);
    a.addInterest(gone);
    a.addInterest(&b);
    EXPECT_EQ(UI_Object::lookup(goneAddress), gone);

    delete gone;
    ASSERT_EQ(a.myDeleted.size(), 1u);
    EXPECT_EQ(a.myDeleted[0], gone);
    EXPECT_EQ(b.myDeleted.size(), 1u);
    EXPECT_TRUE(bystander.myDeleted.empty());
    EXPECT_EQ(listeners(a), std::vector<MSG_Address>{b.getAddress()});
    EXPECT_EQ(MSG_Queue::get()->getNumPending(), 0);
    EXPECT_EQ(UI_Object::lookup(goneAddress), nullptr);

    // removeInterest takes the listener out again.
    b.addInterest(&a);
    b.removeInterest(&a);
    EXPECT_TRUE(listeners(b).empty());
}

// An event with a callback calls it, whatever its type; a deletion notice
// without one goes to interestDeleted; any other event is ignored.
TEST_F(UIObject, EventsReachTheirHandler)
{
    Recorder target, source, watcher;
    target.addInterest(&watcher);
    UI_EventMethod onEvent = static_cast<UI_EventMethod>(&Recorder::onEvent);

    UI_Event open(&source, &target, onEvent, nullptr, UI_Event::OPEN, UI_NO_REASON);
    EXPECT_EQ(open.getSender(), source.getAddress());
    source.getInterface().sendMessage(&open, target.getAddress());
    ASSERT_EQ(target.myCalled.size(), 1u);
    EXPECT_EQ(target.myCalled[0], &open);

    UI_Event deletedWithCallback(&source, nullptr, onEvent, nullptr, UI_Event::DELETED,
                                 UI_NO_REASON);
    source.getInterface().sendMessage(&deletedWithCallback, target.getAddress());
    EXPECT_EQ(target.myCalled.size(), 2u);
    EXPECT_TRUE(target.myDeleted.empty());

    UI_Event change(source.getAddress());
    EXPECT_EQ(change.getType(), UI_Event::VALUE_CHANGE);
    EXPECT_EQ(change.getSubTypeTable(), &UI_Event::getTable());
    change.setSource(&watcher);
    change.setReason(UI_VALUE_CHANGED);
    source.getInterface().sendMessage(&change, target.getAddress());
    EXPECT_TRUE(target.myDeleted.empty());
    EXPECT_EQ(listeners(target), std::vector<MSG_Address>{watcher.getAddress()});

    // A message that is no event is not the object's business.
    UI_Action quit(source.getAddress(), UI_Action::QUIT);
    EXPECT_EQ(target.getInterface().queryMessage(&quit, target.getAddress()), nullptr);
    EXPECT_EQ(target.myCalled.size(), 2u);
    EXPECT_TRUE(target.myDeleted.empty());

    // Posted, the notice arrives on the queue's turn.
    UI_Event *notice = new UI_Event(source.getAddress(), &watcher, nullptr, nullptr, nullptr,
                                    UI_Event::DELETED, UI_NO_REASON);
    source.getInterface().postMessage(notice, target.getAddress());
    EXPECT_TRUE(target.myDeleted.empty());
    dispatch();
    ASSERT_EQ(target.myDeleted.size(), 1u);
    EXPECT_EQ(target.myDeleted[0], &watcher);
    EXPECT_TRUE(listeners(target).empty());
}

TEST_F(UIObject, LookupFindsOnlyToolkitObjects)
{
    ASSERT_TRUE(PREF_Manager::start());
    Recorder object;
    EXPECT_EQ(UI_Object::lookup(object.getAddress()), &object);
    EXPECT_EQ(UI_Object::lookup(PREF_Manager::get()->getAddress()), nullptr);
    EXPECT_EQ(UI_Object::lookup(MSG_Address()), nullptr);
    EXPECT_EQ(UI_Object::lookup(MSG_Address(0xfffffff0u)), nullptr);
    UT_CharString name;
    EXPECT_FALSE(object.getInterfaceName(name));
    PREF_Manager::stop();
}

// Objects of every size come from the pool aligned for any type; one above
// its limit comes from the heap and goes back there through the base.
TEST_F(UIObject, PoolAndHeapAllocation)
{
    std::vector<UI_Object *> objects;
    for (int i = 0; i < 50; ++i)
    {
        objects.push_back(new Sized<1>);
        objects.push_back(new Sized<24>);
        objects.push_back(new Sized<100>);
        objects.push_back(new Sized<2500>);
    }
    for (UI_Object *o : objects)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(o) % alignof(std::max_align_t), 0u);
    static_assert(sizeof(Sized<2500>) <= 2560, "inside the pool");
    static_assert(sizeof(Big) > 2560, "beyond the pool");

    const UT_BlockList *list = UTgetUIPool().getList((sizeof(Big) + 7) / 8);
    EXPECT_EQ(list, nullptr);
    std::vector<UI_Object *> big;
    for (int i = 0; i < 20; ++i)
    {
        Big *b = new Big;
        std::memset(b->myBytes, i, sizeof(b->myBytes));
        big.push_back(b);
    }
    for (UI_Object *b : big)
        delete b;
    for (UI_Object *o : objects)
        delete o;
}

TEST_F(UIObject, EventTextAndNames)
{
    UI_Event change(MSG_Address(), nullptr, nullptr, nullptr, nullptr, UI_Event::VALUE_CHANGE,
                    UI_VALUE_CHANGED);
    EXPECT_EQ(UImessageText(change), "ui_event UI_VALUE_CHANGED");
    change.setReason(9);
    EXPECT_EQ(UImessageText(change), "ui_event ");

    const char *const keywords[] = {"open",    "close",        "enable",           "",
                                    "deleted", "value_change", "end_keyboard_lock", ""};
    for (int type = 0; type < 8; ++type)
        EXPECT_STREQ(UI_Event::getTypeKeyword(type), keywords[type]) << type;
    const char *const reasons[] = {"UI_NO_REASON",   "UI_VALUE_CHANGED",       "UI_VALUE_ACTIVE",
                                   "UI_VALUE_START", "UI_VALUE_RANGE_CHANGED", "UI_VALUE_NEW",
                                   ""};
    for (int reason = 0; reason < 7; ++reason)
        EXPECT_STREQ(UI_Event::getReasonName(reason), reasons[reason]) << reason;
    EXPECT_STREQ(UI_Event::getReasonName(-1), "");

    // Known to the factory, never made from text; gone after unregistering,
    // and unregistering once the factory has stopped does nothing.
    EXPECT_TRUE(MSG_MessageFactory::hasType("ui_event"));
    UI_Event::unregisterType();
    EXPECT_FALSE(MSG_MessageFactory::hasType("ui_event"));
    MSG_Queue::stop();
    UI_Event::unregisterType();
    ASSERT_TRUE(MSG_Queue::start());
}

TEST_F(UIObject, ErrorReportsBySeverity)
{
    typedef void (*Add)(int, ...);
    struct Case
    {
        Add add;
        int severity;
    };
    const Case cases[] = {{UI_addMessage, UT_Error::MESSAGE},
                          {UI_addWarning, UT_Error::WARNING},
                          {UI_addAbort, UT_Error::ABORT},
                          {UI_addFatal, UT_Error::FATAL}};
    for (const Case &c : cases)
    {
        UT_ErrorList list;
        UT_ErrorMgr::get()->pushErrorList(&list);
        c.add(UI_Error::CANT_SWAP_DIFFERENT_TYPES, "windowmanager", "viewer", "browser");
        c.add(UI_Error::CANT_PARSE_VALUE, "float", "x1", "a number");
        c.add(UI_Error::PLAIN, "as it is");
        UT_ErrorMgr::get()->popErrorList();
        ASSERT_EQ(list.getNumErrors(), 3);
        EXPECT_STREQ(list.getError(0)->getType().buffer(), "UI");
        EXPECT_EQ(list.getError(0)->getSeverity(), c.severity);
        EXPECT_EQ(list.getError(1)->getCode(), UI_Error::CANT_PARSE_VALUE);
        UT_CharString text;
        list.getMessages(text);
        EXPECT_STREQ(text.buffer(),
                     "windowmanager: Can't swap window viewer with browser because they are not "
                     "the same type\nCannot parse float value x1 as a number\nas it is");
    }
    EXPECT_STREQ(UI_Error::getFormats()[UI_Error::NUM_ERRORS - 1], "%s");
    EXPECT_STREQ(UI_Error::getFormats()[0], "Can't find UI file: %s");
}

} // namespace
