/*
 * Checks the text form of notify messages in both directions: a message built in code is written
 * as "exec_notify", a sub type name and a request number, and the message factory reads such a
 * text back into an object. The tests share the factory's registered type and the error text that
 * the fixture collects. Texts that can't be read must give null, some with an error and some
 * silently.
 */
#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_TestSupport.h"
#include "MSG_MessageFactory.h"

#include <memory>

namespace {

class EXECNotify : public EXEC_Fixture
{
};

TEST_F(EXECNotify, EverySubTypeRoundTrips)
{
    struct Case
    {
        int type;
        unsigned number;
        const char *text;
    } cases[] = {
        {EXEC_Notify::ALLDONE, 12, "exec_notify alldone 12"},
        {EXEC_Notify::ERROR, 3, "exec_notify error 3"},
        {EXEC_Notify::USERABORT, 4294967295u, "exec_notify userabort 4294967295"},
        {EXEC_Notify::EXECBEGIN, 0, "exec_notify execbegin 0"},
        {EXEC_Notify::EXECUTING, 0, "exec_notify executing 0"},
        {EXEC_Notify::EXECCACHING, 7, "exec_notify execcaching 7"},
        {EXEC_Notify::EXECEND, 1, "exec_notify execend 1"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // The error sub type has its own class, which the factory must also pick on reading; the
        // dynamic_cast check below holds it to that for this sub type alone.
        std::unique_ptr<EXEC_Notify> made(c.type == EXEC_Notify::ERROR
                                              ? new EXEC_ErrorNotify(c.type)
                                              : new EXEC_Notify(c.type));
        made->setRequestNumber(c.number);
        EXPECT_EQ(EXECmessageText(made.get()), c.text);
        EXPECT_FALSE(made->isRequest());

        std::unique_ptr<MSG_Message> read(MSG_MessageFactory::createMessage(c.text));
        // The streamed errors() runs only if the assertion fails, so the check after the loop
        // still sees what the cases reported.
        ASSERT_NE(read, nullptr) << errors();
        auto *notify = dynamic_cast<EXEC_Notify *>(read.get());
        ASSERT_NE(notify, nullptr);
        EXPECT_EQ(notify->getType(), c.type);
        EXPECT_EQ(notify->getRequestNumber(), c.number);
        EXPECT_EQ(dynamic_cast<EXEC_ErrorNotify *>(notify) != nullptr, c.type == EXEC_Notify::ERROR);
        EXPECT_EQ(EXECmessageText(notify), c.text);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(EXECNotify, CodesWithoutANameWriteUnknown)
{
    EXEC_Notify unknown(EXEC_Notify::UNKNOWN);
    EXPECT_EQ(EXECmessageText(&unknown), "exec_notify unknown 0");
    EXEC_Notify other(8);
    other.setRequestNumber(5);
    EXPECT_EQ(EXECmessageText(&other), "exec_notify unknown 5");
    // The name lookup gives an empty string for code 8, so the word "unknown" appears only in the
    // written text.
    EXPECT_STREQ(EXEC_Notify::getSubTypeName(8), "");
}

// A bad sub type is reported, a bad number is not. Names are case-sensitive, and 4294967296 is
// refused because it is one above the largest 32-bit number, 4294967295, which round-trips above.
TEST_F(EXECNotify, BadTextsMakeNothing)
{
    struct Case
    {
        const char *text;
        const char *errors;
    } cases[] = {
        {"exec_notify", "exec_notify message: Missing sub type"},
        {"exec_notify unknown 1", "exec_notify message: Unknown sub type unknown"},
        {"exec_notify AllDone 1", "exec_notify message: Unknown sub type AllDone"},
        {"exec_notify {} 1", "exec_notify message: Unknown sub type "},
        {"exec_notify alldone", ""},
        {"exec_notify alldone 3x", ""},
        {"exec_notify alldone -1", ""},
        {"exec_notify alldone 4294967296", ""},
        {"exec_notify error {}", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<MSG_Message> read(MSG_MessageFactory::createMessage(c.text));
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(errors(), c.errors);
    }
}

TEST_F(EXECNotify, ErrorTextIsNotPartOfTheTextForm)
{
    // The extra word neither stops the reading nor becomes the error's text.
    std::unique_ptr<MSG_Message> read(MSG_MessageFactory::createMessage("exec_notify error 3 extra"));
    auto *error = dynamic_cast<EXEC_ErrorNotify *>(read.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getText(), nullptr);
    EXPECT_EQ(error->getOrigin(), MSG_Address());
    error->setText("Couldn't build image processing list\nsecond");
    error->setOrigin(MSG_Address(5));
    EXPECT_STREQ(error->getText(), "Couldn't build image processing list\nsecond");
    EXPECT_EQ(EXECmessageText(error), "exec_notify error 3");
}

TEST_F(EXECNotify, StopRemovesTheType)
{
    EXEC_Notify::stop();
    EXPECT_EQ(MSG_MessageFactory::createMessage("exec_notify alldone 1"), nullptr);
    // Starting must work again after a stop, which also leaves the type registered when the test
    // ends.
    EXPECT_TRUE(EXEC_Notify::start());
}

} // namespace
