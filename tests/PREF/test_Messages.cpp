/*
 * Checks that preference messages and their text form agree in both directions. Texts go through
 * build() into MSG_MessageFactory, and the PREF_Notify or PREF_Action that comes out is written
 * back with PREFmessageText or inspected through dynamic_cast. Refused texts are judged by the
 * exact error they leave in a UT_ErrorList. The last test starts and stops the managers itself,
 * because the two message types are registered only while PREF_Manager runs.
 */
#include "MSG_MessageFactory.h"
#include "PREF_Action.h"
#include "PREF_ActionValue.h"
#include "PREF_Notify.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PREF_Base.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <memory>

namespace {

// Builds a message from text with an error list pushed; gives the message
// (or null) and the error messages.
std::unique_ptr<MSG_Message>
build(const char *text, std::string &errors)
{
    UT_ErrorList list;
    // The list is a local, so it has to be popped again before this function returns; in between
    // it collects what the factory reports.
    UT_ErrorMgr::get()->pushErrorList(&list);
    MSG_Message *msg = MSG_MessageFactory::createMessage(text);
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    list.getMessages(messages);
    // A null buffer must not reach std::string, so it becomes the empty text that callers compare
    // with for "no errors".
    errors = messages.buffer() ? messages.buffer() : "";
    // The caller owns the message from here; a null result stays an empty pointer that compares
    // equal to nullptr.
    return std::unique_ptr<MSG_Message>(msg);
}

class Messages : public PREF_Fixture
{
};

} // namespace

TEST_F(Messages, TextRoundTrips)
{
    // The two texts may differ: a bare value gains braces ("on" is saved as "{on}"), and surplus
    // words after bloc_begin or endbloc are accepted but dropped.
    struct Case
    {
        const char *text;
        const char *saved;      // the text written back
    } cases[] = {
        {"pref_notify groupchange {User Interface/Timeline}",
         "pref_notify groupchange {User Interface/Timeline}"},
        {"pref_notify itemremoved {A}", "pref_notify itemremoved {A}"},
        {"pref_notify bloc_begin {A} extra", "pref_notify bloc_begin {A}"},
        {"pref_action beginbloc {A/B}", "pref_action beginbloc {A/B}"},
        {"pref_action endbloc {A} {B}", "pref_action endbloc {A}"},
        {"pref_action setvalue {User Interface/Worksheet/Grid Horizontal Size} {16}",
         "pref_action setvalue {User Interface/Worksheet/Grid Horizontal Size} {16}"},
        {"pref_action setvalue {A/B/C} on", "pref_action setvalue {A/B/C} {on}"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        auto msg = build(c.text, errors);
        ASSERT_NE(msg, nullptr) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(PREFmessageText(msg.get()), c.saved);
        // The saved form must be stable: once "on" has become "{on}", reading and writing it again
        // may change nothing more.
        auto again = build(c.saved, errors);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(PREFmessageText(again.get()), c.saved);
    }

    std::string errors;
    auto notify = build("pref_notify groupchange {User Interface/Timeline}", errors);
    auto *n = dynamic_cast<PREF_Notify *>(notify.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getSubType(), PREF_Notify::GROUP_CHANGE);
    EXPECT_STREQ(n->getPath(), "User Interface/Timeline");
    EXPECT_FALSE(n->isRequest());

    auto value = build("pref_action setvalue {A/B/C} {on}", errors);
    auto *v = dynamic_cast<PREF_ActionValue *>(value.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getSubType(), PREF_Action::SET_VALUE);
    EXPECT_STREQ(v->getPath(), "A/B/C");
    EXPECT_STREQ(v->getValue(), "on");
    EXPECT_TRUE(v->isRequest());

    auto begin = build("pref_action beginbloc {A/B}", errors);
    ASSERT_NE(dynamic_cast<PREF_Action *>(begin.get()), nullptr);
    // A bloc action is a plain PREF_Action without a value part. The assertion above also makes
    // the static_cast below valid.
    EXPECT_EQ(dynamic_cast<PREF_ActionValue *>(begin.get()), nullptr);
    EXPECT_EQ(static_cast<PREF_Action *>(begin.get())->getSubType(), PREF_Action::BEGIN_BLOC);

    // Numbers outside the known sub types give an empty name, not null, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(PREF_Notify(7).getSubTypeName(), "");
    EXPECT_STREQ(PREF_Action(9).getSubTypeName(), "");
    EXPECT_STREQ(PREF_Notify(PREF_Notify::UNKNOWN).getSubTypeName(), "unknown");
}

TEST_F(Messages, BadTextsGiveNoMessage)
{
    // Sub types match by exact case, and "unknown" is refused as input although getSubTypeName()
    // returns it. Unlike endbloc, setvalue does not drop a surplus argument: three fail just as
    // none or one do.
    struct Case
    {
        const char *text;
        const char *errors;
    } cases[] = {
        {"pref_notify", "pref_notify message: Missing sub type"},
        {"pref_notify groupchange", "pref_notify message: groupchange needs 2 arguments"},
        {"pref_notify GroupChange {A}", "pref_notify message: Unknown sub type GroupChange"},
        {"pref_notify unknown {A}", "pref_notify message: Unknown sub type unknown"},
        {"pref_action", "pref_action message: Missing sub type"},
        {"pref_action BeginBloc {A}", "pref_action message: Unknown sub type BeginBloc"},
        {"pref_action unknown {A}", "pref_action message: Unknown sub type unknown"},
        {"pref_action endbloc", "pref_action message: endbloc needs 1 arguments"},
        {"pref_action setvalue {A/B/C}", "pref_action message: setvalue needs 2 arguments"},
        {"pref_action setvalue", "pref_action message: setvalue needs 2 arguments"},
        {"pref_action setvalue {A} {b} {c}", "pref_action message: setvalue needs 2 arguments"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        EXPECT_EQ(build(c.text, errors), nullptr);
        // This compares everything that was collected, so a second report would fail the case too.
        EXPECT_EQ(errors, c.errors);
    }
}

// TEST instead of TEST_F, since the start and stop calls are themselves what is checked.
TEST(PREF_Messages, TypesLiveBetweenStartAndStop)
{
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
    EXPECT_TRUE(MSG_MessageFactory::hasType("pref_notify"));
    EXPECT_TRUE(MSG_MessageFactory::hasType("pref_action"));
    EXPECT_NE(PREF_Base::getCreator(), nullptr);
    PREF_Manager::stop();
    EXPECT_EQ(PREF_Manager::get(), nullptr);
    EXPECT_FALSE(MSG_MessageFactory::hasType("pref_notify"));
    EXPECT_FALSE(MSG_MessageFactory::hasType("pref_action"));
    EXPECT_EQ(PREF_Base::getCreator(), nullptr);
    MSG_Address address;
    // Looked up before the queue stops, so that the failure is tied to the manager's own stop.
    EXPECT_FALSE(address.fromName("prefmgr"));
    MSG_Queue::stop();

    // Without a type registry the manager does not start.
    EXPECT_FALSE(PREF_Manager::start());
    // stop() is also called after a start() that returned false, so it has to cope with that
    // state.
    PREF_Manager::stop();
}
