// The save and load runner against a stand-in document owner: the
// questions it asks, the browser it opens and the file actions it posts,
// step by step.

#include "SI_FileBrowserTestSupport.h"

#include "MSG_OwnedInterface.h"
#include "PI_PluginFM.h"
#include "PI_PluginMgr.h"
#include "SI_Confirm.h"
#include "SI_FileAction.h"
#include "SI_FileActionPath.h"
#include "SI_FileBrowser.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "SI_FileSaveLoad.h"
#include "UI_Action.h"
#include "UI_Value.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The document owner: answers "save_before_closing" with a "start_save"
// of its document while it has unsaved changes, and records the file
// actions it is sent as "kind path".
class Owner
{
public:
    Owner() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (dynamic_cast<SI_FileQuery *>(msg))
            return dirty ? new SI_FileActionPath(myInterface.getAddress(),
                                                 SI_FileAction::START_SAVE, path.c_str(),
                                                 "untitled.vonk", "filemanager", untitled)
                         : nullptr;
        if (auto *action = dynamic_cast<SI_FileAction *>(msg))
        {
            std::string line = action->getKindName();
            if (auto *p = dynamic_cast<SI_FileActionPath *>(action))
            {
                line += std::string(" ") + p->getPath();
                manager = p->getFileManager();
            }
            received.push_back(line);
        }
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }

    bool dirty = false;
    bool untitled = true;
    std::string path;
    std::vector<std::string> received;
    // The file manager of the last action with a path.
    std::string manager;

private:
    MSG_OwnedInterface<Owner> myInterface;
};

class SIFileSaveLoad : public SI_FileBrowserFixture
{
protected:
    void SetUp() override
    {
        SI_FileBrowserFixture::SetUp();
        if (HasFatalFailure())
            return;
        owner.reset(new Owner);
        runner.reset(new SI_FileSaveLoad("Vonk", nullptr, nullptr, false, owner->address(),
                                         nullptr));
    }
    void TearDown() override
    {
        runner.reset();
        owner.reset();
        SI_FileBrowserFixture::TearDown();
    }
    void send(int kind)
    {
        SI_FileAction action(owner->address(), kind);
        runner->handleMessage(&action);
        settle();
    }
    void sendPath(int kind, const std::string &path, bool untitled = false)
    {
        SI_FileActionPath action(owner->address(), kind, path.c_str(), "untitled.vonk",
                                 "filemanager", untitled);
        runner->handleMessage(&action);
        settle();
    }
    void notify(int kind)
    {
        SI_FileNotify notice(owner->address(), kind);
        runner->handleMessage(&notice);
        settle();
    }
    // Presses a button of the open question.
    void answer(const char *label)
    {
        ASSERT_NE(runner->getConfirm(), nullptr);
        ASSERT_TRUE(runner->getConfirm()->isOpen()) << label;
        ASSERT_TRUE(press(findButton(*runner->getConfirm(), label))) << label;
        settle();
    }
    std::string question() const
    {
        SI_Confirm *c = runner->getConfirm();
        return c && c->isOpen() && c->getMessage() ? c->getMessage() : "";
    }
    // The user accepts a file name in the open browser.
    void choose(const std::string &directory, const char *file)
    {
        SI_FileBrowser *b = runner->getBrowser();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isOpen());
        b->getDirectoryValue().setString(directory.c_str());
        b->getFileValue().setString(file);
        UI_Action yes(UI_Action::CONFIRM_YES);
        b->handleMessage(&yes);
        settle();
    }
    std::vector<std::string> received() const { return owner->received; }

    std::unique_ptr<Owner> owner;
    std::unique_ptr<SI_FileSaveLoad> runner;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(SIFileSaveLoad, CloseUntitledChangedDocumentSavesThenCloses)
{
    owner->dirty = true;
    send(SI_FileAction::START_CLOSE);
    EXPECT_EQ(question(), "Save changes to untitled.vonk before closing it?");
    EXPECT_TRUE(received().empty());
    answer("Yes");
    SI_FileBrowser *b = runner->getBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->getTitle(), "Save Vonk File");
    EXPECT_STREQ(runner->getFileNameValue().getString(), "untitled.vonk");
    choose(dir(), "shot.vonk");
    EXPECT_EQ(received(), Lines{"save_to " + path("shot.vonk")});
    notify(10);   // done_save
    EXPECT_EQ(received(), (Lines{"save_to " + path("shot.vonk"), "close"}));
    notify(5);   // done_close finds nothing pending
    EXPECT_EQ(received().size(), 2u);
    EXPECT_TRUE(runner->isIdle());
}

TEST_F(SIFileSaveLoad, SaveStartsAtOnceOrThroughTheBrowser)
{
    // Titled: "save_to" at once, no browser, no question.
    sendPath(SI_FileAction::START_SAVE, path("a.vonk"));
    EXPECT_EQ(received(), Lines{"save_to " + path("a.vonk")});
    EXPECT_EQ(runner->getBrowser(), nullptr);
    EXPECT_EQ(runner->getConfirm(), nullptr);
    EXPECT_TRUE(runner->isIdle());
    EXPECT_EQ(owner->manager, "filemanager");
    // The document's own file manager is kept.
    SI_FileActionPath remote(owner->address(), SI_FileAction::START_SAVE, "/far/b.vonk", "",
                             "standin", false);
    runner->handleMessage(&remote);
    settle();
    EXPECT_EQ(received().back(), "save_to /far/b.vonk");
    EXPECT_EQ(owner->manager, "standin");

    // "save_select" always opens the browser on the document's path.
    touch("a.vonk");
    sendPath(SI_FileAction::SAVE_SELECT, path("a.vonk"));
    ASSERT_NE(runner->getBrowser(), nullptr);
    EXPECT_TRUE(runner->getBrowser()->isOpen());
    EXPECT_EQ(std::string(runner->getBrowser()->getDirectoryValue().getString()), dir());
    EXPECT_STREQ(runner->getBrowser()->getFileValue().getString(), "a.vonk");
    EXPECT_EQ(runner->getStep(), SI_FileAction::SAVE_TO);
}

TEST_F(SIFileSaveLoad, SecondOpenIsIgnored)
{
    sendPath(SI_FileAction::START_OPEN, "");
    ASSERT_NE(runner->getBrowser(), nullptr);
    EXPECT_STREQ(runner->getBrowser()->getTitle(), "Open Vonk File");
    EXPECT_EQ(runner->getStep(), SI_FileAction::OPEN_FROM);
    sendPath(SI_FileAction::START_OPEN, path("other.vonk"));
    EXPECT_EQ(runner->getStep(), SI_FileAction::OPEN_FROM);
    EXPECT_EQ(runner->getSavedStep(), SI_FileSaveLoad::NONE);
    // A cancel from the browser ends the run.
    UI_Action cancel(UI_Action::CONFIRM_CANCEL);
    runner->getBrowser()->handleMessage(&cancel);
    settle();
    EXPECT_TRUE(runner->isIdle());
    EXPECT_TRUE(received().empty());
}

TEST_F(SIFileSaveLoad, CancelAtOverwriteAbandonsSaveAndClose)
{
    touch("taken.vonk");
    owner->dirty = true;
    send(SI_FileAction::START_CLOSE);
    answer("Yes");
    choose(dir(), "taken.vonk");
    EXPECT_EQ(question(), "Overwrite existing file " + path("taken.vonk") + "?");
    answer("Cancel");
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(runner->isIdle());

    // Yes at the same question saves over it, then closes.
    send(SI_FileAction::START_CLOSE);
    answer("Yes");
    choose(dir(), "taken.vonk");
    answer("Yes");
    notify(10);
    EXPECT_EQ(received(), (Lines{"save_to " + path("taken.vonk"), "close"}));
}

TEST_F(SIFileSaveLoad, Revert)
{
    struct Case
    {
        const char *button;
        Lines posted;
    } cases[] = {
        {"Yes", {"open_from /shots/a.vonk"}},
        {"No", {}},
        {"Cancel", {}},
    };
    for (const Case &c : cases)
    {
        owner->received.clear();
        sendPath(SI_FileAction::START_REVERT, "/shots/a.vonk");
        EXPECT_EQ(question(), "Revert to /shots/a.vonk?  All changes will be lost.");
        answer(c.button);
        EXPECT_EQ(received(), c.posted) << c.button;
        EXPECT_TRUE(runner->isIdle()) << c.button;
    }
}

// Each start asks about unsaved changes with its own reason, and an answer
// of another question leaves it asking; after No the step the start stands
// for follows: a request to the owner, or the browser of its kind.
TEST_F(SIFileSaveLoad, StartsAskWhySaveThenTakeTheirStep)
{
    struct Case
    {
        int kind;
        bool withPath;
        const char *reason;
        Lines posted;
        const char *browser;
    } cases[] = {
        {SI_FileAction::START_NEW, false, "creating new project", {"new"}, nullptr},
        {SI_FileAction::START_OPEN, true, "opening new project", {}, "Open Vonk File"},
        {SI_FileAction::START_OPEN_MRU, true, "opening existing project", {"open_from_mru"},
         nullptr},
        {SI_FileAction::START_IMPORT, true, "importing a project from another format", {},
         "Import Vonk File"},
    };
    owner->dirty = true;
    owner->untitled = false;
    owner->path = "/shots/a.vonk";
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reason);
        owner->received.clear();
        if (c.withPath)
            sendPath(c.kind, "/shots/a.vonk");
        else
            send(c.kind);
        const std::string asked =
            std::string("Save changes to /shots/a.vonk before ") + c.reason + "?";
        EXPECT_EQ(question(), asked);
        UI_Action other(owner->address(), UI_Action::CONFIRM_NO);
        delete runner->handleMessage(&other);
        settle();
        EXPECT_EQ(question(), asked);
        EXPECT_TRUE(received().empty());

        answer("No");
        EXPECT_EQ(received(), c.posted);
        if (c.browser)
        {
            SI_FileBrowser *b = runner->getBrowser();
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isOpen());
            EXPECT_STREQ(b->getTitle(), c.browser);
            UI_Action cancel(UI_Action::CONFIRM_CANCEL);
            b->handleMessage(&cancel);
            settle();
        }
        EXPECT_TRUE(runner->isIdle());
    }
}

TEST_F(SIFileSaveLoad, NoAtSaveQuestionClosesWithoutSaving)
{
    owner->dirty = true;
    owner->untitled = false;
    owner->path = "/shots/a.vonk";
    send(SI_FileAction::START_QUIT);
    EXPECT_EQ(question(), "Save changes to /shots/a.vonk before quitting?");
    EXPECT_TRUE(runner->isQuit() || runner->getSavedStep() == SI_FileAction::QUIT);
    answer("No");
    EXPECT_EQ(received(), Lines{"quit"});
}

TEST_F(SIFileSaveLoad, NotificationsOutsideARun)
{
    // Nothing to save: "new" is posted at once.
    send(SI_FileAction::START_NEW);
    EXPECT_EQ(received(), Lines{"new"});
    // Done notices while idle do nothing.
    notify(7);
    EXPECT_EQ(received(), Lines{"new"});

    // Kind 9 is left alone: the close pending after a save stays pending.
    owner->dirty = true;
    owner->untitled = false;
    owner->path = path("a.vonk");
    send(SI_FileAction::START_CLOSE);
    answer("Yes");
    EXPECT_EQ(received(), (Lines{"new", "save_to " + path("a.vonk")}));
    notify(9);
    EXPECT_EQ(received().size(), 2u);
    EXPECT_FALSE(runner->isIdle());
    // A cancel notice abandons the close.
    notify(4);
    EXPECT_TRUE(runner->isIdle());
    EXPECT_EQ(received().size(), 2u);
}

// The overwrite question asks the current file manager, not the local disk.
TEST_F(SIFileSaveLoad, OverwriteAskedOfTheFileManager)
{
    ASSERT_TRUE(PI_PluginMgr::get()->addFileManager(new PI_PluginFM(SIstandInFileManager())));
    SI_FileActionPath action(owner->address(), SI_FileAction::SAVE_SELECT, "", "a.vonk",
                             "standin", false);
    runner->handleMessage(&action);
    settle();
    ASSERT_NE(runner->getBrowser(), nullptr);
    EXPECT_STREQ(runner->getBrowser()->getFileManagerName(), "standin");
    choose(dir(), "remote.vonk");
    EXPECT_EQ(question(), "Overwrite existing file " + path("remote.vonk") + "?");
    answer("Yes");
    ASSERT_EQ(received(), Lines{"save_to " + path("remote.vonk")});
    EXPECT_EQ(owner->manager, "standin");
}
