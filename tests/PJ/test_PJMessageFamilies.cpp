// Every message family tells its table and code the same way: the texts of
// the families with few keywords, made and written back, and the table and
// code each message carries.

#include "EXEC_Notify.h"
#include "MSG_MessageFactory.h"
#include "MSG_SubTypeTable.h"
#include "MSG_TimerNotify.h"
#include "OP_TestSupport.h"
#include "PREF_Action.h"
#include "PREF_Notify.h"
#include "UNDO_Notify.h"

#include <gtest/gtest.h>

namespace {

// Registers the message types the cases read, on top of what the base fixture sets up, and takes
// them down in reverse order before the base goes. A family added to the tests needs its pair of
// calls here, or its texts cannot be made.
class PJMessageFamilies : public OP_Fixture
{
protected:
    void SetUp() override
    {
        OP_Fixture::SetUp();
        ASSERT_TRUE(PREF_Action::start());
        ASSERT_TRUE(PREF_Notify::registerType());
        ASSERT_TRUE(EXEC_Notify::start());
        ASSERT_TRUE(MSG_TimerNotify::registerType());
    }
    void TearDown() override
    {
        MSG_TimerNotify::unregisterType();
        EXEC_Notify::stop();
        PREF_Notify::unregisterType();
        PREF_Action::stop();
        OP_Fixture::TearDown();
    }
};

} // namespace

// Every text is already in the form the message writes, so it serves as input and as expected
// output. A case in a looser form, say without the braces, would fail even if it reads well.
TEST_F(PJMessageFamilies, TextsRoundTripAndCarryTheirTable)
{
    struct Case
    {
        const char *text;
        // A reference, because the test compares addresses: the message must return the very table
        // of its family, not one with equal entries.
        const MSG_SubTypeTable &table;
        // The timer text has a number where the others have a keyword, and its code is 0.
        int code;
    };
    const Case cases[] = {
        {"pref_action beginbloc {User Interface/Worksheet}", PREF_Action::getTable(),
         PREF_Action::BEGIN_BLOC},
        {"pref_action endbloc {User Interface/Worksheet}", PREF_Action::getTable(),
         PREF_Action::END_BLOC},
        {"pref_action setvalue {User Interface/Worksheet/Grid Horizontal Size} {16}",
         PREF_Action::getTable(), PREF_Action::SET_VALUE},
        {"pref_notify bloc_begin {Globals}", PREF_Notify::getTable(), PREF_Notify::BLOC_BEGIN},
        {"pref_notify bloc_end {Globals}", PREF_Notify::getTable(), PREF_Notify::BLOC_END},
        {"pref_notify groupchange {User Interface/Timeline}", PREF_Notify::getTable(),
         PREF_Notify::GROUP_CHANGE},
        {"pref_notify itemremoved {Globals/JOB}", PREF_Notify::getTable(),
         PREF_Notify::ITEM_REMOVED},
        {"exec_notify alldone 12", EXEC_Notify::getTable(), EXEC_Notify::ALLDONE},
        {"exec_notify error 3", EXEC_Notify::getTable(), EXEC_Notify::ERROR},
        {"exec_notify userabort 4", EXEC_Notify::getTable(), EXEC_Notify::USERABORT},
        {"exec_notify execbegin 5", EXEC_Notify::getTable(), EXEC_Notify::EXECBEGIN},
        {"exec_notify executing 6", EXEC_Notify::getTable(), EXEC_Notify::EXECUTING},
        {"exec_notify execcaching 7", EXEC_Notify::getTable(), EXEC_Notify::EXECCACHING},
        {"exec_notify execend 4294967295", EXEC_Notify::getTable(), EXEC_Notify::EXECEND},
        {"undo changed", UNDO_Notify::getTable(), UNDO_Notify::CHANGED},
        {"timernotify 42", MSG_TimerNotify::getTable(), 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string errors;
        auto msg = OPbuild(c.text, errors);
        // Ends the test at the first text that cannot be made, since the checks below use the
        // message.
        ASSERT_NE(msg, nullptr) << errors;
        EXPECT_EQ(OPmessageText(*msg), c.text);
        EXPECT_EQ(msg->getSubTypeTable(), &c.table);
        EXPECT_EQ(msg->getSubType(), c.code);
    }
}

// Each text must give no message and exactly the listed errors. An empty string means the text is
// refused without any error, as for a number that does not read. Copy the argument counts from the
// real message: groupchange takes one argument in the test above yet asks for 2, while setvalue
// takes two and also asks for 2.
TEST_F(PJMessageFamilies, BadTextsReportAsBefore)
{
    struct Case
    {
        const char *text;
        const char *errors;
    };
    const Case cases[] = {
        {"pref_action", "pref_action message: Missing sub type"},
        {"pref_action unknown {a}", "pref_action message: Unknown sub type unknown"},
        {"pref_action setvalue", "pref_action message: setvalue needs 2 arguments"},
        {"pref_notify", "pref_notify message: Missing sub type"},
        {"pref_notify unknown {a}", "pref_notify message: Unknown sub type unknown"},
        {"pref_notify groupchange", "pref_notify message: groupchange needs 2 arguments"},
        {"exec_notify unknown 1", "exec_notify message: Unknown sub type unknown"},
        {"exec_notify alldone x", ""},
        {"undo", "undo message: Missing sub type"},
        {"undo changed now", "undo message: changed needs 0 arguments"},
        {"undo unknown", "undo message: Unknown sub type unknown"},
        {"timernotify -1", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // New for each case, so that errors of one text cannot run into the next.
        std::string errors;
        EXPECT_EQ(OPbuild(c.text, errors), nullptr);
        EXPECT_EQ(errors, c.errors);
    }
}
