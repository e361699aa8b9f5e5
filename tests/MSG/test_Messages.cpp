/*
 * Checks how messages are built from text and written back, how the type registry handles replaced
 * and removed types, how a message keeps its targets, and how addresses are found from names and
 * the reverse. The text tests go through build(), which returns the message together with the
 * errors its creation raised, so a test can tell a silent refusal from a reported one. The target
 * tests work on message objects alone and need no fixture, while the others rely on the running
 * factory or queue.
 */
#include "MSG_NamedInterface.h"
#include "MSG_TestSupport.h"
#include "MSG_TimerNotify.h"
#include "UNDO_Notify.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <memory>

namespace {

class Messages : public MSG_Fixture
{
protected:
    void SetUp() override
    {
        MSG_Fixture::SetUp();
        // Added for each test on top of the base fixture, as the timernotify texts could not be
        // built without it.
        ASSERT_TRUE(MSG_TimerNotify::registerType());
    }
};

// Runs the factory on a text with an error list pushed; gives the message (or
// null) and the error messages.
std::unique_ptr<MSG_Message>
build(const char *text, std::string &errors)
{
    UT_ErrorList list;
    // The list is a local, so it must be popped again before this function returns; errors raised
    // between the two calls end up in it.
    UT_ErrorMgr::get()->pushErrorList(&list);
    MSG_Message *msg = MSG_MessageFactory::createMessage(text);
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    list.getMessages(messages);
    // buffer() can be null when there are no messages, and a std::string must not be assigned from
    // a null pointer.
    errors = messages.buffer() ? messages.buffer() : "";
    return std::unique_ptr<MSG_Message>(msg);
}

TEST_F(Messages, TextRoundTrips)
{
    const char *texts[] = {
        "test_msg ping",
        "test_msg set -12",
        "test_msg pair 7 true",
        "timernotify 42",
        "timernotify 4294967295",   // the id -1
        "undo changed",
    };
    for (const char *text : texts)
    {
        SCOPED_TRACE(text);
        std::string errors;
        auto msg = build(text, errors);
        ASSERT_NE(msg, nullptr) << errors;
        EXPECT_EQ(TESTmessageText(msg.get()), text);
        // The text holds just the type and its arguments, so a message built from it starts with
        // no target and sender 0.
        EXPECT_EQ(msg->getNumTargets(), 0);
        EXPECT_EQ(msg->getSender().getValue(), 0u);
        EXPECT_FALSE(msg->isRequest());
    }

    std::string errors;
    auto timer = build("timernotify 4294967295", errors);
    // The id is written as an unsigned 32-bit number, so -1 travels as 4294967295. A text with a
    // minus sign is refused, as the "timernotify -3" case shows.
    EXPECT_EQ(static_cast<MSG_TimerNotify *>(timer.get())->getId(), -1);

    // Braces and quotes group a word; extra blanks do not matter.
    auto grouped = build("  test_msg   pair {5}   \"yes\" ", errors);
    ASSERT_NE(grouped, nullptr) << errors;
    // The text written back is in normal form: the grouping and extra blanks are gone, and "yes",
    // accepted as a boolean, comes out as true.
    EXPECT_EQ(TESTmessageText(grouped.get()), "test_msg pair 5 true");
}

TEST_F(Messages, FactoryErrors)
{
    // Each text must give null, but not each gives an error: empty text, an unknown type and a
    // negative timer id fail silently, so callers cannot rely on an error being there.
    struct Case
    {
        const char *text;
        const char *errors;     // "" when the factory is silent
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"no_such_type ping", ""},
        {"test_msg", "test_msg message: Missing sub type"},
        {"test_msg pong", "test_msg message: Unknown sub type pong"},
        {"test_msg Ping", "test_msg message: Unknown sub type Ping"},
        {"test_msg set", "test_msg message: set needs 1 arguments"},
        {"test_msg ping extra", "test_msg message: ping needs 0 arguments"},
        {"test_msg set x1", "test_msg message: set argument value cannot parse 'x1' into an integer"},
        {"test_msg pair 1 maybe", "test_msg message: pair argument flag cannot parse 'maybe' into a boolean"},
        {"timernotify", "timernotify message: timernotify needs 1 arguments"},
        {"timernotify 1 2", "timernotify message: timernotify needs 1 arguments"},
        {"timernotify -3", ""},
        {"undo", "undo message: Missing sub type"},
        {"undo unchanged", "undo message: Unknown sub type unchanged"},
        {"undo changed now", "undo message: changed needs 0 arguments"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        EXPECT_EQ(build(c.text, errors), nullptr);
        EXPECT_EQ(errors, c.errors);
    }
    // No TEST_Message may be left behind by a refused text, even if one was created before its
    // arguments were found wrong.
    EXPECT_EQ(TEST_Message::theLive, 0);
    EXPECT_EQ(MSG_MessageFactory::createMessage(nullptr), nullptr);
}

MSG_Message *
makePing(const MSG_WordList &)
{
    return new TEST_Message(TEST_Message::PING);
}

TEST_F(Messages, RegistryReplacesAndRemoves)
{
    EXPECT_FALSE(MSG_MessageFactory::start());      // already running
    EXPECT_TRUE(MSG_MessageFactory::hasType("undo"));
    EXPECT_TRUE(MSG_MessageFactory::addType("test_msg", &makePing));
    std::string errors;
    auto msg = build("test_msg set 5", errors);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(TESTmessageText(msg.get()), "test_msg ping");

    MSG_WordList words{"set", "9"};
    MSG_MessageFactory::addType("test_msg", &TEST_Message::create);
    // createFromWords() takes the type apart from its arguments, so the words begin with the sub
    // type and not with "test_msg".
    std::unique_ptr<MSG_Message> direct(MSG_MessageFactory::createFromWords("test_msg", words));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(TESTmessageText(direct.get()), "test_msg set 9");

    MSG_MessageFactory::removeType("test_msg");
    EXPECT_FALSE(MSG_MessageFactory::hasType("test_msg"));
    EXPECT_EQ(MSG_MessageFactory::createFromWords("test_msg", words), nullptr);
}

std::vector<MSG_Address>
targets(const MSG_Message &m)
{
    std::vector<MSG_Address> out;
    m.getTargets(out);
    return out;
}

TEST(MessageTargets, DuplicatesOrderAndExclusion)
{
    TEST_Message m(TEST_Message::PING);
    m.addTarget(MSG_Address(5));
    m.addTarget(MSG_Address(7));
    m.addTarget(MSG_Address(5));
    // Removes one entry, the first match: 5, 7, 5 becomes 7, 5. Duplicates are kept, and each
    // needs its own removal.
    m.removeTarget(MSG_Address(5));
    EXPECT_EQ(targets(m), (std::vector<MSG_Address>{MSG_Address(7), MSG_Address(5)}));

    TEST_Message n(TEST_Message::PING);
    n.setSender(MSG_Address(9));
    EXPECT_EQ(n.getSender(), MSG_Address(9));
    // Unlike removeTarget(), the exclusion drops every match: 2, 3, 2, 4 without 2 leaves 3, 4.
    n.addTargetsExcept({MSG_Address(2), MSG_Address(3), MSG_Address(2), MSG_Address(4)},
                       MSG_Address(2));
    EXPECT_EQ(targets(n), (std::vector<MSG_Address>{MSG_Address(3), MSG_Address(4)}));

    TEST_Message copy(n);
    EXPECT_EQ(targets(copy), targets(n));
    EXPECT_EQ(copy.getSender(), MSG_Address(9));
    EXPECT_FALSE(copy.hasTarget(MSG_Address(2)));

    // Past the targets kept inside the message.
    TEST_Message many(TEST_Message::PING);
    std::vector<MSG_Address> seven;
    for (uint32_t i = 1; i <= 7; ++i)
        seven.push_back(MSG_Address(i * 10));
    // Seven targets added together and then one more, so both ways of adding are tried on a long
    // list.
    many.addTargets(seven);
    many.addTarget(MSG_Address(80));
    TEST_Message manyCopy(many);
    seven.push_back(MSG_Address(80));
    EXPECT_EQ(targets(manyCopy), seven);
    // Assignment is tried in both directions, from two targets up to eight here and from eight
    // down to two below; it must replace the old list, not add to it.
    copy = many;
    EXPECT_EQ(targets(copy), seven);
    many = n;
    EXPECT_EQ(targets(many), targets(n));
    many.clearTargets();
    EXPECT_EQ(many.getNumTargets(), 0);
}

// A named owner without children of its own.
class NamedThing
{
public:
    explicit NamedThing(const char *name) : myName(name), myInterface(this)
    {
        // The interface member is already constructed when the body runs, so its address exists
        // and can be bound to the name.
        MSG_Name::addName(name, myInterface.getAddress());
    }
    ~NamedThing() { MSG_Name::removeName(myName.c_str()); }

    MSG_Message *handleMessage(MSG_Message *) { return nullptr; }
    bool getName(UT_CharString &out) const
    {
        out.append(myName.c_str());
        return true;
    }
    bool findChild(const MSG_WordList &path, MSG_Address &out)
    {
        // The path is what follows the thing's own name. "testmgr" leaves it empty and gives this
        // address, whereas "testmgr/child" leaves a word that nothing here can match.
        if (!path.empty())
            return false;
        out = myInterface.getAddress();
        return true;
    }

    std::string myName;
    MSG_NamedInterface<NamedThing> myInterface;
};

TEST_F(Messages, AddressesFromNamesAndBack)
{
    NamedThing mgr("testmgr");
    MSG_Address a;

    EXPECT_TRUE(a.fromName("17"));
    EXPECT_EQ(a.getValue(), 17u);
    // Leading blanks are skipped, and the largest 32-bit value still counts as a number.
    EXPECT_TRUE(a.fromName("  4294967295"));
    EXPECT_EQ(a.getValue(), 4294967295u);

    for (const char *name : {"testmgr", "/testmgr", "testmgr/", "//testmgr//"})
    {
        SCOPED_TRACE(name);
        // Set to another address on each pass, so a result left from the previous name cannot
        // satisfy the check.
        a = MSG_Address(5);
        EXPECT_TRUE(a.fromName(name));
        EXPECT_EQ(a, mgr.myInterface.getAddress());
    }
    // Not numbers: a letter after the digits, a sign, a value beyond 32 bits
    // (which must not wrap onto a small address). They go to the resolver.
    for (const char *name : {"17a", "-1", "4294967298", "", "///", "testmgr/child", "other"})
    {
        SCOPED_TRACE(name);
        // Starts from a nonzero address to show that a failed lookup clears it to 0. For
        // 4294967298, which is 2^32 + 2, wrapping would have given address 2.
        a = MSG_Address(5);
        EXPECT_FALSE(a.fromName(name));
        EXPECT_EQ(a.getValue(), 0u);
    }
    EXPECT_FALSE(a.fromName(nullptr));

    UT_CharString name;
    mgr.myInterface.getAddress().getName(name);
    EXPECT_STREQ(name.buffer(), "testmgr");
    UT_CharString number;
    // No interface has this address, so the number itself is written as the name.
    MSG_Address(123456).getName(number);
    EXPECT_STREQ(number.buffer(), "123456");

    // The debug print names the sender when it has a name.
    TEST_Message msg(TEST_Message::SET, 4);
    msg.setSender(mgr.myInterface.getAddress());
    testing::internal::CaptureStdout();
    msg.print(1);
    std::string printed = testing::internal::GetCapturedStdout();
    std::string addr = std::to_string(mgr.myInterface.getAddress().getValue());
    // Level 1 indents each line by two blanks, and the last line gives the sub type and arguments
    // without the type name.
    EXPECT_EQ(printed, "  ----------------------------------------\n"
                       "  Message from   " + addr + " (testmgr)\n"
                       "  set 4\n");

    // A name whose interface is gone resolves to nothing.
    MSG_Name::addName("ghost", MSG_Address(88888));
    // The name is registered, but no interface has address 88888, so knowing the name is not
    // enough for the lookup to succeed.
    EXPECT_FALSE(a.fromName("ghost"));
    MSG_Name::removeName("ghost");
}

} // namespace
