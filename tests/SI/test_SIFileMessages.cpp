// The file messages of the widget module in their text form: file actions
// plain and with a path, the runners' notifications and the save query,
// through the message factory as the module's start registers them, and
// what bad texts report.

#include "MSG_MessageFactory.h"
#include "SI_FileActionPath.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "SI_Start.h"
#include "UI_TestSupport.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The toolkit's fixture with the widget module started, which registers
// the three types.
class SIFileMessages : public UI_Fixture
{
protected:
    void SetUp() override
    {
        UI_Fixture::SetUp();
        ASSERT_TRUE(UT_PopupHelpMgr::start());
        ASSERT_TRUE(SI_Start::start());
    }
    void TearDown() override
    {
        SI_Start::stop();
        UT_PopupHelpMgr::stop();
        UI_Fixture::TearDown();
    }
    // The kind of any of the three classes; -1 for another message.
    static int kindOf(const MSG_Message &msg)
    {
        if (auto *a = dynamic_cast<const SI_FileAction *>(&msg))
            return a->getKind();
        if (auto *n = dynamic_cast<const SI_FileNotify *>(&msg))
            return n->getKind();
        if (auto *q = dynamic_cast<const SI_FileQuery *>(&msg))
            return q->getKind();
        return -1;
    }
};

} // namespace

// Each text makes a message of its class and kind that writes itself back
// as the expected text; path actions keep their path and default name and
// come with an empty file manager and untitled false.
TEST_F(SIFileMessages, TextForms)
{
    struct Good
    {
        const char *text;
        const char *type;
        int kind;
        bool path;
        const char *written;   // null: the text itself
    } goods[] = {
        {"si_file_action open_from {/shots/a b.vonk} {untitled.vonk}", "si_file_action",
         SI_FileAction::OPEN_FROM, true, nullptr},
        {"si_file_action close", "si_file_action", SI_FileAction::CLOSE, false, nullptr},
        {"si_file_action quit", "si_file_action", SI_FileAction::QUIT, false, nullptr},
        {"si_file_action new", "si_file_action", SI_FileAction::NEW, false, nullptr},
        {"si_file_action start_quit extra", "si_file_action", SI_FileAction::START_QUIT, false,
         "si_file_action start_quit"},
        {"si_file_action open_from_mru", "si_file_action", SI_FileAction::OPEN_FROM_MRU, false,
         nullptr},
        {"si_file_action save_to /x/y.vonk untitled.vonk more", "si_file_action",
         SI_FileAction::SAVE_TO, true, "si_file_action save_to {/x/y.vonk} {untitled.vonk}"},
        {"si_file_action start_save {} {}", "si_file_action", SI_FileAction::START_SAVE, true,
         nullptr},
        {"si_file_action save_select {/a} {b}", "si_file_action", SI_FileAction::SAVE_SELECT, true,
         nullptr},
        {"si_file_notify cancel_QUIT", "si_file_notify", SI_FileNotify::CANCEL_QUIT, false,
         nullptr},
        {"si_file_notify done_save", "si_file_notify", SI_FileNotify::DONE_SAVE, false, nullptr},
        {"si_file_notify cancel_close", "si_file_notify", SI_FileNotify::CANCEL_CLOSE, false,
         nullptr},
        {"si_file_query save_before_closing", "si_file_query", SI_FileQuery::SAVE_BEFORE_CLOSING,
         false, nullptr},
        {"si_file_query save_before_closing x", "si_file_query",
         SI_FileQuery::SAVE_BEFORE_CLOSING, false, "si_file_query save_before_closing"},
    };
    for (const Good &g : goods)
    {
        SCOPED_TRACE(g.text);
        std::string errors;
        std::unique_ptr<MSG_Message> msg = read(g.text, errors);
        ASSERT_NE(msg, nullptr) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_STREQ(msg->getTypeName(), g.type);
        EXPECT_TRUE(msg->isRequest());
        EXPECT_EQ(kindOf(*msg), g.kind);
        EXPECT_EQ(UImessageText(*msg), g.written ? g.written : g.text);
        auto *path = dynamic_cast<SI_FileActionPath *>(msg.get());
        EXPECT_EQ(path != nullptr, g.path);
        if (path)
        {
            EXPECT_STREQ(path->getFileManager(), "");
            EXPECT_FALSE(path->isUntitled());
        }
    }

    std::string errors;
    std::unique_ptr<MSG_Message> msg =
        read("si_file_action open_from {/shots/a b.vonk} {untitled.vonk}", errors);
    auto *open = dynamic_cast<SI_FileActionPath *>(msg.get());
    ASSERT_NE(open, nullptr);
    EXPECT_STREQ(open->getPath(), "/shots/a b.vonk");
    EXPECT_STREQ(open->getDefaultName(), "untitled.vonk");
}

// Kinds without a name write nothing after the type name and no text makes
// them; the names of kinds.
TEST_F(SIFileMessages, KindsWithoutNames)
{
    SI_FileNotify imported(MSG_Address(), SI_FileNotify::DONE_IMPORT);
    EXPECT_STREQ(imported.getKindName(), "");
    EXPECT_EQ(UImessageText(imported), "si_file_notify ");
    imported.setKind(SI_FileNotify::DONE_SAVE);
    EXPECT_STREQ(imported.getKindName(), "done_save");

    SI_FileActionPath import(MSG_Address(), SI_FileAction::IMPORT_FROM, "/p/a.vonk", nullptr,
                             "filemanager", true);
    EXPECT_STREQ(import.getKindName(), "");
    EXPECT_EQ(UImessageText(import), "si_file_action  {/p/a.vonk} {}");
    EXPECT_STREQ(import.getDefaultName(), "");
    EXPECT_STREQ(import.getFileManager(), "filemanager");
    EXPECT_TRUE(import.isUntitled());

    SI_FileActionPath empty(SI_FileAction::START_OPEN);
    EXPECT_STREQ(empty.getPath(), "");
    EXPECT_FALSE(empty.isUntitled());
    EXPECT_STREQ(SI_FileAction(SI_FileAction::IMPORT_SELECT).getKindName(), "");
    EXPECT_STREQ(SI_FileQuery(SI_FileQuery::SAVE_BEFORE_CLOSING).getKindName(),
                 "save_before_closing");
}

// Bad texts make no message and report in the "MSG" category.
TEST_F(SIFileMessages, Reports)
{
    struct Bad
    {
        const char *text;
        const char *errors;
    } bads[] = {
        {"si_file_action save_to {/x}", "si_file_action message: save_to needs 3 arguments"},
        {"si_file_action open_from", "si_file_action message: open_from needs 3 arguments"},
        {"si_file_action print", "si_file_action message: Unknown sub type print"},
        {"si_file_action", "si_file_action message: Missing sub type"},
        {"si_file_notify", "si_file_notify message: Missing sub type"},
        {"si_file_notify cancel_quit", "si_file_notify message: Unknown sub type cancel_quit"},
        {"si_file_notify done_save x", "si_file_notify message: done_save needs 2 arguments"},
        {"si_file_query", "si_file_query message: Missing sub type"},
        {"si_file_query Save_before_closing",
         "si_file_query message: Unknown sub type Save_before_closing"},
    };
    for (const Bad &b : bads)
    {
        SCOPED_TRACE(b.text);
        std::string errors;
        EXPECT_EQ(read(b.text, errors), nullptr);
        EXPECT_NE(errors.find(b.errors), std::string::npos) << errors;
    }
}

// The module's stop takes the three types away again.
TEST_F(SIFileMessages, Registration)
{
    for (const char *type : {"si_file_action", "si_file_notify", "si_file_query"})
        EXPECT_TRUE(MSG_MessageFactory::hasType(type)) << type;
    SI_Start::stop();
    for (const char *type : {"si_file_action", "si_file_notify", "si_file_query"})
        EXPECT_FALSE(MSG_MessageFactory::hasType(type)) << type;
}
