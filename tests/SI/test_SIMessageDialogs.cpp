#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The error dialog manager and its message dialogs on the test server: the
// title, icon, text and centred OK of each kind; the width from the widest
// line between 300 pixels and half the screen; the text display of a
// message of several lines and its height; messages of one kind growing one
// dialog and another kind replacing it; the answers that remove it; an
// answer of a replaced dialog that must not remove the new one; messages for
// no feel; and the handler that takes messages instead of dialogs.

#include "CMD_Manager.h"
#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_DialogTestSupport.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_Label.h"
#include "SI_TextDisplay.h"
#include "UI_Action.h"
#include "UI_TextDisplay.h"
#include "si_ErrorDialogWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class SIMessageDialogs : public SI_DialogFixture
{
protected:
    void SetUp() override
    {
        SI_DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ErrorDialogMgr::start(nullptr));
        manager = SI_ErrorDialogMgr::get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        SI_DialogFixture::TearDown();
    }
    // Runs a confirm command on the dialog, as its hot key does.
    static void runCommand(si_ErrorDialogWindow *dialog, const char *name)
    {
        CMD_Command *command = CMD_Manager::get()->findCommand(nullptr, name);
        ASSERT_NE(command, nullptr) << name;
        CMD_Manager::get()->runCommand(command, dialog->getAddress(), 0);
    }

    SI_ErrorDialogMgr *manager = nullptr;
};

const char *const theFootage = "Please select valid image footage before hitting import";

struct Shown
{
    std::string text;
    int kind;
    int screen;
};

std::vector<Shown> &
handled()
{
    static std::vector<Shown> all;
    return all;
}

void
recordMessage(const char *text, int kind, int screen)
{
    handled().push_back({text, kind, screen});
}

} // namespace

// Each kind's title and icon; one line in a label beside the icon and a
// centred OK, the dialog at least 300 wide and centred on its screen.
TEST_F(SIMessageDialogs, OneLineByKind)
{
    const struct
    {
        int kind;
        const char *title;
        int iconWidth;
    } cases[] = {
        {si_ErrorDialogWindow::INFORMATION, "Information", theInfoWidth},
        {si_ErrorDialogWindow::WARNING, "Warning", theWarningWidth},
        {si_ErrorDialogWindow::ERROR, "Error", theErrorWidth},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.title);
        if (c.kind == si_ErrorDialogWindow::INFORMATION)
            manager->showInfo(-1, theFootage);
        else if (c.kind == si_ErrorDialogWindow::WARNING)
            manager->showWarning(-1, theFootage);
        else
            manager->showError(-1, theFootage);
        settle();
        si_ErrorDialogWindow *dialog = manager->getDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getKind(), c.kind);
        EXPECT_STREQ(dialog->getTitle(), c.title);
        ASSERT_NE(dialog->getIconFeel(), nullptr);
        int iw = 0, ih = 0;
        dialog->getIconFeel()->getNaturalSize(iw, ih);
        EXPECT_EQ(iw, c.iconWidth);
        auto *label = dynamic_cast<SI_Label *>(dialog->getMessageFeel());
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getText(), theFootage);
        EXPECT_FALSE(dialog->hasTextDisplay());
        // The whole line shows.
        int lw = 0, lh = 0;
        label->getLook()->getNaturalSize(lw, lh);
        EXPECT_EQ(label->getRequestedWidth(), lw);
        // The icon left of the label, in the row above the OK.
        EXPECT_LT(dialog->getIconFeel()->getRequestedX(), label->getRequestedX());
        EXPECT_EQ(buttonLabels(*dialog), std::vector<std::string>{"OK"});
        UI_Container *row = buttonRow(*dialog);
        const int rowRight = row->getRequestedX() + row->getRequestedWidth();
        EXPECT_LE(std::abs(row->getRequestedX() - (dialog->getRequestedWidth() - rowRight)), 1);

        int x, y, w, h;
        xGeometry(*dialog, x, y, w, h);
        EXPECT_GE(w, 300);
        EXPECT_EQ(dialog->getPreferredWidth(), std::max(300, lw - 2 * 2 + iw));   // no margins
        EXPECT_GE(w, lw + iw + 2 * 5 + 2 * 10 + 10);
        EXPECT_EQ(x, RE_Server::get()->getScreenWidth(-1) / 2 - w / 2);
        EXPECT_EQ(y, RE_Server::get()->getScreenHeight(-1) / 2 - h / 2);
        EXPECT_TRUE(dialog->getOwnWindow()->isViewable());
    }
}

// A very long line makes the dialog half as wide as its screen, not more.
TEST_F(SIMessageDialogs, LongLineCapsAtHalfTheScreen)
{
    ASSERT_GE(RE_Server::get()->getNumScreens(), 2);
    const std::string line(600, 'W');
    for (int screen : {0, 1})
    {
        SCOPED_TRACE(screen);
        manager->showError(screen, line.c_str());
        settle();
        si_ErrorDialogWindow *dialog = manager->getDialog();
        ASSERT_NE(dialog, nullptr);
        const int half = RE_Server::get()->getScreenWidth(screen) / 2;
        EXPECT_EQ(dialog->getPreferredWidth(), half);
        int x, y, w, h;
        xGeometry(*dialog, x, y, w, h);
        EXPECT_EQ(w, half);
        EXPECT_EQ(x, RE_Server::get()->getScreenWidth(screen) / 2 - w / 2);
        runCommand(dialog, "Confirm Yes");
        settle();
        ASSERT_EQ(manager->getDialog(), nullptr);
    }
}

// A message of several lines shows in a text display of 5 lines, and the
// dialog is at least 100 high; more than 5 lines give 10 lines and at least
// 200 pixels.
TEST_F(SIMessageDialogs, SeveralLinesInATextDisplay)
{
    const struct
    {
        const char *text;
        int visible;
        bool tall;
        int height;
    } cases[] = {
        {"Error Loading Preferences:\nline 3: bad group\nline 9: bad value", 5, false, 100},
        {"Error pasting text:\n1\n2\n3\n4\n5", 10, true, 200},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        manager->showError(-1, c.text);
        settle();
        si_ErrorDialogWindow *dialog = manager->getDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->hasTextDisplay());
        EXPECT_EQ(dialog->isTall(), c.tall);
        auto *display = dynamic_cast<SI_TextDisplay *>(dialog->getMessageFeel());
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->getTextDisplay()->getVisibleLines(), c.visible);
        EXPECT_STREQ(dialog->getMessageText(), c.text);
        int x, y, w, h;
        xGeometry(*dialog, x, y, w, h);
        EXPECT_GE(h, c.height);
        EXPECT_GE(w, 300);
        EXPECT_EQ(y, RE_Server::get()->getScreenHeight(-1) / 2 - h / 2);
        // The display has room for its lines, inside the dialog, above the
        // OK.
        int tw = 0, th = 0;
        display->getTextDisplay()->getNaturalSize(tw, th);
        EXPECT_GE(display->getTextDisplay()->getRequestedHeight(), th);
        EXPECT_LE(display->getRequestedX() + display->getRequestedWidth(), w);
        EXPECT_LT(display->getRequestedY(), buttonRow(*dialog)->getRequestedY());
        runCommand(dialog, "Confirm Yes");
        settle();
        ASSERT_EQ(manager->getDialog(), nullptr);
    }
}

// Two errors in a row give one dialog holding both, the second on its own
// line; a third is one more line.
TEST_F(SIMessageDialogs, SameKindGrowsOneDialog)
{
    manager->showError(-1, "Cannot read footage.tif");
    settle();
    si_ErrorDialogWindow *dialog = manager->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->hasTextDisplay());
    manager->showError(-1, "Cannot read matte.tif");
    settle();
    ASSERT_EQ(manager->getDialog(), dialog);
    EXPECT_TRUE(dialog->hasTextDisplay());
    auto *display = dynamic_cast<SI_TextDisplay *>(dialog->getMessageFeel());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getTextDisplay()->getVisibleLines(), 5);
    EXPECT_STREQ(dialog->getMessageText(), "Cannot read footage.tif\nCannot read matte.tif");
    int tw = 0, th = 0;
    display->getTextDisplay()->getNaturalSize(tw, th);
    EXPECT_GE(display->getTextDisplay()->getRequestedHeight(), th);
    manager->showMessage(-1, "Cannot read key.tif");
    settle();
    ASSERT_EQ(manager->getDialog(), dialog);
    EXPECT_STREQ(dialog->getMessageText(),
                 "Cannot read footage.tif\nCannot read matte.tif\nCannot read key.tif");
    int x, y, w, h;
    xGeometry(*dialog, x, y, w, h);
    EXPECT_GE(h, 100);
    EXPECT_TRUE(dialog->getOwnWindow()->isViewable());
}

// OK, Return, Escape and the close box each remove the dialog; the next
// message of the kind opens a new one.
TEST_F(SIMessageDialogs, AnswersRemoveTheDialog)
{
    for (int way = 0; way < 4; ++way)
    {
        SCOPED_TRACE(way);
        manager->showError(-1, "Cannot make the group");
        settle();
        si_ErrorDialogWindow *dialog = manager->getDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isOpen());
        switch (way)
        {
        case 0: ASSERT_TRUE(press(findButton(*dialog, "OK"))); break;
        case 1: runCommand(dialog, "Confirm Yes"); break;
        case 2: runCommand(dialog, "Confirm Cancel"); break;
        case 3: sendDelete(*dialog); break;
        }
        settle();
        EXPECT_EQ(manager->getDialog(), nullptr);
    }
    manager->showError(-1, "Again");
    EXPECT_NE(manager->getDialog(), nullptr);
}

// A warning after an error replaces the error dialog; answers still queued
// from the replaced dialog leave the new one alone.
TEST_F(SIMessageDialogs, AnotherKindReplacesAndStaleAnswersStay)
{
    manager->showError(-1, "First");
    settle();
    si_ErrorDialogWindow *first = manager->getDialog();
    ASSERT_NE(first, nullptr);
    const MSG_Address firstAddress = first->getAddress();
    // Two answers queued from the error dialog before the warning comes.
    runCommand(first, "Confirm Yes");
    runCommand(first, "Confirm Cancel");
    manager->showWarning(-1, "Second");
    si_ErrorDialogWindow *second = manager->getDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getAddress(), firstAddress);
    EXPECT_EQ(second->getKind(), si_ErrorDialogWindow::WARNING);
    EXPECT_STREQ(second->getTitle(), "Warning");
    settle();
    ASSERT_EQ(manager->getDialog(), second);
    EXPECT_TRUE(second->isOpen());
    EXPECT_TRUE(second->getOwnWindow()->isViewable());
    // Its own answer removes it.
    runCommand(second, "Confirm Cancel");
    settle();
    EXPECT_EQ(manager->getDialog(), nullptr);
}

// Messages for a null feel are not shown; a feel's message goes to its
// screen.
TEST_F(SIMessageDialogs, MessagesForFeels)
{
    manager->showError(static_cast<UI_Feel *>(nullptr), "lost");
    manager->showWarning(static_cast<UI_Feel *>(nullptr), "lost");
    manager->showInfo(static_cast<UI_Feel *>(nullptr), "lost");
    EXPECT_EQ(manager->getDialog(), nullptr);

    ASSERT_GE(RE_Server::get()->getNumScreens(), 2);
    SI_DialogWindow owner("Owner", 1, nullptr, 1, true);
    manager->showInfo(&owner, "On the second screen");
    settle();
    ASSERT_NE(manager->getDialog(), nullptr);
    EXPECT_EQ(manager->getDialog()->getScreen(), 1);
    EXPECT_EQ(manager->getDialog()->getKind(), si_ErrorDialogWindow::INFORMATION);
    // The editors' error entry.
    manager->showMessage(-1, "An error occurred while changing presets");
    ASSERT_NE(manager->getDialog(), nullptr);
    EXPECT_EQ(manager->getDialog()->getKind(), si_ErrorDialogWindow::ERROR);
}

// With a handler the messages go to it, and no dialog is made.
TEST_F(SIMessageDialogs, HandlerTakesTheMessages)
{
    SI_ErrorDialogMgr::stop();
    handled().clear();
    ASSERT_TRUE(SI_ErrorDialogMgr::start(&recordMessage));
    manager = SI_ErrorDialogMgr::get();
    manager->showWarning(1, "Autosave failed");
    manager->showError(-1, "Error pasting text:\nbad");
    manager->showInfo(-1, nullptr);
    EXPECT_EQ(manager->getDialog(), nullptr);
    ASSERT_EQ(handled().size(), 3u);
    EXPECT_EQ(handled()[0].text, "Autosave failed");
    EXPECT_EQ(handled()[0].kind, 2);
    EXPECT_EQ(handled()[0].screen, 1);
    EXPECT_EQ(handled()[1].kind, 4);
    EXPECT_EQ(handled()[1].text, "Error pasting text:\nbad");
    EXPECT_EQ(handled()[2].text, "");
    EXPECT_EQ(handled()[2].kind, 1);
}
