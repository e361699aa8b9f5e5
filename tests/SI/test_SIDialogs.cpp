#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The standard dialog and the confirmation dialog on the test server (no
// window manager runs there, so windows map where they are put): the button
// row a mask gives, its order, placement and common width, the commands the
// buttons run, the close box answering like Cancel, the centring on both
// screens; the confirmation dialog's icon by kind, its bounded message and
// the answer it posts.

#include "CMD_Manager.h"
#include "LO_Icon.h"
#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_Confirm.h"
#include "SI_DialogTestSupport.h"
#include "SI_DialogWindow.h"
#include "SI_Icons.h"
#include "UI_Action.h"
#include "UT_CharString.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog with a 200 x 40 block as its contents that records its answers.
class TestDialog : public SI_DialogWindow
{
public:
    TestDialog(int mask, int screen = -1, bool buildNow = false)
        : SI_DialogWindow("Test", mask, nullptr, screen, buildNow)
    {
        auto *block = new UI_Feel(new SI_FillLook(UT_Color(UT_Color::RGB, 0, 1, 0)), 200, 40);
        addChild(block);
        buildButtonRow();
    }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
    }
    std::vector<int> myAnswers;

private:
    void onAnswer(const UI_Action &action) { myAnswers.push_back(action.getType()); }
    static const MSG_Handlers<TestDialog> theHandlers;
};

const MSG_Handlers<TestDialog> TestDialog::theHandlers = {
    MSG_Handlers<TestDialog>::on<&TestDialog::onAnswer>(UI_Action::getTable(),
                                                        UI_Action::CONFIRM_YES,
                                                        UI_Action::CONFIRM_APPLY),
};

using SIDialogs = SI_DialogFixture;

// The icon set an icon feel shows; "" for none.
std::string
iconSetOf(UI_Feel *feel)
{
    auto *icon = feel ? dynamic_cast<LO_Icon *>(feel->getLook()) : nullptr;
    if (!icon)
        return "";
    for (const char *name : {"Message Confirm", "Message Warning", "Message Error", "Message Info"})
        if (icon->getDescription() == SI_Icons::get()->getIcon(UT_CharString(name)))
            return name;
    return "?";
}

} // namespace

// The row a mask gives: the buttons in order, the command each runs, all as
// wide as the widest label, against the right edge with several buttons and
// centred with one.
TEST_F(SIDialogs, ButtonRowsByMask)
{
    const struct
    {
        int mask;
        std::vector<std::string> labels;
        std::vector<int> answers;   // of each button, in row order
    } cases[] = {
        {3, {"OK", "Cancel"}, {UI_Action::CONFIRM_YES, UI_Action::CONFIRM_CANCEL}},
        {12, {"Yes", "No"}, {UI_Action::CONFIRM_YES, UI_Action::CONFIRM_NO}},
        {30,
         {"Yes", "Apply", "No", "Cancel"},
         {UI_Action::CONFIRM_YES, UI_Action::CONFIRM_APPLY, UI_Action::CONFIRM_NO,
          UI_Action::CONFIRM_CANCEL}},
        {5, {"OK"}, {UI_Action::CONFIRM_YES}},
        {1, {"OK"}, {UI_Action::CONFIRM_YES}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.mask);
        TestDialog dialog(c.mask);
        dialog.layout();
        EXPECT_EQ(buttonLabels(dialog), c.labels);
        UI_Container *row = buttonRow(dialog);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getNumChildren(), int(c.labels.size()));

        int widest = 0;
        for (const std::string &label : c.labels)
        {
            SI_Button probe(label.c_str(), 0, 0, 1, 0, 0, 12, 3);
            int w = 0, h = 0;
            probe.getLook()->getNaturalSize(w, h);
            widest = std::max(widest, w);
        }
        for (int i = 0; i < row->getNumChildren(); ++i)
        {
            UI_Feel *button = row->getChild(i);
            EXPECT_EQ(button->getRequestedWidth(), widest) << i;
            if (i > 0)
            {
                UI_Feel *before = row->getChild(i - 1);
                EXPECT_EQ(button->getRequestedX(),
                          before->getRequestedX() + before->getRequestedWidth() + 10);
            }
        }
        const int rowRight = row->getRequestedX() + row->getRequestedWidth();
        if (c.labels.size() > 1)
            EXPECT_EQ(rowRight, dialog.getRequestedWidth() - 5);
        else
            EXPECT_LE(std::abs(row->getRequestedX() - (dialog.getRequestedWidth() - rowRight)),
                      1);
        // The contents sit above the row.
        EXPECT_LT(dialog.getChild(0)->getRequestedY(), row->getRequestedY());

        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_TRUE(press(findButton(dialog, c.labels[i].c_str()))) << c.labels[i];
        EXPECT_EQ(dialog.myAnswers, c.answers);
    }
}

TEST_F(SIDialogs, ButtonLabels)
{
    TestDialog dialog(3);
    const struct
    {
        int bit;
        const char *label;
    } cases[] = {{1, "OK"}, {2, "Cancel"}, {4, "Yes"}, {8, "No"}, {16, "Apply"},
                 {32, "UNKNOWN"}, {3, "UNKNOWN"}, {0, "UNKNOWN"}};
    for (const auto &c : cases)
        EXPECT_STREQ(dialog.getButtonLabel(c.bit), c.label) << c.bit;
    EXPECT_TRUE(dialog.hasButton(2));
    EXPECT_FALSE(dialog.hasButton(4));
}

// The window manager's delete request answers like Cancel, also without a
// Cancel button; the dialog itself stays open.
TEST_F(SIDialogs, CloseBoxAnswersCancel)
{
    for (int mask : {12, 1})
    {
        SCOPED_TRACE(mask);
        TestDialog dialog(mask);
        dialog.setOpen(true);
        settle();
        ASSERT_NE(dialog.getOwnWindow(), nullptr);
        EXPECT_EQ(dialog.getWindowStyle(), UI_Window::STYLE_DIALOG);
        sendDelete(dialog);
        settle();
        EXPECT_EQ(dialog.myAnswers, std::vector<int>{UI_Action::CONFIRM_CANCEL});
        EXPECT_TRUE(dialog.isOpen());
        EXPECT_TRUE(dialog.getOwnWindow()->isViewable());
    }
}

// Centred on each screen of the display, on opening and when built at once.
TEST_F(SIDialogs, CentredOnItsScreen)
{
    RE_Server *server = RE_Server::get();
    ASSERT_GE(server->getNumScreens(), 2) << "the test display has two screens";
    for (int screen : {0, 1})
        for (bool buildNow : {false, true})
        {
            SCOPED_TRACE(testing::Message() << screen << " " << buildNow);
            TestDialog dialog(3, screen, buildNow);
            EXPECT_EQ(dialog.getOwnWindow() != nullptr, buildNow);
            dialog.setOpen(true);
            settle();
            int x, y, w, h;
            xGeometry(dialog, x, y, w, h);
            ASSERT_GT(w, 200);
            EXPECT_EQ(w, dialog.getRequestedWidth());
            EXPECT_EQ(x, server->getScreenWidth(screen) / 2 - w / 2);
            EXPECT_EQ(y, server->getScreenHeight(screen) / 2 - h / 2);
            EXPECT_EQ(dialog.getScreen(), screen);
            EXPECT_TRUE(dialog.getOwnWindow()->isViewable());
        }
}

// The confirmation dialog: title, the icon by kind (another kind keeps the
// icon), the buttons of its mask.
TEST_F(SIDialogs, ConfirmIconsByKind)
{
    SI_AnswerRecorder listener;
    SI_Confirm confirm(14, listener.address(), "Save changes?", 2);
    EXPECT_STREQ(confirm.getTitle(), "Confirm");
    EXPECT_EQ(buttonLabels(confirm), (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_STREQ(confirm.getMessage(), "Save changes?");
    const struct
    {
        int kind;
        const char *set;
        int width;
    } cases[] = {
        {2, "Message Warning", theWarningWidth}, {4, "Message Error", theErrorWidth},
        {7, "Message Error", theErrorWidth},     {0, "Message Confirm", theConfirmWidth},
        {3, "Message Error", theErrorWidth},     {1, "Message Confirm", theConfirmWidth},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.kind);
        confirm.setKind(c.kind);
        EXPECT_EQ(confirm.getKind(), c.kind);
        EXPECT_EQ(iconSetOf(confirm.getIconFeel()), c.set);
        int w = 0, h = 0;
        confirm.getIconFeel()->getNaturalSize(w, h);
        EXPECT_EQ(w, c.width);
    }
}

// The message is formatted from the program's format with outside text as
// an argument only, and cut at 4095 characters; a null format changes
// nothing; a longer message widens the dialog.
TEST_F(SIDialogs, ConfirmMessages)
{
    SI_AnswerRecorder listener;
    SI_Confirm confirm(14, listener.address(), nullptr, 2);
    EXPECT_STREQ(confirm.getMessage(), "");
    confirm.setMessage("Overwrite existing file %s?", "/tmp/100%s.vonk");
    EXPECT_STREQ(confirm.getMessage(), "Overwrite existing file /tmp/100%s.vonk?");
    const char *none = nullptr;
    confirm.setMessage(none);
    EXPECT_STREQ(confirm.getMessage(), "Overwrite existing file /tmp/100%s.vonk?");

    confirm.layout();
    const int narrow = confirm.getRequestedWidth();
    std::string name(300, 'n');
    confirm.setMessage("Save changes to %s before %s?", name.c_str(), "quitting");
    EXPECT_GT(confirm.getRequestedWidth(), narrow + 300);

    std::string huge(5000, 'x');
    confirm.setMessage("Revert to %s?  All changes will be lost.", huge.c_str());
    ASSERT_NE(confirm.getMessage(), nullptr);
    EXPECT_EQ(std::strlen(confirm.getMessage()), size_t(SI_Confirm::theMaxMessage));
    EXPECT_EQ(std::string(confirm.getMessage()), "Revert to " + huge.substr(0, 4085));
}

// Yes posts "confirm_yes" from the dialog to the reply address and closes
// the dialog, which can be asked again; the close box posts a cancel.
TEST_F(SIDialogs, ConfirmAnswersItsRequester)
{
    SI_AnswerRecorder listener;
    SI_Confirm confirm(14, listener.address(), "Save changes?", 2);
    SI_Confirm other(14, listener.address(), "Other", 2);
    confirm.setOpen(true);
    settle();
    ASSERT_TRUE(confirm.getOwnWindow()->isViewable());
    ASSERT_TRUE(press(findButton(confirm, "Yes")));
    EXPECT_TRUE(listener.myAnswers.empty());   // posted, not sent
    settle();
    ASSERT_EQ(listener.myAnswers.size(), 1u);
    EXPECT_EQ(listener.myAnswers[0].type, UI_Action::CONFIRM_YES);
    EXPECT_EQ(listener.myAnswers[0].sender, confirm.getAddress());
    EXPECT_FALSE(confirm.isOpen());
    EXPECT_FALSE(confirm.getOwnWindow()->isViewable());

    confirm.setOpen(true);
    settle();
    ASSERT_TRUE(press(findButton(confirm, "No")));
    settle();
    confirm.setOpen(true);
    settle();
    sendDelete(confirm);
    settle();
    ASSERT_EQ(listener.myAnswers.size(), 3u);
    EXPECT_EQ(listener.myAnswers[1].type, UI_Action::CONFIRM_NO);
    EXPECT_EQ(listener.myAnswers[2].type, UI_Action::CONFIRM_CANCEL);
    EXPECT_EQ(listener.myAnswers[2].sender, confirm.getAddress());
    EXPECT_FALSE(confirm.isOpen());
}

// A command the command manager does not know leaves its button without
// one; the dialog is still built and opens.
TEST_F(SIDialogs, UnknownCommandLeavesTheButtonBare)
{
    CMD_Manager::get()->unregisterCommand("", "Confirm Apply");
    TestDialog dialog(16 | 2);
    EXPECT_EQ(buttonLabels(dialog), (std::vector<std::string>{"Apply", "Cancel"}));
    ASSERT_NE(findButton(dialog, "Apply"), nullptr);
    EXPECT_EQ(findButton(dialog, "Apply")->getCommand(), nullptr);
    EXPECT_NE(findButton(dialog, "Cancel")->getCommand(), nullptr);
    dialog.setOpen(true);
    settle();
    EXPECT_TRUE(dialog.getOwnWindow()->isViewable());
}
