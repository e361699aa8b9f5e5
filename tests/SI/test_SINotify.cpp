// The widget module's state notice "si_notify" in its text form, and the
// module's start and stop: the notice's registration, the shared looks and
// the pop-up help.

#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "SI_Start.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Starts the services the tests need but leaves SI_Start to each test, so that a test can also
// look at the state before the module's start. The two helpers turn text into a message and a
// message back into text.
class SINotify : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once and skips the test body, but TearDown still
        // runs, so the stops may meet services that never started.
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    void TearDown() override
    {
        // Stops run in the reverse order of the starts. The module's stop comes first and also
        // runs after a test that has already stopped it, which relies on a repeated stop being
        // harmless.
        SI_Start::stop();
        UT_PopupHelpMgr::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        UT_ErrorMgr::stop();
    }
    // The message the text makes, with what was reported meanwhile.
    static std::unique_ptr<MSG_Message> build(const char *text, std::string &errors)
    {
        UT_ErrorList list;
        // The list is a local, so it must be popped again before this function returns.
        UT_ErrorMgr::get()->pushErrorList(&list);
        MSG_Message *msg = MSG_MessageFactory::createMessage(text);
        UT_ErrorMgr::get()->popErrorList();
        UT_CharString messages;
        list.getMessages(messages);
        // With nothing reported the buffer can be null, and a std::string must not be built from
        // null.
        errors = messages.buffer() ? messages.buffer() : "";
        // The caller owns the message. Text that makes no message gives an empty pointer, which
        // the tests compare with nullptr.
        return std::unique_ptr<MSG_Message>(msg);
    }
    // Puts the type name and a space before what saveToString appends, so a notice built from
    // "si_notify state_changed" should give exactly that text back.
    static std::string textOf(const MSG_Message &msg)
    {
        UT_CharString text(msg.getTypeName());
        text.append(' ');
        msg.saveToString(text);
        return text.buffer();
    }
};

} // namespace

// Checks the round trip from text to notice and back, then the report for each kind of malformed
// text.
TEST_F(SINotify, TextFormsAndReports)
{
    ASSERT_TRUE(SI_Start::start());
    struct Good
    {
        const char *text;
        int type;
    } goods[] = {
        {"si_notify state_changed", SI_Notify::STATE_CHANGED},
        {"si_notify state_deleted", SI_Notify::STATE_DELETED},
    };
    for (const Good &g : goods)
    {
        SCOPED_TRACE(g.text);
        std::string errors;
        std::unique_ptr<MSG_Message> msg = build(g.text, errors);
        ASSERT_NE(msg, nullptr) << errors;
        EXPECT_EQ(errors, "");
        SI_Notify *notify = dynamic_cast<SI_Notify *>(msg.get());
        ASSERT_NE(notify, nullptr);
        EXPECT_EQ(notify->getType(), g.type);
        EXPECT_FALSE(notify->isRequest());
        EXPECT_EQ(textOf(*notify), g.text);
    }

    // State_Changed shows that case matters. The last text has two words after the type name where
    // the accepted form has one, the sub type itself.
    struct Bad
    {
        const char *text;
        const char *errors;
    } bads[] = {
        {"si_notify", "si_notify message: Missing sub type"},
        {"si_notify state_moved", "si_notify message: Unknown sub type state_moved"},
        {"si_notify State_Changed", "si_notify message: Unknown sub type State_Changed"},
        {"si_notify state_changed extra", "si_notify message: state_changed needs 1 arguments"},
    };
    for (const Bad &b : bads)
    {
        SCOPED_TRACE(b.text);
        std::string errors;
        EXPECT_EQ(build(b.text, errors), nullptr);
        // A substring is enough, so other text around the report does not matter.
        EXPECT_NE(errors.find(b.errors), std::string::npos) << errors;
    }

    // The sender form and the names of codes.
    SI_Notify sent(MSG_Address(), SI_Notify::STATE_DELETED);
    EXPECT_STREQ(sent.getSubTypeName(), "state_deleted");
    EXPECT_STREQ(SI_Notify().getSubTypeName(), "");
    EXPECT_EQ(SI_Notify().getType(), SI_Notify::UNKNOWN);

    // A notice that never got a sub type has no text: writing one is an
    // internal fault, reported at the notice's own source.
    EXPECT_DEATH((dup2(2, 1), textOf(SI_Notify())),
                 "SI_Notify, line [0-9]+ should not have been reached.*\n.*Attempting to save "
                 "uninitialized SI Notify");
}

// After the stop "si_notify" is unknown and the shared looks are gone; a
// second stop changes nothing; the pop-up help stays.
TEST_F(SINotify, StartAndStop)
{
    // Shows that the registration seen further down comes from the module's start and not from the
    // fixture.
    EXPECT_FALSE(MSG_MessageFactory::hasType("si_notify"));
    ASSERT_TRUE(SI_Start::start());
    // Without the plug-in manager the file browser's preferences start
    // with the built-in file manager, after saying so.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(SI_Start::startPrefs());
    // Compares the whole output, so anything else printed during startPrefs fails as well.
    // Fetching it also ends the capture.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File Manager Plugin 'filemanager' doesn't exist or is invalid\n");
    EXPECT_NE(SI_FileBrowserPrefs::get(), nullptr);
    EXPECT_TRUE(MSG_MessageFactory::hasType("si_notify"));
    EXPECT_NE(SI_Looks::get(), nullptr);
    EXPECT_NE(SI_ErrorDialogMgr::get(), nullptr);

    // Stays usable after SI_Start::stop, because the fixture stops the help manager only in
    // TearDown.
    const UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    // Samples with their texts spelled out, since the loop over the table only shows that the
    // manager agrees with the table.
    struct Help
    {
        const char *key;
        const char *text;
    } helps[] = {
        {"tuner.thumbwheel.sensitivity",
         "<Left> increase/decrease sensitivity\n<Left><Alt> to see/edit"},
        {"filebrowser.extpopup", "Choose which extension(s) to filter file list with"},
        {"sliderinfinite.scrollandscale",
         "<Left> Scroll\n<Middle> Scroll\n<Left><Ctrl> Scale\n<Middle><Ctrl> Scale"},
        {"vcrcontroller.step_fwd", "<Left> Go forward one frame"},
        {"colorpicking_menu", "<Left> Select the eye dropper action"},
    };
    int rows = 0;
    // An entry with a null key ends the table.
    for (const UT_PopupHelpEntry *e = SI_Start::getHelpTable(); e->key; ++e)
    {
        ++rows;
        EXPECT_STREQ(e->document, "") << e->key;
        EXPECT_STREQ(help->getPopupText(e->key), e->text) << e->key;
    }
    // Catches an empty or shortened table, which the loop alone would pass. Adding or removing an
    // entry means changing this number.
    EXPECT_EQ(rows, 20);
    for (const Help &h : helps)
        EXPECT_STREQ(help->getPopupText(h.key), h.text) << h.key;

    // The preferences started last, so they stop first.
    SI_Start::stopPrefs();
    SI_Start::stop();
    EXPECT_FALSE(MSG_MessageFactory::hasType("si_notify"));
    EXPECT_EQ(SI_Looks::get(), nullptr);
    EXPECT_EQ(SI_ErrorDialogMgr::get(), nullptr);
    EXPECT_EQ(SI_FileBrowserPrefs::get(), nullptr);
    std::string errors;
    // The message and error services still run here, so the same text that made a notice in the
    // other test now fails only for want of the module.
    EXPECT_EQ(build("si_notify state_changed", errors), nullptr);

    // The repeated stops run in the opposite order to the first pair.
    SI_Start::stop();
    SI_Start::stopPrefs();
    EXPECT_FALSE(MSG_MessageFactory::hasType("si_notify"));
    EXPECT_EQ(SI_Looks::get(), nullptr);
    for (const Help &h : helps)
        EXPECT_STREQ(help->getPopupText(h.key), h.text) << h.key;
}
